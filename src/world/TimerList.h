// The scene's script timers: an owning list beside an id table in which a
// timer's id is its index. A deleted timer leaves a null entry, so a handle
// kept by a script never names another timer while the list lives; ids start
// again at 0 once the list is emptied.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "foundation/DefaultMan.h"
#include "foundation/Timer.h"

namespace SLV {

class Scene;

class TimerList
{
public:
    TimerList() = default;
    TimerList(const TimerList&) = delete;
    TimerList& operator=(const TimerList&) = delete;

    // A new timer with the defaults, without an id; null when out of memory.
    Timer* AddNew();
    // A new timer that, when the list has an owner, gets the next id and the owner.
    Timer* Create();
    // Clears the timer's id entry and deletes it; false for null or a timer not in the list.
    bool Delete(Timer* timer);
    bool DeleteAt(int index);
    // Deletes every timer; ids start again at 0.
    void Clear();
    // The timer of an id; null for an id out of range or a deleted timer.
    Timer* GetByID(int32_t id) const;

    DefaultMan<Timer> mTimers;
    Scene* mOwner = nullptr;  // timers get ids only while set
    BasicArray<Timer*> mTimersByID;
};

}  // namespace SLV
