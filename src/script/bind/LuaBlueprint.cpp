// The Lua class "Blueprint": the blueprint editor's API on the blueprint of
// an assembly. Here its name, tags, targets and options; the entry lists by
// family in LuaBlueprint*.cpp.
#include "script/bind/LuaClasses.h"
#include "script/bind/LuaBlueprint.h"

#include <ostream>
#include <string>

#include "assembly/Assembly.h"
#include "script/bind/CurrentOwners.h"
#include "script/bind/SceneWrap.h"
#include "script/bind/detail/LuaBlueprintParts.h"
#include "script/bind/detail/LuaConventions.h"
#include "script/bind/detail/LuaOperators.h"
#include "world/SceneEditMode.h"

namespace SLV {

// The text of __tostring; empty once the blueprint is gone.
std::ostream& operator<<(std::ostream& out, const BlueprintRef& ref)
{
    // A reference whose blueprint is gone finds nothing, so nothing is written and the stream goes
    // back as it came. That is how the text ends up empty instead of failing, and a script may
    // print a stale reference.
    if (const Blueprint* blueprint = Find(ref))
        blueprint->WriteText(out);
    return out;
}

namespace {

// Name and notes are plain members.
std::string BlueprintName(const BlueprintRef& ref)
{
    // The lookup is made afresh on every call and its pointer is kept only for that call, because
    // the assembly that holds the blueprint may be deleted between two calls of a script.
    const Blueprint* b = Get(ref);
    // The string is returned by value, so the caller's copy stays valid after the blueprint goes.
    // A blueprint with no name and one that is gone both give the empty string, so a script can't
    // tell them apart by this answer.
    return b ? b->mName : std::string();
}
// Reads the member in the same way as BlueprintName, with the empty string for a blueprint that is
// gone.
std::string Notes(const BlueprintRef& ref)
{
    const Blueprint* b = Get(ref);
    return b ? b->mNotes : std::string();
}
void SetNotes(const BlueprintRef& ref, const std::string& notes)
{
    // Replaces the whole text; nothing is appended. On a blueprint that is gone the call does
    // nothing and reports nothing to the script.
    if (Blueprint* b = Get(ref))
        b->mNotes = notes;
}
// The tags in order, as a table of strings (nil once the blueprint is gone).
luabind::object BlueprintTags(const BlueprintRef& ref, lua_State* state)
{
    // The state parameter is filled in by luabind and is not a script argument, so Lua calls
    // GetTags with the blueprint alone.
    const Blueprint* b = Get(ref);
    return b ? StringTable(state, b->mTags) : luabind::object();
}

// The list lives and dies inside the blueprint's assembly.
luabind::object BlueprintSoundSets(const BlueprintRef& ref, lua_State* state)
{
    Blueprint* b = Get(ref);
    // The reference points at the list inside the blueprint, not at a copy. It takes over the
    // serial and scene of the blueprint's own reference, which RefOfBlueprint took from the
    // assembly, so assembly, blueprint and list are all checked against one serial.
    return b ? luabind::object(state, RefInside(&b->mSoundSets, ref.mSerial, ref.mScene)) : luabind::object();
}

}  // namespace

// Builds the reference from the assembly's serial and scene, since the blueprint is a member of
// the assembly and shares its lifetime. Null is tested before any member is touched, so callers
// may pass on a failed lookup as it is.
CheckedRef<Blueprint> RefOfBlueprint(Assembly* assembly)
{
    return assembly ? RefInside(&assembly->mBlueprint, assembly->mSerial.Get(), assembly->mScene) : BlueprintRef();
}

// The scene handle is unnamed because it is not used: the answer comes from the current core,
// whichever scene object the script calls this on.
luabind::object GetEditBlueprint(const SceneWrap&, lua_State* state)
{
    SceneCore* core = CurrentCore();
    // No current core and no assembly under edit both end as a null pointer here, so the single
    // test below covers the two cases and gives nil for either.
    Assembly* edited = core ? EditModeOf(core)->mEditAssembly : nullptr;
    return edited ? luabind::object(state, RefOfBlueprint(edited)) : luabind::object();
}

luabind::scope RegisterBlueprintClass()
{
    // The class is a named local, not one chained expression, because the Add functions below take
    // it by reference and add their own methods to the same object.
    BlueprintClass blueprint("Blueprint");
    AddTextForm(blueprint);
    // Most rows bind a Blueprint member through On. GetName, GetTags, GetNotes and SetNotes use
    // the local functions above, as they read or write data members directly.
    // SetBrokenOffMOsFriction is overloaded, so each row needs a cast to pick one signature;
    // luabind then chooses by the arguments, one boolean reaching the first form and a boolean
    // with a number the second.
    blueprint
        .def("GetName", &BlueprintName)
        .def("SetName", &On<&Blueprint::SetName>::Call)
        .def("SetAT", &On<&Blueprint::SetAT>::Call)
        .def("GetAT", &On<&Blueprint::GetAT>::Call)
        .def("GetTags", &BlueprintTags)
        .def("HasTag", &On<&Blueprint::HasTag>::Call)
        .def("HasTags", &On<&Blueprint::HasTags>::Call)
        .def("AddTag", &On<&Blueprint::AddTag>::Call)
        .def("RemoveTag", &On<&Blueprint::RemoveTag>::Call)
        .def("RemoveAllTags", &On<&Blueprint::RemoveAllTags>::Call)
        .def("GetTagsListArray", &On<&Blueprint::GetTagsListArray>::Call)
        .def("TagsSelect", &On<&Blueprint::TagsSelect>::Call)
        .def("MoveTagUp", &On<&Blueprint::MoveTagUp>::Call)
        .def("MoveTagDown", &On<&Blueprint::MoveTagDown>::Call)
        .def("TagsGetSelectedIndex", &On<&Blueprint::TagsGetSelectedIndex>::Call)
        .def("TagsDeleteSelected", &On<&Blueprint::TagsDeleteSelected>::Call)
        .def("AddTarget", &On<&Blueprint::AddTarget>::Call)
        .def("DelSelectedTarget", &On<&Blueprint::DelSelectedTarget>::Call)
        .def("SelectTarget", &On<&Blueprint::SelectTarget>::Call)
        .def("MoveTargetUp", &On<&Blueprint::MoveTargetUp>::Call)
        .def("MoveTargetDown", &On<&Blueprint::MoveTargetDown>::Call)
        .def("GetSelectedTargetIndex", &On<&Blueprint::GetSelectedTargetIndex>::Call)
        .def("GetTargetsArray", &On<&Blueprint::GetTargetsArray>::Call)
        .def("GetUserListArray", &On<&Blueprint::GetUserListArray>::Call)
        .def("GetCurrentUserInfo", &On<&Blueprint::GetCurrentUserInfo>::Call)
        .def("SetCanCopyWhenAtomized", &On<&Blueprint::SetCanCopyWhenAtomized>::Call)
        .def("GetCanCopyWhenAtomized", &On<&Blueprint::GetCanCopyWhenAtomized>::Call)
        .def("SetAtomizeAddsAsBPName", &On<&Blueprint::SetAtomizeAddsAsBPName>::Call)
        .def("GetAtomizeAddsAsBPName", &On<&Blueprint::GetAtomizeAddsAsBPName>::Call)
        .def("GetScanningMassMultiplier", &On<&Blueprint::GetScanningMassMultiplier>::Call)
        .def("SetScanningMassMultiplier", &On<&Blueprint::SetScanningMassMultiplier>::Call)
        .def("GetNotes", &Notes)
        .def("SetNotes", &SetNotes)
        .def("SetBrokenOffMOsFriction", &On<static_cast<void (Blueprint::*)(bool)>(&Blueprint::SetBrokenOffMOsFriction)>::Call)
        .def("SetBrokenOffMOsFriction",
             &On<static_cast<void (Blueprint::*)(bool, float)>(&Blueprint::SetBrokenOffMOsFriction)>::Call)
        .def("GetBrokenOffMOsFriction", &On<&Blueprint::GetBrokenOffMOsFriction>::Call)
        .def("SetBrokenOffMOsFrictionValue", &On<&Blueprint::SetBrokenOffMOsFrictionValue>::Call)
        .def("GetBrokenOffMOsFrictionValue", &On<&Blueprint::GetBrokenOffMOsFrictionValue>::Call)
        .def("UpdateObjectNames", &On<&Blueprint::UpdateObjectNames>::Call)
        .def("GetStartDead", &On<&Blueprint::GetStartDead>::Call)
        .def("SetStartDead", &On<&Blueprint::SetStartDead>::Call)
        .def("SetDeleteHiddenMOsWhenDead", &On<&Blueprint::SetDeleteHiddenMOsWhenDead>::Call)
        .def("GetDeleteHiddenMOsWhenDead", &On<&Blueprint::GetDeleteHiddenMOsWhenDead>::Call)
        .def("GetHue", &On<&Blueprint::GetHue>::Call)
        .def("SetHue", &On<&Blueprint::SetHue>::Call)
        .def("SetRandomHueShift", &On<&Blueprint::SetRandomHueShift>::Call)
        .def("GetRandomHueShift", &On<&Blueprint::GetRandomHueShift>::Call)
        .def("GetUpdateWhenOutOfSight", &On<&Blueprint::GetUpdateWhenOutOfSight>::Call)
        .def("SetUpdateWhenOutOfSight", &On<&Blueprint::SetUpdateWhenOutOfSight>::Call)
        .def("GetScript", &On<&Blueprint::GetScript>::Call)
        .def("SetScript", &On<&Blueprint::SetScript>::Call)
        .def("ScaleBlueprint", &On<&Blueprint::ScaleBlueprint>::Call)
        .def("FlipBlueprint", &On<&Blueprint::FlipBlueprint>::Call);
    // The remaining families are added to the same class object, so scripts see a single
    // "Blueprint" whichever source file binds a method.
    AddBlueprintMOMethods(blueprint);
    AddBlueprintJointMethods(blueprint);
    AddBlueprintPoseMethods(blueprint);
    AddBlueprintEntryMethods(blueprint);
    blueprint.def("GetSoundSets", &BlueprintSoundSets);
    // Goes back as a luabind scope; scripts can use the class only after the caller has registered
    // that scope in a module.
    return blueprint;
}

}  // namespace SLV
