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
R Call(const TimerWrap& handle, A... args)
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
                      .def("SetTimer", &Call<&T::SetTimer, void, float, float>)
                      .def("GetTime", &Call<&T::GetTime, float>)
                      .def("SetTime", &Call<&T::SetTime, void, float>)
                      .def("GetTimeLimit", &Call<&T::GetTimeLimit, float>)
                      .def("SetTimeLimit", &Call<&T::SetTimeLimit, void, float>)
                      .def("GetMorphTime", &Call<&T::GetMorphTime, float>)
                      .def("GetMorphTimeInv", &Call<&T::GetMorphTimeInv, float>)
                      .def("Elapsed", &Call<&T::Elapsed, bool, float>)
                      .def("GetPlaying", &Call<&T::GetPlaying, bool>)
                      .def("TimeIsUp", &Call<&T::TimeIsUp, bool>)
                      .def("GetPaused", &Call<&T::GetPaused, bool>)
                      .def("SetPaused", &Call<&T::SetPaused, void, bool>)
                      .def("Play", &Call<&T::Play, void>)
                      .def("Pause", &Call<&T::Pause, void>)
                      // One operation under two names.
                      .def("Resume", &Call<&T::Play, void>)
                      .def("GetLooping", &Call<&T::GetLooping, bool>)
                      .def("SetLooping", &Call<&T::SetLooping, void, bool>)
                      .def("Reset", &Call<static_cast<void (T::*)(float)>(&T::Reset), void, float>)
                      .def("Reset", &Call<static_cast<void (T::*)()>(&T::Reset), void>)
                      .def("UpdateTimer", &Call<&T::Update, void, float>);
}

}  // namespace SLV
