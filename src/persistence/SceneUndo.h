// The scene's undo: snapshots of the scene body before each change, series
// that make a drag one step, undo and redo by reading a snapshot back, and
// the routing of an edit to the history its edit mode works on (the scene's,
// the edited blueprint's or the materials'). Its state is the scene's
// (mUndo, mUndoLabel, mUndoSeriesOpen, the edit statistics), so this owner
// is made on the spot by the scene's forwarders.
#pragma once

#include <cstdint>
#include <string>

namespace SLV {

class File;
class Scene;

// Edit modes as the editor numbers them.
enum EditWhatMode : int32_t
{
    EditWhatScene = 0,
    EditWhatBlueprint = 1,
    EditWhatAssembly = 2,
    EditWhatMO = 3,
    EditWhatJoint = 4,
    EditWhatPS = 5,
    EditWhatLight = 6,
    EditWhatWater = 7,
    EditWhatActivity = 8,
    EditWhatMaterial = 9,
    EditWhatTests = 10,
};

class SceneUndo
{
public:
    explicit SceneUndo(Scene& scene) : mScene(scene) {}

    void SaveNow(const std::string& label);
    void AutoSave(const std::string& label, const std::string& category);
    void AutoSaveStartSerie(const std::string& label, const std::string& category);
    void AutoSaveEndSerie();
    void UndoNow();
    void RedoNow();

    bool IsEditingBlueprintPart();
    void RoutedAutoSave(const std::string& label, const std::string& category);
    void RoutedAutoSaveStartSerie(const std::string& label, const std::string& category);
    void RoutedAutoSaveEndSerie();

    std::string GetTotalSizeString() const;

private:
    bool EditsMaterials() const;
    void MarkMaterialPSModified();
    // Steps 3 to 8 shared by undo and redo, with the message's head.
    void Restore(File& snapshot, const char* head);

    Scene& mScene;
};

}  // namespace SLV
