// Scene switching, restart and reset: the requests scripts and pages raise
// in the game object are carried out at the start of the next frame; the
// transitions between the game and the menu scene end here.
#pragma once

#include <string>

namespace SLV {

class Scene;
class SLVGame;

// The one scene load asked for. A script names a scene, which the start of
// the next frame holds against the game scene; a file is loaded after the frame.
struct SceneLoadRequest
{
    // Below the data folder, as the loader takes it.
    std::u16string mFile{};
    // A script's scene name, without its extension.
    std::string mScene{};
    // Nothing is loaded when the scene named already plays ...
    bool mOnlyIfDifferent = false;
    // ... and it is reset instead.
    bool mResetIfSame = false;

    bool Empty() const { return mFile.empty() && mScene.empty(); }
};

class SceneSwitcher
{
public:
    explicit SceneSwitcher(SLVGame& game) : mGame(game) {}

    // A later request replaces the one waiting; an empty one changes nothing.
    void RequestSceneLoad(const SceneLoadRequest& request);
    // The file to load, once: empty when none is asked for or a script's
    // scene waits for the next frame.
    std::u16string TakeSceneLoad();
    const SceneLoadRequest& PendingSceneLoad() const { return mLoad; }
    // The menu scene a script asked for, loaded at the start of the next frame.
    void RequestMenuSceneLoad(const std::string& scene, bool onlyIfDifferent);
    const SceneLoadRequest& PendingMenuSceneLoad() const { return mMenuLoad; }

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
    SceneLoadRequest mLoad;
    SceneLoadRequest mMenuLoad;
};

}  // namespace SLV
