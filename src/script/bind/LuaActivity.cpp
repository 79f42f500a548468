#include "script/bind/LuaClasses.h"

#include <ostream>

#include "assembly/Activity.h"
#include "foundation/Timer.h"
#include "script/bind/LuaHandles.h"
#include "script/bind/SceneWrap.h"
#include "world/scene/Scene.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>

#include <string>

namespace SLV {

std::ostream& operator<<(std::ostream& out, const Activity&)
{
    return out << "Activity";
}

namespace {

// A new handle for Lua to own, or nil.
luabind::object Wrap(lua_State* state, const Activity&, Timer* timer)
{
    if (!timer)
        return luabind::object();
    return luabind::object(state, HandleOfTimer(timer));
}

luabind::object CreateTimer0(Activity& a, lua_State* state)
{
    return Wrap(state, a, a.CreateTimer());
}

luabind::object CreateTimer1(Activity& a, float limit, lua_State* state)
{
    return Wrap(state, a, a.CreateTimer(limit));
}

luabind::object CreateTimer2(Activity& a, float time, float limit, lua_State* state)
{
    return Wrap(state, a, a.CreateTimer(time, limit));
}

luabind::object CreateTimer4(Activity& a, float time, float limit, bool paused, bool looping, lua_State* state)
{
    return Wrap(state, a, a.CreateTimer(time, limit, paused, looping));
}

void DestroyTimer(Activity& a, const TimerWrap* handle)
{
    if (handle)
        a.DestroyTimer(Get(*handle));
}

// The new entry has no Lua class; the page reaches it through the selection.
void AddBlueprint(Activity& a, const std::string& name, int32_t assemblyId)
{
    a.AddBlueprint(name, assemblyId);
}

}  // namespace

luabind::scope RegisterActivityClass()
{
    using namespace luabind;
    using A = Activity;
    return class_<A>("Activity")
                      .def(tostring(const_self))
                      .def("Clear", &A::Clear)
                      .def("GetChanged", &A::GetChanged)
                      .def("SetSavedOK", &A::SetSavedOK)
                      .def("GetScript", &A::GetScript)
                      .def("SetScript", &A::SetScript)
                      .def("GetBPNameReplace", &A::GetBPNameReplace)
                      .def("SetBPNameReplace", &A::SetBPNameReplace)
                      .def("ChangeBPsName", &A::ChangeBPsName)
                      .def("AddBlueprint", &AddBlueprint)
                      .def("AddStandardKelvan", &A::AddStandardKelvan)
                      .def("SelectBlueprint", &A::SelectBlueprint)
                      .def("DeleteSelectedBlueprint", &A::DeleteSelectedBlueprint)
                      .def("GetSelectedBlueprintName", &A::GetSelectedBlueprintName)
                      .def("GetBlueprintSelectedIndex", &A::GetBlueprintSelectedIndex)
                      .def("GetBlueprintsCount", &A::GetBlueprintsCount)
                      .def("GetBlueprintsListArray", &A::GetBlueprintsListArray)
                      .def("GetBlueprintsListColorsArray", &A::GetBlueprintsListColorsArray)
                      .def("SetSelectedBlueprintPosition", &A::SetSelectedBlueprintPosition)
                      .def("GetSelectedBlueprintPosX", &A::GetSelectedBlueprintPosX)
                      .def("GetSelectedBlueprintPosY", &A::GetSelectedBlueprintPosY)
                      .def("SetSelectedBlueprintPosX", &A::SetSelectedBlueprintPosX)
                      .def("SetSelectedBlueprintPosY", &A::SetSelectedBlueprintPosY)
                      .def("GetSelectedBlueprintOrientation", &A::GetSelectedBlueprintOrientation)
                      .def("SetSelectedBlueprintOrientation", &A::SetSelectedBlueprintOrientation)
                      .def("CreateTimer", &CreateTimer0)
                      .def("CreateTimer", &CreateTimer1)
                      .def("CreateTimer", &CreateTimer2)
                      .def("CreateTimer", &CreateTimer4)
                      .def("DestroyTimer", &DestroyTimer)
                      .def("SetNewTargetName", &A::SetNewTargetName)
                      .def("GetNewTargetName", &A::GetNewTargetName)
                      .def("SetSelectedBlueprintIsConstruct", &A::SetSelectedBlueprintIsConstruct)
                      .def("GetSelectedBlueprintIsConstruct", &A::GetSelectedBlueprintIsConstruct)
                      .def("SetSelBPConstructAutoRecreate", &A::SetSelBPConstructAutoRecreate)
                      .def("GetSelBPConstructAutoRecreate", &A::GetSelBPConstructAutoRecreate)
                      .def("SetBPConstructAssembledPart", &A::SetBPConstructAssembledPart)
                      .def("GetBPConstructAssembledPart", &A::GetBPConstructAssembledPart)
                      .def("SetSelectedBlueprintIsPlayer", &A::SetSelectedBlueprintIsPlayer)
                      .def("GetSelectedBlueprintIsPlayer", &A::GetSelectedBlueprintIsPlayer)
                      .def("SetSelectedBlueprintHomeZone", &A::SetSelectedBlueprintHomeZone)
                      .def("GetSelectedBlueprintHomeZone", &A::GetSelectedBlueprintHomeZone)
                      .def("SetSelectedBlueprintGuardZone", &A::SetSelectedBlueprintGuardZone)
                      .def("GetSelectedBlueprintGuardZone", &A::GetSelectedBlueprintGuardZone)
                      .def("SetSelectedBlueprintAttackZone", &A::SetSelectedBlueprintAttackZone)
                      .def("GetSelectedBlueprintAttackZone", &A::GetSelectedBlueprintAttackZone)
                      .def("SetSelectedBlueprintTeamTag", &A::SetSelectedBlueprintTeamTag)
                      .def("GetSelectedBlueprintTeamTag", &A::GetSelectedBlueprintTeamTag)
                      .def("SetSelectedBlueprintIsBroken", &A::SetSelectedBlueprintIsBroken)
                      .def("GetSelectedBlueprintIsBroken", &A::GetSelectedBlueprintIsBroken)
                      .def("SetSelectedBlueprintBrokenPart", &A::SetSelectedBlueprintBrokenPart)
                      .def("GetSelectedBlueprintBrokenPart", &A::GetSelectedBlueprintBrokenPart)
                      .def("SetSelectedBlueprintMirror", &A::SetSelectedBlueprintMirror)
                      .def("GetSelectedBlueprintMirror", &A::GetSelectedBlueprintMirror)
                      .def("BPSelectTargetAssembly", &A::BPSelectTargetAssembly)
                      .def("BPGetSelectedTargetAssembly", &A::BPGetSelectedTargetAssembly)
                      .def("BPGetTargetAssembliesArray", &A::BPGetTargetAssembliesArray)
                      .def("BPDeleteTargetAssembly", &A::BPDeleteTargetAssembly)
                      .def("BPGetTargetName", &A::BPGetTargetName)
                      .def("BPSetTargetName", &A::BPSetTargetName)
                      .def("BPGetTargetConnector", &A::BPGetTargetConnector)
                      .def("BPSetTargetConnector", &A::BPSetTargetConnector)
                      .def("BPGetTargetsCount", &A::BPGetTargetsCount)
                      .def("BPGetTargetsCountStr", &A::BPGetTargetsCountStr)
                      .def("BPSelectTargetVector", &A::BPSelectTargetVector)
                      .def("BPGetSelectedTargetVector", &A::BPGetSelectedTargetVector)
                      .def("BPGetTargetVectorsArray", &A::BPGetTargetVectorsArray)
                      .def("BPDeleteTargetVector", &A::BPDeleteTargetVector)
                      .def("BPGetTargetVectorName", &A::BPGetTargetVectorName)
                      .def("BPSetTargetVectorName", &A::BPSetTargetVectorName)
                      .def("BPGetTargetVectorsCount", &A::BPGetTargetVectorsCount)
                      .def("BPGetTargetVectorsCountStr", &A::BPGetTargetVectorsCountStr)
                      .def("BPSelectTargetValues", &A::BPSelectTargetValues)
                      .def("BPGetSelectedTargetValues", &A::BPGetSelectedTargetValues)
                      .def("BPDeleteTargetValues", &A::BPDeleteTargetValues)
                      .def("BPGetTargetValuesInArray", &A::BPGetTargetValuesInArray)
                      .def("BPGetTargetValuesTargetName", &A::BPGetTargetValuesTargetName)
                      .def("BPGetTargetValuesBool", &A::BPGetTargetValuesBool)
                      .def("BPSetTargetValuesBool", &A::BPSetTargetValuesBool)
                      .def("BPGetTargetValuesNumber", &A::BPGetTargetValuesNumber)
                      .def("BPSetTargetValuesNumber", &A::BPSetTargetValuesNumber)
                      .def("BPGetTargetValuesString", &A::BPGetTargetValuesString)
                      .def("BPSetTargetValuesString", &A::BPSetTargetValuesString);
}

}  // namespace SLV
