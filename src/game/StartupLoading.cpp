/*
 * Takes the game from its constructed owners to its first playable frame. Run sets the sound
 * volumes, loads the libraries and materials, brings in the Steam items, creates the editor
 * windows and then calls LoadStartupScenes for the menu scene, the game scene and the edited
 * blueprint. The order matters: the libraries are filled, and on a first start the shipped data
 * extracted, before the scenes load. Progress is published as three texts, each behind its own
 * mutex, so that another thread can read them while loading goes on.
 */
#include "game/StartupLoading.h"

#include "audio/AudioLib.h"
#include "audio/SoundMan.h"
#include "foundation/PathText.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "game/BlueprintEditorLoads.h"
#include "game/BootFile.h"
#include "game/EditPageCalls.h"
#include "game/EngineFileWatchers.h"
#include "game/FrameClock.h"
#include "game/GameHooks.h"
#include "game/GameMusic.h"
#include "game/GameSceneFiles.h"
#include "game/LibraryReloadScheduler.h"
#include "game/MaintenanceCalls.h"
#include "game/MaterialsFile.h"
#include "game/SLVGame.h"
#include "game/StartupMarkers.h"
#include "game/WindowState.h"
#include "persistence/BlueprintEditLoads.h"
#include "persistence/FileLibrary.h"
#include "persistence/SceneFileIO.h"
#include "physics/materials/MaterialMan.h"
#include "platform/steamworks/Steamworks.h"
#include "steam/SteamService.h"
#include "steam/WorkshopLibrarySync.h"
#include "ui/EditWindowMan.h"
#include "world/SceneDayLight.h"
#include "world/SceneEditorHooks.h"
#include "world/SceneIdentity.h"
#include "world/SceneSetUp.h"
#include "world/scene/Scene.h"

namespace SLV {

StartupLoading::StartupLoading(SLVGame& game) : mGame(game) {}

// The workshop mirror stays connected to the Steam service until the game goes.
StartupLoading::~StartupLoading() = default;

namespace {

// The longest wait for the first start's extracted files to reach the watchers.
constexpr int FileChangeSettleLimitMs = 200;

// One row of the library table: the text is shown as progress, the log line goes to the log, and
// the folder is what the library loads.
struct LibraryLoadStep
{
    // The address of the global pointer, not its value: the table can be built before the
    // libraries exist, and the pointer is read when Run reaches the row.
    FileLibrary** library;
    const char* text;
    const char* log;
    const char16_t* folder;
};

// Loaded from top to bottom. The workshop, downloaded and fragment folders lie inside the main
// ones but have libraries of their own.
const LibraryLoadStep LibraryLoadSteps[] = {
    {&gPSLib, "Loading PS library", "Initializing PSLib", u"Particle Systems"},
    {&gMaterialPSLib, "Loading Material PS library", "Initializing MaterialPSLib", u"Material PSs"},
    {&gBlueprintLib, "Loading Blueprint library", "Initializing BlueprintLib", u"Blueprints"},
    {&gWorkshopBPLib, "Loading Workshop Blueprint library", "Initializing WorkshopBPLib", u"Blueprints\\Workshop"},
    {&gDownloadedBPLib, "Loading Downloaded Blueprint library", "Initializing DownloadedBPLib",
     u"Blueprints\\Downloaded"},
    {&gSceneLib, "Loading Scene library", "Initializing SceneLib", u"Scenes"},
    {&gWorkshopSceneLib, "Loading Workshop Scene library", "Initializing Workshop Scene Lib", u"Scenes\\Workshop"},
    {&gDownloadedSceneLib, "Loading Downloaded Scene library", "Initializing DownloadedSceneLib",
     u"Scenes\\Downloaded"},
    {&gSceneFragmentLib, "Loading Scene Fragments library", "Initializing SceneFragmentLib", u"Scenes\\Fragments"},
};

// Loads into the scene that is current at the time of the call; the result lets the caller fall
// back to another blueprint.
bool LoadBlueprintToEditor(SLVGame& game, const std::string& name)
{
    game.mStartupLoading->SetText("Loading Blueprint to editor: " + name);
    LogLine("Loading Blueprint for editing: " + name);
    return game.GetCurrentScene()->BlueprintEditLoads().LoadBlueprintForEditing(name, 0, std::string(), false);
}

// The editor's default z-order, which the scenes copy; empty without an editor.
StringArray DefaultZOrder(SLVGame& game)
{
    const MaintenanceCalls* maintenance = game.EditorFrame().Maintenance();
    return maintenance ? maintenance->GetDefaultZOrder() : StringArray();
}

const char* const FirstRunNotice =
    "This is the first time the game is loaded, so it will take a bit longer to extract all the data - future "
    "starts will be quicker!";

}  // namespace

void StartupLoading::Run()
{
    // The notice goes up before the long work starts. The extraction it speaks of comes later, at
    // the second CheckFirstRun, once the libraries are loaded.
    if (CheckFirstRun(false))
        SetNoticeText(FirstRunNotice);

    SetText("Loading Sound manager");
    LogLine("Initializing SoundMan");
    // The sound manager and the user configuration are used without a check, so both must exist
    // before Run.
    gSoundMan->SetFxVolume(gUserConfig->mFXVolume);
    gSoundMan->SetMusicVolume(gUserConfig->mMusicVolume);
    gSoundMan->mVoiceVolume = gUserConfig->mVoiceVolume;
    mGame.mMusic->Update(mGame.mClock.mFrameTime, mGame.mClock.mFrameTimeMs);

    for (const LibraryLoadStep& load : LibraryLoadSteps)
    {
        SetText(load.text);
        LogLine(load.log);
        (*load.library)->Load(load.folder, u"*.png", &mGame.mSceneGameLinks);
    }

    SetText("Loading Physics Materials");
    LogLine("Loading Materials");
    // The editor's material owner keeps the file's path; a game without
    // an editor reads the shipped file itself.
    if (MaterialEditCalls* materials = mGame.EditorFrame().MaterialCalls())
        materials->LoadPhysicsMaterials();
    else
        LoadMaterialsFile(*gMaterialMan, mGame.mCurrentScene);

    SetText("Checking Scenes");
    // The menu scene is not loaded yet: its name is the one the boot file gave.
    gUserConfig->UpdateSceneList(gUserConfig->mMenuSceneName);
    // The configuration is saved under the machine key, which InitEngineState builds from the user
    // and computer names, so that must have run before.
    gUserConfig->Save(mGame.mMachineKey, true, true);

    SetText("Loading Steam Workshop");
    LogLine("Initializing Workshop");
    // Workshop and downloaded items are fetched again from Steam below; without
    // Steam nothing would bring them back, so they stay.
    if (IsSteamRunning())
    {
        // The files are cleared before the sync is connected, and the sync is connected before
        // Update, so that item changes reported during that call reach it. The sync is a member
        // because the signal goes on calling it after Run has returned.
        WorkshopLibrarySync::ClearWorkshopBlueprintFiles();
        WorkshopLibrarySync::ClearWorkshopSceneFiles();
        mWorkshopSync = std::make_unique<WorkshopLibrarySync>(*gSteamService);
        gSteamService->mItemStateChanged.Connect(mWorkshopSync.get(), &WorkshopLibrarySync::OnWorkshopItemStateChanged);
        gSteamService->Update();
    }
    LogLine("Reloading BP libs");
    // These four libraries were loaded above, before their files could be cleared or fetched, so
    // they are read again to match the folders. This happens without Steam too.
    gWorkshopBPLib->Reload();
    gDownloadedBPLib->Reload();
    LogLine("Reloading Scene libs");
    gWorkshopSceneLib->Reload();
    gDownloadedSceneLib->Reload();

    if (CheckFirstRun(true))
    {
        SetText("Extracting all Blueprints and PSs");
        LogLine("Extracting all blueprints and PSs");
        mGame.LibraryLoads().ExtractAllBlueprints();
        mGame.LibraryLoads().ExtractAllPSs();
        mGame.LibraryLoads().ExtractAllMaterialPSs();
        SetText("Extracting Scene: Rezoredo Rode");
        // With mExtractOnly the load is asked only to unpack the scene's data; the scenes to be
        // played are loaded in LoadStartupScenes.
        mGame.mCurrentScene->FileIO().LoadScene(u"Zeredodu Dudu Z79E.png", {.mExtractOnly = true});
        SetText("Extracting Scene: Roduriv");
        mGame.mCurrentScene->FileIO().LoadScene(u"Roduriv", {.mExtractOnly = true});
        SetText("Updating libraries");
        // The rescans are scheduled first, then the files just written get at most 200 ms to be
        // noticed, and only then are the changes applied and the reloads processed, all before the
        // start-up scenes load.
        mGame.mReloadScheduler->ScheduleRescans();
        mGame.mFileWatchers->WaitUntilSettled(FileChangeSettleLimitMs);
        mGame.mFileWatchers->ApplyChanges();
        mGame.mReloadScheduler->ProcessLibraryReloads(mGame.mClock.mFrameTime, true);
    }

    SetText("Starting files change detectors");
    LogLine("Starting engine files watchers");
    mGame.mFileWatchers->SetActive(true);

    SetText("Loading Solvane Editor");
    LogLine("Loading Solvane Editor");
    mGame.LibraryLoads().LoadZurOzududa();
    SetText("Initializing Solvane Editor");
    LogLine("Initializing SLV Editor");
    // The windows must exist before the layout can be applied to them.
    mGame.mEditWindows.CreateWindows(mGame.mWindow.mWindowSize);
    LogLine("Refreshing SLV Editor");
    mGame.EditorFrame().LoadWindowsLayout(0, true);
    // Drops any countdown that applying the layout may have started, so that a layout just read is
    // not saved straight back.
    mGame.mLayoutSaveCountdownMs = 0.0f;

    LoadStartupScenes();

    // Unlocked only after the scenes have loaded: until then a scene script that calls
    // StopPlayingSong has no effect on the music.
    mGame.mMusicLocked = false;
    mGame.mClock.mShortFrames = 2;
}

void StartupLoading::LoadStartupScenes()
{
    UserConfig& config = *gUserConfig;
    StartSceneChoice choice = ChooseStartScene(config);
    // The game scene gets its name before the menu scene loads, although its own content follows
    // later.
    mGame.mGameScene.Identity().SetName(choice.sceneName);

    SetText("Loading Menu Scene");
    LogLine("Initializing Menu Scene");
    // False keeps the activation hook from running, as the menu's content is not loaded yet.
    mGame.SetCurrentScene(&mGame.mMenuScene, false);
    // Init, SetUp and then the load, in the same order for both scenes; the default z-order is
    // fetched once and given to both.
    mGame.mMenuScene.Init(mGame.mWindow.mWindowSize, mGame.mClock.mPhysicsFrequency, mGame.mUserName, mGame.mComputerName);
    const StringArray defaultZOrder = DefaultZOrder(mGame);
    mGame.mMenuScene.SetUp().SetUp(defaultZOrder);
    mGame.mMenuScene.FileIO().LoadScene(StringToWString(SetExtension(config.mMenuSceneName, "png")),
                                        {.mCreateActivityAssemblies = true});
    mGame.mCurrentScene->Identity().mLoadedFromMetaGame = true;
    GameSceneFiles::AimEditCameraAtTerrain(mGame.mMenuScene);

    SetText(config.mBakeMode ? "Baking Scene: " + choice.bakeName : "Loading Scene: " + choice.sceneName);
    LogLine("Initializing Game Scene");
    mGame.SetCurrentScene(&mGame.mGameScene, false);
    mGame.mGameScene.Init(mGame.mWindow.mWindowSize, mGame.mClock.mPhysicsFrequency, mGame.mUserName, mGame.mComputerName);
    mGame.mGameScene.SetUp().SetUp(defaultZOrder);
    mGame.mGameScene.Identity().mLoadedFromMetaGame = true;
    mGame.mSceneFiles->LoadSceneNow(StringToWString(choice.startScene));
    // Set again after the load, this time on whichever scene is current by then.
    mGame.mCurrentScene->Identity().mLoadedFromMetaGame = true;

    if (config.mBakeMode)
    {
        // Starts at 1, so the first entry is not spawned as a fragment. A list of three adds
        // entries 1 and 2 to the scene loaded above; a list of one or none adds nothing.
        for (int i = 1; i < config.mBakeSceneList.count; ++i)
        {
            std::string entry = SetExtension(config.mBakeSceneList.strings[size_t(i)], "png");
            SetText("Baking " + choice.bakeName + ", adding ingredient : " + RemoveExtension(entry));
            mGame.mSceneFiles->Fragments().SpawnSceneFragment(StringToWString(entry), true, true, true);
        }
        // Objects covered by later ones go; the editor does the selection.
        if (std::unique_ptr<SceneTOEditing> edit = GetSceneEditorHooks().TOEditing(*mGame.mCurrentScene))
        {
            edit->SelectOverlappingTOs();
            edit->DeleteSelected();
        }
        // These work on what is left after the deletion: the terrain is rebuilt, the scene is
        // reset, and the daylight animation is computed last.
        mGame.mCurrentScene->SetUp().RebuildWorldGridTerrain();
        mGame.DoSceneReset(false);
        mGame.mCurrentScene->DayLight().ComputeDayLightAnim();
    }

    // The last edited blueprint is tried first. If none is stored or it fails to load, the
    // standard one from the "Blueprints" folder is tried, and it is stored as the last one only if
    // it loads; when both fail the stored name stays.
    bool blueprintLoaded = false;
    if (!config.mLastBlueprint.empty())
        blueprintLoaded = LoadBlueprintToEditor(mGame, config.mLastBlueprint);
    if (!blueprintLoaded)
    {
        std::string standard = "Blueprints\\" + config.mStandardKelvanPicture;
        if (LoadBlueprintToEditor(mGame, standard))
            config.mLastBlueprint = standard;
    }
    // Comes after both attempts, so that the camera is placed by the blueprint that was loaded in
    // the end.
    BlueprintEditorLoads(mGame).PlaceEditorCameraOnEditedBlueprint();

    SetText("Preparing Game Scene");
    SetText("Loading additional data");
    mGame.LibraryLoads().EdyReloadSceneBPLib();
    // Start-up has not returned to the frame loop yet, so waiting Steam callbacks are delivered
    // here.
    if (IsSteamRunning())
        steamworks::RunCallbacks();

    SetText("Reloading changed files");
    // No settling wait: a change the watchers report later is applied by the
    // game's frame like any other, so waiting here only delays the first frame.
    mGame.mFileWatchers->ApplyChanges();
    mGame.mReloadScheduler->ProcessLibraryReloads(mGame.mClock.mFrameTime, true);

    SetText("Loading Controller Layout");
    LogLine("Read/Write Controller Binding");

    // A current scene with either tag is not started in directly: the menu becomes current
    // instead, again without its activation hook. Otherwise the current scene stays as it is.
    if (mGame.mCurrentScene->Identity().HasTag("Mappable") || mGame.mCurrentScene->Identity().HasTag("Glebora"))
        mGame.SetCurrentScene(&mGame.mMenuScene, false);

    SetText("Preloading Textures");
    gSLVOptions->mLastActionString = "Scene loaded: " + config.mLastSceneFile;
    // Raised last, when both scenes and the blueprint have been dealt with; Run unlocks the music
    // after this.
    mGame.mStartupLoadingDone = true;
}

// The text is taken by value and moved in, so the lock is held only briefly.
void StartupLoading::SetText(std::string text)
{
    std::lock_guard<std::mutex> lock(mTextMutex);
    mText = std::move(text);
}

std::string StartupLoading::GetText()
{
    // The copy to return is made while the lock is held, so a reader never sees a text half
    // replaced.
    std::lock_guard<std::mutex> lock(mTextMutex);
    return mText;
}

// Separate from the loading text because DoSceneReset writes it too, at start-up and later during
// play, and empties it when the reset is over.
void StartupLoading::SetStageText(std::string text)
{
    std::lock_guard<std::mutex> lock(mStageMutex);
    mStageText = std::move(text);
}

std::string StartupLoading::GetStageText()
{
    std::lock_guard<std::mutex> lock(mStageMutex);
    return mStageText;
}

// Kept apart from the loading text, so the notice stays readable while SetText moves from step to
// step.
void StartupLoading::SetNoticeText(std::string text)
{
    std::lock_guard<std::mutex> lock(mNoticeMutex);
    mNoticeText = std::move(text);
}

std::string StartupLoading::GetNoticeText()
{
    std::lock_guard<std::mutex> lock(mNoticeMutex);
    return mNoticeText;
}

}  // namespace SLV
