/*
 * Checks single MOs, or a few sharing a scene, without running a physics step: their defaults, the
 * body built from a picture, mass, coordinate frames, point velocities and changes of pose. A
 * typical test writes a small picture into the private folder, registers an MO under an id and
 * builds it from that picture, then compares its fields with values worked out by hand. Lengths in
 * pixels become world units at 120 to 1. The scene's list keeps plain pointers, so a test that
 * reuses an id in a loop empties the slot before the MO is destroyed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "../render/PictureFixtures.h"
#include "common/SharedOwners.h"
#include "foundation/settings/SLVConfig.h"
#include "physics/MO.h"
#include "physics/PairFlags.h"
#include "render/Texture.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"

namespace SLV {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// A solid block of w x h opaque pixels.
std::vector<std::string> Block(int w, int h)
{
    return std::vector<std::string>(size_t(h), std::string(size_t(w), '#'));
}

// Pictures in a private texture folder, default engine settings and one
// scene that hands out ids as the scene's MO list will.
class MOTest : public test::TextureFolderTest
{
protected:
    void SetUp() override
    {
        TextureFolderTest::SetUp();
        // Made before any MO, since the MO constructor reads the settings.
        mConfig = std::make_unique<SLVConfig>();
        mScene = test::MakeScene();
    }
    void TearDown() override
    {
        // The tests hold their MOs in local variables, so those are already gone when the scene is
        // released here.
        mScene.reset();
        mConfig.reset();
        TextureFolderTest::TearDown();
    }

    // Narrows the name one character at a time, which keeps it intact only if every character fits
    // in a single byte.
    std::string TextureName(const std::string& file) const
    {
        std::u16string name = Name(file);
        return std::string(name.begin(), name.end());
    }

    // An MO of the scene, as the scene makes it: id, scene, time step, seed.
    std::unique_ptr<MO> SceneMO(int32_t id)
    {
        auto mo = std::make_unique<MO>();
        mo->mID = id;
        mo->mScene = mScene.get();
        mo->mLinks = ListsOf(test::CoreOf(*mScene)).mMOs.mLinks;
        mo->mDeltaTime = 1.0f / 120.0f;
        mo->mRandom.SetSeed(id + 1);
        // The list does not own the MO. Registering it is what lets other MOs find it by id, as
        // AddOverlapID does.
        ListsOf(test::CoreOf(*mScene)).mMOs.SetMOByID(id, mo.get());
        return mo;
    }

    // Builds the body at the given pose. sizePx is the size to draw, not the picture's own: a
    // picture of 8 x 5 pixels drawn at 240 x 150 becomes 2 x 1.25 units. The result is false if
    // the texture cannot be loaded.
    bool Create(MO& mo, const std::string& file, VectorF sizePx, VectorF position = {}, float angle = 0.0f)
    {
        bool offset = false;
        return mo.CreateFromTexture(TextureName(file), position, &offset, angle, sizePx, 1.0f, false, {}, 1.0f, 0.3f);
    }

    std::unique_ptr<SLVConfig> mConfig;
    test::OwnScene mScene;
};

TEST_F(MOTest, FreshMOHoldsItsDefaults)
{
    MO mo;
    struct Case
    {
        const char* member;
        double value;
        double expected;
    };
    auto C = [](const char* member, double value, double expected) { return Case{member, value, expected}; };
    // Some rows show how a value is stored. The particle speed is kept squared, so 10000 reads
    // back as 100, and the elasticity factor is 120 times the setting, here 120 * 0.8 = 96.
    // Indices and ids that point at nothing are -1.
    const Case cases[] = {
        C("mPairIndex", double(mo.mPairIndex), -1),
        C("mID", double(mo.mID), -1),
        C("mDontBounceOffAssemblyLinked", double(mo.mDontBounceOffAssemblyLinked), 1),
        C("mDontCollideParticlesPerc", double(mo.mDontCollideParticlesPerc), 0.8f),
        C("mDontCollideParticlesSpeed", double(mo.mDontCollideParticlesSpeed), 10000),
        C("speed read by scripts", double(std::sqrt(mo.mDontCollideParticlesSpeed)), 100),
        C("mThickness", double(mo.mThickness), 1.001f),
        C("mHollowness", double(mo.mHollowness), 0.8f),
        C("mHollownessBase + mHollownessTune", double(mo.mHollownessBase + mo.mHollownessTune), 0.8f),
        C("mHollownessTune", double(mo.mHollownessTune), 0),
        C("mDensity", double(mo.mDensity), 1),
        C("mInertiaMultiplier", double(mo.mInertiaMultiplier), 1),
        C("mRestitution", double(mo.mRestitution), 0.13f),
        C("mRestitutionWithTerrain", double(mo.mRestitutionWithTerrain), 0.13f),
        C("mElasticityFactor", double(mo.mElasticityFactor), 120.0f * 0.8f),
        C("mDeformPower", double(mo.mDeformPower), 10),
        C("mMinimalImpulseToDeform", double(mo.mMinimalImpulseToDeform), 100),
        C("mTextureSize.x", double(mo.mTextureSize.mX), 1),
        C("mTextureScale", double(mo.mTextureScale), 1),
        C("mApplyGravity", double(mo.mApplyGravity), 1),
        C("mAtomizable", double(mo.mAtomizable), 1),
        C("mColor alpha", double(mo.mColor.mAlpha), 255),
        C("mColorFade paused", double(mo.mColorFade.mPaused), 1),
        C("mAirFriction", double(mo.mAirFriction), 0.006f),
        C("mAllowSleep", double(mo.mAllowSleep), 1),
        C("mSleepAfterSteps", double(mo.mSleepAfterSteps), 20),
        C("mActive", double(mo.mActive), 1),
        C("mStoredValueA", double(mo.mStoredValueA), 2500),
        C("mStoredValueB", double(mo.mStoredValueB), 300),
        C("mCollidedMOID", double(mo.mCollidedMOID), -1),
        C("mBalancerPower", double(mo.mBalancerPower), 2000),
        C("mBalancerOnlyInAssembly", double(mo.mBalancerOnlyInAssembly), 1),
        C("mUsePhysicsMaterial", double(mo.mUsePhysicsMaterial), 1),
        C("mSoundSets selected", double(mo.mSoundSets.selected), -1),
        C("mAllowBreaking", double(mo.mAllowBreaking), 1),
        C("mMinimalImpulseToBreakHull", double(mo.mMinimalImpulseToBreakHull), 300),
        C("mMinimalImpulseToBreakCore", double(mo.mMinimalImpulseToBreakCore), 300),
        C("mBreakAtPoint", double(mo.mBreakAtPoint), -1),
        C("mBreakLineDirectionShifter", double(mo.mBreakLineDirectionShifter), 0.0872665f),
        C("mBreakLineRandomizer", double(mo.mBreakLineRandomizer), 0.523599f),
        C("mBreakMOToMoreParts", double(mo.mBreakMOToMoreParts), 2),
        C("mAfterBreakMulBreakForce", double(mo.mAfterBreakMulBreakForce), 2),
        C("mAfterBreakMulBreakParts", double(mo.mAfterBreakMulBreakParts), 0.5f),
        C("mAllowWounds", double(mo.mAllowWounds), 1),
        C("mRenderScale.y", double(mo.mRenderScale.mY), 1),
        C("mFlickerTimeRange[1]", double(mo.mFlickerTimeRange[1]), 0.3f),
        C("mFlickerValueRange[0]", double(mo.mFlickerValueRange[0]), 0.5f),
        C("mFlickerValue", double(mo.mFlickerValue), 1),
        C("mFlickerTimer limit", double(mo.mFlickerTimer.mTimeLimit), 0.05f),
        C("mFlickerTimer paused", double(mo.mFlickerTimer.mPaused), 0),
        C("mFadeOutStartFrame", double(mo.mFadeOutStartFrame), -1),
        C("mFadeInStartFrame", double(mo.mFadeInStartFrame), -1),
        C("mMotionBlurIntensity", double(mo.mMotionBlurIntensity), 1),
        C("mBulletDeform", double(mo.mBulletDeform), 1),
        C("mGridIndex", double(mo.mGridIndex), -1),
        C("mJoints grow step", double(mo.mJoints.growStep), 8),
        C("mLinkedPSs grow step", double(mo.mLinkedPSs.growStep), 8),
        C("mLinkedLights grow step", double(mo.mLinkedLights.growStep), 8),
        C("mOverlapIDs grow step", double(mo.mOverlapIDs.growStep), 16),
        C("mCollidedMOIDs grow step", double(mo.mCollidedMOIDs.growStep), 32),
        C("mRandom seed", double(mo.mRandom.GetSeed()), 1),
        C("mRandom state", double(mo.mRandom.GetState()), 1),
    };
    // The values travel as double so that one table can hold every type; they are compared as
    // float because the expected ones are float constants. The member's name is printed when a row
    // fails.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(float(c.value), float(c.expected)) << c.member;
    EXPECT_EQ(mo.mScene, nullptr);
    EXPECT_EQ(mo.mTexture, nullptr);
    EXPECT_EQ(mo.mOutline.count, 0);
}

TEST_F(MOTest, ElasticityFollowsTheSettings)
{
    mConfig->mTestSwitch = false;
    // 120 * 0.25 = 30. The setting is changed before the temporary MO is constructed, because the
    // constructor takes the factor over.
    mConfig->mElasticity = 0.25f;
    EXPECT_FLOAT_EQ(MO().mElasticityFactor, 30.0f);
}

// Overlaps are kept twice, as ids in both partners' lists and as flags addressed by pair index.
// Destroying one MO has to clear both.
TEST_F(MOTest, DeletingAnMOLeavesNoPartnerWithItsId)
{
    auto a = SceneMO(3);
    auto b = SceneMO(4);
    auto c = SceneMO(5);
    // The pair flags of a scene with room for 8 pair indices.
    PairFlags pairs;
    int index = 0;
    for (MO* mo : {a.get(), b.get(), c.get()})
    {
        // The pair indices 0, 1 and 2 differ from the ids 3, 4 and 5 on purpose, so mixing up the
        // two would fail the checks below.
        mo->mPairIndex = index++;
        mo->mPairRowCount = 8;
        mo->mPairs = &pairs;
    }
    a->AddOverlapID(4);
    a->AddOverlapID(5);
    a->AddOverlapID(5);  // the pair exists already
    a->AddOverlapID(3);  // itself
    a->AddOverlapID(9);  // no MO
    // Five calls leave two entries: a repeated id, the MO's own id and an id without an MO add
    // nothing. Each accepted call also enters id 3 in the partner's list.
    ASSERT_EQ(a->mOverlapIDs.count, 2);
    EXPECT_EQ(b->mOverlapIDs.count, 1);
    EXPECT_EQ(c->mOverlapIDs.count, 1);
    EXPECT_TRUE(pairs.Overlaps(0, 1));
    EXPECT_TRUE(pairs.Touched(0, 2));

    // The MO is destroyed while its partners are still registered, so it can reach them by id. Its
    // own slot is emptied right after, because the list would otherwise keep a dead pointer.
    a.reset();
    ListsOf(test::CoreOf(*mScene)).mMOs.SetMOByID(3, nullptr);
    EXPECT_EQ(b->mOverlapIDs.count, 0);
    EXPECT_EQ(c->mOverlapIDs.count, 0);
    EXPECT_FALSE(pairs.Overlaps(0, 1));
    EXPECT_FALSE(pairs.Overlaps(0, 2));
    EXPECT_FALSE(pairs.Touched(0, 2));
    // The touched flags must go along with the overlap flags; one left over would be inherited by
    // the next MO given the same pair index.
    EXPECT_EQ(pairs.Count(), 0);
}

TEST_F(MOTest, CreationFromAPictureGivesSizeAreaThicknessAndMass)
{
    Write("wide.png", test::ArtPng(Block(240, 120)));
    Write("big.png", test::ArtPng(Block(480, 480)));
    struct Case
    {
        const char* file;
        VectorF size;
        float presetThickness;
        float area;
        float thickness;
    };
    // Thickness comes from the area unless it was preset: 0.75 * sqrt(2) is about 1.06 for 2 x 1
    // units. For 4 x 4 units, 0.75 * sqrt(16) = 3 exceeds the limit of 2 and is cut to it. The
    // last row's preset 0.5 is kept.
    const Case cases[] = {
        {"wide.png", {240, 120}, MO::UnsetThickness, 2.0f, 0.75f * std::sqrt(2.0f)},
        {"big.png", {480, 480}, MO::UnsetThickness, 16.0f, 2.0f},
        {"wide.png", {240, 120}, 0.5f, 2.0f, 0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        auto mo = SceneMO(1);
        // Must be set before creation, which is when the thickness is worked out; UnsetThickness
        // asks for the derived value.
        mo->mThickness = c.presetThickness;
        ASSERT_TRUE(Create(*mo, c.file, c.size, {5.0f, 7.0f}));
        // The traced outline is simplified, which may cut a corner pixel.
        EXPECT_NEAR(mo->mArea, c.area, 0.01);
        EXPECT_EQ(mo->mOriginalArea, mo->mArea);
        EXPECT_NEAR(mo->mThickness, c.thickness, 0.002);
        // Across: the outline spans the picture's size in world units.
        VectorF low = mo->mLocalOutline.data[0], high = low;
        for (int i = 0; i < mo->mLocalOutline.count; ++i)
        {
            VectorF p = mo->mLocalOutline.data[i];
            low = {std::min(low.mX, p.mX), std::min(low.mY, p.mY)};
            high = {std::max(high.mX, p.mX), std::max(high.mY, p.mY)};
        }
        EXPECT_NEAR(high.mX - low.mX, c.size.mX / 120.0f, 1e-4);
        EXPECT_NEAR(high.mY - low.mY, c.size.mY / 120.0f, 1e-4);
        // The factor 0.2 is 1 minus the default hollowness of 0.8, and the density is 1. The last
        // row gives 0.5 * 2 * 1000 * 0.2 = 200.
        EXPECT_FLOAT_EQ(mo->mMass, mo->mThickness * mo->mArea * 1000.0f * 0.2f);
        EXPECT_FLOAT_EQ(mo->mInvMass, 1.0f / mo->mMass);
        EXPECT_GT(mo->mMomentOfInertia, 0.0f);
        EXPECT_FLOAT_EQ(mo->mInvMomentOfInertia, 1.0f / mo->mMomentOfInertia);
        EXPECT_EQ(mo->mTexture->mUsedByMO, 1);
        EXPECT_FALSE(mo->mSleeping);
        EXPECT_TRUE(mo->IsPointInside({5.0f, 7.0f}));
        // Dividing by 100 instead of 120 puts the point well outside: 2.4 units right of the
        // centre for the wide block, whose half width is 1.
        EXPECT_FALSE(mo->IsPointInside({5.0f + c.size.mX / 100.0f, 7.0f}));
        // The MO dies at the end of this pass and the next one takes the same id, so the slot is
        // emptied first.
        ListsOf(test::CoreOf(*mScene)).mMOs.SetMOByID(1, nullptr);
    }
}

// The GPU copy of a picture is padded to powers of two: the outline's texture
// coordinates run from the origin to the picture's used extent, so the picture
// is drawn over the whole outline it was traced from and no further.
TEST_F(MOTest, TextureCoordinatesSpanThePictureOverTheOutline)
{
    Write("ice.png", test::ArtPng(Block(80, 80)));
    Write("wide.png", test::ArtPng(Block(240, 120)));
    Write("even.png", test::ArtPng(Block(64, 32)));
    Write("small.png", test::ArtPng(Block(8, 5)));
    struct Case
    {
        const char* file;
        VectorF size;
        VectorF extent;
    };
    // The extent is the picture's size over the next power of two: 80 / 128 = 0.625, 240 / 256 =
    // 0.9375, 5 / 8 = 0.625. Sizes that are powers of two already fill the copy and give 1.
    const Case cases[] = {
        {"ice.png", {80, 80}, {0.625f, 0.625f}},
        {"wide.png", {240, 120}, {0.9375f, 0.9375f}},
        {"even.png", {64, 32}, {1.0f, 1.0f}},
        // Drawn larger than the picture: the extent is the picture's own.
        {"small.png", {240, 150}, {1.0f, 0.625f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        auto mo = SceneMO(1);
        // The odd position and angle must not matter, since mShape is in the MO's own frame.
        ASSERT_TRUE(Create(*mo, c.file, c.size, {3.0f, -2.0f}, 0.7f));
        // Exact comparison works because a fraction over a power of two has an exact float value.
        EXPECT_EQ(mo->mTexture->mUVExtent, c.extent);
        const Polygon& shape = mo->mShape;
        ASSERT_EQ(shape.mTexCoords.count, shape.mPoints.count);
        VectorF low = shape.mPoints.data[0], high = low;
        // The box is taken from the outline points alone, which come first in mPoints; the loop
        // after it also checks any points that follow them.
        for (int i = 0; i < shape.mOutlineCount; ++i)
        {
            const VectorF p = shape.mPoints.data[i];
            low = {std::min(low.mX, p.mX), std::min(low.mY, p.mY)};
            high = {std::max(high.mX, p.mX), std::max(high.mY, p.mY)};
        }
        // Each point's texture coordinate is its place across the outline's
        // box, scaled to the used extent.
        for (int i = 0; i < shape.mPoints.count; ++i)
        {
            const VectorF p = shape.mPoints.data[i];
            const VectorF uv = shape.mTexCoords.data[i];
            // A point halfway across the 80 pixel picture gets 0.5 * 0.625 = 0.3125, not 0.5.
            EXPECT_NEAR(uv.mX, (p.mX - low.mX) / (high.mX - low.mX) * c.extent.mX, 2e-4) << i;
            EXPECT_NEAR(uv.mY, (p.mY - low.mY) / (high.mY - low.mY) * c.extent.mY, 2e-4) << i;
        }
        ListsOf(test::CoreOf(*mScene)).mMOs.SetMOByID(1, nullptr);
    }
}

TEST_F(MOTest, MassFollowsDensityThicknessAreaAndHollowness)
{
    MO mo;
    struct Case
    {
        float thickness, area, density, hollowness, mass;
    };
    // Mass is thickness * area * density * 1000 * (1 - hollowness), so the second row is 2 * 3 *
    // 0.5 * 1000 * 1 = 3000. A result that is zero, negative or not a number becomes 1e-8, so the
    // mass can be divided by.
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, 0.8f, 200.0f},
        {2.0f, 3.0f, 0.5f, 0.0f, 3000.0f},
        {1.0f, 0.0f, 1.0f, 0.8f, 1e-8f},          // no area
        {1.0f, 1.0f, -1.0f, 0.8f, 1e-8f},         // negative
        {1.0f, NAN, 1.0f, 0.8f, 1e-8f},           // not a number
    };
    for (const Case& c : cases)
    {
        mo.mThickness = c.thickness;
        mo.mArea = c.area;
        mo.mDensity = c.density;
        mo.mHollowness = c.hollowness;
        mo.UpdateMass();
        EXPECT_FLOAT_EQ(mo.mMass, c.mass) << c.area << " " << c.density;
        // Even the floor of 1e-8 has a finite inverse, 1e8. The MO has no shape here, so the
        // inertia must also stay finite without any triangles.
        EXPECT_TRUE(std::isfinite(mo.mInvMass));
        EXPECT_TRUE(std::isfinite(mo.UpdateInertia()));
    }
}

TEST_F(MOTest, OnlyAChangedMassWakesTheMO)
{
    Write("block.png", test::ArtPng(Block(120, 120)));
    auto mo = SceneMO(1);
    ASSERT_TRUE(Create(*mo, "block.png", {120, 120}));
    mo->mSleeping = true;
    mo->mSleepCounter = 7;
    // Nothing that enters the mass has changed, so both the sleep flag and its counter have to
    // survive the call.
    mo->UpdateMass();
    EXPECT_TRUE(mo->mSleeping);
    EXPECT_EQ(mo->mSleepCounter, 7);
    // Doubling the density doubles the mass, which must wake the MO and restart its sleep counter.
    mo->mDensity = 2.0f;
    mo->UpdateMass();
    EXPECT_FALSE(mo->mSleeping);
    EXPECT_EQ(mo->mSleepCounter, 0);
    // The mass is shared equally among the triangles whatever their size, and must be refreshed
    // together with it.
    EXPECT_FLOAT_EQ(mo->mMassPerElement, mo->mMass / float(mo->mShape.mTriangles.count));
}

TEST_F(MOTest, ASecondMOReusesTheTemplatePolygon)
{
    Write("block.png", test::ArtPng({"..####..", ".######.", "########", "########", ".######."}));
    auto a = SceneMO(1);
    auto b = SceneMO(2);
    // Drawn 30 times the picture's size: a shape of 2 x 1.25 units.
    ASSERT_TRUE(Create(*a, "block.png", {240, 150}, {1, 1}, 0.3f));
    // Same picture and size but another pose: the shape may depend only on the first two.
    ASSERT_TRUE(Create(*b, "block.png", {240, 150}, {-4, 2}, 1.1f));
    ASSERT_EQ(a->mShape.mPoints.count, b->mShape.mPoints.count);
    ASSERT_EQ(a->mShape.mTriangles.count, b->mShape.mTriangles.count);
    for (int i = 0; i < a->mShape.mPoints.count; ++i)
    {
        // Compared without tolerance, as two MOs built from one template must agree bit for bit.
        EXPECT_EQ(a->mShape.mPoints.data[i], b->mShape.mPoints.data[i]);
        EXPECT_EQ(a->mShape.mTexCoords.data[i], b->mShape.mTexCoords.data[i]);
    }
    for (int i = 0; i < a->mShape.mTriangles.count; ++i)
        EXPECT_EQ(a->mShape.mTriangles.data[i].mA, b->mShape.mTriangles.data[i].mA);
    // Both use the same Texture object, so painting on it would show on both; MakeTextureUnique
    // separates them.
    EXPECT_EQ(a->mTexture, b->mTexture);
}

TEST_F(MOTest, AMissingTextureFailsAndKeepsTheName)
{
    auto mo = SceneMO(1);
    mo->mTextureName = "kept.png";
    // A failed creation must leave the MO as it was: the old name stays and no outline is started.
    EXPECT_FALSE(Create(*mo, "missing.png", {10, 10}));
    EXPECT_EQ(mo->mTextureName, "kept.png");
    EXPECT_EQ(mo->mOutline.count, 0);

    // A picture of one opaque pixel has no outline to build a body from... or
    // only a tiny one; either way nothing breaks.
    Write("dot.png", test::ArtPng({"#"}));
    MO dot;
    // This MO belongs to no scene and has the id -1. Either result is accepted, but a body that is
    // made needs at least three outline points to enclose an area.
    bool made = Create(dot, "dot.png", {1, 1});
    if (made)
    {
        EXPECT_GE(dot.mOutline.count, 3);
    }
}

TEST_F(MOTest, APrivateTextureIsAPaintableCopy)
{
    Write("block.png", test::ArtPng(Block(24, 24)));
    auto mo = SceneMO(1);
    ASSERT_TRUE(Create(*mo, "block.png", {24, 24}));
    // Remembered so that the copy can be told apart from the texture other MOs may share.
    Texture* shared = mo->mTexture;
    mo->MakeTextureUnique();
    ASSERT_TRUE(mo->mTextureIsPrivate);
    EXPECT_NE(mo->mTexture, shared);
    // rfind with position 0 gives 0 only if the name begins with the shared name and a bar.
    EXPECT_EQ(mo->mTextureName.rfind(TextureName("block.png") + "|", 0), 0u);
    EXPECT_EQ(mo->mTexture->mUsedByMO, 0);
    Texture* own = mo->mTexture;
    mo->MakeTextureUnique();
    // A second call on an MO that is already private must not copy again.
    EXPECT_EQ(mo->mTexture, own);

    // A private MO made from a picture takes a numbered name of its own.
    auto second = SceneMO(2);
    // With the flag set beforehand, creation itself makes the private copy. The two names must
    // differ although the picture is the same, so neither MO can be handed the other's copy by
    // name.
    second->mTextureIsPrivate = true;
    ASSERT_TRUE(Create(*second, "block.png", {24, 24}));
    EXPECT_NE(second->mTextureName.find('|'), std::string::npos);
    EXPECT_NE(second->mTextureName, mo->mTextureName);
}

TEST_F(MOTest, PlacementSizesAndClearsEveryBuffer)
{
    Write("block.png", test::ArtPng(Block(60, 30)));
    auto mo = SceneMO(1);
    ASSERT_TRUE(Create(*mo, "block.png", {60, 30}));
    // Motion and sleep get values other than their cleared state first, so the checks below prove
    // that placing the MO resets them.
    mo->mNewVelocity = {3, 4};
    mo->mVelocity = {1, 1};
    mo->mAngularVelocity = 2.0f;
    mo->mAcceleration = {1, 0};
    mo->mSleeping = true;
    mo->SetPositionAndOrientation({2, -3}, 0.7f, true);
    const int n = mo->mShape.mOutlineCount;
    ASSERT_GE(n, 3);
    for (BasicArray<VectorF>* list : {&mo->mOutline, &mo->mLocalOutline, &mo->mPointDisplacements,
                                      &mo->mPredictedOutline, &mo->mPointCorrections})
    {
        EXPECT_EQ(list->count, n);
        // The extra slot past count repeats the first point, so edge i always runs from point i to
        // point i + 1 without wrapping. With n = 4, slot 4 equals slot 0.
        EXPECT_EQ(list->capacity, n + 1);
    }
    EXPECT_EQ(mo->mPointGridRecords.count, n);
    EXPECT_EQ(mo->mPointGridRecords.capacity, n + 1);
    for (BasicArray<VectorF>* closed : {&mo->mOutline, &mo->mLocalOutline, &mo->mPredictedOutline})
        EXPECT_EQ(closed->data[n], closed->data[0]);
    for (int i = 0; i < n; ++i)
    {
        // The world outline must agree with the local one under the new pose, not the pose the MO
        // was created with.
        VectorF expected = mo->GetWorldPointFromLocalPoint(mo->mLocalOutline.data[i]);
        EXPECT_NEAR(mo->mOutline.data[i].mX, expected.mX, 1e-5);
        EXPECT_NEAR(mo->mOutline.data[i].mY, expected.mY, 1e-5);
        EXPECT_EQ(mo->mPointDisplacements.data[i], VectorF());
    }
    EXPECT_EQ(mo->mVelocity, VectorF());
    EXPECT_EQ(mo->mNewVelocity, VectorF());
    EXPECT_EQ(mo->mAcceleration, VectorF());
    EXPECT_EQ(mo->mAngularVelocity, 0.0f);
    EXPECT_FALSE(mo->mSleeping);
    // Placement also takes over the scene's gravity, so the MO does not start with a stale vector.
    EXPECT_EQ(mo->mGravityVector, test::OwnerOf<SceneFields>(*mScene).mGravity);
    // The contact buffers grow with the outline: n = 4 gives room for 5 point contacts and 8 line
    // contacts. The regions have a fixed room of 32.
    EXPECT_EQ(mo->mPointContacts.capacity, n + 1);
    EXPECT_EQ(mo->mLineContacts.capacity, 2 * n);
    EXPECT_EQ(mo->mPenetrationRegions.capacity, 32);
}

// Only position and orientation enter the conversions, so an MO without a shape is enough. The
// poses include negative angles and one beyond a full turn (7.0).
TEST_F(MOTest, FramesRoundTripForEveryPose)
{
    MO mo;
    const struct
    {
        VectorF position;
        float angle;
    } poses[] = {{{0, 0}, 0}, {{3, -2}, 0.5f}, {{-10, 4}, Pi}, {{1, 1}, -2.5f}, {{100, 50}, 7.0f}};
    const VectorF points[] = {{0, 0}, {1, 0}, {0, 1}, {-2.5f, 3.25f}};
    for (const auto& pose : poses)
    {
        mo.mPosition = pose.position;
        mo.mOrientation = pose.angle;
        for (VectorF p : points)
        {
            VectorF world = mo.GetWorldPointFromLocalPoint(p);
            VectorF d = world - pose.position;
            // The conversion may turn and shift but not scale, so the distance from the position
            // equals the length of the local point.
            EXPECT_NEAR(std::hypot(d.mX, d.mY), std::hypot(p.mX, p.mY), 1e-4);
            VectorF back = mo.GetLocalPointFromWorldPoint(world);
            EXPECT_NEAR(back.mX, p.mX, 1e-4) << pose.angle;
            EXPECT_NEAR(back.mY, p.mY, 1e-4) << pose.angle;
        }
    }
    mo.mPosition = {1, 2};
    mo.mOrientation = Pi / 2;
    // A positive angle turns x towards y: (1, 0) becomes (0, 1), and adding the position (1, 2)
    // gives (1, 3).
    VectorF turned = mo.GetWorldPointFromLocalPoint({1, 0});
    EXPECT_NEAR(turned.mX, 1.0f, 1e-6);
    EXPECT_NEAR(turned.mY, 3.0f, 1e-6);
}

TEST_F(MOTest, PointVelocitiesAddTheTurnOfTheArm)
{
    Write("block.png", test::ArtPng(Block(24, 24)));
    auto mo = SceneMO(1);
    ASSERT_TRUE(Create(*mo, "block.png", {24, 24}, {2, 1}, Pi / 2));
    // The new, current and committed velocities all differ, and so do the two positions, so a
    // getter that reads the wrong set cannot pass.
    mo->mNewVelocity = {1, 2};
    mo->mNewAngularVelocity = 3.0f;
    mo->mVelocity = {-1, 0};
    mo->mAngularVelocity = 0.5f;
    mo->mCommittedVelocity = {4, 4};
    mo->mCommittedAngularVelocity = -1.0f;
    mo->mNewPosition = {2, 2};
    const VectorF arms[] = {{0, 0}, {1, 0}, {0, -2}, {0.5f, 0.25f}};
    // The velocity of a point is v plus the spin across its arm. With v = (1, 2), w = 3 and r =
    // (1, 0) it is (1, 5).
    auto spin = [](VectorF v, float w, VectorF r) { return VectorF(v.mX - w * r.mY, v.mY + w * r.mX); };
    for (VectorF r : arms)
    {
        const VectorF world = mo->mPosition + r;
        // The arm is computed again from world instead of using r, so the same rounding enters
        // both sides and the comparison can be exact.
        EXPECT_EQ(mo->GetVelocityOfWorldPoint(world), spin({1, 2}, 3.0f, world - mo->mPosition));
        // The predicted variant uses the same velocities but measures the arm from mNewPosition,
        // (2, 2), instead of mPosition, (2, 1).
        EXPECT_EQ(mo->GetPredictedVelocityOfWorldPoint(world), spin({1, 2}, 3.0f, world - VectorF(2, 2)));
        // A local arm is turned by the orientation (a quarter turn) first.
        const VectorF turned{-r.mY, r.mX};
        VectorF local = mo->GetVelocityOfLocalPoint(r);
        VectorF expected = spin({1, 2}, 3.0f, turned);
        // A tolerance is needed here because the sine and cosine of a float quarter turn are not
        // exactly 1 and 0.
        EXPECT_NEAR(local.mX, expected.mX, 1e-5);
        EXPECT_NEAR(local.mY, expected.mY, 1e-5);
        VectorF current = mo->GetCurrentVelocityOfLocalPoint(r);
        expected = spin({-1, 0}, 0.5f, turned);
        EXPECT_NEAR(current.mX, expected.mX, 1e-5);
        EXPECT_NEAR(current.mY, expected.mY, 1e-5);
    }
    const int n = mo->mOutline.count;
    VectorF arm = mo->mOutline.data[1] - mo->mPosition;
    EXPECT_EQ(mo->GetVelocityOfOutlinePoint(1), spin({1, 2}, 3.0f, arm));
    EXPECT_EQ(mo->GetCommittedVelocityOfOutlinePoint(1), spin({4, 4}, -1.0f, arm));
    // An index outside the outline has no arm, so both getters answer with mNewVelocity alone.
    // Index n counts as outside although the closing point is stored there.
    for (int outside : {-1, n})
    {
        EXPECT_EQ(mo->GetVelocityOfOutlinePoint(outside), VectorF(1, 2));
        EXPECT_EQ(mo->GetCommittedVelocityOfOutlinePoint(outside), VectorF(1, 2));
    }
}

TEST_F(MOTest, MoveToTranslatesAndTurnsTheShortWay)
{
    Write("block.png", test::ArtPng(Block(48, 24)));
    auto mo = SceneMO(1);
    ASSERT_TRUE(Create(*mo, "block.png", {48, 24}, {1, 1}, 0.25f));
    mo->mVelocity = {5, 5};
    const int n = mo->mOutline.count;
    std::vector<VectorF> before(mo->mOutline.data, mo->mOutline.data + n);

    // The angle stays the same, so every point moves by (4, -1) - (1, 1) = (3, -2).
    mo->MoveTo({4, -1}, 0.25f);
    for (int i = 0; i < n; ++i)
    {
        EXPECT_NEAR(mo->mOutline.data[i].mX, before[size_t(i)].mX + 3.0f, 1e-5);
        EXPECT_NEAR(mo->mOutline.data[i].mY, before[size_t(i)].mY - 2.0f, 1e-5);
    }
    // The closing copy lies past count, so it has to be moved along separately or the last edge
    // would end at the old place.
    EXPECT_EQ(mo->mOutline.data[n], mo->mOutline.data[0]);
    // MoveTo keeps the velocity, unlike SetPositionAndOrientation in the placement test.
    EXPECT_EQ(mo->mVelocity, VectorF(5, 5));

    // Three quarter turns are applied as a quarter turn back; the outline
    // ends where the local outline says either way.
    mo->MoveTo({4, -1}, 0.25f + 1.5f * Pi);
    // The orientation is stored as given, about 4.96, even though the points were turned the short
    // way.
    EXPECT_FLOAT_EQ(mo->mOrientation, 0.25f + 1.5f * Pi);
    for (int i = 0; i < n; ++i)
    {
        VectorF expected = mo->GetWorldPointFromLocalPoint(mo->mLocalOutline.data[i]);
        EXPECT_NEAR(mo->mOutline.data[i].mX, expected.mX, 1e-4);
        EXPECT_NEAR(mo->mOutline.data[i].mY, expected.mY, 1e-4);
    }
    EXPECT_EQ(mo->mMeshStamps[8], -1);
}

TEST_F(MOTest, MirroringThePoseTwiceRestoresIt)
{
    // The missing corner makes the shape lopsided, so its mirror image differs from a mere turn of
    // it.
    Write("block.png", test::ArtPng({"####....", "########", "########"}));
    auto mo = SceneMO(1);
    ASSERT_TRUE(Create(*mo, "block.png", {8, 3}, {3, 2}, 0.4f));
    const int n = mo->mOutline.count;
    std::vector<VectorF> before(mo->mOutline.data, mo->mOutline.data + n);
    const VectorF position = mo->mPosition;
    const float angle = mo->mOrientation;

    // Across the vertical line x = 1 the position's x becomes 2 - x.
    mo->MirrorPose({1, 0}, 0.0f);
    EXPECT_NEAR(mo->mPosition.mX, -1.0f, 1e-5);
    EXPECT_NEAR(mo->mPosition.mY, 2.0f, 1e-5);
    // Mirroring negates the angle and brings it back into a full turn: -0.4 becomes about 5.88.
    EXPECT_NEAR(mo->mOrientation, 2 * Pi - 0.4f, 1e-5);
    // The predicted position must follow, or the MO would still be expected at its old place.
    EXPECT_EQ(mo->mNewPosition, mo->mPosition);
    EXPECT_EQ(mo->mOutline.data[n], mo->mOutline.data[0]);

    // The same mirror undoes itself: 2 - (-1) = 3 for x, and a full turn less 5.88 is 0.4 again.
    mo->MirrorPose({1, 0}, 0.0f);
    EXPECT_NEAR(mo->mPosition.mX, position.mX, 1e-5);
    EXPECT_NEAR(mo->mPosition.mY, position.mY, 1e-5);
    EXPECT_NEAR(mo->mOrientation, angle, 1e-5);
    for (int i = 0; i < n; ++i)
    {
        // Compared index by index, so two mirrors must restore the order of the points as well as
        // their places.
        EXPECT_NEAR(mo->mOutline.data[i].mX, before[size_t(i)].mX, 1e-5);
        EXPECT_NEAR(mo->mOutline.data[i].mY, before[size_t(i)].mY, 1e-5);
    }

    // A slanted line: twice is still the identity.
    mo->MirrorPose({-2, 5}, 1.1f);
    mo->MirrorPose({-2, 5}, 1.1f);
    // The tolerance is wider here because the pose has now been through four mirrors, two of them
    // with a slanted line's sines and cosines.
    EXPECT_NEAR(mo->mPosition.mX, position.mX, 1e-4);
    EXPECT_NEAR(mo->mPosition.mY, position.mY, 1e-4);
    EXPECT_NEAR(mo->mOrientation, angle, 1e-4);
}

}  // namespace
}  // namespace SLV
