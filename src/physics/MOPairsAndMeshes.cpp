// Bounce pairs, the joint list, the drawing mesh, the debug meshes and the
// scripted random break of an MO.
#include <atomic>
#include <cmath>

#include "foundation/SLVLogger.h"
#include "physics/AssemblyLinks.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/PairFlags.h"
#include "physics/grid/WorldGrid.h"

namespace SLV {

namespace {

// Both MOs belong to assemblies, and not to the same one.
bool InTwoAssemblies(const MO& a, const MO& b)
{
    return a.mAssemblyLinked && b.mAssemblyLinked && a.mAssemblyLinked != b.mAssemblyLinked;
}

// A touched mark is only ever set here, and the step's contact queries set
// marks from several threads at once.
void Touch(uint8_t& mark)
{
    // The threads all store the same 1, so their order doesn't matter; the atomic store is there
    // because plain writes to one byte from several threads would be a data race.
    std::atomic_ref<uint8_t>(mark).store(1, std::memory_order_relaxed);
}

}  // namespace

// Both pair indexes must lie in [0, mPairRowCount); a null MO or a bad index is logged and changes
// nothing. Without a pair table the call does nothing.
void MO::SetBouncesOffMO(MO* other, bool value)
{
    if (!other || mPairIndex < 0 || mPairIndex >= mPairRowCount || other->mPairIndex < 0 ||
        other->mPairIndex >= mPairRowCount)
    {
        SLVLogger::Error("SetBouncesOffMO - wrong id");
        return;
    }
    if (mPairs)
        mPairs->SetBounces(mPairIndex, other->mPairIndex, value);
}

// The rules are asked in order: the MOs' own overlap, the assemblies' overlap, the assemblies'
// bounce entry, then the pair's own flag. A contact query that meets an overlap also marks it
// touched, which keeps UpdateOverlapPairs from ending the pair.
bool MO::BouncesOffMO(MO* other)
{
    if (!other)
        return true;
    const PairFlags::Entry* pair = PairKnown(*other) ? mPairs->Find(mPairIndex, other->mPairIndex) : nullptr;
    const bool twoAssemblies = InTwoAssemblies(*this, *other);
    if (pair && pair->mOverlap)
    {
        mPairs->Touch(mPairIndex, other->mPairIndex);
        // The assemblies' pair carries a mark of its own, so a contact between two members counts
        // for both levels.
        if (twoAssemblies)
            if (uint8_t* touched = GetAssemblyPairEntry(mAssemblyLinked, other->mAssemblyLinked, 2))
                Touch(*touched);
        return false;
    }
    if (twoAssemblies)
    {
        // The last argument picks the entry: 0 bounce, 1 overlap, 2 touched. A null entry sets no
        // rule, and the question passes on to the next one.
        const uint8_t* overlap = GetAssemblyPairEntry(mAssemblyLinked, other->mAssemblyLinked, 1);
        if (overlap && *overlap)
        {
            if (uint8_t* touched = GetAssemblyPairEntry(mAssemblyLinked, other->mAssemblyLinked, 2))
                Touch(*touched);
            return false;
        }
        const uint8_t* bounce = GetAssemblyPairEntry(mAssemblyLinked, other->mAssemblyLinked, 0);
        // A zero forbids the bounce for all members, but a nonzero value doesn't force one: the
        // pair's own mNoBounce still decides below.
        if (bounce && *bounce == 0)
            return false;
    }
    // An unknown pair has no entry and bounces, so only exceptions need to be entered.
    return !pair || !pair->mNoBounce;
}

// Gives the answer of BouncesOffMO without leaving touched marks, so that merely asking doesn't
// prolong an overlap. A change to the rules in one has to be made in the other.
bool MO::BouncesOffMOQuery(const MO* other) const
{
    if (!other)
        return true;
    const PairFlags::Entry* pair = PairKnown(*other) ? mPairs->Find(mPairIndex, other->mPairIndex) : nullptr;
    if (pair && pair->mOverlap)
        return false;
    if (InTwoAssemblies(*this, *other))
    {
        const uint8_t* overlap = GetAssemblyPairEntry(mAssemblyLinked, other->mAssemblyLinked, 1);
        if (overlap && *overlap)
            return false;
        const uint8_t* bounce = GetAssemblyPairEntry(mAssemblyLinked, other->mAssemblyLinked, 0);
        if (bounce && *bounce == 0)
            return false;
    }
    return !pair || !pair->mNoBounce;
}

void MO::AddJoint(Joint* joint)
{
    mJoints.Add(joint);
}

// Takes out the first match only, moving it to the end and shortening the list by one. An unlisted
// joint changes nothing, and the joint itself isn't deleted here.
void MO::RemoveJoint(Joint* joint)
{
    for (int i = 0; i < mJoints.count; ++i)
        if (mJoints.data[i] == joint)
        {
            mJoints.MoveElement(i, mJoints.count - 1);
            mJoints.SetSize(mJoints.count - 1, mJoints.capacity);
            return;
        }
}

// Counts only live world joints that hold this MO as their mMOA; a joint between two MOs doesn't
// count even if the other one is fixed to the world.
bool MO::GetJointedToWorld() const
{
    for (int i = 0; i < mJoints.count; ++i)
    {
        const Joint* joint = mJoints.data[i];
        if (joint && joint->mWorldJoint && joint->mMOA == this && !joint->mDead)
            return true;
    }
    return false;
}

void MO::UpdateDrawMesh()
{
    if (!mTexture)
        return;
    const float alpha = GetFadeAlpha();
    // An early return leaves the mesh as it was last built. The negated test also stops a NaN
    // alpha.
    if (!(alpha > 0.0f))
        return;
    // The heat colours are brought up to date first, as the strip is then built from mShape.
    mShape.ComputePointHeatColours();
    const ColorRGBA tint = mHighlighted ? ColorRGBA(255, 255, 0, 255) : mColor;
    Mesh& mesh = mMeshes[0];
    mesh.SetFromPolygonStrip(mTexture, mShape, mRenderScale, mPosition + mRenderShiftPos,
                             mOrientation + mRenderShiftOrientation, tint, alpha);
    mesh.mBrightness = mHighlighted ? 3.0f : mLightness;
}

// Each edge gives two points with a colour each, so both arrays must grow together. The first line
// contact found on an edge picks its colour: red against an MO, magenta otherwise.
void MO::DrawCollisionDebug(bool flag)
{
    const int n = mOutline.count;
    BasicArray<VectorF> points(2 * n + 2);
    BasicArray<ColorRGBA> colors(2 * n + 2);
    for (int i = 0; i < n; ++i)
    {
        ColorRGBA color = flag ? ColorRGBA(255, 255, 0, 255) : ColorRGBA(255, 255, 255, 155);
        for (int k = 0; k < mLineContacts.count; ++k)
            if (mLineContacts.data[k].mIndex == i)
            {
                color = mLineContacts.data[k].mMOLine ? ColorRGBA(255, 0, 0, 255) : ColorRGBA(255, 0, 255, 255);
                break;
            }
        points.Add(mOutline.data[i]);
        // The last edge closes the outline back to point 0.
        points.Add(mOutline.data[i + 1 < n ? i + 1 : 0]);
        colors.Add(color);
        colors.Add(color);
    }
    mMeshes[1].SetVertices(points, colors, PrimitiveLines);
}

void MO::DrawSleepDebug()
{
    const int total = mShape.mPoints.count;
    const int n = mOutline.count < total ? mOutline.count : total;
    BasicArray<VectorF> points(total + 1);
    BasicArray<ColorRGBA> colors(total + 1);
    for (int i = 0; i < total; ++i)
    {
        // Shape points past the end of the outline have no world position there, so they are
        // transformed from local space and drawn grey.
        if (i >= n)
        {
            points.Add(GetWorldPointFromLocalPoint(mShape.mPoints.data[i]));
            colors.Add(ColorRGBA(100, 100, 100, 255));
            continue;
        }
        ColorRGBA color = mSleeping ? ColorRGBA(0, 70, 200, 255) : ColorRGBA(200, 200, 200, 255);
        // Later tests override earlier ones: a point inside something replaces the sleep colour,
        // and a point contact replaces both. The grid records may be fewer than the points.
        if (i < mPointGridRecords.count)
        {
            if (mPointGridRecords.data[i].mInsideMO)
                color = ColorRGBA(0, 200, 200, 255);
            else if (mPointGridRecords.data[i].mInsideTO)
                color = ColorRGBA(0, 255, 255, 255);
        }
        for (int k = 0; k < mPointContacts.count; ++k)
            if (mPointContacts.data[k].mIndex == i)
            {
                color = ColorRGBA(0, 0, 255, 255);
                break;
            }
        points.Add(mOutline.data[i]);
        colors.Add(color);
    }
    if (points.count > 0)
    {
        points.data[points.count - 1] = mPosition;
        colors.data[colors.count - 1] = OpaqueRed;
    }
    mMeshes[2].SetVertices(points, colors, PrimitivePoints);
    mMeshes[2].SetTexture(nullptr);
}

void MO::DrawPositionCross()
{
    BasicArray<VectorF> points(5);
    BasicArray<ColorRGBA> colors(5);
    const VectorF p = mPosition;
    // Five separate points, the centre and one 0.07 units out on each side, drawn as points and
    // not as lines.
    for (VectorF offset : {VectorF(0.07f, 0.0f), VectorF(), VectorF(-0.07f, 0.0f), VectorF(0.0f, 0.07f),
                           VectorF(0.0f, -0.07f)})
    {
        points.Add(p + offset);
        colors.Add(OpaqueRed);
    }
    mMeshes[3].SetVertices(points, colors, PrimitivePoints);
}

void MO::DrawDisplacementDebug()
{
    // The two arrays may differ in length, so only the shared part is drawn. The two spare places
    // hold the heading line: 4 points give 8 entries plus 2.
    const int n = mOutline.count < mPointDisplacements.count ? mOutline.count : mPointDisplacements.count;
    BasicArray<VectorF> points(2 * n + 2);
    BasicArray<ColorRGBA> colors(2 * n + 2);
    for (int i = 0; i < n; ++i)
    {
        points.Add(mOutline.data[i]);
        points.Add(mOutline.data[i] + mPointDisplacements.data[i]);
        colors.Add(ColorRGBA(0, 255, 0, 255));
        colors.Add(ColorRGBA(0, 255, 0, 255));
    }
    points.Add(mPosition);
    // The heading is a line half a unit long from the position along the orientation.
    points.Add(mPosition + VectorF(std::cos(mOrientation), std::sin(mOrientation)) * 0.5f);
    colors.Add(ColorRGBA(255, 255, 0, 255));
    colors.Add(ColorRGBA(255, 255, 0, 255));
    mMeshes[4].SetVertices(points, colors, PrimitiveLines);
}

void MO::DrawCorrectionDebug()
{
    const int n = mOutline.count < mPointCorrections.count ? mOutline.count : mPointCorrections.count;
    BasicArray<VectorF> points(2 * n + 2);
    BasicArray<ColorRGBA> colors(2 * n + 2);
    VectorF sum;
    for (int i = 0; i < n; ++i)
    {
        points.Add(mOutline.data[i]);
        // Corrections are drawn a hundred times larger to be visible: 0.002 shows as 0.2 units.
        // The last line shows their sum from the position, the net push on the MO.
        points.Add(mOutline.data[i] + mPointCorrections.data[i] * 100.0f);
        sum += mPointCorrections.data[i];
        colors.Add(OpaqueRed);
        colors.Add(OpaqueRed);
    }
    points.Add(mPosition);
    points.Add(mPosition + sum * 100.0f);
    colors.Add(OpaqueRed);
    colors.Add(OpaqueRed);
    mMeshes[7].SetVertices(points, colors, PrimitiveLines);
}

void MO::DrawContactsDebug()
{
    const int total = mPointContacts.count + mLineContacts.count + mPenetrationRegions.count;
    BasicArray<VectorF> points(2 * total + 2);
    BasicArray<ColorRGBA> colors(2 * total + 2);
    auto segment = [&](VectorF a, VectorF b, ColorRGBA color) {
        points.Add(a);
        points.Add(b);
        colors.Add(color);
        colors.Add(color);
    };
    for (int i = 0; i < mPointContacts.count; ++i)
    {
        const MOContact& c = mPointContacts.data[i];
        // A point contact is drawn from its outline point, so its index has to be checked; line
        // contacts and regions bring positions of their own.
        if (c.mIndex >= 0 && c.mIndex < mOutline.count)
            segment(mOutline.data[c.mIndex], mOutline.data[c.mIndex] + c.mAccumulatedImpulse,
                    ColorRGBA(0, 0, 255, 255));
    }
    for (int i = 0; i < mLineContacts.count; ++i)
    {
        const MOContact& c = mLineContacts.data[i];
        segment(c.mHitPoint, c.mHitPoint + c.mAccumulatedImpulse, ColorRGBA(0, 255, 255, 255));
    }
    for (int i = 0; i < mPenetrationRegions.count; ++i)
    {
        const PenetrationRegion& r = mPenetrationRegions.data[i];
        const VectorF middle = (r.mEntryPoint + r.mExitPoint) * 0.5f;
        segment(middle, middle + r.mAccumulatedImpulse, ColorRGBA(255, 0, 255, 255));
    }
    mMeshes[8].SetVertices(points, colors, PrimitiveLines);
}

void MO::DrawPenetrationDebug()
{
    Mesh& mesh = mMeshes[6];
    // Without the reset, the lines of the last penetration would stay on screen after the MOs had
    // parted.
    if (mPenetrationRegions.count == 0)
    {
        mesh.Reset();
        return;
    }
    const int n = mOutline.count;
    BasicArray<VectorF> points(64);
    BasicArray<ColorRGBA> colors(64);
    for (int i = 0; i < mPenetrationRegions.count; ++i)
    {
        const PenetrationRegion& r = mPenetrationRegions.data[i];
        points.Add(r.mEntryPoint);
        points.Add(r.mExitPoint);
        colors.Add(OpaqueRed);
        colors.Add(OpaqueRed);
        const VectorF dir = r.mExitPoint - r.mEntryPoint;
        const float lengthSq = dir.mX * dir.mX + dir.mY * dir.mY;
        // The entry and exit line is drawn in any case; a region of no length has no direction to
        // project on and would divide by zero below.
        if (n <= 0 || !(lengthSq > 0.0f))
            continue;
        // Walks the outline points from the one after the entry edge up to the start of the exit
        // edge, wrapping at the end: with 6 points, entry edge 4 and exit edge 1 it visits 5, 0
        // and 1. The guard ends the walk after one round if the exit edge is never met.
        for (int k = (r.mEntryEdge + 1) % n, guard = 0; guard < n; k = (k + 1) % n, ++guard)
        {
            const VectorF d = mOutline.data[k] - r.mEntryPoint;
            // t is the share of the way from entry to exit at which the point's foot lies: entry
            // (0, 0), exit (4, 0) and point (1, 2) give 4 / 16 = 0.25 and the foot (1, 0). The
            // line drawn is the point's depth.
            const float t = (d.mX * dir.mX + d.mY * dir.mY) / lengthSq;
            points.Add(mOutline.data[k]);
            points.Add(r.mEntryPoint + dir * t);
            colors.Add(ColorRGBA(255, 100, 100, 155));
            colors.Add(ColorRGBA(200, 200, 200, 155));
            if (k == r.mExitEdge)
                break;
        }
    }
    mesh.SetVertices(points, colors, PrimitiveLines);
}

// Only records the request; no break is carried out here. The index is drawn from the outline but
// used on the shape's points, so it is checked against those as well.
void MO::PrepareRandomBreak()
{
    if (!mAllowBreaking || mOutline.count <= 0)
        return;
    const int32_t index = mRandom.GetRandomIndex(mOutline.count);
    if (index < 0 || index >= mShape.mPoints.count)
        return;
    mBreakAtPoint = index;
    // The negated local point leads from the chosen point to the local origin: (2, 1) gives (-2,
    // -1). It is neither normalized nor turned into world space.
    mBreakDirection = -mShape.mPoints.data[index];
    mBreakThroughCore = mBreakByHit = mBreakIntoParts = mBreakRequested = true;
}

}  // namespace SLV
