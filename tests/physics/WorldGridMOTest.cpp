// MOs in the world grid: registration, re-indexing and the MO lines seen by
// the queries. Real MOs from pictures, the program's one shared grid.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../render/PictureFixtures.h"
#include "assembly/Assembly.h"
#include "common/SharedOwners.h"
#include "common/SharedWorldGrid.h"
#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "physics/MO.h"
#include "physics/PairFlags.h"
#include "physics/grid/WorldGrid.h"
#include "world/SceneLists.h"

namespace SLV {
namespace {

using test::SharedWorldGrid;

// Gives each test its own texture folder, settings and scene, while the grid from SharedWorldGrid
// is one for the whole program. Box makes the MOs, and ExpectListedInRectangles checks the line
// index against their outlines.
class WorldGridMOTest : public test::TextureFolderTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, because Write below needs its folder.
        TextureFolderTest::SetUp();
        mConfig = std::make_unique<SLVConfig>();
        mScene = test::MakeScene();
        // A solid picture of 24 by 24 pixels, from which Box cuts its MOs.
        Write("block.png", test::ArtPng(std::vector<std::string>(24, std::string(24, '#'))));
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the scene goes while the settings and the
        // folder still exist.
        mScene.reset();
        mConfig.reset();
        TextureFolderTest::TearDown();
    }

    // A square MO centred on position.
    std::unique_ptr<MO> Box(int32_t id, VectorF position)
    {
        auto mo = std::make_unique<MO>();
        mo->mID = id;
        // Scene, links and random seed are set by hand before the MO is created, as no scene list
        // does it here. The seed follows from the id, so an MO's draws repeat from run to run.
        mo->mScene = mScene.get();
        mo->mLinks = ListsOf(test::CoreOf(*mScene)).mMOs.mLinks;
        mo->mRandom.SetSeed(id + 1);
        // The name is narrowed character by character, which keeps it intact only for plain ASCII
        // names.
        std::u16string name = Name("block.png");
        bool offset = false;
        // EXPECT and not ASSERT, since GoogleTest's ASSERT cannot be used in a function that
        // returns a value; after a failure the MO is still returned.
        EXPECT_TRUE(mo->CreateFromTexture(std::string(name.begin(), name.end()), position, &offset, 0.0f, {24, 24},
                                          1.0f, false, {}, 1.0f, 0.3f));
        return mo;
    }

    // Every line of object k is listed exactly in the cells of its rectangle.
    static void ExpectListedInRectangles(WorldGrid& grid, int32_t k)
    {
        // Follows the object's chain of lines. A line's number is also its place in mMOLineRefs,
        // which leads to the MO and the edge and so to the outline points to check against.
        const GridLineIndex& index = grid.mMOLines;
        int32_t lines = 0;
        for (int32_t line = index.mObjects.data[k].mFirstLine; line >= 0; line = index.mLines.data[line].mNext)
        {
            ++lines;
            const MOLineRef& ref = grid.mMOLineRefs[line];
            const VectorI a = PointToGridCell(ref.mMO->mOutline.data[ref.mEdge]);
            // For the last edge this reads the closing copy of the first point, stored just past
            // the outline's count.
            const VectorI b = PointToGridCell(ref.mMO->mOutline.data[ref.mEdge + 1]);
            // The cells expected are the whole rectangle between the two end cells, not just those
            // the line crosses: ends in cells (80, 80) and (82, 81) give 3 * 2 = 6 cells.
            std::set<int32_t> expected;
            for (int32_t x = std::min(a.mX, b.mX); x <= std::max(a.mX, b.mX); ++x)
                for (int32_t y = std::min(a.mY, b.mY); y <= std::max(a.mY, b.mY); ++y)
                    expected.insert(x + (y << 12));
            // A multiset keeps repeats, so a cell that lists the line twice fails as surely as one
            // that is absent.
            std::multiset<int32_t> listed;
            for (int32_t e = index.mLines.data[line].mFirstEntry; e >= 0; e = index.mCellEntries.data[e].mNextOfLine)
                listed.insert(index.mCellEntries.data[e].mCell);
            EXPECT_EQ(listed, std::multiset<int32_t>(expected.begin(), expected.end())) << "edge " << ref.mEdge;
        }
        // The chain's length must match the stored count, which catches a chain cut short or
        // joined to another object's.
        EXPECT_EQ(lines, index.mObjects.data[k].mLineCount);
    }

    std::unique_ptr<SLVConfig> mConfig;
    // Declared after mConfig, so it is also destroyed before it should TearDown not run.
    test::OwnScene mScene;
};

// Follows one MO through its life in the grid: added, registered twice, moved, pushed over the
// edge and deleted, with the counts of lines and cell entries checked on the way.
TEST_F(WorldGridMOTest, RegistrationListsEveryLineInItsRectangleAndReIndexesAfterAMove)
{
    SLVLogger logger;
    WorldGrid& grid = SharedWorldGrid();
    auto mo = Box(1, {20.0f, 20.0f});
    const int32_t n = mo->mOutline.count;
    ASSERT_GE(n, 4);
    const int32_t k = grid.AddMOObject(mo.get());
    ASSERT_GE(k, 0);
    EXPECT_EQ(mo->mGridIndex, k);
    EXPECT_EQ(mo->mGrid, &grid);
    // The count covers the whole index, so this also shows that no other MO has lines in the
    // shared grid now.
    EXPECT_EQ(grid.mMOLines.mUsedLines, n);
    ExpectListedInRectangles(grid, k);

    // A second registration changes nothing.
    const int32_t entries = grid.mMOLines.mUsedCellEntries;
    EXPECT_FALSE(grid.RegisterMOObjectLines(k));
    EXPECT_EQ(grid.mMOLines.mUsedLines, n);
    EXPECT_EQ(grid.mMOLines.mUsedCellEntries, entries);

    // Un-index and re-index after a move.
    mo->MoveTo({31.3f, 12.7f}, 0.6f);
    // Called after the move, so the entries must be found from the index and not from the outline.
    // Un-indexing gives back the cell entries, while the line records stay for IndexMOObjectLines
    // to use again.
    EXPECT_TRUE(grid.UnIndexMOObjectLines(k));
    EXPECT_EQ(grid.mMOLines.mUsedCellEntries, 0);
    EXPECT_TRUE(grid.IndexMOObjectLines(k));
    ExpectListedInRectangles(grid, k);

    // A line leaving the grid stops the indexing of the rest.
    mo->MoveTo({0.05f, 12.0f}, 0.0f);
    EXPECT_TRUE(grid.UnIndexMOObjectLines(k));
    EXPECT_FALSE(grid.IndexMOObjectLines(k));
    // A listed line takes at least one entry, so n lines would need n or more; fewer proves that
    // the indexing stopped early.
    EXPECT_LT(grid.mMOLines.mUsedCellEntries, n);

    // Deleting gives back the line records as well as the cell entries. A second delete of the
    // same index finds nothing and answers false.
    EXPECT_TRUE(grid.DelMOObject(k));
    EXPECT_EQ(mo->mGridIndex, -1);
    EXPECT_EQ(grid.mMOLines.mUsedLines, 0);
    EXPECT_EQ(grid.mMOLines.mUsedCellEntries, 0);
    EXPECT_FALSE(grid.DelMOObject(k));
}

// Calls each entry point with a bad index or record and checks both the refusal and the logged
// message.
TEST_F(WorldGridMOTest, RegistrationRefusesWrongRecords)
{
    SLVLogger logger;
    WorldGrid& grid = SharedWorldGrid();
    MO twoPoints;
    twoPoints.mOutline.SetSize(2, 3);
    // AddObject on the index itself skips the checks of AddMOObject, which is how a record with a
    // null MO and one with only two points get in.
    const int32_t empty = grid.mMOLines.AddObject(nullptr);
    const int32_t thin = grid.mMOLines.AddObject(&twoPoints);
    // A pointer to the method in each row lets one loop run all the refusals.
    const struct
    {
        int32_t k;
        bool (WorldGrid::*call)(int32_t);
        const char* message;
    } cases[] = {
        {-1, &WorldGrid::DelMOObject, "DelMOObject - wrong index"},
        {1 << 20, &WorldGrid::DelMOObject, "DelMOObject - wrong index"},
        {-1, &WorldGrid::RegisterMOObjectLines, "RegisterMOObjectLines - wrong index"},
        {empty, &WorldGrid::RegisterMOObjectLines, "RegisterMOObjectLines - pMO is null"},
        {thin, &WorldGrid::RegisterMOObjectLines, "RegisterMOObjectLines - wrong MO"},
        {-1, &WorldGrid::IndexMOObjectLines, "IndexMOObjectLines - wrong index"},
    };
    for (const auto& c : cases)
    {
        // Sets a known last error before each call, so a message left from the row before cannot
        // make a check pass.
        SLVLogger::Error("none");
        EXPECT_FALSE((grid.*c.call)(c.k)) << c.message;
        EXPECT_EQ(SLVLogger::GetLastError(), c.message);
    }
    // A record without lines is refused silently.
    SLVLogger::Error("none");
    // The thin record was refused registration above, so it has no lines to index. The empty one
    // has no MO to delete. Neither call may touch the last error.
    EXPECT_FALSE(grid.IndexMOObjectLines(thin));
    EXPECT_FALSE(grid.DelMOObject(empty));
    EXPECT_EQ(SLVLogger::GetLastError(), "none");

    // A disabled grid refuses a sound MO with -1 and leaves the MO unregistered.
    grid.mEnabled = false;
    auto mo = Box(2, {20.0f, 20.0f});
    EXPECT_EQ(grid.AddMOObject(mo.get()), -1);
    EXPECT_EQ(mo->mGridIndex, -1);
}

// Puts one box into the grid and asks each kind of query about it, changing one flag at a time.
// Each flag is put back before the next part, so the order of the parts matters.
TEST_F(WorldGridMOTest, QueriesSeeMOLinesUnlessTheMOIsLeftOut)
{
    SLVLogger logger;
    WorldGrid& grid = SharedWorldGrid();
    auto target = Box(1, {20.0f, 20.0f});
    // Never added to the grid: it serves as the MO that asks, or as the one to leave out.
    auto other = Box(2, {40.0f, 40.0f});
    ASSERT_GE(grid.AddMOObject(target.get()), 0);
    Assembly assembly;
    PairFlags pairs;
    for (MO* mo : {target.get(), other.get()})
    {
        // Each MO finds its pair flags by its own row number in a 2 by 2 table, so target is 0 and
        // other is 1.
        mo->mPairIndex = mo == target.get() ? 0 : 1;
        mo->mPairRowCount = 2;
        mo->mPairs = &pairs;
    }

    // Rays into the box meet a facing line; a ray out of it meets none.
    const VectorF from(10.0f, 20.05f), centre(20.0f, 20.05f);
    // Casts to the box's centre and checks on each call that no terrain line is reported, that ref
    // is set exactly when there is a hit, and that it belongs to target.
    auto rayHits = [&](const VectorF& from, MO* ignoreMO, Assembly* ignoreAssembly, bool skip) {
        MOLineRef* ref = nullptr;
        TerrainLine* line = nullptr;
        const bool hit = grid.RayCast(from, centre, nullptr, nullptr, &line, &ref, ignoreMO, ignoreAssembly, skip);
        EXPECT_EQ(line, nullptr);
        EXPECT_EQ(hit, ref != nullptr);
        EXPECT_TRUE(!ref || ref->mMO == target.get());
        return hit;
    };
    // The misses below mean something only if this plain ray hits, hence the ASSERT.
    ASSERT_TRUE(rayHits(from, nullptr, nullptr, false));
    EXPECT_TRUE(rayHits({20.05f, 30.0f}, nullptr, nullptr, false));
    {
        MOLineRef* ref = nullptr;
        EXPECT_FALSE(grid.RayCast(centre, from, nullptr, nullptr, nullptr, &ref, nullptr, nullptr, false));
    }

    EXPECT_FALSE(rayHits(from, target.get(), nullptr, false));
    EXPECT_TRUE(rayHits(from, other.get(), nullptr, false));
    // The MO's own flag counts only when the caller asks for it with the last argument, as the
    // pair of calls shows.
    target->mDontBounceOffMOs = true;
    EXPECT_FALSE(rayHits(from, nullptr, nullptr, true));
    EXPECT_TRUE(rayHits(from, nullptr, nullptr, false));
    target->mDontBounceOffMOs = false;
    target->mAssemblyLinked = &assembly;
    EXPECT_FALSE(rayHits(from, nullptr, &assembly, false));
    target->mAssemblyLinked = nullptr;
    // With the pair's bounce switched off, a ray asked on behalf of other passes through target,
    // although target's own flags are clear.
    pairs.SetBounces(0, 1, false);
    EXPECT_FALSE(rayHits(from, other.get(), nullptr, false));
    pairs.SetBounces(0, 1, true);

    // Sweeps: an overlapping pair passes and is marked touched only without a velocity.
    pairs.SetOverlap(0, 1, true);
    pairs.SetTouched(0, 1, false);
    MOLineRef* ref = nullptr;
    const VectorF velocity(1.0f, 0.0f);
    // The sweep with a velocity must come first: the one without it sets the touched mark, which
    // would spoil the check that the mark is still clear.
    EXPECT_FALSE(grid.FindNearestLineHit(from, centre, nullptr, nullptr, nullptr, &ref, other.get(), nullptr, nullptr,
                                         nullptr, false, &velocity));
    EXPECT_FALSE(pairs.Touched(0, 1));
    EXPECT_FALSE(grid.FindNearestLineHit(from, centre, nullptr, nullptr, nullptr, &ref, other.get(), nullptr, nullptr,
                                         nullptr, false, nullptr));
    EXPECT_TRUE(pairs.Touched(0, 1));
    pairs.SetOverlap(0, 1, false);
    // Starts at -1, so a value between 0 and 1 shows that the query wrote it. It is the share of
    // the way from the start to the centre.
    float t = -1.0f;
    EXPECT_TRUE(grid.FindNearestLineHit(from, centre, nullptr, &t, nullptr, &ref, other.get(), nullptr, nullptr,
                                        nullptr, false, nullptr));
    EXPECT_GT(t, 0.0f);
    EXPECT_LT(t, 1.0f);

    // Fast particles pass an MO that lets them.
    target->mDontCollideParticlesSpeedFlag = true;
    target->mDontCollideParticlesSpeed = 4.0f;
    const VectorF fast(3.0f, 0.0f);
    EXPECT_FALSE(grid.FindNearestLineHit(from, centre, nullptr, nullptr, nullptr, &ref, nullptr, nullptr, nullptr,
                                         nullptr, false, &fast));
    // The same sweep hits once the eleventh argument is true, so that argument overrides the MO's
    // permission to pass.
    EXPECT_TRUE(grid.FindNearestLineHit(from, centre, nullptr, nullptr, nullptr, &ref, nullptr, nullptr, nullptr,
                                        nullptr, true, &fast));
    target->mDontCollideParticlesSpeedFlag = false;

    // About 80 % of the tested lines let a particle through; none with skipNoBounceMOs.
    target->mDontCollideParticlesPercFlag = true;
    target->mDontCollideParticlesPerc = 0.8f;
    // At 0.2 hits a sweep, 2000 sweeps give 400 on average with a standard deviation of about 18.
    // The margin of 80 is more than four of those, so a chance failure is very unlikely.
    int hits = 0, skipHits = 0;
    for (int i = 0; i < 2000; ++i)
    {
        hits += grid.FindNearestLineHit(from, centre, nullptr, nullptr, nullptr, &ref, nullptr, nullptr, nullptr,
                                        nullptr, false, nullptr);
        skipHits += grid.FindNearestLineHit(from, centre, nullptr, nullptr, nullptr, &ref, nullptr, nullptr, nullptr,
                                            nullptr, true, nullptr);
    }
    EXPECT_NEAR(hits, 400, 80);
    EXPECT_EQ(skipHits, 2000);
    target->mDontCollideParticlesPercFlag = false;

    // Leaving the MO: only the lines that do not face the motion count.
    const VectorF away = centre + (centre - from);
    VectorF hit;
    EXPECT_TRUE(grid.FindNearestLineHitOnMO(centre, away, &hit, nullptr, &ref, target.get(), nullptr));
    // Coming from outside, the sweep crosses only the side that faces it and stops at the centre
    // before the far side, so nothing counts.
    EXPECT_FALSE(grid.FindNearestLineHitOnMO(from, centre, &hit, nullptr, &ref, target.get(), nullptr));
    EXPECT_FALSE(grid.FindNearestLineHitOnMO(centre, away, &hit, nullptr, &ref, other.get(), nullptr));

    // Push-out passes over other MOs' lines.
    EXPECT_TRUE(grid.FindPushOutHit(centre, away, centre, &hit, target.get()));
    EXPECT_FALSE(grid.FindPushOutHit(centre, away, centre, &hit, other.get()));

    // Light: only MOs that stop ray light block a cell.
    const VectorI cell = PointToGridCell(hit);
    const int32_t index = cell.mX + (cell.mY << 12);
    const RectF segment(centre, away);
    bool isMO = false;
    EXPECT_FALSE(grid.FindLightBlockInCell(segment, index, nullptr, nullptr, &isMO));
    target->mStopsRayLight = true;
    EXPECT_TRUE(grid.FindLightBlockInCell(segment, index, nullptr, &t, &isMO));
    EXPECT_TRUE(isMO);
    // The pair flags are declared after the MOs and so destroyed first; the pointers are cleared
    // to leave none dangling.
    for (MO* mo : {target.get(), other.get()})
        mo->mPairs = nullptr;
}

// Compares the two bounce questions over the four settings of a pair: BouncesOffMOQuery only asks,
// while BouncesOffMO also marks an overlapping pair as touched.
TEST_F(WorldGridMOTest, BounceQueriesReadThePairMatrices)
{
    auto a = Box(1, {20.0f, 20.0f});
    auto b = Box(2, {30.0f, 20.0f});
    PairFlags pairs;
    for (MO* mo : {a.get(), b.get()})
    {
        mo->mPairIndex = mo == a.get() ? 3 : 1;
        mo->mPairRowCount = 4;
        mo->mPairs = &pairs;
    }
    // Overlap outweighs bounce: with both set the result is false and the pair is marked. With
    // neither set the result is false too, but without a mark.
    const struct
    {
        bool bounce, overlap;
        bool result, marked;
    } cases[] = {{true, false, true, false}, {false, false, false, false}, {true, true, false, true},
                 {false, true, false, true}};
    for (const auto& c : cases)
    {
        pairs.SetBounces(3, 1, c.bounce);
        pairs.SetOverlap(3, 1, c.overlap);
        // The mark stays once set, so it is cleared for each case.
        pairs.SetTouched(3, 1, false);
        EXPECT_EQ(a->BouncesOffMOQuery(b.get()), c.result);
        // Checked between the two calls, since after BouncesOffMO it could no longer be told which
        // one had set the mark. Written as (3, 1) and read as (1, 3), the pair is also shown to be
        // the same in either order.
        EXPECT_FALSE(pairs.Touched(1, 3));
        EXPECT_EQ(b->BouncesOffMO(a.get()), c.result);
        EXPECT_EQ(pairs.Touched(1, 3), c.marked);
    }
    for (MO* mo : {a.get(), b.get()})
        mo->mPairs = nullptr;
}

// While the step holds the owners' table, the contact queries read the MOs
// they meet from it: they must answer exactly as from the records, set the
// same touched marks, and read the records again once it is released.
TEST_F(WorldGridMOTest, HeldLineOwnersAnswerAsTheRecords)
{
    SLVLogger logger;
    WorldGrid& grid = SharedWorldGrid();
    auto a = Box(1, {20.0f, 20.0f});
    auto b = Box(2, {20.1f, 20.05f});  // overlaps a
    PairFlags pairs;
    Assembly first, second;
    for (MO* mo : {a.get(), b.get()})
    {
        ASSERT_GE(grid.AddMOObject(mo), 0);
        mo->mPairIndex = mo == a.get() ? 0 : 1;
        mo->mPairRowCount = 2;
        mo->mPairs = &pairs;
    }
    // Values of b that reach the contacts, so a wrong or stale copy in the held table changes the
    // numbers compared.
    b->mSlippery = 0.4f;
    b->mInvMass = 0.25f;
    const struct
    {
        const char* name;
        bool bounce, overlap, dontBounce, assemblies;
    } cases[] = {{"plain", true, false, false, false},
                 {"no bounce", false, false, false, false},
                 {"overlap pair", true, true, false, false},
                 {"does not bounce off MOs", true, false, true, false},
                 {"two assemblies", true, false, false, true}};
    LineContactList contacts(64);
    // Plain copies of the results, because the contact list is filled anew by each call.
    struct Answer
    {
        std::vector<float> crossings;
        bool swept = false, touched = false;
    };
    // Runs a collision query and a sweep for a, held or not, and returns what they found. The
    // release also runs when nothing was held, so each call ends in the same state.
    auto ask = [&](bool held) {
        if (held)
            grid.HoldMOLineOwners();
        Answer answer;
        EXPECT_TRUE(grid.ComputeLineCollisions(a->mOutline, contacts, false, true, nullptr, a.get(), nullptr));
        for (int i = 0; i < contacts.count; ++i)
        {
            const MOContact& c = contacts.data[i];
            answer.crossings.insert(answer.crossings.end(), {c.mHitPoint.mX, c.mHitPoint.mY, c.mNormal.mX, c.mSlide,
                                                             c.mRestitutionTerm, c.mInvMassSum, c.mOtherArmPerp.mY});
        }
        MOLineRef* ref = nullptr;
        // The sweep ends at a's centre and leaves a itself out, so b is the MO it can meet. The
        // null velocity lets it mark an overlapping pair.
        answer.swept = grid.FindNearestLineHit({18.0f, 20.05f}, a->mPosition, nullptr, nullptr, nullptr, &ref, a.get(),
                                               nullptr, nullptr, nullptr, true, nullptr);
        answer.touched = pairs.Touched(0, 1);
        grid.ReleaseMOLineOwners();
        return answer;
    };
    for (const auto& c : cases)
    {
        pairs.SetBounces(0, 1, c.bounce);
        b->mDontBounceOffMOs = c.dontBounce;
        // Two different assemblies must not hide the MOs from each other, so this case still
        // expects contacts.
        a->mAssemblyLinked = c.assemblies ? &first : nullptr;
        b->mAssemblyLinked = c.assemblies ? &second : nullptr;
        Answer answers[2];
        // The bool picks the slot: answers[0] comes from the records, answers[1] from the held
        // table.
        for (bool held : {false, true})
        {
            // Set again for each of the two runs, as the first run may have left the touched mark.
            pairs.SetOverlap(0, 1, c.overlap);
            pairs.SetTouched(0, 1, false);
            answers[held] = ask(held);
        }
        EXPECT_EQ(answers[1].crossings, answers[0].crossings) << c.name;
        EXPECT_EQ(answers[1].swept, answers[0].swept) << c.name;
        EXPECT_EQ(answers[1].touched, answers[0].touched) << c.name;
        // Equal answers could also be equally empty, so the outcome itself is checked: contacts
        // appear in the plain and the two-assembly case and in no other.
        EXPECT_EQ(answers[0].crossings.empty(), !c.bounce || c.overlap || c.dontBounce) << c.name;
        EXPECT_EQ(answers[0].touched, c.overlap) << c.name;
    }
    // Back to the plain case, in which the query below is known to find contacts.
    pairs.SetBounces(0, 1, true);
    pairs.SetOverlap(0, 1, false);
    b->mDontBounceOffMOs = false;

    // Released, the queries follow the records again.
    grid.HoldMOLineOwners();
    grid.ReleaseMOLineOwners();
    // Changed after the release; a query still reading the table would report 0.4 in mSlide.
    b->mSlippery = 0.7f;
    ASSERT_TRUE(grid.ComputeLineCollisions(a->mOutline, contacts, false, true, nullptr, a.get(), nullptr));
    ASSERT_GT(contacts.count, 0);
    for (int i = 0; i < contacts.count; ++i)
        EXPECT_EQ(contacts.data[i].mSlide, 0.7f);
    // The MOs outlive the pair flags and assemblies declared after them, so these pointers are
    // cleared, and the shared grid lets go of both MOs.
    for (MO* mo : {a.get(), b.get()})
    {
        grid.DelMOObject(mo->mGridIndex);
        mo->mPairs = nullptr;
        mo->mAssemblyLinked = nullptr;
    }
}

TEST_F(WorldGridMOTest, ReIndexingAndSweepingMOsAllocateNothing)
{
    SLVLogger logger;
    WorldGrid& grid = SharedWorldGrid();
    std::vector<std::unique_ptr<MO>> mos;
    std::vector<int32_t> indexes;
    for (int i = 0; i < 20; ++i)
    {
        mos.push_back(Box(i + 1, {20.0f + 0.15f * float(i), 20.0f}));  // neighbours overlap
        indexes.push_back(grid.AddMOObject(mos.back().get()));
    }
    // Positions are computed from the start and not added up, so a round number leads to the same
    // places each time. The measured rounds thus repeat the warm-up's positions and need no more
    // room than it did.
    auto moveAll = [&](float shift) {
        for (size_t i = 0; i < mos.size(); ++i)
        {
            mos[i]->MoveTo({20.0f + 0.15f * float(i) + shift, 20.0f + shift}, shift);
            grid.UnIndexMOObjectLines(indexes[i]);
            grid.IndexMOObjectLines(indexes[i]);
        }
    };
    LineContactList contacts(64);
    BasicArray<PointGridRecord> records;
    BasicArray<int32_t> stack;
    auto collideAll = [&]() {
        int found = 0;
        for (auto& mo : mos)
        {
            // Asks for the larger of the present capacity and the outline's count, so a small
            // outline after a large one does not shrink the array: a capacity of 12 stays 12 for 8
            // points.
            records.SetSize(mo->mOutline.count, records.capacity > mo->mOutline.count ? records.capacity : mo->mOutline.count);
            grid.ComputeLineCollisions(mo->mOutline, contacts, true, true, nullptr, mo.get(), nullptr);
            grid.PairLineCrossings(contacts, records, stack);
            found += contacts.count;
        }
        return found;
    };
    for (int round = 0; round < 5; ++round)  // the pools and lists grow to their steady size here
    {
        moveAll(0.1f * float(round));
        collideAll();
    }
    // Cleared after the warm-up, so the sum checked at the end covers the measured rounds alone.
    for (int slot : {183, 184, 185})
        logger.items[slot].Int() = 0;
    int hits = 0, crossings = 0;
    for (int round = 0; round < 5; ++round)
    {
        moveAll(0.1f * float(round));
        crossings += collideAll();
        for (int i = 0; i < 200; ++i)
        {
            // Slanted lines from y = 15 to y = 25, starting from x = 19 to almost 23, cut through
            // the row of boxes near y = 20.
            const VectorF a(19.0f + 0.02f * float(i), 15.0f);
            const VectorF b(a.mX + 1.0f, 25.0f);
            MOLineRef* ref;
            TerrainLine* line;
            hits += grid.RayCast(a, b, nullptr, nullptr, &line, &ref, nullptr, nullptr, false);
            hits += grid.FindNearestLineHit(a, b, nullptr, nullptr, &line, &ref, nullptr, nullptr, nullptr, nullptr,
                                            false, nullptr);
        }
    }
    // Shows that the queries really met MOs; without it, zero allocations could merely mean that
    // nothing was done.
    EXPECT_GT(hits, 100);
    EXPECT_GT(crossings, 100);
    EXPECT_EQ(logger.items[183].Int() + logger.items[184].Int() + logger.items[185].Int(), 0);
}

// The step's re-index of a list of MOs leaves every cell's chain as taking
// each out and indexing it again in turn does, whether the cells were found
// beforehand (on the pool) or by the re-index, and when a line leaves the
// grid; once grown, it allocates nothing.
TEST_F(WorldGridMOTest, AListReIndexLeavesTheChainsOfReIndexingEachMOInTurn)
{
    SLVLogger logger;
    std::vector<std::unique_ptr<MO>> mos;
    for (int i = 0; i < 8; ++i)
        mos.push_back(Box(i + 1, {20.0f + 0.2f * float(i), 20.0f + 0.1f * float(i)}));  // neighbours overlap
    // Two separate grids hold the same MOs. The ASSERT on equal indexes below matters because an
    // MO remembers a single index, and indexes[i] is used for both grids.
    auto plain = std::make_unique<WorldGrid>();
    auto listed = std::make_unique<WorldGrid>();
    plain->Init();
    listed->Init();
    std::vector<int32_t> indexes;
    for (auto& mo : mos)
    {
        indexes.push_back(plain->AddMOObject(mo.get()));
        ASSERT_EQ(listed->AddMOObject(mo.get()), indexes.back());
    }
    // Flattens the index into numbers: each filled cell as -1 - cell, then the lines of its chain
    // in order. Cell 5 gives -6, which cannot be taken for a line number.
    auto chains = [](const WorldGrid& grid) {
        std::vector<int32_t> all;
        const GridLineIndex& index = grid.mMOLines;
        index.mCellHeads.VisitMadeInRowOrder(false, [&](int32_t cell, int32_t head) {
            // A cell without entries is left out, so storage that one grid has made and the other
            // has not is no difference.
            if (head < 0)
                return;
            all.push_back(-1 - cell);
            for (int32_t e = head; e >= 0; e = index.mCellEntries.data[e].mNext)
                all.push_back(index.mCellEntries.data[e].mLine);
        });
        return all;
    };
    // The last MO sits out of the list; the first leaves the grid in round 6.
    const std::vector<size_t> list = {3, 0, 5, 1, 6, 2, 4};
    for (int round = 0; round < 12; ++round)
    {
        // From here to round 11 the pools must have reached their size; earlier growth is not
        // counted.
        if (round == 8)
            for (int slot : {183, 184, 185})
                logger.items[slot].Int() = 0;
        // All the moves come before either grid is re-indexed, so both read the same outlines.
        for (size_t i : list)
        {
            const float x = i == 0 && round == 6 ? 0.01f : 20.0f + 0.2f * float(i) + 0.13f * float(round % 3);
            mos[i]->MoveTo({x, 20.0f + 0.1f * float(i) + 0.07f * float(round)}, 0.05f * float(round));
        }
        for (size_t i : list)
        {
            plain->UnIndexMOObjectLines(indexes[i]);
            plain->IndexMOObjectLines(indexes[i]);
        }
        plain->mMOLines.CompactEntries();
        listed->StartMOReindex();
        // Even rounds find the cells beforehand, odd ones leave that to AddToMOReindex. Round 6,
        // in which MO 0 leaves the grid, is one of the prepared kind.
        const bool prepared = round % 2 == 0 && listed->PrepareMOLineCells();
        for (size_t i : list)
        {
            // The re-index runs between StartMOReindex and FinishMOReindex; when a table is
            // prepared, each MO's cells are found before that MO is added.
            if (prepared)
            {
                ASSERT_TRUE(listed->FindMOLineCells(indexes[i]));
            }
            listed->AddToMOReindex(indexes[i]);
        }
        listed->FinishMOReindex();
        ASSERT_EQ(chains(*listed), chains(*plain)) << "round " << round;
        EXPECT_EQ(listed->mMOLines.mUsedCellEntries, plain->mMOLines.mUsedCellEntries) << "round " << round;
    }
    EXPECT_EQ(logger.items[183].Int() + logger.items[184].Int() + logger.items[185].Int(), 0);
    // Without a prepared table no record's cells are written.
    EXPECT_FALSE(listed->FindMOLineCells(indexes[0]));
}

// MOs that travel over the grid enter new tiles of cells all the time; the
// tiles they leave lend their storage, so once the index holds the most the
// MOs covered at once, moving on allocates nothing. The memory estimate
// counts exactly the arrays the grid holds and follows every growth.
TEST_F(WorldGridMOTest, TravellingMOsReuseTheTilesTheyLeaveAndTheEstimateFollows)
{
    SLVLogger logger;
    std::vector<std::unique_ptr<MO>> mos;
    for (int i = 0; i < 6; ++i)
        mos.push_back(Box(i + 1, {40.0f + 3.0f * float(i), 40.0f}));
    // Filled before the counter is read below, so that its own storage is not taken for the
    // grid's.
    BasicArray<VectorF> square;
    for (VectorF p : {VectorF(600.0f, 600.0f), VectorF(700.0f, 600.0f), VectorF(700.0f, 700.0f), VectorF(600.0f, 700.0f)})
        square.Add(p);
    const int32_t arraysBefore = logger.items[186].Int();
    auto grid = std::make_unique<WorldGrid>();
    grid->Init();
    // The grid's arrays plus the line records' chunks, which are not arrays.
    auto held = [&] {
        // Line records are stored in whole chunks, so the count is rounded up: no lines take no
        // chunk, one line takes one, and ChunkSize + 1 lines take two.
        const int64_t chunks = ChunkedArray<MOLineRef>::ChunkSize;
        const int64_t terrainChunks = (grid->mTerrainLineGeometry.count + chunks - 1) / chunks;
        const int64_t moChunks = (grid->mMOLineRefs.count + chunks - 1) / chunks;
        // The difference goes through an unsigned 32-bit value before it is widened, so a large
        // one does not turn negative.
        return int64_t(uint32_t(logger.items[186].Int() - arraysBefore)) +
               terrainChunks * chunks * int64_t(sizeof(TerrainLine)) + moChunks * chunks * int64_t(sizeof(MOLineRef));
    };
    EXPECT_EQ(grid->mMemoryEstimate, held());

    std::vector<int32_t> indexes;
    for (auto& mo : mos)
        indexes.push_back(grid->AddMOObject(mo.get()));
    EXPECT_EQ(grid->mMemoryEstimate, held());
    // Moves each MO by 0.7 to the right and 0.3 up per step and re-indexes it at once. Positions
    // follow from the step number, so the second call carries on where the first ended.
    auto travel = [&](int from, int to) {
        for (int step = from; step < to; ++step)
            for (size_t i = 0; i < mos.size(); ++i)
            {
                mos[i]->MoveTo({40.0f + 3.0f * float(i) + 0.7f * float(step), 40.0f + 0.3f * float(step)}, 0.0f);
                grid->UnIndexMOObjectLines(indexes[i]);
                grid->IndexMOObjectLines(indexes[i]);
            }
    };
    // These steps let the storage grow to what the MOs need at once, which sets the estimate that
    // must then hold.
    travel(0, 20);
    const int32_t estimate = grid->mMemoryEstimate;
    EXPECT_EQ(estimate, held());
    for (int slot : {183, 184, 185})
        logger.items[slot].Int() = 0;
    travel(20, 400);  // about 270 units to the right, 115 up: thousands of tiles entered and left
    EXPECT_EQ(logger.items[183].Int() + logger.items[184].Int() + logger.items[185].Int(), 0);
    EXPECT_EQ(grid->mMemoryEstimate, estimate);
    for (size_t i = 0; i < mos.size(); ++i)
        ExpectListedInRectangles(*grid, indexes[i]);
    // Nothing stays behind where the MOs were, and the tiles left read empty.
    EXPECT_FALSE(grid->mMOLines.MayHaveEntries(0, 0, 4 * 200, 4095));
    const VectorI start = PointToGridCell({45.0f, 40.0f});
    // Reading a cell of a tile that does not exist gives -1, and the next check shows that the
    // read did not make the tile.
    EXPECT_EQ(grid->mMOLines.mCellHeads[start.mX + (start.mY << 12)], -1);
    EXPECT_FALSE(grid->mMOLines.mCellHeads.IsMade(grid->mMOLines.mCellHeads.TileOf(start.mX + (start.mY << 12))));

    // Heat, zones and terrain grow the grid too; the estimate stays the bytes held.
    grid->ResetHeatingField(100.0f, -100.0f);
    grid->AddTerrainHeat(square, 2.0f, -5.0f, 50.0f);
    EXPECT_EQ(grid->mMemoryEstimate, held());
    // A terrain record without an object is enough here, since its lines are registered directly
    // from the square's points.
    const int32_t k = grid->mTerrainLines.AddObject(nullptr);
    ASSERT_TRUE(grid->RegisterTerrainLines(k, square.data, square.count));
    ASSERT_TRUE(grid->IndexTerrainObjectLines(k));
    // The terrain calls above went in below the grid's usual entry point, so the estimate is
    // brought up to date by hand; the heat call needed no such step.
    grid->UpdateMemoryEstimate();
    EXPECT_EQ(grid->mMemoryEstimate, held());
    // The grid is declared after the MOs and destroyed before them, so they are taken out while it
    // still exists.
    for (int32_t index : indexes)
        grid->DelMOObject(index);
}

}  // namespace
}  // namespace SLV
