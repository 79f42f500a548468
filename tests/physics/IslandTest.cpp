#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <set>
#include <vector>

#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "physics/IslandSolver.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/MOList.h"
#include "physics/grid/WorldGrid.h"

namespace SLV {
namespace {

// Bodies without shapes: islands and the solver need only masses, poses and links.
class IslandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mLogger = std::make_unique<SLVLogger>();
        mConfig = std::make_unique<SLVConfig>();
    }
    void TearDown() override
    {
        for (int i = 0; i < mList.count; ++i)
            mList.data[i]->mJoints.count = 0;
        mJoints.DeleteAll();
        mConfig.reset();
        mLogger.reset();
    }

    MO* Body(VectorF position, float inertia = 1.0f)
    {
        MO* mo = mList.Add(mList.count - 1);
        mo->mMass = 1.0f;
        mo->mInvMass = 1.0f;
        mo->mMomentOfInertia = inertia;
        mo->mInvMomentOfInertia = 1.0f / inertia;
        mo->mPosition = mo->mNewPosition = position;
        mo->mDeltaTime = 1.0f / 120.0f;
        mo->mInvDeltaTime = 120.0f;
        return mo;
    }

    Joint* Join(MO* a, MO* b)
    {
        Joint* j = mJoints.Add();
        j->mMOA = a;
        j->mMOB = b;
        j->mWorldJoint = b == nullptr;
        a->AddJoint(j);
        if (b)
            b->AddJoint(j);
        j->mInertiaA = a->mMomentOfInertia;
        j->mInertiaB = b ? b->mMomentOfInertia : 0.0f;
        return j;
    }

    // The MOs of an island, in the order of its list.
    std::vector<MO*> Members(int island)
    {
        std::vector<MO*> out;
        for (int n = mList.mIslandNodes.GetHead(island); n >= 0; n = mList.mIslandNodes.GetNext(n))
            out.push_back(mList.mIslandNodeMOs.data[n]);
        return out;
    }

    int IslandOf(MO* mo)
    {
        for (int i = 0; i < mList.mIslandCount; ++i)
            for (MO* m : Members(i))
                if (m == mo)
                    return i;
        return -1;
    }

    std::unique_ptr<SLVLogger> mLogger;
    std::unique_ptr<SLVConfig> mConfig;
    MOList mList;
    JointList mJoints;
};

TEST_F(IslandTest, JointsAndContactsMakeIslandsSeedsAreRestricted)
{
    MO* a = Body({0.0f, 0.0f});
    MO* b = Body({5.0f, 0.0f});
    MO* lone = Body({20.0f, 0.0f});
    MO* hanging = Body({40.0f, 0.0f});
    MO* hidden = Body({60.0f, 0.0f});
    MO* hit = Body({62.0f, 0.0f});
    Joint* pair = Join(a, b);
    Join(hanging, nullptr);
    hidden->mHidden = true;
    // The hidden MO is reached through a hit record of its neighbour.
    hit->mHitByMOs.Add(hidden->mID);

    mList.BuildIslands();
    EXPECT_EQ(mList.mIslandCount, 4);
    EXPECT_EQ(IslandOf(a), IslandOf(b));
    const int ab = IslandOf(a);
    ASSERT_GE(ab, 0);
    ASSERT_EQ(mList.mIslandJoints.data[ab]->count, 1);
    EXPECT_EQ(mList.mIslandJoints.data[ab]->data[0], pair);
    EXPECT_EQ(mList.mIslandCosts.data[ab], 2);
    EXPECT_EQ(Members(IslandOf(lone)).size(), 1u);
    // A world joint joins nothing.
    EXPECT_EQ(Members(IslandOf(hanging)).size(), 1u);
    EXPECT_EQ(IslandOf(hidden), IslandOf(hit));
    EXPECT_EQ(Members(IslandOf(hit)).size(), 2u);
    // Nodes are in reverse order of joining.
    EXPECT_EQ(Members(ab).front(), b);

    // Alone, a hidden MO seeds nothing.
    hit->mHitByMOs.count = 0;
    mList.BuildIslands();
    EXPECT_EQ(IslandOf(hidden), -1);
    EXPECT_EQ(mList.mIslandCount, 4);
}

// A contact listed only by the later MO (a sleeper makes no contacts of its
// own; line crossings can be found from one side only) still joins the two:
// the later MO's solve writes the earlier one.
TEST_F(IslandTest, ContactsListedOnOneSideJoinBothMOs)
{
    MO* sleeper = Body({0.0f, 0.0f});
    MO* lineSide = Body({1.0f, 0.0f});
    MO* pointSide = Body({5.0f, 0.0f});
    MO* regionSide = Body({9.0f, 0.0f});
    MO* free = Body({30.0f, 0.0f});
    MOLineRef edge{0, sleeper->mGridIndex, sleeper};
    MOContact line;
    line.mMOLine = &edge;
    lineSide->mLineContacts.Add(line);
    MOLineRef second{1, lineSide->mGridIndex, lineSide};
    MOContact point;
    point.mMOLine = &second;
    pointSide->mPointContacts.Add(point);
    PenetrationRegion region;
    region.mOtherMO = pointSide;
    regionSide->mPenetrationRegions.Add(region);

    for (int build = 0; build < 2; ++build)
    {
        mList.BuildIslands();
        EXPECT_EQ(mList.mIslandCount, 2) << build;
        EXPECT_EQ(Members(IslandOf(sleeper)).size(), 4u) << build;
        EXPECT_EQ(IslandOf(free), 1) << build;
    }
    // The links of one build are gone in the next.
    lineSide->mLineContacts.count = 0;
    mList.BuildIslands();
    EXPECT_EQ(mList.mIslandCount, 3);
    EXPECT_EQ(Members(IslandOf(sleeper)).size(), 1u);
    EXPECT_EQ(IslandOf(lineSide), IslandOf(regionSide));
}

// The packed solve finds a contact's other MO from its line's grid object. A
// slot an earlier island left in the table must not pass for it: an island
// with a contact to an MO outside it is not packed, and nothing moves.
// What the contact passes note of each MO's lists (its regions', line
// contacts' and point contacts' MOs, repeats left out) builds the very
// islands, in the same node order, as a build from the lists does; an MO
// whose MOs do not fit is built from its lists.
TEST_F(IslandTest, NotedContactPeersBuildWhatTheListsBuild)
{
    std::vector<MO*> bodies;
    for (int i = 0; i < 24; ++i)
        bodies.push_back(Body({float(i) * 3.0f, 0.0f}));
    std::vector<std::unique_ptr<MOLineRef>> refs;
    auto contact = [&refs](MO* other) {
        MOContact c;
        if (other)
        {
            refs.push_back(std::make_unique<MOLineRef>(MOLineRef{0, other->mGridIndex, other}));
            c.mMOLine = refs.back().get();
        }
        return c;
    };
    struct Lists
    {
        int mo;
        std::vector<int> points, regions, lines;  // indices into bodies; -1 none
    };
    const std::vector<std::vector<Lists>> cases = {
        // Repeats within and across the kinds, none, itself.
        {{0, {1, 1, 2}, {2, 3}, {3, 3, -1, 0, 4, 1}}, {5, {6}, {}, {6, 7}}, {7, {}, {5}, {}}},
        // A point run's last MO repeated by the first region and by the first line contact.
        {{0, {2, 1}, {}, {1, 1, 3}}, {4, {5}, {5}, {}}, {3, {}, {}, {0}}},
        // Repeats apart: a line contact's MO met in a region before, a point's met in a line contact.
        {{0, {4, 2}, {1, 2, 3}, {3, 1, 4, 2, 5}}, {6, {1}, {6, 7}, {1, 7}}, {5, {}, {}, {0, 6}}},
        // A chain reached only through the later MOs' lists.
        {{9, {8}, {}, {}}, {10, {}, {9}, {}}, {11, {}, {}, {10, 8}}, {8, {}, {}, {}}},
        // More MOs than the note holds: that MO is built from its lists.
        {{0, {1, 2, 3}, {4, 5, 6, 7, 8, 9}, {10, 11, 12, 13, 14, 15, 16, 17}}, {18, {}, {19}, {20, 21}}},
    };
    struct Built
    {
        int32_t islands;
        std::vector<std::vector<MO*>> members;
        std::vector<int32_t> costs;
        bool operator==(const Built&) const = default;
    };
    auto read = [&] {
        Built b{mList.mIslandCount, {}, {}};
        for (int i = 0; i < mList.mIslandCount; ++i)
        {
            b.members.push_back(Members(i));
            b.costs.push_back(mList.mIslandCosts.data[i]);
        }
        return b;
    };
    auto build = [&](int32_t step) {
        mList.BuildIslands(step);
        return read();
    };
    int32_t step = 0;
    for (size_t c = 0; c < cases.size(); ++c)
    {
        for (MO* mo : bodies)
        {
            mo->mPointContacts.count = mo->mLineContacts.count = mo->mPenetrationRegions.count = 0;
            mo->mIslandBackLinks.count = 0;
        }
        for (const Lists& l : cases[c])
        {
            MO* mo = bodies[size_t(l.mo)];
            for (int i : l.points)
                mo->mPointContacts.Add(contact(i < 0 ? nullptr : bodies[size_t(i)]));
            for (int i : l.regions)
            {
                PenetrationRegion r;
                r.mOtherMO = i < 0 ? nullptr : bodies[size_t(i)];
                mo->mPenetrationRegions.Add(r);
            }
            for (int i : l.lines)
                mo->mLineContacts.Add(contact(i < 0 ? nullptr : bodies[size_t(i)]));
        }
        const Built fromLists = build(0);
        ++step;
        for (MO* mo : bodies)
        {
            mo->NoteContactPeers(step);
            mo->NotePointPeers(step);
        }
        EXPECT_EQ(bodies[0]->mContactPeersOverflow, c == cases.size() - 1) << "case " << c;
        EXPECT_TRUE(build(step) == fromLists) << "case " << c;
        // A note of an earlier step is not read.
        EXPECT_TRUE(build(step + 1) == fromLists) << "case " << c;
        // Built in parts with each MO's hits noted right after its peers, as
        // a step on one thread does: the islands of noting first.
        for (MO* mo : bodies)
            mo->NoteHitMOs();
        const Built hitsFirst = build(step);
        for (MO* mo : bodies)
            mo->mHitByMOs.count = 0;
        mList.StartIslandBuild();
        for (MO* mo : bodies)
        {
            mList.GatherIslandPeers(*mo, step);
            mo->NoteHitMOs();
        }
        mList.FinishIslandBuild();
        EXPECT_TRUE(read() == hitsFirst) << "case " << c;
        for (MO* mo : bodies)
            mo->mHitByMOs.count = 0;
    }
}

TEST_F(IslandTest, APackedContactReachesItsOwnOtherMOOrTheIslandIsNotPacked)
{
    MO* a = Body({0.0f, 0.0f});
    MO* b = Body({1.0f, 0.0f});
    MO* c = Body({-1.0f, 0.0f});
    int32_t object = 0;
    for (MO* mo : {a, b, c})
    {
        mo->mActive = true;
        mo->mGridIndex = object++;
    }
    const float h = 1.0f / 120.0f;
    // A point contact of from against to's line; from runs into it along x.
    auto touch = [](MO* from, MOLineRef& line) {
        MOContact contact;
        contact.mMOLine = &line;
        contact.mNormal = {-1.0f, 0.0f};
        contact.mRestitutionTerm = -1.0f;
        contact.mInvMassSum = 2.0f;
        from->mPointContacts.count = 0;
        from->mPointContacts.Add(contact);
        from->mNewVelocity = {1.0f, 0.0f};
    };
    IslandScratch scratch;
    auto solve = [&](std::initializer_list<MO*> members, int32_t stamp) {
        ReserveIslandScratch(scratch, 2, 1, 0);
        scratch.mMOs.count = 0;
        for (MO* mo : members)
        {
            mo->mIslandStamp = stamp;
            scratch.mMOs.data[scratch.mMOs.count++] = mo;
        }
        return SolvePackedIsland(scratch, stamp, 1, h);
    };

    MOLineRef lineOfB{0, b->mGridIndex, b};
    touch(a, lineOfB);
    ASSERT_TRUE(solve({a, b}, 1));
    EXPECT_FLOAT_EQ(b->mNewVelocity.mX, 0.5f);
    a->mPointContacts.count = 0;
    a->mNewVelocity = {};

    // A now holds B's slot of the first island.
    MOLineRef lineOfA{0, a->mGridIndex, a};
    touch(c, lineOfA);
    ASSERT_TRUE(solve({c, a}, 2));
    EXPECT_FLOAT_EQ(a->mNewVelocity.mX, 0.5f);
    a->mNewVelocity = {};
    b->mNewVelocity = {};

    touch(c, lineOfB);
    EXPECT_FALSE(solve({c, a}, 3));
    EXPECT_FLOAT_EQ(c->mNewVelocity.mX, 1.0f);
    EXPECT_FLOAT_EQ(a->mNewVelocity.mX, 0.0f);
    EXPECT_FLOAT_EQ(b->mNewVelocity.mX, 0.0f);

    // A line whose object names another MO is looked up by its MO.
    MOLineRef misnamed{0, c->mGridIndex, a};
    touch(c, misnamed);
    ASSERT_TRUE(solve({c, a}, 4));
    EXPECT_FLOAT_EQ(a->mNewVelocity.mX, 0.5f);
}

// The packed solve takes a line contact's side test from the arm its
// response uses, which is the hit point's from the MO's position while the
// MO has not moved since its contacts were found. When the two differ, the
// island is solved unpacked.
TEST_F(IslandTest, ALineContactWhoseArmIsNotItsHitPointsIsNotPacked)
{
    MO* a = Body({0.0f, 0.0f});
    a->mActive = true;
    a->mGridIndex = 0;
    TerrainLine ground{};
    MOContact contact;
    contact.mTerrainLine = &ground;
    contact.mHitPoint = {0.0f, -0.5f};
    contact.mArmPerp = {0.5f, 0.0f};
    contact.mNormal = {0.0f, 1.0f};
    contact.mEdgeVector = {1.0f, 0.0f};
    contact.mNoSlide = true;
    contact.mRestitutionTerm = -1.0f;
    IslandScratch scratch;
    auto solve = [&](VectorF arm, int32_t stamp) {
        a->mLineContacts.count = 0;
        contact.mArmPerp = arm;
        a->mLineContacts.Add(contact);
        a->mNewVelocity = {0.0f, -1.0f};
        a->mIslandStamp = stamp;
        ReserveIslandScratch(scratch, 1, 1, 0);
        scratch.mMOs.count = 1;
        scratch.mMOs.data[0] = a;
        return SolvePackedIsland(scratch, stamp, 1, 1.0f / 120.0f);
    };
    ASSERT_TRUE(solve({0.5f, 0.0f}, 1));
    EXPECT_NEAR(a->mNewVelocity.mY, 0.0f, 1e-6f);
    EXPECT_FALSE(solve({0.5f, 0.25f}, 2));
    EXPECT_EQ(a->mNewVelocity, VectorF(0.0f, -1.0f));
}

// The packed solve answers in vector lanes what an MO's own records answer
// in scalars: the same island, with every kind of row (line and point
// contacts on terrain, on other MOs and on the MO's own outline, the drift of
// point contacts, penetration regions from both sides), must come out the
// same to the bit, with or without slide, at speeds whose squares leave the
// float range, and where a response spoils a velocity.
TEST_F(IslandTest, PackedResponsesGiveTheRecordFormsBits)
{
    constexpr float Inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        float speed;
        float slide;
        float inverseInertiaOfC;
        const char* warning;
    } cases[] = {
        {"no slide", 1.0f, 0.0f, 1.0f, ""},
        {"slide 0.4", 1.0f, 0.4f, 1.0f, ""},
        {"slide 0.4, creeping", 1e-16f, 0.4f, 1.0f, ""},
        {"no slide, all but still", 1e-25f, 0.0f, 1.0f, ""},
        {"spoiled", 1.0f, 0.4f, Inf, "MO New Angular Velocity - invalid number!"},
    };
    MO* a = Body({0.0f, 0.0f});
    MO* b = Body({0.0f, -1.0f});
    MO* c = Body({1.0f, 0.1f});
    TerrainLine ground{};
    MOLineRef lineOf[3] = {{0, 0, a}, {0, 1, b}, {0, 2, c}};
    const float h = 1.0f / 120.0f;
    auto perp = [](VectorF p, const MO* mo) { return VectorF(-(p - mo->mPosition).mY, (p - mo->mPosition).mX); };
    int made = 0;
    auto contact = [&](MO* from, VectorF p, VectorF normal, MO* other, const Case& k) {
        MOContact x;
        x.mHitPoint = p;
        x.mNormal = normal;
        x.mArmPerp = perp(p, from);
        x.mSlide = k.slide;
        x.mNoSlide = k.slide == 0.0f;
        // Each row its own terms: a row that read another's would show.
        x.mRestitutionTerm = -1.13f - 0.01f * float(made++);
        x.mEdgeVector = {1.0f, 0.0f};
        if (other)
        {
            x.mMOLine = &lineOf[other->mGridIndex];
            x.mOtherArmPerp = perp(p, other);
            x.mInvMassSum = from->mInvMass + other->mInvMass;
        }
        else
            x.mTerrainLine = &ground;
        return x;
    };
    auto region = [](MO* other, VectorF entry, VectorF exit) {
        PenetrationRegion r;
        r.mOtherMO = other;
        r.mEntryPoint = entry;
        r.mExitPoint = exit;
        return r;
    };
    auto build = [&](const Case& k) {
        const VectorF velocities[3] = {{0.3f, -1.0f}, {0.1f, 0.5f}, {-1.0f, 0.2f}};
        const float spins[3] = {0.2f, -0.3f, 0.1f};
        int32_t slot = 0;
        for (MO* mo : {a, b, c})
        {
            mo->mActive = true;
            mo->mGridIndex = slot;
            mo->mIslandStamp = 1;
            mo->mLineContacts.count = mo->mPointContacts.count = mo->mPenetrationRegions.count = 0;
            mo->mPointCorrections.count = 0;
            mo->mElasticityFactor = 0.5f;
            mo->mSlippery = k.slide;
            mo->mRestitution = 0.13f + 0.02f * float(slot);
            mo->mNewVelocity = velocities[slot] * k.speed;
            mo->mNewAngularVelocity = spins[slot] * k.speed;
            mo->mColImpulse = {};
            mo->mColAngularImpulse = 0.0f;
            ++slot;
        }
        made = 0;
        c->mInvMomentOfInertia = k.inverseInertiaOfC;
        a->mLineContacts.Add(contact(a, {-0.5f, -0.5f}, {0.0f, 1.0f}, nullptr, k));
        a->mLineContacts.Add(contact(a, {0.4f, -0.5f}, {0.0f, 1.0f}, b, k));
        // Drifts into the ground and into B, past what the line contacts stop.
        a->mPointCorrections.Add({0.0f, -3.0f});
        a->mPointCorrections.Add({0.1f, -2.5f});
        MOContact drifting = contact(a, {-0.5f, -0.45f}, {0.0f, 1.0f}, nullptr, k);
        a->mPointContacts.Add(drifting);
        drifting = contact(a, {0.5f, -0.45f}, {0.0f, 1.0f}, b, k);
        drifting.mIndex = 1;
        a->mPointContacts.Add(drifting);
        a->mPointContacts.Add(contact(a, {0.2f, 0.4f}, {0.6f, -0.8f}, a, k));
        a->mPenetrationRegions.Add(region(b, {-0.4f, -0.45f}, {0.4f, -0.45f}));
        a->mPenetrationRegions.Add(region(c, {0.5f, 0.3f}, {0.5f, -0.2f}));
        b->mPenetrationRegions.Add(region(a, {0.4f, -0.45f}, {-0.4f, -0.45f}));
        b->mPointContacts.Add(contact(b, {0.5f, -0.5f}, {-1.0f, 0.0f}, c, k));
        c->mLineContacts.Add(contact(c, {0.5f, 0.0f}, {1.0f, 0.0f}, a, k));
    };
    // Each MO's velocities, sums and contact impulses.
    auto state = [&] {
        std::vector<float> out;
        for (const MO* mo : {a, b, c})
        {
            for (float x : {mo->mVelocity.mX, mo->mVelocity.mY, mo->mAngularVelocity, mo->mNewVelocity.mX,
                            mo->mNewVelocity.mY, mo->mNewAngularVelocity, mo->mColImpulse.mX, mo->mColImpulse.mY,
                            mo->mColAngularImpulse})
                out.push_back(x);
            for (const BasicArray<MOContact>* list : {static_cast<const BasicArray<MOContact>*>(&mo->mLineContacts),
                                                      &mo->mPointContacts})
                for (int i = 0; i < list->count; ++i)
                    out.insert(out.end(), {list->data[i].mAccumulatedImpulse.mX, list->data[i].mAccumulatedImpulse.mY});
            for (int i = 0; i < mo->mPenetrationRegions.count; ++i)
                out.insert(out.end(), {mo->mPenetrationRegions.data[i].mAccumulatedImpulse.mX,
                                       mo->mPenetrationRegions.data[i].mAccumulatedImpulse.mY});
        }
        return out;
    };
    auto bits = [](const std::vector<float>& v) {
        std::vector<uint32_t> out;
        for (float x : v)
            out.push_back(std::bit_cast<uint32_t>(x));
        return out;
    };
    const MessageRing& warnings = gSLVLogger->warnings;
    auto lastWarning = [&] { return warnings.count > 0 ? warnings.entries[warnings.index] : std::string(); };
    IslandScratch scratch;
    for (const Case& k : cases)
    {
        build(k);
        ReserveIslandScratch(scratch, 3, 16, 8);
        scratch.mMOs.count = 3;
        scratch.mMOs.data[0] = a;
        scratch.mMOs.data[1] = b;
        scratch.mMOs.data[2] = c;
        ASSERT_TRUE(SolvePackedIsland(scratch, 1, 2, h)) << k.name;
        const std::vector<float> packed = state();
        EXPECT_EQ(lastWarning(), k.warning) << k.name;

        // Two iterations on the records, as an island with joints is solved.
        build(k);
        mLogger->warnings.count = 0;
        for (int it = 0; it < 2; ++it)
        {
            for (MO* mo : {a, b, c})
            {
                mo->mVelocity = mo->mNewVelocity;
                mo->mAngularVelocity = mo->mNewAngularVelocity;
                mo->mColImpulse += mo->mAcceleration * h;
                mo->mColAngularImpulse += mo->mAngularAcceleration * h;
                mo->mNewVelocity += mo->mAcceleration * h;
                mo->mNewAngularVelocity += mo->mAngularAcceleration * h;
            }
            float maxSq = 0.0f;
            int32_t calls = 0;
            for (MO* mo : {a, b, c})
                mo->SolveContacts(it == 0, maxSq, calls);
        }
        const std::vector<float> records = state();
        EXPECT_EQ(lastWarning(), k.warning) << k.name;
        EXPECT_EQ(bits(packed), bits(records)) << k.name;
        mLogger->warnings.count = 0;
    }
}

// The build reads the contacts of an MO outside the active list from its
// own records: what such an MO touches joins the island too, in the order
// the contacts give.
TEST_F(IslandTest, AnMOOutOfTheActiveListPassesItsContactsOn)
{
    MO* seed = Body({0.0f, 0.0f});
    MO* resting = Body({1.0f, 0.0f});
    MO* beyond = Body({2.0f, 0.0f});
    MO* last = Body({3.0f, 0.0f});
    mList.SetActive(resting, false);
    mList.SetActive(beyond, false);
    mList.SetActive(last, false);
    MOLineRef lineOfResting{0, resting->mGridIndex, resting};
    MOContact toResting;
    toResting.mMOLine = &lineOfResting;
    seed->mPointContacts.Add(toResting);
    MOLineRef lineOfBeyond{0, beyond->mGridIndex, beyond};
    MOContact toBeyond;
    toBeyond.mMOLine = &lineOfBeyond;
    resting->mLineContacts.Add(toBeyond);
    PenetrationRegion intoLast;
    intoLast.mOtherMO = last;
    resting->mPenetrationRegions.Add(intoLast);

    mList.BuildIslands();
    ASSERT_EQ(mList.mIslandCount, 1);
    // Joined seed, resting, then the region's MO before the line's; listed last first.
    EXPECT_EQ(Members(0), (std::vector<MO*>{beyond, last, resting, seed}));
}

TEST_F(IslandTest, SleepingIslandsStayStillUnlessAJointChanged)
{
    MO* a = Body({0.0f, 0.0f});
    MO* b = Body({3.0f, 0.0f});
    Joint* j = Join(a, b);
    j->mPointA = {1.5f, 0.0f};
    j->mPointB = {-1.5f, 0.0f};
    for (MO* mo : {a, b})
    {
        mo->mSleeping = true;
        mo->mVelocity = {1.0f, 2.0f};
        mo->mNewVelocity = {1.0f, 2.0f};
        mo->mDisplacement = {0.1f, 0.1f};
    }
    mList.BuildIslands();
    ASSERT_EQ(mList.mIslandCount, 1);
    mList.SolveIsland(0, 1.0f / 120.0f);
    for (MO* mo : {a, b})
    {
        EXPECT_EQ(mo->mNewVelocity, VectorF());
        EXPECT_EQ(mo->mDisplacement, VectorF());
        EXPECT_TRUE(mo->mSleeping);
    }
    // The simple solver also holds a sleeping pair still...
    mList.SolveIslandSimple(0);
    EXPECT_EQ(a->mNewVelocity, VectorF());

    // ...while a changed joint wakes both.
    j->mChanged = true;
    a->mVelocity = {1.0f, 0.0f};
    mList.SolveIsland(0, 1.0f / 120.0f);
    EXPECT_FALSE(a->mSleeping);
    EXPECT_FALSE(b->mSleeping);
    EXPECT_NE(a->mDisplacement, VectorF());
}

TEST_F(IslandTest, SimpleSolverSolvesALoneSleepingMO)
{
    MO* a = Body({0.0f, 0.0f});
    a->mSleeping = true;
    a->mNewVelocity = {1.0f, 0.0f};
    mList.BuildIslands();
    mList.SolveIslandSimple(0);
    EXPECT_EQ(a->mNewVelocity, VectorF(1.0f, 0.0f));
    mList.SolveIsland(0, 1.0f / 120.0f);
    EXPECT_EQ(a->mNewVelocity, VectorF());
}

TEST_F(IslandTest, GearGroupsOfRatioOneShareOneSpin)
{
    for (bool held : {false, true})
    {
        mList.Init(16);
        for (int i = 0; i < mList.count;)
            mList.Delete(i);
        MO* a = Body({0.0f, 0.0f}, 1.0f);
        MO* b = Body({3.0f, 0.0f}, 2.0f);
        MO* c = Body({6.0f, 0.0f}, 4.0f);
        a->mAngularVelocity = 3.0f;
        b->mAngularVelocity = -1.0f;
        c->mAngularVelocity = 0.5f;
        Joint* ab = Join(a, b);
        Joint* bc = held ? Join(b, nullptr) : Join(b, c);
        if (held)
            Join(b, c)->mGearJoint = true;
        for (Joint* j : {ab, bc})
            j->mGearJoint = true;
        // The pins ride along; only the spins matter here.
        for (int i = 0; i < mJoints.count; ++i)
            mJoints.data[i]->mDead = true;
        mConfig->mVelIterations = 3;
        mList.BuildIslands();
        ASSERT_EQ(mList.mIslandCount, 1) << held;
        mList.SolveIsland(0, 1.0f / 120.0f);
        EXPECT_EQ(a->mNewAngularVelocity, b->mNewAngularVelocity) << held;
        EXPECT_EQ(b->mNewAngularVelocity, c->mNewAngularVelocity) << held;
        if (held)
            EXPECT_EQ(a->mNewAngularVelocity, 0.0f);
        else
            EXPECT_NE(a->mNewAngularVelocity, 0.0f);
        for (int i = 0; i < mList.count; ++i)
            mList.data[i]->mJoints.count = 0;
        mJoints.DeleteAll();
    }
}

// The solve leaves the count of quiet steps to the sleep test.
TEST_F(IslandTest, NoIterationsOnlySnapshotsAndKeepsTheQuietCount)
{
    MO* a = Body({1.0f, 2.0f});
    a->mVelocity = {3.0f, 0.0f};
    a->mAcceleration = {0.0f, -10.0f};
    a->mNewPosition = {9.0f, 9.0f};
    a->mSleepCounter = 7;
    mConfig->mVelIterations = 0;
    mList.BuildIslands();
    mList.SolveIsland(0, 1.0f / 120.0f);
    EXPECT_EQ(a->mNewPosition, VectorF(1.0f, 2.0f));
    EXPECT_EQ(a->mNewVelocity, VectorF(3.0f, 0.0f));
    EXPECT_EQ(a->mSleepCounter, 7);
}

// An island sleeps whole: a woken one wakes its sleepers in the solve, an MO
// that fell asleep beside a moving one waits for it, and quiet counts stay.
TEST_F(IslandTest, AnIslandSleepsWholeOrNotAtAll)
{
    MO* a = Body({0.0f, 0.0f});
    MO* b = Body({3.0f, 0.0f});
    Join(a, b);
    a->mSleeping = true;
    a->mSleepCounter = 20;
    b->mSleepCounter = 4;
    mList.BuildIslands();
    ASSERT_EQ(mList.mIslandCount, 1);
    mList.SolveIsland(0, 1.0f / 120.0f);
    EXPECT_FALSE(a->mSleeping);
    EXPECT_EQ(a->mSleepCounter, 20);

    a->mSleeping = true;
    mList.SettleIslandSleep();
    EXPECT_FALSE(a->mSleeping);
    EXPECT_EQ(a->mSleepCounter, 20);
    EXPECT_EQ(a->mSleepGroup, -1);

    // Falling asleep together, they take one key.
    a->mSleeping = b->mSleeping = true;
    mList.SettleIslandSleep();
    EXPECT_TRUE(a->mSleeping && b->mSleeping);
    EXPECT_GE(a->mSleepGroup, 0);
    EXPECT_EQ(a->mSleepGroup, b->mSleepGroup);
}

// Sleepers make no contacts, so each is an island of its own: the key they
// fell asleep under wakes them all, before the next contact stages, when one
// of them is woken (a push, a setter); another sleeping pile stays asleep.
TEST_F(IslandTest, AWokenSleeperWakesTheMOsItFellAsleepWith)
{
    MO* a = Body({0.0f, 0.0f});
    MO* b = Body({0.0f, 1.0f});
    MO* c = Body({0.0f, 2.0f});
    MO* other = Body({9.0f, 0.0f});
    for (MO* mo : {a, b, c, other})
    {
        mo->mSleeping = true;
        mo->mSleepCounter = 20;
        mo->mSleepGroup = mo == other ? other->mPairIndex : a->mPairIndex;
    }
    mList.WakeSleepersOfWokenIslands();
    for (MO* mo : {a, b, c, other})
        EXPECT_TRUE(mo->mSleeping);

    c->mSleeping = false;
    mList.WakeSleepersOfWokenIslands();
    for (MO* mo : {a, b, c})
    {
        EXPECT_FALSE(mo->mSleeping);
        EXPECT_EQ(mo->mSleepCounter, 20);
        EXPECT_EQ(mo->mSleepGroup, -1);
    }
    EXPECT_TRUE(other->mSleeping);
    EXPECT_EQ(other->mSleepGroup, other->mPairIndex);

    // A pile that slept again under a key wakes as it did the first time.
    a->mSleeping = b->mSleeping = true;
    a->mSleepGroup = b->mSleepGroup = a->mPairIndex;
    b->mSleeping = false;
    mList.WakeSleepersOfWokenIslands();
    EXPECT_FALSE(a->mSleeping);
}

TEST_F(IslandTest, IslandsAreClaimedLargestFirstTiesInIslandOrder)
{
    // Islands of 1, 3, 1 and 2 MOs.
    auto chain = [this](float x, int size) {
        MO* previous = nullptr;
        for (int i = 0; i < size; ++i)
        {
            MO* mo = Body({x + float(i), 0.0f});
            if (previous)
                Join(previous, mo);
            previous = mo;
        }
    };
    chain(0.0f, 1);
    chain(10.0f, 3);
    chain(20.0f, 1);
    chain(30.0f, 2);
    mList.BuildIslands();
    ASSERT_EQ(mList.mIslandCount, 4);
    mList.OrderIslandsForClaims();
    std::vector<int> costs, order;
    for (int i = 0; i < mList.mIslandOrder.count; ++i)
    {
        order.push_back(mList.mIslandOrder.data[i]);
        costs.push_back(mList.mIslandCosts.data[mList.mIslandOrder.data[i]]);
    }
    EXPECT_EQ(costs, (std::vector<int>{3, 2, 1, 1}));
    ASSERT_EQ(order.size(), 4u);
    EXPECT_LT(order[2], order[3]);
    EXPECT_EQ(mList.mNextIsland, 0);
}

}  // namespace
}  // namespace SLV
