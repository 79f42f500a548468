// Islands: the active MOs grouped by contacts and joints, each solved on its
// own. A build stamps MOs and joints with the build number instead of
// clearing marks, so it touches each body and joint once. The solve of one
// island writes only that island's MOs and joints, which is what lets the
// islands run side by side on the pool.
#include <algorithm>
#include <atomic>
#include <cmath>

#include "foundation/SLVLogger.h"
#include "foundation/ThreadPool.h"
#include "foundation/settings/SLVConfig.h"
#include "physics/IslandSolver.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/MOList.h"
#include "physics/PhysicsStats.h"
#include "physics/grid/WorldGrid.h"

namespace SLV {

namespace {

MO* OtherMO(const MOContact& c)
{
    return c.mMOLine ? c.mMOLine->mMO : nullptr;
}

int32_t VelIterations()
{
    return gSLVOptions ? gSLVOptions->mVelIterations : 40;
}

// Appends other to the MO's noted peers from begin on unless it is none, the
// MO itself or noted there already (the island build's visit of a repeat
// finds that MO joined already, and its link is made once); false once they
// no longer fit.
bool NotePeer(MO& mo, MO* other, int32_t begin, int32_t& count)
{
    if (!other || other == &mo)
        return true;
    for (int32_t k = begin; k < count; ++k)
        if (mo.mContactPeers[k] == other)
            return true;
    if (count >= MO::ContactPeerCapacity)
        return false;
    mo.mContactPeers[count++] = other;
    return true;
}

}  // namespace

void MO::NoteContactPeers(int32_t step)
{
    mContactPeersStep = step;
    mPointPeersStep = 0;
    int32_t count = 0;
    bool fits = true;
    for (int k = 0; k < mPenetrationRegions.count && fits; ++k)
        fits = NotePeer(*this, mPenetrationRegions.data[k].mOtherMO, 0, count);
    mRegionPeerCount = int16_t(count);
    for (int k = 0; k < mLineContacts.count && fits; ++k)
        fits = NotePeer(*this, OtherMO(mLineContacts.data[k]), 0, count);
    mLinePeerCount = int16_t(count - mRegionPeerCount);
    mContactPeersOverflow = !fits;
}

void MO::NotePointPeers(int32_t step)
{
    // The point contacts come after the regions and line contacts were noted;
    // they stand first in the build, so a repeat of those stays.
    if (mContactPeersStep != step || mContactPeersOverflow)
        return;
    const int32_t begin = mRegionPeerCount + mLinePeerCount;
    int32_t count = begin;
    bool fits = true;
    for (int k = 0; k < mPointContacts.count && fits; ++k)
        fits = NotePeer(*this, OtherMO(mPointContacts.data[k]), begin, count);
    mPointPeerCount = int16_t(count - begin);
    mContactPeersOverflow = !fits;
    mPointPeersStep = step;
}

void MOList::BuildIslands(int32_t step)
{
    StartIslandBuild();
    for (int i = 0; i < mActiveList.count; ++i)
        GatherIslandPeers(*mActiveList.data[i], step);
    FinishIslandBuild();
}

void MOList::StartIslandBuild()
{
    ++mIslandBuildCount;
    // The last build's islands give their nodes back: a walk of the MOs they
    // held, where a copy of a fresh pool would cost the MO limit every step.
    mIslandNodes.EmptyLists(mIslandCount);
    mIslandCount = 0;
    mIslandPeers.count = 0;
    mIslandPeerRuns.count = 0;
}

void MOList::GatherIslandPeers(MO& mo, int32_t step)
{
    const int32_t stamp = mIslandBuildCount;
    MO* const g = &mo;
    // Every contact joins both its MOs whichever side lists it: an island
    // solve writes the other MO of each contact, so islands must be closed
    // under contacts in both directions or two could share a body.
    auto link = [stamp](MO* from, MO* to) {
        if (!to || to == from)
            return;
        if (to->mIslandBackStamp != stamp)
        {
            to->mIslandBackStamp = stamp;
            to->mIslandBackLinks.count = 0;
        }
        BasicArray<MO*>& back = to->mIslandBackLinks;
        if (back.count == 0 || back.data[back.count - 1] != from)
            back.Add(from);
    };
    // The same walk keeps each MO's other MOs in its run of the peer list;
    // a repeat of the one before it is left out, as its visit would find
    // that MO joined already.
    BasicArray<MO*>& peers = mIslandPeers;
    auto keep = [&peers](MO* from, MO* to, int32_t begin) {
        if (to && to != from && (peers.count == begin || peers.data[peers.count - 1] != to))
            peers.Add(to);
    };
    IslandPeerRun run;
    run.mBegin = peers.count;
    if (step > 0 && g->mContactPeersStep == step && g->mPointPeersStep == step && !g->mContactPeersOverflow)
    {
        // What the contact passes noted: the same MOs in the same order,
        // less repeats, whose links and visits change nothing.
        MO* const* noted = g->mContactPeers;
        const int32_t lines = g->mRegionPeerCount, points = lines + g->mLinePeerCount;
        const int32_t from[3] = {points, 0, lines}, to[3] = {points + g->mPointPeerCount, lines, points};
        int32_t* const ends[3] = {&run.mRegions, &run.mLines, &run.mEnd};
        // The point contacts' run first, then the regions' and the line contacts'.
        for (int part = 0; part < 3; ++part)
        {
            for (int32_t k = from[part]; k < to[part]; ++k)
            {
                link(g, noted[k]);
                keep(g, noted[k], run.mBegin);
            }
            *ends[part] = peers.count;
        }
        g->mIslandPeerStamp = stamp;
        g->mIslandPeerRun = mIslandPeerRuns.count;
        mIslandPeerRuns.Add(run);
        return;
    }
    for (int k = 0; k < g->mPointContacts.count; ++k)
    {
        MO* other = OtherMO(g->mPointContacts.data[k]);
        link(g, other);
        keep(g, other, run.mBegin);
    }
    run.mRegions = peers.count;
    for (int k = 0; k < g->mPenetrationRegions.count; ++k)
    {
        MO* other = g->mPenetrationRegions.data[k].mOtherMO;
        link(g, other);
        keep(g, other, run.mBegin);
    }
    run.mLines = peers.count;
    for (int k = 0; k < g->mLineContacts.count; ++k)
    {
        MO* other = OtherMO(g->mLineContacts.data[k]);
        link(g, other);
        keep(g, other, run.mBegin);
    }
    run.mEnd = peers.count;
    g->mIslandPeerStamp = stamp;
    g->mIslandPeerRun = mIslandPeerRuns.count;
    mIslandPeerRuns.Add(run);
}

void MOList::FinishIslandBuild()
{
    const int32_t stamp = mIslandBuildCount;
    // Every active MO may seed an island (a settled pile falls asleep MO by
    // MO, each sleeper an island of its own): the entries for as many are
    // made here at once, not one by one in the steps where islands split.
    if (!ReserveIslandEntries(mActiveList.count))
        return;
    for (int i = 0; i < mActiveList.count; ++i)
    {
        MO* seed = mActiveList.data[i];
        const int32_t island = mIslandCount;
        BasicArray<Joint*>& joints = *mIslandJoints.data[island];
        BasicArray<Joint*>& gears = *mIslandGearJoints.data[island];
        joints.count = 0;
        gears.count = 0;
        mIslandCosts.data[island] = 0;

        if (seed->mIslandStamp == stamp || !seed->mActive || seed->mHidden)
            continue;

        int32_t members = 0;
        auto join = [&](MO* mo) {
            const int node = mIslandNodes.PushFront(island);
            if (node >= 0)
                mIslandNodeMOs.data[node] = mo;
            mo->mIslandStamp = stamp;
            ++members;
        };
        auto visit = [&](MO* n) {
            if (n && n->mIslandStamp != stamp)
            {
                join(n);
                mIslandStack.Add(n);
            }
        };
        mIslandStack.count = 0;
        mIslandStack.Add(seed);
        while (mIslandStack.count > 0)
        {
            MO* g = mIslandStack.data[0];
            mIslandStack.data[0] = mIslandStack.data[mIslandStack.count - 1];
            --mIslandStack.count;
            if (g->mIslandStamp != stamp)
                join(g);
            if (g->mIslandPeerStamp == stamp && g->mIslandPeerRun >= 0 && g->mIslandPeerRun < mIslandPeerRuns.count)
            {
                // The regions' and line contacts' MOs follow the hits, in one stretch.
                const IslandPeerRun& run = mIslandPeerRuns.data[g->mIslandPeerRun];
                MO* const* const gathered = mIslandPeers.data;
                for (int32_t p = run.mBegin; p < run.mRegions; ++p)
                    visit(gathered[p]);
                for (int k = 0; k < g->mHitByMOs.count; ++k)
                    visit(GetMOByID(g->mHitByMOs.data[k]));
                for (int32_t p = run.mRegions; p < run.mEnd; ++p)
                    visit(gathered[p]);
            }
            else
            {
                // An MO out of the active list, reached through a contact.
                for (int k = 0; k < g->mPointContacts.count; ++k)
                    visit(OtherMO(g->mPointContacts.data[k]));
                for (int k = 0; k < g->mHitByMOs.count; ++k)
                    visit(GetMOByID(g->mHitByMOs.data[k]));
                for (int k = 0; k < g->mPenetrationRegions.count; ++k)
                    visit(g->mPenetrationRegions.data[k].mOtherMO);
                for (int k = 0; k < g->mLineContacts.count; ++k)
                    visit(OtherMO(g->mLineContacts.data[k]));
            }
            if (g->mIslandBackStamp == stamp)
                for (int k = 0; k < g->mIslandBackLinks.count; ++k)
                    visit(g->mIslandBackLinks.data[k]);
            // The joint list's count first: most MOs have none, and their
            // removal mark stands on a line nothing else here reads.
            if (g->mJoints.count == 0 || g->mRemoved)
                continue;
            for (int k = g->mJoints.count - 1; k >= 0; --k)
            {
                Joint* j = g->mJoints.data[k];
                if (j->mIslandStamp != stamp)
                {
                    joints.Add(j);
                    if (j->mGearJoint && j->mGearRatio == 1.0f)
                        gears.Add(j);
                    j->mIslandStamp = stamp;
                }
                visit(j->mMOA == g ? j->mMOB : (j->mMOB == g ? j->mMOA : nullptr));
            }
        }
        mIslandCosts.data[island] = members;
        ++mIslandCount;
    }
}

bool MOList::ReserveIslandEntries(int32_t islands)
{
    while (mIslandJoints.count < islands)
    {
        BasicArray<Joint*>* joints = mIslandJoints.AddNew();
        if (!joints)
            return false;
        joints->SetSize(0, 256);
    }
    while (mIslandGearJoints.count < islands)
    {
        BasicArray<Joint*>* gears = mIslandGearJoints.AddNew();
        if (!gears)
            return false;
        gears->SetSize(0, 32);
    }
    if (mIslandCosts.capacity < islands && !mIslandCosts.SetSize(mIslandCosts.count, islands < 256 ? 256 : islands))
        return false;
    while (mIslandCosts.count < islands)
        mIslandCosts.Add(0);
    return true;
}

void MOList::WakeSleepersOfWokenIslands()
{
    // Only the active list is walked: an MO deleted since is never touched.
    uint8_t* const awake = mSleepGroupAwake.data;
    const int32_t keys = mSleepGroupAwake.count;
    bool any = false;
    for (int i = 0; i < mActiveList.count; ++i)
    {
        const MO& mo = *mActiveList.data[i];
        if (!mo.mSleeping && mo.mSleepGroup >= 0 && mo.mSleepGroup < keys)
        {
            awake[mo.mSleepGroup] = 1;
            any = true;
        }
    }
    if (!any)
        return;
    // Their quiet counts stay: the island falls asleep again once its last
    // moving MO has been quiet long enough.
    for (int i = 0; i < mActiveList.count; ++i)
    {
        MO& mo = *mActiveList.data[i];
        if (mo.mSleepGroup < 0 || mo.mSleepGroup >= keys || !awake[mo.mSleepGroup])
            continue;
        mo.mSleeping = false;
        mo.mSleepGroup = -1;
    }
    for (int i = 0; i < keys; ++i)
        awake[i] = 0;
}

void MOList::SettleIslandSleep()
{
    for (int32_t island = 0; island < mIslandCount; ++island)
    {
        const int head = mIslandNodes.GetHead(island);
        if (head < 0)
            continue;
        bool awake = false, fellAsleep = false;
        for (int n = head; n >= 0 && !awake; n = mIslandNodes.GetNext(n))
        {
            const MO& mo = *mIslandNodeMOs.data[n];
            awake = !mo.mSleeping;
            fellAsleep |= mo.mSleepGroup < 0;
        }
        if (awake)
        {
            // An MO asleep beside a moving one would sit out the next contact
            // stages while its neighbour presses on it, and have its motion
            // dropped at the commit: it waits for the island.
            for (int n = head; n >= 0; n = mIslandNodes.GetNext(n))
                mIslandNodeMOs.data[n]->mSleeping = false;
            continue;
        }
        // A sleeping island is every sleeper on its own: only one that fell
        // asleep in this step holds its MOs together, and takes a key.
        if (!fellAsleep)
            continue;
        // A pair index: a key that a deleted MO's successor takes again wakes
        // more than it needs to, never less.
        const int32_t key = mIslandNodeMOs.data[head]->mPairIndex;
        for (int n = head; n >= 0; n = mIslandNodes.GetNext(n))
            mIslandNodeMOs.data[n]->mSleepGroup = key;
    }
}

void MOList::SolveIsland(int32_t island, float dt)
{
    SolveIslandIn(island, dt, 0);
}

bool MOList::IsIslandAwake(int head, int& walked)
{
    bool awake = false;
    for (int n = head; n >= 0 && !awake; n = mIslandNodes.GetNext(n))
    {
        MO& mo = *mIslandNodeMOs.data[n];
        ++walked;
        if (!mo.mSleeping)
            return true;
        // A changed joint wakes both its MOs.
        for (int k = mo.mJoints.count - 1; k >= 0; --k)
        {
            Joint& j = *mo.mJoints.data[k];
            if (!j.mChanged)
                continue;
            for (MO* woken : {j.mMOA, j.mMOB})
                if (woken)
                {
                    woken->mSleeping = false;
                    woken->mSleepCounter = 0;
                }
            awake = true;
        }
    }
    return awake;
}

void MOList::SolveIslandIn(int32_t island, float dt, int slot)
{
    BasicArray<MO*>& group = mSpinGroups[slot];
    if (island < 0 || island >= mIslandCount)
        return;
    const int head = mIslandNodes.GetHead(island);
    BasicArray<Joint*>& joints = *mIslandJoints.data[island];
    BasicArray<Joint*>& gears = *mIslandGearJoints.data[island];

    // Sleep test: an island stays asleep while every MO sleeps and no joint changed.
    int walked = 0;
    const bool awake = IsIslandAwake(head, walked);
    if (!awake)
    {
        for (int n = head; n >= 0; n = mIslandNodes.GetNext(n))
        {
            MO& mo = *mIslandNodeMOs.data[n];
            mo.mNewVelocity = mo.mDisplacement = VectorF();
            mo.mNewAngularVelocity = mo.mAngularDisplacement = 0.0f;
        }
        return;
    }

    // A woken island wakes its sleepers. Their quiet counts stay: restarted
    // here every step, no MO that touches anything would ever sleep.
    for (int n = head; n >= 0; n = mIslandNodes.GetNext(n))
    {
        MO& mo = *mIslandNodeMOs.data[n];
        mo.StartNewPose();
        mo.mNewVelocity = mo.mVelocity;
        mo.mNewAngularVelocity = mo.mAngularVelocity;
        mo.mSleeping = false;
    }

    const int32_t iterations = VelIterations();
    if (iterations <= 0)
        return;
    const float h = dt / float(iterations);
    const float k = h != 0.0f ? 1.0f / h : 0.0f;
    // Without joints the island runs packed (the same work, in the same order).
    if (joints.count == 0 && gears.count == 0)
    {
        IslandScratch& scratch = *mIslandScratch[slot];
        BasicArray<MO*>& mos = scratch.mMOs;
        const int32_t members = mIslandCosts.data[island];
        if (mos.capacity < members)
            ReserveIslandScratch(scratch, members, 0, 0);
        mos.count = 0;
        for (int n = head; n >= 0 && mos.count < mos.capacity; n = mIslandNodes.GetNext(n))
            mos.data[mos.count++] = mIslandNodeMOs.data[n];
        if (mos.count == members && SolvePackedIsland(scratch, mIslandBuildCount, iterations, h))
            return;
    }
    int32_t calls = 0;
    for (int32_t it = 0; it < iterations; ++it)
    {
        float maxSq = 0.0f;
        for (int j = joints.count - 1; j >= 0; --j)
            joints.data[j]->UpdateArmsPredicted();
        for (int n = head; n >= 0; n = mIslandNodes.GetNext(n))
        {
            MO& mo = *mIslandNodeMOs.data[n];
            mo.mVelocity = mo.mNewVelocity;
            mo.mAngularVelocity = mo.mNewAngularVelocity;
            mo.mColImpulse += mo.mAcceleration * h;
            mo.mColAngularImpulse += mo.mAngularAcceleration * h;
            mo.mNewVelocity += mo.mAcceleration * h;
            mo.mNewAngularVelocity += mo.mAngularAcceleration * h;
            mo.ValidateNewVelocity();
            ClampNewVelocity(mo.mNewVelocity, mo.mNewAngularVelocity);
        }
        for (int n = head; n >= 0; n = mIslandNodes.GetNext(n))
            mIslandNodeMOs.data[n]->SolveContacts(it == 0, maxSq, calls);
        for (int j = 0; j < joints.count; ++j)
            joints.data[j]->SolvePosition(k);
        if (gears.count > 0)
        {
            for (int sweep = 0; sweep < 10; ++sweep)
                for (int j = 0; j < gears.count; ++j)
                    gears.data[j]->SolveGear();

            // Same-spin groups: MOs coupled by gears of ratio 1 turn as one;
            // a group that reaches a world joint is held still.
            for (int j = 0; j < gears.count; ++j)
                gears.data[j]->mSpinGroupMark = false;
            for (int j = 0; j < gears.count; ++j)
            {
                Joint& first = *gears.data[j];
                if (first.mSpinGroupMark)
                    continue;
                first.mSpinGroupMark = true;
                group.count = 0;
                if (first.mMOA)
                    group.Add(first.mMOA);
                if (first.mMOB)
                    group.Add(first.mMOB);
                bool held = false;
                for (int g = 0; g < group.count; ++g)
                {
                    MO& mo = *group.data[g];
                    for (int m = 0; m < mo.mJoints.count; ++m)
                    {
                        Joint& joint = *mo.mJoints.data[m];
                        if (!joint.mGearJoint)
                            continue;
                        if (joint.mGearRatio == 1.0f)
                            for (MO* member : {joint.mMOA, joint.mMOB})
                            {
                                if (!member)
                                    continue;
                                bool listed = false;
                                for (int q = 0; q < group.count && !listed; ++q)
                                    listed = group.data[q] == member;
                                if (!listed)
                                    group.Add(member);
                            }
                        joint.mSpinGroupMark = true;
                        if (joint.mWorldJoint)
                            held = true;
                    }
                }
                if (group.count > 1)
                {
                    float w = 0.0f;
                    if (!held)
                    {
                        for (int g = 0; g < group.count; ++g)
                            w += group.data[g]->mNewAngularVelocity;
                        w /= float(group.count);
                    }
                    for (int g = 0; g < group.count; ++g)
                        group.data[g]->mNewAngularVelocity = w;
                }
            }
        }
        for (int n = head; n >= 0; n = mIslandNodes.GetNext(n))
        {
            MO& mo = *mIslandNodeMOs.data[n];
            mo.mDisplacement = mo.mNewVelocity * h;
            mo.mAngularDisplacement = mo.mNewAngularVelocity * h;
            mo.AdvanceNewPose(mo.mDisplacement, mo.mAngularDisplacement);
        }
    }
    RaisePhysicsStat(StatSolverCalls, calls);
}

void MOList::SolveIslandSimple(int32_t island)
{
    if (island < 0 || island >= mIslandCount)
        return;
    const int head = mIslandNodes.GetHead(island);
    bool anyActive = false;
    for (int n = head; n >= 0 && !anyActive; n = mIslandNodes.GetNext(n))
        anyActive = mIslandNodeMOs.data[n]->mActive;
    if (!anyActive)
        return;

    int walked = 0;
    const bool awake = IsIslandAwake(head, walked);
    // A lone sleeping MO is solved all the same.
    if (!awake && walked >= 2)
    {
        for (int n = head; n >= 0; n = mIslandNodes.GetNext(n))
        {
            MO& mo = *mIslandNodeMOs.data[n];
            mo.mNewVelocity = mo.mDisplacement = VectorF();
            mo.mNewAngularVelocity = mo.mAngularDisplacement = 0.0f;
        }
        return;
    }

    const int32_t iterations = VelIterations();
    const bool immediate = !gSLVOptions || gSLVOptions->mImmediateImpulses;
    const float limit = gSLVOptions ? gSLVOptions->mMaxvABPSquared : 0.0004f;
    int32_t done = 0;
    int32_t calls = 0;
    for (int32_t it = 0; it < iterations; ++it)
    {
        float maxSq = 0.0f;
        bool changed = false;
        for (int n = head; n >= 0; n = mIslandNodes.GetNext(n))
            changed = mIslandNodeMOs.data[n]->SolveContacts(it == 0, maxSq, calls) || changed;
        if (!immediate && changed)
            for (int n = head; n >= 0; n = mIslandNodes.GetNext(n))
            {
                MO& mo = *mIslandNodeMOs.data[n];
                if (!mo.mHidden && !mo.mRemoved)
                    mo.ApplyDeferredImpulses();
            }
        done = it + 1;
        if (maxSq < limit || !changed)
            break;
    }
    RaisePhysicsStat(StatSolverCalls, calls);
    if (gSLVOptions && gSLVOptions->mAdditionalJointsSolve && done < iterations)
        for (int32_t sweep = done; sweep < iterations; ++sweep)
            for (int n = head; n >= 0; n = mIslandNodes.GetNext(n))
            {
                MO& mo = *mIslandNodeMOs.data[n];
                if (mo.mHidden || mo.mAllCollisionsOFF || mo.mRemoved)
                    continue;
                for (int k = 0; k < mo.mJoints.count; ++k)
                    mo.mJoints.data[k]->Solve();
            }
}

void MOList::OrderIslandsForClaims()
{
    if (mIslandOrder.capacity < mIslandCount && !mIslandOrder.SetSize(0, mIslandCount > mMaxCount ? mIslandCount : mMaxCount))
    {
        mIslandOrder.count = 0;
        return;
    }
    mIslandOrder.count = mIslandCount;
    for (int32_t i = 0; i < mIslandCount; ++i)
        mIslandOrder.data[i] = i;
    const int32_t* costs = mIslandCosts.data;
    std::sort(mIslandOrder.data, mIslandOrder.data + mIslandCount, [costs](int32_t a, int32_t b) {
        return costs[a] != costs[b] ? costs[a] > costs[b] : a < b;
    });
    mNextIsland = 0;
}

void MOList::SolveBucketRange(int32_t begin, int32_t end, float dt)
{
    // Each slot's scratch is used by the one thread that runs the slot; the
    // islands are claimed one by one, so a thread that started late or lost
    // its core to another program leaves the rest to the others.
    std::atomic_ref<int32_t> next(mNextIsland);
    for (int32_t slot = begin; slot < end && slot < BucketCount; ++slot)
        for (int32_t claim = next.fetch_add(1, std::memory_order_relaxed); claim < mIslandOrder.count;
             claim = next.fetch_add(1, std::memory_order_relaxed))
            SolveIslandIn(mIslandOrder.data[claim], dt, slot);
}

void MOList::SolveBucketsInParallel(ThreadPool& pool, float dt)
{
    OrderIslandsForClaims();
    // Every task's packed-solve scratch made big enough for any island here
    // and now, on this thread, so that the tasks allocate nothing.
    int32_t contacts = 0, regions = 0;
    for (int i = 0; i < mActiveList.count; ++i)
    {
        const MO& mo = *mActiveList.data[i];
        contacts += mo.mLineContacts.count + mo.mPointContacts.count;
        regions += mo.mPenetrationRegions.count;
    }
    for (IslandScratch* scratch : mIslandScratch)
        ReserveIslandScratch(*scratch, mMaxCount, contacts, regions);
    // One island (one pile) would only be handed to another core and back:
    // solve it here.
    if (mIslandOrder.count <= 1)
    {
        SolveBucketRange(0, 1, dt);
        return;
    }
    ParallelFor(pool, BucketCount,
                [](MOList& list, int32_t begin, int32_t end, float step) { list.SolveBucketRange(begin, end, step); },
                dt);
}

void MOList::UpdatePredictedOutlinesRange(int32_t begin, int32_t end)
{
    const bool testSwitch = !gSLVOptions || gSLVOptions->mTestSwitch;
    for (int32_t i = begin; i < end && i < mActiveList.count; ++i)
    {
        MO& mo = *mActiveList.data[i];
        if (mo.mHidden || mo.mRemoved || (testSwitch && mo.mSleeping))
            continue;
        mo.UpdatePredictedOutline();
    }
}

void MOList::DrawIslandsDebug()
{
    static const ColorRGBA Colors[6] = {{255, 0, 0, 255},   {255, 255, 0, 255}, {0, 255, 0, 255},
                                        {0, 255, 255, 255}, {0, 0, 255, 255},   {255, 0, 255, 255}};
    mIslandMesh.ResetLines();
    for (int32_t i = 0; i < mIslandCount; ++i)
    {
        const ColorRGBA& color = Colors[i % 6];
        int n = mIslandNodes.GetHead(i);
        while (n >= 0)
        {
            const int next = mIslandNodes.GetNext(n);
            if (next < 0)
                break;
            mIslandMesh.AddLine(mIslandNodeMOs.data[n]->mPosition, mIslandNodeMOs.data[next]->mPosition, color);
            n = next;
        }
    }
}

}  // namespace SLV
