// The game object: a holder of the scenes, the shared window and clock
// state, the requests the game leaves for the main loop, and its owners, each
// holding its own state and methods in its own file: the folder watchers, the
// library reload scheduler, the blueprint script editing, the editing
// switches, the start-up loading, the frame driver, the update, the pending
// actions and the engine tuning. The owners are held by pointer so that this
// header stays light; callers reach them directly.
//
// The editor and the application lie above the game: their owners (the
// editor frame, the library loads, the main window, the cursors, engine
// start) live in their own folders, and the game reaches them only through
// the hooks of game/GameHooks.h that they fill in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/RandomGenerator.h"
#include "foundation/StringArray.h"
#include "foundation/Timer.h"
#include "script/LuaDebugRequests.h"
#include "ui/EditModePages.h"
#include "world/SceneGameLinks.h"

namespace SLV {

class BlueprintScriptEditing;
class CursorHooks;
class EditingSwitches;
class EditorFrameHooks;
class LibraryLoadHooks;
class EditWindowMan;
class EngineFileWatchers;
class EngineTuning;
class GameMusic;
class GameSceneFiles;
class GameSoundPreviews;
class GameUpdate;
class GameUserChoices;
class PendingActions;
struct FrameClock;
struct MainWindowState;
class FrameDriver;
class LibraryReloadScheduler;
class LoadingScreen;
class Scene;
class ScenePlayCounts;
class SceneSwitcher;
class StartupLoading;
class VideoPlayback;

class SLVGame
{
public:
    SLVGame();
    virtual ~SLVGame();
    SLVGame(const SLVGame&) = delete;
    SLVGame& operator=(const SLVGame&) = delete;

    // Small operations of the game object.
    bool GetLuaDebugConnected() const;
    // Ends the program after this frame; only from the activity step, the Lua
    // per-step hooks and the text layer's page input.
    void QuitGameNow();
    void AskToResizeWindow() { mResizeWindowRequested = true; }
    // Reset requests, served at the start of the next update.
    void Reset() { mResetRequested = true; }
    void ResetGameScene() { mResetGameSceneRequested = true; }
    bool GetSceneThumbnailWithDiscovery() const { return mSceneThumbnailWithDiscovery; }
    bool IsResetRequested() const { return mResetRequested || mResetGameSceneRequested; }
    bool IsHoldingToQuit() const { return mHoldToQuitTimer.mTime != 0.0f; }
    bool IsCleanPicture() const { return mHideOverlays || mCleanPictureTime > 0.0f; }

    // Saves the user configuration (local file and cloud) under the
    // configuration name; first stores the current scene's edit mode when asked.
    void SaveUserConfig(bool rememberEditMode);

    // Engine start: the build label from "Build.txt", an empty frame-time
    // history and the user, computer and configuration names.
    void InitEngineState();
    // Resets the current scene: input forgotten, updates counted from 0, time speed 1.
    void DoSceneReset(bool flag);
    void SetCurrentScene(Scene* scene, bool flag);
    // The 19 blend-mode names in blend-table order, as a script array text.
    static std::string GetBlendersList();

    Scene* GetCurrentScene() { return mCurrentScene; }

    // Points the hooks at the owners of the layers above; a null pointer
    // puts back the do-nothing default.
    void SetShellHooks(EditorFrameHooks* frame, LibraryLoadHooks* loads, CursorHooks* cursor);
    EditorFrameHooks& EditorFrame() { return *mEditorFrame; }
    LibraryLoadHooks& LibraryLoads() { return *mLibraryLoads; }
    CursorHooks& Cursor() { return *mCursorHooks; }

    // The editor builder: the panel pages of the eleven edit modes.
    ZurOzududa mEditModePages;

    // What the scenes and the libraries ask of the game, handed to each
    // scene made here; declared before the scenes, so that it outlives them.
    SceneGameLinks mSceneGameLinks;

private:
    // The window state, the clock, the edit windows and the scenes
    // live on the heap so that this header only names them; declared before
    // the references below, which bind to them.
    std::unique_ptr<MainWindowState> mWindowStore;
    std::unique_ptr<FrameClock> mClockStore;
    std::unique_ptr<EditWindowMan> mEditWindowsStore;
    // The scenes in the order they are built; they go in the reverse order,
    // the copy and fragment scenes first and the game scene last.
    std::unique_ptr<Scene> mGameSceneStore;
    std::unique_ptr<Scene> mMenuSceneStore;
    std::unique_ptr<Scene> mSceneForPreloadingStore;
    std::unique_ptr<Scene> mSceneForLoadingEngineStore;
    std::unique_ptr<Scene> mSFSceneStore;
    std::unique_ptr<Scene> mCopySceneStore;
    std::unique_ptr<LoadingScreen> mLoadingScreenStore;

public:
    MainWindowState& mWindow;
    FrameClock& mClock;
    EditWindowMan& mEditWindows;
    Scene& mGameScene;
    Scene& mMenuScene;
    Scene& mSceneForPreloading;     // material particle systems are saved through it
    Scene& mSceneForLoadingEngine;  // shows the loading screen
    Scene& mSFScene;                // holds a scene fragment while it is spawned or saved
    Scene& mCopyScene;              // a library scene saved under another name
    LoadingScreen& mLoadingScreen;  // drawn into mSceneForLoadingEngine
    // Always one of the six scenes.
    Scene* mCurrentScene;

    // Requests that scripts, keys and pages raise and the frame takes.
    bool mSwitchToGameScene = false;
    bool mSwitchToMenuScene = false;
    bool mNoFadeInOnNextSwitchToGameScene = false;
    bool mRestartRequested = false;
    bool mRestarted = false;
    // Run in a scene's Lua state by every scene reset.
    std::string mBuildHookScript;
    // Set while the activity step, the Lua per-step hooks or the text layer's
    // page input run: the only times QuitGameNow acts.
    bool mInLuaUpdate = false;
    // Save-as names the edit pages type, and the requests the frame takes.
    std::string mSceneSaveAsName;
    std::string mSceneFragmentSaveAsName;
    std::string mSaveSceneFragmentRequest;
    std::string mCreateTextureRequest;
    int32_t mCreateTextureLayer = 0;
    float mCreateTextureScale = 0.5f;
    std::string mLibrarySceneSaveAsName;
    std::string mSaveLibrarySceneAsRequest;
    std::string mLibraryBlueprintSaveAsName;
    std::string mSaveLibraryBlueprintAsRequest;
    std::string mPSSaveAsName;
    std::string mMaterialPSSaveAsName;
    // Blueprint files to resave with a new preview picture.
    WStringArray mBlueprintsToResave;
    bool mResetRequested = false;          // the current scene, at the next update
    bool mResetGameSceneRequested = false;  // the game scene, at the next update

    std::string mUserName;
    std::string mComputerName;
    std::string mMachineKey;  // user name + "-" + computer name

    bool mResetting = false;  // set while DoSceneReset runs: no sound starts
    RandomGenerator mRandom;   // seeded from the local time
    bool mQuit = false;        // the program ends after this frame
    // How long Escape has been held to quit (ms). It starts at 0, not at its
    // limit: a time above 0 draws the closing screen.
    Timer mHoldToQuitTimer{.mTime = 0.0f, .mTimeLimit = 2500.0f, .mHasLimit = true};
    bool mHoldToQuitArmed = false;
    bool mResizeWindowRequested = false;
    bool mShowLogo = false;
    bool mHideOverlays = false;
    float mCleanPictureTime = 0.0f;  // seconds
    bool mMouseNotMoved = true;
    int32_t mMouseMoveCountdown = 5;
    bool mCaptureFrames = false;
    std::u16string mCaptureFolder;
    int32_t mCaptureFrameNumber = 0;
    bool mCleanLuaResWindowOnSceneReset = true;
    bool mReloadShadersRequested = false;
    bool mSceneThumbnailWithDiscovery = true;
    bool mResaveAllBlueprintsRequested = false;
    bool mExportAllBlueprintsRequested = false;
    std::u16string mVideoToPlay;
    float mVideoSkipTime = 0.0f;
    bool mVideoPlaying = false;  // no game update runs meanwhile
    float mVideoTime = 0.0f;
    float mSteamPumpTime = 1.0f;  // seconds to the next full Steam update
    float mLayoutSaveCountdownMs = 0.0f;  // ms; the window layout is saved when it runs out
    bool mStayInMenu = false;
    bool mStartupLoadingDone = false;  // the start-up scene loading came to its end
    bool mMusicLocked = true;  // while set, Lua StopPlayingSong does nothing
    std::unique_ptr<EngineFileWatchers> mFileWatchers;
    std::unique_ptr<LibraryReloadScheduler> mReloadScheduler;
    std::unique_ptr<BlueprintScriptEditing> mScriptEditing;
    std::unique_ptr<EditingSwitches> mEditingSwitches;
    bool mLuaDebugging = false;
    LuaDebugRequests mLuaDebugRequests;
    int32_t mPreloadTotal = 0;  // textures counted for the preload percentage

    std::unique_ptr<StartupLoading> mStartupLoading;
    std::unique_ptr<ScenePlayCounts> mScenePlayCounts;
    std::unique_ptr<FrameDriver> mFrameDriver;
    std::unique_ptr<SceneSwitcher> mSceneSwitcher;
    std::unique_ptr<GameUpdate> mUpdate;
    std::unique_ptr<PendingActions> mPendingActions;
    std::unique_ptr<EngineTuning> mTuning;
    std::unique_ptr<GameMusic> mMusic;
    std::unique_ptr<VideoPlayback> mVideo;
    std::unique_ptr<GameSoundPreviews> mSoundPreviews;
    std::unique_ptr<GameUserChoices> mUserChoices;
    std::unique_ptr<GameSceneFiles> mSceneFiles;

private:
    // Never null: the do-nothing defaults until the layers above set theirs.
    EditorFrameHooks* mEditorFrame;
    LibraryLoadHooks* mLibraryLoads;
    CursorHooks* mCursorHooks;
};

// The one game object: the first made, until it goes; a second made while
// it lives does not take its place.
extern SLVGame* gSLVGame;

// Seeds the game's generator from a time of day, |(h + 1)(m + 1)(s + 1)|,
// and advances it once.
void SeedFromClock(RandomGenerator& random, int32_t hour, int32_t minute, int32_t second);

// Reads a build label file (at most a few kilobytes); false, with the label
// unchanged, when it cannot be read.
bool ReadBuildLabel(const std::u16string& drivePath, std::string& label);

}  // namespace SLV
