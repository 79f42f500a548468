// Outline tracking and the contact stages: contact targets, sliding, the
// drift correction, penetration regions, the placement test, and a settled
// box that steps without allocating.
#include <cmath>

#include "assembly/Assembly.h"
#include "MOStepFixture.h"

namespace SLV {
namespace {

using test::MOStepTest;
using test::TerrainBlock;

float Length(VectorF v)
{
    return std::sqrt(v.mX * v.mX + v.mY * v.mY);
}

// Moves the box's predicted pose by motion and runs prediction, point
// contacts and targets.
void PredictContacts(MO& box, VectorF motion)
{
    box.mNewPosition = box.mPosition + motion;
    box.mNewOrientation = box.mOrientation;
    box.UpdatePredictedOutline();
    box.ComputePointContacts();
    box.NoteHitMOs();
    box.ComputeContactTargets();
}

TEST_F(MOStepTest, StoppedPointsStayInFrontOfTheLineOrSlideAlongIt)
{
    const VectorF motion{0.2f, -0.06f};
    for (float slippery : {0.0f, 1.0f})
    {
        MO& box = Box({20.0f, Ground + 0.26f});
        box.mSlippery = slippery;
        PredictContacts(box, motion);
        ASSERT_GT(box.mPointContacts.count, 0) << slippery;
        for (int k = 0; k < box.mPointContacts.count; ++k)
        {
            const MOContact& c = box.mPointContacts.data[k];
            ASSERT_NE(c.mTerrainLine, nullptr);
            EXPECT_NEAR(c.mHitPoint.mY, Ground, 1e-4f);
            EXPECT_EQ(c.mNormal, VectorF(0.0f, 1.0f));
            EXPECT_FLOAT_EQ(c.mRestitutionTerm, -(box.mRestitutionWithTerrain + 1.0f));
            EXPECT_EQ(c.mNoSlide, slippery == 0.0f);
            const VectorF gap = c.mHitPoint - c.mTarget;
            if (slippery == 0.0f)
            {
                // Backed off along the motion by the gap.
                EXPECT_NEAR(Length(gap), 0.0003125f, 1e-6f);
                EXPECT_NEAR(gap.mX * motion.mY - gap.mY * motion.mX, 0.0f, 1e-7f);
                EXPECT_GT(gap.mX * motion.mX + gap.mY * motion.mY, 0.0f);
            }
            else
            {
                // The whole tangential part of the motion, in front of the line.
                EXPECT_NEAR(c.mTarget.mX, box.mPredictedOutline.data[c.mIndex].mX, 1e-4f);
                EXPECT_GT(c.mTarget.mY, Ground);
                EXPECT_LT(c.mTarget.mY, Ground + 0.001f);
            }
        }
        // The commit puts the stopped points on their targets.
        box.CommitOutline();
        for (int k = 0; k < box.mPointContacts.count; ++k)
            EXPECT_EQ(box.mOutline.data[box.mPointContacts.data[k].mIndex], box.mPointContacts.data[k].mTarget);
        box.Hide();
    }
}

TEST_F(MOStepTest, ASlideIntoACornerStopsAfterThreeRounds)
{
    TerrainBlock wall({20.3f, Ground}, {21.0f, Ground + 2.0f});
    ASSERT_GE(mGrid->AddTerrainObject(&wall.object), 0);
    MO& box = Box({20.0f, Ground + 0.26f});
    box.mSlippery = 1.0f;
    PredictContacts(box, {0.2f, -0.05f});
    int cornered = 0;
    for (int k = 0; k < box.mPointContacts.count; ++k)
    {
        const MOContact& c = box.mPointContacts.data[k];
        EXPECT_LT(c.mTarget.mX, 20.3f);
        EXPECT_GT(c.mTarget.mY, Ground);
        // The bottom corner is blocked by the ground, the wall and the
        // ground again and keeps the last backed-off point, in the corner.
        if (std::fabs(c.mTarget.mX - 20.3f) < 0.002f && std::fabs(c.mTarget.mY - Ground) < 0.002f)
            ++cornered;
    }
    // The simplified outline cuts the corner into two points close together.
    EXPECT_GE(cornered, 1);
    EXPECT_LE(cornered, 2);
}

TEST_F(MOStepTest, AnMOThatIgnoresTerrainStillMeetsOtherMOs)
{
    MO& below = Box({30.0f, 20.0f});
    MO& box = Box({30.0f, 20.51f});
    box.mDontBounceOffTerrain = true;
    PredictContacts(box, {0.0f, -0.05f});
    ASSERT_GT(box.mPointContacts.count, 0);
    for (int k = 0; k < box.mPointContacts.count; ++k)
    {
        const MOContact& c = box.mPointContacts.data[k];
        EXPECT_EQ(c.mTerrainLine, nullptr);
        ASSERT_NE(c.mMOLine, nullptr);
        EXPECT_EQ(c.mMOLine->mMO, &below);
        EXPECT_FLOAT_EQ(c.mInvMassSum, box.mInvMass + below.mInvMass);
        // An MO contact lets the point move freely.
        EXPECT_EQ(c.mTarget, box.mOutline.data[c.mIndex] + box.mPointDisplacements.data[c.mIndex]);
    }
    ASSERT_EQ(below.mHitByMOs.count, 1);
    EXPECT_EQ(below.mHitByMOs.data[0], box.mID);

    // Over the terrain it passes through.
    MO& ghost = Box({20.0f, Ground + 0.26f});
    ghost.mDontBounceOffTerrain = true;
    PredictContacts(ghost, {0.0f, -0.05f});
    EXPECT_EQ(ghost.mPointContacts.count, 0);
}

TEST_F(MOStepTest, ADriftOfOneUnitSnapsAndASmallerOneIsCorrected)
{
    MO& box = Box({20.0f, 20.0f});
    const VectorF rigid = box.mOutline.data[1];
    for (float offset : {1.0f, 0.99f})
    {
        box.mOutline.data[1] = rigid + VectorF(offset, 0.0f);
        box.mNewPosition = box.mPosition;
        box.mNewOrientation = box.mOrientation;
        box.UpdatePredictedOutline();
        if (offset == 1.0f)
        {
            EXPECT_EQ(box.mOutline.data[1], rigid);
            EXPECT_EQ(box.mPointDisplacements.data[1], VectorF());
        }
        else
        {
            EXPECT_EQ(box.mOutline.data[1], rigid + VectorF(offset, 0.0f));
            EXPECT_NEAR(box.mPointDisplacements.data[1].mX, -offset, 1e-5f);
        }
        EXPECT_NEAR(box.mPredictedOutline.data[1].mX, rigid.mX, 1e-5f);
    }
}

TEST_F(MOStepTest, AfterAMirrorTheOutlineReturnsAtFivePercentPerStepFor0_3s)
{
    MO& box = Box({20.0f, 20.0f});
    const VectorF rigid = box.mOutline.data[2];
    box.mOutline.data[2] = rigid + VectorF(0.5f, 0.0f);
    box.mCorrectionTime = 0.3f;  // what a mirror sets
    int slowSteps = 0;
    for (int step = 0; step < 60; ++step)
    {
        const float before = box.mOutline.data[2].mX - rigid.mX;
        const bool slow = box.mCorrectionTime > 0.0f;
        box.mNewPosition = box.mPosition;
        box.mNewOrientation = box.mOrientation;
        box.UpdatePredictedOutline();
        box.mPointContacts.SetSize(0, box.mPointContacts.capacity);
        box.CommitOutline();
        const float after = box.mOutline.data[2].mX - rigid.mX;
        if (slow)
        {
            ++slowSteps;
            EXPECT_NEAR(after, before * 0.95f, 1e-5f) << step;
        }
        else
        {
            EXPECT_NEAR(after, 0.0f, 1e-5f) << step;
            break;
        }
    }
    EXPECT_EQ(slowSteps, 36);
}

TEST_F(MOStepTest, PenetrationRegionsSpanningTwoThirdsOfAnOutlineAreNotBuilt)
{
    MO& a = Box({40.0f, 20.0f});
    MO& b = Box({40.45f, 20.45f});  // a corner of a lies inside b
    const int n = a.mOutline.count;
    a.ComputeLineContacts();
    ASSERT_EQ(a.mLineContacts.count, 2);
    ASSERT_TRUE(mGrid->PairLineCrossings(a.mLineContacts, a.mPointGridRecords, a.mIntList));
    a.BuildPenetrationRegions();
    ASSERT_EQ(a.mPenetrationRegions.count, 1);
    const PenetrationRegion& r = a.mPenetrationRegions.data[0];
    EXPECT_EQ(r.mOtherMO, &b);
    EXPECT_EQ((r.mExitEdge - r.mEntryEdge + n) % n, 1);
    EXPECT_GT(r.mDepth, 0.0f);
    EXPECT_EQ(r.mDepthSum, r.mDepth);

    // b's matching region adds its depth.
    b.ComputeLineContacts();
    ASSERT_TRUE(mGrid->PairLineCrossings(b.mLineContacts, b.mPointGridRecords, b.mIntList));
    b.BuildPenetrationRegions();
    ASSERT_EQ(b.mPenetrationRegions.count, 1);
    a.SumPairedPenetrationDepths();
    EXPECT_FLOAT_EQ(a.mPenetrationRegions.data[0].mDepthSum, r.mDepth + b.mPenetrationRegions.data[0].mDepth);

    // The same crossings read the other way round would take in every other
    // point of a: more than two thirds of its outline, so no region.
    for (int k = 0; k < 2; ++k)
        a.mLineContacts.data[k].mEntering = !a.mLineContacts.data[k].mEntering;
    a.BuildPenetrationRegions();
    EXPECT_EQ(a.mPenetrationRegions.count, 0);
}

TEST_F(MOStepTest, ABoxAcrossTerrainOverlapsItAndOneBesideItDoesNot)
{
    struct Case
    {
        VectorF position;
        bool overlaps;
    } cases[] = {
        {{20.0f, Ground}, true},
        {{20.0f, Ground + 0.3f}, false},
        {{61.0f, 7.0f}, false},
        {{59.9f, 7.0f}, true},
    };
    for (const Case& c : cases)
    {
        MO& box = Box(c.position);
        EXPECT_EQ(box.OverlapsTerrain(), c.overlaps) << c.position.mX << ", " << c.position.mY;
        box.Hide();
    }
    MO loose;
    EXPECT_FALSE(loose.OverlapsTerrain());
}

TEST_F(MOStepTest, SegmentsHitTheMOsOfEveryAssemblyButTheOneAsking)
{
    MO& loose = Box({30.0f, 30.0f});
    MO& robot = Box({35.0f, 30.0f});
    Assembly self, robots;
    robot.mAssemblyLinked = &robots;
    const VectorF left{29.0f, 30.0f}, middle{32.5f, 30.0f}, right{36.0f, 30.0f};
    struct Case
    {
        VectorF a, b;
        const Assembly* asking;
        bool hits;
    } cases[] = {
        {left, middle, &self, true},      // an MO of no assembly
        {left, middle, nullptr, false},   // asked without an assembly, MOs without one pass
        {middle, right, &self, true},     // an MO of another assembly
        {middle, right, &robots, false},  // its own assembly passes
        {middle, {1024.5f, 30.0f}, &self, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mGrid->SegmentHitsOtherMO(c.a, c.b, c.asking), c.hits) << c.a.mX << " " << c.b.mX;
    EXPECT_FALSE(loose.mHidden);
    robot.mAssemblyLinked = nullptr;
}

TEST_F(MOStepTest, ASettledBoxStepsWithoutAllocating)
{
    MO& box = Box({20.0f, Ground + 0.3f});
    for (int step = 0; step < 300; ++step)
        Step({&box});
    ASSERT_GT(box.mPointContacts.count, 0);
    for (int slot : {183, 184, 185})
        gSLVLogger->items[slot].Int() = 0;
    for (int step = 0; step < 1000; ++step)
        Step({&box});
    EXPECT_EQ(gSLVLogger->items[183].Int() + gSLVLogger->items[184].Int() + gSLVLogger->items[185].Int(), 0);
    EXPECT_GT(box.mPointContacts.count, 0);
}

}  // namespace
}  // namespace SLV
