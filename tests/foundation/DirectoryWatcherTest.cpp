#include "foundation/DirectoryWatcher.h"
#include "foundation/File.h"
#include "foundation/Strings.h"

#include "Fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

using namespace SLV;
namespace fs = std::filesystem;

namespace {

using Entries = std::vector<std::pair<std::u16string, int>>;

class DirectoryWatcherTest : public ::testing::Test
{
protected:
    std::string Native(const std::string& relative) const { return mFolder.NativePath() + "/" + relative; }

    // Makes a marker file and collects until it shows up. Changes reach the
    // watcher in the order they happened, so everything done before the
    // marker is in the list by then. Marker entries are left out.
    Entries CollectThrough(DirectoryWatcher& watcher, const std::string& marker)
    {
        std::ofstream(Native(marker)).close();
        const std::u16string markerPath(marker.begin(), marker.end());
        DefaultMan<FileChange> list;
        bool seen = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!seen && std::chrono::steady_clock::now() < deadline)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            watcher.TakeChanges(list);
            for (int i = 0; i < list.count; ++i)
                seen |= list.data[i]->path == markerPath;
        }
        EXPECT_TRUE(seen) << "marker " << marker << " never reported";
        Entries entries;
        for (int i = 0; i < list.count; ++i)
            if (list.data[i]->path != markerPath)
                entries.emplace_back(list.data[i]->path, list.data[i]->action);
        return entries;
    }

    // A relative path, or an absolute one outside the folder.
    void Append(const std::string& path, const std::string& text)
    {
        std::ofstream(path[0] == '/' ? path : Native(path), std::ios::app) << text;
    }

    test::TempDataFolder mFolder;
};

}  // namespace

TEST_F(DirectoryWatcherTest, FileCreatedWrittenDeletedAndRenamed)
{
    DirectoryWatcher watcher;
    watcher.Start(mFolder.DrivePath(), false);
    ASSERT_TRUE(watcher.IsWatching());

    std::ofstream(Native("a.txt")).close();
    EXPECT_EQ(CollectThrough(watcher, "m1"), (Entries{{u"a.txt", 0}}));

    for (int i = 0; i < 5; ++i)
        Append("a.txt", "more");
    EXPECT_EQ(CollectThrough(watcher, "m2"), (Entries{{u"a.txt", 2}}));

    fs::rename(Native("a.txt"), Native("b.txt"));
    EXPECT_EQ(CollectThrough(watcher, "m3"), (Entries{{u"a.txt", 2}, {u"b.txt", 2}}));

    // Only the latest entry of a path counts for de-duplication.
    Append("b.txt", "x");
    Append("b.txt", "y");
    fs::remove(Native("b.txt"));
    std::ofstream(Native("b.txt")).close();
    EXPECT_EQ(CollectThrough(watcher, "m4"), (Entries{{u"b.txt", 2}, {u"b.txt", 1}, {u"b.txt", 0}}));
}

// A save writes a temporary file beside its target and renames it: only the
// target is reported, and a killed save's leftover is no changed script.
TEST_F(DirectoryWatcherTest, OurOwnTemporaryFilesAreNotReported)
{
    DirectoryWatcher watcher;
    watcher.Start(mFolder.DrivePath(), false);
    ASSERT_TRUE(watcher.IsWatching());
    File file;
    file.SaveBytes("x = 1", 5);
    ASSERT_TRUE(file.Save(mFolder.DrivePath() + u"\\Script.lua"));
    std::ofstream(Native(".Other.lua.~4242-7")) << "half";
    // The rename that ends the save is the script's one change.
    EXPECT_EQ(CollectThrough(watcher, "m1"), (Entries{{u"Script.lua", 2}}));
}

// The system queues a rename's two halves one after the other, so a read can
// fall between them; a rename inside the folder is still never an add and a removal.
TEST_F(DirectoryWatcherTest, ARenameInsideTheFolderIsNeverSplitIntoAnAddAndARemoval)
{
    std::ofstream(Native("a.txt")).close();
    DirectoryWatcher watcher;
    watcher.Start(mFolder.DrivePath(), false);
    ASSERT_TRUE(watcher.IsWatching());
    for (int i = 0; i < 1000; ++i)
        fs::rename(Native(i % 2 ? "b.txt" : "a.txt"), Native(i % 2 ? "a.txt" : "b.txt"));
    EXPECT_EQ(CollectThrough(watcher, "m1"), (Entries{{u"a.txt", 2}, {u"b.txt", 2}}));
}

TEST_F(DirectoryWatcherTest, ANewWriteTimeAloneIsAChange)
{
    std::ofstream(Native("a.txt")) << "same";
    DirectoryWatcher watcher;
    watcher.Start(mFolder.DrivePath(), false);
    ASSERT_TRUE(watcher.IsWatching());

    // What "touch" and editors that save unchanged text do.
    fs::last_write_time(Native("a.txt"), fs::last_write_time(Native("a.txt")) + std::chrono::hours(1));
    EXPECT_EQ(CollectThrough(watcher, "m1"), (Entries{{u"a.txt", 2}}));

    // A deleted file is removed, not changed first.
    fs::remove(Native("a.txt"));
    EXPECT_EQ(CollectThrough(watcher, "m2"), (Entries{{u"a.txt", 1}}));
}

TEST_F(DirectoryWatcherTest, NamesAreReportedAsTheEngineNamesThem)
{
    DirectoryWatcher watcher;
    watcher.Start(mFolder.DrivePath(), false);
    ASSERT_TRUE(watcher.IsWatching());
    // The engine widens a narrow name byte by byte; a reported name must match it.
    std::ofstream(Native("Café Мост.txt")).close();
    EXPECT_EQ(CollectThrough(watcher, "m1"), (Entries{{StringToWString("Café Мост.txt"), 0}}));
}

TEST_F(DirectoryWatcherTest, SubFoldersMadeAfterTheStartAreWatched)
{
    mFolder.MakeFolder("old");
    DirectoryWatcher watcher;
    watcher.Start(mFolder.DrivePath(), false);
    ASSERT_TRUE(watcher.IsWatching());

    std::ofstream(Native("old/f.txt")).close();
    fs::create_directory(Native("new"));
    EXPECT_EQ(CollectThrough(watcher, "m1"), (Entries{{u"old\\f.txt", 0}, {u"new", 0}}));

    // Made in one go: the deeper folders may exist before their watch does.
    fs::create_directories(Native("new/deep/er"));
    std::ofstream(Native("new/deep/er/x.txt")).close();
    EXPECT_EQ(CollectThrough(watcher, "m2"),
              (Entries{{u"new\\deep", 0}, {u"new\\deep\\er", 0}, {u"new\\deep\\er\\x.txt", 0}}));
    fs::rename(Native("new/deep/er/x.txt"), Native("new/deep/er/y.txt"));
    EXPECT_EQ(CollectThrough(watcher, "m3"),
              (Entries{{u"new\\deep\\er\\x.txt", 2}, {u"new\\deep\\er\\y.txt", 2}}));

    // A folder renamed inside the tree is watched under its new name only.
    fs::rename(Native("new/deep"), Native("new/moved"));
    Append("new/moved/er/y.txt", "z");
    EXPECT_EQ(CollectThrough(watcher, "m4"),
              (Entries{{u"new\\deep", 2}, {u"new\\moved", 2}, {u"new\\moved\\er\\y.txt", 2}}));

    // Moved out of the tree it is removed, and no longer watched; moved in, added.
    const std::string outside = mFolder.NativePath() + "_outside";
    fs::remove_all(outside);
    fs::rename(Native("new/moved"), outside);
    Append(outside + "/er/y.txt", "z");
    fs::rename(outside, Native("back"));
    EXPECT_EQ(CollectThrough(watcher, "m5"), (Entries{{u"new\\moved", 1}, {u"back", 0}}));
    Append("back/er/y.txt", "z");
    EXPECT_EQ(CollectThrough(watcher, "m6"), (Entries{{u"back\\er\\y.txt", 2}}));
}

TEST_F(DirectoryWatcherTest, TopLevelOnlyIgnoresChangesInsideSubFolders)
{
    mFolder.MakeFolder("old");
    DirectoryWatcher watcher;
    watcher.Start(mFolder.DrivePath(), true);
    // A second start changes nothing, not even the top-level flag.
    watcher.Start(mFolder.DrivePath(), false);

    std::ofstream(Native("old/f.txt")).close();
    fs::create_directory(Native("sub"));
    std::ofstream(Native("sub/g.txt")).close();
    std::ofstream(Native("top.txt")).close();
    EXPECT_EQ(CollectThrough(watcher, "m1"), (Entries{{u"sub", 0}, {u"top.txt", 0}}));
}

TEST_F(DirectoryWatcherTest, MissingFolderLeavesTheWatcherIdle)
{
    DirectoryWatcher watcher;
    watcher.Start(mFolder.DrivePath() + u"\\missing", false);
    EXPECT_FALSE(watcher.IsWatching());
    watcher.Start(u"NOSUCHDRIVE:x", false);
    EXPECT_FALSE(watcher.IsWatching());

    DefaultMan<FileChange> list;
    FileChange* kept = list.AddNew();
    kept->path = u"kept";
    kept->action = 1;
    watcher.TakeChanges(list);
    ASSERT_EQ(list.count, 1);
    EXPECT_EQ(list.data[0]->path, u"kept");
    watcher.Stop();
}

TEST_F(DirectoryWatcherTest, StopReturnsAtOnceAndARestartStartsAfresh)
{
    DirectoryWatcher watcher;
    watcher.Start(mFolder.DrivePath(), false);
    ASSERT_TRUE(watcher.IsWatching());
    std::ofstream(Native("before.txt")).close();
    // The thread is blocked in a read of a folder that no longer changes.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    auto stopped = std::async(std::launch::async, [&] { watcher.Stop(); });
    ASSERT_EQ(stopped.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "Stop did not wake the thread";
    EXPECT_FALSE(watcher.IsWatching());

    std::ofstream(Native("while_stopped.txt")).close();
    DefaultMan<FileChange> list;
    watcher.TakeChanges(list);
    EXPECT_EQ(list.count, 0);

    watcher.Start(mFolder.DrivePath(), false);
    ASSERT_TRUE(watcher.IsWatching());
    std::ofstream(Native("after.txt")).close();
    EXPECT_EQ(CollectThrough(watcher, "m1"), (Entries{{u"after.txt", 0}}));
}

// Once the watcher says it has settled, what was done before is recorded:
// the loading thread takes the changes a load made right then, with no fixed wait.
TEST_F(DirectoryWatcherTest, SettledMeansEveryEarlierChangeIsRecorded)
{
    DirectoryWatcher watcher;
    EXPECT_TRUE(watcher.IsSettled()) << "an idle watcher has nothing to wait for";
    watcher.Start(mFolder.DrivePath(), false);
    ASSERT_TRUE(watcher.IsWatching());
    fs::create_directories(Native("sub"));
    for (int round = 0; round < 40; ++round)
    {
        const std::string name = "f" + std::to_string(round) + ".txt";
        const std::string inner = "sub/g" + std::to_string(round) + ".txt";
        std::ofstream(Native(name)).close();
        Append(inner, "x");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!watcher.IsSettled() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        ASSERT_TRUE(watcher.IsSettled()) << round;
        DefaultMan<FileChange> list;
        watcher.TakeChanges(list);
        std::vector<std::u16string> paths;
        for (int i = 0; i < list.count; ++i)
            paths.push_back(list.data[i]->path);
        const std::u16string wanted[] = {StringToWString(name), StringToWString("sub\\g" + std::to_string(round) + ".txt")};
        for (const std::u16string& path : wanted)
            EXPECT_NE(std::find(paths.begin(), paths.end(), path), paths.end()) << round << " " << WStringToString(path);
    }
    watcher.Stop();
    EXPECT_TRUE(watcher.IsSettled());
}
