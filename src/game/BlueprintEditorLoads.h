// Opening a blueprint for editing from the library pages, the editor's keys
// and drops: the scene loads it into its edited assembly, and this
// remembers the choice, reports it, arranges the windows and places the
// blueprint editor's camera on it. Also the edited blueprint's saves and
// versions, and the particle-system library saves. Made on the spot.
#pragma once

#include <cstdint>
#include <string>

namespace SLV {

class SLVGame;

class BlueprintEditorLoads
{
public:
    explicit BlueprintEditorLoads(SLVGame& game) : mGame(game) {}

    // The name comes percent-encoded from a page; the load itself may be
    // put off or refused by the scene, the rest happens either way.
    void LoadBlueprintForEditing(const std::string& name, bool zoomIn, int32_t loadMode, bool hideLibrary);
    // The user configuration changes only after a successful save.
    void SaveEditedBlueprint();
    void EdyLoadBlueprintPrevVersionSelected();
    void EdyLoadBlueprintCurrentVersion();
    void SavePSToPSLib(const std::string& name);
    void SavePSToMaterialPSLib(const std::string& name);
    // The start-up's placing: the editor's camera stands near on the edited
    // blueprint, with its targets there too so that it does not glide away.
    void PlaceEditorCameraOnEditedBlueprint();

    // The view starts this wide and closes in to the near zoom.
    static constexpr float WideZoom = 2.0f;
    static constexpr float NearZoom = 0.15f;

private:
    // Zooms out wide and glides the camera's target to the edited blueprint.
    void GlideToEditedBlueprint();

    SLVGame& mGame;
};

}  // namespace SLV
