// The scene's fixed step, its content operations, its queries and its
// services, on the one set-up scene of this program (reset between cases).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "PileScene.h"
#include "assembly/Assembly.h"
#include "common/SharedOwners.h"
#include "common/SuiteLogger.h"
#include "foundation/SLVLogger.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerList.h"
#include "gameplay/SceneContent.h"
#include "gameplay/SceneQueries.h"
#include "gameplay/SceneServices.h"
#include "gameplay/SceneUpdate.h"
#include "particles/PS.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "script/handles/Handles.h"
#include "world/BlueprintEditLists.h"
#include "world/Light.h"
#include "world/SceneCameras.h"
#include "world/SceneDrawing.h"
#include "world/SceneEditorState.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneSetUp.h"
#include "world/SceneStep.h"
#include "world/SceneTerrain.h"
#include "world/SceneTimers.h"
#include "world/TO.h"

namespace SLV {
namespace {

// Runs its cases on the one shared scene. SetUp only takes the pointer; the fresh state comes from
// the TearDown of the case before, so a case undoes by itself what it changes beyond that, such as
// lights and PSs that a reset keeps. The helpers build the smallest objects the cases need and
// enter them where the step and the queries look them up.
class SceneStepTest : public test::SuiteLoggerFixture
{
protected:
    void SetUp() override { mScene = &test::SharedCore(); }
    void TearDown() override
    {
        // From the end, so that a deletion does not shift the index of a TO still to come.
        for (int32_t i = Terrain().mTOs.count - 1; i >= 0; --i)
            Terrain().DeleteTO(i);
        // The list and then the grid are rebuilt, so that neither still refers to a deleted TO.
        Fields().RebuildZoneList();
        Fields().ComputeZonesGrid();
        test::Shared<SceneEditorState>().mSaveBPAssembly = nullptr;
        Stepping().mAllActive = false;
        Lifecycle().Reset();
    }

    MO* Box(VectorF centre) { return test::AddBox(*mScene, centre, 1.0f); }

    // Loading from an empty argument gives an assembly without MOs or particles, which the end of
    // the next step removes.
    Assembly* EmptyAssembly() { return Content().LoadAssemblyFromLibrary({}); }
    // The MO and the assembly must point at each other. The cached position is dropped before the
    // assembly enters the grid, so that the grid can place it where its MO is.
    Assembly* AssemblyWith(MO* mo)
    {
        Assembly* a = EmptyAssembly();
        a->mMOs.Add(mo);
        mo->mAssemblyLinked = a;
        a->mApproxPosValid = false;  // its position was taken while it had no MOs
        ListsOf(mScene)->mWorldGrid.AddAssembly(a);
        return a;
    }
    Controller* Player(Assembly* a, bool human)
    {
        Controller* c = RuntimeOf(mScene)->mControllers->AddController();
        c->mIsPlayer = human;
        c->mIsOnThisComputer = human;
        c->LinkAssembly(a);
        return c;
    }
    // A zone object over the rectangle, entered in the zones grid.
    TO* Zone(const RectF& r, const std::string& name, bool activating)
    {
        TO* to = Terrain().AddTO();
        to->mOutline.mPoints.SetSize(4, 5);
        // The points run around the rectangle: (100, 100) to (200, 140) gives (100, 100), (200,
        // 100), (200, 140), (100, 140). They are written directly, so the bounds are set by hand
        // to match.
        to->mOutline.mPoints.data[0] = r.mP1;
        to->mOutline.mPoints.data[1] = VectorF(r.mP2.mX, r.mP1.mY);
        to->mOutline.mPoints.data[2] = r.mP2;
        to->mOutline.mPoints.data[3] = VectorF(r.mP1.mX, r.mP2.mY);
        to->mOutlineBounds = r;
        to->mZoneName = name;
        to->mActiveZone = activating;
        Fields().RebuildZoneList();
        Fields().ComputeZonesGrid();
        return to;
    }
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i)
            Stepping().Update();
    }

    // The shared scene's owners these cases work with.
    static SceneCameras& Cameras() { return test::Shared<SceneCameras>(); }
    static SceneContent& Content() { return test::Shared<SceneContent>(); }
    static SceneDrawing& Drawing() { return test::Shared<SceneDrawing>(); }
    static SceneFields& Fields() { return test::Shared<SceneFields>(); }
    static SceneSetUp& Lifecycle() { return test::Shared<SceneSetUp>(); }
    static SceneQueries& Queries() { return test::Shared<SceneQueries>(); }
    static SceneServices& Services() { return test::Shared<SceneServices>(); }
    static SceneUpdate& Stepping() { return test::Shared<SceneUpdate>(); }
    static SceneTerrain& Terrain() { return test::Shared<SceneTerrain>(); }
    static SceneTimers& Timers() { return test::Shared<SceneTimers>(); }

    SceneCore* mScene = nullptr;
};

// ---- The transition gate

TEST_F(SceneStepTest, TransitionsHoldTheStepOutsideTheirShare)
{
    SceneCore& s = *mScene;
    struct Case
    {
        bool out;
        float time;
        bool runs;
    };
    // A transition out lets the step run below 0.4 of its time, a transition in above 0.6; at 0.4
    // and 0.6 themselves the step is held.
    const Case cases[] = {{true, 0.1f, true},  {true, 0.39f, true},  {true, 0.4f, false}, {true, 0.9f, false},
                          {false, 0.1f, false}, {false, 0.6f, false}, {false, 0.61f, true}, {false, 1.0f, true}};
    Cameras().mTransitionCamera.mTransitionTimer = Timer{.mTimeLimit = 1.0f, .mHasLimit = true};
    for (const Case& c : cases)
    {
        StepOf(s).mFrame = 5;
        StepOf(s).mTransitionOut = c.out;
        StepOf(s).mTransitionIn = !c.out;
        Cameras().mTransitionCamera.mTransitionTimer.mTime = c.time;
        EXPECT_EQ(Stepping().Update(), c.runs) << c.out << " " << c.time;
        EXPECT_EQ(StepOf(s).mFrame, c.runs ? 6 : 5) << c.out << " " << c.time;
    }
    // The first step of a scene always runs.
    StepOf(s).mFrame = 0;
    StepOf(s).mTransitionOut = true;
    // An outward transition at 0.9 held the step in the cases above; frame 0 alone lets it
    // through.
    Cameras().mTransitionCamera.mTransitionTimer.mTime = 0.9f;
    EXPECT_TRUE(Stepping().Update());
    // The gate could hold the steps of later cases if these flags stayed set.
    StepOf(s).mTransitionIn = StepOf(s).mTransitionOut = false;
}

// ---- Active sets

TEST_F(SceneStepTest, OnlyObjectsNearPlayersOrInTheirZonesSimulate)
{
    SceneCore& s = *mScene;
    Player(AssemblyWith(Box({300.0f, 300.0f})), true);
    MO* near = Box({329.0f, 300.0f});
    MO* at30 = Box({330.0f, 300.0f});
    MO* at31 = Box({331.0f, 300.0f});
    // Collecting gathers what the players keep awake, updating applies it to the MOs, so the two
    // go together. The distance is 30 and exclusive: the MO at 329 is 29 from the player and
    // wakes, the one at exactly 30 does not.
    Stepping().CollectActivePoints();
    Stepping().UpdateActiveSets();
    EXPECT_TRUE(near->mActive);
    EXPECT_FALSE(at30->mActive);
    EXPECT_FALSE(at31->mActive);

    // A player in an activating zone wakes the whole zone; with no loose
    // point and the same zones the sets are left as they are.
    Zone(RectF(100.0f, 100.0f, 200.0f, 140.0f), "Mine", true);
    Player(AssemblyWith(Box({110.0f, 120.0f})), true);
    // The first player goes, so its loose point is gone and near falls asleep. The MO at 190 is 80
    // from the remaining player, far beyond 30, so only the zone can wake it.
    RuntimeOf(s).mControllers->DeleteController(0);
    MO* farInZone = Box({190.0f, 120.0f});
    MO* outside = Box({250.0f, 120.0f});
    Stepping().mActiveSetsReset = true;
    Stepping().CollectActivePoints();
    Stepping().UpdateActiveSets();
    EXPECT_EQ(ListsOf(s).mActivePoints.count, 0);
    EXPECT_EQ(ListsOf(s).mActiveFragments.count, 1);
    EXPECT_TRUE(farInZone->mActive);
    EXPECT_FALSE(outside->mActive);
    EXPECT_FALSE(near->mActive);
    Drawing().mMiniMapChanged = false;
    // Woken by hand as a marker: had the sets been computed again, this MO outside the zone would
    // have been put back to sleep.
    ListsOf(s).mMOs.SetActive(outside, true);
    Stepping().CollectActivePoints();
    Stepping().UpdateActiveSets();
    EXPECT_TRUE(outside->mActive) << "recomputed although nothing changed";

    // In the menu scene everything simulates.
    StepOf(s).mIsMenuScene = true;
    Stepping().UpdateActiveSets();
    for (int32_t i = 0; i < ListsOf(s).mMOs.count; ++i)
        EXPECT_TRUE(ListsOf(s).mMOs.data[i]->mActive) << i;
    StepOf(s).mIsMenuScene = false;
}

// ---- The step seen from outside

TEST_F(SceneStepTest, OneStepClearsWhatLivesForOneStep)
{
    SceneCore& s = *mScene;
    Stepping().mUILabels.AddNew();
    Queries().DrawWireLine({1.0f, 1.0f}, {2.0f, 2.0f});
    // One line is two vertices, which the next step clears together with the label.
    EXPECT_EQ(test::Shared<SceneDrawing>().mDebugWireMesh.mVertices.count, 2);
    Steps(1);
    EXPECT_EQ(Stepping().mUILabels.count, 0);
    EXPECT_EQ(test::Shared<SceneDrawing>().mDebugWireMesh.mVertices.count, 0);

    // An assembly with neither MOs nor particles goes at the end of the step,
    // unless a save still needs it.
    Assembly* kept = EmptyAssembly();
    test::Shared<SceneEditorState>().mSaveBPAssembly = kept;
    EmptyAssembly();
    EXPECT_EQ(ListsOf(s).mAssemblies.count, 2);
    Steps(1);
    ASSERT_EQ(ListsOf(s).mAssemblies.count, 1);
    EXPECT_EQ(ListsOf(s).mAssemblies.data[0], kept);
}

TEST_F(SceneStepTest, TheResetFadeAndTheMiniMapRunOnSteps)
{
    EXPECT_EQ(Drawing().mFullScrFadeColor, ColorRGBA(0, 0, 0, 255));
    // The screen fades in from opaque black: about halfway (alpha near 128) after 52 steps, over
    // after 106. The alpha bounds are wide because the exact value at that step does not matter.
    Steps(52);
    EXPECT_GT(Drawing().mFullScrFadeColor.mAlpha, 100);
    EXPECT_LT(Drawing().mFullScrFadeColor.mAlpha, 160);
    Steps(54);
    EXPECT_EQ(Drawing().mFullScrFadeColor, ColorRGBA(0, 0, 0, 0));
    EXPECT_TRUE(Drawing().mFullScrFadeTimer.mPaused);

    Camera& c = Cameras().mGameCamera;
    // All three are set together, or the camera's update could move the zoom on towards an old
    // target.
    c.mZoom = c.mZoomStart = c.mZoomTarget = 5.0f;
    // At a zoom of 5 the map fades in, and its opacity takes some 70 steps from 0 to 1: still
    // short of it after 69, full after 71. At 4.9 it fades out again at the same pace.
    Steps(69);
    EXPECT_LT(Drawing().mMiniMapOpacity, 1.0f);
    Steps(2);
    EXPECT_EQ(Drawing().mMiniMapOpacity, 1.0f);
    c.mZoom = c.mZoomStart = c.mZoomTarget = 4.9f;
    Drawing().mMiniMapChanged = false;
    int steps = 0;
    // The bound of 80 turns an opacity that fails to reach 0 into a failed check instead of an
    // endless loop.
    while (Drawing().mMiniMapOpacity > 0.0f && steps < 80)
    {
        Steps(1);
        ++steps;
    }
    EXPECT_GE(steps, 70);
    EXPECT_LE(steps, 71);
    EXPECT_TRUE(Drawing().mMiniMapChanged) << "the mini map is redrawn when it disappears";
}

// The same scene stepped twice from a reset ends in the same poses.
TEST_F(SceneStepTest, StepsAreDeterministicFromAReset)
{
    SceneCore& s = *mScene;
    static TO ground;
    auto run = [&]() {
        Lifecycle().Reset();
        // There are no players here, so without this flag nothing would keep the boxes awake.
        Stepping().mAllActive = true;
        test::AddGround(*mScene, ground, 40.0f);
        for (VectorF c : test::PileCentres(3))
            Box(c + VectorF(0.0f, 0.2f));
        Steps(150);
        std::string poses;
        for (int32_t i = 0; i < ListsOf(s).mMOs.count; ++i)
        {
            const MO* mo = ListsOf(s).mMOs.data[i];
            // The raw bytes are compared, so a difference in the last bit of a float fails the
            // case, which a comparison within a tolerance would miss.
            poses.append(reinterpret_cast<const char*>(&mo->mPosition), sizeof(VectorF));
            poses.append(reinterpret_cast<const char*>(&mo->mOrientation), sizeof(float));
        }
        return poses;
    };
    const std::string first = run();
    EXPECT_EQ(first, run());
    // 150 and not 300: the second run's reset set the count back.
    EXPECT_EQ(StepOf(s).mFrame, 150);
}

// ---- Creation and deletion

TEST_F(SceneStepTest, NewWorldMOsStayBehindTheFrontMOs)
{
    SceneCore& s = *mScene;
    MO* first = Content().AddMO(false);
    EXPECT_EQ(ListsOf(s).mMOs.IndexOf(first), 0);
    MO* a = Content().AddMO(false);
    MO* f1 = Content().AddMO(false);
    MO* f2 = Content().AddMO(false);
    // Marked after they were added, so a is now the last MO that is not in front. The next MO
    // takes a's index and moves a up by one, while f2 stays last.
    f1->mZOrderFront = f2->mZOrderFront = true;
    MO* added = Content().AddMO(false);
    EXPECT_EQ(ListsOf(s).mMOs.IndexOf(added), ListsOf(s).mMOs.IndexOf(a) - 1) << "at the last non-front MO's place";
    EXPECT_EQ(ListsOf(s).mMOs.data[ListsOf(s).mMOs.count - 1], f2);
    for (int32_t i = 0; i < ListsOf(s).mMOs.count; ++i)
        ListsOf(s).mMOs.data[i]->mZOrderFront = true;
    EXPECT_EQ(ListsOf(s).mMOs.IndexOf(Content().AddMO(false)), 0);

    // The second twin MO would be seeded with 0, which holds the generator still.
    MO* twin1 = Content().AddMO(true);
    MO* twin2 = Content().AddMO(true);
    EXPECT_EQ(BlueprintEditListsOf(s).mBlueprintEditMOs.count, 2);
    EXPECT_TRUE(twin1->mInBlueprintEditorList);
    EXPECT_EQ(twin1->mRandom.GetSeed(), 1);
    const float r1 = twin2->mRandom.GetRandom(), r2 = twin2->mRandom.GetRandom();
    EXPECT_NE(r1, r2);
    EXPECT_LT(r1, 1.0f);
    Content().DeleteMO(twin1);
    Content().DeleteMO(twin2);
    EXPECT_EQ(BlueprintEditListsOf(s).mBlueprintEditMOs.count, 0);
}

TEST_F(SceneStepTest, BlueprintJointsAndTheDeletionOfAssemblies)
{
    SceneCore& s = *mScene;
    MO* a = Box({300.0f, 300.0f});
    MO* b = Box({301.0f, 300.0f});
    // The joint finds its two MOs by these names within the assembly.
    a->mName = "a";
    b->mName = "b";
    // Turned so that the gear reference angle, a's orientation less b's, is not 0: 0 - 0.5 = -0.5.
    b->mOrientation = 0.5f;
    Assembly* assembly = AssemblyWith(a);
    assembly->mMOs.Add(b);
    b->mAssemblyLinked = assembly;
    Joint* j =
        Content().AddBlueprintJoint("hinge", assembly, "a", "b", {0.5f, 0.0f}, {-0.5f, 0.0f}, false, true, false);
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->mMOA, a);
    EXPECT_EQ(j->mMOB, b);
    EXPECT_TRUE(j->mGearJoint);
    EXPECT_EQ(j->mGearRatio, 1.0f);
    EXPECT_FLOAT_EQ(j->mGearReferenceAngle, -0.5f);
    EXPECT_EQ(j->mAssemblyLinked, assembly);
    EXPECT_FALSE(ListsOf(s).mMOPairs.Bounces(a->mPairIndex, b->mPairIndex))
        << "joined MOs do not bounce off each other";
    Light* light = Content().AddBlueprintLight("lamp", assembly, false, false);
    PS* ps = ListsOf(s).mPSs.AddPS();
    ps->mAssemblyLinked = assembly;
    assembly->mPSs.Add(ps);
    // Light and PS now hang on both the assembly and a, so the deletion has two kinds of reference
    // to undo.
    Content().LinkLightToMO(light, a, {}, 0.0f);
    Content().LinkPSToMO(ps, a, {}, 0.0f);

    // A script's controller goes with its assembly; a human player's stays, unlinked.
    Controller* script = Player(assembly, false);
    Assembly* other = AssemblyWith(Box({320.0f, 300.0f}));
    Controller* human = Player(other, true);
    // Read now, since both MOs are gone after the deletion. Their pair must bounce again then, or
    // MOs given these indexes later would inherit the exclusion.
    const int32_t pairA = a->mPairIndex, pairB = b->mPairIndex;
    EXPECT_TRUE(Content().DeleteAssembly(assembly));
    EXPECT_FALSE(Content().DeleteAssembly(nullptr));
    EXPECT_EQ(RuntimeOf(s).mControllers->Count(), 1);
    EXPECT_NE(RuntimeOf(s).mControllers->At(0), script);
    Content().DeleteAssembly(other);
    ASSERT_EQ(RuntimeOf(s).mControllers->Count(), 1);
    EXPECT_EQ(human->mAssemblyLinked, nullptr);
    EXPECT_EQ(ListsOf(s).mMOs.count, 0);
    EXPECT_EQ(ListsOf(s).mJoints.count, 0);
    EXPECT_EQ(ListsOf(s).mPSs.mPSs.count, 0);
    EXPECT_EQ(ListsOf(s).mLights.GetCount(), 0);
    EXPECT_EQ(ListsOf(s).mAssemblies.count, 0);
    EXPECT_TRUE(ListsOf(s).mMOPairs.Bounces(pairA, pairB));
    EXPECT_EQ(ListsOf(s).mMOPairs.Count(), 0) << "the deleted MOs leave no pair behind";
    // Nothing is left in the grid to meet.
    EXPECT_EQ(Queries().RayCastMO({300.0f, 310.0f}, {300.0f, 290.0f}, nullptr, nullptr, nullptr), nullptr);
    VectorF none;
    Queries().GetAssembliesInRange({300.0f, 300.0f}, 50.0f, "", Queries().mQueryWork.mAssemblies);
    EXPECT_EQ(Queries().mQueryWork.mAssemblies.count, 0);
    (void)none;

    // Null and unknown objects are ignored.
    Content().DeleteMO(nullptr);
    Content().DeletePS(nullptr);
    Content().DeleteLight(nullptr);
    Content().DeleteJoint(nullptr);
    Content().DeletePSAt(7, false);
    Content().DeleteLightAt(-1, false);
    EXPECT_FALSE(Content().LinkPSToMO(nullptr, nullptr, {}, 0.0f));
}

// Objects of every kind made and deleted in a mixed order while the world
// steps: nothing deleted may be reached again (run it under AddressSanitizer).
TEST_F(SceneStepTest, CreatingAndDeletingInAnyOrderLeavesNoReferences)
{
    SceneCore& s = *mScene;
    Stepping().mAllActive = true;
    // A fixed seed lets a failing run be repeated. The multiplication wraps in 32 bits, and the
    // low 8 bits are dropped because in such a generator they repeat after few steps. bound must
    // not be 0, which is why the counts are tested before each random deletion.
    uint32_t seed = 12345u;
    auto next = [&seed](uint32_t bound) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % bound;
    };
    for (int round = 0; round < 300; ++round)
    {
        const VectorF at(200.0f + float(next(200)), 200.0f + float(next(40)));
        switch (next(6))
        {
        case 0:
            Box(at);
            break;
        case 1:
        {
            // The densest group: two MOs joined by a hinge, with a light on one and a PS on the
            // other, and in about half of these rounds a controller. Other rounds then delete
            // single parts of it while the rest still refers to them.
            MO* a = Box(at);
            MO* b = Box(at + VectorF(1.0f, 0.0f));
            if (!a || !b)
                break;
            a->mName = "a";
            b->mName = "b";
            Assembly* assembly = AssemblyWith(a);
            assembly->mMOs.Add(b);
            b->mAssemblyLinked = assembly;
            Content().AddBlueprintJoint("hinge", assembly, "a", "b", {0.5f, 0.0f}, {-0.5f, 0.0f}, false, false,
                                          false);
            Content().LinkLightToMO(Content().AddBlueprintLight("lamp", assembly, false, false), a, {}, 0.0f);
            PS* ps = ListsOf(s).mPSs.AddPS();
            ps->mAssemblyLinked = assembly;
            assembly->mPSs.Add(ps);
            Content().LinkPSToMO(ps, b, {}, 0.0f);
            if (next(2) == 0)
                Player(assembly, next(2) == 0);
            break;
        }
        case 2:
            if (ListsOf(s).mMOs.count > 0)
                Content().DeleteMO(ListsOf(s).mMOs.data[next(uint32_t(ListsOf(s).mMOs.count))]);
            break;
        case 3:
            if (ListsOf(s).mAssemblies.count > 0)
                Content().DeleteAssembly(ListsOf(s).mAssemblies.data[next(uint32_t(ListsOf(s).mAssemblies.count))]);
            break;
        case 4:
            if (ListsOf(s).mJoints.count > 0)
                Content().DeleteJoint(ListsOf(s).mJoints.data[next(uint32_t(ListsOf(s).mJoints.count))]);
            else if (ListsOf(s).mPSs.mPSs.count > 0)
                Content().DeletePS(ListsOf(s).mPSs.mPSs.data[next(uint32_t(ListsOf(s).mPSs.mPSs.count))]);
            break;
        default:
            if (ListsOf(s).mLights.GetCount() > 0)
                Content().DeleteLight(ListsOf(s).mLights.GetAt(int32_t(next(uint32_t(ListsOf(s).mLights.GetCount())))));
            break;
        }
        // Stepping only every tenth round lets deletions pile up between steps, so an object may
        // be made and gone before a step has seen it.
        if (round % 10 == 9)
            Steps(2);
    }
    // Assemblies go first and take their MOs with them; the second loop gets the loose ones. Both
    // take the last entry and rely on each deletion shortening the list.
    while (ListsOf(s).mAssemblies.count > 0)
        Content().DeleteAssembly(ListsOf(s).mAssemblies.data[ListsOf(s).mAssemblies.count - 1]);
    while (ListsOf(s).mMOs.count > 0)
        Content().DeleteMO(ListsOf(s).mMOs.data[ListsOf(s).mMOs.count - 1]);
    Steps(3);
    EXPECT_EQ(ListsOf(s).mJoints.count, 0);
    EXPECT_EQ(Queries().RayCastMO({300.0f, 260.0f}, {300.0f, 190.0f}, nullptr, nullptr, nullptr), nullptr);
    Queries().GetAssembliesInRange({300.0f, 220.0f}, 200.0f, "", Queries().mQueryWork.mAssemblies);
    EXPECT_EQ(Queries().mQueryWork.mAssemblies.count, 0);
}

TEST_F(SceneStepTest, AResetKeepsSceneLightsAndPSsAndRestartsTheClock)
{
    SceneCore& s = *mScene;
    // The last argument keeps the light over a reset; the light from AddLight and the second PS
    // lack that mark and go.
    Content().AddBlueprintLight("scene", nullptr, false, true);
    Content().AddLight({10.0f, 10.0f}, 3.0f);
    PS* scenePS = ListsOf(s).mPSs.AddPS();
    scenePS->mIncludeInScene = true;
    ListsOf(s).mPSs.AddPS();
    Box({300.0f, 300.0f});
    Steps(3);
    // The second pass resets a scene that has just been reset and has to find the same state.
    for (int pass = 0; pass < 2; ++pass)
    {
        Lifecycle().Reset();
        EXPECT_EQ(StepOf(s).mFrame, 0);
        EXPECT_EQ(StepOf(s).mTime, 0.0f);
        EXPECT_EQ(StepOf(s).mRandom.GetState(), 1);
        EXPECT_EQ(ListsOf(s).mLights.GetCount(), 1);
        EXPECT_TRUE(ListsOf(s).mLights.GetAt(0)->mIncludeInScene);
        ASSERT_EQ(ListsOf(s).mPSs.mPSs.count, 1);
        EXPECT_EQ(ListsOf(s).mPSs.mPSs.data[0], scenePS);
        EXPECT_EQ(ListsOf(s).mMOs.count, 0);
    }
    Content().DeletePS(scenePS);
    Content().DeleteLightAt(0, false);
}

// ---- Queries

TEST_F(SceneStepTest, RangeQueriesHandOutNearestFirst)
{
    // The range is inclusive: the box at exactly 5 is found, the one at 5.01 is not. left and
    // right are both 2 away, so their order comes from the tie rule alone.
    MO* atRange = Box({305.0f, 300.0f});
    Box({305.01f, 300.0f});
    MO* left = Box({298.0f, 300.0f});
    MO* right = Box({302.0f, 300.0f});
    BasicArray<MO*> found;
    Queries().GetMOsInRange({300.0f, 300.0f}, 5.0f, found);
    ASSERT_EQ(found.count, 3);
    EXPECT_EQ(found.data[0], right) << "of equal distances the later one comes first";
    EXPECT_EQ(found.data[1], left);
    EXPECT_EQ(found.data[2], atRange);

    // A joint of an inactive assembly is never returned.
    Assembly* a = AssemblyWith(left);
    Joint* j = Content().CreateMountJoint("mount", a, left, {}, {});
    BasicArray<Joint*> joints;
    Queries().GetJointsInRange({300.0f, 300.0f}, 5.0f, joints);
    EXPECT_EQ(joints.count, 1);
    Services().SetAssemblyActive(a, false);
    // The query also empties the array it is given, or the joint from the first call would still
    // be in it.
    Queries().GetJointsInRange({300.0f, 300.0f}, 5.0f, joints);
    EXPECT_EQ(joints.count, 0);
    (void)j;

    // Assemblies outside the grid are kept at its first block.
    Assembly* outside = AssemblyWith(Box({-5.0f, 300.0f}));
    BasicArray<Assembly*> assemblies;
    Queries().GetAssembliesInRange({2.0f, 300.0f}, 10.0f, "", assemblies);
    ASSERT_EQ(assemblies.count, 1);
    EXPECT_EQ(assemblies.data[0], outside);
    Queries().GetAssembliesInRange({2.0f, 300.0f}, 10.0f, "Kelvan", assemblies);
    EXPECT_EQ(assemblies.count, 0);
    // A NaN has no block in the grid, so the query gives up with an empty result and an error in
    // the log.
    Queries().GetAssembliesInRange({NAN, 300.0f}, 10.0f, "", assemblies);
    EXPECT_EQ(assemblies.count, 0);
    EXPECT_EQ(SLVLogger::GetLastError(), "GetAssembliesInRange out of grid error");
}

TEST_F(SceneStepTest, TerrainInFrontHidesAnMO)
{
    SceneCore& s = *mScene;
    static TO ground;
    test::AddGround(*mScene, ground, 20.0f);
    // The ground's surface is at y = 100, so the box at 98 lies below it and a ray from above
    // meets the terrain first.
    Box({512.0f, 98.0f});
    // This slot counts ray casts: read before, it must have grown by one for each of the three
    // casts below.
    const int32_t rayCasts = gSLVLogger->items[166].Int();
    VectorF hit;
    float t = 0.0f;
    EXPECT_EQ(Queries().RayCastMO({512.0f, 110.0f}, {512.0f, 90.0f}, &hit, nullptr, nullptr), nullptr);
    ASSERT_TRUE(Queries().RayCast({512.0f, 110.0f}, {512.0f, 90.0f}, &hit, &t, true, true, nullptr, nullptr));
    EXPECT_NEAR(hit.mY, 100.0f, 1e-3f);
    EXPECT_TRUE(Queries().RayCastTerrain({512.0f, 110.0f}, {512.0f, 90.0f}, &hit));
    EXPECT_EQ(gSLVLogger->items[166].Int(), rayCasts + 3);
    ListsOf(s).mWorldGrid.ResetTerrainIndex();
}

// ---- Services

TEST_F(SceneStepTest, RandomNumbersZoomFadeAndSelection)
{
    SceneCore& s = *mScene;
    bool negative = false, positive = false;
    for (int i = 0; i < 500; ++i)
    {
        // The size is drawn from [1, 2) and the sign at random; over 500 draws both signs are as
        // good as certain to turn up.
        const float v = Services().GetRandomFS(1.0f, 2.0f);
        EXPECT_TRUE((v >= 1.0f && v < 2.0f) || (v <= -1.0f && v > -2.0f)) << v;
        (v < 0.0f ? negative : positive) = true;
    }
    EXPECT_TRUE(negative && positive);

    // The fade is (zoom - 2) / 8, held between 0 and 1: zoom 6 gives 4 / 8 = 0.5, zoom 30 stays at
    // 1.
    const std::pair<float, float> fades[] = {{1.0f, 0.0f}, {2.0f, 0.0f}, {6.0f, 0.5f}, {10.0f, 1.0f}, {30.0f, 1.0f}};
    for (const auto& [zoom, fade] : fades)
    {
        Cameras().mGameCamera.mZoom = zoom;
        EXPECT_FLOAT_EQ(Services().GetZoomFade(), fade) << zoom;
    }

    // A selection beyond the MO count keeps a still valid one, else takes the first.
    Assembly* a = AssemblyWith(Box({300.0f, 300.0f}));
    for (int i = 0; i < 2; ++i)
    {
        MO* mo = Box({301.0f + float(i), 300.0f});
        a->mMOs.Add(mo);
        mo->mAssemblyLinked = a;
    }
    Services().SelectKelvanAssembly();
    ASSERT_EQ(Services().GetSelectedAssembly(), a);
    Services().SelectAssemblyMO(2);
    // There are three MOs, so 7 is out of range and the 2 chosen before stays. The scene's own MO
    // selection follows it.
    Services().SelectAssemblyMO(7);
    EXPECT_EQ(a->mSelectedMO, 2);
    EXPECT_EQ(ListsOf(s).mMOs.data[ListsOf(s).mMOs.selected], a->mMOs.data[2]);
    // With two MOs left the old selection 2 is no longer valid either, so the next call falls back
    // to 0.
    Content().DeleteMO(a->mMOs.data[2]);
    Services().SelectAssemblyMO(7);
    EXPECT_EQ(a->mSelectedMO, 0);

    // No vehicle: the player stays where it is.
    Player(a, true);
    const VectorF before = a->GetApproxPos();
    Services().PutKelvanInsideVehicle();
    EXPECT_EQ(a->GetApproxPos(), before);
}

TEST_F(SceneStepTest, TheCompassTogglesOnAClickAndTurnsOnlyOnALongDrag)
{
    CompassState& c = Services().mCompass;
    const VectorF centre(c.mCenterX, c.mCenterY);
    // A press and a release on the same spot make a click. Following gravity is on at first, so
    // one click turns it off and a second one on again.
    Services().UpdateCompass({.mPosition = centre, .mLeftHeld = true, .mLeftPressed = true, .mAnyHeld = true});
    Services().UpdateCompass({.mPosition = centre, .mLeftReleased = true});
    EXPECT_FALSE(c.mFollowGravity);
    Services().UpdateCompass({.mPosition = centre, .mLeftHeld = true, .mLeftPressed = true, .mAnyHeld = true});
    Services().UpdateCompass({.mPosition = centre, .mLeftReleased = true});
    EXPECT_TRUE(c.mFollowGravity);

    // 50 pixels of drag: still following gravity, the camera not turned.
    const float target = Cameras().mEditCamera.mOrientationTarget;
    Services().UpdateCompass(
        {.mPosition = centre + VectorF(20.0f, 0.0f), .mLeftHeld = true, .mLeftPressed = true, .mAnyHeld = true});
    VectorF mouse = centre + VectorF(20.0f, 0.0f);
    for (int i = 0; i < 5; ++i)
    {
        const VectorF step(0.0f, 10.0f);
        mouse = mouse + step;
        Services().UpdateCompass(
            {.mPosition = mouse, .mLeftHeld = true, .mAnyHeld = true, .mDragging = true, .mMove = step});
    }
    EXPECT_TRUE(c.mFollowGravity);
    EXPECT_EQ(Cameras().mEditCamera.mOrientationTarget, target);
    // Three more moves bring the drag to 80 pixels, past the length at which it turns the camera
    // and ends the following of gravity.
    for (int i = 0; i < 3; ++i)
    {
        const VectorF step(-10.0f, 0.0f);
        mouse = mouse + step;
        Services().UpdateCompass(
            {.mPosition = mouse, .mLeftHeld = true, .mAnyHeld = true, .mDragging = true, .mMove = step});
    }
    EXPECT_FALSE(c.mFollowGravity);
    EXPECT_NE(Cameras().mEditCamera.mOrientationTarget, target);
    c = CompassState();
}

// A script's timer handle checks its timer on every use.
TEST_F(SceneStepTest, ATimerHandleOfADestroyedTimerGivesNull)
{
    SceneCore& s = *mScene;
    Timer* timer = Timers().CreateTimer(2.0f);
    // The handle holds an ID, not a pointer, and the serial tells apart two timers that had the
    // same ID in turn; a different flag or serial gives null, just as a destroyed timer does.
    const TimerWrap handle(timer->mID, NamesOf(s).mScene, false, timer->mSerial);
    EXPECT_EQ(Get(handle), timer);
    EXPECT_EQ(Get(TimerWrap(timer->mID, NamesOf(s).mScene, true, timer->mSerial)), nullptr);
    EXPECT_EQ(Get(TimerWrap(timer->mID, NamesOf(s).mScene, false, timer->mSerial + 1)), nullptr);
    Timers().DestroyTimer(timer);
    EXPECT_EQ(Get(handle), nullptr);
}

// The scene's own timings restart with its statistics (every 1,000 steps and
// at reset); the frame's averages restart only once they have 100 samples.
TEST_F(SceneStepTest, StatisticsRestartTheScenesTimingsAndTheFullAverages)
{
    auto timer = [](int slot) -> StatTimerValue& { return gSLVLogger->items[slot].Timer(); };
    const int sceneSlots[] = {StatParticleUpdate, StatParticleUpdate + 1, 34, 35};  // particles, break joints
    for (int slot : sceneSlots)
        timer(slot) = StatTimerValue{1, 2, 7, 3};
    timer(40) = StatTimerValue{1, 2, 7, 3};  // not the scene's
    Stepping().ResetStatistics();
    for (int slot : sceneSlots)
        EXPECT_EQ(timer(slot).ticks + timer(slot).samples, 0) << slot;
    EXPECT_EQ(timer(40).samples, 3);
    timer(40) = StatTimerValue{};

    struct Case
    {
        int slot;
        int64_t samples;
        bool restarts;
    };
    // Slots 11 and 15 restart with 100 samples or more, while 13 keeps its 99, one short. Slot 12
    // keeps even 500, so it is not one of the restarting averages.
    for (const Case& c : {Case{11, 100, true}, Case{13, 99, false}, Case{15, 250, true}, Case{20, 1, false},
                          Case{12, 500, false}})
    {
        timer(c.slot) = StatTimerValue{0, 0, 9, c.samples};
        Stepping().ResetFullStatistics();
        EXPECT_EQ(timer(c.slot).samples, c.restarts ? 0 : c.samples) << c.slot;
        // Emptied, so that each pass finds only its own slot filled and later cases find none.
        timer(c.slot) = StatTimerValue{};
    }
}

}  // namespace
}  // namespace SLV
