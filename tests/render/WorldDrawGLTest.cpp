// World drawing in a real window (run under Xvfb): whole frames read back at
// chosen pixels in each processing mode, and the discovery map read back
// from its render texture.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Fixtures.h"
#include "MeshFixtures.h"
#include "PictureFixtures.h"
#include "WorldFixtures.h"
#include "common/GLDrawFixture.h"
#include "foundation/Drives.h"
#include "platform/win/WinApi.h"
#include "gameplay/SceneMeasureLines.h"
#include "gameplay/SceneServices.h"
#include "physics/grid/WorldGrid.h"
#include "render/Texture.h"
#include "render/draw/WorldDraw.h"
#include "render/gl/FramePasses.h"
#include "render/gl/GLTexture.h"
#include "render/gl/GLTextureBytes.h"
#include "world/LayerList.h"
#include "world/Light.h"
#include "world/RayGridTable.h"
#include "world/SceneCameras.h"
#include "world/SceneDayLight.h"
#include "world/SceneDrawing.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"

namespace SLV::test {

namespace {

const ColorRGBA Black{0, 0, 0, 255};
const ColorRGBA White{255, 255, 255, 255};

enum class Mode
{
    Instant,
    Deferred,
    Threaded,
};

class WorldDrawGLTest : public GLDrawFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenDrawing("world draw test", VectorI(WindowSize, WindowSize), {"Shaders"}));
        mWorld = std::make_unique<WorldFixture>();
        mWorld->Build(*mTextures, {3});
    }
    void TearDown() override
    {
        StopThreadedFrames();
        mWorld.reset();
        CloseDrawing();
    }

    void SetMode(Mode mode)
    {
        mRenderer->Frames().mPreferredThreaded = mode == Mode::Threaded;
        mRenderer->Frames().mPreferredInstant = mode == Mode::Instant;
    }
    // One world frame, not presented, then the context back on this thread.
    void DrawFrame(bool closing = false, bool loading = false)
    {
        FrameRequest request;
        request.mScene = &mWorld->Frame();
        request.mClosing = closing;
        request.mLoading = loading;
        request.mDrawSceneTexts = true;
        mDraw->DrawFrame(request);
        mRenderer->Frames().SetInstantMode(true);
    }
    ColorRGBA ReadPixel(int x, int y)
    {
        uint8_t p[4] = {};
        glFinish();
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return ColorRGBA(p[0], p[1], p[2], 255);
    }
    // The red byte of the discovery map at a world point.
    int Discovered(const VectorF& p)
    {
        uint32_t out = 0;
        mRenderer->Records().ReadRenderTexturePixel(out, mWorld->Frame().mDayLight.mDiscoveryMapFile,
                                                    VectorF(p.mX / 1024.0f, p.mY / 1024.0f));
        return int(out & 0xFF);
    }

    std::unique_ptr<WorldFixture> mWorld;
};

TEST_F(WorldDrawGLTest, LitLayerShowsTheLightMapInEveryProcessingMode)
{
    // Black ambient light, one white sprite light of radius 10 at the view's centre.
    // The unexplored world's fog would hide both points: discovery is off here.
    mWorld->Frame().mRuntime.mDrawOptions.mDiscoveryEnabled = false;
    mWorld->AddLight(VectorF(32.0f, 32.0f), 10.0f);
    for (const Mode mode : {Mode::Instant, Mode::Deferred, Mode::Threaded})
    {
        SCOPED_TRACE(int(mode));
        SetMode(mode);
        mWorld->Frame().mRuntime.mDrawOptions.mLightingEnabled = true;
        DrawFrame();
        EXPECT_TRUE(ColorNear(ReadPixel(32, 32), White));
        EXPECT_TRUE(ColorNear(ReadPixel(47, 32), Black));

        // Without lighting both show the plain texture.
        mWorld->Frame().mRuntime.mDrawOptions.mLightingEnabled = false;
        DrawFrame();
        EXPECT_TRUE(ColorNear(ReadPixel(32, 32), White));
        EXPECT_TRUE(ColorNear(ReadPixel(47, 32), White));
    }
}

// A ray light at the view's centre with a terrain bar 8 units to its right:
// the lit layer is light in front of the bar, dark behind it and beside the
// light's reach; a particle on the unlit layer above shows where it is.
TEST_F(WorldDrawGLTest, RayLightIsCutByTerrainAndParticlesShowWhereTheyAre)
{
    mWorld = std::make_unique<WorldFixture>();
    mWorld->Build(*mTextures, {0, 3});   // layer 0 unlit, layer -1 lit
    const FrameScene& scene = mWorld->Frame();
    scene.mRuntime.mDrawOptions.mDiscoveryEnabled = false;
    scene.mLists.mWorldGrid.Init();
    scene.mDrawing.mRayTable256 = &SharedRayGridTable(256, scene.mDrawing.mRayCellSize);
    scene.mDrawing.mRayTable1024 = &SharedRayGridTable(1024, scene.mDrawing.mRayCellSize);
    WorldGrid& grid = scene.mLists.mWorldGrid;
    const VectorF bar[4] = {{40.0f, 28.0f}, {41.0f, 28.0f}, {41.0f, 36.0f}, {40.0f, 36.0f}};
    const int32_t k = grid.mTerrainLines.AddObject(nullptr);
    ASSERT_TRUE(grid.RegisterTerrainLines(k, bar, 4));
    ASSERT_TRUE(grid.IndexTerrainObjectLines(k));
    Light* light = mWorld->AddLight(VectorF(32.0f, 32.0f), 20.0f);
    light->mRayLight = true;
    light->mRadiusSq = 400.0f;
    mWorld->TOAt(0).mMainMesh.Reset();   // only the particle on the unlit layer
    mWorld->AddPS(VectorF(10.0f, 54.0f), 0);

    for (const Mode mode : {Mode::Instant, Mode::Threaded})
    {
        SCOPED_TRACE(int(mode));
        SetMode(mode);
        DrawFrame();
        EXPECT_TRUE(ColorNear(ReadPixel(36, 32), White));   // in front of the bar
        EXPECT_TRUE(ColorNear(ReadPixel(50, 32), Black));   // its shadow
        EXPECT_TRUE(ColorNear(ReadPixel(32, 46), White));   // beside it
        EXPECT_TRUE(ColorNear(ReadPixel(10, 54), White));   // the particle, out of the light's reach
        EXPECT_TRUE(ColorNear(ReadPixel(20, 54), Black));
    }
}

// The light map is drawn only over what the lit layers hold, each through its
// own view (one turned, one shifted): whatever the map held before outside
// that part, red or green, no lit pixel shows it, and with nothing lit in
// view the pass draws nothing at all.
TEST_F(WorldDrawGLTest, TheLightMapIsDrawnOnlyWhereTheLitLayersRead)
{
    mWorld = std::make_unique<WorldFixture>();
    mWorld->Build(*mTextures, {3, 3});
    const FrameScene& scene = mWorld->Frame();
    scene.mRuntime.mDrawOptions.mDiscoveryEnabled = false;
    scene.mRuntime.mDrawOptions.mLightingEnabled = true;
    mWorld->AddLight(VectorF(32.0f, 32.0f), 60.0f);
    mWorld->TOAt(0).mMainMesh.SetQuad(mWorld->mWhite, RectF(36.0f, 6.0f, 50.0f, 20.0f), White, false, false);
    mWorld->TOAt(-1).mMainMesh.SetQuad(mWorld->mWhite, RectF(4.0f, 40.0f, 14.0f, 50.0f), White, false, false);
    mWorld->LayerAt(0).mViewAngle = 0.4f;
    mWorld->LayerAt(-1).mViewRect = mWorld->LayerAt(-1).mCullRect = RectF(-8.0f, 0.0f, 56.0f, 64.0f);
    mWorld->AddPS(VectorF(20.0f, 30.0f), 0);

    const auto frameOver = [&](const ColorRGBA& left, FramePassStats& stats) {
        mRenderer->Frames().SetInstantMode(true);
        GLRenderCom& com = *mRenderer->mCurrentCom;
        com.SetRenderTarget(1, mRenderer->Records().mMainRenderTexture);
        com.Clear(left);
        com.SetRenderTargetDefault();
        stats = FramePassStats();
        stats.mTimed = false;
        mRenderer->mComs[0].mPassStats = mRenderer->mComs[1].mPassStats = &stats;
        DrawFrame();
        mRenderer->mComs[0].mPassStats = mRenderer->mComs[1].mPassStats = nullptr;
        std::vector<uint8_t> pixels(size_t(WindowSize) * WindowSize * 4);
        glFinish();
        glReadPixels(0, 0, WindowSize, WindowSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    const int64_t window = int64_t(WindowSize) * WindowSize;
    for (const Mode mode : {Mode::Instant, Mode::Deferred, Mode::Threaded})
    {
        SCOPED_TRACE(int(mode));
        SetMode(mode);
        FramePassStats red, green;
        const std::vector<uint8_t> overRed = frameOver(ColorRGBA(255, 0, 0, 255), red);
        const std::vector<uint8_t> overGreen = frameOver(ColorRGBA(0, 255, 0, 255), green);
        int32_t differing = 0, lit = 0;
        for (size_t i = 0; i < overRed.size(); i += 4)
        {
            differing += std::memcmp(&overRed[i], &overGreen[i], 3) != 0 ? 1 : 0;
            lit += overRed[i] > 200 && overRed[i + 1] > 200 && overRed[i + 2] > 200 ? 1 : 0;
        }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(lit, 14 * 14 + 10 * 10 - 40) << "both quads show, lit white";
        const int64_t cleared = red.mClearedPixels[int(FramePass::LightMap)];
        EXPECT_GT(cleared, 0);
        EXPECT_LT(cleared, window * 3 / 4) << "the map is drawn over the lit part only";
    }

    // Nothing lit in view: no light map at all.
    mWorld->TOAt(0).mMainMesh.Reset();
    mWorld->TOAt(-1).mMainMesh.SetQuad(mWorld->mWhite, RectF(200.0f, 40.0f, 210.0f, 50.0f), White, false, false);
    PS& ps = *mWorld->mPSs.front();
    ps.mPositions.data[ps.mLiveHead] = VectorF(300.0f, 300.0f);
    ps.ComputeBounds();
    SetMode(Mode::Deferred);
    FramePassStats none;
    frameOver(Black, none);
    EXPECT_EQ(none.mClearedPixels[int(FramePass::LightMap)], 0);
    EXPECT_EQ(none.mDrawCalls[int(FramePass::LightMap)], 0);
}

// A window large enough that leaving pixels out pays for the draws it takes.
class WorldDrawCoverTest : public WorldDrawGLTest
{
protected:
    static constexpr int Size = 512;
    void SetUp() override { ASSERT_TRUE(OpenDrawing("world draw cover test", VectorI(Size, Size), {"Shaders"})); }
};

// A translucent picture over the whole window on the far layer and an opaque
// one, turned, on the near layer: the far one is left out where the near one
// covers it, and the frame is the same, pixel for pixel, as when it is drawn
// whole (the near picture's core forgotten). Shown large the near picture
// keeps only a pixel's margin inside its opaque part; shown near its own
// size, enough for the next mip level.
TEST_F(WorldDrawCoverTest, AFarPictureIsLeftOutOnlyWhereANearOpaqueOneCoversIt)
{
    const std::string folder = "covers_" + std::to_string(getpid());
    const std::string native = win::NativePath(ResolvePath(u"DATA:Textures")) + "/" + folder;
    std::filesystem::create_directories(native);
    const auto png = [&](const std::string& name, int size, auto colour) {
        std::vector<uint8_t> pixels;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                const ColorRGBA c = colour(float(x) / float(size - 1), float(y) / float(size - 1), size);
                pixels.insert(pixels.end(), {c.mRed, c.mGreen, c.mBlue, c.mAlpha});
            }
        std::ofstream(native + "/" + name, std::ios::binary) << MakePng(size, size, 4, pixels);
    };
    // Uneven everywhere, so a core put in the wrong place shows.
    png("far.png", 32, [](float u, float v, int) {
        return ColorRGBA(uint8_t(40 + 200 * u), 90, uint8_t(60 + 180 * v), uint8_t(60 + 120 * u * v));
    });
    // Opaque but for a corner cut off and a soft edge of two pixels.
    const auto cut = [](float u, float v, int size) {
        const float d = std::min({u, v, 1.4f - u - v});
        const uint8_t a = uint8_t(std::clamp(d * float(size) * 128.0f, 0.0f, 255.0f));
        return ColorRGBA(uint8_t(200 * u), uint8_t(100 + 150 * v), 70, a);
    };
    png("near48.png", 48, cut);
    png("near256.png", 256, cut);

    struct Case
    {
        const char* mName;
        const char* mPicture;
        float mNearSize;   // world units, eight window pixels each
        float mTurn;
        float mViewAngle;
        int64_t mLeastLeftOut;   // fragments
    };
    const int64_t window = int64_t(Size) * Size;
    const Case cases[] = {
        {"large: the close margin", "near48.png", 140.0f, 0.3f, 0.0f, window / 2},
        {"near its own size: the mip margin", "near256.png", 60.0f, -0.5f, 0.4f, window / 8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        mWorld = std::make_unique<WorldFixture>();
        mWorld->Build(*mTextures, {0, 0});
        const FrameScene& scene = mWorld->Frame();
        scene.mRuntime.mDrawOptions.mDiscoveryEnabled = false;
        mWorld->TOAt(0).mMainMesh.Reset();
        mWorld->TOAt(-1).mMainMesh.Reset();
        mWorld->LayerAt(0).mViewAngle = c.mViewAngle;
        const auto add = [&](const char* name, int32_t layer, float size, float turn, const VectorF& at) -> TO& {
            auto to = std::make_unique<TO>();
            to->mTextureFileName = win::Utf8ToUtf16(folder + "\\" + name);
            EXPECT_TRUE(to->SetTexture(to->ResolveTexturePath(), true)) << name;
            const RectF b = to->GetQuadBounds();
            to->ScaleAbout(VectorF(size, size) / (b.mP2.mX - b.mP1.mX), b.mP1);
            to->Rotate(turn);
            to->Move(at - to->GetCenter());
            to->mLayer = layer;
            scene.mLists.mLayers.AddTO(to.get());
            mWorld->mTOs.push_back(std::move(to));
            return *mWorld->mTOs.back();
        };
        add("far.png", -1, 80.0f, 0.0f, VectorF(32.0f, 32.0f));
        TO& nearTO = add(c.mPicture, 0, c.mNearSize, c.mTurn, VectorF(36.0f, 30.0f));

        const auto frame = [&](FramePassStats& stats) {
            stats = FramePassStats();
            stats.mTimed = false;
            mRenderer->mComs[0].mPassStats = mRenderer->mComs[1].mPassStats = &stats;
            DrawFrame();
            mRenderer->mComs[0].mPassStats = mRenderer->mComs[1].mPassStats = nullptr;
            std::vector<uint8_t> pixels(size_t(Size) * Size * 4);
            glFinish();
            glReadPixels(0, 0, Size, Size, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            return pixels;
        };
        for (const Mode mode : {Mode::Instant, Mode::Threaded})
        {
            SCOPED_TRACE(int(mode));
            SetMode(mode);
            FramePassStats cut, whole;
            const std::vector<uint8_t> cutPixels = frame(cut);
            nearTO.mTexture->mMaskCache.DeleteAll();
            const std::vector<uint8_t> wholePixels = frame(whole);
            nearTO.mTexture->mMaskCache.BuildOpaqueCores(nearTO.mTexture->mPicture, nearTO.mTexture->mSourceRect);
            int32_t differing = 0;
            for (size_t i = 0; i < cutPixels.size(); i += 4)
                differing += std::memcmp(&cutPixels[i], &wholePixels[i], 3) != 0 ? 1 : 0;
            EXPECT_EQ(differing, 0);
            const int64_t left = whole.mPixels[int(FramePass::Layers)] - cut.mPixels[int(FramePass::Layers)];
            EXPECT_GE(left, c.mLeastLeftOut) << "the far picture is left out under the near one";
            EXPECT_GT(cut.mDrawCalls[int(FramePass::Layers)], whole.mDrawCalls[int(FramePass::Layers)]);
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(native, ec);
}

// Three systems on an unlit black layer: a sprite, a glow without a sprite and
// a trail without a sprite, each white where its particle or strip lies and
// gone once its own switch is off.
TEST_F(WorldDrawGLTest, ParticleSpritesGlowAndTrailsShowWhereTheyAre)
{
    mWorld = std::make_unique<WorldFixture>();
    mWorld->Build(*mTextures, {0});
    mWorld->Frame().mRuntime.mDrawOptions.mDiscoveryEnabled = false;
    mWorld->TOAt(0).mMainMesh.Reset();
    mWorld->AddPS(VectorF(12.0f, 20.0f), 0);
    PS* glow = mWorld->AddPS(VectorF(32.0f, 20.0f), 0);
    std::swap(glow->mGlowTexture, glow->mParticleTexture);
    glow->SetGlowRenderFlags(true, false, false);
    ASSERT_GT(glow->mGlowColors.count, glow->mLiveHead);
    glow->mGlowSizes.data[glow->mLiveHead] = 2.0f;
    glow->mGlowColors.data[glow->mLiveHead] = White;
    PS* trail = mWorld->AddPS(VectorF(52.0f, 20.0f), 0);
    std::swap(trail->mTrailTexture, trail->mParticleTexture);
    trail->mTrailWidth = 4.0f;
    trail->mTrailMulWidth = false;
    trail->SetAllowTrail(true);
    ASSERT_GT(trail->mTrails.count, trail->mLiveHead);
    // The strip runs from the particle up through (52, 30) to (52, 40).
    TrailRing& ring = trail->mTrails.data[trail->mLiveHead];
    ring.mLength = 4.0f;
    ring.mPointCount = 5;
    ring.mWriteIndex = 1;
    ring.mValidPoints = 2;
    ring.mPoints[1] = VectorF(52.0f, 30.0f);
    ring.mPoints[0] = VectorF(52.0f, 40.0f);
    ring.mColor = ColorRGBA(255, 255, 255, 255);

    for (const Mode mode : {Mode::Instant, Mode::Threaded})
    {
        SCOPED_TRACE(int(mode));
        SetMode(mode);
        glow->mGlowRenderInScene = true;
        trail->mRenderTrailInScene = true;
        DrawFrame();
        EXPECT_TRUE(ColorNear(ReadPixel(12, 20), White));   // the sprite
        EXPECT_TRUE(ColorNear(ReadPixel(22, 20), Black));
        EXPECT_TRUE(ColorNear(ReadPixel(32, 20), White));   // the glow
        EXPECT_TRUE(ColorNear(ReadPixel(52, 35), White));   // along the trail
        EXPECT_TRUE(ColorNear(ReadPixel(58, 35), Black));   // beside it
        EXPECT_TRUE(ColorNear(ReadPixel(52, 46), Black));   // past its end

        glow->mGlowRenderInScene = false;
        trail->mRenderTrailInScene = false;
        DrawFrame();
        EXPECT_TRUE(ColorNear(ReadPixel(12, 20), White));
        EXPECT_TRUE(ColorNear(ReadPixel(32, 20), Black));
        EXPECT_TRUE(ColorNear(ReadPixel(52, 35), Black));
    }
}

// The debug panel's render lines: each part of a world frame is timed into its
// slot and average, and the frame's counts are those of the renderer.
TEST_F(WorldDrawGLTest, AWorldFrameWritesItsTimersAndCounts)
{
    SetMode(Mode::Deferred);
    // "Render" and "pre-render", then the six parts, each with its average next.
    const int32_t timers[] = {117, 119, 121, 123, 125, 127, 129, 131};
    const int32_t lightPass[] = {123, 125};
    // A discovery reset runs with the preparation, outside the discovery timer.
    mWorld->Frame().mDrawing.mDiscoveryMapReset = false;
    DrawFrame();
    DrawFrame();
    for (const int32_t slot : timers)
    {
        SCOPED_TRACE(slot);
        EXPECT_EQ(mLogger->items[slot].Timer().samples, 1);
        EXPECT_EQ(mLogger->items[slot + 1].Timer().samples, 2);
        EXPECT_GE(mLogger->items[slot + 1].Timer().ticks, mLogger->items[slot].Timer().ticks);
    }
    EXPECT_GT(mLogger->items[137].Int(), 0) << "Render commands count";
    EXPECT_EQ(mLogger->items[138].Int(), mRenderer->Records().mGLMeshes.count) << "Render meshes count";
    EXPECT_GT(mLogger->items[138].Int(), 0);
    EXPECT_EQ(mLogger->items[171].Int(), mRenderer->Records().mRenderTextures.count) << "render textures cnt";

    // Zoomed out in play the light pass is left out, and so are its timers.
    mWorld->Frame().mCameras.GetFinalCamera().mZoom = 11.0f;
    DrawFrame();
    for (const int32_t slot : lightPass)
        EXPECT_EQ(mLogger->items[slot + 1].Timer().samples, 2) << slot;
    EXPECT_EQ(mLogger->items[128].Timer().samples, 3) << "pre-render Scene avg";
}

TEST_F(WorldDrawGLTest, ClosingWinsOverLoading)
{
    SetMode(Mode::Deferred);
    InstallShippedData(ShippedTextures());
    DrawFrame(true, true);
    EXPECT_GT(mWorld->Frame().mDrawing.mOverlayMeshes[0].mVertices.count, 0);
    EXPECT_EQ(mWorld->Frame().mDrawing.mHUDMesh.mVertices.count, 0);
}

TEST_F(WorldDrawGLTest, DiscoveringLightsPaintForTheirNumberOfFrames)
{
    SetMode(Mode::Instant);
    mRenderer->Frames().SetInstantMode(true);
    Light* light = mWorld->AddLight(VectorF(), 10.0f);
    light->mDiscovery = true;
    for (const int32_t frames : {2, 0, -1})
    {
        SCOPED_TRACE(frames);
        mWorld->Frame().mDrawing.mDiscoveryMapReset = true;
        light->mDiscoverForNumOfFrames = frames;
        for (int pass = 0; pass < 4; ++pass)
        {
            light->mPosition = VectorF(100.0f + 200.0f * float(pass), 500.0f);
            mDraw->Lights().DrawDiscoveryMap(&mWorld->Frame());
        }
        for (int pass = 0; pass < 4; ++pass)
        {
            const bool painted = frames < 0 || pass < frames;
            EXPECT_EQ(Discovered(VectorF(100.0f + 200.0f * float(pass), 500.0f)) > 128, painted) << pass;
        }
    }
}

TEST_F(WorldDrawGLTest, DiscoveryResetLeavesTheSurfaceAndThatPassesLights)
{
    SetMode(Mode::Instant);
    mRenderer->Frames().SetInstantMode(true);
    const FrameScene& scene = mWorld->Frame();
    scene.mDayLight.mDayLight.mSurfaceAmbientMesh.SetQuad(mWorld->mWhite, RectF(0.0f, 0.0f, 200.0f, 200.0f), White,
                                                          false, false);
    Light* light = mWorld->AddLight(VectorF(900.0f, 900.0f), 10.0f);
    light->mDiscovery = true;
    scene.mDrawing.mDiscoveryMapReset = false;
    mDraw->Lights().DrawDiscoveryMap(&scene);   // the texture is made; nothing is cleared yet
    scene.mDrawing.mDiscoveryMapReset = true;
    light->mPosition = VectorF(600.0f, 600.0f);
    mDraw->Lights().DrawDiscoveryMap(&scene);
    EXPECT_FALSE(scene.mDrawing.mDiscoveryMapReset);
    EXPECT_GT(Discovered(VectorF(100.0f, 100.0f)), 128);   // the surface
    EXPECT_GT(Discovered(VectorF(600.0f, 600.0f)), 128);   // this pass's light
    EXPECT_LT(Discovered(VectorF(900.0f, 900.0f)), 128);   // the earlier pass's light is gone
    EXPECT_LT(Discovered(VectorF(400.0f, 800.0f)), 128);

    uint32_t out = 0;
    EXPECT_EQ(mRenderer->Records().ReadRenderTexturePixel(out, 987654, VectorF(0.5f, 0.5f)), 0xFFFFFFFFu);

    // The scene's discovery test reads the same pixels back.
    EXPECT_TRUE(scene.mDayLight.IsDiscovered(VectorF(100.0f, 100.0f)));
    EXPECT_TRUE(scene.mDayLight.IsDiscovered(VectorF(600.0f, 600.0f)));
    EXPECT_FALSE(scene.mDayLight.IsDiscovered(VectorF(900.0f, 900.0f)));
    EXPECT_TRUE(scene.mDayLight.IsDiscovered(VectorF(100.0f, -1.0f))) << "outside the grid";
    const int32_t map = scene.mDayLight.mDiscoveryMapFile;
    scene.mDayLight.mDiscoveryMapFile = 987654;
    EXPECT_FALSE(scene.mDayLight.IsDiscovered(VectorF(100.0f, 100.0f))) << "an unknown texture reads as all 255";
    scene.mDayLight.mDiscoveryMapFile = map;
}

// The overlay keeps the scene where the map is discovered and darkens the
// rest; the map starts from the day-lit surface (here the left half of the view).
TEST_F(WorldDrawGLTest, DiscoveryOverlayDarkensOnlyTheUnexploredWorld)
{
    struct Case
    {
        const char* name;
        bool enabled;
        float surfaceRight;
        ColorRGBA left, right;
    };
    const Case cases[] = {
        {"half discovered", true, 32.0f, White, Black},
        {"all discovered", true, 1024.0f, White, White},
        {"nothing discovered", true, 0.0f, Black, Black},
        {"discovery off", false, 0.0f, White, White},
    };
    const FrameScene& scene = mWorld->Frame();
    scene.mRuntime.mDrawOptions.mLightingEnabled = false;
    SetMode(Mode::Deferred);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        scene.mRuntime.mDrawOptions.mDiscoveryEnabled = c.enabled;
        scene.mDayLight.mDayLight.mSurfaceAmbientMesh.Reset();
        if (c.surfaceRight > 0.0f)
            scene.mDayLight.mDayLight.mSurfaceAmbientMesh.SetQuad(
                mWorld->mWhite, RectF(0.0f, 0.0f, c.surfaceRight, 1024.0f), White, false, false);
        scene.mDrawing.mDiscoveryMapReset = true;
        DrawFrame();
        EXPECT_TRUE(ColorNear(ReadPixel(16, 32), c.left));
        EXPECT_TRUE(ColorNear(ReadPixel(48, 32), c.right));
    }
}

// The fog changes nothing where the map is 255, so its draw is left out when
// every texel it can read is; the map is read as it stands at each frame, so
// any texel that changes, inside the view or within the sampler's reach of
// it, brings the draw back, and a change back leaves it out again.
TEST_F(WorldDrawGLTest, TheFogIsDrawnUnlessEveryTexelItCanReadIsDiscovered)
{
    struct Case
    {
        const char* name;
        int32_t x, y;   // the one undiscovered texel; -1: none
        bool drawn;
    };
    // The view shows texels 0 to 63 of each axis.
    const Case cases[] = {
        {"all discovered", -1, -1, false},
        {"one texel in the view", 40, 32, true},
        {"the next texel a linear sample of the last column reads", 64, 32, true},
        {"all discovered again", -1, -1, false},
        {"far right of the view", 200, 32, false},
        {"far above the view", 32, 300, false},
        {"the view's first texel", 0, 0, true},
    };
    const FrameScene& scene = mWorld->Frame();
    scene.mRuntime.mDrawOptions.mLightingEnabled = false;
    scene.mRuntime.mDrawOptions.mDiscoveryEnabled = true;
    scene.mDayLight.mDayLight.mSurfaceAmbientMesh.SetQuad(mWorld->mWhite, RectF(0.0f, 0.0f, 1024.0f, 1024.0f), White,
                                                          false, false);
    scene.mDrawing.mDiscoveryMapReset = true;
    SetMode(Mode::Instant);
    DrawFrame();
    RenderTexture* map = mRenderer->Records().FindRenderTexture(scene.mDayLight.mDiscoveryMapFile);
    ASSERT_NE(map, nullptr);
    constexpr int32_t MapSize = 1024;
    std::vector<uint8_t> texels(size_t(MapSize) * MapSize);
    for (const Mode mode : {Mode::Instant, Mode::Deferred, Mode::Threaded})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.name << ", mode " << int(mode));
            std::fill(texels.begin(), texels.end(), uint8_t(255));
            if (c.x >= 0)
                texels[size_t(c.y) * MapSize + size_t(c.x)] = 0;
            ASSERT_TRUE(UploadRenderTextureRed(*mRenderer, *map, VectorI(MapSize, MapSize), texels.data()));
            SetMode(mode);
            FramePassStats stats;
            stats.mTimed = false;
            mRenderer->mComs[0].mPassStats = mRenderer->mComs[1].mPassStats = &stats;
            DrawFrame();
            mRenderer->mComs[0].mPassStats = mRenderer->mComs[1].mPassStats = nullptr;
            EXPECT_EQ(stats.mDrawCalls[int(FramePass::Overlays)], c.drawn ? 1 : 0);
            EXPECT_TRUE(ColorNear(ReadPixel(20, 20), White));
            if (c.x == 40)
            {
                EXPECT_LT(int(ReadPixel(40, 32).mRed), 200) << "the fog shows over the undiscovered texel";
            }
        }
}

// A still scene keeps the light map it drew last; a change of what lights it
// (a light moved or switched, the ambient light) draws it again at once.
TEST_F(WorldDrawGLTest, AStillScenesLightMapIsKeptUntilWhatLightsItChanges)
{
    const FrameScene& scene = mWorld->Frame();
    scene.mRuntime.mDrawOptions.mDiscoveryEnabled = false;
    scene.mRuntime.mDrawOptions.mLightingEnabled = true;
    Light* light = mWorld->AddLight(VectorF(32.0f, 32.0f), 10.0f);
    ASSERT_NE(light, nullptr);
    struct Case
    {
        const char* name;
        std::function<void()> change;
        bool drawn;
        VectorI lit;   // x < 0: none
        VectorI dark;  // x < 0: none
    };
    const Case cases[] = {
        {"nothing changed", [] {}, false, {32, 32}, {47, 32}},
        {"the light moved", [&] { light->SetPosition(VectorF(20.0f, 32.0f)); }, true, {20, 32}, {35, 32}},
        {"still again", [] {}, false, {20, 32}, {35, 32}},
        {"switched off", [&] { light->SetSwitchedOn(false); }, true, {-1, 0}, {20, 32}},
        {"switched on", [&] { light->SetSwitchedOn(true); }, true, {20, 32}, {35, 32}},
        {"the ambient light",
         [&] { scene.mDrawing.mAmbientLightColor = ColorRGBAF(1.0f, 1.0f, 1.0f, 1.0f); },
         true,
         {50, 50},
         {-1, 0}},
        {"the ambient light back",
         [&] { scene.mDrawing.mAmbientLightColor = ColorRGBAF(0.0f, 0.0f, 0.0f, 1.0f); },
         true,
         {20, 32},
         {50, 50}},
    };
    for (const Mode mode : {Mode::Instant, Mode::Deferred, Mode::Threaded})
    {
        SetMode(mode);
        light->SetPosition(VectorF(32.0f, 32.0f));
        // The first frame uploads the light's texture: its map is drawn once more.
        DrawFrame();
        DrawFrame();
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.name << ", mode " << int(mode));
            c.change();
            FramePassStats stats;
            stats.mTimed = false;
            mRenderer->mComs[0].mPassStats = mRenderer->mComs[1].mPassStats = &stats;
            DrawFrame();
            mRenderer->mComs[0].mPassStats = mRenderer->mComs[1].mPassStats = nullptr;
            EXPECT_EQ(stats.mClearedPixels[int(FramePass::LightMap)] > 0, c.drawn);
            if (c.lit.mX >= 0)
            {
                EXPECT_TRUE(ColorNear(ReadPixel(c.lit.mX, c.lit.mY), White));
            }
            if (c.dark.mX >= 0)
            {
                EXPECT_TRUE(ColorNear(ReadPixel(c.dark.mX, c.dark.mY), Black));
            }
        }
    }
}

// A still scene's layers are drawn once more into the kept picture and then
// put back from it, in the modes whose commands wait for the frame's end;
// whatever the layers show changes (the view, a picture's place, texels or
// fade, a light), every frame is the same, pixel for pixel, as one drawn
// without the kept picture. Particles in view move by themselves: never kept.
TEST_F(WorldDrawGLTest, AStillScenesLayersAreKeptUntilWhatTheyShowChanges)
{
    Light* light = nullptr;
    TO* nearTO = nullptr;
    // Its own picture: the light's texture changing would redraw the light map.
    Texture* white = mTextures->CreateTexture(VectorI(16, 16), false, true, 0);
    ASSERT_NE(white, nullptr);
    const auto build = [&] {
        std::memset(white->mRGBAPixels.data, 255, sizeof(int32_t) * size_t(white->mRGBAPixels.count));
        white->mGPUStale = 1;
        mWorld = std::make_unique<WorldFixture>();
        mWorld->Build(*mTextures, {0, 3});   // layer 0 unlit, layer -1 lit
        const FrameScene& scene = mWorld->Frame();
        scene.mRuntime.mDrawOptions.mDiscoveryEnabled = false;
        scene.mRuntime.mDrawOptions.mLightingEnabled = true;
        light = mWorld->AddLight(VectorF(40.0f, 36.0f), 20.0f);
        nearTO = &mWorld->TOAt(0);
        nearTO->mMainMesh.SetQuad(white, RectF(8.0f, 8.0f, 24.0f, 30.0f), White, false, false);
    };
    LayersPicture& kept = mDraw->KeptLayers();
    const auto frame = [&](bool keep) {
        kept.mEnabled = keep;
        DrawFrame();
        kept.mEnabled = true;
        std::vector<uint8_t> pixels(size_t(WindowSize) * WindowSize * 4);
        glFinish();
        glReadPixels(0, 0, WindowSize, WindowSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    struct Case
    {
        const char* mName;
        std::function<void()> mChange;
        bool mKept;
    };
    const Case cases[] = {
        {"nothing changed", [] {}, true},
        {"the view moved",
         [&] {
             for (int32_t index : {0, -1})
                 mWorld->LayerAt(index).mViewRect = mWorld->LayerAt(index).mCullRect = RectF(3.0f, 0.0f, 67.0f, 64.0f);
         },
         true},
        {"a picture moved",
         [&] { nearTO->mMainMesh.SetQuad(white, RectF(12.0f, 8.0f, 28.0f, 30.0f), White, false, false); },
         true},
        {"a picture's texels",
         [&] {
             for (int32_t i = 0; i < white->mRGBAPixels.count; ++i)
                 white->mRGBAPixels.data[i] = int32_t(0xFF46A05A + (uint32_t(i) & 0x1F));
             white->mGPUStale = 1;
         },
         true},
        {"a picture fades", [&] { nearTO->mAlpha = 0.5f; }, true},
        {"the light moved", [&] { light->SetPosition(VectorF(30.0f, 44.0f)); }, true},
        {"the light switched off", [&] { light->SetSwitchedOn(false); }, true},
        {"a particle in view", [&] { mWorld->AddPS(VectorF(50.0f, 12.0f), 0); }, false},
    };
    for (const Mode mode : {Mode::Instant, Mode::Deferred, Mode::Threaded})
    {
        SetMode(mode);
        build();
        std::vector<uint8_t> before = frame(false);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.mName << ", mode " << int(mode));
            c.mChange();
            const int64_t reused = kept.mReusedFrames;
            // Drawn once as it changed, once more to be kept, then put back.
            std::vector<std::vector<uint8_t>> frames;
            for (int i = 0; i < 4; ++i)
                frames.push_back(frame(true));
            const std::vector<uint8_t> drawn = frame(false);
            for (size_t f = 0; f < frames.size(); ++f)
            {
                int32_t differing = 0;
                for (size_t i = 0; i < drawn.size(); i += 4)
                    differing += std::memcmp(&frames[f][i], &drawn[i], 3) != 0 ? 1 : 0;
                EXPECT_EQ(differing, 0) << "frame " << f;
            }
            EXPECT_EQ(kept.mReusedFrames > reused, c.mKept && mode != Mode::Instant);
            EXPECT_EQ(drawn != before, &c != &cases[0]) << "the change shows";
            before = drawn;
        }
    }
    mWorld.reset();
    mTextures->ReleaseTexture(white);
}

// The map remembers which of its parts are all discovered: while only a
// discovering light adds to it, the fog's skip reads nothing back; a reset or
// a load, which may lower a texel, makes it read the map again.
TEST_F(WorldDrawGLTest, TheFogSkipReadsTheMapBackOnlyAfterAWriteThatMayLowerIt)
{
    struct Step
    {
        const char* name;
        float surfaceRight;  // a reset with the day-lit surface this wide; 0: none
        bool upload;         // the whole map loaded as all discovered
        bool readsBack, drawn;
    };
    const Step steps[] = {
        {"reset, all discovered", 1024.0f, false, true, false},
        {"the light paints on", 0.0f, false, false, false},
        {"and on", 0.0f, false, false, false},
        {"reset, half discovered", 32.0f, false, true, true},
        {"the light paints on where the fog is", 0.0f, false, true, true},
        {"loaded all discovered", 0.0f, true, true, false},
        {"the light paints on again", 0.0f, false, false, false},
    };
    const FrameScene& scene = mWorld->Frame();
    scene.mRuntime.mDrawOptions.mLightingEnabled = false;
    scene.mRuntime.mDrawOptions.mDiscoveryEnabled = true;
    Light* light = mWorld->AddLight(VectorF(8.0f, 8.0f), 4.0f);
    light->mDiscovery = true;
    light->mDiscoverForNumOfFrames = -1;
    const auto readBacks = [&] { return mRenderer->mComs[0].mMapReadBacks + mRenderer->mComs[1].mMapReadBacks; };
    constexpr int32_t MapSize = 1024;
    const std::vector<uint8_t> full(size_t(MapSize) * MapSize, uint8_t(255));
    for (const Mode mode : {Mode::Instant, Mode::Threaded})
        for (const Step& step : steps)
        {
            SCOPED_TRACE(testing::Message() << step.name << ", mode " << int(mode));
            SetMode(mode);
            if (step.surfaceRight > 0.0f)
            {
                scene.mDayLight.mDayLight.mSurfaceAmbientMesh.SetQuad(
                    mWorld->mWhite, RectF(0.0f, 0.0f, step.surfaceRight, 1024.0f), White, false, false);
                scene.mDrawing.mDiscoveryMapReset = true;
            }
            if (step.upload)
            {
                RenderTexture* map = mRenderer->Records().FindRenderTexture(scene.mDayLight.mDiscoveryMapFile);
                ASSERT_NE(map, nullptr);
                ASSERT_TRUE(UploadRenderTextureRed(*mRenderer, *map, VectorI(MapSize, MapSize), full.data()));
            }
            const int64_t before = readBacks();
            FramePassStats stats;
            stats.mTimed = false;
            mRenderer->mComs[0].mPassStats = mRenderer->mComs[1].mPassStats = &stats;
            DrawFrame();
            mRenderer->mComs[0].mPassStats = mRenderer->mComs[1].mPassStats = nullptr;
            EXPECT_EQ(readBacks() > before, step.readsBack);
            EXPECT_EQ(stats.mDrawCalls[int(FramePass::Overlays)], step.drawn ? 1 : 0);
        }
}

TEST_F(WorldDrawGLTest, PreloadExecutesTheBufferEveryTenMegabytes)
{
    SetMode(Mode::Instant);
    mRenderer->Frames().SetInstantMode(true);
    GLRenderCom& com = *mRenderer->mCurrentCom;
    com.mBuffer.Free();
    // Eight textures of 4 MiB: one buffer of 32 MiB without the flushes.
    BasicArray<Texture*> list;
    for (int i = 0; i < 8; ++i)
        list.Add(mTextures->CreateTexture(VectorI(1024, 1024), false, true, 0));
    mDraw->Textures().PreloadSceneTextures(list);
    EXPECT_LE(com.mBuffer.capacity, CommandBufferGrowStep);
    EXPECT_EQ(com.mWritePosition, 0);
    for (int i = 0; i < list.count; ++i)
    {
        EXPECT_EQ(list.data[i]->mGPUStale, 0) << i;
        mTextures->ReleaseTexture(list.data[i]);
    }
}

// The HUD pieces over a black world (lighting on, no light): the measuring
// line, the world-text mesh, the logo, and the pause texts in its place.
TEST_F(WorldDrawGLTest, HUDPiecesShowOverTheWorld)
{
    SetMode(Mode::Instant);
    InstallShippedData(ShippedTextures());
    const FrameScene& scene = mWorld->Frame();
    scene.mRuntime.mDrawOptions.mDiscoveryEnabled = false;
    scene.mStep.mViewport = VectorI(WindowSize, WindowSize);
    Texture* white = mWorld->mWhite;
    const ColorRGBA red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255);
    SceneMeasureLines& measure = scene.mMeasureLines;
    measure.mMeasureLines.Add(MeasureLine{VectorF(0.0f, 20.5f), VectorF(64.0f, 20.5f)});
    measure.BuildMeasureLineMesh();
    measure.BuildMeasureLineTexts(VectorF(64.0f, 64.0f));
    scene.mServices.LogoMesh().SetQuad(white, RectF(0.0f, 0.0f, 16.0f, 16.0f), red, false, false);
    scene.mServices.PauseMesh().SetQuad(white, RectF(48.0f, 0.0f, 64.0f, 16.0f), blue, false, false);
    for (const bool logo : {true, false})
    {
        SCOPED_TRACE(logo);
        scene.mDrawing.mWorldTextMesh.SetQuad(white, RectF(0.0f, 48.0f, 16.0f, 64.0f), green, false, false);
        FrameRequest request;
        request.mScene = &scene;
        request.mDrawSceneTexts = true;
        request.mShowLogo = logo;
        mDraw->DrawFrame(request);
        mRenderer->Frames().SetInstantMode(true);
        EXPECT_TRUE(ColorNear(ReadPixel(32, 32), Black));
        EXPECT_TRUE(ColorNear(ReadPixel(32, 20), White));
        EXPECT_TRUE(ColorNear(ReadPixel(8, 56), green));
        EXPECT_TRUE(ColorNear(ReadPixel(8, 8), logo ? red : Black));
        EXPECT_TRUE(ColorNear(ReadPixel(56, 8), blue));
    }
    // The world-text mesh lives for one frame.
    EXPECT_EQ(scene.mDrawing.mWorldTextMesh.mVertices.count, 0);
}

}  // namespace

}  // namespace SLV::test
