// Outline tracking and the contact stages of an MO: the predicted outline,
// point contacts with their targets, line contacts, penetration regions, the
// push-out of penetrating points, the commit of the tracked outline and the
// placement test.
#include <cmath>
#include <limits>

#include "foundation/Angle.h"
#include "foundation/Geometry.h"
#include "foundation/settings/SLVConfig.h"
#include "physics/MO.h"
#include "physics/PhysicsStats.h"
#include "physics/grid/WorldGrid.h"

namespace SLV {

namespace {

// How far in front of a terrain line a stopped point stays.
constexpr float ContactGap = 0.0003125f;
// How many float steps of a point beyond a line a push out leaves it at least.
constexpr float PushOutFloatSteps = 4.0f;

float LengthSq(VectorF v)
{
    return v.mX * v.mX + v.mY * v.mY;
}

// The result has the asked length even for a zero vector, which gives (length, 0). For example,
// (3, 4) scaled to 10 is (6, 8).
VectorF ScaledTo(VectorF v, float length)
{
    const float l = std::sqrt(LengthSq(v));
    return l > 0.0f ? v * (length / l) : VectorF(length, 0.0f);
}

// The arm from centre to hit point, turned a quarter circle. Times the angular velocity it gives
// the velocity the spin adds at the hit. A hit at (3, 2) on a centre at (1, 1) gives (-1, 2).
VectorF ArmPerp(VectorF hit, VectorF position)
{
    return {-(hit.mY - position.mY), hit.mX - position.mX};
}

// Unit normal (e.y, -e.x) of the other MO's edge j -> j + 1.
VectorF EdgeNormal(const MO& other, int32_t j)
{
    // The last edge wraps back to point 0. An edge from (0, 0) to (2, 0) has the normal (0, -1); a
    // bad index or an edge without length falls back to (1, 0), so the result is a unit vector.
    const int m = other.mOutline.count;
    if (m <= 0 || j < 0 || j >= m)
        return {1.0f, 0.0f};
    const VectorF e = other.mOutline.data[j + 1 < m ? j + 1 : 0] - other.mOutline.data[j];
    const float l = std::sqrt(LengthSq(e));
    return l > 0.0f ? VectorF(e.mY / l, -e.mX / l) : VectorF(1.0f, 0.0f);
}

// The push out of a line ends a ten-thousandth beyond it; with the
// sub-stepped solver at least a few float steps of the point. In the middle
// of the world a ten-thousandth of a short push is below the float step: the
// point stays on the line, no sweep from there meets the line again, and the
// body sinks through it. (The simple solver keeps its points on the line:
// it comes to rest on the line contacts there.)
VectorF PastTheLine(VectorF point, VectorF out, bool floatSteps)
{
    // Returns the lengthened push, not the final point. For a push of 0.01 at a coordinate of
    // 1000, a ten-thousandth is 0.000001, but four float steps are about 0.00048, so the push
    // becomes about 0.01048.
    const float l = std::sqrt(LengthSq(out));
    if (!(l > 0.0f))
        return out;
    float past = l * 0.0001f;
    if (floatSteps)
    {
        // The larger coordinate decides, because float spacing grows with the size of the number.
        const float size = std::fabs(point.mX) > std::fabs(point.mY) ? std::fabs(point.mX) : std::fabs(point.mY);
        const float steps = PushOutFloatSteps * size * std::numeric_limits<float>::epsilon();
        if (steps > past)
            past = steps;
    }
    return out * ((l + past) / l);
}

bool CrossEdges(VectorF a, VectorF b, VectorF c, VectorF d, VectorF& out)
{
    return GetSegmentsIntersection(a, b, c, d, out);
}

// Foot of k on the line a - b: the crossing with the line through k along (dir.y, -dir.x).
bool Foot(VectorF k, VectorF a, VectorF b, VectorF& out)
{
    // The second line is perpendicular to the first, so the crossing is the nearest point on it:
    // for a line from (0, 0) to (4, 0) and k at (1, 2) the foot is (1, 0).
    const VectorF dir = b - a;
    return GetLinesIntersection(a, b, k, k + VectorF(dir.mY, -dir.mX), out);
}

}  // namespace

// Has to run after the new pose is set and before the point contacts, which sweep from mOutline to
// mPredictedOutline. The displacements it leaves are used again for the contact targets.
void MO::UpdatePredictedOutline()
{
    const int n = mOutline.count;
    if (n <= 0 || mShape.mPoints.count < n)
        return;
    // Point by point in one pass over the arrays, with the float operations
    // the vector kernels do array by array, in their order: the outline
    // carried along with the pose change, its drift from the shape's place
    // (damped while a correction runs, snapped back from a unit on), and the
    // carry the prediction adds.
    VectorF* outline = mOutline.data;
    VectorF* carried = mPointDisplacements.data;
    VectorF* drift = mPointCorrections.data;
    VectorF* predicted = mPredictedOutline.data;
    const VectorF* shape = mShape.mPoints.data;
    // The first angle is only the change in this step and carries the tracked points along; the
    // second is the full orientation and places the shape's points.
    const Angle turn = Angle::FromRadians(mNewOrientation - mOrientation);
    const Angle facing = Angle::FromRadians(mNewOrientation);
    const VectorF position = mPosition, newPosition = mNewPosition;
    // Read before the time is reduced, so the step in which the correction runs out is still
    // damped.
    const bool damped = mCorrectionTime > 0.0f;
    if (damped)
        mCorrectionTime -= mDeltaTime;
    for (int i = 0; i < n; ++i)
    {
        // The point is taken relative to the old centre, turned, and set down at the new centre,
        // which keeps any drift it has.
        const float ox = outline[i].mX - position.mX, oy = outline[i].mY - position.mY;
        VectorF c{ox * turn.mCosAngle - oy * turn.mSinAngle, ox * turn.mSinAngle + oy * turn.mCosAngle};
        c.mX += newPosition.mX;
        c.mY += newPosition.mY;
        const float sx = shape[i].mX, sy = shape[i].mY;
        // The drift is the shape's place minus the carried place. Undamped, it is added in full,
        // so the prediction lands exactly on the shape.
        VectorF d{(sx * facing.mCosAngle - sy * facing.mSinAngle) + newPosition.mX,
                  (sx * facing.mSinAngle + sy * facing.mCosAngle) + newPosition.mY};
        d.mX -= c.mX;
        d.mY -= c.mY;
        if (damped)
        {
            // Only a twentieth of the drift is made up per step, for example 0.02 of 0.4.
            d.mX *= 0.05f;
            d.mY *= 0.05f;
        }
        // The limit is tested after damping, so while a correction runs a raw drift of almost 20
        // units passes without a snap.
        if (LengthSq(d) >= 1.0f)
        {
            d = VectorF();
            // Both values are set to the same place, so the snapped point ends with zero
            // displacement and a prediction equal to its outline point.
            c = outline[i] = GetWorldPointFromLocalPoint(shape[i]);
        }
        const VectorF o = outline[i];
        c.mX -= o.mX;
        c.mY -= o.mY;
        c.mX += d.mX;
        c.mY += d.mY;
        carried[i] = c;
        drift[i] = d;
        predicted[i] = VectorF(o.mX + c.mX, o.mY + c.mY);
    }
    // Index n lies past the count, so both arrays need capacity for n + 1 points. Point 0 may just
    // have moved, hence the renewal after the loop.
    outline[n] = outline[0];
    predicted[n] = predicted[0];
}

// Sweeps each outline point from its present to its predicted place and keeps the nearest hit as a
// contact. The list is rebuilt on each call, so impulses from the last one are not kept.
void MO::ComputePointContacts()
{
    mPointContacts.SetSize(0, mPointContacts.capacity);
    if (!mGrid)
        return;
    // An MO jointed to the world does not look for terrain hits; a kind that is ruled out gets no
    // output pointer in the search below.
    const bool terrain = !mDontBounceOffTerrain && !GetJointedToWorld();
    const bool mos = !mDontBounceOffMOs;
    Assembly* ignoreAssembly = mDontBounceOffAssemblyLinked ? mAssemblyLinked : nullptr;
    const int n = mOutline.count < mPredictedOutline.count ? mOutline.count : mPredictedOutline.count;
    for (int i = n - 1; i >= 0; --i)
    {
        MOContact c;
        bool outside = false;
        if (!mGrid->FindNearestLineHit(mOutline.data[i], mPredictedOutline.data[i], &c.mHitPoint, &c.mSweepT,
                                       terrain ? &c.mTerrainLine : nullptr, mos ? &c.mMOLine : nullptr, this,
                                       ignoreAssembly, nullptr, &outside, true, nullptr))
            continue;
        if (c.mTerrainLine)
        {
            c.mNormal = c.mTerrainLine->mNormal;
            // The more slippery side decides: 0.2 against 0.5 slides with 0.5. The same rule holds
            // for two MOs.
            const float slippery = GetTerrainSlippery(c.mTerrainLine->mOwner);
            c.mSlide = slippery > mSlippery ? slippery : mSlippery;
            c.mRestitutionTerm = -(mRestitutionWithTerrain + 1.0f);
        }
        else if (c.mMOLine && c.mMOLine->mMO)
        {
            MO& other = *c.mMOLine->mMO;
            c.mNormal = EdgeNormal(other, c.mMOLine->mEdge);
            c.mSlide = other.mSlippery > mSlippery ? other.mSlippery : mSlippery;
            // The less bouncy side decides. The term is minus one plus the restitution, so 0.3
            // gives -1.3: the 1 cancels the approach speed and the 0.3 sends part of it back.
            const float e = other.mRestitution < mRestitution ? other.mRestitution : mRestitution;
            c.mRestitutionTerm = -(e + 1.0f);
            c.mInvMassSum = mInvMass + other.mInvMass;
            c.mOtherArmPerp = ArmPerp(c.mHitPoint, other.mPosition);
        }
        else
            continue;
        c.mNoSlide = c.mSlide == 0.0f;
        c.mIndex = i;
        c.mAccumulatedImpulse = VectorF();
        c.mArmPerp = ArmPerp(c.mHitPoint, mPosition);
        mPointContacts.Add(c);
    }
}

// Writes into the lists of the MOs that were hit, not into this one's. The search keeps an ID from
// being listed twice when several points hit the same MO.
void MO::NoteHitMOs()
{
    for (int k = 0; k < mPointContacts.count; ++k)
    {
        const MOContact& c = mPointContacts.data[k];
        if (!c.mMOLine || !c.mMOLine->mMO)
            continue;
        BasicArray<int32_t>& hitBy = c.mMOLine->mMO->mHitByMOs;
        bool listed = false;
        for (int i = 0; i < hitBy.count && !listed; ++i)
            listed = hitBy.data[i] == mID;
        if (!listed)
            hitBy.Add(mID);
    }
}

// Decides where each touching point will end up; CommitOutline then writes the targets. It needs
// the displacements and predictions of the same step as the contacts.
void MO::ComputeContactTargets()
{
    if (!mGrid)
        return;
    for (int k = 0; k < mPointContacts.count; ++k)
    {
        MOContact& c = mPointContacts.data[k];
        const int i = c.mIndex;
        const VectorF d = mPointDisplacements.data[i];
        if (!c.mTerrainLine)
        {
            // A point that hits another MO is not stopped here but makes its full move. The
            // overlap that results is dealt with by the penetration regions.
            c.mTarget = mOutline.data[i] + d;
            continue;
        }
        // Stepping back against the movement leaves the point on the side it came from, so a later
        // sweep can meet the line again.
        VectorF p = c.mHitPoint - ScaledTo(d, ContactGap);
        if (mSlippery == 0.0f)
        {
            c.mTarget = p;
            continue;
        }
        const TerrainLine* line = c.mTerrainLine;
        bool placed = false;
        for (int round = 0; round < 3 && !placed; ++round)
        {
            // What is left of the movement is projected on the line and scaled by mSlippery: with
            // a line along x, a rest of (0.4, -0.3) and 0.5, the point slides by (0.2, 0).
            const VectorF r = mPredictedOutline.data[i] - p;
            const VectorF e{line->mDirectionCos, line->mDirectionSin};
            const VectorF q = p + e * (mSlippery * (r.mX * e.mX + r.mY * e.mY));
            VectorF crossing;
            TerrainLine* hitLine = nullptr;
            // The slide is itself swept against terrain. If another line blocks it, the next round
            // goes on along that line from just in front of the crossing.
            if (!mGrid->FindNearestLineHit(p, q, &crossing, nullptr, &hitLine, nullptr, nullptr, nullptr, nullptr,
                                           nullptr, false, nullptr))
            {
                c.mTarget = q;
                placed = true;
            }
            else
            {
                line = hitLine;
                p = crossing - ScaledTo(r, ContactGap);
            }
        }
        // Blocked in all three rounds, for example in a tight corner, the point stays at the last
        // stop.
        if (!placed)
            c.mTarget = p;
    }
}

// A sleeping MO skips terrain but is still tested against other MOs. The stage also runs when no
// options are set.
void MO::ComputeLineContacts()
{
    if (!mGrid || (gSLVOptions && !gSLVOptions->mSolveLineColMOMO))
        return;
    const bool terrain = !mSleeping && !mDontBounceOffTerrain && !GetJointedToWorld();
    const bool mos = !mDontBounceOffMOs;
    mGrid->ComputeLineCollisions(mOutline, mLineContacts, terrain, mos, nullptr, this,
                                 mDontBounceOffAssemblyLinked ? mAssemblyLinked : nullptr);
    RaisePhysicsStat(StatLineContacts, mLineContacts.count);
}

// Uses its own contact list, so a placement test does not disturb the line contacts of the
// simulation. Without a grid the answer is false.
bool MO::OverlapsTerrain()
{
    if (!mGrid)
        return false;
    const int n = mOutline.count;
    if (mPlacementContacts.capacity < n)
        mPlacementContacts.SetSize(0, n);
    mGrid->ComputeLineCollisions(mOutline, mPlacementContacts, true, false, nullptr, this, mAssemblyLinked);
    return mPlacementContacts.count > 0;
}

// Turns each entering line contact and its partner into one region: the stretch of this outline
// that lies inside the other body. Needs the line contacts of the present outline.
void MO::BuildPenetrationRegions()
{
    mPenetrationRegions.SetSize(0, mPenetrationRegions.capacity);
    const int n = mOutline.count;
    if (n <= 0)
        return;
    const bool jointedToWorld = GetJointedToWorld();
    for (int ci = 0; ci < mLineContacts.count; ++ci)
    {
        const MOContact& c = mLineContacts.data[ci];
        // Only the entering half of a pair makes a region, so a pair is not counted twice.
        if (!c.mEntering || c.mPairedContact < 0 || c.mPairedContact >= mLineContacts.count)
            continue;
        const MOContact& p = mLineContacts.data[c.mPairedContact];
        if (c.mIndex < 0 || c.mIndex >= n || p.mIndex < 0 || p.mIndex >= n)
            continue;
        PenetrationRegion r;
        // The + 1 may reach the closing copy, so it has to be up to date here.
        const VectorF c0 = mOutline.data[c.mIndex], c1 = mOutline.data[c.mIndex + 1];
        const VectorF p0 = mOutline.data[p.mIndex], p1 = mOutline.data[p.mIndex + 1];
        if (c.mMOLine && p.mMOLine && c.mMOLine->mMO && c.mMOLine->mMO == p.mMOLine->mMO)
        {
            int32_t m = 0;
            const VectorF* other = mGrid ? mGrid->LineOutline(*c.mMOLine, m) : WorldGrid::RecordOutline(*c.mMOLine, m);
            const int cj = c.mMOLine->mEdge, pj = p.mMOLine->mEdge;
            if (m <= 0 || cj < 0 || cj >= m || pj < 0 || pj >= m)
                continue;
            if (!CrossEdges(c0, c1, other[cj], other[cj + 1 < m ? cj + 1 : 0], r.mEntryPoint) ||
                !CrossEdges(p0, p1, other[pj], other[pj + 1 < m ? pj + 1 : 0], r.mExitPoint))
                continue;
            // A stretch over two thirds of either outline is rejected: with 12 points the limit is
            // 8. The other outline is counted backwards, from exit to entry. Adding n before the
            // last modulo handles the wrap: entry 10 and exit 1 give 3.
            if (((p.mIndex - c.mIndex) % n + n) % n > 2 * n / 3 || ((cj - pj) % m + m) % m > 2 * m / 3)
                continue;
            r.mOtherMO = c.mMOLine->mMO;
            r.mOtherEntryEdge = cj;
            r.mOtherExitEdge = pj;
        }
        else if (c.mTerrainLine && p.mTerrainLine && !jointedToWorld)
        {
            if (!CrossEdges(c0, c1, c.mTerrainLine->mStart, c.mTerrainLine->mEnd, r.mEntryPoint) ||
                !CrossEdges(p0, p1, p.mTerrainLine->mStart, p.mTerrainLine->mEnd, r.mExitPoint))
                continue;
            r.mEntryLine = c.mTerrainLine;
            r.mExitLine = p.mTerrainLine;
        }
        else
            continue;
        r.mEntryEdge = c.mIndex;
        r.mExitEdge = p.mIndex;
        float deepestSq = 0.0f;
        // Counts the points between the two crossings: entry edge 10 and exit edge 1 of 12 give
        // the 3 points 11, 0 and 1. If both crossings are on one edge there are none, and the
        // region has zero depth.
        int inside = ((p.mIndex - c.mIndex) % n + n) % n;
        for (int step = 1, k = (c.mIndex + 1) % n; step <= inside; ++step, k = (k + 1) % n)
        {
            VectorF f;
            if (!Foot(mOutline.data[k], r.mEntryPoint, r.mExitPoint, f))
                continue;
            // Depth is measured from the straight line between entry and exit, and squares are
            // compared so that one root at the end is enough.
            const float dSq = LengthSq(f - mOutline.data[k]);
            if (dSq > deepestSq)
                deepestSq = dSq;
        }
        r.mDepth = std::sqrt(deepestSq);
        r.mDepthSum = r.mDepth;
        r.mAccumulatedImpulse = VectorF();
        mPenetrationRegions.Add(r);
    }
}

// Run this only after the other MOs have built their regions too, because it reads their lists.
void MO::SumPairedPenetrationDepths()
{
    for (int i = 0; i < mPenetrationRegions.count; ++i)
    {
        PenetrationRegion& r = mPenetrationRegions.data[i];
        if (!r.mOtherMO)
            continue;
        const BasicArray<PenetrationRegion>& others = r.mOtherMO->mPenetrationRegions;
        for (int k = 0; k < others.count; ++k)
        {
            const PenetrationRegion& o = others.data[k];
            if (o.mOtherMO != this)
                continue;
            // The two sides may name entry and exit the other way round, so both orders match.
            if ((o.mEntryEdge == r.mOtherEntryEdge && o.mExitEdge == r.mOtherExitEdge) ||
                (o.mEntryEdge == r.mOtherExitEdge && o.mExitEdge == r.mOtherEntryEdge))
            {
                // Adds the partner's own depth, not its sum, so the order of the MOs does not
                // matter: depths of 0.2 and 0.3 give 0.5 on both sides.
                r.mDepthSum += o.mDepth;
                break;
            }
        }
    }
}

// Moves the tracked points themselves and leaves the pose of the body alone. It relies on the
// entry and exit points of regions built before.
void MO::PushOutPenetratingPoints()
{
    if (!mGrid || (gSLVOptions && !gSLVOptions->mUnPenetrate))
        return;
    const int n = mOutline.count;
    if (n <= 0)
        return;
    const bool subStepped = !gSLVOptions || gSLVOptions->mTestSwitch;
    for (int i = 0; i < mPenetrationRegions.count; ++i)
    {
        const PenetrationRegion& r = mPenetrationRegions.data[i];
        const VectorF dir = r.mExitPoint - r.mEntryPoint;
        if (r.mEntryEdge < 0 || r.mEntryEdge >= n || r.mExitEdge < 0 || r.mExitEdge >= n)
            continue;
        const int inside = ((r.mExitEdge - r.mEntryEdge) % n + n) % n;
        for (int step = 1, k = (r.mEntryEdge + 1) % n; step <= inside; ++step, k = (k + 1) % n)
        {
            const VectorF point = mOutline.data[k];
            VectorF f;
            if (!Foot(point, r.mEntryPoint, r.mExitPoint, f))
                continue;
            // Skips points already on the outer side of the entry-exit line. With a direction of
            // (4, 0), a point at (1, 2) gives -8 and is left alone, while (1, -2) gives 8 and is
            // pushed.
            if ((f.mY - point.mY) * dir.mX - dir.mY * (f.mX - point.mX) < 0.0f)
                continue;
            // The mirror point lies as far beyond the foot as the point lies before it, for a
            // boundary that bulges past the straight line. Without a hit the point goes to the
            // foot.
            const VectorF mirror = point + (f - point) * 2.0f;
            VectorF hit;
            const VectorF out = mGrid->FindPushOutHit(point, f, mirror, &hit, r.mOtherMO) ? hit - point : f - point;
            mOutline.data[k] = point + PastTheLine(point, out, subStepped);
        }
    }
    // Point 0 may have been pushed, so the closing copy is renewed once all regions are done.
    mOutline.data[n] = mOutline.data[0];
}

// Comes last among the users of both outlines: after the swap mPredictedOutline holds the old
// points. Contact targets then replace the predicted places, or points stopped by terrain would
// end up behind the line.
void MO::CommitOutline()
{
    const int n = mOutline.count;
    if (n <= 0)
        return;
    mOutline.Swap(mPredictedOutline);
    for (int k = 0; k < mPointContacts.count; ++k)
    {
        const MOContact& c = mPointContacts.data[k];
        if (c.mIndex >= 0 && c.mIndex < mOutline.count)
            mOutline.data[c.mIndex] = c.mTarget;
    }
    // A target may have replaced point 0, so the closing copy follows it here.
    if (mOutline.count > 0)
        mOutline.data[mOutline.count] = mOutline.data[0];
}

}  // namespace SLV
