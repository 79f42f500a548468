// The Lua class "RadarMan": a checked handle of a world assembly's radar
// manager. Each radar it hands out is a new handle Lua owns.
#include <ostream>
#include <string>

#include "assembly/RadarMan.h"
#include "script/bind/LuaClasses.h"
#include "script/bind/detail/LuaConventions.h"
#include "script/bind/detail/LuaOperators.h"
#include "script/handles/Handles.h"
#include "world/Radar.h"

namespace SLV {

// Empty once the assembly is gone (after its report).
std::ostream& operator<<(std::ostream& out, const RadarManWrap& handle)
{
    if (const RadarMan* radars = Get(handle))
        out << radars->ToString();
    return out;
}

namespace {

// Does not call Get, so a handle whose assembly is gone still answers its type, and without a
// report.
std::string RadarManType(const RadarManWrap&)
{
    return "RadarMan";
}
int32_t GetRadarsCount(const RadarManWrap& handle)
{
    const RadarMan* radars = Get(handle);
    // Zero stands both for a manager with no radars and for a gone assembly, so the count alone
    // cannot tell them apart.
    return radars ? radars->GetRadarsCount() : 0;
}
luabind::object AddRadar(const RadarManWrap& handle, const std::string& name, lua_State* state)
{
    RadarMan* radars = Get(handle);
    return radars ? RadarObject(state, radars->AddRadar(name)) : luabind::object();
}
luabind::object GetRadar(const RadarManWrap& handle, const std::string& name, lua_State* state)
{
    const RadarMan* radars = Get(handle);
    return radars ? RadarObject(state, radars->GetRadar(name)) : luabind::object();
}
luabind::object GetRadarByIndex(const RadarManWrap& handle, int32_t index, lua_State* state)
{
    const RadarMan* radars = Get(handle);
    // The index goes on as the script gave it: no shift from Lua's habit of counting from 1 and no
    // range test is made here.
    return radars ? RadarObject(state, radars->GetRadarByIndex(index)) : luabind::object();
}
bool DeleteManagedRadar(const RadarManWrap& handle, const std::string& name)
{
    RadarMan* radars = Get(handle);
    // False means either that the assembly is gone or that the manager's own DeleteRadar said so;
    // the && keeps the call off a null pointer.
    return radars && radars->DeleteRadar(name);
}
bool DeleteRadarByIndex(const RadarManWrap& handle, int32_t index)
{
    RadarMan* radars = Get(handle);
    return radars && radars->DeleteRadarByIndex(index);
}

}  // namespace

// A class_ converts to a scope, so this only describes the class. Scripts see it once the caller
// registers that scope in a module.
luabind::scope RegisterRadarManClass()
{
    using namespace luabind;
    class_<RadarManWrap> radars("RadarMan");
    AddTextForm(radars);
    AddIdentity(radars);
    radars.def("type", &RadarManType)
        .def("GetRadarsCount", &GetRadarsCount)
        .def("AddRadar", &AddRadar)
        .def("GetRadar", &GetRadar)
        .def("GetRadarByIndex", &GetRadarByIndex)
        .def("DeleteRadar", &DeleteManagedRadar)
        .def("DeleteRadarByIndex", &DeleteRadarByIndex);
    return radars;
}

}  // namespace SLV
