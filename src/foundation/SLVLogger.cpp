/*
 * Collects reports and measurements while the program runs and turns them into text. Error,
 * Warning and Info go to the debugger output and a ring in memory; log lines are appended to files
 * that the header writers must have created first; timings land in numbered slots that the Format
 * methods print. InitStatItems must run before slots are used, as it gives them names and kinds
 * and starts the millisecond clock. Separate mutexes guard the log files, the rings, and the
 * reported paths with the waiting lines, and no function here holds two at once.
 */
#include "foundation/SLVLogger.h"

#include "foundation/Drives.h"
#include "foundation/Strings.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinFile.h"

#include <atomic>
#include <cstring>
#include <cerrno>
#include <mutex>
#include <set>
#include <vector>

namespace SLV {

SLVLogger* gSLVLogger = nullptr;
int64_t ClockFrequency = 1;
double ClockStartMs = 0.0;

namespace {

std::mutex LogMutex;
// The rings are written by the loading task and pool tasks as well as the main thread.
std::mutex RingMutex;

// Paths already reported, and report lines waiting for the engine log.
std::mutex ProblemMutex;
// Entries are never removed, so a path stays silent for the rest of the process. Log files and the
// paths of ReportFileProblem share this set.
std::set<std::u16string> ReportedPaths;
std::vector<std::string> PendingLogLines;

bool FirstReportOf(const std::u16string& path)
{
    std::lock_guard<std::mutex> lock(ProblemMutex);
    return ReportedPaths.insert(path).second;
}

// A log that cannot be written is said on standard error only, once.
void ReportLogProblem(const std::u16string& path, int error)
{
    if (FirstReportOf(path))
        win::OutputDebugStringA("SLV ERROR: Log file " + WStringToString(path) + " cannot be written (" +
                                win::DescribeFileError(error) + ")\n");
}

// False when the log does not exist (it is not recreated here: only the
// header writers create it) or cannot be written.
bool AppendLine(const std::u16string& path, const std::string& text)
{
    int error;
    {
        std::lock_guard<std::mutex> lock(LogMutex);
        error = win::AppendToFile(path, text + "\n");
    }
    // A missing file is the normal state before WriteLogHeader, so ENOENT is passed on only as
    // false, which makes ReportFileProblem keep the line for later. An empty path is not reported
    // either.
    if (error && error != ENOENT && !path.empty())
        ReportLogProblem(path, error);
    return error == 0;
}

void WriteHeader(const std::u16string& path, const char* title)
{
    std::string content = std::string(title) + " \r\n" + GetUserComputerName() + "\r\n" + GetDateTimeString() + "\r\n\r\n";
    int error;
    {
        std::lock_guard<std::mutex> lock(LogMutex);
        error = win::WriteFileAtomic(path, content.data(), content.size());
    }
    if (error)
        ReportLogProblem(path, error);
}

// The ring comes as a pointer to member, so it is looked up in gSLVLogger only after the null
// test. It stores the bare text; prefix and line end are for the debugger output.
void Report(const char* prefix, MessageRing SLVLogger::*ring, const std::string& text)
{
    win::OutputDebugStringA(prefix + text + "\n");
    if (gSLVLogger)
        (gSLVLogger->*ring).Insert(text);
}

// The name is more than a label: NamedSlotKind reads its ending, so dropping " avg" from a pair's
// second name would turn that slot into a plain timer.
struct SlotName
{
    int slot;
    const char* name;
};

// Slots 76-115 are named in code; the rest come from this table.
const SlotName SlotNames[] = {
    {0, "NULL ITEM!"}, {1, "Picture resolution"}, {2, "Physics frequency"}, {3, "FPS (rendered)"},
    {4, "parallelism enabled"}, {5, "TO quad tree enabled"}, {6, "PS quad tree enabled"},
    {7, "Lights quad tree enabled"}, {8, "Instant render"}, {9, "frames computed"}, {10, "Game update"},
    {11, "Game update avg"}, {12, "MO meshes"}, {13, "MO meshes avg"}, {14, "Text meshes"},
    {15, "Text meshes avg"}, {16, "Frame number"}, {17, "Last frame"}, {18, "Frame avg"},
    {19, "Last frame full"}, {20, "Frame full avg"}, {21, "Last frm xp1"}, {22, "Last frm xp1 avg"},
    {23, "Last frm xp2"}, {24, "Last frm xp2 avg"}, {25, "Load time"}, {26, "Lights"}, {27, "Lights avg"},
    {28, "TOs"}, {29, "TOs avg"}, {30, "Particles"}, {31, "Particles avg"}, {32, "Break MOs"},
    {33, "Break MOs avg"}, {34, "Break joints"}, {35, "Break joints avg"}, {36, "Deformations"},
    {37, "Deformations avg"}, {38, "MOs"}, {39, "MOs avg"}, {40, "MOs 1"}, {41, "MOs 1 avg"}, {42, "MOs 2"},
    {43, "MOs 2 avg"}, {44, "MOs 2b"}, {45, "MOs 2b avg"}, {46, "MOs 3"}, {47, "MOs 3 avg"}, {48, "MOs 4"},
    {49, "MOs 4 avg"}, {50, "MOs 5"}, {51, "MOs 5 avg"}, {52, "MOs 6"}, {53, "MOs 6 avg"}, {54, "MOs 7"},
    {55, "MOs 7 avg"}, {56, "MOs 7b"}, {57, "MOs 7b avg"}, {58, "MOs 8"}, {59, "MOs 8 avg"}, {60, "MOs 9"},
    {61, "MOs 9 avg"}, {62, "MOs 10"}, {63, "MOs 10 avg"}, {64, "MOs 11"}, {65, "MOs 11 avg"},
    {66, "MOs 11b"}, {67, "MOs 11b avg"}, {68, "MOs 12"}, {69, "MOs 12 avg"}, {70, "lua BPs"},
    {71, "lua BPs avg"}, {72, "lua Acitivity"}, {73, "lua Acitivity avg"}, {74, "lua SLV"},
    {75, "lua SLV avg"}, {116, "assy lua update part perf log"}, {117, "Render"}, {118, "Render avg"},
    {119, "pre-render"}, {120, "pre-render avg"}, {121, "pre-render part 1"}, {122, "pre-render part 1 avg"},
    {123, "pre-render LightMap"}, {124, "pre-render LightMap avg"}, {125, "pre-render Discovery"},
    {126, "pre-render Discovery avg"}, {127, "pre-render Scene"}, {128, "pre-render Scene avg"},
    {129, "pre-render part 2"}, {130, "pre-render part 2 avg"}, {131, "pre-render part 3"},
    {132, "pre-render part 3 avg"}, {133, "Render Swap data"}, {134, "Render Delete objects"},
    {135, "Render process commands"}, {136, "Render flip buffer"}, {137, "Render commands count"},
    {138, "Render meshes count"}, {139, "Render thread"}, {140, "Wait Render thread finish"},
    {141, "MOs count"}, {142, "Active MOs count"}, {143, "MOs outer points count"},
    {144, "MOs contacts count"}, {145, "MOs pen. contacts count"}, {146, "MOs limited velocity count"},
    {147, "MOs limited ang velocity count"}, {148, "Joints"}, {149, "Active Joints"}, {150, "PSs"},
    {151, "Active PSs count"}, {152, "PS Wrappers count"}, {153, "MO Wrappers count"}, {154, "MOs edit"},
    {155, "Joints edit"}, {156, "PSs edit"}, {157, "Particles count"}, {158, "Particles emitted"},
    {159, "Assemblies"}, {160, "Active Assemblies count"}, {161, "Controllers count"}, {162, "TOs"},
    {163, "Lights"}, {164, "Timers"}, {165, "Radars"}, {166, "Ray casts"}, {167, "Sounds"},
    {168, "static textures cnt"}, {169, "dynamic textures cnt"}, {170, "loaded textures cnt"},
    {171, "render textures cnt"}, {172, "textures data size"}, {173, "pictures data size"},
    {174, "day light anim memory usage"}, {175, "day light dirty fragments count"}, {176, "Solver steps"},
    {177, "Line collisions"}, {178, "Line intersect calls"}, {179, "Line intersect checks"},
    {180, "Random number generated"}, {181, "Last error in BreakPolygon function"},
    {182, "BreakPolygon function calls last frame"}, {183, "Array allocate calls since last frame start"},
    {184, "Array reallocate calls since last frame start"}, {185, "Array free calls since last frame start"},
    {186, "All arrays memory allocated"}, {187, "Memory used by WorldGrid"},
    {188, "mouse position in window"}, {189, "mouse position in game world"}, {190, "Walk length"},
};

// Tests by number come first because names cannot settle them: slots 96-115 are averages but have
// bare numbers as names. The rest falls through to the name, so slot 10 "Game update" becomes
// StatTimer and slot 11 "Game update avg" StatAverageTimer. A new counter slot needs its number
// added here, or it is shown as a time.
int32_t NamedSlotKind(int slot, const std::string& name)
{
    if (slot == 0)
        return StatNone;
    if (slot == 1 || slot == 188)
        return StatIntPair;
    if (slot == 189)
        return StatFloatPair;
    if (slot == 2 || slot == 3 || slot == 9 || slot == 16 || slot == 137 || slot == 138 || (slot >= 141 && slot <= 187))
        return StatInt;
    if (slot >= 4 && slot <= 8)
        return StatBool;
    if (slot == 139 || slot == 140 || slot == 190)
        return StatFloat;
    if (slot >= 96 && slot <= 115)
        return StatAverageTimer;
    if (slot == 25 || (slot >= 76 && slot <= 95) || slot == 116 || (slot >= 133 && slot <= 136))
        return StatTimer;
    // Timer and average pairs: a name ending in " avg" is the average.
    size_t n = name.size();
    return n >= 4 && name.compare(n - 4, 4, " avg") == 0 ? StatAverageTimer : StatTimer;
}

std::string FormatMilliseconds(int64_t ticks, int64_t frequency)
{
    // Hundredths of a millisecond, cut off rather than rounded: 12345 ticks at 1000000 per second
    // give 1234, printed as 12.34 ms.
    int64_t t = frequency != 0 ? ticks * 100000 / frequency : 0;
    int64_t fraction = t % 100;
    if (fraction < 0)
        fraction = -fraction;
    return IntToString(int(t / 100)) + "." + IntToStringPadded(int(fraction), 2) + " ms";
}

}  // namespace

void StatItem::Clear()
{
    // The value bytes have no initializer, so this also gives them their first defined content
    // when the logger is constructed.
    std::memset(value, 0, sizeof(value));
    name.clear();
    kind = StatNone;
    resetEachFrame = false;
}

void MessageRing::Clear()
{
    std::lock_guard<std::mutex> lock(RingMutex);
    for (std::string& e : entries)
        e.clear();
    // Insert adds one before writing, so -1 sends the next text to entry 0; GetLastError takes it
    // as an empty ring.
    index = -1;
    count = 0;
}

void MessageRing::Insert(const std::string& text)
{
    std::lock_guard<std::mutex> lock(RingMutex);
    index = index + 1;
    // After entry 1023 the index would be 1024 and returns to 0, overwriting the oldest text.
    // Compared as unsigned, a negative index also ends at 0 instead of outside the array.
    if (uint32_t(index) >= uint32_t(MessageRingSize))
        index = 0;
    count = count + 1 < MessageRingSize ? count + 1 : MessageRingSize;
    entries[index] = text;
}

SLVLogger::SLVLogger()
{
    gSLVLogger = this;
    frequency = 1;
    InitStatItems();
}

SLVLogger::~SLVLogger()
{
    // A logger made later may have taken over the pointer, and must not lose it when an older one
    // goes.
    if (gSLVLogger == this)
        gSLVLogger = nullptr;
}

void SLVLogger::InitStatItems()
{
    // Must come first, as clearing wipes names and kinds too. A second call therefore empties the
    // rings, drops the measurements and restarts the clock of GetTimeMs.
    ClearAll();
    ClockFrequency = win::QueryPerformanceFrequency();
    if (ClockFrequency > 0)
        ClockStartMs = double(win::QueryPerformanceCounter()) / double(ClockFrequency) * 1000.0;
    frequency = win::QueryPerformanceFrequency();

    for (const SlotName& s : SlotNames)
        items[s.slot].name = s.name;
    for (int i = 0; i < 20; ++i)
    {
        // Both banks get the same numbers as names: timer slot 76 + i and average slot 96 + i
        // share one, 20 slots apart.
        items[76 + i].name = IntToStringPadded(i, 2);
        items[96 + i].name = IntToStringPadded(i, 2);
    }
    // Needs the names set above. Slots 191 to 511 are not reached and stay StatNone until an owner
    // sets a kind.
    for (int slot = 0; slot <= 190; ++slot)
        items[slot].kind = NamedSlotKind(slot, items[slot].name);
    for (int slot : {181, 183, 184, 185})
        items[slot].resetEachFrame = true;
}

void SLVLogger::ClearAll()
{
    for (StatItem& item : items)
        item.Clear();
    errors.Clear();
    warnings.Clear();
    infos.Clear();
}

void SLVLogger::ResetFrameStats()
{
    for (int slot = 0; slot <= 190; ++slot)
    {
        StatItem& item = items[slot];
        if (!item.resetEachFrame)
            continue;
        if (item.kind == StatTimer || item.kind == StatAverageTimer)
        {
            std::memset(item.value, 0, sizeof(StatTimerValue));
        }
        else
        {
            // Counters such as the array statistics are bumped from other
            // threads with atomic adds; clear them the same way.
            std::atomic_ref<int32_t>(item.Ints()[0]).store(0, std::memory_order_relaxed);
            std::atomic_ref<int32_t>(item.Ints()[1]).store(0, std::memory_order_relaxed);
        }
    }
}

void SLVLogger::RestartAverages()
{
    for (int slot : {11, 13, 15, 20})
    {
        StatTimerValue& timer = items[slot].Timer();
        // Starting again after 100 samples keeps the average close to recent frames, since
        // RecordTimer adds to the sum without end.
        if (timer.samples >= 100)
            timer = StatTimerValue{};
    }
}

void SLVLogger::RecordTimer(int slot, int64_t start, int64_t stop)
{
    StatTimerValue& last = items[slot].Timer();
    last.start = start;
    last.stop = stop;
    last.ticks = stop - start;
    last.samples = 1;
    // The slot must be the first of a timer and average pair, such as 10 with 11. Slot 76 would
    // add its span into 77, another plain timer.
    StatTimerValue& average = items[slot + 1].Timer();
    average.start = start;
    average.stop = stop;
    average.ticks += stop - start;
    average.samples += 1;
}

std::string SLVLogger::FormatStatValue(int slot) const
{
    const StatItem& item = items[slot];
    const auto& timer = *reinterpret_cast<const StatTimerValue*>(item.value);
    const auto* ints = reinterpret_cast<const int32_t*>(item.value);
    const auto* floats = reinterpret_cast<const float*>(item.value);
    switch (item.kind)
    {
    case StatNone: return "#error";
    case StatTimer: return FormatMilliseconds(timer.ticks, frequency);
    case StatAverageTimer:
        // Divides the sum by the samples: 3000 ticks over 2 samples show as 1500. A slot without
        // samples shows zero instead of dividing by zero.
        return FormatMilliseconds(timer.ticks > 0 && timer.samples > 0 ? timer.ticks / timer.samples : 0, frequency);
    case StatInt: return IntToString(ints[0]);
    case StatFloat: return FloatToString(floats[0], 2, true);
    case StatBool: return item.value[0] ? "Yes" : "No";
    case StatIntPair: return IntToString(ints[0]) + "," + IntToString(ints[1]);
    case StatFloatPair: return FloatToString(floats[0], 4, true) + "," + FloatToString(floats[1], 4, true);
    case StatBytes3:
        return IntToString(item.value[0]) + "," + IntToString(item.value[1]) + "," + IntToString(item.value[2]);
    case StatBytes4:
        return IntToString(item.value[0]) + "," + IntToString(item.value[1]) + "," + IntToString(item.value[2]) +
               "," + IntToString(item.value[3]);
    case StatIntRatio: return IntToString(ints[0]) + "/" + IntToString(ints[1]);
    default: return {};
    }
}

std::string SLVLogger::FormatStatLine(int slot, int width) const
{
    std::string head = items[slot].name + ": ";
    std::string value = FormatStatValue(slot);
    // Spaces go between name and value so that values end in one column: slot 162 "TOs" with value
    // 7 and width 10 gets 4. A text already wider than that is kept whole.
    int pad = width - int(head.size() + value.size());
    if (pad > 0)
        head.append(size_t(pad), ' ');
    return head + value;
}

std::string SLVLogger::FormatStatPairLine(int slotA, int slotB, int width) const
{
    std::string head = items[slotA].name + ": ";
    std::string valueA = FormatStatValue(slotA);
    // The width covers the text up to the first value, so the "~" signs line up across lines and
    // the second value follows unpadded.
    int pad = width - int(head.size() + valueA.size());
    if (pad > 0)
        head.append(size_t(pad), ' ');
    return head + valueA + " ~ " + FormatStatValue(slotB);
}

std::string SLVLogger::FormatStatPairValue(int slotA, int slotB) const
{
    return FormatStatValue(slotA) + " ~ " + FormatStatValue(slotB) + "  " + items[slotA].name;
}

void SLVLogger::Error(const std::string& text) { Report("SLV ERROR: ", &SLVLogger::errors, text); }
void SLVLogger::Warning(const std::string& text) { Report("SLV WARNING: ", &SLVLogger::warnings, text); }
void SLVLogger::Info(const std::string& text) { Report("SLV INFO: ", &SLVLogger::infos, text); }

void SLVLogger::ErrorF(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatStringV(format, args);
    va_end(args);
    // The text is finished here and Error does not format it again, so a percent sign that came in
    // with an argument stays as it is.
    Error(text);
}

void SLVLogger::InfoF(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatStringV(format, args);
    va_end(args);
    Info(text);
}

std::string SLVLogger::GetLastError()
{
    if (!gSLVLogger)
        return {};
    // The lock lasts until the returned copy is made, so an Insert on another thread cannot change
    // the string meanwhile.
    std::lock_guard<std::mutex> lock(RingMutex);
    if (gSLVLogger->errors.index < 0 || gSLVLogger->errors.index >= MessageRingSize)
        return {};
    return gSLVLogger->errors.entries[gSLVLogger->errors.index];
}

int64_t ReadPerformanceCounter() { return win::QueryPerformanceCounter(); }

double GetTimeMs()
{
    return double(win::QueryPerformanceCounter()) / double(ClockFrequency) * 1000.0 - ClockStartMs;
}

// These three return unresolved names: the "DATA:" prefix has to go through ResolvePath before the
// file is opened.
std::u16string GetLogFilePath() { return u"DATA:Solvane." + GetUserComputerNameW() + u".log"; }
std::u16string GetLuaLogFilePath() { return u"DATA:Solvane Lua." + GetUserComputerNameW() + u".log"; }
std::u16string GetMemLogFilePath() { return u"DATA:Solvane MemLog." + GetUserComputerNameW() + u".txt"; }

void WriteLogHeader()
{
    std::u16string path = ResolvePath(GetLogFilePath());
    // The header goes first because it creates the file; AppendLine would fail without it.
    WriteHeader(path, "Solvane log file");
    std::vector<std::string> pending;
    {
        std::lock_guard<std::mutex> lock(ProblemMutex);
        // Taken out under the lock and written after it: AppendLine can end in FirstReportOf,
        // which locks ProblemMutex itself and would deadlock.
        pending.swap(PendingLogLines);
    }
    for (const std::string& line : pending)
        AppendLine(path, line);
}

void WriteLuaLogHeader() { WriteHeader(ResolvePath(GetLuaLogFilePath()), "Solvane Lua errors log file"); }
// The result is dropped, so a line sent while the log is missing is lost; ReportFileProblem is the
// one that keeps its lines.
void LogLine(const std::string& text) { AppendLine(ResolvePath(GetLogFilePath()), text); }
void LogLuaLine(const std::string& text) { AppendLine(ResolvePath(GetLuaLogFilePath()), text); }

void ReportFileProblem(const std::u16string& path, const std::string& text)
{
    if (!FirstReportOf(path))
        return;
    SLVLogger::Error(text);
    // Any failure queues the line, not just a missing file; the next WriteLogHeader takes the
    // waiting lines in the order they came.
    if (!AppendLine(ResolvePath(GetLogFilePath()), text))
    {
        std::lock_guard<std::mutex> lock(ProblemMutex);
        PendingLogLines.push_back(text);
    }
}

}  // namespace SLV
