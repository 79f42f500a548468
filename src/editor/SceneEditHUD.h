// The scene's screen texts of one frame, rebuilt from scratch each update in
// play and in edit mode: the edit title, scene line and key help of the edit
// mode, the F2 hint, the FPS counter, the engine logo, the pause texts and
// the messages (saved, status, hidden windows, play while editing). The
// meshes belong to the scene; the world drawing only draws them. Made on
// demand for a scene, since it keeps nothing between calls.
#pragma once

#include <cstdint>

#include "foundation/Vector.h"
#include "game/EditedScene.h"

namespace SLV {

class EditWindowMan;
class Mesh;

class SceneEditHUD
{
public:
    SceneEditHUD(const EditedScene& scene, const EditWindowMan& windows) : mScene(scene), mWindows(windows) {}

    // The HUD text, logo and pause meshes.
    void DrawEditHUD();
    // The message mesh; windowsHidden: the edit windows are put away.
    void DrawEditMessages(bool windowsHidden);

    // Where the key help starts when the editor is entered normally: the
    // line below the scene line (y up from the bottom).
    static constexpr float LeftMargin = 15.0f;

private:
    // The pen position the lines continue from.
    void DrawKeyHelp(Mesh& mesh, float y) const;
    void DrawFPS(Mesh& mesh, const VectorF& size) const;
    void DrawLogo(const VectorF& size) const;
    void DrawPauseTexts(const VectorF& size) const;

    EditedScene mScene;
    const EditWindowMan& mWindows;
};

}  // namespace SLV
