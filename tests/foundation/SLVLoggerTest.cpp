/*
 * Covers the logger's three message rings, its table of statistics slots, the timing conversion
 * and the log files on disk. The static report functions write prefixed text to standard error and
 * put the bare text into the ring of the logger behind the global pointer. The log file bodies are
 * disabled tests, started by name through RunInPrivateCopy from the wrappers at the end, because
 * they delete and replace logs and one needs a process where no path has been resolved yet.
 */
#include "Fixtures.h"

#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/PerformanceTiming.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/ThreadPool.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace SLV {
namespace {

using test::LoggerTest;

TEST(SLVLoggerLife, GlobalPointerAndSafeWithoutLogger)
{
    // Also a precondition: a logger left alive by an earlier test would fail here.
    EXPECT_EQ(gSLVLogger, nullptr);
    SLVLogger::Error("nobody listens");  // must not crash
    EXPECT_EQ(SLVLogger::GetLastError(), "");
    {
        auto logger = std::make_unique<SLVLogger>();
        EXPECT_EQ(gSLVLogger, logger.get());
        // The index names the newest entry, so -1 stands for an empty ring.
        EXPECT_EQ(logger->errors.index, -1);
        EXPECT_EQ(logger->errors.count, 0);
    }
    EXPECT_EQ(gSLVLogger, nullptr);
}

// The performance log's spans in each timing mode, at a counter of 1 MHz.
TEST(PerformanceTiming, TicksBecomeTimesByTheMode)
{
    // The frequency is shared by the whole process, so it is kept here and put back at the end.
    const int64_t frequency = ClockFrequency;
    ClockFrequency = 1000000;
    struct Case
    {
        // At 1 MHz, mode 1 passes ticks through, negative ones included. Mode 2 gives a tenth,
        // 2500 to 250, and turns negative spans into 0. The other modes tried give 0.
        int32_t mode;
        int64_t ticks;
        int64_t time;
    };
    for (const Case& c : {Case{1, 2500, 2500}, Case{1, -40, -40}, Case{2, 2500, 250}, Case{2, -40, 0},
                          Case{0, 2500, 0}, Case{3, 2500, 0}})
    {
        gPerformanceTimingMode = c.mode;
        EXPECT_EQ(PerformanceTicksToTime(c.ticks), c.time) << "mode " << c.mode << ", " << c.ticks << " ticks";
    }
    gPerformanceTimingMode = 1;
    ClockFrequency = frequency;
}

using MessageRings = LoggerTest;

TEST_F(MessageRings, ErrorRingWrapsAfter1024)
{
    EXPECT_EQ(SLVLogger::GetLastError(), "");
    SLVLogger::Error("e1");
    EXPECT_EQ(mLogger->errors.index, 0);
    EXPECT_EQ(mLogger->errors.count, 1);
    for (int i = 2; i <= 1025; ++i)
        SLVLogger::Error("e" + IntToString(i));
    // Entry 1025 has overwritten e1 in slot 0, while the count stays at the capacity of 1024.
    EXPECT_EQ(mLogger->errors.index, 0);
    EXPECT_EQ(mLogger->errors.count, 1024);
    EXPECT_EQ(SLVLogger::GetLastError(), "e1025");
    EXPECT_EQ(mLogger->errors.entries[1023], "e1024");
    // The second-oldest message is untouched, so the wrap replaced a single entry.
    EXPECT_EQ(mLogger->errors.entries[1], "e2");
    EXPECT_EQ(mLogger->warnings.count, 0);
}

TEST_F(MessageRings, ErrorsFromPoolTasksAreAllKept)
{
    // Four tasks of 200 errors make 800, below the ring's 1024, so no entry may be lost to
    // wrapping.
    constexpr int Tasks = 4;
    constexpr int PerTask = 200;
    {
        // The inner block ends the pool's life before the counts are read; the checks rely on the
        // tasks being finished by then.
        ThreadPool pool(Tasks);
        for (int t = 0; t < Tasks; ++t)
            TaskNoArguments(pool, [t] {
                for (int i = 0; i < PerTask; ++i)
                {
                    SLVLogger::Error("task " + IntToString(t) + " error " + IntToString(i));
                    // This thread has just reported an error, so whichever thread wrote last, the
                    // text cannot be empty.
                    EXPECT_FALSE(SLVLogger::GetLastError().empty());
                }
            });
        // The main thread reports and reads at the same time.
        for (int i = 0; i < PerTask; ++i)
        {
            // Warnings have their own ring, so these must not add to the error count.
            SLVLogger::Warning("main " + IntToString(i));
            SLVLogger::GetLastError();
        }
    }
    // Has to hold before the next lines treat the first 800 entries as filled.
    ASSERT_EQ(mLogger->errors.count, Tasks * PerTask);
    ASSERT_EQ(mLogger->errors.index, Tasks * PerTask - 1);
    // A set merges equal texts, so a message stored twice in place of another would make it
    // smaller than 800.
    std::set<std::string> seen(mLogger->errors.entries, mLogger->errors.entries + Tasks * PerTask);
    EXPECT_EQ(seen.size(), size_t(Tasks * PerTask));
    for (int t = 0; t < Tasks; ++t)
        for (int i : {0, PerTask - 1})
            EXPECT_TRUE(seen.count("task " + IntToString(t) + " error " + IntToString(i)));
    EXPECT_EQ(mLogger->warnings.count, PerTask);
}

TEST_F(MessageRings, PrefixesGoToDebugOutputTextToItsRing)
{
    struct Case
    {
        void (*report)(const std::string&);
        const char* prefix;
        // Pointer to the logger's member that should receive the text, which lets one loop check
        // all three rings.
        MessageRing SLVLogger::*ring;
    } cases[] = {
        {&SLVLogger::Error, "SLV ERROR: ", &SLVLogger::errors},
        {&SLVLogger::Warning, "SLV WARNING: ", &SLVLogger::warnings},
        {&SLVLogger::Info, "SLV INFO: ", &SLVLogger::infos},
    };
    for (const Case& c : cases)
    {
        testing::internal::CaptureStderr();
        c.report("two\nlines");
        // The prefix and the final newline belong to standard error alone; the ring keeps the text
        // as it was passed.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(c.prefix) + "two\nlines\n");
        const MessageRing& ring = mLogger.get()->*c.ring;
        EXPECT_EQ(ring.count, 1);
        EXPECT_EQ(ring.entries[0], "two\nlines");
    }
    // The warning and the info reported after the error do not replace it as the last error.
    EXPECT_EQ(SLVLogger::GetLastError(), "two\nlines");

    testing::internal::CaptureStderr();
    SLVLogger::ErrorF("%s=%d", "count", 42);
    SLVLogger::InfoF("%05.1f", 2.25);
    // 2.25 is an exact tie and rounds to the even digit, 2.2; width 5 with zero fill makes it
    // 002.2.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "SLV ERROR: count=42\nSLV INFO: 002.2\n");
    EXPECT_EQ(SLVLogger::GetLastError(), "count=42");
    SLVLogger::ErrorF("%s", std::string(5000, 'z').c_str());
    // Formatted messages are cut to 1023 characters, here from 5000.
    EXPECT_EQ(SLVLogger::GetLastError().size(), 1023u);
}

class StatTable : public LoggerTest
{
protected:
    StatItem& Item(int slot) { return mLogger->items[slot]; }
    // A free slot set up with a kind for a formatting case.
    StatItem& Scratch(int32_t kind)
    {
        StatItem& item = Item(300);
        // Wipes the previous case's value bytes; the bool case that expects No relies on them
        // being zero.
        item.Clear();
        item.kind = kind;
        return item;
    }
};

TEST_F(StatTable, NamedSlotsKindsAndFlags)
{
    struct Case
    {
        // Statistics are addressed by slot number, so inserting an entry would shift the ones
        // after it. The numbered blocks are checked at their ends: 00 and 19 are at 76 and 95 for
        // timers, and at 96 and 115 for averages.
        int slot;
        const char* name;
        int32_t kind;
    } cases[] = {
        {0, "NULL ITEM!", StatNone},
        {1, "Picture resolution", StatIntPair},
        {4, "parallelism enabled", StatBool},
        {10, "Game update", StatTimer},
        {11, "Game update avg", StatAverageTimer},
        {25, "Load time", StatTimer},
        {26, "Lights", StatTimer},
        {75, "lua SLV avg", StatAverageTimer},
        {76, "00", StatTimer},
        {95, "19", StatTimer},
        {96, "00", StatAverageTimer},
        {115, "19", StatAverageTimer},
        {116, "assy lua update part perf log", StatTimer},
        {132, "pre-render part 3 avg", StatAverageTimer},
        {136, "Render flip buffer", StatTimer},
        {139, "Render thread", StatFloat},
        {162, "TOs", StatInt},
        {186, "All arrays memory allocated", StatInt},
        {188, "mouse position in window", StatIntPair},
        {189, "mouse position in game world", StatFloatPair},
        {190, "Walk length", StatFloat},
        {191, "", StatNone},
        {511, "", StatNone},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Item(c.slot).name, c.name) << c.slot;
        EXPECT_EQ(Item(c.slot).kind, c.kind) << c.slot;
    }
    // Gathers flags from the whole table, so a slot flagged by mistake fails as surely as one that
    // lost its flag.
    std::vector<int> reset;
    for (int slot = 0; slot < StatisticsItemCount; ++slot)
        if (Item(slot).resetEachFrame)
            reset.push_back(slot);
    EXPECT_EQ(reset, (std::vector<int>{181, 183, 184, 185}));
    EXPECT_GT(mLogger->frequency, 1);
}

TEST_F(StatTable, FormatStatValue)
{
    // Ticks are written as fractions of the counter frequency, so the expected texts do not depend
    // on the machine: f * 1234 / 100000 is 12.34 ms.
    const int64_t f = mLogger->frequency;
    struct TimerCase
    {
        int32_t kind;
        // Averages divide the ticks by the samples: 3 ms over 2 samples is 1.50 ms. With no
        // samples, or with negative ticks, the text is 0.00 ms.
        int64_t ticks, samples;
        const char* text;
    } timers[] = {
        {StatTimer, f / 1000, 1, "1.00 ms"},
        {StatTimer, 0, 0, "0.00 ms"},
        {StatTimer, f * 15 / 1000000, 1, "0.01 ms"},  // 1.5 hundredths truncate
        {StatTimer, f * 1234 / 100000, 1, "12.34 ms"},
        {StatTimer, f * 105 / 100000, 1, "1.05 ms"},
        {StatAverageTimer, f / 100, 0, "0.00 ms"},
        {StatAverageTimer, f * 3 / 1000, 2, "1.50 ms"},
        {StatAverageTimer, -5, 2, "0.00 ms"},
    };
    for (const TimerCase& c : timers)
    {
        StatItem& item = Scratch(c.kind);
        item.Timer().ticks = c.ticks;
        item.Timer().samples = c.samples;
        EXPECT_EQ(mLogger->FormatStatValue(300), c.text) << c.kind << " " << c.ticks;
    }

    Scratch(StatInt).Int() = -12345;
    EXPECT_EQ(mLogger->FormatStatValue(300), "-12345");
    Scratch(StatFloat).Float() = 2.5f;
    // The expected text comes from the same helper, so this pins its arguments: 2 for a single
    // float, 4 for each half of a pair.
    EXPECT_EQ(mLogger->FormatStatValue(300), FloatToString(2.5f, 2, true));
    // Any non-zero byte counts as true, not just 1.
    Scratch(StatBool).Byte() = 7;
    EXPECT_EQ(mLogger->FormatStatValue(300), "Yes");
    Scratch(StatBool);
    EXPECT_EQ(mLogger->FormatStatValue(300), "No");
    StatItem& pair = Scratch(StatIntPair);
    pair.Ints()[0] = 3;
    pair.Ints()[1] = -4;
    EXPECT_EQ(mLogger->FormatStatValue(300), "3,-4");
    StatItem& ratio = Scratch(StatIntRatio);
    ratio.Ints()[0] = 3;
    ratio.Ints()[1] = 4;
    EXPECT_EQ(mLogger->FormatStatValue(300), "3/4");
    StatItem& floats = Scratch(StatFloatPair);
    floats.Floats()[0] = 0.5f;
    floats.Floats()[1] = -1.25f;
    EXPECT_EQ(mLogger->FormatStatValue(300), FloatToString(0.5f, 4, true) + "," + FloatToString(-1.25f, 4, true));
    StatItem& bytes = Scratch(StatBytes4);
    bytes.value[0] = 1;
    bytes.value[1] = 0;
    bytes.value[2] = 255;
    bytes.value[3] = 128;
    EXPECT_EQ(mLogger->FormatStatValue(300), "1,0,255,128");
    // Only the kind changes, so the same stored bytes are now read as three instead of four.
    bytes.kind = StatBytes3;
    EXPECT_EQ(mLogger->FormatStatValue(300), "1,0,255");
    // Kind none yields a visible marker, whereas the unknown kinds 11 and -1 yield an empty text.
    Scratch(StatNone);
    EXPECT_EQ(mLogger->FormatStatValue(300), "#error");
    Scratch(11);
    EXPECT_EQ(mLogger->FormatStatValue(300), "");
    Scratch(-1);
    EXPECT_EQ(mLogger->FormatStatValue(300), "");
}

TEST_F(StatTable, LinesArePaddedToWidth)
{
    StatItem& item = Scratch(StatInt);
    item.name = "ten chars!";
    item.Int() = 12345;
    // Ten characters of name, two for the colon and space and five digits make 17, so 18 spaces
    // fill the width of 35.
    EXPECT_EQ(mLogger->FormatStatLine(300, 35), "ten chars!: " + std::string(18, ' ') + "12345");
    EXPECT_EQ(mLogger->FormatStatLine(300, 35).size(), 35u);
    // A width that is too small or negative drops the padding but never cuts the text.
    EXPECT_EQ(mLogger->FormatStatLine(300, 10), "ten chars!: 12345");
    EXPECT_EQ(mLogger->FormatStatLine(300, -4), "ten chars!: 12345");

    const int64_t f = mLogger->frequency;
    Item(10).Timer().ticks = f * 123 / 100000;
    Item(11).Timer().ticks = f * 220 / 100000;
    // 2.20 ms in total over two samples is the 1.10 ms shown after the tilde.
    Item(11).Timer().samples = 2;
    EXPECT_EQ(mLogger->FormatStatPairValue(10, 11), "1.23 ms ~ 1.10 ms  Game update");
    // Padded against the first value alone.
    EXPECT_EQ(mLogger->FormatStatPairLine(10, 11, 25), "Game update: " + std::string(5, ' ') + "1.23 ms ~ 1.10 ms");
    EXPECT_EQ(mLogger->FormatStatPairLine(10, 11, 0), "Game update: 1.23 ms ~ 1.10 ms");
}

TEST_F(StatTable, ResetFrameStatsClearsOnlyPerFrameSlots)
{
    // Mixes the four per-frame slots with neighbours that must keep their values.
    for (int slot : {181, 182, 183, 184, 185, 186, 16})
        Item(slot).Int() = 99;
    Item(183).Ints()[1] = 66;
    Item(183).Ints()[2] = 77;  // beyond the first 8 bytes: kept
    Item(10).Timer() = {1, 2, 3, 4};
    mLogger->ResetFrameStats();
    for (int slot : {181, 183, 184, 185})
        EXPECT_EQ(Item(slot).Int(), 0) << slot;
    // Resetting this slot clears 8 bytes, which are its first two integers.
    EXPECT_EQ(Item(183).Ints()[1], 0);
    EXPECT_EQ(Item(183).Ints()[2], 77);
    EXPECT_EQ(Item(182).Int(), 99);
    EXPECT_EQ(Item(186).Int(), 99);
    EXPECT_EQ(Item(16).Int(), 99);
    // Ticks are the third of the four timer fields; slot 10 is not per-frame and keeps them.
    EXPECT_EQ(Item(10).Timer().ticks, 3);

    // A per-frame timer slot loses all four fields.
    Item(300) = StatItem();
    Item(300).kind = StatAverageTimer;
    // The flag alone is not enough for slot 300, which lies beyond the range that the reset walks.
    Item(300).resetEachFrame = true;
    Item(300).Timer() = {1, 2, 3, 4};
    mLogger->ResetFrameStats();
    EXPECT_EQ(Item(300).Timer().samples, 4);  // only slots 0-190 are reset
    // Slot 181 already has the flag, so changing its kind is enough to have the whole timer
    // cleared.
    Item(181).kind = StatAverageTimer;
    Item(181).Timer() = {1, 2, 3, 4};
    mLogger->ResetFrameStats();
    EXPECT_EQ(Item(181).Timer().samples, 0);
    EXPECT_EQ(Item(181).Timer().start, 0);
}

std::string ReadLog(const std::u16string& drivePath)
{
    // The read's result is not passed on; callers notice a bad read through their checks on the
    // content.
    std::string content;
    win::ReadWholeFile(ResolvePath(drivePath), content);
    return content;
}

// Several threads log at once; every line must arrive whole and exactly once,
// each thread's lines in its own order.
TEST(LogFilesPrivate, DISABLED_ConcurrentLinesArriveWhole)
{
    // Written before the threads start, so that everything after the header is theirs.
    WriteLogHeader();
    std::string header = ReadLog(GetLogFilePath());
    ASSERT_EQ(header.rfind("Solvane log file \r\n" + GetUserComputerName() + "\r\n", 0), 0u) << header;
    ASSERT_EQ(header.substr(header.size() - 4), "\r\n\r\n");

    const int threads = 8, lines = 40;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([t] {
            // Each worker repeats its own letter 100 times, so a line mixed from two workers shows
            // up in the tail check.
            for (int i = 0; i < lines; ++i)
                LogLine("worker " + IntToString(t) + " line " + IntToString(i) + " " + std::string(100, char('a' + t)));
        });
    for (std::thread& w : workers)
        w.join();

    std::string content = ReadLog(GetLogFilePath());
    ASSERT_EQ(content.rfind(header, 0), 0u);
    std::istringstream body(content.substr(header.size()));
    std::map<int, int> nextLine;
    std::string line;
    int total = 0;
    while (std::getline(body, line))
    {
        int t = -1, i = -1;
        char tail[128] = {};
        // The limit of 127 leaves room for the terminator in the 128-byte buffer.
        ASSERT_EQ(std::sscanf(line.c_str(), "worker %d line %d %127s", &t, &i, tail), 3) << line;
        EXPECT_EQ(std::string(tail), std::string(100, char('a' + t))) << line;
        // The expected number starts at 0 for each worker and rises by one per line, so a gap, a
        // repeat or a swap fails here.
        EXPECT_EQ(i, nextLine[t]++) << line;
        ++total;
    }
    EXPECT_EQ(total, threads * lines);
    // getline also accepts an unfinished last line, so the final newline needs its own check.
    EXPECT_EQ(content.back(), '\n');
}

TEST(LogFilesPrivate, DISABLED_LuaLogIsNeverRecreated)
{
    std::u16string path = GetLuaLogFilePath();
    DeleteFilePath(path);
    // With the file gone the line is dropped; only WriteLuaLogHeader brings the file back.
    LogLuaLine("lost");
    EXPECT_FALSE(FileExists(path));

    WriteLuaLogHeader();
    std::string header = ReadLog(path);
    EXPECT_EQ(header.rfind("Solvane Lua errors log file \r\n", 0), 0u);
    LogLuaLine("first\nsecond\r");
    // Line breaks inside the text are kept as they are and one newline is added after it.
    EXPECT_EQ(ReadLog(path), header + "first\nsecond\r\n");
    EXPECT_EQ(GetLogFilePath(), u"DATA:Solvane." + GetUserComputerNameW() + u".log");
    EXPECT_EQ(GetMemLogFilePath(), u"DATA:Solvane MemLog." + GetUserComputerNameW() + u".txt");
}

int Count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// A line is added at the end; the log is never read back and rewritten, so a
// crash mid-line cannot empty it and a line costs the same in a long log.
TEST(LogFilesPrivate, DISABLED_LinesAreAppendedNeverRewritten)
{
    WriteLogHeader();
    std::string native = win::NativePath(ResolvePath(GetLogFilePath()));
    std::string header = ReadLog(GetLogFilePath());
    // A long log as a sparse file: rewriting it would fill the hole with real blocks.
    const off_t hole = 64 << 20;
    // Extends the file by 64 MiB that read as zeros but take no disk blocks where the file system
    // supports holes.
    ASSERT_EQ(truncate(native.c_str(), off_t(header.size()) + hole), 0);
    struct stat before{};
    ASSERT_EQ(stat(native.c_str(), &before), 0);
    LogLine("after the hole");
    struct stat after{};
    ASSERT_EQ(stat(native.c_str(), &after), 0);
    // The same inode rules out writing a new file and renaming it over the old one.
    EXPECT_EQ(after.st_ino, before.st_ino);
    // Fourteen characters and a newline.
    EXPECT_EQ(after.st_size, before.st_size + 15);
    // Blocks are counted in units of 512 bytes on Linux, so less than 32 KiB may be added.
    EXPECT_LT(after.st_blocks - before.st_blocks, 64);
    std::ifstream in(native, std::ios::binary);
    in.seekg(before.st_size);
    std::string tail((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(tail, "after the hole\n");

    // A log name planted as a link to a file elsewhere: that file is never touched.
    std::string outside = native + ".outside";
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // link is used.
    std::ofstream(outside) << "someone else's file";
    // The real log has to go first, as a link cannot be created under a name that exists.
    std::filesystem::remove(native);
    std::filesystem::create_symlink(outside, native);
    testing::internal::CaptureStderr();
    WriteLogHeader();
    LogLine("line");
    LogLine("line");
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadLog(GetLogFilePath()), "someone else's file");
    // The header and two lines make three refused writes, but just one message.
    EXPECT_EQ(Count(said, "cannot be written"), 1) << said;
    // This removes the link and not its target, so the outside file needs its own removal.
    std::filesystem::remove(native);
    std::filesystem::remove(outside);
}

// Failed folder creations and saves reach standard error at once and the log
// once it exists, each path once; the per-user folder is tried again on use.
TEST(LogFilesPrivate, DISABLED_FileProblemsAreSaidOncePerPath)
{
    // Before anything resolves a path: the per-user folder lies below a file.
    std::string data = win::NativePath(GetExecutableFolder());
    // A regular file where a folder is expected makes every folder creation below it fail with the
    // reason Not a directory.
    std::string blocker = data + "/xdg-blocker";
    std::ofstream(blocker) << "x";
    setenv("XDG_DATA_HOME", blocker.c_str(), 1);
    // Dropping five characters takes off the DATA: prefix. The log must be absent so that the
    // failures below happen before it exists.
    std::filesystem::remove(win::NativePath(GetExecutableFolder() + u"\\" + GetLogFilePath().substr(5)));

    SLVLogger logger;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(FolderExists(u"USER:"));
    // Fails at the same blocked folder as the line above, so together they may give one message.
    EXPECT_FALSE(FolderExists(u"CACHE:"));
    File file;
    file.SaveString("settings");
    EXPECT_FALSE(file.Save(u"USER:settings.slv"));
    // Each save is repeated to show that a path already reported stays quiet; two paths give two
    // messages.
    EXPECT_FALSE(file.Save(u"USER:settings.slv"));
    EXPECT_FALSE(file.Save(u"DATA:no folder\\x.slv"));
    EXPECT_FALSE(file.Save(u"DATA:no folder\\x.slv"));
    std::string said = testing::internal::GetCapturedStderr();
    std::string velmora = "Could not create folder " + WStringToString(win::EnginePath(blocker)) + " (Not a directory)";
    EXPECT_EQ(Count(said, velmora), 1) << said;
    EXPECT_EQ(Count(said, "File write failed: "), 2) << said;
    EXPECT_EQ(Count(said, "no folder\\x.slv"), 1) << said;

    WriteLogHeader();
    std::string log = ReadLog(GetLogFilePath());
    // Problems met before the log existed are carried into it when the header is written, again
    // once each.
    EXPECT_EQ(Count(log, velmora), 1) << log;
    EXPECT_EQ(Count(log, "File write failed: "), 2) << log;
    // Still fails, but the path has been reported, so the log gains nothing.
    EXPECT_FALSE(file.Save(u"DATA:no folder\\x.slv"));
    EXPECT_EQ(Count(ReadLog(GetLogFilePath()), "File write failed: "), 2);

    // Once the way is clear the folders are made on the next use.
    std::filesystem::remove(blocker);
    // The same name is now a folder and the environment still points to it, so success shows that
    // the earlier failure was not remembered as final.
    std::filesystem::create_directory(blocker);
    EXPECT_TRUE(file.Save(u"USER:settings.slv"));
    EXPECT_TRUE(FolderExists(u"CACHE:"));
    std::filesystem::remove_all(blocker);
}

TEST(LogFiles, LinesAreAppendedNeverRewritten)
{
    // The body is named by its full text, disabled prefix included, so renaming it means changing
    // this string too.
    EXPECT_TRUE(test::RunInPrivateCopy("LogFilesPrivate.DISABLED_LinesAreAppendedNeverRewritten"));
}

TEST(LogFiles, FileProblemsAreSaidOncePerPath)
{
    EXPECT_TRUE(test::RunInPrivateCopy("LogFilesPrivate.DISABLED_FileProblemsAreSaidOncePerPath"));
}

TEST(LogFiles, ConcurrentLinesArriveWhole)
{
    EXPECT_TRUE(test::RunInPrivateCopy("LogFilesPrivate.DISABLED_ConcurrentLinesArriveWhole"));
}

TEST(LogFiles, LuaLogIsNeverRecreated)
{
    EXPECT_TRUE(test::RunInPrivateCopy("LogFilesPrivate.DISABLED_LuaLogIsNeverRecreated"));
}

}  // namespace
}  // namespace SLV
