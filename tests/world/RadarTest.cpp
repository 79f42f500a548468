// Radars: the fan's cone and sweep, scans through the real world grid, the
// lazy scan, and the radars an assembly keeps by id in the scene's list.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "assembly/Assembly.h"
#include "assembly/AssemblySceneFixture.h"
#include "common/SharedOwners.h"
#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "gameplay/SceneContent.h"
#include "gameplay/SceneServices.h"
#include "physics/AssemblyList.h"
#include "physics/MO.h"
#include "physics/grid/WorldGrid.h"
#include "script/LuaClassMan.h"
#include "script/LuaMan.h"
#include "script/LuaPresetMan.h"
#include "world/PileScene.h"
#include "world/Radar.h"
#include "world/SceneDrawing.h"
#include "world/SceneLists.h"
#include "world/SceneStep.h"
#include "world/TO.h"

namespace SLV {
namespace {

constexpr float Pi = 3.14159265f;
constexpr float TwoPi = 2.0f * Pi;
constexpr float Degree = Pi / 180.0f;

// Direction of a ray, turned into [0, 2 pi) from the cone's start.
float OffsetFromConeStart(const Radar& radar, int32_t ray)
{
    // The ray end is taken relative to the cone point, so only the ray's direction counts and its
    // length does not. The cone starts half an arc before its angle, and subtracting that start
    // makes 0 mean the first edge of the cone.
    const VectorF d = radar.mRayEnds.data[ray] - radar.mConePoint;
    float a = std::atan2(d.mY, d.mX) - (radar.mConeAngle - radar.mHalfArc);
    // atan2 gives an angle from -pi to pi, and fmod keeps the sign of its first argument, so the
    // result can still be negative here.
    a = std::fmod(a, TwoPi);
    // The small tolerance leaves a ray that rounding put just before the start at about 0. A plain
    // test against 0 would turn it into almost 2 pi and fail the comparisons in the tests.
    if (a < -1e-4f)
        a += TwoPi;
    return a;
}

// One scene per program with a real world grid and its Lua
// state; terrain blocks and assemblies are emptied between cases.
class RadarTest : public test::AssemblySceneFixture
{
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }

    static SceneCore& Core() { return test::CoreOf(*sScene); }
    static SceneContent& Content() { return test::OwnerOf<SceneContent>(*sScene); }

    // Square terrain blocks of half size 2 around the centres, in the grid.
    void AddBlocks(const std::vector<VectorF>& centres, const std::vector<bool>& atomizable)
    {
        // The grid is handed raw pointers while mBlocks owns the blocks, so they have to stay in
        // that member for as long as a scan may reach them. A local vector would leave the grid
        // with dangling pointers once this method returns.
        WorldGrid& grid = ListsOf(Core()).mWorldGrid;
        grid.ResetTerrainIndex();
        mBlocks.clear();
        for (size_t i = 0; i < centres.size(); ++i)
        {
            auto to = std::make_unique<TO>();
            const VectorF c = centres[i];
            // Four corners in use with room for five. A centre of (490, 500) gives a block from
            // 488 to 492 in x, so a ray coming from the right stops at x = 492.
            to->mOutline.mPoints.SetSize(4, 5);
            to->mOutline.mPoints.data[0] = c + VectorF(-2.0f, -2.0f);
            to->mOutline.mPoints.data[1] = c + VectorF(2.0f, -2.0f);
            to->mOutline.mPoints.data[2] = c + VectorF(2.0f, 2.0f);
            to->mOutline.mPoints.data[3] = c + VectorF(-2.0f, 2.0f);
            to->mOutlineBounds.mP1 = to->mOutline.mPoints.data[0];
            to->mOutlineBounds.mP2 = to->mOutline.mPoints.data[2];
            to->mAtomizable = atomizable[i];
            grid.AddTerrainObject(to.get());
            grid.AddTerrainObjectToCells(to.get());
            mBlocks.push_back(std::move(to));
        }
        grid.FinishTerrainCells();
        // Entered by hand, not from the scene's list: the update must not rebuild them away.
        grid.mTerrainEntered = true;
    }
    static Radar* NewRadar(VectorF point)
    {
        Radar* radar = ListsOf(Core()).mRadars.AddRadar();
        EXPECT_NE(radar, nullptr);
        // ASSERT macros need a function that returns void, so a failure is only recorded here and
        // the null is passed on. Callers assert on the result before they use it.
        if (radar)
            radar->SetConePoint(point);
        return radar;
    }
    static Assembly* NewAssembly(VectorF centre, bool withMO)
    {
        Assembly* a = Content().LoadAssemblyFromLibrary({.mPosition = centre});
        EXPECT_NE(a, nullptr);
        // The condition groups as (a && withMO), so no box is created when loading the assembly
        // failed. A size of 1 is the full side: the box reaches half a unit to each side of the
        // centre.
        if (MO* mo = a && withMO ? test::AddBox(Core(), centre, 1.0f) : nullptr)
            a->AddMO(mo);
        return a;
    }

    std::vector<std::unique_ptr<TO>> mBlocks;
};

TEST_F(RadarTest, ANewRadarSweepsItsOneRayAroundTheFullCircle)
{
    Radar* radar = NewRadar({500.0f, 500.0f});
    ASSERT_NE(radar, nullptr);
    EXPECT_FLOAT_EQ(radar->mConeArc, TwoPi);
    EXPECT_FLOAT_EQ(radar->mConeRange, 30.0f);
    EXPECT_EQ(radar->mRaysCount, 1);
    EXPECT_FLOAT_EQ(radar->mSweepSpeed, 21.21f);

    // Nothing has called Update yet, so the sweep is still 0 and the only ray lies exactly on the
    // cone's start. It hits nothing and ends at the full range: 500 - 30 = 470.
    radar->Scan();
    ASSERT_EQ(radar->mRayEnds.count, 1);
    // The ray starts at the cone's start: angle 0 - pi.
    EXPECT_NEAR(radar->mRayEnds.data[0].mX, 470.0f, 1e-3f);
    EXPECT_NEAR(radar->mRayEnds.data[0].mY, 500.0f, 1e-3f);
    EXPECT_EQ(radar->mRayColors.data[0], ColorRGBA(255, 255, 255, 255)) << "a miss is white";

    // The sweep grows by speed times time, 21.21 x 0.05 = 1.0605. Update also clears mScanned,
    // without which the next Scan would keep the old ray ends.
    radar->Update(0.05f);
    EXPECT_FALSE(radar->mScanned);
    EXPECT_NEAR(radar->mSweep, 1.0605f, 1e-5f);
    radar->Scan();
    EXPECT_NEAR(OffsetFromConeStart(*radar, 0), 1.0605f, 1e-4f);
    // A sweep past the full circle wraps.
    radar->Update(0.3f);
    // 1.0605 + 0.3 x 21.21 = 7.4235, which is past 2 pi and comes back as about 1.1403.
    EXPECT_NEAR(radar->mSweep, std::fmod(1.0605f + 6.363f, TwoPi), 1e-4f);
}

TEST_F(RadarTest, EightRaysStayFortyFiveDegreesApartWhileTheFanTurns)
{
    Radar* radar = NewRadar({500.0f, 500.0f});
    ASSERT_NE(radar, nullptr);
    radar->SetRaysCount(8);
    for (int step = 0; step < 12; ++step)
    {
        radar->Scan();
        ASSERT_EQ(radar->mRayEnds.count, 8);
        std::vector<bool> seen(8, false);
        for (int32_t i = 0; i < 8; ++i)
        {
            // Each ray sits on the sweep's own grid of 45 degree slots.
            const float slot = (OffsetFromConeStart(*radar, i) - radar->mSweep) / (45.0f * Degree);
            // A ray that has wrapped lies behind the sweep and has a negative slot, and % would
            // keep that sign. Adding 8 first prevents a negative index: slot -3 becomes 5.
            const int k = int(std::lround(slot + 8.0f)) % 8;
            EXPECT_NEAR(std::remainder(slot, 1.0f), 0.0f, 1e-3f) << "step " << step << " ray " << i;
            // Eight rays can mark eight slots only if no two of them share one, so the check below
            // also finds rays that fall together.
            seen[size_t(k)] = true;
        }
        for (int k = 0; k < 8; ++k)
            EXPECT_TRUE(seen[size_t(k)]) << "step " << step << " slot " << k;
        // The time step grows from 0.013 to 0.09, so the sweep stops at uneven places and wraps at
        // different points of the circle.
        radar->Update(0.013f + 0.007f * float(step));
    }
}

TEST_F(RadarTest, RaysPastTheConesEndWrapToItsStart)
{
    Radar* radar = NewRadar({500.0f, 500.0f});
    ASSERT_NE(radar, nullptr);
    // The cone's angle of 1 radian keeps its start away from 0, so an offset measured from the x
    // axis instead of from the cone would fail.
    radar->SetUpCone({500.0f, 500.0f}, 1.0f, 90.0f * Degree, 30.0f);
    radar->SetRaysCount(3);
    // The step is the arc divided by the number of rays, not by one less: 90 / 3 = 30 degrees.
    // With the sweep at 0 the rays stand at 0, 30 and 60, and the end of the cone stays free.
    EXPECT_NEAR(radar->mRayStep, 30.0f * Degree, 1e-6f);
    for (int step = 0; step < 40; ++step)
    {
        radar->Scan();
        for (int32_t i = 0; i < 3; ++i)
        {
            const float offset = OffsetFromConeStart(*radar, i);
            EXPECT_GE(offset, -1e-4f) << "step " << step << " ray " << i;
            EXPECT_LE(offset, 90.0f * Degree + 1e-4f) << "step " << step << " ray " << i;
            // Ray i would stand at sweep + 30 i; past the end it comes back by the arc.
            float expected = radar->mSweep + float(i) * 30.0f * Degree;
            // With the sweep at 40 degrees the rays would stand at 40, 70 and 100, and the last
            // comes back to 10. The tolerance leaves a ray exactly on the end where it is.
            if (expected > 90.0f * Degree + 1e-4f)
                expected -= 90.0f * Degree;
            EXPECT_NEAR(offset, expected, 1e-3f) << "step " << step << " ray " << i;
        }
        radar->Update(0.011f);
    }
}

TEST_F(RadarTest, ConeArcAndRayCountAreClamped)
{
    Radar* radar = NewRadar({500.0f, 500.0f});
    ASSERT_NE(radar, nullptr);
    // This moves the sweep away from 0 first; otherwise the later check that closing the cone
    // resets it would pass without any reset.
    radar->Update(0.1f);
    radar->SetConeArc(10.0f);
    EXPECT_FLOAT_EQ(radar->mConeArc, TwoPi);
    EXPECT_FLOAT_EQ(radar->mHalfArc, Pi);
    radar->SetConeArc(-1.0f);
    EXPECT_EQ(radar->mConeArc, 0.0f);
    EXPECT_EQ(radar->mSweep, 0.0f);
    // The arc is 0 now, and fmod by 0 gives NaN. The exact comparison below would fail on that as
    // well as on any movement.
    radar->Update(0.1f);
    EXPECT_EQ(radar->mSweep, 0.0f) << "a closed cone does not sweep";

    // Counts are held between 0 and 17. The order matters: the last case leaves the radar with no
    // rays, which the scan after the loop relies on.
    const struct
    {
        int32_t asked;
        int32_t rays;
    } cases[] = {{40, 17}, {18, 17}, {17, 17}, {-3, 0}};
    for (const auto& c : cases)
    {
        radar->SetRaysCount(c.asked);
        EXPECT_EQ(radar->mRaysCount, c.rays) << c.asked;
    }
    radar->Scan();
    EXPECT_EQ(radar->mRayEnds.count, 0) << "no rays, nothing cast";
}

TEST_F(RadarTest, ChecksChooseWhichHitsBecomeSignals)
{
    // Left of the radar atomizable terrain, right of it terrain that is not.
    AddBlocks({{490.0f, 500.0f}, {510.0f, 500.0f}}, {true, false});
    Radar* radar = NewRadar({500.0f, 500.0f});
    ASSERT_NE(radar, nullptr);
    radar->SetRaysCount(2);  // rays at pi (left) and 2 pi (right)
    // Checks left out of the braces are off. Only a hit on atomizable terrain can become a signal
    // now, so the left ray gives one and the right ray none.
    radar->SetUpCheck({.mResources = true});
    // There is no call of Scan here: asking for the count casts the rays if this step has not done
    // so yet.
    ASSERT_EQ(radar->GetSignalsCount(), 1);
    // The caller owns the returned signal, hence the unique_ptr. An index past the last signal
    // gives null, as the check of index 1 below shows.
    std::unique_ptr<RadarSignal> signal(radar->GetSignal(0));
    ASSERT_NE(signal, nullptr);
    EXPECT_NEAR(signal->mPoint.mX, 492.0f, 1e-3f);
    // A terrain hit carries the block's index and -1 as its MO id; an MO hit does the reverse.
    // Index 0 is the first block entered.
    EXPECT_EQ(signal->mMOID, -1);
    EXPECT_EQ(signal->mTerrain, 0);
    EXPECT_EQ(signal->mScene, sScene);
    // The colour tells what a ray hit, not whether the hit passed the checks: the right ray is
    // green too, though it gives no signal.
    for (int32_t i = 0; i < 2; ++i)
        EXPECT_EQ(radar->mRayColors.data[i], ColorRGBA(0, 255, 0, 255)) << "terrain hits are green";
    EXPECT_NEAR(radar->mRayEnds.data[1].mX, 508.0f, 1e-3f);
    EXPECT_EQ(radar->GetSignal(1), nullptr);

    // This adds to the resource check, which stays on. The left block now passes both checks but
    // still gives one signal, so the count is 2 and not 3.
    radar->SetCheckTerrain(true);
    EXPECT_EQ(radar->GetSignalsCount(), 2);
    // SetUpCheck replaces the whole set, so the terrain and resource checks are off again although
    // the rays still meet both blocks.
    radar->SetUpCheck({.mAssemblies = true, .mMOs = true});
    EXPECT_EQ(radar->GetSignalsCount(), 0) << "terrain gives nothing to the MO checks";

    radar->SetEnabled(false);
    EXPECT_EQ(radar->GetSignalsCount(), 0);
    EXPECT_EQ(radar->GetSignal(0), nullptr);
}

TEST_F(RadarTest, MOHitsGiveSignalsAndTheOwnersMOsAreTransparent)
{
    // The owner's box is centred on the radar's own point, so both rays start inside it. If it
    // were not skipped, they could not reach the other boxes.
    Assembly* owner = NewAssembly({500.0f, 500.0f}, true);
    Assembly* target = NewAssembly({510.0f, 500.0f}, true);
    MO* loose = test::AddBox(Core(), {490.0f, 500.0f}, 1.0f);
    ASSERT_TRUE(owner && target && loose);
    Radar* radar = owner->AddRadar("eye", {500.0f, 500.0f}, 0.0f, TwoPi, 30.0f);
    ASSERT_NE(radar, nullptr);
    radar->SetRaysCount(2);

    radar->SetUpCheck({.mAssemblies = true});
    // The ray to the left meets the loose box, which belongs to no assembly. It is coloured red
    // like the other but gives no signal until the MO check is on.
    ASSERT_EQ(radar->GetSignalsCount(), 1) << "only the MO of an assembly";
    std::unique_ptr<RadarSignal> signal(radar->GetSignal(0));
    EXPECT_EQ(signal->mMOID, target->mMOs.data[0]->mID);
    EXPECT_EQ(signal->mTerrain, -1);
    EXPECT_NEAR(signal->mPoint.mX, 509.5f, 1e-3f) << "the owner's own box lets the ray out";
    EXPECT_EQ(radar->mRayColors.data[0], ColorRGBA(255, 0, 0, 255));
    EXPECT_EQ(radar->mRayColors.data[1], ColorRGBA(255, 0, 0, 255));

    radar->SetCheckMOs(true);
    EXPECT_EQ(radar->GetSignalsCount(), 2);

    // The wires run from the cone point to each ray end in its colour.
    test::OwnerOf<SceneDrawing>(*sScene).mDebugWireMesh.ResetLines();
    // Two rays give two lines of two vertices each, so 4 in total. The mesh is emptied first to
    // keep earlier lines out of the count.
    owner->DrawWiresAllRadars();
    EXPECT_EQ(test::OwnerOf<SceneDrawing>(*sScene).mDebugWireMesh.mVertices.count, 4);
    EXPECT_EQ(test::OwnerOf<SceneDrawing>(*sScene).mDebugWireMesh.mColors.data[0], ColorRGBA(255, 0, 0, 255));
}

TEST_F(RadarTest, ARadarScansOncePerStepUnlessASettingChanges)
{
    // One ray at the cone's angle - pi: angle 0 looks left, angle pi right.
    Radar* radar = NewRadar({500.0f, 500.0f});
    ASSERT_NE(radar, nullptr);
    radar->SetUpCheck({.mTerrain = true});
    // The first question of the step casts the ray into an empty world, and this result is the one
    // that is kept.
    EXPECT_EQ(radar->GetSignalsCount(), 0);

    // The world changes, but this step's scan is kept.
    AddBlocks({{490.0f, 500.0f}}, {true});
    EXPECT_EQ(radar->GetSignalsCount(), 0);
    radar->SetRaysCount(3);
    EXPECT_EQ(radar->GetSignalsCount(), 0) << "the ray count does not force a scan";

    // The setters write back the value already in place, so a new scan can only come from the call
    // itself and not from a real difference. Lambdas without captures convert to the plain
    // function pointers used here.
    const struct
    {
        const char* name;
        void (*change)(Radar&);
    } changes[] = {
        {"SetConeRange", [](Radar& r) { r.SetConeRange(30.0f); }},
        {"SetConePoint", [](Radar& r) { r.SetConePoint(r.mConePoint); }},
        {"SetConeAngle", [](Radar& r) { r.SetConeAngle(r.mConeAngle); }},
        {"SetConeArc", [](Radar& r) { r.SetConeArc(r.mConeArc); }},
        {"SetUpCheck", [](Radar& r) { r.SetUpCheck({.mTerrain = true}); }},
        {"Update", [](Radar& r) { r.Update(0.0f); }},
    };
    for (const auto& c : changes)
    {
        // Returns to a single ray, as three were set above and one of them could meet the block at
        // either angle.
        radar->SetRaysCount(1);
        // The ray stands at the cone's angle minus pi. With the angle at pi it points right, away
        // from the block at 490.
        radar->SetConeAngle(Pi);  // the ray misses the block
        EXPECT_EQ(radar->GetSignalsCount(), 0) << c.name;
        // Writing the field skips the setter, so the kept scan still describes the ray to the
        // right. After the change under test a new scan reads angle 0, looks left and finds the
        // block.
        radar->mConeAngle = 0.0f;  // behind the radar's back: no new scan
        EXPECT_EQ(radar->GetSignalsCount(), 0) << c.name;
        c.change(*radar);
        EXPECT_EQ(radar->GetSignalsCount(), 1) << c.name;
    }
}

TEST_F(RadarTest, AssembliesKeepTheirRadarsByIdInTheScenesList)
{
    Assembly* a = NewAssembly({500.0f, 500.0f}, false);
    ASSERT_NE(a, nullptr);
    RadarMan& radars = a->mRadarMan;
    Radar* first = a->AddRadar("eye");
    Radar* second = a->AddRadar("eye", 12.0f);
    Radar* third = a->AddRadar("ear");
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(second->mConeRange, 12.0f);
    EXPECT_EQ(first->mOwner, a);
    EXPECT_EQ(radars.GetRadarsCount(), 3);
    EXPECT_EQ(radars.ToString(), "RadarMan, radar count: 3");
    EXPECT_EQ(radars.GetRadar("eye"), second) << "the last of the name";
    EXPECT_EQ(radars.GetRadarByIndex(2), third);
    EXPECT_EQ(radars.GetRadarByIndex(3), nullptr);
    EXPECT_EQ(radars.GetRadar("nose"), nullptr);

    // The id is copied before the deletion because second points to a destroyed radar afterwards.
    // Deleting by name picks the same radar that GetRadar returns, the last one added under it.
    const int32_t secondID = second->mID;
    EXPECT_TRUE(radars.DeleteRadar("eye"));
    EXPECT_EQ(ListsOf(Core()).mRadars.GetByID(secondID), nullptr) << "the later radar went";
    EXPECT_EQ(radars.GetRadar("eye"), first);
    EXPECT_EQ(radars.GetRadarByIndex(1), third) << "later ids move down";
    EXPECT_FALSE(radars.DeleteRadar("nose"));
    EXPECT_FALSE(radars.DeleteRadarByIndex(5));
    EXPECT_FALSE(radars.DeleteRadarByIndex(-1));

    // A radar deleted behind the manager's back leaves a stale id.
    ListsOf(Core()).mRadars.DeleteRadar(first);
    ListsOf(Core()).mRadars.DeleteRadar(nullptr);
    // The manager keeps ids, not pointers, and looks them up in the scene's list. A stale id
    // therefore gives null instead of a dangling pointer, yet it still fills a place until it is
    // deleted by index.
    EXPECT_EQ(radars.GetRadarByIndex(0), nullptr);
    EXPECT_TRUE(radars.DeleteRadarByIndex(0));
    EXPECT_EQ(radars.GetRadarsCount(), 1);

    // Ids are never reused; the assembly takes its radars along when it goes.
    Radar* fourth = a->AddRadar("eye");
    ASSERT_NE(fourth, nullptr);
    // The first three radars took ids 0 to 2, and deleting two of them frees none. The expected 3
    // needs numbering to start at 0 for this case, although the scene is shared.
    EXPECT_EQ(fourth->mID, 3);
    a->ClearLists();
    Content().DeleteAssembly(a);
    EXPECT_EQ(ListsOf(Core()).mRadars.mRadars.count, 0);

    // This assembly was never loaded into a scene, so it has no list to take a radar from. Its
    // empty manager refuses index 0.
    Assembly alone;
    EXPECT_EQ(alone.AddRadar("eye"), nullptr) << "no scene, no radar";
    EXPECT_FALSE(alone.mRadarMan.DeleteRadarByIndex(0));
}

TEST_F(RadarTest, TheSceneUpdatesTheRadarsOfActiveAssembliesOnly)
{
    Assembly* active = NewAssembly({500.0f, 500.0f}, false);
    Assembly* idle = NewAssembly({600.0f, 500.0f}, false);
    ASSERT_TRUE(active && idle);
    Radar* moving = active->AddRadar("eye");
    Radar* still = idle->AddRadar("eye");
    Radar* off = active->AddRadar("off");
    ASSERT_TRUE(moving && still && off);
    off->SetEnabled(false);
    // The active list is filled by hand so that it holds exactly one of the two assemblies,
    // whatever loading them put there.
    ListsOf(Core()).mAssemblies.mActiveList.count = 0;
    ListsOf(Core()).mAssemblies.mActiveList.Add(active);
    test::OwnerOf<SceneServices>(*sScene).UpdateRadars();
    EXPECT_NEAR(moving->mSweep, StepOf(Core()).mDt * 21.21f, 1e-6f);
    EXPECT_EQ(still->mSweep, 0.0f);
    EXPECT_EQ(off->mSweep, 0.0f) << "a disabled radar keeps its sweep";
    // The list holds plain pointers, so it is emptied before the assemblies are cleared away after
    // the case.
    ListsOf(Core()).mAssemblies.mActiveList.count = 0;
}

}  // namespace
}  // namespace SLV
