// Mounting: a joint of one assembly takes an MO of another as its B (a seat
// takes a character) or holds its A to a world point. Linking re-joins two
// MOs of the assembly's own structure through a free joint.
#include "assembly/Assembly.h"

#include "physics/Joint.h"
#include "physics/MO.h"
#include "world/SceneStep.h"
#include "world/SceneWorldLinks.h"

namespace SLV {

namespace {

// Clears the flag and the counter together, so an MO whose joints have just changed doesn't fall
// back asleep on an old count. Null is let through, so callers can pass a side that may be empty.
void Wake(MO* mo)
{
    if (!mo)
        return;
    mo->mSleeping = false;
    mo->mSleepCounter = 0;
}

// Compares pointers, not IDs; an empty list gives false.
bool Lists(const BasicArray<Joint*>& list, const Joint* joint)
{
    for (int32_t i = 0; i < list.count; ++i)
        if (list.data[i] == joint)
            return true;
    return false;
}

bool Lists(const BasicArray<Assembly*>& list, const Assembly* assembly)
{
    for (int32_t i = 0; i < list.count; ++i)
        if (list.data[i] == assembly)
            return true;
    return false;
}

// Free means side A is present, B is empty and no world point holds the joint. A mount joint with
// an A is either free or in use; one without an A is neither.
bool IsFreeMount(const Joint* j)
{
    return j->mIsMountJoint && !j->mWorldJoint && j->mMOA && !j->mMOB;
}

bool IsMountInUse(const Joint* j)
{
    return j->mIsMountJoint && j->mMOA && (j->mWorldJoint || j->mMOB);
}

// Narrower than IsMountInUse: world mounts are left out, so callers can read mMOB afterwards
// without checking it.
bool IsMountedToMO(const Joint* j)
{
    return j->mIsMountJoint && !j->mWorldJoint && j->mMOA && j->mMOB;
}

Assembly* OwnerOf(const MO* mo)
{
    return mo ? mo->mAssemblyLinked : nullptr;
}

// An empty tag takes any assembly, but a null assembly never matches, so callers can use the
// matched owner without a further check.
bool TagMatches(const Assembly* assembly, const std::string& tag)
{
    return assembly && (tag.empty() || assembly->HasTag(tag));
}

// B becomes the MO; the caller has checked the joint's state.
void AttachB(Joint* joint, MO* mo, VectorF pointB)
{
    // The joint also goes into the MO's own list, because searches such as GetMountedToJoint start
    // from the MOs and not from the joints.
    mo->AddJoint(joint);
    joint->mMOB = mo;
    joint->mPointB = pointB;
}

void DetachB(Joint* joint)
{
    // The joint must leave B's list before mMOB is cleared, since that pointer is the way to the
    // list. mPointB keeps its old value.
    if (joint->mMOB)
        joint->mMOB->RemoveJoint(joint);
    joint->mMOB = nullptr;
}

}  // namespace

// Joins an MO of this assembly as the B of one of its ordinary joints. Every condition is tested
// before anything is written, so a refused call leaves both the joint and the MO as they were.
bool Assembly::LinkMO(MO* mo, VectorF pointB, Joint* joint, bool stampFrame)
{
    if (!mo || !joint || !Lists(mJoints, joint) || joint->mIsMountJoint || joint->mWorldJoint || !joint->mMOA ||
        joint->mMOB || mo->mAssemblyLinked != this)
        return false;
    AttachB(joint, mo, pointB);
    joint->mDead = false;
    // Follows AttachB so that the mass is worked out with the new B in place.
    joint->UpdateEffectiveMass();
    // Without a scene there is no frame to read, so the stamp is 0. With stampFrame false the
    // joint keeps its earlier stamp.
    if (stampFrame)
        joint->mMountFrame = mScene ? StepOf(GetSceneCore(mScene))->mFrame : 0;
    Wake(mo);
    return true;
}

// Takes the anchor from a joint in the MO's own assembly: that joint's mPointA becomes the new
// mPointB. The joint to fill is looked up in this assembly, and LinkMO refuses it if the lookup
// gives null.
bool Assembly::LinkMOByJointNames(MO* mo, const std::string& moJointName, const std::string& jointName,
                                  bool stampFrame)
{
    const Assembly* owner = OwnerOf(mo);
    const Joint* source = owner ? owner->GetJointByName(moJointName) : nullptr;
    if (!source)
        return false;
    return LinkMO(mo, source->mPointA, GetJointByName(jointName), stampFrame);
}

// Serves links and mounts alike. A world hold ends by clearing its flag, and the joint keeps its
// A; otherwise true means that a B was there and has been detached.
bool Assembly::UnlinkMOsAtJoint(Joint* joint)
{
    if (!joint)
        return false;
    if (joint->mWorldJoint)
    {
        joint->mWorldJoint = false;
        return true;
    }
    Wake(joint->mMOA);
    if (!joint->mMOB)
        return false;
    MO* b = joint->mMOB;
    Wake(b);
    DetachB(joint);
    return true;
}

// Unlike LinkMO, this accepts an MO of any assembly and turns the joint into a mount joint if it
// wasn't one. The joint must be in this assembly's list, have an A, and have neither a B nor a
// world hold.
bool Assembly::MountMO(MO* mo, VectorF pointB, Joint* joint, bool stampFrame)
{
    if (!mo || !joint || !Lists(mJoints, joint) || joint->mWorldJoint || !joint->mMOA || joint->mMOB)
        return false;
    joint->mIsMountJoint = true;
    AttachB(joint, mo, pointB);
    joint->mDead = false;
    joint->UpdateEffectiveMass();
    if (stampFrame)
        joint->mMountFrame = mScene ? StepOf(GetSceneCore(mScene))->mFrame : 0;
    // The flag goes to the assembly whose MO was taken, not to the one that owns the joint. An MO
    // without an assembly has nobody to tell.
    if (Assembly* owner = OwnerOf(mo))
        owner->mMountChanged = true;
    Wake(mo);
    return true;
}

// Works as LinkMOByJointNames does, but ends in MountMO, so the MO may come from another assembly.
// Both names must be found, or nothing changes.
bool Assembly::MountMOByJointNames(MO* mo, const std::string& moJointName, const std::string& jointName,
                                   bool stampFrame)
{
    const Assembly* owner = OwnerOf(mo);
    const Joint* source = owner ? owner->GetJointByName(moJointName) : nullptr;
    if (!source)
        return false;
    return MountMO(mo, source->mPointA, GetJointByName(jointName), stampFrame);
}

// For pairs of assemblies that use the same joint name on both sides.
bool Assembly::MountMOByJointName(MO* mo, const std::string& jointName, bool stampFrame)
{
    return MountMOByJointNames(mo, jointName, jointName, stampFrame);
}

// The reverse view of MountMO: the joint must not be in this assembly's list, and it is this
// assembly whose mMountChanged is set.
bool Assembly::MountToJoint(Joint* joint, MO* mo, VectorF pointB, bool stampFrame)
{
    if (!joint || !mo || Lists(mJoints, joint) || joint->mWorldJoint || !joint->mMOA || joint->mMOB)
        return false;
    joint->mIsMountJoint = true;
    AttachB(joint, mo, pointB);
    joint->UpdateEffectiveMass();
    if (stampFrame)
        joint->mMountFrame = mScene ? StepOf(GetSceneCore(mScene))->mFrame : 0;
    mMountChanged = true;
    Wake(mo);
    return true;
}

// Accepts just a free mount joint of this assembly, so a joint that already holds an MO or a world
// point has to be unmounted first.
bool Assembly::MountToWorld(Joint* joint, VectorF point, bool stampFrame)
{
    if (!joint || !Lists(mJoints, joint) || !IsFreeMount(joint))
        return false;
    joint->mWorldJoint = true;
    joint->mWorldPoint = point;
    DetachB(joint);
    joint->UpdateEffectiveMass();
    joint->mDead = false;
    joint->UpdateEffectiveMass();
    if (stampFrame)
        joint->mMountFrame = mScene ? StepOf(GetSceneCore(mScene))->mFrame : 0;
    Wake(joint->mMOA);
    return true;
}

bool Assembly::UnmountAtJoint(Joint* joint)
{
    // B's owner has to be read before UnlinkMOsAtJoint clears mMOB. It stays null for a world
    // hold, where no other assembly is involved.
    Assembly* freed = joint && !joint->mWorldJoint ? OwnerOf(joint->mMOB) : nullptr;
    const bool done = UnlinkMOsAtJoint(joint);
    if (done && freed)
        freed->mMountChanged = true;
    return done;
}

namespace {

// Frees the mount joints on the assembly's MOs whose side A or B belongs to other.
bool FreeMountsTo(const Assembly& self, const Assembly* other, bool sideB)
{
    if (!other)
        return false;
    bool freed = false;
    for (int32_t m = self.mMOs.count - 1; m >= 0; --m)
    {
        const MO* mo = self.mMOs.data[m];
        // Walks from the end because DetachB takes the joint out of its B's list, which is the
        // list being walked whenever mo is that B.
        for (int32_t j = mo->mJoints.count - 1; j >= 0; --j)
        {
            Joint* joint = mo->mJoints.data[j];
            if (!IsMountedToMO(joint) || OwnerOf(sideB ? joint->mMOB : joint->mMOA) != other)
                continue;
            // B is kept here because DetachB clears the joint's pointer, while the owner's flag
            // and the wake-up still need the MO.
            MO* b = joint->mMOB;
            Wake(joint->mMOA);
            DetachB(joint);
            if (Assembly* owner = OwnerOf(b))
                owner->mMountChanged = true;
            Wake(b);
            freed = true;
        }
    }
    return freed;
}

}  // namespace

// Frees the joints whose B belongs to other, that is, where other is the one being held.
bool Assembly::UnmountAssembly(Assembly* other)
{
    return FreeMountsTo(*this, other, true);
}

// Frees the joints whose A belongs to other, that is, where other does the holding. These are
// found through the MOs' lists, as they need not be in mJoints.
bool Assembly::UnmountFromAssembly(Assembly* other)
{
    return FreeMountsTo(*this, other, false);
}

// Looks at this assembly's own joints, so it tells whether other is held here, not whether this
// assembly is held by other.
bool Assembly::HasAssemblyMounted(const Assembly* other) const
{
    if (!other)
        return false;
    for (int32_t i = mJoints.count - 1; i >= 0; --i)
        if (IsMountedToMO(mJoints.data[i]) && OwnerOf(mJoints.data[i]->mMOB) == other)
            return true;
    return false;
}

// Finds the joint by which another assembly holds this one, or null. It has to search the MOs'
// lists, because such a joint belongs to the holder and is not among mJoints.
Joint* Assembly::GetMountedToJoint() const
{
    for (int32_t m = 0; m < mMOs.count; ++m)
    {
        const MO* mo = mMOs.data[m];
        for (int32_t j = mo->mJoints.count - 1; j >= 0; --j)
        {
            Joint* joint = mo->mJoints.data[j];
            // The owner test drops this assembly's own joints, and the B test drops joints on
            // which the MO is the holding side.
            if (joint->mAssemblyLinked != this && IsMountedToMO(joint) && joint->mMOB == mo)
                return joint;
        }
    }
    return nullptr;
}

// Counts any live joint with a world hold and an A, whether or not it is a mount joint.
bool Assembly::GetIsJointedToWorld() const
{
    for (int32_t m = 0; m < mMOs.count; ++m)
    {
        const MO* mo = mMOs.data[m];
        for (int32_t j = 0; j < mo->mJoints.count; ++j)
        {
            const Joint* joint = mo->mJoints.data[j];
            if (joint->mWorldJoint && !joint->mDead && joint->mMOA)
                return true;
        }
    }
    return false;
}

bool Assembly::GetMountJointIsMounted(const Joint* joint) const
{
    return joint && Lists(mJoints, joint) && IsMountInUse(joint);
}

// Null if no joint is free. With voluntaryOnly, joints without mVoluntary are passed over before
// their distance is looked at.
Joint* Assembly::GetNearestFreeMountJoint(VectorF point, bool voluntaryOnly) const
{
    Joint* best = nullptr;
    float bestDistance = 0.0f;
    for (int32_t i = mJoints.count - 1; i >= 0; --i)
    {
        Joint* joint = mJoints.data[i];
        if (!IsFreeMount(joint) || (voluntaryOnly && !joint->mVoluntary))
            continue;
        // Squared distances order the joints just as real ones would, so no root is needed.
        // Offsets (3, 4) and (0, 6) give 25 and 36, and the first wins.
        const VectorF d = joint->GetWorldPositionA() - point;
        const float distance = d.mX * d.mX + d.mY * d.mY;
        if (!best || distance < bestDistance)
        {
            best = joint;
            bestDistance = distance;
        }
    }
    return best;
}

// The search runs from the end, so among several free joints the one with the highest index is
// returned.
Joint* Assembly::GetFirstFreeMountJoint(bool voluntaryOnly) const
{
    for (int32_t i = mJoints.count - 1; i >= 0; --i)
        if (IsFreeMount(mJoints.data[i]) && (!voluntaryOnly || mJoints.data[i]->mVoluntary))
            return mJoints.data[i];
    return nullptr;
}

// Returns the held assembly of the lowest matching joint index. Mounted MOs without an assembly
// are passed over even when the tag is empty.
Assembly* Assembly::GetAssemblyMountedByAT(const std::string& tag) const
{
    for (int32_t i = 0; i < mJoints.count; ++i)
        if (IsMountedToMO(mJoints.data[i]) && TagMatches(OwnerOf(mJoints.data[i]->mMOB), tag))
            return OwnerOf(mJoints.data[i]->mMOB);
    return nullptr;
}

// Looks the other way from GetAssemblyMountedByAT: the MO must be the joint's B, and the tag is
// tested on the joint's owner.
Assembly* Assembly::GetMountedToAssemblyByAT(const std::string& tag) const
{
    for (int32_t m = 0; m < mMOs.count; ++m)
    {
        const MO* mo = mMOs.data[m];
        for (int32_t j = 0; j < mo->mJoints.count; ++j)
        {
            const Joint* joint = mo->mJoints.data[j];
            if (IsMountedToMO(joint) && joint->mMOB == mo && TagMatches(joint->mAssemblyLinked, tag))
                return joint->mAssemblyLinked;
        }
    }
    return nullptr;
}

// Empties out first, so earlier contents are lost. An assembly held by two joints is listed twice.
void Assembly::CollectAssembliesMountedByAT(const std::string& tag, BasicArray<Assembly*>& out) const
{
    out.SetSize(0, out.capacity);
    for (int32_t i = 0; i < mJoints.count; ++i)
        if (IsMountedToMO(mJoints.data[i]) && TagMatches(OwnerOf(mJoints.data[i]->mMOB), tag))
            out.Add(OwnerOf(mJoints.data[i]->mMOB));
}

void Assembly::CollectMountedToAssembliesByAT(const std::string& tag, BasicArray<Assembly*>& out) const
{
    out.SetSize(0, out.capacity);
    for (int32_t m = 0; m < mMOs.count; ++m)
    {
        const MO* mo = mMOs.data[m];
        for (int32_t j = 0; j < mo->mJoints.count; ++j)
        {
            const Joint* joint = mo->mJoints.data[j];
            if (joint->mAssemblyLinked != this && IsMountedToMO(joint) && joint->mMOB == mo &&
                TagMatches(joint->mAssemblyLinked, tag))
                out.Add(joint->mAssemblyLinked);
        }
    }
}

// With which at 1 the joints in use are taken, at 2 the free ones, and any other value takes all
// mount joints, including those without an A.
void Assembly::CollectMountJoints(int which, BasicArray<Joint*>& out) const
{
    out.SetSize(0, out.capacity);
    for (int32_t i = 0; i < mJoints.count; ++i)
    {
        Joint* joint = mJoints.data[i];
        if (!joint->mIsMountJoint || (which == 1 && !IsMountInUse(joint)) || (which == 2 && !IsFreeMount(joint)))
            continue;
        out.Add(joint);
    }
}

namespace {

// Breadth first over the pile; voluntary < 0 takes every used joint.
int32_t CollectPile(const Assembly& self, BasicArray<Assembly*>& pile, int voluntary)
{
    pile.SetSize(0, pile.capacity);
    pile.Add(const_cast<Assembly*>(&self));
    int32_t added = 0;
    // The pile is its own queue: assemblies added in the loop raise pile.count and get their turn
    // later. The Lists test keeps each one from being added twice, which also ends the loop when
    // mounts form a ring.
    for (int32_t p = 0; p < pile.count; ++p)
    {
        const Assembly* entry = pile.data[p];
        for (int32_t m = entry->mMOs.count - 1; m >= 0; --m)
        {
            const MO* mo = entry->mMOs.data[m];
            for (int32_t j = mo->mJoints.count - 1; j >= 0; --j)
            {
                const Joint* joint = mo->mJoints.data[j];
                if (!IsMountedToMO(joint) || (voluntary >= 0 && joint->mVoluntary != (voluntary == 1)))
                    continue;
                // Both sides are tried, so the pile spreads to holders as well as to the held,
                // whichever end the walk started from.
                for (Assembly* side : {OwnerOf(joint->mMOB), OwnerOf(joint->mMOA)})
                    if (side && side != entry && !Lists(pile, side))
                    {
                        pile.Add(side);
                        ++added;
                    }
            }
        }
    }
    // The starting assembly sits at index 0 but isn't counted: a rider on a mount gives a pile of
    // 2 and a result of 1.
    return added;
}

}  // namespace

int32_t Assembly::CollectMountPile(BasicArray<Assembly*>& pile) const
{
    return CollectPile(*this, pile, -1);
}

// Follows just the joints whose mVoluntary equals the argument, so assemblies reachable solely
// through the other kind stay out.
int32_t Assembly::CollectMountPileByVoluntary(BasicArray<Assembly*>& pile, bool voluntary) const
{
    return CollectPile(*this, pile, voluntary ? 1 : 0);
}

bool Assembly::IsUnoccupied() const
{
    // A live assembly with either tag settles the answer before the pile is built.
    if (!mDead && (HasTag("Robot") || HasTag("Animal")))
        return false;
    // The scratch array is shared by calls on this assembly and refilled each time, so its
    // contents must not be relied on after another call.
    BasicArray<Assembly*>& pile = mPileScratch;
    CollectMountPile(pile);
    for (int32_t i = 0; i < pile.count; ++i)
    {
        const Assembly* a = pile.data[i];
        if (a->mDead)
            continue;
        // A Kelvan counts as an occupant just while it has a controller; the other two tags count
        // without one. Dead members were skipped above.
        if ((a->HasTag("Kelvan") && a->mController) || a->HasTag("Robot") || a->HasTag("Animal"))
            return false;
    }
    return true;
}

}  // namespace SLV
