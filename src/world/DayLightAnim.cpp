/*
 * Keeps a day as a ring of light maps cut into cells, and loads them in the background around the
 * current time. A bake calls StartBake, BakeFrame with rising indexes, then FinishBake, which
 * fills mDataFile. Load notes only where each frame lies; SetTime and Update then choose the
 * current frame, UpdateResidentFrames requests loads, tasks fill the back arrays and FinishLoad
 * swaps them in. A frame's mState is 0 when resident, 1 when it can be loaded and 2 while loading.
 * Tasks use this object, its frames and mDataFile, so CompleteFrameLoads precedes replacing or
 * destroying them.
 */
#include "world/DayLightAnim.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <new>

#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/ThreadPool.h"
#include "render/Texture.h"
#include "render/TextureMan.h"

namespace SLV {

namespace {

// Written as the first byte. From version 2 on the magic number follows it; lower versions go
// straight on to the counts.
constexpr uint8_t DataVersion = 2;
constexpr uint32_t DataMagic = 0x1F7E3B90;
constexpr int32_t MaxFrames = 2000;
constexpr int32_t MaxBlur = 100;
constexpr int32_t FragmentStep = 63;  // neighbours share one row or column
// Four pixels to a world unit, so a cell spans 63 * 0.25 = 15.75 units and cell (1, 0) runs from
// 15.75 to 31.5.
constexpr float PixelSize = 0.25f;

// The world rectangle of fragment cell (i, j).
RectF CellRect(int32_t i, int32_t j)
{
    return {float(FragmentStep * i) * PixelSize, float(FragmentStep * j) * PixelSize,
            float(FragmentStep * i + FragmentStep) * PixelSize, float(FragmentStep * j + FragmentStep) * PixelSize};
}

// One blur pass over the pixel rectangle: each pixel the average of its eight
// neighbours in from, a pixel of 255 staying 255.
void BlurRows(const uint8_t* from, uint8_t* to, int32_t width, int32_t y, int32_t x0, int32_t x1)
{
    // Reads one pixel beyond the range on each side, so y must lie within 1..height - 2 and x
    // within 1..width - 2.
    const uint8_t* above = from + int64_t(y - 1) * width;
    const uint8_t* row = from + int64_t(y) * width;
    const uint8_t* below = from + int64_t(y + 1) * width;
    uint8_t* out = to + int64_t(y) * width;
    for (int32_t x = x0; x <= x1; ++x)
    {
        if (row[x] == 255)
        {
            out[x] = 255;
            continue;
        }
        // The pixel itself is left out. Eight neighbours add up to at most 2040, and 2040 >> 3 is
        // 255, so the byte cannot overflow; three lit and five dark ones give 765 >> 3 = 95.
        const int32_t sum = above[x - 1] + above[x] + above[x + 1] + row[x - 1] + row[x + 1] + below[x - 1] +
                            below[x] + below[x + 1];
        out[x] = uint8_t(sum >> 3);
    }
}

void DoubleAll(uint8_t* map, int64_t n)
{
    // Worked out in int and capped: 95 becomes 190, and 130 becomes 255 instead of wrapping round
    // to 4.
    for (int64_t i = 0; i < n; ++i)
        map[i] = uint8_t(std::min(2 * int32_t(map[i]), 255));
}

void AddKey(BasicArray<DayColorKey>& keys, float position, ColorRGBA color)
{
    keys.Add(DayColorKey{position, color});
}

}  // namespace

// Frames.

void DayLightAnimFrame::CreateFromLightMap(uint8_t* lightMap, int32_t blur, std::atomic<int32_t>& dirtyCount,
                                           bool onWorker)
{
    // A worker fills the back arrays only, so the front ones can be read undisturbed until
    // FinishLoad swaps them.
    BasicArray<int16_t>& cells = onWorker ? mBackFragments : mFragments;
    const int32_t nx = mFragmentsCount.mX;
    const int32_t ny = mFragmentsCount.mY;
    const int32_t width = mMapSize.mX;
    const int32_t height = mMapSize.mY;
    cells.SetSize(nx * ny, nx * ny);
    std::fill(cells.data, cells.data + cells.count, int16_t(FragmentDark));
    if (onWorker)
        mBackEmpty = false;
    else
        mEmpty = false;
    for (int32_t j = 0; j < ny; ++j)
        for (int32_t i = 0; i < nx; ++i)
        {
            const int32_t x0 = FragmentStep * i;
            const int32_t y0 = FragmentStep * j;
            // The end pixel is included, so a full cell covers 64 x 64 pixels and shares its last
            // column and row with the next cells; at the far edges of the map it is cut short.
            const int32_t x1 = std::min(x0 + FragmentStep, width - 1);
            const int32_t y1 = std::min(y0 + FragmentStep, height - 1);
            bool allLit = true;
            bool allDark = true;
            for (int32_t y = y0; y <= y1 && (allLit || allDark); ++y)
            {
                const uint8_t* row = lightMap + int64_t(y) * width;
                for (int32_t x = x0; x <= x1; ++x)
                {
                    allLit = allLit && row[x] == 255;
                    allDark = allDark && row[x] == 0;
                }
            }
            int16_t& cell = cells.data[i + nx * j];
            // Only partly lit cells need pixels of their own and are counted. Fully lit ones share
            // a white quad, and dark ones have no mesh.
            if (allLit)
                cell = FragmentLit;
            else if (!allDark)
            {
                cell = FragmentMixed;
                ++dirtyCount;
            }
        }
    // Saved maps were blurred during the bake, so LoadFrameTask passes 0 and ends here.
    if (blur <= 0)
        return;

    // Dark cells beside marked ones are blurred too; the scan order lets the mark spread.
    for (int32_t j = 0; j < ny; ++j)
        for (int32_t i = 0; i < nx; ++i)
        {
            // Cells marked earlier in this scan count as neighbours. With only (2, 2) mixed, (1,
            // 1) is marked first, then (2, 1), (3, 1) and so on to the end of the row, while (0,
            // 1) was visited too early and stays dark.
            int16_t& cell = cells.data[i + nx * j];
            if (cell != FragmentDark)
                continue;
            bool marked = false;
            for (int32_t dj = -1; dj <= 1 && !marked; ++dj)
                for (int32_t di = -1; di <= 1 && !marked; ++di)
                {
                    const int32_t a = i + di;
                    const int32_t b = j + dj;
                    if ((di || dj) && a >= 0 && a < nx && b >= 0 && b < ny && cells.data[a + nx * b] < FragmentDark)
                        marked = true;
                }
            if (marked)
                cell = FragmentBlurred;
        }

    const int64_t pixels = int64_t(width) * height;
    uint8_t* temp = new (std::nothrow) uint8_t[size_t(pixels)];
    if (!temp)
    {
        SLVLogger::Error("SLV Out Of Memory! (DayLightAnimFrame::CreateFromLightMap)");
        return;
    }
    // Both buffers have to start equal: a pass writes covered pixels only, so the border and the
    // uncovered stretches would otherwise differ after each swap.
    std::memcpy(temp, lightMap, size_t(pixels));
    // Each marked cell blurs the 256 x 256 square from its first pixel; the
    // squares overlap, so every row is blurred once over the union of its spans.
    constexpr int32_t Square = 256;
    std::vector<uint8_t> rowCover(size_t(width), 0);
    const int32_t passes = 2 * std::min(blur, MaxBlur);
    uint8_t* from = lightMap;
    uint8_t* to = temp;
    for (int32_t pass = 0; pass < passes; ++pass)
    {
        for (int32_t y = 1; y <= height - 2; ++y)
        {
            std::fill(rowCover.begin(), rowCover.end(), uint8_t(0));
            bool any = false;
            const int32_t jLast = std::min(ny - 1, y / FragmentStep);
            // Starts at the first cell row whose square still reaches y, rounded up. For y = 300
            // that is (300 - 256 + 1 + 62) / 63 = 1, covering 63..318, while row 0 ends at 255;
            // the last is 300 / 63 = 4, which begins at 252.
            for (int32_t j = std::max(0, (y - Square + 1 + FragmentStep - 1) / FragmentStep); j <= jLast; ++j)
                for (int32_t i = 0; i < nx; ++i)
                {
                    const int16_t cell = cells.data[i + nx * j];
                    if (cell != FragmentBlurred && cell != FragmentMixed)
                        continue;
                    // Clipped to 1..width - 2, the range BlurRows can handle.
                    const int32_t x0 = std::max(1, FragmentStep * i);
                    const int32_t x1 = std::min(width - 2, FragmentStep * i + Square - 1);
                    if (x0 <= x1)
                    {
                        std::fill(rowCover.begin() + x0, rowCover.begin() + x1 + 1, uint8_t(1));
                        any = true;
                    }
                }
            if (!any)
                continue;
            // Splits the cover into unbroken runs, so overlapping squares cost one call and the
            // pixels between runs keep their values.
            for (int32_t x = 1; x <= width - 2;)
            {
                if (!rowCover[size_t(x)])
                {
                    ++x;
                    continue;
                }
                int32_t end = x;
                while (end + 1 <= width - 2 && rowCover[size_t(end + 1)])
                    ++end;
                BlurRows(from, to, width, y, x, end);
                x = end + 1;
            }
        }
        std::swap(from, to);
    }
    // An even number of passes ends in the map.
    DoubleAll(lightMap, pixels);
    delete[] temp;
    for (int32_t j = 0; j < ny; ++j)
        for (int32_t i = 0; i < nx; ++i)
        {
            // The blurred mark only meant that light might arrive. Now the pixels decide: any
            // value above 0, the shared edge included, makes the cell mixed, otherwise it is dark
            // again and gets no mesh. Lit cells need no second look, since 255 survives both the
            // blur and the doubling.
            int16_t& cell = cells.data[i + nx * j];
            if (cell != FragmentBlurred)
                continue;
            bool lit = false;
            const int32_t x0 = FragmentStep * i;
            const int32_t y0 = FragmentStep * j;
            for (int32_t y = y0; y <= std::min(y0 + FragmentStep, height - 1) && !lit; ++y)
                for (int32_t x = x0; x <= std::min(x0 + FragmentStep, width - 1) && !lit; ++x)
                    lit = lightMap[int64_t(y) * width + x] != 0;
            cell = lit ? FragmentMixed : FragmentDark;
        }
}

void DayLightAnimFrame::BuildFragmentMeshes(const uint8_t* lightMap, std::atomic<int32_t>& sizeCount, bool onWorker)
{
    // Needs the marks CreateFromLightMap left in the same set of arrays, and the map as it is
    // after the blur. New meshes are appended to those already in the set.
    BasicArray<int16_t>& cells = onWorker ? mBackFragments : mFragments;
    DefaultMan<Mesh>& meshes = onWorker ? mBackMeshes : mMeshes;
    const int32_t nx = mFragmentsCount.mX;
    const int32_t fw = mFragmentSize.mX;
    const int32_t fh = mFragmentSize.mY;
    // Half a texel, about 0.0078 for a width of 64. Moving the corners in by this much puts them
    // on texel centres, so filtering does not reach past the fragment's border.
    const float inset = 0.5f / float(fw);
    for (int32_t c = 0; c < cells.count; ++c)
    {
        if (cells.data[c] != FragmentMixed)
            continue;
        Mesh* mesh = meshes.AddNew();
        if (!mesh)
            return;
        sizeCount += fw * fh;
        const int32_t i = c % nx;
        const int32_t j = c / nx;
        // The quad has no texture yet. Its pixels stay in the mesh until UploadFragmentMeshes,
        // which keeps texture work out of the load tasks.
        mesh->SetQuad(nullptr, CellRect(i, j), OpaqueWhite, false, false);
        for (int32_t k = 0; k < mesh->mUVs.count; ++k)
        {
            VectorF& uv = mesh->mUVs.data[k];
            uv.mX = uv.mX < 0.5f ? inset : 1.0f - inset;
            uv.mY = uv.mY < 0.5f ? inset : 1.0f - inset;
        }
        mesh->mPixels.SetSize(fw * fh, fw * fh);
        // Cleared first, because a cell at the map's far edge may copy fewer rows and columns than
        // a fragment holds.
        std::memset(mesh->mPixels.data, 0, size_t(fw * fh));
        const int32_t x0 = FragmentStep * i;
        const int32_t y0 = FragmentStep * j;
        const int32_t columns = std::min(fw, mMapSize.mX - x0);
        for (int32_t r = 0; r < fh && y0 + r < mMapSize.mY; ++r)
            std::memcpy(mesh->mPixels.data + r * fw, lightMap + int64_t(y0 + r) * mMapSize.mX + x0, size_t(columns));
        // The mark becomes the index of the new mesh, 0 or above; GetFragmentMesh tells indexes
        // from the other marks by their sign.
        cells.data[c] = int16_t(meshes.count - 1);
    }
}

void DayLightAnimFrame::UploadFragmentMeshes()
{
    for (int32_t m = 0; m < mMeshes.count; ++m)
        mMeshes.data[m]->HandPixelsToTexture(mFragmentSize);
}

void DayLightAnimFrame::FinishLoad()
{
    // Swapping hands the arrays over without a copy, and the former front contents are freed from
    // the back. A task that returned early left the back arrays empty, so the frame becomes
    // resident with nothing to draw; once it leaves the window it is unloaded and can be requested
    // again.
    mFragments.Swap(mBackFragments);
    std::swap(mMeshes.data, mBackMeshes.data);
    std::swap(mMeshes.count, mBackMeshes.count);
    std::swap(mMeshes.capacity, mBackMeshes.capacity);
    mBackFragments.SetSize(0, 0);
    mBackMeshes.DeleteAll();
    mEmpty = mBackEmpty;
    UploadFragmentMeshes();
    mState = 0;
}

void DayLightAnimFrame::Unload()
{
    // Offset and size of the record are kept, so state 1 lets the frame be loaded again later.
    mMeshes.DeleteAll();
    mFragments.SetSize(0, 0);
    mState = 1;
}

// The animation.

DayLightAnim::DayLightAnim()
{
    // The time is an angle: a day is one full turn, after which the timer starts over.
    mDayTimer.mTimeLimit = 2.0f * std::numbers::pi_v<float>;
    mDayTimer.mHasLimit = true;
    mDayTimer.mLooping = true;
    mPendingLoads.reserve(16);
}

DayLightAnim::~DayLightAnim()
{
    // Load tasks work on this object's members, so they have to end before those are destroyed.
    CompleteFrameLoads();
    if (gTextureMan && mSurfaceAmbientTexture)
        gTextureMan->ReleaseTexture(mSurfaceAmbientTexture);
}

void DayLightAnim::Init()
{
    BuildWhiteFragmentMeshes();
    SetDefaultColors();
}

void DayLightAnim::SetDefaultColors()
{
    // Key positions are fractions of a day and must rise within each list, as GetGradientColor
    // searches them in order. The stretch from the last key to the first passes midnight: the
    // light colour is black at 0.75 and at 0.25, and so also between them.
    for (BasicArray<DayColorKey>* keys :
         {&mExtraColors, &mLayerTintColorsAlpha, &mLayerTintColors, &mLightColors, &mSurfaceAmbientColors})
        keys->SetSize(0, keys->capacity);
    const ColorRGBA clear(255, 255, 255, 0);
    const ColorRGBA black(0, 0, 0, 255);
    AddKey(mExtraColors, 0.25f, OpaqueWhite);
    AddKey(mExtraColors, 0.3f, OpaqueWhite);
    AddKey(mExtraColors, 0.4f, OpaqueWhite);
    // Alpha drops within a hundredth of the day here but returns slowly, between 0.6 and 0.7.
    AddKey(mExtraColors, 0.41f, clear);
    AddKey(mExtraColors, 0.6f, clear);
    AddKey(mExtraColors, 0.7f, OpaqueWhite);
    AddKey(mExtraColors, 0.75f, OpaqueWhite);
    AddKey(mLayerTintColorsAlpha, 0.25f, ColorRGBA(0, 0, 0, 0));
    AddKey(mLayerTintColorsAlpha, 0.3f, ColorRGBA(130, 20, 0, 80));
    AddKey(mLayerTintColorsAlpha, 0.4f, OpaqueWhite);
    AddKey(mLayerTintColorsAlpha, 0.6f, OpaqueWhite);
    AddKey(mLayerTintColorsAlpha, 0.7f, ColorRGBA(100, 20, 10, 155));
    AddKey(mLayerTintColorsAlpha, 0.75f, ColorRGBA(0, 0, 0, 0));
    AddKey(mLayerTintColors, 0.25f, black);
    AddKey(mLayerTintColors, 0.3f, ColorRGBA(40, 10, 0, 255));
    AddKey(mLayerTintColors, 0.4f, OpaqueWhite);
    AddKey(mLayerTintColors, 0.6f, OpaqueWhite);
    AddKey(mLayerTintColors, 0.7f, ColorRGBA(30, 10, 10, 255));
    AddKey(mLayerTintColors, 0.75f, black);
    AddKey(mLightColors, 0.25f, black);
    AddKey(mLightColors, 0.3f, ColorRGBA(130, 20, 0, 255));
    AddKey(mLightColors, 0.4f, OpaqueWhite);
    AddKey(mLightColors, 0.6f, OpaqueWhite);
    AddKey(mLightColors, 0.7f, ColorRGBA(100, 20, 10, 255));
    AddKey(mLightColors, 0.75f, black);
    AddKey(mSurfaceAmbientColors, 0.0f, ColorRGBA(60, 60, 60, 255));
    AddKey(mSurfaceAmbientColors, 0.5f, ColorRGBA(60, 60, 60, 255));
}

namespace {

void SetKeyColor(BasicArray<DayColorKey>& keys, int32_t index, const ColorRGBA& color, float position)
{
    // Each key added on the way to index gets the same position and colour. A key that exists
    // keeps its position, and the alpha of the one set becomes 255.
    while (keys.count <= index)
        keys.Add(DayColorKey{position, color});
    keys.data[index].mColor = ColorRGBA(color.mRed, color.mGreen, color.mBlue, 255);
}

ColorRGBA KeyColor(const BasicArray<DayColorKey>& keys, int32_t index)
{
    return index < keys.count ? keys.data[index].mColor : ColorRGBA(60, 60, 60, 255);
}

}  // namespace

void DayLightAnim::EnsureSurfaceAmbientKeys()
{
    // Night at 0 and day at 0.5, grey until set.
    if (mSurfaceAmbientColors.count == 0)
    {
        mSurfaceAmbientColors.Add(DayColorKey{0.0f, ColorRGBA(60, 60, 60, 255)});
        mSurfaceAmbientColors.Add(DayColorKey{0.5f, ColorRGBA(60, 60, 60, 255)});
    }
}

void DayLightAnim::SetSurfaceAmbientColorNight(const ColorRGBA& color)
{
    EnsureSurfaceAmbientKeys();
    SetKeyColor(mSurfaceAmbientColors, 0, color, 0.0f);
}

void DayLightAnim::SetSurfaceAmbientColorDay(const ColorRGBA& color)
{
    // Without this, an empty list would receive two keys at 0.5 and none for the night.
    EnsureSurfaceAmbientKeys();
    SetKeyColor(mSurfaceAmbientColors, 1, color, 0.5f);
}

ColorRGBA DayLightAnim::GetSurfaceAmbientColorNight()
{
    // Not a plain read: on an empty list it creates the grey keys, after which
    // GetSurfaceAmbientColor returns grey instead of white.
    EnsureSurfaceAmbientKeys();
    return KeyColor(mSurfaceAmbientColors, 0);
}

ColorRGBA DayLightAnim::GetSurfaceAmbientColorDay()
{
    EnsureSurfaceAmbientKeys();
    return KeyColor(mSurfaceAmbientColors, 1);
}

void DayLightAnim::DropBakedData()
{
    // A task may be reading mDataFile. Once that is empty, LoadFrameTask takes its records from
    // the scene file.
    CompleteFrameLoads();
    mDataFile.Clear();
}

void DayLightAnim::BuildWhiteFragmentMeshes()
{
    mWhiteFragmentMeshes.DeleteAll();
    mWhiteBatchCurrent.SetTextureByName("Lights\\frag_white.png");
    mWhiteBatchNext.SetTextureByName("Lights\\frag_white.png");
    Texture* texture = mWhiteBatchCurrent.mTexture;
    if (!texture)
        return;
    // The quads are stored row by row, in the order of the cell marks, so GetFragmentMesh uses one
    // index for both. Without the texture the list stays empty and lit cells yield no mesh.
    for (int32_t j = 0; j < mFragmentsCount.mY; ++j)
        for (int32_t i = 0; i < mFragmentsCount.mX; ++i)
            if (Mesh* mesh = mWhiteFragmentMeshes.AddNew())
                mesh->SetQuad(texture, CellRect(i, j), OpaqueWhite, false, false);
}

void DayLightAnim::SetFramesCount(int32_t count)
{
    // Tasks reach into mFrames by index, so none may be running when the frames are deleted below.
    CompleteFrameLoads();
    mFramesCount = std::max(count, 2);
    // Index only, as the full update would choose, and perhaps load, frames from the list about to
    // be deleted.
    UpdateCurrentFrame(true);
    mCurrentFrame = mNextFrame = nullptr;
    mFrames.DeleteAll();
    for (int32_t i = 0; i < mFramesCount; ++i)
        mFrames.AddNew();
    // Held only once a bake or a load puts light into it: most scenes never do.
    mSurfaceAmbientMap.Free();
}

// The presets are held to the limits Load checks, so a bake made with them is accepted when read
// back. StartBake copies them; changing one does not touch the baked frames.
void DayLightAnim::SetPresetFramesCount(int32_t count) { mPresetFramesCount = std::clamp(count, 2, MaxFrames); }

void DayLightAnim::SetPresetBlur(int32_t blur) { mPresetBlur = std::clamp(blur, 0, MaxBlur); }

void DayLightAnim::SetPresetSurfaceAmbientBlur(int32_t blur)
{
    mPresetSurfaceAmbientBlur = std::clamp(blur, 0, MaxBlur);
}

bool DayLightAnim::HoldSurfaceAmbientMap()
{
    const int64_t pixels = int64_t(mMapSize.mX) * mMapSize.mY;
    // A map of the right size keeps its contents, which lets BakeFrame gather light over many
    // calls; only a new one starts dark. On failure nothing is held, and
    // UpdateSurfaceAmbientTexture shows that as dark.
    if (mSurfaceAmbientMap.count == pixels)
        return true;
    if (pixels <= 0 || !mSurfaceAmbientMap.SetSize(int(pixels), int(pixels)))
    {
        mSurfaceAmbientMap.Free();
        return false;
    }
    std::memset(mSurfaceAmbientMap.data, 0, size_t(pixels));
    return true;
}

float DayLightAnim::GetDayFraction() const
{
    if (mDayTimer.mTimeLimit <= 0.0f)
        return 0.0f;
    // The result can be exactly 1, which UpdateCurrentFrame folds back to frame 0.
    if (mDayTimer.mTime >= mDayTimer.mTimeLimit)
        return 1.0f;
    return mDayTimer.mTime / mDayTimer.mTimeLimit;
}

void DayLightAnim::SetTime(float angle)
{
    // A scene file may hold any bits here; a day that cannot be placed starts at dawn.
    if (!std::isfinite(angle))
        angle = 0.0f;
    // Brings the angle within one turn, so 7 becomes about 0.717. fmod keeps the sign, and a
    // negative time would count as frame 0 in UpdateCurrentFrame.
    mDayTimer.mTime = mDayTimer.mTimeLimit != 0.0f ? std::fmod(angle, mDayTimer.mTimeLimit) : 0.0f;
    PollFrameLoads();
    mDayTimer.Update(0.0f);
    UpdateCurrentFrame(false);
}

void DayLightAnim::Update(float dt)
{
    // Finished loads are taken in first, so the frames chosen below may already be resident and
    // need no waiting.
    PollFrameLoads();
    mDayTimer.Update(dt * mSpeed);
    UpdateCurrentFrame(false);
}

void DayLightAnim::UpdateCurrentFrame(bool indexOnly)
{
    const float f = GetDayFraction();
    // 24 frames at a fraction of 0.26 give int(6.24) = 6. At a fraction of 1 the result is 24, one
    // past the end, and the remainder makes it 0.
    mCurrentFrameIndex = std::max(0, int32_t(float(mFramesCount) * f));
    if (mCurrentFrameIndex >= mFramesCount)
        mCurrentFrameIndex %= std::max(mFramesCount, 1);
    if (indexOnly)
        return;
    // The order matters: GetCurrentFrame makes both the current and the next frame resident, while
    // GetNextFrame only looks its frame up.
    mCurrentFrame = GetCurrentFrame();
    mNextFrame = GetNextFrame();
}

DayLightAnimFrame* DayLightAnim::GetCurrentFrame()
{
    if (mFrames.count == 0)
        return nullptr;
    if (mFrames.count == 1)
    {
        UpdateResidentFrames(0, 0);
        return mFrames.data[0];
    }
    int32_t index = mCurrentFrameIndex;
    if (index < 0 || index >= mFrames.count)
        index = 0;
    // This getter loads and unloads frames and may wait for a load. Three frames on either side
    // are requested ahead, so that they can arrive before the time reaches them.
    UpdateResidentFrames(index, 3);
    return mFrames.data[index];
}

DayLightAnimFrame* DayLightAnim::GetNextFrame()
{
    if (mFrames.count == 0)
        return nullptr;
    const int32_t next = mCurrentFrameIndex + 1 < mFrames.count ? mCurrentFrameIndex + 1 : 0;
    return mFrames.data[next];
}

ColorRGBA DayLightAnim::GetGradientColor(const BasicArray<DayColorKey>& keys, float fraction, float offset)
{
    if (keys.count == 0)
        return OpaqueWhite;
    if (keys.count == 1)
        return keys.data[0].mColor;
    float b = fraction;
    if (offset != 0.0f)
    {
        // The offset shifts the time for this look-up only. fmod may return a negative value, so
        // -0.1 is brought round to 0.9.
        b = std::fmod(b + offset, 1.0f);
        if (b < 0.0f)
            b += 1.0f;
    }
    // c stops at the first key past b, so p is the last key at or before it and q the one after.
    // If b lies before the first key, p is the last key of the list. Light colours at 0.35 lie
    // between the keys at 0.3 and 0.4, with t = 0.5.
    int32_t c = 0;
    while (c < keys.count && keys.data[c].mPosition <= b)
        ++c;
    const int32_t p = c == 0 ? keys.count - 1 : c - 1;
    const int32_t q = p + 1 < keys.count ? p + 1 : 0;
    const float pp = keys.data[p].mPosition;
    const float pq = keys.data[q].mPosition;
    float t;
    if (q > p)
        t = (b - pp) / (pq - pp);
    else
    {
        // The stretch across midnight is 1 - pp + pq long. For keys at 0.75 and 0.25, b = 0.9
        // gives 0.15 / 0.5 = 0.3, and b = 0.1 gives (-0.65 + 1) / 0.5 = 0.7.
        float along = b - pp;
        if (b < pp)
            along += 1.0f;
        t = along / (1.0f - pp + pq);
    }
    return keys.data[p].mColor.GetMorphedTo(keys.data[q].mColor, t);
}

ColorRGBA DayLightAnim::GetCurrentFrameColor(float offset) const
{
    ColorRGBA color = GetGradientColor(mLightColors, GetDayFraction(), offset);
    // Alpha is replaced by the frame's share in the blend. 24 frames at 0.26 stand at 6.24, so the
    // current frame gets 0.76 * 255, cut to 193, and GetNextFrameColor gives the next one 61.
    const float x = float(mFramesCount) * GetDayFraction();
    color.mAlpha = uint8_t((1.0f - (x - std::floor(x))) * 255.0f);
    return color;
}

ColorRGBA DayLightAnim::GetNextFrameColor(float offset) const
{
    ColorRGBA color = GetGradientColor(mLightColors, GetDayFraction(), offset);
    const float x = float(mFramesCount) * GetDayFraction();
    color.mAlpha = uint8_t((x - std::floor(x)) * 255.0f);
    return color;
}

ColorRGBA DayLightAnim::GetSurfaceAmbientColor(float offset) const
{
    return GetGradientColor(mSurfaceAmbientColors, GetDayFraction(), offset);
}

ColorRGBA DayLightAnim::GetLayerTintColor(float offset) const
{
    return GetGradientColor(mLayerTintColors, GetDayFraction(), offset);
}

ColorRGBA DayLightAnim::GetLayerTintColorAlpha(float offset) const
{
    return GetGradientColor(mLayerTintColorsAlpha, GetDayFraction(), offset);
}

RectI DayLightAnim::GetFragmentRange(const RectF& world) const
{
    auto cell = [&](float v, float perUnit, int32_t count) {
        const float scaled = v * perUnit;
        // Negative values and NaN fail this test and go to cell 0, and the cap at 1e6 keeps the
        // conversion to int in range. Values past the far edge land in the last cell, so a
        // rectangle wholly outside the map still names edge cells. Both ends of the range are
        // included.
        if (!(scaled > 0.0f))
            return 0;
        return std::min(int32_t(std::min(scaled, 1e6f)), count - 1);
    };
    int32_t x1 = cell(world.mP1.mX, mFragmentsPerUnit.mX, mFragmentsCount.mX);
    int32_t x2 = cell(world.mP2.mX, mFragmentsPerUnit.mX, mFragmentsCount.mX);
    int32_t y1 = cell(world.mP1.mY, mFragmentsPerUnit.mY, mFragmentsCount.mY);
    int32_t y2 = cell(world.mP2.mY, mFragmentsPerUnit.mY, mFragmentsCount.mY);
    return RectI(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

Mesh* DayLightAnim::GetFragmentMesh(DayLightAnimFrame* frame, const VectorI& cell, bool* white)
{
    if (white)
        *white = false;
    if (!frame || frame->mFragments.count == 0 || cell.mX < 0 || cell.mY < 0 || cell.mX >= mFragmentsCount.mX ||
        cell.mY >= mFragmentsCount.mY)
        return nullptr;
    const int32_t c = cell.mX + mFragmentsCount.mX * cell.mY;
    if (c >= frame->mFragments.count)
        return nullptr;
    // Marks of 0 and above index the frame's own meshes. Of the others only a fully lit cell has
    // something to draw, the shared quad, and white tells the caller so. An unloaded frame has no
    // marks and was turned away above.
    const int16_t mark = frame->mFragments.data[c];
    if (mark >= 0)
        return mark < frame->mMeshes.count ? frame->mMeshes.data[mark] : nullptr;
    if (mark == FragmentLit && c < mWhiteFragmentMeshes.count)
    {
        if (white)
            *white = true;
        return mWhiteFragmentMeshes.data[c];
    }
    return nullptr;
}

void DayLightAnim::UpdateSurfaceAmbientTexture()
{
    if (!gTextureMan)
        return;
    // A texture of another size cannot take the map, so it is released before a new one is made.
    if (!mSurfaceAmbientTexture || !(mSurfaceAmbientTexture->mSourceSize == mMapSize))
    {
        if (mSurfaceAmbientTexture)
            gTextureMan->ReleaseTexture(mSurfaceAmbientTexture);
        mSurfaceAmbientTexture = gTextureMan->CreateTexture(mMapSize, true, true, 0);
    }
    if (!mSurfaceAmbientTexture)
        return;
    BasicArray<uint8_t>& pixels = mSurfaceAmbientTexture->mBytePixels;
    const int32_t n = std::min(pixels.count, mSurfaceAmbientMap.count);
    if (n > 0)
        std::memcpy(pixels.data, mSurfaceAmbientMap.data, size_t(n));
    else if (pixels.count > 0)
        std::memset(pixels.data, 0, size_t(pixels.count));  // a map not held is dark
    mSurfaceAmbientTexture->mGPUStale = 1;
    // One quad spans the whole map in world units, unlike the light frames, which are drawn cell
    // by cell.
    const RectF world(0.0f, 0.0f, float(mMapSize.mX) * PixelSize, float(mMapSize.mY) * PixelSize);
    mSurfaceAmbientMesh.SetQuad(mSurfaceAmbientTexture, world, OpaqueWhite, false, false);
}

void DayLightAnim::BlurSurfaceAmbientMap()
{
    const int32_t width = mMapSize.mX;
    const int32_t height = mMapSize.mY;
    const int64_t pixels = int64_t(width) * height;
    if (mSurfaceAmbientMap.count < pixels || pixels <= 0 || mSurfaceAmbientBlur <= 0)
        return;
    const int32_t blur = std::min(mSurfaceAmbientBlur, MaxBlur);
    uint8_t* temp = new (std::nothrow) uint8_t[size_t(pixels)];
    if (!temp)
    {
        SLVLogger::Error("SLV Out Of Memory! (DayLightAnim::BlurSurfaceAmbientMap)");
        return;
    }
    // The outermost rows and columns are not written by any pass, so the copy gives both buffers
    // the same border. With an even number of passes the result ends in the member map.
    std::memcpy(temp, mSurfaceAmbientMap.data, size_t(pixels));
    uint8_t* from = mSurfaceAmbientMap.data;
    uint8_t* to = temp;
    for (int32_t pass = 0; pass < 2 * blur; ++pass)
    {
        for (int32_t y = 1; y <= height - 2; ++y)
            BlurRows(from, to, width, y, 1, width - 2);
        std::swap(from, to);
    }
    DoubleAll(mSurfaceAmbientMap.data, pixels);
    delete[] temp;
}

// Baking.

void DayLightAnim::StartBake()
{
    CompleteFrameLoads();
    // The bake works on its own copies, so a preset changed meanwhile takes effect at the next
    // bake.
    mBlur = mPresetBlur;
    mSurfaceAmbientBlur = mPresetSurfaceAmbientBlur;
    mTotalDataSize = 0;
    mDirtyFragmentsCount = 0;
    SetFramesCount(mPresetFramesCount);
    mDataFile.Clear();
    // The header stores the frame count, so it has to follow SetFramesCount. The frame records
    // come right after it.
    SaveHeader(mDataFile);
    mBakeWritten = 0;
}

void DayLightAnim::BakeFrame(int32_t index, uint8_t* lightMap)
{
    // Records are written in the order of their index, so a frame behind mBakeWritten has lost its
    // place and is ignored.
    if (index < 0 || index >= mFrames.count || index < mBakeWritten)
        return;
    // Without a light map the frame is still written, as an empty one.
    if (lightMap)
    {
        DayLightAnimFrame* frame = mFrames.data[index];
        frame->mMapSize = mMapSize;
        // This blurs the map in place, the meshes are cut from the blurred pixels, and SaveFrame
        // below stores that same map. Changing the order would make a frame look different once it
        // is loaded back.
        frame->CreateFromLightMap(lightMap, mBlur, mDirtyFragmentsCount, false);
        frame->BuildFragmentMeshes(lightMap, mTotalDataSize, false);
        frame->UploadFragmentMeshes();
        frame->mState = 0;
        const int64_t pixels = int64_t(mMapSize.mX) * mMapSize.mY;
        HoldSurfaceAmbientMap();
        // Each pixel keeps its brightest value over the frames so far, so a spot lit at any baked
        // time counts as lit in the ambient map.
        for (int64_t i = 0; i < pixels && i < mSurfaceAmbientMap.count; ++i)
            mSurfaceAmbientMap.data[i] = std::max(mSurfaceAmbientMap.data[i], lightMap[i]);
    }
    // Indexes passed over get an empty record, since records carry no index of their own: after
    // frame 2, a call for frame 5 first writes 3 and 4.
    for (; mBakeWritten < index; ++mBakeWritten)
        SaveFrame(mBakeWritten, mDataFile, nullptr);
    SaveFrame(index, mDataFile, lightMap);
    mBakeWritten = index + 1;
}

void DayLightAnim::FinishBake()
{
    // Fills up the records to the count the header announced; Load reads exactly that many before
    // it expects the ambient map.
    for (; mBakeWritten < mFrames.count; ++mBakeWritten)
        SaveFrame(mBakeWritten, mDataFile, nullptr);
    // If no frame brought light, the map is created here, all dark. The blur comes before the
    // texture and the saving, so both get the same pixels and Load does not blur again.
    HoldSurfaceAmbientMap();
    BlurSurfaceAmbientMap();
    UpdateSurfaceAmbientTexture();
    mTotalDataSize += mSurfaceAmbientMap.count;
    mDataFile.SaveUChar(1);
    mDataFile.SaveBytesRLE(mSurfaceAmbientMap.data, mSurfaceAmbientMap.count);
}

// The day-light data.

void DayLightAnim::SaveHeader(File& file) const
{
    file.SaveUChar(DataVersion);
    file.SaveUInt(DataMagic);
    file.SaveInt(mFramesCount);
    file.SaveInt(mBlur);
    file.SaveInt(mSurfaceAmbientBlur);
}

void DayLightAnim::SaveFrame(int32_t index, File& file, const uint8_t* lightMap)
{
    DayLightAnimFrame* frame = index >= 0 && index < mFrames.count ? mFrames.data[index] : nullptr;
    const int32_t start = file.GetPosition();
    // One byte tells whether a map follows. The offset and size noted below include it, because
    // LoadFrameTask reads it again.
    if (!frame || frame->mEmpty || !lightMap)
        file.SaveUChar(0);
    else
    {
        file.SaveUChar(1);
        file.SaveBytesRLE(lightMap, mMapSize.mX * mMapSize.mY);
    }
    if (frame)
    {
        frame->mStreamOffset = start;
        frame->mStreamSize = file.GetPosition() - start;
    }
}

bool DayLightAnim::Load(File& file, const std::u16string& scenePath)
{
    CompleteFrameLoads();
    mTotalDataSize = 0;
    mDirtyFragmentsCount = 0;
    mScenePath = scenePath;
    // Each rejection before the frame records goes through here and sets the active values back to
    // the presets.
    auto fallBack = [this] {
        mFramesCount = mPresetFramesCount;
        mBlur = mPresetBlur;
        mSurfaceAmbientBlur = mPresetSurfaceAmbientBlur;
        return false;
    };
    uint8_t version = 0;
    if (!file.LoadByte(version))
        return fallBack();
    if (version > 1)
    {
        uint32_t magic = 0;
        if (!file.LoadUInt(magic) || magic != DataMagic)
            return fallBack();
    }
    int32_t count = 0;
    int32_t blur = 0;
    int32_t ambientBlur = 0;
    if (!file.LoadInt(count) || !file.LoadInt(blur) || !file.LoadInt(ambientBlur))
        return fallBack();
    // The casts turn negative numbers into huge ones, -1 into 4294967295, so a single comparison
    // checks both ends of the range.
    if (uint32_t(count) > uint32_t(MaxFrames) || uint32_t(blur) > uint32_t(MaxBlur) ||
        uint32_t(ambientBlur) > uint32_t(MaxBlur))
        return fallBack();
    // The presets take over the loaded values, so the next bake starts from the settings this data
    // was made with.
    mPresetFramesCount = count;
    mPresetBlur = mBlur = blur;
    mPresetSurfaceAmbientBlur = mSurfaceAmbientBlur = ambientBlur;
    SetFramesCount(count);
    const int32_t pixels = mMapSize.mX * mMapSize.mY;
    bool ok = true;
    for (int32_t i = 0; i < mFrames.count && ok; ++i)
    {
        DayLightAnimFrame* frame = mFrames.data[i];
        const int32_t start = file.GetPosition();
        uint8_t present = 0;
        ok = file.LoadByte(present);
        if (ok && present == 1)
        {
            // The pixels are stepped over, not decoded; state 1 leaves them to a later load. A
            // frame without a map counts as resident at once, so no load is requested for it.
            ok = file.SkipBytesRLE(pixels);
            frame->mState = 1;
        }
        else
        {
            frame->mEmpty = true;
            frame->mState = 0;
        }
        if (ok)
        {
            frame->mStreamSize = file.GetPosition() - start;
            // Kept relative to the base, so the same number serves inside mDataFile as it stands
            // and in the scene file with the base added.
            frame->mStreamOffset = start - mDataBaseOffset;
        }
    }
    // Frames the data cut short hold nothing to read.
    for (int32_t i = 0; i < mFrames.count; ++i)
        if (mFrames.data[i]->mStreamSize <= 0)
        {
            // The frame at which reading failed may already be in state 1; this takes it back, so
            // nothing tries to load it.
            mFrames.data[i]->mEmpty = true;
            mFrames.data[i]->mState = 0;
        }
    uint8_t present = 0;
    // The ambient map is optional. If it is absent or cannot be read, its memory is freed and the
    // texture goes dark, but the return value reports the frame records alone.
    if (ok && file.LoadByte(present) && present == 1 && HoldSurfaceAmbientMap() &&
        file.LoadBytesRLE(mSurfaceAmbientMap.data, pixels))
        mTotalDataSize += pixels;
    else
        mSurfaceAmbientMap.Free();
    UpdateSurfaceAmbientTexture();
    return ok;
}

bool DayLightAnim::PeekHeader(File& file) const
{
    if (file.GetSize() <= 0 || file.IsXmlMode())
        return false;
    const int32_t start = file.GetPosition();
    // Each exit from here on restores the position, so the caller can go on to Load from the same
    // place whatever the answer.
    auto finish = [&](bool result) {
        file.Seek(start);
        return result;
    };
    uint8_t version = 0;
    if (!file.LoadByte(version))
        return finish(false);
    if (version > 1)
    {
        uint32_t magic = 0;
        if (!file.LoadUInt(magic) || magic != DataMagic)
            return finish(false);
    }
    int32_t count = 0;
    int32_t blur = 0;
    int32_t ambientBlur = 0;
    if (!file.LoadInt(count) || !file.LoadInt(blur) || !file.LoadInt(ambientBlur))
        return finish(false);
    return finish(uint32_t(count) <= uint32_t(MaxFrames) && uint32_t(blur) <= uint32_t(MaxBlur) &&
                  uint32_t(ambientBlur) <= uint32_t(MaxBlur) && mSurfaceAmbientBlur >= 0);
}

// Lazy loading.

void DayLightAnim::UpdateResidentFrames(int32_t current, int32_t window)
{
    const int32_t n = mFrames.count;
    if (n <= 0 || current < 0 || current >= n)
        return;
    const int32_t next = (current + 1) % n;
    bool wait = false;
    // Only the current and the next frame are worth waiting for. The neighbours are requested
    // after the wait, so those new loads cannot lengthen it, though CompleteFrameLoads also waits
    // for older ones still running.
    for (int32_t index : {current, next})
    {
        DayLightAnimFrame* frame = mFrames.data[index];
        if (frame->mState == 1)
            LoadFrameAsync(index);
        wait = wait || frame->mState != 0;
    }
    if (wait)
        CompleteFrameLoads();
    // The frames to keep: current, next and the window on both sides.
    auto kept = [&](int32_t index) {
        if (index == current || index == next)
            return true;
        // Adding n before the second remainder keeps the index from being negative: with n = 24,
        // current 1 and k = 3 the first remainder is -2 and the result 22.
        for (int32_t k = 1; k <= window; ++k)
            if (index == ((current - k) % n + n) % n || index == (current + k) % n)
                return true;
        return false;
    };
    for (int32_t k = 1; k <= window; ++k)
        for (int32_t index : {((current - k) % n + n) % n, (current + k) % n})
            if (index != current && index != next && mFrames.data[index]->mState == 1)
                LoadFrameAsync(index);
    for (int32_t index = 0; index < n; ++index)
    {
        DayLightAnimFrame* frame = mFrames.data[index];
        // Frames in state 2 are left alone until their result is collected. Empty ones have no
        // meshes to free, and keeping them resident saves reading their record again.
        if (frame->mState == 0 && !frame->mEmpty && !kept(index))
            frame->Unload();
    }
}

void DayLightAnim::LoadFrameAsync(int32_t index)
{
    if (index < 0 || index >= mFrames.count)
        return;
    ThreadPool* pool = mPool ? mPool : gThreadPoolPair ? &gThreadPoolPair->mMainPool : nullptr;
    DayLightAnimFrame* frame = mFrames.data[index];
    // Set before the task starts, so that no second load is requested; FinishLoad returns it to 0.
    frame->mState = 2;
    mPendingLoads.emplace_back();
    if (pool)
        TaskWithArguments(*pool, mPendingLoads.back(), [this](int32_t i) { return LoadFrameTask(i); }, index);
    else
    {
        // No pool: the load runs here and its future is ready at once.
        std::promise<int32_t> done;
        done.set_value(LoadFrameTask(index));
        mPendingLoads.back() = done.get_future();
    }
}

int32_t DayLightAnim::LoadFrameTask(int32_t index)
{
    // On a pool this runs beside the main thread, so it writes only the frame's back fields and
    // atomic counters. Failed reads return the index as well, which lets FinishFuture bring the
    // frame out of the loading state.
    DayLightAnimFrame* frame = mFrames.data[index];
    frame->mBackEmpty = false;
    if (frame->mStreamSize <= 0)
        return index;
    File record;
    {
        // Tasks share mDataFile, so they read it one at a time. Decoding works on the task's own
        // record and stays outside the lock.
        std::lock_guard<std::mutex> lock(mFileMutex);
        bool read;
        if (mDataFile.GetSize() > 0)
            read = record.LoadFromFileAt(mDataFile, frame->mStreamOffset, frame->mStreamSize);
        else
        {
            // Added in 64 bits, so the sum cannot overflow before it is checked against the int
            // that LoadPart receives.
            const int64_t offset = int64_t(mDataBaseOffset) + frame->mStreamOffset;
            read = offset >= 0 && offset <= INT32_MAX && record.LoadPart(mScenePath, int(offset), frame->mStreamSize);
        }
        if (!read)
            return index;
    }
    uint8_t present = 0;
    if (!record.LoadByte(present))
        return index;
    if (present != 1)
    {
        frame->mBackEmpty = true;
        return index;
    }
    const int64_t pixels = int64_t(frame->mMapSize.mX) * frame->mMapSize.mY;
    std::vector<uint8_t> map;
    try
    {
        map.resize(size_t(pixels));
    }
    catch (const std::bad_alloc&)
    {
        return index;
    }
    if (!record.LoadBytesRLE(map.data(), int(pixels)))
        return index;
    std::atomic<int32_t> dirty{0};
    frame->CreateFromLightMap(map.data(), 0, dirty, true);
    frame->BuildFragmentMeshes(map.data(), mTotalDataSize, true);
    // Cells are counted in a local first and reach the shared counter in a single addition.
    mDirtyFragmentsCount += dirty;
    return index;
}

void DayLightAnim::FinishFuture(std::future<int32_t>& future)
{
    if (!future.valid())
    {
        SLVLogger::Error("DayLightAnim - a frame load without a result is dropped");
        return;
    }
    int32_t index = -1;
    try
    {
        // get rethrows what the task threw; it ends here as a log line, and the remaining futures
        // are still handled.
        index = future.get();
    }
    catch (const std::exception& error)
    {
        SLVLogger::Error(std::string("DayLightAnim - a frame load failed: ") + error.what());
        return;
    }
    if (index >= 0 && index < mFrames.count)
        mFrames.data[index]->FinishLoad();
}

void DayLightAnim::PollFrameLoads()
{
    size_t kept = 0;
    for (size_t i = 0; i < mPendingLoads.size(); ++i)
    {
        std::future<int32_t>& future = mPendingLoads[i];
        // A wait of zero seconds only asks. Unfinished loads close up to the front in their order:
        // if the second of three is done, the third moves to slot 1 and two remain. The kept != i
        // test avoids moving a future onto itself.
        if (future.valid() && future.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        {
            if (kept != i)
                mPendingLoads[kept] = std::move(future);
            ++kept;
            continue;
        }
        FinishFuture(future);
    }
    mPendingLoads.resize(kept);
}

void DayLightAnim::CompleteFrameLoads()
{
    // Blocks until each pending load has ended and its result is swapped in. Afterwards no task
    // uses the frames or mDataFile, so the caller may replace them.
    for (std::future<int32_t>& future : mPendingLoads)
    {
        if (future.valid())
            future.wait();
        FinishFuture(future);
    }
    mPendingLoads.clear();
}

void DayLightAnim::CollectTextures(BasicArray<Texture*>& list)
{
    // Textures are appended to the list. The shared white one is not among them, nor are the
    // frames' back meshes, which get theirs only in FinishLoad.
    if (mSurfaceAmbientTexture)
        list.Add(mSurfaceAmbientTexture);
    for (int32_t f = 0; f < mFrames.count; ++f)
    {
        const DefaultMan<Mesh>& meshes = mFrames.data[f]->mMeshes;
        for (int32_t m = 0; m < meshes.count; ++m)
            if (meshes.data[m]->mTexture)
                list.Add(meshes.data[m]->mTexture);
    }
}

std::string& DayLightAnim::GetStatsText(std::string& text) const
{
    // Read once, because running loads may raise the counter; both sizes below then come from the
    // same value. The text passed in is replaced, not extended.
    const int32_t total = mTotalDataSize;
    text = "DAYLIGHT ANIMATION: \r\n\r\n";
    text += " overall data size: " + IntToStringGrouped(total) + "\r\n";
    text += " dirty fragments data size: " + IntToStringGrouped(total - 16777216) + "\r\n";
    text += " dirty fragments count: " + IntToString(mDirtyFragmentsCount) + " of " +
            IntToString(mFramesCount * 4356) + "\r\n";
    return text;
}

}  // namespace SLV
