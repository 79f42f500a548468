// One physics step of resting boxes, stage by stage as the step runs them:
// forces, line contacts and their pairing, penetration regions, predicted
// outlines, point contacts and targets, the sub-stepped solve, integration
// and commit, re-indexing.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "physics/MO.h"
#include "physics/PhysicsStats.h"
#include "physics/grid/WorldGrid.h"
#include "world/TO.h"
#include "world/scene/SceneLinkTables.h"

namespace {

using SLV::MO;
using SLV::VectorF;
using SLV::WorldGrid;

// Builds a floor with rows of small boxes above it, lets them settle and then times further steps
// of the same world. The constructor fills in the floor and the boxes by hand, registers them with
// the grid and runs Step until the boxes have come down. Step takes the boxes through contact
// search, solving and commit in separate loops, so one stage is done for all boxes before the next
// begins. The grid must be re-indexed at the end of a step, because the next contact search looks
// up lines there.
struct RestingBoxes
{
    // The grid and the MOs ask about terrain objects through a scene's tables.
    SLV::SceneLinkTables links;
    std::unique_ptr<SLV::SLVConfig> config = std::make_unique<SLV::SLVConfig>();
    std::unique_ptr<WorldGrid> grid = std::make_unique<WorldGrid>();
    SLV::TO floor;
    std::vector<std::unique_ptr<MO>> mos;

    explicit RestingBoxes(int count)
    {
        grid->mLinks = &links.physics;
        grid->Init();
        grid->SetGravity(false, {0.0f, -9.81f}, {}, 0.0f);
        // A slab whose top lies at y = 10, the height the boxes come down to.
        floor.mOutline.mPoints.SetSize(4, 4);
        floor.mOutline.mPoints.data[0] = {5.0f, 5.0f};
        floor.mOutline.mPoints.data[1] = {600.0f, 5.0f};
        floor.mOutline.mPoints.data[2] = {600.0f, 10.0f};
        floor.mOutline.mPoints.data[3] = {5.0f, 10.0f};
        // The bounds are written by hand and must match the four points above.
        floor.mOutlineBounds.mP1 = {5.0f, 5.0f};
        floor.mOutlineBounds.mP2 = {600.0f, 10.0f};
        grid->AddTerrainObject(&floor);
        SLV::BasicArray<VectorF> square;
        square.SetSize(4, 5);
        square.data[0] = {-0.25f, -0.25f};
        square.data[1] = {0.25f, -0.25f};
        square.data[2] = {0.25f, 0.25f};
        square.data[3] = {-0.25f, 0.25f};
        for (int i = 0; i < count; ++i)
        {
            auto mo = std::make_unique<MO>();
            mo->mLinks = &links.physics;
            uint8_t error = 0;
            mo->mShape.Create(square, 0.3f, error, true);
            // The point count is taken from the created shape, not assumed to be the 4 that went
            // in; the copy then follows whatever Create produced.
            const int outline = mo->mShape.mOutlineCount;
            mo->mLocalOutline.SetSizeAligned(outline, outline + 1);
            for (int k = 0; k < outline; ++k)
                mo->mLocalOutline.data[k] = mo->mShape.mPoints.data[k];
            mo->mArea = mo->mOriginalArea = mo->mShape.ComputeOutlineArea();
            mo->mThickness = 0.375f;
            // Called once area and thickness are set, so that the mass can take them into account.
            mo->UpdateMass();
            mo->SetTimeStep(1.0f / 120.0f);
            // Rows of 250 boxes, 2 units apart. Box 0 has its underside at 10.3 - 0.25 = 10.05,
            // just above the floor; box 250 starts 2 units higher, over box 0, and drops onto it.
            // Box 499 stands at x = 508, well inside the floor's end at 600.
            mo->SetPositionAndOrientation({10.0f + 2.0f * float(i % 250), 10.3f + 2.0f * float(i / 250)}, 0.0f,
                                          true);
            grid->AddMOObject(mo.get());
            mos.push_back(std::move(mo));
        }
        // 240 steps of 1/120 s are two seconds. The upper row needs about 0.6 s to fall its 1.5
        // units, which leaves time to come to rest before anything is measured.
        for (int step = 0; step < 240; ++step)
            Step();
    }

    void Step()
    {
        const int n = config->mVelIterations;
        for (auto& mo : mos)
        {
            // Last step's contacts are dropped but their memory is kept, so a settled world should
            // need few allocations.
            mo->mLineContacts.SetSize(0, mo->mLineContacts.capacity);
            mo->mPenetrationRegions.SetSize(0, mo->mPenetrationRegions.capacity);
            mo->PreStep(grid->GetGravityAt(mo->mPosition));
            mo->ComputeLineContacts();
            // Pairing works on the line contacts just found, and the regions are built after it.
            grid->PairLineCrossings(mo->mLineContacts, mo->mPointGridRecords, mo->mIntList);
            mo->BuildPenetrationRegions();
        }
        for (auto& mo : mos)
        {
            mo->SumPairedPenetrationDepths();
            mo->PushOutPenetratingPoints();
            mo->UpdatePredictedOutline();
            mo->ComputePointContacts();
            mo->ComputeContactTargets();
            mo->ApplyDeferredImpulses();
        }
        int32_t calls = 0;
        for (auto& mo : mos)
        {
            MO& m = *mo;
            // The solve works on the mNew values, which start from the current state.
            m.mNewPosition = m.mPosition;
            m.mNewOrientation = m.mOrientation;
            m.mNewVelocity = m.mVelocity;
            m.mNewAngularVelocity = m.mAngularVelocity;
            // The step is split into n equal parts: with n = 4, a step of 1/120 s is solved in
            // parts of 1/480 s.
            const float h = m.mDeltaTime / float(n);
            for (int k = 0; k < n; ++k)
            {
                float maxSq = 0.0f;
                // Keeps the velocity from before this part's acceleration and contact impulses,
                // while mNewVelocity moves on.
                m.mVelocity = m.mNewVelocity;
                m.mAngularVelocity = m.mNewAngularVelocity;
                m.mNewVelocity += m.mAcceleration * h;
                m.mNewAngularVelocity += m.mAngularAcceleration * h;
                SLV::ClampNewVelocity(m.mNewVelocity, m.mNewAngularVelocity);
                // Contacts correct the velocity before the position uses it; moving first would
                // carry the box along with the uncorrected fall speed. The flag marks the first
                // part of the step.
                m.SolveContacts(k == 0, maxSq, calls);
                m.mNewPosition += m.mNewVelocity * h;
                m.mNewOrientation += m.mNewAngularVelocity * h;
            }
        }
        SLV::RaisePhysicsStat(SLV::StatSolverCalls, calls);
        for (auto& mo : mos)
        {
            mo->Integrate();
            mo->UpdatePredictedOutline();
            mo->CommitStep();
            // The old entries are taken out before the lines are filed again at the committed
            // position; otherwise the grid would hold the box twice.
            grid->UnIndexMOObjectLines(mo->mGridIndex);
            grid->IndexMOObjectLines(mo->mGridIndex);
        }
    }
};

void BM_RestingBoxesStep(benchmark::State& state)
{
    // Static, because the library may call this function several times while it looks for an
    // iteration count; the settled world is built once and keeps stepping. The logger comes first
    // so that it exists while the boxes are built.
    static SLV::SLVLogger logger;
    static RestingBoxes boxes(500);
    for (auto _ : state)
        boxes.Step();
    state.SetItemsProcessed(state.iterations() * int64_t(boxes.mos.size()));
}
BENCHMARK(BM_RestingBoxesStep)->Unit(benchmark::kMillisecond);

}  // namespace
