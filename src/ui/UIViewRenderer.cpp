#include "ui/UIViewRenderer.h"

#include "platform/htmlkit/HtmlView.h"
#include "render/gl/GLViewUpload.h"

namespace SLV {

UIViewRenderer::UIViewRenderer(HtmlView& view, uint32_t colorTexture, uint32_t depthStencilTexture, int width,
                               int height)
    : mView(view),
      mColorTexture(colorTexture),
      mDepthStencilTexture(depthStencilTexture),
      mWidth(width),
      mHeight(height)
{
}

void UIViewRenderer::Paint()
{
    if (!mView.TakeFrame(mPixels, mFrameWidth, mFrameHeight))
        return;
    UploadViewPixels(mColorTexture, mWidth, mHeight, mPixels.data(), mFrameWidth, mFrameHeight);
}

void UIViewRenderer::PaintOver(uint64_t laid)
{
    if (mView.TakeFrame(mPixels, mFrameWidth, mFrameHeight) || mView.TakenSerial() > laid)
        UploadViewPixels(mColorTexture, mWidth, mHeight, mPixels.data(), mFrameWidth, mFrameHeight);
}

void UIViewRenderer::SetRenderTarget(uint32_t colorTexture, uint32_t depthStencilTexture, int width, int height)
{
    mColorTexture = colorTexture;
    mDepthStencilTexture = depthStencilTexture;
    mWidth = width;
    mHeight = height;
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
