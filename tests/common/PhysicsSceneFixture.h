// One set-up scene with its world grid for a whole suite, its logger and
// settings made before it and gone after it; the cases empty its physics
// (world/PileScene.h) and build their own bodies and joints. Programs that
// include it build tests/world/PileScene.cpp too.
#pragma once

#include <gtest/gtest.h>

#include "common/SharedOwners.h"
#include "foundation/SLVLogger.h"
#include "foundation/Vector.h"
#include "foundation/settings/SLVConfig.h"
#include "gameplay/SceneUpdate.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/grid/WorldGrid.h"
#include "world/PileScene.h"
#include "world/SceneLists.h"
#include "world/SceneStep.h"

namespace SLV::test {

class PhysicsSceneFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sLogger = new SLVLogger;
        sConfig = new SLVConfig;
        sScene = MakeScene();
        ListsOf(Core()).mWorldGrid.Init();
    }
    static void TearDownTestSuite()
    {
        ClearScenePhysics(Core());
        sScene.reset();
        delete sConfig;
        sConfig = nullptr;
        delete sLogger;
        sLogger = nullptr;
    }

    // The scene's shared lists and its owners.
    static SceneCore& Core() { return CoreOf(*sScene); }
    template <class Owner>
    static Owner& Own()
    {
        return OwnerOf<Owner>(*sScene);
    }
    static SceneUpdate& Stepping() { return Own<SceneUpdate>(); }

    // A joint of a and b at their local points; without b, of a and the world.
    static Joint* AddJoint(MO* a, MO* b, VectorF pointA, VectorF pointB)
    {
        SceneCore& s = Core();
        Joint* j = ListsOf(s).mJoints.Add();
        j->mMOA = a;
        j->mMOB = b;
        j->mWorldJoint = b == nullptr;
        j->mPointA = pointA;
        j->mPointB = pointB;
        if (!b)
            j->mWorldPoint = a->GetWorldPointFromLocalPoint(pointA);
        j->mDeltaTime = StepOf(s).mDt;
        j->mInvDeltaTime = 1.0f / StepOf(s).mDt;
        a->AddJoint(j);
        if (b)
            b->AddJoint(j);
        j->UpdateEffectiveMass();
        j->UpdateArms();
        return j;
    }

    static inline SLVLogger* sLogger = nullptr;
    static inline SLVConfig* sConfig = nullptr;
    static inline OwnScene sScene;
};

}  // namespace SLV::test
