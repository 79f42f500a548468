// The drive methods of the class "Joint" through real Lua: spring fades
// stepped by the real physics step, poses, the slide, the motor and the
// brake, and the settings-changed flag the solver reads.
#include <cmath>
#include <limits>

#include "ScriptClassFixture.h"

namespace SLV {
namespace {

// The tests drive one joint through the Lua global j and read its fields directly through mJoint.
// Calls that act at once are checked straight away; fades need Step, which runs the physics step
// that moves the angle. State is carried from one call to the next within a test, so the order of
// the calls matters.
class JointDrivesTest : public test::ScriptClassTest
{
protected:
    void SetUp() override
    {
        ScriptClassTest::SetUp();
        mA = Box({300.0f, 300.0f}, "a");
        mB = Box({301.5f, 300.0f}, "b");
        mJoint = NewJoint(mA, mB);
        // The anchors meet halfway between the boxes: 300 + 0.75 and 301.5 - 0.75 are both 300.75.
        mJoint->mPointA = {0.75f, 0.0f};
        mJoint->mPointB = {-0.75f, 0.0f};
        // The fallback keeps the step above zero, because the next line divides by it.
        mJoint->mDeltaTime = mA->mDeltaTime > 0.0f ? mA->mDeltaTime : 1.0f / 210.0f;
        mJoint->mInvDeltaTime = 1.0f / mJoint->mDeltaTime;
        SetGlobal("j", HandleOfJoint(mJoint));
    }
    MO* mA = nullptr;
    MO* mB = nullptr;
    Joint* mJoint = nullptr;
};

TEST_F(JointDrivesTest, FadesTurnTheShortWayAndEndAsThePartsSay)
{
    Run("j:SetAngularSpringAngle(3) j:FadeAngularSpring(-3, 1)");
    // From 3 to -3 the plain difference is -6. Going on past pi takes 2 * pi - 6 = 0.283, and
    // mFadeDelta holds this whole turn, not the share of one step.
    EXPECT_NEAR(mJoint->mFadeDelta, 2.0 * M_PI - 6.0, 1e-4);
    Step();
    EXPECT_GT(mJoint->mAngularSpringAngle, 3.0f) << "turns through +0.283, not -6";

    // Time 0: one step, reported until the next physics step.
    Run("j:FadeAngularSpring(1, 0)");
    EXPECT_EQ(Run("return tostring(j:GetAngularSpringAngleFadingNow())"), "true");
    Step();
    EXPECT_EQ(Run("return tostring(j:GetAngularSpringAngleFadingNow()) .. "
                  "tostring(j:GetAngularSpringAngleFadeFinishedNow())"),
              "falsetrue");
    EXPECT_FLOAT_EQ(mJoint->mAngularSpringAngle, 1.0f);
    Step();
    // The finished report lasts for one step, so a script that polls less often can miss it.
    EXPECT_EQ(Run("return tostring(j:GetAngularSpringAngleFadeFinishedNow())"), "false");

    Run("j:FadeAngularSpring(2, 1) j:SetAngularSpring(50, 0.5)");
    EXPECT_EQ(Run("return tostring(j:GetAngularSpringAngleFadingNow())"), "true") << "SetAngularSpring goes on";
    EXPECT_EQ(mJoint->mAngularSpringPower, 50.0f);
    // SetAngularSpring has already set the angle to 0.5, so this call ends the fade even though
    // the value stays the same.
    Run("j:SetAngularSpringAngle(0.5)");
    EXPECT_EQ(Run("return tostring(j:GetAngularSpringAngleFadingNow())"), "false") << "SetAngularSpringAngle ends it";

    if (JointPose* pose = mJoint->mPoses.AddNew())
        *pose = JointPose{"Wave", 1.25f};
    mJoint->mChanged = false;
    // One name differs in case and the other is a mere prefix of "Wave": a pose is found by its
    // whole, exact name.
    Run("j:FadeAngularSpringByPose('wave', 1) j:SetAngularSpringAngleByPose('Wav')");
    EXPECT_FALSE(mJoint->mChanged) << "an unknown pose changes nothing";
    EXPECT_EQ(mJoint->mFadeStep, mJoint->mFadeSteps);
    EXPECT_EQ(mJoint->mAngularSpringAngle, 0.5f);
    Run("j:FadeAngularSpringByPose('Wave', 0)");
    Step();
    EXPECT_FLOAT_EQ(mJoint->mAngularSpringAngle, 1.25f);
}

TEST_F(JointDrivesTest, SlideForcingAndCramp)
{
    Run("j:SetSlideJoint(true)");
    mJoint->mSlidePosition = 0.4f;
    Run("j:SlideForceToPosition(1.5, 20, false)");
    // The slide runs from 0 to 1, so 1.5 is cut to 1. Not-a-number becomes 0 below, while
    // SetSlideForcingTargetPos stores 1.5 uncut.
    EXPECT_EQ(mJoint->mSlideForcingTargetPos, 1.0f);
    EXPECT_TRUE(mJoint->mSlideForcing);
    EXPECT_FALSE(mJoint->mSlideCramp);
    EXPECT_EQ(mJoint->mSlideCrampPosition, 0.4f);
    Run("j:SlideForceToPosition(0/0, 20, false)");
    EXPECT_EQ(mJoint->mSlideForcingTargetPos, 0.0f);
    Run("j:SetSlideForcingTargetPos(1.5)");
    EXPECT_EQ(mJoint->mSlideForcingTargetPos, 1.5f);

    mJoint->mSlidePosition = 0.6f;
    Run("j:SetSlideFriction(0.99)");
    EXPECT_EQ(mJoint->mSlideCrampPosition, 0.4f);
    // Friction of 1 holds the slide, so the place to hold is taken anew, 0.6; at 0.99 the older
    // 0.4 was kept.
    Run("j:SetSlideFriction(1)");
    EXPECT_EQ(mJoint->mSlideCrampPosition, 0.6f);
    mJoint->mSlidePosition = 0.7f;
    Run("j:SetSlideCramp(true)");
    EXPECT_TRUE(mJoint->mSlideCramp);
    EXPECT_EQ(mJoint->mSlideCrampPosition, 0.7f);
}

TEST_F(JointDrivesTest, TheChangedFlagRisesOnlyForARealChange)
{
    struct Case
    {
        const char* call;
        bool changed;
    };
    // The rows run in order on one joint and build on each other. After the not-a-number row,
    // SetMotor is handed that value back and must not count it as a change, though it is unequal
    // to itself. DoMotorForce(5, true) raises the flag once for the new hold and not when
    // repeated.
    const Case cases[] = {
        {"j:SetMotorPower(j:GetMotorPower())", false},
        {"j:SetMotorPower(j:GetMotorPower() + 1)", true},
        {"j:SetMotorPower(0/0)", false},
        {"j:SetMotor(j:GetMotorEnabled(), j:GetMotorPower(), j:GetMotorMaxSpeed())", false},
        {"j:SetMotor(not j:GetMotorEnabled(), j:GetMotorPower(), j:GetMotorMaxSpeed())", true},
        {"j:SetAngularFriction(j:GetAngularFriction())", false},
        {"j:SetMotorWheeling(3)", false},
        {"j:SetAngularSpringBreakJointAtAngleLeft(2)", false},
        {"j:DoMotorForce(5)", true},
        {"j:DoMotorForce(5, true)", true},
        {"j:DoMotorForce(5, true)", false},
        {"j:SetBrakePower(j:GetBrakePower())", false},
    };
    for (const Case& c : cases)
    {
        mJoint->mChanged = false;
        Run(c.call);
        EXPECT_EQ(mJoint->mChanged, c.changed) << c.call;
    }
    EXPECT_TRUE(std::isnan(mJoint->mMotorPower)) << "a not-a-number value is stored all the same";
}

TEST_F(JointDrivesTest, TheBrakeNeedsBothMOs)
{
    mA->mNewAngularVelocity = 1.0f;
    mB->mNewAngularVelocity = 1.01f;
    Run("j:DoBrakeMotor(0.5)");
    EXPECT_EQ(mJoint->mBrake, 0.5f);
    // The first MO takes over the spin of the second, from 1.0 to 1.01.
    EXPECT_EQ(mA->mNewAngularVelocity, 1.01f);

    Joint* world = NewJoint(mA, nullptr);
    SetGlobal("w", HandleOfJoint(world));
    world->mChanged = false;
    const float brake = world->mBrake;
    Run("w:DoBrakeMotor(0.7)");
    EXPECT_EQ(world->mBrake, brake);
    EXPECT_FALSE(world->mChanged);
    Run("w = nil");
}

}  // namespace
}  // namespace SLV
