// Assemblies meeting each other on the shared set-up scene: the nearest ones
// by tag, tools and free mounts in a player's reach, connecting placed
// joints, mount groups and the mount tests; and the framing of the game
// camera on the players.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "assembly/Assembly.h"
#include "common/SharedOwners.h"
#include "common/SuiteLogger.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerList.h"
#include "gameplay/SceneCameraFraming.h"
#include "gameplay/SceneContent.h"
#include "gameplay/SceneGrouping.h"
#include "gameplay/ScenePlayers.h"
#include "gameplay/SceneQueries.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "world/PileScene.h"
#include "world/SceneCameras.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/ScenePhysics.h"
#include "world/SceneSetUp.h"
#include "world/SceneTerrain.h"
#include "world/TO.h"

namespace SLV {
namespace {

// Places small box assemblies on the shared scene and checks how the grouping, player and camera
// services treat them. Body files a box in the world grid, Mount puts a joint on it and Player
// gives it a controller; the tests then activate the lists or build the groups where the queries
// need them, after the last piece is placed. Results land in shared places such as the work arrays
// of SceneQueries and the game camera, so they must be read before the next call overwrites them.
// TearDown resets the cameras, the terrain objects and the scene.
class SceneGroupingTest : public test::SuiteLoggerFixture
{
protected:
    void SetUp() override { mCore = &test::SharedCore(); }
    void TearDown() override
    {
        SceneCameras& cameras = test::Shared<SceneCameras>();
        cameras.mUseCamera = false;
        cameras.mCamera.mInfluence = 0.0f;
        // A test may leave the influence timer running; the paused one keeps the next test from
        // inheriting a half-done blend.
        cameras.mCamera.mInfluenceTimer = Timer{.mTimeLimit = 0.5f, .mPaused = true, .mHasLimit = true};
        cameras.mGameCamera.Reset();
        SceneTerrain& terrain = test::Shared<SceneTerrain>();
        for (int32_t i = terrain.mTOs.count - 1; i >= 0; --i)
            terrain.DeleteTO(i);
        test::Shared<SceneSetUp>().Reset();
    }

    // A world assembly of one unit box, with tags.
    Assembly* Body(VectorF at, std::initializer_list<const char*> tags = {})
    {
        MO* box = test::AddBox(*mCore, at, 1.0f);
        Assembly* a = test::Shared<SceneContent>().LoadAssemblyFromLibrary({});
        // The ASSERT macros work only in functions returning void, so the failure is recorded here
        // and the null return follows separately.
        EXPECT_TRUE(box && a);
        if (!box || !a)
            return nullptr;
        // The link is made both ways, by array and by back pointer. The assembly was loaded empty,
        // so its approximate position is marked stale and has to come from the box; all this
        // precedes AddAssembly, which files it by position.
        a->mMOs.Add(box);
        box->mAssemblyLinked = a;
        a->mApproxPosValid = false;
        for (const char* tag : tags)
            a->mBlueprint.mTags.Add(tag);
        ListsOf(mCore)->mWorldGrid.AddAssembly(a);
        return a;
    }
    // A mount joint on a's box, holding b's box when b is given.
    Joint* Mount(Assembly* a, Assembly* b, bool voluntary)
    {
        Joint* j = test::Shared<SceneContent>().CreateMountJoint("mount", a, a->mMOs.data[0], {}, {});
        EXPECT_NE(j, nullptr);
        j->mVoluntary = voluntary;
        if (b)
        {
            EXPECT_TRUE(a->MountMO(b->mMOs.data[0], {}, j));
        }
        return j;
    }
    Controller* Player(Assembly* a)
    {
        Controller* c = test::Shared<ScenePlayers>().AddController(a, true, true);
        EXPECT_NE(c, nullptr);
        return c;
    }

    SceneCore* mCore = nullptr;
};

TEST_F(SceneGroupingTest, NearestAssemblyByTag)
{
    SceneGrouping& grouping = test::Shared<SceneGrouping>();
    EXPECT_EQ(grouping.GetAllAssembliesInArray(), "[]");
    Assembly* from = Body({300.0f, 300.0f});
    Assembly* same = Body({300.0f, 300.0f});
    // Both stand 4 units from the first body, on opposite sides, to make a tie. The last Gun, 30
    // units off, is outside each radius used with that tag.
    Assembly* tool = Body({304.0f, 300.0f}, {"Tool", "Gun"});
    Assembly* later = Body({296.0f, 300.0f}, {"Gun"});
    Body({330.0f, 300.0f}, {"Gun"});

    EXPECT_EQ(grouping.GetNearestAssemblyByAT(from, "", 10.0f), same) << "an empty tag takes every other assembly";
    EXPECT_EQ(grouping.GetNearestAssemblyByAT(from, "", 0.0f), same) << "radius 0: only the same position";
    EXPECT_EQ(grouping.GetNearestAssemblyByAT(same, "Gun", 0.0f), nullptr);
    EXPECT_EQ(grouping.GetNearestAssemblyByAT(from, "Gun", 5.0f), later) << "of equal distances the later one wins";
    // The radius is inclusive: at a distance of 4, 3.9 finds nothing and 4.0 finds the tool.
    EXPECT_EQ(grouping.GetNearestAssemblyByAT(from, "Tool", 3.9f), nullptr);
    EXPECT_EQ(grouping.GetNearestAssemblyByAT(from, "Tool", 4.0f), tool);
    EXPECT_EQ(grouping.GetNearestAssemblyByAT(nullptr, "", 100.0f), nullptr);

    // Only one with a free voluntary mount joint qualifies for the second query.
    Mount(tool, nullptr, true);
    // This one won the tie above; its joint is not voluntary, so now the other must win at the
    // same distance.
    Mount(later, nullptr, false);
    EXPECT_EQ(grouping.GetNearestAssemblyWithFreeMountJointByAT(from, "Gun", 5.0f), tool);
    from->mBlueprint.mName = "From";
    same->mBlueprint.mName = "Same";
    const std::string unnamed = "'" + PercentEncode("(no name)") + "'";
    // Names come in the order the assemblies were added, each in quotes; the three unnamed ones
    // share one percent-encoded text.
    EXPECT_EQ(grouping.GetAllAssembliesInArray(), "['From','Same'," + unnamed + "," + unnamed + "," + unnamed + "]");
}

TEST_F(SceneGroupingTest, ToolsAndMountsWithinReachOfALivingPlayer)
{
    SceneCore& s = *mCore;
    SceneQueries& queries = test::Shared<SceneQueries>();
    SceneGrouping& grouping = test::Shared<SceneGrouping>();
    // The tag alone makes an assembly count as a player here; no controller is added.
    Assembly* kelvan = Body({300.0f, 300.0f}, {"Kelvan"});
    Assembly* held = Body({301.0f, 300.0f}, {"Tool"});
    Assembly* loose = Body({302.0f, 300.0f}, {"Tool"});
    Assembly* dead = Body({400.0f, 300.0f}, {"Kelvan"});
    Assembly* byTheDead = Body({401.0f, 300.0f}, {"Tool"});
    dead->mDead = true;
    // The mounted tool is no longer loose. The player's second joint stays free, to show that a
    // free voluntary joint is still left out when its owner is the player.
    Mount(kelvan, held, true);
    Joint* kelvanFree = Mount(kelvan, nullptr, true);
    Assembly* crate = Body({303.0f, 300.0f});
    Joint* crateFree = Mount(crate, nullptr, true);
    Joint* crateInvoluntary = Mount(crate, nullptr, false);
    ListsOf(s).mAssemblies.ActivateAll();
    ListsOf(s).mJoints.ActivateAll();

    // A reach of 5 from x = 300 covers the tools at 301 and 302, but the first is mounted. The one
    // at 401 is near a dead player only, which does not count.
    grouping.GetAllToolsForArrowTip(5.0f);
    ASSERT_EQ(queries.mQueryWork.mAssemblies.count, 1);
    EXPECT_EQ(queries.mQueryWork.mAssemblies.data[0], loose);
    (void)byTheDead;

    grouping.GetAllJointsForArrowTip(5.0f);
    ASSERT_EQ(queries.mQueryWork.mJoints.count, 1);
    EXPECT_EQ(queries.mQueryWork.mJoints.data[0], crateFree);
    // At 1000 distance excludes nothing here, so a joint that is missing was left out for its
    // owner or its kind.
    grouping.GetAllJointsForArrowTip(1000.0f);
    for (int32_t i = 0; i < queries.mQueryWork.mJoints.count; ++i)
    {
        EXPECT_NE(queries.mQueryWork.mJoints.data[i], kelvanFree) << "a player's own mounts are never offered";
        EXPECT_NE(queries.mQueryWork.mJoints.data[i], crateInvoluntary);
    }
    // Now both players are dead, and the loose tool 2 units away is no longer found.
    kelvan->mDead = true;
    grouping.GetAllToolsForArrowTip(5.0f);
    EXPECT_EQ(queries.mQueryWork.mAssemblies.count, 0);
}

TEST_F(SceneGroupingTest, AnAutoTerrainJointOutsideTerrainStaysOpenAndBreaks)
{
    SceneCore& s = *mCore;
    Assembly* a = Body({300.0f, 300.0f});
    Joint* j = Mount(a, nullptr, true);
    j->mAutoMountToTerrain = true;
    // No ground is laid in this test, so the anchor finds no terrain and the joint gets neither a
    // world point to hold nor a second MO.
    test::Shared<SceneGrouping>().ConnectAssemblyJoints(a);
    EXPECT_FALSE(j->mWorldJoint);
    EXPECT_EQ(j->mMOB, nullptr);
    ListsOf(s).mJoints.ActivateAll();
    test::Shared<ScenePhysics>().UpdateBreakingJoints();
    EXPECT_NE(a->mReport.find("world joint out of terrain"), std::string::npos) << a->mReport;
}

TEST_F(SceneGroupingTest, ConnectingMountsWhatLiesUnderTheAnchorAndFixesTerrainJoints)
{
    SceneCore& s = *mCore;
    SceneContent& content = test::Shared<SceneContent>();
    // Static, because TearDown runs after the body's locals are destroyed, when the scene may
    // still refer to the ground.
    static TO ground;
    test::AddGround(s, ground, 20.0f);
    // The unit boxes rest on the ground, their centres half a unit above it. The grab anchor, 2
    // units to the side, meets the crate's centre at 514; the foot anchor, 1 below the centre,
    // lies 0.5 deep in the ground.
    Assembly* a = Body({512.0f, test::PileGroundY + 0.5f});
    Assembly* crate = Body({514.0f, test::PileGroundY + 0.5f});
    // Turned, so that the spring angle taken over on connecting can be told from zero.
    crate->mMOs.data[0]->mOrientation = 0.5f;
    Joint* toObjects = content.CreateMountJoint("grab", a, a->mMOs.data[0], {2.0f, 0.0f}, {});
    toObjects->mAutoMountToObjects = true;
    Joint* toTerrain = content.CreateMountJoint("foot", a, a->mMOs.data[0], {0.0f, -1.0f}, {});
    toTerrain->mAutoMountToTerrain = true;
    toTerrain->mIsMountJoint = false;
    test::Shared<SceneGrouping>().ConnectAssemblyJoints(a);

    EXPECT_EQ(toObjects->mMOB, crate->mMOs.data[0]);
    EXPECT_FLOAT_EQ(toObjects->mAngularSpringAngle, 0.5f);
    EXPECT_TRUE(toTerrain->mWorldJoint);
    EXPECT_EQ(toTerrain->mMOB, nullptr);
    EXPECT_FLOAT_EQ(toTerrain->mMinMassRatio, 0.05f);
    EXPECT_TRUE(ListsOf(s).mWorldGrid.IsPointInsideTerrain(toTerrain->mWorldPoint));
}

TEST_F(SceneGroupingTest, GroupsFollowTheKindOfMount)
{
    SceneCore& s = *mCore;
    SceneGrouping& grouping = test::Shared<SceneGrouping>();
    Assembly* a = Body({300.0f, 300.0f});
    Assembly* b = Body({302.0f, 300.0f});
    Assembly* c = Body({304.0f, 300.0f});
    Assembly* d = Body({306.0f, 300.0f});
    Mount(a, b, false);
    Mount(c, d, true);
    ListsOf(s).mAssemblies.ActivateAll();
    grouping.BuildAssemblyGroups();
    const SceneGrouping& g = grouping;
    // Mount groups join across both kinds of mount: {a, b} and {c, d}. Voluntary groups join by
    // voluntary mounts alone: {a}, {b} and {c, d}.
    EXPECT_EQ(g.mMountGroupCount, 2);
    EXPECT_EQ(g.mVoluntaryGroupCount, 3) << "a and b stand apart, c and d stay one group";

    EXPECT_TRUE(grouping.GetAssembliesMountedInvoluntary(a, b));
    EXPECT_FALSE(grouping.GetAssembliesMountedVoluntary(a, b));
    EXPECT_TRUE(grouping.GetAssembliesMountedVoluntary(c, d));
    EXPECT_FALSE(grouping.GetAssembliesMountedInvoluntary(c, d));
    EXPECT_FALSE(grouping.GetAssembliesMountedVoluntary(a, a));
    EXPECT_FALSE(grouping.GetAssembliesMountedInvoluntary(a, c));

    // Members of one voluntary group fly out of each other.
    for (int32_t i = 0; i < g.mVoluntaryGroupCount; ++i)
        grouping.SetVoluntaryGroupFlyOut(i);
    // The only other member of c's group is d, so the string is that single id; a is alone in its
    // group.
    EXPECT_EQ(c->GetFlyOutAssembliesInString(), std::to_string(d->mID));
    EXPECT_EQ(a->GetFlyOutAssembliesInString(), "none");
}

TEST_F(SceneGroupingTest, TheGameCameraFramesTheLocalPlayers)
{
    SceneCameras& cameras = test::Shared<SceneCameras>();
    SceneCameraFraming& framing = test::Shared<SceneCameraFraming>();
    ScenePlayers& players = test::Shared<ScenePlayers>();
    struct Case
    {
        float apart, zoom;
    } cases[] = {{30.0f, 1.1f}, {20.0f, 0.8f}};
    // The camera stands midway, at x = 315 for 30 apart and 310 for 20, and ten units more
    // distance add 0.3 to the zoom. Bodies of the first round remain in the second, but without
    // controllers they no longer count.
    for (const Case& c : cases)
    {
        Controller* p = Player(Body({300.0f, 300.0f}));
        Controller* q = Player(Body({300.0f + c.apart, 300.0f}));
        cameras.mGameCamera.mZoom = cameras.mGameCamera.mZoomTarget = 0.5f;
        framing.UpdateCameraFromControllers();
        EXPECT_EQ(cameras.mGameCamera.mPosition, VectorF(300.0f + c.apart * 0.5f, 300.0f)) << c.apart;
        EXPECT_NEAR(cameras.mGameCamera.mZoom, c.zoom, 1e-5f) << c.apart;

        // Dead for 3 s the second stops counting, unless it is the menu controller.
        q->mHowLongIsDead = 3.0f;
        framing.UpdateCameraFromControllers();
        EXPECT_EQ(cameras.mGameCamera.mPosition, p->mCamera.mPosition) << c.apart;
        q->mIsMenuController = true;
        framing.UpdateCameraFromControllers();
        EXPECT_EQ(cameras.mGameCamera.mPosition, VectorF(300.0f + c.apart * 0.5f, 300.0f)) << c.apart;
        players.DeleteController(q);
        players.DeleteController(p);
    }
}

TEST_F(SceneGroupingTest, ARoundWorldPullsAFarViewToItsCentre)
{
    SceneCameras& cameras = test::Shared<SceneCameras>();
    SceneFields& fields = test::Shared<SceneFields>();
    fields.mRadialGravity = true;
    fields.mGravityCenter = VectorF(512.0f, 512.0f);
    fields.ComputeGravityField();
    // The pull starts beyond zoom 10 and is complete at 10 + 1 / (0.011111111 * 1.2) = 10 + 75 =
    // 85. At 200 the same slope would give about 2.5 times the way, so the last case shows that
    // the share stops at 1.
    struct Case
    {
        float zoom;
        VectorF position;
    } cases[] = {{10.0f, {300.0f, 300.0f}}, {10.0f + 1.0f / (0.011111111f * 1.2f), {512.0f, 512.0f}},
                 {200.0f, {512.0f, 512.0f}}};
    for (const Case& c : cases)
    {
        // The update moves the camera, so each case starts again from (300, 300).
        cameras.mGameCamera.mPosition = VectorF(300.0f, 300.0f);
        cameras.mGameCamera.mZoom = c.zoom;
        test::Shared<SceneCameraFraming>().UpdateCameraFromControllers();  // no players: only the pull
        EXPECT_NEAR(cameras.mGameCamera.mPosition.mX, c.position.mX, 1e-3f) << c.zoom;
        EXPECT_NEAR(cameras.mGameCamera.mPosition.mY, c.position.mY, 1e-3f) << c.zoom;
    }
}

TEST_F(SceneGroupingTest, TheScriptCameraSwitch)
{
    SceneCameras& cameras = test::Shared<SceneCameras>();
    SceneCameraFraming& framing = test::Shared<SceneCameraFraming>();
    cameras.mCamera.mPosition = VectorF(10.0f, 20.0f);
    cameras.mGameCamera.mPosition = VectorF(500.0f, 500.0f);
    framing.SetUseCamera(true, false);
    framing.UpdateCameraFromControllers();
    EXPECT_EQ(cameras.mGameCamera.mPosition, VectorF(10.0f, 20.0f));

    // Moved away again, to show whether the update still pulls the game camera to (10, 20).
    cameras.mGameCamera.mPosition = VectorF(500.0f, 500.0f);
    framing.SetUseCamera(false, false);
    EXPECT_EQ(cameras.mCamera.mInfluence, 1.0f);
    framing.UpdateCameraFromControllers();
    EXPECT_EQ(cameras.mGameCamera.mPosition, VectorF(500.0f, 500.0f)) << "the influence stays but no longer applies";

    // A blend starts from the influence left over, here 1, so switching on runs from 1 to 1, while
    // switching off aims at 0.
    framing.SetUseCamera(true, true);
    EXPECT_EQ(cameras.mCamera.mInfluenceStart, 1.0f);
    EXPECT_EQ(cameras.mCamera.mInfluenceTarget, 1.0f);
    EXPECT_TRUE(cameras.mCamera.mInfluenceTimer.GetPlaying());
    framing.SetUseCamera(true, true);  // already on: only the flag
    framing.SetUseCamera(false, true);
    EXPECT_EQ(cameras.mCamera.mInfluenceTarget, 0.0f);
}

TEST_F(SceneGroupingTest, AViewForAssemblies)
{
    SceneCameraFraming& framing = test::Shared<SceneCameraFraming>();
    Camera& k = test::Shared<SceneCameras>().GetFinalCamera();
    k.mPosition = VectorF(1.0f, 2.0f);
    k.mZoom = 3.0f;
    k.SetOrientation(0.25f);
    VectorF position, angleZoom;
    // No slot yields an assembly: -1 is an empty slot and 9999 an id that none has here. The final
    // camera's own view comes back instead, the angle in angleZoom.mX and the zoom in mY.
    framing.GetCameraPositionByAssemblies(position, angleZoom, {-1, 9999, -1, -1, -1, -1, -1, -1});
    EXPECT_EQ(position, VectorF(1.0f, 2.0f));
    EXPECT_EQ(angleZoom, VectorF(0.25f, 3.0f));

    Assembly* small = Body({300.0f, 300.0f});
    framing.GetCameraPositionByAssemblies(position, angleZoom, {small->mID, small->mID, -1, -1, -1, -1, -1, -1});
    EXPECT_EQ(position, small->GetApproxPos());
    EXPECT_NEAR(angleZoom.mX, 0.0f, 1e-6f);
    // By the formula at the end of this test a box of extent 1 needs only 0.04 * 1.2 = 0.048
    // before the root factor, so the lower limit of 0.3 applies. The repeated id changes nothing.
    EXPECT_EQ(angleZoom.mY, 0.3f);

    // Two far apart widen the view across the screen.
    Assembly* far = Body({400.0f, 300.0f});
    framing.GetCameraPositionByAssemblies(position, angleZoom, {small->mID, far->mID, -1, -1, -1, -1, -1, -1});
    EXPECT_EQ(position, VectorF(350.0f, 300.0f));
    const VectorF view = k.mViewportSize;
    // The extent is 100 between the centres plus half a unit at each end, 101 in all. With 0.2
    // added that makes 0.04 * 101.2 = 4.048, scaled by the root of height over width; a 16:9
    // viewport gives 0.75 and so about 3.04.
    EXPECT_NEAR(angleZoom.mY, 0.04f * (101.0f + 0.2f) * std::sqrt(view.mY / view.mX), 1e-3f);
}

}  // namespace
}  // namespace SLV
