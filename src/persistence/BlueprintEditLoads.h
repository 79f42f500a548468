// Opening blueprints in the blueprint editor: the guard against losing
// unsaved changes, the copy out of the workshop folder, the empty blueprint
// with its script template, the drop assembly, backups and the current
// version, and the editor's questions about the edited blueprint. Its state
// is the scene's, so this owner is made on the spot by the forwarders.
//
// Names come from the editor's pages and from scripts: they must name a
// file inside the data folder ("DATA:") and are refused otherwise.
#pragma once

#include <cstdint>
#include <string>

namespace SLV {

class Scene;

class BlueprintEditLoads
{
public:
    explicit BlueprintEditLoads(Scene& scene) : mScene(scene) {}

    bool Load(std::string name, int32_t scriptMode, const std::string& explicitPath, bool showText);
    void Clear();
    void ResetDropAssembly();
    bool LoadIntoDropAssembly(const std::u16string& folder, const std::u16string& fileName);
    void LoadPrevVersionSelected();
    void LoadCurrentVersion();
    bool BelongsToCurrentScene() const;
    void FocusEditCameraToSelectedActivityBP();
    void SetObjectPosByTexture();

private:
    // The version loads' common end: changed, with an empty history.
    void MarkVersionLoaded();

    Scene& mScene;
};

}  // namespace SLV
