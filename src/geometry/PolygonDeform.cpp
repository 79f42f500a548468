// Denting and heat. Points are masses on springs along every diagonal and
// outline edge; a point only moves when the move keeps lengths and areas in
// bounds. Heat lives per triangle and diffuses across diagonals.
#include <cmath>
#include <cstring>

#include "foundation/Geometry.h"
#include "foundation/SLVLogger.h"
#include "foundation/VectorStream.h"
#include "geometry/Polygon.h"

namespace SLV {

namespace {

// Sizes the array to n elements while asking for the larger of its present capacity and n, so a
// shrinking polygon never requests less room than it already holds.
template <typename T>
void SizeAligned(BasicArray<T>& array, int n)
{
    array.SetSizeAligned(n, array.capacity > n ? array.capacity : n);
}

// Takes present length over rest length. A NaN ratio fails both comparisons and so counts as out
// of bounds.
inline bool RatioInBounds(float ratio) { return ratio >= 0.0004f && ratio <= 4.0f; }

inline float Clamp1(float v) { return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v); }

// Moves v towards zero by step without crossing it: 0.25 with step 0.1 gives 0.15, while 0.05 with
// the same step gives 0, not -0.05.
float TowardsZero(float v, float step)
{
    if (v > 0.0f)
        return v - step > 0.0f ? v - step : 0.0f;
    if (v < 0.0f)
        return v + step < 0.0f ? v + step : 0.0f;
    return v;
}

// Red lands in the lowest byte and alpha in the highest. Nothing is masked, so a component above
// 255 would spill into the next one.
inline uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | (g << 8) | (b << 16) | (a << 24); }

}  // namespace

// Makes the present shape the rest shape: it zeroes velocities and forces and rebuilds every
// spring with its current length as rest length. Forces set before the call are lost, which is why
// SolveDeformation copies them back in after calling it.
void Polygon::AllocatePDeformStuff()
{
    mDeformReady = 1;
    const int points = mPoints.count;
    SizeAligned(mDeformVelocities, points);
    SizeAligned(mDeformForces, points);
    if (points > 0)
    {
        std::memset(static_cast<void*>(mDeformVelocities.data), 0, size_t(points) * sizeof(VectorF));
        std::memset(static_cast<void*>(mDeformForces.data), 0, size_t(points) * sizeof(VectorF));
    }
    const int diagonals = mDiagonals.count;
    const int n = mOutlineCount <= points ? mOutlineCount : points;
    // Three per diagonal as reserved by creation, but never fewer than the
    // springs to come, so re-basing in a solve does not allocate.
    int wanted = 3 * diagonals > diagonals + n ? 3 * diagonals : diagonals + n;
    // Grows the spring array only when it is too small. The count then restarts at 0, so Add fills
    // the existing storage from the beginning.
    if (mSprings.capacity < wanted)
        mSprings.SetSize(0, wanted);
    mSprings.count = 0;
    auto add = [&](int a, int b) {
        float length = mPoints.data[a].GetLengthTo(mPoints.data[b]);
        // Written as a negation so that NaN is caught along with zero. The substitute length of 1
        // keeps the inverse finite.
        if (!(length > 0.0f))
        {
            SLVLogger::Error("Polygon - AllocatePDeformStuff error 1");
            length = 1.0f;
        }
        mSprings.Add({a, b, 1.0f / length, length});
    };
    for (int i = 0; i < diagonals; ++i)
        add(mDiagonals.data[i].mP1, mDiagonals.data[i].mP2);
    // The last outline point connects back to point 0: with n = 4 the edges are 0-1, 1-2, 2-3 and
    // 3-0.
    for (int i = 0; i < n; ++i)
        add(i, i + 1 < n ? i + 1 : 0);
}

// Spreads an impulse from one point over all points by adding to mDeformForces. No point moves
// here; RelaxDeformation turns the forces into motion. The force array must already be sized by
// AllocatePDeformStuff, otherwise the call does nothing.
void Polygon::ApplyDeformImpulse(int point, const VectorF& impulse)
{
    const int points = mPoints.count;
    if (point < 0 || point >= points || mDeformForces.count < points)
        return;
    const float r = mDeformRadius, s = mDeformFalloff;
    const VectorF c = mPoints.data[point];
    for (int i = 0; i < points; ++i)
    {
        const float g = mPoints.data[i].GetLengthTo(c);
        // Two falloffs add up, and a radius or falloff of 0 or less turns its own off. With r =
        // 10, s = 5 and g = 5, the linear part gives 0.2 * 0.5 = 0.1 of the impulse and the other
        // 1 / (1 + 1) = 0.5, together 0.6. The linear part ends at r; the second reaches every
        // point.
        if (r > 0.0f && g < r)
            mDeformForces.data[i] += impulse * 0.2f * (1.0f - g / r);
        if (s > 0.0f)
            mDeformForces.data[i] += impulse / (g / s + 1.0f);
    }
}

// Runs one simulation step: applied forces go into the velocities, springs answer to the positions
// those velocities lead to, the common drift is removed, and each point moves if CanMovePoint
// agrees. Velocities carry over to the next step, forces do not.
void Polygon::RelaxDeformation()
{
    const int points = mPoints.count;
    if (points <= 0 || mDeformForces.count < points || mDeformVelocities.count < points)
        return;
    VectorF* p = mPoints.data;
    VectorF* v = mDeformVelocities.data;
    VectorF* f = mDeformForces.data;
    // The applied force enters the velocity here at 3.2 times its size. It stays in f, so the
    // spring forces add to it and it counts again, at 0.16, in the second update. With springs at
    // rest, a force of 1 on a still point gives 3.2 * 0.99 + 0.16 = 3.328 before drift is removed.
    for (int i = 0; i < points; ++i)
        v[i] += f[i] * 0.1f * 32.0f;
    for (int i = 0; i < mSprings.count; ++i)
    {
        const PolygonSpring& spring = mSprings.data[i];
        // Measured between the positions the ends would reach with their velocities, so a spring
        // resists a stretch before it has happened.
        const VectorF w = (p[spring.mA] + v[spring.mA]) - (p[spring.mB] + v[spring.mB]);
        const float length = w.GetLength();
        if (length > 0.0f)
        {
            // Stretch relative to rest; exactly zero for a spring at rest.
            const float s = (length - spring.mRestLength) * spring.mInvRestLength;
            // w is not normalised, so the force is strain times length: rest length 2 stretched to
            // 3 gives s = 0.5 and a force of 1.5. The two ends get opposite amounts, so springs
            // add no net push to the whole polygon.
            f[spring.mA] -= w * s;
            f[spring.mB] += w * s;
        }
    }
    VectorF sum;
    for (int i = 0; i < points; ++i)
    {
        v[i] *= 0.99f;
        v[i] += f[i] * 0.005f * 32.0f;
        sum += v[i];
    }
    // Taking the mean velocity off every point leaves only motion relative to the others; an
    // impulse dents the polygon instead of carrying it along.
    const VectorF drift = sum / float(points);
    for (int i = 0; i < points; ++i)
        v[i] -= drift;
    // Points move one after another, so each check sees lower-numbered points in their new places.
    // A refused point stays put for this step but keeps its velocity.
    for (int i = 0; i < points; ++i)
        if (CanMovePoint(i, v[i]))
            p[i] += v[i];
    // Impulses act in one step only; without this, the next step would apply them and the old
    // spring forces again.
    std::memset(static_cast<void*>(f), 0, size_t(points) * sizeof(VectorF));
}

// Tries the move on the real point array, tests everything that touches the point, then puts the
// old position back. The caller makes the actual move. The only early return comes before the
// array is changed, so every later failure must run through ok to reach the restore.
bool Polygon::CanMovePoint(int point, const VectorF& delta)
{
    if (point < 0 || point >= mPoints.count)
        return false;
    VectorF* p = mPoints.data;
    const VectorF saved = p[point];
    p[point] += delta;
    bool ok = true;
    for (int node = mPointDiagonals.GetHead(point); ok && node >= 0; node = mPointDiagonals.GetNext(node))
    {
        const int d = mPointDiagonalOf.data[node];
        // A diagonal without a stored rest length places no limit on the move.
        if (d >= mDiagonalInvRestLengths.count)
            continue;
        const PolygonDiagonal& diagonal = mDiagonals.data[d];
        ok = RatioInBounds(p[diagonal.mP1].GetLengthTo(p[diagonal.mP2]) * mDiagonalInvRestLengths.data[d]);
    }
    const int n = mOutlineCount;
    // Outline edges are tested only if the point lies on the outline and every edge has a rest
    // length. Edge i runs from point i to i + 1, so point 0 of a 4-point outline is tested against
    // edges 0 and 3.
    if (ok && point < n && n <= mEdgeInvRestLengths.count)
    {
        const int next = point + 1 < n ? point + 1 : 0;
        const int prev = point > 0 ? point - 1 : n - 1;
        ok = RatioInBounds(p[point].GetLengthTo(p[next]) * mEdgeInvRestLengths.data[point]) &&
             RatioInBounds(p[prev].GetLengthTo(p[point]) * mEdgeInvRestLengths.data[prev]);
    }
    for (int node = mPointTriangles.GetHead(point); ok && node >= 0; node = mPointTriangles.GetNext(node))
    {
        const int t = mPointTriangleOf.data[node];
        const PolygonTriangle& tr = mTriangles.data[t];
        const VectorF a = p[tr.mA];
        const float cross = (p[tr.mB] - a).GetCrossProduct(p[tr.mC] - a);
        // The corners must keep their positive winding. A move that flattens a triangle or turns
        // it over is refused, even where no rest area is stored.
        if (!(cross > 0.0f))
            ok = false;
        else if (t < mTriangleAreas.count)
        {
            const float area = cross * 0.5f, rest = mTriangleAreas.data[t];
            // A triangle may shrink to a tenth or grow to two and a half times its rest area: for
            // a rest area of 4, from 0.4 to 10.
            ok = area >= 0.1f * rest && area <= 2.5f * rest;
        }
    }
    p[point] = saved;
    return ok;
}

// Plays the pending impulses out in three passes of 15 steps. Passes two and three first take the
// shape reached so far as the new rest shape and apply the same impulses again, so the dent
// deepens and stays instead of springing back.
void Polygon::SolveDeformation()
{
    // Saved up front because the first RelaxDeformation call clears the forces.
    mSavedDeformForces.AssignAligned(mDeformForces);
    for (int pass = 0; pass < 3; ++pass)
    {
        if (pass > 0)
        {
            // Must come before the copy below, since it zeroes the force array.
            AllocatePDeformStuff();
            const int n = mSavedDeformForces.count < mDeformForces.count ? mSavedDeformForces.count
                                                                         : mDeformForces.count;
            if (n > 0)
                std::memcpy(static_cast<void*>(mDeformForces.data), mSavedDeformForces.data, size_t(n) * sizeof(VectorF));
        }
        for (int step = 0; step < 15; ++step)
            RelaxDeformation();
        Recentre(mKeepAreaOnDeform != 0);
    }
    // The drawing mesh holds copies of the points, so the next BuildEdgeStrip call has to build it
    // anew.
    mEdgeStripBuilt = 0;
}

// Shifts the points so that the centroid lies at the origin and, if asked, restores the area to
// mArea. The shift comes first because scaling about the origin then leaves the centroid where it
// is.
void Polygon::Recentre(bool keepArea)
{
    const float area = ComputeOutlineArea();
    // A shape without area has no centroid; leave it where it is.
    if (!(area > 0.0f))
        return;
    const VectorF centroid = ComputeCentroid(area);
    ActiveVectorStream->SubVector(centroid, mPoints.data, mPoints.count);
    if (keepArea)
    {
        // Area grows with the square of the scale, hence the root: mArea 100 and a present area of
        // 25 give a scale of 2.
        const float scale = std::sqrt(mArea / area);
        ScalePoints(mPoints.data, mPoints.count, {scale, scale});
    }
}

// Drops all pending forces and motion and, on request, puts the points back to mRestPoints. The
// count checks let it run before the deform arrays have been allocated.
void Polygon::ResetDeformation(bool restorePoints)
{
    if (restorePoints)
        mPoints.AssignAligned(mRestPoints);
    if (mDeformForces.count > 0)
        std::memset(static_cast<void*>(mDeformForces.data), 0, size_t(mDeformForces.count) * sizeof(VectorF));
    if (mDeformVelocities.count > 0)
        std::memset(static_cast<void*>(mDeformVelocities.data), 0,
                    size_t(mDeformVelocities.count) * sizeof(VectorF));
}

// Gives every triangle a fresh record, discarding earlier heat, burn and melt state. The emission
// timer starts at a tenth of the burn time, such as 0.5 for a burn time of 5.
void Polygon::InitTriangleHeat()
{
    const int t = mTriangles.count;
    mTriangleHeat.SetSize(t, mTriangleHeat.capacity > t ? mTriangleHeat.capacity : t);
    TriangleHeat fresh;
    fresh.mBurnTimeLeft = mBurnTime;
    fresh.mBurnEmissionTimer = 0.1f * mBurnTime;
    fresh.mMeltRate = 1.0f;
    for (int i = 0; i < t; ++i)
        mTriangleHeat.data[i] = fresh;
}

// Creates the heat records on first use, so a polygon that was never heated carries none. Returns
// whether the index has both a record and a triangle; callers must stop on false, because the code
// after it indexes without checks.
bool Polygon::EnsureTriangleHeat(int triangle)
{
    if (mTriangleHeat.count == 0)
        InitTriangleHeat();
    return triangle >= 0 && triangle < mTriangleHeat.count && triangle < mTriangles.count;
}

// Expects a checked index and a temperature that already includes the amount. Heating can only
// light a triangle and cooling can only put it out, each against its own threshold, so a triangle
// between the two keeps its state.
void Polygon::ApplyIgnition(int triangle, float amount)
{
    TriangleHeat& heat = mTriangleHeat.data[triangle];
    if (!mAllowBurning)
        heat.mBurning = 0;
    else if (amount > 0.0f)
    {
        if (!heat.mBurning && heat.mTemperature > mBurnStartTemperature)
        {
            heat.mBurning = 1;
            mBurning = 1;
        }
    }
    else if (heat.mBurning && heat.mTemperature < mBurnStopTemperature)
        heat.mBurning = 0;
}

void Polygon::AddTriangleHeat(int triangle, float amount)
{
    if (!EnsureTriangleHeat(triangle))
        return;
    TriangleHeat& heat = mTriangleHeat.data[triangle];
    heat.mTemperature = Clamp1(heat.mTemperature + mHeatScale * amount);
    ApplyIgnition(triangle, amount);
    mEdgeStripColoursValid = 0;
}

// Gives a third of the amount to each triangle listed at each corner, so a triangle met at several
// corners collects several shares. For an amount of 0.9 before mHeatScale, the triangle itself
// gets 0.9 through its three corners, one sharing an edge 0.6 and one sharing a single corner 0.3.
void Polygon::AddHeatAroundTriangle(int triangle, float amount)
{
    if (!EnsureTriangleHeat(triangle))
        return;
    const float x = amount / 3.0f;
    const PolygonTriangle tr = mTriangles.data[triangle];
    for (int k = 0; k < 3; ++k)
        for (int node = mPointTriangles.GetHead(tr.Corner(k)); node >= 0; node = mPointTriangles.GetNext(node))
        {
            const int t = mPointTriangleOf.data[node];
            if (t < 0 || t >= mTriangleHeat.count)
                continue;
            TriangleHeat& heat = mTriangleHeat.data[t];
            heat.mTemperature = Clamp1(heat.mTemperature + x * mHeatScale);
            ApplyIgnition(t, x);
        }
    mEdgeStripColoursValid = 0;
}

// Queues melt on a triangle. Amounts from repeated calls add up, while the rate is that of the
// latest call.
void Polygon::AddTriangleMelt(int triangle, float amount, float rate)
{
    if (!EnsureTriangleHeat(triangle))
        return;
    TriangleHeat& heat = mTriangleHeat.data[triangle];
    if (!heat.mMeltedThrough)
    {
        heat.mMelting = 1;
        heat.mMeltPending += amount;
        heat.mMeltRate = mMeltSpeed * rate;
        return;
    }
    // Melted through: the melt passes to a neighbour at one of its corners.
    const PolygonTriangle tr = mTriangles.data[triangle];
    for (int k = 2; k >= 0; --k)
        for (int node = mPointTriangles.GetHead(tr.Corner(k)); node >= 0; node = mPointTriangles.GetNext(node))
        {
            const int t = mPointTriangleOf.data[node];
            // Skips melted neighbours and, by the same test, the triangle itself. The first one
            // left takes the whole amount at the plain mMeltSpeed; if there is none, the amount is
            // dropped.
            if (t < 0 || t >= mTriangleHeat.count || mTriangleHeat.data[t].mMeltedThrough)
                continue;
            TriangleHeat& other = mTriangleHeat.data[t];
            other.mMelting = 1;
            other.mMeltPending += amount;
            other.mMeltRate = mMeltSpeed;
            return;
        }
}

// Shifts the temperature of triangles with at least one corner on the outline, whose points are
// numbers 0 to n - 1. It creates no records, so a polygon that has none stays without.
void Polygon::HeatOutlineTriangles(float amount, float maxTemperature, float minTemperature)
{
    if (mTriangleHeat.count == 0 || amount == 0.0f)
        return;
    const int n = mOutlineCount;
    const int t = mTriangles.count < mTriangleHeat.count ? mTriangles.count : mTriangleHeat.count;
    for (int i = 0; i < t; ++i)
    {
        const PolygonTriangle& tr = mTriangles.data[i];
        if (!((tr.mA >= 0 && tr.mA < n) || (tr.mB >= 0 && tr.mB < n) || (tr.mC >= 0 && tr.mC < n)))
            continue;
        float& temperature = mTriangleHeat.data[i].mTemperature;
        // The limit stops the change but never pulls a temperature back. With maxTemperature 0.5
        // and amount 0.1, 0.45 becomes 0.5 while 0.8 stays 0.8.
        if (amount > 0.0f && temperature < maxTemperature)
            temperature = temperature + amount < maxTemperature ? temperature + amount : maxTemperature;
        else if (amount < 0.0f && temperature > minTemperature)
            temperature = temperature + amount > minTemperature ? temperature + amount : minTemperature;
    }
}

// Advances heat by one step in two passes. The first averages each triangle with its neighbours
// into a scratch value, so the result does not depend on triangle order; the second applies
// burning or cooling and gathers the minimum, maximum and average.
void Polygon::UpdateHeat()
{
    const int records = mTriangleHeat.count;
    if (records == 0)
    {
        mAverageTemperature = mMinTemperature = mMaxTemperature = 0.0f;
        return;
    }
    float sum = 0.0f;
    // Start values far outside the -1 to 1 band that Clamp1 keeps, so the first triangle replaces
    // both.
    mMinTemperature = 100.0f;
    mMaxTemperature = -100.0f;
    TriangleHeat* heat = mTriangleHeat.data;
    const int edged = records < mTriangleEdges.count ? records : mTriangleEdges.count;
    for (int i = 0; i < records; ++i)
    {
        float total = heat[i].mTemperature;
        int terms = 1;
        if (i < edged)
            for (int e : mTriangleEdges.data[i].mEdges)
            {
                if (e < 0 || e >= mDiagonals.count)
                    continue;
                const PolygonDiagonal& d = mDiagonals.data[e];
                // A diagonal knows the triangles on its two sides; this picks the one that is not
                // i.
                const int other = d.mT1 == i ? d.mT2 : d.mT1;
                if (other >= 0 && other < records && other != i)
                {
                    total += heat[other].mTemperature;
                    ++terms;
                }
            }
        // The triangle counts as one of the terms: 0.9 beside neighbours at 0.3 and 0.0 becomes
        // 1.2 / 3 = 0.4. With no neighbours it keeps its own value, and terms is never 0.
        heat[i].mTemperatureScratch = total / float(terms);
    }
    for (int i = 0; i < records; ++i)
    {
        TriangleHeat& h = heat[i];
        const float s = h.mTemperatureScratch;
        if (mAllowBurning)
        {
            h.mTemperature = s;
            // A burning triangle warms itself until it reaches 1 and does not drift towards zero.
            // Averaging with cold neighbours can still pull it under the stop threshold and put it
            // out.
            if (h.mBurning)
            {
                if (s < mBurnStopTemperature)
                    h.mBurning = 0;
                else if (s < 1.0f)
                    h.mTemperature = s + mBurningWarmUp;
            }
            else if (s > mBurnStartTemperature)
            {
                // Fire spreads this way: heat from burning neighbours lifts the average over the
                // start threshold without any call to AddTriangleHeat.
                h.mBurning = 1;
                mBurning = 1;
            }
            else
                h.mTemperature = TowardsZero(s, mTemperatureNormalizeSpeed);
        }
        else
            h.mTemperature = TowardsZero(s, mTemperatureNormalizeSpeed);
        sum += h.mTemperature;
        if (h.mTemperature < mMinTemperature)
            mMinTemperature = h.mTemperature;
        if (h.mTemperature > mMaxTemperature)
            mMaxTemperature = h.mTemperature;
    }
    mEdgeStripColoursValid = 0;
    mAverageTemperature = sum / float(records);
}

// Colours each point by the mean temperature of the triangles around it: reddish when hot, bluish
// when cold, with strength in the alpha. Points without heat records stay at 0, fully transparent.
void Polygon::ComputePointHeatColours()
{
    const int points = mPoints.count;
    mPointHeatColours.SetSize(points, mPointHeatColours.capacity > points ? mPointHeatColours.capacity : points);
    if (points > 0)
        std::memset(mPointHeatColours.data, 0, size_t(points) * sizeof(uint32_t));
    if (mTriangleHeat.count == 0)
        return;
    for (int i = 0; i < points; ++i)
    {
        float total = 0.0f;
        int count = 0;
        for (int node = mPointTriangles.GetHead(i); node >= 0; node = mPointTriangles.GetNext(node))
        {
            const int t = mPointTriangleOf.data[node];
            if (t >= 0 && t < mTriangleHeat.count)
            {
                total += mTriangleHeat.data[t].mTemperature;
                ++count;
            }
        }
        if (count == 0)
            continue;
        const float m = total / float(count);
        // Heat shows five times as strongly as cold. A mean of 0.1 already gives alpha 127 and 0.2
        // gives the full 255, while cold needs -0.5 for 127 and -1 for 255. A mean of exactly 0
        // takes the cold branch with alpha 0.
        if (m > 0.0f)
            mPointHeatColours.data[i] = Rgba(255, 120, 100, uint32_t(TruncateToInt((5.0f * m < 1.0f ? 5.0f * m : 1.0f) * 255.0f)));
        else
            mPointHeatColours.data[i] = Rgba(100, 120, 255, uint32_t(TruncateToInt((m > -1.0f ? m : -1.0f) * -255.0f)));
    }
}

}  // namespace SLV
