/*
 * Checks how a SceneAssemblyMoves places, turns and speeds up a whole assembly, reading the
 * results off its single MOs. Two tests build their own set of scene owners, while the radial
 * gravity test works on the shared ones and has to put them back. Each test makes a two-MO body,
 * makes its call on the assembly and compares the MOs' positions, orientations or velocities.
 */
#include <gtest/gtest.h>

#include <memory>
#include <numbers>

#include "assembly/Assembly.h"
#include "assembly/SceneAssemblyMoves.h"
#include "common/SharedOwners.h"
#include "physics/MO.h"
#include "world/SceneCore.h"
#include "world/SceneFields.h"
#include "world/SceneStatusLine.h"
#include "world/SceneTerrain.h"

using namespace SLV;

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// An assembly of two MOs two units apart on a level line.
struct TwoMOs
{
    // left is where the first MO goes, so the middle of the pair lies one unit to its right: (10,
    // 10) gives MOs at x 10 and 12 and a middle of (11, 10).
    TwoMOs(const VectorF& left)
    {
        for (int i = 0; i < 2; ++i)
        {
            mos[i] = std::make_unique<MO>();
            mos[i]->mPosition = left + VectorF(2.0f * float(i), 0.0f);
            // Bodies count for the assembly's position with three outline points.
            for (int p = 0; p < 3; ++p)
                mos[i]->mOutline.Add(VectorF());
            assembly.AddMO(mos[i].get());
        }
    }
    // Declared before the assembly, which holds raw pointers to these MOs, so that they are
    // destroyed after it.
    std::unique_ptr<MO> mos[2];
    Assembly assembly;
};

// The owner on a core of its own: without a world grid, gravity is the
// fields' constant one.
struct OwnMoves
{
    // Members are built in this order, and each takes references to earlier ones, so the order
    // must stay.
    SceneCore core;
    SceneTerrain terrain{core};
    SceneStatusLine statusLine;
    SceneFields fields{core, terrain, statusLine};
    SceneAssemblyMoves moves{fields};
};

}  // namespace

TEST(SceneAssemblyMovesTest, MovesWithoutTurning)
{
    OwnMoves own;
    SceneAssemblyMoves& moves = own.moves;
    TwoMOs body(VectorF(10.0f, 10.0f));
    moves.MoveAssemblyToPosition(&body.assembly, VectorF(20.0f, 20.0f), false);
    EXPECT_EQ(body.mos[0]->mPosition, VectorF(19.0f, 20.0f));
    EXPECT_EQ(body.mos[1]->mPosition, VectorF(21.0f, 20.0f));
    EXPECT_EQ(body.mos[0]->mOrientation, 0.0f);
    // A null assembly must be tolerated; getting past this call is the whole check.
    moves.MoveAssemblyToPosition(nullptr, VectorF(), true);
}

TEST(SceneAssemblyMovesTest, AQuarterRoundRadialGravityIsAQuarterTurn)
{
    test::SharedCore();
    SceneFields& fields = test::Shared<SceneFields>();
    fields.mRadialGravity = true;
    fields.ComputeGravityField();
    // Below the centre, then to its right: gravity turns from up to left.
    TwoMOs body(VectorF(511.0f, 412.0f));
    test::Shared<SceneAssemblyMoves>().MoveAssemblyToPosition(&body.assembly, VectorF(612.0f, 512.0f), true);
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(body.mos[i]->mOrientation, Pi / 2, 1e-5f) << i;
    // The first MO's offset from the middle, (-1, 0), turns into (0, -1), hence (612, 511).
    EXPECT_NEAR(body.mos[0]->mPosition.mX, 612.0f, 1e-3f);
    EXPECT_NEAR(body.mos[0]->mPosition.mY, 511.0f, 1e-3f);
    EXPECT_NEAR(body.mos[1]->mPosition.mY, 513.0f, 1e-3f) << "the level line now stands upright";
    // The fields are shared, so both the flag and the field computed from it are restored.
    fields.mRadialGravity = false;
    fields.ComputeGravityField();
}

TEST(SceneAssemblyMovesTest, VelocityKeepsAngularVelocityInRange)
{
    OwnMoves own;
    TwoMOs body(VectorF(10.0f, 10.0f));
    // One value beyond each end of the range, so that both signs are seen to stop at 50.
    body.mos[0]->mAngularVelocity = 80.0f;
    body.mos[1]->mAngularVelocity = -70.0f;
    own.moves.SetAssemblyVelocity(&body.assembly, VectorF(3.0f, 4.0f));
    EXPECT_EQ(body.mos[0]->mAngularVelocity, 50.0f);
    EXPECT_EQ(body.mos[1]->mAngularVelocity, -50.0f);
    EXPECT_EQ(body.mos[1]->mVelocity, VectorF(3.0f, 4.0f));
    EXPECT_EQ(body.mos[1]->mPreviousVelocity, VectorF(3.0f, 4.0f));
}
