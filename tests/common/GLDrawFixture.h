// The world drawing on a hidden GL window of the case's own (run under Xvfb):
// the logger, the pools, the picture and texture managers, the renderer and
// its drawing, made in order and taken down in reverse.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/HiddenGLWindow.h"
#include "foundation/Vector.h"

namespace SLV {
class PictureMan;
class Renderer;
class SLVLogger;
class TextureMan;
class WorldDraw;
class ThreadPoolPair;
}  // namespace SLV

namespace SLV::test {

class GLDrawFixture : public ::testing::Test
{
protected:
    GLDrawFixture();
    ~GLDrawFixture() override;

    // The shipped data entries copied first, then the window and the context;
    // a failure when either does not start.
    ::testing::AssertionResult OpenDrawing(const char* title, VectorI size, const std::vector<std::string>& shipped);
    // Back to instant mode: a threaded frame may still hold what the case built.
    void StopThreadedFrames();
    void CloseDrawing();

    std::unique_ptr<SLVLogger> mLogger;
    std::unique_ptr<ThreadPoolPair> mPools;
    HiddenGLWindow mGLWindow;
    std::unique_ptr<PictureMan> mPictures;
    std::unique_ptr<TextureMan> mTextures;
    std::unique_ptr<Renderer> mRenderer;
    std::unique_ptr<WorldDraw> mDraw;
};

}  // namespace SLV::test
