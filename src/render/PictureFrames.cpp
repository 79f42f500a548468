// Picture frames: the rectangles and opaque regions that textures and shapes
// cut out of a picture, and the pixel copy behind texture uploads.
#include <algorithm>
#include <cstring>

#include "foundation/SLVLogger.h"
#include "geometry/Polygon.h"
#include "render/Picture.h"

namespace SLV {

namespace {

// Corners are half-open: mP2 lies one past the last column and row, so equal corners already mean
// an empty rectangle, and so do swapped ones.
bool IsEmpty(const RectI& r)
{
    return r.mP2.mX <= r.mP1.mX || r.mP2.mY <= r.mP1.mY;
}

}  // namespace

// Returns the cached region frame for this exact anchor, or builds one. Another pixel of the same
// region counts as a different anchor and gets a frame of its own. When the build falls back to
// the bounds rectangle, that frame keeps anchor (-1, -1), so the next request for this anchor runs
// the checks again.
PictureFrame* Picture::GetFrame(VectorI anchor)
{
    for (int i = 0; i < mFrames.count; ++i)
        if (mFrames.data[i]->mAnchor == anchor)
            return mFrames.data[i];
    return BuildRegionFrame(anchor);
}

PictureFrame* Picture::FindRectFrame(const RectI& rect)
{
    for (int i = 0; i < mFrames.count; ++i)
    {
        PictureFrame* frame = mFrames.data[i];
        // Region frames are skipped even when their box equals rect, because their mask may cover
        // only part of it.
        if (frame->mAnchor == VectorI(-1, -1) && frame->mRect == rect)
            return frame;
    }
    return AddRectFrame(rect);
}

// Falls back to the whole stored box when no frame can be had, so callers get a rectangle in
// either case.
RectI Picture::GetFrameRect(VectorI anchor)
{
    PictureFrame* frame = GetFrame(anchor);
    return frame ? frame->mRect : mBounds;
}

PictureFrame* Picture::AddRectFrame(const RectI& rect)
{
    VectorI size = rect.GetSize();
    // Negative sides count as zero, giving a frame with an empty mask. The product is taken in 64
    // bits so that the limit is tested before it is narrowed to int.
    int64_t bytes = int64_t(std::max(size.mX, 0)) * std::max(size.mY, 0);
    // Rectangles come from texture names; a mask never grows past what a file could hold.
    if (bytes > MaxPictureFilePixels)
        return nullptr;
    PictureFrame* frame = mFrames.AddNew();
    if (!frame)
        return nullptr;
    frame->mAnchor = {-1, -1};
    frame->mRect = rect;
    frame->mSize = size;
    frame->mMask.SetSize(int(bytes), int(bytes));
    if (bytes > 0)
        std::memset(frame->mMask.data, 255, size_t(bytes));
    return frame;
}

// Finds the pixels connected to the anchor by flood fill and stores them as a mask over their
// bounding box. An anchor outside the bounds or on a fully transparent pixel yields the rectangle
// frame of the bounds instead; null means there were no usable RGBA pixels or no frame could be
// added.
PictureFrame* Picture::BuildRegionFrame(VectorI anchor)
{
    if (!EnsureLoaded() || mChannels != 4)
        return nullptr;
    int x = anchor.mX;
    // Turns the anchor's y from the top into a bottom-up row: with a full height of 100, y 0
    // becomes row 99 and y 99 becomes row 0.
    int row = mFullSize.mY - anchor.mY - 1;
    if (x < mBounds.mP1.mX || x >= mBounds.mP2.mX || row < mBounds.mP1.mY || row >= mBounds.mP2.mY)
        return FindRectFrame(mBounds);

    int w = mStoredSize.mX;
    int h = mStoredSize.mY;
    // The fill indexes the pixel array directly, so the stored size must agree with the bounds and
    // the array must hold every RGBA pixel of it.
    if (mBounds.mP2.mX < mBounds.mP1.mX || mBounds.mP2.mY < mBounds.mP1.mY || w <= 0 || h <= 0 ||
        !(mStoredSize == mBounds.GetSize()) || int64_t(w) * h * 4 > mPixels.count)
        return nullptr;
    int sx = x - mBounds.mP1.mX;
    int sy = row - mBounds.mP1.mY;
    if (mPixels.data[(size_t(sy) * w + sx) * 4 + 3] == 0)
        return FindRectFrame(mBounds);

    if (mRowOffsets.count != h)
    {
        mRowOffsets.SetSize(h, h);
        for (int y = 0; y < h; ++y)
            mRowOffsets.data[y] = y * w;
    }

    // Flood fill over the 4-neighbourhood with a visited array and a work list: no recursion.
    BasicArray<uint8_t> visited;
    visited.SetSize(w * h, w * h);
    std::memset(visited.data, 0, size_t(w) * size_t(h));
    BasicArray<int> work;
    work.SetSize(0, 1024);
    int start = mRowOffsets.data[sy] + sx;
    visited.data[start] = 1;
    work.Add(start);
    int minX = sx, maxX = sx, minY = sy, maxY = sy;
    // The list is read by index and never shortened, so after the loop it holds every pixel of the
    // region, which the mask is built from below. Pixels are marked when they are added rather
    // than when they are read, so none is listed twice and the list cannot outgrow w * h.
    for (int next = 0; next < work.count; ++next)
    {
        int index = work.data[next];
        int px = index % w;
        int py = index / w;
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
        const int nx[4] = {px - 1, px + 1, px, px};
        const int ny[4] = {py, py, py - 1, py + 1};
        for (int k = 0; k < 4; ++k)
        {
            if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h)
                continue;
            int n = mRowOffsets.data[ny[k]] + nx[k];
            // Any non-zero alpha belongs to the region; only fully transparent pixels separate
            // regions.
            if (visited.data[n] || mPixels.data[size_t(n) * 4 + 3] == 0)
                continue;
            visited.data[n] = 1;
            work.Add(n);
        }
    }

    PictureFrame* frame = mFrames.AddNew();
    if (!frame)
        return nullptr;
    int boxW = maxX - minX + 1;
    int boxH = maxY - minY + 1;
    frame->mMask.SetSize(boxW * boxH, boxW * boxH);
    std::memset(frame->mMask.data, 0, size_t(boxW) * size_t(boxH));
    for (int i = 0; i < work.count; ++i)
    {
        int index = work.data[i];
        // Moves a stored index into the box. With w 100, index 507 is column 7, row 5; for minX 5,
        // minY 4 and boxW 10 it lands at mask byte (5 - 4) * 10 + (7 - 5) = 12.
        frame->mMask.data[(index / w - minY) * boxW + (index % w - minX)] = 1;
    }
    frame->mAnchor = anchor;
    // Adding the bounds origin returns to full-size coordinates, and the + 1 makes the far corner
    // exclusive: columns 2 to 4 with an origin of 10 become 12 to 15.
    frame->mRect = {minX + mBounds.mP1.mX, minY + mBounds.mP1.mY, maxX + 1 + mBounds.mP1.mX,
                    maxY + 1 + mBounds.mP1.mY};
    frame->mSize = frame->mRect.GetSize();
    return frame;
}

PictureShape* Picture::GetShape(const ShapeParams* params, RectI rect, VectorI anchor)
{
    if (!params)
        return nullptr;
    // An anchor other than (-1, -1) selects the frame by itself; rect then only travels on to the
    // new shape.
    PictureFrame* frame = anchor == VectorI(-1, -1) ? FindRectFrame(rect) : GetFrame(anchor);
    if (!frame)
        return nullptr;
    for (int i = frame->mShapes.count - 1; i >= 0; --i)
        if (frame->mShapes.data[i]->mParams == *params)
            return frame->mShapes.data[i];
    PictureShape* shape = nullptr;
    if (!frame->mShapes.AddFromTemplate(params, this, rect, anchor, &shape))
        return nullptr;
    return shape;
}

bool Picture::GetTexturePixelData(VectorI size, BasicArray<uint8_t>& destination, RectI rect, VectorI anchor)
{
    // The 64-bit test comes first so that the int product below cannot overflow.
    if (mPixels.count == 0 || size.mX < 0 || size.mY < 0 ||
        int64_t(size.mX) * size.mY * std::max(mChannels, 0) > int64_t(MaxPictureFilePixels) * 4)
        return false;
    const int bytes = mChannels * size.mX * size.mY;
    // Asking for at least the present capacity lets a reused buffer keep its room.
    destination.SetSize(bytes, std::max(bytes, destination.capacity));
    // An empty size copies nothing but still checks the frame.
    uint8_t none = 0;
    return GetTexturePixelData(size, bytes > 0 ? destination.data : &none, rect, anchor);
}

bool Picture::GetTexturePixelData(VectorI size, uint8_t* destination, RectI rect, VectorI anchor)
{
    if (mPixels.count == 0 || !destination || size.mX < 0 || size.mY < 0)
        return false;
    const PictureFrame* frame = nullptr;
    // One non-negative coordinate is enough to ask for a region frame; with both negative, rect is
    // copied without a mask.
    if (anchor.mX >= 0 || anchor.mY >= 0)
    {
        frame = GetFrame(anchor);
        if (!frame)
        {
            SLVLogger::Error("GetTexturePixelData 1");
            return false;
        }
        // rect must be exactly the box of the anchor's frame, as GetFrameRect returns it for the
        // same anchor; otherwise mask and pixels would not line up.
        if (!(frame->mRect == rect))
        {
            SLVLogger::Error("GetTexturePixelData 2");
            return false;
        }
    }
    return CopyRegion(size, destination, rect, frame);
}

// Copies the part of rect that lies inside the bounds, without scaling. Whatever is not copied
// stays zero, and an empty overlap still counts as success.
bool Picture::CopyRegion(VectorI size, uint8_t* destination, const RectI& rect, const PictureFrame* frame) const
{
    int c = mChannels;
    if (!destination || size.mX <= 0 || size.mY <= 0 || c <= 0)
        return true;
    std::memset(destination, 0, size_t(size.mX) * size_t(size.mY) * size_t(c));
    if (IsEmpty(rect))
        return true;
    RectI clip{std::max(rect.mP1.mX, mBounds.mP1.mX), std::max(rect.mP1.mY, mBounds.mP1.mY),
               std::min(rect.mP2.mX, mBounds.mP2.mX), std::min(rect.mP2.mY, mBounds.mP2.mY)};
    if (IsEmpty(clip))
        return true;
    int sw = mStoredSize.mX;
    if (int64_t(sw) * mStoredSize.mY * c > mPixels.count)
        return true;
    // Offsets of the overlap in destination and source. If rect spans columns 0 to 10 and the
    // bounds start at 4, dx is 4 and sx is 0: four blank columns, then the first stored one.
    int dx = clip.mP1.mX - rect.mP1.mX;
    int dy = clip.mP1.mY - rect.mP1.mY;
    int sx = clip.mP1.mX - mBounds.mP1.mX;
    int sy = clip.mP1.mY - mBounds.mP1.mY;
    // Never past the destination, whatever size the caller gave.
    int cw = std::min(clip.mP2.mX - clip.mP1.mX, size.mX - dx);
    int ch = std::min(clip.mP2.mY - clip.mP1.mY, size.mY - dy);
    if (cw <= 0 || ch <= 0)
        return true;
    bool useMask = frame && frame->mMask.count > 0 && c == 4;
    for (int r = 0; r < ch; ++r)
    {
        const uint8_t* src = mPixels.data + (size_t(sy + r) * sw + sx) * c;
        uint8_t* dst = destination + (size_t(dy + r) * size.mX + dx) * c;
        if (!useMask)
        {
            std::memcpy(dst, src, size_t(cw) * c);
            continue;
        }
        // The mask covers the frame's box; the copy never leaves it when the rects agree.
        int my = clip.mP1.mY + r - frame->mRect.mP1.mY;
        // Pixels outside the region keep the zeros from the memset, so a neighbouring region that
        // reaches into the box does not show up in the texture.
        for (int i = 0; i < cw; ++i)
        {
            int mx = clip.mP1.mX + i - frame->mRect.mP1.mX;
            if (mx < 0 || my < 0 || mx >= frame->mSize.mX || my >= frame->mSize.mY)
                continue;
            int64_t m = int64_t(my) * frame->mSize.mX + mx;
            if (m < frame->mMask.count && frame->mMask.data[m])
                std::memcpy(dst + size_t(i) * 4, src + size_t(i) * 4, 4);
        }
    }
    return true;
}

int Picture::GetFrameCacheMemory() const
{
    int64_t total = 0;
    for (int i = 0; i < mFrames.count; ++i)
    {
        const PictureFrame* frame = mFrames.data[i];
        // Counts capacity rather than count, since the reserved memory is what the cache occupies.
        total += frame->mMask.capacity + int64_t(sizeof(PictureFrame));
        for (int k = 0; k < frame->mShapes.count; ++k)
        {
            const PictureShape* shape = frame->mShapes.data[k];
            total += int64_t(shape->mPoints.capacity) * 8;
            if (shape->mPolygon)
                total += shape->mPolygon->GetMemorySize();
        }
    }
    return int(total);
}

}  // namespace SLV
