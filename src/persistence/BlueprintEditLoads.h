// Opening blueprints in the blueprint editor: the guard against losing
// unsaved changes, the copy out of the workshop folder, the empty blueprint
// with its script template, the drop assembly, backups and the current
// version, and the editor's questions about the edited blueprint. The edited
// and the drop assembly are the core's (the set-up makes them, the content
// deletes them); this owner keeps the load waiting for the save question.
//
// Names come from the editor's pages and from scripts: they must name a
// file inside the data folder ("DATA:") and are refused otherwise.
#pragma once

#include <cstdint>
#include <string>

namespace SLV {

class BlueprintFileIO;
class SceneCameras;
class SceneContent;
struct SceneCore;
struct SceneEditMode;
struct SceneNames;
struct SceneRuntime;

class BlueprintEditLoads
{
public:
    BlueprintEditLoads(SceneCore& core, SceneContent& content, SceneCameras& cameras, BlueprintFileIO& files);
    BlueprintEditLoads(const BlueprintEditLoads&) = delete;
    BlueprintEditLoads& operator=(const BlueprintEditLoads&) = delete;

    // A load refused for unsaved changes is kept pending; the next call loads.
    bool LoadBlueprintForEditing(std::string name, int32_t scriptMode = 0,
                                 const std::string& explicitPath = std::string(), bool showText = true);
    bool LoadBlueprintForEditingW(const std::u16string& path, const std::u16string& explicitPath);
    void ClearBlueprintForEditing();
    void ResetDropAssembly();
    bool LoadIntoDropAssembly(const std::u16string& folder, const std::u16string& fileName);
    void LoadBlueprintPrevVersionSelected();
    void LoadBlueprintCurrentVersion();
    bool GetEditedBlueprintBelongsToCurrentScene() const;
    std::string GetSaveBlueprintButtonLabel() const;
    void FocusEditCameraToSelectedActivityBP();
    void EditBlueprintSetObjectPosByTexture();

    // A blueprint load waiting for the answer to the save question of the
    // blueprint editor, and the blueprint it would load.
    bool mPendingBlueprintLoad = false;
    std::string mPendingBlueprintName;

private:
    // The version loads' common end: changed, with an empty history.
    void MarkVersionLoaded();

    SceneNames& mNames;
    SceneEditMode& mMode;
    SceneRuntime& mRuntime;
    SceneContent& mContent;
    SceneCameras& mCameras;
    BlueprintFileIO& mFiles;
};

}  // namespace SLV
