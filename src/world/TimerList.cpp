/*
 * Makes, finds and deletes timers, keeping the id table in step with the owning list: Create
 * appends to both, and Delete blanks the table entry before the list deletes the timer.
 */
#include "world/TimerList.h"

#include "foundation/ObjectSerial.h"

namespace SLV {

Timer* TimerList::AddNew()
{
    return mTimers.AddNew();
}

Timer* TimerList::Create()
{
    Timer* timer = AddNew();
    if (timer && mOwner)
    {
        // The count before the Add below is the index the timer is about to take.
        timer->mID = mTimersByID.count;
        timer->mOwner = mOwner;
        timer->mSerial = NewObjectSerial();
        mTimersByID.Add(timer);
    }
    return timer;
}

bool TimerList::Delete(Timer* timer)
{
    if (!timer)
        return false;
    if (timer->mID >= 0 && timer->mID < mTimersByID.count)
        mTimersByID.data[timer->mID] = nullptr;
    for (int i = 0; i < mTimers.count; ++i)
        if (mTimers.data[i] == timer)
            return DeleteAt(i);
    return DeleteAt(-1);
}

bool TimerList::DeleteAt(int index)
{
    return mTimers.Delete(index);
}

void TimerList::Clear()
{
    mTimers.DeleteAll();
    mTimersByID.Free();
}

Timer* TimerList::GetByID(int32_t id) const
{
    if (id < 0 || id >= mTimersByID.count)
        return nullptr;
    return mTimersByID.data[id];
}

}  // namespace SLV
