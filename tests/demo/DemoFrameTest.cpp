// A play frame of the shipped demo scene, drawn in a real window (run under
// Xvfb) and read back whole: the world shows, not a blank frame.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "DemoScene.h"
#include "assembly/Activity.h"
#include "assembly/Assembly.h"
#include "common/HiddenGLWindow.h"
#include "common/SharedOwners.h"
#include "foundation/ThreadPool.h"
#include "game/FrameDrawing.h"
#include "gameplay/SceneServices.h"
#include "gameplay/SceneUpdate.h"
#include "persistence/SceneFileIO.h"
#include "render/Renderer.h"
#include "render/draw/WorldDraw.h"
#include "world/SceneCameras.h"
#include "world/SceneEditMode.h"
#include "world/SceneRuntime.h"
#include "world/SceneSetUp.h"

namespace SLV {
namespace {

// The window, the viewport and the read-back share this size, so the lit-pixel bound below is a
// share of 320 * 200 = 64000 pixels.
constexpr int Width = 320;
constexpr int Height = 200;

class DemoFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::DemoData& demo = test::Demo();
        mScene = &test::SharedHolder();
        demo.LoadMaterials(*mScene);
        mPools = std::make_unique<ThreadPoolPair>();
        // The order matters from here: the window must be open before the context is created on
        // its handle, and the context must exist before the scene loads, since the scene's
        // textures belong to it.
        ASSERT_TRUE(mWindow.Open("demo frame", Width, Height));
        mRenderer = std::make_unique<Renderer>();
        mDraw = std::make_unique<WorldDraw>(*mRenderer);
        mRenderer->Context().mVerticalSync = 0;
        ASSERT_TRUE(mRenderer->Context().Create(mWindow.Window(), VectorI(Width, Height)));
        mRenderer->Frames().mPreferredInstant = true;
        mRenderer->Frames().mPreferredThreaded = false;
        ASSERT_TRUE(Part<SceneFileIO>().LoadScene(u"Roduriv", {.mCreateActivityAssemblies = true}));
        // Reset comes straight after the load, as in DemoSceneFixture::Load, and the viewport then
        // takes the window's size.
        Part<SceneSetUp>().Reset();
        Part<SceneSetUp>().SetViewport(VectorI(Width, Height));
    }
    void TearDown() override
    {
        // A failed assertion in SetUp still leads here, so the renderer may not have been made.
        if (mRenderer)
            mRenderer->Frames().SetInstantMode(true);
        // The scene's textures go with this window's context.
        RuntimeOf(Core()).mActivity->ClearAll();
        test::ClearShared();
        Part<SceneSetUp>().Reset();
        // Taken down in the reverse of SetUp: the world drawing was built on a reference to the
        // renderer, and the renderer's context stands on the window.
        mDraw.reset();
        mRenderer.reset();
        mWindow.Close();
        mPools.reset();
    }
    void DrawFrame()
    {
        // The request only points at this local frame, so it must not be kept beyond the call.
        const FrameScene frame = MakeFrameScene(*mScene);
        FrameRequest request;
        request.mScene = &frame;
        request.mGame.mGameSceneRequests = &frame.mRequests;
        request.mCleanView = true;
        request.mStreamTextures = true;
        mDraw->DrawFrame(request);
        mRenderer->Frames().SetInstantMode(true);
    }
    std::vector<uint8_t> ReadFrame()
    {
        // Four bytes a pixel, 256000 in all, with the bottom row first as OpenGL gives it. Neither
        // check minds the row order.
        std::vector<uint8_t> pixels(size_t(Width) * Height * 4);
        glFinish();
        glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    Scene* mScene = nullptr;

    SceneCore& Core() const { return test::CoreOf(*mScene); }

    template <class Owner>

    Owner& Part() const { return test::OwnerOf<Owner>(*mScene); }
    std::unique_ptr<ThreadPoolPair> mPools;
    test::HiddenGLWindow mWindow;
    std::unique_ptr<Renderer> mRenderer;
    std::unique_ptr<WorldDraw> mDraw;
};

TEST_F(DemoFrameTest, PlayFrameAtThePlayerShowsTheWorld)
{
    Scene& holder = *mScene;
    SceneCore& s = test::CoreOf(holder);
    SceneCameras& cameras = test::OwnerOf<SceneCameras>(holder);
    SceneServices& services = test::OwnerOf<SceneServices>(holder);
    SceneUpdate& stepping = test::OwnerOf<SceneUpdate>(holder);
    ASSERT_FALSE(EditModeOf(s).mEditMode);
    Assembly* player = services.GetSelectedAssembly();
    ASSERT_NE(player, nullptr);
    for (int i = 0; i < 30; ++i)
        stepping.Update();
    // The camera over the player, as a player's view would be.
    Camera& camera = cameras.mGameCamera;
    // Position and target are set together, so the camera has no way left to travel. The view
    // rectangle is worked out from the new position before the layers are updated for it.
    camera.mPosition = camera.mPositionTarget = player->GetApproxPos();
    camera.ComputeViewRect();
    stepping.UpdateLayersForCamera();
    for (int i = 0; i < 3; ++i)
        DrawFrame();

    const std::vector<uint8_t> pixels = ReadFrame();
    int lit = 0;
    std::set<uint32_t> colours;
    for (size_t i = 0; i < pixels.size(); i += 4)
    {
        // Out of 765 at most: (20, 20, 21) sums to 61 and counts as lit, (20, 20, 20) does not.
        // Alpha is left out.
        const int sum = pixels[i] + pixels[i + 1] + pixels[i + 2];
        lit += sum > 60 ? 1 : 0;
        // Five bits a channel, so near shades fall together: red 8 and red 15 both become 1, and
        // (255, 128, 7) packs to 31, 16, 0.
        colours.insert(uint32_t(pixels[i] >> 3) << 10 | uint32_t(pixels[i + 1] >> 3) << 5 | uint32_t(pixels[i + 2] >> 3));
    }
    // The ground fills about half the view around the player; the sky and the
    // halo the rest.
    EXPECT_GT(lit, Width * Height / 4) << "lit pixels";
    // A frame cleared to one bright colour would pass the lit count, but it has a single colour
    // and fails here.
    EXPECT_GT(colours.size(), 20u) << "distinct colours";
}

}  // namespace
}  // namespace SLV
