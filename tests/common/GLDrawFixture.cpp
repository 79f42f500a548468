/*
 * Builds the logger, pools, window, managers, renderer and drawing that a case needs, and takes
 * them down again. OpenDrawing can stop partway on a failure, so the teardown has to cope with
 * members that were never made.
 */
#include "common/GLDrawFixture.h"

#include "common/ShippedData.h"
#include "foundation/SLVLogger.h"
#include "foundation/ThreadPool.h"
#include "render/PictureMan.h"
#include "render/Renderer.h"
#include "render/TextureMan.h"
#include "render/draw/WorldDraw.h"

namespace SLV::test {

GLDrawFixture::GLDrawFixture() = default;

GLDrawFixture::~GLDrawFixture()
{
    CloseDrawing();
}

::testing::AssertionResult GLDrawFixture::OpenDrawing(const char* title, VectorI size,
                                                      const std::vector<std::string>& shipped)
{
    mLogger = std::make_unique<SLVLogger>();
    mPools = std::make_unique<ThreadPoolPair>();
    InstallShippedData(shipped);
    if (::testing::AssertionResult opened = mGLWindow.Open(title, size.mX, size.mY); !opened)
        return opened;
    mPictures = std::make_unique<PictureMan>();
    mTextures = std::make_unique<TextureMan>();
    mRenderer = std::make_unique<Renderer>();
    mDraw = std::make_unique<WorldDraw>(*mRenderer);
    mRenderer->Context().mVerticalSync = 0;
    if (!mRenderer->Context().Create(mGLWindow.Window(), size))
        return ::testing::AssertionFailure() << "no GL context on the window";
    return ::testing::AssertionSuccess();
}

void GLDrawFixture::StopThreadedFrames()
{
    // Null when OpenDrawing was not called or its window did not open.
    if (mRenderer)
        mRenderer->Frames().SetInstantMode(true);
}

void GLDrawFixture::CloseDrawing()
{
    // Comes first, while mRenderer still exists. mDraw then goes before mRenderer, because it was
    // built on a reference to it.
    StopThreadedFrames();
    mDraw.reset();
    mRenderer.reset();
    mTextures.reset();
    mPictures.reset();
    mGLWindow.Close();
    mPools.reset();
    mLogger.reset();
}

}  // namespace SLV::test
