// The MATERIAL page's editing of the game's material list (add, delete,
// order, names, one material clipboard, the effect PSs, saving), the colour
// picker's 12 x 12 table of colours kept in its own file.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Color.h"
#include "foundation/File.h"
#include "game/EditPageCalls.h"

namespace SLV {

class EditWindow;
class Material;
class MaterialMan;
class Scene;
class SLVGame;

class MaterialEditing : public MaterialEditCalls
{
public:
    MaterialEditing(SLVGame& game, EditModeCalls& modes);

    int32_t GetPhysicsMaterialsCount() override;
    int32_t GetSelectedPhysicsMaterialIndex() override;
    std::string GetPhysicsMaterialNameByIndex(int32_t index) override;
    int32_t GetPhysicsMaterialIndexByName(const std::string& name) override;
    std::string GetPhysicsMaterialsListArray() override;
    bool GetMaterialsChanged() override;
    Material* AddPhysicsMaterial() override;
    void DelPhysicsMaterial() override;
    void MovePhysicsMaterialUp() override;
    void MovePhysicsMaterialDown() override;
    void SM_SetName(const std::string& name) override;
    void CopySelectedMaterial() override;
    void PasteMaterialToSelected() override;
    void UpdateAllMOsBurningParametersByMaterial() override;
    void SavePhysicsMaterials() override;
    bool LoadPhysicsMaterials() override;
    void GoEditPhysicsMaterial() override;
    void GoEditObjectMaterial() override;
    void GoEditMaterialPS(int32_t slot) override;
    void GetColorPickerTableColors() override;
    void SaveColorPickerTableColor(int32_t column, int32_t row, int32_t red, int32_t green, int32_t blue,
                                   int32_t alpha) override;
    void EdyRefreshColorPickerColor(const ColorRGBA& color) override;
    void EdyRefreshColorPickerColor(const ColorRGB& color) override;

    void SaveColorPickerTable();
    // The table from its file; without a readable file the table and the
    // loaded flag stay as they are; one of an unknown version is said and
    // leaves the table.
    void LoadColorPickerTable();
    // Reads a table record into table (TableColors entries); a record that
    // ends early leaves the entries it lacks as they are. False, with the
    // table untouched, for a version this game does not know.
    static bool ReadColorTable(File& file, ColorRGBA* table);

    static constexpr int32_t TableSide = 12;
    static constexpr int32_t TableColors = TableSide * TableSide;
    static const char16_t* const ColorTableFileName;

    // Drive paths of the two files.
    std::u16string mMaterialsFile;
    std::u16string mColorTableFile;
    ColorRGBA mColorTable[TableColors] = {};
    bool mColorTableLoaded = false;
    File mMaterialClipboard;

private:
    MaterialMan* Materials();
    Material* SelectedMaterial();
    // The four scenes whose objects use the list: game, menu, loading, preloading.
    void RelinkMaterials();
    // The selected material moves by step (-1 up, +1 down) when it can.
    void MoveSelected(int32_t step);
    EditWindow* CallingWindow();

    SLVGame& mGame;
    EditModeCalls& mModes;
};

}  // namespace SLV
