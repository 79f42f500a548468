// Shared helpers of the renderer tests: a real GL context on a small hidden
// SDL window (run under Xvfb), the shipped shaders on the test's data drive,
// and a small scene (a coloured triangle and a textured quad) recorded
// through the command buffer.
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/HiddenGLWindow.h"
#include "foundation/Color.h"
#include "foundation/Rect.h"
#include "foundation/SLVLogger.h"
#include "foundation/ThreadPool.h"
#include "render/Renderer.h"
// The GL tests read GL state directly.
#include "render/gl/GLFunctions.h"

namespace SLV::test {

constexpr int WindowSize = 64;

// True when the error ring holds a message containing the text.
bool ErrorLogged(const std::string& text);

void FillTriangle(GLMeshState& state, VectorF a, VectorF b, VectorF c, ColorRGBA color);
// A quad over the rectangle with UVs 0..1 and the texture.
void FillQuad(GLMeshState& state, const RectF& rect, GLTexture* texture);
// Records a texture upload of plain pixel data (rows padded to 4 bytes).
void RecordUpload(GLRenderCom& com, GLTexture* texture, int width, int height, int channels,
                  const std::vector<uint8_t>& pixels);
// A 4 x 4 RGBA picture whose 2 x 2 quarters are, bottom row first, green,
// white, then blue, yellow.
std::vector<uint8_t> QuarterPixels();

// The test scene: the triangle at the lower left in red, the textured quad at the right.
struct TestScene
{
    GLMeshHandle* mTriangle = nullptr;
    GLMeshHandle* mQuad = nullptr;
    GLTexture* mTexture = nullptr;
    bool mUploaded = false;

    void Create(Renderer& renderer);
    // Records one whole frame into the renderer's current buffer; the
    // triangle's colour changes with the frame so each frame hands data over.
    void Record(Renderer& renderer, ColorRGBA triangleColor);
};

const ColorRGBA ClearColor(0, 0, 64, 255);

class RendererTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The pixel at window position (x, y), y up, read on this thread.
    ColorRGBA ReadPixel(int x, int y);
    // Waits for the render thread and takes the context to this thread.
    void TakeContext();

    std::unique_ptr<SLVLogger> mLogger;
    std::unique_ptr<ThreadPoolPair> mPools;
    HiddenGLWindow mGLWindow;
    SDL_Window* mWindow = nullptr;
    std::unique_ptr<Renderer> mRenderer;
};

// Colour channels within a tolerance.
::testing::AssertionResult ColorNear(const ColorRGBA& actual, const ColorRGBA& expected, int tolerance = 8);

}  // namespace SLV::test
