#include "script/bind/LuaBlueprint.h"

#include <ostream>

#include "assembly/Assembly.h"
#include "assembly/Blueprint.h"
#include "script/bind/SceneWrap.h"
#include "script/bind/detail/LuaBlueprintParts.h"
#include "script/handles/CheckedRef.h"
#include "world/scene/Scene.h"

#include <luabind/operator.hpp>

namespace SLV {

// The text of __tostring.
std::ostream& operator<<(std::ostream& out, const Blueprint& blueprint)
{
    blueprint.WriteText(out);
    return out;
}

namespace {

// The pose clipboard belongs to the scene's editor; from Lua these do nothing.
void DoNothing(Blueprint&) {}

// The list lives and dies inside the blueprint's assembly.
luabind::object SoundSets(Blueprint& blueprint, lua_State* state)
{
    Assembly* owner = blueprint.mAssembly;
    if (!owner)
        return luabind::object();
    return luabind::object(state, RefInside(&blueprint.mSoundSets, owner->mSerial.Get(), owner->mScene));
}

}  // namespace

Blueprint* GetEditBlueprint(const SceneWrap&)
{
    Scene* scene = SceneWrap::GetScene();
    return scene && scene->mEditAssembly ? &scene->mEditAssembly->mBlueprint : nullptr;
}

void RegisterBlueprintClass(lua_State* state)
{
    BlueprintClass blueprint("Blueprint");
    blueprint.def(luabind::tostring(luabind::const_self))
        .def("CopySelectedPose", &DoNothing)
        .def("PastePose", &DoNothing)
        .def("SetBrokenOffMOsFriction", static_cast<void (Blueprint::*)(bool)>(&Blueprint::SetBrokenOffMOsFriction))
        .def("SetBrokenOffMOsFriction",
             static_cast<void (Blueprint::*)(bool, float)>(&Blueprint::SetBrokenOffMOsFriction))
        .def("AddPose", &Blueprint::AddPose)
        .def("DelSelectedPose", &Blueprint::DelSelectedPose)
        .def("MoveUpSelectedPose", &Blueprint::MoveUpSelectedPose)
        .def("MoveDownSelectedPose", &Blueprint::MoveDownSelectedPose)
        .def("SelectPose", &Blueprint::SelectPose)
        .def("GetSelectedPoseIndex", &Blueprint::GetSelectedPoseIndex)
        .def("GetPosesListArray", &Blueprint::GetPosesListArray)
        .def("GetPosesListColorsArray", &Blueprint::GetPosesListColorsArray)
        .def("GetSelectedPoseName", &Blueprint::GetSelectedPoseName)
        .def("SetSelectedPoseName", &Blueprint::SetSelectedPoseName)
        .def("GetSelectedPoseAngle", &Blueprint::GetSelectedPoseAngle)
        .def("SetSelectedPoseAngle", &Blueprint::SetSelectedPoseAngle)
        .def("MirrorPose", &Blueprint::MirrorPose)
        .def("SetAllJointsOfSelectedPoseTo0", &Blueprint::SetAllJointsOfSelectedPoseTo0)
        .def("SetAllPoseAnglesOfSelectedJointTo0", &Blueprint::SetAllPoseAnglesOfSelectedJointTo0)
        .def("SetPlayingAnim", &Blueprint::SetPlayingAnim)
        .def("GetPlayingAnim", &Blueprint::GetPlayingAnim)
        .def("SetAnimFromPose", &Blueprint::SetAnimFromPose)
        .def("GetAnimFromPose", &Blueprint::GetAnimFromPose)
        .def("SetAnimToPose", &Blueprint::SetAnimToPose)
        .def("GetAnimToPose", &Blueprint::GetAnimToPose)
        .def("SetAnimFPS", &Blueprint::SetAnimFPS)
        .def("GetAnimFPS", &Blueprint::GetAnimFPS)
        .def("SetAnimSmooth", &Blueprint::SetAnimSmooth)
        .def("GetAnimSmooth", &Blueprint::GetAnimSmooth)
        .def("SetAnimFromPoseSelected", &Blueprint::SetAnimFromPoseSelected)
        .def("SetAnimToPoseSelected", &Blueprint::SetAnimToPoseSelected)
        .def("GetName", &Blueprint::GetName)
        .def("SetName", &Blueprint::SetName)
        .def("GetScript", &Blueprint::GetScript)
        .def("SetScript", &Blueprint::SetScript)
        .def("GetNotes", &Blueprint::GetNotes)
        .def("SetNotes", &Blueprint::SetNotes)
        .def("GetCanCopyWhenAtomized", &Blueprint::GetCanCopyWhenAtomized)
        .def("SetCanCopyWhenAtomized", &Blueprint::SetCanCopyWhenAtomized)
        .def("GetAtomizeAddsAsBPName", &Blueprint::GetAtomizeAddsAsBPName)
        .def("SetAtomizeAddsAsBPName", &Blueprint::SetAtomizeAddsAsBPName)
        .def("GetScanningMassMultiplier", &Blueprint::GetScanningMassMultiplier)
        .def("SetScanningMassMultiplier", &Blueprint::SetScanningMassMultiplier)
        .def("GetBrokenOffMOsFriction", &Blueprint::GetBrokenOffMOsFriction)
        .def("GetBrokenOffMOsFrictionValue", &Blueprint::GetBrokenOffMOsFrictionValue)
        .def("SetBrokenOffMOsFrictionValue", &Blueprint::SetBrokenOffMOsFrictionValue)
        .def("GetStartDead", &Blueprint::GetStartDead)
        .def("SetStartDead", &Blueprint::SetStartDead)
        .def("GetDeleteHiddenMOsWhenDead", &Blueprint::GetDeleteHiddenMOsWhenDead)
        .def("SetDeleteHiddenMOsWhenDead", &Blueprint::SetDeleteHiddenMOsWhenDead)
        .def("GetHue", &Blueprint::GetHue)
        .def("SetHue", &Blueprint::SetHue)
        .def("GetRandomHueShift", &Blueprint::GetRandomHueShift)
        .def("SetRandomHueShift", &Blueprint::SetRandomHueShift)
        .def("GetUpdateWhenOutOfSight", &Blueprint::GetUpdateWhenOutOfSight)
        .def("SetUpdateWhenOutOfSight", &Blueprint::SetUpdateWhenOutOfSight)
        .def("GetSoundSets", &SoundSets)
        .def("UpdateObjectNames", &Blueprint::UpdateObjectNames)
        .def("ScaleBlueprint", &Blueprint::ScaleBlueprint)
        .def("FlipBlueprint", &Blueprint::FlipBlueprint)
        .def("GetUserListArray", &Blueprint::GetUserListArray)
        .def("GetCurrentUserInfo", &Blueprint::GetCurrentUserInfo)
        .def("GetTags", &Blueprint::GetTags)
        .def("HasTag", &Blueprint::HasTag)
        .def("HasTags", &Blueprint::HasTags)
        .def("AddTag", &Blueprint::AddTag)
        .def("SetAT", &Blueprint::SetAT)
        .def("GetAT", &Blueprint::GetAT)
        .def("RemoveTag", &Blueprint::RemoveTag)
        .def("RemoveAllTags", &Blueprint::RemoveAllTags)
        .def("GetTagsListArray", &Blueprint::GetTagsListArray)
        .def("TagsSelect", &Blueprint::TagsSelect)
        .def("TagsGetSelectedIndex", &Blueprint::TagsGetSelectedIndex)
        .def("MoveTagUp", &Blueprint::MoveTagUp)
        .def("MoveTagDown", &Blueprint::MoveTagDown)
        .def("TagsDeleteSelected", &Blueprint::TagsDeleteSelected)
        .def("AddTarget", &Blueprint::AddTarget)
        .def("SelectTarget", &Blueprint::SelectTarget)
        .def("GetSelectedTargetIndex", &Blueprint::GetSelectedTargetIndex)
        .def("MoveTargetUp", &Blueprint::MoveTargetUp)
        .def("MoveTargetDown", &Blueprint::MoveTargetDown)
        .def("DelSelectedTarget", &Blueprint::DelSelectedTarget)
        .def("GetTargetsArray", &Blueprint::GetTargetsArray)
        .def("SelectMO", &Blueprint::SelectMO)
        .def("SelectJoint", &Blueprint::SelectJoint)
        .def("SelectPS", &Blueprint::SelectPS)
        .def("SelectLight", &Blueprint::SelectLight)
        .def("GetMOsListArray", &Blueprint::GetMOsListArray)
        .def("GetJointsListArray", &Blueprint::GetJointsListArray)
        .def("GetPSsListArray", &Blueprint::GetPSsListArray)
        .def("GetLightsListArray", &Blueprint::GetLightsListArray)
        .def("GetMOsListColorsArray", &Blueprint::GetMOsListColorsArray)
        .def("GetJointsListColorsArray", &Blueprint::GetJointsListColorsArray)
        .def("GetPSsListColorsArray", &Blueprint::GetPSsListColorsArray)
        .def("GetLightsListColorsArray", &Blueprint::GetLightsListColorsArray)
        .def("AddMO", &Blueprint::AddMO)
        .def("AddJoint", &Blueprint::AddJoint)
        .def("AddPS", &Blueprint::AddPS)
        .def("AddLight", &Blueprint::AddLight)
        .def("DeleteSelectedMO", &Blueprint::DeleteSelectedMO)
        .def("DeleteSelectedJoint", &Blueprint::DeleteSelectedJoint)
        .def("DeleteSelectedPS", &Blueprint::DeleteSelectedPS)
        .def("DeleteSelectedLight", &Blueprint::DeleteSelectedLight)
        .def("ShiftSelectedMO", &Blueprint::ShiftSelectedMO)
        .def("ShiftSelectedJoint", &Blueprint::ShiftSelectedJoint)
        .def("GetSelectedMOIndex", &Blueprint::GetSelectedMOIndex)
        .def("GetJointSelectedIndex", &Blueprint::GetJointSelectedIndex)
        .def("GetSelectedPSIndex", &Blueprint::GetSelectedPSIndex)
        .def("GetSelectedLightIndex", &Blueprint::GetSelectedLightIndex)
        .def("GetMOsCount", &Blueprint::GetMOsCount)
        .def("GetJointsCount", &Blueprint::GetJointsCount)
        .def("GetPSsCount", &Blueprint::GetPSsCount)
        .def("GetLightsCount", &Blueprint::GetLightsCount)
        .def("GetMOsList", &Blueprint::GetMOsList)
        .def("GetJointsList", &Blueprint::GetJointsList)
        .def("GetPSsList", &Blueprint::GetPSsList)
        .def("GetLightsList", &Blueprint::GetLightsList);
    AddBlueprintEntryMethods(blueprint);
    luabind::module(state)[blueprint];
}

}  // namespace SLV
