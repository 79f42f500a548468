// slv's editing of the material list, the colour picker's table and the
// particle-system page's blend modes.
#include <string>

#include "foundation/Color.h"
#include "game/EditPageCalls.h"
#include "game/GameHooks.h"
#include "game/SLVGame.h"
#include "physics/materials/Material.h"
#include "script/bind/detail/LuaSLVGameParts.h"
#include "script/bind/detail/LuaMaterialParts.h"

namespace SLV {

namespace {

// The editor's material calls, or null when the game has none. The functions below ask again on
// each call and choose their own answer for null.
MaterialEditCalls* MaterialEdits(SLVGame& game)
{
    return game.EditorFrame().MaterialCalls();
}

// Turns an editor method into a free function that luabind can bind. The method is a template
// argument, so each use is a function of its own with no stored state. It fits only methods that
// take and return nothing; the others need a wrapper written out.
template <void (MaterialEditCalls::*Method)()>
void CallMaterialEdit(SLVGame& g)
{
    if (MaterialEditCalls* m = MaterialEdits(g))
        (m->*Method)();
}

int MaterialCount(SLVGame& g)
{
    MaterialEditCalls* m = MaterialEdits(g);
    return m ? m->GetPhysicsMaterialsCount() : 0;
}
// Without an editor the answer is -1, because 0 is a valid index and would point at the first
// material.
int SelectedMaterial(SLVGame& g)
{
    MaterialEditCalls* m = MaterialEdits(g);
    return m ? m->GetSelectedPhysicsMaterialIndex() : -1;
}
std::string NameByIndex(SLVGame& g, int index)
{
    MaterialEditCalls* m = MaterialEdits(g);
    return m ? m->GetPhysicsMaterialNameByIndex(index) : std::string();
}
// Gives -1 without an editor, as SelectedMaterial does, so that it can't be taken for the first
// material.
int IndexByName(SLVGame& g, const std::string& name)
{
    MaterialEditCalls* m = MaterialEdits(g);
    return m ? m->GetPhysicsMaterialIndexByName(name) : -1;
}
// The fallback is the text of an empty array, so a page that parses the answer still gets a list.
std::string ListArray(SLVGame& g)
{
    MaterialEditCalls* m = MaterialEdits(g);
    return m ? m->GetPhysicsMaterialsListArray() : std::string("[]");
}
bool Changed(SLVGame& g)
{
    MaterialEditCalls* m = MaterialEdits(g);
    return m && m->GetMaterialsChanged();
}
// The new material by reference: deleting it or a step of the list's
// history leaves the script's value dead, not dangling.
luabind::object AddMaterial(SLVGame& g, lua_State* state)
{
    // luabind fills in the lua_State, so scripts call this with no arguments. Without an editor,
    // MaterialObject is handed a null material.
    MaterialEditCalls* m = MaterialEdits(g);
    return MaterialObject(state, m ? m->AddPhysicsMaterial() : nullptr, g.mCurrentScene);
}
void SetMaterialName(SLVGame& g, const std::string& name)
{
    if (MaterialEditCalls* m = MaterialEdits(g))
        m->SM_SetName(name);
}
void EditPS(SLVGame& g, int slot)
{
    if (MaterialEditCalls* m = MaterialEdits(g))
        m->GoEditMaterialPS(slot);
}
// The column comes before the row, and the four channels follow in the order red, green, blue,
// alpha. The numbers are passed on as the script gave them.
void SaveTableColor(SLVGame& g, int column, int row, int red, int green, int blue, int alpha)
{
    if (MaterialEditCalls* m = MaterialEdits(g))
        m->SaveColorPickerTableColor(column, row, red, green, blue, alpha);
}
// Has its own C++ name, apart from RefreshRGB, so that taking its address for the binding is
// unambiguous. Scripts see both under one name.
void RefreshRGBA(SLVGame& g, const ColorRGBA& color)
{
    if (MaterialEditCalls* m = MaterialEdits(g))
        m->EdyRefreshColorPickerColor(color);
}
void RefreshRGB(SLVGame& g, const ColorRGB& color)
{
    if (MaterialEditCalls* m = MaterialEdits(g))
        m->EdyRefreshColorPickerColor(color);
}
// Calls a static function, so the list is available without an editor too.
std::string Blenders(SLVGame&) { return SLVGame::GetBlendersList(); }

}  // namespace

void AddMaterialEditMethods(SLVGameClass& game)
{
    using M = MaterialEditCalls;
    // The two EdyRefreshColorPickerColor entries are told apart by the colour type of the
    // argument. GetColorPickerTableColors goes through CallMaterialEdit, so in spite of its name
    // the script gets no value back from it.
    game.def("GetPhysicsMaterialsCount", &MaterialCount)
        .def("GetSelectedPhysicsMaterialIndex", &SelectedMaterial)
        .def("GetPhysicsMaterialNameByIndex", &NameByIndex)
        .def("GetPhysicsMaterialIndexByName", &IndexByName)
        .def("GetPhysicsMaterialsListArray", &ListArray)
        .def("GetMaterialsChanged", &Changed)
        .def("AddPhysicsMaterial", &AddMaterial)
        .def("DelPhysicsMaterial", &CallMaterialEdit<&M::DelPhysicsMaterial>)
        .def("MovePhysicsMaterialUp", &CallMaterialEdit<&M::MovePhysicsMaterialUp>)
        .def("MovePhysicsMaterialDown", &CallMaterialEdit<&M::MovePhysicsMaterialDown>)
        .def("SM_SetName", &SetMaterialName)
        .def("CopySelectedMaterial", &CallMaterialEdit<&M::CopySelectedMaterial>)
        .def("PasteMaterialToSelected", &CallMaterialEdit<&M::PasteMaterialToSelected>)
        .def("UpdateAllMOsBurningParametersByMaterial", &CallMaterialEdit<&M::UpdateAllMOsBurningParametersByMaterial>)
        .def("SavePhysicsMaterials", &CallMaterialEdit<&M::SavePhysicsMaterials>)
        .def("GoEditPhysicsMaterial", &CallMaterialEdit<&M::GoEditPhysicsMaterial>)
        .def("GoEditObjectMaterial", &CallMaterialEdit<&M::GoEditObjectMaterial>)
        .def("GoEditMaterialPS", &EditPS)
        .def("GetColorPickerTableColors", &CallMaterialEdit<&M::GetColorPickerTableColors>)
        .def("SaveColorPickerTableColor", &SaveTableColor)
        .def("EdyRefreshColorPickerColor", &RefreshRGBA)
        .def("EdyRefreshColorPickerColor", &RefreshRGB)
        .def("GetBlendersList", &Blenders);
}

}  // namespace SLV
