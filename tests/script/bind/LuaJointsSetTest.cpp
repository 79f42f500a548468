// The Lua class "JointsSet" through real Lua on an assembly "Arm" whose
// chain of MOs is held by joints named "Arm", "Arm2", "ArmLeft", "arm2" and
// "Ar", with a world joint and a gear joint: the name filter, the walk from
// the last joint to the first, and every operation against the rule of the
// Joint setter of the same name.
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ScriptClassFixture.h"
#include "assembly/Assembly.h"
#include "foundation/settings/SLVConfig.h"
#include "gameplay/SceneContent.h"
#include "world/SceneStep.h"

namespace SLV {
namespace {

// The tests call operations on arm:JointSet(filter) and then look at the joints themselves to see
// which ones were reached. The fixture lines up six boxes, links neighbours by five joints whose
// names differ by case, length and ending, and adds a world joint and a gear joint. All go into
// the assembly through Add in a fixed order, which matters where one joint's result feeds the
// next. Holding turns a test on a field into a list of names, so that one string shows both who
// was reached and who was not.
class LuaJointsSetTest : public test::ScriptClassTest
{
protected:
    void SetUp() override
    {
        ScriptClassTest::SetUp();
        mArm = NewAssembly();
        ASSERT_NE(mArm, nullptr);
        for (int i = 0; i < 6; ++i)
        {
            MO* mo = Box({300.0f + 1.5f * float(i), 300.0f}, ("Bone" + std::to_string(i)).c_str());
            ASSERT_NE(mo, nullptr);
            mArm->AddMO(mo);
            mMOs.push_back(mo);
        }
        const char* names[] = {"Arm", "Arm2", "ArmLeft", "arm2", "Ar"};
        // Joint i links Bone i and Bone i+1, so neighbouring joints share an MO: "Arm" and "Arm2"
        // both hold Bone1.
        for (int i = 0; i < 5; ++i)
            mJoints.push_back(Add(NewJoint(mMOs[size_t(i)], mMOs[size_t(i) + 1]), names[i]));
        mPin = Add(NewJoint(mMOs[0], nullptr), "Pin");
        // The gear joint links the same two MOs as "Arm2".
        mGear = Add(NewJoint(mMOs[1], mMOs[2]), "Gear");
        mGear->mGearJoint = true;
        for (Joint* j : All())
            if (JointPose* pose = j->mPoses.AddNew())
                *pose = JointPose{"Rest", 0.75f};
        // The second pose has the same angle as "Rest" but exists on "Arm2" alone, so a pose found
        // on some joints of a set can be tested.
        if (JointPose* pose = mJoints[1]->mPoses.AddNew())
            *pose = JointPose{"Reach", 0.75f};
        SetGlobal("arm", HandleOfAssembly(mArm));
    }

    Joint* Add(Joint* joint, const char* name)
    {
        joint->mName = name;
        // Both times come from the step of the real scene. The number of steps of a fade follows
        // from them, so they must agree with what Step does.
        joint->mInvDeltaTime = 1.0f / StepOf(sCore)->mDt;
        joint->mDeltaTime = StepOf(sCore)->mDt;
        mArm->AddJoint(joint);
        return joint;
    }
    // Lists the joints in the order in which SetUp added them to the assembly. Holding reports in
    // this order too, not in the order in which the set walks.
    std::vector<Joint*> All() const
    {
        std::vector<Joint*> all = mJoints;
        all.push_back(mPin);
        all.push_back(mGear);
        return all;
    }
    // Which joints (by name, in list order) hold the value.
    std::string Holding(const std::function<bool(const Joint&)>& test) const
    {
        std::string names;
        for (const Joint* j : All())
            if (test(*j))
                names += (names.empty() ? "" : " ") + j->mName;
        return names;
    }

    Assembly* mArm = nullptr;
    std::vector<MO*> mMOs;
    std::vector<Joint*> mJoints;  // Arm, Arm2, ArmLeft, arm2, Ar
    Joint* mPin = nullptr;
    Joint* mGear = nullptr;
};

TEST_F(LuaJointsSetTest, TheFilterIsAByteForBytePrefixHeldByTheOneSet)
{
    // Compares exactly. This works because the forces used are small whole numbers, which a float
    // holds without rounding.
    const auto force = [](float f) { return [f](const Joint& j) { return j.mBreakJointMinForce == f; }; };
    Run("arm:JointSet('Arm'):SetBreakJointMinForce(7)");
    // "arm2" fails on the case of its first letter, and "Ar" is shorter than the filter.
    EXPECT_EQ(Holding(force(7.0f)), "Arm Arm2 ArmLeft");

    Run("arm:JointSet('Leg') arm:JointSet():SetBreakJointMinForce(8)");
    EXPECT_EQ(Holding(force(8.0f)), "Arm Arm2 ArmLeft arm2 Ar Pin Gear") << "no name empties the filter";

    // Two values of one set: both use the later filter.
    Run("first = arm:JointSet('Ar') second = arm:JointSet('ArmL') first:SetBreakJointMinForce(9)");
    // first was asked for with 'Ar', which would reach five joints, yet it now follows 'ArmL'. A
    // script has to use a set before it asks the same assembly for another.
    EXPECT_EQ(Holding(force(9.0f)), "ArmLeft");
    EXPECT_EQ(mArm->mJointsSet.mNameFilter, "ArmL");

    // A filter longer than every name, and names of any content, select by exact bytes.
    Run("arm:JointSet('ArmLeftX'):SetBreakJointMinForce(10) arm:JointSet('\\0'):SetBreakJointMinForce(10)");
    EXPECT_EQ(Holding(force(10.0f)), "");
    Run("first = nil second = nil");
}

TEST_F(LuaJointsSetTest, DoBrakeMotorWalksFromTheLastJointToTheFirst)
{
    // Last to first: "Arm2" first gives Bone1 Bone2's spin (0.015 apart);
    // then "Arm" sees Bone0 0.025 away from the new Bone1 and leaves it.
    mMOs[0]->mNewAngularVelocity = 0.0f;
    mMOs[1]->mNewAngularVelocity = 0.01f;
    mMOs[2]->mNewAngularVelocity = 0.025f;
    // This puts "ArmLeft", the first of the three to be visited, far out of reach: 0.025 against
    // 5. It leaves both spins alone.
    mMOs[3]->mNewAngularVelocity = 5.0f;
    Run("arm:JointSet('Arm'):DoBrakeMotor(0.5)");
    // The other direction would give another result: "Arm" would meet Bone1 still at 0.01, close
    // enough to take over, and Bone0 would end at 0.01 instead of 0.
    EXPECT_EQ(mMOs[0]->mNewAngularVelocity, 0.0f);
    EXPECT_EQ(mMOs[1]->mNewAngularVelocity, 0.025f);
    EXPECT_EQ(mMOs[2]->mNewAngularVelocity, 0.025f);
    // The brake value is stored on each joint that passes the filter, also where the spins were
    // too far apart to be matched.
    EXPECT_EQ(Holding([](const Joint& j) { return j.mBrake == 0.5f; }), "Arm Arm2 ArmLeft");

    Run("arm:JointSet():DoBrakeMotor(0.25)");
    EXPECT_EQ(mPin->mBrake, 0.0f) << "a joint fixed to the world is skipped";
    EXPECT_EQ(mGear->mBrake, 0.25f);
}

// One row per operation: the call on the set with the filter "Arm", a
// preparation of every joint, the value read back, what the passing joints
// must hold and whether they are marked changed (-1: not looked at).
struct OpCase
{
    // Pasted behind "s:" in the chunk. A row can therefore chain a second call by writing "s:"
    // itself, as one of the gear rows does.
    const char* call;
    // Runs on all seven joints, the pin included, so it must allow for a missing second MO.
    std::function<void(Joint&)> prepare;
    // Folds several fields into one number; flags count as 0 or 1. It is called for the first four
    // joints of the chain, which have both MOs, so it may use mMOB unchecked.
    std::function<double(const Joint&)> read;
    double expected;
    int marks;
};

TEST_F(LuaJointsSetTest, EveryOperationAppliesTheJointSettersRule)
{
    const auto none = [](Joint&) {};
    ASSERT_NE(gSLVOptions, nullptr);
    // A known time for the SolveSoftlyNow row, which must store this option in the joint.
    gSLVOptions->mJointSoftSpringTime = 0.65f;
    // The rows share the joints and run in order, so a row may depend on those before it.
    // SetMotor(true, 250, 12) reads 1 + 250 + 12 = 263 and marks nothing because the three rows
    // above it have set the same values. SetGearRatio(1) reads 1 + 1 = 2 when the ratio changes
    // and takes a new angle reference, and 1 + 0 when repeated. DisableJoint leaves 100 + 13;
    // EnableJoint removes the 100 and leaves the 13, so it does not bring the former drives back.
    const std::vector<OpCase> cases = {
        {"SetBreakJointMinForce(3)", none, [](const Joint& j) { return j.mBreakJointMinForce; }, 3, 0},
        {"SetAngularFriction(3)", none, [](const Joint& j) { return j.mAngularFriction; }, 3, 1},
        {"SetAngularFriction(3)", [](Joint& j) { j.mAngularFriction = 3; }, [](const Joint& j) { return j.mAngularFriction; }, 3, 0},
        {"SetAngularFriction(0/0)", none, [](const Joint& j) { return std::isnan(j.mAngularFriction); }, 1, 0},
        {"SetAngularSpring(4, 0.5)", [](Joint& j) { j.mFadeStep = 0, j.mFadeSteps = 9; },
         [](const Joint& j) { return j.mAngularSpringPower + j.mAngularSpringAngle + (j.mFadeStep < j.mFadeSteps); }, 5.5, 1},
        {"SetAngularSpringAngle(0.5)", [](Joint& j) { j.mFadeStep = 0, j.mFadeSteps = 9; },
         [](const Joint& j) { return j.mAngularSpringAngle + (j.mFadeStep < j.mFadeSteps); }, 0.5, 0},
        {"SetAngularSpringAngle(0.25)", none, [](const Joint& j) { return j.mAngularSpringAngle; }, 0.25, 1},
        {"SetAngularSpringPower(6)", none, [](const Joint& j) { return j.mAngularSpringPower; }, 6, 1},
        {"FadeAngularSpringByPose('Rest', 0)", [](Joint& j) { j.mAngularSpringAngle = 0; },
         [](const Joint& j) { return j.mFadeSteps * 10.0 + j.mFadeDelta; }, 10.75, -1},
        {"SetAngularSpringAngleByPose('Rest')", [](Joint& j) { j.mAngularSpringAngle = 0; },
         [](const Joint& j) { return j.mAngularSpringAngle; }, 0.75, 1},
        {"SetAngularSpringAngleFadePaused(true)", none, [](const Joint& j) { return j.mFadePaused; }, 1, 0},
        {"SetAngularSpringBreakJointAtAngleRight(1.5)", none,
         [](const Joint& j) { return j.mAngularSpringBreakJointAtAngleRight; }, 1.5, 0},
        {"SetAngularSpringBreakJointAtAngleLeft(-1.5)", none,
         [](const Joint& j) { return j.mAngularSpringBreakJointAtAngleLeft; }, -1.5, 0},
        {"SetSlideJoint(true)", none, [](const Joint& j) { return j.mSlideJoint; }, 1, 0},
        {"SetSlidePoint1(VectorF(0.25, 0))", none, [](const Joint& j) { return j.mSlidePoint1.mX; }, 0.25, 0},
        {"SetSlidePoint2(VectorF(0, 0.5))", none, [](const Joint& j) { return j.mSlidePoint2.mY; }, 0.5, 0},
        {"SetSlideFriction(2)", [](Joint& j) { j.mSlidePosition = 0.3f; },
         [](const Joint& j) { return j.mSlideFriction + j.mSlideCrampPosition; }, 2.0 + double(0.3f), 0},
        {"SetSlideCramp(true)", [](Joint& j) { j.mSlidePosition = 0.5f; },
         [](const Joint& j) { return j.mSlideCramp + j.mSlideCrampPosition; }, 1.5, 0},
        {"ForceOnSlide(40)", [](Joint& j) { j.mMOA->mAddedAcceleration = {}; if (j.mMOB) j.mMOB->mAddedAcceleration = {}; },
         [](const Joint& j) { return j.mMOB->mAddedAcceleration.mX != 0.0f; }, 1, 0},
        {"SlideForceToPosition(1.7, 20, true)", none,
         [](const Joint& j) { return j.mSlideForcingTargetPos + j.mSlideForcing + j.mSlideForcingCrampAtTarget + j.mSlideForcingForce; }, 23, 0},
        {"SlideForceToPosition(-0.2, 20, false)", none, [](const Joint& j) { return j.mSlideForcingTargetPos; }, 0, 0},
        {"SetSlideForcing(false)", none, [](const Joint& j) { return j.mSlideForcing; }, 0, 0},
        {"SetSlideForcingForce(11)", none, [](const Joint& j) { return j.mSlideForcingForce; }, 11, 0},
        {"SetSlideForcingTargetPos(1.5)", none, [](const Joint& j) { return j.mSlideForcingTargetPos; }, 1.5, 0},
        {"SetSlideForcingCrampAtTarget(false)", none, [](const Joint& j) { return j.mSlideForcingCrampAtTarget; }, 0, 0},
        {"SetSlideForcingTargetFallOff(0.25)", none, [](const Joint& j) { return j.mSlideForcingTargetFallOff; }, 0.25, 0},
        {"SetMotorEnabled(true)", none, [](const Joint& j) { return j.mMotorEnabled; }, 1, 1},
        {"SetMotorPower(250)", none, [](const Joint& j) { return j.mMotorPower; }, 250, 1},
        {"SetMotorMaxSpeed(12)", none, [](const Joint& j) { return j.mMotorMaxSpeed; }, 12, 1},
        {"SetMotor(true, 250, 12)", none, [](const Joint& j) { return j.mMotorEnabled + j.mMotorPower + j.mMotorMaxSpeed; }, 263, 0},
        {"DoMotorForce(30, true)", none, [](const Joint& j) { return j.mMotorForceTarget + j.mMotorForceHold; }, 31, 1},
        {"DoBrakeMotor(0.5)", none, [](const Joint& j) { return j.mBrake; }, 0.5, 1},
        {"SetBrakePower(3)", none, [](const Joint& j) { return j.mBrakePower; }, 3, 1},
        {"NullMeasuredStuff()", [](Joint& j) { j.mMaxConstraintReachedSqrL = 4; },
         [](const Joint& j) { return j.mMaxConstraintReachedSqrL; }, 0, 0},
        {"SetGearJoint(true)", [](Joint& j) { j.mGearAngleValid = false; }, [](const Joint& j) { return j.mGearJoint + j.mGearAngleValid; }, 2, 0},
        {"SetGear(true, 2)", [](Joint& j) { j.mGearAngleValid = false; },
         [](const Joint& j) { return j.mGearRatio + j.mGearAngleValid; }, 2, 0},  // already gear joints: no new reference
        {"SetGear(false, 3) s:SetGear(true, 2)", [](Joint& j) { j.mGearAngleValid = false; },
         [](const Joint& j) { return j.mGearRatio + j.mGearAngleValid + j.mGearJoint; }, 4, 0},
        {"SetGearRatio(2)", [](Joint& j) { j.mGearAngleValid = false; }, [](const Joint& j) { return j.mGearRatio + j.mGearAngleValid; }, 2, 0},
        {"SetGearRatio(1)", [](Joint& j) { j.mGearAngleValid = false; }, [](const Joint& j) { return j.mGearRatio + j.mGearAngleValid; }, 2, 0},
        {"SetGearRatio(1)", [](Joint& j) { j.mGearAngleValid = false; }, [](const Joint& j) { return j.mGearRatio + j.mGearAngleValid; }, 1, 0},
        {"SetGearPinObjects(true)", none, [](const Joint& j) { return j.mGearPinObjects; }, 1, 0},
        {"SetIsMountJoint(true)", none, [](const Joint& j) { return j.mIsMountJoint; }, 1, 0},
        {"SetMountedShowBehind(true)", none, [](const Joint& j) { return j.mMountedShowBehind; }, 1, 0},
        {"SetVoluntary(false)", none, [](const Joint& j) { return j.mVoluntary; }, 0, 0},
        {"SetInvoluntary(false)", none, [](const Joint& j) { return j.mVoluntary; }, 1, 0},
        {"SetInvoluntary(true)", none, [](const Joint& j) { return j.mVoluntary; }, 0, 0},
        {"BreakJoint()", none, [](const Joint& j) { return j.mBreakRequested; }, 1, 0},
        {"DontBreakFor(2)", none, [](const Joint& j) { return j.mDontBreakTime; }, 2, 0},
        {"SolveSoftlyNow()", none, [](const Joint& j) { return j.mSolveSoftlyTime; }, double(0.65f), 0},
        {"DisableJoint()", [](Joint& j) { j.mAngularFriction = 25, j.mAngularSpringPower = 3, j.mMotorEnabled = true; },
         [](const Joint& j) { return j.mDisabled * 100 + j.mAngularFriction + j.mAngularSpringPower + j.mMotorEnabled + j.mMotorPower; }, 113, 0},
        {"EnableJoint()", none,
         [](const Joint& j) { return j.mDisabled * 100 + j.mAngularFriction + j.mAngularSpringPower + j.mMotorEnabled + j.mMotorPower; }, 13, 0},
    };
    // It differs from "Arm2" in case alone, which makes it the closest name that must stay out.
    // Its second MO, Bone4, is held by none of the three passing joints, so even the ForceOnSlide
    // row cannot move it.
    Joint* outside = mJoints[3];  // "arm2"
    for (const OpCase& c : cases)
    {
        for (Joint* j : All())
        {
            c.prepare(*j);
            // Cleared for each row, or a mark left by an earlier operation would pass for one of
            // this row.
            j->mChanged = false;
        }
        // Read after the preparation, which changes this joint as well, and before the call, so
        // that a difference can come from the call alone.
        const double outsideBefore = c.read(*outside);
        // The set is fetched anew for each row. 'ok' shows that the chunk ran to its end; if not,
        // the test stops, since later rows build on this one.
        ASSERT_EQ(Run(std::string("s = arm:JointSet('Arm') s:") + c.call + " return 'ok'"), "ok") << c.call;
        // The first three joints of the list are "Arm", "Arm2" and "ArmLeft", the ones that pass
        // the filter.
        for (int i = 0; i < 3; ++i)
        {
            const double got = c.read(*mJoints[size_t(i)]);
            // The tolerance is for values that are rounded on their way through float.
            EXPECT_TRUE(got == c.expected || std::fabs(got - c.expected) < 1e-6) << c.call << " on " << mJoints[size_t(i)]->mName << ": " << got;
            if (c.marks >= 0)
            {
                EXPECT_EQ(mJoints[size_t(i)]->mChanged, c.marks == 1) << c.call << " on " << mJoints[size_t(i)]->mName;
            }
        }
        const double outsideAfter = c.read(*outside);
        // Not-a-number is unequal to itself, so two such readings have to be accepted as unchanged
        // explicitly.
        EXPECT_TRUE(outsideAfter == outsideBefore || (std::isnan(outsideAfter) && std::isnan(outsideBefore))) << c.call << " reached arm2";
    }
    Run("s = nil");
}

TEST_F(LuaJointsSetTest, PosesFadesAndWrongCalls)
{
    // A pose only some joints have; an empty name finds none even when a pose is unnamed.
    mJoints[2]->mPoses.data[0]->mName = "";
    // Angles and marks start from zero on all joints, so whatever is marked afterwards was reached
    // by the three calls below.
    for (Joint* j : All())
        j->mAngularSpringAngle = 0.0f, j->mChanged = false;
    Run("s = arm:JointSet() s:SetAngularSpringAngleByPose('Reach') s:FadeAngularSpringByPose('', 1) "
        "s:SetAngularSpringAngleByPose('')");
    // "ArmLeft" now has a pose without a name, and the two calls with '' still do not pick it. A
    // joint without the pose is passed over and the walk goes on.
    EXPECT_EQ(Holding([](const Joint& j) { return j.mChanged; }), "Arm2");
    EXPECT_EQ(mJoints[1]->mAngularSpringAngle, 0.75f);

    // Time 0 completes in one step of the real scene.
    mJoints[0]->mAngularSpringAngle = 0.0f;
    Run("s = arm:JointSet('Arm') s:FadeAngularSpringByPose('Rest', 0)");
    // A fade over no time still has one step, because the physics step is what moves the angle.
    EXPECT_EQ(mJoints[0]->mFadeSteps, 1u);
    Step();
    EXPECT_FLOAT_EQ(mJoints[0]->mAngularSpringAngle, 0.75f);

    // Script times that have no step count: not-a-number and negative give
    // one step, a huge one the largest count.
    const struct
    {
        // Lua source text, not a number, so that 0/0 is worked out by the script itself.
        const char* time;
        // The count expected on "Arm", which still has its "Rest" pose.
        uint32_t steps;
    } times[] = {{"0/0", 1u},
                 {"-1", 1u},
                 {"1e30", std::numeric_limits<uint32_t>::max()},
                 {"1", uint32_t(std::nearbyint(1.0f / StepOf(sCore)->mDt))}};
    for (const auto& t : times)
    {
        Run(std::string("s:FadeAngularSpringByPose('Rest', ") + t.time + ")");
        // The limits matter because converting a negative, huge or not-a-number float to an
        // unsigned integer is undefined in C++. For one second the count is the rounded inverse of
        // the step: a step of 1/200 would give 200.
        EXPECT_EQ(mJoints[0]->mFadeSteps, t.steps) << t.time;
    }

    // The set offers DoMotorForce only with its keep flag; wrong types match no form.
    for (const char* call : {"s:DoMotorForce(1)", "s:FadeAngularSpringByPose(1, 'x')", "s:SetAngularFriction('x')",
                             "s:SetSlidePoint1(1)", "JointsSet()"})
        EXPECT_EQ(Run(call).rfind("(error)", 0), 0u) << call;
    // The rejected call is answered with the list of forms that exist, not merely with a failure.
    EXPECT_NE(Run("s:DoMotorForce(1)").find("No matching overload found, candidates:"), std::string::npos);
    EXPECT_EQ(Run("return select('#', arm:GetJoint(0):DoMotorForce(1))"), "0") << "a Joint has both forms";
    Run("s = nil");
}

TEST_F(LuaJointsSetTest, ASetKeptPastItsAssemblyTouchesNothing)
{
    Run("kept = arm:JointSet('Arm')");
    Own<SceneContent>().DeleteAssembly(mArm);
    Lua().ClearErrors();
    // Neither call stops the chunk, so it still reaches its return and gives 1.
    EXPECT_EQ(Run("kept:SetMotorPower(3) kept:DisableJoint() return 1"), "1");
    ASSERT_GE(Lua().GetErrorCount(), 1);
    EXPECT_EQ(Lua().GetErrorEntry(0).mText, "attempt to dereference a nil JointsSet object");
    // Collecting at once makes Lua finish off the dead set's value here, while the fixture still
    // stands.
    Run("kept = nil collectgarbage()");
}

}  // namespace
}  // namespace SLV
