// Painting a view: its newest decoded page frame is copied into the colour
// texture the window shows, where the render commands run.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace SLV {

class HtmlView;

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

private:
    HtmlView& mView;
    uint32_t mColorTexture;
    uint32_t mDepthStencilTexture;
    int mWidth;
    int mHeight;
    std::vector<uint8_t> mPixels;  // the last frame, kept: a frame costs no allocation once sized
    int mFrameWidth = 0;
    int mFrameHeight = 0;
};

// Makes the renderers of the views.
class UISystemRenderer
{
public:
    std::unique_ptr<UIViewRenderer> CreateViewRenderer(HtmlView& view, uint32_t colorTexture,
                                                       uint32_t depthStencilTexture, int width, int height);
};

}  // namespace SLV
