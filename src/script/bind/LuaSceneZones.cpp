// The scene's Lua methods on zones: terrain objects named as zones, looked
// up through the world grid's zone cells. Names are compared as text; an
// unknown name gives false, "", (0, 0) or an empty table.
#include <string>
#include <vector>

#include "assembly/Assembly.h"
#include "assembly/Construct.h"
#include "gameplay/SceneConstructs.h"
#include "particles/PS.h"
#include "script/bind/ConstructWrap.h"
#include "script/bind/CurrentOwners.h"
#include "script/bind/LightRef.h"
#include "script/bind/detail/LuaSceneParts.h"
#include "script/handles/Handles.h"
#include "world/Light.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/SceneStep.h"

namespace SLV {

namespace {

// Copies the values into a new table from index 1 on, so values[0] becomes table[1]. An empty
// vector gives an empty table, not an empty object.
template <typename T>
luabind::object ZoneValueTable(lua_State* state, const std::vector<T>& values)
{
    luabind::object table = luabind::newtable(state);
    for (size_t i = 0; i < values.size(); ++i)
        table[i + 1] = values[i];
    return table;
}

luabind::object AllZones(W, lua_State* state)
{
    SceneFields* fields = CurrentOwner<SceneFields>();
    // Without a scene the answer is an empty object and not a table; a scene without zones gives
    // an empty table. The other list methods here keep the same difference.
    if (!fields)
        return luabind::object();
    std::vector<std::string> names;
    const DefaultMan<Zone>& zones = fields->mZones.mZones;
    for (int32_t i = 0; i < zones.count; ++i)
        names.push_back(zones.data[i]->mName);
    return ZoneValueTable(state, names);
}
bool ZoneExists(W, const std::string& name)
{
    SceneFields* fields = CurrentOwner<SceneFields>();
    return fields && fields->mZones.FindZone(name) != nullptr;
}
bool InsideZone(W, const VectorF& point, const std::string& name)
{
    SceneFields* fields = CurrentOwner<SceneFields>();
    return fields && fields->IsInsideZone(point, name);
}
// Gives a single name for the point; ZoneNamesAtPoint is the one to use where zones overlap and
// the script needs the whole list.
std::string ZoneNameAtPoint(W, const VectorF& point)
{
    SceneFields* fields = CurrentOwner<SceneFields>();
    return fields ? fields->GetZoneNameAtPoint(point) : std::string();
}
luabind::object ZoneNamesAtPoint(W, const VectorF& point, lua_State* state)
{
    SceneFields* fields = CurrentOwner<SceneFields>();
    return fields ? ZoneValueTable(state, fields->GetZoneNamesAtPoint(point)) : luabind::object();
}
// An unknown zone and a zone centred on the origin both give (0, 0). ZoneExists tells them apart.
VectorF ZoneCenter(W, const std::string& name)
{
    SceneFields* fields = CurrentOwner<SceneFields>();
    return fields ? fields->GetZoneCenter(name) : VectorF();
}
VectorF ZoneCenterByPoint(W, const std::string& name, const VectorF& point)
{
    SceneFields* fields = CurrentOwner<SceneFields>();
    return fields ? fields->GetZoneCenterByPoint(name, point) : VectorF();
}
luabind::object ZoneCenters(W, const std::string& name, lua_State* state)
{
    SceneFields* fields = CurrentOwner<SceneFields>();
    return fields ? ZoneValueTable(state, fields->GetZoneCenters(name)) : luabind::object();
}
VectorF RandomPointInsideZone(W, const std::string& name)
{
    SceneCore* core = CurrentCore();
    // The point is drawn with the scene's step generator, so the call advances the same sequence
    // as the scene's random methods. SceneFields is dereferenced unchecked: a scene with a core
    // must also have its fields.
    return core ? CurrentOwner<SceneFields>()->GetRandomPointInsideZone(name, StepOf(core)->mRandom) : VectorF();
}
std::string ZoneTextAtPoint(W, const std::string& name, const VectorF& point)
{
    SceneFields* fields = CurrentOwner<SceneFields>();
    return fields ? fields->GetZoneTextAtPoint(name, point) : std::string();
}

// Assemblies not being constructed whose approximate position is in the zone.
luabind::object AssembliesIn(const BasicArray<Assembly*>& list, const SceneFields& fields, const std::string& name,
                             lua_State* state)
{
    luabind::object table = luabind::newtable(state);
    // Counts the matches apart from the loop index so that the table has no gaps. If the first and
    // third of three assemblies match, they land in table[1] and table[2]; using i would leave a
    // hole that stops ipairs.
    int32_t n = 0;
    for (int32_t i = 0; i < list.count; ++i)
    {
        Assembly* a = list.data[i];
        // The cheap tests come first and shield the position call from a null entry. The position
        // is the approximate one, so an assembly near the zone's edge is judged by that point and
        // not by its full outline.
        if (a && !a->mBeingConstructed && fields.IsInsideZone(a->GetApproxPos(), name))
            table[++n] = HandleOfAssembly(a);
    }
    return table;
}
luabind::object AssembliesInsideZone(W, const std::string& name, lua_State* state)
{
    SceneCore* core = CurrentCore();
    // Walks the active list alone, so assemblies outside it are left out; AssembliesInsideZoneAll
    // walks the complete list.
    return core ? AssembliesIn(ListsOf(core)->mAssemblies.mActiveList, *CurrentOwner<SceneFields>(), name, state)
                : luabind::object();
}
luabind::object AssembliesInsideZoneAll(W, const std::string& name, lua_State* state)
{
    SceneCore* core = CurrentCore();
    if (!core)
        return luabind::object();
    // The complete list is of another type than the active one, so its pointers are gathered into
    // a plain array that AssembliesIn accepts. The filter is the same for both, and assemblies
    // being constructed are left out here too.
    BasicArray<Assembly*> all;
    for (int32_t i = 0; i < ListsOf(core)->mAssemblies.count; ++i)
        all.Add(ListsOf(core)->mAssemblies.data[i]);
    return AssembliesIn(all, *CurrentOwner<SceneFields>(), name, state);
}
luabind::object ConstructsInsideZone(W, const std::string& name, lua_State* state)
{
    SceneConstructs* constructs = CurrentOwner<SceneConstructs>();
    if (!constructs)
        return luabind::object();
    const SceneFields& fields = *CurrentOwner<SceneFields>();
    luabind::object table = luabind::newtable(state);
    int32_t n = 0;
    const ConstructList& list = constructs->List();
    for (int32_t i = 0; i < list.count; ++i)
    {
        // A construct is placed by its hologram: the hologram's approximate position is tested,
        // but the handle given out is the construct's. A construct without a hologram is skipped.
        Assembly* hologram = constructs->GetHologram(*list.data[i]);
        if (hologram && fields.IsInsideZone(hologram->GetApproxPos(), name))
            table[++n] = HandleOfConstruct(list.data[i]);
    }
    return table;
}
// The objects included in the scene whose position is in the zone, as handles.
template <class At, class HandleOf>
luabind::object IncludedInZone(int32_t count, At at, HandleOf handleOf, const std::string& name, lua_State* state)
{
    // Unchecked, because both callers return early when there is no current scene. A new caller
    // must do the same.
    const SceneFields& fields = *CurrentOwner<SceneFields>();
    luabind::object table = luabind::newtable(state);
    int32_t n = 0;
    // The null test guards the two field reads after it, and the zone test runs last, only for
    // objects included in the scene. The exact mPosition is used here, where the assemblies use an
    // approximate one.
    for (int32_t i = 0; i < count; ++i)
        if (auto* object = at(i); object && object->mIncludeInScene && fields.IsInsideZone(object->mPosition, name))
            table[++n] = handleOf(object);
    return table;
}
luabind::object LightsInsideZone(W, const std::string& name, lua_State* state)
{
    SceneCore* core = CurrentCore();
    if (!core)
        return luabind::object();
    // Lights are reached through GetCount and GetAt and wrapped as LightRef, while the PS list is
    // read by index and gives handles. The two small functions passed in hide that difference from
    // the shared loop.
    LightList& lights = ListsOf(core)->mLights;
    return IncludedInZone(
        lights.GetCount(), [&](int32_t i) { return lights.GetAt(i); }, [](Light* light) { return LightRef(light); },
        name, state);
}
luabind::object PSsInsideZone(W, const std::string& name, lua_State* state)
{
    SceneCore* core = CurrentCore();
    if (!core)
        return luabind::object();
    const DefaultMan<PS>& list = ListsOf(core)->mPSs.mPSs;
    return IncludedInZone(
        list.count, [&](int32_t i) { return list.data[i]; }, [](PS* ps) { return HandleOfPS(ps); }, name, state);
}

}  // namespace

// IsInsideZone and IsInsideZonePoly are bound to the same function, so a change to InsideZone
// shows under both names.
void RegisterSceneZones(SceneClass& c)
{
    c.def("GetAllZones", &AllZones)
        .def("ZoneExists", &ZoneExists)
        .def("IsInsideZone", &InsideZone)
        .def("IsInsideZonePoly", &InsideZone)
        .def("GetZoneNameAtPoint", &ZoneNameAtPoint)
        .def("GetZoneNamesAtPoint", &ZoneNamesAtPoint)
        .def("GetZoneCenter", &ZoneCenter)
        .def("GetZoneCenterByPoint", &ZoneCenterByPoint)
        .def("GetZoneCenters", &ZoneCenters)
        .def("GetRandomPointInsideZone", &RandomPointInsideZone)
        .def("GetAssembliesInsideZone", &AssembliesInsideZone)
        .def("GetAssembliesInsideZoneAll", &AssembliesInsideZoneAll)
        .def("GetConstructsInsideZone", &ConstructsInsideZone)
        .def("GetSceneLightsInsideZone", &LightsInsideZone)
        .def("GetScenePSsInsideZone", &PSsInsideZone)
        .def("GetZoneTextAtPoint", &ZoneTextAtPoint);
}

}  // namespace SLV
