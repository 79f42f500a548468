// The MO's state operations: number checks, setters, fades, blasts, aurium,
// constructs, bounce pairs, the joint list and the debug meshes.
#include <cmath>
#include <limits>
#include <sstream>

#include "MOStepFixture.h"
#include "assembly/Assembly.h"
#include "common/SharedLinkTables.h"
#include "gameplay/Controller.h"
#include "physics/Joint.h"
#include "physics/PairFlags.h"
#include "physics/PhysicsStats.h"
#include "physics/materials/Material.h"
#include "world/SceneEditMode.h"
#include "world/SceneStep.h"

namespace SLV {
namespace {

using test::MOStepTest;

// Checks the operations that change or report an MO's state outside the collision solver, mostly
// by setting members by hand, calling one operation and reading the members back. Bad numbers and
// wrong ids are also followed through the logger, and clamps through the physics counters, which
// are compared as differences from a value read beforehand. The tests that need a real shape take
// a box from the fixture. Where such a box is linked to an assembly or pair table local to the
// test, the link is cleared before the test ends, because the box outlives those locals.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

// One MO serves every row, so each check has to leave zeros behind: some checks guard a vector and
// a float together, and a bad value left over from an earlier row would add a second warning to
// the count.
TEST_F(MOStepTest, NumberChecksZeroTheBadMemberAndReportIt)
{
    // Pairs a check with one member it guards. ValidatePose, ValidateVelocities and
    // ValidateNewPose stand in both tables because each covers a linear and an angular member,
    // with a separate warning for each.
    struct VectorCheck
    {
        void (MO::*check)();
        VectorF MO::*member;
        const char* warning;
    } vectors[] = {
        {&MO::ValidatePose, &MO::mPosition, "MO Position - invalid number!"},
        {&MO::ValidateVelocities, &MO::mVelocity, "MO Velocity - invalid number!"},
        {&MO::ValidateVelocity, &MO::mVelocity, "MO Velocity - invalid number!"},
        {&MO::ValidateNewPose, &MO::mNewPosition, "MO New Position - invalid number!"},
        {&MO::ValidateNewVelocity, &MO::mNewVelocity, "MO New Velocity - invalid number!"},
        {&MO::ValidateStepAcceleration, &MO::mAcceleration, "MO Acceleration - invalid number!"},
        {&MO::ValidateAcceleration, &MO::mAddedAcceleration, "MO Add Acceleration - invalid number!"},
    };
    struct FloatCheck
    {
        void (MO::*check)();
        float MO::*member;
        const char* warning;
    } floats[] = {
        {&MO::ValidatePose, &MO::mOrientation, "MO Orientation - invalid number!"},
        {&MO::ValidateVelocities, &MO::mAngularVelocity, "MO Angular Velocity - invalid number!"},
        {&MO::ValidateAngularVelocity, &MO::mAngularVelocity, "MO Angular Velocity - invalid number!"},
        {&MO::ValidateNewPose, &MO::mNewOrientation, "MO New Orientation - invalid number!"},
        {&MO::ValidateNewVelocity, &MO::mNewAngularVelocity, "MO New Angular Velocity - invalid number!"},
        {&MO::ValidateStepAngularAcceleration, &MO::mAngularAcceleration, "MO Angular Acceleration - invalid number!"},
        {&MO::ValidateAngularAcceleration, &MO::mAddedAngularAcceleration,
         "MO Add Angular Acceleration - invalid number!"},
    };
    MO mo;
    for (float bad : {NaN, Inf, -Inf})
    {
        for (const VectorCheck& c : vectors)
            for (int component = 0; component < 2; ++component)
            {
                // Only one component is bad and the other is 2, yet the whole vector must become
                // zero: a check that cleared just the bad component would fail here.
                mo.*c.member = component == 0 ? VectorF(bad, 2.0f) : VectorF(2.0f, bad);
                const int before = WarningCount();
                (mo.*c.check)();
                EXPECT_EQ(mo.*c.member, VectorF()) << c.warning;
                EXPECT_EQ(LastWarning(), c.warning);
                EXPECT_EQ(WarningCount(), before + 1) << c.warning;
            }
        for (const FloatCheck& c : floats)
        {
            mo.*c.member = bad;
            (mo.*c.check)();
            EXPECT_EQ(mo.*c.member, 0.0f) << c.warning;
            EXPECT_EQ(LastWarning(), c.warning);
        }
    }
    // Good values pass untouched and silently.
    mo.mNewVelocity = {1.0f, -2.0f};
    mo.mNewAngularVelocity = 3.0f;
    // ValidateNewVelocity looks at both members set above, so an unchanged count shows that
    // neither finite value is reported.
    const int before = WarningCount();
    mo.ValidateNewVelocity();
    EXPECT_EQ(mo.mNewVelocity, VectorF(1.0f, -2.0f));
    EXPECT_EQ(mo.mNewAngularVelocity, 3.0f);
    EXPECT_EQ(WarningCount(), before);
}

TEST_F(MOStepTest, VelocitySettersClampValidateAndWake)
{
    MO mo;
    mo.mSleeping = true;
    const int32_t clamps = ReadPhysicsStat(StatAngularVelocityClamps);
    // 80 is above the limit of 50, and the clamped value must reach both the current and the new
    // velocity; setting it also wakes the MO.
    mo.SetAngularVelocity(80.0f);
    EXPECT_EQ(mo.mAngularVelocity, 50.0f);
    EXPECT_EQ(mo.mNewAngularVelocity, 50.0f);
    EXPECT_FALSE(mo.mSleeping);
    EXPECT_EQ(ReadPhysicsStat(StatAngularVelocityClamps), clamps + 1);
    // NaN is replaced by zero and reported, not clamped, so the clamp counter stays where the call
    // before left it.
    mo.SetAngularVelocity(NaN);
    EXPECT_EQ(mo.mAngularVelocity, 0.0f);
    EXPECT_EQ(LastWarning(), "MO Angular Velocity - invalid number!");
    EXPECT_EQ(ReadPhysicsStat(StatAngularVelocityClamps), clamps + 1);
    // The NaN call left the velocity at 0, so the sum is -50.5, which clamps to -50. The return
    // value is the velocity after clamping, not the raw sum.
    EXPECT_EQ(mo.AddAngularVelocity(-50.5f), -50.0f);

    const int32_t speedClamps = ReadPhysicsStat(StatVelocityClamps);
    // Exactly 125 is still allowed and counts no clamp; the next call takes the sum to 125.001,
    // which is cut back to 125 and counted once.
    mo.AddVelocity({125.0f, 0.0f});
    EXPECT_EQ(mo.mVelocity, VectorF(125.0f, 0.0f));
    EXPECT_EQ(ReadPhysicsStat(StatVelocityClamps), speedClamps);
    mo.AddVelocity({0.001f, 0.0f});
    EXPECT_NEAR(mo.mVelocity.mX, 125.0f, 1e-4f);
    EXPECT_EQ(mo.mNewVelocity, mo.mVelocity);
    EXPECT_EQ(ReadPhysicsStat(StatVelocityClamps), speedClamps + 1);
}

TEST_F(MOStepTest, MassSettersKeepTheirRanges)
{
    MO& box = Box({20.0f, 30.0f});
    const float mass = box.mMass;
    // 1 is excluded as well as negatives and NaN, since the mass goes with 1 minus the hollowness
    // and would vanish. A refused value leaves the mass exactly as it was.
    for (float bad : {1.0f, -0.1f, NaN})
    {
        box.SetHollowness(bad);
        EXPECT_EQ(box.mMass, mass) << bad;
    }
    // The hollowness is the sum of a base and a tune part. Setting 0.5 matches 0.4 + 0.1, so the
    // split survives; setting 0.6 does not match, so the base takes all of it and the tune part
    // drops to 0.
    box.mHollownessBase = 0.4f;
    box.mHollownessTune = 0.1f;
    box.SetHollowness(0.5f);
    EXPECT_EQ(box.mHollowness, 0.5f);
    EXPECT_EQ(box.mHollownessBase, 0.4f);
    EXPECT_EQ(box.mHollownessTune, 0.1f);
    box.SetHollowness(0.6f);
    EXPECT_EQ(box.mHollownessBase, 0.6f);
    EXPECT_EQ(box.mHollownessTune, 0.0f);
    // The mass read at the start belongs to a solid share of 0.2, and hollowness 0.6 leaves a
    // share of 0.4, so the mass doubles.
    EXPECT_NEAR(box.mMass, mass * 0.4f / 0.2f, mass * 1e-4f);

    // A density of zero is not taken and the value stays 1, while 2 is accepted below. An inertia
    // multiplier of 100 likewise ends up as 1.
    box.SetDensity(0.0f);
    EXPECT_EQ(box.mDensity, 1.0f);
    box.SetDensity(2.0f);
    EXPECT_EQ(box.mDensity, 2.0f);
    box.SetInertiaMultiplier(100.0f);
    EXPECT_EQ(box.mInertiaMultiplier, 1.0f);

    // Inertia about a point off the centre is larger; the MO's own is kept.
    const float own = box.mMomentOfInertia;
    // Kept to show that asking for the inertia about another point leaves the shape in place; the
    // small tolerance below allows for rounding if the points are moved and moved back.
    const VectorF shape0 = box.mShape.mPoints.data[0];
    const float about = box.GetMomentOfInertiaAbout({1.0f, 0.0f});
    EXPECT_GT(about, own);
    EXPECT_EQ(box.mMomentOfInertia, own);
    EXPECT_NEAR(box.mShape.mPoints.data[0].mX, shape0.mX, 1e-6f);
    EXPECT_NEAR(box.mShape.mPoints.data[0].mY, shape0.mY, 1e-6f);
}

TEST_F(MOStepTest, FadesCountInSceneFramesAndSkipStructuresAndTheEditor)
{
    MO& box = Box({20.0f, 30.0f});
    // Starting inactive makes the next call a real change, which is what starts a fade.
    box.mActive = false;
    StepOf(mCore)->mFrame = 100;
    box.SetActive(true);
    // The fade in began at frame 100 and lasts 15 frames: at 114 it is 14 frames old and still
    // partial, at 115 it is complete and its start frame is back to -1.
    StepOf(mCore)->mFrame = 114;
    EXPECT_LT(box.GetFadeAlpha(), 1.0f);
    StepOf(mCore)->mFrame = 115;
    EXPECT_FLOAT_EQ(box.GetFadeAlpha(), 1.0f);
    EXPECT_EQ(box.mFadeInStartFrame, -1);

    box.SetActive(false);
    // The fade out began at frame 115 and lasts 60 frames, so 174 still shows a trace and 175
    // shows nothing. Edit mode then gives full alpha even to this faded box.
    StepOf(mCore)->mFrame = 174;
    EXPECT_GT(box.GetFadeAlpha(), 0.0f);
    StepOf(mCore)->mFrame = 175;
    EXPECT_FLOAT_EQ(box.GetFadeAlpha(), 0.0f);
    EditModeOf(mCore)->mEditMode = true;
    EXPECT_EQ(box.GetFadeAlpha(), 1.0f);
    EditModeOf(mCore)->mEditMode = false;

    Assembly structure;
    // With this tag on the linked assembly neither switch starts a fade, and the alpha stays 1
    // although the box is now inactive.
    structure.mBlueprint.mTags.Add("Structure");
    box.mAssemblyLinked = &structure;
    box.SetActive(true);
    EXPECT_EQ(box.mFadeInStartFrame, -1);
    box.SetActive(false);
    EXPECT_EQ(box.mFadeOutStartFrame, -1);
    EXPECT_EQ(box.GetFadeAlpha(), 1.0f);
    box.mAssemblyLinked = nullptr;
}

TEST_F(MOStepTest, ABlastWithoutVelocityRecordsItsHitOnly)
{
    MO& box = Box({20.0f, 30.0f});
    box.mSleeping = true;
    // The second argument is the blast's velocity and the third the impulse to record. With zero
    // velocity nothing is deferred, but the box still wakes and the hit is stored with its point.
    box.ApplyBlastPush(0, {0.0f, 0.0f}, {0.5f, 0.25f});
    EXPECT_FALSE(box.mSleeping);
    for (float value : box.mDeferredImpulses)
        EXPECT_EQ(value, 0.0f);
    ASSERT_EQ(box.mBlastHits.count, 1);
    EXPECT_EQ(box.mBlastHits.data[0].mPoint, 0);
    EXPECT_EQ(box.mBlastHits.data[0].mImpulse, VectorF(0.5f, 0.25f));

    // A real blast changes the velocity by -n j whatever the mass.
    box.ApplyBlastPush(1, {3.0f, 0.0f}, {});
    // Cleared so that the velocity read below comes from the deferred impulses alone. The empty
    // impulse of this second blast adds no hit, so the count stays at 1.
    box.mNewVelocity = {};
    box.ApplyDeferredImpulses();
    EXPECT_GT(box.mNewVelocity.mX, 0.0f);
    EXPECT_EQ(box.mBlastHits.count, 1);
}

TEST_F(MOStepTest, AuriumMovesBetweenControllerAndMOs)
{
    MO& box = Box({20.0f, 30.0f});
    Controller player;
    Assembly assembly;
    assembly.mLinks = &test::SharedLinkTables().physics;
    assembly.mController = &player;
    box.mAssemblyLinked = &assembly;

    box.mAurium = 3.0f;
    // Asking for 5 from a box holding 3 yields just the 3. Since that empties the box, the
    // controller gets the empty blink as well as the change blink.
    EXPECT_EQ(box.ConsumeAurium(5.0f), 3.0f);
    EXPECT_EQ(box.mAurium, 0.0f);
    EXPECT_TRUE(box.mAuriumConsumed);
    EXPECT_EQ(player.mBlinkChangeOfCharge, player.mBlinkChangeTime);
    EXPECT_EQ(player.mBlinkEmptyOfChargeSomeMO, player.mBlinkTime);
    for (float bad : {0.0f, -1.0f, NaN, Inf})
        EXPECT_EQ(box.ConsumeAurium(bad), 0.0f);

    // Charging needs a capacity from the material.
    box.SetUsePhysicsMaterial(false);
    // The private material belongs to this box, so the charge per kilogram can be changed below
    // without touching a shared material.
    ASSERT_NE(box.mPrivateMaterial, nullptr);
    player.mAurium = 10.0f;
    EXPECT_EQ(box.ChargeAurium(1.0f, &player), 0.0f);
    // The capacity is this value times the mass, so dividing by the mass gives 2 for whatever mass
    // the box has. A request for 5 then moves 2, and the controller drops from 10 to 8.
    box.mPrivateMaterial->mAuriumChargePerKG = 2.0f / box.mMass;  // capacity 2
    EXPECT_FLOAT_EQ(box.ChargeAurium(5.0f, &player), 2.0f);
    EXPECT_FLOAT_EQ(box.mAurium, 2.0f);
    EXPECT_FLOAT_EQ(player.mAurium, 8.0f);
    EXPECT_TRUE(box.mAuriumLocked);
    // While it charges it gives nothing away.
    EXPECT_EQ(box.ConsumeAurium(1.0f), 0.0f);
    box.mAssemblyLinked = nullptr;
}

TEST_F(MOStepTest, AConstructGrowsBackTriangleByTriangle)
{
    MO& box = Box({20.0f, 30.0f});
    // Count and mass are read first because MakeConstruct empties the triangle list and zeroes the
    // mass, keeping the old values only in the saved members.
    const int triangles = box.mShape.mTriangles.count;
    const float mass = box.mMass;
    ASSERT_GT(triangles, 1);
    box.MakeConstruct();
    EXPECT_TRUE(box.mRemoved);
    EXPECT_EQ(box.mMass, 0.0f);
    EXPECT_EQ(box.mSavedMass, mass);
    EXPECT_EQ(box.mSavedTriangleCount, triangles);
    EXPECT_EQ(box.mShape.mTriangles.count, 0);
    box.Hide();
    for (int k = 1; k <= triangles; ++k)
    {
        VectorF out;
        // The result is 1 for a triangle put back and 0 once none are left. The point handed out
        // is in world space, hence the comparison with the box's x of 20.
        EXPECT_EQ(box.BuildNextTriangle(&out), 1) << k;
        EXPECT_EQ(box.mShape.mTriangles.count, k);
        EXPECT_FALSE(box.mHidden);
        EXPECT_EQ(box.mPredictedOutline.data[0], box.mOutline.data[0]);
        EXPECT_LT(std::fabs(out.mX - 20.0f), 0.5f);
    }
    EXPECT_EQ(box.BuildNextTriangle(nullptr), 0);
    EXPECT_NEAR(box.mPosition.mX, 20.0f, 1e-4f);
    EXPECT_NEAR(box.mPosition.mY, 30.0f, 1e-4f);
}

TEST_F(MOStepTest, BouncePairsAreSymmetricAndOverlapsNeverBounce)
{
    MO& a = Box({20.0f, 30.0f});
    MO& b = Box({22.0f, 30.0f});
    PairFlags pairs;
    for (MO* mo : {&a, &b})
    {
        mo->mPairs = &pairs;
        // With a row count of 4 the valid pair indices are 0 to 3; index 4, set near the end of
        // the test, is rejected with an error.
        mo->mPairRowCount = 4;
    }
    a.mPairIndex = 3;
    b.mPairIndex = 1;
    a.SetBouncesOffMO(&b, false);
    EXPECT_FALSE(pairs.Bounces(1, 3));
    EXPECT_FALSE(b.BouncesOffMO(&a));
    b.SetBouncesOffMO(&a, true);
    EXPECT_TRUE(pairs.Bounces(3, 1));
    EXPECT_EQ(pairs.Count(), 0) << "a pair back at the defaults holds no entry";
    EXPECT_TRUE(a.BouncesOffMOQuery(&b));

    // An overlap stops the bounce although the pair's bounce flag is at its default. The query
    // form only reads, while BouncesOffMO also marks the pair as touched, so the query has to be
    // tried first.
    pairs.SetOverlap(1, 3, true);
    pairs.SetTouched(1, 3, false);
    EXPECT_FALSE(b.BouncesOffMOQuery(&a));
    EXPECT_FALSE(pairs.Touched(1, 3));
    EXPECT_FALSE(b.BouncesOffMO(&a));
    EXPECT_TRUE(pairs.Touched(1, 3));

    // Two assemblies: their own tables decide before the MO pair.
    pairs.SetOverlap(1, 3, false);
    // Two assemblies make a 2 by 2 table, with rows found by a shift of 1: entry 1 is row 0,
    // column 1. Clearing entry 1 stops the bounce asked from either side, even though entry 2
    // stays 1.
    uint8_t assemblyBounce[4] = {1, 1, 1, 0}, assemblyOverlap[4] = {}, assemblyTouched[4] = {};
    Assembly x, y;
    for (Assembly* s : {&x, &y})
    {
        s->mBouncePairs = assemblyBounce;
        s->mFlyOutPairs = assemblyOverlap;
        s->mFlyOutTouched = assemblyTouched;
        s->mPairRowCount = 2;
        s->mPairShift = 1;
    }
    x.mPairIndex = 0;
    y.mPairIndex = 1;
    a.mAssemblyLinked = &x;
    b.mAssemblyLinked = &y;
    EXPECT_TRUE(b.BouncesOffMO(&a));
    assemblyBounce[1] = 0;
    EXPECT_FALSE(b.BouncesOffMO(&a));
    EXPECT_FALSE(a.BouncesOffMOQuery(&b));
    assemblyBounce[1] = 1;
    // The same split holds for assemblies: the query sees the overlap but leaves the touched entry
    // at 0, and BouncesOffMO sets it to 1.
    assemblyOverlap[1] = 1;
    EXPECT_FALSE(a.BouncesOffMOQuery(&b));
    EXPECT_EQ(assemblyTouched[1], 0);
    EXPECT_FALSE(a.BouncesOffMO(&b));
    EXPECT_EQ(assemblyTouched[1], 1);
    a.mAssemblyLinked = b.mAssemblyLinked = nullptr;

    b.mPairIndex = 4;
    a.SetBouncesOffMO(&b, false);
    EXPECT_EQ(gSLVLogger->errors.entries[gSLVLogger->errors.index], "SetBouncesOffMO - wrong id");
    for (MO* mo : {&a, &b})
        mo->mPairs = nullptr;
}

TEST_F(MOStepTest, JointListAndRandomBreak)
{
    MO& box = Box({20.0f, 30.0f});
    Joint first, second, absent;
    box.AddJoint(&first);
    box.AddJoint(&second);
    // Removing a joint that was never added must leave the list alone; removing the first one
    // afterwards moves the second to index 0.
    box.RemoveJoint(&absent);
    ASSERT_EQ(box.mJoints.count, 2);
    box.RemoveJoint(&first);
    ASSERT_EQ(box.mJoints.count, 1);
    EXPECT_EQ(box.mJoints.data[0], &second);
    EXPECT_FALSE(box.GetJointedToWorld());
    second.mWorldJoint = true;
    second.mMOA = &box;
    EXPECT_TRUE(box.GetJointedToWorld());
    // A dead joint still in the list no longer ties the box to the world.
    second.mDead = true;
    EXPECT_FALSE(box.GetJointedToWorld());
    // The joints are locals and the list holds their addresses, so the last one is taken out
    // before they go.
    box.RemoveJoint(&second);

    box.mAllowBreaking = false;
    // With breaking disallowed no point is chosen, and -1 stands for none. Once allowed, the
    // chosen index must be checked before it is used to read the shape points below.
    box.PrepareRandomBreak();
    EXPECT_EQ(box.mBreakAtPoint, -1);
    EXPECT_FALSE(box.mBreakRequested);
    box.mAllowBreaking = true;
    box.PrepareRandomBreak();
    ASSERT_GE(box.mBreakAtPoint, 0);
    // Shape points are relative to the box's own origin, so the negated point aims from the chosen
    // point back through that origin.
    EXPECT_EQ(box.mBreakDirection, -box.mShape.mPoints.data[box.mBreakAtPoint]);
    EXPECT_TRUE(box.mBreakRequested && box.mBreakThroughCore && box.mBreakByHit && box.mBreakIntoParts);
}

TEST_F(MOStepTest, DebugMeshesOfABoxRestingOnTerrain)
{
    MO& box = Box({20.0f, Ground + 0.26f});
    // The steps let the box settle on the ground, since the contact meshes need contacts to draw.
    for (int step = 0; step < 120; ++step)
        Step({&box});
    ASSERT_GT(box.mPointContacts.count, 0);
    const int n = box.mOutline.count;
    const int points = box.mShape.mPoints.count;
    box.DrawCollisionDebug(false);
    box.DrawSleepDebug();
    box.DrawPositionCross();
    box.DrawDisplacementDebug();
    box.DrawCorrectionDebug();
    box.DrawContactsDebug();
    box.DrawPenetrationDebug();
    const ColorRGBA red{255, 0, 0, 255};
    // The contact mesh draws one line, thus two vertices, for each entry of these three lists
    // together.
    const int contacts = box.mPointContacts.count + box.mLineContacts.count + box.mPenetrationRegions.count;
    struct Case
    {
        // Index into the box's meshes. A primitive or probe of -1 skips that check, as for mesh 6,
        // which must stay empty here and so has no vertex to read.
        int mesh;
        int vertices;
        int primitive;
        int probe;  // a vertex whose colour is checked
        ColorRGBA color;
    } cases[] = {
        {1, 2 * n, PrimitiveLines, 0, ColorRGBA(255, 255, 255, 155)},
        {2, points, PrimitivePoints, points - 1, red},
        {3, 5, PrimitivePoints, 4, red},
        {4, 2 * n + 2, PrimitiveLines, 0, ColorRGBA(0, 255, 0, 255)},
        {6, 0, -1, -1, red},
        {7, 2 * n + 2, PrimitiveLines, 2 * n + 1, red},
        {8, 2 * contacts, PrimitiveLines, 0, ColorRGBA(0, 0, 255, 255)},
    };
    for (const Case& c : cases)
    {
        const Mesh& mesh = box.mMeshes[c.mesh];
        EXPECT_EQ(mesh.mVertices.count, c.vertices) << c.mesh;
        if (c.primitive >= 0)
        {
            EXPECT_EQ(mesh.mPrimitive, c.primitive) << c.mesh;
        }
        if (c.probe >= 0)
        {
            ASSERT_GT(mesh.mColors.count, c.probe) << c.mesh;
            EXPECT_EQ(mesh.mColors.data[c.probe], c.color) << c.mesh;
        }
    }
    // The last vertex of mesh 2 is the box's position, not a shape point, which is why its colour
    // is the one probed.
    EXPECT_EQ(box.mMeshes[2].mVertices.data[points - 1], box.mPosition);
    EXPECT_EQ(box.mMeshes[3].mVertices.data[1], box.mPosition);
}

TEST_F(MOStepTest, DebugTextAndGravityFrame)
{
    MO& box = Box({20.0f, 30.0f});
    box.mName = "crate";
    std::ostringstream text;
    text << box;
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix and leaves the digits after 20 open.
    EXPECT_EQ(text.str().rfind("MO, name: \"crate\"; linked to Blueprint: No; position: 20", 0), 0u) << text.str();
    EXPECT_NE(text.str().find(" RAD ; mass: "), std::string::npos);

    box.mGravityVector = {0.0f, -1.0f};
    EXPECT_EQ(box.RotateVectorForGravity({1.0f, 2.0f}), VectorF(1.0f, 2.0f));
    // Gravity straight down leaves vectors unchanged; here it points sideways and is not of unit
    // length, and undoing the turn must give the first vector back within rounding.
    box.mGravityVector = {-9.81f, 0.0f};
    const VectorF turned = box.RotateVectorForGravity({1.0f, 2.0f});
    const VectorF back = box.UnRotateVectorForGravity(turned);
    EXPECT_NEAR(back.mX, 1.0f, 1e-5f);
    EXPECT_NEAR(back.mY, 2.0f, 1e-5f);
}

}  // namespace
}  // namespace SLV
