// The shipped demo played through its scripts, headless: the player's
// blueprint script walks, jumps and drives the rover on the controller's
// actions, and the scene's script keeps what he gathered in the user's
// settings and gives it back on the next start.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "DemoScene.h"
#include "assembly/Activity.h"
#include "assembly/Assembly.h"
#include "assembly/Construct.h"
#include "common/SharedOwners.h"
#include "foundation/settings/UserConfig.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerActions.h"
#include "gameplay/SceneCameraFraming.h"
#include "gameplay/SceneConstructs.h"
#include "gameplay/SceneDrawLists.h"
#include "gameplay/SceneUpdate.h"
#include "particles/PS.h"
#include "particles/PSList.h"
#include "persistence/SceneFileIO.h"
#include "physics/MO.h"
#include "script/LuaMan.h"
#include "script/bind/CurrentScene.h"
#include "world/BlueprintEditLists.h"
#include "world/Camera.h"
#include "world/LayerList.h"
#include "world/SceneCameras.h"
#include "world/SceneDrawing.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"
#include "world/SceneSetUp.h"
#include "world/SceneStep.h"

namespace SLV {
namespace {

class DemoPlayTest : public test::DemoSceneFixture
{
protected:
    void SetUp() override
    {
        DemoSceneFixture::SetUp();
        // What "scene" is to the scripts, as the game's current scene would be.
        mCurrent = std::make_unique<CurrentScene>(*mScene);
        mConfig = std::make_unique<UserConfig>();
        gUserConfig = mConfig.get();
        ASSERT_TRUE(Load());
        mKelvan = Tagged("Kelvan");
        ASSERT_NE(mKelvan, nullptr);
        ASSERT_NE(mKelvan->mController, nullptr);
        // Fallen onto the ground and standing still.
        Steps(420);
    }
    void TearDown() override
    {
        gUserConfig = nullptr;
        mCurrent.reset();
    }
    // The scene's step and then its activity's, as the game runs them.
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            test::OwnerOf<SceneUpdate>(*mScene).Update();
            RuntimeOf(Core()).mActivity->Step(StepOf(Core()).mDt, StepOf(Core()).mDt);
        }
    }
    // Where an assembly stands around the planet, in radians (anticlockwise), and how high.
    float Around(Assembly& a) const
    {
        const VectorF d = a.GetApproxPos() - test::OwnerOf<SceneFields>(*mScene).mGravityCenter;
        return std::atan2(d.mY, d.mX);
    }
    float Height(Assembly& a) const
    {
        return (a.GetApproxPos() - test::OwnerOf<SceneFields>(*mScene).mGravityCenter).GetLength();
    }
    // The key of the action held down for the steps, as the device mapping leaves it.
    // How far Kelvan's body leans off the local up, in radians.
    float Tilt() const
    {
        const MO& body = *mKelvan->mMasterMO;
        const VectorF d = body.mPosition - test::OwnerOf<SceneFields>(*mScene).mGravityCenter;
        const float up = std::atan2(d.mY, d.mX) - 1.5707963f;
        return std::fabs(std::remainder(body.mOrientation - up, 6.2831853f));
    }
    void Hold(int32_t action, int steps)
    {
        Controller& c = *mKelvan->mController;
        const uint32_t bit = ActionBit(action);
        c.mPulseActions |= bit;
        c.mDeviceActions |= bit;
        Steps(steps);
        c.mDeviceActions &= ~bit;
        c.mForceReleaseActions |= bit;
        Steps(1);
    }
    std::string LuaErrors() const
    {
        const LuaMan& lua = *RuntimeOf(Core()).mLuaMan;
        return lua.GetErrorCount() > 0 ? lua.GetErrorText(0) : std::string();
    }

    std::unique_ptr<CurrentScene> mCurrent;
    std::unique_ptr<UserConfig> mConfig;
    Assembly* mKelvan = nullptr;
};

// Right walks clockwise round the planet (to the right on the screen of a
// player standing on top), left back; neither takes him off the ground or
// off his feet.
TEST_F(DemoPlayTest, KelvanWalksBothWaysOnTheGround)
{
    Assembly* rock = nullptr;
    for (int32_t i = 0; i < ListsOf(Core()).mAssemblies.count; ++i)
        if (ListsOf(Core()).mAssemblies.data[i]->mBlueprint.mName == "Rock")
            rock = ListsOf(Core()).mAssemblies.data[i];
    ASSERT_NE(rock, nullptr);
    const float rockAt = Around(*rock);
    const float start = Around(*mKelvan);
    const float ground = Height(*mKelvan);
    EXPECT_LT(Tilt(), 0.3f) << "he stands";
    Hold(Action::Right, 100);
    EXPECT_LT(Tilt(), 0.5f) << "first steps";
    Hold(Action::Right, 320);
    const float right = Around(*mKelvan);
    EXPECT_LT(Tilt(), 0.5f) << "he walked upright";
    EXPECT_NEAR(Around(*rock), rockAt, 0.01f) << "the rock stays where it lies";
    // Up to the rover, about 3 units clockwise on a ground of radius 20.
    EXPECT_LT(right, start - 0.1f);
    EXPECT_NEAR(Height(*mKelvan), ground, 0.5f);
    Hold(Action::Left, 420);
    EXPECT_GT(Around(*mKelvan), right + 0.15f);
    EXPECT_EQ(LuaErrors(), "");
}

TEST_F(DemoPlayTest, KelvanJumpsAndLandsAndTheJetpackLiftsHim)
{
    const float ground = Height(*mKelvan);
    Hold(Action::Jump, 2);
    float highest = ground;
    for (int i = 0; i < 210; ++i)
    {
        Steps(1);
        highest = std::fmax(highest, Height(*mKelvan));
    }
    EXPECT_GT(highest, ground + 0.8f) << "he rose";
    EXPECT_NEAR(Height(*mKelvan), ground, 0.3f) << "and landed within a second";
    Hold(Action::Jetpack, 210);
    EXPECT_GT(Height(*mKelvan), ground + 1.0f) << "a second on the jetpack";
    EXPECT_EQ(LuaErrors(), "");
}

// F by the rover puts his keys into it: right drives it, F again lets go.
TEST_F(DemoPlayTest, KelvanDrivesTheRoverAndGetsOut)
{
    Assembly* rover = Tagged("Vehicle");
    ASSERT_NE(rover, nullptr);
    Controller& c = *mKelvan->mController;
    // The zoom the game frames with, as the game's frame takes it after the steps.
    auto zoom = [&] {
        test::OwnerOf<SceneCameraFraming>(*mScene).UpdateCameraFromControllers();
        return test::OwnerOf<SceneCameras>(*mScene).mGameCamera.mZoomTarget;
    };
    const float played = zoom();
    Hold(Action::EnterExit, 2);
    ASSERT_TRUE(rover->mController) << LuaErrors();
    EXPECT_EQ(c.mRemoteControlling.count, 1);
    const float start = Around(*rover);
    const float kelvan = Around(*mKelvan);
    Hold(Action::Right, 420);
    EXPECT_LT(Around(*rover), start - 0.1f) << "the rover drove right";
    EXPECT_NEAR(Around(*mKelvan), kelvan, 0.05f) << "he stayed where he got in";
    EXPECT_FLOAT_EQ(zoom(), played) << "driving zoomed the view";
    Hold(Action::EnterExit, 2);
    EXPECT_EQ(c.mRemoteControlling.count, 0);
    Steps(60);
    EXPECT_FLOAT_EQ(zoom(), played) << "out of the rover the view is not at his play zoom";
    EXPECT_EQ(LuaErrors(), "");
}

// A frame draws every MO in view where the last step left it, not where it
// was made: Kelvan fell onto the ground after he was set down above it.
TEST_F(DemoPlayTest, BodiesInViewAreDrawnWhereTheyAre)
{
    const MO& body = *mKelvan->mMasterMO;
    Camera& camera = test::OwnerOf<SceneCameras>(*mScene).mGameCamera;
    camera.mPosition = camera.mPositionTarget = body.mPosition;
    camera.ComputeViewRect();
    test::OwnerOf<SceneDrawLists>(*mScene).RefreshVisibleMOMeshes(camera);
    const VectorF drawn = body.mMeshes[0].mBounds.GetCenter();
    EXPECT_LT((drawn - body.mPosition).GetLength(), 0.2f);
    // Another step, another pose.
    Hold(Action::Jump, 20);
    test::OwnerOf<SceneDrawLists>(*mScene).RefreshVisibleMOMeshes(camera);
    EXPECT_LT((body.mMeshes[0].mBounds.GetCenter() - body.mPosition).GetLength(), 0.2f);
    EXPECT_GT((body.mMeshes[0].mBounds.GetCenter() - drawn).GetLength(), 0.1f) << "the jump was drawn";
}

// What he gathered is in the settings after a few seconds, and a new start
// of the scene gives it back.
TEST_F(DemoPlayTest, ResourcesAreKeptAcrossARestart)
{
    mKelvan->mController->mResMetals = 3.5f;
    mKelvan->mController->mResWater = 1.25f;
    Steps(840);
    EXPECT_FLOAT_EQ(mConfig->GetFloat("Roduriv Metals"), 3.5f) << LuaErrors();
    ASSERT_TRUE(Load());
    Steps(10);
    Assembly* kelvan = Tagged("Kelvan");
    ASSERT_TRUE(kelvan && kelvan->mController);
    EXPECT_FLOAT_EQ(kelvan->mController->mResMetals, 3.5f);
    EXPECT_FLOAT_EQ(kelvan->mController->mResWater, 1.25f);
    mKelvan = kelvan;
    EXPECT_EQ(LuaErrors(), "");
}

// A part he built is kept at once, by its name and place, and stands there
// again after a new start.
TEST_F(DemoPlayTest, BuiltPartsAreKeptAcrossARestart)
{
    const VectorF at = mKelvan->GetApproxPos() + VectorF(-2.0f, 1.5f);
    char put[160];
    std::snprintf(put, sizeof put, "scene:AddAssembly('Plank', VectorF(%.3f, %.3f))", at.mX, at.mY);
    ASSERT_TRUE(RuntimeOf(Core()).mLuaMan->RunString(put, true)) << LuaErrors();
    auto plankOf = [this]() -> Assembly* {
        for (int32_t i = 0; i < ListsOf(Core()).mAssemblies.count; ++i)
            if (ListsOf(Core()).mAssemblies.data[i]->GetName() == "Plank")
                return ListsOf(Core()).mAssemblies.data[i];
        return nullptr;
    };
    ASSERT_NE(plankOf(), nullptr) << "the plank was not made" << LuaErrors();
    Steps(40);
    const VectorF lay = plankOf()->GetApproxPos();
    const std::string kept = mConfig->GetString("Roduriv Built");
    EXPECT_EQ(kept.rfind("Plank,", 0), 0u) << kept;
    ASSERT_TRUE(Load());
    Steps(10);
    Assembly* plank = plankOf();
    ASSERT_NE(plank, nullptr) << "no plank after the new start" << LuaErrors();
    EXPECT_LT((plank->GetApproxPos() - lay).GetLength(), 0.5f);
    EXPECT_EQ(LuaErrors(), "");
}

// A chosen blueprint with a particle system (the thruster's flame, which
// its script lights), put away again: each frame files the systems that
// moved in the layers' trees, and none of the hologram's may stay filed
// there once it is gone, or the next frame draws a freed one.
// A hologram only shows what will be built: its blueprint's script does not
// run and its bodies are not simulated. The thruster's script would light
// its flame again every step and push it along.
TEST_F(DemoPlayTest, AHologramRunsNoScriptAndStaysWhereItIsAimed)
{
    Controller& c = *mKelvan->mController;
    c.SetChosenBlueprint("Thruster");
    Steps(30);
    ASSERT_NE(c.mPlacingConstruct, nullptr) << LuaErrors();
    Assembly* hologram =
        BlueprintEditListsOf(Core()).mBlueprintEditAssemblies.GetByID(c.mPlacingConstruct->mHologramAssemblyID);
    ASSERT_NE(hologram, nullptr);
    ASSERT_EQ(hologram->mPSs.count, 1);
    ASSERT_EQ(hologram->mMOs.count, 1);
    PS& flame = *hologram->mPSs.data[0];
    flame.SwitchOffEmitting();
    const MO& body = *hologram->mMOs.data[0];
    // It follows his aim, which moves with him as he settles: while he sways a
    // millimetre a step it trails the aim by up to about 1.5 cm. Simulated, it
    // would fall metres in the second watched.
    const VectorF at = body.mPosition - c.mAimPoint;
    Steps(120);
    ASSERT_EQ(c.mPlacingConstruct ? c.mPlacingConstruct->mHologramAssemblyID : -1, hologram->mID);
    EXPECT_FALSE(flame.mParticleEmitting) << "the thruster's script lit the hologram's flame";
    EXPECT_LT((body.mPosition - c.mAimPoint - at).GetLength(), 0.05f) << "the hologram moved on its own";
    EXPECT_EQ(LuaErrors(), "");
}

TEST_F(DemoPlayTest, APutAwayHologramLeavesNoParticleSystemInTheLayers)
{
    SceneDrawing& drawing = test::OwnerOf<SceneDrawing>(*mScene);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i)
        {
            Steps(1);
            drawing.ReindexQueuedPSs();
        }
    };
    Controller& c = *mKelvan->mController;
    c.SetChosenBlueprint("Thruster");
    frames(30);
    ASSERT_NE(c.mPlacingConstruct, nullptr) << LuaErrors();
    Hold(Action::Tool2, 2);
    const SceneConstructs& constructs = test::OwnerOf<SceneConstructs>(*mScene);
    for (int i = 0; i < 600 && constructs.List().count > 0; ++i)
        frames(1);
    ASSERT_EQ(constructs.List().count, 0);
    auto live = [this](const PS* ps) {
        for (const PSList* list : {&ListsOf(Core()).mPSs, &BlueprintEditListsOf(Core()).mBlueprintEditPSs})
            for (int32_t i = 0; i < list->mPSs.count; ++i)
                if (list->mPSs.data[i] == ps || list->mPSs.data[i]->IsDescendant(ps))
                    return true;
        return false;
    };
    for (int32_t l = 0; l < ListsOf(Core()).mLayers.mLayers.count; ++l)
    {
        Layer& layer = *ListsOf(Core()).mLayers.mLayers.data[l];
        layer.mCullRect = RectF(0.0f, 0.0f, 1024.0f, 1024.0f);
        layer.UpdateVisiblePSs();
        for (const BasicArray<PS*>* list : {&layer.mPSs, &layer.mVisiblePSs})
            for (int32_t i = 0; i < list->count; ++i)
                EXPECT_TRUE(live(list->data[i])) << "layer " << l << " still files a deleted particle system";
    }
}

}  // namespace
}  // namespace SLV
