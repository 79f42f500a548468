// Splitting an assembly into its joined parts: each part no longer joined to
// the first MO becomes an assembly of its own, dead and broken off.
#include "gameplay/SceneContent.h"

#include "assembly/Assembly.h"
#include "foundation/SLVLogger.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/MOSettings.h"
#include "world/SceneLists.h"

namespace SLV {

namespace {

// Joints that hold two MOs together for the split: not dead, not disabled,
// not a mount and not a gear without pinned objects.
bool Joins(const Joint* joint)
{
    return joint && !joint->mDead && !joint->mDisabled && !joint->mIsMountJoint &&
           !(joint->mGearJoint && !joint->mGearPinObjects);
}

// Walks breadth first through the joints from one MO, with seen serving both as the queue and as
// the record of visited MOs, so closed loops of joints end. The caller lends the list to save
// allocating it for each question. An MO counts as joined to itself, and a joint without a second
// MO leads nowhere.
bool IsJoinedTo(MO* from, MO* to, BasicArray<MO*>& seen)
{
    seen.SetSize(0, seen.capacity);
    seen.Add(from);
    for (int32_t w = 0; w < seen.count; ++w)
    {
        MO* mo = seen.data[w];
        if (mo == to)
            return true;
        for (int32_t j = 0; j < mo->mJoints.count; ++j)
        {
            Joint* joint = mo->mJoints.data[j];
            if (!Joins(joint))
                continue;
            MO* other = joint->mMOA == mo ? joint->mMOB : joint->mMOA;
            if (!other)
                continue;
            bool listed = false;
            for (int32_t k = 0; k < seen.count && !listed; ++k)
                listed = seen.data[k] == other;
            if (!listed)
                seen.Add(other);
        }
    }
    return false;
}

}  // namespace

// Moves the piece, with all that is connected to it, out of the parent into a new empty assembly
// on the same list as the parent. The joint that held the piece must already be undone, or the
// connected MOs would include the parent's remainder.
bool SceneContent::SplitOffPiece(Assembly* parent, MO* piece)
{
    if (!parent || !piece)
        return false;
    parent->RemoveMOWithConnected(piece);
    Assembly* split = LoadAssemblyFromLibrary({.mOffWorld = parent->mSecondaryList});
    if (!split)
        return false;  // the list is full: the piece stays without an assembly
    split->mLoading = false;
    split->mReady = false;
    split->AddMOWithConnected(piece);
    split->SetDead(false);
    split->CopySettingsFrom(*parent);
    split->mBrokenOff = true;
    // The parent's list is copied before the two exchange ids, so the new assembly does not
    // receive its own id. If parent 1 already lists 2 and the piece becomes 3, then 3 is given 2
    // and 1, and the parent gains 3.
    for (int32_t i = parent->mFlyOutAssemblies.count - 1; i >= 0; --i)
        split->AddFlyOutAssembly(parent->mFlyOutAssemblies.data[i]);
    split->AddFlyOutAssembly(parent->mID);
    parent->AddFlyOutAssembly(split->mID);
    for (int32_t i = 0; i < split->mMOs.count; ++i)
    {
        const int32_t id = split->mMOs.data[i]->mID;
        bool listed = false;
        for (int32_t k = 0; k < parent->mBrokenOffMOs.count && !listed; ++k)
            listed = parent->mBrokenOffMOs.data[k] == id;
        if (!listed)
            parent->mBrokenOffMOs.Add(id);
    }
    // A blueprint may give its broken-off pieces a friction of their own.
    if (parent->mBlueprint.GetBrokenOffMOsFriction())
    {
        const float friction = parent->mBlueprint.GetBrokenOffMOsFrictionValue();
        split->mMOsSet.ClearFilter();
        split->mMOsSet.ForEach([friction](MO& mo) { MORules::SetFriction(mo, friction); });
    }
    return true;
}

// Returns true only when the joint has left the scene's list. A mount without a break request
// stays in it and just lets go, so false does not mean that nothing happened.
bool SceneContent::BreakJointNow(int32_t index)
{
    if (index < 0 || index >= mLists.mJoints.count)
    {
        SLVLogger::Error("BreakJointNow - joint index wrong");
        return false;
    }
    Joint* joint = mLists.mJoints.data[index];
    if (joint->mIsMountJoint && !joint->mBreakRequested)
    {
        // A mount only lets its mounted body go.
        if (joint->mMOB)
        {
            joint->mMOB->RemoveJoint(joint);
            joint->mMOB = nullptr;
        }
        else
            joint->mWorldJoint = false;
        joint->mBrokenInSolver = joint->mBrokenByAngle = false;
        return false;
    }
    Assembly* assembly = joint->mAssemblyLinked;
    const bool gearLoose = joint->mGearJoint && (!joint->mGearPinObjects || (!joint->mMOA && !joint->mMOB));
    if (joint->mIsMountJoint || gearLoose)
        joint->GetBrokenMessage();
    else if (!assembly)
        UnlinkJoint(joint);
    else if (joint->mWorldJoint || !joint->mMOB)
    {
        // A joint to the world or with a single MO has no second side, so it is undone without
        // looking for a piece to split off.
        joint->GetBrokenMessage();
        assembly->RemoveJoint(joint);
        if (joint->mMOA)
            joint->mMOA->RemoveJoint(joint);
        joint->mMOA = nullptr;
    }
    else
    {
        MO* a = joint->mMOA;
        MO* b = joint->mMOB;
        if (!a || !b)
            return false;
        joint->GetBrokenMessage();
        assembly->RemoveJoint(joint);
        a->RemoveJoint(joint);
        b->RemoveJoint(joint);
        joint->mMOA = joint->mMOB = nullptr;
        // Two MOs may still hang together by another way: with A-B, B-C and C-A joined, breaking
        // A-B splits nothing.
        if (!a->IsSomeHowJointedToMO(b, true, true, true))
        {
            MO* master = assembly->mMasterMO;
            // The side with the master MO keeps the assembly. If a is not linked to the master, or
            // there is none, a is the side that leaves.
            const bool aKeeps = a == master || (master && a->IsSomeHowJointedToMO(master, true, true, true));
            SplitOffPiece(assembly, aKeeps ? b : a);
            a->SetBouncesOffMO(b, true);
            a->AddOverlapID(b->mID);
        }
    }
    // The index is looked up again instead of reusing the argument, since the steps above may have
    // changed the list.
    const int32_t at = mLists.mJoints.IndexOf(joint);
    if (at < 0)
        return false;
    UnlinkJoint(joint);
    mLists.mJoints.Delete(at);
    return true;
}

void SceneContent::SplitDisconnectedAssembly(Assembly* assembly)
{
    if (!assembly || assembly->mMOs.count < 2)
        return;
    MO* first = assembly->mMOs.data[0];
    BasicArray<MO*> seen(64);
    // Each round splits off one group and searches again, because the MO list has changed. With
    // 0-1 and 2-3 joined and 4 loose, two rounds make {2, 3} and {4} assemblies of their own. The
    // loop ends because SplitOffPiece takes the seed out of the parent even when no new assembly
    // can be made.
    for (;;)
    {
        MO* seed = nullptr;
        for (int32_t i = 1; i < assembly->mMOs.count && !seed; ++i)
            if (!IsJoinedTo(first, assembly->mMOs.data[i], seen))
                seed = assembly->mMOs.data[i];
        if (!seed)
            return;
        SplitOffPiece(assembly, seed);
    }
}

}  // namespace SLV
