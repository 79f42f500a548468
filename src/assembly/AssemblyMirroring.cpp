// Mirroring at once about an axis, and the blueprint editor's helpers that
// copy a live joint's anchors back into its joint entry.
#include "assembly/Assembly.h"
#include "assembly/BlueprintEntries.h"
#include "physics/Joint.h"
#include "physics/MO.h"

namespace SLV {

bool Assembly::InstantMirror(VectorF axisPoint, float value)
{
    for (int32_t i = 0; i < mMOs.count; ++i)
        mMOs.data[i]->MirrorAt(axisPoint, value);
    for (int32_t i = 0; i < mJoints.count; ++i)
        mJoints.data[i]->Mirror();
    // Lights follow their MOs' new places and angles.
    for (int32_t i = 0; i < mMOs.count; ++i)
        mMOs.data[i]->UpdateLinkedLights();
    mMirrored = !mMirrored;
    return mMirrored;
}

Joint* Assembly::GetSelectedEntryJoint(BlueprintJoint** outEntry) const
{
    BlueprintJoint* entry = mBlueprint.GetJointEntry(mBlueprint.mJoints.selected);
    *outEntry = entry;
    if (!entry || entry->mJointIndex < 0)
        return nullptr;
    for (int32_t i = 0; i < mJoints.count; ++i)
        if (mJoints.data[i]->mID == entry->mJointIndex)
            return mJoints.data[i];
    return nullptr;
}

void Assembly::RecomputeSelectedJointDefToRelative()
{
    BlueprintJoint* entry = nullptr;
    const Joint* joint = GetSelectedEntryJoint(&entry);
    if (!joint)
        return;
    entry->mObjAPos = joint->mPointA;
    entry->mObjBPos = joint->mPointB;
    // The anchors are plain positions now, no longer taken from the pictures.
    entry->mObjAByPic = false;
    entry->mObjBByPic = false;
}

void Assembly::AutoAdjustJointPosB()
{
    BlueprintJoint* entry = nullptr;
    const Joint* joint = GetSelectedEntryJoint(&entry);
    if (!joint || entry->mAutoMountToWorld || !joint->mMOB)
        return;
    // B's anchor moves onto A's anchor, seen in B's own frame.
    entry->mObjBPos = joint->mMOB->GetLocalPointFromWorldPoint(joint->GetWorldPositionA());
}

}  // namespace SLV
