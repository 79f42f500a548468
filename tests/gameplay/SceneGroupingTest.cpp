// Assemblies meeting each other on the shared set-up scene: the nearest ones
// by tag, tools and free mounts in a player's reach, connecting placed
// joints, mount groups and the mount tests; and the framing of the game
// camera on the players.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "assembly/Assembly.h"
#include "common/SharedScene.h"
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
#include "world/ScenePhysics.h"
#include "world/SceneSetUp.h"
#include "world/SceneTerrain.h"
#include "world/TO.h"
#include "world/scene/Scene.h"

namespace SLV {
namespace {

class SceneGroupingTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!gSLVLogger)
            sLogger = new SLVLogger;
    }
    static void TearDownTestSuite()
    {
        delete sLogger;
        sLogger = nullptr;
    }
    void SetUp() override { mScene = &test::SharedScene(); }
    void TearDown() override
    {
        mScene->Cameras().mUseCamera = false;
        mScene->Cameras().mCamera.mInfluence = 0.0f;
        mScene->Cameras().mCamera.mInfluenceTimer = Timer{.mTimeLimit = 0.5f, .mPaused = true, .mHasLimit = true};
        mScene->Cameras().mGameCamera.Reset();
        for (int32_t i = mScene->Terrain().mTOs.count - 1; i >= 0; --i)
            mScene->Terrain().DeleteTO(i);
        mScene->Lifecycle().Reset();
    }

    // A world assembly of one unit box, with tags.
    Assembly* Body(VectorF at, std::initializer_list<const char*> tags = {})
    {
        MO* box = test::AddBox(*mScene, at, 1.0f);
        Assembly* a = mScene->Content().LoadBlueprintAssembly(false, "", VectorF(), 0.0f, false, false, false, false);
        EXPECT_TRUE(box && a);
        if (!box || !a)
            return nullptr;
        a->mMOs.Add(box);
        box->mAssemblyLinked = a;
        a->mApproxPosValid = false;
        for (const char* tag : tags)
            a->mBlueprint.mTags.Add(tag);
        mScene->mWorldGrid.AddAssembly(a);
        return a;
    }
    // A mount joint on a's box, holding b's box when b is given.
    Joint* Mount(Assembly* a, Assembly* b, bool voluntary)
    {
        Joint* j = mScene->Content().CreateMountJoint("mount", a, a->mMOs.data[0], {}, {});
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
        Controller* c = mScene->Players().AddController(a, true, true);
        EXPECT_NE(c, nullptr);
        return c;
    }

    static SLVLogger* sLogger;
    Scene* mScene = nullptr;
};

SLVLogger* SceneGroupingTest::sLogger = nullptr;

TEST_F(SceneGroupingTest, NearestAssemblyByTag)
{
    Scene& s = *mScene;
    EXPECT_EQ(s.Grouping().GetAllAssembliesInArray(), "[]");
    Assembly* from = Body({300.0f, 300.0f});
    Assembly* same = Body({300.0f, 300.0f});
    Assembly* tool = Body({304.0f, 300.0f}, {"Tool", "Gun"});
    Assembly* later = Body({296.0f, 300.0f}, {"Gun"});
    Body({330.0f, 300.0f}, {"Gun"});

    EXPECT_EQ(s.Grouping().GetNearestAssemblyByAT(from, "", 10.0f), same) << "an empty tag takes every other assembly";
    EXPECT_EQ(s.Grouping().GetNearestAssemblyByAT(from, "", 0.0f), same) << "radius 0: only the same position";
    EXPECT_EQ(s.Grouping().GetNearestAssemblyByAT(same, "Gun", 0.0f), nullptr);
    EXPECT_EQ(s.Grouping().GetNearestAssemblyByAT(from, "Gun", 5.0f), later) << "of equal distances the later one wins";
    EXPECT_EQ(s.Grouping().GetNearestAssemblyByAT(from, "Tool", 3.9f), nullptr);
    EXPECT_EQ(s.Grouping().GetNearestAssemblyByAT(from, "Tool", 4.0f), tool);
    EXPECT_EQ(s.Grouping().GetNearestAssemblyByAT(nullptr, "", 100.0f), nullptr);

    // Only one with a free voluntary mount joint qualifies for the second query.
    Mount(tool, nullptr, true);
    Mount(later, nullptr, false);
    EXPECT_EQ(s.Grouping().GetNearestAssemblyWithFreeMountJointByAT(from, "Gun", 5.0f), tool);
    from->mBlueprint.mName = "From";
    same->mBlueprint.mName = "Same";
    const std::string unnamed = "'" + PercentEncode("(no name)") + "'";
    EXPECT_EQ(s.Grouping().GetAllAssembliesInArray(),
              "['From','Same'," + unnamed + "," + unnamed + "," + unnamed + "]");
}

TEST_F(SceneGroupingTest, ToolsAndMountsWithinReachOfALivingPlayer)
{
    Scene& s = *mScene;
    Assembly* kelvan = Body({300.0f, 300.0f}, {"Kelvan"});
    Assembly* held = Body({301.0f, 300.0f}, {"Tool"});
    Assembly* loose = Body({302.0f, 300.0f}, {"Tool"});
    Assembly* dead = Body({400.0f, 300.0f}, {"Kelvan"});
    Assembly* byTheDead = Body({401.0f, 300.0f}, {"Tool"});
    dead->mDead = true;
    Mount(kelvan, held, true);
    Joint* kelvanFree = Mount(kelvan, nullptr, true);
    Assembly* crate = Body({303.0f, 300.0f});
    Joint* crateFree = Mount(crate, nullptr, true);
    Joint* crateInvoluntary = Mount(crate, nullptr, false);
    s.mAssemblies.ActivateAll();
    s.mJoints.ActivateAll();

    s.Grouping().GetAllToolsForArrowTip(5.0f);
    ASSERT_EQ(s.Queries().mQueryWork.mAssemblies.count, 1);
    EXPECT_EQ(s.Queries().mQueryWork.mAssemblies.data[0], loose);
    (void)byTheDead;

    s.Grouping().GetAllJointsForArrowTip(5.0f);
    ASSERT_EQ(s.Queries().mQueryWork.mJoints.count, 1);
    EXPECT_EQ(s.Queries().mQueryWork.mJoints.data[0], crateFree);
    s.Grouping().GetAllJointsForArrowTip(1000.0f);
    for (int32_t i = 0; i < s.Queries().mQueryWork.mJoints.count; ++i)
    {
        EXPECT_NE(s.Queries().mQueryWork.mJoints.data[i], kelvanFree) << "a player's own mounts are never offered";
        EXPECT_NE(s.Queries().mQueryWork.mJoints.data[i], crateInvoluntary);
    }
    kelvan->mDead = true;
    s.Grouping().GetAllToolsForArrowTip(5.0f);
    EXPECT_EQ(s.Queries().mQueryWork.mAssemblies.count, 0);
}

TEST_F(SceneGroupingTest, AnAutoTerrainJointOutsideTerrainStaysOpenAndBreaks)
{
    Scene& s = *mScene;
    Assembly* a = Body({300.0f, 300.0f});
    Joint* j = Mount(a, nullptr, true);
    j->mAutoMountToTerrain = true;
    s.Grouping().ConnectAssemblyJoints(a);
    EXPECT_FALSE(j->mWorldJoint);
    EXPECT_EQ(j->mMOB, nullptr);
    s.mJoints.ActivateAll();
    s.Physics().UpdateBreakingJoints();
    EXPECT_NE(a->mReport.find("world joint out of terrain"), std::string::npos) << a->mReport;
}

TEST_F(SceneGroupingTest, ConnectingMountsWhatLiesUnderTheAnchorAndFixesTerrainJoints)
{
    Scene& s = *mScene;
    static TO ground;
    test::AddGround(s, ground, 20.0f);
    Assembly* a = Body({512.0f, test::PileGroundY + 0.5f});
    Assembly* crate = Body({514.0f, test::PileGroundY + 0.5f});
    crate->mMOs.data[0]->mOrientation = 0.5f;
    Joint* toObjects = s.Content().CreateMountJoint("grab", a, a->mMOs.data[0], {2.0f, 0.0f}, {});
    toObjects->mAutoMountToObjects = true;
    Joint* toTerrain = s.Content().CreateMountJoint("foot", a, a->mMOs.data[0], {0.0f, -1.0f}, {});
    toTerrain->mAutoMountToTerrain = true;
    toTerrain->mIsMountJoint = false;
    s.Grouping().ConnectAssemblyJoints(a);

    EXPECT_EQ(toObjects->mMOB, crate->mMOs.data[0]);
    EXPECT_FLOAT_EQ(toObjects->mAngularSpringAngle, 0.5f);
    EXPECT_TRUE(toTerrain->mWorldJoint);
    EXPECT_EQ(toTerrain->mMOB, nullptr);
    EXPECT_FLOAT_EQ(toTerrain->mMinMassRatio, 0.05f);
    EXPECT_TRUE(s.mWorldGrid.IsPointInsideTerrain(toTerrain->mWorldPoint));
}

TEST_F(SceneGroupingTest, GroupsFollowTheKindOfMount)
{
    Scene& s = *mScene;
    Assembly* a = Body({300.0f, 300.0f});
    Assembly* b = Body({302.0f, 300.0f});
    Assembly* c = Body({304.0f, 300.0f});
    Assembly* d = Body({306.0f, 300.0f});
    Mount(a, b, false);
    Mount(c, d, true);
    s.mAssemblies.ActivateAll();
    s.Grouping().BuildAssemblyGroups();
    const SceneGrouping& g = s.Grouping();
    EXPECT_EQ(g.mMountGroupCount, 2);
    EXPECT_EQ(g.mVoluntaryGroupCount, 3) << "a and b stand apart, c and d stay one group";

    EXPECT_TRUE(s.Grouping().GetAssembliesMountedInvoluntary(a, b));
    EXPECT_FALSE(s.Grouping().GetAssembliesMountedVoluntary(a, b));
    EXPECT_TRUE(s.Grouping().GetAssembliesMountedVoluntary(c, d));
    EXPECT_FALSE(s.Grouping().GetAssembliesMountedInvoluntary(c, d));
    EXPECT_FALSE(s.Grouping().GetAssembliesMountedVoluntary(a, a));
    EXPECT_FALSE(s.Grouping().GetAssembliesMountedInvoluntary(a, c));

    // Members of one voluntary group fly out of each other.
    for (int32_t i = 0; i < g.mVoluntaryGroupCount; ++i)
        s.Grouping().SetVoluntaryGroupFlyOut(i);
    EXPECT_EQ(c->GetFlyOutAssembliesInString(), std::to_string(d->mID));
    EXPECT_EQ(a->GetFlyOutAssembliesInString(), "none");
}

TEST_F(SceneGroupingTest, TheGameCameraFramesTheLocalPlayers)
{
    Scene& s = *mScene;
    struct Case
    {
        float apart, zoom;
    } cases[] = {{30.0f, 1.1f}, {20.0f, 0.8f}};
    for (const Case& c : cases)
    {
        Controller* p = Player(Body({300.0f, 300.0f}));
        Controller* q = Player(Body({300.0f + c.apart, 300.0f}));
        s.Cameras().mGameCamera.mZoom = s.Cameras().mGameCamera.mZoomTarget = 0.5f;
        s.CameraFraming().UpdateCameraFromControllers();
        EXPECT_EQ(s.Cameras().mGameCamera.mPosition, VectorF(300.0f + c.apart * 0.5f, 300.0f)) << c.apart;
        EXPECT_NEAR(s.Cameras().mGameCamera.mZoom, c.zoom, 1e-5f) << c.apart;

        // Dead for 3 s the second stops counting, unless it is the menu controller.
        q->mHowLongIsDead = 3.0f;
        s.CameraFraming().UpdateCameraFromControllers();
        EXPECT_EQ(s.Cameras().mGameCamera.mPosition, p->mCamera.mPosition) << c.apart;
        q->mIsMenuController = true;
        s.CameraFraming().UpdateCameraFromControllers();
        EXPECT_EQ(s.Cameras().mGameCamera.mPosition, VectorF(300.0f + c.apart * 0.5f, 300.0f)) << c.apart;
        s.Players().DeleteController(q);
        s.Players().DeleteController(p);
    }
}

TEST_F(SceneGroupingTest, ARoundWorldPullsAFarViewToItsCentre)
{
    Scene& s = *mScene;
    s.Fields().mRadialGravity = true;
    s.Fields().mGravityCenter = VectorF(512.0f, 512.0f);
    s.Fields().ComputeGravityField();
    struct Case
    {
        float zoom;
        VectorF position;
    } cases[] = {{10.0f, {300.0f, 300.0f}}, {10.0f + 1.0f / (0.011111111f * 1.2f), {512.0f, 512.0f}},
                 {200.0f, {512.0f, 512.0f}}};
    for (const Case& c : cases)
    {
        s.Cameras().mGameCamera.mPosition = VectorF(300.0f, 300.0f);
        s.Cameras().mGameCamera.mZoom = c.zoom;
        s.CameraFraming().UpdateCameraFromControllers();  // no players: only the pull
        EXPECT_NEAR(s.Cameras().mGameCamera.mPosition.mX, c.position.mX, 1e-3f) << c.zoom;
        EXPECT_NEAR(s.Cameras().mGameCamera.mPosition.mY, c.position.mY, 1e-3f) << c.zoom;
    }
}

TEST_F(SceneGroupingTest, TheScriptCameraSwitch)
{
    Scene& s = *mScene;
    s.Cameras().mCamera.mPosition = VectorF(10.0f, 20.0f);
    s.Cameras().mGameCamera.mPosition = VectorF(500.0f, 500.0f);
    s.CameraFraming().SetUseCamera(true, false);
    s.CameraFraming().UpdateCameraFromControllers();
    EXPECT_EQ(s.Cameras().mGameCamera.mPosition, VectorF(10.0f, 20.0f));

    s.Cameras().mGameCamera.mPosition = VectorF(500.0f, 500.0f);
    s.CameraFraming().SetUseCamera(false, false);
    EXPECT_EQ(s.Cameras().mCamera.mInfluence, 1.0f);
    s.CameraFraming().UpdateCameraFromControllers();
    EXPECT_EQ(s.Cameras().mGameCamera.mPosition, VectorF(500.0f, 500.0f))
        << "the influence stays but no longer applies";

    s.CameraFraming().SetUseCamera(true, true);
    EXPECT_EQ(s.Cameras().mCamera.mInfluenceStart, 1.0f);
    EXPECT_EQ(s.Cameras().mCamera.mInfluenceTarget, 1.0f);
    EXPECT_TRUE(s.Cameras().mCamera.mInfluenceTimer.GetPlaying());
    s.CameraFraming().SetUseCamera(true, true);  // already on: only the flag
    s.CameraFraming().SetUseCamera(false, true);
    EXPECT_EQ(s.Cameras().mCamera.mInfluenceTarget, 0.0f);
}

TEST_F(SceneGroupingTest, AViewForAssemblies)
{
    Scene& s = *mScene;
    Camera& k = s.Cameras().GetFinalCamera();
    k.mPosition = VectorF(1.0f, 2.0f);
    k.mZoom = 3.0f;
    k.SetOrientation(0.25f);
    VectorF position, angleZoom;
    s.CameraFraming().GetCameraPositionByAssemblies(position, angleZoom, {-1, 9999, -1, -1, -1, -1, -1, -1});
    EXPECT_EQ(position, VectorF(1.0f, 2.0f));
    EXPECT_EQ(angleZoom, VectorF(0.25f, 3.0f));

    Assembly* small = Body({300.0f, 300.0f});
    s.CameraFraming().GetCameraPositionByAssemblies(position, angleZoom,
                                                    {small->mID, small->mID, -1, -1, -1, -1, -1, -1});
    EXPECT_EQ(position, small->GetApproxPos());
    EXPECT_NEAR(angleZoom.mX, 0.0f, 1e-6f);
    EXPECT_EQ(angleZoom.mY, 0.3f);

    // Two far apart widen the view across the screen.
    Assembly* far = Body({400.0f, 300.0f});
    s.CameraFraming().GetCameraPositionByAssemblies(position, angleZoom,
                                                    {small->mID, far->mID, -1, -1, -1, -1, -1, -1});
    EXPECT_EQ(position, VectorF(350.0f, 300.0f));
    const VectorF view = k.mViewportSize;
    EXPECT_NEAR(angleZoom.mY, 0.04f * (101.0f + 0.2f) * std::sqrt(view.mY / view.mX), 1e-3f);
}

}  // namespace
}  // namespace SLV
