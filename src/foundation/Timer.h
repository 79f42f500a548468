// The engine's stopwatch: time runs on by the step its owner gives until
// paused; with a limit it stops there or, looping, starts again from the
// remainder. A plain value embedded in many objects; the scene's script
// timers live in a TimerList (world/TimerList.h) that gives them ids.
#pragma once

#include <cstdint>
#include <string>

namespace SLV {

class Scene;

struct Timer
{
    void Update(float dt);

    // Sets time and limit; the limit applies when above 0.
    void SetTimer(float time, float limit)
    {
        mTime = time;
        mTimeLimit = limit;
        mHasLimit = limit > 0.0f;
    }
    float GetTime() const { return mTime; }
    void SetTime(float time) { mTime = time; }
    float GetTimeLimit() const { return mTimeLimit; }
    // Leaves whether the limit applies unchanged.
    void SetTimeLimit(float limit) { mTimeLimit = limit; }
    // 0 to 1 over the limit; 0 without a limit.
    float GetMorphTime() const;
    // 1 to 0 over the limit; 1 without a limit.
    float GetMorphTimeInv() const;
    bool Elapsed(float t) const { return !(t > mTime); }
    bool GetPlaying() const { return !mPaused && mTimeLimit > mTime; }
    // Reads the limit whether or not it applies.
    bool TimeIsUp() const { return !(mTimeLimit > mTime); }
    bool GetPaused() const { return mPaused; }
    void SetPaused(bool paused) { mPaused = paused; }
    void Play() { mPaused = false; }
    void Resume() { mPaused = false; }
    void Pause() { mPaused = true; }
    bool GetLooping() const { return mLooping; }
    void SetLooping(bool looping) { mLooping = looping; }
    void Reset() { mTime = 0.0f; }
    void Reset(float limit)
    {
        mTimeLimit = limit;
        mTime = 0.0f;
        mHasLimit = limit > 0.0f;
    }
    // A time or limit that is not a finite number would never be reached, or
    // always be: true for finite ones; otherwise says so in the Lua log.
    static bool AcceptsTimes(float time, float limit);
    // Appends "Timer, time: 1.25; time limit: 3; paused: No; looping: Yes" to text.
    void GetDescription(std::string& text) const;

    float mTime = 0.0f;  // seconds; may be negative
    float mTimeLimit = 0.0f;
    bool mPaused = false;
    bool mLooping = false;
    bool mHasLimit = false;  // Update applies the limit only when set
    int32_t mID = -1;        // index in the owning list's id table; -1 for none
    Scene* mOwner = nullptr;  // the scene whose list holds the timer; null when embedded
    uint64_t mSerial = 0;     // given with the id; script handles check it
    bool mInBlueprintEditList = false;
};

// A new timer from make() (null for none) with the limit alone: kept, not
// applied. Times that are not finite make none.
template <class Make>
Timer* StartTimer(Make&& make, float limit)
{
    if (!Timer::AcceptsTimes(0.0f, limit))
        return nullptr;
    Timer* timer = make();
    if (timer)
        timer->SetTimeLimit(limit);
    return timer;
}

template <class Make>
Timer* StartTimer(Make&& make, float time, float limit)
{
    if (!Timer::AcceptsTimes(time, limit))
        return nullptr;
    Timer* timer = make();
    if (timer)
        timer->SetTimer(time, limit);
    return timer;
}

template <class Make>
Timer* StartTimer(Make&& make, float time, float limit, bool paused, bool looping)
{
    Timer* timer = StartTimer(make, time, limit);
    if (timer)
    {
        timer->mPaused = paused;
        timer->mLooping = looping;
    }
    return timer;
}

}  // namespace SLV
