// Scene switching, restart and reset: the requests scripts and pages raise
// in the game object are carried out at the start of the next frame; the
// transitions between the game and the menu scene end here.
#pragma once

#include <string>

namespace SLV {

class Scene;
class SLVGame;

class SceneSwitcher
{
public:
    explicit SceneSwitcher(SLVGame& game) : mGame(game) {}

    void UpdateSceneSwitch();
    bool RestartIfRequested();
    void RequestRestart();
    // Leaves the activity's editing for the scene and resets it, so the
    // activity plays from its beginning while the editor stays open.
    void ActivityPreview();
    std::string GetPendingSceneName() const;
    float GetFadeToMenuAmount() const;
    bool GetGameSceneLoadedAndPlaying(const std::string& name) const;
    // Runs the scripts' save.delete with the scene's name in its Lua state.
    void DeleteSceneSaveData(Scene& scene);
    // One second of steps (the scene's physics frequency, rounded) on the
    // current scene, so that what a reset dropped has fallen and come to rest.
    void SettleScene();
    // slv_update.on_activate_menu_scene in the current scene's Lua state, when open.
    void RunHookOnActivateMenuScene();

private:
    void EndTransitions();
    void SwitchToGame();
    void LoadMenuScene();
    void LoadGameScene();
    bool TransitionDone(Scene& scene) const;

    SLVGame& mGame;
};

}  // namespace SLV
