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
R CallOnRadar(const RadarWrap& handle, A... args)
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
struct RadarFlag;
template <bool Radar::*Field>
struct RadarFlag<Field>
{
    static bool Read(const RadarWrap& handle)
    {
        const Radar* radar = Get(handle);
        return radar && radar->*Field;
    }
};

// Lua passes the four switches in a row.
void SetUpCheck(const RadarWrap& handle, bool assemblies, bool mos, bool terrain, bool resources)
{
    if (Radar* radar = Get(handle))
        radar->SetUpCheck({.mAssemblies = assemblies, .mMOs = mos, .mTerrain = terrain, .mResources = resources});
}

std::string RadarType(const RadarWrap&)
{
    return "Radar";
}
std::string RadarName(const RadarWrap& handle)
{
    const Radar* radar = Get(handle);
    return radar ? radar->mName : std::string();
}
// Stored as given: scripts compare the names they set.
void SetRadarName(const RadarWrap& handle, const std::string& name)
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
        .def("GetName", &RadarName)
        .def("SetName", &SetRadarName)
        .def("SetEnabled", &CallOnRadar<&R::SetEnabled, void, bool>)
        .def("GetEnabled", &RadarFlag<&R::mEnabled>::Read)
        .def("SetUpCone", &CallOnRadar<&R::SetUpCone, void, const VectorF&, float, float, float>)
        .def("SetConePoint", &CallOnRadar<&R::SetConePoint, void, const VectorF&>)
        .def("SetConeAngle", &CallOnRadar<&R::SetConeAngle, void, float>)
        .def("SetConeArc", &CallOnRadar<&R::SetConeArc, void, float>)
        .def("SetConeRange", &CallOnRadar<&R::SetConeRange, void, float>)
        .def("SetRaysCount", &CallOnRadar<&R::SetRaysCount, void, int32_t>)
        .def("GetRaysCount", &GetRaysCount)
        .def("SetUpCheck", &SetUpCheck)
        .def("GetCheckAssemblies", &RadarFlag<&R::mCheckAssemblies>::Read)
        .def("SetCheckAssemblies", &CallOnRadar<&R::SetCheckAssemblies, void, bool>)
        .def("GetCheckMOs", &RadarFlag<&R::mCheckMOs>::Read)
        .def("SetCheckMOs", &CallOnRadar<&R::SetCheckMOs, void, bool>)
        .def("GetCheckTerrain", &RadarFlag<&R::mCheckTerrain>::Read)
        .def("SetCheckTerrain", &CallOnRadar<&R::SetCheckTerrain, void, bool>)
        .def("GetCheckResources", &RadarFlag<&R::mCheckResources>::Read)
        .def("SetCheckResources", &CallOnRadar<&R::SetCheckResources, void, bool>)
        .def("GetSignalsCount", &CallOnRadar<&R::GetSignalsCount, int32_t>)
        .def("GetSignal", &GetSignal);
    return radar;
}

}  // namespace SLV
