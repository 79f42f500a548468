// The scene's MO ray cast through its own world grid, and the ground speed
// an MO reads through it. The scene's grid is the one grid of this program.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/SLVLogger.h"
#include "gameplay/SceneQueries.h"
#include "physics/MO.h"
#include "physics/grid/WorldGrid.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/TO.h"

#include "common/SharedOwners.h"

namespace SLV {
namespace {

// An MO whose outline is the square of half size h around centre.
void MakeSquare(MO& mo, SceneCore& scene, VectorF centre, float h, float mass)
{
    mo.mScene = NamesOf(scene).mScene;
    mo.mLinks = ListsOf(scene).mMOs.mLinks;
    mo.mPosition = mo.mNewPosition = centre;
    mo.mMass = mass;
    mo.mInvMass = 1.0f / mass;
    mo.mOutline.SetSizeAligned(4, 5);
    mo.mOutline.data[0] = centre + VectorF(-h, -h);
    mo.mOutline.data[1] = centre + VectorF(h, -h);
    mo.mOutline.data[2] = centre + VectorF(h, h);
    mo.mOutline.data[3] = centre + VectorF(-h, h);
    mo.mOutline.data[4] = mo.mOutline.data[0];
    ASSERT_GE(ListsOf(scene).mWorldGrid.AddMOObject(&mo), 0);
}

TEST(SceneRayCast, GroundSpeedAndTheFirstMOBelow)
{
    SLVLogger logger;
    const test::OwnScene holder = test::MakeScene();
    SceneCore& scene = test::CoreOf(*holder);
    SceneQueries& queries = test::OwnerOf<SceneQueries>(*holder);
    ListsOf(scene).mWorldGrid.Init();
    MO below, above;
    MakeSquare(below, scene, {20.0f, 20.0f}, 0.5f, 5.0f);
    MakeSquare(above, scene, {20.0f, 21.2f}, 0.5f, 1.0f);
    below.mVelocity = {0.5f, 0.0f};
    above.mVelocity = {2.0f, 0.0f};
    above.mGravityVector = {0.0f, -9.81f};

    VectorF hit;
    EXPECT_EQ(queries.RayCastMO({20.0f, 21.2f}, {20.0f, 11.2f}, &hit, &above, nullptr), &below);
    EXPECT_NEAR(hit.mY, 20.5f, 1e-4f);

    // Lighter than the ground MO: the speed relative to it.
    EXPECT_EQ(above.GetRelativeGroundSpeed(), VectorF(1.5f, 0.0f));
    EXPECT_EQ(above.GetRelativeGroundSpeedX(), VectorF(1.5f, 0.0f));
    // Over a lighter MO: its own velocity; the X form ignores the masses.
    above.mMass = 10.0f;
    EXPECT_EQ(above.GetRelativeGroundSpeed(), VectorF(2.0f, 0.0f));
    EXPECT_EQ(above.GetRelativeGroundSpeedX(), VectorF(1.5f, 0.0f));

    // Terrain in front hides the MO.
    TO shelf;
    shelf.mOutline.mPoints.SetSize(4, 4);
    shelf.mOutline.mPoints.data[0] = {19.0f, 20.55f};
    shelf.mOutline.mPoints.data[1] = {21.0f, 20.55f};
    shelf.mOutline.mPoints.data[2] = {21.0f, 20.6f};
    shelf.mOutline.mPoints.data[3] = {19.0f, 20.6f};
    shelf.mOutlineBounds.mP1 = {19.0f, 20.55f};
    shelf.mOutlineBounds.mP2 = {21.0f, 20.6f};
    ASSERT_GE(ListsOf(scene).mWorldGrid.AddTerrainObject(&shelf), 0);
    EXPECT_EQ(queries.RayCastMO({20.0f, 21.2f}, {20.0f, 11.2f}, nullptr, &above, nullptr), nullptr);
    EXPECT_EQ(above.GetRelativeGroundSpeed(), VectorF(2.0f, 0.0f));
    ListsOf(scene).mWorldGrid.Clear();
}

}  // namespace
}  // namespace SLV
