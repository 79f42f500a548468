// The Lua class "RadarSignal": a copy of one hit that Lua owns, from a radar
// or an assembly's ray cast. It names the MO it hit by id, so a signal kept
// past its MO gives nil.
#include <ostream>

#include "physics/MO.h"
#include "physics/MOList.h"
#include "script/RadarSignal.h"
#include "script/bind/LuaClasses.h"
#include "script/bind/detail/LuaOperators.h"
#include "script/handles/Handles.h"
#include "world/SceneLists.h"
#include "world/scene/SceneOwners.h"

namespace SLV {

std::ostream& operator<<(std::ostream& out, const RadarSignal&)
{
    return out << "RadarSignal";
}

namespace {

VectorF SignalPoint(const RadarSignal& signal)
{
    return signal.mPoint;
}
luabind::object SignalMO(const RadarSignal& signal, lua_State* state)
{
    const MO* mo =
        signal.mMOID >= 0 && signal.mScene ? ListsOf(CoreOf(signal.mScene))->mMOs.GetMOByID(signal.mMOID) : nullptr;
    return mo ? luabind::object(state, HandleOfMO(mo)) : luabind::object();
}
bool SignalTO(const RadarSignal& signal)
{
    return signal.mTerrain >= 0;
}

}  // namespace

luabind::scope RegisterRadarSignalClass()
{
    using namespace luabind;
    class_<RadarSignal> signal("RadarSignal");
    AddTextForm(signal);
    signal.def("GetPoint", &SignalPoint).def("GetMO", &SignalMO).def("GetTO", &SignalTO);
    return signal;
}

}  // namespace SLV
