/*
 * Takes the newest page frame from the view, finds the rectangles that hold pixels and uploads
 * just those to the colour texture, along with the ones painted last time so that old content is
 * cleared. This holds only while the texture outside the remembered rectangles is 0. Whenever that
 * is in doubt, a stale flag makes the next upload cover the whole texture and makes readers count
 * all of it as painted. The last frame's pixels are kept, so they can be uploaded again after the
 * window has drawn over them.
 */
#include "ui/UIViewRenderer.h"

#include <algorithm>
#include <cstring>

#include "platform/htmlkit/HtmlView.h"
#include "render/gl/GLViewUpload.h"

namespace SLV {

namespace {

// Painted rows closer than this share a rectangle: fewer uploads and draws
// for the cost of a few empty rows.
constexpr int RowGap = 8;
// More rectangles than this become their bounding box.
constexpr size_t MostRects = 16;

// A rectangle wholly outside comes back with its corners crossed, which IsEmpty catches.
RectI Clipped(const RectI& r, int width, int height)
{
    return RectI(std::max(r.mP1.mX, 0), std::max(r.mP1.mY, 0), std::min(r.mP2.mX, width), std::min(r.mP2.mY, height));
}

bool IsEmpty(const RectI& r)
{
    return r.mP2.mX <= r.mP1.mX || r.mP2.mY <= r.mP1.mY;
}

}  // namespace

// Goes through the rows once, growing an open band while painted rows stay close and starting
// another after a wider gap. Painted rows 3, 5 and 20 give two bands, 3 to 5 and 20 alone.
void FindPaintedRects(const uint8_t* pixels, int width, int height, int margin, std::vector<RectI>& rects)
{
    rects.clear();
    if (!pixels || width <= 0 || height <= 0)
        return;
    bool open = false;
    RectI band;
    int lastRow = 0;
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* row = pixels + size_t(y) * size_t(width) * 4;
        int first = 0;
        uint32_t word = 0;
        for (; first < width; ++first)
        {
            // All four channels are compared at once, so a pixel with colour but zero alpha counts
            // as painted. The copy avoids an unaligned read.
            std::memcpy(&word, row + size_t(first) * 4, 4);
            if (word)
                break;
        }
        if (first == width)
            continue;
        int last = width - 1;
        // Stops at first at the latest, which is known to be painted, so the band is never empty.
        for (; last > first; --last)
        {
            std::memcpy(&word, row + size_t(last) * 4, 4);
            if (word)
                break;
        }
        // The distance is between row numbers: rows 10 and 18 join, 10 and 19 do not.
        if (open && y - lastRow <= RowGap)
        {
            band.mP1.mX = std::min(band.mP1.mX, first);
            band.mP2.mX = std::max(band.mP2.mX, last + 1);
            band.mP2.mY = y + 1;
        }
        else
        {
            if (open)
                rects.push_back(band);
            band = RectI(first, y, last + 1, y + 1);
            open = true;
        }
        lastRow = y;
    }
    if (open)
        rects.push_back(band);
    for (RectI& r : rects)
        r = Clipped(RectI(r.mP1.mX - margin, r.mP1.mY - margin, r.mP2.mX + margin, r.mP2.mY + margin), width, height);
    if (rects.size() > MostRects)
    {
        RectI box = rects.front();
        for (const RectI& r : rects)
            box = RectI(std::min(box.mP1.mX, r.mP1.mX), std::min(box.mP1.mY, r.mP1.mY), std::max(box.mP2.mX, r.mP2.mX),
                        std::max(box.mP2.mY, r.mP2.mY));
        rects.assign(1, box);
    }
}

UIViewRenderer::UIViewRenderer(HtmlView& view, uint32_t colorTexture, uint32_t depthStencilTexture, int width,
                               int height)
    : mView(view),
      mColorTexture(colorTexture),
      mDepthStencilTexture(depthStencilTexture),
      mWidth(width),
      mHeight(height)
{
}

void UIViewRenderer::Upload()
{
    // The scan below trusts the frame's size, so the buffer must really hold that many pixels.
    if (mFrameWidth <= 0 || mFrameHeight <= 0 || mPixels.size() < size_t(mFrameWidth) * size_t(mFrameHeight) * 4)
        return;
    // Two texels of margin: a sample beside a painted pixel reads only
    // uploaded texels.
    FindPaintedRects(mPixels.data(), mFrameWidth, mFrameHeight, 2, mFound);
    // The page keeps its top at the texture's top.
    const int shift = mHeight - mFrameHeight;
    // From frame rows to texture rows: with a texture 600 high and a frame of 500, the shift is
    // 100 and the frame's top row lands on the texture's. A taller frame shifts below 0 and loses
    // its bottom rows to the clip.
    for (RectI& r : mFound)
        r = Clipped(RectI(r.mP1.mX, r.mP1.mY + shift, r.mP2.mX, r.mP2.mY + shift), mWidth, mHeight);
    std::erase_if(mFound, IsEmpty);
    auto upload = [&](const RectI& part) {
        UploadViewPixels(mColorTexture, mWidth, mHeight, mPixels.data(), mFrameWidth, mFrameHeight, part);
    };
    // The remembered rectangles say nothing about a stale texture, so every texel is written.
    if (mWholeStale)
        upload(RectI(0, 0, mWidth, mHeight));
    else
    {
        // What the last frame painted and this one does not goes back to 0.
        for (const RectI& r : mPainted)
            upload(r);
        for (const RectI& r : mFound)
            upload(r);
    }
    // This frame's rectangles become the ones to clear next time, and the old vector's storage is
    // used again for the next search.
    mPainted.swap(mFound);
    // A frame smaller than the texture leaves texels it cannot clear.
    mWholeStale = mFrameWidth < mWidth || mFrameHeight < mHeight;
}

void UIViewRenderer::Paint()
{
    if (mView.TakeFrame(mPixels, mFrameWidth, mFrameHeight))
        Upload();
}

void UIViewRenderer::PaintOver(uint64_t laid)
{
    // Set before the frame is asked for, so that even when nothing is uploaded now, the next
    // upload replaces the window's pixels everywhere.
    mWholeStale = true;
    // With laid at 5, a last taken frame 6 was covered and goes up again from the kept pixels;
    // frame 5 was already under the window's pixels and stays there.
    if (mView.TakeFrame(mPixels, mFrameWidth, mFrameHeight) || mView.TakenSerial() > laid)
        Upload();
}

void UIViewRenderer::SetRenderTarget(uint32_t colorTexture, uint32_t depthStencilTexture, int width, int height)
{
    mColorTexture = colorTexture;
    mDepthStencilTexture = depthStencilTexture;
    mWidth = width;
    mHeight = height;
    // Nothing is known of the new texture's content until the next upload, which this call does
    // not start.
    mWholeStale = true;
}

int32_t UIViewRenderer::GetPaintedRects(const RectI*& rects, VectorI& textureSize) const
{
    textureSize = VectorI(mWidth, mHeight);
    // Points into this renderer's own list, so it holds only until the next upload.
    rects = mPainted.data();
    return mWholeStale ? -1 : int32_t(mPainted.size());
}

std::unique_ptr<UIViewRenderer> UISystemRenderer::CreateViewRenderer(HtmlView& view, uint32_t colorTexture,
                                                                     uint32_t depthStencilTexture, int width,
                                                                     int height)
{
    if (!colorTexture)
        return nullptr;
    return std::make_unique<UIViewRenderer>(view, colorTexture, depthStencilTexture, width, height);
}

}  // namespace SLV
