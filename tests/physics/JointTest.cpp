/*
 * Checks a Joint's saved record, its place in a JointList and its part in a physics step, without
 * running a whole simulation. The record tests save a filled joint or write an old layout by hand,
 * load it and compare fields. The physics tests prepare bodies with Body, tie them with Link and
 * call single stages such as UpdateArms, Solve or ApplyForces themselves, so values that a stage
 * needs are set beforehand. Link enters local joints in the MOs' lists, and these lists have to be
 * emptied before the locals go.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "common/SharedLinkTables.h"
#include "assembly/Assembly.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "../common/ScratchFolder.h"

namespace SLV {
namespace {

// Holds the logger and the config that the joints run against. The logger is created first and
// released last, so it is there for the whole life of the config, and its error list lets a test
// check what was reported.
class JointTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mLogger = std::make_unique<SLVLogger>();
        mConfig = std::make_unique<SLVConfig>();
    }
    void TearDown() override
    {
        mConfig.reset();
        mLogger.reset();
    }

    // Counts exact matches among the errors logged since SetUp. The count accumulates within a
    // test, so a later step that logs nothing leaves it unchanged.
    int CountErrors(const std::string& text) const
    {
        int n = 0;
        for (const std::string& e : mLogger->errors.entries)
            n += e == text;
        return n;
    }

    // A body with the given mass and moment of inertia; no shape needed.
    static void Body(MO& mo, float mass, float inertia, VectorF position = {})
    {
        // Mass and inertia are stored together with their inverses, and nothing here keeps the
        // pairs in step; a test that changes one has to change the other. The same holds for the
        // step of 1/120 s and its inverse 120.
        mo.mMass = mass;
        mo.mInvMass = 1.0f / mass;
        mo.mMomentOfInertia = inertia;
        mo.mInvMomentOfInertia = 1.0f / inertia;
        mo.mPosition = mo.mNewPosition = position;
        mo.mDeltaTime = 1.0f / 120.0f;
        mo.mInvDeltaTime = 120.0f;
    }

    // Ties the joint in both directions: the joint gets its MO pointers and each MO gets the joint
    // in its list. A null b makes a world joint. The MO lists then point at a joint that is
    // usually a local of the test, which is why the tests end with RemoveJoint or by setting the
    // list count to 0.
    static void Link(Joint& j, MO* a, MO* b)
    {
        j.mMOA = a;
        j.mMOB = b;
        j.mWorldJoint = b == nullptr;
        if (a)
            a->AddJoint(&j);
        if (b)
            b->AddJoint(&j);
        j.mDeltaTime = 1.0f / 120.0f;
        j.mInvDeltaTime = 120.0f;
    }

    // A joint with every record field away from its default.
    static void Fill(Joint& j)
    {
        j.mID = 7;
        j.mMotorEnabled = true;
        j.mMotorPower = 12.5f;
        j.mMotorMaxSpeed = 3.0f;
        j.mMotorWheeling = 0.25f;
        j.mMotorStartRunning = 0.5f;
        j.mBrakePower = 2.0f;
        j.mAngularFriction = 1.5f;
        j.mAngularSpringPower = 30.0f;
        j.mAngularSpringAngle = 0.75f;
        j.mAngularSpringBreakJointAtAngleLeft = 0.4f;
        j.mAngularSpringBreakJointAtAngleRight = 0.6f;
        j.mStoredBoolA = true;
        j.mStoredFloatA = 1.25f;
        j.mStoredBoolC = true;
        j.mStoredFloatB = -2.5f;
        j.mStoredBoolD = true;
        j.mGearRatio = 2.0f;
        j.mBreakJointMinForce = 555.0f;
        j.mSlideJoint = true;
        // The points are 2 apart along y, so the unit axis (0, 1) derived on loading differs both
        // from the second point and from the default axis (1, 0).
        j.mSlidePoint1 = {0.0f, 0.0f};
        j.mSlidePoint2 = {0.0f, 2.0f};
        j.mSlideFriction = 0.3f;
        j.mSlideForcingTargetFallOff = 0.2f;
        j.mIsMountJoint = true;
        j.mAutoMountToObjects = true;
        j.mAutoMountToTerrain = false;
        j.mVoluntary = false;
        j.mSoundSets.Add()->mName = "creak";
    }

    // Compares field by field so that a failure names the field, with form telling which file form
    // was read. The ID is left out, as are values that loading derives, such as the slide axis.
    // The ASSERT guards the access to the first sound set and ends this helper alone, not the
    // calling test.
    static void ExpectSameRecord(const Joint& a, const Joint& b, const char* form)
    {
        EXPECT_EQ(a.mMotorEnabled, b.mMotorEnabled) << form;
        EXPECT_EQ(a.mMotorPower, b.mMotorPower) << form;
        EXPECT_EQ(a.mMotorMaxSpeed, b.mMotorMaxSpeed) << form;
        EXPECT_EQ(a.mMotorWheeling, b.mMotorWheeling) << form;
        EXPECT_EQ(a.mMotorStartRunning, b.mMotorStartRunning) << form;
        EXPECT_EQ(a.mBrakePower, b.mBrakePower) << form;
        EXPECT_EQ(a.mAngularFriction, b.mAngularFriction) << form;
        EXPECT_EQ(a.mAngularSpringPower, b.mAngularSpringPower) << form;
        EXPECT_EQ(a.mAngularSpringAngle, b.mAngularSpringAngle) << form;
        EXPECT_EQ(a.mAngularSpringBreakJointAtAngleLeft, b.mAngularSpringBreakJointAtAngleLeft) << form;
        EXPECT_EQ(a.mAngularSpringBreakJointAtAngleRight, b.mAngularSpringBreakJointAtAngleRight) << form;
        EXPECT_EQ(a.mStoredBoolA, b.mStoredBoolA) << form;
        EXPECT_EQ(a.mStoredFloatA, b.mStoredFloatA) << form;
        EXPECT_EQ(a.mStoredBoolB, b.mStoredBoolB) << form;
        EXPECT_EQ(a.mStoredBoolC, b.mStoredBoolC) << form;
        EXPECT_EQ(a.mStoredFloatB, b.mStoredFloatB) << form;
        EXPECT_EQ(a.mStoredBoolD, b.mStoredBoolD) << form;
        EXPECT_EQ(a.mGearRatio, b.mGearRatio) << form;
        EXPECT_EQ(a.mBreakJointMinForce, b.mBreakJointMinForce) << form;
        EXPECT_EQ(a.mSlideJoint, b.mSlideJoint) << form;
        EXPECT_EQ(a.mSlidePoint1, b.mSlidePoint1) << form;
        EXPECT_EQ(a.mSlidePoint2, b.mSlidePoint2) << form;
        EXPECT_EQ(a.mSlideFriction, b.mSlideFriction) << form;
        EXPECT_EQ(a.mSlideForcingTargetFallOff, b.mSlideForcingTargetFallOff) << form;
        EXPECT_EQ(a.mIsMountJoint, b.mIsMountJoint) << form;
        EXPECT_EQ(a.mAutoMountToObjects, b.mAutoMountToObjects) << form;
        EXPECT_EQ(a.mAutoMountToTerrain, b.mAutoMountToTerrain) << form;
        EXPECT_EQ(a.mVoluntary, b.mVoluntary) << form;
        ASSERT_EQ(b.mSoundSets.count, 1) << form;
        EXPECT_EQ(b.mSoundSets.data[0]->mName, "creak") << form;
    }

    std::unique_ptr<SLVLogger> mLogger;
    std::unique_ptr<SLVConfig> mConfig;
};

TEST_F(JointTest, CurrentRecordRoundTripsInBothForms)
{
    Joint saved;
    Fill(saved);

    File binary;
    saved.Save(binary);
    // Saving leaves the position at the end of the data, so it has to go back to the start before
    // the same File can be read.
    binary.Seek(0);
    Joint fromBinary;
    fromBinary.Load(binary);
    ExpectSameRecord(saved, fromBinary, "binary");
    // A record of the current version already holds its powers in the present scale, unlike the
    // version 5 record in the rescaling test.
    EXPECT_FALSE(fromBinary.mRescalePending);
    // A start-running motor holds its command.
    EXPECT_TRUE(fromBinary.mMotorForceHold);
    // The target is the stored mMotorStartRunning value from Fill.
    EXPECT_EQ(fromBinary.mMotorForceTarget, 0.5f);
    EXPECT_EQ(fromBinary.mSlideAxis, VectorF(0.0f, 1.0f));
    // The normal is the axis turned a quarter to the left, (x, y) to (-y, x), which makes (0, 1)
    // into (-1, 0).
    EXPECT_EQ(fromBinary.mSlideNormal, VectorF(-1.0f, 0.0f));

    test::TempDataFolder folder;
    File xml;
    // ClearXml puts the File into its XML form, so the same Save and Load calls of the joint now
    // work on XML. This half also goes through a real file on disk, where the binary half stays in
    // memory.
    xml.ClearXml();
    saved.Save(xml);
    const std::u16string path = folder.DrivePath() + u"\\joint.xml";
    ASSERT_TRUE(xml.Save(path));
    File loaded;
    loaded.ClearXml();
    ASSERT_TRUE(loaded.Load(path));
    Joint fromXml;
    fromXml.Load(loaded);
    ExpectSameRecord(saved, fromXml, "xml");
}

// Writes a record of an old version field by field, as that version did.
void WriteOldRecord(File& f, uint8_t version)
{
    // The loader reads by position, so the order and type of these calls are the format itself and
    // must not be rearranged. Each version test adds the fields that came with that version at the
    // place where they stand in the record, not at its end.
    f.SaveUChar(version);
    f.SaveInt(3);
    f.SaveBool(true);
    f.SaveFloat(200.0f);
    f.SaveFloat(10.0f);
    if (version >= 6)
        f.SaveFloat(0.5f);
    if (version >= 12)
        f.SaveFloat(0.0f);
    f.SaveFloat(1.0f);
    f.SaveFloat(5.0f);
    f.SaveFloat(50.0f);
    f.SaveFloat(0.1f);
    if (version >= 2)
    {
        // The break angles, left before right; they differ so that a swap would show.
        f.SaveFloat(0.2f);
        f.SaveFloat(0.3f);
    }
    f.SaveInt(0);
    f.SaveInt(0);
    f.SaveBool(false);
    f.SaveFloat(0.0f);
    f.SaveBool(false);
    f.SaveBool(false);
    f.SaveFloat(0.0f);
    f.SaveBool(false);
    f.SaveFloat(1.0f);
    f.SaveFloat(9000.0f);
    if (version >= 3)
    {
        f.SaveBool(true);
        // The slide points differ by (3, 4), a vector of length 5, which gives the round unit axis
        // (0.6, 0.8).
        VectorF(1.0f, 1.0f).Save(f);
        VectorF(4.0f, 5.0f).Save(f);
        f.SaveFloat(0.02f);
    }
    if (version >= 4)
    {
        f.SaveBool(true);
        f.SaveBool(true);
    }
    if (version >= 8)
        f.SaveBool(false);
    if (version >= 5)
    {
        SoundSetMan sets;
        sets.Add()->mName = "old";
        sets.Save(f);
    }
}

TEST_F(JointTest, OlderRecordsKeepTheDefaultsOfWhatTheyLack)
{
    Assembly assembly;
    assembly.mTitle = "Old";
    {
        File f;
        WriteOldRecord(f, 5);
        f.Seek(0);
        Joint j;
        j.mAssemblyLinked = &assembly;
        j.mLinks = &test::SharedLinkTables().physics;
        j.Load(f);
        EXPECT_EQ(j.mMotorWheeling, 0.0f);
        EXPECT_EQ(j.mMotorStartRunning, 0.0f);
        EXPECT_TRUE(j.mRescalePending);
        EXPECT_TRUE(j.mLegacyMountFlag);
        // The record carries true for its mount flags, yet the blueprint has no entries here and
        // the joint's own auto-mount setting stays false.
        EXPECT_FALSE(j.mAutoMountToObjects);
        EXPECT_EQ(j.mAutoMountToTerrain, j.mAutoMountToObjects);
        EXPECT_TRUE(j.mVoluntary);
        // (4, 5) - (1, 1) = (3, 4), divided by its length 5.
        EXPECT_EQ(j.mSlideAxis, VectorF(0.6f, 0.8f));
        EXPECT_EQ(j.mSlideForcingTargetFallOff, 0.1f);
        ASSERT_EQ(j.mSoundSets.count, 1);
        EXPECT_EQ(j.mSoundSets.data[0]->mName, "old");
        // Ending exactly at the end of the data shows that the loader took the same version
        // branches as the writer; one field too many or too few would shift the position.
        EXPECT_EQ(f.GetPosition(), f.GetSize());
    }
    {
        File f;
        WriteOldRecord(f, 2);
        f.Seek(0);
        Joint j;
        j.Load(f);
        EXPECT_FALSE(j.mSlideJoint);
        // Without slide points in the record the axis and normal keep their defaults instead of
        // being derived.
        EXPECT_EQ(j.mSlideAxis, VectorF(1.0f, 0.0f));
        EXPECT_EQ(j.mSlideNormal, VectorF(0.0f, 1.0f));
        EXPECT_EQ(j.mAngularSpringBreakJointAtAngleRight, 0.3f);
        // The break force is the last field of a version 2 record, so the right value here also
        // shows that the fields before it were read in step.
        EXPECT_EQ(j.mBreakJointMinForce, 9000.0f);
        EXPECT_EQ(j.mSoundSets.count, 0);
        EXPECT_EQ(f.GetPosition(), f.GetSize());
    }
}

TEST_F(JointTest, MountFlagsTravelBetweenTheRecordAndTheBlueprintEntry)
{
    Assembly assembly;
    BlueprintJoint* entry = assembly.mBlueprint.mJoints.AddNew();
    ASSERT_NE(entry, nullptr);
    // The entry belongs to the joint whose mID equals this index.
    entry->mJointIndex = 7;
    // Up to version 10 the record carries the flags and hands them to the entry.
    {
        File f;
        WriteOldRecord(f, 10);
        f.Seek(0);
        Joint j;
        // The ID and the assembly have to be set before Load, since the entry is looked up while
        // loading.
        j.mID = 7;
        j.mAssemblyLinked = &assembly;
        j.mLinks = &test::SharedLinkTables().physics;
        j.Load(f);
        EXPECT_TRUE(entry->mMountJoint);
        EXPECT_TRUE(entry->mAutoMountToObjects);
        EXPECT_TRUE(entry->mAutoMountToTerrain);
        // The record stores the opposite sense: its version 8 flag is written as false, meaning
        // not voluntary, and arrives in the entry as true.
        EXPECT_TRUE(entry->mInvoluntary);
    }
    // From version 11 the entry decides; a joint built from another entry keeps its own.
    entry->mMountJoint = true;
    // The two auto-mount flags differ, so mixing them up would show.
    entry->mAutoMountToObjects = false;
    entry->mAutoMountToTerrain = true;
    entry->mInvoluntary = false;
    Joint saved;
    // The record says not voluntary and the entry says voluntary, so the loaded value tells which
    // of them was used: true for ID 7, false for ID 8, which has no entry.
    saved.mVoluntary = false;
    File f;
    saved.Save(f);
    for (const int32_t id : {7, 8})
    {
        f.Seek(0);
        Joint j;
        j.mID = id;
        j.mAssemblyLinked = &assembly;
        j.mLinks = &test::SharedLinkTables().physics;
        j.Load(f);
        const bool fromEntry = id == 7;
        EXPECT_EQ(j.mIsMountJoint, fromEntry) << id;
        EXPECT_FALSE(j.mAutoMountToObjects) << id;
        EXPECT_EQ(j.mAutoMountToTerrain, fromEntry) << id;
        EXPECT_EQ(j.mVoluntary, fromEntry) << id;
    }
}

TEST_F(JointTest, RecordCutShortKeepsTheRest)
{
    Joint saved;
    Fill(saved);
    File full;
    saved.Save(full);
    // Cut inside the break force (after the gear ratio).
    File cut;
    // The first 70 bytes reach through the gear ratio but not through the whole break force. The
    // number depends on the record layout, so a field added ahead of these two moves the cut and
    // has to change it.
    cut.SaveBytes(full.GetData(), 70);
    cut.Seek(0);
    Joint j;
    j.Load(cut);
    EXPECT_EQ(j.mGearRatio, 2.0f);
    // A value that cannot be read whole leaves the field at its default, and the fields after it
    // keep theirs too.
    EXPECT_EQ(j.mBreakJointMinForce, 100000.0f);
    EXPECT_FALSE(j.mSlideJoint);
    EXPECT_TRUE(j.mVoluntary);
    // At least one, because reading goes on past the cut and further fields may report the same
    // error.
    EXPECT_GE(CountErrors("File - load value"), 1);
}

TEST_F(JointTest, DeletedJointLeavesItsIdSlotEmpty)
{
    JointList list;
    Joint* a = list.Add();
    Joint* b = list.Add();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->mID, 0);
    EXPECT_EQ(b->mID, 1);
    EXPECT_EQ(list.mActiveList.count, 2);
    EXPECT_TRUE(list.Delete(0));
    EXPECT_EQ(list.GetByID(0), nullptr);
    EXPECT_EQ(list.mActiveList.count, 1);
    Joint* c = list.Add();
    // A freed ID is not handed out again: after 0 and 1 the next joint gets 2 although slot 0 is
    // empty. An ID kept elsewhere therefore finds nothing rather than a different joint.
    EXPECT_EQ(c->mID, 2);
    EXPECT_FALSE(list.Delete(5));
}

TEST_F(JointTest, JointStillLinkedIsTakenOutOfItsMOsBeforeItGoes)
{
    MO a, b;
    JointList list;
    Joint* kept = list.Add();
    Joint* j = list.Add();
    Link(*kept, &a, nullptr);
    Link(*j, &a, &b);
    ASSERT_EQ(a.mJoints.count, 2);
    ASSERT_TRUE(list.Delete(1));
    // One error for each MO that still lists the joint, here a and b. From here on j is gone and
    // must not be used.
    EXPECT_EQ(CountErrors("joint being deleted but not fully unlinked"), 2);
    ASSERT_EQ(a.mJoints.count, 1);
    EXPECT_EQ(a.mJoints.data[0], kept);
    EXPECT_EQ(b.mJoints.count, 0);
    // Unlinked properly this time, so the deletion adds no error and the count stays at 2.
    a.RemoveJoint(kept);
    ASSERT_TRUE(list.Delete(0));
    EXPECT_EQ(CountErrors("joint being deleted but not fully unlinked"), 2);
}

TEST_F(JointTest, PinBreaksInSolverAtItsLimit)
{
    MO a;
    Body(a, 1.0f, 1.0f);
    Joint j;
    Link(j, &a, nullptr);
    j.mBreakJointMinForce = 3.0f;
    // Solve works with the arms computed here, so this has to come first.
    j.UpdateArms();
    // Each solve cancels a velocity of 2 along x: impulse sums 2, then 4.
    a.mNewVelocity = {2.0f, 0.0f};
    EXPECT_TRUE(j.Solve());
    EXPECT_FALSE(j.mBrokenInSolver);
    EXPECT_NEAR(a.mNewVelocity.mX, 0.0f, 1e-6f);
    a.mNewVelocity = {2.0f, 0.0f};
    EXPECT_TRUE(j.Solve());
    EXPECT_TRUE(j.mBrokenInSolver);
    // Only the share that brings the sum to 3 was applied; the sum keeps 4.
    EXPECT_NEAR(a.mNewVelocity.mX, 1.0f, 1e-5f);
    // The sum is negative because the impulse acts against the velocity along +x. Of the second
    // impulse of 2 just 1 was applied, which leaves the velocity at 2 - 1 = 1.
    EXPECT_NEAR(j.mConstraint.mX, -4.0f, 1e-5f);
    a.mNewVelocity = {2.0f, 0.0f};
    // Once marked as broken the joint does no more work: Solve returns false and the velocity
    // stays as it was.
    EXPECT_FALSE(j.Solve());
    EXPECT_EQ(a.mNewVelocity.mX, 2.0f);
    EXPECT_TRUE(j.ShouldBreak());

    Assembly assembly;
    j.mAssemblyLinked = &assembly;
    j.mLinks = &test::SharedLinkTables().physics;
    j.mName = "J";
    j.GetBrokenMessage();
    EXPECT_EQ(assembly.mReport, "Joint J was broken: in solver.\n");
    a.RemoveJoint(&j);
}

TEST_F(JointTest, HeldOffAndSoftJointsDoNotBreak)
{
    MO a;
    Body(a, 1.0f, 1.0f);
    Joint j;
    Link(j, &a, nullptr);
    j.mBreakJointMinForce = 1.0f;
    j.UpdateArms();

    // While this time is above zero the limit does not count: an impulse of 5 against a limit of 1
    // is applied in full and no mark is set.
    j.mSolveSoftlyTime = 0.4f;
    a.mNewVelocity = {5.0f, 0.0f};
    EXPECT_TRUE(j.Solve());
    EXPECT_FALSE(j.mBrokenInSolver);
    EXPECT_NEAR(a.mNewVelocity.mX, 0.0f, 1e-6f);
    EXPECT_FALSE(j.ShouldBreak());

    // The soft rate: anchor 1 unit off its world point, at rest.
    MO b;
    Body(b, 1.0f, 1.0f, {1.0f, 0.0f});
    Joint soft;
    Link(soft, &b, nullptr);
    soft.mSolveSoftlyTime = 0.4f;
    soft.SolvePosition(100.0f);
    // The distance of 1 times the rate of 100 times 0.04, halved, gives -2.
    EXPECT_NEAR(b.mNewVelocity.mX, -1.0f * 100.0f * 0.04f * 0.5f, 1e-4f) << "world joints keep half the joint rate";

    MO c, d;
    Body(c, 1.0f, 1.0f, {1.0f, 0.0f});
    Body(d, 1.0f, 1.0f);
    Joint pair;
    Link(pair, &c, &d);
    pair.mSolveSoftlyTime = 0.4f;
    pair.SolvePosition(100.0f);
    // The correction is shared between the two bodies, so the difference of their velocities is
    // compared: 100 x 0.0025 = 0.25 while soft, against 100 x 0.04 = 4 below.
    EXPECT_NEAR(c.mNewVelocity.mX - d.mNewVelocity.mX, -100.0f * 0.0025f, 1e-4f);
    pair.mSolveSoftlyTime = 0.0f;
    // SolvePosition changes the velocities it finds, so the result of the soft call has to be
    // cleared first.
    c.mNewVelocity = d.mNewVelocity = {};
    pair.SolvePosition(100.0f);
    EXPECT_NEAR(c.mNewVelocity.mX - d.mNewVelocity.mX, -100.0f * 0.04f, 1e-4f);

    // DontBreakFor clears every mark while it runs.
    j.mSolveSoftlyTime = 0.0f;
    j.mBrokenInSolver = j.mBreakRequested = j.mBrokenByAngle = true;
    // Two steps of 1/120 s. PreStep counts the time down, so after the first call the joint is
    // still held and after the second it may break.
    j.mDontBreakTime = 1.0f / 60.0f;
    EXPECT_FALSE(j.ShouldBreak());
    EXPECT_FALSE(j.mBrokenInSolver || j.mBreakRequested || j.mBrokenByAngle);
    j.PreStep();
    // Set again because the ShouldBreak call before it cleared the mark.
    j.mBreakRequested = true;
    EXPECT_FALSE(j.ShouldBreak());
    j.PreStep();
    j.mBreakRequested = true;
    EXPECT_TRUE(j.ShouldBreak());
    for (MO* mo : {&a, &b, &c, &d})
        mo->mJoints.count = 0;
}

TEST_F(JointTest, AngularSpringLimitsBreakOnEitherSide)
{
    // B stays at angle 0, so angleA alone sets the bend and its sign picks the side. A limit of 0
    // means that the joint does not break by angle.
    struct Case
    {
        const char* name;
        float angleA;
        float limit;
        bool broken;
    };
    const Case cases[] = {
        {"right inside", 0.45f, 0.5f, false}, {"right beyond", 0.55f, 0.5f, true},
        {"left inside", -0.45f, 0.5f, false}, {"left beyond", -0.55f, 0.5f, true},
        {"no limit", 2.0f, 0.0f, false},      {"no limit left", -2.0f, 0.0f, false},
    };
    for (const Case& c : cases)
    {
        MO a, b;
        Body(a, 1.0f, 1.0f);
        Body(b, 1.0f, 1.0f);
        a.mOrientation = c.angleA;
        Joint j;
        Link(j, &a, &b);
        // With friction and rescaling switched off the spring alone decides the result. The
        // inertia values are filled in by hand, and mInvInertiaSum has to equal 1 + 1 = 2.
        j.mAngularFriction = 0.0f;
        j.mRescalePending = false;
        j.mAngularSpringPower = 10.0f;
        j.mInertiaA = j.mInertiaB = 1.0f;
        j.mInvInertiaA = j.mInvInertiaB = 1.0f;
        j.mInvInertiaSum = 2.0f;
        j.mAngularSpringBreakJointAtAngleLeft = c.limit;
        j.mAngularSpringBreakJointAtAngleRight = c.limit;
        j.ApplyForces();
        EXPECT_EQ(j.mBrokenByAngle, c.broken) << c.name;
        // The spring turns B towards A's angle plus the target.
        EXPECT_EQ(b.mAddedAngularAcceleration > 0.0f, c.angleA > 0.0f) << c.name;
        a.mJoints.count = b.mJoints.count = 0;
    }
}

TEST_F(JointTest, GearRatioTwoKeepsTheAngularMomentum)
{
    MO a, b;
    Body(a, 1.0f, 2.0f);
    Body(b, 1.0f, 3.0f);
    a.mNewAngularVelocity = 1.0f;
    b.mNewAngularVelocity = -4.0f;
    Joint j;
    Link(j, &a, &b);
    j.mGearJoint = true;
    j.mGearRatio = 2.0f;
    j.mInertiaA = 2.0f;
    j.mInertiaB = 3.0f;
    // 2 x 1 + 3 x (-4) = -10. With B at twice the speed of A, 2w + 3 x 2w = -10 gives A -1.25 and
    // B -2.5.
    const float before = 2.0f * a.mNewAngularVelocity + 3.0f * b.mNewAngularVelocity;
    j.SolveGear();
    EXPECT_NEAR(b.mNewAngularVelocity, 2.0f * a.mNewAngularVelocity, 1e-6f);
    EXPECT_NEAR(2.0f * a.mNewAngularVelocity + 3.0f * b.mNewAngularVelocity, before, 1e-5f);
    a.mJoints.count = b.mJoints.count = 0;
}

TEST_F(JointTest, OldRecordsRescaleTheirPowersOnce)
{
    File f;
    WriteOldRecord(f, 5);
    f.Seek(0);
    MO a, b;
    Body(a, 1.0f, 2.0f);
    Body(b, 1.0f, 3.0f);
    Joint j;
    j.Load(f);
    ASSERT_TRUE(j.mRescalePending);
    Link(j, &a, &b);
    j.mInertiaA = 2.0f;
    // Differs from the inertia of 3 given to body b, so the expected factor shows that the joint's
    // own values are used.
    j.mInertiaB = 4.0f;
    j.mInvInertiaA = 0.5f;
    j.mInvInertiaB = 0.25f;
    j.mInvInertiaSum = 0.75f;
    j.ApplyForces();
    // The sum of the inertias, 2 + 4, times the sum of their inverses, 0.5 + 0.25, is 4.5; the
    // motor power goes from 200 to 900 and the spring power from 50 to 225.
    const float c = 6.0f * 0.75f;
    EXPECT_NEAR(j.mMotorPower, 200.0f * c, 1e-3f);
    EXPECT_NEAR(j.mAngularSpringPower, 50.0f * c, 1e-3f);
    // The second call must leave the powers alone; scaling again would give 4050 for the motor.
    j.ApplyForces();
    EXPECT_NEAR(j.mMotorPower, 200.0f * c, 1e-3f);
    a.mJoints.count = b.mJoints.count = 0;
}

TEST_F(JointTest, AuriumComesFromTheJoinedBodiesNearestFirst)
{
    MO a, b, c;
    Joint ab, bc;
    Link(ab, &a, &b);
    Link(bc, &b, &c);
    a.mAurium = 0.0f;
    b.mAurium = 1.0f;
    c.mAurium = 5.0f;
    // A has nothing, B gives its 1, and the missing 2 come from C, which is reached through the
    // joint bc.
    EXPECT_EQ(ab.ConsumeAurium(3.0f), 3.0f);
    EXPECT_EQ(b.mAurium, 0.0f);
    EXPECT_EQ(c.mAurium, 3.0f);
    // Asked for more than there is, the call returns what it found, the last 3 of C.
    EXPECT_EQ(ab.ConsumeAurium(10.0f), 3.0f);
    EXPECT_EQ(c.mAurium, 0.0f);
    for (MO* mo : {&a, &b, &c})
        mo->mJoints.count = 0;
}

TEST_F(JointTest, FadeTakesTheShortWayAndAtLeastOneStep)
{
    Joint j;
    j.mDeltaTime = 1.0f / 120.0f;
    j.mInvDeltaTime = 120.0f;
    j.mAngularSpringAngle = 3.0f;
    j.FadeAngularSpringByPose(-3.0f, 0.0f);
    // Going from 3 to -3 directly would be a turn of -6; the other way round is 2 pi - 6, about
    // 0.283. A time of 0 still takes one step.
    EXPECT_NEAR(j.mFadeDelta, 2.0f * 3.14159265f - 6.0f, 1e-4f);
    EXPECT_EQ(j.mFadeSteps, 1u);
    j.PreStep();
    EXPECT_TRUE(j.mFadeFinishedNow);
    // The angle ends at 3.283, not at the equal angle of -3: it is not wrapped back.
    EXPECT_NEAR(j.mAngularSpringAngle, 3.0f + 0.2831853f, 1e-4f);

    // Times from scripts: no count (not-a-number, negative) is one step, a
    // count past the range the largest.
    const struct
    {
        float time;
        uint32_t steps;
    } times[] = {
        {std::numeric_limits<float>::quiet_NaN(), 1u},
        {-1.0f, 1u},
        {0.004f, 1u},
        {1e30f, std::numeric_limits<uint32_t>::max()},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<uint32_t>::max()},
        {2.5f, 300u},
    };
    for (const auto& t : times)
    {
        // The steps are the time times 120: 0.004 s gives 0.48, raised to 1, and 2.5 s gives 300.
        // Each call starts a new fade, so the same joint serves for all cases.
        j.FadeAngularSpringByPose(1.0f, t.time);
        EXPECT_EQ(j.mFadeSteps, t.steps) << t.time;
        EXPECT_EQ(j.mFadeStep, 0u);
    }
}

}  // namespace
}  // namespace SLV
