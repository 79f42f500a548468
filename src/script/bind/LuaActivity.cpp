/*
 * Describes the Lua class "Activity" to luabind, on the Activity type itself. Most names bind
 * straight to a member function; small functions stand in between where arguments or results need
 * another form. Timers cross as handles: CreateTimer runs the activity's own method and wraps the
 * Timer for Lua, and DestroyTimer turns such a handle back into the Timer. Nothing here keeps
 * state between calls.
 */
#include "script/bind/LuaClasses.h"

#include <ostream>

#include "assembly/Activity.h"
#include "foundation/Timer.h"
#include "script/bind/LuaHandles.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>

#include <string>

namespace SLV {

// Argument-dependent lookup finds this when luabind instantiates tostring(const_self), so it
// stands in SLV beside Activity and not in the unnamed namespace below, which that lookup does not
// search. Activities all print alike, so scripts cannot tell two apart by this text.
std::ostream& operator<<(std::ostream& out, const Activity&)
{
    return out << "Activity";
}

namespace {

// A new handle for Lua to own, or nil.
luabind::object ActivityTimerObject(lua_State* state, const Activity&, Timer* timer)
{
    // A default-made object refers to no Lua value and reaches the script as nil, which a script
    // can test for.
    if (!timer)
        return luabind::object();
    // The script gets a handle and not the Timer pointer. luabind can convert it only if the
    // handle's class is registered in this state by the time a script calls.
    return luabind::object(state, HandleOfTimer(timer));
}

// luabind fills in the lua_State parameter itself, so the script passes only what stands before
// it: activity:CreateTimer() lands here.
luabind::object CreateActivityTimer0(Activity& a, lua_State* state)
{
    return ActivityTimerObject(state, a, a.CreateTimer());
}

// A single number is the limit, not the time: CreateTimer(5) passes 5 as the limit.
luabind::object CreateActivityTimer1(Activity& a, float limit, lua_State* state)
{
    return ActivityTimerObject(state, a, a.CreateTimer(limit));
}

// With two numbers the limit moves to second place: CreateTimer(2, 5) passes time 2 and limit 5.
luabind::object CreateActivityTimer2(Activity& a, float time, float limit, lua_State* state)
{
    return ActivityTimerObject(state, a, a.CreateTimer(time, limit));
}

// The two flags come together or not at all. No overload takes three arguments, so CreateTimer(2,
// 5, true) matches none of the four and luabind raises an error in the script.
luabind::object CreateActivityTimer4(Activity& a, float time, float limit, bool paused, bool looping, lua_State* state)
{
    return ActivityTimerObject(state, a, a.CreateTimer(time, limit, paused, looping));
}

// Takes a pointer because luabind turns a script's nil into a null pointer, whereas a reference
// parameter would refuse nil with an error.
void DestroyActivityTimer(Activity& a, const TimerWrap* handle)
{
    // Null has to be caught before the dereference, so DestroyTimer(nil) does nothing.
    if (handle)
        a.DestroyTimer(Get(*handle));
}

// The new entry has no Lua class; the page reaches it through the selection.
void AddBlueprint(Activity& a, const std::string& name, int32_t assemblyId)
{
    // The activity's result is dropped, so the script's call yields no value and luabind has
    // nothing to convert.
    a.AddBlueprint(name, assemblyId);
}

}  // namespace

// Builds only a description; the class appears in a Lua state once the returned scope is put into
// a luabind module. No constructor is defined, so scripts cannot make an Activity and must be
// given one, for example by ToActivity. GuardUnlistedMethods looks names up with their class, such
// as "Activity.Clear", so a method added here is refused in downloaded runs until the allow list
// holds it.
luabind::scope RegisterActivityClass()
{
    using namespace luabind;
    using A = Activity;
    // The strings are the names scripts call, so changing one breaks the scripts that use it.
    // Repeating "CreateTimer" adds overloads to one name, and luabind picks by the arguments
    // given. A plain &A:: entry compiles only while that member is not overloaded; otherwise it
    // needs a cast or a wrapper like those above.
    return class_<A>("Activity")
                      .def(tostring(const_self))
                      .def("CreateTimer", &CreateActivityTimer0)
                      .def("CreateTimer", &CreateActivityTimer1)
                      .def("CreateTimer", &CreateActivityTimer2)
                      .def("CreateTimer", &CreateActivityTimer4)
                      .def("DestroyTimer", &DestroyActivityTimer)
                      .def("Clear", &A::Clear)
                      .def("GetChanged", &A::GetChanged)
                      .def("SetSavedOK", &A::SetSavedOK)
                      .def("GetScript", &A::GetScript)
                      .def("SetScript", &A::SetScript)
                      .def("ChangeBPsName", &A::ChangeBPsName)
                      .def("GetBPNameReplace", &A::GetBPNameReplace)
                      .def("SetBPNameReplace", &A::SetBPNameReplace)
                      .def("AddBlueprint", &AddBlueprint)
                      .def("AddStandardKelvan", &A::AddStandardKelvan)
                      .def("SelectBlueprint", &A::SelectBlueprint)
                      .def("GetSelectedBlueprintName", &A::GetSelectedBlueprintName)
                      .def("GetBlueprintSelectedIndex", &A::GetBlueprintSelectedIndex)
                      .def("GetBlueprintsCount", &A::GetBlueprintsCount)
                      .def("GetBlueprintsListArray", &A::GetBlueprintsListArray)
                      .def("GetBlueprintsListColorsArray", &A::GetBlueprintsListColorsArray)
                      .def("SetSelectedBlueprintPosition", &A::SetSelectedBlueprintPosition)
                      .def("GetSelectedBlueprintPosX", &A::GetSelectedBlueprintPosX)
                      .def("SetSelectedBlueprintPosX", &A::SetSelectedBlueprintPosX)
                      .def("GetSelectedBlueprintPosY", &A::GetSelectedBlueprintPosY)
                      .def("SetSelectedBlueprintPosY", &A::SetSelectedBlueprintPosY)
                      .def("GetSelectedBlueprintOrientation", &A::GetSelectedBlueprintOrientation)
                      .def("SetSelectedBlueprintOrientation", &A::SetSelectedBlueprintOrientation)
                      .def("DeleteSelectedBlueprint", &A::DeleteSelectedBlueprint)
                      .def("GetSelectedBlueprintIsConstruct", &A::GetSelectedBlueprintIsConstruct)
                      .def("SetSelectedBlueprintIsConstruct", &A::SetSelectedBlueprintIsConstruct)
                      .def("SetSelBPConstructAutoRecreate", &A::SetSelBPConstructAutoRecreate)
                      .def("GetSelBPConstructAutoRecreate", &A::GetSelBPConstructAutoRecreate)
                      .def("SetBPConstructAssembledPart", &A::SetBPConstructAssembledPart)
                      .def("GetBPConstructAssembledPart", &A::GetBPConstructAssembledPart)
                      .def("GetSelectedBlueprintIsPlayer", &A::GetSelectedBlueprintIsPlayer)
                      .def("SetSelectedBlueprintIsPlayer", &A::SetSelectedBlueprintIsPlayer)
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
                      .def("BPGetTargetsCountStr", &A::BPGetTargetsCountStr)
                      .def("BPGetTargetsCount", &A::BPGetTargetsCount)
                      .def("BPGetTargetVectorsCountStr", &A::BPGetTargetVectorsCountStr)
                      .def("BPSelectTargetVector", &A::BPSelectTargetVector)
                      .def("BPGetSelectedTargetVector", &A::BPGetSelectedTargetVector)
                      .def("BPGetTargetVectorsArray", &A::BPGetTargetVectorsArray)
                      .def("BPDeleteTargetVector", &A::BPDeleteTargetVector)
                      .def("BPGetTargetVectorName", &A::BPGetTargetVectorName)
                      .def("BPSetTargetVectorName", &A::BPSetTargetVectorName)
                      .def("BPGetTargetVectorsCount", &A::BPGetTargetVectorsCount)
                      .def("BPGetSelectedTargetValues", &A::BPGetSelectedTargetValues)
                      .def("BPSelectTargetValues", &A::BPSelectTargetValues)
                      .def("BPDeleteTargetValues", &A::BPDeleteTargetValues)
                      .def("BPGetTargetValuesInArray", &A::BPGetTargetValuesInArray)
                      .def("BPGetTargetValuesTargetName", &A::BPGetTargetValuesTargetName)
                      .def("BPGetTargetValuesBool", &A::BPGetTargetValuesBool)
                      .def("BPSetTargetValuesBool", &A::BPSetTargetValuesBool)
                      .def("BPGetTargetValuesNumber", &A::BPGetTargetValuesNumber)
                      .def("BPSetTargetValuesNumber", &A::BPSetTargetValuesNumber)
                      .def("BPGetTargetValuesString", &A::BPGetTargetValuesString)
                      .def("BPSetTargetValuesString", &A::BPSetTargetValuesString)
                      .def("SetNewTargetName", &A::SetNewTargetName)
                      .def("GetNewTargetName", &A::GetNewTargetName);
}

}  // namespace SLV
