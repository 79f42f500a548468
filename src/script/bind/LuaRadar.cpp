// The Lua class "Radar": a checked handle of one radar in the scene's radar
// list. A handle of a deleted radar reports on each call and answers the
// neutral value; one made from no radar is silent.
#include <ostream>
#include <string>
#include <type_traits>

#include "script/RadarSignal.h"
#include "script/bind/LuaClasses.h"
#include "script/bind/detail/LuaOperators.h"
#include "script/handles/Handles.h"
#include "world/Radar.h"

namespace SLV {

// Empty once the radar is gone (after its report).
std::ostream& operator<<(std::ostream& out, const RadarWrap& handle)
{
    if (const Radar* radar = Get(handle))
        out << "Radar, name: " << radar->mName;
    return out;
}

namespace {

template <auto M, typename R, typename... A>
R Call(const RadarWrap& handle, A... args)
{
    Radar* radar = Get(handle);
    if constexpr (std::is_void_v<R>)
    {
        if (radar)
            (radar->*M)(args...);
    }
    else
    {
        return radar ? (radar->*M)(args...) : R();
    }
}

template <auto Field>
struct Flag;
template <bool Radar::*Field>
struct Flag<Field>
{
    static bool Read(const RadarWrap& handle)
    {
        const Radar* radar = Get(handle);
        return radar && radar->*Field;
    }
};

std::string RadarType(const RadarWrap&)
{
    return "Radar";
}
std::string GetName(const RadarWrap& handle)
{
    const Radar* radar = Get(handle);
    return radar ? radar->mName : std::string();
}
// Stored as given: scripts compare the names they set.
void SetName(const RadarWrap& handle, const std::string& name)
{
    if (Radar* radar = Get(handle))
        radar->mName = name;
}
int32_t GetRaysCount(const RadarWrap& handle)
{
    const Radar* radar = Get(handle);
    return radar ? radar->mRaysCount : 0;
}
// A copy Lua owns; nil while disabled or outside the list, an empty signal
// for a gone radar.
luabind::object GetSignal(const RadarWrap& handle, int32_t index, lua_State* state)
{
    Radar* radar = Get(handle);
    if (!radar)
        return luabind::object(state, RadarSignal());
    const RadarSignal* signal = radar->GetSignal(index);
    if (!signal)
        return luabind::object();
    luabind::object value(state, *signal);
    delete signal;
    return value;
}

}  // namespace

luabind::scope RegisterRadarClass()
{
    using namespace luabind;
    using R = Radar;
    class_<RadarWrap> radar("Radar");
    AddTextForm(radar);
    AddIdentity(radar);
    radar.def("type", &RadarType)
        .def("GetName", &GetName)
        .def("SetName", &SetName)
        .def("SetEnabled", &Call<&R::SetEnabled, void, bool>)
        .def("GetEnabled", &Flag<&R::mEnabled>::Read)
        .def("SetUpCone", &Call<&R::SetUpCone, void, const VectorF&, float, float, float>)
        .def("SetConePoint", &Call<&R::SetConePoint, void, const VectorF&>)
        .def("SetConeAngle", &Call<&R::SetConeAngle, void, float>)
        .def("SetConeArc", &Call<&R::SetConeArc, void, float>)
        .def("SetConeRange", &Call<&R::SetConeRange, void, float>)
        .def("SetRaysCount", &Call<&R::SetRaysCount, void, int32_t>)
        .def("GetRaysCount", &GetRaysCount)
        .def("SetUpCheck", &Call<&R::SetUpCheck, void, bool, bool, bool, bool>)
        .def("GetCheckAssemblies", &Flag<&R::mCheckAssemblies>::Read)
        .def("SetCheckAssemblies", &Call<&R::SetCheckAssemblies, void, bool>)
        .def("GetCheckMOs", &Flag<&R::mCheckMOs>::Read)
        .def("SetCheckMOs", &Call<&R::SetCheckMOs, void, bool>)
        .def("GetCheckTerrain", &Flag<&R::mCheckTerrain>::Read)
        .def("SetCheckTerrain", &Call<&R::SetCheckTerrain, void, bool>)
        .def("GetCheckResources", &Flag<&R::mCheckResources>::Read)
        .def("SetCheckResources", &Call<&R::SetCheckResources, void, bool>)
        .def("GetSignalsCount", &Call<&R::GetSignalsCount, int32_t>)
        .def("GetSignal", &GetSignal);
    return radar;
}

}  // namespace SLV
