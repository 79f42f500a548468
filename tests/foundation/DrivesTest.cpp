/*
 * Checks how drive paths such as DATA:, USER: and CACHE: become full paths, and the file, folder,
 * listing and shell functions that take them. Most tests lay out files natively in a
 * TempDataFolder, act on them through engine paths, and read the outcome back natively, so a
 * result does not rest on the function being tested. Tests about reported errors keep a local
 * SLVLogger alive and look at its error count or the last error text. The drive table is built on
 * first use and shared by the whole process.
 */
#include "Fixtures.h"

#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/StringArray.h"
#include "foundation/Strings.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace SLV {
namespace {

namespace fs = std::filesystem;
using test::TempDataFolder;

// A file that cannot be opened reads as an empty string, so a missing file and an empty one look
// the same here.
std::string ReadNative(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Takes just the first count strings. The set makes the comparison independent of listing order
// but also merges duplicates, so tests check the count separately where it matters.
std::set<std::u16string> Entries(const WStringArray& list)
{
    return std::set<std::u16string>(list.strings.begin(), list.strings.begin() + list.count);
}

TEST(Drives, Resolution)
{
    // The executable folder comes without a trailing backslash, while a drive root has one; that
    // is why "DATA:" alone resolves to a path ending in a backslash.
    std::u16string data = GetExecutableFolder() + u"\\";
    // XDG_DATA_HOME has to be set in the environment of the test run, as the USER and CACHE
    // folders are expected below it.
    std::u16string user = win::EnginePath(std::getenv("XDG_DATA_HOME")) + u"\\Velmora\\Glebora Kelvans\\";
    // A path without a colon belongs to DATA. Only the first colon ends the drive name, so
    // "DATA:a:b" keeps "a:b". Drive names are case-sensitive, and an unknown or empty one gives an
    // empty result.
    struct Case
    {
        const char16_t* path;
        std::u16string full;
    } cases[] = {
        {u"DATA:Scenes\\Fragments", data + u"Scenes\\Fragments"},
        {u"Scenes\\Fragments", data + u"Scenes\\Fragments"},
        {u"DATA:", data},
        {u"USER:config.xml", user + u"config.xml"},
        {u"CACHE:thumb.png", user + u"Cache\\thumb.png"},
        {u"DATA:a\\..\\b", data + u"a\\..\\b"},  // stays inside the drive
        {u"DATA:a:b", data + u"a:b"},
        {u"data:Scenes", u""},
        {u"User:x", u""},
        {u"TEMP:x", u""},
        {u":x", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolvePath(c.path), c.full) << WStringToString(c.path);

    EXPECT_EQ(GetExecutableFolderA(), WStringToString(GetExecutableFolder()));
    EXPECT_NE(GetExecutableFolder().back(), u'\\');
    // The per-user folders are made when the table is built.
    EXPECT_TRUE(FolderExists(u"USER:"));
    EXPECT_TRUE(FolderExists(u"CACHE:"));
}

// Run alone (as ctest does) this is the first use: the table must be whole
// for every thread that resolves while it is being built.
TEST(Drives, FirstResolutionFromManyThreads)
{
    std::vector<std::thread> threads;
    // Sized before any thread starts: each thread writes its own element, and the storage never
    // moves under them.
    std::vector<std::u16string> results(8);
    for (size_t t = 0; t < results.size(); ++t)
        threads.emplace_back([&results, t] { results[t] = ResolvePath(t % 2 ? u"CACHE:x" : u"USER:x"); });
    for (std::thread& t : threads)
        t.join();
    for (size_t t = 0; t < results.size(); ++t)
        EXPECT_EQ(results[t], ResolvePath(t % 2 ? u"CACHE:x" : u"USER:x"));
    // Two empty strings would also compare equal above, so one result is checked for content.
    EXPECT_FALSE(results[0].empty());
}

TEST(Drives, PathsClimbingOutAreRefusedAndNeverOpened)
{
    // A file just outside the DATA folder (the test program's folder).
    std::string outside = win::NativePath(GetExecutableFolder()) + "/../slv_outside_" + std::to_string(getpid());
    // The target really exists with known text, so a false below cannot be put down to a missing
    // file when the path is read.
    std::ofstream(outside) << "keep me";
    // The process id keeps test programs running side by side from sharing this file.
    std::u16string name = u"slv_outside_" + win::Utf8ToUtf16(std::to_string(getpid()));
    // Depth is what counts, not the mere presence of "..": "DATA:x\..\..\" goes down one and up
    // two, ending one above the root. Both kinds of slash separate parts, and "." adds no depth.
    for (std::u16string path : {u"DATA:..\\" + name, u"..\\" + name, u"DATA:x\\..\\..\\" + name,
                                u"DATA:x/../../" + name, u"CACHE:..\\..\\" + name, u"DATA:.\\..\\" + name})
    {
        SCOPED_TRACE(WStringToString(path));
        EXPECT_EQ(ResolvePath(path), u"");
        EXPECT_FALSE(FileExists(path));
        EXPECT_FALSE(DeleteFilePath(path));
        EXPECT_FALSE(CopyFilePath(path, u"DATA:stolen", false));
        EXPECT_FALSE(CopyFilePath(u"DATA:" + name, path, false));
        // An existing file equals itself by path text alone, so false here comes from the refusal.
        EXPECT_FALSE(FilesAreEqual(path, path));
    }
    EXPECT_EQ(ReadNative(outside), "keep me");
    EXPECT_FALSE(fs::exists(win::NativePath(ResolvePath(u"DATA:stolen"))));
    fs::remove(outside);
}

TEST(Drives, RefusalIsReportedOncePerPath)
{
    SLVLogger logger;
    EXPECT_EQ(ResolvePath(u"DATA:..\\x"), u"");
    EXPECT_EQ(SLVLogger::GetLastError(), "Path leaves its drive: DATA:..\\x");
    // A script or file asking again every frame is not said again; another path is.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(ResolvePath(u"DATA:..\\x"), u"");
    // 101 requests for the same path make one error; the next, different path makes the second.
    EXPECT_EQ(logger.errors.count, 1);
    EXPECT_EQ(ResolvePath(u"DATA:..\\y"), u"");
    EXPECT_EQ(logger.errors.count, 2);
    EXPECT_EQ(SLVLogger::GetLastError(), "Path leaves its drive: DATA:..\\y");
}

TEST(Drives, FileAndFolderOperations)
{
    TempDataFolder tmp;
    const std::u16string& dir = tmp.DrivePath();
    tmp.WriteFile("a.txt", "alpha");

    EXPECT_TRUE(FileExists(dir + u"\\a.txt"));
    EXPECT_FALSE(FileExists(dir + u"\\missing.txt"));
    EXPECT_FALSE(FileExists(dir));  // a folder is not a file
    EXPECT_TRUE(FolderExists(dir));
    EXPECT_FALSE(FolderExists(dir + u"\\a.txt"));
    EXPECT_FALSE(FileExists(dir + u"\\A.TXT"));  // names keep their case here

    EXPECT_TRUE(CreateFolder(dir + u"\\one"));
    EXPECT_TRUE(CreateFolder(dir + u"\\one"));       // already there
    EXPECT_FALSE(CreateFolder(dir + u"\\a.txt"));    // a file holds the name
    EXPECT_FALSE(CreateFolder(dir + u"\\no\\deep"));  // one level only
    // Makes every missing level below the base, unlike CreateFolder. An empty relative path
    // succeeds with nothing to make, and a file in the way fails.
    EXPECT_TRUE(CreateFolders(dir, u"two\\three\\four"));
    EXPECT_TRUE(FolderExists(dir + u"\\two\\three\\four"));
    EXPECT_TRUE(CreateFolders(dir, u""));
    EXPECT_FALSE(CreateFolders(dir, u"a.txt\\below"));

    EXPECT_FALSE(RemoveFolder(dir + u"\\two"));  // not empty
    EXPECT_TRUE(RemoveFolder(dir + u"\\two\\three\\four"));
    EXPECT_FALSE(FolderExists(dir + u"\\two\\three\\four"));

    // With true as the last argument an existing target is kept and the call fails; with false it
    // is replaced. This first copy passes because b.txt does not exist yet.
    EXPECT_TRUE(CopyFilePath(dir + u"\\a.txt", dir + u"\\b.txt", true));
    EXPECT_EQ(ReadNative(tmp.NativePath() + "/b.txt"), "alpha");
    tmp.WriteFile("c.txt", "gamma");
    EXPECT_FALSE(CopyFilePath(dir + u"\\c.txt", dir + u"\\b.txt", true));
    EXPECT_EQ(ReadNative(tmp.NativePath() + "/b.txt"), "alpha");
    EXPECT_TRUE(CopyFilePath(dir + u"\\c.txt", dir + u"\\b.txt", false));
    EXPECT_EQ(ReadNative(tmp.NativePath() + "/b.txt"), "gamma");
    // Opening the target for writing first would empty the source, so the text is checked
    // afterwards as well.
    EXPECT_FALSE(CopyFilePath(dir + u"\\a.txt", dir + u"\\a.txt", false));  // onto itself
    EXPECT_EQ(ReadNative(tmp.NativePath() + "/a.txt"), "alpha");
    EXPECT_FALSE(CopyFilePath(dir + u"\\one", dir + u"\\d.txt", false));

    EXPECT_FALSE(MoveFilePath(dir + u"\\a.txt", dir + u"\\b.txt"));  // never replaces
    EXPECT_TRUE(MoveFilePath(dir + u"\\a.txt", dir + u"\\one\\moved.txt"));
    EXPECT_FALSE(FileExists(dir + u"\\a.txt"));
    EXPECT_EQ(ReadNative(tmp.NativePath() + "/one/moved.txt"), "alpha");

    EXPECT_FALSE(DeleteFilePath(dir + u"\\one"));  // not a folder
    EXPECT_TRUE(FolderExists(dir + u"\\one"));
    EXPECT_TRUE(DeleteFilePath(dir + u"\\b.txt"));
    EXPECT_FALSE(DeleteFilePath(dir + u"\\b.txt"));

    // An unknown drive and an empty path both count as no file, without any special handling by
    // the caller.
    for (const char16_t* bad : {u"NOPE:x", u""})
    {
        EXPECT_FALSE(FileExists(bad));
        EXPECT_FALSE(DeleteFilePath(bad));
    }
    // A NUL would cut the real name short; such a name is no file at all.
    EXPECT_FALSE(FileExists(dir + u"\\c.txt" + char16_t(0) + u"x"));
}

TEST(Drives, FilesAreEqual)
{
    TempDataFolder tmp;
    const std::u16string& dir = tmp.DrivePath();
    // Exactly two runs of 65536 bytes. The unequal copy differs in its very last byte, so a
    // comparison that stops early would call it equal; the "tail" files add a short remainder of
    // four bytes.
    std::string big(65536 * 2, 'x');
    std::string bigOther = big;
    bigOther.back() = 'y';
    tmp.WriteFile("big1", big);
    tmp.WriteFile("big2", big);
    tmp.WriteFile("big3", bigOther);
    tmp.WriteFile("odd1", big + "tail");
    tmp.WriteFile("odd2", big + "tail");
    tmp.WriteFile("short", "x");
    tmp.WriteFile("empty1", "");
    tmp.WriteFile("empty2", "");
    // Two different empty files are not equal, yet an empty file equals itself because the path
    // text matches. That shortcut still needs the file to exist, as the last case shows.
    struct Case
    {
        const char16_t* a;
        const char16_t* b;
        bool equal;
    } cases[] = {
        {u"big1", u"big2", true},  // a whole number of blocks
        {u"odd1", u"odd2", true},
        {u"big1", u"big3", false},
        {u"big1", u"short", false},
        {u"empty1", u"empty2", false},
        {u"empty1", u"empty1", true},  // the same path text
        {u"big1", u"missing", false},
        {u"missing", u"missing", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilesAreEqual(dir + u"\\" + c.a, dir + u"\\" + c.b), c.equal)
            << WStringToString(c.a) << " " << WStringToString(c.b);
}

TEST(Drives, FileEqualsArchive)
{
    SLVLogger logger;
    TempDataFolder tmp;
    const std::u16string& dir = tmp.DrivePath();
    // 131073 bytes: two runs of 65535 and three more. The pattern repeats every 256 bytes, and
    // 65535 is not a multiple of that, so a run compared at the wrong place would not match.
    std::string bytes(65535 * 2 + 3, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    File archive;
    archive.SaveBytes(bytes.data(), int(bytes.size()));
    // Left away from the start on purpose: the comparison has to rewind the archive itself.
    archive.Seek(100);

    std::string changed = bytes;
    // Flips one bit of the last byte, so the length still matches and only a full read finds the
    // difference.
    changed.back() ^= 1;
    tmp.WriteFile("same", bytes);
    tmp.WriteFile("changed", changed);
    tmp.WriteFile("longer", bytes + "x");
    struct Case
    {
        const char16_t* name;
        bool equal;
    } cases[] = {{u"same", true}, {u"changed", false}, {u"longer", false}, {u"missing", false}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(FileEqualsArchive(dir + u"\\" + c.name, &archive), c.equal) << WStringToString(c.name);
        // Where the lengths match and the bytes get compared, the archive ends up at position 0
        // whatever the result. The position is not checked for the other two cases.
        if (c.equal || std::u16string(c.name) == u"changed")
        {
            EXPECT_EQ(archive.GetPosition(), 0);
        }
    }
    EXPECT_FALSE(FileEqualsArchive(dir + u"\\same", nullptr));

    File empty;
    tmp.WriteFile("empty", "");
    // An archive without bytes equals an empty file, although FilesAreEqual treats two separate
    // empty files as different.
    EXPECT_TRUE(FileEqualsArchive(dir + u"\\empty", &empty));
    EXPECT_FALSE(FileEqualsArchive(dir + u"\\same", &empty));
}

TEST(Drives, CreateRandomFolder)
{
    TempDataFolder tmp;
    // Neither level exists yet, so the call has to make the base as well as the random folder in
    // it.
    std::u16string base = tmp.DrivePath() + u"\\made\\here";
    std::set<std::u16string> names;
    for (int i = 0; i < 5; ++i)
    {
        std::u16string name = CreateRandomFolder(base);
        // The result is the bare five-letter name, not a path; callers join it to the base
        // themselves.
        ASSERT_EQ(name.size(), 5u);
        EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](char16_t c) { return c >= u'a' && c <= u'z'; }));
        EXPECT_TRUE(FolderExists(base + u"\\" + name));
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 5u);

    tmp.WriteFile("blocked", "a file where the base should go");
    // A file blocks the base, and the failure shows as an empty name.
    EXPECT_EQ(CreateRandomFolder(tmp.DrivePath() + u"\\blocked\\x"), u"");
}

TEST(Drives, Listings)
{
    TempDataFolder tmp;
    const std::u16string& dir = tmp.DrivePath();
    tmp.WriteFile("a.png", "1");
    tmp.WriteFile("B.PNG", "2");
    tmp.WriteFile("c.pngx", "3");
    tmp.WriteFile("[x].png", "4");
    tmp.WriteFile("noext", "5");
    tmp.MakeFolder("folder.png");
    tmp.MakeFolder("sub1");
    tmp.MakeFolder("sub2");
    // A link back up must not be listed as a folder: a scan would never end.
    fs::create_directory_symlink(tmp.NativePath(), tmp.NativePath() + "/loop");
    // A pipe whose name fits the pattern: it is no regular file, so the listings must leave it
    // out.
    mkfifo((tmp.NativePath() + "/pipe.png").c_str(), 0644);

    WStringArray files;
    ListFiles(false, dir, u"*.png", u"", files);
    // Matching ignores case and covers the whole name, which drops c.pngx. Brackets in a name are
    // ordinary characters.
    EXPECT_EQ(Entries(files), (std::set<std::u16string>{u"a.png", u"B.PNG", u"[x].png"}));
    files.Clear();
    // "?" stands for exactly one character, so "[x].png" with three before the dot drops out. A
    // trailing backslash on the folder is accepted, and the prefix is joined to each name with a
    // backslash.
    ListFiles(false, dir + u"\\", u"?.PnG", u"pre", files);
    EXPECT_EQ(Entries(files), (std::set<std::u16string>{u"pre\\a.png", u"pre\\B.PNG"}));
    files.Clear();
    ListFiles(false, dir, u"*.*", u"", files);
    EXPECT_EQ(files.count, 5);  // "*.*" also takes names without a dot
    // True says the folder is already a full path rather than a drive path. Results are appended
    // to the list, so one match takes the count from 5 to 6.
    ListFiles(true, win::EnginePath(tmp.NativePath()), u"noext", u"", files);
    EXPECT_EQ(files.count, 6);
    // An empty path or a missing folder adds nothing and keeps what the list already holds.
    ListFiles(false, u"", u"*", u"", files);
    ListFiles(false, dir + u"\\missing", u"*", u"", files);
    EXPECT_EQ(files.count, 6);

    WStringArray folders;
    // With -1 the names go at the end. The return value is the number of folders found; the link
    // is not among them.
    EXPECT_EQ(ListSubfolders(false, dir, folders, -1), 3);
    EXPECT_EQ(Entries(folders), (std::set<std::u16string>{u"folder.png", u"sub1", u"sub2"}));
    EXPECT_EQ(ListSubfolders(false, u"", folders, -1), 0);

    WStringArray list;
    list.Add(u"first");
    list.Add(u"last");
    // Position 1 puts the three names between the two existing entries, giving five.
    EXPECT_EQ(ListSubfolders(false, dir, list, 1), 3);
    ASSERT_EQ(list.count, 5);
    EXPECT_EQ(list.strings[0], u"first");
    EXPECT_EQ(list.strings[4], u"last");
    // Past the count nothing is stored, but every folder is counted.
    EXPECT_EQ(ListSubfolders(true, win::EnginePath(tmp.NativePath()), list, 9), 3);
    EXPECT_EQ(list.count, 5);
}

TEST(Drives, ANulAnywhereIsRefusedByEveryOperation)
{
    SLVLogger logger;
    TempDataFolder tmp;
    const std::u16string& dir = tmp.DrivePath();
    tmp.WriteFile("real.lua", "script");
    tmp.MakeFolder("sub");
    // Built by count, because a literal read through a char pointer would end at the NUL.
    const std::u16string nul(1, u'\0');
    // Cut at the NUL, this would name the real script, so a call that succeeds has used the
    // shortened path.
    const std::u16string file = dir + u"\\real.lua" + nul + u".png";
    // Cut at the NUL this is a free name that could be created; taken whole, it climbs out of the
    // folder.
    const std::u16string climb = dir + u"\\new" + nul + u"..\\..\\evil";
    const std::u16string folder = dir + u"\\sub" + nul + u"x";
    File archive;
    archive.SaveString("x");
    // Each call returns true if the operation got anywhere, so the loop can expect false from all
    // of them.
    const struct
    {
        const char* name;
        std::function<bool()> call;
    } cases[] = {
        {"resolve", [&] { return !ResolvePath(file).empty(); }},
        {"exists", [&] { return FileExists(file); }},
        {"folder exists", [&] { return FolderExists(folder); }},
        {"create folder", [&] { return CreateFolder(climb); }},
        {"create folders", [&] { return CreateFolders(dir, u"sub" + nul + u"x"); }},
        {"remove folder", [&] { return RemoveFolder(folder); }},
        {"delete", [&] { return DeleteFilePath(file); }},
        {"copy from", [&] { return CopyFilePath(file, dir + u"\\copy", false); }},
        {"copy to", [&] { return CopyFilePath(dir + u"\\real.lua", climb, false); }},
        {"move from", [&] { return MoveFilePath(file, dir + u"\\moved"); }},
        {"move to", [&] { return MoveFilePath(dir + u"\\real.lua", climb); }},
        {"equal", [&] { return FilesAreEqual(file, dir + u"\\real.lua"); }},
        {"equals archive", [&] { return FileEqualsArchive(file, &archive); }},
        {"list files", [&] {
             // The NUL sits in turn in a drive path, a full path and the pattern. Cut short, the
             // first two would find inside.txt and the third real.lua.
             WStringArray list;
             ListFiles(false, folder, u"*", u"", list);
             ListFiles(true, ResolvePath(dir + u"\\sub") + nul + u"x", u"*", u"", list);
             ListFiles(false, dir, u"*.lua" + nul + u".png", u"", list);
             return list.count > 0;
         }},
        {"list folders", [&] {
             WStringArray list;
             // The second path has nothing after its NUL, so even a trailing one must be refused;
             // cut short it would list "sub".
             return ListSubfolders(false, folder, list, -1) + ListSubfolders(true, ResolvePath(dir) + nul, list, -1) > 0;
         }},
    };
    // The calls run only in the loop below, so this file is in place when the listings look for
    // it.
    tmp.WriteFile("sub/inside.txt", "i");
    for (const auto& c : cases)
    {
        EXPECT_FALSE(c.call()) << c.name;
        EXPECT_EQ(ReadNative(tmp.NativePath() + "/real.lua"), "script") << c.name;
    }
    // rfind with position 0 tests for a prefix: it gives 0 only when the text starts with it.
    EXPECT_EQ(SLVLogger::GetLastError().rfind("Path holds a NUL character: ", 0), 0u) << SLVLogger::GetLastError();
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(tmp.NativePath()))
        names.insert(e.path().filename().string());
    // Neither "copy", "moved" nor "new" was made, and nothing was removed or renamed.
    EXPECT_EQ(names, (std::set<std::string>{"real.lua", "sub"}));
    EXPECT_FALSE(fs::exists(win::NativePath(GetExecutableFolder()) + "/evil"));
}

TEST(Drives, AFolderThatCannotBeMadeIsSaidOnce)
{
    SLVLogger logger;
    TempDataFolder tmp;
    tmp.WriteFile("file", "x");
    // The parent is a regular file, so making the folder has to fail each time.
    const std::u16string blocked = tmp.DrivePath() + u"\\file\\below";
    // Capturing starts before the first call, since the message is printed just once.
    testing::internal::CaptureStderr();
    int errors = logger.errors.count;
    EXPECT_FALSE(CreateFolder(blocked));
    EXPECT_FALSE(CreateFolder(blocked));
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(logger.errors.count, errors + 1);
    // The text is compared up to the opening bracket only; what follows it is left open.
    std::string expected = "Could not create folder " + WStringToString(ResolvePath(blocked)) + " (";
    EXPECT_EQ(SLVLogger::GetLastError().rfind(expected, 0), 0u) << SLVLogger::GetLastError();
    EXPECT_NE(said.find(expected), std::string::npos) << said;
}

TEST(Drives, OpenWithShellPassesThePathAsOneArgument)
{
    TempDataFolder tmp;
    // A stand-in desktop opener that records what it was given.
    std::string record = tmp.NativePath() + "/record";
    // The script writes its argument count and first argument to a ".part" file and then renames
    // it, so the wait below never sees a half-written record.
    tmp.WriteFile("bin/xdg-open", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" + record + ".part\"\nmv \"" + record +
                                      ".part\" \"" + record + "\"\n");
    fs::permissions(tmp.NativePath() + "/bin/xdg-open", fs::perms::owner_all);
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (tmp.NativePath() + "/bin:" + oldPath).c_str(), 1);

    // Through a shell, the space and semicolon would split this name, and the "$(...)" and
    // backquotes would run as commands.
    std::u16string target = win::EnginePath(tmp.NativePath()) + u"\\my file; $(touch pwned) `x`.png";
    bool started = OpenWithShell(target);
    // Restored before the assertion, which would leave the test early and keep the changed path
    // for later tests.
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(started);
    // The opener runs on its own after the call returns, so its record is awaited for up to 500
    // times 10 ms, about five seconds.
    for (int i = 0; i < 500 && !fs::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // "1|" shows that the whole name arrived as a single argument, unchanged.
    EXPECT_EQ(ReadNative(record), "1|" + win::NativePath(target));
    EXPECT_FALSE(fs::exists(tmp.NativePath() + "/pwned"));
    EXPECT_FALSE(fs::exists("pwned"));
}

}  // namespace
}  // namespace SLV
