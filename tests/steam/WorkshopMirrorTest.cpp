// The library folders are fixed ones below "DATA:", which every test program
// of the build shares; these tests run in a private copy of the program,
// whose folder is a data folder of its own.
#include "steam/WorkshopLibrarySync.h"

#include <gtest/gtest.h>

#include "WorkshopFixture.h"
#include "common/PackedFiles.h"
#include "common/PrivateCopy.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "foundation/Drives.h"
#include "foundation/SLVLogger.h"
#include "persistence/FileLibrary.h"
#include "platform/win/WinApi.h"
#include "steam/SteamService.h"

namespace SLV::test {
namespace {

namespace fs = std::filesystem;

// The tests matching this pattern carry googletest's DISABLED_ prefix, which keeps an ordinary run
// from executing them in the shared data folder.
TEST(WorkshopMirror, RunsInAPrivateDataFolder)
{
    EXPECT_TRUE(RunInPrivateCopy("WorkshopMirrorPrivate.*"));
}

const char* const Folders[] = {"Blueprints/Workshop", "Blueprints/Downloaded", "Scenes/Workshop", "Scenes/Downloaded"};

// The game's slot, as SLVGame forwards it.
struct Mirror : has_slots<>
{
    explicit Mirror(SteamService& steam) : sync(steam) {}
    void OnChanged(WorkshopItem& item, WorkshopItemStateChange change) { sync.OnWorkshopItemStateChanged(item, change); }
    WorkshopLibrarySync sync;
};

// Sets up real library folders and the six library globals around one SteamService. A test
// publishes its items first and then calls Start, or Connect when it wants to add a slot before
// the first Update.
class WorkshopMirrorPrivate : public WorkshopFixture
{
protected:
    void SetUp() override
    {
        WorkshopFixture::SetUp();
        mData = fs::path(win::NativePath(ResolvePath(u"DATA:")));
        // The data folder outlives a single test, so files left by the previous one are removed
        // before the libraries are loaded.
        for (const char* folder : Folders)
        {
            fs::remove_all(mData / folder);
            fs::create_directories(mData / folder);
        }
        fs::create_directories(mData / "Scenes");
        mBlueprints.Load(u"Blueprints", u"*.png");
        mScenes.Load(u"Scenes", u"*.png");
        gBlueprintLib = &mBlueprints;
        gSceneLib = &mScenes;
        gWorkshopBPLib = &mWorkshopBPs;
        gDownloadedBPLib = &mDownloadedBPs;
        gWorkshopSceneLib = &mWorkshopScenes;
        gDownloadedSceneLib = &mDownloadedScenes;
    }
    void TearDown() override
    {
        // The globals point at members of this fixture, which die with it; they must not outlive
        // them.
        gBlueprintLib = gSceneLib = gWorkshopBPLib = gDownloadedBPLib = gWorkshopSceneLib = gDownloadedSceneLib =
            nullptr;
        WorkshopFixture::TearDown();
    }

    // Loads the four libraries, starts Steam and empties the folders, as the
    // loading task does before its first Update.
    void Connect()
    {
        mWorkshopBPs.Load(u"Blueprints\\Workshop", u"*.png");
        mDownloadedBPs.Load(u"Blueprints\\Downloaded", u"*.png");
        mWorkshopScenes.Load(u"Scenes\\Workshop", u"*.png");
        mDownloadedScenes.Load(u"Scenes\\Downloaded", u"*.png");
        ASSERT_TRUE(mSteam.Init());
        WorkshopLibrarySync::ClearWorkshopBlueprintFiles();
        WorkshopLibrarySync::ClearWorkshopSceneFiles();
        // Connected before the first Update, so that the mirror also receives the events of the
        // first synchronisation.
        mSteam.mItemStateChanged.Connect(&mMirror, &Mirror::OnChanged);
    }
    void Start()
    {
        Connect();
        mSteam.Update();
    }

    // Names of the plain files directly in the folder. If the folder cannot be opened, the error
    // code keeps the iterator from throwing and the set is empty.
    std::set<std::string> Files(const char* folder) const
    {
        std::set<std::string> names;
        std::error_code error;
        // Deleted copies leave a backup in a sub-folder.
        for (const auto& entry : fs::directory_iterator(mData / folder, error))
            if (entry.is_regular_file())
                names.insert(entry.path().filename().string());
        return names;
    }
    // A file that cannot be opened reads as an empty string, so a comparison with packed bytes
    // fails instead of throwing.
    std::string Bytes(const std::string& relative) const
    {
        std::ifstream in(mData / relative, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // An unknown id records a failure and yields one shared static item, so the test can go on
    // without a null reference. Whatever is written to that item stays there for the next miss.
    WorkshopItem& Item(uint64_t id)
    {
        WorkshopItem* item = mSteam.FindItem(id);
        EXPECT_NE(item, nullptr) << id;
        static WorkshopItem none;
        return item ? *item : none;
    }

    // Alpha (subscribed), two public Betas (2 installed after 3), the public
    // scene Gamma, the public Delta not yet installed and the user's scene Eps.
    void PublishStandardItems()
    {
        Publish(1, {.name = "Alpha"});
        // Items 2 and 3 share a name and differ in content, so the bytes of Beta.png tell which of
        // them was copied.
        Publish(2, {.name = "Beta", .content = PackedBlueprintBytes("Beta", {"two"})});
        Publish(3, {.name = "Beta", .content = PackedBlueprintBytes("Beta", {"three"})});
        Publish(4, {.name = "Gamma", .itype = "Scene"});
        Publish(5, {.name = "Delta"});
        Publish(6, {.name = "Eps", .itype = "Scene", .owner = UserId});
        steamworks::SetSubscribedForTests(1, true);
        // The order matters: 3 goes in before 2, which makes 2 the expected holder of "Beta". 5 is
        // left out so that its download has to be requested. A failed assertion leaves only this
        // helper, not the calling test.
        for (uint64_t id : {1, 3, 2, 4, 6})
            ASSERT_TRUE(steamworks::InstallItemForTests(id));
    }

    fs::path mData;
    FileLibrary mBlueprints, mScenes, mWorkshopBPs, mDownloadedBPs, mWorkshopScenes, mDownloadedScenes;
    SteamService mSteam;
    // Declared after mSteam because it is built from a reference to it; members are constructed in
    // this order and destroyed in reverse.
    Mirror mMirror{mSteam};
};

using Names = std::set<std::string>;

TEST_F(WorkshopMirrorPrivate, DISABLED_TheFirstSynchronisationCopiesTheInstalledHolders)
{
    // "../" climbs from the scratch folder to the data folder that holds the libraries. Both stale
    // files must be gone after Connect has cleared the folders.
    mFolder.WriteFile("../Blueprints/Workshop/Stale.png", PackedBlueprintBytes("Stale"));
    mFolder.WriteFile("../Scenes/Downloaded/Old.png", PackedSceneBytes("Old"));
    PublishStandardItems();
    struct Wish : has_slots<>
    {
        // Notes the event and the download wish of item 5 at each emission. It is connected after
        // the mirror and slots run in connection order, so it sees the flag as the mirror left it.
        std::vector<std::pair<int32_t, bool>> seen;
        void On(WorkshopItem& item, WorkshopItemStateChange change)
        {
            if (item.mId == 5)
                seen.emplace_back(change.mEvent, item.mWantsDownload);
        }
    } wish;
    Connect();
    mSteam.mItemStateChanged.Connect(&wish, &Wish::On);
    mSteam.Update();

    EXPECT_EQ(Files("Blueprints/Workshop"), Names{"Alpha.png"});
    // Delta was not installed beforehand: the synchronisation asks for it, and its file arrives
    // and is copied within the same Update.
    EXPECT_EQ(Files("Blueprints/Downloaded"), (Names{"Beta.png", "Delta.png"}));
    // Eps is not subscribed, but it is the user's own item and therefore belongs in the Workshop
    // folder, not in Downloaded.
    EXPECT_EQ(Files("Scenes/Workshop"), Names{"Eps.png"});
    EXPECT_EQ(Files("Scenes/Downloaded"), Names{"Gamma.png"});
    EXPECT_EQ(Bytes("Blueprints/Downloaded/Beta.png"), PackedBlueprintBytes("Beta", {"two"}));
    EXPECT_TRUE(Item(2).mLibraryHolder && Item(2).mInLibrary && Item(2).mInDownloadedFolder);
    EXPECT_FALSE(Item(3).mLibraryHolder || Item(3).mInLibrary);
    EXPECT_TRUE(Item(1).mInLibrary && !Item(1).mInDownloadedFolder);
    // Type 2 is a scene and type 3 a blueprint.
    EXPECT_EQ(Item(4).mType, 2);
    // A SHA-1 digest has 20 bytes, written as 40 hexadecimal digits.
    EXPECT_EQ(Item(2).mContentSHA1.size(), 40u);

    // Delta's first install event keeps the wish; the next one, installed and current, ends it.
    ASSERT_EQ(wish.seen.size(), 3u);
    // Entry 0 comes from the synchronisation itself; the two install events follow it.
    EXPECT_EQ(wish.seen[1], std::make_pair(int32_t(WorkshopEventInstalled), true));
    EXPECT_EQ(wish.seen[2], std::make_pair(int32_t(WorkshopEventDownloadResult), false));
    EXPECT_EQ(Item(5).mDownloadProgress, 1.0f);
    bool logged = false;
    for (const std::string& line : mLogger.infos.entries)
        logged |= line == "SLVGame::OnWorkshopItemStateChanged ID=5 changed state from Not installed to state "
                          "Installed OK";
    EXPECT_TRUE(logged);

    // Alpha wants its download since the synchronisation; an install event while current ends it.
    Item(1).mDownloadProgress = 0.5f;
    ASSERT_TRUE(Item(1).mWantsDownload);
    mSteam.OnItemEvent(&Item(1), WorkshopEventInstalled);
    EXPECT_FALSE(Item(1).mWantsDownload);
    EXPECT_EQ(Item(1).mDownloadProgress, 1.0f);
}

TEST_F(WorkshopMirrorPrivate, DISABLED_SubscribingMovesTheCopyToTheWorkshopFolder)
{
    PublishStandardItems();
    Start();
    // A non-zero handle means that the call was accepted; its effect on the item is checked after
    // the next Update.
    ASSERT_NE(steamworks::SubscribeItem(2), 0u);
    mSteam.Update();
    EXPECT_TRUE(Item(2).mSubscribed);
    EXPECT_FALSE(Item(2).mAutoDownload);
    // Beta's copy must leave this folder, since a copy in both would show the same item twice.
    // Delta is still merely public and stays.
    EXPECT_EQ(Files("Blueprints/Downloaded"), Names{"Delta.png"});
    EXPECT_EQ(Files("Blueprints/Workshop"), (Names{"Alpha.png", "Beta.png"}));
    EXPECT_EQ(Bytes("Blueprints/Workshop/Beta.png"), PackedBlueprintBytes("Beta", {"two"}));
    EXPECT_FALSE(Item(2).mInDownloadedFolder);
}

TEST_F(WorkshopMirrorPrivate, DISABLED_UnchangedFilesStayAndTheNextHolderTakesOver)
{
    Publish(1, {.name = "Alpha", .content = PackedBlueprintBytes("Alpha", {"one"})});
    Publish(7, {.name = "Alpha", .content = PackedBlueprintBytes("Alpha", {"seven"})});
    // Both items are subscribed and share a name, so the one installed last, 7, provides the copy.
    for (uint64_t id : {1, 7})
    {
        steamworks::SetSubscribedForTests(id, true);
        ASSERT_TRUE(steamworks::InstallItemForTests(id));
    }
    Start();
    EXPECT_EQ(Bytes("Blueprints/Workshop/Alpha.png"), PackedBlueprintBytes("Alpha", {"seven"}));

    const fs::path copy = mData / "Blueprints/Workshop/Alpha.png";
    // The copy is dated back a year so that a rewrite, even with identical bytes, would show in
    // its time stamp.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365);
    fs::last_write_time(copy, old);
    // Another event for the holder makes the mirror look at the copy again; the old time proves
    // that it left the file alone.
    mSteam.OnItemEvent(&Item(7), WorkshopEventListSynchronised);
    EXPECT_EQ(fs::last_write_time(copy), old);

    // Without its subscription 7 is only a public item, and the still subscribed 1 outranks it
    // despite the earlier installation.
    ASSERT_NE(steamworks::UnsubscribeItem(7), 0u);
    mSteam.Update();
    EXPECT_EQ(Bytes("Blueprints/Workshop/Alpha.png"), PackedBlueprintBytes("Alpha", {"one"}));
    EXPECT_TRUE(Item(1).mLibraryHolder && Item(1).mInLibrary);
    EXPECT_FALSE(Item(7).mLibraryHolder || Item(7).mInLibrary);
}

TEST_F(WorkshopMirrorPrivate, DISABLED_DeletingAnAutoDownloadedSceneTouchesOnlyItsFolder)
{
    PublishStandardItems();
    Start();
    // A file of the same name in the neighbouring folder. Item 4 was copied to Downloaded, so its
    // deletion must not reach this one.
    mFolder.WriteFile("../Scenes/Workshop/Gamma.png", PackedSceneBytes("Gamma", {"mine"}));
    steamworks::DeleteItemForTests(4);
    mSteam.Update();
    EXPECT_EQ(Files("Scenes/Downloaded"), Names{});
    EXPECT_EQ(Bytes("Scenes/Workshop/Gamma.png"), PackedSceneBytes("Gamma", {"mine"}));
    // The deleted item leaves the list but lives on in mDeletedItems, so pointers to it held
    // elsewhere stay valid.
    EXPECT_EQ(mSteam.FindItem(4), nullptr);
    ASSERT_EQ(mSteam.mDeletedItems.size(), 1u);
    EXPECT_FALSE(mSteam.mDeletedItems[0]->mInLibrary);
}

TEST_F(WorkshopMirrorPrivate, DISABLED_BadHeadersCopyNothing)
{
    struct Case
    {
        uint64_t id;
        std::string content;
    };
    // Items 1 to 5 have a readable header whose name cannot serve as a file name: separators, the
    // parent folder, only spaces, a control character. Items 6 and 7 have no readable header at
    // all.
    const Case cases[] = {
        {1, PackedBlueprintBytes("..\\..\\x")},
        {2, PackedBlueprintBytes("a/b")},
        {3, PackedBlueprintBytes("..")},
        {4, PackedBlueprintBytes("   ")},
        {5, PackedBlueprintBytes(std::string("tab\there"))},
        {6, "not a packed file at all"},
        {7, std::string(3, '\0')},
    };
    for (const Case& c : cases)
    {
        // The name in the record is harmless here, so a refusal can only come from the name in the
        // packed header.
        Publish(c.id, {.name = "Named " + std::to_string(c.id), .content = c.content});
        steamworks::SetSubscribedForTests(c.id, true);
        ASSERT_TRUE(steamworks::InstallItemForTests(c.id));
    }
    Start();
    for (const char* folder : Folders)
        EXPECT_EQ(Files(folder), Names{}) << folder;
    EXPECT_FALSE(fs::exists(mData.parent_path() / "x.png"));
    // Appended to Blueprints/Workshop, the name "..\..\x" would climb two levels and end as x.png
    // right here.
    EXPECT_FALSE(fs::exists(mData / "x.png"));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        EXPECT_FALSE(Item(c.id).mInLibrary || Item(c.id).mLibraryHolder);
        // A refused name is reported with the item's id; an unreadable header must not produce
        // such a line.
        const bool refusedName = c.id <= 5;
        bool named = false;
        const std::string said = "Workshop item " + std::to_string(c.id) + ":";
        // rfind with position 0 tries only the start of the line, which makes it a prefix test.
        for (const std::string& line : mLogger.errors.entries)
            named |= line.rfind(said, 0) == 0;
        EXPECT_EQ(named, refusedName);
        // A file without a readable header has no type.
        if (!refusedName)
        {
            EXPECT_EQ(Item(c.id).mType, 0);
        }
    }
}

TEST_F(WorkshopMirrorPrivate, DISABLED_ClearingEmptiesOnlyTheWorkshopFolders)
{
    for (const char* folder : Folders)
        mFolder.WriteFile(std::string("../") + folder + "/a.png", PackedBlueprintBytes("a"));
    mFolder.WriteFile("../Blueprints/Mine.png", PackedBlueprintBytes("Mine"));
    // Loaded by hand because Connect would clear the folders at once. The files have to exist
    // before this, or the libraries would have no entries to lose.
    mWorkshopBPs.Load(u"Blueprints\\Workshop", u"*.png");
    mDownloadedBPs.Load(u"Blueprints\\Downloaded", u"*.png");
    mWorkshopScenes.Load(u"Scenes\\Workshop", u"*.png");
    mDownloadedScenes.Load(u"Scenes\\Downloaded", u"*.png");
    WorkshopLibrarySync::ClearWorkshopBlueprintFiles();
    EXPECT_EQ(Files("Blueprints/Workshop"), Names{});
    EXPECT_EQ(Files("Blueprints/Downloaded"), Names{});
    // Clearing the blueprints must leave the scene folders alone until their own call below.
    EXPECT_EQ(Files("Scenes/Workshop"), Names{"a.png"});
    EXPECT_EQ(mWorkshopBPs.mFiles.files.count, 0);
    EXPECT_EQ(mDownloadedBPs.mFiles.files.count, 0);
    WorkshopLibrarySync::ClearWorkshopSceneFiles();
    EXPECT_EQ(Files("Scenes/Workshop"), Names{});
    EXPECT_EQ(Files("Scenes/Downloaded"), Names{});
    EXPECT_TRUE(fs::exists(mData / "Blueprints/Mine.png"));
}

TEST_F(WorkshopMirrorPrivate, DISABLED_WithoutSteamInitSaysSoInTheLog)
{
    WriteLogHeader();
    steamworks::SetClientPresentForTests(0);
    // A service of its own, whose Init must fail while no client is present.
    SteamService steam;
    EXPECT_FALSE(steam.Init());
    std::string log;
    ASSERT_TRUE(win::ReadWholeFile(ResolvePath(GetLogFilePath()), log));
    // The second search starts where this message was found, so the test also checks the order of
    // the two lines.
    const size_t initializing = log.find("Initializing Steam library\n");
    ASSERT_NE(initializing, std::string::npos);
    EXPECT_NE(log.find("Steam not running.\n", initializing), std::string::npos);
}

}  // namespace
}  // namespace SLV::test
