#include "script/bind/LuaBlueprint.h"

#include <ostream>

#include "assembly/Assembly.h"
#include "assembly/Blueprint.h"
#include "script/handles/CheckedRef.h"
#include "script/bind/detail/LuaBlueprintParts.h"

#include <luabind/operator.hpp>

namespace SLV {

// The text of __tostring.
std::ostream& operator<<(std::ostream& out, const BlueprintRef& ref)
{
    if (const Blueprint* blueprint = Get(ref))
        blueprint->WriteText(out);
    return out;
}

namespace {

// The pose clipboard belongs to the scene's editor; from Lua these do nothing.
void DoNothing(const BlueprintRef&) {}

}  // namespace

void RegisterBlueprintClass(lua_State* state)
{
    BlueprintClass blueprint("Blueprint");
    blueprint.def(luabind::tostring(luabind::const_self))
        .def("CopySelectedPose", &DoNothing)
        .def("PastePose", &DoNothing)
        .def("SetBrokenOffMOsFriction",
             &Via<BlueprintRef, static_cast<void (Blueprint::*)(bool)>(&Blueprint::SetBrokenOffMOsFriction)>::Call)
        .def("SetBrokenOffMOsFriction",
             &Via<BlueprintRef,
                  static_cast<void (Blueprint::*)(bool, float)>(&Blueprint::SetBrokenOffMOsFriction)>::Call)
        .def("AddPose", &Via<BlueprintRef, &Blueprint::AddPose>::Call)
        .def("DelSelectedPose", &Via<BlueprintRef, &Blueprint::DelSelectedPose>::Call)
        .def("MoveUpSelectedPose", &Via<BlueprintRef, &Blueprint::MoveUpSelectedPose>::Call)
        .def("MoveDownSelectedPose", &Via<BlueprintRef, &Blueprint::MoveDownSelectedPose>::Call)
        .def("SelectPose", &Via<BlueprintRef, &Blueprint::SelectPose>::Call)
        .def("GetSelectedPoseIndex", &Via<BlueprintRef, &Blueprint::GetSelectedPoseIndex>::Call)
        .def("GetPosesListArray", &Via<BlueprintRef, &Blueprint::GetPosesListArray>::Call)
        .def("GetPosesListColorsArray", &Via<BlueprintRef, &Blueprint::GetPosesListColorsArray>::Call)
        .def("GetSelectedPoseName", &Via<BlueprintRef, &Blueprint::GetSelectedPoseName>::Call)
        .def("SetSelectedPoseName", &Via<BlueprintRef, &Blueprint::SetSelectedPoseName>::Call)
        .def("GetSelectedPoseAngle", &Via<BlueprintRef, &Blueprint::GetSelectedPoseAngle>::Call)
        .def("SetSelectedPoseAngle", &Via<BlueprintRef, &Blueprint::SetSelectedPoseAngle>::Call)
        .def("MirrorPose", &Via<BlueprintRef, &Blueprint::MirrorPose>::Call)
        .def("SetAllJointsOfSelectedPoseTo0", &Via<BlueprintRef, &Blueprint::SetAllJointsOfSelectedPoseTo0>::Call)
        .def("SetAllPoseAnglesOfSelectedJointTo0", &Via<BlueprintRef, &Blueprint::SetAllPoseAnglesOfSelectedJointTo0>::Call)
        .def("SetPlayingAnim", &Via<BlueprintRef, &Blueprint::SetPlayingAnim>::Call)
        .def("GetPlayingAnim", &Via<BlueprintRef, &Blueprint::GetPlayingAnim>::Call)
        .def("SetAnimFromPose", &Via<BlueprintRef, &Blueprint::SetAnimFromPose>::Call)
        .def("GetAnimFromPose", &Via<BlueprintRef, &Blueprint::GetAnimFromPose>::Call)
        .def("SetAnimToPose", &Via<BlueprintRef, &Blueprint::SetAnimToPose>::Call)
        .def("GetAnimToPose", &Via<BlueprintRef, &Blueprint::GetAnimToPose>::Call)
        .def("SetAnimFPS", &Via<BlueprintRef, &Blueprint::SetAnimFPS>::Call)
        .def("GetAnimFPS", &Via<BlueprintRef, &Blueprint::GetAnimFPS>::Call)
        .def("SetAnimSmooth", &Via<BlueprintRef, &Blueprint::SetAnimSmooth>::Call)
        .def("GetAnimSmooth", &Via<BlueprintRef, &Blueprint::GetAnimSmooth>::Call)
        .def("SetAnimFromPoseSelected", &Via<BlueprintRef, &Blueprint::SetAnimFromPoseSelected>::Call)
        .def("SetAnimToPoseSelected", &Via<BlueprintRef, &Blueprint::SetAnimToPoseSelected>::Call)
        .def("GetName", &Via<BlueprintRef, &Blueprint::GetName>::Call)
        .def("SetName", &Via<BlueprintRef, &Blueprint::SetName>::Call)
        .def("GetScript", &Via<BlueprintRef, &Blueprint::GetScript>::Call)
        .def("SetScript", &Via<BlueprintRef, &Blueprint::SetScript>::Call)
        .def("GetNotes", &Via<BlueprintRef, &Blueprint::GetNotes>::Call)
        .def("SetNotes", &Via<BlueprintRef, &Blueprint::SetNotes>::Call)
        .def("GetCanCopyWhenAtomized", &Via<BlueprintRef, &Blueprint::GetCanCopyWhenAtomized>::Call)
        .def("SetCanCopyWhenAtomized", &Via<BlueprintRef, &Blueprint::SetCanCopyWhenAtomized>::Call)
        .def("GetAtomizeAddsAsBPName", &Via<BlueprintRef, &Blueprint::GetAtomizeAddsAsBPName>::Call)
        .def("SetAtomizeAddsAsBPName", &Via<BlueprintRef, &Blueprint::SetAtomizeAddsAsBPName>::Call)
        .def("GetScanningMassMultiplier", &Via<BlueprintRef, &Blueprint::GetScanningMassMultiplier>::Call)
        .def("SetScanningMassMultiplier", &Via<BlueprintRef, &Blueprint::SetScanningMassMultiplier>::Call)
        .def("GetBrokenOffMOsFriction", &Via<BlueprintRef, &Blueprint::GetBrokenOffMOsFriction>::Call)
        .def("GetBrokenOffMOsFrictionValue", &Via<BlueprintRef, &Blueprint::GetBrokenOffMOsFrictionValue>::Call)
        .def("SetBrokenOffMOsFrictionValue", &Via<BlueprintRef, &Blueprint::SetBrokenOffMOsFrictionValue>::Call)
        .def("GetStartDead", &Via<BlueprintRef, &Blueprint::GetStartDead>::Call)
        .def("SetStartDead", &Via<BlueprintRef, &Blueprint::SetStartDead>::Call)
        .def("GetDeleteHiddenMOsWhenDead", &Via<BlueprintRef, &Blueprint::GetDeleteHiddenMOsWhenDead>::Call)
        .def("SetDeleteHiddenMOsWhenDead", &Via<BlueprintRef, &Blueprint::SetDeleteHiddenMOsWhenDead>::Call)
        .def("GetHue", &Via<BlueprintRef, &Blueprint::GetHue>::Call)
        .def("SetHue", &Via<BlueprintRef, &Blueprint::SetHue>::Call)
        .def("GetRandomHueShift", &Via<BlueprintRef, &Blueprint::GetRandomHueShift>::Call)
        .def("SetRandomHueShift", &Via<BlueprintRef, &Blueprint::SetRandomHueShift>::Call)
        .def("GetUpdateWhenOutOfSight", &Via<BlueprintRef, &Blueprint::GetUpdateWhenOutOfSight>::Call)
        .def("SetUpdateWhenOutOfSight", &Via<BlueprintRef, &Blueprint::SetUpdateWhenOutOfSight>::Call)
        .def("GetSoundSets", &Via<BlueprintRef, &Blueprint::GetSoundSets>::Call)
        .def("UpdateObjectNames", &Via<BlueprintRef, &Blueprint::UpdateObjectNames>::Call)
        .def("ScaleBlueprint", &Via<BlueprintRef, &Blueprint::ScaleBlueprint>::Call)
        .def("FlipBlueprint", &Via<BlueprintRef, &Blueprint::FlipBlueprint>::Call)
        .def("GetUserListArray", &Via<BlueprintRef, &Blueprint::GetUserListArray>::Call)
        .def("GetCurrentUserInfo", &Via<BlueprintRef, &Blueprint::GetCurrentUserInfo>::Call)
        .def("GetTags", &Via<BlueprintRef, &Blueprint::GetTags>::Call)
        .def("HasTag", &Via<BlueprintRef, &Blueprint::HasTag>::Call)
        .def("HasTags", &Via<BlueprintRef, &Blueprint::HasTags>::Call)
        .def("AddTag", &Via<BlueprintRef, &Blueprint::AddTag>::Call)
        .def("SetAT", &Via<BlueprintRef, &Blueprint::SetAT>::Call)
        .def("GetAT", &Via<BlueprintRef, &Blueprint::GetAT>::Call)
        .def("RemoveTag", &Via<BlueprintRef, &Blueprint::RemoveTag>::Call)
        .def("RemoveAllTags", &Via<BlueprintRef, &Blueprint::RemoveAllTags>::Call)
        .def("GetTagsListArray", &Via<BlueprintRef, &Blueprint::GetTagsListArray>::Call)
        .def("TagsSelect", &Via<BlueprintRef, &Blueprint::TagsSelect>::Call)
        .def("TagsGetSelectedIndex", &Via<BlueprintRef, &Blueprint::TagsGetSelectedIndex>::Call)
        .def("MoveTagUp", &Via<BlueprintRef, &Blueprint::MoveTagUp>::Call)
        .def("MoveTagDown", &Via<BlueprintRef, &Blueprint::MoveTagDown>::Call)
        .def("TagsDeleteSelected", &Via<BlueprintRef, &Blueprint::TagsDeleteSelected>::Call)
        .def("AddTarget", &Via<BlueprintRef, &Blueprint::AddTarget>::Call)
        .def("SelectTarget", &Via<BlueprintRef, &Blueprint::SelectTarget>::Call)
        .def("GetSelectedTargetIndex", &Via<BlueprintRef, &Blueprint::GetSelectedTargetIndex>::Call)
        .def("MoveTargetUp", &Via<BlueprintRef, &Blueprint::MoveTargetUp>::Call)
        .def("MoveTargetDown", &Via<BlueprintRef, &Blueprint::MoveTargetDown>::Call)
        .def("DelSelectedTarget", &Via<BlueprintRef, &Blueprint::DelSelectedTarget>::Call)
        .def("GetTargetsArray", &Via<BlueprintRef, &Blueprint::GetTargetsArray>::Call)
        .def("SelectMO", &Via<BlueprintRef, &Blueprint::SelectMO>::Call)
        .def("SelectJoint", &Via<BlueprintRef, &Blueprint::SelectJoint>::Call)
        .def("SelectPS", &Via<BlueprintRef, &Blueprint::SelectPS>::Call)
        .def("SelectLight", &Via<BlueprintRef, &Blueprint::SelectLight>::Call)
        .def("GetMOsListArray", &Via<BlueprintRef, &Blueprint::GetMOsListArray>::Call)
        .def("GetJointsListArray", &Via<BlueprintRef, &Blueprint::GetJointsListArray>::Call)
        .def("GetPSsListArray", &Via<BlueprintRef, &Blueprint::GetPSsListArray>::Call)
        .def("GetLightsListArray", &Via<BlueprintRef, &Blueprint::GetLightsListArray>::Call)
        .def("GetMOsListColorsArray", &Via<BlueprintRef, &Blueprint::GetMOsListColorsArray>::Call)
        .def("GetJointsListColorsArray", &Via<BlueprintRef, &Blueprint::GetJointsListColorsArray>::Call)
        .def("GetPSsListColorsArray", &Via<BlueprintRef, &Blueprint::GetPSsListColorsArray>::Call)
        .def("GetLightsListColorsArray", &Via<BlueprintRef, &Blueprint::GetLightsListColorsArray>::Call)
        .def("AddMO", &Via<BlueprintRef, &Blueprint::AddMO>::Call)
        .def("AddJoint", &Via<BlueprintRef, &Blueprint::AddJoint>::Call)
        .def("AddPS", &Via<BlueprintRef, &Blueprint::AddPS>::Call)
        .def("AddLight", &Via<BlueprintRef, &Blueprint::AddLight>::Call)
        .def("DeleteSelectedMO", &Via<BlueprintRef, &Blueprint::DeleteSelectedMO>::Call)
        .def("DeleteSelectedJoint", &Via<BlueprintRef, &Blueprint::DeleteSelectedJoint>::Call)
        .def("DeleteSelectedPS", &Via<BlueprintRef, &Blueprint::DeleteSelectedPS>::Call)
        .def("DeleteSelectedLight", &Via<BlueprintRef, &Blueprint::DeleteSelectedLight>::Call)
        .def("ShiftSelectedMO", &Via<BlueprintRef, &Blueprint::ShiftSelectedMO>::Call)
        .def("ShiftSelectedJoint", &Via<BlueprintRef, &Blueprint::ShiftSelectedJoint>::Call)
        .def("GetSelectedMOIndex", &Via<BlueprintRef, &Blueprint::GetSelectedMOIndex>::Call)
        .def("GetJointSelectedIndex", &Via<BlueprintRef, &Blueprint::GetJointSelectedIndex>::Call)
        .def("GetSelectedPSIndex", &Via<BlueprintRef, &Blueprint::GetSelectedPSIndex>::Call)
        .def("GetSelectedLightIndex", &Via<BlueprintRef, &Blueprint::GetSelectedLightIndex>::Call)
        .def("GetMOsCount", &Via<BlueprintRef, &Blueprint::GetMOsCount>::Call)
        .def("GetJointsCount", &Via<BlueprintRef, &Blueprint::GetJointsCount>::Call)
        .def("GetPSsCount", &Via<BlueprintRef, &Blueprint::GetPSsCount>::Call)
        .def("GetLightsCount", &Via<BlueprintRef, &Blueprint::GetLightsCount>::Call)
        .def("GetMOsList", &Via<BlueprintRef, &Blueprint::GetMOsList>::Call)
        .def("GetJointsList", &Via<BlueprintRef, &Blueprint::GetJointsList>::Call)
        .def("GetPSsList", &Via<BlueprintRef, &Blueprint::GetPSsList>::Call)
        .def("GetLightsList", &Via<BlueprintRef, &Blueprint::GetLightsList>::Call);
    AddBlueprintEntryMethods(blueprint);
    luabind::module(state)[blueprint];
}

}  // namespace SLV
