// The physics step against Box2D 2.4 on one scene: 990 unit boxes stacked in
// a pyramid (rows of 44 down to 1) on flat static ground, 120 Hz, the same
// gravity, every body awake, settled for 120 steps, then timed per step.
// Ours runs the scene update's physics with the engine defaults (40 velocity
// iterations), with parallelism on and off; Box2D runs 8 velocity and 3
// position iterations. Goal: ours at most 1.5 x Box2D's time. Both sides
// step the same 990 boxes at the same rate and gravity with sleeping off;
// ours times the whole scene update, and the counter "physics_ms" gives the
// physics step alone (the "MOs" timer) for comparison with Box2D's Step.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "foundation/SLVLogger.h"
#include "foundation/ThreadPool.h"
#include "foundation/settings/SLVConfig.h"
#include "physics/MO.h"
#include "world/SceneFields.h"
#include "world/scene/Scene.h"
#include "world/TO.h"
#include "../tests/world/PileScene.h"

namespace {

using namespace SLV;

constexpr int PileBase = 44;
constexpr int SettleSteps = 120;
constexpr float Gravity = -9.81f;

struct Engine
{
    SLVLogger logger;
    SLVConfig config;
    ThreadPoolPair pools;
    Scene scene;
    TO ground;

    Engine()
    {
        scene.Fields().mGravity = {0.0f, Gravity};
        scene.mWorldGrid.Init();
    }
};

Engine& OurEngine()
{
    static std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    return *engine;
}

void BM_OurPile(benchmark::State& state)
{
    Engine& e = OurEngine();
    test::ClearScenePhysics(e.scene);
    test::AddGround(e.scene, e.ground, 60.0f);
    e.config.mSleepingEnabled = false;
    e.scene.mAllActive = true;  // the whole pile simulates, wherever the camera is
    e.config.mParallelismEnabled = state.range(0) != 0;
    for (VectorF centre : test::PileCentres(PileBase))
        if (!test::AddBox(e.scene, centre, 1.0f))
        {
            state.SkipWithError("box not made");
            return;
        }
    for (MO** mo = e.scene.mMOs.data; mo != e.scene.mMOs.data + e.scene.mMOs.count; ++mo)
        (*mo)->mAllowSleep = false;
    for (int i = 0; i < SettleSteps; ++i)
        e.scene.Update();
    StatTimerValue* physics = nullptr;
    for (int i = 0; i < StatisticsItemCount && !physics; ++i)
        if (e.logger.items[i].name == "MOs avg")
            physics = &e.logger.items[i].Timer();
    const StatTimerValue before = physics ? *physics : StatTimerValue{};
    for (auto _ : state)
        e.scene.Update();
    if (physics && physics->samples > before.samples && ClockFrequency > 0)
        state.counters["physics_ms"] = double(physics->ticks - before.ticks) / double(physics->samples - before.samples) /
                                       double(ClockFrequency) * 1000.0;
    state.counters["bodies"] = double(e.scene.mMOs.count);
    test::ClearScenePhysics(e.scene);
}
BENCHMARK(BM_OurPile)->Arg(1)->ArgName("parallel")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);
BENCHMARK(BM_OurPile)->Arg(0)->ArgName("parallel")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

void BM_Box2DPile(benchmark::State& state)
{
    b2World world(b2Vec2(0.0f, Gravity));
    world.SetAllowSleeping(false);
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(test::PileCentreX - 60.0f, test::PileGroundY),
                     b2Vec2(test::PileCentreX + 60.0f, test::PileGroundY));
    ground->CreateFixture(&edge, 0.0f);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    for (VectorF centre : test::PileCentres(PileBase))
    {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(centre.mX, centre.mY);
        world.CreateBody(&def)->CreateFixture(&box, 1.0f);
    }
    const float dt = 1.0f / 120.0f;
    for (int i = 0; i < SettleSteps; ++i)
        world.Step(dt, 8, 3);
    for (auto _ : state)
        world.Step(dt, 8, 3);
    state.counters["bodies"] = double(world.GetBodyCount() - 1);
}
BENCHMARK(BM_Box2DPile)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

}  // namespace
