#include "foundation/Timer.h"

#include <cmath>

#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"

namespace SLV {

bool Timer::AcceptsTimes(float time, float limit)
{
    if (std::isfinite(time) && std::isfinite(limit))
        return true;
    LogLuaLine("CreateTimer: a time or limit that is not a finite number was refused");
    return false;
}

void Timer::Update(float dt)
{
    if (mPaused)
        return;
    mTime += dt;
    if (!mHasLimit)
        return;
    if (!mLooping)
    {
        if (mTime >= mTimeLimit)
            mTime = mTimeLimit;
        return;
    }
    // A limit set to 0 or below after the flag was raised has no period to
    // wrap into, and an endless or undefined time has no place in one; the
    // timer rests at 0 rather than dividing by it.
    if (!(mTimeLimit > 0.0f) || !std::isfinite(mTime))
    {
        mTime = 0.0f;
        return;
    }
    // One subtraction or addition first, so a step that passes the limit once
    // costs no division.
    if (mTime >= mTimeLimit)
    {
        mTime -= mTimeLimit;
        if (mTime >= mTimeLimit)
            mTime = std::fmod(mTime, mTimeLimit);
    }
    else if (mTime < 0.0f)
    {
        mTime += mTimeLimit;
        if (mTime < 0.0f)
        {
            mTime = std::fmod(mTime, mTimeLimit);
            if (mTime < 0.0f)
                mTime += mTimeLimit;
        }
    }
}

float Timer::GetMorphTime() const
{
    if (mTimeLimit <= 0.0f)
        return 0.0f;
    if (mTime >= mTimeLimit)
        return 1.0f;
    return mTime / mTimeLimit;
}

float Timer::GetMorphTimeInv() const
{
    if (mTimeLimit <= 0.0f)
        return 1.0f;
    if (mTime >= mTimeLimit)
        return 0.0f;
    return 1.0f - mTime / mTimeLimit;
}

void Timer::GetDescription(std::string& text) const
{
    text += "Timer, time: ";
    text += FloatToString(mTime, 4);
    text += "; time limit: ";
    text += FloatToString(mTimeLimit, 4);
    text += "; paused: ";
    text += mPaused ? "Yes" : "No";
    text += "; looping: ";
    text += mLooping ? "Yes" : "No";
}

}  // namespace SLV
