/*
 * Checks the vertex arrays that PS builds for sprites, glows, trails and lasers, and the bounds of
 * PS trees, against values worked out by hand. The fixture owns one PS and one texture; a test
 * adds particles, sets fields on the PS directly and calls Sprites(), which sizes the arrays and
 * returns the quad count. Trails and lasers go into growing arrays local to their test. The PS
 * holds plain pointers to things the tests own, so these are cleared before their targets end.
 */
#include "particles/PS.h"

#include "assembly/Assembly.h"
#include "physics/MO.h"
#include "render/Texture.h"
#include "world/SceneCameras.h"
#include "world/SceneFields.h"
#include "world/scene/SceneLinkTables.h"

#include "common/SharedLinkTables.h"
#include "common/SharedOwners.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace SLV {
namespace {

// Members are destroyed in reverse order of declaration, so mPS goes before the link tables and
// the texture it points to. Keep it below both.
class PSVerticesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const VectorF corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        std::copy(corners, corners + 4, mTexture.mUVCorners);
        // A half angle of -45 degrees and a diagonal sine of 1 make the quad a square whose
        // corners lie one particle radius from its centre.
        mTexture.mDiagonalSin = 1.0f;
        mTexture.mHalfAngleSin = -std::sqrt(0.5f);
        mTexture.mHalfAngleCos = std::sqrt(0.5f);
        // A PS of no list asks its MO and scene through the tables it is handed.
        mPS.mLinks = &mLinks.particles;
    }
    void TearDown() override { mPS.mParticleTexture = mPS.mGlowTexture = mPS.mTrailTexture = nullptr; }

    // Sprite quads of the PS into arrays sized for its particles.
    int32_t Sprites(bool glow, float fade = 1.0f)
    {
        // Four vertices for a quad, with room for live and sleeping particles. Refilling the
        // arrays keeps vertices of an earlier call from passing as new ones.
        const size_t n = 4 * size_t(mPS.mLiveCount + mPS.mSleepingCount);
        mPositions.assign(n, VectorF());
        mColors.assign(n, ColorRGBA());
        mUVs.assign(n, VectorF());
        // Starts at -1, so a builder that leaves the count unset is told apart from one that
        // reports 0 quads.
        int32_t quads = -1;
        const float up[2] = {0.0f, 1.0f};
        if (glow)
            mPS.BuildGlowVertices(mPositions.data(), mColors.data(), mUVs.data(), quads, up, fade);
        else
            mPS.BuildSpriteVertices(mPositions.data(), mColors.data(), mUVs.data(), quads, up, fade);
        return quads;
    }

    Texture mTexture;
    const SceneLinkTables mLinks;
    PS mPS;
    std::vector<VectorF> mPositions;
    std::vector<ColorRGBA> mColors;
    std::vector<VectorF> mUVs;
};

void ExpectNear(const VectorF& a, const VectorF& b)
{
    EXPECT_NEAR(a.mX, b.mX, 1e-4f);
    EXPECT_NEAR(a.mY, b.mY, 1e-4f);
}

TEST_F(PSVerticesTest, AlphaFactorScalesEverySpriteAlpha)
{
    mPS.mParticleTexture = &mTexture;
    mPS.AddParticle({1, 1}, 1, ColorRGBA(10, 20, 30, 201));
    // A multiplier of 256 is a factor of 1; the product is cut to a whole number and held in 0 to
    // 255. 201 * 128 / 256 = 100.5 gives 100, 201 * 1000 / 256 = 785 gives 255, and -7 gives 0.
    // With INT32_MAX the product no longer fits 32 bits, and the clamp must still hold.
    const struct
    {
        int32_t multiplier;
        float fade;
        uint8_t alpha;
    } cases[] = {{128, 1.0f, 100}, {256, 1.0f, 201}, {256, 0.5f, 100}, {0, 1.0f, 0},
                 {1000, 1.0f, 255}, {INT32_MAX, 1.0f, 255}, {-7, 1.0f, 0}};
    for (const auto& c : cases)
    {
        mPS.mFinalAlphaMultiplier = c.multiplier;
        ASSERT_EQ(Sprites(false, c.fade), 1);
        for (const ColorRGBA& color : mColors)
            EXPECT_EQ(color, ColorRGBA(10, 20, 30, c.alpha)) << c.multiplier << " " << c.fade;
    }
}

TEST_F(PSVerticesTest, WithoutATextureNothingIsWritten)
{
    mPS.AddParticle({1, 1}, 1, ColorRGBA(1, 1, 1, 1));
    EXPECT_EQ(Sprites(false), 0);
    EXPECT_EQ(Sprites(true), 0);
}

TEST_F(PSVerticesTest, QuadsFollowTheRotationStyle)
{
    mPS.mParticleTexture = &mTexture;
    const int32_t s = mPS.AddParticle({10, 10}, 2, ColorRGBA(1, 1, 1, 255));
    const float d = std::sqrt(2.0f);
    // Still under style 0: the quad stands square on the axes.
    ASSERT_EQ(Sprites(false), 1);
    ExpectNear(mPositions[0], {10 - d, 10 - d});
    ExpectNear(mPositions[1], {10 - d, 10 + d});
    ExpectNear(mPositions[2], {10 + d, 10 + d});
    ExpectNear(mPositions[3], {10 + d, 10 - d});
    EXPECT_EQ(mUVs[0], mTexture.mUVCorners[1]);
    // Style 2 moving right: the quad lies behind the particle.
    mPS.mVelocities.data[s] = VectorF(3, 0);
    mPS.mParticleRotationStyle = 2;
    ASSERT_EQ(Sprites(false), 1);
    for (const VectorF& p : mPositions)
        EXPECT_LE(p.mX, 10.0f + 1e-4f);
    // Style 2 shifts the square back by its half side along the velocity: x now runs from 10 - 2 *
    // sqrt(2) to 10, while y still starts at 10 - sqrt(2).
    ExpectNear(mPositions[0], {10 - 2 * d, 10 - d});
    // Style 3 in front.
    mPS.mParticleRotationStyle = 3;
    ASSERT_EQ(Sprites(false), 1);
    for (const VectorF& p : mPositions)
        EXPECT_GE(p.mX, 10.0f - 1e-4f);
}

TEST_F(PSVerticesTest, ADrainingTrailDrawsItsTrailOnly)
{
    mPS.mParticleTexture = mPS.mGlowTexture = mPS.mTrailTexture = &mTexture;
    mPS.SetGlowRenderFlags(true, false, false);
    mPS.mTrailWidth = 0.5f;
    mPS.SetAllowTrail(true);
    const int32_t s = mPS.AddParticle({10, 10}, 1, ColorRGBA(1, 2, 3, 255));
    ASSERT_GT(mPS.mTrails.count, s);
    TrailRing& ring = mPS.mTrails.data[s];
    ring.mLength = 4.0f;
    ring.mPointCount = 5;
    // Index 1 is the newest point and index 0 the one before, so the trail runs from (10, 10) over
    // (9, 10) to (8, 10). With mLength 4, a segment of length 1 covers a quarter of the texture.
    ring.mWriteIndex = 1;
    ring.mValidPoints = 2;
    ring.mPoints[1] = VectorF(9, 10);
    ring.mPoints[0] = VectorF(8, 10);
    ring.mColor = ColorRGBA(9, 9, 9, 200);
    ring.mDyingCountdown = 2;
    // While the countdown runs, the particle gets neither sprite nor glow, although both textures
    // are set.
    EXPECT_EQ(Sprites(false), 0);
    EXPECT_EQ(Sprites(true), 0);
    BasicArray<VectorF> positions;
    BasicArray<ColorRGBA> colors;
    BasicArray<VectorF> uvs;
    BasicArray<MeshTriangle> triangles;
    ASSERT_TRUE(mPS.BuildTrailVertices(positions, colors, uvs, triangles, 1.0f));
    // Two segments, each with four vertices and two triangles.
    ASSERT_EQ(positions.count, 8);
    EXPECT_EQ(triangles.count, 4);
    // Head segment from the particle back to the newest ring point, a quarter width each side.
    ExpectNear(positions.data[0], {10, 9.75f});
    ExpectNear(positions.data[1], {10, 10.25f});
    ExpectNear(positions.data[2], {9, 10.25f});
    EXPECT_EQ(colors.data[0], ColorRGBA(9, 9, 9, 200));
    EXPECT_FLOAT_EQ(uvs.data[0].mX, 0.0f);
    EXPECT_FLOAT_EQ(uvs.data[2].mX, 0.25f);
    EXPECT_FLOAT_EQ(uvs.data[6].mX, 0.5f);
    // The arrays keep their storage from frame to frame.
    const VectorF* storage = positions.data;
    ASSERT_TRUE(mPS.BuildTrailVertices(positions, colors, uvs, triangles, 0.5f));
    EXPECT_EQ(positions.data, storage);
    EXPECT_EQ(colors.data[0].mAlpha, 100);
    positions.FreeAligned();
    uvs.FreeAligned();
}

TEST_F(PSVerticesTest, ALaserWhoseEndIsItsStartHasNoArea)
{
    mPS.mParticleTexture = &mTexture;
    mPS.AddParticle({5, 5}, 2, ColorRGBA(1, 1, 1, 255));
    mPS.SetIsLaser(true);
    BasicArray<VectorF> positions;
    BasicArray<ColorRGBA> colors;
    BasicArray<VectorF> uvs;
    BasicArray<MeshTriangle> triangles;
    // With the end on the start there is no direction to normalise: dividing by the zero length
    // would give NaN, which fails an exact comparison. The expected quad falls back to a beam
    // along x, with the radius 2 giving y 3 and 7 and both ends at x 5.
    mPS.mLaserEnds.data[0] = VectorF(5, 5);
    ASSERT_TRUE(mPS.BuildLaserVertices(positions, colors, uvs, triangles, 1.0f));
    ASSERT_EQ(positions.count, 4);
    EXPECT_EQ(positions.data[0], VectorF(5, 3));
    EXPECT_EQ(positions.data[1], VectorF(5, 3));
    EXPECT_EQ(positions.data[2], VectorF(5, 7));
    EXPECT_EQ(positions.data[3], VectorF(5, 7));
    EXPECT_EQ(Sprites(false), 0);
    positions.FreeAligned();
    uvs.FreeAligned();
}

// Averages the first four vertices and ignores the rest, so a caller copies out a later quad
// before passing it.
VectorF QuadCentre(const std::vector<VectorF>& p)
{
    return (p[0] + p[1] + p[2] + p[3]) * 0.25f;
}

TEST_F(PSVerticesTest, OriginalTextureSizeTakesThePicturesShapeAndUsedRectangle)
{
    mPS.mParticleTexture = &mTexture;
    mTexture.mPictureFullSize = VectorI(200, 100);
    mTexture.mUVOrigin = VectorF(0.0f, 0.0f);
    mTexture.mUVExtent = VectorF(0.5f, 0.25f);
    mPS.AddParticle({10, 10}, 1, ColorRGBA(1, 1, 1, 255));
    mPS.mUseOriginalTextureSize = true;
    ASSERT_EQ(Sprites(false), 1);
    // Still, so v = (1, 0): the half extents are cos a and sin a, a = atan2(200, 100).
    const float a = std::atan2(200.0f, 100.0f);
    float halfX = 0.0f, halfY = 0.0f;
    for (const VectorF& p : mPositions)
    {
        halfX = std::max(halfX, std::abs(p.mX - 10.0f));
        halfY = std::max(halfY, std::abs(p.mY - 10.0f));
    }
    EXPECT_NEAR(halfX, std::cos(a), 1e-5f);
    EXPECT_NEAR(halfY, std::sin(a), 1e-5f);
    const VectorF uvs[4] = {{0.5f, 0.25f}, {0.0f, 0.25f}, {0.0f, 0.0f}, {0.5f, 0.0f}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(mUVs[size_t(i)], uvs[i]) << i;
    // The glow keeps its own texture's shape and corners.
    mPS.mGlowTexture = &mTexture;
    mPS.SetGlowRenderFlags(true, false, false);
    ASSERT_EQ(Sprites(true), 1);
    // mUseOriginalTextureSize is still set, yet vertex 0 takes the corner (1, 0) here and not
    // (0.5, 0.25).
    EXPECT_EQ(mUVs[0], mTexture.mUVCorners[1]);
}

TEST_F(PSVerticesTest, ScalingStretchesLikeAShorterStretch)
{
    mPS.mParticleTexture = &mTexture;
    const int32_t s = mPS.AddParticle({10, 10}, 1, ColorRGBA(1, 1, 1, 255));
    mPS.mVelocities.data[s] = VectorF(2, 0);
    mPS.mParticleStretch = 0.5f;
    ASSERT_EQ(Sprites(false), 1);
    const std::vector<VectorF> half = mPositions;
    mPS.mParticleStretch = 1.0f;
    mPS.mScaling[ScaleStretch] = 0.5f;
    // The factor counts only while its flag is set; 1.0 * 0.5 then matches the plain stretch of
    // 0.5.
    mPS.mScalingUsed[ScaleStretch] = true;
    ASSERT_EQ(Sprites(false), 1);
    for (size_t i = 0; i < 4; ++i)
        ExpectNear(mPositions[i], half[i]);
    // mScaling still holds 0.5, so the longer quad shows that clearing the flag is enough to
    // switch the factor off. The length is read along x, the direction of motion.
    mPS.mScalingUsed[ScaleStretch] = false;
    ASSERT_EQ(Sprites(false), 1);
    EXPECT_GT(mPositions[2].mX - mPositions[0].mX, half[2].mX - half[0].mX);
}

TEST_F(PSVerticesTest, AlignedParticlesSnapToTheAssemblysGrid)
{
    mPS.mParticleTexture = &mTexture;
    MO carrier;
    carrier.mPosition = VectorF(10, 10);
    Assembly assembly;
    assembly.mMOs.Add(&carrier);
    assembly.mApproxPos = carrier.mPosition;
    assembly.mApproxPosValid = true;
    carrier.mAssemblyLinked = &assembly;
    carrier.mLinks = &test::SharedLinkTables().physics;
    mPS.mMOLinked = &carrier;
    mPS.mOffScene = true;  // an upright grid
    mPS.mAlignToGrid = true;
    // The expected values fit steps of 0.125 counted from the assembly's position and cut towards
    // it. 10.3 is 2.4 steps above 10, so two steps give 10.25; 9.8 is 1.6 steps below 10, so one
    // step gives 9.875 where rounding would give 9.75.
    const struct
    {
        VectorF position;
        VectorF snapped;
    } cases[] = {{{10.3f, 10.06f}, {10.25f, 10.0f}}, {{9.7f, 9.8f}, {9.75f, 9.875f}}, {{12.0f, 10.0f}, {12.0f, 10.0f}}};
    const int32_t s = mPS.AddParticle({0, 0}, 1, ColorRGBA(1, 1, 1, 255));
    // Off both axes, so a quad that followed the velocity would show. Corner 0 points to (-, -)
    // for v = (1, 0); the quarter turn to v = (0, 1) takes it to (+, -).
    mPS.mVelocities.data[s] = VectorF(3, 4);
    for (const auto& c : cases)
    {
        mPS.mPositions.data[s] = c.position;
        ASSERT_EQ(Sprites(false), 1);
        ExpectNear(QuadCentre(mPositions), c.snapped);
        // Upright whatever the velocity: v = (0, 1) turned by the quad angles.
        ExpectNear(mPositions[0] - QuadCentre(mPositions), {std::sqrt(0.5f), -std::sqrt(0.5f)});
    }
    // The glow never snaps.
    mPS.mGlowTexture = &mTexture;
    mPS.SetGlowRenderFlags(true, false, false);
    mPS.mPositions.data[s] = VectorF(10.3f, 10.06f);
    ASSERT_EQ(Sprites(true), 1);
    ExpectNear(QuadCentre(mPositions), {10.3f, 10.06f});
    // The carrier ends with this test, before the fixture destroys mPS.
    mPS.mMOLinked = nullptr;
}

TEST_F(PSVerticesTest, CameraLockedQuadsSitAboveTheCamera)
{
    const test::OwnScene scene = test::MakeScene();
    test::OwnerOf<SceneCameras>(*scene).mGameCamera.mPosition = VectorF(100, 200);
    mPS.mScene = scene.get();
    mPS.mParticleTexture = &mTexture;
    mPS.AddParticle({10, 10}, 1, ColorRGBA(1, 1, 1, 255));
    mPS.AddParticle({-40, 3}, 1, ColorRGBA(1, 1, 1, 255));
    mPS.mLockPSPositionToCamera = true;
    ASSERT_EQ(Sprites(false), 2);
    // The offset (0, 5) is turned by the gravity at the camera, so "above" follows gravity and not
    // the y axis. Both particles share this centre, although their own positions differ.
    const VectorF expected = VectorF(100, 200) + test::OwnerOf<SceneFields>(*scene).RotateVectorForGravity(VectorF(0, 5), VectorF(100, 200));
    ExpectNear(QuadCentre(mPositions), expected);
    ExpectNear(QuadCentre({mPositions[4], mPositions[5], mPositions[6], mPositions[7]}), expected);
    mPS.mScene = nullptr;
}

TEST(PSBounds, EmptySystemsSpanTheirLineAndTreesUniteTheirParticles)
{
    PS root;
    root.mPosition = VectorF(3, 4);
    root.mLine = VectorF(-2, 6);
    EXPECT_FALSE(root.ComputeBounds());
    // The line runs from (3, 4) to (3 - 2, 4 + 6) = (1, 10), and its ends are sorted so that the
    // left edge is 1. The bounds are set even though the call returns false for want of particles.
    EXPECT_EQ(root.mBounds, RectF(1, 4, 3, 10));

    PS* child = root.mChildPSs.AddNew();
    child->mParentPS = &root;
    PS* grandchild = child->mChildPSs.AddNew();
    grandchild->mParentPS = child;
    grandchild->AddParticle({50, 60}, 1, ColorRGBA(1, 1, 1, 1));
    grandchild->ComputeBounds();
    // The root's own line span (1, 4, 3, 10) and the child without particles add nothing, which
    // leaves the grandchild's particle: (50, 60) with radius 1.
    EXPECT_EQ(root.GetBounds(), grandchild->mBounds);
    EXPECT_EQ(grandchild->mBounds, RectF(49, 59, 51, 61));
    PS lonely;
    EXPECT_EQ(lonely.GetBounds(), RectF());
}

}  // namespace
}  // namespace SLV
