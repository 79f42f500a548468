/*
 * Bakes the sun's shadows into one reused light map, a frame per step, and answers light, time and
 * discovery questions at a point. ComputeDayLightAnim brings the grid's terrain up to date, makes
 * the texture and raises mDayLightBaking. BakeDayLightStep then renders the next non-empty frame,
 * hands its pixels to the animation and calls FinishBake after the last one. Steps do nothing
 * until that flag is up, and finishing or cancelling lowers it. The point queries leave this state
 * alone and read the animation, the gravity fields, the world grid and the discovery map.
 */
#include "world/SceneDayLight.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/Pi.h"
#include "foundation/Strings.h"
#include "foundation/settings/UserConfig.h"
#include "physics/MO.h"
#include "physics/grid/GridWalker.h"
#include "physics/grid/WorldGrid.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/TextureMan.h"
#include "world/SceneEditMode.h"
#include "world/SceneFields.h"
#include "world/SceneGameLinks.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneSetUp.h"
#include "world/SceneStep.h"
#include "world/SceneTerrain.h"

namespace SLV {

namespace {

// Four cells to a world unit: the map's quad spans 1024 units.
constexpr int32_t MapSide = 4096;
constexpr int64_t MapBytes = int64_t(MapSide) * MapSide;
// The walk keeps inside the grid by this margin.
constexpr float Low = 0.1f;
constexpr float High = 1023.9f;
// Longer than the diagonal of the 1024-unit world (about 1448), so a ray from any start inside
// reaches the far border before it ends.
constexpr float SunDistance = 1600.0f;

float WrapToTwoPi(float a)
{
    // fmod keeps the sign of its input, so -Pi/2 stays negative and is lifted to 3Pi/2. A tiny
    // negative value can round up to TwoPi itself.
    a = std::fmod(a, TwoPi);
    if (a < 0.0f)
        a += TwoPi;
    return a;
}

// Where the segment from start along d leaves the walk's square; d itself when it stays inside.
VectorF ClipToSquare(const VectorF& start, const VectorF& d)
{
    // t is the share of d that fits, the smaller of both axes' limits. From x = 1000 with d.mX =
    // 1600 it is 23.9 / 1600, about 0.015. An axis without movement is skipped, which avoids
    // dividing by zero.
    float t = 1.0f;
    if (d.mX > 0.0f)
        t = std::min(t, (High - start.mX) / d.mX);
    else if (d.mX < 0.0f)
        t = std::min(t, (Low - start.mX) / d.mX);
    if (d.mY > 0.0f)
        t = std::min(t, (High - start.mY) / d.mY);
    else if (d.mY < 0.0f)
        t = std::min(t, (Low - start.mY) / d.mY);
    // A start already past the border it heads for gives a negative t; the ray then shrinks to its
    // start instead of running backwards.
    return start + d * std::max(t, 0.0f);
}

bool Inside(const VectorF& p) { return p.mX >= Low && p.mX <= High && p.mY >= Low && p.mY <= High; }

// Terrain lines in the cell, or an MO line set to stop ray light.
bool CellBlocksLight(const WorldGrid& grid, int32_t cell)
{
    if (grid.mTerrainLines.mCellHeads[cell] >= 0)
        return true;
    // The cell's entries form a linked list by index, and a negative index ends it.
    for (int32_t e = grid.mMOLines.mCellHeads[cell]; e >= 0; e = grid.mMOLines.mCellEntries.data[e].mNext)
    {
        const MO* mo = grid.mMOLineRefs[grid.mMOLines.mCellEntries.data[e].mLine].mMO;
        if (mo && mo->mStopsRayLight)
            return true;
    }
    return false;
}

// A frame's light at a fragment cell: 1 outside its map or for an entry that
// names no stored fragment, 0 for a frame without fragments or a dark one.
float SampleFrame(const DayLightAnimFrame* frame, const VectorI& cell, const VectorI& pixel, int32_t cellsX)
{
    if (!frame || frame->mFragments.count == 0)
        return 0.0f;
    const int32_t c = cell.mX + cellsX * cell.mY;
    if (c < 0 || c >= frame->mFragments.count)
        return 1.0f;
    // Fragments are stored row by row, and the entry is an index into the frame's meshes unless it
    // is negative.
    const int16_t entry = frame->mFragments.data[c];
    if (entry == FragmentDark)
        return 0.0f;
    if (entry < 0 || entry >= frame->mMeshes.count)
        return 1.0f;
    const Mesh* mesh = frame->mMeshes.data[entry];
    const int32_t fw = frame->mFragmentSize.mX;
    const int32_t fh = frame->mFragmentSize.mY;
    const int64_t index = int64_t(pixel.mY) * fw + pixel.mX;
    if (pixel.mX < 0 || pixel.mY < 0 || pixel.mX >= fw || pixel.mY >= fh)
        return 0.0f;
    // Uploaded fragments keep their bytes in their texture.
    const BasicArray<uint8_t>* bytes = &mesh->mPixels;
    if (mesh->mTexture && mesh->mTexture->mBytePixels.count > 0)
        bytes = &mesh->mTexture->mBytePixels;
    // Pixel bytes that are missing or too short read as dark rather than past the end.
    if (index >= bytes->count)
        return 0.0f;
    return float(bytes->data[index]) / 255.0f;
}

int32_t ColorValue(const ColorRGBA& color)
{
    // At most 255 * 255 = 65025, the divisor GetDayLightIntensityAtPoint uses.
    return int32_t(std::max({color.mRed, color.mGreen, color.mBlue})) * int32_t(color.mAlpha);
}

}  // namespace

SceneDayLight::~SceneDayLight()
{
    // The texture manager may already be gone at shutdown, and then there is nothing to release it
    // to.
    if (mDayLightRenderTexture && gTextureMan)
        gTextureMan->ReleaseTexture(mDayLightRenderTexture);
    mDayLightRenderTexture = nullptr;
}

SceneDayLight::SceneDayLight(SceneCore& core, SceneFields& fields, SceneTerrain& terrain, SceneSetUp& setUp)
    : mNames(NamesOf(core)),
      mStep(StepOf(core)),
      mMode(EditModeOf(core)),
      mLists(ListsOf(core)),
      mFields(fields),
      mTerrain(terrain),
      mSetUp(setUp)
{
}

void SceneDayLight::ComputeDayLightAnim()
{
    mDayLightBakeFlag = true;
    mDayLight.CompleteFrameLoads();
    // The bake's rays stop at the grid's terrain lines, so pending terrain changes must reach the
    // grid before the first frame is rendered.
    if (mMode.mTerrainRebuildPending || mMode.mTerrainChangedWhilePaused)
        mSetUp.RebuildWorldGridTerrain();
    // Made once and reused by later bakes. Both early returns come before mDayLightBaking is
    // raised, so a failure here starts no bake.
    if (!mDayLightRenderTexture)
    {
        if (!gTextureMan)
            return;
        Texture* texture = gTextureMan->CreateTexture(VectorI(MapSide, MapSide), true, true, 0);
        if (!texture)
            return;
        mDayLightRenderTexture = texture;
        mDayLightMesh.SetQuad(texture, RectF(0.0f, 0.0f, 1024.0f, 1024.0f), ColorRGBA(255, 255, 255, 255), false,
                                false);
    }
    mMode.mSceneChanged = true;
    mStep.mDayLightBaking = true;
    mDayLightBakeState[0] = mDayLightBakeState[1] = 0;
    mDayLightBakeFrames = 0;
    // Preset blurs, fresh frames, an empty data file with the header.
    mDayLight.StartBake();
    // Counted after StartBake, which sets up the frames. With none to render, the first step finds
    // no frame and finishes the bake.
    for (int32_t i = 0; i < mDayLight.mFrames.count; ++i)
        if (!mDayLight.mFrames.data[i]->mEmpty)
            ++mDayLightBakeFrames;
}

void SceneDayLight::BakeDayLightStep()
{
    if (!mStep.mDayLightBaking)
        return;
    DayLightAnim& anim = mDayLight;
    const int32_t n = anim.mFrames.count;
    int32_t j = -1;
    // mDayLightBakeState[0] counts non-empty frames only, while j indexes all of them. With the
    // middle one of three frames empty, a state of 1 gives j = 2.
    for (int32_t i = 0, seen = 0; i < n; ++i)
        if (!anim.mFrames.data[i]->mEmpty && seen++ == mDayLightBakeState[0])
        {
            j = i;
            break;
        }
    if (j < 0)
    {
        // The frames changed under the bake: nothing left to render.
        FinishBake();
        return;
    }
    Texture* texture = mDayLightRenderTexture;
    // Null unless the texture holds a byte for every cell, since rendering writes the whole map.
    // The frame is still passed on, so the bake moves forward either way.
    uint8_t* lightMap = texture && texture->mBytePixels.count >= MapBytes ? texture->mBytePixels.data : nullptr;
    if (lightMap)
    {
        // Frames share out a full turn starting at Pi/2, which is light along +y. With four
        // frames, j = 1 gives Pi, light along -x.
        RenderDayLightFrame(lightMap, float(j) / float(n) * TwoPi + Pi * 0.5f);
        // The pixels were written directly in memory, so the texture has to be marked as changed.
        texture->mGPUStale = 1;
        texture->mPixelsChanged = 1;
    }
    anim.BakeFrame(j, lightMap);
    mDayLightBakeState[1] = j + 1;
    if (++mDayLightBakeState[0] >= mDayLightBakeFrames)
        FinishBake();
}

void SceneDayLight::FinishBake()
{
    mDayLight.FinishBake();
    // Counts empty frames at the end as passed too, which the last step's j + 1 may not reach.
    mDayLightBakeState[1] = mDayLight.mFrames.count;
    // Lowered before the reset, so the reset runs with no bake in progress.
    mStep.mDayLightBaking = false;
    if (mGameLinks && mGameLinks->resetScene)
        mGameLinks->resetScene(mGameLinks->game);
    else
        mSetUp.Reset();
    // Bake mode serves one bake: it is switched off here and the result reported in mBakeDone. A
    // cancelled bake switches it off without reporting it done.
    if (gUserConfig && gUserConfig->mBakeMode)
    {
        gUserConfig->mBakeMode = false;
        gUserConfig->mBakeDone = true;
    }
}

void SceneDayLight::CancelDayLightBake()
{
    mStep.mDayLightBaking = false;
    // Frame loads read the data file on the pool: they finish first.
    mDayLight.DropBakedData();
    if (gUserConfig)
        gUserConfig->mBakeMode = false;
}

// Works in three passes: all cells lit, then the rectangle the terrain can shade set dark, then
// rays from the light's side painting cells lit until something blocks them. Cells no ray reaches
// stay in shadow.
void SceneDayLight::RenderDayLightFrame(uint8_t* lightMap, float angle)
{
    if (!lightMap)
        return;
    std::memset(lightMap, 255, size_t(MapBytes));
    const VectorF d(SunDistance * std::cos(angle), SunDistance * std::sin(angle));
    const RectF terrain = mTerrain.GetTerrainRect();
    // Rays start just before the terrain on the side the light comes from and
    // the dark rectangle reaches from there to the far edge of the world.
    auto range = [](float dir, float low, float high, float& from, float& to) {
        // For terrain from 200 to 600, a positive direction gives 199.9 to 1023.9 and any other
        // 0.1 to 600.1. The 0.05 inset below then keeps ray starts inside the walk's limits.
        float a = dir > 0.0f ? low - 0.1f : Low;
        float b = dir > 0.0f ? High : high + 0.1f;
        a = std::clamp(a, Low, High);
        b = std::clamp(b, Low, High);
        from = std::min(a, b) + 0.05f;
        to = std::max(a, b) - 0.05f;
    };
    float x0, x1, y0, y1;
    range(d.mX, terrain.mP1.mX, terrain.mP2.mX, x0, x1);
    range(d.mY, terrain.mP1.mY, terrain.mP2.mY, y0, y1);

    const VectorI c0 = PointToGridCellUnclamped(VectorF(x0, y0));
    const VectorI c1 = PointToGridCellUnclamped(VectorF(x1, y1));
    for (int32_t y = std::max(c0.mY, 0); y <= std::min(c1.mY, MapSide - 1); ++y)
    {
        const int32_t from = std::max(c0.mX, 0);
        const int32_t to = std::min(c1.mX, MapSide - 1);
        if (from <= to)
            std::memset(lightMap + int64_t(y) * MapSide + from, 0, size_t(to - from + 1));
    }

    const WorldGrid& grid = mLists.mWorldGrid;
    // Without a full set of cell heads for both kinds of line, no lookup is made and rays pass
    // unblocked.
    const bool lines = grid.mTerrainLines.mCellHeads.count >= MapBytes && grid.mMOLines.mCellHeads.count >= MapBytes;
    GridWalker walker;
    auto cast = [&](const VectorF& start) {
        const VectorF end = Inside(start) ? ClipToSquare(start, d) : start + d;
        GridWalker::Start(walker, start, end);
        if (walker.mStartCellX == GridOutside || walker.mEndCellX == GridOutside)
            return;
        do
        {
            if (walker.mCellX < 0 || walker.mCellY < 0 || walker.mCellX >= MapSide || walker.mCellY >= MapSide)
                return;
            const int32_t cell = walker.mCellX + walker.mCellY * MapSide;
            // Tested before painting, so the blocking cell itself stays dark. Rays only ever write
            // 255, so their order does not matter.
            if (lines && CellBlocksLight(grid, cell))
                return;
            lightMap[cell] = 255;
        } while (GridWalker::Step(walker));
    };
    // Rays start along the two edges the light enters through: the low edge when it travels up
    // that axis, else the high one. A step of 0.25 units is one cell, so the starts leave no cell
    // out between them.
    const float ys = d.mY > 0.0f ? y0 : y1;
    for (float x = x0; x <= x1; x += 0.25f)
        cast(VectorF(x, ys));
    const float xs = d.mX > 0.0f ? x0 : x1;
    for (float y = y0; y <= y1; y += 0.25f)
        cast(VectorF(xs, y));
}

float SceneDayLight::GetTimeShiftAtPoint(const VectorF& point) const
{
    if (!mFields.mRadialGravity)
        return 0.0f;
    const VectorF v = point - mFields.mGravityCenter;
    // The angle is measured clockwise from straight up: directly above the centre gives 0, right
    // of it 0.25, below it 0.5 and left of it 0.75.
    const float shift = WrapToTwoPi(Pi * 0.5f - std::atan2(v.mY, v.mX)) / TwoPi;
    // Rounding in the wrap can yield exactly 1, which is the same time as 0.
    return shift >= 1.0f ? 0.0f : shift;
}

float SceneDayLight::GetTimeAtPoint(const VectorF& point) const
{
    const DayLightAnim& anim = mDayLight;
    if (!mFields.mRadialGravity)
        return anim.GetDayFraction();
    const VectorF v = point - mFields.mGravityCenter;
    // The timer's value is an angle in radians, added before wrapping. At Pi, a point right of the
    // centre reads (Pi/2 + Pi) / TwoPi = 0.75.
    return WrapToTwoPi(Pi * 0.5f - std::atan2(v.mY, v.mX) + anim.mDayTimer.mTime) / TwoPi;
}

float SceneDayLight::GetDayLightIntensityAtPoint(const VectorF& point) const
{
    if (!mFields.mLightHeatingOrCoolingON)
        return 0.0f;
    const DayLightAnim& anim = mDayLight;
    const float fx = point.mX * anim.mFragmentsPerUnit.mX;
    const float fy = point.mY * anim.mFragmentsPerUnit.mY;
    // Written as a negated test so that a NaN coordinate also counts as outside, before the casts
    // to int below.
    if (!(fx >= 0.0f && fy >= 0.0f && fx < float(anim.mFragmentsCount.mX) && fy < float(anim.mFragmentsCount.mY)))
        return 1.0f;
    const VectorI cell{int32_t(fx), int32_t(fy)};
    const int32_t n = anim.mFrames.count;
    if (n <= 0)
        return 0.0f;
    // The point's pixel inside the fragment: fragments start every 63 pixels.
    const int32_t step = anim.mFragmentSize.mX - 1;
    // At four pixels a unit, x = 20 is pixel 80; in cell 1 that is 80 - 63 = 17 within the
    // fragment.
    const VectorI pixel(int32_t(point.mX * 4.0f) - step * cell.mX, int32_t(point.mY * 4.0f) - step * cell.mY);
    const float shift = GetTimeShiftAtPoint(point);
    const int32_t current = std::clamp(anim.mCurrentFrameIndex, 0, n - 1);
    // The last frame is followed by the first, as the day repeats.
    const int32_t next = current + 1 < n ? current + 1 : 0;
    const float currentShare = float(ColorValue(anim.GetCurrentFrameColor(shift))) *
                               SampleFrame(anim.mFrames.data[current], cell, pixel, anim.mFragmentsCount.mX);
    const float nextShare = float(ColorValue(anim.GetNextFrameColor(shift))) *
                            SampleFrame(anim.mFrames.data[next], cell, pixel, anim.mFragmentsCount.mX);
    // Dividing by 255 * 255 turns a white, opaque colour over a fully lit pixel into 1.
    return (currentShare + nextShare) / 65025.0f;
}

bool SceneDayLight::IsDiscovered(const VectorF& point) const
{
    const WorldGrid& grid = mLists.mWorldGrid;
    const VectorI cell = PointToGridCellUnclamped(point);
    // Beyond the grid there is nothing to discover: it counts as discovered.
    if (cell.mX == GridOutside || cell.mX < 0 || cell.mY < 0 || cell.mX >= grid.mCellsX || cell.mY >= grid.mCellsY)
        return true;
    // Lights paint what they discover white into the map, so a point is
    // discovered where the map is bright; without a map nothing is.
    if (!gRenderer || !gRenderer->Records().FindRenderTexture(mDiscoveryMapFile))
        return false;
    // Starts white, so a read that leaves it untouched counts as discovered.
    uint32_t pixel = 0xFFFFFFFFu;
    gRenderer->Records().ReadRenderTexturePixel(
        pixel, mDiscoveryMapFile,
        VectorF(float(cell.mX) / float(grid.mCellsX), float(cell.mY) / float(grid.mCellsY)));
    return (pixel & 0xFFu) >= 128u;
}

std::u16string SceneDayLight::GetDiscoveryBaseName() const
{
    return mNames.mFilePath + u"\\" + StringToWString(mNames.mName) + u".png";
}

}  // namespace SLV
