/*
 * Builds and takes down the game object, which owns its scenes and the helpers that work on it
 * through a reference. Construction follows dependencies: the scenes come before the loading
 * screen that draws with one of them, and the random generator is seeded before the music draws
 * from it. The scenes then get a table of calls back into the game, and global hooks for pages,
 * sounds and textures are set. Those hooks look up gSLVGame at each call, so they follow the
 * registered object and do nothing when there is none.
 */
#include "game/SLVGame.h"

#include "assembly/Assembly.h"
#include "audio/SoundLinks.h"
#include "foundation/settings/UserConfig.h"
#include "game/BlueprintScriptEditing.h"
#include "game/EditingSwitches.h"
#include "game/EngineFileWatchers.h"
#include "game/EngineTuning.h"
#include "game/FrameClock.h"
#include "game/FrameDriver.h"
#include "game/GameHooks.h"
#include "game/GameInput.h"
#include "game/GameMusic.h"
#include "game/GameSceneFiles.h"
#include "game/GameSoundPreviews.h"
#include "game/GameUpdate.h"
#include "game/GameUserChoices.h"
#include "game/LibraryReloadScheduler.h"
#include "game/PendingActions.h"
#include "game/ScenePlayCounts.h"
#include "game/SceneSwitcher.h"
#include "game/StartupLoading.h"
#include "game/VideoPlayback.h"
#include "game/WindowState.h"
#include "gameplay/SceneDrawLists.h"
#include "render/Renderer.h"
#include "render/TextureFileLinks.h"
#include "ui/CoherentUIView.h"
#include "ui/EditWindowMan.h"
#include "ui/LoadingScreen.h"
#include "world/SceneEditMode.h"
#include "world/SceneGameLinks.h"
#include "world/SceneHTMLElements.h"
#include "world/SceneIdentity.h"
#include "world/SceneSounds.h"
#include "world/SceneStep.h"
#include "world/scene/Scene.h"
#include "world/scene/SceneLinkTables.h"

#include <cstdlib>
#include <ctime>

namespace SLV {

// Set by the first game object built while it is null and nulled by that object's destructor, so
// users must test it.
SLVGame* gSLVGame = nullptr;
GameInput* gGameInput = nullptr;

namespace {

// What the game does without an editor or an application shell above it.
EditorFrameHooks NoEditorFrame;
LibraryLoadHooks NoLibraryLoads;
CursorHooks NoCursor;

// The scenes' loading texts, play counts, clock and resets are this game's;
// every scene it makes is handed the table.
void LinkGameToScenes(SLVGame& game)
{
    // The functions capture nothing: they cast their void* argument back to the game, so the table
    // is of use only while that game lives. Helpers are looked up at the time of the call.
    SceneGameLinks& links = game.mSceneGameLinks;
    links.game = &game;
    links.setLoadingStageText = [](void* g, const std::string& text) {
        static_cast<SLVGame*>(g)->mStartupLoading->SetStageText(text);
    };
    links.countScenePlay = [](void* g, const std::string& name) {
        return static_cast<SLVGame*>(g)->mScenePlayCounts->Count(name);
    };
    links.skipClockFrame = [](void* g) { static_cast<SLVGame*>(g)->mClock.SkipClockFrame(); };
    links.resetScene = [](void* g) { static_cast<SLVGame*>(g)->DoSceneReset(false); };
    // A scene added to the class has to be listed here too, or it gets no links to the game.
    for (Scene* scene : {&game.mGameScene, &game.mMenuScene, &game.mSceneForPreloading, &game.mSceneForLoadingEngine,
                         &game.mSFScene, &game.mCopyScene})
        HandDownGameLinks(*scene, links);
}

}  // namespace

// Each store owns an object and the reference of the same name is bound to it. C++ initialises
// members in the order the class declares them, not in the order of this list, so a store must be
// declared before its reference and before anything built from it. The helpers receive a game that
// is still incomplete: they may keep the reference, but must not use members that come later.
SLVGame::SLVGame()
    : mWindowStore(std::make_unique<MainWindowState>()),
      mClockStore(std::make_unique<FrameClock>()),
      mEditWindowsStore(std::make_unique<EditWindowMan>()),
      mGameSceneStore(std::make_unique<Scene>()),
      mMenuSceneStore(std::make_unique<Scene>()),
      mSceneForPreloadingStore(std::make_unique<Scene>()),
      mSceneForLoadingEngineStore(std::make_unique<Scene>()),
      mSFSceneStore(std::make_unique<Scene>()),
      mCopySceneStore(std::make_unique<Scene>()),
      mLoadingScreenStore(std::make_unique<LoadingScreen>(*mSceneForLoadingEngineStore,
                                                          mSceneForLoadingEngineStore->Cameras(),
                                                          mSceneForLoadingEngineStore->Drawing(),
                                                          mSceneForLoadingEngineStore->Content())),
      mWindow(*mWindowStore),
      mClock(*mClockStore),
      mEditWindows(*mEditWindowsStore),
      mGameScene(*mGameSceneStore),
      mMenuScene(*mMenuSceneStore),
      mSceneForPreloading(*mSceneForPreloadingStore),
      mSceneForLoadingEngine(*mSceneForLoadingEngineStore),
      mSFScene(*mSFSceneStore),
      mCopyScene(*mCopySceneStore),
      mLoadingScreen(*mLoadingScreenStore),
      mCurrentScene(&mGameScene),
      mFileWatchers(std::make_unique<EngineFileWatchers>(*this)),
      mReloadScheduler(std::make_unique<LibraryReloadScheduler>(*this)),
      mScriptEditing(std::make_unique<BlueprintScriptEditing>()),
      mEditingSwitches(std::make_unique<EditingSwitches>(*this)),
      mStartupLoading(std::make_unique<StartupLoading>(*this)),
      mFrameDriver(std::make_unique<FrameDriver>(*this)),
      mSceneSwitcher(std::make_unique<SceneSwitcher>(*this)),
      mUpdate(std::make_unique<GameUpdate>(*this)),
      mPendingActions(std::make_unique<PendingActions>(*this)),
      mTuning(std::make_unique<EngineTuning>(*this))
{
    // Null arguments select the do-nothing hooks, so the three pointers are valid before any later
    // step can use them.
    SetShellHooks(nullptr, nullptr, nullptr);
    // A second game object does not replace the first.
    if (!gSLVGame)
        gSLVGame = this;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    SeedFromClock(mRandom, local.tm_hour, local.tm_min, local.tm_sec);
    // The first song is drawn from the seeded generator.
    mMusic = std::make_unique<GameMusic>(*this);
    mVideo = std::make_unique<VideoPlayback>(*this);
    // Shares the game's generator, so its draws and those of the other users advance one sequence.
    mSoundPreviews = std::make_unique<GameSoundPreviews>(mRandom);
    mUserChoices = std::make_unique<GameUserChoices>(*this);
    mSceneFiles = std::make_unique<GameSceneFiles>(*this);
    mMenuScene.mStep->mIsMenuScene = true;
    mCurrentScene = &mGameScene;
    mSceneForPreloading.Identity().SetName("SceneForPreloading");
    mSceneForLoadingEngine.Identity().SetName("mSceneForLoadingEngine");
    mCopyScene.Identity().SetName("mCopyScene");
    mSFScene.Identity().SetName("mSFScene");
    // The two tests make the script do nothing when slv_update or its build function is not
    // defined.
    mBuildHookScript = "if slv_update then if slv_update.build then slv_update.build() end end";
    // Made before the links are handed out, because countScenePlay uses it without a null test.
    mScenePlayCounts = std::make_unique<ScenePlayCounts>();
    LinkGameToScenes(*this);
    // Page calls of the scene's elements reach the current scene of whichever
    // game object exists; they stay set when a game object goes.
    gSceneHTMLUIHooks.mCallEventHandler = [](const std::string& id, const std::string& event, int index) {
        if (gSLVGame && gSLVGame->mCurrentScene)
            gSLVGame->mCurrentScene->HTMLElements().CallUIHTMLEventHandler(id, event, index);
    };
    gSceneHTMLUIHooks.mRemoveAllEventHandlers = [](const std::string& id) {
        if (gSLVGame && gSLVGame->mCurrentScene)
            gSLVGame->mCurrentScene->HTMLElements().RemoveAllUIHTMLEventHandlers(id);
    };
    // No sound starts while the game resets its scene or its current scene
    // warms up or has not run a step yet.
    gSoundGameLinks.isPlayBlocked = []() {
        // Without a game object, or with no current scene below, nothing is blocked. The reset is
        // tested first, so the scene is not asked while it is being reset.
        if (!gSLVGame)
            return false;
        if (gSLVGame->mResetting)
            return true;
        return gSLVGame->mCurrentScene && SceneSounds::BlocksSounds(*gSLVGame->mCurrentScene);
    };
    gTextureFileLinks.reloaded = [](const std::u16string& fileName) {
        if (!gSLVGame)
            return;
        // Only the game scene and the menu scene are told; the other four scenes get no notice of
        // changed texture files.
        gSLVGame->mGameScene.DrawLists().OnTextureFileChanged(fileName);
        gSLVGame->mMenuScene.DrawLists().OnTextureFileChanged(fileName);
    };
    gTextureFileLinks.unloaded = [](const std::u16string& fileName) {
        if (!gSLVGame)
            return;
        // Unloading concerns just the assembly being edited in either scene, and a scene without
        // one is passed over.
        for (Scene* scene : {&gSLVGame->mGameScene, &gSLVGame->mMenuScene})
            if (scene->mMode->mEditAssembly)
                scene->mMode->mEditAssembly->MarkTextureChanged(fileName);
    };
}

SLVGame::~SLVGame()
{
    // A frame still on the render thread paints the edit windows' views:
    // it finishes before the windows go.
    if (gRenderer)
        gRenderer->Frames().WaitForRenderJob(nullptr, nullptr, nullptr);
    // Stopped here while all members still exist, since the watchers were given a reference to
    // this game and members are destroyed after this body.
    mFileWatchers->SetActive(false);
    // A game object that was never registered leaves the pointer and the hooks to the one that
    // was.
    if (gSLVGame == this)
    {
        // From here on the page hooks, which stay installed, find no game and drop their calls.
        // The sound and texture tables go back to their defaults, so nothing calls in while the
        // members are destroyed.
        gSLVGame = nullptr;
        gSoundGameLinks = SoundGameLinks();
        gTextureFileLinks = TextureFileLinks();
    }
}

void SLVGame::SetShellHooks(EditorFrameHooks* frame, LibraryLoadHooks* loads, CursorHooks* cursor)
{
    // Callers can use the hooks without a null test. The game does not own them: a given object
    // must live until it is replaced by another call or the game is gone.
    mEditorFrame = frame ? frame : &NoEditorFrame;
    mLibraryLoads = loads ? loads : &NoLibraryLoads;
    mCursorHooks = cursor ? cursor : &NoCursor;
}

void SeedFromClock(RandomGenerator& random, int32_t hour, int32_t minute, int32_t second)
{
    // Adding 1 keeps every factor above zero; otherwise any time with a zero in it, such as all of
    // the hour after midnight, would give the seed 0. 13:04:09 gives 14 * 5 * 10 = 700, and so
    // does 06:09:09, so different times can share a seed. The largest ordinary value, at 23:59:59,
    // is 86400 and fits easily.
    random.SetSeed(std::abs((hour + 1) * (minute + 1) * (second + 1)));
    // The first number after seeding is thrown away, so the music starts from the second.
    random.GetRandom();
}

}  // namespace SLV
