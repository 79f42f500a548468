/*
 * Membership is kept in two places at once: a list of plain pointers here and a back pointer in
 * each listed object, which the Add and Remove methods change together. Two walks along joints use
 * these methods to move a whole connected group in or out, with its PSs and lights. Look-ups scan
 * the lists linearly, so list order decides which of several equal names or master flags wins.
 * SetDead stills the assembly and only then may have the scene split it, while the destructor cuts
 * the outside links and leaves the listed objects alone.
 */
#include "assembly/Assembly.h"

#include "assembly/AssemblySceneLinks.h"
#include "audio/Sound.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "particles/PS.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/grid/WorldGrid.h"
#include "world/Light.h"

namespace SLV {

namespace {

// Compares addresses, not contents. A null item would match a null entry, so the callers test for
// null first.
template <typename T>
int32_t IndexIn(const BasicArray<T*>& list, const T* item)
{
    for (int32_t i = 0; i < list.count; ++i)
        if (list.data[i] == item)
            return i;
    return -1;
}

// Later entries move down by one: taking index 1 out of A, B, C, D copies C and D down and leaves
// A, C, D. Indices held elsewhere for later entries are then one too high.
template <typename T>
bool RemoveKeepingOrder(BasicArray<T*>& list, const T* item)
{
    const int32_t index = IndexIn(list, item);
    if (index < 0)
        return false;
    for (int32_t i = index; i + 1 < list.count; ++i)
        list.data[i] = list.data[i + 1];
    list.SetSize(list.count - 1, list.capacity);
    return true;
}

// The last element of that name; null for an empty name.
template <typename T>
T* LastByName(const BasicArray<T*>& list, const std::string& name)
{
    if (name.empty())
        return nullptr;
    for (int32_t i = list.count - 1; i >= 0; --i)
        if (list.data[i] && list.data[i]->mName == name)
            return list.data[i];
    return nullptr;
}

// The first match wins, unlike LastByName. A negative id finds nothing, even if an entry carries
// that same number.
template <typename T>
int32_t IndexByID(const BasicArray<T*>& list, int32_t id)
{
    if (id < 0)
        return -1;
    for (int32_t i = 0; i < list.count; ++i)
        if (list.data[i] && list.data[i]->mID == id)
            return i;
    return -1;
}

// The scene marks the PSs of material effects; they follow their MO, not the assembly.
bool IsEffectPS(const PS* ps)
{
    return ps->mBurnEffect || ps->mMeltEffect;
}

// Expects mo to be one of the two ends; for a stranger it returns MO A. The result is null when
// the other end is empty.
MO* OtherMO(const Joint* joint, const MO* mo)
{
    return joint->mMOA == mo ? joint->mMOB : joint->mMOA;
}

}  // namespace

// The parts point back at this very object, which holds because assemblies cannot be copied.
// mMOsSet gets its pointer from the member initialiser in the header.
Assembly::Assembly()
{
    mBlueprint.mAssembly = this;
    mRadarMan.mOwner = this;
    mJointsSet.mAssembly = this;
}

Assembly::~Assembly()
{
    UnlinkControllerAssembly(mController, this);
    mController = nullptr;
    StopAllLoopSounds();
    // Running backwards keeps the positions still to be visited valid while links are taken out.
    for (int32_t i = mFlyOutAssemblies.count - 1; i >= 0; --i)
        RemoveFlyOutLink(i);
    DestroyAllTimers();
    mRadarMan.DeleteAll();
    // The assembly must have left the world grid before it is destroyed; here a remaining listing
    // is only logged, not removed.
    if (mWorldGridRef >= 0)
        SLVLogger::Error("Assembly destroy, mWorldGridRef >= 0");
    ReleaseOwnerSounds(mAttachedSounds, true);
}

// With two masters the one listed earlier wins. A mMaster flag changed on a listed MO takes effect
// only when this runs again, as it does after each successful AddMO or RemoveMO.
void Assembly::UpdateMasterMO()
{
    mMasterMO = nullptr;
    for (int32_t i = 0; i < mMOs.count; ++i)
        if (mMOs.data[i] && mMOs.data[i]->mMaster)
        {
            mMasterMO = mMOs.data[i];
            return;
        }
}

// Does not take the MO out of another assembly's list. To move one, call RemoveMO on the old
// assembly first: called afterwards, it would clear the back pointer set here.
bool Assembly::AddMO(MO* mo)
{
    if (!mo || IndexIn(mMOs, mo) >= 0)
        return false;
    mMOs.Add(mo);
    mo->mAssemblyLinked = this;
    UpdateMasterMO();
    return true;
}

bool Assembly::RemoveMO(MO* mo)
{
    if (!mo || !RemoveKeepingOrder(mMOs, mo))
        return false;
    mo->mAssemblyLinked = nullptr;
    UpdateMasterMO();
    return true;
}

void Assembly::AddMOWithConnected(MO* mo)
{
    if (!mo)
        return;
    BasicArray<MO*> work(64);
    work.Add(mo);
    // The work list is both queue and record of visited MOs, so rings of joints end. For a chain
    // A-B-C started at A it grows to A, B, then A, B, C, and the loop stops once no new MO turns
    // up.
    for (int32_t w = 0; w < work.count; ++w)
    {
        MO* current = work.data[w];
        for (int32_t i = 0; i < current->mLinkedPSs.count; ++i)
            if (PS* ps = current->mLinkedPSs.data[i]; ps && !IsEffectPS(ps))
                AddPS(ps);
        for (int32_t i = 0; i < current->mLinkedLights.count; ++i)
            AddLight(current->mLinkedLights.data[i]);
        AddMO(current);
        for (int32_t j = current->mJoints.count - 1; j >= 0; --j)
        {
            Joint* joint = current->mJoints.data[j];
            // A mount joint belongs to the assembly of its MO A. It is listed only when reached
            // from that side and is never crossed, so what is mounted stays in its own assembly.
            if (!joint || (joint->mIsMountJoint && joint->mMOA != current))
                continue;
            AddJoint(joint);
            if (joint->mIsMountJoint)
                continue;
            MO* other = OtherMO(joint, current);
            if (other && IndexIn(work, other) < 0)
                work.Add(other);
        }
    }
}

// The counterpart of AddMOWithConnected. It returns true on every path, null included, so the
// result does not tell whether anything was removed.
bool Assembly::RemoveMOWithConnected(MO* mo)
{
    if (!mo)
        return true;
    BasicArray<MO*> work(64);
    work.Add(mo);
    for (int32_t w = 0; w < work.count; ++w)
    {
        MO* current = work.data[w];
        for (int32_t i = 0; i < current->mLinkedPSs.count; ++i)
            if (PS* ps = current->mLinkedPSs.data[i]; ps && !IsEffectPS(ps))
                RemovePS(ps);
        for (int32_t i = 0; i < current->mLinkedLights.count; ++i)
            RemoveLight(current->mLinkedLights.data[i]);
        RemoveMO(current);
        for (int32_t j = current->mJoints.count - 1; j >= 0; --j)
        {
            Joint* joint = current->mJoints.data[j];
            // Unlike the adding walk, this one stops at dead joints and pinless gears. With A-B
            // intact and B-C dead, a start at A takes out A and B while C stays; the dead joint is
            // left for the loop below.
            if (!joint || (joint->mDead && !joint->mIsMountJoint) || (joint->mGearJoint && !joint->mGearPinObjects) ||
                (joint->mIsMountJoint && joint->mMOA != current))
                continue;
            RemoveJoint(joint);
            if (joint->mIsMountJoint)
                continue;
            MO* other = OtherMO(joint, current);
            if (other && IndexIn(work, other) < 0)
                work.Add(other);
        }
    }
    // Dead joints and pinless gears no longer join anything: they leave too.
    for (int32_t j = mJoints.count - 1; j >= 0; --j)
    {
        Joint* joint = mJoints.data[j];
        if ((!joint->mDead || joint->mIsMountJoint) && !(joint->mGearJoint && !joint->mGearPinObjects))
            continue;
        RemoveJoint(joint);
        // When both ends are now outside this assembly the joint stays attached to them. If either
        // end is still here or is null, it is detached from both, so no MO keeps a broken joint
        // that leads across the split.
        if (joint->mMOA && joint->mMOB && joint->mMOA->mAssemblyLinked != this && joint->mMOB->mAssemblyLinked != this)
            continue;
        if (joint->mMOA)
            joint->mMOA->RemoveJoint(joint);
        if (joint->mMOB)
            joint->mMOB->RemoveJoint(joint);
        joint->mMOA = nullptr;
        joint->mMOB = nullptr;
    }
    return true;
}

MO* Assembly::GetMOByName(const std::string& name) const
{
    return LastByName(mMOs, name);
}

int32_t Assembly::GetMOIndex(const MO* mo) const
{
    return mo ? IndexIn(mMOs, mo) : -1;
}

int32_t Assembly::GetMOIndexByID(int32_t id) const
{
    return IndexByID(mMOs, id);
}

MO* Assembly::GetMO(int32_t index) const
{
    return mMOs.IsValidIndex(index) ? mMOs.data[index] : nullptr;
}

bool Assembly::AddJoint(Joint* joint)
{
    if (!joint || IndexIn(mJoints, joint) >= 0)
        return false;
    mJoints.Add(joint);
    joint->mAssemblyLinked = this;
    return true;
}

// Ends only the membership: the MOs at both ends still list the joint.
bool Assembly::RemoveJoint(Joint* joint)
{
    if (!joint || !RemoveKeepingOrder(mJoints, joint))
        return false;
    joint->mAssemblyLinked = nullptr;
    return true;
}

Joint* Assembly::GetJointByName(const std::string& name) const
{
    return LastByName(mJoints, name);
}

Joint* Assembly::GetAnyJointByName(const std::string& text) const
{
    if (text.empty())
        return nullptr;
    // A name shorter than the text never matches, and the earliest match wins, where
    // GetJointByName takes the last.
    for (int32_t i = 0; i < mJoints.count; ++i)
        if (mJoints.data[i] && mJoints.data[i]->mName.compare(0, text.size(), text) == 0)
            return mJoints.data[i];
    return nullptr;
}

bool Assembly::AddPS(PS* ps)
{
    if (!ps || IndexIn(mPSs, ps) >= 0)
        return false;
    ps->mAssemblyLinked = this;
    mPSs.Add(ps);
    return true;
}

bool Assembly::RemovePS(PS* ps)
{
    if (!ps || !RemoveKeepingOrder(mPSs, ps))
        return false;
    ps->mAssemblyLinked = nullptr;
    return true;
}

// The two links are independent, so a PS held only by the assembly or only by an MO still comes
// loose and gives true.
bool Assembly::UnlinkPSAndFromMO(PS* ps)
{
    if (!ps)
        return false;
    bool done = RemovePS(ps);
    if (MO* mo = ps->mMOLinked)
    {
        RemoveKeepingOrder(mo->mLinkedPSs, ps);
        ps->UnlinkMO(true);
        done = true;
    }
    return done;
}

PS* Assembly::GetPSByName(const std::string& name) const
{
    return LastByName(mPSs, name);
}

// Only direct children are searched, and only those of the last PS named psName, even if others
// share that name. Among the children the first match wins.
PS* Assembly::GetChildPSByName(const std::string& psName, const std::string& childName) const
{
    if (childName.empty())
        return nullptr;
    const PS* ps = GetPSByName(psName);
    if (!ps)
        return nullptr;
    for (int32_t i = 0; i < ps->mChildPSs.count; ++i)
        if (ps->mChildPSs.data[i]->mName == childName)
            return ps->mChildPSs.data[i];
    return nullptr;
}

int32_t Assembly::GetPSIndexByID(int32_t id) const
{
    return IndexByID(mPSs, id);
}

PS* Assembly::GetPS(int32_t index) const
{
    return mPSs.IsValidIndex(index) ? mPSs.data[index] : nullptr;
}

bool Assembly::AddLight(Light* light)
{
    if (!light || IndexIn(mLights, light) >= 0)
        return false;
    mLights.Add(light);
    light->mLinkedAssembly = this;
    return true;
}

bool Assembly::RemoveLight(Light* light)
{
    if (!light || !RemoveKeepingOrder(mLights, light))
        return false;
    light->mLinkedAssembly = nullptr;
    return true;
}

// Both lists are needed: effect PSs hang on their MO without being listed here, and other PSs may
// have no MO. One found in both is simply told twice.
void Assembly::SwitchOffAllPSs()
{
    for (int32_t m = 0; m < mMOs.count; ++m)
        if (MO* mo = mMOs.data[m])
            for (int32_t i = 0; i < mo->mLinkedPSs.count; ++i)
                mo->mLinkedPSs.data[i]->SwitchOffEmittingWithChildren();
    for (int32_t i = 0; i < mPSs.count; ++i)
        mPSs.data[i]->SwitchOffEmittingWithChildren();
}

// Unlike the Remove methods, this leaves the back pointers of the objects still pointing here.
void Assembly::ClearLists()
{
    mMOs.SetSize(0, mMOs.capacity);
    mJoints.SetSize(0, mJoints.capacity);
    mPSs.SetSize(0, mPSs.capacity);
    mLights.SetSize(0, mLights.capacity);
    mMasterMO = nullptr;
    DestroyAllTimers();
    mRadarMan.DeleteAll();
}

VectorF Assembly::GetApproxPos()
{
    if (mApproxPosValid)
        return mApproxPos;
    VectorF sum;
    int32_t n = 0;
    // PSs count only when there are no MOs at all. If every MO is hidden or has too few points, n
    // stays 0 and the previous position is kept and marked valid.
    if (mMOs.count > 0)
    {
        for (int32_t i = 0; i < mMOs.count; ++i)
            if (const MO* mo = mMOs.data[i]; mo && !mo->mHidden && mo->mOutline.count >= 3)
            {
                sum += mo->mPosition;
                ++n;
            }
    }
    else
        for (int32_t i = 0; i < mPSs.count; ++i)
        {
            sum += mPSs.data[i]->mPosition;
            ++n;
        }
    // A plain mean, not weighted by mass: MOs at x 2 and 6 give 8 * 0.5 = 4.
    if (n > 0)
        mApproxPos = sum * (1.0f / float(n));
    mApproxPosValid = true;
    return mApproxPos;
}

// Hidden MOs count too, unlike in GetApproxPos.
float Assembly::GetMass() const
{
    float mass = 0.0f;
    for (int32_t i = 0; i < mMOs.count; ++i)
        if (mMOs.data[i])
            mass += mMOs.data[i]->mMass;
    return mass;
}

std::string Assembly::GetLegacyPathPrefix() const
{
    // An empty title would make the prefix a lone backslash and strip every folder.
    return mTitle.empty() ? std::string() : EscapeFileName(mTitle) + "\\";
}

void Assembly::SetTeamTag(const std::string& tag)
{
    mTeamTag = tag;
    SetControllerTeamTag(mController, tag);
}

void Assembly::CopySettingsFrom(const Assembly& other)
{
    mBlueprint.CopyPropertiesFrom(other.mBlueprint);
    mPrivateZone = other.mPrivateZone;
    mGuardZone = other.mGuardZone;
    mAttackZone = other.mAttackZone;
    // Goes through the setter so that this assembly's controller gets the tag as well.
    SetTeamTag(other.mTeamTag);
    mReport = other.mReport;
}

void Assembly::SetDead(bool tellScene)
{
    // Stands before the early return, so a repeated call asks for the deletion again. Everything
    // below runs once; a second call with tellScene set no longer splits the assembly.
    if (mDeleteHiddenMOsWhenDead)
        mDeleteHiddenMOsPending = true;
    if (mDead)
        return;
    mDead = true;
    for (int32_t i = mMOs.count - 1; i >= 0; --i)
        if (mMOs.data[i])
            mMOs.data[i]->mBalancer = false;
    // Burn and melt effects keep emitting after death.
    for (int32_t i = mPSs.count - 1; i >= 0; --i)
        if (!IsEffectPS(mPSs.data[i]))
            mPSs.data[i]->SwitchOffEmitting();
    for (int32_t i = 0; i < mJoints.count; ++i)
    {
        Joint& joint = *mJoints.data[i];
        if (joint.mAngularFriction > 1.0f)
        {
            joint.mAngularFriction = 1.0f;
            joint.mChanged = true;
        }
        // As it has always been: the spring power is tested, the friction written.
        if (joint.mAngularSpringPower > 5.0f)
        {
            if (joint.mAngularFriction != 5.0f)
                joint.mChanged = true;
            joint.mAngularFriction = 5.0f;
        }
        if (joint.mGearJoint && !joint.mGearPinObjects && joint.mGearRatio != 0.0f)
            joint.mGearRatio = 0.0f;
        // Tested before the motor is switched off, so a joint whose motor was already off is not
        // marked changed by this step.
        if (joint.mMotorEnabled)
            joint.mChanged = true;
        joint.mMotorEnabled = false;
    }
    mRadarMan.DeleteAll();
    // Comes last, when the loops over the member lists are finished and the scene can regroup
    // them.
    if (tellScene && mScene && mAssemblyLinks)
        mAssemblyLinks->splitDisconnectedAssembly(mScene, this);
}

void Assembly::AddReport(const std::string& text)
{
    mReport += text;
    mReport += '\n';
}

// Inside an open series no further undo point is recorded, so one undo takes back the whole
// series, but the edit still counts as a modification.
void Assembly::UndoAutoSave(const std::string& label, const std::string& category)
{
    if (!mUndoSerieOpen)
        RecordUndoPoint(label, category);
    mModified = true;
}

// The blueprint is flagged as changed even inside an open series; plain UndoAutoSave leaves that
// flag alone.
void Assembly::SetChangedAndUndoAutoSave(const std::string& label, const std::string& category)
{
    mBlueprintChanged = true;
    UndoAutoSave(label, category);
}

}  // namespace SLV
