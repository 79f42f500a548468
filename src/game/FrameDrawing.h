// The game's side of a drawn frame: what the renderer reads of the game, and
// the changes the renderer reports back, applied here.
#pragma once

#include <string>

namespace SLV {

class Scene;
class SLVGame;
struct FrameDrawReport;
struct FrameGame;
struct FrameScene;

// The scene's core and the owners the drawing reads; it lives as long as the scene.
FrameScene MakeFrameScene(Scene& scene);
FrameGame MakeFrameGame(SLVGame& game);
void ApplyFrameDrawReport(SLVGame& game, const FrameDrawReport& report);
// One presented frame of the scene with the user's gamma: the world, or the
// loading or closing screen. The closing text is shown on the closing screen.
bool DrawGameFrame(SLVGame& game, Scene* scene, bool closing, bool loading, const std::string& text);

}  // namespace SLV
