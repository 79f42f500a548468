// The library reload scheduler driven by chosen frame times: a request arms
// the library's reload timer, which rescans once 0.2 s have passed; the
// folder watcher's changes wait on their own timer; the reloading text names
// the last pending library in its order.
#include "game/LibraryReloadScheduler.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "common/PackedFiles.h"
#include "common/ScratchFolder.h"
#include "common/SharedGame.h"
#include "common/SharedOwners.h"
#include "foundation/DirectoryWatcher.h"
#include "foundation/Drives.h"
#include "foundation/Strings.h"
#include "gameplay/Controller.h"
#include "gameplay/ScenePlayers.h"
#include "particles/PS.h"
#include "persistence/FileLibrary.h"
#include "persistence/SceneFileIO.h"
#include "platform/win/WinApi.h"
#include "render/Picture.h"
#include "render/PictureMan.h"
#include "render/TextureMan.h"
#include "world/SceneIdentity.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"

namespace SLV {
namespace {

// The PS, blueprint and scene libraries on folders of a scratch data folder.
class LibraryReloadSchedulerTest : public ::testing::Test
{
protected:
    // The game is shared between tests, so timers and page flags left by an earlier one are
    // cleared here as well as in TearDown.
    void SetUp() override
    {
        mFolder.MakeFolder("Particle Systems");
        mFolder.MakeFolder("Blueprints");
        mFolder.MakeFolder("Scenes");
        // Cuts the first five characters, the length of the "DATA:" prefix, so the libraries are
        // given a folder without the drive.
        const std::u16string root = mFolder.DrivePath().substr(5) + u"\\";
        // Each tuple ties a library to the global pointer it is reached by and to its folder. The
        // global is set before the load.
        for (auto [library, global, folder] :
             {std::tuple{&mPSs, &gPSLib, u"Particle Systems"}, std::tuple{&mBlueprints, &gBlueprintLib, u"Blueprints"},
              std::tuple{&mScenes, &gSceneLib, u"Scenes"}})
        {
            *global = library;
            library->Load(root + folder, u"*.png");
        }
        Reloads().ClearLibraryReloadTimers();
        for (LibraryReloadTimers& timers : Reloads().mLibraries)
            timers.mPageFlag = false;
    }
    // The libraries are members of the fixture and die with it, so the globals must not go on
    // pointing at them.
    void TearDown() override
    {
        Reloads().ClearLibraryReloadTimers();
        gPSLib = gBlueprintLib = gSceneLib = nullptr;
        mGame.mVideoPlaying = false;
    }
    LibraryReloadScheduler& Reloads() { return *mGame.mReloadScheduler; }

    SLVGame& mGame = test::SharedGame();
    test::TempDataFolder mFolder;
    FileLibrary mPSs, mBlueprints, mScenes;
};

// The steps of a case run on one timer, and the limit is 0.2 s. With two requests 0.1 s apart, the
// first arms the timer, the second finds it at 0.1 s and does not push it back, and the next 0.1 s
// reaches the limit. The rescan therefore comes 0.2 s after the first request, and the third step
// finds nothing pending.
TEST_F(LibraryReloadSchedulerTest, ABurstOfRequestsCostsOneRescanAtTheLimitOfTheFirst)
{
    struct Step
    {
        bool request;
        float advance;
        bool rescanned;  // the folder was listed again
        bool pending;
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"one request", {{true, 0.1f, false, true}, {false, 0.1f, true, false}}},
        {"two requests 0.1 s apart",
         {{true, 0.1f, false, true}, {true, 0.1f, true, false}, {false, 0.1f, true, false}}},
        {"a long frame", {{true, 0.5f, true, false}}},
        {"no request, no rescan", {{false, 1.0f, false, false}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Reloads().ClearLibraryReloadTimers();
        bool* flag = Reloads().PageFlag(LibPSs);
        *flag = false;
        // Spark is on disk before the plain reload and Smoke only after it. The library thus
        // starts each case knowing one file, and a count of 2 proves that the folder was listed
        // again.
        mFolder.WriteFile("Particle Systems/Spark.png", test::PackedBlueprintBytes("Spark"));
        mPSs.Reload();
        mFolder.WriteFile("Particle Systems/Smoke.png", test::PackedBlueprintBytes("Smoke"));
        int step = 0;
        for (const Step& s : c.steps)
        {
            SCOPED_TRACE(step++);
            if (s.request)
                Reloads().RestartReloadTimer(LibPSs);
            Reloads().ProcessLibraryReloads(s.advance, false);
            // Flag and count keep their values once set, so the expected value means rescanned by
            // now, not in this very step. That is why the last step of the two-request case still
            // expects true.
            EXPECT_EQ(*flag, s.rescanned);
            EXPECT_EQ(mPSs.mFiles.files.count, s.rescanned ? 2 : 1);
            EXPECT_EQ(Reloads().IsReloadPending(LibPSs), s.pending);
        }
        // Without this the next case would find Smoke on disk at its plain reload and start with
        // two files.
        std::remove((mFolder.NativePath() + "/Particle Systems/Smoke.png").c_str());
    }
}

// Blueprints are requested before scenes and yet are the ones named, so the text follows the
// libraries' fixed order and not the order of the requests.
TEST_F(LibraryReloadSchedulerTest, TheReloadingTextNamesTheLastPendingLibraryAndNothingDuringAVideo)
{
    EXPECT_EQ(Reloads().GetLibraryReloadingText(), "");
    Reloads().RestartReloadTimer(LibBlueprints);
    Reloads().RestartReloadTimer(LibScenes);
    // Textures and sounds have no text of their own.
    Reloads().RestartReloadTimer(LibSounds);
    EXPECT_EQ(Reloads().GetLibraryReloadingText(), "RELOADING BLUEPRINT LIBRARY");
    mGame.mVideoPlaying = true;
    EXPECT_EQ(Reloads().GetLibraryReloadingText(), "");
    mGame.mVideoPlaying = false;
    // One step of 0.2 s brings all three timers to their limit at once, which leaves no library to
    // name.
    Reloads().ProcessLibraryReloads(0.2f, false);
    EXPECT_EQ(Reloads().GetLibraryReloadingText(), "");
}

TEST_F(LibraryReloadSchedulerTest, ForceRescansAtOnceButLeavesTheChangesToTheirTime)
{
    // The blueprint change and the particle system request wait on different timers. Forcing is
    // expected to finish only the second.
    mFolder.WriteFile("Blueprints/Rover.png", test::PackedBlueprintBytes("Rover"));
    mBlueprints.AddFileChange(FileChange{u"Rover.png", FileAdded}, FileAdded);
    Reloads().RestartChangesTimer(LibBlueprints);
    Reloads().RestartReloadTimer(LibPSs);
    mFolder.WriteFile("Particle Systems/Spark.png", test::PackedBlueprintBytes("Spark"));

    // No time passes in this call, so the rescan can only come from the force argument.
    Reloads().ProcessLibraryReloads(0.0f, true);
    EXPECT_EQ(mPSs.mFiles.files.count, 1);
    EXPECT_TRUE(*Reloads().PageFlag(LibPSs));
    EXPECT_FALSE(Reloads().IsReloadPending(LibPSs));
    // The libraries nobody asked for are left alone.
    EXPECT_FALSE(*Reloads().PageFlag(LibScenes));
    EXPECT_TRUE(Reloads().IsChangesPending(LibBlueprints));
    EXPECT_EQ(mBlueprints.mItemChanges.count, 1);

    // The changes timer has gained nothing from the forced call, so it needs the full 0.2 s here.
    Reloads().ProcessLibraryReloads(0.2f, false);
    EXPECT_FALSE(Reloads().IsChangesPending(LibBlueprints));
    EXPECT_EQ(mBlueprints.mItemChanges.count, 0);
    EXPECT_TRUE(mBlueprints.mFiles.Contains(u"Rover.png"));
    // The page's own list of the change stays for the page.
    EXPECT_EQ(mBlueprints.mWindowChanges.count, 1);
    // Applying changes is no full rescan: the page needs no full update.
    EXPECT_FALSE(*Reloads().PageFlag(LibBlueprints));
}

// After a blueprint rescan the scene's players forget menu places that are
// gone; the scene's own library marks the scene as carrying its blueprints
// when its folder is there.
TEST_F(LibraryReloadSchedulerTest, ABlueprintRescanRefreshesTheScenesReferences)
{
    Scene& holder = *mGame.mCurrentScene;
    SceneCore& scene = test::CoreOf(holder);
    SceneFileIO& fileIO = test::OwnerOf<SceneFileIO>(holder);
    SceneIdentity& identity = test::OwnerOf<SceneIdentity>(holder);
    ScenePlayers& players = test::OwnerOf<ScenePlayers>(holder);
    Controller* player = players.AddController(nullptr, true, true);
    ASSERT_TRUE(player);
    // Three past the end of the menu's categories, a place that cannot exist. The rescan has to
    // turn it into -1, no selection.
    player->mBlueprintMenu.mCategories.selected = player->mBlueprintMenu.mCategories.count + 3;
    Reloads().RestartReloadTimer(LibBlueprints);
    Reloads().ProcessLibraryReloads(0.2f, false);
    EXPECT_EQ(player->mBlueprintMenu.mCategories.selected, -1);
    players.DeleteController(player);

    FileLibrary sceneBPs;
    // The global points at a local library here, so it must be null again before the test returns.
    gSceneBPLib = &sceneBPs;
    // The scene belongs to the shared game, so both names are kept and put back at the end.
    const std::string savedName = NamesOf(scene).mName, savedFile = NamesOf(scene).mFileName;
    // The process id keeps test runs going on at the same time out of each other's folders.
    NamesOf(scene).mName = "ReloadTest" + std::to_string(getpid());
    NamesOf(scene).mFileName.clear();
    const std::string folder = win::NativePath(ResolvePath(u"DATA:" + identity.GetSceneBlueprintsFolder()));
    // The missing folder comes first because the second pass creates it and it stays until the
    // end.
    for (bool present : {false, true})
    {
        SCOPED_TRACE(present);
        if (present)
            std::filesystem::create_directories(folder);
        // Starts false, so only the rescan can have made it true.
        fileIO.mIncludeBlueprints = false;
        Reloads().RestartReloadTimer(LibSceneBPs);
        Reloads().ProcessLibraryReloads(0.2f, false);
        EXPECT_EQ(fileIO.mIncludeBlueprints, present);
        EXPECT_EQ(sceneBPs.mFolder, identity.GetSceneBlueprintsFolder());
    }
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    NamesOf(scene).mName = savedName;
    NamesOf(scene).mFileName = savedFile;
    fileIO.mIncludeBlueprints = true;
    gSceneBPLib = nullptr;
}

// The scene's particle systems hold their textures by pointer: a texture
// that only appears with a rescan reaches a system that names it.
TEST_F(LibraryReloadSchedulerTest, ATextureRescanGivesParticleSystemsTheirTextures)
{
    PictureMan pictures;
    TextureMan textures;
    textures.Init();
    const std::string folder = "ReloadTest" + std::to_string(getpid());
    const std::u16string name = StringToWString(folder) + u"\\spark.png";
    Scene& holder = *mGame.mCurrentScene;
    SceneCore& scene = test::CoreOf(holder);
    PS* ps = ListsOf(scene).mPSs.AddPS();
    ASSERT_TRUE(ps);
    // The file does not exist yet: the system keeps the name, but its texture pointer stays null.
    ps->SetTexture(WStringToString(name));
    EXPECT_EQ(ps->mParticleTexture, nullptr);

    const std::string native = win::NativePath(ResolvePath(u"DATA:Textures\\" + StringToWString(folder)));
    std::filesystem::create_directories(native);
    // 4 by 4 pixels of four bytes each, 64 bytes in all.
    std::vector<uint8_t> pixels(4 * 4 * 4, 200);
    ASSERT_TRUE(SaveTexturePNG(name, pixels.data(), VectorI(4, 4), VectorI(4, 4)));
    // The texture name is not set a second time, so the pointer checked below must have been
    // filled in by the rescan.
    Reloads().RestartReloadTimer(LibTextures);
    Reloads().ProcessLibraryReloads(0.2f, false);
    EXPECT_NE(ps->mParticleTexture, nullptr);

    // Takes the last system in the list for the one added above, so nothing may be added to the
    // list in between.
    ListsOf(scene).mPSs.DeletePS(ListsOf(scene).mPSs.mPSs.count - 1);
    std::error_code error;
    std::filesystem::remove_all(native, error);
}

}  // namespace
}  // namespace SLV
