// The Atomizer on the tools fixture: what its cone and reach take, its
// warm-up, atomizable terrain, occupied assemblies and the last triangle.
#include <gtest/gtest.h>

#include <cmath>

#include "assembly/Assembly.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerActions.h"
#include "gameplay/SceneContent.h"
#include "gameplay/SceneTools.h"
#include "gameplay/ToolsFixture.h"
#include "physics/MO.h"
#include "world/PileScene.h"
#include "world/SceneLists.h"

namespace SLV::test {
namespace {

// The nozzle: the "Tool Atomizer Metals" system on the player's torso.
const VectorF Nozzle{ToolsTest::PlayerX, ToolsTest::GroundY + 0.8f};

TEST_F(ToolsTest, OnlyWhatLiesInTheConeAndWithinSevenUnitsIsAtomized)
{
    struct Case
    {
        const char* what;
        float angle;  // from the aim, radians
        float distance;
        bool taken;
    };
    const Case cases[] = {
        {"straight ahead", 0.0f, 3.0f, true},
        {"just inside the cone", 0.22f, 3.0f, true},
        {"outside the cone", 0.4f, 3.0f, false},
        {"beyond the reach", 0.0f, 7.6f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const VectorF at = Nozzle + VectorF(std::cos(c.angle), std::sin(c.angle)) * c.distance;
        MO* box = Box(at, 0.3f);
        const float mass = box->mMass;
        const float scan = mPlayer->mScanBeam;
        mBody->mAtomizerPower = 0.1f;
        Shoot(Nozzle + VectorF(3.0f, 0.0f));
        EXPECT_EQ(box->mMass < mass, c.taken);
        // A miss fires the scan beam instead and starts the power over.
        EXPECT_EQ(mPlayer->mScanBeam > scan, !c.taken);
        if (!c.taken)
        {
            EXPECT_EQ(mBody->mAtomizerPower, 0.1f);
        }
        mContent->DeleteMO(box);
    }
}

TEST_F(ToolsTest, AnMOOfOnePointNeverComesWithinReach)
{
    MO* dot = mContent->AddMO(false);
    ASSERT_NE(dot, nullptr);
    dot->mOutline.SetSize(1, 2);
    dot->mOutline.data[0] = Nozzle + VectorF(1.0f, 0.0f);
    dot->mPosition = dot->mOutline.data[0];
    dot->mMass = 1.0f;
    const float scan = mPlayer->mScanBeam;
    Shoot(Nozzle + VectorF(1.0f, 0.0f));
    EXPECT_EQ(dot->mMass, 1.0f);
    EXPECT_FALSE(dot->mWannaChangeToShard);
    EXPECT_GT(mPlayer->mScanBeam, scan);
    mContent->DeleteMO(dot);
}

TEST_F(ToolsTest, TheFirstFortyHundredthsOfASecondTakeNothingButBlink)
{
    MO* box = Box({PlayerX + 2.0f, GroundY + 0.2f}, 0.4f);
    const float mass = box->mMass;
    mPlayer->mResMetals = mPlayer->mResMaxMetals;
    Aim(box->mPosition);
    Press(Action::Tool1);
    Steps(80);  // 0.38 s
    EXPECT_EQ(box->mMass, mass);
    EXPECT_GT(mPlayer->mBlinkChangeOfMetals, 0.0f);
    EXPECT_GT(mPlayer->mBlinkFullOfMetals, 0.0f);
    mPlayer->mResMetals = 0.0f;
    Steps(20);
    EXPECT_LT(box->mMass, mass);
    EXPECT_GT(mPlayer->mResMetals, 0.0f);
    Release(Action::Tool1);
    Steps(1);
}

TEST_F(ToolsTest, TerrainGivesAQuarterOfItsCompositionPerShotAndStaysWhole)
{
    // The ground is half metals, half carbon.
    Aim({PlayerX + 1.5f, GroundY - 1.0f});
    const VectorF corner = mGround.mOutline.mPoints.data[2];
    Press(Action::Tool1);
    while (mBody->mAtomizerWarmup < 0.4f)
        Steps(1);
    const float metals = mPlayer->mResMetals, carbon = mPlayer->mResCarbon;
    Steps(210);  // one second: 60 shots
    EXPECT_NEAR(mPlayer->mResMetals - metals, 60 * 0.25f * 0.5f, 0.25f * 0.5f + 1e-3f);
    EXPECT_NEAR(mPlayer->mResCarbon - carbon, 60 * 0.25f * 0.5f, 0.25f * 0.5f + 1e-3f);
    EXPECT_EQ(mGround.mOutline.mPoints.data[2], corner);
    EXPECT_TRUE(ListsOf(mCore)->mWorldGrid.IsPointInsideTerrain({PlayerX + 1.5f, GroundY - 0.01f}));

    // Full stocks of what the ground holds: nothing more, only the full blinks.
    mPlayer->mResMetals = mPlayer->mResMaxMetals;
    mPlayer->mResCarbon = mPlayer->mResMaxCarbon;
    mPlayer->mBlinkFullOfMetals = mPlayer->mBlinkFullOfCarbon = 0.0f;
    const float water = mPlayer->mResWater;
    Steps(21);
    EXPECT_EQ(mPlayer->mResMetals, mPlayer->mResMaxMetals);
    EXPECT_EQ(mPlayer->mResCarbon, mPlayer->mResMaxCarbon);
    EXPECT_EQ(mPlayer->mResWater, water);
    EXPECT_GT(mPlayer->mBlinkFullOfMetals, 0.0f);
    EXPECT_GT(mPlayer->mBlinkFullOfCarbon, 0.0f);
    Release(Action::Tool1);
    Steps(1);
}

TEST_F(ToolsTest, ALivingRobotIsNotAtomizedUntilItDies)
{
    Assembly* robot = mContent->LoadAssemblyFromLibrary({});
    ASSERT_NE(robot, nullptr);
    robot->mBlueprint.mTags.Add("Robot");
    MO* part = Box(Nozzle + VectorF(2.0f, 0.0f), 0.3f, robot);
    const float mass = part->mMass;
    Shoot(part->mPosition);
    EXPECT_EQ(part->mMass, mass);
    robot->mDead = true;
    Shoot(part->mPosition);
    EXPECT_LT(part->mMass, mass);
}

TEST_F(ToolsTest, TwoUnitsOfAOneTriangleMOOfMassOneTakeOneAndLeaveAShard)
{
    MO* mo = mContent->AddMO(false);
    ASSERT_NE(mo, nullptr);
    BasicArray<VectorF> outline;
    outline.SetSize(3, 4);
    outline.data[0] = {-0.2f, -0.2f};
    outline.data[1] = {0.2f, -0.2f};
    outline.data[2] = {0.0f, 0.2f};
    uint8_t error = 0;
    ASSERT_TRUE(mo->mShape.Create(outline, 0.3f, error, true));
    ASSERT_EQ(mo->mShape.mTriangles.count, 1);
    mo->ResetOutlineBuffers(outline);
    mo->mLocalOutline.SetSizeAligned(3, 4);
    for (int i = 0; i < 4; ++i)
        mo->mLocalOutline.data[i] = mo->mOutline.data[i];
    mo->mArea = mo->mOriginalArea = mo->mShape.ComputeOutlineArea();
    mo->UpdateMass();
    mo->UpdateInertia();
    mo->SetPositionAndOrientation(Nozzle + VectorF(1.0f, 0.0f), 0.0f, true);
    mo->SetToolMass(1.0f);
    mBody->mAtomizerWarmup = 1.0f;
    const float metals = mPlayer->mResMetals;
    EXPECT_FLOAT_EQ(mTools->Atomize(mo, 0, mBody, 2.0f), 1.0f);
    EXPECT_TRUE(mo->mWannaChangeToShard);
    EXPECT_FLOAT_EQ(mPlayer->mResMetals - metals, 1.0f);
    mContent->DeleteMO(mo);
}

// A long thin strip faces the nozzle with the middle of a long side: no
// triangle comes off there without cutting the strip in two.
TEST_F(ToolsTest, WhereNoTriangleComesOffTheMOCracksAndTheShotGoesOnInTheLargerPiece)
{
    MO* strip = mContent->AddMO(false);
    ASSERT_NE(strip, nullptr);
    BasicArray<VectorF> outline;
    outline.SetSize(0, 16);
    for (int i = 6; i >= 0; --i)
        outline.Add({-0.1f, -0.75f + 0.25f * float(i)});
    for (int i = 0; i <= 6; ++i)
        outline.Add({0.1f, -0.75f + 0.25f * float(i)});
    uint8_t error = 0;
    // Tessellated coarsely: no inner points, every triangle spans the strip.
    ASSERT_TRUE(strip->mShape.Create(outline, 10.0f, error, true));
    strip->mShape.ComputeHull(strip->mHullWidth, strip->mHullRadius);
    strip->mShape.ComputeHullPoints();
    strip->ResetOutlineBuffers(outline);
    strip->mLocalOutline.SetSizeAligned(outline.count, outline.count + 1);
    for (int i = 0; i <= outline.count; ++i)
        strip->mLocalOutline.data[i] = strip->mOutline.data[i];
    strip->mArea = strip->mOriginalArea = strip->mShape.ComputeOutlineArea();
    strip->mThickness = 0.3f;  // light enough that one shot takes a triangle
    strip->UpdateMass();
    strip->UpdateInertia();
    strip->SetPositionAndOrientation(Nozzle + VectorF(2.1f, 0.0f), 0.0f, true);
    // The facing side's middle point: nothing removable, a neighbour reported.
    int32_t neighbour = -1;
    ASSERT_LT(strip->mShape.FindBoundaryTriangleAtPoint(3, &neighbour), 0);
    ASSERT_GE(neighbour, 0);
    const float mass = strip->mMass;
    const int32_t mos = ListsOf(mCore)->mMOs.count;

    mBody->mAtomizerPower = 1.0f;
    Shoot(Nozzle + VectorF(2.0f, 0.0f));
    EXPECT_EQ(ListsOf(mCore)->mMOs.count, mos + 1) << "the strip is cut in two";
    float left = 0.0f;
    int32_t pieces = 0;
    for (int32_t i = 0; i < ListsOf(mCore)->mMOs.count; ++i)
        if (MO* mo = ListsOf(mCore)->mMOs.data[i]; mo->mAssemblyLinked != mBody)
        {
            left += mo->mMass;
            ++pieces;
        }
    EXPECT_EQ(pieces, 2);
    // The shot went on: a triangle came off, and no mass was made on the way.
    const float taken = mPlayer->mResMetals;
    EXPECT_GT(taken, 0.0f);
    EXPECT_NEAR(left + taken, mass, 1e-3f * mass);
}

}  // namespace
}  // namespace SLV::test
