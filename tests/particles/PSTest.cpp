// Particle systems against a real scene, a real world grid with terrain lines
// and real MOs from pictures: the pool, emission, bursts, sleep and death,
// placement, the list, determinism and the allocation-free steady update.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "../render/PictureFixtures.h"
#include "audio/SoundSet.h"
#include "common/CountedNew.h"
#include "common/SharedOwners.h"
#include "common/SharedWorldGrid.h"
#include "common/SoundSystem.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "gameplay/MaterialEffects.h"
#include "particles/PS.h"
#include "particles/PSLinks.h"
#include "particles/PSList.h"
#include "physics/MO.h"
#include "physics/grid/WorldGrid.h"
#include "physics/materials/Material.h"
#include "render/Texture.h"
#include "render/TextureMan.h"
#include "world/SceneCameras.h"
#include "world/SceneEditMode.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/SceneStep.h"
#include "world/TO.h"

namespace SLV {
namespace {

using test::SharedWorldGrid;

// Expected values all over the tests are worked out from this step: 0.02 s holds 20 emissions at 1
// ms, and a particle at 50 units per second moves 1 unit per update. Changing it means reworking
// those numbers.
constexpr float Dt = 0.02f;

// Distance from p to the nearest edge of the MO's closed world outline.
float DistanceToOutline(const MO& mo, VectorF p)
{
    // An outline with no edges returns this 1e9, so a check for a small distance fails on an empty
    // outline instead of passing by accident.
    float best = 1e9f;
    for (int32_t i = 0; i < mo.mOutline.count; ++i)
    {
        const VectorF a = mo.mOutline.data[i];
        // For the last i this reads data[count], so the outline must keep its first point repeated
        // just past the counted ones. That repeat is what brings the closing edge into the search.
        const VectorF edge = mo.mOutline.data[i + 1] - a;
        // The projection is clamped so that a point beyond an end is measured to that end. With an
        // edge of (10, 0) and p - a = (15, 3), the quotient is 150 / 100 = 1.5, t becomes 1 and
        // the distance is the length of (5, 3), about 5.83. An edge must not have zero length,
        // since its squared length is the divisor.
        const float t = std::clamp((p - a).GetDotProduct(edge) / edge.GetLengthSquared(), 0.0f, 1.0f);
        best = std::min(best, (a + edge * t - p).GetLength());
    }
    return best;
}

// A terrain object from a closed outline given counter-clockwise.
struct Terrain
{
    TO object;
    explicit Terrain(const std::vector<VectorF>& points)
    {
        object.mOutline.mPoints.SetSize(int32_t(points.size()), int32_t(points.size()));
        // Both corners start at the first point, so the box never includes the origin by mistake;
        // it also means that points must not be empty. The ground from (100, 100) to (200, 110)
        // ends with exactly those two corners.
        object.mOutlineBounds.mP1 = object.mOutlineBounds.mP2 = points[0];
        for (size_t i = 0; i < points.size(); ++i)
        {
            object.mOutline.mPoints.data[i] = points[i];
            object.mOutlineBounds.mP1 = {std::min(object.mOutlineBounds.mP1.mX, points[i].mX),
                                 std::min(object.mOutlineBounds.mP1.mY, points[i].mY)};
            object.mOutlineBounds.mP2 = {std::max(object.mOutlineBounds.mP2.mX, points[i].mX),
                                  std::max(object.mOutlineBounds.mP2.mY, points[i].mY)};
        }
    }
};

// Gives every test its own config and scene, and a list of systems that comes into being with the
// first NewPS. Tests set fields of the systems directly and call Update by hand, so nothing moves
// unless the test steps it. MOs and terrain belong to the test body and are entered in the grid
// there.
class PSTest : public test::TextureFolderTest
{
protected:
    void SetUp() override
    {
        TextureFolderTest::SetUp();
        mConfig = std::make_unique<SLVConfig>();
        mScene = test::MakeScene();
        // The grid is borrowed from the shared helper and not made here. A test that needs a clean
        // one in mid-run asks the helper again and replaces this pointer.
        mGrid = &SharedWorldGrid();
        // Two square pictures: the 24 by 24 one becomes the MOs that Box and the crossing test
        // build, the 8 by 8 one is the texture that the frame test splits into 2 by 2 cells.
        Write("block.png", test::ArtPng(std::vector<std::string>(24, std::string(24, '#'))));
        Write("frames.png", test::ArtPng(std::vector<std::string>(8, std::string(8, '#'))));
    }
    void TearDown() override
    {
        // The systems carry raw pointers to the scene, so the list goes while the scene still
        // stands. The config was made before the scene and is released after it.
        mList.reset();
        mScene.reset();
        mConfig.reset();
        TextureFolderTest::TearDown();
    }

    // A root of the scene's kind: scene, time step, grid.
    PS* NewPS()
    {
        // The list is made on the first call and shared by all later calls in the same test. It
        // owns the systems, so the returned pointer must not be deleted; systems of earlier cases
        // stay in it but stand still, because the tests update the one they hold.
        if (!mList)
        {
            mList = std::make_unique<PSList>();
            // The list borrows the table of the scene's own PS list, and it does so before the
            // first AddPS, so no system is made by a list without links.
            mList->mLinks = ListsOf(Core()).mPSs.mLinks;
        }
        PS* ps = mList->AddPS();
        ps->mScene = mScene.get();
        ps->SetTimeStep(Dt);
        ps->mWorldGrid = mGrid;
        ps->mOffScene = true;
        return ps;
    }

    // The caller owns the MO and decides whether the grid knows it. After AddMOObject, the
    // matching DelMOObject has to come before this pointer is released.
    std::unique_ptr<MO> Box(int32_t id, VectorF position)
    {
        auto mo = std::make_unique<MO>();
        mo->mID = id;
        mo->mScene = mScene.get();
        mo->mLinks = ListsOf(Core()).mMOs.mLinks;
        // The name comes as UTF-16 and is narrowed unit by unit to char below, which keeps it
        // intact only while its characters are plain ASCII.
        std::u16string name = Name("block.png");
        bool offset = false;
        // An ASSERT needs a function returning void, so a failed creation is recorded here and the
        // MO is returned all the same; the test goes on and is still reported as failed.
        EXPECT_TRUE(mo->CreateFromTexture(std::string(name.begin(), name.end()), position, &offset, 0.0f, {24, 24},
                                          1.0f, false, {}, 1.0f, 0.3f));
        return mo;
    }

    // Info lines of the scene's effects (edit mode) that begin with head.
    int Lines(const std::string& head) const
    {
        // The lines pile up until the info is cleared, so a test with several cases has to clear
        // it before each one or the counts add up. Comparing rfind(head, 0) with 0 accepts a match
        // at the start of the line and nowhere else.
        int n = 0;
        const StringArray& lines = Get<MaterialEffects>().mEffTriggeredInfo;
        for (int32_t i = 0; i < lines.count; ++i)
            n += lines.strings[size_t(i)].rfind(head, 0) == 0 ? 1 : 0;
        return n;
    }

    // Slots of a list in list order.
    static std::vector<int32_t> Slots(const PS& ps, bool sleeping)
    {
        std::vector<int32_t> slots;
        // A negative link ends the walk, and an empty list has -1 as its head, so it gives an
        // empty vector. Both lists run through the same mNext column, which works because a slot
        // is in one list at a time.
        for (int32_t s = sleeping ? ps.mSleepingHead : ps.mLiveHead; s >= 0; s = ps.mSlots.data[s].mNext)
            slots.push_back(s);
        return slots;
    }

    SceneCore& Core() const { return test::CoreOf(*mScene); }
    // The calls of the scene's own systems, through the scene's tables.
    PSLinkCalls SceneCalls() const
    {
        // The calls object is built anew each time and holds just the pointer to the scene's
        // table, so it can be used as a temporary.
        PSLinkCalls calls;
        calls.mLinks = ListsOf(Core()).mPSs.mLinks;
        return calls;
    }
    template <class Owner>
    Owner& Get() const
    {
        return test::OwnerOf<Owner>(*mScene);
    }

    // Members are destroyed in reverse, so this order would release list, scene and config in the
    // same sequence as TearDown if a test ended without it.
    std::unique_ptr<SLVConfig> mConfig;
    test::OwnScene mScene;
    std::unique_ptr<PSList> mList;
    // Not owned: TearDown leaves it alone, and whatever a test puts into the grid must stay alive
    // while the grid may still reach it.
    WorldGrid* mGrid = nullptr;
};

// Fills one system past each growth step up to the particle limit, then checks that emptying it
// reaches the whole tree below. A live or sleeping particle takes up a slot in the same way.
TEST_F(PSTest, ThePoolGrowsByStepsUpTo8000AndEmptiesWholeTrees)
{
    PS* ps = NewPS();
    EXPECT_EQ(ps->GetCapacity(), 64);
    // The free slots form a chain that begins at slot 0 in a new pool; once nothing is free, the
    // head equals the capacity, as checked at the limit below.
    EXPECT_EQ(ps->mFreeHead, 0);
    EXPECT_EQ(ps->mLiveCount + ps->mSleepingCount, 0);
    for (int i = 0; i < 64; ++i)
        ASSERT_GE(ps->EmitOne(false), 0);
    EXPECT_EQ(ps->GetCapacity(), 64);
    ASSERT_GE(ps->EmitOne(false), 0);
    // The 65th particle finds no free slot and the pool grows by 128, from 64 to 192. The particle
    // columns have to grow with it, since they are indexed by the same slot.
    EXPECT_EQ(ps->GetCapacity(), 192);
    EXPECT_EQ(ps->mPositions.count, 192);
    EXPECT_EQ(ps->mSleepCounters.count, 192);

    // Half of them asleep: the limit counts both lists.
    for (int i = 0; i < 30; ++i)
        ps->MoveToSleeping(ps->mLiveHead);
    // EmitOne reports a full system with a negative slot, which is the only way out of this loop.
    // Growing by 128 lands on the limit exactly: 64 + 62 x 128 = 8000.
    while (ps->EmitOne(false) >= 0)
    {
    }
    EXPECT_EQ(ps->mLiveCount + ps->mSleepingCount, 8000);
    EXPECT_EQ(ps->GetCapacity(), 8000);
    EXPECT_EQ(ps->mFreeHead, ps->GetCapacity());

    // Two levels of children, so that a delete which stopped at the direct children would leave
    // the grandchild's five particles behind.
    PS* child = ps->AddChildPS();
    PS* grandChild = child->AddChildPS();
    for (PS* p : {child, grandChild})
        for (int i = 0; i < 5; ++i)
            p->EmitOne(false);
    ps->DeleteAllParticles();
    for (PS* p : {ps, child, grandChild})
    {
        EXPECT_EQ(p->mLiveCount + p->mSleepingCount, 0);
        EXPECT_EQ(p->mLiveHead, -1);
        EXPECT_EQ(p->mFreeHead, 0);
    }

    // A system can be reset and grown without a scene or list. The step of 5 is neither taken as
    // it is, which would give 69 slots, nor replaced by the usual 128, which would give 192: it is
    // raised to 16.
    PS small;
    small.mGrowStep = 5;
    small.Reset();
    small.GrowParticleArray();
    EXPECT_EQ(small.GetCapacity(), 64 + 16);
}

// Checks how many particles a time step yields for three kinds of interval, then what a burst
// returns, how many random draws it costs and when it passes itself on to a child.
TEST_F(PSTest, EmissionByTimeEveryFrameAndBursts)
{
    struct Case
    {
        const char* name;
        float interval;
        bool everyFrame;
        // Zero stands for less than one particle per update; such a case is judged over two
        // updates together instead.
        int32_t perUpdate;
    };
    // A step of 0.02 s holds 0.02 / 0.001 = 20 intervals of 1 ms. With emission on every frame the
    // interval of 0.5 s has no say and one update makes one particle.
    const Case cases[] = {{"interval 0 counts as 1 ms", 0.0f, false, 20},
                          {"every frame", 0.5f, true, 1},
                          {"interval of two steps", 0.04f, false, 0}};
    for (const Case& c : cases)
    {
        PS* ps = NewPS();
        ps->mEmittingIntervalMin = ps->mEmittingIntervalMax = c.interval;
        ps->mEmittingOnEveryFrame = c.everyFrame;
        ps->SwitchOnEmitting();
        // Taken after switching on, because that already emits a first particle. The difference
        // then counts what the updates make.
        const int32_t before = ps->mLiveCount;
        ps->Update(true);
        if (c.perUpdate > 0)
            EXPECT_EQ(ps->mLiveCount - before, c.perUpdate) << c.name;
        else
        {
            // An interval of 0.04 s is two steps long, so one particle is due in two updates. The
            // sum is checked, which leaves open in which of the two it appears.
            ps->Update(true);
            EXPECT_EQ(ps->mLiveCount - before, 1) << c.name;
        }
    }

    // Cancel 1 never emits; cancel 0 draws nothing for the cancel: one colour draw per particle.
    PS* burst = NewPS();
    // Equal ends for size and count keep the draw count at one: neither may take a random number
    // when there is nothing to choose.
    burst->mSizeOnStartMin = burst->mSizeOnStartMax = 4.0f;
    burst->mEmitBoomCountMin = burst->mEmitBoomCountMax = 1;
    burst->mEmitBoomCancel = 1.0f;
    EXPECT_EQ(burst->EmitBoom(false), 0);
    EXPECT_EQ(burst->mLiveCount, 0);
    burst->mEmitBoomCancel = 0.0f;
    // The generator is copied by value before the burst and advanced once. Comparing states
    // afterwards catches an extra or a missing draw, either of which would shift every later value
    // of a replay.
    RandomGenerator expected = burst->mRandomGenerator;
    expected.GetRandom();
    EXPECT_EQ(burst->EmitBoom(false), 1);
    EXPECT_EQ(burst->mRandomGenerator.GetState(), expected.GetState());

    // A burst that makes nothing tells no child.
    PS* child = burst->AddChildPS();
    child->mBoomWhenParentPSBooms = true;
    child->mEmitBoomCountMin = child->mEmitBoomCountMax = 3;
    child->mSwitchEmittingONWhenParentBooms = true;
    EXPECT_EQ(burst->EmitBoom(false), 1);
    // Three from its burst and one from the emission that switching on starts.
    EXPECT_EQ(child->mLiveCount, 4);
    EXPECT_TRUE(child->mParticleEmitting);
    // The child is emptied and switched off first, so the zero count and the flag below can only
    // tell about the hidden burst.
    child->DeleteAllParticles();
    child->SwitchOffEmitting();
    burst->mHidden = true;  // a hidden PS makes nothing
    EXPECT_EQ(burst->EmitBoom(false), 0);
    EXPECT_EQ(child->mLiveCount, 0);
    EXPECT_FALSE(child->mParticleEmitting);
}

// A blueprint's PS record with scaling values no editor makes: the factors
// are clamped as the record is read, and a burst makes between none and the
// particle limit, never an undefined conversion.
TEST_F(PSTest, HostileScalingFromARecordIsClampedAndBurstsStayWithinTheLimit)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        float ratio;
        float weight;
        int32_t most;  // particles a burst of 10 may make
    } cases[] = {
        {2.0f, 3.5e22f, PS::MaxParticles}, {3.5e22f, 2.0f, PS::MaxParticles}, {inf, 1.0f, 10},
        {2.0f, -inf, 10},                  {2.0f, std::nanf(""), 10},       {-4.0f, 1.0f, 10},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.ratio) + " " + std::to_string(c.weight));
        PS source;
        source.mEmitBoomCountMin = source.mEmitBoomCountMax = 10;
        source.mSizeOnStartMin = source.mSizeOnStartMax = 4.0f;
        // The fields are set directly, past any setter, so the record really holds these values. A
        // factor such as 3.5e22 is finite yet far too large for an int, and converting such a
        // float is undefined in C++.
        source.mScalingRatio = c.ratio;
        source.mScalingRatioBoomCount = c.weight;
        File record;
        source.Save(record);
        // Saving leaves the position at the end of the record, so it is rewound before the same
        // bytes are read back.
        record.Seek(0);
        PS* ps = NewPS();
        ps->Load(record, true, false);
        for (int i = 0; i < ScaleCount; ++i)
        {
            EXPECT_TRUE(std::isfinite(ps->mScaling[i])) << i;
            EXPECT_GE(ps->mScaling[i], 0.0f) << i;
            EXPECT_LE(ps->mScaling[i], 1.0e6f) << i;
        }
        const int32_t made = ps->EmitBoom(false);
        // The exact count is left open and only its range is tested: at most the 10 asked for when
        // a factor is infinite, not a number or negative, and at most the particle limit when it
        // is finite but huge.
        EXPECT_GE(made, 0);
        EXPECT_LE(made, c.most);
        ps->DeleteAllParticles();
    }
}

// Burst and emission counts no editor makes, from a record: each is held to
// what one system can hold as the record is read.
TEST_F(PSTest, HostileCountsFromARecordAreHeldToTheLimit)
{
    // The smallest int is written as a subtraction because 2147483648 alone does not fit an int.
    // The last pair lies within the limits and shows that ordinary counts come through.
    const int32_t cases[][2] = {{2147483647, 2147483647}, {-2147483647 - 1, -5}, {0, 9000}, {10, 20}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c[0]) + " " + std::to_string(c[1]));
        PS source;
        source.mEmitBoomCountMin = c[0];
        source.mEmitBoomCountMax = c[1];
        source.mEmittingCount = c[1];
        File record;
        source.Save(record);
        record.Seek(0);
        PS* ps = NewPS();
        ps->Load(record, true, false);
        for (int32_t count : {ps->mEmitBoomCountMin, ps->mEmitBoomCountMax, ps->mEmittingCount})
        {
            EXPECT_GE(count, 0);
            EXPECT_LE(count, PS::MaxParticles);
        }
        // The maximum is checked to the exact value: 9000 becomes 8000, -5 becomes 0 and 20 stays
        // 20.
        EXPECT_EQ(ps->mEmitBoomCountMax, std::clamp(c[1], 0, PS::MaxParticles));
    }
}

// Bursts of the largest count a script may set, through a tree where every
// new particle of the parent bursts the child (with the parent's velocity)
// and every burst of the child bursts the grandchild: the cascade stops when
// each system is full, whichever burst it takes.
TEST_F(PSTest, ABoomCascadeStopsWhenItsSystemsAreFull)
{
    PS* parent = NewPS();
    PS* child = parent->AddChildPS();
    PS* grandChild = child->AddChildPS();
    child->mBoomWhenParentParticleCreated = true;
    child->mBoomWhenParentParticleCreatedIncludeVelocity = true;
    grandChild->mBoomWhenParentPSBooms = true;
    for (PS* ps : {parent, child, grandChild})
    {
        // With these counts the test can only end if a burst stops as soon as its system is full.
        // Otherwise each of the 8000 parent particles would send the child through more than two
        // thousand million attempts, and each child burst the grandchild likewise.
        ps->mEmitBoomCountMin = ps->mEmitBoomCountMax = 2147483647;
        ps->mLifeTimeMin = ps->mLifeTimeMax = 10.0f;
    }
    EXPECT_EQ(parent->EmitBoom(false), PS::MaxParticles);
    // The child is filled by the parent's first particles and the grandchild by the child's
    // bursts; both end exactly at the limit, neither short of it nor beyond.
    for (PS* ps : {parent, child, grandChild})
        EXPECT_EQ(ps->mLiveCount + ps->mSleepingCount, PS::MaxParticles);
    // Full already: the variant bursts stop at once too.
    EXPECT_EQ(child->EmitBoomWithVelocity(VectorF(1.0f, 0.0f)), 0);
    EXPECT_EQ(child->EmitBoomWithSizeMul(2.0f), 0);
    parent->DeleteAllParticles();
}

// Rest alone does not put a particle to sleep: it first has to bounce off terrain and then lie
// still for 20 updates. The same slot is followed through both halves of the test.
TEST_F(PSTest, ParticlesSleepOnlyAfterATerrainBounce)
{
    PS* ps = NewPS();
    ps->SetStartSpeed(0.0f);
    const int32_t s = ps->EmitOne(false);
    ps->mPositions.data[s] = {300.0f, 300.0f};
    for (int i = 0; i < 100; ++i)
        ps->Update(false);
    EXPECT_EQ(ps->mLiveCount, 1);

    ps->mVelocities.data[s] = {0.5f, 0.0f};
    // The bounce is called directly with an upward normal, so no terrain is needed. The velocity
    // is set to zero again afterwards, because the test needs the particle at rest whatever the
    // bounce made of its speed.
    ps->BounceParticle(s, 0.0f, {0.0f, 1.0f}, {300.0f, 300.0f});
    ps->mVelocities.data[s] = {0.0f, 0.0f};
    // Nineteen still updates must leave it live and the twentieth moves it to the sleeping list,
    // which pins the threshold to one exact update.
    for (int i = 0; i < 19; ++i)
        ps->Update(false);
    EXPECT_EQ(ps->mLiveCount, 1);
    ps->Update(false);
    EXPECT_EQ(ps->mLiveCount, 0);
    EXPECT_EQ(ps->mSleepingCount, 1);
}

// Two ends of a particle's path in the grid: it is thrown back by an edge, or it leaves the grid.
// What leaving does depends on whether the system collides and whether the particle has a trail.
TEST_F(PSTest, ParticlesBounceOffTerrainAndLeavingTheGridKillsThem)
{
    Terrain ground({{100, 100}, {200, 100}, {200, 110}, {100, 110}});
    ASSERT_GE(mGrid->AddTerrainObject(&ground.object), 0);
    PS* ps = NewPS();
    ps->SetStartSpeed(50.0f);
    // Minus half pi points straight down. The start at y = 111 is 1 unit above the ground's top
    // edge and the speed covers 1 unit per update, so the edge is met at once and the other
    // updates carry the particle back up.
    ps->SetStartDirection(-1.5707963f);
    ps->mPosition = {150.0f, 111.0f};
    const int32_t s = ps->EmitOne(false);
    for (int i = 0; i < 10; ++i)
        ps->Update(false);
    EXPECT_GT(ps->mPositions.data[s].mY, 110.0f);
    EXPECT_GT(ps->mVelocities.data[s].mY, 0.0f);

    struct Case
    {
        const char* name;
        bool trail;
        bool bounce;
    };
    for (const Case& c : {Case{"no trail", false, true}, Case{"trail, bounce on", true, true},
                          Case{"trail, bounces off", true, false}})
    {
        PS* leaving = NewPS();
        leaving->mBounceOffTerrain = leaving->mBounceOffMOs = c.bounce;
        // Five steps of trail, 0.1 s, so a trail that is left to die needs several updates and the
        // 10 further down are enough to see it end.
        leaving->mTrailLength = 5 * Dt;
        leaving->SetAllowTrail(c.trail);
        leaving->SetStartSpeed(100.0f);
        // At 100 units per second the particle moves 2 units per update, so the first one takes it
        // from 1023.5 to 1025.5, past the grid's end at 1024.
        leaving->mPosition = {1023.5f, 500.0f};
        const int32_t p = leaving->EmitOne(false);
        for (int i = 0; i < 3; ++i)
            leaving->Update(false);
        if (!c.trail)
        {
            // The grid ends at 1024 only for the grid query; a PS without collisions never leaves.
            EXPECT_EQ(leaving->mLiveCount, c.bounce ? 0 : 1) << c.name;
            continue;
        }
        if (c.bounce)
        {
            // A colliding particle with a trail is not removed at the border: it stays live and
            // motionless while its countdown runs, so the trail can run out, and is gone only
            // after that.
            ASSERT_EQ(leaving->mLiveCount, 1) << c.name;
            EXPECT_GT(leaving->mTrails.data[p].mDyingCountdown, 0) << c.name;
            const VectorF kept = leaving->mPositions.data[p];
            leaving->Update(false);
            EXPECT_EQ(leaving->mPositions.data[p], kept) << c.name;
            for (int i = 0; i < 10; ++i)
                leaving->Update(false);
            EXPECT_EQ(leaving->mLiveCount, 0) << c.name;
        }
        else
        {
            // The countdown is set by hand to show that it stops a particle in the colliding move
            // alone; in the plain move the particle travels on with the countdown running.
            leaving->mTrails.data[p].mDyingCountdown = 3;
            const VectorF before = leaving->mPositions.data[p];
            leaving->Update(false);
            EXPECT_GT(leaving->mPositions.data[p].mX, before.mX) << c.name;
        }
    }
}

// One light particle flies at a box, and each effect of the hit is read from a different place:
// the ID from the system's report, the push from the MO, the rebound from the particle and the
// dent from the info lines.
TEST_F(PSTest, ParticlesHitAnMOAndPushIt)
{
    auto mo = Box(7, {400.0f, 400.0f});
    Material material;
    material.mDentShardsCount = {0, 0};
    mo->mPhysicsMaterial = &material;
    // The info lines are written in edit mode, so without this the dent could not be counted.
    EditModeOf(Core()).mEditMode = true;
    const int32_t k = mGrid->AddMOObject(mo.get());
    ASSERT_GE(k, 0);
    PS* ps = NewPS();
    ps->mReportCollidedMOs = true;
    ps->mAllowEffectDent = true;
    ps->SetStartSpeed(40.0f);
    // From 20 units left of the box's centre, at 40 units per second or 0.8 per update, the
    // particle needs about 25 updates to get there; 60 leave room for the rebound.
    ps->mPosition = {380.0f, 400.0f};
    ps->mParticleWeight = 0.001f;  // far lighter than the box
    ps->EmitOne(false);
    ps->mReportCollidedMOs = true;
    const VectorF before = mo->mNewVelocity;
    for (int i = 0; i < 60; ++i)
        ps->Update(false);
    ASSERT_EQ(ps->mCollidedMOs.count, 1);
    EXPECT_EQ(ps->mCollidedMOs.data[0], 7);
    EXPECT_GT(mo->mNewVelocity.mX, before.mX);
    EXPECT_LT(ps->mVelocities.data[ps->mLiveHead].mX, 0.0f);
    EXPECT_EQ(Lines("DENT on MO: "), 1);
    EditModeOf(Core()).mEditMode = false;
    // The grid lives on after the test, so the box is taken out of it before mo releases the MO.
    mGrid->DelMOObject(k);
}

// The colliding particles' queries are asked only for moves that the grid,
// in one pass over the system, finds near a line. Every path, hit and bounce
// must be what a query for every move gives.
TEST_F(PSTest, SkippedQueriesChangeNoParticle)
{
    // Each run on a fresh grid, rings and box: the particles dent and push them.
    auto world = [this](std::vector<std::unique_ptr<Terrain>>& rings, std::unique_ptr<MO>& box, Material& material) {
        mGrid = &SharedWorldGrid();
        for (int r = 0; r < 6; ++r)
        {
            std::vector<VectorF> points;
            for (int i = 0; i < 40; ++i)
            {
                const float angle = float(i) * 6.2831853f / 40.0f;
                const float radius = 3.0f + std::sin(3.0f * angle);
                // Six rings in two rows of three, with radii from 2 to 4 units. Ring 4, for
                // example, has r % 3 = 1 and r / 3 = 1 and is centred at (215, 210). The waves
                // give the particles edges of many directions to strike.
                points.emplace_back(206.0f + 9.0f * float(r % 3) + radius * std::cos(angle),
                                    200.0f + 10.0f * float(r / 3) + radius * std::sin(angle));
            }
            // Held by pointer, the terrain objects keep their addresses while the vector grows,
            // and the grid is given the address of each.
            rings.push_back(std::make_unique<Terrain>(points));
            ASSERT_GE(mGrid->AddTerrainObject(&rings.back()->object), 0);
        }
        box = Box(9, {236.0f, 204.0f});
        material.mDentShardsCount = {0, 0};
        box->mPhysicsMaterial = &material;
        ASSERT_GE(mGrid->AddMOObject(box.get()), 0);
    };

    // The replacement query below must turn into a plain function pointer, so its lambda cannot
    // capture anything. The counter and the scene's own query are static to be reachable from it.
    static int sFound = 0;
    static bool (*sQuery)(WorldGrid*, const VectorF&, const VectorF&, bool, bool, MO*, Assembly*, PSLineHit&);
    sQuery = ListsOf(Core()).mPSs.mLinks->mo.findLineHit;
    auto run = [&](bool askEveryMove) {
        std::vector<std::unique_ptr<Terrain>> rings;
        std::unique_ptr<MO> box;
        Material material;
        world(rings, box, material);
        // The systems ask through a table of the test's own: the scene's, with
        // the query counted and, when asked, every move queried.
        PSLinks links = *ListsOf(Core()).mPSs.mLinks;
        // Passes everything on to the scene's query and returns its answer unchanged, so the
        // counting cannot influence the particles.
        links.mo.findLineHit = [](WorldGrid* grid, const VectorF& a, const VectorF& b, bool terrain, bool mos, MO* ignoreMO,
                                    Assembly* ignoreAssembly, PSLineHit& hit) {
            const bool found = sQuery(grid, a, b, terrain, mos, ignoreMO, ignoreAssembly, hit);
            sFound += found;
            return found;
        };
        // Marking every move as near a line makes the system query all of them. This is the
        // reference run that the skipping run has to match.
        if (askEveryMove)
            links.mo.markMovesNearLines = [](const WorldGrid*, const VectorF*, const int32_t*, const VectorF*,
                                             int32_t n, bool, bool, uint8_t* near) { std::fill(near, near + n, 1); };
        sFound = 0;
        PSList list;
        // The list gets the address of the local copy. The copy is declared before the list and
        // therefore outlives it.
        list.mLinks = &links;
        for (int i = 0; i < 3; ++i)
        {
            PS* ps = list.AddPS();
            ps->mScene = mScene.get();
            ps->mOffScene = true;
            ps->mWorldGrid = mGrid;
            ps->SetTimeStep(Dt);
            // An interval of 1 ms with 4 particles each gives 20 x 4 = 80 per update. Before the
            // first ones reach their 2 s of life, 100 updates later, each system has been asked
            // for about 8000, so the comparison also covers crowded systems.
            ps->mEmittingIntervalMin = ps->mEmittingIntervalMax = 0.001f;
            ps->mEmittingCount = 4;
            ps->mScattering = 6.2831853f;
            ps->SetStartSpeed(4.0f);
            ps->SetLifeTime(2.0f, 3.0f);
            ps->SetDoVectorGravity(true);
            ps->mGravityVector = {0.0f, -10.0f};
            ps->SetDoAirFriction(true, 0.01f, 0.05f);
            ps->mParticleStartPosition = 1;
            // The three start lines join up from x = 200 to 236 at y = 218, above the rings and
            // the box, and gravity pulls the particles down onto them.
            ps->mPosition = {200.0f + 12.0f * float(i), 218.0f};
            ps->mLine = {12.0f, 0.0f};
            // The first one may dent what it strikes; the last one strikes the box.
            ps->mAllowEffectDent = i == 0;
            ps->SwitchOnEmitting();
        }
        for (int step = 0; step < 300; ++step)
        {
            // One step takes both passes in this order. The results depend on it, so the runs
            // being compared have to use the same sequence.
            list.UpdateAll(false, false);
            list.UpdateAll(false, true);
        }
        std::vector<uint8_t> bytes;
        auto add = [&bytes](const void* data, size_t n) {
            // Collecting raw bytes makes the comparison exact to the last bit. No tolerance hides
            // a small drift, and the slot links are included, so even a different list order
            // counts as a difference.
            bytes.insert(bytes.end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + n);
        };
        for (int32_t i = 0; i < list.mActivePSs.count; ++i)
        {
            const PS* ps = list.mActivePSs.data[i];
            add(ps->mSlots.data, size_t(ps->mSlots.count) * sizeof(SlotLink));
            add(ps->mPositions.data, size_t(ps->mPositions.count) * sizeof(VectorF));
            add(ps->mVelocities.data, size_t(ps->mVelocities.count) * sizeof(VectorF));
            // The generator state tells whether both runs drew equally often, even where the
            // particles happen to agree.
            const int32_t state = ps->mRandomGenerator.GetState();
            add(&state, sizeof(state));
            const int32_t counts[2] = {ps->mLiveCount, ps->mSleepingCount};
            add(counts, sizeof(counts));
        }
        add(&sFound, sizeof(sFound));
        // This run's rings and box are destroyed on return, so the fixture moves to a fresh grid
        // before that happens.
        mGrid = &SharedWorldGrid();
        return bytes;
    };
    const std::vector<uint8_t> skipping = run(false);
    // Copied at once, because the second run sets the counter back to zero.
    const int found = sFound;
    const std::vector<uint8_t> asking = run(true);
    // Without a good number of hits the two runs could agree simply because nothing was ever
    // struck.
    EXPECT_GT(found, 200);
    EXPECT_EQ(sFound, found);
    EXPECT_EQ(skipping, asking);
}

// A heavy fast particle shot at a box: the box's material decides at the
// first contact between a dent and an entry wound.
TEST_F(PSTest, TheMaterialsThresholdsDecideDentOrWound)
{
    auto mo = Box(9, {400.0f, 400.0f});
    Material material;
    material.mDentShardsCount = material.mEntryHoleShardsCount = {0, 0};
    mo->mPhysicsMaterial = &material;
    EditModeOf(Core()).mEditMode = true;
    const int32_t k = mGrid->AddMOObject(mo.get());
    ASSERT_GE(k, 0);
    struct Case
    {
        const char* mName;
        bool mAllowed;
        float mEntry;
        int mDents, mEntries;
    };
    // Energy: weight 1 x speed 40 x sharpness 1 = 40.
    const Case cases[] = {
        {"below the entry threshold", true, 100.0f, 1, 0},
        {"above it", true, 10.0f, 0, 1},
        {"material refuses particles", false, 0.0f, 1, 0},
    };
    for (const Case& c : cases)
    {
        material.mAllowPenetratingParticles = c.mAllowed;
        material.mEntryHoleParticlePowerMin = c.mEntry;
        // Well above the energy of 40, so a particle that gets in cannot also make an exit wound
        // in this test.
        material.mExitHoleParticlePowerMin = 200.0f;
        Get<MaterialEffects>().mEffTriggeredInfo.Clear();
        PS* ps = NewPS();
        ps->SetPenetratingParticles(true);
        ps->mAllowEffectDent = ps->mAllowEffectHoles = true;
        ps->mParticleWeight = 1.0f;
        ps->SetStartSpeed(40.0f);
        ps->mPosition = {370.0f, 400.0f};
        ASSERT_GE(ps->EmitOne(false), 0) << c.mName;
        // Stopping at the first info line keeps the count to a single contact. The way is 30 units
        // at 0.8 per update, so about 38 updates; 120 is only a bound in case nothing is hit.
        for (int i = 0; i < 120 && Get<MaterialEffects>().mEffTriggeredInfo.count == 0; ++i)
            ps->Update(false);
        EXPECT_EQ(Lines("DENT on MO: "), c.mDents) << c.mName;
        EXPECT_EQ(Lines("ENTRY WOUND on MO: "), c.mEntries) << c.mName;
    }

    // The MO's own copy of a material wins over the shared one.
    Material own;
    own.mEntryHoleParticlePowerMin = 7.0f;
    own.mAllowMakingHoles = false;
    // Set while the shared material is still in place, so the 7 and the refused holes can only
    // come from the private one.
    mo->mPrivateMaterial = &own;
    PSPenetrationInfo info;
    SceneCalls().GetMOPenetrationInfoForPS(mo.get(), info);
    EXPECT_EQ(info.mEntryThreshold, 7.0f);
    EXPECT_FALSE(info.mWoundsAllowed);
    mo->mPrivateMaterial = nullptr;
    // With neither material left, the answer has to be a plain refusal, although the info still
    // holds values from the call before.
    mo->mPhysicsMaterial = nullptr;
    SceneCalls().GetMOPenetrationInfoForPS(mo.get(), info);
    EXPECT_FALSE(info.mAllowed);
    EditModeOf(Core()).mEditMode = false;
    mGrid->DelMOObject(k);
}

// A particle that goes through an MO of the scene: it enters, stays inside
// while it crosses, and leaves through the far side with an exit wound.
TEST_F(PSTest, APenetratingParticleCrossesTheMOAndLeavesThroughTheFarSide)
{
    Material material;
    material.mAllowPenetratingParticles = true;
    // Weight 1 at speed 2 gives an energy of 2 by the same reckoning as in the test before, above
    // the thresholds of 1 on both sides.
    material.mEntryHoleParticlePowerMin = 1.0f;
    material.mExitHoleParticlePowerMin = 1.0f;
    material.mDentShardsCount = material.mEntryHoleShardsCount = material.mExitHoleShardsCount = {0, 0};
    EditModeOf(Core()).mEditMode = true;
    struct Case
    {
        const char* mName;
        float mAngle;
        VectorF mDirection;
    };
    const Case cases[] = {
        {"from the left", 0.0f, {1.0f, 0.0f}},
        {"from the right", 0.0f, {-1.0f, 0.0f}},
        {"from below", 0.0f, {0.0f, 1.0f}},
        {"from above", 0.0f, {0.0f, -1.0f}},
        {"turned MO, aslant", 0.6f, {0.8f, 0.6f}},
    };
    const VectorF centre(400.0f, 400.0f);
    for (const Case& c : cases)
    {
        // A new MO for each case, so no wound of an earlier crossing is met again. It is built
        // here and not with Box because the last case needs it turned.
        auto mo = std::make_unique<MO>();
        mo->mID = 9;
        mo->mScene = mScene.get();
        mo->mLinks = ListsOf(Core()).mMOs.mLinks;
        std::u16string name = Name("block.png");
        bool offset = false;
        ASSERT_TRUE(mo->CreateFromTexture(std::string(name.begin(), name.end()), centre, &offset, c.mAngle, {24, 24},
                                          1.0f, false, {}, 1.0f, 0.3f));
        mo->mPhysicsMaterial = &material;
        const int32_t k = mGrid->AddMOObject(mo.get());
        ASSERT_GE(k, 0);
        // Here the box is entered under its ID in the scene's table as well as in the grid. Both
        // entries are removed at the end of the pass, before the MO is destroyed.
        ASSERT_TRUE(ListsOf(Core()).mMOs.SetMOByID(9, mo.get()));
        Get<MaterialEffects>().mEffTriggeredInfo.Clear();
        PS* ps = NewPS();
        ps->SetPenetratingParticles(true);
        ps->mAllowEntryWoundOnly = false;
        ps->mAllowEffectHoles = true;
        ps->mParticleWeight = 1.0f;
        ps->SetStartSpeed(2.0f);
        ps->SetStartDirection(std::atan2(c.mDirection.mY, c.mDirection.mX));
        // The directions have length 1, so the start always lies 0.3 before the centre: for the
        // case from the left, (399.7, 400). Being outside the box of about 0.19, the particle has
        // to enter through the near side.
        ps->mPosition = centre - c.mDirection * 0.3f;
        const int32_t s = ps->EmitOne(false);
        ASSERT_GE(s, 0);
        int insideSteps = 0;
        for (int i = 0; i < 200 && Lines("EXIT WOUND on MO: ") == 0; ++i)
        {
            ps->Update(false);
            // The flag and the geometry must agree: as long as a particle is marked as inside, its
            // position may not lie beyond the outline.
            if (ps->mPenetrations.data[s].mInside)
            {
                ++insideSteps;
                EXPECT_TRUE(mo->IsPointInside(ps->mPositions.data[s])) << c.mName << ", step " << i;
            }
        }
        // About 0.19 across at 0.04 a step.
        EXPECT_GE(insideSteps, 3) << c.mName;
        EXPECT_EQ(Lines("ENTRY WOUND on MO: "), 1) << c.mName;
        EXPECT_EQ(Lines("EXIT WOUND on MO: "), 1) << c.mName;
        EXPECT_EQ(Lines("DENT on MO: "), 0) << c.mName;
        // The exit leaves it on the outline; it then moves on outside, never entering again.
        for (int i = 0; i < 5; ++i)
            ps->Update(false);
        EXPECT_FALSE(mo->IsPointInside(ps->mPositions.data[s])) << c.mName;
        EXPECT_EQ(Lines("ENTRY WOUND on MO: ") + Lines("DENT on MO: "), 1) << c.mName;
        // Being outside is not enough, since a rebound would be outside too. A positive distance
        // along the direction of flight proves that it left through the far side.
        EXPECT_GT((ps->mPositions.data[s] - centre).GetDotProduct(c.mDirection), 0.05f) << c.mName;
        ListsOf(Core()).mMOs.SetMOByID(9, nullptr);
        mGrid->DelMOObject(k);
    }
    EditModeOf(Core()).mEditMode = false;
}

// A burning system takes its emission point from the heat of its MO's triangles, so the triangle
// table is filled by hand: first nothing burns, then exactly one triangle.
TEST_F(PSTest, BurnEffectsEmitAtTheBurningTrianglesOfTheirMO)
{
    auto mo = Box(5, {450.0f, 450.0f});
    Polygon& shape = mo->mShape;
    ASSERT_GT(shape.mTriangles.count, 1);
    // The heat column needs one entry per triangle and is cleared explicitly, so that no triangle
    // counts as burning by chance.
    shape.mTriangleHeat.SetSize(shape.mTriangles.count, shape.mTriangles.count);
    std::memset(static_cast<void*>(shape.mTriangleHeat.data), 0, size_t(shape.mTriangles.count) * sizeof(TriangleHeat));
    PS* burn = NewPS();
    burn->mMOLinked = mo.get();
    burn->mBurnEffect = true;
    burn->SetStartSpeed(0.0f);
    burn->mEmittingOnEveryFrame = true;
    burn->SwitchOnEmitting();
    // Nothing burns: emitting switches itself off.
    EXPECT_FALSE(burn->mParticleEmitting);
    EXPECT_EQ(burn->mLiveCount, 0);

    shape.mTriangleHeat.data[0].mBurning = 1;
    burn->SwitchOnEmitting();
    ASSERT_TRUE(burn->mParticleEmitting);
    // Switching on emits straight away, so no update is needed. As only triangle 0 burns, the
    // choice is forced and the position can be compared exactly; the start speed of 0 adds
    // nothing.
    ASSERT_EQ(burn->mLiveCount, 1);
    const PolygonTriangle& t = shape.mTriangles.data[0];
    EXPECT_EQ(burn->mMOLinkLocalPoint, shape.mPoints.data[t.mA]);
    EXPECT_EQ(burn->mPositions.data[burn->mLiveHead], mo->GetWorldPointFromLocalPoint(shape.mPoints.data[t.mA]));
    EXPECT_EQ(burn->mScalingRatio, 1.0f);
}

// Runs each placement kind against what its geometry allows, then two cases that override the
// kind: a system locked to the camera, and a laser.
TEST_F(PSTest, StartPositionsFollowTheirKind)
{
    auto mo = Box(3, {500.0f, 500.0f});
    struct Case
    {
        int32_t kind;
        bool withMO;
    };
    const VectorF m(50.0f, 60.0f);
    const VectorF line(10.0f, 0.0f);
    for (int32_t kind = 0; kind <= 9; ++kind)
        for (bool withMO : {false, true})
        {
            // Kinds below 7 take their place from the system's own position and line, so they are
            // tried without an MO only.
            if (withMO && kind < 7)
                continue;
            PS* ps = NewPS();
            ps->mParticleStartPosition = kind;
            ps->mLine = line;
            ps->mPosition = m;
            if (withMO)
            {
                ps->mMOLinked = mo.get();
                ps->mDoMoveByLinkedMO = false;
            }
            // Several kinds pick at random, so each is sampled 20 times against a range or shape
            // instead of one expected point.
            for (int i = 0; i < 20; ++i)
            {
                const int32_t s = ps->EmitOne(false);
                const VectorF p = ps->mPositions.data[s];
                const VectorF d = p - m;
                const std::string what = "kind " + std::to_string(kind) + (withMO ? " on an MO" : "");
                // Kinds 7 to 9 need an MO. Without one they must fall back to the system's
                // position, so they are judged like kind 0.
                switch (withMO ? kind : (kind >= 7 ? 0 : kind))
                {
                case 0:
                    EXPECT_EQ(p, m) << what;
                    break;
                case 1:
                    EXPECT_FLOAT_EQ(d.mY, 0.0f) << what;
                    EXPECT_TRUE(d.mX >= 0.0f && d.mX <= 10.0f) << what;
                    break;
                case 2:
                    EXPECT_TRUE(p == m || p == m + line) << what;
                    break;
                case 3:
                    EXPECT_EQ(p, m + line) << what;
                    break;
                case 4:
                    // Unlike kind 1, which runs from 0 to 10, this one uses the line in both
                    // directions, from -10 to 10.
                    EXPECT_TRUE(std::fabs(d.mX) <= 10.0f && d.mY == 0.0f) << what;
                    break;
                case 5:
                    // Here the line's length serves as the radius of a circle; the next kind fills
                    // the disc inside it. The small tolerance covers rounding.
                    EXPECT_NEAR(d.GetLength(), 10.0f, 1e-3f) << what;
                    break;
                case 6:
                    EXPECT_LE(d.GetLength(), 10.0f + 1e-3f) << what;
                    break;
                case 7:
                    EXPECT_TRUE(mo->IsPointInside(p)) << what;
                    break;
                case 8:
                    // On an edge of the (simplified, so slightly skewed) outline,
                    // the closing edge included.
                    EXPECT_LT(DistanceToOutline(*mo, p), 1e-4f) << what;
                    break;
                case 9:
                    EXPECT_EQ(p, mo->mPosition) << what;
                    break;
                }
            }
        }

    // Locked to the camera in use: the edit camera in edit mode, else the game
    // camera, five units "up" for the gravity there.
    struct CameraCase
    {
        bool mEdit;
        VectorF mGravity;
        VectorF mExpected;
    };
    Get<SceneCameras>().mEditCamera.mPosition = {10.0f, 20.0f};
    Get<SceneCameras>().mGameCamera.mPosition = {-30.0f, 40.0f};
    // Up is the direction against gravity. With gravity (0, -20) the game camera's (-30, 40)
    // becomes (-30, 45), and with gravity (20, 0) it becomes (-35, 40). The system's own position
    // plays no part.
    const CameraCase cameras[] = {
        {true, {0.0f, -20.0f}, {10.0f, 25.0f}},
        {false, {0.0f, -20.0f}, {-30.0f, 45.0f}},
        {false, {20.0f, 0.0f}, {-35.0f, 40.0f}},
    };
    for (const CameraCase& c : cameras)
    {
        EditModeOf(Core()).mEditMode = c.mEdit;
        Get<SceneFields>().mGravity = c.mGravity;
        PS* locked = NewPS();
        locked->mLockPSPositionToCamera = true;
        locked->mPosition = m;
        const int32_t slot = locked->EmitOne(true);
        ASSERT_GE(slot, 0);
        EXPECT_NEAR(locked->mPositions.data[slot].mX, c.mExpected.mX, 1e-4f) << c.mEdit;
        EXPECT_NEAR(locked->mPositions.data[slot].mY, c.mExpected.mY, 1e-4f) << c.mEdit;
    }
    EditModeOf(Core()).mEditMode = false;
    Get<SceneFields>().mGravity = {0.0f, -20.0f};

    PS* laser = NewPS();
    laser->SetIsLaser(true);
    // Kind 5 would put the start on a circle, but a laser ignores it: the particle starts at the
    // position and its end is exactly one line further.
    laser->mParticleStartPosition = 5;
    laser->mPosition = m;
    laser->mLine = line;
    const int32_t s = laser->EmitOne(false);
    EXPECT_EQ(laser->mPositions.data[s], m);
    EXPECT_EQ(laser->mLaserEnds.data[s], m + line);
}

// Particle hits on an MO read the hit edge's direction; the closing edge
// (last point back to the first) is an edge like the others.
TEST_F(PSTest, EveryOutlineEdgeOfAnMOHasItsDirection)
{
    auto mo = Box(4, {520.0f, 500.0f});
    const int32_t n = mo->mOutline.count;
    ASSERT_GE(n, 3);
    for (int32_t edge = 0; edge < n; ++edge)
    {
        const VectorF d = SceneCalls().GetMOEdgeDirectionForPS(mo.get(), edge);
        // The modulo closes the outline: with 4 points, edge 3 runs from point 3 back to point 0.
        EXPECT_EQ(d, mo->mOutline.data[(edge + 1) % n] - mo->mOutline.data[edge]) << edge;
        EXPECT_GT(d.GetLength(), 0.0f) << edge;
    }
    // An index outside the edges gives a zero vector, and none of the valid edges may have that
    // length, so a caller can tell the two apart.
    EXPECT_EQ(SceneCalls().GetMOEdgeDirectionForPS(mo.get(), n), VectorF()) << "past the last edge";
    EXPECT_EQ(SceneCalls().GetMOEdgeDirectionForPS(mo.get(), -1), VectorF());
}

TEST_F(PSTest, FramesTrailsAndStages)
{
    PS* ps = NewPS();
    std::u16string name = Name("frames.png");
    ASSERT_TRUE(ps->SetTexture(std::string(name.begin(), name.end())));
    // Cells are counted along the row first. With two columns, frame 1 is column 1 of row 0 and
    // frame 2 is column 0 of row 1.
    ps->SetMultiTexture(2, 2);
    const int32_t first = ps->EmitOne(false);
    const int32_t second = ps->EmitOne(false);
    // Sequential frames start at 1: the second cell of the first row, then the first of the second.
    const RectF one = ps->mParticleTexture->GetFrameUV(1, 0, 2, 2);
    const RectF two = ps->mParticleTexture->GetFrameUV(0, 1, 2, 2);
    EXPECT_EQ(ps->mFrameRects.data[first].mTopLeft, one.mP1);
    EXPECT_EQ(ps->mFrameRects.data[first].mBottomRight, one.mP2);
    EXPECT_EQ(ps->mFrameRects.data[second].mTopLeft, two.mP1);

    PS* trails = NewPS();
    trails->mTrailPercentage = 0.3f;
    trails->SetAllowTrail(true);
    int32_t with = 0;
    for (int i = 0; i < 2000; ++i)
    {
        const int32_t s = trails->EmitOne(false);
        with += trails->mTrails.data[s].mPointCount > 0;
    }
    // For 2000 draws at 0.3 the standard deviation of the share is about 0.01, so 0.04 is some
    // four deviations: wide enough for chance, narrow enough to notice a wrong percentage.
    EXPECT_NEAR(with / 2000.0, 0.3, 0.04);

    PS* life = NewPS();
    life->SetLifeTime(1.0f, 2.0f);
    auto has = [life](int32_t stage) {
        for (int32_t i = 0; i < life->mUpdateStages.count; ++i)
            if (life->mUpdateStages.data[i] == stage)
                return true;
        return false;
    };
    EXPECT_TRUE(has(StageLifeTime));
    // The lifetime column exists only while the stage is on. It is sized to the pool when a
    // lifetime is set, and a lifetime of zero drops both the stage and the column.
    EXPECT_EQ(life->mLifeTimes.count, life->GetCapacity());
    life->SetLifeTime(0.0f, 0.0f);
    EXPECT_FALSE(life->mDoLifeTime);
    EXPECT_FALSE(has(StageLifeTime));
    EXPECT_EQ(life->mLifeTimes.count, 0);

    // Setters keep their bounds, and what is not finite becomes 0 before the clamp.
    life->SetEmittingInterval(0.0f, NAN);
    EXPECT_EQ(life->mEmittingIntervalMin, 0.001f);
    EXPECT_EQ(life->mEmittingIntervalMax, 0.001f);
    life->SetTrailByDistance(0.0f, INFINITY);
    EXPECT_EQ(life->mTrailByDistanceMin, 0.01f);
    EXPECT_EQ(life->mTrailByDistanceMax, 0.01f);
    life->SetMultiTexture(0, -3);
    EXPECT_EQ(life->mMultiTexture[0], 1);
    EXPECT_EQ(life->mMultiTexture[1], 1);
    life->SetStartSpeed(NAN);
    EXPECT_EQ(life->mStartSpeed, 0.0f);
}

// Children that boom on the parent's trail fire at points spaced along each
// particle's path, in the plain move and in the colliding one; the mark keeps
// the last point and spacing.
TEST_F(PSTest, TrailsByDistanceBoomTheChildrenAlongThePath)
{
    for (const bool collide : {false, true})
    {
        PS* ps = NewPS();
        ps->mBounceOffTerrain = collide;
        ps->mBounceOffMOs = false;
        PS* booming = ps->AddChildPS();
        PS* quiet = ps->AddChildPS();
        booming->mBoomWhenParentMakesTrail = true;
        booming->mBoomWhenParentMakesTrailMulSize = false;
        booming->mEmitBoomCountMin = booming->mEmitBoomCountMax = 1;
        ps->SetTrailByDistance(1.0f, 1.0f);
        ps->SetAllowTrailByDistance(true);
        const VectorF start(100.0f, 100.0f);
        const int32_t s = ps->AddParticle(start, 1.0f, ColorRGBA(1, 1, 1, 255));
        ASSERT_GT(ps->mTrailMarks.count, s);
        // The mark is placed by hand at the start with a spacing of 1, so the sample points are
        // known in advance: x = 101, 102 and 103.
        ps->mTrailMarks.data[s] = {start, 1.0f};
        // 3.5 units in one step: samples 1, 2 and 3 units along.
        ps->mVelocities.data[s] = VectorF(3.5f / Dt, 0.0f);
        ps->UpdateParticles(false);
        EXPECT_EQ(booming->mLiveCount, 3) << collide;
        EXPECT_EQ(quiet->mLiveCount, 0) << collide;
        const TrailByDistanceMark& mark = ps->mTrailMarks.data[s];
        // The mark stops at the last sample and not at the particle, which is at 3.5. The
        // remaining 0.5 counts towards the next sample.
        EXPECT_NEAR((mark.mLastPoint - start).GetLength(), 3.0f, 1e-3f) << collide;
        EXPECT_EQ(mark.mDistance, 1.0f) << collide;
        EXPECT_EQ(booming->mPosition, mark.mLastPoint) << collide;

        // Less than the spacing away: nothing; a position that is not finite: nothing either.
        ps->mPositions.data[s] = mark.mLastPoint + VectorF(0.9f, 0.0f);
        ps->SampleTrailByDistance(s);
        // An infinite distance would hold endlessly many samples, so such a position has to be
        // turned away before any are counted.
        ps->mPositions.data[s] = VectorF(INFINITY, 100.0f);
        ps->SampleTrailByDistance(s);
        EXPECT_EQ(booming->mLiveCount, 3) << collide;
    }
}

// Checks numbering, deletion and the upper limit of the list on systems without a scene, since
// nothing here is emitted or moved.
TEST_F(PSTest, TheListIndexesTreesAndRefusesTheLimit)
{
    PSList list;
    PS* first = list.AddPS();
    PS* childA = first->AddChildPS();
    PS* childB = first->AddChildPS();
    PS* second = list.AddPS();
    list.RebuildIndex();
    EXPECT_EQ(first->mID, 0);
    EXPECT_EQ(childA->mID, 1);
    EXPECT_EQ(childB->mID, 2);
    EXPECT_EQ(second->mID, 3);
    // IDs count through the trees, each root before its children, so the second root gets 3. Its
    // seed follows its place among the roots instead, here 2, and does not shift when the first
    // root gains children.
    EXPECT_EQ(second->mRandomGenerator.GetSeed(), 2);
    EXPECT_EQ(list.mActivePSs.count, 2);

    first->DeleteAllChildPSs();
    // Deleting clears the table entries but moves none: the second root stays at 3 until the index
    // is rebuilt.
    EXPECT_EQ(list.mPSTable.data[1], nullptr);
    EXPECT_EQ(list.mPSTable.data[3], second);
    // The argument is the place in the list of roots, not an ID: 1 removes the second root, whose
    // ID is 3.
    EXPECT_TRUE(list.DeletePS(1));
    EXPECT_EQ(list.mPSTable.data[3], nullptr);
    EXPECT_EQ(list.mActivePSs.count, 1);
    EXPECT_FALSE(list.DeletePS(5));

    PSList full;
    full.mPSs.SetSize(0, PSList::MaxCount);
    for (int32_t i = 0; i < PSList::MaxCount; ++i)
        ASSERT_NE(full.AddPS(), nullptr);
    EXPECT_EQ(full.AddPS(), nullptr);
    EXPECT_TRUE(full.DeleteAll());
    EXPECT_EQ(full.mActivePSs.count, 0);
}

// A tree with every stage on, colliding with terrain and an MO, with child triggers.
void BuildRichTree(PS* root)
{
    // The ranges are left wide on purpose, since each random choice draws from the generator and
    // the replay tests compare its state. The bodies that the tree collides with are supplied by
    // the tests.
    root->mEmittingIntervalMin = 0.01f;
    root->mEmittingIntervalMax = 0.05f;
    root->mEmittingCount = 2;
    root->mScattering = 0.8f;
    root->mScatteringNeck = 0.5f;
    root->SetStartSpeedMul(0.5f, 1.5f);
    root->SetStartDirection(-0.7f);
    root->mParticleStartPosition = 6;
    root->mLine = {3.0f, 1.0f};
    root->mColor2 = {10, 200, 30, 90};
    root->SetDoVectorGravity(true);
    root->mGravityVector = {0.0f, -30.0f};
    root->SetDoGravityToPoint(true);
    root->mGravityToPointPower = 3.0f;
    root->SetDoAirFriction(true, 0.1f, 0.3f);
    root->SetSizingBy(true, -1.0f, 1.0f);
    root->mFadeAlphaFadeInMin = 0.1f;
    root->mFadeAlphaFadeInMax = 0.2f;
    root->mFadeAlphaStayInMin = 0.1f;
    root->mFadeAlphaStayInMax = 0.3f;
    root->mFadeAlphaFadeOutMin = 0.5f;
    root->mFadeAlphaFadeOutMax = 1.0f;
    root->SetDoFadeAlpha(true);
    root->SetLifeTime(1.0f, 3.0f);
    root->mAngleTrackerType = 6;
    root->SetDoAngleTracker(true);
    root->SetColorBlink(true, 0.2f, true, true, {0, 0, 0}, {255, 0, 0});
    root->mAlphaBlinkIntervalMin = 0.1f;
    root->mAlphaBlinkIntervalMax = 0.4f;
    root->SetDoAlphaBlink(true);
    root->SetParticleRotationStyle(1);
    root->SetGlowRenderFlags(true, false, false);
    root->SetGlowRotationStyle(PSRotationSpin);
    root->mTrailLength = 0.1f;
    root->mTrailPercentage = 0.5f;
    root->SetAllowTrail(true);
    root->mAllowEffectDent = true;
    root->mHeatOnCollide = 1.0f;
    root->mDoHeatOnCollide = true;
    root->mExplodeWhenDies = true;
    root->mExplosionRadius = root->mExplosionPower = 1.0f;
    // The tests never switch the root on themselves; emission starts through this flag.
    root->mSwitchEmittingONOnSpawn = true;
    // The order of the children matters: by index in the tree the root is 0, this child 1, the
    // bouncing one 2 and the following one 3. The tests loop over these four and give child 1 its
    // own sound.
    PS* dies = root->AddChildPS();
    dies->mBoomWhenParentParticleDies = true;
    dies->mEmitBoomCountMin = 1;
    dies->mEmitBoomCountMax = 3;
    dies->SetLifeTime(0.1f, 0.3f);
    PS* bounces = root->AddChildPS();
    bounces->mBoomWhenParentParticleBounces = true;
    bounces->mBoomWhenParentParticleBouncesSetPSDirByParticle = true;
    bounces->mEmitBoomCountMin = 2;
    bounces->mEmitBoomCountMax = 2;
    bounces->SetLifeTime(0.2f, 0.2f);
    PS* follows = root->AddChildPS();
    follows->mSwitchEmittingONWhenParentSwitchedON = true;
    follows->mEmitByTimeOnEveryParentParticle = true;
    follows->mEmittingIntervalMin = follows->mEmittingIntervalMax = 0.3f;
    follows->SetLifeTime(0.1f, 0.5f);
}

// Sound events take their draws from the PS's generator inside the sound
// front (here on the null backend), so they are part of the replay.
TEST_F(PSTest, TheSameSeedsReplayBitIdenticalColumns)
{
    test::SoundSystem sound(true);
    for (const char* name : {"a.wav", "b.wav", "c.wav"})
        sound.AddWav(name);
    StepOf(Core()).mFrame = 1;
    Terrain ground({{590, 580}, {700, 580}, {700, 590}, {590, 590}});
    // The ground's dents copy one small system of its material into the scene.
    Material rock;
    rock.mDentShardsCount = {0, 0};
    // The rock material holds a bare pointer to dust, so the list that owns dust is declared
    // outside the runs and lasts through all of them.
    PSList sources;
    PS* dust = sources.AddPS();
    dust->mName = "dust";
    dust->mEmitBoomCountMin = dust->mEmitBoomCountMax = 1;
    rock.mDentPSNames.Add("dust");
    rock.mDentPSs.Add(dust);
    ground.object.mPhysicsMaterial = &rock;
    ASSERT_GE(mGrid->AddTerrainObject(&ground.object), 0);
    float hottest = 0.0f;
    bool kept = false;
    // forget: every step walks the whole live list, as if no order had been kept.
    auto run = [&](int32_t steps, bool sounds, bool forget = false) {
        // A fresh MO each run: the particles push it.
        auto mo = Box(11, {612.0f, 600.0f});
        const int32_t k = mGrid->AddMOObject(mo.get());
        // Each run builds its list and tree from nothing, so the only thing that carries the same
        // start into the next run is the seeding when the index is rebuilt.
        PSList list;
        list.mLinks = ListsOf(Core()).mPSs.mLinks;
        PS* root = list.AddPS();
        root->mScene = mScene.get();
        root->mOffScene = true;
        BuildRichTree(root);
        if (sounds)
        {
            // Two files and a pitch change: each event draws an index and a pitch.
            auto add = [](PS* ps, const char* set) {
                test::AddSoundSet(ps->mSoundSets, set, {"a.wav", "b.wav", "c.wav"})->mPitchChange = 1;
            };
            add(root, "Start");
            add(root, "Emit");
            add(root, "Bounce");
            root->SetSoundEventStartEmit("Start");
            root->SetSoundEventEmitOne("Emit");
            root->SetSoundEventBounce("Bounce");
            PS* dies = PS::GetPSInTree(root, 1);
            add(dies, "Boom");
            dies->SetSoundEventBoom("Boom");
        }
        root->mPosition = {600.0f, 600.0f};
        root->mGravityToPointPoint = {620.0f, 590.0f};
        root->mGravityToPointLinkPos = false;
        list.RebuildIndex();
        for (int32_t i = 0; i < 4; ++i)
        {
            PS* ps = PS::GetPSInTree(root, i);
            ps->SetTimeStep(Dt);
            ps->mWorldGrid = mGrid;
        }
        for (int32_t i = 0; i < steps; ++i)
        {
            for (int32_t k = 0; k < 4 && forget; ++k)
                PS::GetPSInTree(root, k)->mLiveOrderKept = false;
            list.UpdateAll(false, false);
            list.UpdateAll(false, true);
        }
        // Cleared for each run, so the value read after the second run speaks for that run alone.
        // It has to be read before the forgetting run starts.
        kept = false;
        std::vector<uint8_t> bytes;
        for (int32_t i = 0; i < 4; ++i)
        {
            const PS* ps = PS::GetPSInTree(root, i);
            // One of the four systems is enough: the flag only proves that the shortcut was in use
            // while the results were compared.
            kept = kept || ps->mLiveOrderKept;
            auto add = [&bytes](const void* data, size_t n) {
                bytes.insert(bytes.end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + n);
            };
            add(ps->mSlots.data, size_t(ps->mSlots.count) * sizeof(SlotLink));
            add(ps->mPositions.data, size_t(ps->mPositions.count) * sizeof(VectorF));
            add(ps->mVelocities.data, size_t(ps->mVelocities.count) * sizeof(VectorF));
            add(ps->mColors.data, size_t(ps->mColors.count) * sizeof(ColorRGBA));
            add(ps->mSizes.data, size_t(ps->mSizes.count) * sizeof(float));
            const int32_t state = ps->mRandomGenerator.GetState();
            add(&state, sizeof(state));
            const int32_t counts[2] = {ps->mLiveCount, ps->mSleepingCount};
            add(counts, sizeof(counts));
        }
        for (int32_t i = 0; i < mo->mShape.mTriangleHeat.count; ++i)
            hottest = std::max(hottest, mo->mShape.mTriangleHeat.data[i].mTemperature);
        mGrid->DelMOObject(k);
        return bytes;
    };
    const std::vector<uint8_t> a = run(500, true);
    // Read right after the first run, along with the sounds played, so the counts below show what
    // a single run causes.
    const int32_t waves = ListsOf(Core()).mExplosionWaves.count;
    const int32_t played = sound.mSounds.mSounds.count;
    const std::vector<uint8_t> b = run(500, true);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(kept) << "no system kept its live order";
    // The kept live order walks the particles as the whole list does.
    EXPECT_EQ(run(500, true, true), a);
    // These counts keep the comparison from being empty: explosions, sounds, copied dent systems
    // and heated triangles must all really have occurred.
    EXPECT_GT(waves, 0);
    EXPECT_GT(played, 100);
    EXPECT_GT(ListsOf(Core()).mPSs.mPSs.count, 0);
    EXPECT_GT(hottest, 0.0f);
    // Without the sound events the same seeds make other particles.
    EXPECT_NE(run(500, false), a);
}

// A burst starts the booms loop once; further bursts only restart its
// repeat time; releasing the PS's sounds stops the loop and lets it go.
TEST_F(PSTest, TheBoomsLoopStartsOnceAndIsReleased)
{
    test::SoundSystem sound(true);
    sound.AddWav("loop.wav", 1.0f);
    StepOf(Core()).mFrame = 1;
    PS* ps = NewPS();
    test::AddSoundSet(ps->mSoundSets, "Booms", {"loop.wav"});
    ps->SetSoundEventBoomsEmitLoop("Booms");
    ps->mEmitBoomCountMin = ps->mEmitBoomCountMax = 1;
    ASSERT_EQ(ps->EmitBoom(false), 1);
    Sound* loop = ps->mBoomsLoopSound;
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->mOwner, ps);
    // A value other than zero is planted so that the restart by the second burst becomes visible;
    // the unchanged pointer shows that no second loop was started.
    ps->mBoomsLoopTime = 0.15f;
    ps->EmitBoom(false);
    EXPECT_EQ(ps->mBoomsLoopSound, loop);
    EXPECT_EQ(ps->mBoomsLoopTime, 0.0f);

    ps->ReleaseSounds();
    EXPECT_EQ(ps->mBoomsLoopSound, nullptr);
    EXPECT_EQ(ps->mAttachedSounds.count, 0);
    // The sound object can still be read after the release: the system only lets go of it, marks
    // it finished and clears itself as owner.
    EXPECT_EQ(loop->mOwner, nullptr);
    EXPECT_TRUE(loop->mFinished);
}

// After a run, a rebuild of the index restarts each root from its place in
// the list: the root replays its own particles, its children keep their generators.
TEST_F(PSTest, ARebuiltIndexReplaysTheRootsOwnParticles)
{
    Terrain ground({{590, 580}, {700, 580}, {700, 590}, {590, 590}});
    ASSERT_GE(mGrid->AddTerrainObject(&ground.object), 0);
    PSList list;
    list.mLinks = ListsOf(Core()).mPSs.mLinks;
    PS* root = list.AddPS();
    root->mScene = mScene.get();
    root->mOffScene = true;
    BuildRichTree(root);
    root->mHeatOnCollide = 0.0f;
    root->mPosition = {600.0f, 600.0f};
    root->mGravityToPointPoint = {620.0f, 590.0f};
    root->mGravityToPointLinkPos = false;
    for (int32_t i = 0; i < 4; ++i)
    {
        PS* ps = PS::GetPSInTree(root, i);
        ps->SetTimeStep(Dt);
        ps->mWorldGrid = mGrid;
    }
    auto run = [&](int32_t steps) {
        // The same list and tree serve both runs here, so the rebuild itself must bring the root
        // back to its start: its seed, and no particles left over from the run before.
        list.RebuildIndex();
        std::vector<uint8_t> bytes;
        auto add = [&bytes](const void* data, size_t n) {
            bytes.insert(bytes.end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + n);
        };
        for (int32_t i = 0; i < steps; ++i)
        {
            list.UpdateAll(false, false);
            list.UpdateAll(false, true);
            // Only the particles in use: freed slots keep the last run's values.
            for (bool sleeping : {false, true})
                for (int32_t s : Slots(*root, sleeping))
                {
                    add(&s, sizeof(s));
                    add(&root->mPositions.data[s], sizeof(VectorF));
                    add(&root->mVelocities.data[s], sizeof(VectorF));
                    add(&root->mColors.data[s], sizeof(ColorRGBA));
                    add(&root->mSizes.data[s], sizeof(float));
                }
            // Written after every step and not just at the end, so two runs that part for a while
            // and meet again are still told apart.
            const int32_t state[3] = {root->mRandomGenerator.GetState(), root->mLiveCount, root->mSleepingCount};
            add(state, sizeof(state));
        }
        return bytes;
    };
    const std::vector<uint8_t> first = run(300);
    // The first run leaves the root emitting, so it is switched off to begin the second run in the
    // state it had before the first.
    root->SwitchOffEmitting();
    const std::vector<uint8_t> second = run(300);
    EXPECT_GT(first.size(), 300u * 1000u);
    EXPECT_TRUE(first == second);
}

// Measures memory requests over 100 updates of a busy system with gravity, friction, lifetimes,
// trails and terrain, once its pool and buffers have reached their full size.
TEST_F(PSTest, TheSteadyUpdateAllocatesNothing)
{
    Terrain ground({{100, 100}, {300, 100}, {300, 110}, {100, 110}});
    ASSERT_GE(mGrid->AddTerrainObject(&ground.object), 0);
    PS* movers = NewPS();
    movers->SetDoVectorGravity(true);
    movers->mGravityVector = {0.0f, -10.0f};
    movers->SetDoAirFriction(true, 0.01f, 0.02f);
    movers->SetLifeTime(0.5f, 1.0f);
    // Three particles per millisecond make 60 per update. With lives of 0.5 to 1 s, about 38
    // updates on average, some 2000 particles are alive at a time, while new ones keep taking the
    // slots of the dead.
    movers->mEmittingIntervalMin = movers->mEmittingIntervalMax = 0.001f;
    movers->mEmittingCount = 3;
    movers->mPosition = {200.0f, 150.0f};
    movers->mScattering = 3.0f;
    movers->mTrailLength = 0.1f;
    movers->SetAllowTrail(true);
    movers->SwitchOnEmitting();
    // The warm-up lasts 4 s, several times the longest life, so the growth of the pool falls
    // outside the measured stretch.
    for (int i = 0; i < 200; ++i)
    {
        movers->Update(false);
        movers->Update(true);
    }
    for (int slot : {183, 184, 185})
        mLogger->items[slot].Int() = 0;
    // The counter covers every counted new in the program, so nothing else that allocates may be
    // placed between this reading and the comparison.
    const int64_t before = test::gNewCount.load();
    int64_t particles = 0;
    for (int i = 0; i < 100; ++i)
    {
        movers->Update(false);
        particles += movers->Update(true);
    }
    EXPECT_EQ(test::gNewCount.load() - before, 0);
    EXPECT_EQ(mLogger->items[183].Int() + mLogger->items[184].Int() + mLogger->items[185].Int(), 0);
    // A system that had fallen idle would also allocate nothing, so an average of more than 1000
    // particles per update is demanded.
    EXPECT_GT(particles, 100 * 1000);
}

}  // namespace
}  // namespace SLV
