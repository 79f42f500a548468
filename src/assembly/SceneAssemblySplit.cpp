// Splitting an assembly into its joined parts: each part no longer joined to
// the first MO becomes an assembly of its own, dead and broken off.
#include "assembly/Assembly.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "world/Scene.h"

namespace SLV {

namespace {

// Joints that hold two MOs together for the split: not dead, not disabled,
// not a mount and not a gear without pinned objects.
bool Joins(const Joint* joint)
{
    return joint && !joint->mDead && !joint->mDisabled && !joint->mIsMountJoint &&
           !(joint->mGearJoint && !joint->mGearPinObjects);
}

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

void Scene::SplitDisconnectedAssembly(Assembly* assembly)
{
    if (!assembly || assembly->mMOs.count < 2)
        return;
    MO* first = assembly->mMOs.data[0];
    AssemblyList& list = assembly->mSecondaryList ? mBlueprintEditAssemblies : mAssemblies;
    BasicArray<MO*> seen(64);
    for (;;)
    {
        MO* seed = nullptr;
        for (int32_t i = 1; i < assembly->mMOs.count && !seed; ++i)
            if (!IsJoinedTo(first, assembly->mMOs.data[i], seen))
                seed = assembly->mMOs.data[i];
        if (!seed)
            return;
        Assembly* piece = list.Add();
        assembly->RemoveMOWithConnected(seed);
        if (!piece)
            continue;  // the list is full: the piece leaves the assembly and stays unowned
        piece->mScene = this;
        piece->mSecondaryList = assembly->mSecondaryList;
        piece->mCreationFrame = mFrame;
        piece->mFlyOutPairs = assembly->mFlyOutPairs;
        piece->mFlyOutTouched = assembly->mFlyOutTouched;
        piece->mBouncePairs = assembly->mBouncePairs;
        piece->mPairRowCount = assembly->mPairRowCount;
        piece->mPairShift = assembly->mPairShift;
        piece->AddMOWithConnected(seed);
        piece->SetDead(false);
        piece->CopySettingsFrom(*assembly);
        piece->mBrokenOff = true;
    }
}

}  // namespace SLV
