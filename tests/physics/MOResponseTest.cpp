// Collision response of single contacts, the old deferred impulses and the
// pushes, on MOs with set masses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "physics/MO.h"
#include "physics/grid/WorldGrid.h"

namespace SLV {
namespace {

class MOResponseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mLogger = std::make_unique<SLVLogger>();
        mConfig = std::make_unique<SLVConfig>();
        for (MO* mo : {&mA, &mB})
        {
            mo->mMass = mo->mInvMass = 1.0f;
            mo->mMomentOfInertia = mo->mInvMomentOfInertia = 1.0f;
            mo->mDeltaTime = 1.0f / 120.0f;
            mo->mInvDeltaTime = 120.0f;
        }
    }

    static std::string LastWarning()
    {
        const MessageRing& ring = gSLVLogger->warnings;
        return ring.count > 0 ? ring.entries[ring.index] : std::string();
    }

    // A contact below the centre of an MO at the origin, against the
    // upward normal.
    static MOContact Contact(float slide)
    {
        MOContact c;
        c.mHitPoint = {0.0f, -1.0f};
        c.mArmPerp = {1.0f, 0.0f};  // the arm (0, -1) turned by +90 degrees: along the surface
        c.mNormal = {0.0f, 1.0f};
        c.mSlide = slide;
        c.mNoSlide = slide == 0.0f;
        c.mRestitutionTerm = -(0.13f + 1.0f);
        return c;
    }

    std::unique_ptr<SLVLogger> mLogger;
    std::unique_ptr<SLVConfig> mConfig;
    MO mA;
    MO mB;
};

TEST_F(MOResponseTest, TerrainContacts)
{
    TerrainLine line{};
    // Without turning, the impulse along d shows in the velocity alone.
    mA.mInvMomentOfInertia = 0.0f;
    struct Case
    {
        const char* name;
        float slide;
        VectorF velocity;
        bool answered;
        VectorF expected;
    } cases[] = {
        // No friction: the normal part turns into -0.13 times itself.
        {"slide 1", 1.0f, {0.5f, -2.0f}, true, {0.5f, 0.26f}},
        // Full friction: the impulse opposes the whole contact velocity.
        {"slide 0", 0.0f, {0.6f, -0.8f}, true, {0.6f * -0.13f, -0.8f * -0.13f}},
        // Moving along the surface: nothing.
        {"parallel", 1.0f, {1.0f, 0.0f}, false, {1.0f, 0.0f}},
        {"separating", 0.0f, {0.0f, 1.0f}, false, {0.0f, 1.0f}},
    };
    for (const Case& c : cases)
    {
        MOContact contact = Contact(c.slide);
        contact.mTerrainLine = &line;
        mA.mNewVelocity = c.velocity;
        mA.mNewAngularVelocity = 0.0f;
        mA.mColImpulse = {};
        float maxSq = 0.0f;
        EXPECT_EQ(mA.CollisionResponseNew(contact, false, maxSq), c.answered) << c.name;
        EXPECT_NEAR(mA.mNewVelocity.mX, c.expected.mX, 1e-5f) << c.name;
        EXPECT_NEAR(mA.mNewVelocity.mY, c.expected.mY, 1e-5f) << c.name;
        EXPECT_NEAR(mA.mNewAngularVelocity, 0.0f, 1e-5f) << c.name;
        EXPECT_FLOAT_EQ(maxSq, c.answered ? c.velocity.mX * c.velocity.mX + c.velocity.mY * c.velocity.mY : 0.0f)
            << c.name;
        if (c.answered)
        {
            EXPECT_NEAR(contact.mAccumulatedImpulse.mX, c.expected.mX - c.velocity.mX, 1e-5f) << c.name;
            EXPECT_NEAR(mA.mColImpulse.mY, c.expected.mY - c.velocity.mY, 1e-5f) << c.name;
        }
    }
}

TEST_F(MOResponseTest, AnMOContactWhereOnlyTheOtherMOMovesPushesAlongTheFallbackBlend)
{
    MOLineRef ref{0, -1, &mB};
    MOContact contact = Contact(0.5f);
    contact.mMOLine = &ref;
    contact.mOtherArmPerp = {0.0f, 0.0f};
    contact.mInvMassSum = mA.mInvMass + mB.mInvMass;
    mA.mNewVelocity = {};
    mB.mNewVelocity = {0.0f, 3.0f};  // B runs into A from below
    float maxSq = 0.0f;
    ASSERT_TRUE(mA.CollisionResponseNewMO(contact, false, maxSq));
    EXPECT_FLOAT_EQ(maxSq, 9.0f);
    // d = (1, 0) blended half way to (0, 1).
    const VectorF p = contact.mAccumulatedImpulse;
    EXPECT_GT(p.mX, 0.0f);
    EXPECT_NEAR(p.mX, p.mY, 1e-5f);
    EXPECT_NEAR(mA.mNewVelocity.mX, p.mX, 1e-5f);
    EXPECT_NEAR(mB.mNewVelocity.mY, 3.0f - p.mY, 1e-5f);
}

// The responses work the direction out at the length that spares them the
// most work; the impulse must be the rule's, whatever that length, including
// speeds so small or large that a square leaves the float range.
TEST_F(MOResponseTest, AnMOContactsImpulseIsTheRulesAtAnySpeedAndSlide)
{
    MOLineRef ref{0, -1, &mB};
    mA.mInvMass = 0.5f;
    mA.mInvMomentOfInertia = 2.0f;
    mB.mInvMass = 0.25f;
    mB.mInvMomentOfInertia = 0.75f;
    struct Case
    {
        const char* name;
        float slide;
        float speed;  // of A at the contact, along (0.6, -0.8); B's velocity is A's at its arm times -0.5
        bool asRule;  // compared with the rule worked in doubles; else only answered with a finite push
    } cases[] = {
        {"no slide", 0.0f, 2.0f, true},
        {"slide 0.4", 0.4f, 2.0f, true},
        {"slide 1", 1.0f, 2.0f, true},
        {"no slide, slow", 0.0f, 1e-3f, true},
        {"slide 0.4, slow", 0.4f, 1e-3f, true},
        {"no slide, creeping", 0.0f, 1e-16f, true},
        {"slide 0.4, creeping", 0.4f, 1e-16f, true},
        // Its squares are below the smallest float: the rule's length is 0.
        {"no slide, all but still", 0.0f, 1e-25f, false},
        {"slide 0.4, all but still", 0.4f, 1e-25f, false},
        // Its squares are within the float range, the sums of the impulse's
        // denominator at the length of v would not be.
        {"no slide, very fast", 0.0f, 1.5e19f, true},
        {"slide 0.7, very fast", 0.7f, 1.5e19f, true},
    };
    for (const Case& c : cases)
    {
        MOContact contact = Contact(c.slide);
        contact.mMOLine = &ref;
        contact.mArmPerp = {0.8f, 0.3f};
        contact.mOtherArmPerp = {-0.4f, 0.9f};
        contact.mInvMassSum = mA.mInvMass + mB.mInvMass;
        const VectorF v = VectorF(0.6f, -0.8f) * c.speed;
        mA.mNewAngularVelocity = 0.25f * c.speed;
        mA.mNewVelocity = v - contact.mArmPerp * mA.mNewAngularVelocity;
        mB.mNewAngularVelocity = -0.1f * c.speed;
        mB.mNewVelocity = v * -0.5f - contact.mOtherArmPerp * mB.mNewAngularVelocity;
        const VectorF vA = mA.mNewVelocity, vB = mB.mNewVelocity;
        const float wA = mA.mNewAngularVelocity, wB = mB.mNewAngularVelocity;

        // The rule in doubles: d from A's own contact velocity, normalised, blended.
        const double vx = double(vA.mX) + double(wA) * contact.mArmPerp.mX;
        const double vy = double(vA.mY) + double(wA) * contact.mArmPerp.mY;
        const double ux = vx - (double(vB.mX) + double(wB) * contact.mOtherArmPerp.mX);
        const double uy = vy - (double(vB.mY) + double(wB) * contact.mOtherArmPerp.mY);
        const double l = std::sqrt(vx * vx + vy * vy);
        double dx = -vx / l, dy = -vy / l;
        dx += (contact.mNormal.mX - dx) * c.slide;
        dy += (contact.mNormal.mY - dy) * c.slide;
        const double a = dx * contact.mArmPerp.mX + dy * contact.mArmPerp.mY;
        const double b = dx * contact.mOtherArmPerp.mX + dy * contact.mOtherArmPerp.mY;
        const double j = (dx * ux + dy * uy) * contact.mRestitutionTerm /
                         ((dx * dx + dy * dy) * contact.mInvMassSum + a * a * mA.mInvMomentOfInertia +
                          b * b * mB.mInvMomentOfInertia);
        const double px = j * dx, py = j * dy;

        float maxSq = 0.0f;
        ASSERT_TRUE(mA.CollisionResponseNewMO(contact, false, maxSq)) << c.name;
        if (!c.asRule)
        {
            EXPECT_TRUE(std::isfinite(mA.mNewVelocity.mX) && std::isfinite(mA.mNewVelocity.mY)) << c.name;
            EXPECT_NE(contact.mAccumulatedImpulse, VectorF()) << c.name;
            continue;
        }
        const double scale = std::sqrt(px * px + py * py);
        const double tolerance = 1e-5 * scale;
        EXPECT_NEAR(contact.mAccumulatedImpulse.mX, px, tolerance) << c.name;
        EXPECT_NEAR(contact.mAccumulatedImpulse.mY, py, tolerance) << c.name;
        EXPECT_NEAR(mA.mNewVelocity.mX - vA.mX, px * mA.mInvMass, tolerance) << c.name;
        EXPECT_NEAR(mA.mNewAngularVelocity - wA, j * a * mA.mInvMomentOfInertia, tolerance * 2.0) << c.name;
        EXPECT_NEAR(mB.mNewVelocity.mY - vB.mY, -py * mB.mInvMass, tolerance) << c.name;
        EXPECT_NEAR(mB.mNewAngularVelocity - wB, -j * b * mB.mInvMomentOfInertia, tolerance) << c.name;
    }
    EXPECT_EQ(LastWarning(), "");
}

TEST_F(MOResponseTest, ANonFiniteImpulseSkipsTheContact)
{
    TerrainLine line{};
    MOContact contact = Contact(1.0f);
    contact.mTerrainLine = &line;
    mA.mInvMass = 0.0f;
    mA.mInvMomentOfInertia = 0.0f;
    mA.mNewVelocity = {0.0f, -1.0f};
    float maxSq = 0.0f;
    EXPECT_FALSE(mA.CollisionResponseNew(contact, false, maxSq));
    EXPECT_EQ(LastWarning(), "CollisionResponseNew - impulse is NaN");
    EXPECT_EQ(mA.mNewVelocity, VectorF(0.0f, -1.0f));
    EXPECT_EQ(contact.mAccumulatedImpulse, VectorF());
}

// An infinite mass or inertia term makes a zero impulse whose velocity change
// is 0 times infinity: the velocity it spoils is reset and reported, the
// other one keeps its value.
TEST_F(MOResponseTest, AResponseThatSpoilsANewVelocityResetsThatOneAlone)
{
    constexpr float Inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        float invMass;
        float invMomentOfInertia;
        VectorF velocity;
        const char* warning;
    } cases[] = {
        {"linear", Inf, 1.0f, {}, "MO New Velocity - invalid number!"},
        {"angular", 1.0f, Inf, {0.6f, -0.8f}, "MO New Angular Velocity - invalid number!"},
    };
    TerrainLine line{};
    for (const Case& c : cases)
    {
        MOContact contact = Contact(0.0f);
        contact.mTerrainLine = &line;
        mA.mInvMass = c.invMass;
        mA.mInvMomentOfInertia = c.invMomentOfInertia;
        mA.mNewVelocity = {0.6f, -0.8f};
        mA.mNewAngularVelocity = 0.0f;
        float maxSq = 0.0f;
        EXPECT_TRUE(mA.CollisionResponseNew(contact, false, maxSq)) << c.name;
        EXPECT_EQ(LastWarning(), c.warning) << c.name;
        EXPECT_EQ(mA.mNewVelocity, c.velocity) << c.name;
        EXPECT_EQ(mA.mNewAngularVelocity, 0.0f) << c.name;
    }
    // A pair's response checks both MOs: the other one spoiled is reset, the
    // first keeps its push.
    MOLineRef ref{0, -1, &mB};
    for (const Case& c : cases)
    {
        MOContact contact = Contact(0.0f);
        contact.mMOLine = &ref;
        contact.mOtherArmPerp = {1.0f, 0.0f};
        mA.mInvMass = mA.mInvMomentOfInertia = 1.0f;
        mB.mInvMass = c.invMass;
        mB.mInvMomentOfInertia = c.invMomentOfInertia;
        contact.mInvMassSum = mA.mInvMass + mB.mInvMass;
        mA.mNewVelocity = c.velocity + VectorF(0.0f, -1.0f);
        mA.mNewAngularVelocity = 0.0f;
        mB.mNewVelocity = c.velocity;
        mB.mNewAngularVelocity = 0.0f;
        float maxSq = 0.0f;
        EXPECT_TRUE(mA.CollisionResponseNewMO(contact, false, maxSq)) << "pair, " << c.name;
        EXPECT_EQ(LastWarning(), c.warning) << "pair, " << c.name;
        EXPECT_EQ(mB.mNewVelocity, c.velocity) << "pair, " << c.name;
        EXPECT_EQ(mB.mNewAngularVelocity, 0.0f) << "pair, " << c.name;
        EXPECT_TRUE(std::isfinite(mA.mNewVelocity.mX) && std::isfinite(mA.mNewVelocity.mY) &&
                    std::isfinite(mA.mNewAngularVelocity))
            << "pair, " << c.name;
    }
}

// An overlap of two MOs is listed by both, with the same two points in the
// other order and the opposite normal, yet the two are different
// constraints: each MO pushes along its own velocity at the point (blended
// towards its normal by the slide), so the second, answered right after the
// first, still pushes. Merging the two would change the response.
TEST_F(MOResponseTest, BothSidesOfAnOverlapAnswerIt)
{
    const VectorF left{-0.5f, -0.45f}, right{0.5f, -0.45f};
    mA.mPosition = {0.0f, 0.0f};
    mB.mPosition = {0.0f, -1.0f};
    PenetrationRegion intoB;
    intoB.mOtherMO = &mB;
    intoB.mEntryPoint = left;
    intoB.mExitPoint = right;
    PenetrationRegion intoA;
    intoA.mOtherMO = &mA;
    intoA.mEntryPoint = right;
    intoA.mExitPoint = left;
    mA.mPenetrationRegions.Add(intoB);
    mB.mPenetrationRegions.Add(intoA);
    // A slides across B, which rises into it: A's own push stops the
    // sliding, B's stops the rise.
    mA.mNewVelocity = {1.0f, 0.0f};
    mB.mNewVelocity = {0.0f, 1.0f};
    float maxSq = 0.0f;
    ASSERT_TRUE(mA.SolvePenetrationRegions(maxSq));
    const VectorF first = mA.mPenetrationRegions.data[0].mAccumulatedImpulse;
    EXPECT_TRUE(mB.SolvePenetrationRegions(maxSq));
    const VectorF second = mB.mPenetrationRegions.data[0].mAccumulatedImpulse;
    EXPECT_EQ(mB.mPenetrationRegions.data[0].mNormal, -mA.mPenetrationRegions.data[0].mNormal);
    EXPECT_GT(std::abs(second.mX) + std::abs(second.mY), 0.05f);
    // Not along the first push: the second is no echo of the first.
    EXPECT_GT(std::abs(first.mX * second.mY - first.mY * second.mX),
              0.05f * std::sqrt(first.mX * first.mX + first.mY * first.mY) *
                  std::sqrt(second.mX * second.mX + second.mY * second.mY));
    EXPECT_EQ(LastWarning(), "");
}

TEST_F(MOResponseTest, DeferredImpulsesKeepTheLargestPushPerDirection)
{
    struct Case
    {
        float first;
        float second;
        float change;
    } cases[] = {{2.0f, 3.0f, 3.0f}, {3.0f, -1.0f, 2.0f}, {-2.0f, -0.5f, -2.0f}};
    mA.mInvMass = 0.5f;
    for (const Case& c : cases)
    {
        mA.mNewVelocity = {};
        mA.RecordDeferredImpulse({c.first, 0.0f}, 0.0f);
        mA.RecordDeferredImpulse({c.second, 0.0f}, 0.0f);
        mA.ApplyDeferredImpulses();
        EXPECT_FLOAT_EQ(mA.mNewVelocity.mX, c.change * mA.mInvMass) << c.first << " " << c.second;
        for (float value : mA.mDeferredImpulses)
            EXPECT_EQ(value, 0.0f);
    }
}

TEST_F(MOResponseTest, OldPointResponsesWithoutImmediateImpulsesAreAppliedOnce)
{
    mConfig->mOldResponseFunctions = true;
    mConfig->mImmediateImpulses = false;
    TerrainLine line{};
    line.mNormal = {0.0f, 1.0f};
    mA.mOutline.SetSize(2, 3);
    mA.mOutline.data[0] = {-1.0f, -1.0f};
    mA.mOutline.data[1] = {1.0f, -1.0f};
    mA.mOutline.data[2] = mA.mOutline.data[0];
    mA.mNewVelocity = {0.0f, -1.0f};
    for (int i = 0; i < 2; ++i)
    {
        MOContact c = Contact(0.0f);
        c.mTerrainLine = &line;
        c.mIndex = i;
        c.mHitPoint = mA.mOutline.data[i];
        mA.mPointContacts.Add(c);
    }
    mA.mSlippery = 1.0f;
    float maxSq = 0.0f;
    EXPECT_TRUE(mA.SolvePointContactsOld(false, maxSq));
    // Recorded, not applied: the island solver applies them after the iteration.
    EXPECT_EQ(mA.mNewVelocity, VectorF(0.0f, -1.0f));
    EXPECT_GT(mA.mDeferredImpulses[2], 0.0f);
    mA.ApplyDeferredImpulses();
    EXPECT_GT(mA.mNewVelocity.mY, -1.0f);
}

TEST_F(MOResponseTest, PushesNeedMassAndVelocity)
{
    mA.mSleeping = true;
    mA.mSleepCounter = 20;
    EXPECT_FALSE(mA.PushAtWorldPoint({0.0f, 0.0f}, {1.0f, 0.0f}, 0.0f));
    EXPECT_FALSE(mA.PushAtWorldPoint({0.0f, 0.0f}, {0.0f, 0.0f}, 1.0f));
    EXPECT_TRUE(mA.mSleeping);
    EXPECT_EQ(mA.mSleepCounter, 20);
    EXPECT_EQ(mA.mNewVelocity, VectorF());

    // A body of equal mass striking the centre elastically hands over its velocity.
    EXPECT_TRUE(mA.PushAtWorldPoint({0.0f, 0.0f}, {2.0f, 0.0f}, 1.0f));
    EXPECT_FALSE(mA.mSleeping);
    EXPECT_EQ(mA.mSleepCounter, 0);
    EXPECT_NEAR(mA.mNewVelocity.mX, 2.0f, 1e-5f);
    EXPECT_NEAR(mA.mNewAngularVelocity, 0.0f, 1e-6f);

    mA.ForceAtWorldPoint({0.0f, 0.0f}, {0.0f, 0.0f});
    EXPECT_EQ(mA.mAddedAcceleration, VectorF());
    mA.ForceAtWorldPoint({0.0f, 0.0f}, {2.0f, 0.0f});
    EXPECT_NEAR(mA.mAddedAcceleration.mX, 2.0f * 120.0f, 1e-2f);
}

TEST_F(MOResponseTest, AParticleBouncesOffAnEdge)
{
    mA.mOutline.SetSize(2, 3);
    mA.mOutline.data[0] = {1.0f, -1.0f};
    mA.mOutline.data[1] = {-1.0f, -1.0f};  // the lower edge, its normal (0, 1)... pointing out is (0, -1) from below
    mA.mOutline.data[2] = mA.mOutline.data[0];
    VectorF particle{0.0f, 4.0f};  // rising into the lower edge
    // nE = (edge.y, -edge.x) = (0, 2): the particle moves along it, so nothing.
    EXPECT_FALSE(mA.ApplyParticleImpact(particle, 0.1f, 0.5f, 0.0f, 1.0f, 0));
    particle = {0.0f, -4.0f};
    EXPECT_TRUE(mA.ApplyParticleImpact(particle, 0.1f, 0.5f, 0.0f, 1.0f, 0));
    EXPECT_GT(particle.mY, 0.0f);
    EXPECT_LT(mA.mNewVelocity.mY, 0.0f);
    EXPECT_EQ(mA.mPSImpulse, mA.mNewVelocity);
}

}  // namespace
}  // namespace SLV
