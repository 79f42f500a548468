/*
 * Drives a shared scene through its set-up, reset, pause switch, terrain rebuilds, heat and zone
 * fields, radial gravity and particle system bookkeeping, and checks the state left behind. Tests
 * fetch the scene with test::SharedCore() and its parts with test::Shared<>(), then write members
 * directly to arrange a situation, call one operation and read members back. Since the parts are
 * shared, several tests undo their own changes at the end, RemoveBlocks() being the common way to
 * empty the terrain. Outside edit mode, field changes take effect at once; in edit mode they start
 * a timer and wait for a separate "IfDue" call, so the order of timer steps and recompute calls
 * matters.
 */
#include "gameplay/SceneUpdate.h"
#include "world/SceneCameras.h"
#include "world/SceneFields.h"
#include "world/SceneIdentity.h"
#include "world/SceneDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "assembly/Assembly.h"
#include "common/SharedOwners.h"
#include "foundation/SLVLogger.h"
#include "foundation/settings/UserConfig.h"
#include "gameplay/SceneContent.h"
#include "particles/PS.h"
#include "particles/PSList.h"
#include "physics/grid/WorldGrid.h"
#include "script/LuaMan.h"
#include "world/LayerList.h"
#include "world/RayGridTable.h"
#include "world/SceneEditMode.h"
#include "world/SceneGameLinks.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"
#include "world/SceneSetUp.h"
#include "world/SceneStatusLine.h"
#include "world/SceneStep.h"
#include "world/SceneTerrain.h"
#include "world/TO.h"

using namespace SLV;

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// Records the loading texts a scene's set-up shows for the game.
struct LoadingTexts
{
    explicit LoadingTexts(SceneSetUp& setUp) : mSetUp(setUp)
    {
        // The list outlives each recorder, so texts left by an earlier one are dropped before the
        // new recorder listens.
        texts().clear();
        // The lambda captures nothing and ignores its first argument, so it has no recorder object
        // to write to; that is why the texts go to a static list.
        mLinks.setLoadingStageText = [](void*, const std::string& text) { texts().push_back(text); };
        // The set-up keeps a pointer into this object, so the recorder must stay where it is and
        // live for as long as texts are to be caught.
        mSetUp.mGameLinks = &mLinks;
    }
    // Without this the set-up would keep pointing at mLinks after it is gone. The pointer becomes
    // null, not whatever it was before, so a recorder is meant for a set-up without links of its
    // own.
    ~LoadingTexts() { mSetUp.mGameLinks = nullptr; }
    SceneSetUp& mSetUp;
    SceneGameLinks mLinks;
    static std::vector<std::string>& texts()
    {
        static std::vector<std::string> list;
        return list;
    }
};

// A square terrain object of the scene, in the main layer.
TO* AddBlock(SceneTerrain& terrain, const RectF& r)
{
    // A null result is passed on, so callers assert on the returned pointer before they use it.
    TO* to = terrain.AddTO();
    if (!to)
        return nullptr;
    to->mOutline.mPoints.SetSize(4, 4);
    // The corners follow the edge round: {100, 100, 120, 120} gives (100, 100), (120, 100), (120,
    // 120), (100, 120). Swapping two of them would make the outline cross itself.
    to->mOutline.mPoints.data[0] = r.mP1;
    to->mOutline.mPoints.data[1] = {r.mP2.mX, r.mP1.mY};
    to->mOutline.mPoints.data[2] = r.mP2;
    to->mOutline.mPoints.data[3] = {r.mP1.mX, r.mP2.mY};
    // The points are written straight into the array, so the bounds are set by hand to match them.
    to->mOutlineBounds = r;
    return to;
}

// Takes every terrain object out and brings the fields back to an empty world.
void RemoveBlocks()
{
    SceneTerrain& terrain = test::Shared<SceneTerrain>();
    SceneFields& fields = test::Shared<SceneFields>();
    // Taking the last object each time keeps the index valid down to the final one, and the loop
    // ends because each deletion lowers the count.
    while (terrain.mTOs.count > 0)
        terrain.DeleteTO(terrain.mTOs.count - 1);
    // The zone list is made from the terrain objects and the zones grid from that list, so the
    // list has to be emptied first; otherwise the grid would be computed from indices of objects
    // already deleted.
    fields.RebuildZoneList();
    fields.ComputeZonesGrid();
    fields.ComputeHeatingField();
    test::Shared<SceneSetUp>().RebuildWorldGridTerrain();
}

}  // namespace

TEST(SceneTest, LimitsRoundUpToPowersOfTwo)
{
    struct Case
    {
        int32_t requested, log2;
    };
    // The result is the exponent of the smallest power of two that holds the request: 1000 and
    // 1024 both fit 2^10 = 1024, 1025 needs 2^11 = 2048, and 3 needs 2^2 = 4. Zero gives exponent
    // 0, the same as 1.
    for (const Case& c : {Case{1000, 10}, Case{1024, 10}, Case{1025, 11}, Case{1, 0}, Case{0, 0}, Case{3, 2}})
        EXPECT_EQ(LimitLog2(c.requested), c.log2) << c.requested;
}

TEST(SceneTest, SetUpBuildsTheGridAndTheRayTables)
{
    SceneCore& scene = test::SharedCore();
    SceneDrawing& drawing = test::Shared<SceneDrawing>();
    EXPECT_TRUE(RuntimeOf(scene).mLuaMan->IsOpen());
    EXPECT_TRUE(ListsOf(scene).mWorldGrid.mInitialised);
    // An assertion rather than an expectation, because the next lines read through both pointers.
    ASSERT_TRUE(drawing.mRayTable256 && drawing.mRayTable1024);
    EXPECT_EQ(drawing.mRayTable256->mCount, 256);
    EXPECT_EQ(drawing.mRayTable1024->mCount, 1024);
    // Every scene shares the program's tables.
    EXPECT_EQ(drawing.mRayTable1024, &SharedRayGridTable(1024, drawing.mRayCellSize));
    // The blueprint editor's assembly and the library's drop assembly: two, empty, off-world.
    ASSERT_TRUE(EditModeOf(scene).mEditAssembly && EditModeOf(scene).mDropAssembly);
    EXPECT_NE(EditModeOf(scene).mEditAssembly, EditModeOf(scene).mDropAssembly);
    EXPECT_EQ(EditModeOf(scene).mEditAssembly->mMOs.count, 0);
    EXPECT_EQ(ListsOf(scene).mAssemblies.count, 0) << "neither is in the world";
}

TEST(SceneTest, ResetRunsItsStagesAndStartsTheFade)
{
    SceneCore& scene = test::SharedCore();
    SceneFields& fields = test::Shared<SceneFields>();
    SceneSetUp& setUp = test::Shared<SceneSetUp>();
    SceneDrawing& drawing = test::Shared<SceneDrawing>();
    SceneCameras& cameras = test::Shared<SceneCameras>();
    // Frame, time, random state, gravity centre and one overlap pair are all moved off their
    // starting values first, so that the checks after the reset can tell a restored value from one
    // that was never touched.
    StepOf(scene).mFrame = 77;
    StepOf(scene).mTime = 3.0f;
    StepOf(scene).mRandom.GetRandom();
    // The cameras are expected at this very point later on, which shows that the reset centres
    // them on the gravity centre and leaves that centre alone.
    fields.mGravityCenter = VectorF(300.0f, 200.0f);
    ListsOf(scene).mMOPairs.SetOverlap(0, 5, true);
    // Must be built before Reset() and stay alive through it, as the texts are reported while the
    // stages run.
    LoadingTexts loading(setUp);
    setUp.Reset();

    // The first assembly pass has no number and the following ones count from 2 to 9, so nine
    // passes are announced. With the two stages before and the closing text, twelve texts are
    // expected in exactly this order.
    std::vector<std::string> expected = {"Scene Reset - Clean Up", "Scene Reset - Compute Layers",
                                         "Scene Reset - Create Assemblies"};
    for (int pass = 2; pass <= 9; ++pass)
        expected.push_back("Scene Reset - Create Assemblies " + std::to_string(pass));
    expected.push_back("Scene Reset - Create Assemblies Done");
    EXPECT_EQ(LoadingTexts::texts(), expected);

    EXPECT_EQ(StepOf(scene).mFrame, 0);
    EXPECT_EQ(StepOf(scene).mTime, 0.0f);
    EXPECT_EQ(StepOf(scene).mRandom.GetSeed(), 1);
    EXPECT_EQ(StepOf(scene).mRandom.GetState(), 1);
    EXPECT_FALSE(ListsOf(scene).mMOPairs.Overlaps(0, 5));
    EXPECT_TRUE(RuntimeOf(scene).mLuaMan->IsOpen());
    // Both cameras go to the gravity centre but with different zooms, 1.28 for mCamera and 0.8 for
    // mGameCamera. The game camera's targets equal its current zoom and the centre, so it has
    // nowhere to glide to after a reset.
    EXPECT_EQ(cameras.mCamera.mPosition, VectorF(300.0f, 200.0f));
    EXPECT_EQ(cameras.mCamera.mZoom, 1.28f);
    EXPECT_EQ(cameras.mGameCamera.mPositionTarget, VectorF(300.0f, 200.0f));
    EXPECT_EQ(cameras.mGameCamera.mZoom, 0.8f);
    EXPECT_EQ(cameras.mGameCamera.mZoomTarget, 0.8f);
    // The fade runs from opaque black to fully transparent within half a second; the timer stands
    // at zero and is not paused, so the next steps carry it on.
    EXPECT_EQ(drawing.mFullScrFadeColor, ColorRGBA(0, 0, 0, 255));
    EXPECT_EQ(drawing.mFullScrFadeEndColor, ColorRGBA(0, 0, 0, 0));
    EXPECT_EQ(drawing.mFullScrFadeTimer.mTimeLimit, 0.5f);
    EXPECT_EQ(drawing.mFullScrFadeTimer.mTime, 0.0f);
    EXPECT_FALSE(drawing.mFullScrFadeTimer.mPaused);
}

TEST(SceneTest, PauseSwitch)
{
    SceneCore& scene = test::SharedCore();
    SceneSetUp& setUp = test::Shared<SceneSetUp>();
    // With the menu flag set the switch is ignored, so the flag has to be cleared again before the
    // cases below can pause anything.
    StepOf(scene).mIsMenuScene = true;
    setUp.PausePlaySwitch();
    EXPECT_FALSE(StepOf(scene).mPaused) << "the menu scene never pauses";
    StepOf(scene).mIsMenuScene = false;

    struct Case
    {
        bool editMode;
        int32_t editWhat;
        bool stepOnce;
    };
    // Leaving the pause raises mStepOnce outside edit mode even with mEditWhat at 8, and in edit
    // mode with 1, but not for edit mode together with 8. The two values count only in
    // combination.
    for (const Case& c : {Case{false, 8, true}, Case{true, 1, true}, Case{true, 8, false}})
    {
        EditModeOf(scene).mEditMode = c.editMode;
        EditModeOf(scene).mEditWhat = c.editWhat;
        // Cleared in each round, since a value left by the round before would hide that the third
        // case does not set it.
        StepOf(scene).mStepOnce = false;
        setUp.PausePlaySwitch();
        EXPECT_TRUE(StepOf(scene).mPaused);
        setUp.PausePlaySwitch();
        EXPECT_FALSE(StepOf(scene).mPaused);
        EXPECT_EQ(StepOf(scene).mStepOnce, c.stepOnce) << c.editMode << " " << c.editWhat;
        EXPECT_EQ(StepOf(scene).mResumeFrames, 3);
    }
    // The last round ended by resuming, so this is the file name given while the scene is not
    // paused.
    EXPECT_STREQ(setUp.GetPausedIcoFN(), "Editor\\btn_play.png");
}

TEST(SceneTest, TerrainChangesWaitWhileTheEditorIsPaused)
{
    SceneCore& scene = test::SharedCore();
    SceneSetUp& setUp = test::Shared<SceneSetUp>();
    // A full rebuild first, so that mTerrainEntered is true and its later fall can be put down to
    // the change.
    setUp.RebuildWorldGridTerrain();
    ASSERT_TRUE(ListsOf(scene).mWorldGrid.mTerrainEntered);
    EditModeOf(scene).mEditMode = true;
    StepOf(scene).mPaused = true;
    setUp.OnTerrainChanged();
    EXPECT_FALSE(ListsOf(scene).mWorldGrid.mTerrainEntered) << "the first change marks the terrain as not entered";
    EXPECT_TRUE(EditModeOf(scene).mTerrainChangedWhilePaused);
    // Raised by hand as a probe: had the second change cleared the flag as the first did, it would
    // be false again below. mTerrainChangedWhilePaused is what tells the two changes apart.
    ListsOf(scene).mWorldGrid.mTerrainEntered = true;
    setUp.OnTerrainChanged();
    EXPECT_TRUE(ListsOf(scene).mWorldGrid.mTerrainEntered) << "only the first change clears it";

    // Resuming comes before the recompute, which then clears both the note of a change made while
    // paused and the owed rebuild.
    setUp.Resume();
    setUp.RecomputeTerrain(false);
    EXPECT_FALSE(EditModeOf(scene).mTerrainChangedWhilePaused);
    EXPECT_FALSE(EditModeOf(scene).mTerrainRebuildPending);
}

TEST(SceneTest, ASlowRebuildPausesEditorPlay)
{
    struct Case
    {
        double previousMs;
        bool autoPause;
        bool paused;
    };
    // The limit lies between 0.3 and 0.5 ms: with the automatic pause on, 0.5 pauses the play and
    // 0.3 does not. With it off, even 0.5 goes through, so the rebuild is done and nothing stays
    // owed.
    for (const Case& c : {Case{0.5, true, true}, Case{0.3, true, false}, Case{0.5, false, false}})
    {
        // The first case leaves the scene paused while the following ones expect it running, so
        // the scene is fetched anew in each round instead of once before the loop.
        SceneCore& scene = test::SharedCore();
        SceneSetUp& setUp = test::Shared<SceneSetUp>();
        EditModeOf(scene).mEditMode = true;
        setUp.mAutoPauseSimWhenTerrainComputeLags = c.autoPause;
        // The decision uses how long the previous rebuild took, which is why a made-up duration is
        // enough here and no slow terrain has to be built.
        setUp.mTerrainComputeMs = c.previousMs;
        // Marking only records that a rebuild is owed; OnTerrainChanged() then either carries it
        // out or, when it pauses the scene, leaves it pending.
        setUp.MarkTerrainChanged();
        setUp.OnTerrainChanged();
        EXPECT_EQ(StepOf(scene).mPaused, c.paused) << c.previousMs << " " << c.autoPause;
        EXPECT_EQ(EditModeOf(scene).mTerrainRebuildPending, c.paused) << "a paused rebuild waits";
    }
}

TEST(SceneTest, TheStepRebuildsTheTerrainAChangeOwes)
{
    struct Case
    {
        const char* name;
        bool paused, marked, rebuilt;
    };
    const Case cases[] = {{"playing, marked", false, true, true},
                          {"paused, marked", true, true, true},
                          {"playing, nothing owed", false, false, false}};
    for (const Case& c : cases)
    {
        SceneCore& scene = test::SharedCore();
        SceneSetUp& setUp = test::Shared<SceneSetUp>();
        TO* block = AddBlock(test::Shared<SceneTerrain>(), {100.0f, 100.0f, 120.0f, 120.0f});
        ASSERT_NE(block, nullptr);
        StepOf(scene).mPaused = c.paused;
        // Asking for the terrain wires beforehand leaves them up to date, so that a stale flag
        // found afterwards comes from the rebuild and the "nothing owed" case can show it unset.
        ListsOf(scene).mWorldGrid.GetDebugMesh(0);
        if (c.marked)
            setUp.MarkTerrainChanged();
        // The pause makes no difference to this call: an owed rebuild is done in both marked
        // cases, and without a mark the new block stays out of the grid although it was added.
        setUp.RebuildTerrainIfDue(false);
        EXPECT_FALSE(EditModeOf(scene).mTerrainRebuildPending) << c.name;
        EXPECT_EQ(block->mGridIndex >= 0, c.rebuilt) << c.name;
        EXPECT_EQ(ListsOf(scene).mWorldGrid.mWireMeshStale[0], c.rebuilt)
            << c.name << ": the terrain wires follow a rebuild";
        // Each case needs its own block that was not entered before, so the terrain is emptied
        // within the loop.
        RemoveBlocks();
    }
}

TEST(SceneTest, FieldChangesWaitHalfASecondWhileEditing)
{
    SceneCore& scene = test::SharedCore();
    SceneFields& fields = test::Shared<SceneFields>();
    // The reference is kept over several recomputes, which works because they write their results
    // into the same storage.
    const HeatingRecord& fragment = ListsOf(scene).mWorldGrid.mHeatingField[0];
    fields.SetAmbientTemperatureMax(3.0f);
    EXPECT_EQ(fragment.mMaxTemperature, 3.0f) << "outside edit mode at once";

    EditModeOf(scene).mEditMode = true;
    fields.SetAmbientTemperatureMax(5.0f);
    EXPECT_EQ(fragment.mMaxTemperature, 3.0f);
    fields.RecomputeHeatingFieldIfDue();
    EXPECT_EQ(fragment.mMaxTemperature, 3.0f) << "not due yet";
    // One step more than the division gives, to make up for the fraction cut off by int(). With a
    // step near 0.00476 s the quotient is about 105, so the loop passes the half second.
    const int steps = int(0.5f / StepOf(scene).mDt) + 1;
    for (int i = 0; i < steps; ++i)
        fields.UpdateFieldTimers();
    EXPECT_EQ(test::Shared<SceneStatusLine>().mStatusMessage, "Computing heating field");
    // Cleared so that the next check proves the text is written again by another timer step and is
    // not merely left over.
    test::Shared<SceneStatusLine>().mStatusMessage.clear();
    fields.UpdateFieldTimers();
    EXPECT_EQ(test::Shared<SceneStatusLine>().mStatusMessage, "Computing heating field") << "shown in every step while due";
    // The timer steps only make the field due; this call computes it, then stops the timer and
    // sets it back to zero, so that a later edit waits the full time again.
    fields.RecomputeHeatingFieldIfDue();
    EXPECT_EQ(fragment.mMaxTemperature, 5.0f);
    EXPECT_TRUE(fields.mHeatingTimer.mPaused);
    EXPECT_EQ(fields.mHeatingTimer.mTime, 0.0f);
    // Still in edit mode, so this change alone would leave the field at 5. Edit mode is switched
    // off and the field computed directly to bring it in line with the value.
    fields.SetAmbientTemperatureMax(1.0f);
    EditModeOf(scene).mEditMode = false;
    fields.ComputeHeatingField();
}

TEST(SceneTest, GravityCentreAndRotations)
{
    SceneCore& scene = test::SharedCore();
    SceneFields& fields = test::Shared<SceneFields>();
    const VectorF v(3.0f, 4.0f), p(100.0f, 100.0f);
    // Default gravity leaves vectors as they are, yet the angle functions below do shift by a
    // quarter turn, so the two must not be taken for the same conversion.
    EXPECT_EQ(fields.RotateVectorForGravity(v, p), v) << "default gravity turns nothing";
    for (float x : {0.0f, 1.0f, 6.0f})
    {
        // A quarter turn is subtracted and a negative result wrapped into the range from 0 to 2
        // Pi: 0 becomes about 4.712 and 1 about 5.712, while 6 gives about 4.429 without wrapping.
        // The inverse has to lead back to x in both situations.
        float expected = x - Pi / 2;
        if (expected < 0.0f)
            expected += 2 * Pi;
        EXPECT_FLOAT_EQ(fields.RotateAngleForGravity(x, p), expected) << x;
        EXPECT_NEAR(fields.UnRotateAngleForGravity(fields.RotateAngleForGravity(x, p), p), x, 1e-5f) << x;
    }

    EditModeOf(scene).mEditMode = true;
    fields.mRadialGravity = true;
    fields.SetGravityPoint(fields.mGravityCenter);
    EXPECT_TRUE(fields.mGravityTimer.mPaused) << "the same centre recomputes nothing";
    // The new centre is stored at once while the table waits for the timer. With the table empty,
    // gravity is worked out for each query: from (400, 300) the centre lies 100 further along y,
    // giving (0, 20).
    fields.SetGravityPoint(VectorF(400.0f, 400.0f));
    EXPECT_FALSE(fields.mGravityTimer.mPaused) << "edit mode waits";
    EXPECT_EQ(ListsOf(scene).mWorldGrid.mGravityTable.count, 0);
    EXPECT_EQ(fields.GetGravityAtPoint(VectorF(400.0f, 300.0f)), VectorF(0.0f, 20.0f)) << "per query meanwhile";

    // What is not a number is reported and taken as zero.
    SLVLogger logger;
    // The components are checked one by one: the bad x becomes 0 while y keeps its 1, so the call
    // still moves the centre.
    fields.SetGravityPoint(VectorF(std::nanf(""), 1.0f));
    EXPECT_EQ(fields.mGravityCenter, VectorF(0.0f, 1.0f));
    EXPECT_EQ(SLVLogger::GetLastError(), "SetGravityPoint - not a finite value, 0 taken");
}

TEST(SceneTest, ZonesAreNamedExactly)
{
    ZoneList zones;
    zones.AddIndex("Cave", 0);
    zones.AddIndex("cave", 1);
    // The name exists already, so index 4 joins the first zone behind index 0 and no third zone
    // appears.
    zones.AddIndex("Cave", 4);
    ASSERT_EQ(zones.mZones.count, 2) << "letter case makes another zone";
    Zone* cave = zones.FindZone("Cave");
    ASSERT_NE(cave, nullptr);
    ASSERT_EQ(cave->mTOIndices.count, 2);
    EXPECT_EQ(cave->mTOIndices.data[1], 4);
    EXPECT_EQ(zones.FindZone("cave")->mTOIndices.data[0], 1);
    EXPECT_EQ(zones.FindZone(""), nullptr);
    EXPECT_EQ(zones.FindZone("CAVE"), nullptr);
}

TEST(SceneTest, AZoneIndexOutsideTheTerrainObjectsIsReportedAndSkipped)
{
    SLVLogger logger;
    SceneCore& scene = test::SharedCore();
    SceneFields& fields = test::Shared<SceneFields>();
    // No terrain object is added in this test, so index 7 points past the end of the list. The
    // grid is still finished after the report, as the cleared dirty flag shows.
    fields.mZones.AddIndex("Cave", 7);
    fields.ComputeZonesGrid();
    EXPECT_EQ(SLVLogger::GetLastError(), "ComputeZonesGrid - wrong TO index!");
    EXPECT_FALSE(fields.mZonesDirty);

    // In edit mode a zone change waits for the edits to stop.
    EditModeOf(scene).mEditMode = true;
    fields.OnZonesChanged();
    EXPECT_FALSE(fields.mZonesTimer.mPaused);
    const int steps = int(0.5f / StepOf(scene).mDt) + 1;
    for (int i = 0; i < steps; ++i)
        fields.UpdateFieldTimers();
    EXPECT_EQ(test::Shared<SceneStatusLine>().mStatusMessage, "Computing zones grid");
    fields.RecomputeZonesGridIfDue();
    EXPECT_TRUE(fields.mZonesTimer.mPaused);
    // The list is rebuilt from the terrain objects alone, so a zone entered by hand, with no
    // object carrying its name, disappears.
    fields.RebuildZoneList();
    EXPECT_EQ(fields.mZones.mZones.count, 0);
}

TEST(SceneTest, TerrainRebuildEntersTheObjectsThatCount)
{
    SceneCore& scene = test::SharedCore();
    SceneSetUp& setUp = test::Shared<SceneSetUp>();
    SceneTerrain& terrain = test::Shared<SceneTerrain>();
    struct Case
    {
        const char* name;
        bool collisions, passDynamics, layerShown, entered;
    };
    // An object is entered when it collides, does not let dynamics pass and lies in a shown layer;
    // each of the last three cases breaks exactly one of these conditions.
    const Case cases[] = {{"solid", true, false, true, true},
                          {"no collisions", false, false, true, false},
                          {"dynamics pass through", true, true, true, false},
                          {"hidden layer", true, false, false, false}};
    Layer* main = ListsOf(scene).mLayers.GetLayer(0);
    ASSERT_NE(main, nullptr);
    for (const Case& c : cases)
    {
        TO* block = AddBlock(terrain, {100.0f, 100.0f, 120.0f, 120.0f});
        ASSERT_NE(block, nullptr);
        block->mCollisions = c.collisions;
        block->mPassDynamics = c.passDynamics;
        // Set for every case, because the rebuild has to clear the mark on objects it leaves out
        // as well as on those it enters.
        block->mLinesChanged = true;
        main->mVisible = c.layerShown;
        ListsOf(scene).mWorldGrid.mTerrainEntered = false;
        setUp.RebuildWorldGridTerrain();
        // Shown again straight after the rebuild; the layer is shared, so a hidden main layer
        // would spoil the cases and tests that follow.
        main->mVisible = true;
        EXPECT_TRUE(ListsOf(scene).mWorldGrid.mTerrainEntered) << c.name;
        EXPECT_FALSE(block->mLinesChanged) << c.name;
        EXPECT_EQ(block->mGridIndex >= 0, c.entered) << c.name;
        // The middle lies in a cell no line crosses: only a finished terrain knows it is solid.
        EXPECT_EQ(ListsOf(scene).mWorldGrid.IsPointInsideTerrain({110.0f, 110.0f}), c.entered) << c.name;
        // Ten units to the right of the block's edge at x = 120, which guards against a fill that
        // runs out of the outline.
        EXPECT_FALSE(ListsOf(scene).mWorldGrid.IsPointInsideTerrain({130.0f, 110.0f})) << c.name;
        RemoveBlocks();
        EXPECT_FALSE(ListsOf(scene).mWorldGrid.IsPointInsideTerrain({110.0f, 110.0f}))
            << c.name << ": a rebuild drops what left";
    }
}

TEST(SceneTest, AnObjectEditedPastTheGridEdgeIsMarkedWhilePaused)
{
    SceneCore& scene = test::SharedCore();
    SceneSetUp& setUp = test::Shared<SceneSetUp>();
    SceneTerrain& terrain = test::Shared<SceneTerrain>();
    // Reaches from x = -5 to 5 and so crosses the grid's edge, while the second block lies wholly
    // inside.
    TO* outside = AddBlock(terrain, {-5.0f, 10.0f, 5.0f, 20.0f});
    TO* inside = AddBlock(terrain, {10.0f, 10.0f, 20.0f, 20.0f});
    ASSERT_TRUE(outside && inside);
    // A wrong mark on purpose: the handler must take it off again, not just put marks on objects
    // that need one.
    inside->mOutsideGrid = true;
    outside->mLinesChanged = inside->mLinesChanged = true;
    EditModeOf(scene).mEditMode = true;
    StepOf(scene).mPaused = true;
    setUp.OnTerrainChanged();
    EXPECT_TRUE(outside->mOutsideGrid);
    EXPECT_FALSE(inside->mOutsideGrid);
    // The marks are brought up to date although the rebuild itself is held back by the pause, so
    // the editor has them before play goes on.
    EXPECT_EQ(inside->mGridIndex, -1) << "nothing is rebuilt while paused";
    EditModeOf(scene).mEditMode = false;
    RemoveBlocks();
}

TEST(SceneTest, ZonesAndHeatComeFromTheTerrainObjects)
{
    SceneCore& scene = test::SharedCore();
    SceneFields& fields = test::Shared<SceneFields>();
    SceneTerrain& terrain = test::Shared<SceneTerrain>();
    TO* caveA = AddBlock(terrain, {100.0f, 100.0f, 110.0f, 110.0f});
    TO* caveB = AddBlock(terrain, {200.0f, 100.0f, 210.0f, 110.0f});
    TO* lowerCave = AddBlock(terrain, {300.0f, 100.0f, 310.0f, 110.0f});
    ASSERT_TRUE(caveA && caveB && lowerCave);
    caveA->mZoneName = caveB->mZoneName = "Cave";
    lowerCave->mZoneName = "cave";
    caveB->mHeating = 2.0f;
    caveB->mHeatingMax = 0.5f;

    fields.RebuildZoneList();
    ASSERT_EQ(fields.mZones.mZones.count, 2) << "one zone per exact name";
    EXPECT_EQ(fields.mZones.FindZone("Cave")->mTOIndices.count, 2);
    // The grid is computed from the list, so the list must be rebuilt before this call; outside
    // edit mode the computation follows immediately.
    fields.OnZonesChanged();
    EXPECT_TRUE(fields.IsInsideZone({105.0f, 105.0f}, "Cave")) << "outside edit mode at once";
    EXPECT_TRUE(fields.IsInsideZone({205.0f, 105.0f}, "Cave"));
    EXPECT_FALSE(fields.IsInsideZone({305.0f, 105.0f}, "Cave"));
    EXPECT_TRUE(fields.IsInsideZone({305.0f, 105.0f}, "cave"));

    fields.ComputeHeatingField();
    const WorldGrid& grid = ListsOf(scene).mWorldGrid;
    // The field is stored row by row, each row holding 2 to the power of mFragmentShift records,
    // so the index is x plus y shifted by that amount. (205, 105) is the middle of caveB and the
    // field takes both heating values from it.
    const HeatingRecord& warm = grid.mHeatingField[205 + (105 << grid.mFragmentShift)];
    EXPECT_EQ(warm.mHeat, 2.0f);
    EXPECT_EQ(warm.mMaxTemperature, 0.5f) << "the smaller upper bound";
    // The middle of caveA, which has a zone but no heating, so belonging to a zone adds no heat by
    // itself.
    EXPECT_EQ(grid.mHeatingField[105 + (105 << grid.mFragmentShift)].mHeat, 0.0f);

    // While editing, the zones are gone until the edits have rested half a second and a frame was drawn.
    EditModeOf(scene).mEditMode = true;
    fields.OnZonesChanged();
    EXPECT_FALSE(fields.IsInsideZone({105.0f, 105.0f}, "Cave"));
    for (int i = 0; i < 100; ++i)  // 0.476 s
        fields.UpdateFieldTimers();
    fields.RecomputeZonesGridIfDue();
    EXPECT_FALSE(fields.IsInsideZone({105.0f, 105.0f}, "Cave")) << "not yet due";
    // Brings the total to 110 steps, about 0.524 s, just past the half second that 100 steps fell
    // short of.
    for (int i = 0; i < 10; ++i)
        fields.UpdateFieldTimers();
    // The timer running out does not compute anything; the zones return only through
    // RecomputeZonesGridIfDue(), called next.
    EXPECT_FALSE(fields.IsInsideZone({105.0f, 105.0f}, "Cave")) << "due, but no frame drawn yet";
    fields.RecomputeZonesGridIfDue();
    EXPECT_TRUE(fields.IsInsideZone({105.0f, 105.0f}, "Cave"));
    EditModeOf(scene).mEditMode = false;
    RemoveBlocks();
}

TEST(SceneTest, MovingTheRadialCentreTurnsTheActivityEntries)
{
    SceneCore& scene = test::SharedCore();
    SceneFields& fields = test::Shared<SceneFields>();
    UserConfig config;
    UserConfig* previous = gUserConfig;
    // The global is pointed at a local configuration so that the content setting can be switched
    // here. It has to be put back before the test ends, or it would point at a destroyed object.
    gUserConfig = &config;
    ActivityBlueprint* entry = RuntimeOf(scene).mActivity->mBlueprints.AddNew();
    ASSERT_NE(entry, nullptr);
    entry->mPosition = VectorF(612.0f, 512.0f);
    fields.mRadialGravity = true;

    fields.SetGravityPoint(fields.mGravityCenter);
    EXPECT_EQ(entry->mOrientation, 0.0f) << "the same centre turns nothing";
    EXPECT_EQ(entry->mPictureChanged, 0);

    // Seen from the entry the new centre lies at (-100, 100), on a diagonal, hence the turn of Pi
    // / 4. Only the orientation follows the centre; the entry's position stays, and
    // mPictureChanged goes up by one.
    fields.SetGravityPoint(VectorF(512.0f, 612.0f));
    EXPECT_NEAR(entry->mOrientation, Pi / 4, 1e-5f);
    EXPECT_EQ(entry->mPosition, VectorF(612.0f, 512.0f));
    EXPECT_EQ(entry->mPictureChanged, 1);
    EXPECT_TRUE(RuntimeOf(scene).mDrawOptions.mCircleGrid);
    EXPECT_EQ(fields.GetGravityAtPoint(VectorF(512.0f, 512.0f)), VectorF(0.0f, 20.0f));

    config.mRotateContentWithGravityPoint = false;
    // With the setting off the centre still moves, but the entry keeps the orientation of the move
    // before.
    fields.SetGravityPoint(VectorF(412.0f, 512.0f));
    EXPECT_NEAR(entry->mOrientation, Pi / 4, 1e-5f) << "the user keeps the content still";

    // Strengths that are not numbers are taken as zero.
    for (float bad : {std::nanf(""), INFINITY})
    {
        // A good strength is set before each bad one, since after the first round the zero could
        // otherwise be a leftover.
        fields.SetGravityStrength(20.0f);
        fields.SetGravityStrength(bad);
        EXPECT_EQ(fields.mGravityStrength, 0.0f);
    }
    RuntimeOf(scene).mActivity->mBlueprints.Clear();
    RuntimeOf(scene).mDrawOptions.mCircleGrid = false;
    gUserConfig = previous;
}

TEST(SceneTest, ResetRemovesMetaMapObjectsAndKeepsTheRest)
{
    test::SharedCore();
    SceneSetUp& setUp = test::Shared<SceneSetUp>();
    SceneTerrain& terrain = test::Shared<SceneTerrain>();
    TO* kept = AddBlock(terrain, {10.0f, 10.0f, 20.0f, 20.0f});
    TO* meta = AddBlock(terrain, {30.0f, 10.0f, 40.0f, 20.0f});
    ASSERT_TRUE(kept && meta);
    meta->mMetaMap = true;
    setUp.Reset();
    ASSERT_EQ(terrain.mTOs.count, 1);
    // The pointer is compared, not just the count: the surviving object must be the same one, not
    // a copy made by the reset.
    EXPECT_EQ(terrain.mTOs.data[0], kept);
    RemoveBlocks();
}

namespace SLV {
namespace {

// A system that moves is queued once for its layer's tree; the drawn frame
// refreshes its entry there and lets it queue again, so that its next move
// counts too.
TEST(SceneTest, ADrawnFrameRefreshesMovedPSsAndLetsThemQueueAgain)
{
    SceneCore& scene = test::SharedCore();
    SceneDrawing& drawing = test::Shared<SceneDrawing>();
    SceneContent& content = test::Shared<SceneContent>();
    PS* ps = content.AddBlueprintPS("moving", nullptr, "", 0, false);
    ASSERT_NE(ps, nullptr);
    ASSERT_TRUE(ListsOf(scene).mLayers.GetLayer(0)->mPSTree.Contains(ps));
    ASSERT_EQ(ListsOf(scene).mPSsToReindex.count, 0);

    // The second round is the point of the test: if the refresh left mReindexQueued set, the next
    // update would not queue the system and the count would stay 0.
    for (int32_t frame = 0; frame < 2; ++frame)
    {
        ps->Update(false);
        ASSERT_TRUE(ps->mReindexQueued) << frame;
        ASSERT_EQ(ListsOf(scene).mPSsToReindex.count, 1) << frame;
        drawing.ReindexQueuedPSs();
        EXPECT_FALSE(ps->mReindexQueued) << frame;
        EXPECT_EQ(ListsOf(scene).mPSsToReindex.count, 0) << frame;
        EXPECT_TRUE(ListsOf(scene).mLayers.GetLayer(0)->mPSTree.Contains(ps)) << frame;
    }
    content.DeletePS(ps);
    EXPECT_EQ(ListsOf(scene).mPSsToReindex.count, 0);
}

// Systems no layer holds (the blueprint editor's and the holograms', or a
// world system taken out of its layer) are never filed by the refresh: their
// deletion does not look in the layers, so a layer would keep them freed and
// the next frame would draw them.
TEST(SceneTest, TheRefreshFilesNoSystemThatIsInNoLayer)
{
    SceneCore& scene = test::SharedCore();
    SceneDrawing& drawing = test::Shared<SceneDrawing>();
    SceneContent& content = test::Shared<SceneContent>();
    struct Case
    {
        const char* what;
        bool twin;
    };
    for (const Case& c : {Case{"blueprint editor's", true}, Case{"taken out of its layer", false}})
    {
        PS* ps = content.AddBlueprintPS(c.what, nullptr, "", 0, c.twin);
        ASSERT_NE(ps, nullptr) << c.what;
        // The twin is in no layer from the start, while the other system is filed by its creation
        // and has to be taken out by hand to reach the same state.
        if (!c.twin)
        {
            ASSERT_TRUE(ListsOf(scene).mLayers.RemovePS(ps)) << c.what;
        }
        ps->Update(false);
        // Updating queues a system whether or not a layer holds it, so the refresh is the place
        // where such systems must be dropped from the queue without being filed.
        ASSERT_TRUE(ps->mReindexQueued) << c.what;
        drawing.ReindexQueuedPSs();
        EXPECT_FALSE(ps->mReindexQueued) << c.what;
        // Every layer is searched, in its tree as well as in its plain list, because a system
        // filed under a wrong layer would be missed by looking at layer 0 alone.
        for (int32_t i = 0; i < ListsOf(scene).mLayers.mLayers.count; ++i)
        {
            Layer& layer = *ListsOf(scene).mLayers.mLayers.data[i];
            EXPECT_FALSE(layer.mPSTree.Contains(ps)) << c.what << " layer " << layer.mIndex;
            for (int32_t j = 0; j < layer.mPSs.count; ++j)
                EXPECT_NE(layer.mPSs.data[j], ps) << c.what << " layer " << layer.mIndex;
        }
        EXPECT_EQ(ps->mLayerIndex, Layer::NotInLayer) << c.what;
        content.DeletePS(ps);
    }
}

}  // namespace
}  // namespace SLV
