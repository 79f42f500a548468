// The Lua class "Timer": a checked handle of a timer in the scene's world or
// blueprint-editor list. A handle of a destroyed timer reports on each call
// and answers the neutral value; one made from no timer is silent.
#include <ostream>
#include <string>
#include <type_traits>

#include "script/bind/LuaClasses.h"
#include "foundation/Timer.h"
#include "script/bind/LuaHandles.h"
#include "script/bind/detail/LuaOperators.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

namespace SLV {

// Empty once the timer is gone.
std::ostream& operator<<(std::ostream& out, const TimerWrap& handle)
{
    if (const Timer* timer = Get(handle))
    {
        std::string text;
        timer->GetDescription(text);
        out << text;
    }
    return out;
}

// By id alone: a world timer and an editor timer of one id are equal.
bool operator==(const TimerWrap& a, const TimerWrap& b)
{
    const Timer* x = Get(a);
    const Timer* y = Get(b);
    return x && y && x->mID == y->mID;
}

namespace {

// The timer's own operation, or the neutral value of its result.
template <auto M, typename R, typename... A>
R CallOnTimer(const TimerWrap& handle, A... args)
{
    Timer* timer = Get(handle);
    if constexpr (std::is_void_v<R>)
    {
        if (timer)
            (timer->*M)(args...);
    }
    else
    {
        return timer ? (timer->*M)(args...) : R();
    }
}

std::string TimerType(const TimerWrap&)
{
    return "Timer";
}

}  // namespace

luabind::scope RegisterTimerClass()
{
    using namespace luabind;
    using T = Timer;
    class_<TimerWrap> timer("Timer");
    AddTextForm(timer);
    AddIdentity(timer);
    return timer.def("type", &TimerType)
                      .def("SetTimer", &CallOnTimer<&T::SetTimer, void, float, float>)
                      .def("GetTime", &CallOnTimer<&T::GetTime, float>)
                      .def("SetTime", &CallOnTimer<&T::SetTime, void, float>)
                      .def("GetTimeLimit", &CallOnTimer<&T::GetTimeLimit, float>)
                      .def("SetTimeLimit", &CallOnTimer<&T::SetTimeLimit, void, float>)
                      .def("GetMorphTime", &CallOnTimer<&T::GetMorphTime, float>)
                      .def("GetMorphTimeInv", &CallOnTimer<&T::GetMorphTimeInv, float>)
                      .def("Elapsed", &CallOnTimer<&T::Elapsed, bool, float>)
                      .def("GetPlaying", &CallOnTimer<&T::GetPlaying, bool>)
                      .def("TimeIsUp", &CallOnTimer<&T::TimeIsUp, bool>)
                      .def("GetPaused", &CallOnTimer<&T::GetPaused, bool>)
                      .def("SetPaused", &CallOnTimer<&T::SetPaused, void, bool>)
                      .def("Play", &CallOnTimer<&T::Play, void>)
                      .def("Pause", &CallOnTimer<&T::Pause, void>)
                      // One operation under two names.
                      .def("Resume", &CallOnTimer<&T::Play, void>)
                      .def("GetLooping", &CallOnTimer<&T::GetLooping, bool>)
                      .def("SetLooping", &CallOnTimer<&T::SetLooping, void, bool>)
                      .def("Reset", &CallOnTimer<static_cast<void (T::*)(float)>(&T::Reset), void, float>)
                      .def("Reset", &CallOnTimer<static_cast<void (T::*)()>(&T::Reset), void>)
                      .def("UpdateTimer", &CallOnTimer<&T::Update, void, float>);
}

}  // namespace SLV
