// The Lua class "Controller" (on its checked handle). Its general methods
// register here in their order; its button readers, simulated buttons and
// schedule come from the action table (LuaControllerReaders.cpp,
// LuaControllerSimulated.cpp). A bar reaches scripts as a checked handle
// (its player's id, its own id and serial; class "UIBar", LuaUIBar.cpp), so a
// script that keeps a bar after DeleteUIBar gets nil answers instead of
// freed memory.
#include <ostream>
#include <string>

#include "gameplay/UIBar.h"
#include "script/bind/ConstructWrap.h"
#include "script/bind/LuaClasses.h"
#include "script/bind/detail/LuaControllerParts.h"
#include "script/handles/ControllerCalls.h"
#include "world/Camera.h"

#include <luabind/adopt_policy.hpp>
#include <luabind/operator.hpp>

namespace SLV {

// Equal only when both name a live player with one id.
bool operator==(const ControllerWrap& a, const ControllerWrap& b)
{
    const Controller* x = Get(a);
    // The test on x keeps two handles that both resolve to nothing from comparing equal, since
    // null == null would be true. It also means that b is looked up only after a has resolved.
    return x && x == Get(b);
}

// This is the text Lua's tostring gives for a controller: the tostring(const_self) entry in
// DefGeneral makes luabind stream the handle through this operator. A handle for which Find has no
// controller adds empty text, so printing a stale handle never follows a null pointer.
std::ostream& operator<<(std::ostream& out, const ControllerWrap& handle)
{
    const Controller* controller = Find(handle);
    return out << (controller ? controller->ToString() : std::string());
}

namespace ctlcall {
namespace {

using luabind::object;

// New handles that Lua owns; null (nil) for none.
ControllerWrap* Owned(const ControllerWrap& h) { return h.mScene ? new ControllerWrap(h) : nullptr; }
// Whether there is an assembly is judged by mScene alone: a null scene marks an empty handle,
// which becomes a null pointer and so nil in Lua. A set scene does not prove that the target is
// still alive, as only the handle is looked at and copied. The copy is made with new, so a method
// that returns it must be registered with adopt(result), or nothing would delete it.
AssemblyWrap* Owned(const AssemblyWrap& h) { return h.mScene ? new AssemblyWrap(h) : nullptr; }

// F is a template argument, so each instance is an ordinary function whose signature luabind can
// read. NewController<&GetRemoteController>, for example, calls GetRemoteController and passes its
// answer through Owned.
template <ControllerWrap (*F)(const ControllerWrap&)>
ControllerWrap* NewController(const ControllerWrap& h)
{
    // F returns its handle by value. That temporary lives until the end of the statement, long
    // enough for Owned to copy it to the heap.
    return Owned(F(h));
}
// Written out because the template above only takes functions of the handle alone. The index is
// passed on as the Lua number it came as, with no rounding or range check here, and an empty
// answer becomes nil.
ControllerWrap* RemoteControlling(const ControllerWrap& h, double index) { return Owned(GetRemoteControlling(h, index)); }
// The type of handle that F returns selects the matching overload of Owned. Bind new instances
// with adopt(result), as GetAssemblingAssembly and GetAssemblyLinked are.
template <AssemblyWrap (*F)(const ControllerWrap&)>
AssemblyWrap* NewAssembly(const ControllerWrap& h)
{
    return Owned(F(h));
}

// References of objects the engine keeps owning; nil for none.
object CameraOf(const ControllerWrap& h, lua_State* state)
{
    const CheckedRef<SLV::Camera> ref = GetCamera(h);
    // The script receives the CheckedRef, not the bare camera pointer, and no ownership passes to
    // Lua, so the registration needs no adopt policy. The default luabind object stands for nil.
    return ref.mObject ? object(state, ref) : object();
}
// Serves getters that return a bare Construct pointer. The pointer is turned into a handle before
// it leaves for Lua, so a script that stores the answer does not hold the raw pointer. luabind
// fills in the lua_State* parameter itself; scripts pass no argument for it.
template <const Construct* (*F)(const ControllerWrap&)>
object ConstructOf(const ControllerWrap& h, lua_State* state)
{
    const Construct* k = F(h);
    return k ? object(state, HandleOfConstruct(k)) : object();
}
// A bar's handle carries its player's handle inside, and a null mScene there is the sign for no
// bar. NewBar and BarByID both end here, so an empty answer from either reaches the script as the
// same nil.
object Bar(const UIBarWrap& bar, lua_State* state) { return bar.mController.mScene ? object(state, bar) : object(); }
object NewBar(const ControllerWrap& h, lua_State* state) { return Bar(AddUIBar(h), state); }
// The id stays a double, the form of a Lua number, all the way into GetUIBarByID; nothing is
// rounded or range-checked on the way.
object BarByID(const ControllerWrap& h, double id, lua_State* state) { return Bar(GetUIBarByID(h, id), state); }

// A stale construct reports itself and is no construct.
bool AssembleConstruct(const ControllerWrap& h, const ConstructWrap* construct)
{
    // The parameter is a pointer so that a script may pass nil, which luabind delivers as null.
    // Nil and a stale construct therefore both reach Assemble as a null construct, and the null
    // test must come before the dereference.
    return Assemble(h, construct ? Get(*construct) : nullptr);
}

// Lists into tables of the calling state; nil for none.
template <typename T>
object ListOrNil(lua_State* state, const std::optional<std::vector<T>>& items)
{
    // No value and an empty list are kept apart: nullopt gives nil, while an empty vector gives an
    // empty table, which counts as true in a Lua condition. Scripts have to test for nil before
    // they index or loop over the result.
    if (!items)
        return object();
    object table = luabind::newtable(state);
    // Lua sequences start at 1, so n is raised before each use: three items land at 1, 2 and 3,
    // and both # and ipairs work on the table.
    int32_t n = 0;
    for (const T& item : *items)
        table[++n] = item;
    return table;
}
object Blueprints(const ControllerWrap& h, lua_State* state) { return ListOrNil(state, GetBlueprints(h)); }
object BlueprintsWithTag(const ControllerWrap& h, const std::string& tag, lua_State* state)
{
    return ListOrNil(state, GetBlueprintsWithTag(h, tag));
}
// Each entry is itself a table of two values, which ListOrNil cannot build because it stores items
// as they are. For a single record with the name "A" and the fraction 0.25, list[1][1] is "A" and
// list[1][2] is 0.25. As with the other lists, no value gives nil and no records give an empty
// table.
object PartialBlueprints(const ControllerWrap& h, lua_State* state)
{
    const auto items = GetPartialBlueprints(h);
    if (!items)
        return object();
    object table = luabind::newtable(state);
    int32_t n = 0;
    for (const auto& [name, fraction] : *items)
    {
        // A new table is needed on each pass. Lua tables are shared by reference, so one reused
        // table would make all entries show the last name and fraction.
        object pair = luabind::newtable(state);
        pair[1] = name;
        pair[2] = fraction;
        table[++n] = pair;
    }
    return table;
}
object RemoteControllingControllers(const ControllerWrap& h, lua_State* state)
{
    return ListOrNil(state, GetRemoteControllingControllers(h));
}
// The items do not go through Bar, so there is no nil test for each of them; they are stored as
// GetAllUIBars lists them.
object AllUIBars(const ControllerWrap& h, lua_State* state) { return ListOrNil(state, GetAllUIBars(h)); }
object AtomizedResources(const ControllerWrap& h, lua_State* state)
{
    const auto shares = GetAtomizedResources(h);
    if (!shares)
        return object();
    object table = luabind::newtable(state);
    // The names belong to positions 0 to 3 of the array, so a change of order in
    // GetAtomizedResources must be repeated here. Scripts read the fields by name, as in
    // shares.metals, and # on this table gives 0.
    table["metals"] = (*shares)[0];
    table["carbon"] = (*shares)[1];
    table["water"] = (*shares)[2];
    table["silicon"] = (*shares)[3];
    return table;
}

// One function stands for each number of tags, two to four, because luabind matches the argument
// count; one tag or five would find no overload and raise a Lua error. The answer is an integer,
// not a table of names like that of GetBlueprintsWithTag.
int32_t WithTags2(const ControllerWrap& h, const std::string& a, const std::string& b)
{
    return GetBlueprintsWithTags(h, {a, b});
}
int32_t WithTags3(const ControllerWrap& h, const std::string& a, const std::string& b, const std::string& c)
{
    return GetBlueprintsWithTags(h, {a, b, c});
}
int32_t WithTags4(const ControllerWrap& h, const std::string& a, const std::string& b, const std::string& c,
                  const std::string& d)
{
    return GetBlueprintsWithTags(h, {a, b, c, d});
}

// The overloads, by their argument lists.
bool (*const PartlyScanned4)(const ControllerWrap&, const std::string&, const VectorF&, bool,
                             float) = &AddBlueprintToMenuPartlyScanned;
// The written-out pointer type is what picks one function from the overloaded name; def is a
// template and could not deduce it from the bare name. This one takes one more bool than
// PartlyScanned4.
bool (*const PartlyScanned5)(const ControllerWrap&, const std::string&, const VectorF&, bool, float,
                             bool) = &AddBlueprintToMenuPartlyScanned;
bool (*const NoEffect2)(const ControllerWrap&, const std::string&, bool) = &AddBlueprintToMenuNoEffect;
bool (*const NoEffectFraction)(const ControllerWrap&, const std::string&, bool, float) = &AddBlueprintToMenuNoEffect;
// Takes as many arguments as NoEffectFraction, so luabind tells the two apart by the Lua type of
// the last one: ("A", true, 0.5) goes to the fraction form and ("A", true, true) to this one.
bool (*const NoEffectMark)(const ControllerWrap&, const std::string&, bool, bool) = &AddBlueprintToMenuNoEffect;
void (*const MassScanned2)(const ControllerWrap&, const std::string&, float) = &AddMassScannedToBPInMenu;
// The position is optional for scripts only because both lengths are registered under the same
// method name.
void (*const MassScanned3)(const ControllerWrap&, const std::string&, float,
                           const VectorF&) = &AddMassScannedToBPInMenu;
// Has the same type as MassScanned2, so the compiler would not notice if the two were exchanged
// here or in DefGeneral.
void (*const PercScanned2)(const ControllerWrap&, const std::string&, float) = &AddPercScannedToBPInMenu;
void (*const PercScanned3)(const ControllerWrap&, const std::string&, float,
                           const VectorF&) = &AddPercScannedToBPInMenu;

// The general methods, in the order scripts know them.
void DefGeneral(ControllerClass& c)
{
    using namespace luabind;
    using C = Controller;
    // tostring and == use the two operators defined on ControllerWrap above. A method name given
    // several times builds one overload set, told apart by argument count and types. Entries with
    // adopt(result) are those whose function returns a heap copy from Owned; the policy and Owned
    // must be added or removed together. The BlinkAny lists differ by resource: aurium has no full
    // flag and names two members, charge names four, the others three. Member and method pointers
    // are template arguments, so a misspelled one fails to compile, while a wrong Lua name does
    // not.
    c.def(tostring(const_self))
        .def(const_self == other<ControllerWrap>())
        .def("type", &Type)
        .def("GetID", &GetID)
        .def("GetLinkedMOsAuriumChargeAndCapacity", &GetLinkedMOsAuriumChargeAndCapacity)
        .def("ResetOnRespawn", &ResetOnRespawn)
        .def("GetIsPlayerOrRemoteControlled", &GetIsPlayerOrRemoteControlled)
        .def("GetIsHumanAndPlayingOnThisComputer", &GetIsHumanAndPlayingOnThisComputer)
        .def("GetIsMenuController", &Read<bool, &C::mIsMenuController>)
        .def("SetIsMenuController", &Write<bool, &C::mIsMenuController>)
        .def("GetCamera", &CameraOf)
        .def("SetCameraPosition", &SetCameraPosition)
        .def("SetCameraPositionTarget", &SetCameraPositionTarget)
        .def("SetCameraZoom", &SetCameraZoom)
        .def("GetCameraZoom", &GetCameraZoom)
        .def("SetCameraZoomTarget", &SetCameraZoomTarget)
        .def("SetCameraRelativeOffsetTarget", &SetCameraRelativeOffsetTarget)
        .def("GetCanAtomize", &Read<bool, &C::mCanAtomize>)
        .def("SetCanAtomize", &Write<bool, &C::mCanAtomize>)
        .def("GetCanAssemble", &Read<bool, &C::mCanAssemble>)
        .def("SetCanAssemble", &Write<bool, &C::mCanAssemble>)
        .def("GetPlacingConstruct", &ConstructOf<&GetPlacingConstruct>)
        .def("GetAimingAtConstruct", &ConstructOf<&GetAimingAtConstruct>)
        .def("GetAssemblingAssembly", &NewAssembly<&GetAssemblingAssembly>, adopt(result))
        .def("GetAtomizedResources", &AtomizedResources)
        .def("GetAssemblyLinked", &NewAssembly<&GetAssemblyLinked>, adopt(result))
        .def("LinkAssembly", &LinkAssembly)
        .def("UnlinkAssembly", &UnlinkAssembly)
        .def("GetWannaRespawn", &GetWannaRespawn)
        .def("GetAssemblyIsAlive", &GetAssemblyIsAlive)
        .def("GetHowLongIsDead", &Read<float, &C::mHowLongIsDead>)
        .def("AddBlueprintToMenu", &AddBlueprintToMenu)
        .def("AddBlueprintToMenuPartlyScanned", PartlyScanned4)
        .def("AddBlueprintToMenuPartlyScanned", PartlyScanned5)
        .def("AddBlueprintToMenuNoEffect", NoEffect2)
        .def("AddBlueprintToMenuNoEffect", NoEffectFraction)
        .def("AddBlueprintToMenuNoEffect", NoEffectMark)
        .def("AddMassScannedToBPInMenu", MassScanned2)
        .def("AddMassScannedToBPInMenu", MassScanned3)
        .def("AddPercScannedToBPInMenu", PercScanned2)
        .def("AddPercScannedToBPInMenu", PercScanned3)
        .def("HasBlueprint", &HasBlueprint)
        .def("HasBlueprintFullyScanned", &HasBlueprintFullyScanned)
        .def("HasAnyBlueprint", &HasAnyBlueprint)
        .def("GetBlueprints", &Blueprints)
        .def("GetPartialBlueprints", &PartialBlueprints)
        .def("GetBlueprintsWithTag", &BlueprintsWithTag)
        .def("GetBlueprintsWithTags", &WithTags2)
        .def("GetBlueprintsWithTags", &WithTags3)
        .def("GetBlueprintsWithTags", &WithTags4)
        .def("SetFocusPoint", &Write<VectorF, &C::mFocusPoint>)
        .def("GetFocusPoint", &Read<VectorF, &C::mFocusPoint>)
        .def("HasGameControllerAttached", &HasGameControllerAttached)
        .def("GetAttachedGameControllerType", &GetAttachedGameControllerType)
        .def("GetGameControllerID", &GetGameControllerID)
        .def("GetRemoteController", &NewController<&GetRemoteController>, adopt(result))
        .def("GetDirectRemoteController", &NewController<&GetDirectRemoteController>, adopt(result))
        .def("GetRemoteControllingControllers", &RemoteControllingControllers)
        .def("GetRemoteControllingCount", &GetRemoteControllingCount)
        .def("GetRemoteControlling", &RemoteControlling, adopt(result))
        .def("GetIsRemoteControlling", &GetIsRemoteControlling)
        .def("GetIsRemoteControlled", &GetIsRemoteControlled)
        .def("RemoteControlConnect", &RemoteControlConnect)
        .def("RemoteControlDisconnect", &RemoteControlDisconnect)
        .def("RemoteControlDisconnectAll", &RemoteControlDisconnectAll)
        .def("GetMenuVisible", &GetMenuVisible)
        .def("AddConstruct", &AddConstruct)
        .def("Assemble", &AssembleConstruct)
        .def("AddUIBar", &NewBar)
        .def("GetUIBarByID", &BarByID)
        .def("DeleteUIBar", &DeleteUIBar)
        .def("DeleteUIBarByID", &DeleteUIBarByID)
        .def("DeleteAllUIBars", &DeleteAllUIBars)
        .def("GetAllUIBars", &AllUIBars)
        .def("GetResMetals", &Read<float, &C::mResMetals>)
        .def("GetResCarbon", &Read<float, &C::mResCarbon>)
        .def("GetResWater", &Read<float, &C::mResWater>)
        .def("GetResSilicon", &Read<float, &C::mResSilicon>)
        .def("GetAurium", &Read<float, &C::mAurium>)
        .def("GetResMax", &GetResMax)
        .def("GetResCharge", &GetResCharge)
        .def("GetResChargeMax", &GetResChargeMax)
        .def("GetResChargeFree", &GetResChargeFree)
        .def("SetResMetals", &Stock<&C::SetResMetals>)
        .def("SetResCarbon", &Stock<&C::SetResCarbon>)
        .def("SetResWater", &Stock<&C::SetResWater>)
        .def("SetResSilicon", &Stock<&C::SetResSilicon>)
        .def("SetResAurium", &Stock<&C::SetResAurium>)
        .def("AddResMetals", &Stock<&C::AddResMetals>)
        .def("AddResCarbon", &Stock<&C::AddResCarbon>)
        .def("AddResWater", &Stock<&C::AddResWater>)
        .def("AddResSilicon", &Stock<&C::AddResSilicon>)
        .def("AddResAurium", &Stock<&C::AddResAurium>)
        .def("ConsumeMetals", &Consume<&C::ConsumeMetals>)
        .def("ConsumeCarbon", &Consume<&C::ConsumeCarbon>)
        .def("ConsumeWater", &Consume<&C::ConsumeWater>)
        .def("ConsumeSilicon", &Consume<&C::ConsumeSilicon>)
        .def("ConsumeAurium", &Consume<&C::ConsumeAurium>)
        .def("HasCheatedResources", &Read<bool, &C::mHasCheatedResources>)
        .def("HasCheatedBPs", &Read<bool, &C::mHasCheatedBPs>)
        .def("GetBlinkFullOfMetals", &Blinking<&C::mBlinkFullOfMetals>)
        .def("GetBlinkEmptyOfMetals", &Blinking<&C::mBlinkEmptyOfMetals>)
        .def("GetBlinkChangeOfMetals", &Blinking<&C::mBlinkChangeOfMetals>)
        .def("GetBlinkAnyOfMetals", &BlinkAny<&C::mBlinkFullOfMetals, &C::mBlinkChangeOfMetals, &C::mBlinkEmptyOfMetals>)
        .def("GetBlinkFullOfCarbon", &Blinking<&C::mBlinkFullOfCarbon>)
        .def("GetBlinkEmptyOfCarbon", &Blinking<&C::mBlinkEmptyOfCarbon>)
        .def("GetBlinkChangeOfCarbon", &Blinking<&C::mBlinkChangeOfCarbon>)
        .def("GetBlinkAnyOfCarbon", &BlinkAny<&C::mBlinkFullOfCarbon, &C::mBlinkChangeOfCarbon, &C::mBlinkEmptyOfCarbon>)
        .def("GetBlinkFullOfWater", &Blinking<&C::mBlinkFullOfWater>)
        .def("GetBlinkEmptyOfWater", &Blinking<&C::mBlinkEmptyOfWater>)
        .def("GetBlinkChangeOfWater", &Blinking<&C::mBlinkChangeOfWater>)
        .def("GetBlinkAnyOfWater", &BlinkAny<&C::mBlinkFullOfWater, &C::mBlinkChangeOfWater, &C::mBlinkEmptyOfWater>)
        .def("GetBlinkFullOfSilicon", &Blinking<&C::mBlinkFullOfSilicon>)
        .def("GetBlinkEmptyOfSilicon", &Blinking<&C::mBlinkEmptyOfSilicon>)
        .def("GetBlinkChangeOfSilicon", &Blinking<&C::mBlinkChangeOfSilicon>)
        .def("GetBlinkAnyOfSilicon",
             &BlinkAny<&C::mBlinkFullOfSilicon, &C::mBlinkChangeOfSilicon, &C::mBlinkEmptyOfSilicon>)
        .def("GetBlinkEmptyOfAurium", &Blinking<&C::mBlinkEmptyOfAurium>)
        .def("GetBlinkChangeOfAurium", &Blinking<&C::mBlinkChangeOfAurium>)
        .def("GetBlinkAnyOfAurium", &BlinkAny<&C::mBlinkChangeOfAurium, &C::mBlinkEmptyOfAurium>)
        .def("GetBlinkFullOfCharge", &Blinking<&C::mBlinkFullOfCharge>)
        .def("GetBlinkEmptyOfCharge", &Blinking<&C::mBlinkEmptyOfCharge>)
        .def("GetBlinkEmptyOfChargeSomeMO", &Blinking<&C::mBlinkEmptyOfChargeSomeMO>)
        .def("GetBlinkChangeOfCharge", &Blinking<&C::mBlinkChangeOfCharge>)
        .def("GetBlinkAnyOfCharge", &BlinkAny<&C::mBlinkFullOfCharge, &C::mBlinkChangeOfCharge,
                                              &C::mBlinkEmptyOfCharge, &C::mBlinkEmptyOfChargeSomeMO>)
        .def("BlinkToolEmptyOfMetals", &BlinkToolEmpty<&C::mBlinkEmptyOfMetals>)
        .def("BlinkToolEmptyOfCarbon", &BlinkToolEmpty<&C::mBlinkEmptyOfCarbon>)
        .def("BlinkToolEmptyOfWater", &BlinkToolEmpty<&C::mBlinkEmptyOfWater>)
        .def("BlinkToolEmptyOfSilicon", &BlinkToolEmpty<&C::mBlinkEmptyOfSilicon>)
        .def("BlinkToolEmptyOfAurium", &BlinkToolEmpty<&C::mBlinkEmptyOfAurium>)
        .def("BlinkToolEmptyOfCharge", &BlinkToolEmpty<&C::mBlinkEmptyOfCharge>)
        .def("BlinkToolEmptyOfChargeSomeMO", &BlinkToolEmpty<&C::mBlinkEmptyOfChargeSomeMO>)
        .def("JustCheatedPosition", &Read<bool, &C::mJustCheatedPosition>)
        .def("GetSimulatedInputOnly", &Read<bool, &C::mSimulatedInputOnly>)
        .def("SetSimulatedInputOnly", &Write<bool, &C::mSimulatedInputOnly>)
        .def("GetButtonHoldTimeMinimum", &GetButtonHoldTimeMinimum);
}

}  // namespace
}  // namespace ctlcall

// Collects the methods on one local class object and returns it as a scope. Nothing reaches a Lua
// state until the caller puts that scope into a luabind module.
luabind::scope RegisterControllerClass()
{
    ControllerClass c("Controller");
    // These three calls add to the same object by reference and decide the order of registration.
    // Dropping one would still compile and show only as methods missing in scripts.
    ctlcall::DefGeneral(c);
    RegisterControllerReaders(c);
    RegisterControllerSimulated(c);
    return c;
}

}  // namespace SLV
