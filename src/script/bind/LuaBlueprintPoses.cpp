// Lua methods of "Blueprint": the poses of the joints and their animation.
#include "script/bind/detail/LuaBlueprintParts.h"

namespace SLV {

namespace {

// The pose clipboard belongs to the scene's editor; from Lua these do nothing.
void DoNothing(const BlueprintRef&) {}

}  // namespace

// Works on the same kind of description as AddBlueprintMOMethods, so both can fill one class. No
// method name occurs in both lists, so neither adds overloads to the other and the order of the
// two calls does not matter.
void AddBlueprintPoseMethods(BlueprintClass& blueprint)
{
    // CopySelectedPose and PastePose stay bound so that a script calling them carries on instead
    // of failing on a nil method. They give no result, and DoNothing never looks at the reference
    // it gets, so the blueprint's state plays no part. Its one parameter is the object itself:
    // blueprint:PastePose() matches, while blueprint:PastePose(1) finds no overload with that
    // count and raises a Lua error. The other entries forward to the Blueprint member of the same
    // name.
    blueprint
        .def("AddPose", &On<&Blueprint::AddPose>::Call)
        .def("DelSelectedPose", &On<&Blueprint::DelSelectedPose>::Call)
        .def("CopySelectedPose", &DoNothing)
        .def("PastePose", &DoNothing)
        .def("MoveUpSelectedPose", &On<&Blueprint::MoveUpSelectedPose>::Call)
        .def("MoveDownSelectedPose", &On<&Blueprint::MoveDownSelectedPose>::Call)
        .def("SelectPose", &On<&Blueprint::SelectPose>::Call)
        .def("GetSelectedPoseIndex", &On<&Blueprint::GetSelectedPoseIndex>::Call)
        .def("GetPosesListArray", &On<&Blueprint::GetPosesListArray>::Call)
        .def("GetPosesListColorsArray", &On<&Blueprint::GetPosesListColorsArray>::Call)
        .def("GetSelectedPoseName", &On<&Blueprint::GetSelectedPoseName>::Call)
        .def("SetSelectedPoseName", &On<&Blueprint::SetSelectedPoseName>::Call)
        .def("GetSelectedPoseAngle", &On<&Blueprint::GetSelectedPoseAngle>::Call)
        .def("SetSelectedPoseAngle", &On<&Blueprint::SetSelectedPoseAngle>::Call)
        .def("MirrorPose", &On<&Blueprint::MirrorPose>::Call)
        .def("SetAllJointsOfSelectedPoseTo0", &On<&Blueprint::SetAllJointsOfSelectedPoseTo0>::Call)
        .def("SetAllPoseAnglesOfSelectedJointTo0", &On<&Blueprint::SetAllPoseAnglesOfSelectedJointTo0>::Call)
        .def("SetPlayingAnim", &On<&Blueprint::SetPlayingAnim>::Call)
        .def("GetPlayingAnim", &On<&Blueprint::GetPlayingAnim>::Call)
        .def("SetAnimFromPose", &On<&Blueprint::SetAnimFromPose>::Call)
        .def("GetAnimFromPose", &On<&Blueprint::GetAnimFromPose>::Call)
        .def("SetAnimToPose", &On<&Blueprint::SetAnimToPose>::Call)
        .def("GetAnimToPose", &On<&Blueprint::GetAnimToPose>::Call)
        .def("SetAnimFPS", &On<&Blueprint::SetAnimFPS>::Call)
        .def("GetAnimFPS", &On<&Blueprint::GetAnimFPS>::Call)
        .def("SetAnimSmooth", &On<&Blueprint::SetAnimSmooth>::Call)
        .def("GetAnimSmooth", &On<&Blueprint::GetAnimSmooth>::Call)
        .def("SetAnimFromPoseSelected", &On<&Blueprint::SetAnimFromPoseSelected>::Call)
        .def("SetAnimToPoseSelected", &On<&Blueprint::SetAnimToPoseSelected>::Call);
}

}  // namespace SLV
