// Heat of an MO: sun and heat-map heating every 0.077 s, freezing and
// shattering by the material's temperatures, and the burn and melt timers of
// the shape's triangles.
#include <cmath>

#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/SceneLinks.h"
#include "physics/grid/WorldGrid.h"
#include "physics/materials/Material.h"

namespace SLV {

namespace {

// UpdateTemperature uses this both as the timer's reload and as the time factor for heat and
// shatter time, so changing it keeps those two in step.
constexpr float HeatPeriod = 0.077f;

// The heat-map record under a point; null without a heat map or outside it.
const HeatingRecord* HeatCellAt(const WorldGrid* grid, VectorF p)
{
    // The bounds are negated comparisons so that a NaN coordinate also ends here, before the
    // conversion to int, which is undefined for NaN.
    if (!grid || grid->mHeatingField.count == 0 || !(p.mX >= 0.0f) || !(p.mY >= 0.0f) || !(p.mX < 1024.0f) ||
        !(p.mY < 1024.0f))
        return nullptr;
    // Rows are 1024 cells wide: (3.7, 2.2) gives 3 + 2 * 1024 = 2051. A heat map with fewer
    // records is caught by the count test below.
    const int index = int(p.mX) + (int(p.mY) << 10);
    return index < grid->mHeatingField.count ? &grid->mHeatingField[index] : nullptr;
}

// Each joint's flag is worked out afresh from both its MOs, so thawing one end leaves the joint
// frozen while the other end still is.
void RefreshJointFrost(MO& mo)
{
    for (int i = 0; i < mo.mJoints.count; ++i)
        if (Joint* joint = mo.mJoints.data[i])
            joint->mFrozen = (joint->mMOA && joint->mMOA->mFrozen) || (joint->mMOB && joint->mMOB->mFrozen);
}

uint8_t TowardsTarget(uint8_t c, int target, float f)
{
    // The difference is signed, so a channel can fall as well as rise: 200 towards 120 at 0.5 adds
    // -40 and gives 160. With f from 0 to 1 the result stays between c and target and fits the
    // byte.
    return uint8_t(int(c) + int(float(target - int(c)) * f));
}

}  // namespace

const Material* MO::GetMaterial() const
{
    return mUsePhysicsMaterial ? mPhysicsMaterial : mPrivateMaterial;
}

// Returns true when the heat step can be skipped. That holds only until the triangles have heat
// records; from then on UpdateTemperature runs its timer even with no heat near, so that stored
// heat can still change.
bool MO::CoolWhenFarFromHeat()
{
    if (mShape.mTriangleHeat.count != 0)
        return false;
    if (mScene)
    {
        const HeatingRecord* cell = HeatCellAt(mGrid, mPosition);
        if ((cell && cell->mHeat != 0.0f) || GetSceneSunHeat(mScene, mPosition) != 0.0f)
            return false;
    }
    mShape.mAverageTemperature = mShape.mMinTemperature = mShape.mMaxTemperature = 0.0f;
    mShape.mBurning = mShape.mMelting = 0;
    return true;
}

void MO::UpdateTemperature()
{
    // A cold MO far from heat costs nothing.
    if (CoolWhenFarFromHeat())
        return;
    float h = 0.0f;
    const HeatingRecord* cell = nullptr;
    if (mScene)
    {
        h = GetSceneSunHeat(mScene, mPosition);
        cell = HeatCellAt(mGrid, mPosition);
    }
    mTemperatureTime -= mDeltaTime;
    if (mTemperatureTime > 0.0f)
        return;
    // Adding the period instead of setting it carries the overshoot on: 0.01 left less a step of
    // 0.016 gives -0.006, so the next wait is 0.071. One call does at most one heat step.
    mTemperatureTime += HeatPeriod;
    if (mShape.mTriangleHeat.count == 0)
        mShape.InitTriangleHeat();
    if (mScene)
    {
        // A heat-map cell takes precedence and brings its own temperature limits, with the sun's
        // heat added to its own. Only without a cell do the scene's limits apply. Scaling by
        // mInvMass makes heavier MOs warm more slowly.
        if (cell)
            mShape.HeatOutlineTriangles((cell->mHeat * HeatPeriod + h) * mInvMass, cell->mMaxTemperature,
                                        cell->mMinTemperature);
        else if (h != 0.0f)
        {
            float maxTemperature = 1.0f, minTemperature = -1.0f;
            GetSceneHeatLimits(mScene, maxTemperature, minTemperature);
            mShape.HeatOutlineTriangles(h * mInvMass, maxTemperature, minTemperature);
        }
    }
    mShape.UpdateHeat();
    const Material* material = GetMaterial();
    if (!material)
        return;
    const float t = mShape.mAverageTemperature;
    // Both comparisons are strict, so an average exactly at the freezing temperature leaves the
    // state as it is.
    if (t > material->mTemperatureFrozen && mFrozen)
        Unfreeze();
    else if (t < material->mTemperatureFrozen && !mFrozen)
        Freeze();
    if (t <= material->mTemperatureShatter)
    {
        // Time builds up in whole periods: from zero, the seventh cold step reaches 0.539 and
        // requests the break.
        mShatterTime += HeatPeriod;
        if (mShatterTime >= 0.5f)
            RequestShatterBreak();
    }
}

void MO::Freeze()
{
    // The flag must change before the refresh, which reads it through the joints.
    mFrozen = true;
    RefreshJointFrost(*this);
}

void MO::Unfreeze()
{
    mFrozen = false;
    RefreshJointFrost(*this);
}

void MO::UpdateBurnAndMelt()
{
    Polygon& shape = mShape;
    const int n = shape.mTriangleHeat.count;
    if (n == 0)
        return;
    // The shape's flags are rebuilt from its triangles on each call.
    shape.mBurning = shape.mMelting = 0;
    const float dt = mDeltaTime;
    float sum = 0.0f;
    // The downward order matters for melting: a neighbour with a lower index that receives molten
    // material is handled in this same call, one with a higher index in the next.
    for (int i = n - 1; i >= 0; --i)
    {
        TriangleHeat& r = shape.mTriangleHeat.data[i];
        const bool validTriangle = i < shape.mTriangles.count;
        if (mAllowMelting && shape.mAllowMelting && r.mMelting)
        {
            shape.mMelting = 1;
            if (r.mMeltPending <= 0.0f)
                r.mMelting = 0;
            else
            {
                r.mMeltEmissionTimer -= dt;
                if (r.mMeltEmissionTimer < 0.0f)
                {
                    ++r.mMeltEmissionCount;
                    r.mMeltEmissionTimer = 0.2f;
                }
                const float a = dt * r.mMeltRate;
                r.mMeltPending -= a;
                if (r.mMeltPending < 0.0f)
                {
                    // Only what was left may melt: with 0.03 pending and a step of 0.05, pending
                    // falls to -0.02 and the melted amount grows by 0.03.
                    r.mMeltedAmount += r.mMeltPending + a;
                    r.mMeltPending = 0.0f;
                }
                else
                    r.mMeltedAmount += a;
                if (r.mMeltedAmount >= mMassPerElement)
                {
                    r.mMeltedThrough = 1;
                    r.mMelting = 0;
                    // The excess over one element's mass becomes pending again, to be shared among
                    // the neighbours below. The melted amount itself is not lowered, so the next
                    // test still passes.
                    r.mMeltPending += r.mMeltedAmount - mMassPerElement;
                }
                if (r.mMeltedThrough && r.mMeltedAmount >= mMassPerElement && validTriangle)
                {
                    const PolygonTriangle& tr = shape.mTriangles.data[i];
                    int outline = 0;
                    for (int c = 0; c < 3; ++c)
                        outline += tr.Corner(c) < shape.mOutlineCount ? 1 : 0;
                    // Two corners on the outline need not be joined by an outline edge, hence the
                    // second test. A triangle inside the shape melts through without being broken
                    // off here.
                    if (outline >= 2 && tr.HasOutlineEdge(shape))
                    {
                        shape.AddBreakTriangle(i);
                        mBreakRequested = true;
                    }
                    // Molten material runs on to the neighbours not yet through.
                    BasicArray<int32_t>& around = shape.mBurningTriangles;
                    // The list is emptied but keeps its capacity, as it is refilled for each
                    // triangle that melts through.
                    around.SetSize(0, around.capacity);
                    around.growStep = 12;
                    for (int c = 0; c < 3; ++c)
                    {
                        const int corner = tr.Corner(c);
                        for (int node = shape.mPointTriangles.GetHead(corner); node >= 0;
                             node = shape.mPointTriangles.GetNext(node))
                        {
                            const int other = shape.mPointTriangleOf.data[node];
                            // A neighbour sharing an edge is met through two corners, so it is
                            // added uniquely, or it would take two shares.
                            if (other != i && other >= 0 && other < n && !shape.mTriangleHeat.data[other].mMeltedThrough)
                                around.AddUnique(other);
                        }
                    }
                    if (around.count > 0)
                    {
                        const float share = r.mMeltPending / float(around.count);
                        for (int k = 0; k < around.count; ++k)
                        {
                            TriangleHeat& o = shape.mTriangleHeat.data[around.data[k]];
                            o.mMeltPending += share;
                            o.mMelting = 1;
                            o.mMeltRate = (0.8f + 0.4f * mRandom.GetRandom()) * r.mMeltRate;
                        }
                    }
                }
            }
        }
        if (mAllowBurning && r.mBurning)
        {
            shape.mBurning = 1;
            // A triangle whose time has run out skips this block, so it is broken off and leaves
            // ash once, unless its time is raised again.
            if (r.mBurnTimeLeft > 0.0f)
            {
                r.mBurnTimeLeft -= dt;
                r.mBurnEmissionTimer -= dt;
                if (r.mBurnEmissionTimer < 0.0f)
                {
                    ++r.mBurnEmissionCount;
                    r.mBurnEmissionTimer = 0.1f * shape.mBurnTime;
                }
                sum += shape.mBurnTime - r.mBurnTimeLeft;
                if (r.mBurnTimeLeft <= 0.0f)
                {
                    if (validTriangle)
                        shape.AddBreakTriangle(i);
                    mBreakRequested = true;
                    if (mScene)
                        EmitSceneAshAt(mScene, this, GetTriangleCentre(i));
                    if (shape.mTriangles.count == 3)
                        KeepLastTrianglesBurning();
                }
            }
        }
        else if (shape.mAllowBurning && r.mTemperature >= shape.mBurnStartTemperature)
        {
            r.mBurning = 1;
            shape.mBurning = 1;
        }
    }
    // Four triangles of burn time 10, one of them burning with 7 left, give 3 / 40 = 0.075. A zero
    // total gives 0 instead of a division by zero.
    const float total = float(shape.mTriangles.count) * shape.mBurnTime;
    shape.mBurntFraction = total > 0.0f ? sum / total : 0.0f;
}

void MO::KeepLastTrianglesBurning()
{
    for (int i = 0; i < mShape.mTriangleHeat.count; ++i)
    {
        TriangleHeat& r = mShape.mTriangleHeat.data[i];
        // This also lifts the triangle that has just burnt out, so it burns for another second.
        if (r.mBurning && r.mBurnTimeLeft <= 1.0f)
            r.mBurnTimeLeft = 1.0f;
    }
}

VectorF MO::GetTriangleCentre(int32_t triangle) const
{
    // UpdateBurnAndMelt may pass the index of a heat record that has no triangle; it gets a
    // default vector.
    if (triangle < 0 || triangle >= mShape.mTriangles.count)
        return VectorF();
    const PolygonTriangle& t = mShape.mTriangles.data[triangle];
    return (mShape.mPoints.data[t.mA] + mShape.mPoints.data[t.mB] + mShape.mPoints.data[t.mC]) * (1.0f / 3.0f);
}

void MO::ApplyMaterialHeatSettings(const Material* material, float scale)
{
    if (!material)
        return;
    mShape.mAllowBurning = material->mAllowBurning ? 1 : 0;
    mShape.mBurnTime = scale * material->mBurnTime;
    // Burn time and heat scale move in opposite directions: a scale of 2 doubles the first and
    // halves the second. A scale of 0 leaves the heat scale at 1.
    mShape.mHeatScale = scale != 0.0f ? 1.0f / scale : 1.0f;
    mShape.mBurnStartTemperature = material->mBurnStartTemperature;
    mShape.mBurnStopTemperature = material->mBurnStopTemperature;
    mShape.mBurningWarmUp = material->mBurningWarmUpTriangle;
    mShape.mTemperatureNormalizeSpeed = material->mTemperatureNormalizeSpeed;
    if (!material->mAllowBurning)
    {
        // The marks must be cleared by hand, because UpdateBurnAndMelt goes on burning a marked
        // triangle by the MO's own switch, not the shape's. Melting tests the shape's switch too
        // and needs no such clearing.
        for (int i = 0; i < mShape.mTriangleHeat.count; ++i)
            mShape.mTriangleHeat.data[i].mBurning = 0;
        mShape.mBurning = 0;
    }
    mShape.mAllowMelting = material->mAllowMelting ? 1 : 0;
    mShape.mMeltSpeed = material->mMeltSpeed;
}

void MO::ApplyTemperatureTint(ColorRGBA& colour) const
{
    const float t = mShape.mAverageTemperature;
    if (t == 0.0f)
        return;
    const bool hot = t > 0.0f;
    // Heat tints five times as fast as cold: the full tint is reached at 0.2 when hot but at -1
    // when cold. Alpha is left alone.
    const float f = hot ? std::min(5.0f * t, 1.0f) : std::min(-t, 1.0f);
    const int target[3] = {hot ? 255 : 100, 120, hot ? 100 : 255};
    colour.mRed = TowardsTarget(colour.mRed, target[0], f);
    colour.mGreen = TowardsTarget(colour.mGreen, target[1], f);
    colour.mBlue = TowardsTarget(colour.mBlue, target[2], f);
}

}  // namespace SLV
