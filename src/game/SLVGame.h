// The game object, as far as the application shell needs it so far: the
// scenes, the main window and cursor state, the frame clock, the loading
// texts, and the requests the game leaves for the main loop (quit, scene
// loads, window placement, dragged library items).
//
// It owns member classes for its larger jobs (the folder watchers, the
// library reload scheduler, the blueprint script editing, the start-up loading, the frame driver) and the scenes, all
// held by pointer so that this header stays light; the methods that callers
// and the Lua API use forward to them. Its other operations are defined by
// the subsystems they belong to: the window and cursors in app/MainWindow.cpp
// and app/Cursors.cpp, engine start in app/EngineStart.cpp, the loading task
// in game/StartupLoading.cpp, the memory log in app/MemoryLog.cpp, the editor's
// services in editor/, the game's own in game/.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/RandomGenerator.h"
#include "foundation/Signals.h"
#include "foundation/StringArray.h"
#include "foundation/Timer.h"
#include "foundation/Vector.h"
#include "script/LuaDebugRequests.h"
#include "ui/EditModePages.h"

namespace SLV {

class BlueprintScriptEditing;
class EditWindowMan;
class EngineFileWatchers;
class EngineTuning;
class GameUpdate;
class PendingActions;
class PS;
struct CursorState;
struct FrameClock;
struct MainWindowState;
class FrameDriver;
class LibraryReloadScheduler;
class Scene;
class ScenePlayCounts;
class StartupLoading;
enum ReloadTimerId : int;

class SLVGame : public has_slots<>
{
public:
    SLVGame();
    virtual ~SLVGame();
    SLVGame(const SLVGame&) = delete;
    SLVGame& operator=(const SLVGame&) = delete;

    // Engine start, the HTML UI start and the first game frame.
    bool StartEngine(std::string bootText);
    void InitUI();
    void StartFirstFrame();

    // The start-up loading task's body; runs on a worker of the main pool.
    void RunStartupLoading();
    // Its last step: the menu scene, the game scene (or a bake run) and the
    // blueprint for the editor.
    void LoadStartupScenes();
    // The three loading texts the loading task writes while the main loop draws them.
    void SetLoadingText(std::string text);
    std::string GetLoadingText();
    void SetLoadingStageText(std::string text);
    std::string GetLoadingStageText();
    // Counts a play of a scene name (each scene reset); -1 for an empty name.
    int32_t CountScenePlay(const std::string& name);
    void SetLoadingNoticeText(std::string text);
    std::string GetLoadingNoticeText();

    // Main window and its modes.
    void CreateMainWindow(const std::string& title, const std::string& bigIconFile, const std::string& smallIconFile);
    void SwitchWindowMode(bool borderless);
    void SetBorderlessFullscreen(bool force);
    void SetFullHDFullscreen();
    // Notes a resize unless one is pending; the main loop applies it later.
    void RequestResizeWindow(int32_t width, int32_t height);
    // Counts the pending resize down one pass; false once it has run out.
    bool TakeResizeWindowRequest();

    // Cursors.
    void LoadCursors();
    // Selects the cursor of an editor cursor type 0..15; other types change nothing.
    void SetCursorType(int32_t type);
    // Once per frame: whether the cursor shows, and which one.
    void UpdateCursor();

    // One game frame (game/FrameDriver): restart, scene switch, clock and
    // update, the render-dependent pending actions, drawing, file changes and
    // library reloads.
    void RunFrame();
    // The clock and update part of a frame; now in ms of the high-resolution counter.
    void Advance(uint32_t now);
    // The capture folder + "slv_rec_frm_" + the frame number (at least five digits) + ".jpg".
    std::u16string BuildCaptureFileName() const;
    // The game and editor update of a frame, one fixed step of the current
    // scene, and the scene's Lua per-step hooks (game/GameUpdate).
    void Update();
    void StepSimulation(bool input);
    void RunUpdateHooks();

    // Small operations of the game object.
    int32_t GetCurrentFPS() const;
    float GetGammaCorrection() const;
    float GetGammaCorrectionLights() const;
    bool GetLuaDebugConnected() const;
    // No step for that many seconds, kept within 0..1.
    void MicroPause(float seconds);
    // Ends the program after this frame; only from the activity step, the Lua
    // per-step hooks and the text layer's page input.
    void QuitGameNow();
    void AskToResizeWindow() { mResizeWindowRequested = true; }
    // Reset requests, served at the start of the next update.
    void Reset() { mResetRequested = true; }
    void ResetScene() { mResetRequested = true; }
    void ResetGameScene() { mResetGameSceneRequested = true; }
    bool GetSceneThumbnailWithDiscovery() const { return mSceneThumbnailWithDiscovery; }
    bool IsResetRequested() const { return mResetRequested || mResetGameSceneRequested; }
    bool IsHoldingToQuit() const { return mHoldToQuitTimer.mTime != 0.0f; }
    bool IsCleanPicture() const { return mHideOverlays || mCleanPictureTime > 0.0f; }

    // Scene switching, restart and reset; filled by their own step.
    // True when a restart was carried out (the frame then ends).
    bool RestartIfRequested();
    std::string GetPendingSceneName() const;
    void UpdateSceneSwitch();
    float GetFadeToMenuAmount() const;

    // Hotkeys and editor keys; filled by their own step.
    void HandleFunctionKeys();
    void HandleLayoutKeys();
    void HandleMeasureLineKeys();
    void HandleEditorViewKeys();
    void HandleEditSaveUndoKeys();
    void HandleBlueprintEditorViewKeys();
    void HandlePauseStepKeys();
    void HandleGameSpeedKeys();
    void HandleStepKeys(bool firstStep);
    void CheckZoomOutToMenu();
    void HandleEditCameraKeys();
    void HandleGameKeys(int32_t mode);
    // The video window of a playing video; filled by its own step.
    void UpdateVideo();

    // Render-dependent pending actions that save (game/PendingActions).
    void SaveEditedPS(Scene* scene);
    void SaveMaterialPS(PS* ps);

    // Editor services the frame calls (editor/EditorFrame.cpp).
    void PollEditWindows(bool pageScripts, bool notMenuScene);
    void UpdateLuaErrorNotice();
    void RefreshLuaErrorWindow(int32_t count);
    std::string GetLibraryReloadText();
    void FinishLibraryReloads();
    void SaveWindowsLayout(int32_t index);
    VectorI GetMainWindowPosition();
    void ShowHelpPage(const std::string& page);
    void OpenHelpPage(const std::string& page);
    void CloseHelpWindow();
    void HandleDroppedFiles();
    void UpdateDropTargets(float seconds);

    // Engine tuning: steps per second for the game, the engine settings and
    // the current scene; below 1 is refused (false). The elasticity of
    // every MO of the current scene from the settings.
    bool SetPhysicsFrequency(int32_t frequency);
    int32_t GetPhysicsFrequency() const;
    void ApplyElasticityToAllObjects();
    // Saves the user configuration (local file and cloud) under the
    // configuration name; first stores the current scene's edit mode when asked.
    void SaveUserConfig(bool rememberEditMode);
    // The Steam service's item-state signal, connected during loading while Steam runs.
    void OnWorkshopItemStateChanged(uint64_t itemId);
    float GetMusicVolume();
    void UpdateSoundGains();
    void RunHookOnGameQuit();
    void RunHookOnSceneUnload();
    void AbortPlayingVideo();
    void LoadSceneByPath(const std::u16string& path, bool flag);
    // Sets the scene-load request the main loop polls; an empty path clears it.
    void SetSceneToLoad(const std::u16string& path) { mSceneToLoad = path; }
    // Ends every external script editor started so far.
    void TerminateExternalEditors();
    // Collects the external script editors the user closed.
    void CollectClosedEditors();
    // Starts or stops the engine's folder watchers.
    void SetFileWatchersActive(bool active);
    // Hands the changes the watchers collected to the libraries that own the files.
    void ApplyFileChanges();
    // Opens the edited blueprint's script in the external Lua IDE.
    void BlueprintEditExternalScript();

    // The memory log: statistics and object sizes, written to
    // "DATA:Solvane MemLog.<user>-<computer>.txt" and opened with the shell.
    void WriteMemoryLog();
    std::string BuildMemoryLogText();

    // Lua-visible methods.
    // Deletes the files the scene blueprint library lists; the library is not reloaded.
    void DeleteAllSceneBlueprintFiles();
    std::string GetDateTime();
    bool GetSteamIsRunning();
    // What happens when the edited blueprint's script changes on disk.
    bool GetBlueprintEditScriptsChangeDetectedDoSaveBlueprint() const;
    void SetBlueprintEditScriptsChangeDetectedDoSaveBlueprint(bool on);
    bool GetBlueprintEditScriptsChangeDetectedDoResetScene() const;
    void SetBlueprintEditScriptsChangeDetectedDoResetScene(bool on);
    bool GetBlueprintEditScriptsChangeDetectedDoRunScript() const;
    void SetBlueprintEditScriptsChangeDetectedDoRunScript(bool on);
    std::string GetBlueprintEditScriptsChangeDetectedExtraScript() const;
    void SetBlueprintEditScriptsChangeDetectedExtraScript(const std::string& text);
    // Ten clicks within five seconds of running time show the user info.
    void OnBlueprintSavePathClick();
    bool GetDoShowUserInfo();
    // Selects a member of the edited particle system's tree (0 the root,
    // then the children depth-first) and refreshes the edit view.
    void GoEditChildPSInTree(int index);
    void GoEditParentPS();
    // The time speed in percent, rounded.
    float GetTimeSpeed();
    // Percent, kept within 5 .. 500.
    void SetTimeSpeed(float percent);
    void SetShowBPDebugWiresInGameMode(bool on);
    bool GetShowBPDebugWiresInGameMode();
    void SetShowAllRadars(bool on);
    bool GetShowAllRadars();
    // Debugger requests, applied at the start of the next update.
    void LuaDebugConnect() { mLuaDebugRequests.RequestConnect(); }
    void LuaDebugDisconnect() { mLuaDebugRequests.RequestDisconnect(); }

    // Music: the playlist step; nothing plays yet.
    void UpdateMusic();
    // Copies the content of a fragment or scene file into the current scene;
    // false when the file can be loaded neither way.
    bool SpawnSceneFragment(const std::u16string& file, bool keepPlace, bool tryAsScene, bool ingredient);
    // File name of the standard player blueprint.
    std::string GetStandardKelvanFN();

    // Engine start: the build label from "Build.txt", an empty frame-time
    // history and the user, computer and configuration names.
    void InitEngineState();
    // Advances the frame clock to now (ms); the running time in seconds.
    float AdvanceClock(uint32_t now);
    // Resets the current scene: input forgotten, updates counted from 0, time speed 1.
    void DoSceneReset(bool flag);
    void SetCurrentScene(Scene* scene, bool flag);
    std::string GetMenuSceneName() const;
    // The 19 blend-mode names in blend-table order, as a script array text.
    static std::string GetBlendersList();

    // Editor services: the stored main-window placement, placement requests,
    // the applied window size and dragged library items.
    void InitDragAndDrop();
    // Libraries: materials, first-start extraction, the reload scheduler, the
    // editor's page model and window layouts, the scene's own blueprints.
    void LoadMaterials();
    void ExtractLibraryBlueprints();
    void ExtractLibraryPSs();
    void ExtractLibraryMaterialPSs();
    // Restarts the four library-reload timers' schedule from nothing due.
    void ClearLibraryReloadTimers();
    // Schedules one reload of the scheduler (restarts its timer).
    void RestartReloadTimer(ReloadTimerId id);
    void ProcessLibraryReloads(bool force);
    void LoadZurOzududa();
    void LoadWindowsLayout(int32_t index, bool keepMainWindow);
    void EdyReloadSceneBPLib();
    bool ReadMainWindowPlacement(VectorI& position, VectorI& size, bool& fullScreen, int32_t& borderless);
    void ApplyPendingWindowPlacement();
    void ApplyWindowSize();
    void ClearAllDragItems();
    std::u16string GetDragItemPath() const { return mDragItemPath; }
    // Does nothing while a drag is running.
    void ClearDragItemPath(const std::u16string& path);
    void DoDragItemOut(const std::string& path);

    Scene* GetCurrentScene() { return mCurrentScene; }

    EditModePageTable mEditModePages;

private:
    // The window and cursor state, the clock, the edit windows and the scenes
    // live on the heap so that this header only names them; declared before
    // the references below, which bind to them.
    std::unique_ptr<MainWindowState> mWindowStore;
    std::unique_ptr<CursorState> mCursorStore;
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

public:
    MainWindowState& mWindow;
    CursorState& mCursor;
    FrameClock& mClock;
    EditWindowMan& mEditWindows;
    Scene& mGameScene;
    Scene& mMenuScene;
    Scene& mSceneForPreloading;     // material particle systems are saved through it
    Scene& mSceneForLoadingEngine;  // shows the loading screen
    Scene& mSFScene;                // holds a scene fragment while it is spawned or saved
    Scene& mCopyScene;              // a library scene saved under another name
    // Always one of the six scenes.
    Scene* mCurrentScene;

    // Requests that scripts, keys and pages raise and the frame takes.
    std::string mGameSceneToLoad;
    bool mGameSceneLoadOnlyIfDifferent = false;
    bool mGameSceneResetIfSame = false;
    std::string mMenuSceneToLoad;
    bool mMenuSceneLoadOnlyIfDifferent = false;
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
    bool mPlacementRequested = false;     // a main-window placement asked for by the editor
    VectorI mRequestedPosition;
    VectorI mRequestedSize;
    std::u16string mSceneToLoad;  // a scene load asked for during play
    bool mStayInMenu = false;
    std::u16string mDragItemPath;
    bool mDragRunning = false;
    bool mFirstFrameDone = false;
    bool mStartupLoadingDone = false;  // the start-up scene loading came to its end
    bool mMusicLocked = true;  // while set, Lua StopPlayingSong does nothing
    std::unique_ptr<EngineFileWatchers> mFileWatchers;
    std::unique_ptr<LibraryReloadScheduler> mReloadScheduler;
    std::unique_ptr<BlueprintScriptEditing> mScriptEditing;
    int32_t mSavePathClicks = 0;
    bool mLuaDebugging = false;
    LuaDebugRequests mLuaDebugRequests;
    int32_t mPreloadTotal = 0;  // textures counted for the preload percentage

    std::unique_ptr<StartupLoading> mStartupLoading;
    std::unique_ptr<ScenePlayCounts> mScenePlayCounts;
    std::unique_ptr<FrameDriver> mFrameDriver;
    std::unique_ptr<GameUpdate> mUpdate;
    std::unique_ptr<PendingActions> mPendingActions;
    std::unique_ptr<EngineTuning> mTuning;
};

// The one game object, set by its constructor and cleared by its destructor.
extern SLVGame* gSLVGame;

// Seeds the game's generator from a time of day, |(h + 1)(m + 1)(s + 1)|,
// and advances it once.
void SeedFromClock(RandomGenerator& random, int32_t hour, int32_t minute, int32_t second);

// Reads a build label file (at most a few kilobytes); false, with the label
// unchanged, when it cannot be read.
bool ReadBuildLabel(const std::u16string& drivePath, std::string& label);

}  // namespace SLV
