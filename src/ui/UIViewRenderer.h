// Painting a view: its newest decoded page frame is copied into the colour
// texture the window shows, where the render commands run. Only the parts of
// a frame that hold pixels, and those that held pixels before, are copied, so
// a page of a few texts over nothing costs what its texts cover.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/Rect.h"

namespace SLV {

class HtmlView;

// The rectangles of a frame (RGBA, rows bottom first) that hold every pixel
// other than 0, widened by margin pixels and clipped to the frame: rows with
// such pixels closer than a few rows apart share one rectangle, which spans
// the columns its rows use. In the frame's pixels, y up.
void FindPaintedRects(const uint8_t* pixels, int width, int height, int margin, std::vector<RectI>& rects);

class UIViewRenderer
{
public:
    UIViewRenderer(HtmlView& view, uint32_t colorTexture, uint32_t depthStencilTexture, int width, int height);
    // Uploads the newest frame when there is one; GL context current.
    void Paint();
    // After other pixels went over the texture when the page had given laid
    // frames: the newest frame, else the last one again if it came after laid.
    void PaintOver(uint64_t laid);
    void SetRenderTarget(uint32_t colorTexture, uint32_t depthStencilTexture, int width, int height);
    // Where the texture holds the last frame's pixels, in texels (y up), with
    // the texture's size; -1 while the texture holds something else (nothing
    // uploaded yet, or the window's own pixels since), when all of it counts.
    int32_t GetPaintedRects(const RectI*& rects, VectorI& textureSize) const;

private:
    void Upload();

    HtmlView& mView;
    uint32_t mColorTexture;
    uint32_t mDepthStencilTexture;
    int mWidth;
    int mHeight;
    std::vector<uint8_t> mPixels;  // the last frame, kept: a frame costs no allocation once sized
    int mFrameWidth = 0;
    int mFrameHeight = 0;
    // The last frame's painted parts in texels; outside them the texture is 0
    // unless mWholeStale.
    std::vector<RectI> mPainted;
    std::vector<RectI> mFound;
    bool mWholeStale = true;
};

// Makes the renderers of the views.
class UISystemRenderer
{
public:
    std::unique_ptr<UIViewRenderer> CreateViewRenderer(HtmlView& view, uint32_t colorTexture,
                                                       uint32_t depthStencilTexture, int width, int height);
};

}  // namespace SLV
