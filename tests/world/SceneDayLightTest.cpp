// The scene's day light: the bake frame by frame into the bake texture's own
// pixels, the light map's rays through the real world grid, the time of day
// and the day-light intensity read from baked frames, and discovery.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "common/SharedOwners.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "physics/MO.h"
#include "physics/grid/WorldGrid.h"
#include "render/Texture.h"
#include "render/TextureMan.h"
#include "world/PileScene.h"
#include "world/SceneDayLight.h"
#include "world/SceneFields.h"
#include "world/SceneGameLinks.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneStep.h"
#include "world/SceneTerrain.h"
#include "world/TO.h"

namespace SLV {
namespace {

constexpr int32_t MapSide = 4096;
// One byte per pixel with four pixels to a world unit, so the map covers 1024 x 1024 units in 16
// MiB.
constexpr int64_t MapBytes = int64_t(MapSide) * MapSide;
constexpr float Pi = 3.14159265f;

// One scene per program with a real world grid and a texture
// manager; the game's scene reset is counted through the scene's link.
class SceneDayLightTest : public ::testing::Test
{
protected:
    // The bake's texture comes from the texture manager, so the manager is made before the scene
    // and deleted after it.
    static void SetUpTestSuite()
    {
        sLogger = new SLVLogger;
        sTextures = new TextureMan;
        sScene = test::MakeScene();
        ListsOf(Core()).mWorldGrid.Init();
    }
    static void TearDownTestSuite()
    {
        test::ClearScenePhysics(Core());
        sScene.reset();
        delete sTextures;
        delete sLogger;
    }
    void SetUp() override
    {
        sResets = 0;
        // The lambda captures nothing and counts through a static member, so its argument is not
        // used. TearDown takes the link away again because the scene outlives the case.
        sGameLinks.resetScene = [](void*) { ++sResets; };
        DayLight().mGameLinks = &sGameLinks;
        SceneCore& s = Core();
        StepOf(s).mDayLightBaking = false;
        Fields().mRadialGravity = false;
        Fields().mLightHeatingOrCoolingON = true;
        DayLightAnim& anim = DayLight().mDayLight;
        // Four frames and, below, a day of 4 time units: frame k stands at time k, which keeps the
        // expected numbers simple. The blurs are off so that pixels keep the values the tests
        // compare.
        anim.mPresetFramesCount = 4;
        anim.mPresetBlur = 0;
        anim.mPresetSurfaceAmbientBlur = 0;
        anim.SetDefaultColors();
        anim.mDayTimer.mTimeLimit = 4.0f;
        anim.mDayTimer.mTime = 0.0f;
        anim.SetFramesCount(4);
    }
    void TearDown() override
    {
        DayLight().mGameLinks = nullptr;
        test::ClearScenePhysics(Core());
        Terrain().mTOs.Clear();
        DayLight().mDayLight.DropBakedData();
    }
    // A terrain block of the scene, entered in its grid.
    static void AddBlock(const RectF& r)
    {
        // The scene's own list owns this block, so nothing has to be kept in the fixture.
        TO* to = Terrain().mTOs.AddNew();
        // A failed assertion here leaves only this helper; the calling test goes on without its
        // block.
        ASSERT_NE(to, nullptr);
        to->mOutline.mPoints.SetSize(4, 5);
        to->mOutline.mPoints.data[0] = r.mP1;
        to->mOutline.mPoints.data[1] = {r.mP2.mX, r.mP1.mY};
        to->mOutline.mPoints.data[2] = r.mP2;
        to->mOutline.mPoints.data[3] = {r.mP1.mX, r.mP2.mY};
        to->mOutlineBounds = r;
        WorldGrid& grid = ListsOf(Core()).mWorldGrid;
        // Each call starts the index afresh before it enters its block, and no case here adds more
        // than one.
        grid.ResetTerrainIndex();
        grid.AddTerrainObject(to);
        grid.AddTerrainObjectToCells(to);
        grid.FinishTerrainCells();
    }
    static uint8_t Cell(const uint8_t* map, float x, float y)
    {
        // Rows follow y, and positions are cut down to whole pixels: (410, 410) is row 1640,
        // column 1640, so index 1640 x 4096 + 1640 = 6719080. Points must lie from 0 to below
        // 1024, as nothing is checked here.
        return map[int64_t(y * 4.0f) * MapSide + int64_t(x * 4.0f)];
    }

    static SceneCore& Core() { return test::CoreOf(*sScene); }
    static SceneDayLight& DayLight() { return test::OwnerOf<SceneDayLight>(*sScene); }
    static SceneFields& Fields() { return test::OwnerOf<SceneFields>(*sScene); }
    static SceneTerrain& Terrain() { return test::OwnerOf<SceneTerrain>(*sScene); }

    static inline SLVLogger* sLogger = nullptr;
    static inline TextureMan* sTextures = nullptr;
    static inline test::OwnScene sScene;
    static inline int sResets = 0;
    static inline SceneGameLinks sGameLinks;  // counts the game's resets in sResets
};

TEST_F(SceneDayLightTest, ABakeRendersTheNonEmptyFramesAndWritesThemAll)
{
    SceneCore& s = Core();
    AddBlock({500.0f, 500.0f, 520.0f, 520.0f});
    // The count has to be set before the bake starts, as that is when the frames are made from it.
    // It replaces the 4 from SetUp.
    DayLight().mDayLight.mPresetFramesCount = 5;
    DayLight().ComputeDayLightAnim();
    ASSERT_TRUE(StepOf(s).mDayLightBaking);
    ASSERT_NE(DayLight().mDayLightRenderTexture, nullptr);
    ASSERT_EQ(DayLight().mDayLightRenderTexture->mBytePixels.count, MapBytes);
    EXPECT_EQ(DayLight().mDayLightMesh.mTexture, DayLight().mDayLightRenderTexture);
    ASSERT_EQ(DayLight().mDayLight.mFrames.count, 5);
    EXPECT_EQ(DayLight().mDayLightBakeFrames, 5);

    // Frames 1 and 3 are empty: three to bake, five to write.
    DayLight().mDayLight.mFrames.data[1]->mEmpty = true;
    DayLight().mDayLight.mFrames.data[3]->mEmpty = true;
    // The number of frames to bake was set to 5 when the bake started, so it is lowered by hand to
    // match the two frames just marked empty.
    DayLight().mDayLightBakeFrames = 3;
    // The first number counts baked frames, the second written ones. The second step passes over
    // empty frame 1 and bakes frame 2, which gives 2 baked and 3 written; the third does the same
    // with frames 3 and 4 and ends the bake.
    const int32_t expected[][2] = {{1, 1}, {2, 3}};
    for (const auto& state : expected)
    {
        DayLight().BakeDayLightStep();
        EXPECT_TRUE(StepOf(s).mDayLightBaking);
        EXPECT_EQ(DayLight().mDayLightBakeState[0], state[0]);
        EXPECT_EQ(DayLight().mDayLightBakeState[1], state[1]);
    }
    EXPECT_EQ(sResets, 0);
    DayLight().BakeDayLightStep();
    EXPECT_FALSE(StepOf(s).mDayLightBaking);
    EXPECT_EQ(sResets, 1) << "the last step resets the scene";
    // Frame 4 stands for the sun at 4 / 5 x 2 pi + pi / 2: its light map is what the texture holds.
    std::vector<uint8_t> last(static_cast<size_t>(MapBytes));
    DayLight().RenderDayLightFrame(last.data(), 4.0f / 5.0f * 2.0f * Pi + Pi * 0.5f);
    EXPECT_TRUE(std::equal(last.begin(), last.end(), DayLight().mDayLightRenderTexture->mBytePixels.data));

    File& data = DayLight().mDayLight.mDataFile;
    // The bake leaves the file positioned behind what it wrote, so reading starts with a seek to
    // the front. Loading into a separate object shows what was stored, not what is still in
    // memory.
    ASSERT_TRUE(data.Seek(0));
    DayLightAnim stored;
    ASSERT_TRUE(stored.Load(data, u""));
    ASSERT_EQ(stored.mFrames.count, 5);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(stored.mFrames.data[i]->mEmpty, i == 1 || i == 3) << "frame " << i;
}

TEST_F(SceneDayLightTest, WithoutPixelsOrTexturesNothingIsRendered)
{
    SceneCore& s = Core();
    // No texture manager: the bake never starts.
    if (DayLight().mDayLightRenderTexture)
    {
        // An earlier case may have left a texture, and with it the bake would not need a manager.
        // The mesh points to that texture and so lets go of it before the release.
        DayLight().mDayLightMesh.Reset();
        sTextures->ReleaseTexture(DayLight().mDayLightRenderTexture);
        DayLight().mDayLightRenderTexture = nullptr;
    }
    gTextureMan = nullptr;
    DayLight().ComputeDayLightAnim();
    // The global is put back straight after the call, since the rest of this case and the later
    // ones need the manager.
    gTextureMan = sTextures;
    EXPECT_FALSE(StepOf(s).mDayLightBaking);
    EXPECT_EQ(DayLight().mDayLightRenderTexture, nullptr);

    // A texture without pixels still writes its frames, all empty.
    DayLight().ComputeDayLightAnim();
    ASSERT_TRUE(StepOf(s).mDayLightBaking);
    // The pixels go after the start of the bake, so the steps themselves have to cope with their
    // absence.
    DayLight().mDayLightRenderTexture->mBytePixels.Free();
    // Four frames need at most four steps. The limit turns a bake that never ends into a failed
    // check instead of a hang.
    for (int32_t i = 0; i < 4 && StepOf(s).mDayLightBaking; ++i)
        DayLight().BakeDayLightStep();
    EXPECT_FALSE(StepOf(s).mDayLightBaking);
    File& data = DayLight().mDayLight.mDataFile;
    ASSERT_TRUE(data.Seek(0));
    DayLightAnim stored;
    ASSERT_TRUE(stored.Load(data, u""));
    ASSERT_EQ(stored.mFrames.count, 4);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_TRUE(stored.mFrames.data[i]->mEmpty) << "frame " << i;
    // The scene keeps this texture for later cases, so its pixels are given back at full size.
    DayLight().mDayLightRenderTexture->mBytePixels.SetSize(int(MapBytes), int(MapBytes));
}

TEST_F(SceneDayLightTest, ACancelledBakeLeavesNoData)
{
    SceneCore& s = Core();
    DayLight().ComputeDayLightAnim();
    ASSERT_TRUE(StepOf(s).mDayLightBaking);
    // One step writes a first frame, so that the cancel has data to remove.
    DayLight().BakeDayLightStep();
    EXPECT_TRUE(DayLight().mDayLight.HasBakedData());
    DayLight().CancelDayLightBake();
    EXPECT_FALSE(StepOf(s).mDayLightBaking);
    EXPECT_FALSE(DayLight().mDayLight.HasBakedData());
    DayLight().BakeDayLightStep();
    EXPECT_FALSE(DayLight().mDayLight.HasBakedData()) << "a step after the cancel does nothing";
    // Only a bake that runs to its end resets the game's scene; a cancelled one does not.
    EXPECT_EQ(sResets, 0);
}

TEST_F(SceneDayLightTest, SunlightFromTheLeftLightsAllButTheShadows)
{
    AddBlock({400.0f, 400.0f, 420.0f, 420.0f});
    // MOs: one that stops ray light casts a shadow, one that does not.
    MO* blocking = test::AddBox(Core(), {600.0f, 200.0f}, 4.0f);
    MO* clear = test::AddBox(Core(), {600.0f, 300.0f}, 4.0f);
    ASSERT_TRUE(blocking && clear);
    // The two boxes are the same but for this flag and their height, so the different light behind
    // them can only come from it.
    blocking->mStopsRayLight = true;

    std::vector<uint8_t> map(static_cast<size_t>(MapBytes));
    // At angle 0 the light travels along +x, so a shadow is a level band to the right of whatever
    // casts it.
    DayLight().RenderDayLightFrame(map.data(), 0.0f);
    // Everything left of the terrain rectangle keeps its 255.
    int64_t dark = 0;
    // The block's left side at 400 is column 1600, and the loop stops one column short of its
    // edge. Both MOs stand further right, so nothing here may be dark.
    for (int32_t y = 0; y < MapSide; ++y)
        for (int32_t x = 0; x < 1599; ++x)
            dark += map[size_t(int64_t(y) * MapSide + x)] != 255;
    EXPECT_EQ(dark, 0);
    // The block covers y from 400 to 420, so points at 390 and 450 pass it on either side. The
    // point at x = 1023 shows that the shadow reaches to the edge of the map.
    const struct
    {
        const char* name;
        VectorF point;
        uint8_t light;
    } cases[] = {
        {"in the block", {410.0f, 410.0f}, 0},
        {"behind the block", {700.0f, 410.0f}, 0},
        {"far behind the block", {1023.0f, 405.0f}, 0},
        {"beside the block", {700.0f, 390.0f}, 255},
        {"above the dark rectangle", {700.0f, 450.0f}, 255},
        {"behind the MO that stops light", {800.0f, 200.0f}, 0},
        {"behind the MO that lets it through", {800.0f, 300.0f}, 255},
        {"inside the MO that lets it through", {600.0f, 300.0f}, 255},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cell(map.data(), c.point.mX, c.point.mY), c.light) << c.name;
}

TEST_F(SceneDayLightTest, TimeOfDayOnRoundAndFlatWorlds)
{
    Timer& day = DayLight().mDayLight.mDayTimer;
    // On a flat world the time is simply time / period, with 0 for a period of 0, and it stays at
    // 1 when the period is reached. On a round world the direction from the centre adds a shift: 0
    // above, 0.25 right, 0.5 below, 0.75 left. Below at half a day, 0.5 + 0.5 is a full day and so
    // 0 again.
    const struct
    {
        const char* name;
        bool radial;
        float period;
        float time;
        VectorF point;
        float shift;
        float timeOfDay;
    } cases[] = {
        {"flat, no period", false, 0.0f, 3.0f, {300.0f, 900.0f}, 0.0f, 0.0f},
        {"flat, past the period", false, 4.0f, 4.0f, {300.0f, 900.0f}, 0.0f, 1.0f},
        {"flat, a quarter", false, 4.0f, 1.0f, {300.0f, 900.0f}, 0.0f, 0.25f},
        {"round, above the centre", true, 2.0f * Pi, 0.0f, {512.0f, 700.0f}, 0.0f, 0.0f},
        {"round, right of the centre", true, 2.0f * Pi, 0.0f, {700.0f, 512.0f}, 0.25f, 0.25f},
        {"round, below, at half a day", true, 2.0f * Pi, Pi, {512.0f, 300.0f}, 0.5f, 0.0f},
        {"round, left, a quarter on", true, 2.0f * Pi, Pi * 0.5f, {300.0f, 512.0f}, 0.75f, 0.0f},
    };
    for (const auto& c : cases)
    {
        Fields().mRadialGravity = c.radial;
        Fields().mGravityCenter = {512.0f, 512.0f};
        day.mTimeLimit = c.period;
        day.mTime = c.time;
        EXPECT_NEAR(DayLight().GetTimeShiftAtPoint(c.point), c.shift, 1e-5f) << c.name;
        // 1 and 0 are the same time of a round world's day.
        const float t = DayLight().GetTimeAtPoint(c.point);
        EXPECT_TRUE(t >= 0.0f && t <= 1.0f) << c.name;
        const float apart = std::fabs(t - c.timeOfDay);
        // On a round world the distance is taken the shorter way around: 0.999999 lies 0.000001
        // from 0. On a flat world 0 and 1 are the two ends of the day, so the plain difference
        // counts.
        EXPECT_LT(c.radial ? std::min(apart, 1.0f - apart) : apart, 1e-5f) << c.name;
    }
}

TEST_F(SceneDayLightTest, IntensityBlendsTheBakedFramesByTheTimeOfDay)
{
    DayLightAnim& anim = DayLight().mDayLight;
    // Four frames; at day fraction 1 / 2 the light colour is white and the
    // day stands exactly on frame 2 (f = 0).
    anim.mDayTimer.mTime = 2.0f;
    anim.UpdateCurrentFrame(true);
    ASSERT_EQ(anim.mCurrentFrameIndex, 2);
    // The point (100.1, 100.1) lies in fragment cell (6, 6) at pixel (22, 22).
    const VectorF point(100.1f, 100.1f);
    // Pixel 400 of the map (100.1 x 4, cut down) is 6 x 63 + 22. These numbers fit tiles of 64
    // pixels that advance by 63 and share one row or column with the next.
    const int32_t cell = 6 + 66 * 6;
    for (DayLightAnimFrame* frame : {anim.mFrames.data[2], anim.mFrames.data[3]})
    {
        frame->mFragments.SetSize(66 * 66, 66 * 66);
        std::fill(frame->mFragments.data, frame->mFragments.data + frame->mFragments.count, int16_t(FragmentLit));
    }
    DayLightAnimFrame& current = *anim.mFrames.data[2];
    // The first mesh of the frame gets index 0, and the 0 stored in the fragment cell below refers
    // to it. Cells that are wholly lit or dark hold a marker instead and need no tile.
    Mesh* tile = current.mMeshes.AddNew();
    ASSERT_NE(tile, nullptr);
    tile->mPixels.SetSize(64 * 64, 64 * 64);
    std::fill(tile->mPixels.data, tile->mPixels.data + 64 * 64, uint8_t(0));
    tile->mPixels.data[22 * 64 + 22] = 102;
    current.mFragments.data[cell] = 0;

    // Frame 3 is lit at this cell, so any weight on it would raise the result above 102 / 255 =
    // 0.4.
    EXPECT_NEAR(DayLight().GetDayLightIntensityAtPoint(point), 102.0f / 255.0f, 1e-5f) << "the next frame adds nothing";
    // 100.6 x 4 is pixel 402 and so column 24 of the same tile, two beside the one set to 102.
    EXPECT_NEAR(DayLight().GetDayLightIntensityAtPoint({100.6f, 100.1f}), 0.0f, 1e-6f) << "a dark pixel of the tile";
    EXPECT_NEAR(DayLight().GetDayLightIntensityAtPoint({300.0f, 300.0f}), 1.0f, 1e-5f) << "a lit fragment";

    current.mFragments.data[cell] = FragmentDark;
    // Between two frames both count, so the cell has to be dark in each of them to give exactly 0.
    anim.mFrames.data[3]->mFragments.data[cell] = FragmentDark;
    anim.mDayTimer.mTime = 2.5f;  // half way to frame 3
    EXPECT_EQ(DayLight().GetDayLightIntensityAtPoint(point), 0.0f) << "dark in both frames";
    EXPECT_EQ(DayLight().GetDayLightIntensityAtPoint({-1.0f, 100.0f}), 1.0f) << "outside the maps";
    EXPECT_EQ(DayLight().GetDayLightIntensityAtPoint({1100.0f, 100.0f}), 1.0f) << "outside the maps";

    // Frames without fragments (never baked or not loaded) are dark.
    anim.mFrames.data[2]->mFragments.Free();
    anim.mFrames.data[3]->mFragments.Free();
    EXPECT_EQ(DayLight().GetDayLightIntensityAtPoint({300.0f, 300.0f}), 0.0f);

    // The switch overrides everything else: even the point outside the maps, which gave 1 above,
    // gives 0 now.
    Fields().mLightHeatingOrCoolingON = false;
    for (const VectorF& p : {point, VectorF(-1.0f, 100.0f), VectorF(300.0f, 300.0f)})
        EXPECT_EQ(DayLight().GetDayLightIntensityAtPoint(p), 0.0f) << "heating and cooling off";
}

TEST_F(SceneDayLightTest, DiscoveryNeedsAMapInsideTheGrid)
{
    SceneCore& s = Core();
    // No renderer holds the scene's discovery map here: nothing is discovered.
    DayLight().mDiscoveryMapFile = 12345;
    // Setting the map's file id alone is not enough: a point inside the grid stays undiscovered
    // while no map can be read.
    EXPECT_FALSE(DayLight().IsDiscovered({500.0f, 500.0f}));
    EXPECT_TRUE(DayLight().IsDiscovered({-3.0f, 500.0f})) << "outside the grid";
    NamesOf(s).mFilePath = u"Scenes";
    NamesOf(s).mName = "Roduriv";
    // The name is the scene's path, a backslash, the scene's name and the ending .png.
    EXPECT_EQ(DayLight().GetDiscoveryBaseName(), u"Scenes\\Roduriv.png");
}

}  // namespace
}  // namespace SLV
