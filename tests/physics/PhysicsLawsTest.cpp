// The physics step against the laws of mechanics: named scenarios run in a
// whole scene (the scene update's step at 120 Hz, the shipped settings), each
// measured value beside its analytic one and the tolerance it is held to.
// The same scenario is run at several places of the world where the place
// must not matter: float positions lose resolution away from the origin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../world/PileScene.h"
#include "foundation/SLVLogger.h"
#include "foundation/ThreadPool.h"
#include "foundation/settings/SLVConfig.h"
#include "gameplay/SceneContent.h"
#include "gameplay/SceneUpdate.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/TO.h"
#include "world/scene/Scene.h"

#include "common/PhysicsSceneFixture.h"
#include "common/SharedOwners.h"

namespace SLV {
namespace {

constexpr float Pi = 3.14159265358979f;
constexpr int Hz = 120;
constexpr float Dt = 1.0f / float(Hz);

// A measured value beside its law.
struct Law
{
    std::string name;
    double measured;
    double law;
    double tolerance;
};

// One set-up scene for the suite, emptied between scenarios.
class PhysicsLawsTest : public test::PhysicsSceneFixture
{
protected:
    void SetUp() override
    {
        delete sConfig;
        sConfig = new SLVConfig;
        sConfig->mParallelismEnabled = false;
        Reset();
    }
    void TearDown() override { test::ClearScenePhysics(Core()); }

    // An empty world at 120 Hz with constant gravity g (no terrain).
    void Reset(VectorF g = {0.0f, -9.81f})
    {
        test::ClearScenePhysics(Core());
        mTerrain.clear();
        sScene->SetPhysicsFrequency(Hz);
        Stepping().mAllActive = true;
        SceneFields& fields = test::OwnerOf<SceneFields>(*sScene);
        fields.mRadialGravity = false;
        fields.mGravity = g;
        ListsOf(Core()).mWorldGrid.SetGravity(false, g, {}, 0.0f);
        ListsOf(Core()).mWorldGrid.ResetTerrainIndex();
    }
    // Radial gravity of that strength towards centre.
    void RadialGravity(VectorF centre, float strength)
    {
        SceneFields& fields = test::OwnerOf<SceneFields>(*sScene);
        fields.mRadialGravity = true;
        fields.mGravityCenter = centre;
        fields.mGravityStrength = strength;
        ListsOf(Core()).mWorldGrid.SetGravity(true, fields.mGravity, centre, strength);
    }

    // A terrain polygon (counter-clockwise), entered in the grid.
    void AddTerrain(const std::vector<VectorF>& points)
    {
        auto to = std::make_unique<TO>();
        to->mOutline.mPoints.SetSize(int(points.size()), int(points.size()) + 1);
        VectorF low = points[0], high = points[0];
        for (size_t i = 0; i < points.size(); ++i)
        {
            to->mOutline.mPoints.data[i] = points[i];
            low = {std::min(low.mX, points[i].mX), std::min(low.mY, points[i].mY)};
            high = {std::max(high.mX, points[i].mX), std::max(high.mY, points[i].mY)};
        }
        to->mOutlineBounds.mP1 = low;
        to->mOutlineBounds.mP2 = high;
        WorldGrid& grid = ListsOf(Core()).mWorldGrid;
        grid.AddTerrainObject(to.get());
        grid.AddTerrainObjectToCells(to.get());
        grid.FinishTerrainCells();
        grid.mTerrainEntered = true;
        mTerrain.push_back(std::move(to));
    }
    // Flat ground whose top is at y, from x0 to x1.
    void AddGround(float y, float x0, float x1) { AddTerrain({{x0, y - 4.0f}, {x1, y - 4.0f}, {x1, y}, {x0, y}}); }
    // Ground sloped by angle (radians, rising to the right) through the point at.
    void AddSlope(VectorF at, float angle, float halfLength)
    {
        const VectorF t{std::cos(angle), std::sin(angle)}, n{-t.mY, t.mX};
        AddTerrain({at - t * halfLength - n * 4.0f, at + t * halfLength - n * 4.0f, at + t * halfLength,
                    at - t * halfLength});
    }

    // A box MO of that size and density at centre, turned by angle.
    MO& Box(VectorF centre, float side = 1.0f, float angle = 0.0f, float density = 1.0f)
    {
        MO* mo = test::AddBox(Core(), centre, side);
        EXPECT_NE(mo, nullptr);
        mo->mDensity = density;
        mo->UpdateMass();
        mo->UpdateInertia();
        if (angle != 0.0f)
            mo->SetPositionAndOrientation(centre, angle, true);
        mo->mAirFriction = 0.0f;
        mo->mAirAngularFriction = 0.0f;
        return *mo;
    }
    static void SetVelocity(MO& mo, VectorF v, float w = 0.0f)
    {
        mo.mVelocity = mo.mNewVelocity = v;
        mo.mAngularVelocity = mo.mNewAngularVelocity = w;
    }

    static void Run(float seconds, const std::function<void()>& each = {})
    {
        const int steps = int(std::lround(seconds * float(Hz)));
        for (int i = 0; i < steps; ++i)
        {
            Stepping().Update();
            if (each)
                each();
        }
    }
    static float Energy(const MO& mo)
    {
        return 0.5f * mo.mMass * (mo.mVelocity.mX * mo.mVelocity.mX + mo.mVelocity.mY * mo.mVelocity.mY) +
               0.5f * mo.mMomentOfInertia * mo.mAngularVelocity * mo.mAngularVelocity;
    }

    // Columns of that many boxes on the demo planet's surface, all round.
    std::vector<Law> PlanetColumns(int boxes);

    std::vector<std::unique_ptr<TO>> mTerrain;
};

// How a stack did: the largest movement of a box after settling, how many sleep.
struct StackResult
{
    float moved = 0.0f;
    int asleep = 0;
};

// The boxes' movement from second 3 to second 10.
StackResult Settle(const std::vector<MO*>& boxes, const std::function<void(float)>& run)
{
    run(3.0f);
    std::vector<VectorF> at;
    for (MO* b : boxes)
        at.push_back(b->mPosition);
    run(7.0f);
    StackResult r;
    for (size_t i = 0; i < boxes.size(); ++i)
    {
        r.moved = std::max(r.moved, (boxes[i]->mPosition - at[i]).GetLength());
        r.asleep += boxes[i]->mSleeping ? 1 : 0;
    }
    return r;
}

void ExpectLaws(const std::vector<Law>& laws)
{
    for (const Law& l : laws)
    {
        std::printf("  %-40s %14.7f  law %14.7f  tol %10.7f\n", l.name.c_str(), l.measured, l.law, l.tolerance);
        EXPECT_NEAR(l.measured, l.law, l.tolerance) << l.name;
    }
}

// A body's motion far from the origin is the motion near it: a float
// position there cannot hold a sub-step's displacement, the pose's carry does.
TEST_F(PhysicsLawsTest, MotionIsTheSameEverywhere)
{
    const float h = Dt / float(sConfig->mVelIterations);
    std::vector<Law> laws;
    for (VectorF origin : {VectorF(10.0f, 10.0f), VectorF(500.0f, 500.0f), VectorF(700.0f, 700.0f)})
    {
        const std::string at = " at " + std::to_string(int(origin.mX));
        // A throw for 1 s. The sub-stepped integrator's known offset:
        // y = v t - g t (t + h) / 2, h the sub-step. Tolerance: the float
        // sums of 4800 sub-step velocities and the last float step of the
        // position at x 700 (0.00006), well below 0.0002.
        Reset();
        MO& ball = Box(origin, 0.5f);
        SetVelocity(ball, {5.0f, 5.0f});
        Run(1.0f);
        laws.push_back({"throw x" + at, ball.mPosition.mX - origin.mX, 5.0, 2e-4});
        laws.push_back({"throw y" + at, ball.mPosition.mY - origin.mY, 5.0 - 0.5 * 9.81 * (1.0 + h), 2e-4});

        // A slow drift of 0.1 units/s for 10 s without gravity: 1 unit.
        // Tolerance: a float step of the position at x 700.
        Reset({0.0f, 0.0f});
        MO& slow = Box(origin, 0.5f);
        SetVelocity(slow, {0.1f, 0.1f});
        Run(10.0f);
        laws.push_back({"drift x" + at, slow.mPosition.mX - origin.mX, 1.0, 1e-4});
        laws.push_back({"drift y" + at, slow.mPosition.mY - origin.mY, 1.0, 1e-4});

        // A frictionless pendulum of length 3 let go at 60 degrees keeps its
        // energy over 30 s. Tolerance: the joint's position correction takes
        // about 0.01 % (0.5 % before the pose kept its carry, 20 % at 500).
        Reset();
        MO& bob = Box(origin + VectorF(3.0f * std::sin(Pi / 3.0f), -3.0f * std::cos(Pi / 3.0f)), 0.5f);
        Joint* pin = AddJoint(&bob, nullptr, bob.GetLocalPointFromWorldPoint(origin), {});
        pin->mAngularFriction = 0.0f;
        auto energy = [&]() { return Energy(bob) + bob.mMass * 9.81f * (bob.mPosition.mY - origin.mY + 3.0f); };
        const float e0 = energy();
        Run(30.0f);
        laws.push_back({"pendulum energy after 30 s" + at, energy() / e0, 1.0, 1e-3});
    }
    ExpectLaws(laws);
}

// Free fall from rest for 2 s: y = -g t (t + h) / 2, v = -g t. Tolerances:
// the 9600 float sums of the sub-steps, each rounded by up to 1e-6 near 20.
TEST_F(PhysicsLawsTest, FreeFallFollowsTheIntegrator)
{
    const float h = Dt / float(sConfig->mVelIterations);
    MO& stone = Box({300.0f, 600.0f}, 0.5f);
    Run(2.0f);
    ExpectLaws({{"fall in 2 s", stone.mPosition.mY - 600.0f, -0.5 * 9.81 * 2.0 * (2.0 + h), 5e-4},
                {"fall speed after 2 s", stone.mVelocity.mY, -9.81 * 2.0, 3e-3}});
}

// A box on a 35 degree slope: without friction (slippery 1) it slides down
// as the sub-stepped integrator moves it, d = v0 t + g sin(a) t (t + h) / 2
// from second 0.5 to 1.5 (tolerance 0.1 %: the float sums of the
// sub-steps); with slippery 0.5 it holds (moving less than 0.05 from second
// 1 to 3).
TEST_F(PhysicsLawsTest, SlopesFollowTheFrictionModel)
{
    const float angle = 35.0f * Pi / 180.0f;
    const VectorF along{std::cos(angle), std::sin(angle)}, up{-along.mY, along.mX};
    const VectorF at{300.0f, 300.0f};
    auto place = [&](float slippery) -> MO& {
        Reset();
        AddSlope(at, angle, 40.0f);
        MO& box = Box(at + up * 0.5f, 1.0f, angle);
        box.mSlippery = slippery;
        return box;
    };
    const float h = Dt / float(sConfig->mVelIterations);
    MO& slider = place(1.0f);
    Run(0.5f);
    const VectorF start = slider.mPosition;
    Run(1.0f);
    const double slid = -double((slider.mPosition - start).mX * along.mX + (slider.mPosition - start).mY * along.mY);
    const double v0 = 9.81 * std::sin(angle) * 0.5;
    const double law = v0 * 1.0 + 0.5 * 9.81 * std::sin(angle) * 1.0 * (1.0 + h);
    MO& holder = place(0.5f);
    Run(1.0f);
    const VectorF held = holder.mPosition;
    Run(2.0f);
    ExpectLaws({{"frictionless slide in 1 s", slid, law, 0.001 * law},
                {"slippery 0.5 at 35 degrees moved", (holder.mPosition - held).GetLength(), 0.0, 0.05}});
}

// Two boxes of restitution 1 meet at 8 units/s, tip to tip, tip to face and
// face to face: momentum holds (to the float sums, 1e-4 of the 4 mass units
// per unit speed) and no energy is made (at most 0.1 % above, the sums again).
TEST_F(PhysicsLawsTest, ElasticHitsMakeNoEnergy)
{
    struct Hit
    {
        const char* name;
        float angleA, angleB;
    };
    std::vector<Law> laws;
    for (const Hit& hit : {Hit{"tip-tip", Pi / 4.0f, Pi / 4.0f}, Hit{"tip-face", Pi / 4.0f, 0.0f},
                           Hit{"face-face", 0.0f, 0.0f}})
    {
        Reset({0.0f, 0.0f});
        MO& a = Box({500.0f, 300.0f}, 1.0f, hit.angleA);
        MO& b = Box({503.0f, 300.0f}, 1.0f, hit.angleB);
        a.mRestitution = b.mRestitution = 1.0f;
        SetVelocity(a, {4.0f, 0.0f});
        SetVelocity(b, {-4.0f, 0.0f});
        const float before = Energy(a) + Energy(b);
        Run(1.0f);
        // They met and parted.
        EXPECT_GT(b.mPosition.mX - a.mPosition.mX, 3.0f) << hit.name;
        const float after = Energy(a) + Energy(b);
        laws.push_back({std::string(hit.name) + " energy gained", std::max(0.0f, after / before - 1.0f), 0.0, 1e-3});
        laws.push_back({std::string(hit.name) + " momentum x", a.mMass * a.mVelocity.mX + b.mMass * b.mVelocity.mX,
                        0.0, 1e-4 * a.mMass});
    }
    ExpectLaws(laws);
}

// Stacks settle and sleep at every height of the world: a column of ten
// unit boxes, a pyramid of 20 rows and a box of density 100 on one of
// density 1, on flat ground at y 100, 200 and at the world's centre. Goals:
// moving less than 0.05 from second 3 to 10 (the pyramid 0.15), all asleep;
// the heavy box sunk into the light one by less than the 0.05 a resting
// contact may hold (with 40 iterations it holds about 0.02).
TEST_F(PhysicsLawsTest, StacksStandAnywhere)
{
    for (float groundY : {100.0f, 200.0f, 512.0f})
    {
        const std::string at = " at y " + std::to_string(int(groundY));
        Reset();
        AddGround(groundY, 450.0f, 574.0f);
        std::vector<MO*> column;
        for (int i = 0; i < 10; ++i)
            column.push_back(&Box({512.0f, groundY + 0.5f + float(i)}));
        const StackResult c = Settle(column, [](float s) { Run(s); });
        Reset();
        AddGround(groundY, 450.0f, 574.0f);
        std::vector<MO*> pyramid;
        for (VectorF p : test::PileCentres(20))
            pyramid.push_back(&Box(p + VectorF(0.0f, groundY - test::PileGroundY)));
        const StackResult p = Settle(pyramid, [](float s) { Run(s); });
        Reset();
        AddGround(groundY, 450.0f, 574.0f);
        std::vector<MO*> pair{&Box({512.0f, groundY + 0.5f}), &Box({512.0f, groundY + 1.5f}, 1.0f, 0.0f, 100.0f)};
        const StackResult h = Settle(pair, [](float s) { Run(s); });
        const float sunk = pair[0]->mPosition.mY + 1.0f - pair[1]->mPosition.mY;
        ExpectLaws({{"column moved" + at, c.moved, 0.0, 0.05},
                    {"column asleep" + at, double(c.asleep), 10.0, 0.0},
                    {"pyramid moved" + at, p.moved, 0.0, 0.15},
                    {"pyramid asleep" + at, double(p.asleep), 210.0, 0.0},
                    {"heavy on light moved" + at, h.moved, 0.0, 0.05},
                    {"heavy on light sunk" + at, sunk, 0.0, 0.05}});
    }
}

// The demo planet: radius 20 at the world's centre, radial gravity 20; the
// columns stand on facet centres all round. Goal: moving less than 0.05
// from second 3 to 10, all asleep.
std::vector<Law> PhysicsLawsTest::PlanetColumns(int boxes)
{
    std::vector<Law> laws;
    const VectorF centre{512.0f, 512.0f};
    const int facets = 96;
    for (float degrees : {0.0f, 45.0f, 90.0f, 135.0f, 180.0f, 270.0f})
    {
        Reset();
        RadialGravity(centre, 20.0f);
        std::vector<VectorF> outline;
        for (int i = 0; i < facets; ++i)
        {
            const float a = (float(i) - 0.5f) * 2.0f * Pi / float(facets);
            outline.push_back(centre + VectorF(std::cos(a), std::sin(a)) * 20.0f);
        }
        AddTerrain(outline);
        const float a = degrees * Pi / 180.0f;
        const VectorF up{std::cos(a), std::sin(a)};
        const float surface = 20.0f * std::cos(Pi / float(facets));
        std::vector<MO*> column;
        for (int i = 0; i < boxes; ++i)
            column.push_back(&Box(centre + up * (surface + 0.5f + float(i)), 1.0f, a - Pi / 2.0f));
        const StackResult c = Settle(column, [](float s) { Run(s); });
        laws.push_back({"column of " + std::to_string(boxes) + " moved at " + std::to_string(int(degrees)) +
                            " degrees", c.moved, 0.0, 0.05});
        laws.push_back({"column of " + std::to_string(boxes) + " asleep at " + std::to_string(int(degrees)) +
                            " degrees", double(c.asleep), double(boxes), 0.0});
    }
    return laws;
}

TEST_F(PhysicsLawsTest, ColumnsOfFiveStandOnThePlanet)
{
    ExpectLaws(PlanetColumns(5));
}

// Ten boxes at gravity 20: they settle within a quarter second and the
// column falls asleep as one island. While a settled lower box slept on its
// own beside moving ones, it made no contacts of its own and the column tipped.
TEST_F(PhysicsLawsTest, ColumnsOfTenStandOnThePlanet)
{
    ExpectLaws(PlanetColumns(10));
}

// A push on the top of a sleeping column wakes the whole column before the
// next contact stages: every box makes contacts of its own in that step. No
// box sleeps while another of its column moves, and the column sleeps again.
TEST_F(PhysicsLawsTest, APushedColumnWakesWholeAndSleepsAgain)
{
    AddGround(100.0f, 450.0f, 574.0f);
    std::vector<MO*> column;
    for (int i = 0; i < 4; ++i)
        column.push_back(&Box({512.0f, 100.5f + float(i)}));
    auto asleep = [&]() {
        int n = 0;
        for (MO* b : column)
            n += b->mSleeping ? 1 : 0;
        return n;
    };
    int mixed = 0;
    auto whole = [&]() { mixed += asleep() != 0 && asleep() != int(column.size()) ? 1 : 0; };
    Run(2.0f, whole);
    ASSERT_EQ(asleep(), 4);
    MO& top = *column.back();
    ASSERT_TRUE(top.PushAtWorldPoint(top.mPosition + VectorF(-0.5f, 0.0f), {0.5f, 0.0f}, 0.2f));
    Run(Dt);
    for (MO* b : column)
        EXPECT_GT(b->mPointContacts.count + b->mLineContacts.count + b->mPenetrationRegions.count, 0)
            << "box at " << b->mPosition.mY << " made no contacts of its own";
    EXPECT_EQ(asleep(), 0);
    Run(3.0f, whole);
    EXPECT_EQ(asleep(), 4);
    EXPECT_EQ(mixed, 0);
    EXPECT_NEAR(column.front()->mPosition.mX, 512.0f, 0.05f);
}

}  // namespace
}  // namespace SLV
