// The pose operations of a blueprint and the editor's animation preview: a
// loop through a range of poses and a timed transition between two poses.
#include <algorithm>
#include <cmath>

#include "assembly/Blueprint.h"
#include "foundation/Strings.h"

namespace SLV {

namespace {

// Angles are in radians. AngleDifference relies on FullTurn being twice HalfTurn.
constexpr float HalfTurn = 3.1415927f;
constexpr float FullTurn = 6.2831855f;

// The signed shorter turn from a to b, in [-pi, pi).
float AngleDifference(float a, float b)
{
    // std::fmod keeps the sign of its first argument, so a negative sum ends up below -pi and
    // needs the extra turn added below. From 3 to -3: -6 + 3.1416 = -2.8584, minus 3.1416 is -6,
    // plus a full turn is 0.2832, the short way across pi.
    float d = std::fmod(b - a + HalfTurn, FullTurn) - HalfTurn;
    if (d < -HalfTurn)
        d += FullTurn;
    return d;
}

}  // namespace

// ---- Pose arithmetic

float PoseList::GetAngleAt(int32_t index) const
{
    // Takes any index, so callers can pass a stored selection such as -1 without testing it first.
    return index >= 0 && index < mList.count ? mList.data[index]->mAngle : 0.0f;
}

int32_t PoseList::GetRangeStart(const std::string& from, const std::string& to) const
{
    if (mList.count == 0)
        return 0;
    const int32_t i = IndexOf(from);
    const int32_t j = IndexOf(to);
    // The names may come in either order. With four poses, from at index 2 and to at index 1 give
    // the range 1 to 2; with both names absent it is 0 to 3.
    return std::min(i < 0 ? 0 : i, j < 0 ? mList.count - 1 : j);
}

int32_t PoseList::GetRangeEnd(const std::string& from, const std::string& to) const
{
    if (mList.count == 0)
        return 0;
    const int32_t i = IndexOf(from);
    const int32_t j = IndexOf(to);
    // Uses the same substitutes as GetRangeStart, so the end cannot lie before the start.
    return std::max(i < 0 ? 0 : i, j < 0 ? mList.count - 1 : j);
}

float PoseList::GetLoopAngle(const std::string& from, const std::string& to, float t, bool smooth) const
{
    if (mList.count == 0)
        return 0.0f;
    const int32_t lo = GetRangeStart(from, to);
    const int32_t hi = GetRangeEnd(from, to);
    // The range includes both ends, so the divisor is at least 1. For the range 1 to 3 and t =
    // 7.25 the remainder is 1.25, which selects pose 2 and blends a quarter of the way to pose 3.
    // A negative t would give an index below lo.
    const float c = std::fmod(t, float(hi - lo + 1));
    const int32_t k = lo + TruncateToInt(c);
    const float a = GetAngleAt(k);
    if (!smooth)
        return a;
    // After the last pose the loop blends back to the first one. In a range of a single pose that
    // is the same pose, and the angle stays constant.
    const int32_t next = k + 1 > hi ? lo : k + 1;
    return a + std::fmod(t, 1.0f) * AngleDifference(a, GetAngleAt(next));
}

float PoseList::GetLoopPosition(const std::string& from, const std::string& to, float t) const
{
    if (mList.count == 0)
        return 0.0f;
    const int32_t lo = GetRangeStart(from, to);
    const int32_t hi = GetRangeEnd(from, to);
    const float c = std::fmod(t, float(hi - lo + 1));
    const float f = std::fmod(t, 1.0f);
    const int32_t q = TruncateToInt(c);
    // The last step runs back over the whole range instead of one pose forward. For the range 1 to
    // 3, t = 1.25 gives 2.25, while t = 2.25 gives 3 - 0.25 * 2 = 2.5, on its way to 1.
    if (lo + q + 1 > hi)
        return float(lo + q) - f * float(q);
    return float(lo + q) + f;
}

float PoseList::GetTransitionAngle(const std::string& from, const std::string& to, float t) const
{
    if (mList.count == 0)
        return 0.0f;
    const int32_t i = IndexOf(from);
    const int32_t j = IndexOf(to);
    const float a = GetAngleAt(i < 0 ? 0 : i);
    const float b = GetAngleAt(j < 0 ? mList.count - 1 : j);
    // t is not clamped here; AdvanceAnimation ends the transition once its duration is reached.
    // The sum is not wrapped either, so the angle may pass pi.
    return a + AngleDifference(a, b) * t;
}

float PoseList::GetTransitionPosition(const std::string& from, const std::string& to, float t) const
{
    if (mList.count == 0)
        return 0.0f;
    int32_t i = IndexOf(from);
    int32_t j = IndexOf(to);
    if (i < 0)
        i = 0;
    if (j < 0)
        j = mList.count - 1;
    // Moves evenly over the indices in between, up or down: from 1 to 4 at t = 0.5 gives 2.5,
    // although the joint angle turns directly from one pose to the other.
    return float(i) + float(j - i) * t;
}

// ---- Pose list editing

void Blueprint::AddPose()
{
    // Only files make a stored selection out of range; every entry then
    // copies its last pose, so the lists stay parallel.
    bool outOfRange = false;
    // All joints are checked before one is changed, because a single bad selection moves the
    // selection of all. With three poses each and the selections 1 and 5, both become 2 and the
    // copies follow at index 3.
    for (int32_t i = 0; i < mJoints.count; ++i)
    {
        const PoseList& poses = mJoints.data[i]->mPoses;
        if (poses.mSelected < 0 || poses.mSelected >= poses.GetCount())
            outOfRange = true;
    }
    for (int32_t i = 0; i < mJoints.count; ++i)
    {
        PoseList& poses = mJoints.data[i]->mPoses;
        if (outOfRange)
            poses.mSelected = poses.GetCount() - 1;
        poses.InsertCopyAfterSelected();
    }
}

void Blueprint::DelSelectedPose()
{
    for (int32_t i = 0; i < mJoints.count; ++i)
    {
        PoseList& poses = mJoints.data[i]->mPoses;
        const int32_t s = poses.mSelected;
        // The first pose is not deleted. After a removal the selection stays at its index, now the
        // following pose, and is pulled back only if it fell off the end: of three poses with 2
        // selected, 1 is selected afterwards.
        if (s != 0 && poses.RemoveAt(s) && poses.mSelected >= poses.GetCount())
            poses.mSelected = poses.GetCount() - 1;
    }
}

void Blueprint::MoveUpSelectedPose()
{
    for (int32_t i = 0; i < mJoints.count; ++i)
    {
        PoseList& poses = mJoints.data[i]->mPoses;
        const int32_t s = poses.mSelected;
        // The first pose keeps its place, since JointSetAngle writes to index 0; so the pose at
        // index 1 cannot move up either. The selection follows the moved pose.
        if (s <= 1 || s >= poses.GetCount())
            continue;
        std::swap(poses.mList.data[s], poses.mList.data[s - 1]);
        poses.mSelected = s - 1;
    }
}

void Blueprint::MoveDownSelectedPose()
{
    for (int32_t i = 0; i < mJoints.count; ++i)
    {
        PoseList& poses = mJoints.data[i]->mPoses;
        const int32_t s = poses.mSelected;
        // Neither the first pose nor the last one can move down.
        if (s <= 0 || s + 1 >= poses.GetCount())
            continue;
        std::swap(poses.mList.data[s], poses.mList.data[s + 1]);
        poses.mSelected = s + 1;
    }
}

void Blueprint::SelectPose(int32_t index)
{
    MarkChanged();
    // Joints with too short a list keep their old selection.
    for (int32_t i = 0; i < mJoints.count; ++i)
        if (index >= 0 && index < mJoints.data[i]->mPoses.GetCount())
            mJoints.data[i]->mPoses.mSelected = index;
}

int32_t Blueprint::GetSelectedPoseIndex() const
{
    const BlueprintJoint* joint = SelectedJoint();
    return joint ? joint->mPoses.mSelected : 0;
}

std::string Blueprint::GetPosesListArray() const
{
    const BlueprintJoint* joint = SelectedJoint();
    return joint ? joint->mPoses.GetListText() : std::string();
}

std::string Blueprint::GetPosesListColorsArray() const
{
    const BlueprintJoint* joint = SelectedJoint();
    if (!joint)
        return {};
    std::string list = "[";
    // One item for each pose, in list order. Poses are looked up by name in the preview, so an
    // empty or repeated name does not identify a pose and gets a colour.
    for (int32_t i = 0; i < joint->mPoses.GetCount(); ++i)
        AppendJsArrayItem(list, joint->mPoses.GetName(i).empty() || !IsPoseNameUnique(i) ? "#AA0000" : "");
    CloseJsArray(list);
    return list;
}

std::string Blueprint::GetSelectedPoseName() const
{
    const BlueprintJoint* joint = SelectedJoint();
    return joint ? joint->mPoses.GetSelectedName() : std::string();
}

void Blueprint::SetSelectedPoseName(const std::string& name)
{
    if (!SelectedJoint())
        return;
    // A selected joint is required, yet the new name goes to the selected pose of all joints, so
    // that the parallel lists keep matching names.
    for (int32_t i = 0; i < mJoints.count; ++i)
        mJoints.data[i]->mPoses.SetSelectedName(name);
}

float Blueprint::GetSelectedPoseAngle() const
{
    const BlueprintJoint* joint = SelectedJoint();
    return joint ? joint->mPoses.GetAngleAt(joint->mPoses.mSelected) : 0.0f;
}

void Blueprint::SetSelectedPoseAngle(float angle)
{
    BlueprintJoint* joint = SelectedJoint();
    if (!joint)
        return;
    const int32_t s = joint->mPoses.mSelected;
    if (s < 0 || s >= joint->mPoses.GetCount())
        return;
    JointPose& pose = *joint->mPoses.mList.data[s];
    pose.mAngle = angle;
    // The idle pose also holds the joint's own angle, so both are written, as in JointSetAngle.
    // The pose is recognised by its name, not by its index.
    if (pose.mName == "Idle 1")
        joint->mAngle = angle;
}

void Blueprint::MirrorPose(float axis)
{
    if (mJoints.count == 0)
        return;
    // The selection of the first joint decides the pose for all joints; joints without that index
    // are skipped. With axis 0 an angle changes its sign; with 3.1416 an angle of 0.5 becomes
    // 2.6416.
    const int32_t s = mJoints.data[0]->mPoses.mSelected;
    for (int32_t i = 0; i < mJoints.count; ++i)
    {
        PoseList& poses = mJoints.data[i]->mPoses;
        if (s >= 0 && s < poses.GetCount())
            poses.mList.data[s]->mAngle = axis - poses.mList.data[s]->mAngle;
    }
}

void Blueprint::SetAllJointsOfSelectedPoseTo0()
{
    if (mJoints.count == 0)
        return;
    const int32_t s = mJoints.data[0]->mPoses.mSelected;
    for (int32_t i = 0; i < mJoints.count; ++i)
    {
        PoseList& poses = mJoints.data[i]->mPoses;
        if (s >= 0 && s < poses.GetCount())
            poses.mList.data[s]->mAngle = 0.0f;
    }
}

void Blueprint::SetAllPoseAnglesOfSelectedJointTo0()
{
    BlueprintJoint* joint = SelectedJoint();
    if (!joint)
        return;
    // Limited by the first joint's pose count too: with 4 poses there and 6 here, the last two
    // keep their angles.
    const int32_t n = std::min(GetPosesCount(), joint->mPoses.GetCount());
    for (int32_t i = 0; i < n; ++i)
        joint->mPoses.mList.data[i]->mAngle = 0.0f;
}

void Blueprint::SetPlayingAnim(bool on)
{
    MarkChanged();
    // Playback starts at the beginning of the range each time, also after a stop.
    mAnimTime = 0.0f;
    mPlayingAnim = on;
}

void Blueprint::SetAnimFromPoseSelected()
{
    // The name is kept, not the index, so the range follows a pose that is moved in the list but
    // loses one that is renamed.
    mAnimFromPose = GetSelectedPoseName();
    MarkChanged();
}

void Blueprint::SetAnimToPoseSelected()
{
    mAnimToPose = GetSelectedPoseName();
    MarkChanged();
}

int32_t Blueprint::GetPosesCount() const
{
    return mJoints.count > 0 ? mJoints.data[0]->mPoses.GetCount() : 0;
}

std::string Blueprint::GetPoseName(int32_t index) const
{
    return mJoints.count > 0 ? mJoints.data[0]->mPoses.GetName(index) : std::string();
}

// ---- The preview

void Blueprint::StartPoseTransition(const std::string& from, const std::string& to)
{
    mTransitionFromPose = from;
    mTransitionToPose = to;
    mTransitionTime = 0.0f;
    mTransitionActive = true;
    // A transition replaces a running loop, which does not resume when the transition ends.
    mPlayingAnim = false;
}

void Blueprint::SetAnimPoses(int32_t from, int32_t to)
{
    const int32_t n = GetPosesCount();
    // With no poses the upper bound below would be -1, which std::clamp does not allow. Otherwise
    // indices are pulled into the list: -1 and 9 with four poses become 0 and 3.
    if (n == 0)
        return;
    const PoseList& poses = mJoints.data[0]->mPoses;
    mTransitionFromPose = poses.GetName(std::clamp(from, 0, n - 1));
    mTransitionToPose = poses.GetName(std::clamp(to, 0, n - 1));
    mTransitionTime = 0.0f;
    mPlayingAnim = false;
    mTransitionActive = true;
}

namespace {

// Selects target in every joint entry long enough and starts the transition to it.
void StepToPose(Blueprint& blueprint, int32_t target, const std::string& fromName)
{
    for (int32_t i = 0; i < blueprint.mJoints.count; ++i)
        if (target < blueprint.mJoints.data[i]->mPoses.GetCount())
            blueprint.mJoints.data[i]->mPoses.mSelected = target;
    // Must follow the selection above, because the target's name is read from the new selection.
    // The caller has to make sure that a first joint exists.
    blueprint.StartPoseTransition(fromName, blueprint.mJoints.data[0]->mPoses.GetSelectedName());
    blueprint.MarkChanged();
}

}  // namespace

void Blueprint::TransitionToNextPose()
{
    if (GetPosesCount() == 0 || mJoints.data[0]->mPoses.mSelected == -1)
        return;
    const PoseList& poses = mJoints.data[0]->mPoses;
    const int32_t s = poses.mSelected;
    const int32_t lo = poses.GetRangeStart(mAnimFromPose, mAnimToPose);
    const int32_t hi = poses.GetRangeEnd(mAnimFromPose, mAnimToPose);
    // Steps forward and wraps at the end of the preview range: in the range 1 to 3, pose 2 leads
    // to 3 and pose 3 back to 1.
    StepToPose(*this, s + 1 <= hi ? s + 1 : lo, poses.GetName(s));
}

void Blueprint::TransitionToPrevPose()
{
    if (GetPosesCount() == 0 || mJoints.data[0]->mPoses.mSelected == -1)
        return;
    const PoseList& poses = mJoints.data[0]->mPoses;
    const int32_t s = poses.mSelected;
    const int32_t lo = poses.GetRangeStart(mAnimFromPose, mAnimToPose);
    const int32_t hi = poses.GetRangeEnd(mAnimFromPose, mAnimToPose);
    // The same step backwards: in the range 1 to 3, pose 1 leads to 3.
    StepToPose(*this, s - 1 >= lo ? s - 1 : hi, poses.GetName(s));
}

void Blueprint::AdvanceAnimation(int32_t milliseconds)
{
    if (mPlayingAnim)
    {
        // The loop time counts poses, not seconds: 500 ms at an mAnimFPS of 4 adds 2. The
        // transition time below counts seconds.
        mAnimTime += float(milliseconds) * 0.001f * mAnimFPS;
        MarkChanged();
    }
    if (mTransitionActive)
    {
        mTransitionTime += float(milliseconds) * 0.001f;
        // From here on GetJointAngle uses the selected pose, which StepToPose has already set to
        // the target, so the joint comes to rest there.
        if (mTransitionTime >= mTransitionDuration)
            mTransitionActive = false;
        MarkChanged();
    }
}

float Blueprint::GetJointAngle(const std::string& jointName) const
{
    const BlueprintJoint* joint = FindJointByName(jointName);
    if (!joint)
        return 0.0f;
    const PoseList& poses = joint->mPoses;
    // The order sets the priority: a transition hides a loop, and the selected pose shows only
    // when neither runs.
    if (mTransitionActive)
        return poses.GetTransitionAngle(mTransitionFromPose, mTransitionToPose, mTransitionTime / mTransitionDuration);
    if (mPlayingAnim)
        return poses.GetLoopAngle(mAnimFromPose, mAnimToPose, mAnimTime, mAnimSmooth);
    return poses.GetAngleAt(poses.mSelected);
}

float Blueprint::GetAnimPosePosition() const
{
    if (mJoints.count == 0)
        return 0.0f;
    const PoseList& poses = mJoints.data[0]->mPoses;
    if (mTransitionActive)
        return poses.GetTransitionPosition(mTransitionFromPose, mTransitionToPose,
                                           mTransitionTime / mTransitionDuration);
    // At rest this is the stored selection, unchecked, so it can be -1.
    if (!mPlayingAnim)
        return float(poses.mSelected);
    return poses.GetLoopPosition(mAnimFromPose, mAnimToPose, mAnimTime);
}

int32_t Blueprint::GetAnimRangeStart() const
{
    // The first joint's list stands for all joints here.
    return mJoints.count > 0 ? mJoints.data[0]->mPoses.GetRangeStart(mAnimFromPose, mAnimToPose) : 0;
}

int32_t Blueprint::GetAnimRangeEnd() const
{
    return mJoints.count > 0 ? mJoints.data[0]->mPoses.GetRangeEnd(mAnimFromPose, mAnimToPose) : 0;
}

}  // namespace SLV
