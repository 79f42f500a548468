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
    void SetRenderTarget(uint32_t colorTexture, uint32_t depthStencilTexture, int width, int height);

private:
    HtmlView& mView;
    uint32_t mColorTexture;
    uint32_t mDepthStencilTexture;
    int mWidth;
    int mHeight;
    std::vector<uint8_t> mPixels;  // kept, so a frame costs no allocation once sized
};

// Makes the renderers of the views.
class UISystemRenderer
{
public:
    std::unique_ptr<UIViewRenderer> CreateViewRenderer(HtmlView& view, uint32_t colorTexture,
                                                       uint32_t depthStencilTexture, int width, int height);
};

}  // namespace SLV
