/*
 * Finds the body of water around a surface point by walking terrain outlines below its level, then
 * builds what is drawn. Larger y is deeper throughout. Create runs the steps in order:
 * TraceOutline fills mOutline, BuildSurfaceSections adds points along the level stretches, and the
 * shape and both meshes are made from the result. Sections hold indices into mOutline, so they fit
 * only the points as that step left them. A failed trace leaves the outline empty and Create stops
 * there.
 */
#include "world/Water.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "physics/grid/WorldGrid.h"
#include "render/TextureMan.h"
#include "world/TO.h"

namespace SLV {

namespace {

constexpr int32_t MaxTraceSteps = 10000;

// The nearest terrain crossing of a segment, ignoring one object's lines.
struct Cast
{
    VectorF mPoint;
    TerrainLine* mLine = nullptr;

    bool Run(WorldGrid& grid, const VectorF& from, const VectorF& to, TO* ignore)
    {
        // Cleared so that a miss doesn't keep the last line. A hit without a line counts as a
        // miss, because the trace reads the line after each hit.
        mLine = nullptr;
        return grid.FindNearestLineHit(from, to, &mPoint, nullptr, &mLine, nullptr, nullptr, nullptr, ignore, nullptr,
                                       false, nullptr) &&
               mLine;
    }
};

// True only when p equals one of the points exactly. The trace uses it to notice that it is back
// at a place it already took and would go round for ever.
bool InsidePolygon(const BasicArray<VectorF>& points, const VectorF& p)
{
    for (int32_t i = 0; i < points.count; ++i)
        if (points.data[i] == p)
            return true;
    return false;
}

// The owner's outline point k; false when the owner or the index is not valid.
bool OwnerPoint(const TO* owner, int32_t k, VectorF& out)
{
    if (!owner || k < 0 || k >= owner->mOutline.mPoints.count)
        return false;
    out = owner->mOutline.mPoints.data[k];
    return true;
}

}  // namespace

Water::Water()
{
    mOutline.SetSize(0, 1024);
}

Water::~Water()
{
    if (mTexture && gTextureMan)
        gTextureMan->ReleaseTexture(mTexture);
}

VectorF Water::ClampRight(const VectorF& p)
{
    // In practice the far end is x = 511.99 at the same height: from x = 100 the minimum picks
    // 511.99.
    return {std::min(p.mX + 1000000.0f, 511.99f), p.mY};
}

void Water::Create(const VectorF& surfacePoint, WorldGrid* grid)
{
    mGrid = grid;
    if (!grid)
        return;
    mSurfacePoint = surfacePoint;
    mOutline.count = 0;
    mSections.DeleteAll();
    TraceOutline(surfacePoint);
    if (mOutline.count == 0)
        return;
    BuildSurfaceSections();
    uint8_t error = 0;
    mShape.Create(mOutline, 0.62f, error, true);
    mShape.SetTextureMapping(VectorF(0.5f, 0.5f) - surfacePoint, {0.3f, 0.3f});
    BuildFillMesh();
    BuildOutlineMesh();
}

// Walks from p towards q, adding points. While owner is set, q is point k of its outline; with no
// owner the walk runs along the water surface. It ends when it comes back to the start, and any
// failure empties the outline.
void Water::TraceOutline(const VectorF& s)
{
    mOutline.count = 0;
    WorldGrid& grid = *mGrid;
    const float level = s.mY;
    Cast cast;
    bool complete = false;
    auto fail = [&] { mOutline.count = 0; };

    if (!cast.Run(grid, s, ClampRight(s), nullptr))
        return fail();
    mOutline.Add(s);
    const VectorF h = cast.mPoint;
    TerrainLine* firstLine = cast.mLine;
    // The way back from just before the shore must be free as well, or the surface point has no
    // open stretch to that shore.
    if (cast.Run(grid, VectorF(h.mX - 0.01f, h.mY), s, nullptr))
        return fail();
    VectorF p(h.mX, level);
    mOutline.Add(p);
    TO* owner = firstLine->mOwner;
    int32_t k = firstLine->mPointIndex;
    VectorF q;
    if (!OwnerPoint(owner, k, q) || q.mY < level)
        return fail();

    // Where the segment from p to x reaches the level, moved 0.01 to the right.
    auto toLevel = [&](const VectorF& x) {
        // For p = (10, 6), x = (14, 2) and level 5 the share is -1 / -4 = 0.25, so the result is
        // (11.01, 5). Equal heights would divide by zero, hence the checks before each call.
        return VectorF(p.mX + (level - p.mY) / (x.mY - p.mY) * (x.mX - p.mX) + 0.01f, level);
    };
    for (int32_t step = 0; step < MaxTraceSteps && !complete; ++step)
    {
        // The owner's own lines are ignored, since p lies on them and would hit at once.
        if (cast.Run(grid, p, q, owner))
        {
            const VectorF x = cast.mPoint;
            if (x.mY >= level)
            {
                const VectorF line = cast.mLine->mEnd - cast.mLine->mStart;
                const bool onLevel = p.mY == level && q.mY == level;
                // Steps off the line that was hit, at a right angle to it, so the next cast
                // doesn't start on it. The step is a hundredth of the line's length: 0.04 for a
                // line of 4.
                p = x + VectorF(line.mY, -line.mX) * 0.01f;
                // Set back to the exact level, because BuildSurfaceSections compares heights for
                // equality.
                if (onLevel)
                    p.mY = level;
                if (InsidePolygon(mOutline, p))
                    return fail();
                mOutline.Add(p);
                owner = cast.mLine->mOwner;
                k = cast.mLine->mPointIndex;
                if (!OwnerPoint(owner, k, q))
                    return fail();
            }
            else
            {
                if (x.mY == p.mY)
                    return fail();
                // The hit lies above the water, so the path is cut at the level and goes on along
                // the surface: to the start if it is left of it, otherwise on to the right.
                p = toLevel(x);
                mOutline.Add(p);
                owner = nullptr;
                q = p.mX < s.mX ? s : ClampRight(p);
            }
            continue;
        }
        if (q.mY >= level)
        {
            if (!owner)
            {
                // Reaching the start closes the outline. The other surface target is the far right
                // end, and reaching that means no shore holds the water.
                if (q == VectorF(s.mX, level))
                    complete = true;
                else
                    return fail();
                continue;
            }
            p = q;
            if (InsidePolygon(mOutline, p))
                return fail();
            mOutline.Add(p);
            const int32_t n = owner->mOutline.mPoints.count;
            // Outlines are followed towards lower indices, and 0 wraps to the last point.
            k = k > 0 ? k - 1 : n - 1;
            if (!OwnerPoint(owner, k, q))
                return fail();
        }
        else
        {
            if (q.mY == p.mY)
                return fail();
            p = toLevel(q);
            mOutline.Add(p);
            owner = nullptr;
            q = p.mX < s.mX ? s : ClampRight(p);
        }
    }
    if (mOutline.count <= 4)
        return fail();
    // The walk's last point takes the place of the surface point.
    mOutline.data[0] = mOutline.data[mOutline.count - 1];
    // With the doubled last point gone, the surface runs unbroken from point 0 to point 1.
    --mOutline.count;
}

void Water::BuildSurfaceSections()
{
    mSections.DeleteAll();
    const float level = mSurfacePoint.mY;
    for (int32_t j = 0; j + 1 < mOutline.count; ++j)
    {
        const VectorF a = mOutline.data[j];
        const VectorF b = mOutline.data[j + 1];
        // Exact comparison works because the trace stores the level itself in surface points.
        if (a.mY != level || b.mY != level)
            continue;
        // About 3.2 points per unit: a stretch of 2 units gives 6 new points and a section of 8
        // with both ends.
        const int32_t n = std::abs(int32_t((b.mX - a.mX) * 3.2258065f));
        // a and b are copies, so they stay good when an insertion moves the storage.
        for (int32_t i = 1; i <= n; ++i)
            InsertPoint(j + i, a + (b - a) * (float(i) / float(n + 1)));
        if (WaterSection* section = AddSection())
        {
            section->mPointCount = n + 2;
            section->mFirstPoint = j;
        }
        // Skips the new points, so that the loop goes on at b.
        j += n;
    }
}

void Water::BuildFillMesh()
{
    // Acquired on the first build and kept until the destructor releases it.
    if (!mTexture && gTextureMan)
        mTexture = gTextureMan->AcquireTexture(u"Water\\water1.png", nullptr);
    mFillMesh.SetFromPolygon(mShape, mTexture);
    const RectF& bounds = mFillMesh.mBounds;
    const float height = bounds.mP2.mY - bounds.mP1.mY;
    for (int32_t i = 0; i < mFillMesh.mColors.count; ++i)
    {
        // Runs from 0 at the top of the bounds to 1 at the bottom, blending from mColor to
        // mColor2. A flat mesh takes 0 rather than dividing by zero.
        const float t = height > 0.0f ? (mFillMesh.mVertices.data[i].mY - bounds.mP1.mY) / height : 0.0f;
        mFillMesh.mColors.data[i] = mColor.GetMorphedTo(mColor2, t);
    }
    MeshCells::Build(&mFillMesh.mRanges, 1000.0f, mFillMesh.mBounds, &mFillMesh.mVertices, &mFillMesh.mTriangles,
                     &mFillMesh.mTriangles);
}

// Lists each segment as two points with two colours: the closed outline in yellow, then the
// surface sections again in red.
void Water::BuildOutlineMesh()
{
    BasicArray<VectorF> points;
    BasicArray<ColorRGBA> colors;
    const ColorRGBA yellow(255, 255, 0, 255);
    const ColorRGBA red(255, 0, 0, 255);
    for (int32_t j = 0; j < mOutline.count; ++j)
    {
        points.Add(mOutline.data[j]);
        points.Add(mOutline.data[(j + 1) % mOutline.count]);
        colors.Add(yellow);
        colors.Add(yellow);
    }
    for (int32_t s = 0; s < mSections.count; ++s)
    {
        const WaterSection& section = *mSections.data[s];
        for (int32_t i = 0; i + 1 < section.mPointCount; ++i)
        {
            const int32_t a = section.mFirstPoint + i;
            // A section that reaches past the end of the outline is cut short here.
            if (a < 0 || a + 1 >= mOutline.count)
                break;
            points.Add(mOutline.data[a]);
            points.Add(mOutline.data[a + 1]);
            colors.Add(red);
            colors.Add(red);
        }
    }
    if (points.count > 0 && points.count == colors.count)
        mOutlineMesh.SetVertices(points, colors, PrimitiveLines);
}

WaterSection* Water::AddSection()
{
    return mSections.AddNew();
}

// Accepts an index equal to the count, which appends. On false the points are unchanged.
bool Water::InsertPoint(int32_t index, const VectorF& point)
{
    if (index < 0 || index > mOutline.count)
        return false;
    // Grows by at least 1, since the move below needs one free place behind the last point.
    if (mOutline.count >= mOutline.capacity &&
        !mOutline.SetSize(mOutline.count, mOutline.capacity + std::max(mOutline.growStep, 1)))
        return false;
    std::memmove(static_cast<void*>(mOutline.data + index + 1), mOutline.data + index,
                 size_t(mOutline.count - index) * sizeof(VectorF));
    mOutline.data[index] = point;
    ++mOutline.count;
    return true;
}

}  // namespace SLV
