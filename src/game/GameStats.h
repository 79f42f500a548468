// The statistics slots the game's frame writes, and a timer that writes a
// slot's last duration and adds it to the slot's "avg" twin (the next slot).
#pragma once

#include <cstdint>

namespace SLV {

enum GameStatSlot : int32_t
{
    StatPictureResolution = 1,
    StatPhysicsFrequency = 2,
    StatFPSRendered = 3,
    StatParallelismEnabled = 4,
    StatTOQuadTreeEnabled = 5,
    StatPSQuadTreeEnabled = 6,
    StatLightsQuadTreeEnabled = 7,
    StatInstantRender = 8,
    StatFramesComputed = 9,
    StatGameUpdate = 10,
    StatFrameFull = 19,
    StatLuaActivity = 72,
    StatLuaSLV = 74,
    // The Lua per-step hook's parts "00" to "19", and their averages.
    StatLuaPartFirst = 76,
    StatLuaPartAverageFirst = 96,
    StatPreRenderPart2 = 129,
    StatMouseInWindow = 188,
    StatMouseInWorld = 189,
};

// Times into a "last" slot (count 1) and an average slot (sum and count);
// nothing without a logger.
class StatTimerPair
{
public:
    StatTimerPair(int32_t lastSlot, int32_t averageSlot) : mLast(lastSlot), mAverage(averageSlot) {}
    void Start();
    void Stop();

private:
    int32_t mLast;
    int32_t mAverage;
    int64_t mStart = 0;
};

// Writes a counter slot; nothing without a logger.
void SetGameStat(int32_t slot, int32_t value);
void SetGameStatPair(int32_t slot, int32_t a, int32_t b);
void SetGameStatFloatPair(int32_t slot, float a, float b);

}  // namespace SLV
