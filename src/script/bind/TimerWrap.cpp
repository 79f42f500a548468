/*
 * Looks a script's timer up by id on each call, keeping no pointer between calls.
 */
#include "script/bind/TimerWrap.h"

#include "foundation/SLVLogger.h"
#include "world/scene/Scene.h"

namespace SLV {

Timer* TimerWrap::Get() const
{
    Timer* timer = nullptr;
    if (mScene)
        timer = (mSecondList ? mScene->mBlueprintEditTimers : mScene->mTimers).GetByID(mId);
    // A handle without a scene is reported too.
    if (!timer)
        SLVLogger::Error("attempt to dereference a nil Timer object");
    return timer;
}

}  // namespace SLV
