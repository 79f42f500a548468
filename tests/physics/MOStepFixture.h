// Real MOs from pictures over one terrain rectangle in the program's shared
// world grid, and the per-MO stages of one physics step driven in the step's
// order (the simple solver, without islands).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../render/PictureFixtures.h"
#include "common/SharedOwners.h"
#include "common/SharedWorldGrid.h"
#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "physics/MO.h"
#include "physics/grid/WorldGrid.h"
#include "world/SceneLists.h"
#include "world/TO.h"

namespace SLV::test {

struct TerrainBlock
{
    // The grid is handed the address of this member, so the block must stay alive and in place
    // until the grid is cleared.
    TO object;
    TerrainBlock(VectorF low, VectorF high)
    {
        // The corners run round the rectangle from low: (5, 5) and (60, 10) give (5, 5), (60, 5),
        // (60, 10), (5, 10).
        object.mOutline.mPoints.SetSize(4, 4);
        object.mOutline.mPoints.data[0] = low;
        object.mOutline.mPoints.data[1] = {high.mX, low.mY};
        object.mOutline.mPoints.data[2] = high;
        object.mOutline.mPoints.data[3] = {low.mX, high.mY};
        // The points are written directly, so the bounds have to be kept equal to them by hand.
        object.mOutlineBounds.mP1 = low;
        object.mOutlineBounds.mP2 = high;
    }
};

class MOStepTest : public TextureFolderTest
{
protected:
    // Height of the terrain's top edge. An unturned box has a half height of 0.25, so it just
    // touches the ground when centred at y = 10.25.
    static constexpr float Ground = 10.0f;

    void SetUp() override
    {
        TextureFolderTest::SetUp();
        // The settings must exist before any MO is made, because a new MO takes defaults from
        // them.
        mConfig = std::make_unique<SLVConfig>();
        mScene = MakeScene();
        mCore = &CoreOf(*mScene);
        mGrid = &SharedWorldGrid();
        // The grid outlives the single test, so gravity is set again here instead of relying on
        // what an earlier test left.
        mGrid->SetGravity(false, {0.0f, -9.81f}, {}, 0.0f);
        mGround = std::make_unique<TerrainBlock>(VectorF(5.0f, 5.0f), VectorF(60.0f, Ground));
        ASSERT_GE(mGrid->AddTerrainObject(&mGround->object), 0);
        // At 120 pixels per world unit, 60 pixels make the 0.5 unit side of a box.
        Write("box.png", ArtPng(std::vector<std::string>(60, std::string(60, '#'))));
    }
    void TearDown() override
    {
        // The MOs are destroyed while the scene and its lists still exist, since an MO's
        // destructor looks up its partners there. The grid is emptied next, before the terrain
        // block it points to goes away with the fixture.
        mMOs.clear();
        mGrid->Clear();
        mCore = nullptr;
        mScene.reset();
        mConfig.reset();
        TextureFolderTest::TearDown();
    }

    // A 0.5 x 0.5 box centred on position, registered in the grid.
    MO& Box(VectorF position, float angle = 0.0f)
    {
        auto mo = std::make_unique<MO>();
        // The id is the index the box will have in mMOs, which holds only while each box is pushed
        // exactly once at the end.
        mo->mID = int32_t(mMOs.size());
        mo->mScene = mScene.get();
        mo->mLinks = ListsOf(mCore)->mMOs.mLinks;
        // A fixed seed per id (box 0 gets 1, box 1 gets 2) keeps runs repeatable.
        mo->mRandom.SetSeed(mo->mID + 1);
        mo->SetTimeStep(1.0f / 120.0f);
        ListsOf(mCore)->mMOs.SetMOByID(mo->mID, mo.get());
        const std::u16string name = Name("box.png");
        bool offset = false;
        EXPECT_TRUE(mo->CreateFromTexture(std::string(name.begin(), name.end()), position, &offset, angle, {60, 60},
                                          1.0f, false, {}, 1.0f, 0.3f));
        EXPECT_GE(mGrid->AddMOObject(mo.get()), 0);
        mMOs.push_back(std::move(mo));
        // The vector owns pointers, so this reference stays valid when later boxes make it grow.
        return *mMOs.back();
    }

    // One physics step of the listed MOs, stage by stage in the step's order.
    void Step(const std::vector<MO*>& mos)
    {
        const bool quietSkip = mConfig->mTestSwitch;
        // Sleeping MOs skip the contact stages only under the test switch. The flag is read afresh
        // at each stage, so an MO woken by SolveIsland takes part in the outline and grid stages
        // after it.
        auto quiet = [&](const MO* mo) { return quietSkip && mo->mSleeping; };
        for (MO* mo : mos)
        {
            // Only the counts drop to zero; the capacity is passed back unchanged so the buffers
            // keep their room.
            mo->mLineContacts.SetSize(0, mo->mLineContacts.capacity);
            mo->mPointContacts.SetSize(0, mo->mPointContacts.capacity);
            mo->mHitByMOs.SetSize(0, mo->mHitByMOs.capacity);
            mo->mPenetrationRegions.SetSize(0, mo->mPenetrationRegions.capacity);
            mo->mPSImpulse = mo->mColImpulse = VectorF();
            mo->mPSAngularImpulse = mo->mColAngularImpulse = 0.0f;
        }
        for (MO* mo : mos)
            mo->PreStep(mGrid->GetGravityAt(mo->mPosition));
        // Each stage finishes for the whole list before the next starts, so that no MO meets a
        // partner that is a stage behind.
        for (MO* mo : mos)
            if (!quiet(mo))
                mo->ComputeLineContacts();
        for (MO* mo : mos)
            if (!quiet(mo))
                mGrid->PairLineCrossings(mo->mLineContacts, mo->mPointGridRecords, mo->mIntList);
        for (MO* mo : mos)
            if (!quiet(mo))
                mo->BuildPenetrationRegions();
        for (MO* mo : mos)
            if (!quiet(mo))
                mo->SumPairedPenetrationDepths();
        for (MO* mo : mos)
            if (!quiet(mo))
                mo->PushOutPenetratingPoints();
        for (MO* mo : mos)
            if (!quiet(mo))
                mo->UpdatePredictedOutline();
        for (MO* mo : mos)
            if (!quiet(mo))
            {
                mo->ComputePointContacts();
                mo->ComputeContactTargets();
            }
        // Whatever the last step left deferred is zeroed first, so that the apply call below
        // cannot carry it into this step.
        for (MO* mo : mos)
            for (float& impulse : mo->mDeferredImpulses)
                impulse = 0.0f;
        for (MO* mo : mos)
            mo->ApplyDeferredImpulses();
        // The switch that lets sleepers skip stages also picks the solver; SolveIsland then treats
        // the whole list as one island.
        if (mConfig->mTestSwitch)
            SolveIsland(mos);
        else
            SolveIslandSimple(mos);
        for (MO* mo : mos)
            mo->Integrate();
        // The solver and Integrate have changed the motion since the first prediction, so the
        // outline is predicted again before it is committed.
        for (MO* mo : mos)
            if (!quiet(mo))
                mo->UpdatePredictedOutline();
        for (MO* mo : mos)
            mo->CommitStep();
        for (MO* mo : mos)
            if (!quiet(mo) && mo->mGridIndex >= 0)
            {
                // The old lines must leave the grid before the moved ones enter. A negative index
                // means the MO was never registered.
                mGrid->UnIndexMOObjectLines(mo->mGridIndex);
                mGrid->IndexMOObjectLines(mo->mGridIndex);
            }
        for (MO* mo : mos)
        {
            // A ring of five entries: index 4 is followed by 0. It stores committed values, so it
            // has to come after CommitStep.
            mo->mVelocityHistoryIndex = (mo->mVelocityHistoryIndex + 1) % 5;
            mo->mVelocityHistory[mo->mVelocityHistoryIndex] = mo->mCommittedVelocity;
            mo->mAngularVelocityHistory[mo->mVelocityHistoryIndex] = mo->mCommittedAngularVelocity;
            mo->UpdateVelocityExtremes();
        }
    }

    // The sub-stepped island solver: the island's MOs advance their predicted
    // pose by every iteration's velocity.
    void SolveIsland(const std::vector<MO*>& mos)
    {
        bool awake = false;
        // One MO that is awake is enough to wake the whole list below.
        for (MO* mo : mos)
            awake = awake || !mo->mSleeping;
        if (!awake)
        {
            for (MO* mo : mos)
            {
                mo->mNewVelocity = mo->mDisplacement = VectorF();
                mo->mNewAngularVelocity = mo->mAngularDisplacement = 0.0f;
            }
            return;
        }
        for (MO* mo : mos)
        {
            mo->mNewPosition = mo->mPosition;
            mo->mNewOrientation = mo->mOrientation;
            mo->mNewVelocity = mo->mVelocity;
            mo->mNewAngularVelocity = mo->mAngularVelocity;
            mo->mSleeping = false;
            mo->mSleepCounter = 0;
        }
        const int n = mConfig->mVelIterations;
        // The first MO's time step serves for all. A step of 1/120 split into 4 iterations gives h
        // = 1/480.
        const float h = mos.empty() ? 0.0f : mos[0]->mDeltaTime / float(n);
        for (int k = 0; k < n; ++k)
        {
            float maxSq = 0.0f;
            for (MO* mo : mos)
            {
                mo->mVelocity = mo->mNewVelocity;
                mo->mAngularVelocity = mo->mNewAngularVelocity;
                // The gain from acceleration is also counted in the impulse sums; over n
                // iterations it adds up to mAcceleration * mDeltaTime.
                mo->mColImpulse += mo->mAcceleration * h;
                mo->mColAngularImpulse += mo->mAngularAcceleration * h;
                mo->mNewVelocity += mo->mAcceleration * h;
                mo->mNewAngularVelocity += mo->mAngularAcceleration * h;
                mo->ValidateNewVelocity();
                ClampNewVelocity(mo->mNewVelocity, mo->mNewAngularVelocity);
            }
            int32_t calls = 0;
            for (MO* mo : mos)
                mo->SolveContacts(k == 0, maxSq, calls);
            for (MO* mo : mos)
            {
                // After the loop mDisplacement holds the last sub-step's move only, while
                // mNewPosition has gathered all of them.
                mo->mDisplacement = mo->mNewVelocity * h;
                mo->mNewPosition += mo->mDisplacement;
                mo->mAngularDisplacement = mo->mNewAngularVelocity * h;
                mo->mNewOrientation += mo->mAngularDisplacement;
            }
        }
    }

    // The simple solver: iterations until nothing approaches; Integrate moves the pose.
    void SolveIslandSimple(const std::vector<MO*>& mos)
    {
        for (int k = 0; k < mConfig->mVelIterations; ++k)
        {
            float maxSq = 0.0f;
            bool changed = false;
            int32_t calls = 0;
            // SolveContacts stands left of the || so that it runs for every MO; the other way
            // round, the first change would skip the rest.
            for (MO* mo : mos)
                changed = mo->SolveContacts(k == 0, maxSq, calls) || changed;
            if (!mConfig->mImmediateImpulses && changed)
                for (MO* mo : mos)
                    mo->ApplyDeferredImpulses();
            // maxSq is a squared speed, hence the squared limit. The limit is tested after the
            // deferred impulses are applied, so none are left behind by the break.
            if (!changed || maxSq < mConfig->mMaxvABPSquared)
                break;
        }
    }

    static std::string LastWarning()
    {
        const MessageRing& ring = gSLVLogger->warnings;
        return ring.count > 0 ? ring.entries[ring.index] : std::string();
    }
    static int WarningCount() { return gSLVLogger->warnings.count; }

    std::unique_ptr<SLVConfig> mConfig;
    // The holder behind the MOs' scene pointer, and its shared lists.
    OwnScene mScene;
    // Points into what mScene holds, so it is cleared before the scene is released.
    SceneCore* mCore = nullptr;
    WorldGrid* mGrid = nullptr;
    std::unique_ptr<TerrainBlock> mGround;
    std::vector<std::unique_ptr<MO>> mMOs;
};

}  // namespace SLV::test
