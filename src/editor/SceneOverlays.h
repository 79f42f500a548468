// The editor's overlay meshes that are built before they are drawn: the
// SCENE-mode selection overlay (rubber band, outline, rotate line, tool-bar
// buttons, summary texts, the "(F)" hint, the common frame) and the count-down
// of the movable objects' outline flash. Made on demand for a scene (Of).
#pragma once

#include <string>

namespace SLV {

class Scene;

class SceneOverlays
{
public:
    explicit SceneOverlays(Scene& scene) : mScene(scene) {}
    static SceneOverlays Of(Scene& scene) { return SceneOverlays(scene); }

    void BuildSelectionOverlay();
    // The outline flash of every MO of the scene and of the blueprint editor runs down by dt.
    void UpdateEditHighlights(float dt);
    // The summary's lines, in the order they are written.
    std::string GetSelectionSummaryText() const;

private:
    Scene& mScene;
};

}  // namespace SLV
