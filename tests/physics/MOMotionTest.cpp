// An MO's life through the step's stages: falling onto terrain, resting,
// sleeping, integration and commit, the balancer and the ground speed.
#include <cmath>
#include <numbers>

#include "physics/Joint.h"
#include "MOStepFixture.h"

namespace SLV {
namespace {

using test::MOStepTest;

float LowestY(const MO& mo)
{
    float y = mo.mOutline.data[0].mY;
    for (int i = 1; i < mo.mOutline.count; ++i)
        y = std::min(y, mo.mOutline.data[i].mY);
    return y;
}

// With the sub-stepped island solver the dropped box lands and rests on
// its contact targets, never below the terrain line.
TEST_F(MOStepTest, ADroppedBoxRestsOnTerrainWithoutSinking)
{
    MO& box = Box({20.0f, Ground + 0.5f});
    for (int step = 0; step < 300; ++step)
    {
        Step({&box});
        ASSERT_GE(LowestY(box), Ground) << "step " << step;
    }
    EXPECT_LT(LowestY(box), Ground + 0.001f);
    EXPECT_GT(box.mPointContacts.count, 0);
    const float speedSq = box.mVelocity.mX * box.mVelocity.mX + box.mVelocity.mY * box.mVelocity.mY;
    EXPECT_LT(speedSq, 0.0361f);
}

// The simple solver lets the landed box jitter a little (a point without a
// contact in the first prediction may dip in the second) until it has been
// quiet for twenty steps.
TEST_F(MOStepTest, ADroppedBoxFallsAsleepUnderTheSimpleSolver)
{
    mConfig->mTestSwitch = false;
    MO& box = Box({20.0f, Ground + 0.5f});
    int sleptAt = -1;
    for (int step = 0; step < 600 && sleptAt < 0; ++step)
    {
        Step({&box});
        ASSERT_GT(LowestY(box), Ground - 0.01f) << "step " << step;
        if (box.mSleeping)
            sleptAt = step;
    }
    ASSERT_GE(sleptAt, 0);
    EXPECT_EQ(box.mSleepCounter, box.mSleepAfterSteps);
}

TEST_F(MOStepTest, SleepNeedsTwentyQuietStepsWithAContactOrAJoint)
{
    MO& box = Box({20.0f, 30.0f});
    box.mPointContacts.Add(MOContact());
    for (int step = 1; step < 20; ++step)
    {
        box.UpdateSleep();
        EXPECT_FALSE(box.mSleeping) << step;
    }
    box.UpdateSleep();
    EXPECT_TRUE(box.mSleeping);
    EXPECT_EQ(box.mSleepCounter, 20);

    // One step above either threshold starts the count again.
    box.mNewVelocity = {0.19f, 0.0f};
    box.UpdateSleep();
    EXPECT_FALSE(box.mSleeping);
    EXPECT_EQ(box.mSleepCounter, 0);
    box.mNewVelocity = {};
    box.mNewAngularVelocity = 0.15f;
    box.UpdateSleep();
    EXPECT_EQ(box.mSleepCounter, 0);

    // Without contact or joint an MO never sleeps, however slow.
    box.mPointContacts.SetSize(0, box.mPointContacts.capacity);
    box.mNewAngularVelocity = 0.0f;
    for (int step = 0; step < 40; ++step)
        box.UpdateSleep();
    EXPECT_FALSE(box.mSleeping);
    EXPECT_EQ(box.mSleepCounter, 0);

    // A joint counts as support, unless jointed MOs may not sleep.
    Joint joint;
    box.AddJoint(&joint);
    for (int step = 0; step < 20; ++step)
        box.UpdateSleep();
    EXPECT_TRUE(box.mSleeping);
    box.mDenySleepIfJointed = true;
    box.UpdateSleep();
    EXPECT_FALSE(box.mSleeping);
    EXPECT_EQ(box.mSleepCounter, 20);
    box.RemoveJoint(&joint);
}

TEST_F(MOStepTest, AFallingBoxNeverSleeps)
{
    MO& box = Box({20.0f, 40.0f});
    box.mApplyGravity = false;
    for (int step = 0; step < 40; ++step)
        Step({&box});
    EXPECT_FALSE(box.mSleeping);
    EXPECT_EQ(box.mSleepCounter, 0);
}

TEST_F(MOStepTest, IntegrationWithoutTheIslandSolverMovesByTheNewVelocity)
{
    mConfig->mTestSwitch = false;
    MO& box = Box({20.0f, 40.0f});
    box.mNewVelocity = {1.5f, -2.0f};
    box.mNewAngularVelocity = 0.5f;
    box.Integrate();
    const float dt = box.mDeltaTime;
    EXPECT_FLOAT_EQ(box.mDisplacement.mX, 1.5f * dt);
    EXPECT_FLOAT_EQ(box.mDisplacement.mY, -2.0f * dt);
    EXPECT_FLOAT_EQ(box.mAngularDisplacement, 0.5f * dt);
    EXPECT_FLOAT_EQ(box.mNewPosition.mX, 20.0f + 1.5f * dt);
}

TEST_F(MOStepTest, ASleepingMOUnderTheIslandSolverKeepsPoseAndOutlineAtCommit)
{
    MO& box = Box({20.0f, 40.0f});
    box.mSleeping = true;
    box.mVelocity = box.mNewVelocity = {1.0f, 1.0f};
    box.mNewPosition = {21.0f, 41.0f};
    box.mPredictedOutline.data[0] = {0.0f, 0.0f};
    const VectorF first = box.mOutline.data[0];
    box.CommitStep();
    EXPECT_EQ(box.mPosition, VectorF(20.0f, 40.0f));
    EXPECT_EQ(box.mNewPosition, VectorF(20.0f, 40.0f));
    EXPECT_EQ(box.mVelocity, VectorF());
    EXPECT_EQ(box.mCommittedVelocity, VectorF());
    EXPECT_EQ(box.mOutline.data[0], first);
}

TEST_F(MOStepTest, TheBalancerPushesTowardsItsAngle)
{
    constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;
    struct Case
    {
        float orientation;
        float spin;
        bool style2;
        float expected;  // in units of the balancer power
    } cases[] = {
        {0.1f, 0.0f, false, -0.1f},
        {6.2f, 0.0f, false, TwoPi - 6.2f},
        {0.1f, -0.02f, false, 0.0f},  // already turning back fast enough
        {0.1f, -0.02f, true, -0.1f},
        {6.2f, 0.02f, false, 0.0f},
    };
    MO& box = Box({20.0f, 40.0f});
    box.mBalancerOnlyInAssembly = false;
    for (const Case& c : cases)
    {
        box.mBalancer = true;
        box.mBalanceToAngle = 0.0f;
        box.mBalancerStyle2 = c.style2;
        box.mNewOrientation = c.orientation;
        box.mAngularVelocity = c.spin;
        box.mAddedAngularAcceleration = 0.0f;
        box.ApplyBalancer();
        EXPECT_NEAR(box.mAddedAngularAcceleration, c.expected * box.mBalancerPower, 1e-2f) << c.orientation;
    }
    // Outside an assembly it switches itself off for good.
    box.mBalancerOnlyInAssembly = true;
    box.mAddedAngularAcceleration = 0.0f;
    box.ApplyBalancer();
    EXPECT_FALSE(box.mBalancer);
    EXPECT_EQ(box.mAddedAngularAcceleration, 0.0f);
}

TEST_F(MOStepTest, ForcesIntegrateGravityDragAndTheAddedAcceleration)
{
    MO& box = Box({20.0f, 40.0f});
    box.mNewVelocity = {1.0f, 0.0f};
    box.mAddedAcceleration = {0.0f, 2.0f};
    box.PreStep({0.0f, -9.81f});
    const float dt = box.mDeltaTime;
    EXPECT_EQ(box.mVelocity, VectorF(1.0f, 0.0f));
    EXPECT_EQ(box.mAddedAcceleration, VectorF());
    EXPECT_NEAR(box.mAcceleration.mY, 2.0f - 9.81f, 1e-5f);
    EXPECT_NEAR(box.mAcceleration.mX, -box.mAirFriction, 1e-6f);
    EXPECT_NEAR(box.mNewVelocity.mY, (2.0f - 9.81f) * dt, 1e-5f);
    EXPECT_NEAR(box.mNewPosition.mX, 20.0f + dt + box.mAcceleration.mX * box.mHalfDeltaTimeSquared, 1e-5f);

    // Hidden, it is frozen in place.
    box.mHidden = true;
    box.PreStep({0.0f, -9.81f});
    EXPECT_EQ(box.mNewVelocity, VectorF());
    EXPECT_EQ(box.mNewPosition, box.mPosition);
}

}  // namespace
}  // namespace SLV
