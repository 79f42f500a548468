/*
 * Checks how a light casts its rays through the world grid and turns them into a drawable fan.
 * PrepareRays lays the rays out around the light, CastRays walks each one through the grid with
 * the table that fits the ray count, and BuildRayMesh makes triangles from the results. A cast
 * does nothing unless the light is marked as changed, so tests that write fields directly must set
 * mChanged themselves. Ray ends and hits are offsets from the light, and mHitT is the fraction of
 * the radius travelled, 1 meaning nothing was met. The tables are built once and shared by the
 * tests.
 */
#include "world/Light.h"

#include "physics/MO.h"
#include "physics/grid/WorldGrid.h"
#include "render/Texture.h"
#include "world/RayGridTable.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneStep.h"

#include "common/SharedOwners.h"
#include "common/SharedWorldGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace SLV {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// The scene's two ray cell tables, built once for the program.
struct Tables
{
    Tables()
    {
        // One table for each ray count that PrepareRays can lay out: 256 for a plain light and
        // 1024 for a spot.
        t256.Build(256, 0.25f);
        t1024.Build(1024, 0.25f);
    }
    RayGridTable t256;
    RayGridTable t1024;
};

const Tables& RayTables()
{
    // A function-local static is built on the first call and then kept, so the cost of building is
    // paid once however many tests cast.
    static Tables tables;
    return tables;
}

class LightRaysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mGrid = &test::SharedWorldGrid();
        mLight.mRayLight = true;
        mLight.mPosition = VectorF(500.0f, 500.0f);
        mLight.mRadius = 10.0f;
        // The radius is written directly, so its square has to be kept in step by hand.
        mLight.mRadiusSq = 100.0f;
    }
    // Adds one closed terrain outline in three steps that depend on each other: get an object
    // number, store the lines under it, then enter those lines in the grid. A failed ASSERT leaves
    // only this helper, not the test that called it.
    void AddTerrain(const std::vector<VectorF>& points)
    {
        const int32_t k = mGrid->mTerrainLines.AddObject(nullptr);
        ASSERT_TRUE(mGrid->RegisterTerrainLines(k, points.data(), int32_t(points.size())));
        ASSERT_TRUE(mGrid->IndexTerrainObjectLines(k));
    }
    void Cast()
    {
        mLight.PrepareRays();
        mLight.CastRays(mGrid, &RayTables().t1024, &RayTables().t256);
    }
    // Rays the last cast reached, told by a mark left in every ray before it.
    int32_t MarkAndCountCast()
    {
        // The marks go in between preparing and casting, because preparing sets up the ray array
        // the marks are written to. -7 can't be a real result, as a hit fraction lies between 0
        // and 1.
        mLight.PrepareRays();
        for (int32_t i = 0; i < mLight.mRays.count; ++i)
            mLight.mRays.data[i].mHitT = -7.0f;
        mLight.CastRays(mGrid, &RayTables().t1024, &RayTables().t256);
        int32_t cast = 0;
        for (int32_t i = 0; i < mLight.mRays.count; ++i)
            cast += mLight.mRays.data[i].mHitT != -7.0f;
        return cast;
    }

    WorldGrid* mGrid = nullptr;
    Light mLight;
};

TEST_F(LightRaysTest, PreparingCutsTheRadiusAndLaysOutTheRays)
{
    // 60 is above the largest radius, so it is cut to 50 and the square follows as 2500.
    mLight.mRadius = 60.0f;
    mLight.mRadiusSq = 3600.0f;
    mLight.PrepareRays();
    EXPECT_FLOAT_EQ(mLight.mRadius, 50.0f);
    EXPECT_FLOAT_EQ(mLight.mRadiusSq, 2500.0f);
    ASSERT_EQ(mLight.mRays.count, 256);
    // Ray 64 of 256 is a quarter turn, so its end lies straight along y at the full radius. The
    // falloff is a vector of length 3 in the ray's direction, used further down to extend a
    // stopped ray.
    EXPECT_NEAR(mLight.mRays.data[64].mEnd.mY, 50.0f, 1e-4f);
    EXPECT_NEAR(mLight.mRays.data[64].mFalloff.mY, 3.0f, 1e-5f);
    mLight.SetSpotLight(true);
    mLight.PrepareRays();
    EXPECT_EQ(mLight.mRays.count, 1024);
}

TEST_F(LightRaysTest, EveryRayRunsFullLengthInAnEmptyGrid)
{
    Cast();
    EXPECT_FALSE(mLight.mChanged);
    EXPECT_TRUE(mLight.mMeshChanged);
    EXPECT_GT(mLight.mCellsSearched, 0);
    for (int32_t i = 0; i < mLight.mRays.count; ++i)
    {
        const LightRay& ray = mLight.mRays.data[i];
        // Compared exactly: an unstopped ray ends at its laid-out end point, with no rounding in
        // between.
        ASSERT_EQ(ray.mHit, ray.mEnd) << i;
        EXPECT_EQ(ray.mHitT, 1.0f);
        EXPECT_EQ(ray.mDrawEnd, ray.mEnd);
        EXPECT_EQ(ray.mDrawEndU, 1.0f);
    }
    // Unchanged: nothing is cast, the count of the last cast stays.
    const int32_t searched = mLight.mCellsSearched;
    // A planted value shows whether the second cast writes to the rays. The first cast cleared
    // mChanged, so this one must leave both the value and the cell count alone.
    mLight.mRays.data[3].mHitT = 0.25f;
    mLight.CastRays(mGrid, &RayTables().t1024, &RayTables().t256);
    EXPECT_EQ(mLight.mRays.data[3].mHitT, 0.25f);
    EXPECT_EQ(mLight.mCellsSearched, searched);
}

TEST_F(LightRaysTest, SpotConesCastTheirRaysPlusOne)
{
    mLight.SetSpotLight(true);
    const struct
    {
        float cone;
        int32_t rays;
    } cases[] = {
        {0.5f, 83},                                // 81 steps, the ray before the cone and the last
        {2.0f * Pi * 1023.5f / 1024.0f, 1023},     // reaches round onto its start
        {2.0f * Pi * 1022.5f / 1024.0f, 1023},
        {2.0f * Pi, 1023},
        {-1.0f, 2},
    };
    // A cone of 0.5 covers 0.5 x 1024 / (2 pi) = 81.5, so 81 steps, and two extra rays make 83.
    // Wide cones would pass 1024 that way and are held to 1023, so no ray is cast twice. A
    // negative cone counts as zero and leaves just the two extra rays.
    for (const auto& c : cases)
    {
        mLight.mSpotLightConeAngle = c.cone;
        // The cone is written directly, which doesn't mark the light as changed, and without the
        // mark no ray would be cast.
        mLight.mChanged = true;
        EXPECT_EQ(MarkAndCountCast(), c.rays) << c.cone;
    }
    // The last case was negative, and the limited value is written back to the light.
    EXPECT_EQ(mLight.mSpotLightConeAngle, 0.0f);
}

TEST_F(LightRaysTest, ALightOutsideTheGridEndsItsRaysAtTheFirstCellOutside)
{
    mLight.mPosition = VectorF(-5.0f, 10.0f);
    Cast();
    // There is no terrain here, so full-length rays alone would prove little. The small cell count
    // below is what shows that the walk ended early.
    for (int32_t i = 0; i < mLight.mRays.count; ++i)
        ASSERT_EQ(mLight.mRays.data[i].mHitT, 1.0f);
    // The first ray looks at its first full-list cell; every other at one new cell.
    EXPECT_LE(mLight.mCellsSearched, 2 * 256);
}

TEST_F(LightRaysTest, TerrainStopsTheRaysThatCrossIt)
{
    // A bar whose left edge is the line x = 505 from y 490 to 510.
    AddTerrain({{505.0f, 490.0f}, {506.0f, 490.0f}, {506.0f, 510.0f}, {505.0f, 510.0f}});
    Cast();
    int32_t stopped = 0;
    for (int32_t i = 0; i < 256; ++i)
    {
        const LightRay& ray = mLight.mRays.data[i];
        // A ray with cosine c reaches x = 505, five units away, after 5 / c units; divided by the
        // radius 10 that is 0.5 / c. Rays with c below 0.5 end before the bar.
        const float c = std::cos(2.0f * Pi * float(i) / 256.0f);
        // Rays that end almost on the bar's edge could fall either way through rounding, so they
        // are not judged.
        if (std::abs(c - 0.5f) < 0.01f)
            continue;
        if (c > 0.5f)
        {
            ++stopped;
            EXPECT_NEAR(ray.mHitT, 0.5f / c, 1e-4f) << i;
            EXPECT_NEAR(ray.mHit.mX, 5.0f, 1e-3f) << i;
            EXPECT_FALSE(ray.mHitMO);
        }
        else
            EXPECT_EQ(ray.mHitT, 1.0f) << i;
    }
    // c is above 0.5 within 60 degrees of the x axis, which is 42.67 ray steps. That gives rays
    // -42 to 42, or 85; ray 43 on either side is within the skipped margin.
    EXPECT_EQ(stopped, 85);
    const LightRay& straight = mLight.mRays.data[0];
    // Light is drawn a little way into the terrain: the hit at 5 plus the falloff of 3 gives 8,
    // and 8 / 10 gives the texture position 0.8.
    EXPECT_NEAR(straight.mDrawEnd.mX, 8.0f, 1e-4f);
    EXPECT_NEAR(straight.mDrawEndU, 0.8f, 1e-5f);
}

TEST_F(LightRaysTest, ARingAroundTheLightStopsEveryRay)
{
    std::vector<VectorF> ring;
    for (int32_t i = 0; i < 64; ++i)
    {
        const float a = 2.0f * Pi * float(i) / 64.0f;
        ring.push_back(VectorF(500.0f + 5.0f * std::cos(a), 500.0f + 5.0f * std::sin(a)));
    }
    AddTerrain(ring);
    mLight.SetSpotLight(true);
    mLight.mSpotLightConeAngle = 2.0f * Pi;
    Cast();
    int32_t left = 0;
    for (int32_t i = 0; i < 1024; ++i)
    {
        const float t = mLight.mRays.data[i].mHitT;
        // A full cone casts 1023 of the 1024 rays, so one fraction stays at zero. Only the first
        // zero is passed over; a second one falls through to the limits below and fails.
        if (t == 0.0f && ++left == 1)
            continue;  // the one ray a full cone leaves out
        // The ring is a polygon of 64 sides, so its edges come slightly closer than its corners.
        // The distance runs from 5 x cos(pi / 64) at the middle of a side to 5 at a corner, half
        // of that range added by the radius of 10 giving the fractions.
        ASSERT_GE(t, 0.5f * std::cos(Pi / 64.0f) - 1e-4f) << i;
        ASSERT_LE(t, 0.5f + 1e-4f) << i;
    }
}

TEST_F(LightRaysTest, MeshingAndCastingEveryFrameReuseTheirArrays)
{
    AddTerrain({{505.0f, 490.0f}, {506.0f, 490.0f}, {506.0f, 510.0f}, {505.0f, 510.0f}});
    Texture texture;
    texture.mUVSize = VectorF(1.0f, 1.0f);
    texture.mUVCenter = VectorF(0.5f, 0.5f);
    mLight.mTexture = &texture;
    mLight.mLightGlow = 128;
    Cast();
    mLight.BuildRayMesh();
    const Mesh& mesh = mLight.mRayMesh;
    // One centre vertex is shared by the whole fan and each ray adds six more, so the size depends
    // on the ray count and not on what the rays hit.
    ASSERT_EQ(mesh.mVertices.count, 1 + 6 * 256);
    EXPECT_EQ(mesh.mTriangles.count, 3 * 256);
    EXPECT_EQ(mesh.mVertices.data[0], mLight.mPosition);
    EXPECT_EQ(mesh.mUVs.data[0], VectorF(0.5f, 0.5f));
    EXPECT_EQ(mLight.mRayGlowMesh.mColors.data[0].mAlpha, 127);
    // The addresses of the array storage are noted after the first full round. An array that was
    // reallocated later would normally show up with another address.
    const void* arrays[] = {mesh.mVertices.data, mesh.mColors.data, mesh.mUVs.data, mesh.mTriangles.data,
                            mLight.mRays.data, mLight.mRayGlowMesh.mVertices.data};
    for (int frame = 0; frame < 20; ++frame)
    {
        // The light shifts by 0.1 each frame, 1.9 in the end, so the hits change while the number
        // of rays stays the same.
        mLight.SetPosition(VectorF(500.0f + 0.1f * float(frame), 500.0f));
        Cast();
        mLight.BuildRayMesh();
    }
    const void* after[] = {mesh.mVertices.data, mesh.mColors.data, mesh.mUVs.data, mesh.mTriangles.data,
                           mLight.mRays.data, mLight.mRayGlowMesh.mVertices.data};
    for (size_t i = 0; i < std::size(arrays); ++i)
        EXPECT_EQ(arrays[i], after[i]) << i;
    // The texture is local to the test, while the light belongs to the fixture and is destroyed
    // later. The pointers are cleared so that they don't outlive the texture.
    mLight.mRayMesh.mTexture = nullptr;
    mLight.mRayGlowMesh.mTexture = nullptr;
    mLight.mTexture = nullptr;
}

// A 1 x 20 bar MO whose left edge is the line x = 505 from y 490 to 510.
void MakeBarMO(MO& mo)
{
    BasicArray<VectorF> outline;
    outline.SetSize(4, 4);
    outline.data[0] = {-0.5f, -10.0f};
    outline.data[1] = {0.5f, -10.0f};
    outline.data[2] = {0.5f, 10.0f};
    outline.data[3] = {-0.5f, 10.0f};
    uint8_t error = 0;
    ASSERT_TRUE(mo.mShape.Create(outline, 0.3f, error, true));
    mo.ResetOutlineBuffers(outline);
    // The local outline is taken before the MO is placed, while the points are still those given
    // around the origin.
    mo.mLocalOutline.SetSizeAligned(5, 5);
    for (int i = 0; i < 5; ++i)
        mo.mLocalOutline.data[i] = mo.mOutline.data[i];
    // With the centre at x = 505.5 and a half width of 0.5, the left edge falls on 505, the same
    // line as the terrain bar in the other tests.
    mo.SetPositionAndOrientation({505.5f, 500.0f}, 0.0f, true);
}

// The packed walk against the full lists, through rings of terrain and an MO:
// every ray ends where it did and the same cells are looked at.
TEST_F(LightRaysTest, ThePackedWalkCastsAsTheFullLists)
{
    for (int32_t ring = 0; ring < 6; ++ring)
    {
        std::vector<VectorF> points;
        // The rings stand in three columns and two rows, at x 480, 492 and 504 and y 485 and 503.
        // Their radius swings between 2.5 and 5.5 in five lobes, which gives the rays edges at
        // many angles.
        const VectorF centre(480.0f + 12.0f * float(ring % 3), 485.0f + 18.0f * float(ring / 3));
        for (int32_t i = 0; i < 60; ++i)
        {
            const float a = 2.0f * Pi * float(i) / 60.0f;
            const float r = 4.0f + 1.5f * std::sin(5.0f * a);
            points.push_back(centre + VectorF(r * std::cos(a), r * std::sin(a)));
        }
        AddTerrain(points);
    }
    MO bar;
    MakeBarMO(bar);
    bar.mStopsRayLight = true;
    const int32_t mo = mGrid->AddMOObject(&bar);
    ASSERT_GE(mo, 0);
    RayGridTable full256, full1024;
    full256.Build(256, 0.25f);
    full1024.Build(1024, 0.25f);
    // The flag selects the walk through the full lists. Both kinds of table are built with the
    // same arguments, so the walk is the only difference.
    full256.mPacked = full1024.mPacked = false;
    struct Case
    {
        VectorF position;
        float radius;
        bool spot;
        float cone;
    };
    const Case cases[] = {
        {{480.0f, 485.0f}, 10.0f, false, 0.0f},   // inside a ring
        {{490.3f, 494.1f}, 15.0f, false, 0.0f},   // between the rings
        {{497.0f, 500.0f}, 50.0f, false, 0.0f},   // the largest radius, beside the MO
        {{484.0f, 503.2f}, 3.0f, false, 0.0f},    // a small light on a ring
        {{486.0f, 492.0f}, 20.0f, true, 1.0f},    // a spot
        {{494.0f, 488.0f}, 30.0f, true, 4.0f},    // a cone wider than pi
        {{20.0f, 30.0f}, 15.0f, false, 0.0f},     // its square leaves the grid
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.position.mX << "," << c.position.mY << " r " << c.radius);
        // The two lights get the same settings; the first is cast with the packed tables and the
        // second with the full ones.
        Light lights[2];
        for (int32_t k = 0; k < 2; ++k)
        {
            Light& light = lights[k];
            light.mRayLight = true;
            light.mPosition = c.position;
            light.mRadius = c.radius;
            light.mRadiusSq = c.radius * c.radius;
            light.SetSpotLight(c.spot);
            light.mSpotLightAngle = 0.7f;
            light.mSpotLightConeAngle = c.cone;
            light.PrepareRays();
            if (k == 0)
                light.CastRays(mGrid, &RayTables().t1024, &RayTables().t256);
            else
                light.CastRays(mGrid, &full1024, &full256);
        }
        ASSERT_EQ(lights[0].mRays.count, lights[1].mRays.count);
        EXPECT_EQ(lights[0].mCellsSearched, lights[1].mCellsSearched);
        int32_t stopped = 0;
        for (int32_t i = 0; i < lights[0].mRays.count; ++i)
        {
            const LightRay& a = lights[0].mRays.data[i];
            const LightRay& b = lights[1].mRays.data[i];
            // No tolerance is used: the two walks must lead to the same line and so to the same
            // numbers, bit for bit.
            ASSERT_TRUE(a.mHit == b.mHit && a.mHitT == b.mHitT && a.mHitMO == b.mHitMO && a.mDrawEnd == b.mDrawEnd &&
                        a.mDrawEndU == b.mDrawEndU)
                << i;
            stopped += a.mHitT < 1.0f;
        }
        // The last case lies far from the rings and the bar, so it alone isn't required to hit
        // something.
        if (c.position.mX > 100.0f)
        {
            EXPECT_GT(stopped, 0) << "the case meets no line";
        }
    }
    // The bar lives on the stack and the grid is shared, so it must be taken out before the test
    // ends.
    mGrid->DelMOObject(mo);
}

TEST_F(LightRaysTest, MOLinesStopTheRaysOfLightsTheyBlock)
{
    MO bar;
    MakeBarMO(bar);
    const int32_t k = mGrid->AddMOObject(&bar);
    ASSERT_GE(k, 0);
    // The bar is in the grid in both rounds. The first round shows that its presence alone doesn't
    // stop light; the flag has to allow it.
    for (const bool stops : {false, true})
    {
        bar.mStopsRayLight = stops;
        // Changing the bar doesn't mark the light, so the second round would otherwise keep the
        // results of the first.
        mLight.mChanged = true;
        Cast();
        const LightRay& straight = mLight.mRays.data[0];
        if (!stops)
        {
            EXPECT_EQ(straight.mHitT, 1.0f) << "an MO that lets light through";
            continue;
        }
        // The light goes half as far into an MO as into terrain.
        EXPECT_NEAR(straight.mHitT, 0.5f, 1e-5f);
        EXPECT_TRUE(straight.mHitMO);
        // The falloff of 3 is halved for an MO: 5 + 1.5 = 6.5, or 0.65 of the radius.
        EXPECT_NEAR(straight.mDrawEnd.mX, 6.5f, 1e-4f);
        EXPECT_NEAR(straight.mDrawEndU, 0.65f, 1e-5f);
        EXPECT_EQ(mLight.mRays.data[128].mHitT, 1.0f) << "the ray away from the bar";
    }
    mGrid->DelMOObject(k);
}

TEST_F(LightRaysTest, TheLinkedMOsFadeDimsTheFan)
{
    const test::OwnScene holder = test::MakeScene();
    SceneCore& scene = test::CoreOf(*holder);
    StepOf(scene).mFrame = 100;
    MO carrier;
    // The carrier isn't added to the scene, so the scene and link references that the fade relies
    // on are set by hand.
    carrier.mScene = NamesOf(scene).mScene;
    carrier.mLinks = ListsOf(scene).mMOs.mLinks;
    carrier.mDeltaTime = 1.0f / 120.0f;
    Texture texture;
    texture.mUVSize = VectorF(1.0f, 1.0f);
    mLight.mTexture = &texture;
    mLight.mLinkedMO = &carrier;
    mLight.mColor = ColorRGBA(255, 255, 255, 200);
    // The float colour has to match the byte colour, as it is written directly here: alpha 200 of
    // 255.
    mLight.mColorF = ColorRGBAF(1.0f, 1.0f, 1.0f, 200.0f / 255.0f);
    Cast();
    mLight.BuildRayMesh();
    EXPECT_EQ(mLight.mRayMesh.mColors.data[0].mAlpha, 200);
    EXPECT_FALSE(mLight.mMeshChanged);
    // Half way through its fade-out (0.5 s at 2 per second): a new fade rebuilds the mesh.
    carrier.mFadeOutStartFrame = 70;
    // No new cast was made and the mesh isn't marked as changed, so this rebuild comes from the
    // different fade value alone.
    mLight.BuildRayMesh();
    EXPECT_FLOAT_EQ(mLight.mLastFadeAlpha, 0.5f);
    EXPECT_EQ(mLight.mRayMesh.mColors.data[0].mAlpha, 100);
    // The texture and the carrier are locals that are destroyed before the fixture's light, so its
    // pointers to them are cleared.
    mLight.mRayMesh.mTexture = nullptr;
    mLight.mTexture = nullptr;
    mLight.mLinkedMO = nullptr;
}

}  // namespace
}  // namespace SLV
