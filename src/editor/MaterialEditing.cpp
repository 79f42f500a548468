/*
 * Edits the game-wide list of physics materials and keeps the colour picker's table of colours.
 * List changes work on gMaterialMan and its selected index, which is copied into the current
 * scene's mSelectedMaterial when a material moves or its page opens. Deleting, renaming and
 * pasting end in RelinkMaterials, which links the objects of the game's scenes to the list again.
 * The colour table is read from its file when the picker first asks and written back whole after
 * each colour change.
 */
#include "editor/MaterialEditing.h"

#include "editor/SelectedObjectEdit.h"
#include "foundation/LibraryFiles.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/settings/UserConfig.h"
#include "game/EditedScene.h"
#include "game/MaterialsFile.h"
#include "game/SLVGame.h"
#include "gameplay/SceneServices.h"
#include "particles/PS.h"
#include "physics/materials/MaterialMan.h"
#include "ui/EditWindow.h"
#include "ui/EditWindowMan.h"
#include "world/SceneEditorState.h"

namespace SLV {

const char16_t* const MaterialEditing::ColorTableFileName = u"Editor\\ColorPickerTable.slv";

namespace {

// The first byte of the colour table file. ReadColorTable refuses any other value, so a change of
// the layout needs a new number.
constexpr uint8_t ColorTableVersion = 0;
// Mode numbers as EdyRequestEditWhat takes them; ModePS also serves as the index of its page in
// the window list.
constexpr int32_t ModeMaterial = 9;
constexpr int32_t ModePS = 5;

// Red goes into the lowest byte and alpha into the highest: red 1, green 2, blue 3, alpha 4 give
// 0x04030201. Each channel is widened before its shift, since an alpha of 128 or more shifted by
// 24 would not fit a signed int. UnpackColor has to mirror this order.
uint32_t PackColor(const ColorRGBA& c)
{
    return uint32_t(c.mRed) | uint32_t(c.mGreen) << 8 | uint32_t(c.mBlue) << 16 | uint32_t(c.mAlpha) << 24;
}

ColorRGBA UnpackColor(uint32_t v)
{
    return ColorRGBA(uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24));
}

}  // namespace

MaterialEditing::MaterialEditing(SLVGame& game, EditModeCalls& modes)
    : mMaterialsFile(MaterialsFileName), mColorTableFile(ColorTableFileName), mGame(game), mModes(modes)
{
    // Opaque white is what the picker shows for every colour that no file supplies.
    for (ColorRGBA& c : mColorTable)
        c = ColorRGBA(255, 255, 255, 255);
}

MaterialMan* MaterialEditing::Materials()
{
    return gMaterialMan;
}

// Null when there is no list or its selected index lies outside it, which is how an absent
// selection shows.
Material* MaterialEditing::SelectedMaterial()
{
    MaterialMan* list = Materials();
    if (!list || list->selected < 0 || list->selected >= list->count)
        return nullptr;
    return list->data[list->selected];
}

EditWindow* MaterialEditing::CallingWindow()
{
    EditWindowMan& windows = mGame.mEditWindows;
    return windows.IndexOf(windows.mCurrentWindow) >= 0 ? windows.mCurrentWindow : nullptr;
}

// Every scene the game holds is relinked, not just the current one, because they all share the one
// material list.
void MaterialEditing::RelinkMaterials()
{
    for (Scene* scene : {&mGame.mGameScene, &mGame.mMenuScene, &mGame.mSceneForLoadingEngine,
                         &mGame.mSceneForPreloading})
        SelectedObjectEdit(EditedSceneOf(*scene)).RelinkMaterials();
}

int32_t MaterialEditing::GetPhysicsMaterialsCount()
{
    return Materials() ? Materials()->count : 0;
}

int32_t MaterialEditing::GetSelectedPhysicsMaterialIndex()
{
    return Materials() ? Materials()->selected : -1;
}

std::string MaterialEditing::GetPhysicsMaterialNameByIndex(int32_t index)
{
    MaterialMan* list = Materials();
    if (!list || index < 0 || index >= list->count || !list->data[index])
        return std::string();
    return list->data[index]->mName;
}

// Gives -1 for an empty name or an empty or absent list. Of several materials with the same name
// the first wins.
int32_t MaterialEditing::GetPhysicsMaterialIndexByName(const std::string& name)
{
    MaterialMan* list = Materials();
    if (name.empty() || !list || list->count == 0)
        return -1;
    for (int32_t i = 0; i < list->count; ++i)
        if (list->data[i] && list->data[i]->mName == name)
            return i;
    // An unknown name falls back on the first material.
    return 0;
}

// An empty entry still adds an empty name, so that a position in the page's array stays equal to
// the material's index.
std::string MaterialEditing::GetPhysicsMaterialsListArray()
{
    std::string array = "[";
    if (MaterialMan* list = Materials())
        for (int32_t i = 0; i < list->count; ++i)
            AppendJsArrayItem(array, list->data[i] ? list->data[i]->mName : std::string());
    CloseJsArray(array);
    return array;
}

bool MaterialEditing::GetMaterialsChanged()
{
    return Materials() && Materials()->mChanged;
}

// The new material goes right after the selected one and becomes the selection: with five
// materials and index 2 selected, it is inserted at 3.
Material* MaterialEditing::AddPhysicsMaterial()
{
    MaterialMan* list = Materials();
    if (!list)
        return nullptr;
    int32_t index = list->count;
    if (list->count > 0 && list->selected >= 0 && list->selected <= list->count)
        index = list->selected + 1;
    else
        list->selected = list->count;
    Material* material = list->InsertNew(index);
    if (material && index < list->count)
        list->selected = index;
    return material;
}

void MaterialEditing::DelPhysicsMaterial()
{
    MaterialMan* list = Materials();
    if (!list)
        return;
    list->Delete(list->selected);
    // The list isn't left empty: deleting the last material puts a new one named "Default" in its
    // place. Relinking comes after that, so objects are linked to the list as it finally stands.
    if (list->count == 0)
        if (Material* material = AddPhysicsMaterial())
            material->mName = MakeCleanName("Default");
    RelinkMaterials();
}

// Swaps the selected material with its neighbour and lets the selection follow it. At either end,
// such as index 0 with step -1, nothing moves, but the scene's copy of the index is still brought
// in line.
void MaterialEditing::MoveSelected(int32_t step)
{
    MaterialMan* list = Materials();
    if (!list)
        return;
    const int32_t from = list->selected;
    const int32_t to = from + step;
    if (SelectedMaterial() && to >= 0 && to < list->count)
    {
        std::swap(list->data[from], list->data[to]);
        list->selected = to;
    }
    EditedSceneOf(*mGame.mCurrentScene).services.mSelectedMaterial = list->selected;
}

void MaterialEditing::MovePhysicsMaterialUp()
{
    MoveSelected(-1);
}

void MaterialEditing::MovePhysicsMaterialDown()
{
    MoveSelected(1);
}

void MaterialEditing::SM_SetName(const std::string& name)
{
    Material* material = SelectedMaterial();
    if (!material)
        return;
    material->mName = MakeCleanName(name);
    RelinkMaterials();
}

// The source is the material the current scene's editing has selected, which need not be the
// list's selection. The clipboard holds its saved form, so later changes to the material don't
// reach the copy.
void MaterialEditing::CopySelectedMaterial()
{
    Material* material = SelectedObjectEdit(EditedSceneOf(*mGame.mCurrentScene)).GetSelectedMaterial();
    if (!material)
        return;
    mMaterialClipboard.Clear();
    material->Save(mMaterialClipboard);
}

void MaterialEditing::PasteMaterialToSelected()
{
    Material* material = SelectedObjectEdit(EditedSceneOf(*mGame.mCurrentScene)).GetSelectedMaterial();
    if (!material || mMaterialClipboard.GetSize() == 0)
        return;
    // The target keeps its own name: loading takes over the copied material's data, so the name is
    // put aside first and restored afterwards.
    const std::string name = material->mName;
    // Rewinding and clearing the end mark let one copy be pasted any number of times.
    mMaterialClipboard.Seek(0);
    mMaterialClipboard.ClearReadPastEnd();
    material->Load(mMaterialClipboard);
    material->mName = MakeCleanName(name);
    // The loaded particle system references have to be matched with the systems of the shared list
    // before the scenes are relinked.
    if (MaterialMan* list = Materials())
        material->RelinkPSs(list->mMaterialPSs);
    RelinkMaterials();
}

// The burning parameters are read from each object's material when it
// burns, so linking every object to its material again brings them up to date.
void MaterialEditing::UpdateAllMOsBurningParametersByMaterial()
{
    RelinkMaterials();
}

bool MaterialEditing::LoadPhysicsMaterials()
{
    MaterialMan* list = Materials();
    return list && LoadMaterialsFile(*list, mGame.mCurrentScene, mMaterialsFile);
}

void MaterialEditing::SavePhysicsMaterials()
{
    MaterialMan* list = Materials();
    if (!list)
        return;
    // The backup has to come before the save, which overwrites the same file.
    BackupLibraryFile(mMaterialsFile);
    // The shipped file is the archive's XML form, which loading reads.
    File file;
    file.ClearXml();
    list->Save(file);
    file.Save(mMaterialsFile);
    // Modified particle systems are not written here; one of them is enough to mark a resave as
    // pending.
    for (int32_t i = 0; i < list->mMaterialPSs.mPSs.count; ++i)
        if (list->mMaterialPSs.mPSs.data[i]->mModified)
            list->mPSResavePending = true;
    list->mChanged = false;
    if (gUserConfig)
        gUserConfig->mMaterialEditTexts.Clear();
}

void MaterialEditing::GoEditPhysicsMaterial()
{
    if (MaterialMan* list = Materials())
        EditedSceneOf(*mGame.mCurrentScene).services.mSelectedMaterial = list->selected;
    mModes.EdyRequestEditWhat(ModeMaterial, false, -1);
}

// Opens the same page as GoEditPhysicsMaterial; the -1 leaves no list material chosen for the
// scene.
void MaterialEditing::GoEditObjectMaterial()
{
    EditedSceneOf(*mGame.mCurrentScene).services.mSelectedMaterial = -1;
    mModes.EdyRequestEditWhat(ModeMaterial, false, -1);
}

// Opens the particle page for one slot of the material. A slot of 0 or less just ends such editing
// and leaves the pages alone.
void MaterialEditing::GoEditMaterialPS(int32_t slot)
{
    Scene& scene = *mGame.mCurrentScene;
    SceneEditorState& editing = EditedSceneOf(scene).editorState;
    editing.mEditChildPS = nullptr;
    editing.mEditMaterialPSSlot = slot;
    if (slot <= 0)
        return;
    // The slot is already set when the selection is asked for. If that yields no particle system,
    // the slot is put back to 0 below, so that editing doesn't point at nothing.
    if (SelectedObjectEdit(EditedSceneOf(scene)).GetSelectedPS())
    {
        EditWindowMan& windows = mGame.mEditWindows;
        const bool pageVisible = ModePS < windows.mWindows.count && windows.mWindows.data[ModePS]->mVisible;
        // Naming the material mode as previous makes its page the old one. It stays open if the
        // particle page is already visible, and otherwise gives up its place.
        mModes.EdyRequestEditWhat(ModePS, pageVisible, ModeMaterial);
        return;
    }
    editing.mEditChildPS = nullptr;
    editing.mEditMaterialPSSlot = 0;
}

void MaterialEditing::GetColorPickerTableColors()
{
    EditWindow* picker = mGame.mEditWindows.GetColorPickerWindow();
    if (!picker)
        return;
    // With no file to read the flag stays false, so the next request tries again.
    if (!mColorTableLoaded)
        LoadColorPickerTable();
    std::string array = "[";
    // The page receives one flat list, four numbers per colour, in the table's order of row after
    // row.
    for (const ColorRGBA& c : mColorTable)
        for (uint8_t v : {c.mRed, c.mGreen, c.mBlue, c.mAlpha})
            AppendJsArrayItem(array, std::to_string(v));
    CloseJsArray(array);
    picker->QueueScript("inject_color_table(" + array + ");");
}

void MaterialEditing::SaveColorPickerTableColor(int32_t column, int32_t row, int32_t red, int32_t green,
                                                int32_t blue, int32_t alpha)
{
    // The casts make negative positions fail the same test as too large ones. The colour is stored
    // at row times TableSide plus column.
    if (uint32_t(column) >= uint32_t(TableSide) || uint32_t(row) >= uint32_t(TableSide))
        return;
    mColorTable[row * TableSide + column] = ColorRGBA(uint8_t(red), uint8_t(green), uint8_t(blue), uint8_t(alpha));
    SaveColorPickerTable();
}

void MaterialEditing::EdyRefreshColorPickerColor(const ColorRGBA& c)
{
    if (EditWindow* w = CallingWindow())
        w->QueueScript("refresh_color('" + std::to_string(c.mRed) + "','" + std::to_string(c.mGreen) + "','" +
                       std::to_string(c.mBlue) + "','" + std::to_string(c.mAlpha) + "');");
}

void MaterialEditing::EdyRefreshColorPickerColor(const ColorRGB& c)
{
    EdyRefreshColorPickerColor(ColorRGBA(c.mRed, c.mGreen, c.mBlue, 255));
}

void MaterialEditing::SaveColorPickerTable()
{
    File file;
    file.SaveUChar(ColorTableVersion);
    for (const ColorRGBA& c : mColorTable)
        file.SaveUInt(PackColor(c));
    file.Save(mColorTableFile);
}

void MaterialEditing::LoadColorPickerTable()
{
    File file;
    if (!file.Load(mColorTableFile))
        return;
    // The flag below is set even when the version is refused, so the error is logged once and not
    // at every request.
    if (!ReadColorTable(file, mColorTable))
        SLVLogger::Error("Colour table file " + WStringToString(mColorTableFile) + " is of version " +
                         std::to_string(file.GetSize() > 0 ? file.GetData()[0] : 0) +
                         ", which this game does not know: the colours keep their defaults");
    mColorTableLoaded = true;
}

// Fills the table, which must have room for TableColors entries. If the file ends after ten
// colours, entries 0 to 9 are replaced and the rest keep their values, and the result is still
// true; only a wrong version gives false, before any entry is touched.
bool MaterialEditing::ReadColorTable(File& file, ColorRGBA* table)
{
    uint8_t version = 0;
    file.LoadByte(version);
    if (version != ColorTableVersion)
        return false;
    // The archive reports a short read; what the file lacks stays.
    for (int32_t i = 0; i < TableColors; ++i)
    {
        uint32_t value = 0;
        if (!file.LoadUInt(value))
            break;
        table[i] = UnpackColor(value);
    }
    return true;
}

}  // namespace SLV
