/*
 * Checks the numbers an assembly works out from its parts: mass and centre, limited velocities,
 * joint frictions and poses chosen by name prefix, the angle a gun is turned to, picking at a
 * point, and bounds. The fixture has a single assembly and adds MOs and joints to it through small
 * helpers; the test owns the parts and the assembly only points at them. Positions and masses are
 * small round numbers, so most expected values can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "assembly/Assembly.h"
#include "assembly/BlueprintEntries.h"
#include "foundation/SLVLogger.h"
#include "particles/PS.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/PhysicsStats.h"
#include "world/PileScene.h"

namespace SLV {
namespace {

class AssemblyPhysicsTest : public ::testing::Test
{
protected:
    MO* NewMO(const std::string& name, VectorF position, float mass = 1.0f)
    {
        mMOs.push_back(std::make_unique<MO>());
        MO* mo = mMOs.back().get();
        mo->mID = int32_t(mMOs.size()) - 1;
        mo->mName = name;
        mo->mPosition = position;
        mo->mMass = mass;
        mAssembly.AddMO(mo);
        return mo;
    }
    MO* NewBox(const std::string& name, VectorF centre)
    {
        MO* mo = NewMO(name, centre);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // function has to return one.
        EXPECT_TRUE(test::MakeBoxMO(*mo, centre, 1.0f));
        return mo;
    }
    // Hangs on A only. It is entered both with the MO and with the assembly.
    Joint* NewJoint(const std::string& name, MO* a, VectorF pointA = {})
    {
        mJoints.push_back(std::make_unique<Joint>());
        Joint* joint = mJoints.back().get();
        joint->mName = name;
        joint->mMOA = a;
        joint->mPointA = pointA;
        a->AddJoint(joint);
        mAssembly.AddJoint(joint);
        return joint;
    }

    SLVLogger mLogger;
    std::vector<std::unique_ptr<MO>> mMOs;
    std::vector<std::unique_ptr<Joint>> mJoints;
    std::vector<std::unique_ptr<PS>> mPSs;
    // Declared last, so it is destroyed first, while the parts its lists point at still exist.
    Assembly mAssembly;
};

TEST_F(AssemblyPhysicsTest, CentreOfMassWeighsPositionsAndSurvivesMasslessMOs)
{
    EXPECT_EQ(mAssembly.GetCenterOfMass(), VectorF());
    // Both masses are 0, so there is nothing to divide by; the result has to stay a plain zero
    // vector and not become NaN.
    MO* a = NewMO("A", {2.0f, 0.0f}, 0.0f);
    MO* b = NewMO("B", {4.0f, 6.0f}, 0.0f);
    EXPECT_EQ(mAssembly.GetCenterOfMass(), VectorF()) << "the undivided sum of zero vectors";
    a->mMass = 1.0f;
    b->mMass = 3.0f;
    float mass = 0.0f;
    // x is (1*2 + 3*4) / 4 = 3.5 and y is (1*0 + 3*6) / 4 = 4.5.
    EXPECT_EQ(mAssembly.GetMassAndCenterOfMass(&mass), VectorF(3.5f, 4.5f));
    EXPECT_EQ(mass, 4.0f);
}

TEST_F(AssemblyPhysicsTest, SetVelocityLimitsEveryMOAndCountsEachLimit)
{
    for (int i = 0; i < 3; ++i)
        NewMO("M", {float(i), 0.0f})->mSleeping = true;
    // The counter is not reset for the test, so only the difference counts.
    const int32_t before = ReadPhysicsStat(StatAngularVelocityClamps);
    // Both values exceed their limits: 300 is cut to 125 and 80 to 50. The previous velocities get
    // the limited values too, and the sleeping MOs wake.
    mAssembly.SetVelocity({300.0f, 0.0f}, 80.0f);
    EXPECT_EQ(ReadPhysicsStat(StatAngularVelocityClamps) - before, 3);
    for (const auto& mo : mMOs)
    {
        EXPECT_EQ(mo->mAngularVelocity, 50.0f);
        EXPECT_EQ(mo->mPreviousAngularVelocity, 50.0f);
        EXPECT_NEAR(mo->mVelocity.mX, 125.0f, 1e-3f);
        EXPECT_EQ(mo->mPreviousVelocity, mo->mVelocity);
        EXPECT_FALSE(mo->mSleeping);
    }
}

TEST_F(AssemblyPhysicsTest, PrefixSelectsJointsForFrictionsAndPoses)
{
    MO* body = NewMO("Body", {});
    Joint* arm1 = NewJoint("ArmLeft", body);
    Joint* arm2 = NewJoint("ArmRight", body);
    Joint* leg = NewJoint("Leg", body);
    struct Case
    {
        const char* prefix;
        bool arm, leg;
    };
    // An empty prefix matches all the joints, and one that fits no name changes nothing.
    for (const Case& c : {Case{"", true, true}, Case{"Arm", true, false}, Case{"Tail", false, false}})
    {
        // Back to 1 in each round, so that a 7 can only come from the call below.
        for (Joint* j : {arm1, arm2, leg})
            j->mAngularFriction = 1.0f;
        mAssembly.SetAngularFrictions(c.prefix, 7.0f);
        EXPECT_EQ(arm1->mAngularFriction == 7.0f, c.arm) << c.prefix;
        EXPECT_EQ(arm2->mAngularFriction == 7.0f, c.arm) << c.prefix;
        EXPECT_EQ(leg->mAngularFriction == 7.0f, c.leg) << c.prefix;
    }

    // ArmRight is left without the pose on purpose; the last check of the test depends on it.
    for (Joint* j : {arm1, leg})
        if (JointPose* pose = j->mPoses.AddNew())
            *pose = JointPose{"Wave", 0.75f};
    // Mirroring flips the sign of the stored angle in place, so a second call brings 0.75 back.
    // Leg does not match the prefix and keeps its angle.
    mAssembly.MirrorPose("Arm", "Wave");
    EXPECT_EQ(arm1->GetPoseAngle("Wave"), -0.75f);
    EXPECT_EQ(leg->GetPoseAngle("Wave"), 0.75f);
    mAssembly.MirrorPose("Arm", "Wave");
    EXPECT_EQ(arm1->GetPoseAngle("Wave"), 0.75f);

    // A fade still under way; taking the pose's angle sets its step to 10, the end.
    arm1->mFadeSteps = 10;
    mAssembly.SetAngularSpringAnglesByPose("", "Wave");
    EXPECT_EQ(arm1->mAngularSpringAngle, 0.75f);
    EXPECT_EQ(arm1->mFadeStep, arm1->mFadeSteps) << "the fade stops at its target";
    EXPECT_EQ(arm2->mAngularSpringAngle, 0.0f) << "a joint without the pose keeps its angle";
}

TEST_F(AssemblyPhysicsTest, GunAimKeepsOutOfTheDeadBand)
{
    constexpr float HalfPi = 1.5707964f;
    struct Case
    {
        float aim;          // angle of the gun seen from the target, in the reference frame
        float orientation;  // the gun's own angle
        float spring;
    };
    // The band runs from 0.6 to 2.5415926, which is pi - 0.6. An aim inside it is moved to an
    // edge: from orientation 2.0 the upper edge is the closer one. From 0 an aim of 2.0 lies
    // beyond the middle, and the gun gets -HalfPi instead.
    const Case cases[] = {
        {HalfPi, 0.0f, 0.6f},             // straight up: the band's lower edge
        {2.0f, 2.0f, 2.5415926f},         // inside the band: its upper edge
        {2.0f, 0.0f, -HalfPi},            // a quarter turn instead of crossing the band
    };
    MO* reference = NewMO("Hull", {});
    MO* gun = NewMO("Gun", {10.0f, 10.0f});
    Joint* joint = NewJoint("Turret", reference);
    for (const Case& c : cases)
    {
        gun->mOrientation = c.orientation;
        // Straight up is written out as a vector, since the cosine of the float HalfPi is not
        // exactly 0. The comparison is exact because the table uses the same constant.
        const VectorF target = c.aim == HalfPi ? gun->mPosition - VectorF(0.0f, 1.0f)
                                               : gun->mPosition - VectorF(std::cos(c.aim), std::sin(c.aim));
        // Cleared in each round, so that each aim has to set it again.
        joint->mChanged = false;
        mAssembly.GunAim1(target, "Gun", "Hull", "Turret", 300.0f);
        EXPECT_NEAR(joint->mAngularSpringAngle, c.spring, 1e-5f) << c.aim << " " << c.orientation;
        EXPECT_EQ(joint->mAngularSpringPower, 300.0f);
        EXPECT_TRUE(joint->mChanged);
    }
    joint->mAngularSpringAngle = 0.0f;
    mAssembly.GunAim1({}, "Gun", "Nothing", "Turret", 1.0f);
    EXPECT_EQ(joint->mAngularSpringAngle, 0.0f) << "a missing reference aims nothing";
}

TEST_F(AssemblyPhysicsTest, PickingCyclesThroughOverlapsAndKeepsTheStartWhenAlone)
{
    NewBox("Back", {0.0f, 0.0f});
    NewBox("Front", {0.2f, 0.0f});
    NewBox("Aside", {5.0f, 0.0f});
    // Back covers x from -0.5 to 0.5 and Front from -0.3 to 0.7, so the point lies in both; Aside
    // begins at 4.5.
    const VectorF p(0.1f, 0.0f);
    MO* first = mAssembly.GetMOAt(p, -1);
    ASSERT_EQ(first, mAssembly.mMOs.data[1]) << "from the last MO down";
    // The second argument is the index picked last. The search goes on downwards from there: from
    // 1 to 0, and from 0 round to 1 again.
    MO* second = mAssembly.GetMOAt(p, 1);
    EXPECT_EQ(second, mAssembly.mMOs.data[0]);
    EXPECT_EQ(mAssembly.GetMOAt(p, 0), mAssembly.mMOs.data[1]) << "wraps around";
    EXPECT_EQ(mAssembly.GetMOAt({5.0f, 0.0f}, 2), mAssembly.mMOs.data[2]) << "alone under the point";
    EXPECT_EQ(mAssembly.GetMOAt({50.0f, 0.0f}, -1), nullptr);
    EXPECT_TRUE(mAssembly.IsPointInMO(p, 0));
    EXPECT_FALSE(mAssembly.IsPointInMO(p, 2));
    // An index past the three MOs is answered with false.
    EXPECT_FALSE(mAssembly.IsPointInMO(p, 7));

    BlueprintMO* hidden = mAssembly.mBlueprint.mMOs.AddNew();
    // The blueprint entry is tied to its MO by ID. Hiding Front leaves Back as the one to be
    // picked.
    hidden->mMOIndex = mAssembly.mMOs.data[1]->mID;
    hidden->mInvisibleInEditor = true;
    EXPECT_EQ(mAssembly.GetMOAt(p, -1), mAssembly.mMOs.data[0]) << "invisible in the editor";

    // This is Aside at x = 5, so the joints lie at 5, 5.3 and 8. From 5.1 the nearest is J0 at
    // 0.1, then J1 at 0.2; J2 is too far away to count.
    MO* hub = mAssembly.mMOs.data[2];
    NewJoint("J0", hub, {0.0f, 0.0f});
    NewJoint("J1", hub, {0.3f, 0.0f});
    NewJoint("J2", hub, {3.0f, 0.0f});
    EXPECT_EQ(mAssembly.GetJointAt({5.1f, 0.0f}, -1), 0) << "the nearest";
    EXPECT_EQ(mAssembly.GetJointAt({5.1f, 0.0f}, 0), 1) << "the others first";
    EXPECT_EQ(mAssembly.GetJointAt({8.0f, 0.0f}, 2), 2) << "no other joint near: the start";
    EXPECT_EQ(mAssembly.GetJointAt({50.0f, 0.0f}, -1), -1);
}

TEST_F(AssemblyPhysicsTest, BoundsOfParticleSystemsAloneSpanPositionsAndLineEnds)
{
    EXPECT_EQ(mAssembly.ComputeBounds(false), RectF());
    // The line ends are position plus line: (5, 1) and (1, 4). Together with the positions they
    // span x from -3 to 5 and y from 1 to 5.
    for (VectorF position : {VectorF(1.0f, 2.0f), VectorF(-3.0f, 5.0f)})
    {
        mPSs.push_back(std::make_unique<PS>());
        mPSs.back()->mPosition = position;
        mPSs.back()->mLine = {4.0f, -1.0f};
        mAssembly.AddPS(mPSs.back().get());
    }
    EXPECT_EQ(mAssembly.ComputeBounds(false), RectF(-3.0f, 1.0f, 5.0f, 5.0f));
    // Asked for a margin, the bounds grow by 0.3 on the sides checked here.
    const RectF grown = mAssembly.ComputeBounds(true);
    EXPECT_NEAR(grown.mP1.mX, -3.3f, 1e-5f);
    EXPECT_NEAR(grown.mP2.mY, 5.3f, 1e-5f);

    NewBox("Box", {10.0f, 10.0f});
    EXPECT_EQ(mAssembly.ComputeBounds(false), RectF(9.5f, 9.5f, 10.5f, 10.5f)) << "MOs, when any, alone";
    // Each PS is taken out of the assembly again while both still exist.
    for (auto& ps : mPSs)
        mAssembly.RemovePS(ps.get());
}

}  // namespace
}  // namespace SLV
