// Routing of the watchers' changes to the libraries that own the files, the
// reload scheduler's timers, and the reaction to a changed script of the
// blueprint being edited. Changes are handed to the routing directly; the
// watchers themselves are exercised by the program test.
#include "common/SharedOwners.h"
#include "game/BlueprintScriptEditing.h"
#include "game/EngineFileWatchers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <unistd.h>

#include "app/InputMan.h"
#include "assembly/Assembly.h"
#include "audio/SoundLib.h"
#include "common/HiddenGLWindow.h"
#include "common/ShippedData.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/ThreadPool.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "game/FrameClock.h"
#include "game/LibraryReloadScheduler.h"
#include "game/PendingActions.h"
#include "game/SLVGame.h"
#include "persistence/BlueprintFileIO.h"
#include "persistence/FileLibrary.h"
#include "platform/win/WinApi.h"
#include "render/PictureMan.h"
#include "render/Renderer.h"
#include "render/TextureMan.h"
#include "render/draw/WorldDraw.h"
#include "script/LuaClassMan.h"
#include "script/LuaMan.h"
#include "script/LuaObj.h"
#include "script/LuaPresetMan.h"
#include "world/SceneEditMode.h"
#include "world/SceneIdentity.h"
#include "world/SceneRequests.h"
#include "world/SceneRuntime.h"

namespace SLV {
namespace {

namespace fs = std::filesystem;

// Names and actions of a change list, for comparisons.
std::vector<std::pair<std::u16string, int>> Entries(const DefaultMan<FileChange>& list)
{
    // Copies each path and action out of the list, so a whole change list can be compared in one
    // expectation, with its order.
    std::vector<std::pair<std::u16string, int>> entries;
    for (int i = 0; i < list.count; ++i)
        entries.emplace_back(list.data[i]->path, list.data[i]->action);
    return entries;
}

// Hands file changes to the routing and reads back what arrived: the change lists of the owning
// libraries and the timers of the reload scheduler. Route fills the watchers' change list and has
// it routed as if it came from one watched folder; ProcessLibraryReloads then applies the noted
// changes once enough frame time has passed. The libraries are members reached through global
// pointers, which SetUp sets and TearDown clears. ScriptChangeTest builds on this with an edited
// blueprint and a real script file, where a change can lead to a save, a scene reset or a script
// run.
class EngineFileWatchersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FileLibrary** globals[] = {&gBlueprintLib, &gWorkshopBPLib,      &gDownloadedBPLib,  &gSceneBPLib,
                                   &gSceneLib,     &gWorkshopSceneLib,   &gDownloadedSceneLib, &gSceneFragmentLib,
                                   &gPSLib,        &gMaterialPSLib};
        // The count has to agree with both the pointer list above and the size of mLibraries. Each
        // global gets a library of its own, so a change routed to the wrong one shows up.
        for (int i = 0; i < 10; ++i)
            *globals[i] = &mLibraries[i];
        test::OwnerOf<SceneIdentity>(*mGame.mCurrentScene).SetName("Glade");
    }
    // The globals point into mLibraries, so they are cleared before the members are destroyed. A
    // case may already have set some to null, which does no harm here.
    void TearDown() override
    {
        for (FileLibrary** global : {&gBlueprintLib, &gWorkshopBPLib, &gDownloadedBPLib, &gSceneBPLib, &gSceneLib,
                                     &gWorkshopSceneLib, &gDownloadedSceneLib, &gSceneFragmentLib, &gPSLib,
                                     &gMaterialPSLib})
            *global = nullptr;
    }

    // Routes the changes as one frame's changes of a watcher's folder.
    void Route(EngineFileWatchers::FileWatcher watcher, const std::vector<std::pair<const char16_t*, int>>& changes)
    {
        // Clearing first makes each call one batch. Only the watchers' list starts over; the
        // libraries keep what earlier calls noted until it is applied.
        mGame.mFileWatchers->mChanges.Clear();
        for (const auto& [path, action] : changes)
            *mGame.mFileWatchers->mChanges.AddNew() = FileChange{path, uint8_t(action)};
        mGame.mFileWatchers->RouteChanges(watcher);
    }
    // Tells whether noted changes are waiting to be applied. The next method asks about a rescan
    // of the library, which has its own pending state.
    bool Scheduled(ReloadLibrary id) const { return mGame.mReloadScheduler->IsChangesPending(id); }
    bool RescanScheduled(ReloadLibrary id) const { return mGame.mReloadScheduler->IsReloadPending(id); }
    // Forgets the running timers, so a later check sees only what was scheduled after this call.
    // The noted changes stay.
    void ClearSchedule() { mGame.mReloadScheduler->ClearLibraryReloadTimers(); }

    SLVLogger mLogger;
    SLVConfig mOptions;
    InputMan mInput;
    TextureMan mTextures;
    SoundLib mSounds;
    FileLibrary mLibraries[10];
    // Declared last, so the game is built after the managers and libraries above and destroyed
    // before them.
    SLVGame mGame;
};

using Changes = std::vector<std::pair<std::u16string, int>>;

TEST_F(EngineFileWatchersTest, ScenesGoToTheLibraryOfTheirExactSubFolder)
{
    // Only PNG files count, in upper or lower case, and only directly in a library's folder.
    // "Workshop\Rocks.png" reaches the workshop library as "Rocks.png", while
    // "Workshop\Old\Rocks.png" and "Old\Rocks.png" belong to no library and are dropped, as are
    // the text and JPEG files.
    Route(EngineFileWatchers::WatchScenes, {{u"Rocks.png", FileChanged},
                                 {u"Workshop\\Rocks.png", FileAdded},
                                 {u"Workshop\\Old\\Rocks.png", FileAdded},
                                 {u"Downloaded\\Cave.PNG", FileRemoved},
                                 {u"notes.txt", FileChanged},
                                 {u"Workshop\\sky.jpg", FileAdded},
                                 {u"Old\\Rocks.png", FileAdded}});
    EXPECT_EQ(Entries(gSceneLib->mItemChanges), (Changes{{u"Rocks.png", FileChanged}}));
    EXPECT_EQ(Entries(gWorkshopSceneLib->mItemChanges), (Changes{{u"Rocks.png", FileAdded}}));
    EXPECT_EQ(Entries(gDownloadedSceneLib->mItemChanges), (Changes{{u"Cave.PNG", FileRemoved}}));
    EXPECT_EQ(gSceneFragmentLib->mItemChanges.count, 0);
    // The browser's list gets the same notes.
    EXPECT_EQ(Entries(gWorkshopSceneLib->mWindowChanges), (Changes{{u"Rocks.png", FileAdded}}));
    EXPECT_TRUE(Scheduled(LibScenes));
    EXPECT_TRUE(Scheduled(LibWorkshopScenes));
    EXPECT_TRUE(Scheduled(LibDownloadedScenes));
    EXPECT_FALSE(Scheduled(LibSceneFragments));

    // Fragments get a batch of their own, after the check above that the first batch left their
    // list and timer untouched.
    Route(EngineFileWatchers::WatchScenes, {{u"Fragments\\Bridge.png", FileAdded}});
    EXPECT_EQ(Entries(gSceneFragmentLib->mItemChanges), (Changes{{u"Bridge.png", FileAdded}}));
    EXPECT_TRUE(Scheduled(LibSceneFragments));
}

TEST_F(EngineFileWatchersTest, BlueprintsOfTheCurrentScenesOwnFolderGoToTheSceneLibrary)
{
    Route(EngineFileWatchers::WatchBlueprints, {{u"Kelvan.png", FileChanged},
                                     {u"Workshop\\Rover.png", FileAdded},
                                     {u"Downloaded\\Crane.png", FileAdded},
                                     {u"Scenes\\Glade\\Hut.png", FileChanged},
                                     {u"Scenes\\Glade\\Old\\Hut.png", FileChanged},
                                     {u"Scenes\\Other\\Hut.png", FileChanged},
                                     {u"Scenes\\Glade\\Hut.lua", FileChanged}});
    EXPECT_EQ(Entries(gBlueprintLib->mItemChanges), (Changes{{u"Kelvan.png", FileChanged}}));
    EXPECT_EQ(Entries(gWorkshopBPLib->mItemChanges), (Changes{{u"Rover.png", FileAdded}}));
    EXPECT_EQ(Entries(gDownloadedBPLib->mItemChanges), (Changes{{u"Crane.png", FileAdded}}));
    EXPECT_EQ(Entries(gSceneBPLib->mItemChanges), (Changes{{u"Hut.png", FileChanged}}));
    for (ReloadLibrary id : {LibBlueprints, LibWorkshopBPs, LibDownloadedBPs,
                             LibSceneBPs})
        EXPECT_TRUE(Scheduled(id)) << id;
}

TEST_F(EngineFileWatchersTest, OnlyPicturesReachTheTextureManagerAndRepeatsAreDropped)
{
    // Traced in order: the text file is dropped; the second Added of Stone.png repeats its latest
    // action and goes; so does the second Changed of sky.JPEG, although other files came between.
    // Removed differs from Added and is kept, and the final Added is kept because Removed is now
    // the latest. Four entries remain, with their subfolder paths intact.
    Route(EngineFileWatchers::WatchTextures, {{u"sky.JPEG", FileChanged},
                                   {u"notes.txt", FileChanged},
                                   {u"Rocks\\Stone.png", FileAdded},
                                   {u"Rocks\\Stone.png", FileAdded},
                                   {u"sky.JPEG", FileChanged},
                                   {u"Rocks\\Stone.png", FileRemoved},
                                   {u"Rocks\\Stone.png", FileAdded}});
    // A repeat of the name's latest action is dropped; other repeats are kept.
    EXPECT_EQ(Entries(mTextures.mFileChanges), (Changes{{u"sky.JPEG", FileChanged},
                                                        {u"Rocks\\Stone.png", FileAdded},
                                                        {u"Rocks\\Stone.png", FileRemoved},
                                                        {u"Rocks\\Stone.png", FileAdded}}));
    EXPECT_TRUE(Scheduled(LibTextures));

    // Nothing new: the timer is not restarted.
    ClearSchedule();
    // sky.JPEG is still in the list as Changed from the first batch, so this one repeats it, and
    // readme.md is no picture.
    Route(EngineFileWatchers::WatchTextures, {{u"sky.JPEG", FileChanged}, {u"readme.md", FileAdded}});
    EXPECT_FALSE(Scheduled(LibTextures));
}

TEST_F(EngineFileWatchersTest, AudioFilesReachTheSoundLibrary)
{
    // WAV, OGG and OGA are taken, whatever the case of the ending, and MP3 is not. Unlike in the
    // scene libraries, the subfolder stays part of the path. The repeated Boom.wav is dropped.
    Route(EngineFileWatchers::WatchAudio, {{u"Boom.wav", FileAdded},
                                {u"Music\\Theme.OGG", FileChanged},
                                {u"Voice.oga", FileChanged},
                                {u"Song.mp3", FileAdded},
                                {u"Boom.wav", FileAdded}});
    EXPECT_EQ(Entries(mSounds.mChanges),
              (Changes{{u"Boom.wav", FileAdded}, {u"Music\\Theme.OGG", FileChanged}, {u"Voice.oga", FileChanged}}));
    EXPECT_TRUE(Scheduled(LibSounds));
}

TEST_F(EngineFileWatchersTest, OnlyTheFirstParticleSystemFileOfAFrameIsNoted)
{
    struct Case
    {
        EngineFileWatchers::FileWatcher watcher;
        FileLibrary** library;
        ReloadLibrary timer;
    };
    // Both particle folders follow the same rule, each with its own library and timer. The table
    // holds the addresses of the globals, so the library is looked up when the check runs.
    for (const Case& c : {Case{EngineFileWatchers::WatchPSs, &gPSLib, LibPSs},
                          Case{EngineFileWatchers::WatchMaterialPSs, &gMaterialPSLib, LibMaterialPSs}})
    {
        SCOPED_TRACE(c.watcher);
        // The text file does not use up the one place: Fire.png is the first file that counts, and
        // Smoke.png after it is left out.
        Route(c.watcher, {{u"readme.txt", FileAdded}, {u"Fire.png", FileChanged}, {u"Smoke.png", FileChanged}});
        EXPECT_EQ(Entries((*c.library)->mItemChanges), (Changes{{u"Fire.png", FileChanged}}));
        EXPECT_TRUE(Scheduled(c.timer));
    }
}

TEST_F(EngineFileWatchersTest, MissingLibrariesAndEmptyListsAreHarmless)
{
    // With the global cleared, a change has nowhere to go. It must be dropped without starting a
    // timer.
    gSceneLib = nullptr;
    gPSLib = nullptr;
    EditModeOf(test::CoreOf(*mGame.mCurrentScene)).mEditAssembly = nullptr;
    Route(EngineFileWatchers::WatchScenes, {{u"Rocks.png", FileChanged}});
    Route(EngineFileWatchers::WatchPSs, {{u"Fire.png", FileChanged}});
    Route(EngineFileWatchers::WatchScripts, {{u"Kelvan.lua", FileChanged}});
    // An empty batch must not start the texture timer either.
    Route(EngineFileWatchers::WatchTextures, {});
    EXPECT_FALSE(Scheduled(LibScenes));
    EXPECT_FALSE(Scheduled(LibPSs));
    EXPECT_FALSE(Scheduled(LibTextures));
    // Without active watchers nothing is collected.
    mGame.mFileWatchers->ApplyChanges();
}

TEST_F(EngineFileWatchersTest, ChangesApplyOnceTheirTimerRunsOutAndForceLeavesThemWaiting)
{
    Route(EngineFileWatchers::WatchAudio, {{u"Boom.wav", FileAdded}});
    // The sound library may already list files, so the new entry is expected at this index and not
    // at 0.
    const int before = mSounds.mFiles.count;
    // One step of 0.15 s is too short for the timer and two, 0.30 s in all, are enough. The first
    // pass therefore leaves the change waiting and the second applies it.
    mGame.mClock.mFrameTime = 0.15f;
    mGame.mReloadScheduler->ProcessLibraryReloads(mGame.mClock.mFrameTime, false);
    EXPECT_EQ(mSounds.mChanges.count, 1);
    mGame.mReloadScheduler->ProcessLibraryReloads(mGame.mClock.mFrameTime, false);
    EXPECT_EQ(mSounds.mChanges.count, 0);
    ASSERT_EQ(mSounds.mFiles.count, before + 1);
    EXPECT_EQ(mSounds.mFiles.data[before]->mName, u"Boom.wav");
    EXPECT_FALSE(Scheduled(LibSounds));
    // The library's page flag is up after the change was applied.
    EXPECT_TRUE(*mGame.mReloadScheduler->PageFlag(LibSounds));

    // A change of a listed file adds no second entry.
    Route(EngineFileWatchers::WatchAudio, {{u"Boom.wav", FileChanged}});
    // A single step of 0.25 s is already enough for the sounds.
    mGame.mReloadScheduler->ProcessLibraryReloads(0.25f, false);
    EXPECT_EQ(mSounds.mChanges.count, 0);
    EXPECT_EQ(mSounds.mFiles.count, before + 1);

    // A forced pass rescans but leaves the changes to their own time.
    Route(EngineFileWatchers::WatchScenes, {{u"Rocks.png", FileAdded}});
    // No time passes in the forced pass, so the noted change must still be there afterwards; the
    // 0.2 s step below then applies it.
    mGame.mReloadScheduler->ProcessLibraryReloads(0.0f, true);
    EXPECT_EQ(gSceneLib->mItemChanges.count, 1);
    mGame.mReloadScheduler->ProcessLibraryReloads(0.2f, false);
    EXPECT_EQ(gSceneLib->mItemChanges.count, 0);
    // Applying empties the library's own list only. The browser's list is separate and keeps its
    // note.
    EXPECT_EQ(gSceneLib->mWindowChanges.count, 1);
}

// An edited blueprint whose script lives in a folder of the test's own below
// the data folder.
class ScriptChangeTest : public EngineFileWatchersTest
{
protected:
    // The order matters: the base sets the library globals, the window must be open before the
    // renderer can create its context, and the script needs an open Lua state before it registers.
    // The blueprint is made the edited one only when its script is complete.
    void SetUp() override
    {
        EngineFileWatchersTest::SetUp();
        // The save renders the blueprint's pictures off-screen.
        test::InstallShippedData({"Shaders", "Textures/Editor/Blueprint BG.png"});
        ASSERT_TRUE(mWindow.Open("script change test", 64, 64));
        mRenderer = std::make_unique<Renderer>();
        mRenderer->SetDrawer(std::make_unique<WorldDraw>(*mRenderer));
        ASSERT_TRUE(mRenderer->Context().Create(mWindow.Window(), VectorI(64, 64)));
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        mFolderName = "tmp_scripts_" + std::to_string(getpid());
        // The blueprint's library folder and its script folder, as a save
        // makes them.
        for (const char16_t* root : {u"", u"Scripts\\", u"Textures\\", u"Audio\\"})
            mFolders.push_back(win::NativePath(ResolvePath(u"DATA:" + std::u16string(root) + Folder())));
        // Depends on the order of the roots above: index 0 is the blueprint folder, where
        // ServeSaveRequest expects the picture, and index 1 the script folder.
        mNative = mFolders[1];
        for (const std::string& folder : mFolders)
            fs::remove_all(folder);
        // Only the script folder is created here; the others were just removed and are left for
        // the save to make.
        fs::create_directories(mNative);
        mBlueprint.mFilePath = Folder() + u"\\Kelvan.png";
        mBlueprint.mBlueprint.mName = "Kelvan";
        // The blueprint's script object in the scene's own Lua state, its
        // preset loaded with the file's text.
        LuaObj& script = mBlueprint.mScriptObject;
        // The script object uses the current scene's Lua manager, which has to be set and opened
        // before Register is called on it.
        script.mLuaMan = RuntimeOf(test::CoreOf(*mGame.mCurrentScene)).mLuaMan;
        script.mLuaMan->Open();
        script.Register(&mBlueprint, "Blueprint", "Kelvan");
        // Registering must have given the script a preset, since the script's path and text are
        // set on it next.
        ASSERT_NE(script.mPreset, nullptr);
        script.SetScriptPath(u"Scripts\\" + Folder() + u"\\Kelvan.lua");
        // File and object start with the same text, so a report that comes before any edit finds
        // no difference.
        WriteScript("return 1\n");
        script.SetScript("return 1\n");
        EditModeOf(test::CoreOf(*mGame.mCurrentScene)).mEditAssembly = &mBlueprint;
        mGame.InitEngineState();
    }
    void TearDown() override
    {
        RuntimeOf(test::CoreOf(*mGame.mCurrentScene)).mLuaMan->Close();
        // mBlueprint is destroyed before the base's mGame, so the scene must drop its pointer to
        // it here.
        EditModeOf(test::CoreOf(*mGame.mCurrentScene)).mEditAssembly = nullptr;
        std::error_code ignored;
        // The error_code form keeps a failed removal from throwing out of TearDown.
        for (const std::string& folder : mFolders)
            fs::remove_all(folder, ignored);
        EngineFileWatchersTest::TearDown();
    }
    std::u16string Folder() const { return win::Utf8ToUtf16(mFolderName); }
    // The game's pending step serves the save request and writes the file.
    bool ServeSaveRequest()
    {
        Scene& holder = *mGame.mCurrentScene;
        BlueprintFileIO& blueprintIO = test::OwnerOf<BlueprintFileIO>(holder);
        // False when no save of this blueprint is waiting, so callers can also use the result to
        // prove that the save was requested.
        if (!blueprintIO.mBlueprintPhotoRequest || blueprintIO.mBlueprintPhotoAssembly != &mBlueprint)
            return false;
        const std::string file = mFolders[0] + "/Kelvan.png";
        std::error_code ignored;
        // A file from an earlier save is removed first, so finding it afterwards proves that this
        // step wrote it.
        fs::remove(file, ignored);
        // RunGroupA comes first because && goes left to right and the other conditions describe
        // the state after it: the request is taken back, its assembly cleared and the picture on
        // disk.
        return mGame.mPendingActions->RunGroupA() == 1 && !blueprintIO.mBlueprintPhotoRequest &&
               blueprintIO.mBlueprintPhotoAssembly == nullptr && fs::exists(file);
    }
    // The temporary stream closes at the end of the statement, so the file is complete before any
    // change is reported. Binary mode keeps line ends as written, which the exact comparisons
    // need.
    void WriteScript(const std::string& text) { std::ofstream(mNative + "/Kelvan.lua", std::ios::binary) << text; }
    // Gives an empty string when the file cannot be opened.
    std::string ReadScript() const
    {
        std::ifstream in(mNative + "/Kelvan.lua", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The watcher reports any file of the scripts folder.
    void ScriptsChanged() { Route(EngineFileWatchers::WatchScripts, {{u"Kelvan.lua", FileChanged}}); }

    UserConfig mConfig;
    LuaPresetMan mPresets;
    LuaClassMan mClasses;
    ThreadPoolPair mPools;
    PictureMan mPictures;
    test::HiddenGLWindow mWindow;
    // Declared after mWindow and so destroyed before it, while the window its context was created
    // for still exists.
    std::unique_ptr<Renderer> mRenderer;
    Assembly mBlueprint;
    std::string mFolderName;
    std::vector<std::string> mFolders;
    std::string mNative;
};

TEST_F(ScriptChangeTest, AnOutsideEditSavesTheBlueprintOnceDespiteTheSavesOwnChange)
{
    // With this option on, an outside edit of the script leads to a save of the blueprint.
    mGame.mScriptEditing->mSaveBlueprint = true;
    WriteScript("return 2\n");
    ScriptsChanged();
    // The edit is taken in, so the save keeps it rather than writing the old
    // text back over it.
    EXPECT_EQ(mBlueprint.mScriptObject.GetScript(), "return 2\n");
    EXPECT_EQ(mBlueprint.mBlueprint.mScript, "return 2\n");
    // The save request records the blueprint's path below the library folder. Together with the
    // texture rescan it serves here as the sign that a save was started, and both are cleared
    // before the next check.
    EXPECT_EQ(mConfig.mLastBlueprint, win::Utf16ToUtf8(Folder()) + "\\Kelvan.png");
    EXPECT_TRUE(RescanScheduled(LibTextures));
    ASSERT_TRUE(ServeSaveRequest());
    // The picture was saved but the script file kept the outside text. A save with the old text
    // would have put "return 1" back.
    EXPECT_EQ(ReadScript(), "return 2\n");
    EXPECT_FALSE(mBlueprint.mScriptFileWritten) << "an unchanged script is not written";

    // A later change of another script leaves this one as it is: no second save.
    ClearSchedule();
    // Emptied so that a second save would show by filling it again.
    mConfig.mLastBlueprint.clear();
    ScriptsChanged();
    EXPECT_FALSE(RescanScheduled(LibTextures));
    EXPECT_TRUE(mConfig.mLastBlueprint.empty());

    // A script edited in the game is written by the save, which marks the
    // write as its own: the watcher's report of it saves nothing.
    mBlueprint.mScriptObject.SetScript("return 5\n");
    test::OwnerOf<BlueprintFileIO>(*mGame.mCurrentScene).SaveEditedBlueprint();
    ASSERT_TRUE(ServeSaveRequest());
    EXPECT_EQ(ReadScript(), "return 5\n");
    EXPECT_TRUE(mBlueprint.mScriptFileWritten);
    ClearSchedule();
    // The report for the game's own write uses up the flag and starts no further save. If the flag
    // stayed set, the next real edit would be skipped.
    ScriptsChanged();
    EXPECT_FALSE(RescanScheduled(LibTextures));
    EXPECT_FALSE(mBlueprint.mScriptFileWritten);
}

TEST_F(ScriptChangeTest, TheOptionsActIndependently)
{
    struct Case
    {
        bool save, reset, run;
    };
    const Case cases[] = {{false, false, false}, {false, true, false}, {false, false, true}, {true, true, true}};
    // Numbers the texts 10, 11, 12 and 13, so each round brings a real change; the same text twice
    // would count as none.
    int edit = 0;
    for (const Case& c : cases)
    {
        // Names the round by its three options in a failure message, for instance 010 for reset
        // alone.
        SCOPED_TRACE(::testing::Message() << c.save << c.reset << c.run);
        Scene& holder = *mGame.mCurrentScene;
        SceneRequests& requests = test::OwnerOf<SceneRequests>(holder);
        // The requests, the pending script and the timers last from round to round, so they are
        // emptied before each one. Otherwise a leftover could pass for the effect of an option
        // that is off.
        requests.mResetRequest = false;
        requests.mPendingScript.clear();
        ClearSchedule();
        mGame.mScriptEditing->mSaveBlueprint = c.save;
        mGame.mScriptEditing->mResetScene = c.reset;
        mGame.mScriptEditing->mRunScript = c.run;
        WriteScript("return " + std::to_string(10 + edit++) + "\n");
        ScriptsChanged();
        // Clears the mark of the game's own writes, so that it cannot swallow the edit of the next
        // round.
        mBlueprint.mScriptFileWritten = false;
        // Each effect must follow its own option and no other: the texture rescan stands for the
        // save, and the pending script is the extra script or stays empty.
        EXPECT_EQ(RescanScheduled(LibTextures), c.save);
        EXPECT_EQ(requests.mResetRequest, c.reset);
        EXPECT_EQ(requests.mPendingScript, c.run ? mGame.mScriptEditing->mExtraScript : "");
    }
    // The extra script has text from the start, so the comparison above can tell a script that was
    // queued from one that was not.
    EXPECT_NE(mGame.mScriptEditing->mExtraScript.find("you can write here a script"),
              std::string::npos);
}

TEST_F(ScriptChangeTest, NothingHappensWithoutARealChange)
{
    // With this option on, a reset request is the sign that a change was accepted, and each step
    // below must leave it unset.
    mGame.mScriptEditing->mResetScene = true;
    // The same text again.
    ScriptsChanged();
    EXPECT_FALSE(test::OwnerOf<SceneRequests>(*mGame.mCurrentScene).mResetRequest);

    // The engine's own write is not the user's edit, and its flag is used up.
    WriteScript("return 3\n");
    // The text differs from the one held, so only this flag keeps the report from counting as an
    // edit.
    mBlueprint.mScriptFileWritten = true;
    ScriptsChanged();
    EXPECT_FALSE(test::OwnerOf<SceneRequests>(*mGame.mCurrentScene).mResetRequest);
    EXPECT_FALSE(mBlueprint.mScriptFileWritten);

    // An unreadable script is no change.
    fs::remove(mNative + "/Kelvan.lua");
    ScriptsChanged();
    EXPECT_FALSE(test::OwnerOf<SceneRequests>(*mGame.mCurrentScene).mResetRequest);

    // Without an edited blueprint a scripts change does nothing.
    WriteScript("return 4\n");
    // The file holds a new text again, so the missing blueprint is the only reason left for
    // nothing to happen.
    EditModeOf(test::CoreOf(*mGame.mCurrentScene)).mEditAssembly = nullptr;
    ScriptsChanged();
    EXPECT_FALSE(test::OwnerOf<SceneRequests>(*mGame.mCurrentScene).mResetRequest);
}

TEST(EngineFileWatchers, StartingAndStoppingFollowTheFlag)
{
    // A plain game without the fixture, since this case uses only the watchers' own state.
    SLVGame game;
    // Stopped first, so that the start below is a real change whatever state a new game begins in.
    game.mFileWatchers->SetActive(false);
    EXPECT_FALSE(game.mFileWatchers->mActive);
    game.mFileWatchers->SetActive(true);
    EXPECT_TRUE(game.mFileWatchers->mActive);
    game.mFileWatchers->SetActive(false);
    EXPECT_FALSE(game.mFileWatchers->mActive);
    // The flag alone is not enough: every single directory watcher must have stopped as well.
    for (const DirectoryWatcher& watcher : game.mFileWatchers->mWatchers)
        EXPECT_FALSE(watcher.IsWatching());
    // Stopping twice does nothing the second time.
    game.mFileWatchers->SetActive(false);
    EXPECT_FALSE(game.mFileWatchers->mActive);
}

}  // namespace
}  // namespace SLV
