// The holder itself: what its construction wires and what it sets up.
#include "world/scene/Scene.h"

#include <gtest/gtest.h>

#include "world/SceneCameras.h"
#include "world/SceneEditMode.h"
#include "world/SceneFields.h"
#include "world/SceneIdentity.h"
#include "world/SceneLists.h"
#include "world/SceneStep.h"

using namespace SLV;

// The one scene constructed here on its own: without set-up it holds no grid.
TEST(SceneTest, AFreshSceneHasTheDefaults)
{
    Scene scene;
    EXPECT_FALSE(scene.mStep->mPaused);
    EXPECT_EQ(scene.mStep->mFrame, 0);
    EXPECT_EQ(scene.mStep->mTime, 0.0f);
    EXPECT_EQ(scene.mStep->mRandom.GetSeed(), 1);
    EXPECT_EQ(scene.Fields().mGravity, VectorF(0.0f, -20.0f));
    EXPECT_EQ(scene.Fields().mGravityCenter, VectorF(512.0f, 512.0f));
    EXPECT_EQ(scene.Fields().mGravityStrength, 20.0f);
    EXPECT_EQ(scene.mLists->mMaxMOs, 1024);
    EXPECT_EQ(scene.mLists->mMaxAssemblies, 1024);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(scene.mLists->mAssemblyPairTables[i].count, 1024 * 1024) << i;
    // Every MO pair starts at the defaults: no entry, no memory.
    EXPECT_EQ(scene.mLists->mMOPairs.Count(), 0);
    EXPECT_EQ(scene.mLists->mMOPairs.Bytes(), 0u);
    EXPECT_TRUE(scene.mLists->mMOPairs.Bounces(12, 345));
    EXPECT_EQ(scene.mStep->mDt, 1.0f / 210.0f);
    EXPECT_EQ(scene.mLists->mTimers.mOwner, &scene);
    EXPECT_EQ(scene.Cameras().mGameCamera.mScene, &scene);
    EXPECT_STREQ(scene.Identity().GetSceneTypeName(), "Game Scene");
    scene.mStep->mIsMenuScene = true;
    EXPECT_STREQ(scene.Identity().GetSceneTypeName(), "Menu Scene");

    // The camera in use follows edit mode, then the transition flags.
    EXPECT_EQ(&scene.Cameras().GetFinalCamera(), &scene.Cameras().mGameCamera);
    scene.mStep->mTransitionIn = true;
    EXPECT_EQ(&scene.Cameras().GetFinalCamera(), &scene.Cameras().mTransitionCamera);
    scene.mMode->mEditMode = true;
    EXPECT_EQ(&scene.Cameras().GetFinalCamera(), &scene.Cameras().mEditCamera);

    scene.Init(VectorI(800, 600), 120, "ann", "box");
    EXPECT_FLOAT_EQ(scene.mStep->mPhysicsFrequency, 120.0f);
    EXPECT_EQ(scene.Identity().mAuthorId, "ann-box");
    EXPECT_EQ(scene.Identity().mAuthor, "ann-box");
    EXPECT_EQ(scene.Cameras().mEditCamera.mViewportSize, VectorF(800.0f, 600.0f));

    // Scripts hand the frequency in: 0 or below keeps the step.
    for (int f : {0, -5})
    {
        scene.SetPhysicsFrequency(f);
        EXPECT_EQ(scene.mStep->mDt, 1.0f / 120.0f) << f;
    }
}

