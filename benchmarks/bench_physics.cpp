// The physics step against Box2D 2.4: unit boxes stacked in pyramids on flat
// static ground, both worlds at 120 Hz, the same gravity, every body awake,
// settled for 120 steps, then timed per step. The single-pile runs use the
// pile of 990 boxes (rows of 44 down to 1); BM_PileAgainstBox2D also takes
// one pile of 253, 990 or 4,005 boxes and eight piles of 120 side by side.
// Ours runs the scene update's physics with the engine defaults (40 velocity
// iterations), with parallelism on and off; Box2D runs 8 velocity and 3
// position iterations, and 40 + 3, the same velocity count as ours.
// BM_PileAgainstBox2D steps both worlds in turn in one loop, so that the load
// of a shared machine weighs on both alike: its "ratio" counter (our physics
// step over Box2D's Step at 40 + 3) is the figure to watch, with the goal at
// most 1.5. The "pass*" counters split our step by pass (ms per step), the
// "b2_*" ones split Box2D's from its profile. BM_ParallelGain steps one
// scene serial and parallel in turn for the gain of the pool.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "../tests/world/PileScene.h"
#include "foundation/SLVLogger.h"
#include "foundation/ThreadPool.h"
#include "foundation/settings/SLVConfig.h"
#include "gameplay/SceneUpdate.h"
#include "physics/MO.h"
#include "physics/PairFlags.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/SceneSetUp.h"
#include "world/TO.h"
#include "world/scene/Scene.h"

namespace {

using namespace SLV;

constexpr int PileBase = 44;
constexpr int SettleSteps = 120;
constexpr float Gravity = -9.81f;
constexpr int StepsPerSecond = 120;
// Room for the largest scene: the scene's default limit is 1,024 MOs.
constexpr int MaxBodies = 8192;

// Piles of the same base side by side, a box's width apart.
struct PileLayout
{
    int base = PileBase;
    int piles = 1;

    float Spacing() const { return float(base) + 1.0f; }
    float HalfWidth() const { return 0.5f * Spacing() * float(piles) + 10.0f; }
    std::vector<VectorF> Centres() const
    {
        std::vector<VectorF> all;
        for (int p = 0; p < piles; ++p)
        {
            const float x = test::PileCentreX + (float(p) - 0.5f * float(piles - 1)) * Spacing();
            for (VectorF c : test::PileCentres(base, x))
                all.push_back(c);
        }
        return all;
    }
};

struct Engine
{
    SLVLogger logger;
    SLVConfig config;
    ThreadPoolPair pools;
    Scene scene;
    TO ground;

    Engine()
    {
        scene.SetUp().RoundLimitsToPowerOfTwo(MaxBodies, 1024);
        scene.SetPhysicsFrequency(StepsPerSecond);
        scene.Fields().mGravity = {0.0f, Gravity};
        scene.mLists->mWorldGrid.Init();
    }
};

Engine& OurEngine()
{
    static std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    return *engine;
}

// The step's timers, whole and per pass, as running sums read before and after a run.
struct PassTimes
{
    static constexpr int First = 38;  // "MOs avg" is First + 1, each pass's average the slot after its timer
    static constexpr int Last = 68;
    StatTimerValue values[Last - First + 2] = {};

    static PassTimes Read(SLVLogger& logger)
    {
        PassTimes t;
        for (int slot = First; slot <= Last; slot += 2)
            t.values[slot - First] = logger.items[slot + 1].Timer();
        return t;
    }
    // Milliseconds per step of each timer since before, as counters named after the timer.
    void Report(const PassTimes& before, SLVLogger& logger, benchmark::State& state) const
    {
        if (ClockFrequency <= 0)
            return;
        for (int slot = First; slot <= Last; slot += 2)
        {
            const StatTimerValue& now = values[slot - First];
            const StatTimerValue& then = before.values[slot - First];
            if (now.samples <= then.samples)
                continue;
            const double ms = double(now.ticks - then.ticks) / double(now.samples - then.samples) /
                              double(ClockFrequency) * 1000.0;
            const std::string& name = logger.items[slot].name;  // "MOs" or "MOs 7b"
            state.counters[slot == First ? std::string("physics_ms") : "pass" + name.substr(4)] = ms;
        }
    }
};

// The arrays allocated or grown so far: a step that allocates shows as a
// non-zero "allocs_per_step".
int64_t ArrayAllocations(SLVLogger& logger)
{
    constexpr int AllocateCalls = 183, ReallocateCalls = 184;
    return int64_t(logger.items[AllocateCalls].Int()) + logger.items[ReallocateCalls].Int();
}

// Builds the pile in our scene and settles it; false (with the error set) when a box cannot be made.
bool SetUpOurPile(Engine& e, benchmark::State& state, const PileLayout& layout = {})
{
    test::ClearScenePhysics(e.scene);
    test::AddGround(e.scene, e.ground, layout.HalfWidth() > 60.0f ? layout.HalfWidth() : 60.0f);
    e.config.mSleepingEnabled = false;
    e.scene.Update().mAllActive = true;  // the whole pile simulates, wherever the camera is
    e.config.mParallelismEnabled = state.range(0) != 0;
    for (VectorF centre : layout.Centres())
        if (!test::AddBox(e.scene, centre, 1.0f))
        {
            state.SkipWithError("box not made");
            return false;
        }
    for (MO** mo = e.scene.mLists->mMOs.data; mo != e.scene.mLists->mMOs.data + e.scene.mLists->mMOs.count; ++mo)
        (*mo)->mAllowSleep = false;
    for (int i = 0; i < SettleSteps; ++i)
        e.scene.Update().Update();
    return true;
}

struct Box2DPile
{
    b2World world{b2Vec2(0.0f, Gravity)};

    explicit Box2DPile(const PileLayout& layout = {})
    {
        world.SetAllowSleeping(false);
        b2BodyDef groundDef;
        b2Body* ground = world.CreateBody(&groundDef);
        b2EdgeShape edge;
        const float halfWidth = layout.HalfWidth() > 60.0f ? layout.HalfWidth() : 60.0f;
        edge.SetTwoSided(b2Vec2(test::PileCentreX - halfWidth, test::PileGroundY),
                         b2Vec2(test::PileCentreX + halfWidth, test::PileGroundY));
        ground->CreateFixture(&edge, 0.0f);
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        for (VectorF centre : layout.Centres())
        {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(centre.mX, centre.mY);
            world.CreateBody(&def)->CreateFixture(&box, 1.0f);
        }
    }
};

constexpr float Box2DDt = 1.0f / float(StepsPerSecond);

// Box2D's profile summed over the timed steps (its own milliseconds per part).
struct Box2DProfileSum
{
    double step = 0, collide = 0, solve = 0, solveInit = 0, solveVelocity = 0, solvePosition = 0, broadphase = 0;
    void Add(const b2Profile& p)
    {
        step += p.step;
        collide += p.collide;
        solve += p.solve;
        solveInit += p.solveInit;
        solveVelocity += p.solveVelocity;
        solvePosition += p.solvePosition;
        broadphase += p.broadphase;
    }
    void Report(benchmark::State& state, double steps) const
    {
        if (steps <= 0)
            return;
        state.counters["b2_step"] = step / steps;
        state.counters["b2_collide"] = collide / steps;
        state.counters["b2_solve_init"] = solveInit / steps;
        state.counters["b2_solve_velocity"] = solveVelocity / steps;
        state.counters["b2_solve_position"] = solvePosition / steps;
        state.counters["b2_broadphase"] = broadphase / steps;
    }
};

void BM_OurPile(benchmark::State& state)
{
    Engine& e = OurEngine();
    if (!SetUpOurPile(e, state))
        return;
    const PassTimes before = PassTimes::Read(e.logger);
    const int64_t allocations = ArrayAllocations(e.logger);
    for (auto _ : state)
        e.scene.Update().Update();
    PassTimes::Read(e.logger).Report(before, e.logger, state);
    state.counters["allocs_per_step"] = double(ArrayAllocations(e.logger) - allocations) / double(state.iterations());
    state.counters["bodies"] = double(e.scene.mLists->mMOs.count);
    test::ClearScenePhysics(e.scene);
}
BENCHMARK(BM_OurPile)->Arg(1)->ArgName("parallel")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);
BENCHMARK(BM_OurPile)->Arg(0)->ArgName("parallel")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

void BM_Box2DPile(benchmark::State& state)
{
    Box2DPile pile;
    const int velocityIterations = int(state.range(0));
    for (int i = 0; i < SettleSteps; ++i)
        pile.world.Step(Box2DDt, velocityIterations, 3);
    Box2DProfileSum profile;
    double steps = 0;
    for (auto _ : state)
    {
        pile.world.Step(Box2DDt, velocityIterations, 3);
        profile.Add(pile.world.GetProfile());
        ++steps;
    }
    profile.Report(state, steps);
    state.counters["bodies"] = double(pile.world.GetBodyCount() - 1);
}
BENCHMARK(BM_Box2DPile)->Arg(8)->Arg(40)->ArgName("velocity_iterations")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

// This thread's processor time in ms: on a shared machine it leaves out the
// time the thread waited for a core.
double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// The time a solve takes per body grows with what each body answers: the
// records the last step left, per body, and Box2D's contact points beside them.
void ReportContactsPerBody(Engine& e, Box2DPile& pile, benchmark::State& state)
{
    const double bodies = double(e.scene.mLists->mMOs.count);
    if (bodies <= 0)
        return;
    double lines = 0, points = 0, regions = 0;
    for (MO** mo = e.scene.mLists->mMOs.data; mo != e.scene.mLists->mMOs.data + e.scene.mLists->mMOs.count; ++mo)
    {
        lines += (*mo)->mLineContacts.count;
        points += (*mo)->mPointContacts.count;
        regions += (*mo)->mPenetrationRegions.count;
    }
    state.counters["line_contacts"] = lines / bodies;
    state.counters["point_contacts"] = points / bodies;
    state.counters["regions"] = regions / bodies;
    double b2Points = 0;
    for (const b2Contact* c = pile.world.GetContactList(); c; c = c->GetNext())
        if (c->IsTouching())
            b2Points += c->GetManifold()->pointCount;
    state.counters["b2_points"] = b2Points / double(pile.world.GetBodyCount() - 1);
}

// One step of ours, then one of Box2D at 40 + 3, in turn: the ratio of the
// two on the same pile under the same load. Serial, "cpu_ratio" compares the
// processor time of the two on this thread, which the load of other programs
// barely moves. Arguments: parallel, the pile's base, the number of piles.
void BM_PileAgainstBox2D(benchmark::State& state)
{
    Engine& e = OurEngine();
    const PileLayout layout{int(state.range(1)), int(state.range(2))};
    if (!SetUpOurPile(e, state, layout))
        return;
    Box2DPile pile(layout);
    for (int i = 0; i < SettleSteps; ++i)
        pile.world.Step(Box2DDt, 40, 3);
    const PassTimes before = PassTimes::Read(e.logger);
    const int64_t allocations = ArrayAllocations(e.logger);
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, theirs{};
    double oursCpu = 0.0, theirsCpu = 0.0;
    Box2DProfileSum profile;
    double steps = 0;
    for (auto _ : state)
    {
        const double c0 = ThreadCpuMs();
        const Clock::time_point t0 = Clock::now();
        e.scene.Update().Update();
        const Clock::time_point t1 = Clock::now();
        const double c1 = ThreadCpuMs();
        pile.world.Step(Box2DDt, 40, 3);
        const Clock::time_point t2 = Clock::now();
        const double c2 = ThreadCpuMs();
        ours += t1 - t0;
        theirs += t2 - t1;
        oursCpu += c1 - c0;
        theirsCpu += c2 - c1;
        profile.Add(pile.world.GetProfile());
        ++steps;
    }
    PassTimes::Read(e.logger).Report(before, e.logger, state);
    state.counters["allocs_per_step"] = double(ArrayAllocations(e.logger) - allocations) / steps;
    profile.Report(state, steps);
    const double oursMs = std::chrono::duration<double, std::milli>(ours).count() / steps;
    const double theirsMs = std::chrono::duration<double, std::milli>(theirs).count() / steps;
    state.counters["update_ms"] = oursMs;
    state.counters["box2d_ms"] = theirsMs;
    // Our physics step (the "MOs" timer) over Box2D's whole Step.
    if (theirsMs > 0)
        state.counters["ratio"] = state.counters["physics_ms"] / theirsMs;
    state.counters["bodies"] = double(e.scene.mLists->mMOs.count);
    state.counters["pair_bytes"] = double(e.scene.mLists->mMOPairs.Bytes());
    ReportContactsPerBody(e, pile, state);
    if (state.range(0) == 0 && theirsCpu > 0)
    {
        state.counters["update_cpu_ms"] = oursCpu / steps;
        state.counters["box2d_cpu_ms"] = theirsCpu / steps;
        state.counters["cpu_ratio"] = oursCpu / theirsCpu;
    }
    test::ClearScenePhysics(e.scene);
}
BENCHMARK(BM_PileAgainstBox2D)
    ->ArgsProduct({{0, 1}, {22, PileBase, 89}, {1}})
    ->Args({0, 15, 8})
    ->Args({1, 15, 8})
    ->ArgNames({"parallel", "base", "piles"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(5.0);

// The gain of parallel on one scene: each loop steps it once serial and once
// on the pool, in turn, so that both halves meet the same load (the two give
// the same result bit for bit, so the scene runs on as one). Its "speedup"
// counter (serial step over parallel step) is the figure to watch, with the
// goal at least 1.5 on eight piles and not below 1 on one. Arguments: the
// pile's base, the number of piles. The pool takes the cores the program may
// run on: run it under `taskset -c` with two cores, then eight, for the gain
// on each ("cores" says how many it had).
void BM_ParallelGain(benchmark::State& state)
{
    Engine& e = OurEngine();
    const PileLayout layout{int(state.range(0)), int(state.range(1))};
    if (!SetUpOurPile(e, state, layout))
        return;
    using Clock = std::chrono::steady_clock;
    Clock::duration serial{}, parallel{};
    double steps = 0;
    for (auto _ : state)
    {
        e.config.mParallelismEnabled = false;
        const Clock::time_point t0 = Clock::now();
        e.scene.Update().Update();
        const Clock::time_point t1 = Clock::now();
        e.config.mParallelismEnabled = true;
        e.scene.Update().Update();
        const Clock::time_point t2 = Clock::now();
        serial += t1 - t0;
        parallel += t2 - t1;
        ++steps;
    }
    const double serialMs = std::chrono::duration<double, std::milli>(serial).count() / steps;
    const double parallelMs = std::chrono::duration<double, std::milli>(parallel).count() / steps;
    state.counters["serial_ms"] = serialMs;
    state.counters["parallel_ms"] = parallelMs;
    if (parallelMs > 0)
        state.counters["speedup"] = serialMs / parallelMs;
    state.counters["bodies"] = double(e.scene.mLists->mMOs.count);
    state.counters["cores"] = double(UsableCoreCount());
    test::ClearScenePhysics(e.scene);
}
BENCHMARK(BM_ParallelGain)
    ->Args({15, 8})
    ->Args({PileBase, 1})
    ->ArgNames({"base", "piles"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(5.0);

// The memory of a scene at the MO limit of 8,192: one pile of 8,128 boxes
// (rows of 127 down to 1) stepped a few times from where it was built. The
// "pair_bytes" counter is what the pair flags hold; "dense_pair_bytes" what
// three byte tables of the limit squared took before; "rss_mb" the whole
// process's resident memory.
void BM_SceneMemory(benchmark::State& state)
{
    Engine& e = OurEngine();
    test::ClearScenePhysics(e.scene);
    const PileLayout layout{127, 1};
    test::AddGround(e.scene, e.ground, layout.HalfWidth());
    e.config.mSleepingEnabled = false;
    e.config.mParallelismEnabled = false;
    e.scene.Update().mAllActive = true;
    for (VectorF centre : layout.Centres())
        if (!test::AddBox(e.scene, centre, 1.0f))
        {
            state.SkipWithError("box not made");
            return;
        }
    for (auto _ : state)
        e.scene.Update().Update();
    state.counters["bodies"] = double(e.scene.mLists->mMOs.count);
    state.counters["pair_bytes"] = double(e.scene.mLists->mMOPairs.Bytes());
    state.counters["dense_pair_bytes"] = 3.0 * double(e.scene.mLists->mMaxMOs) * double(e.scene.mLists->mMaxMOs);
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r"))
    {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    state.counters["rss_mb"] = double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
    test::ClearScenePhysics(e.scene);
}
BENCHMARK(BM_SceneMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// A hash of every MO's pose, velocities, outline, contacts and regions after
// the settling steps and a few more, for telling whether a change to the step
// moved any bit: "hash_hi" and "hash_lo" are its two halves. Arguments:
// parallel, the pile's base, the number of piles.
void BM_StateHash(benchmark::State& state)
{
    Engine& e = OurEngine();
    const PileLayout layout{int(state.range(1)), int(state.range(2))};
    if (!SetUpOurPile(e, state, layout))
        return;
    for (auto _ : state)
        for (int i = 0; i < 10; ++i)
            e.scene.Update().Update();
    uint64_t hash = 0xcbf29ce484222325ull;
    auto put = [&hash](const void* p, size_t n) {
        for (size_t i = 0; i < n; ++i)
            hash = (hash ^ static_cast<const uint8_t*>(p)[i]) * 0x100000001b3ull;
    };
    for (MO** m = e.scene.mLists->mMOs.data; m != e.scene.mLists->mMOs.data + e.scene.mLists->mMOs.count; ++m)
    {
        const MO& mo = **m;
        put(&mo.mPosition, sizeof(VectorF));
        put(&mo.mOrientation, sizeof(float));
        put(&mo.mVelocity, sizeof(VectorF));
        put(&mo.mAngularVelocity, sizeof(float));
        put(&mo.mNewVelocity, sizeof(VectorF));
        put(&mo.mNewAngularVelocity, sizeof(float));
        put(mo.mOutline.data, size_t(mo.mOutline.count) * sizeof(VectorF));
        for (const BasicArray<MOContact>* list : {&static_cast<const BasicArray<MOContact>&>(mo.mLineContacts),
                                                  &static_cast<const BasicArray<MOContact>&>(mo.mPointContacts)})
            for (int c = 0; c < list->count; ++c)
            {
                const MOContact& contact = list->data[c];
                put(&contact.mHitPoint, sizeof(VectorF));
                put(&contact.mAccumulatedImpulse, sizeof(VectorF));
                put(&contact.mNormal, sizeof(VectorF));
            }
        for (int r = 0; r < mo.mPenetrationRegions.count; ++r)
        {
            const PenetrationRegion& region = mo.mPenetrationRegions.data[r];
            put(&region.mEntryPoint, sizeof(VectorF));
            put(&region.mExitPoint, sizeof(VectorF));
            put(&region.mAccumulatedImpulse, sizeof(VectorF));
        }
    }
    state.counters["hash_hi"] = double(hash >> 32);
    state.counters["hash_lo"] = double(hash & 0xffffffffull);
    state.counters["bodies"] = double(e.scene.mLists->mMOs.count);
    test::ClearScenePhysics(e.scene);
}
BENCHMARK(BM_StateHash)
    ->ArgsProduct({{0, 1}, {22, PileBase, 89}, {1}})
    ->Args({0, 15, 8})
    ->Args({1, 15, 8})
    ->ArgNames({"parallel", "base", "piles"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
