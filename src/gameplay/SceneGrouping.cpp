/*
 * Searches and walks the scene's assemblies, MOs and joints to answer what is near, what is joined
 * to what, and what a free joint can hold on to. The reachability walks run breadth first over MO
 * joints, marking MOs with a fresh stamp from NewStamp; the group builder walks assemblies instead
 * and marks them by id in mVisited. BuildAssemblyGroups must have run before
 * SetVoluntaryGroupFlyOut, which reads the groups it left. The walks share scratch lists held by
 * the object, so one must end before the next begins. The mouse tools at the end act on the
 * selected MO, by setting its velocity, pulling it or moving it outright.
 */
#include "gameplay/SceneGrouping.h"

#include <cmath>

#include "assembly/Assembly.h"
#include "assembly/SceneAssemblyMoves.h"
#include "foundation/Pi.h"
#include "foundation/Strings.h"
#include "gameplay/Controller.h"
#include "gameplay/PlayerInput.h"
#include "gameplay/SceneContent.h"
#include "gameplay/SceneQueries.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorState.h"
#include "world/SceneLists.h"
#include "world/SceneStep.h"

namespace SLV {

namespace {

constexpr int32_t Backquote = 96, KeyI = 105, KeyU = 117;
constexpr int32_t LeftCtrl = 0x400000E0, LeftShift = 0x400000E1, RightCtrl = 0x400000E4, RightShift = 0x400000E5;
constexpr int LeftButton = 1;

// Left squared to spare a root; callers compare it with a squared radius, never with the radius
// itself.
float DistanceSquared(const VectorF& a, const VectorF& b)
{
    const VectorF d = a - b;
    return d.mX * d.mX + d.mY * d.mY;
}

// Free means that side A is present and side B is still empty. World joints are excluded because
// they too have no MO B, yet are already fixed.
bool IsFreeVoluntaryMount(const Joint* j)
{
    return j->mIsMountJoint && !j->mWorldJoint && j->mMOA && !j->mMOB && j->mVoluntary;
}

// Both MOs are known to be present when this holds, which is why FillGroups can follow the other
// side without a null check.
bool IsTwoSidedMount(const Joint* j) { return j->mIsMountJoint && !j->mWorldJoint && j->mMOA && j->mMOB; }

bool HasFreeVoluntaryMount(const Assembly* a)
{
    for (int32_t j = a->mJoints.count - 1; j >= 0; --j)
        if (IsFreeVoluntaryMount(a->mJoints.data[j]))
            return true;
    return false;
}

// The nearest other assembly within the radius, with the tag unless it is
// empty; the last listed of equally near ones.
Assembly* NearestAssembly(const AssemblyList& list, Assembly* assembly, const std::string& tag, float radius,
                          bool freeMountOnly)
{
    if (!assembly)
        return nullptr;
    const VectorF from = assembly->GetApproxPos();
    const float limit = radius * radius;
    Assembly* best = nullptr;
    float bestDistance = 0.0f;
    // Walking backwards with a strict comparison is what lets the last listed win a tie. With
    // radius 5 (limit 25) and squared distances 9, 9 and 25 at indices 1, 2 and 4, index 4 is
    // taken first, index 2 replaces it, and index 1 does not because 9 < 9 fails.
    for (int32_t i = list.count - 1; i >= 0; --i)
    {
        Assembly* a = list.data[i];
        if (a->mBeingConstructed || a == assembly || (!tag.empty() && !a->HasTag(tag)))
            continue;
        if (freeMountOnly && !HasFreeVoluntaryMount(a))
            continue;
        const float d = DistanceSquared(a->GetApproxPos(), from);
        // The radius itself still counts as within reach here, whereas NearALivePlayer leaves its
        // limit out.
        if (d <= limit && (!best || d < bestDistance))
        {
            best = a;
            bestDistance = d;
        }
    }
    return best;
}

// A player ("Kelvan") still alive is nearer the point than the squared limit.
bool NearALivePlayer(const AssemblyList& all, VectorF point, float limit)
{
    for (int32_t k = all.count - 1; k >= 0; --k)
    {
        Assembly* player = all.data[k];
        if (player->HasTag("Kelvan") && !player->mDead && DistanceSquared(player->GetApproxPos(), point) < limit)
            return true;
    }
    return false;
}

// Fixed to the world by a world joint whose MO A is its own.
bool IsJointedToWorld(const Assembly* a)
{
    for (int32_t i = 0; i < a->mJoints.count; ++i)
    {
        const Joint* j = a->mJoints.data[i];
        if (j->mWorldJoint && j->mMOA && j->mMOA->mAssemblyLinked == a)
            return true;
    }
    return false;
}

// Into [-pi, pi).
float WrapPi(float a)
{
    // fmod keeps the sign of its first operand, so a sum below zero lands under -pi and needs the
    // extra turn. For -4 the sum is -0.858, the subtraction gives -4 again, and adding two pi
    // yields 2.283. For 4 the first line alone gives -2.283.
    a = std::fmod(a + Pi, TwoPi) - Pi;
    if (a < -Pi)
        a += TwoPi;
    return a;
}

// The joint is flagged as changed only when the angle really differs, but a fade is ended either
// way, since it could otherwise go on moving the angle just set.
void SetSpringAngle(Joint* joint, float angle)
{
    if (joint->mAngularSpringAngle != angle)
        joint->mChanged = true;
    joint->mAngularSpringAngle = angle;
    joint->mFadeStep = joint->mFadeSteps;  // a running fade ends here
}

}  // namespace

// Everything is kept by reference, so the core, the helpers and the editor state must outlive this
// object.
SceneGrouping::SceneGrouping(SceneCore& core, SceneContent& content, SceneQueries& queries, SceneAssemblyMoves& moves,
                             const SceneEditorState& editorState)
    : mStep(StepOf(core)),
      mMode(EditModeOf(core)),
      mLists(ListsOf(core)),
      mContent(content),
      mQueries(queries),
      mMoves(moves),
      mEditorState(editorState)
{
}

std::string SceneGrouping::GetAllAssembliesInArray() const
{
    std::string text = "[";
    const AssemblyList& list = mLists.mAssemblies;
    for (int32_t i = 0; i < list.count; ++i)
        AppendJsArrayItem(text, NameOrNoName(list.data[i]->GetName()));
    return text + "]";
}

Assembly* SceneGrouping::GetNearestAssemblyByAT(Assembly* assembly, const std::string& tag, float radius)
{
    return NearestAssembly(mLists.mAssemblies, assembly, tag, radius, false);
}

Assembly* SceneGrouping::GetNearestAssemblyWithFreeMountJointByAT(Assembly* assembly, const std::string& tag,
                                                                  float radius)
{
    return NearestAssembly(mLists.mAssemblies, assembly, tag, radius, true);
}

void SceneGrouping::GetAllToolsForArrowTip(float radius)
{
    // The result stays in the shared query list until the next query overwrites it, so the caller
    // has to read it before asking again.
    BasicArray<Assembly*>& found = mQueries.mQueryWork.mAssemblies;
    found.SetSize(0, found.capacity);
    const AssemblyList& all = mLists.mAssemblies;
    const float limit = radius * radius;
    for (int32_t i = all.count - 1; i >= 0; --i)
    {
        Assembly* tool = all.data[i];
        // A tool already mounted to a player's assembly is left out, as are tools under
        // construction or broken off.
        if (!tool->HasTag("Tool") || tool->GetMountedToAssemblyByAT("Kelvan") || tool->mBeingConstructed || tool->mBrokenOff)
            continue;
        if (NearALivePlayer(all, tool->GetApproxPos(), limit))
            found.Add(tool);
    }
}

void SceneGrouping::GetAllJointsForArrowTip(float radius)
{
    BasicArray<Joint*>& found = mQueries.mQueryWork.mJoints;
    found.SetSize(0, found.capacity);
    const JointList& joints = mLists.mJoints;
    const AssemblyList& all = mLists.mAssemblies;
    const float limit = radius * radius;
    for (int32_t i = joints.count - 1; i >= 0; --i)
    {
        Joint* joint = joints.data[i];
        if (!IsFreeVoluntaryMount(joint))
            continue;
        const Assembly* owner = joint->mAssemblyLinked;
        // Mounts on players and on tools are not offered, nor those of an owner that is inactive,
        // dead or still being built.
        if (!owner || !owner->mActive || owner->mBeingConstructed || owner->mDead || owner->HasTag("Kelvan") ||
            owner->HasTag("Tool"))
            continue;
        if (NearALivePlayer(all, joint->GetWorldPositionA(), limit))
            found.Add(joint);
    }
}

// Hands out a stamp no MO carries yet, first growing the table to one slot per entry of the MO id
// table. Zero is never handed out, so it can mean "not visited". Growing may move the array, so a
// reference from StampOf must not be kept across this call.
uint32_t SceneGrouping::NewStamp()
{
    const int32_t n = mLists.mMOs.mIDTable.count;
    if (mMOVisitStamps.count < n)
    {
        const int32_t old = mMOVisitStamps.count;
        mMOVisitStamps.SetSize(n, n);
        // New slots are zeroed by hand so that leftover memory cannot pass for a current stamp.
        for (int32_t i = old; i < n; ++i)
            mMOVisitStamps.data[i] = 0;
    }
    if (++mMOVisitStamp == 0)
    {
        // The counter wrapped: old stamps could match again.
        for (int32_t i = 0; i < mMOVisitStamps.count; ++i)
            mMOVisitStamps.data[i] = 0;
        mMOVisitStamp = 1;
    }
    return mMOVisitStamp;
}

// An id without a slot gets the shared static, reset on each call: such an MO reads as unvisited
// and a stamp written to it is not remembered. The walks therefore count on MO ids lying inside
// the id table.
uint32_t& SceneGrouping::StampOf(const MO* mo)
{
    static uint32_t none = 0;
    none = 0;
    return mMOVisitStamps.IsValidIndex(mo->mID) ? mMOVisitStamps.data[mo->mID] : none;
}

MO* SceneGrouping::GetMOAtWorldPoint(const VectorF& point, Assembly* assembly, bool skipJoined, bool skipNonColliding)
{
    uint32_t stamp = 0;
    // Asking to skip joined MOs without giving an assembly falls back to the plain search, where
    // nothing is excluded for its owner.
    const bool joined = skipJoined && assembly;
    if (joined && assembly->mMOs.count > 0)
    {
        // Everything joined to the assembly's first MO; an involuntary mount
        // holds something else, not a part of it.
        stamp = NewStamp();
        mMOVisitMarks.SetSize(0, mMOVisitMarks.capacity);
        MO* start = assembly->mMOs.data[0];
        StampOf(start) = stamp;
        mMOVisitMarks.Add(start);
        // The list is both queue and record of the walk: it grows while it is read, so the count
        // must be looked up again on each pass.
        for (int32_t q = 0; q < mMOVisitMarks.count; ++q)
        {
            const MO* mo = mMOVisitMarks.data[q];
            for (int32_t j = 0; j < mo->mJoints.count; ++j)
            {
                const Joint* joint = mo->mJoints.data[j];
                if (joint->mIsMountJoint && !joint->mVoluntary)
                    continue;
                // The other end is null for a free joint or one held by the world, and the walk
                // stops there.
                MO* other = joint->mMOA == mo ? joint->mMOB : joint->mMOA;
                if (other && StampOf(other) != stamp)
                {
                    StampOf(other) = stamp;
                    mMOVisitMarks.Add(other);
                }
            }
        }
    }
    const MOList& list = mLists.mMOs;
    // Later entries lie on top, so the search runs from the end and the first hit is the answer.
    for (int32_t i = list.count - 1; i >= 0; --i)
    {
        MO* mo = list.data[i];
        if (mo->mAssemblyLinked && mo->mAssemblyLinked->mToDestroy)
            continue;
        if (joined)
        {
            // The stamp is still 0 when the assembly has no MOs. Without the test for it, every
            // unvisited MO would match and be skipped.
            if (stamp && StampOf(mo) == stamp)
                continue;
            if (skipNonColliding && mo->mAllCollisionsOFF)
                continue;
        }
        else
        {
            if (assembly && mo->mAssemblyLinked == assembly)
                continue;
            if (skipNonColliding && (mo->mAllCollisionsOFF || mo->mDontBounceOffMOs))
                continue;
        }
        if (mo->IsPointInside(point))
            return mo;
    }
    return nullptr;
}

// Tries objects first and the terrain second for each joint whose side B is empty. A refused
// mounting falls through to the terrain test, and a joint that finds neither is left as it was.
void SceneGrouping::ConnectAssemblyJoints(Assembly* assembly)
{
    if (!assembly)
        return;
    for (int32_t i = assembly->mJoints.count - 1; i >= 0; --i)
    {
        Joint* joint = assembly->mJoints.data[i];
        // A joint that is already a world joint passes too, and is then anchored again at its
        // present position unless an object takes it.
        if (!joint->mMOA || joint->mMOB ||
            !(joint->mWorldJoint || joint->mAutoMountToTerrain || (joint->mIsMountJoint && joint->mAutoMountToObjects)))
            continue;
        const VectorF p = joint->GetWorldPositionA();
        if (joint->mAutoMountToObjects)
        {
            // The default skipJoined keeps a joint from mounting to a part of its own connected
            // structure.
            MO* mo = GetMOAtWorldPoint(p, assembly);
            if (mo && assembly->MountMO(mo, mo->GetLocalPointFromWorldPoint(p), joint, false))
            {
                // Stores the angle between the two MOs as they stand. It is wrapped because
                // orientations may lie on either side of the turn: 3.0 against -3.0 differs by
                // 6.0, which is stored as -0.283.
                if (joint->mMOA && joint->mMOB)
                    SetSpringAngle(joint, WrapPi(joint->mMOB->mOrientation - joint->mMOA->mOrientation));
                continue;
            }
        }
        // The terrain grid is not consulted while a rebuild is pending or the terrain was changed
        // during a pause. Joints that already belong to the world do not depend on this test.
        const bool terrainHolds = joint->mAutoMountToTerrain && !mMode.mTerrainRebuildPending &&
                                  !mMode.mTerrainChangedWhilePaused && mLists.mWorldGrid.IsPointInsideTerrain(p);
        if (!joint->mWorldJoint && !terrainHolds)
            continue;
        joint->mWorldJoint = true;
        joint->mWorldPoint = p;
        // Side B was empty on entry, so it is set here only if the mounting attempt left it
        // behind. The MO has to drop the joint before the pointer to it is cleared.
        if (joint->mMOB)
            joint->mMOB->RemoveJoint(joint);
        joint->mMOB = nullptr;
        // Runs once side B is null and the joint is marked as a world joint, so the mass is worked
        // out for the final pairing.
        joint->UpdateEffectiveMass();
        joint->mMinMassRatio = 0.05f;
        // The world has no orientation to subtract, so the MO's own angle is used as it is.
        SetSpringAngle(joint, joint->mMOA->mOrientation);
    }
}

// Gives null when either MO is missing or has no assembly, when both belong to the same assembly,
// or when the joint cannot be created. A joint returned does not prove that the mounting
// succeeded.
Joint* SceneGrouping::AddMountJoint(const std::string& name, MO* first, const VectorF& anchor, MO* mounted,
                                   const VectorF& mountPoint, bool stampFrame)
{
    if (!first || !mounted || !first->mAssemblyLinked || !mounted->mAssemblyLinked ||
        first->mAssemblyLinked == mounted->mAssemblyLinked)
        return nullptr;
    Assembly* owner = first->mAssemblyLinked;
    Joint* joint = mContent.CreateMountJoint(MakeCleanName(name), owner, first, anchor, mountPoint);
    if (!joint)
        return nullptr;
    joint->mIsMountJoint = true;
    // A refused mounting still leaves the joint for the script to use.
    owner->MountMO(mounted, mountPoint, joint, stampFrame);
    return joint;
}

// Splits the assemblies into groups connected by mounts, one pool list per group, with slots
// giving the assembly of each node. If active A and B share an involuntary mount and active C
// stands alone, the count is 2; with voluntaryOnly it is 3.
void SceneGrouping::FillGroups(IndexListPool& pool, BasicArray<Assembly*>& slots, int32_t& count, bool voluntaryOnly)
{
    const int32_t max = mLists.mMaxAssemblies;
    // Each assembly is taken at most once and each group has at least one member, so the same
    // maximum serves for lists and nodes.
    pool.Init(max, max);
    if (slots.count < max)
        slots.SetSize(max, max);
    if (mVisited.count < max)
        mVisited.SetSize(max, max);
    count = 0;
    const AssemblyList& list = mLists.mAssemblies;
    for (int32_t i = 0; i < list.count; ++i)
        if (mVisited.IsValidIndex(list.data[i]->mID))
            mVisited.data[list.data[i]->mID] = 0;
    // An id outside the table counts as visited, which keeps such an assembly out of the groups
    // and makes the unchecked write in take valid.
    auto visited = [&](const Assembly* a) { return !mVisited.IsValidIndex(a->mID) || mVisited.data[a->mID] != 0; };
    auto take = [&](Assembly* a) {
        mVisited.data[a->mID] = 1;
        const int node = pool.PushFront(count);
        if (node >= 0)
            slots.data[node] = a;
    };
    const BasicArray<Assembly*>& active = list.mActiveList;
    // Only active assemblies start a group. An inactive one gets in solely by being mounted,
    // directly or through others, to an active one.
    for (int32_t i = 0; i < active.count; ++i)
    {
        if (visited(active.data[i]))
            continue;
        mGroupQueue.SetSize(0, mGroupQueue.capacity);
        mGroupQueue.Add(active.data[i]);
        for (int32_t q = 0; q < mGroupQueue.count; ++q)
        {
            Assembly* current = mGroupQueue.data[q];
            // True only for the assembly that starts the group; the others are taken when they are
            // queued, so that two joints to the same neighbour cannot queue it twice.
            if (!visited(current))
                take(current);
            for (int32_t m = current->mMOs.count - 1; m >= 0; --m)
            {
                const MO* mo = current->mMOs.data[m];
                for (int32_t j = mo->mJoints.count - 1; j >= 0; --j)
                {
                    const Joint* joint = mo->mJoints.data[j];
                    if (!IsTwoSidedMount(joint) || (voluntaryOnly && !joint->mVoluntary))
                        continue;
                    const MO* other = joint->mMOA == mo ? joint->mMOB : joint->mMOA;
                    Assembly* next = other->mAssemblyLinked;
                    if (!next || next == current || visited(next))
                        continue;
                    take(next);
                    mGroupQueue.Add(next);
                }
            }
        }
        ++count;
    }
}

// The two passes share mVisited and mGroupQueue, and each resets them for itself. Group numbers
// hold only until the next call, which renumbers from 0.
void SceneGrouping::BuildAssemblyGroups()
{
    FillGroups(mMountGroups, mMountGroupAssemblies, mMountGroupCount, false);
    FillGroups(mVoluntaryGroups, mVoluntaryGroupAssemblies, mVoluntaryGroupCount, true);
}

void SceneGrouping::SetVoluntaryGroupFlyOut(int32_t group)
{
    if (group < 0 || group >= mVoluntaryGroupCount)
        return;
    mGroupScratch.SetSize(0, mGroupScratch.capacity);
    for (int node = mVoluntaryGroups.GetHead(group); node >= 0; node = mVoluntaryGroups.GetNext(node))
        mGroupScratch.Add(mVoluntaryGroupAssemblies.data[node]);
    // Each pair is registered once, from the earlier member to the later: three members make the
    // calls 0-1, 0-2 and 1-2.
    for (int32_t i = 0; i < mGroupScratch.count; ++i)
        for (int32_t j = i + 1; j < mGroupScratch.count; ++j)
            mGroupScratch.data[i]->AddFlyOutAssembly(mGroupScratch.data[j]->mID);
}

void SceneGrouping::SetFlyOutAllNotJointedToWorld(Assembly* assembly, bool includeInvoluntary)
{
    if (!assembly)
        return;
    const AssemblyList& list = mLists.mAssemblies;
    if (includeInvoluntary)
    {
        // The whole pile gets the partners, not just the given assembly: each member receives
        // every assembly that is outside the pile and not fixed to the world.
        assembly->CollectMountPileByVoluntary(mGroupScratch, false);
        for (int32_t i = 0; i < list.count; ++i)
        {
            Assembly* other = list.data[i];
            bool collected = false;
            for (int32_t k = 0; k < mGroupScratch.count && !collected; ++k)
                collected = mGroupScratch.data[k] == other;
            if (collected || IsJointedToWorld(other))
                continue;
            for (int32_t k = 0; k < mGroupScratch.count; ++k)
                mGroupScratch.data[k]->AddFlyOutAssembly(other->mID);
        }
        return;
    }
    // Here only the given assembly receives partners, and those mounted to it are among them.
    for (int32_t i = 0; i < list.count; ++i)
    {
        Assembly* other = list.data[i];
        if (other != assembly && !IsJointedToWorld(other))
            assembly->AddFlyOutAssembly(other->mID);
    }
}

// Walks from the first MO of a over every joint except involuntary mounts until it meets an MO of
// b. The link may run through a third assembly. It is false when both are the same assembly or
// either has no MOs.
bool SceneGrouping::GetAssembliesMountedVoluntary(Assembly* a, Assembly* b)
{
    if (!a || !b || a == b || a->mMOs.count == 0 || b->mMOs.count == 0)
        return false;
    const uint32_t stamp = NewStamp();
    mMOVisitMarks.SetSize(0, mMOVisitMarks.capacity);
    StampOf(a->mMOs.data[0]) = stamp;
    mMOVisitMarks.Add(a->mMOs.data[0]);
    for (int32_t q = 0; q < mMOVisitMarks.count; ++q)
    {
        const MO* mo = mMOVisitMarks.data[q];
        for (int32_t j = 0; j < mo->mJoints.count; ++j)
        {
            const Joint* joint = mo->mJoints.data[j];
            if (joint->mIsMountJoint && !joint->mVoluntary)
                continue;
            MO* other = joint->mMOA == mo ? joint->mMOB : joint->mMOA;
            if (!other || StampOf(other) == stamp)
                continue;
            if (other->mAssemblyLinked == b)
                return true;
            StampOf(other) = stamp;
            mMOVisitMarks.Add(other);
        }
    }
    return false;
}

// Walks over all joints and lets the stamp remember whether an involuntary mount was crossed on
// the way. If a holds c voluntarily and c holds b involuntarily, c is stamped plain and the last
// joint makes the result true; with the two mounts swapped, c carries throughMount and the result
// is true as well.
bool SceneGrouping::GetAssembliesMountedInvoluntary(Assembly* a, Assembly* b)
{
    if (!a || !b || a == b || a->mMOs.count == 0 || b->mMOs.count == 0)
        return false;
    // Both stamps are drawn before any MO is marked. If the counter wraps at the second, the table
    // is cleared with no mark to lose, and the two values still differ.
    const uint32_t plain = NewStamp();
    const uint32_t throughMount = NewStamp();
    mMOVisitMarks.SetSize(0, mMOVisitMarks.capacity);
    StampOf(a->mMOs.data[0]) = plain;
    mMOVisitMarks.Add(a->mMOs.data[0]);
    for (int32_t q = 0; q < mMOVisitMarks.count; ++q)
    {
        const MO* mo = mMOVisitMarks.data[q];
        const uint32_t current = StampOf(mo);
        for (int32_t j = 0; j < mo->mJoints.count; ++j)
        {
            const Joint* joint = mo->mJoints.data[j];
            MO* other = joint->mMOA == mo ? joint->mMOB : joint->mMOA;
            if (!other)
                continue;
            const uint32_t seen = StampOf(other);
            // An MO keeps the stamp of the first path that reached it, since it is not visited
            // again.
            if (seen == plain || seen == throughMount)
                continue;
            const bool involuntary = joint->mIsMountJoint && !joint->mVoluntary;
            // The first joint found to reach b settles the answer, false included; other paths to
            // it are not tried.
            if (other->mAssemblyLinked == b)
                return involuntary || current == throughMount;
            StampOf(other) = involuntary ? throughMount : current;
            mMOVisitMarks.Add(other);
        }
    }
    return false;
}

void SceneGrouping::DragSelectedMOStep(bool firstStep)
{
    const PlayerInput* input = gPlayerInput;
    // The selection is an index that may be negative or past the end of the list, so it is checked
    // before use.
    MO* selected = mLists.mMOs.selected >= 0 && mLists.mMOs.selected < mLists.mMOs.count
                       ? mLists.mMOs.data[mLists.mMOs.selected]
                       : nullptr;
    const bool down = input && input->IsMouseButtonDown(0, LeftButton);
    const bool ctrl = input && (input->IsKeyHeld(0, LeftCtrl) || input->IsKeyHeld(0, RightCtrl));
    if (firstStep)
    {
        // The press is the button found down where it was up: a press and a
        // frame without steps still start a drag at the next step.
        if (down && !mDragButtonWasDown)
        {
            mDraggedMO = nullptr;
            // With Ctrl down nothing is grabbed, yet the button is still noted as down below.
            // Letting go of Ctrl while holding the button therefore starts no drag; a new press is
            // needed.
            if (!ctrl)
                for (int32_t i = mLists.mMOs.count - 1; i >= 0 && !mDraggedMO; --i)
                    if (mLists.mMOs.data[i]->IsPointInside(mEditorState.mMouseWorldPoint))
                        mDraggedMO = mLists.mMOs.data[i];
            if (mDraggedMO)
                mDragGrab = mEditorState.mMouseWorldPoint - mDraggedMO->mPosition;
        }
        mDragButtonWasDown = down;
    }
    if (!down || ctrl)
        mDraggedMO = nullptr;
    // The press selects what it grabbed; only that selection is dragged.
    if (!selected || selected != mDraggedMO)
        return;
    const float dt = selected->mDeltaTime > 0.0f ? selected->mDeltaTime : mStep.mDt;
    // Written as a negation so that a NaN is turned away along with zero, before the division
    // below.
    if (!(dt > 0.0f))
        return;
    // Moved by its speed, so that what it meets still stops it.
    selected->mVelocity = (mEditorState.mMouseWorldPoint - mDragGrab - selected->mPosition) * (1.0f / dt);
    // After a quick jump of the pointer the clamp may hold the MO back, and it then catches up
    // over several steps.
    ClampVelocity(selected->mVelocity);
    selected->mAngularVelocity = 0.0f;
    // A sleeping MO is woken, with its counter restarted, so that the new velocity takes effect.
    selected->mSleeping = false;
    selected->mSleepCounter = 0;
}

void SceneGrouping::UpdateTestPull(bool teleportAllowed)
{
    const PlayerInput* input = gPlayerInput;
    // Holding the backquote key turns off all the tools below, the teleport included.
    if (!input || input->IsKeyHeld(0, Backquote))
        return;
    MO* selected = mLists.mMOs.selected >= 0 && mLists.mMOs.selected < mLists.mMOs.count
                       ? mLists.mMOs.data[mLists.mMOs.selected]
                       : nullptr;
    if (selected && !mStep.mPaused && !input->IsChordDown(0, LeftCtrl, 0, 0) &&
        !input->IsChordDown(0, RightCtrl, 0, 0) && input->IsMouseButtonDown(0, LeftButton))
    {
        const bool strong = input->IsChordDown(0, LeftShift, 0, 0) || input->IsChordDown(0, RightShift, 0, 0);
        selected->PullTest(mEditorState.mMouseWorldPoint, strong);
    }
    // Unlike the two pulls, the teleport also works while the scene is paused.
    if (teleportAllowed && selected && input->IsKeyPressed(0, KeyI))
    {
        Assembly* owner = selected->mAssemblyLinked;
        // An MO with joints is moved together with its whole assembly, since moving it alone would
        // tear at the joints. One without joints or without an assembly moves by itself, and its
        // orientation is reset to 0.
        if (selected->mJoints.count > 0 && owner)
        {
            mMoves.MoveAssemblyToPosition(owner, mEditorState.mMouseWorldPoint, false);
            if (owner->mController)
                owner->mController->mJustCheatedPosition = true;
            // The remembered position belongs to the old place, so it is marked stale for the
            // distance searches that ask for it.
            owner->mApproxPosValid = false;
        }
        else
            selected->SetPositionAndOrientation(mEditorState.mMouseWorldPoint, 0.0f, false);
    }
    // Pulls every MO in the scene, whatever is selected, and never with the strong pull.
    if (input->IsChordDown(0, KeyU, 0, 0) && !mStep.mPaused)
        for (int32_t i = mLists.mMOs.count - 1; i >= 0; --i)
            mLists.mMOs.data[i]->PullTest(mEditorState.mMouseWorldPoint, false);
}

}  // namespace SLV
