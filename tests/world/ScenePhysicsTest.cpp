#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "physics/MO.h"
#include "world/Scene.h"
#include "world/TO.h"
#include "PileScene.h"

namespace SLV {
namespace {

// One scene per program (its grid holds about 240 MiB), emptied between cases.
class ScenePhysicsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sLogger = new SLVLogger;
        sConfig = new SLVConfig;
        sScene = new Scene;
        sScene->mWorldGrid.Init();
    }
    static void TearDownTestSuite()
    {
        test::ClearScenePhysics(*sScene);
        delete sScene;
        delete sConfig;
        delete sLogger;
    }
    void SetUp() override
    {
        test::ClearScenePhysics(*sScene);
        test::AddGround(*sScene, mGround, 60.0f);
    }

    static SLVLogger* sLogger;
    static SLVConfig* sConfig;
    static Scene* sScene;
    TO mGround;
};

SLVLogger* ScenePhysicsTest::sLogger = nullptr;
SLVConfig* ScenePhysicsTest::sConfig = nullptr;
Scene* ScenePhysicsTest::sScene = nullptr;

TEST_F(ScenePhysicsTest, Probe)
{
    Scene& s = *sScene;
    for (VectorF c : test::PileCentres(3))
        ASSERT_NE(test::AddBox(s, c + VectorF(0.0f, 0.2f), 1.0f), nullptr);
    for (int step = 0; step < 300; ++step)
    {
        s.Update();
        if (step % 50 == 0)
            for (int i = 0; i < s.mMOList.count; ++i)
            {
                MO& mo = *s.mMOList.data[i];
                std::printf("%d %d: %.3f %.3f a=%.3f v=%.3f %.3f sleep=%d\n", step, i, mo.mPosition.mX, mo.mPosition.mY,
                            mo.mOrientation, mo.mVelocity.mX, mo.mVelocity.mY, mo.mSleeping);
            }
    }
}

}  // namespace
}  // namespace SLV
