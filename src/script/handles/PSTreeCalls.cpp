// The PS's links to an MO and an assembly, its tree of child PSs and the
// switches by which children answer their parent's events. The link itself
// (object, point, direction) is the root's, whatever PS of the tree asks.
#include "script/handles/PSCalls.h"

namespace SLV::pscall {

namespace {

// Calls that read and edit a PS's place among others: its link to an MO or assembly, its parent,
// its children and its reactions to the parent's emission. PS results leave as handles, made by
// this helper even when the pointer is null. Link point and direction are written on the root, so
// a change made through one child holds for the whole tree. The selected child is kept as an index
// into the child array and is checked against the array's count when used to fetch a child.
PSWrap HandleOrNone(const PS* ps) { return HandleOfPS(ps); }

}  // namespace

MOWrap GetMOLinked(const PSWrap& h)
{
    const PS* ps = Get(h);
    // Null reaches HandleOfMO in two cases, when the handle gives no PS and when the root has no
    // MO linked, and scripts get the same answer for both.
    return HandleOfMO(ps ? ps->GetRootMOLinked() : nullptr);
}

AssemblyWrap GetAssemblyLinked(const PSWrap& h)
{
    const PS* ps = Get(h);
    return HandleOfAssembly(ps ? ps->GetRootAssemblyLinked() : nullptr);
}

VectorF GetMOLinkLocalPoint(const PSWrap& h)
{
    const PS* ps = Get(h);
    return ps ? ps->GetMOLinkLocalPoint() : VectorF();
}

void SetMOLinkLocalPoint(const PSWrap& h, const VectorF& point)
{
    // Writing to the root matters: a point stored on the child itself would not be the one the
    // tree's link uses.
    if (PS* ps = Get(h))
        ps->GetRoot()->mMOLinkLocalPoint = point;
}

float GetMOLinkDirection(const PSWrap& h)
{
    const PS* ps = Get(h);
    return ps ? ps->GetRoot()->mMOLinkDirection : 0.0f;
}

void SetMOLinkDirection(const PSWrap& h, float direction)
{
    if (PS* ps = Get(h))
        ps->GetRoot()->mMOLinkDirection = direction;
}

void SetLockParticlesOrientationToLinkedMO(const PSWrap& h, bool on)
{
    PS* ps = Get(h);
    if (!ps)
        return;
    // Unlike the link's point and direction, this flag belongs to the PS asked and not to the
    // root. Switching it off leaves the rotation style at 1; the earlier style is not restored.
    ps->mLockParticlesOrientationToLinkedMO = on;
    // Locked particles turn with the MO, which needs their angle columns.
    if (on)
        ps->SetParticleRotationStyle(1);
}

PSWrap GetParentPS(const PSWrap& h)
{
    const PS* ps = Get(h);
    return HandleOrNone(ps ? ps->mParentPS : nullptr);
}

PSWrap GetTopParentPS(const PSWrap& h)
{
    const PS* ps = Get(h);
    return HandleOrNone(ps ? ps->GetRoot() : nullptr);
}

int32_t GetChildPSCount(const PSWrap& h)
{
    const PS* ps = Get(h);
    return ps ? ps->mChildPSs.count : 0;
}

PSWrap GetChildPS(const PSWrap& h, int32_t index)
{
    const PS* ps = Get(h);
    // With three children, 0 to 2 are valid, while -1 and 3 give an empty handle. The test must
    // come before the array is read.
    if (!ps || index < 0 || index >= ps->mChildPSs.count)
        return PSWrap();
    return HandleOrNone(ps->mChildPSs.data[index]);
}

PSWrap GetChildPSByName(const PSWrap& h, const std::string& name, const std::string& parentName)
{
    PS* ps = Get(h);
    return HandleOrNone(ps ? ps->FindChildPSByName(name, parentName) : nullptr);
}

PSWrap AddChildPS(const PSWrap& h)
{
    PS* ps = Get(h);
    return HandleOrNone(ps ? ps->AddChildPS() : nullptr);
}

void SelectChildPS(const PSWrap& h, int32_t index)
{
    PS* ps = Get(h);
    // An index out of range is ignored and the earlier selection stays.
    if (ps && index >= 0 && index < ps->mChildPSs.count)
        ps->mSelectedChildPS = index;
}

PSWrap GetSelectedChildPS(const PSWrap& h)
{
    const PS* ps = Get(h);
    if (!ps)
        return PSWrap();
    // The index is tested again here because the number of children can change after it was
    // chosen. If 2 is selected and just two children remain, the result is an empty handle.
    const int32_t index = ps->mSelectedChildPS;
    return index >= 0 && index < ps->mChildPSs.count ? HandleOrNone(ps->mChildPSs.data[index]) : PSWrap();
}

std::string GetSelectedChildPSName(const PSWrap& h)
{
    const PS* ps = Get(h);
    return ps ? ps->GetSelectedChildPSName() : std::string();
}

void SetSelectedChildPSName(const PSWrap& h, const std::string& name)
{
    if (PS* ps = Get(h))
        ps->SetSelectedChildPSName(name);
}

void DelSelectedChildPS(const PSWrap& h)
{
    if (PS* ps = Get(h))
        ps->DeleteSelectedChildPS();
}

int32_t GetSelectedChildPSIndexInTree(const PSWrap& h)
{
    const PS* ps = Get(h);
    return ps ? ps->GetIndexInTree() : 0;
}

std::string GetChildPSsListArray(const PSWrap& h)
{
    const PS* ps = Get(h);
    return ps ? ps->GetChildPSsListArray() : std::string();
}

std::string GetChildPSsTreeArray(const PSWrap& h)
{
    const PS* ps = Get(h);
    return ps ? ps->GetChildPSsTreeArray() : std::string();
}

// A parent event switches a child on or off, never both: setting one side
// clears the other; clearing one leaves the other.
void SetSwitchEmittingONWhenParentSwitchedON(const PSWrap& h, bool on)
{
    if (PS* ps = Get(h))
    {
        // The four switches form two separate pairs, one for the parent going on and one for it
        // going off. This call touches the first pair alone, so a child can be set to go on with
        // its parent and also off with it.
        if (on)
            ps->mSwitchEmittingOFFWhenParentSwitchedON = false;
        ps->mSwitchEmittingONWhenParentSwitchedON = on;
    }
}

void SetSwitchEmittingOFFWhenParentSwitchedON(const PSWrap& h, bool on)
{
    if (PS* ps = Get(h))
    {
        // Turning this on while the opposite switch is set replaces it. Passing false clears just
        // this one, which can leave the child with no reaction to the parent going on.
        if (on)
            ps->mSwitchEmittingONWhenParentSwitchedON = false;
        ps->mSwitchEmittingOFFWhenParentSwitchedON = on;
    }
}

void SetSwitchEmittingOFFWhenParentSwitchedOFF(const PSWrap& h, bool on)
{
    if (PS* ps = Get(h))
    {
        // The pair for the parent going off follows the same rule: the opposite is cleared before
        // this one is set, so the two are not true together.
        if (on)
            ps->mSwitchEmittingONWhenParentSwitchedOFF = false;
        ps->mSwitchEmittingOFFWhenParentSwitchedOFF = on;
    }
}

void SetSwitchEmittingONWhenParentSwitchedOFF(const PSWrap& h, bool on)
{
    if (PS* ps = Get(h))
    {
        if (on)
            ps->mSwitchEmittingOFFWhenParentSwitchedOFF = false;
        ps->mSwitchEmittingONWhenParentSwitchedOFF = on;
    }
}

// Copying the parent's start speed or direction ends the start-move-vector mode.
void SetEmitByTimeWhenParentPSCopyStartSpeed(const PSWrap& h, bool on)
{
    if (PS* ps = Get(h))
    {
        ps->mEmitByTimeWhenParentPSCopyStartSpeed = on;
        // The mode ends even when the argument is false. The start direction and speed that
        // SetStartMoveVector worked out stay in place, and it has to be called again for the
        // vector to count as valid.
        ps->mStartMoveVectorValid = false;
    }
}

void SetEmitByTimeWhenParentPSCopyStartDirection(const PSWrap& h, bool on)
{
    if (PS* ps = Get(h))
    {
        ps->mEmitByTimeWhenParentPSCopyStartDirection = on;
        // Cleared here as well, so that copying the direction alone is enough to end the mode.
        ps->mStartMoveVectorValid = false;
    }
}

}  // namespace SLV::pscall
