// The engine's reporting object: three message rings (errors, warnings, infos)
// and the fixed table of 512 run-time statistics slots, plus the log files.
//
// A log line is appended with one write under one mutex, so lines from
// several threads never tear and a crash never empties the log; logs are for
// rare events. Per-frame
// measurements go to the statistics table, which owners write directly by
// slot number without any call or lock.
#pragma once

#include <cstdint>
#include <string>

namespace SLV {

constexpr int StatisticsItemCount = 512;
constexpr int MessageRingSize = 1024;

enum StatKind : int32_t
{
    StatNone = 0,
    StatTimer = 1,
    StatAverageTimer = 2,
    StatInt = 3,
    StatFloat = 4,
    StatBool = 5,
    StatIntPair = 6,
    StatFloatPair = 7,
    StatBytes3 = 8,
    StatBytes4 = 9,
    StatIntRatio = 10,
};

// Timer layout of a slot's value (kinds 1 and 2).
struct StatTimerValue
{
    int64_t start;
    int64_t stop;
    int64_t ticks;
    int64_t samples;
};

struct StatItem
{
    alignas(8) uint8_t value[512];
    std::string name;
    int32_t kind = StatNone;
    bool resetEachFrame = false;

    void Clear();

    StatTimerValue& Timer() { return *reinterpret_cast<StatTimerValue*>(value); }
    int32_t& Int() { return *reinterpret_cast<int32_t*>(value); }
    int32_t* Ints() { return reinterpret_cast<int32_t*>(value); }
    float& Float() { return *reinterpret_cast<float*>(value); }
    float* Floats() { return reinterpret_cast<float*>(value); }
    uint8_t& Byte() { return value[0]; }
};

struct MessageRing
{
    std::string entries[MessageRingSize];
    int32_t index = -1;
    int32_t count = 0;

    void Clear();
    void Insert(const std::string& text);
};

class SLVLogger
{
public:
    SLVLogger();
    ~SLVLogger();
    SLVLogger(const SLVLogger&) = delete;
    SLVLogger& operator=(const SLVLogger&) = delete;

    void InitStatItems();
    void ClearAll();
    // Called at the start of every frame: clears the slots marked resetEachFrame.
    void ResetFrameStats();
    // Clears the averages "Game update avg", "MO meshes avg", "Text meshes avg"
    // and "Frame full avg" once their count has reached 100.
    void RestartAverages();

    // One measured span [start, stop) into a timer slot and its average twin (slot + 1).
    void RecordTimer(int slot, int64_t start, int64_t stop);

    std::string FormatStatValue(int slot) const;
    std::string FormatStatLine(int slot, int width) const;
    std::string FormatStatPairLine(int slotA, int slotB, int width) const;
    std::string FormatStatPairValue(int slotA, int slotB) const;

    // Reports reach the debugger output and their ring; they never write a file.
    // Safe to call while no logger exists (the text then only reaches the debugger output).
    static void Error(const std::string& text);
    static void Warning(const std::string& text);
    static void Info(const std::string& text);
    static void ErrorF(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void InfoF(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static std::string GetLastError();

    int64_t frequency = 1;
    StatItem items[StatisticsItemCount];
    MessageRing errors;
    MessageRing warnings;
    MessageRing infos;
};

// The one logger, set by its constructor and cleared by its destructor.
extern SLVLogger* gSLVLogger;

// Process-wide millisecond clock base, set when the statistics table is initialised.
extern int64_t ClockFrequency;
extern double ClockStartMs;
// Milliseconds since the statistics table was initialised.
double GetTimeMs();
// The raw performance counter, in ticks of ClockFrequency.
int64_t ReadPerformanceCounter();

std::u16string GetLogFilePath();
std::u16string GetLuaLogFilePath();
std::u16string GetMemLogFilePath();
void WriteLogHeader();
void WriteLuaLogHeader();
// Appends text and LF to the engine log; a missing log file is not recreated.
void LogLine(const std::string& text);
void LogLuaLine(const std::string& text);
// Tells the user of a file or folder problem (not written, not read, refused)
// at most once per path (full path, or the drive path when it did not
// resolve): on standard error and in the message ring at once, and in the
// engine log, which gets the lines said before it existed as soon as its
// header is written.
void ReportFileProblem(const std::u16string& path, const std::string& text);

}  // namespace SLV
