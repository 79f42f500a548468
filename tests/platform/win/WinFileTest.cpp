#include "platform/win/WinFile.h"

#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace SLV;

namespace {

namespace fs = std::filesystem;

std::string ReadNative(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteNative(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

win::WriteStage gFailAt = win::WriteStage::Create;
int gFailWith = 0;
int FailOneStage(const std::u16string&, win::WriteStage stage) { return stage == gFailAt ? gFailWith : 0; }
// The process dies after the new bytes are written and synced, before the rename.
int DieBeforeRename(const std::u16string&, win::WriteStage stage)
{
    if (stage == win::WriteStage::Rename)
        raise(SIGKILL);
    return 0;
}

// A scratch folder under the system's temporary folder, removed again.
class WinFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mFolder = fs::temp_directory_path() / ("slv_winfile_" + std::to_string(getpid()) + "_" +
                                               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(mFolder);
        fs::create_directories(mFolder);
    }
    void TearDown() override
    {
        win::SetWriteFaultHookForTests(nullptr);
        std::error_code ec;
        fs::remove_all(mFolder, ec);
    }
    std::string Native(const std::string& name) const { return (mFolder / name).string(); }
    std::u16string Engine(const std::string& name) const { return win::EnginePath(Native(name)); }
    // Every name in the folder, sorted, so a leftover temporary file shows.
    std::string Listing() const
    {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(mFolder))
            names.insert(e.path().filename().string());
        std::string all;
        for (const std::string& n : names)
            all += n + ";";
        return all;
    }
    int Write(const std::string& name, const std::string& bytes)
    {
        return win::WriteFileAtomic(Engine(name), bytes.data(), bytes.size());
    }

    fs::path mFolder;
};

TEST_F(WinFileTest, FailedSaveLeavesThePreviousFileWhole)
{
    const std::string previous = "previous settings";
    const std::string next(100000, 'n');
    const struct
    {
        const char* name;
        win::WriteStage stage;
        int error;
    } cases[] = {
        {"cannot create (read-only folder)", win::WriteStage::Create, EROFS},
        {"disk full part-way", win::WriteStage::Write, ENOSPC},
        {"rename refused", win::WriteStage::Rename, EIO},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteNative(Native("settings.xml"), previous);
        chmod(Native("settings.xml").c_str(), 0640);
        gFailAt = c.stage;
        gFailWith = c.error;
        win::SetWriteFaultHookForTests(FailOneStage);
        EXPECT_EQ(Write("settings.xml", next), c.error);
        EXPECT_EQ(ReadNative(Native("settings.xml")), previous);
        EXPECT_EQ(Listing(), "settings.xml;");

        win::SetWriteFaultHookForTests(nullptr);
        EXPECT_EQ(Write("settings.xml", next), 0);
        EXPECT_EQ(ReadNative(Native("settings.xml")), next);
        EXPECT_EQ(Listing(), "settings.xml;");
        // The replaced file keeps its permissions.
        struct stat st{};
        ASSERT_EQ(stat(Native("settings.xml").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0640u);
    }
    EXPECT_NE(win::DescribeFileError(ENOSPC), "");
}

TEST_F(WinFileTest, KilledBeforeTheRenameLeavesThePreviousFileWhole)
{
    WriteNative(Native("config.slv"), "old bytes");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        win::SetWriteFaultHookForTests(DieBeforeRename);
        std::string next(5000, 'x');
        win::WriteFileAtomic(Engine("config.slv"), next.data(), next.size());
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(ReadNative(Native("config.slv")), "old bytes");

    // The next save still works, and clears the dead save's temporary file.
    EXPECT_EQ(Write("config.slv", "new bytes"), 0);
    EXPECT_EQ(ReadNative(Native("config.slv")), "new bytes");
    EXPECT_EQ(Listing(), "config.slv;");
}

// A copy is made as a save is: killed before its rename it leaves the old
// target whole, and a copy that may not replace keeps what is there.
TEST_F(WinFileTest, ACopyKilledHalfWayLeavesThePreviousTargetWhole)
{
    WriteNative(Native("scene.png"), std::string(200000, 's'));
    WriteNative(Native("backup.png"), "old backup");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        win::SetWriteFaultHookForTests(DieBeforeRename);
        win::CopyFile(Engine("scene.png"), Engine("backup.png"), false);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(ReadNative(Native("backup.png")), "old backup");

    EXPECT_FALSE(win::CopyFile(Engine("scene.png"), Engine("backup.png"), true));
    EXPECT_EQ(ReadNative(Native("backup.png")), "old backup");
    EXPECT_TRUE(win::CopyFile(Engine("scene.png"), Engine("backup.png"), false));
    EXPECT_EQ(ReadNative(Native("backup.png")), std::string(200000, 's'));
    EXPECT_TRUE(win::CopyFile(Engine("scene.png"), Engine("new.png"), true));
    EXPECT_EQ(ReadNative(Native("new.png")), std::string(200000, 's'));
    // The dead copy's temporary file went with the next one.
    EXPECT_EQ(Listing(), "backup.png;new.png;scene.png;");
}

// Only names of our exact pattern whose process is gone are removed; a
// running process's file and anything merely alike stay.
TEST_F(WinFileTest, StaleTemporaryFilesGoAtTheFolderNextWrite)
{
    pid_t dead = fork();
    ASSERT_GE(dead, 0);
    if (dead == 0)
        _exit(0);
    ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
    const std::string gone = std::to_string(dead);
    const struct
    {
        std::string name;
        bool ours;  // of our temporary files' pattern
        bool removed;
    } cases[] = {
        {".Scene.png.~" + gone + "-1", true, true},
        {".a.lua.~" + gone + "-12", true, true},
        {".Scene.png.~1-3", true, false},  // init is alive
        {".Scene.png.~" + std::to_string(getpid()) + "-9", true, false},
        {"Scene.png.~" + gone + "-1", false, false},
        {".Scene.png.~" + gone, false, false},
        {".Scene.png.~" + gone + "-1x", false, false},
        {".Scene.png~" + gone + "-1", false, false},
    };
    for (const auto& c : cases)
        WriteNative(Native(c.name), "left");
    fs::create_directory(Native(".dir.~" + gone + "-4"));
    EXPECT_EQ(Write("Scene.png", "saved"), 0);
    for (const auto& c : cases)
    {
        EXPECT_EQ(fs::exists(Native(c.name)), !c.removed) << c.name;
        EXPECT_EQ(win::IsTempFileName(c.name), c.ours) << c.name;
    }
    EXPECT_TRUE(fs::exists(Native(".dir.~" + gone + "-4")));
}

std::vector<std::string> gSynced;
int gFailSyncWith = 0;
int NoteSync(const std::u16string& path, win::WriteStage stage)
{
    if (stage != win::WriteStage::Sync)
        return 0;
    gSynced.push_back(win::NativePath(path));
    return gFailSyncWith;
}

// A flush that holds until the test lets it go (or ten seconds pass).
std::mutex gHoldMutex;
std::condition_variable gHoldChanged;
bool gHoldEntered = false;
bool gHoldReleased = false;
bool gHoldFinished = false;
int HoldSync(const std::u16string&, win::WriteStage stage)
{
    if (stage != win::WriteStage::Sync)
        return 0;
    std::unique_lock<std::mutex> lock(gHoldMutex);
    gHoldEntered = true;
    gHoldChanged.notify_all();
    gHoldChanged.wait_for(lock, std::chrono::seconds(10), [] { return gHoldReleased; });
    gHoldFinished = true;
    return 0;
}

// A folder's flush takes exactly the files written unsynced below it, each
// once: not a neighbour whose name merely starts alike, not a file written
// synced, not the same files again at the next flush.
TEST_F(WinFileTest, FolderFlushTakesTheUnsyncedFilesBelowItOnce)
{
    for (const char* folder : {"scene/Kelvan", "scene2", "other"})
        fs::create_directories(Native(folder));
    auto unsynced = [&](const std::string& name) {
        return win::WriteFileAtomic(Engine(name), name.data(), name.size(), false);
    };
    ASSERT_EQ(unsynced("scene/Halo.png"), 0);
    ASSERT_EQ(unsynced("scene/Kelvan/Head.png"), 0);
    ASSERT_EQ(unsynced("scene2/Planet.png"), 0);
    ASSERT_EQ(unsynced("other/Spark.png"), 0);
    ASSERT_EQ(unsynced("scene/Gone.png"), 0);
    ASSERT_EQ(Write("scene/Config.slv", "synced"), 0);
    fs::remove(Native("scene/Gone.png"));
    win::SetWriteFaultHookForTests(NoteSync);
    gFailSyncWith = 0;

    // Given as the scene loads give it: an engine path ending in a separator.
    gSynced.clear();
    win::SyncFolderFiles(Engine("scene") + u"\\");
    EXPECT_TRUE(win::WaitForFileFlushes());
    std::sort(gSynced.begin(), gSynced.end());
    EXPECT_EQ(gSynced, (std::vector<std::string>{Native("scene/Gone.png"), Native("scene/Halo.png"),
                                                 Native("scene/Kelvan/Head.png")}));
    EXPECT_EQ(ReadNative(Native("scene/Kelvan/Head.png")), "scene/Kelvan/Head.png");

    gSynced.clear();
    win::SyncFolderFiles(Engine("scene"));
    EXPECT_TRUE(win::WaitForFileFlushes());
    EXPECT_TRUE(gSynced.empty());

    // A flush that fails says so, once.
    gFailSyncWith = EIO;
    win::SyncFolderFiles(Engine("scene2"));
    EXPECT_FALSE(win::WaitForFileFlushes());
    gFailSyncWith = 0;
    EXPECT_TRUE(win::WaitForFileFlushes());
    EXPECT_EQ(gSynced, std::vector<std::string>{Native("scene2/Planet.png")});

    gSynced.clear();
    win::SyncFolderFiles(win::EnginePath(mFolder.string()));
    win::SyncFolderFiles(u"");
    EXPECT_TRUE(win::WaitForFileFlushes());
    EXPECT_EQ(gSynced, std::vector<std::string>{Native("other/Spark.png")});
}

// The writer hands its files over and goes on: a disk that is slow to flush
// never holds up the scene load that wrote them.
TEST_F(WinFileTest, FolderFlushNeverWaitsForTheDisk)
{
    gHoldEntered = gHoldReleased = gHoldFinished = false;
    const std::string bytes = "extracted";
    ASSERT_EQ(win::WriteFileAtomic(Engine("Shard.png"), bytes.data(), bytes.size(), false), 0);
    win::SetWriteFaultHookForTests(HoldSync);
    win::SyncFolderFiles(win::EnginePath(mFolder.string()));
    {
        std::unique_lock<std::mutex> lock(gHoldMutex);
        EXPECT_FALSE(gHoldFinished) << "the flush ran on the writer's thread";
        gHoldChanged.wait_for(lock, std::chrono::seconds(10), [] { return gHoldEntered; });
        EXPECT_TRUE(gHoldEntered);
        gHoldReleased = true;
        gHoldChanged.notify_all();
    }
    EXPECT_TRUE(win::WaitForFileFlushes());
    EXPECT_TRUE(gHoldFinished);
    EXPECT_EQ(ReadNative(Native("Shard.png")), bytes);
}

TEST_F(WinFileTest, WritesNeverFollowALinkOrWaitOnAPipe)
{
    WriteNative(Native("elsewhere.txt"), "not yours");
    fs::create_symlink(Native("elsewhere.txt"), Native("log.txt"));
    ASSERT_EQ(mkfifo(Native("pipe").c_str(), 0644), 0);
    fs::create_directories(Native("folder"));
    fs::create_directories(Native("real"));
    fs::create_directory_symlink(Native("real"), Native("linked"));

    const struct
    {
        const char* name;
        int expected;
    } cases[] = {
        {"log.txt", win::ErrorLinkedName},
        {"pipe", win::ErrorNotRegularFile},
        {"folder", win::ErrorNotRegularFile},
        {"linked/inside.txt", 0},  // a folder linked in on purpose still works
    };
    auto start = std::chrono::steady_clock::now();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Write(c.name, "text"), c.expected);
        EXPECT_EQ(win::AppendToFile(Engine(c.name), "more"), c.expected == 0 ? 0 : c.expected);
        int error = 0;
        FILE* f = win::OpenFile(Engine(c.name), "wb", &error);
        EXPECT_EQ(f != nullptr, c.expected == 0);
        EXPECT_EQ(error, c.expected);
        if (f)
            std::fclose(f);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(ReadNative(Native("elsewhere.txt")), "not yours");
    EXPECT_TRUE(fs::is_symlink(Native("log.txt")));
    EXPECT_TRUE(fs::is_fifo(Native("pipe")));

    // Reads follow links; a pipe is refused at once instead of waited on.
    int error = 0;
    FILE* f = win::OpenFile(Engine("log.txt"), "rb", &error);
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_EQ(win::OpenFile(Engine("pipe"), "rb", &error), nullptr);
    EXPECT_EQ(error, win::ErrorNotRegularFile);
    std::string content;
    EXPECT_FALSE(win::ReadWholeFile(Engine("pipe"), content));
}

TEST_F(WinFileTest, AppendAddsToTheEndAndNeverCreates)
{
    EXPECT_EQ(win::AppendToFile(Engine("missing.log"), "line\n"), ENOENT);
    EXPECT_FALSE(fs::exists(Native("missing.log")));
    WriteNative(Native("game.log"), "header\n");
    EXPECT_EQ(win::AppendToFile(Engine("game.log"), "one\n"), 0);
    EXPECT_EQ(win::AppendToFile(Engine("game.log"), "two\n"), 0);
    EXPECT_EQ(ReadNative(Native("game.log")), "header\none\ntwo\n");
}

TEST_F(WinFileTest, PrivateFolderIsOursAndClosed)
{
    auto mode = [](const std::string& path) {
        struct stat st{};
        return lstat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 01000u;
    };
    EXPECT_EQ(win::CreatePrivateFolder(Engine("fresh")), 0);
    EXPECT_EQ(mode(Native("fresh")), 0700u);

    fs::create_directories(Native("open"));
    chmod(Native("open").c_str(), 0777);
    EXPECT_EQ(win::CreatePrivateFolder(Engine("open")), 0);
    EXPECT_EQ(mode(Native("open")), 0700u);

    // Made or linked first by someone else: refused, and left as it was.
    fs::create_directories(Native("target"));
    chmod(Native("target").c_str(), 0755);
    fs::create_directory_symlink(Native("target"), Native("planted link"));
    EXPECT_NE(win::CreatePrivateFolder(Engine("planted link")), 0);
    EXPECT_EQ(mode(Native("target")), 0755u);
    WriteNative(Native("a file"), "x");
    EXPECT_NE(win::CreatePrivateFolder(Engine("a file")), 0);
    if (geteuid() == 0)
    {
        fs::create_directories(Native("foreign"));
        ASSERT_EQ(chown(Native("foreign").c_str(), 12345, 12345), 0);
        EXPECT_EQ(win::CreatePrivateFolder(Engine("foreign")), EACCES);
    }
}

TEST_F(WinFileTest, ANulAnywhereIsRefusedByEveryCall)
{
    WriteNative(Native("real.lua"), "script");
    fs::create_directories(Native("dir"));
    const std::u16string cut = Engine("real.lua") + std::u16string(1, u'\0') + u".png";
    const std::u16string folderCut = Engine("dir") + std::u16string(1, u'\0') + u"x";
    int error = 0;
    EXPECT_EQ(win::OpenFile(cut, "rb", &error), nullptr);
    EXPECT_EQ(error, win::ErrorBadPath);
    EXPECT_EQ(win::OpenFile(cut, "wb"), nullptr);
    EXPECT_EQ(win::WriteFileAtomic(cut, "x", 1), win::ErrorBadPath);
    EXPECT_EQ(win::AppendToFile(cut, "x"), win::ErrorBadPath);
    std::string content;
    EXPECT_FALSE(win::ReadWholeFile(cut, content));
    EXPECT_FALSE(win::WriteWholeFile(cut, "x"));
    EXPECT_EQ(win::GetPathKind(cut), win::PathKind::None);
    EXPECT_FALSE(win::DeleteFile(cut));
    EXPECT_FALSE(win::CopyFile(cut, Engine("copy"), false));
    EXPECT_FALSE(win::CopyFile(Engine("real.lua"), cut, false));
    EXPECT_FALSE(win::MoveFile(cut, Engine("moved")));
    EXPECT_FALSE(win::MoveFile(Engine("real.lua"), cut));
    EXPECT_FALSE(win::CreateDirectory(folderCut));
    EXPECT_FALSE(win::RemoveDirectory(folderCut));
    EXPECT_NE(win::CreatePrivateFolder(folderCut), 0);
    std::vector<win::DirectoryEntry> entries;
    EXPECT_FALSE(win::ListDirectory(folderCut, entries));
    EXPECT_FALSE(win::MatchesPattern(u"real.lua", u"*.lua" + std::u16string(1, u'\0') + u".png"));
    EXPECT_EQ(ReadNative(Native("real.lua")), "script");
    EXPECT_EQ(Listing(), "dir;real.lua;");
}

}  // namespace

namespace {

// Without a home folder or an account entry the per-user folder is a private
// folder of ours below the temporary folder; one planted there first by
// someone else is refused. Needs an account without entry: root switches to one.
// Libraries list folders and files as a designer reads them: by name, letter case aside.
TEST_F(WinFileTest, AFolderIsListedByNameWhateverTheCase)
{
    for (const char* name : {"delta.png", "Bravo.png", "alpha.png", "charlie.png", "Alpha.png", "b10.png", "b2.png"})
        WriteNative(Native(name), "x");
    fs::create_directories(Native("Echo"));
    fs::create_directories(Native("beta"));
    std::vector<win::DirectoryEntry> entries;
    ASSERT_TRUE(win::ListDirectory(Engine(""), entries));
    std::string order;
    for (const win::DirectoryEntry& e : entries)
        order += win::Utf16ToUtf8(e.name) + (e.isFolder ? "/" : "") + ";";
    EXPECT_EQ(order, "Alpha.png;alpha.png;b10.png;b2.png;beta/;Bravo.png;charlie.png;delta.png;Echo/;");
}

TEST_F(WinFileTest, HomelessUserGetsAPrivateFolderOrNone)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs to switch to a user without an account entry";
    const uid_t homeless = 54321;
    chmod(mFolder.c_str(), 01777);
    // 0: the private folder; 1: refused with a reason; anything else: wrong.
    auto runAs = [&]() {
        pid_t child = fork();
        if (child == 0)
        {
            unsetenv("XDG_DATA_HOME");
            unsetenv("HOME");
            setenv("TMPDIR", mFolder.c_str(), 1);
            if (setgid(homeless) != 0 || setuid(homeless) != 0)
                _exit(9);
            std::string problem;
            std::u16string folder = win::GetLocalAppDataFolder(&problem);
            if (folder.empty())
                _exit(problem.find("Velmora-54321") != std::string::npos ? 1 : 8);
            struct stat st{};
            bool good = folder == win::EnginePath(mFolder.string() + "/Velmora-54321") &&
                        lstat(win::NativePath(folder).c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
                        st.st_uid == homeless && (st.st_mode & 0777) == 0700;
            _exit(good ? 0 : 7);
        }
        int status = -1;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(runAs(), 0);
    EXPECT_EQ(runAs(), 0);  // found again on the next start
    fs::remove_all(Native("Velmora-54321"));
    fs::create_directories(Native("Velmora-54321"));
    chmod(Native("Velmora-54321").c_str(), 0777);
    EXPECT_EQ(runAs(), 1);  // made first by another user
    fs::remove_all(Native("Velmora-54321"));
    fs::create_directory_symlink(Native("elsewhere"), Native("Velmora-54321"));
    EXPECT_EQ(runAs(), 1);  // planted as a link
}

}  // namespace

namespace {

// A file's address for the desktop's file manager: only unreserved characters
// and slashes stay, so no comma splits the list it is sent in and no quote or
// percent sign reads as anything but itself.
TEST(WinShell, AFileUriEscapesAllButTheUnreservedCharacters)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/data/Scenes/Moon.png", "file:///data/Scenes/Moon.png"},
        {"/a b/c,d.png", "file:///a%20b/c%2Cd.png"},
        {"/M\xC3\xBCnze~_-.x", "file:///M%C3%BCnze~_-.x"},
        {"/x%y'\"$(z)`;|&", "file:///x%25y%27%22%24%28z%29%60%3B%7C%26"},
        {"/new\nline", "file:///new%0Aline"},
    };
    for (const auto& [native, uri] : cases)
        EXPECT_EQ(win::FileUri(native), uri) << native;
}

}  // namespace
