// The whole build loop in the shipped demo scene: Kelvan, played by its
// scheduled buttons as a script plays it, atomizes the rover until the menu
// holds it, chooses it, places its hologram beside itself and builds a new
// rover out of its stocks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "DemoScene.h"
#include "assembly/Assembly.h"
#include "common/BuildLoop.h"
#include "common/SharedOwners.h"
#include "gameplay/Controller.h"
#include "gameplay/SceneConstructs.h"
#include "gameplay/SceneUpdate.h"
#include "particles/PS.h"
#include "persistence/SceneFileIO.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/materials/Material.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/SceneSetUp.h"

namespace SLV {
namespace {

const std::string Rover = "Roduriv Rover";

class DemoBuildLoopTest : public test::DemoSceneFixture
{
protected:
    void TearDown() override { ListsOf(Core()).mMOs.mParallelMinActive = MOList::ParallelMinActive; }
    void SetUp() override
    {
        DemoSceneFixture::SetUp();
        sDemo->mOptions.mParallelismEnabled = true;
        // The demo is small: its threaded runs go to the pool at any size.
        ListsOf(Core()).mMOs.mParallelMinActive = 0;
        ASSERT_TRUE(Load());
    }
    float Height(VectorF p) const { return (p - Part<SceneFields>().mGravityCenter).GetLength(); }
    // The point at a height over the centre in the direction of an angle.
    VectorF At(float degrees, float height) const
    {
        const float a = degrees * 3.14159265f / 180.0f;
        return Part<SceneFields>().mGravityCenter + VectorF(std::cos(a), std::sin(a)) * height;
    }
};

TEST_F(DemoBuildLoopTest, KelvanAtomizesTheRoverAndBuildsItAgain)
{
    Scene& holder = *mScene;
    SceneFields& fields = test::OwnerOf<SceneFields>(holder);
    Assembly* kelvan = Named("Kelvan");
    Assembly* rover = Named(Rover);
    ASSERT_NE(kelvan, nullptr);
    ASSERT_NE(rover, nullptr);
    ASSERT_NE(kelvan->mController, nullptr);
    // The tools show: Kelvan carries every beam the Atomizer and Assembler fire.
    for (const char* name : {"Tool Atomizer Metals", "Tool Atomizer Aurium Warmup", "Tool Atomizer Silicon Waste",
                             "Tool Atomizer Scan", "Tool Assembler Silicon", "Tool Assembler Metals Warmup",
                             "Tool Assembler Scan"})
        EXPECT_NE(kelvan->GetPSByName(name), nullptr) << name;
    Controller& player = *kelvan->mController;
    test::BuildLoop loop(test::CoreOf(holder), test::OwnerOf<SceneUpdate>(holder), test::OwnerOf<SceneConstructs>(holder), player);
    loop.Steps(300);  // the rover lands

    // What a rover costs: each part's mass by its material's composition.
    float cost[4] = {};
    for (int32_t i = 0; i < rover->mMOs.count; ++i)
    {
        const MO& mo = *rover->mMOs.data[i];
        const Material* m = mo.GetMaterial();
        cost[0] += mo.mMass * (m ? m->GetResMetals() : 1.0f);
        cost[1] += mo.mMass * (m ? m->GetResCarbon() : 0.0f);
        cost[2] += mo.mMass * (m ? m->GetResWater() : 0.0f);
        cost[3] += mo.mMass * (m ? m->GetResSilicon() : 0.0f);
    }
    const float restingHeight = Height(rover->GetApproxPos());

    ASSERT_TRUE(loop.ScanUntilComplete(Rover, 20000)) << loop.mFailure;
    int32_t beams = 0;
    for (int32_t i = 0; i < kelvan->mPSs.count; ++i)
        beams += kelvan->mPSs.data[i]->mLiveCount;
    EXPECT_GT(beams, 0) << "the Atomizer's beams show";
    // What it can still see of the wreck; a piece sunk behind the curve of
    // the ground stays, as it would for a player who does not walk.
    loop.AtomizeRest(Rover, 5000);
    // The ground under Kelvan makes up what the rover's wreck did not give.
    const float need[4] = {cost[0] * 1.01f, cost[1] * 1.01f, cost[2] * 1.01f, cost[3] * 1.01f};
    const VectorF down = (fields.mGravityCenter - kelvan->GetApproxPos()) * (1.0f / Height(kelvan->GetApproxPos()));
    ASSERT_TRUE(loop.AtomizeGroundUntil(kelvan->GetApproxPos() + down * 1.5f, need, 40000)) << loop.mFailure;

    ASSERT_TRUE(loop.Choose(Rover, 100)) << loop.mFailure;
    float before[4];
    loop.Stocks(before);
    // On the other side of Kelvan, a unit above where the rover rested, so that
    // no part of the hologram starts inside the ground.
    ASSERT_TRUE(loop.Place(At(100.0f, restingHeight + 1.0f), 100)) << loop.mFailure;
    Assembly* built = loop.AssembleUntilDone(20000);
    ASSERT_NE(built, nullptr) << loop.mFailure;

    EXPECT_EQ(built->GetName(), Rover);
    EXPECT_FALSE(built->mBeingConstructed);
    ASSERT_EQ(built->mMOs.count, 3);
    EXPECT_EQ(built->mJoints.count, 2);
    float after[4];
    loop.Stocks(after);
    for (int r = 0; r < 4; ++r)
        EXPECT_NEAR(before[r] - after[r], cost[r], 0.02f * (cost[0] + cost[1] + cost[2] + cost[3])) << r;

    // It simulates: it settles onto the ground in one piece.
    const float height = Height(built->GetApproxPos());
    loop.Steps(600);
    EXPECT_LT(Height(built->GetApproxPos()), height);
    EXPECT_GT(Height(built->GetApproxPos()), 20.0f);
    ASSERT_EQ(built->mJoints.count, 2);
    for (int32_t i = 0; i < built->mJoints.count; ++i)
    {
        const Joint& joint = *built->mJoints.data[i];
        EXPECT_LT((joint.GetWorldPositionA() - joint.GetWorldPositionB()).GetLength(), 0.05f) << joint.mName;
    }
}

}  // namespace
}  // namespace SLV
