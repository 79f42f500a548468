#include "foundation/Timer.h"

#include <cmath>

namespace SLV {

void Timer::Update(float dt)
{
    if (mPaused)
        return;
    mTime += dt;
    if (!mHasLimit)
        return;
    if (!mLooping)
    {
        if (mTime > mLimit)
            mTime = mLimit;
        return;
    }
    if (mLimit <= 0.0f)
    {
        mTime = 0.0f;
        return;
    }
    mTime = std::fmod(mTime, mLimit);
    if (mTime < 0.0f)
        mTime += mLimit;
}

}  // namespace SLV
