// The start-up loading task and the three loading texts it writes while the
// main loop draws them.
#include "app/BootFile.h"
#include "app/StartupMarkers.h"
#include "audio/AudioLib.h"
#include "audio/SoundMan.h"
#include "foundation/PathText.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "game/SLVGame.h"
#include "persistence/FileLibrary.h"
#include "platform/steamworks/Steamworks.h"
#include "steam/SteamService.h"
#include "world/Scene.h"

#include <chrono>
#include <thread>

namespace SLV {

namespace {

// Changes collected while loading settle before they are applied.
constexpr auto FileChangeSettleTime = std::chrono::milliseconds(200);

// Points to the global library pointer, not to the library, so the table can be built before the
// libraries exist; the pointer is read when the loading loop reaches the row.
struct LibraryLoad
{
    FileLibrary** library;
    const char* text;
    const char* log;
    const char16_t* folder;
};

// Rows are loaded from top to bottom, and the text is shown before its library starts to load. The
// folder names use escaped backslashes.
const LibraryLoad LibraryLoads[] = {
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

// Works on the current scene, which must therefore be set first. The result lets the caller fall
// back to another blueprint.
bool LoadBlueprintToEditor(SLVGame& game, const std::string& name)
{
    game.SetLoadingText("Loading Blueprint to editor: " + name);
    LogLine("Loading Blueprint for editing: " + name);
    return game.GetCurrentScene()->LoadBlueprintForEditing(name);
}

const char* const FirstRunNotice =
    "This is the first time the game is loaded, so it will take a bit longer to extract all the data - future "
    "starts will be quicker!";

}  // namespace

// Runs the start-up steps in a fixed order: sound, libraries, materials, scene list, Workshop,
// first-start extraction, file watchers, editor windows and finally the scenes. Progress reaches
// the drawing side through the loading texts, whose setters and getters take a lock.
void SLVGame::RunStartupLoading()
{
    // Asks without writing the marker, so the second check further down still sees a first start.
    if (CheckFirstRun(false))
        SetLoadingNoticeText(FirstRunNotice);

    SetLoadingText("Loading Sound manager");
    LogLine("Initializing SoundMan");
    // The volumes are set before UpdateMusic. Effects and voice come straight from the user
    // configuration, music through GetMusicVolume.
    gSoundMan->SetFxVolume(gUserConfig->mFXVolume);
    gSoundMan->SetMusicVolume(GetMusicVolume());
    gSoundMan->mVoiceVolume = gUserConfig->mVoiceVolume;
    UpdateMusic();

    for (const LibraryLoad& load : LibraryLoads)
    {
        SetLoadingText(load.text);
        LogLine(load.log);
        (*load.library)->Load(load.folder, u"*.png");
    }

    SetLoadingText("Loading Physics Materials");
    LogLine("Loading Materials");
    LoadMaterials();

    SetLoadingText("Checking Scenes");
    // The menu scene is not loaded yet: its name is the one the boot file gave.
    gUserConfig->UpdateSceneList(gUserConfig->mMenuSceneName);
    gUserConfig->Save(mConfigName, true, true);

    SetLoadingText("Loading Steam Workshop");
    LogLine("Initializing Workshop");
    // Workshop and downloaded items are fetched again from Steam below; without
    // Steam nothing would bring them back, so they stay.
    if (IsSteamRunning())
    {
        ClearWorkshopBlueprintFiles();
        ClearWorkshopSceneFiles();
        // Connected before Update, so a state change signalled during that call already finds its
        // handler.
        gSteamService->mItemStateChanged.Connect(this, &SLVGame::OnWorkshopItemStateChanged);
        gSteamService->Update();
    }
    LogLine("Reloading BP libs");
    // These four libraries were already loaded by the table loop, before the clearing and the
    // Steam update could change their folders. They are reloaded without Steam as well.
    gWorkshopBPLib->Reload();
    gDownloadedBPLib->Reload();
    LogLine("Reloading Scene libs");
    gWorkshopSceneLib->Reload();
    gDownloadedSceneLib->Reload();

    // This check also sets the marker, so later starts skip the extraction for as long as the
    // marker stays set.
    if (CheckFirstRun(true))
    {
        SetLoadingText("Extracting all Blueprints and PSs");
        LogLine("Extracting all blueprints and PSs");
        ExtractLibraryBlueprints();
        ExtractLibraryPSs();
        ExtractLibraryMaterialPSs();
        SetLoadingText("Extracting Scene: Rezoredo Rode");
        mCurrentScene->LoadScene(u"Zeredodu Dudu Z79E.png", false, false, false, true);
        SetLoadingText("Extracting Scene: Roduriv");
        mCurrentScene->LoadScene(u"Roduriv", false, false, false, true);
        SetLoadingText("Updating libraries");
        // Pending reload timers are dropped first; then the extracted files get 200 ms to settle
        // before the collected changes are applied and the reloads they call for are run.
        ClearLibraryReloadTimers();
        std::this_thread::sleep_for(FileChangeSettleTime);
        ApplyFileChanges();
        ProcessLibraryReloads(true);
    }

    SetLoadingText("Starting files change detectors");
    LogLine("Starting engine files watchers");
    // Comes after the extraction and its reload pass, not before them.
    SetFileWatchersActive(true);

    SetLoadingText("Loading Solvane Editor");
    LogLine("Loading Solvane Editor");
    LoadZurOzududa();
    SetLoadingText("Initializing Solvane Editor");
    LogLine("Initializing SLV Editor");
    // The windows have to exist before the layout is loaded into them.
    mEditWindows.CreateWindows(mWindow.mWindowSize);
    LogLine("Refreshing SLV Editor");
    LoadWindowsLayout(0, true);
    mWindowChangeCountdown = 0.0f;

    LoadStartupScenes();

    mMusicLocked = false;
    mClock.mSettleFrames = 2;
}

// Loads the menu scene, then the game scene, each made current before it is initialised and
// loaded, because later calls act on mCurrentScene. The game scene then receives any bake
// ingredients and the blueprint to edit. It stays current unless one of its tags hands over to the
// menu.
void SLVGame::LoadStartupScenes()
{
    UserConfig& config = *gUserConfig;
    StartSceneChoice choice = ChooseStartScene(config);
    mGameScene.SetName(choice.sceneName);

    SetLoadingText("Loading Menu Scene");
    LogLine("Initializing Menu Scene");
    SetCurrentScene(&mMenuScene, false);
    mMenuScene.Init(mWindow.mWindowSize, mClock.mUpdateFrequency, mUserName, mComputerName);
    mMenuScene.SetUp();
    mMenuScene.LoadScene(StringToWString(SetExtension(config.mMenuSceneName, "png")), false, true, false, false);
    mCurrentScene->mLoadedFromMetaGame = true;

    SetLoadingText(config.mBakeMode ? "Baking Scene: " + choice.bakeName : "Loading Scene: " + choice.sceneName);
    LogLine("Initializing Game Scene");
    SetCurrentScene(&mGameScene, false);
    mGameScene.Init(mWindow.mWindowSize, mClock.mUpdateFrequency, mUserName, mComputerName);
    mGameScene.SetUp();
    mGameScene.mLoadedFromMetaGame = true;
    LoadSceneByPath(StringToWString(choice.startScene), false);
    // The flag is set before the load and again after it, the second time on whichever scene is
    // current by then.
    mCurrentScene->mLoadedFromMetaGame = true;

    if (config.mBakeMode)
    {
        // Entry 0 is left out of the ingredients. A count of 3 adds entries 1 and 2; a count of 0
        // or 1 adds none.
        for (int i = 1; i < config.mBakeSceneList.count; ++i)
        {
            std::string entry = SetExtension(config.mBakeSceneList.strings[size_t(i)], "png");
            SetLoadingText("Baking " + choice.bakeName + ", adding ingredient : " + RemoveExtension(entry));
            SpawnSceneFragment(StringToWString(entry), true, true, true);
        }
        // Runs once all the ingredients are in, so overlaps between them can be found. The
        // deletion works on the selection made just before it, and the terrain is rebuilt from
        // what remains.
        mCurrentScene->SelectOverlappingTOs();
        mCurrentScene->DeleteSelectedTOs();
        mCurrentScene->RebuildWorldGridTerrain();
        DoSceneReset(false);
        mCurrentScene->ComputeDayLightAnim();
    }

    // An empty or unloadable last blueprint leads to the standard one. Its name replaces the
    // remembered one only if it loads; when both fail, the configuration keeps the old name.
    bool blueprintLoaded = false;
    if (!config.mLastBlueprint.empty())
        blueprintLoaded = LoadBlueprintToEditor(*this, config.mLastBlueprint);
    if (!blueprintLoaded)
    {
        std::string standard = "Blueprints\\" + GetStandardKelvanFN();
        if (LoadBlueprintToEditor(*this, standard))
            config.mLastBlueprint = standard;
    }

    SetLoadingText("Preparing Game Scene");
    SetLoadingText("Loading additional data");
    EdyReloadSceneBPLib();
    if (IsSteamRunning())
        steamworks::RunCallbacks();

    SetLoadingText("Reloading changed files");
    // A second settling pass, for file changes collected since the first one, such as those made
    // while the scenes loaded.
    std::this_thread::sleep_for(FileChangeSettleTime);
    ApplyFileChanges();
    ProcessLibraryReloads(true);

    SetLoadingText("Loading Controller Layout");
    LogLine("Read/Write Controller Binding");

    // Only the current scene changes here; the game scene stays loaded behind the menu.
    if (mCurrentScene->HasTag("Mappable") || mCurrentScene->HasTag("Glebora"))
        SetCurrentScene(&mMenuScene, false);

    SetLoadingText("Preloading Textures");
    gSLVOptions->mLastActionString = "Scene loaded: " + config.mLastSceneFile;
    mStartupLoadingDone = true;
}

// The text is taken by value and moved in, so the lock is held just for the move and not while the
// caller builds the string.
void SLVGame::SetLoadingText(std::string text)
{
    std::lock_guard<std::mutex> lock(mLoadingTextMutex);
    mLoadingText = std::move(text);
}

// Returns a copy made under the lock; a reference could be read while the loading task replaces
// the text.
std::string SLVGame::GetLoadingText()
{
    std::lock_guard<std::mutex> lock(mLoadingTextMutex);
    return mLoadingText;
}

// Each of the three texts has its own mutex, so they do not change together: a reader may see a
// new loading text beside the previous stage text.
void SLVGame::SetLoadingStageText(std::string text)
{
    std::lock_guard<std::mutex> lock(mLoadingStageMutex);
    mLoadingStageText = std::move(text);
}

std::string SLVGame::GetLoadingStageText()
{
    std::lock_guard<std::mutex> lock(mLoadingStageMutex);
    return mLoadingStageText;
}

void SLVGame::SetLoadingNoticeText(std::string text)
{
    std::lock_guard<std::mutex> lock(mLoadingNoticeMutex);
    mLoadingNoticeText = std::move(text);
}

std::string SLVGame::GetLoadingNoticeText()
{
    std::lock_guard<std::mutex> lock(mLoadingNoticeMutex);
    return mLoadingNoticeText;
}

}  // namespace SLV
