/*
 * Clears, copies and validates a blueprint, finds its entries by name or index, selects poses and
 * keeps the author statistics in step. Lookups scan a list from the front and give null or -1 when
 * nothing fits. Poses live in each joint entry, but names and counts are read from the first
 * joint's list, and an index found there is applied to the other joints. Clearing and pose
 * selection end up in MarkChanged, which raises a flag on the owning assembly.
 */
#include "assembly/Blueprint.h"

#include <ostream>

#include "assembly/Assembly.h"
#include "foundation/Strings.h"

namespace SLV {

namespace {

// The first entry, from the last, with an empty or repeated name.
template <typename T>
std::string FirstNameProblem(const DefaultMan<T>& list, const char* kind)
{
    // With names "a", "b", "a" the scan starts at the last entry, meets the first "a" and reports
    // "a" as not unique. Positions in the message count from 1.
    for (int32_t i = list.count - 1; i >= 0; --i)
    {
        const std::string& name = list.data[i]->mName;
        if (name.empty())
            return std::string(kind) + " name undefined (" + IntToString(i + 1) + ")";
        for (int32_t j = 0; j < list.count; ++j)
            if (j != i && list.data[j]->mName == name)
                return std::string(kind) + " name is not unique (" + name + ")";
    }
    return {};
}

}  // namespace

Blueprint::Blueprint() : mMOs(0), mJoints(0), mPSs(0), mLights(0) {}

void Blueprint::Clear()
{
    mName.clear();
    mMOs.DeleteAll();
    mJoints.DeleteAll();
    mPSs.DeleteAll();
    mLights.DeleteAll();
    mScript.clear();
    mNotes.clear();
    MarkChanged();
}

// Does not call MarkChanged, so a caller that needs the assembly to follow the copied settings
// must do so itself.
void Blueprint::CopyPropertiesFrom(const Blueprint& other)
{
    if (&other == this)
        return;
    mName = other.mName;
    mTags = other.mTags;
    mAtomizeAddsAsBPName = other.mAtomizeAddsAsBPName;
    mCanCopyWhenAtomized = other.mCanCopyWhenAtomized;
    mDeleteHiddenMOsWhenDead = other.mDeleteHiddenMOsWhenDead;
    mHue = other.mHue;
    mRandomHueShift = other.mRandomHueShift;
    mUpdateWhenOutOfSight = other.mUpdateWhenOutOfSight;
    mScanningMassMultiplier = other.mScanningMassMultiplier;
}

std::string Blueprint::Validate() const
{
    if (mName.empty())
        return "Input blueprint name";
    // All four checks run while the list is built. The loop then returns the first problem in the
    // order MO, Joint, PS, Light.
    for (std::string problem : {FirstNameProblem(mMOs, "MO"), FirstNameProblem(mJoints, "Joint"),
                                FirstNameProblem(mPSs, "PS"), FirstNameProblem(mLights, "Light")})
        if (!problem.empty())
            return problem;
    // Only the first joint's poses are checked, as the pose lists are meant to run parallel.
    // Without joints there are no poses to check.
    if (mJoints.count > 0)
    {
        const PoseList& poses = mJoints.data[0]->mPoses;
        for (int32_t i = poses.GetCount() - 1; i >= 0; --i)
        {
            if (poses.GetName(i).empty())
                return "Pose name undefined (" + IntToString(i + 1) + ")";
            if (!IsPoseNameUnique(i))
                return "Pose name is not unique (" + poses.GetName(i) + ")";
        }
    }
    return {};
}

void Blueprint::MarkChanged()
{
    // A blueprint without an owner has nothing to notify, so the call does nothing.
    if (mAssembly)
        mAssembly->mBlueprintChanged = true;
}

BlueprintMO* Blueprint::FindMOByName(const std::string& name) const
{
    // Without this test an empty name would match the first entry that has not been named yet.
    if (name.empty())
        return nullptr;
    for (int32_t i = 0; i < mMOs.count; ++i)
        if (mMOs.data[i]->mName == name)
            return mMOs.data[i];
    return nullptr;
}

float Blueprint::GetJointPoseAngle(const std::string& jointName) const
{
    const BlueprintJoint* joint = FindJointByName(jointName);
    if (!joint)
        return 0.0f;
    const PoseList& poses = joint->mPoses;
    // The selection may be out of range, for instance -1, and then the angle is 0, just as for an
    // unknown joint.
    return poses.mSelected >= 0 && poses.mSelected < poses.GetCount() ? poses.mList.data[poses.mSelected]->mAngle
                                                                     : 0.0f;
}

BlueprintJoint* Blueprint::FindJointByName(const std::string& name) const
{
    const int32_t index = FindJointIndexByName(name);
    return index >= 0 ? mJoints.data[index] : nullptr;
}

int32_t Blueprint::FindJointIndexByName(const std::string& name) const
{
    if (name.empty())
        return -1;
    for (int32_t i = 0; i < mJoints.count; ++i)
        if (mJoints.data[i]->mName == name)
            return i;
    return -1;
}

int32_t Blueprint::FindJointIndexByRuntimeIndex(int32_t index) const
{
    // Negative values are refused up front so that they cannot match an entry whose mJointIndex is
    // itself negative.
    if (index < 0)
        return -1;
    for (int32_t i = 0; i < mJoints.count; ++i)
        if (mJoints.data[i]->mJointIndex == index)
            return i;
    return -1;
}

// Unlike the MO and joint lookups this one accepts an empty name, which finds the first unnamed PS
// entry.
int32_t Blueprint::FindPSIndexByName(const std::string& name) const
{
    for (int32_t i = 0; i < mPSs.count; ++i)
        if (mPSs.data[i]->mName == name)
            return i;
    return -1;
}

BlueprintMO* Blueprint::FindMasterMO() const
{
    for (int32_t i = 0; i < mMOs.count; ++i)
        if (mMOs.data[i]->mMaster)
            return mMOs.data[i];
    return nullptr;
}

BlueprintJoint* Blueprint::GetJointEntry(int32_t index) const
{
    return index >= 0 && index < mJoints.count ? mJoints.data[index] : nullptr;
}

// Gives -1 both when no joint is selected and when the selection lies outside the list.
int32_t Blueprint::GetSelectedJointRuntimeIndex() const
{
    const BlueprintJoint* joint = GetJointEntry(mJoints.selected);
    return joint ? joint->mJointIndex : -1;
}

bool Blueprint::IsPoseNameUnique(int32_t index) const
{
    if (mJoints.count == 0)
        return true;
    const PoseList& poses = mJoints.data[0]->mPoses;
    const std::string name = poses.GetName(index);
    for (int32_t i = 0; i < poses.GetCount(); ++i)
        if (i != index && poses.GetName(i) == name)
            return false;
    return true;
}

// The name is looked up in the first joint only, and the other joints take the index without
// comparing names. If it is 2, a joint with two poses keeps its old selection.
bool Blueprint::SelectPoseByName(const std::string& name)
{
    if (mJoints.count == 0)
        return false;
    const int32_t index = mJoints.data[0]->mPoses.IndexOf(name);
    if (index < 0)
        return false;
    MarkChanged();
    for (int32_t i = 0; i < mJoints.count; ++i)
        if (index < mJoints.data[i]->mPoses.GetCount())
            mJoints.data[i]->mPoses.mSelected = index;
    return true;
}

// A known or empty name adds nothing, but the statistics are still brought to length.
void Blueprint::AddAuthor(const std::string& name)
{
    if (!name.empty() && mAuthors.Find(name, mAuthors.count) < 0)
    {
        mAuthors.Add(name);
        mAuthorEditCounts.Add(0);
        mAuthorEditSeconds.Add(0.0f);
    }
    ResizeAuthorStats();
}

// Keeps both statistics arrays as long as mAuthors, so that one index serves all three. With 3
// authors and 1 count, two zeros are appended; surplus values are cut from the end.
void Blueprint::ResizeAuthorStats()
{
    const int32_t n = mAuthors.count;
    while (mAuthorEditCounts.count < n)
        mAuthorEditCounts.Add(0);
    while (mAuthorEditSeconds.count < n)
        mAuthorEditSeconds.Add(0.0f);
    if (mAuthorEditCounts.count > n)
        mAuthorEditCounts.SetSize(n, mAuthorEditCounts.capacity);
    if (mAuthorEditSeconds.count > n)
        mAuthorEditSeconds.SetSize(n, mAuthorEditSeconds.capacity);
}

void Blueprint::WriteText(std::ostream& out) const
{
    // The first joint's list stands for all, and without joints the count is 0.
    const int32_t poses = mJoints.count > 0 ? mJoints.data[0]->mPoses.GetCount() : 0;
    out << "Blueprint, name: \"" << mName << "\"" << mMOs.count << " MOs, " << mJoints.count << " joints, "
        << mPSs.count << " PSs, " << mLights.count << " lights, " << poses << " poses";
}

}  // namespace SLV
