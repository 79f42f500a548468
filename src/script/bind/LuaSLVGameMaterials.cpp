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

MaterialEditCalls* Materials(SLVGame& game)
{
    return game.EditorFrame().MaterialCalls();
}

template <void (MaterialEditCalls::*Method)()>
void Call(SLVGame& g)
{
    if (MaterialEditCalls* m = Materials(g))
        (m->*Method)();
}

int Count(SLVGame& g)
{
    MaterialEditCalls* m = Materials(g);
    return m ? m->GetPhysicsMaterialsCount() : 0;
}
int Selected(SLVGame& g)
{
    MaterialEditCalls* m = Materials(g);
    return m ? m->GetSelectedPhysicsMaterialIndex() : -1;
}
std::string NameByIndex(SLVGame& g, int index)
{
    MaterialEditCalls* m = Materials(g);
    return m ? m->GetPhysicsMaterialNameByIndex(index) : std::string();
}
int IndexByName(SLVGame& g, const std::string& name)
{
    MaterialEditCalls* m = Materials(g);
    return m ? m->GetPhysicsMaterialIndexByName(name) : -1;
}
std::string ListArray(SLVGame& g)
{
    MaterialEditCalls* m = Materials(g);
    return m ? m->GetPhysicsMaterialsListArray() : std::string("[]");
}
bool Changed(SLVGame& g)
{
    MaterialEditCalls* m = Materials(g);
    return m && m->GetMaterialsChanged();
}
// The new material by reference: deleting it or a step of the list's
// history leaves the script's value dead, not dangling.
luabind::object Add(SLVGame& g, lua_State* state)
{
    MaterialEditCalls* m = Materials(g);
    return MaterialObject(state, m ? m->AddPhysicsMaterial() : nullptr, g.mCurrentScene);
}
void SetName(SLVGame& g, const std::string& name)
{
    if (MaterialEditCalls* m = Materials(g))
        m->SM_SetName(name);
}
void EditPS(SLVGame& g, int slot)
{
    if (MaterialEditCalls* m = Materials(g))
        m->GoEditMaterialPS(slot);
}
void SaveTableColor(SLVGame& g, int column, int row, int red, int green, int blue, int alpha)
{
    if (MaterialEditCalls* m = Materials(g))
        m->SaveColorPickerTableColor(column, row, red, green, blue, alpha);
}
void RefreshRGBA(SLVGame& g, const ColorRGBA& color)
{
    if (MaterialEditCalls* m = Materials(g))
        m->EdyRefreshColorPickerColor(color);
}
void RefreshRGB(SLVGame& g, const ColorRGB& color)
{
    if (MaterialEditCalls* m = Materials(g))
        m->EdyRefreshColorPickerColor(color);
}
std::string Blenders(SLVGame&) { return SLVGame::GetBlendersList(); }

}  // namespace

void AddMaterialEditMethods(SLVGameClass& game)
{
    using M = MaterialEditCalls;
    game.def("GetPhysicsMaterialsCount", &Count)
        .def("GetSelectedPhysicsMaterialIndex", &Selected)
        .def("GetPhysicsMaterialNameByIndex", &NameByIndex)
        .def("GetPhysicsMaterialIndexByName", &IndexByName)
        .def("GetPhysicsMaterialsListArray", &ListArray)
        .def("GetMaterialsChanged", &Changed)
        .def("AddPhysicsMaterial", &Add)
        .def("DelPhysicsMaterial", &Call<&M::DelPhysicsMaterial>)
        .def("MovePhysicsMaterialUp", &Call<&M::MovePhysicsMaterialUp>)
        .def("MovePhysicsMaterialDown", &Call<&M::MovePhysicsMaterialDown>)
        .def("SM_SetName", &SetName)
        .def("CopySelectedMaterial", &Call<&M::CopySelectedMaterial>)
        .def("PasteMaterialToSelected", &Call<&M::PasteMaterialToSelected>)
        .def("UpdateAllMOsBurningParametersByMaterial", &Call<&M::UpdateAllMOsBurningParametersByMaterial>)
        .def("SavePhysicsMaterials", &Call<&M::SavePhysicsMaterials>)
        .def("GoEditPhysicsMaterial", &Call<&M::GoEditPhysicsMaterial>)
        .def("GoEditObjectMaterial", &Call<&M::GoEditObjectMaterial>)
        .def("GoEditMaterialPS", &EditPS)
        .def("GetColorPickerTableColors", &Call<&M::GetColorPickerTableColors>)
        .def("SaveColorPickerTableColor", &SaveTableColor)
        .def("EdyRefreshColorPickerColor", &RefreshRGBA)
        .def("EdyRefreshColorPickerColor", &RefreshRGB)
        .def("GetBlendersList", &Blenders);
}

}  // namespace SLV
