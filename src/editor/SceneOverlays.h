// The editor's overlay meshes that are built before they are drawn: the
// SCENE-mode selection overlay (rubber band, outline, rotate line, tool-bar
// buttons, summary texts, the "(F)" hint, the common frame) and the count-down
// of the movable objects' outline flash. Made on demand for a scene.
#pragma once

#include <string>

#include "game/EditedScene.h"

namespace SLV {

class SceneOverlays
{
public:
    explicit SceneOverlays(const EditedScene& scene) : mScene(scene) {}

    void BuildSelectionOverlay();
    // The outline flash of every MO of the scene and of the blueprint editor runs down by dt.
    void UpdateEditHighlights(float dt);
    // The summary's lines, in the order they are written.
    std::string GetSelectionSummaryText() const;

private:
    EditedScene mScene;
};

}  // namespace SLV
