/*
 * Drives the damage side of the physics through a shared scene: splitting MOs, dents, heat,
 * melting, blast waves and the links that hang on an MO. Shapes are built by hand and put in the
 * scene's lists and grid. A test then either calls one stage directly with prepared contacts or
 * temperatures, or runs whole scene updates and looks at what they left behind. Break requests are
 * the thread through much of it: a hit, cold or a test sets a break point on the MO, and a later
 * pass turns it into two pieces. As the scene outlives a single test, set-up empties it and writes
 * the settings again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "common/PhysicsSceneFixture.h"
#include "common/SharedOwners.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "gameplay/SceneContent.h"
#include "gameplay/SceneUpdate.h"
#include "particles/PS.h"
#include "physics/ExplosionWave.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/materials/Material.h"
#include "script/handles/Handles.h"
#include "world/Light.h"
#include "world/PileScene.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/ScenePhysics.h"
#include "world/SceneStep.h"
#include "world/TO.h"

namespace SLV {
namespace {

// Points run counter-clockwise from (r, 0), evenly spaced, so their centroid is the origin as
// AddShape requires. With n = 6 and r = 0.5 the second point lies at 60 degrees, about (0.25,
// 0.433).
std::vector<VectorF> Regular(int n, float r)
{
    std::vector<VectorF> points;
    for (int i = 0; i < n; ++i)
    {
        const float a = float(i) * 6.2831853f / float(n);
        points.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return points;
}

// One set-up scene per program, emptied between cases.
class MODamageTest : public test::PhysicsSceneFixture
{
protected:
    void SetUp() override
    {
        // Clearing comes before the ground is added, otherwise the ground would be cleared along
        // with the former test's MOs. Tests that empty the scene again midway must add the ground
        // again too.
        test::ClearScenePhysics(Core());
        test::AddGround(Core(), mGround, 80.0f);
        // Which MOs simulate is the active sets' test; here every MO does.
        Own<SceneUpdate>().mAllActive = true;
        sConfig->mParallelismEnabled = false;
        // With light heating off and both speeds at zero, temperatures move only in a test that
        // sets up its own source. These fields belong to the shared scene, so a test that switches
        // them on needs no clean-up beyond the next set-up.
        Own<SceneFields>().mLightHeatingOrCoolingON = false;
        Own<SceneFields>().mAmbientTemperatureChangeSpeed = Own<SceneFields>().mLightHeatingSpeed = 0.0f;
        ListsOf(Core()).mWorldGrid.ResetHeatingField(1.0f, -1.0f);
    }

    // An MO of the given outline (already centred on its centroid) in the scene and its grid.
    static MO* AddShape(const std::vector<VectorF>& points, VectorF centre, float tessellation)
    {
        SceneCore& s = Core();
        MO* mo = Own<SceneContent>().AddMO(false);
        if (!mo)
            return nullptr;
        BasicArray<VectorF> outline;
        // Count 0 with room for all the points; the loop below then appends into that space.
        outline.SetSizeAligned(0, int(points.size()));
        for (VectorF p : points)
            outline.AddAligned(p);
        uint8_t error = 0;
        if (!mo->mShape.Create(outline, tessellation, error, true))
            return nullptr;
        mo->mShape.SetTextureMapping({0.5f, 0.5f}, {0.25f, 0.25f});
        mo->mShape.ComputeHull(mo->mHullWidth, mo->mHullRadius);
        mo->mShape.ComputeHullPoints();
        // The count is read back from the created shape, not from the points passed in, so the
        // arrays below match whatever outline the shape really holds.
        const int n = mo->mShape.mOutlineCount;
        mo->mLocalOutline.SetSizeAligned(n, n + 1);
        for (int i = 0; i < n; ++i)
            mo->mLocalOutline.data[i] = mo->mShape.mPoints.data[i];
        // A copy of the first point goes one past the count, in the extra slot reserved above. The
        // count stays n, yet the edge from i to i + 1 can be read for the last point without
        // wrapping.
        mo->mLocalOutline.data[n] = mo->mLocalOutline.data[0];
        // Area and thickness are set before the mass, and the mass before the inertia, so that
        // neither is worked out from a stale value.
        mo->mArea = mo->mOriginalArea = mo->mShape.ComputeOutlineArea();
        mo->mThickness = 0.75f;
        mo->UpdateMass();
        mo->UpdateInertia();
        // The pose is set before the MO enters the grid, so that it is registered where it lies
        // and not at its initial place.
        mo->SetPositionAndOrientation(centre, 0.0f, true);
        ListsOf(s).mWorldGrid.AddMOObject(mo);
        return mo;
    }

    // Splits mo from the first outline point whose crack gives pieces with
    // the wanted triangle counts (any counts when wantA is 0).
    static bool SplitWith(MO* mo, int wantA, int wantB, MO*& first, MO*& second)
    {
        // Each outline point is tried with a trial break into two scratch polygons, which leaves
        // the scene as it is. The first acceptable start is then requested on the MO and split for
        // real. The result is false when no start gives the wanted counts, or when the real split
        // fails.
        for (int start = 0; start < mo->mShape.mOutlineCount; ++start)
        {
            Polygon a, b;
            // The trial draws from a copy, so the MO's own generator does not advance and the
            // result of the real split does not depend on how many starts were tried before it.
            RandomGenerator probe = mo->mRandom;
            if (!mo->mShape.Break(start, {}, a, b, 0.0f, 0.0f, true, probe, nullptr, nullptr, nullptr))
                continue;
            // The order matters: 3 and 5 is a different request from 5 and 3. This lets a test
            // choose which of the two pieces becomes the larger.
            if (wantA && !(a.mTriangles.count == wantA && b.mTriangles.count == wantB))
                continue;
            // The request repeats the start and the zero direction of the trial, so that the real
            // crack runs where the trial found the wanted counts.
            mo->mBreakAtPoint = start;
            mo->mBreakDirection = VectorF();
            mo->mBreakLineDirectionShifter = 0.0f;
            mo->mBreakThroughCore = true;
            return Own<ScenePhysics>().SplitMO(mo, &first, &second, nullptr);
        }
        return false;
    }

    TO mGround;
};

TEST_F(MODamageTest, BreakSharesMassAndAuriumByTrianglesAndHandsOnJoints)
{
    SceneCore& s = Core();
    // A decagon without inner points has 8 triangles; one crack leaves 3 and 5.
    MO* mo = AddShape(Regular(10, 1.0f), {500.0f, 110.0f}, 30.0f);
    ASSERT_TRUE(mo);
    ASSERT_EQ(mo->mShape.mTriangles.count, 8);
    mo->mAurium = 8.0f;
    // Mass and id are copied before the split, because afterwards the scene's list holds the two
    // pieces in place of this MO.
    const float mass = mo->mMass;
    const int32_t oldID = mo->mID;
    // One anchor at an outline point, one far outside the shape.
    Joint* held = AddJoint(mo, nullptr, mo->mShape.mPoints.data[0] * 0.95f, {});
    Joint* lost = AddJoint(mo, nullptr, {5.0f, 5.0f}, {});
    // The comparison is made in world space because a piece has its own local frame: the joint's
    // local anchor may change its numbers while the material point must not move.
    const VectorF heldWorld = mo->GetWorldPointFromLocalPoint(held->mPointA);
    MO *first = nullptr, *second = nullptr;
    ASSERT_TRUE(SplitWith(mo, 3, 5, first, second));
    // Shares go by the number of triangles, not by their areas. With 8 aurium on 8 triangles each
    // triangle carries 1, hence 3 and 5 below.
    EXPECT_FLOAT_EQ(first->mMass, mass * 3.0f / 8.0f);
    EXPECT_FLOAT_EQ(second->mMass, mass * 5.0f / 8.0f);
    EXPECT_FLOAT_EQ(first->mAurium, 3.0f);
    EXPECT_FLOAT_EQ(second->mAurium, 5.0f);
    EXPECT_EQ(ListsOf(s).mMOs.count, 2);
    // The larger piece takes the old id.
    MO* larger = first->mArea > second->mArea ? first : second;
    EXPECT_EQ(larger->mID, oldID);
    EXPECT_EQ(ListsOf(s).mMOs.GetMOByID(oldID), larger);
    // Joints go to the piece that holds their anchor, to the second when none does.
    MO* holder = held->mMOA;
    ASSERT_TRUE(holder == first || holder == second);
    EXPECT_TRUE(holder->mShape.IsPointInside(held->mPointA));
    EXPECT_NEAR((holder->GetWorldPointFromLocalPoint(held->mPointA) - heldWorld).GetLength(), 0.0f, 1e-4f);
    EXPECT_EQ(lost->mMOA, second);
    EXPECT_EQ(first->mJoints.count + second->mJoints.count, 2);
    // Thick pieces bounce off each other and are no fly-out pair.
    EXPECT_EQ(first->BouncesOffMOQuery(second), first->mThickness >= 0.1f);
    for (int32_t i = 0; i < first->mOverlapIDs.count; ++i)
        EXPECT_NE(first->mOverlapIDs.data[i], second->mID);
}

// A piece's record is its parent's but for the id: every editable property
// goes over, those a hand-kept copy once missed among them.
TEST_F(MODamageTest, PiecesTakeOverEveryEditablePropertyOfTheirParent)
{
    MO* mo = AddShape(Regular(10, 1.0f), {500.0f, 110.0f}, 30.0f);
    ASSERT_TRUE(mo);
    // A property lost on the way to a piece is noticed only where its value differs from that of a
    // fresh MO. When a new editable property is added, give it such a value here as well.
    mo->mAirFriction = 0.02f;
    mo->mAirAngularFriction = 0.03f;
    mo->mAllowSleep = false;
    mo->mDenySleepIfJointed = true;
    mo->mStoredValueA = 12.0f;
    mo->mStoredValueB = 13.0f;
    mo->mAllowWounds = mo->mAllowBurning = mo->mAllowMelting = false;
    mo->mMotionBlurIntensity = 0.25f;
    mo->mStopsRayLight = mo->mFoot = mo->mWheel = true;
    mo->mHollownessTune = 0.05f;
    // The hollowness is the sum of base and tune, so a change of the tune has to be carried into
    // it by hand.
    mo->mHollowness = mo->mHollownessBase + mo->mHollownessTune;
    mo->mRestitution = 0.4f;
    mo->mSlippery = 0.3f;
    mo->mBreakLineDirectionShifter = 0.0f;  // as the split sets it
    File parent;
    mo->Save(parent);
    // The length is passed explicitly because the record is binary and may contain zero bytes,
    // which would end a plain C string early.
    const std::string expected(reinterpret_cast<const char*>(parent.GetData()), size_t(parent.GetSize()));
    MO *first = nullptr, *second = nullptr;
    ASSERT_TRUE(SplitWith(mo, 0, 0, first, second));
    for (MO* piece : {first, second})
    {
        File record;
        piece->Save(record);
        const std::string bytes(reinterpret_cast<const char*>(record.GetData()), size_t(record.GetSize()));
        // The version byte and the id come first.
        ASSERT_EQ(bytes.size(), expected.size());
        // One version byte and the four bytes of the id make 5, and the pieces' ids may differ
        // from the parent's. From there on the records must agree byte for byte.
        EXPECT_EQ(bytes.substr(5), expected.substr(5)) << (piece == first ? "first" : "second");
    }
}

// Scripts and the editor keep naming the piece that stays, whichever of the
// two pieces that is.
TEST_F(MODamageTest, ASplitHandsSelectionAndScriptHandleToTheStayingPiece)
{
    SceneCore& s = Core();
    // The two orders make the larger piece the second one in the first round and the first one in
    // the other, so that both ways of handing over are covered.
    const int sizes[][2] = {{3, 5}, {5, 3}};
    for (const auto& [wantA, wantB] : sizes)
    {
        SCOPED_TRACE(::testing::Message() << wantA << "/" << wantB);
        test::ClearScenePhysics(Core());
        test::AddGround(Core(), mGround, 80.0f);
        // A bystander in the list: a selection that merely fell back to the only other entry would
        // not go unnoticed.
        AddShape(Regular(6, 0.5f), {470.0f, 110.0f}, 30.0f);
        MO* mo = AddShape(Regular(10, 1.0f), {500.0f, 110.0f}, 30.0f);
        ASSERT_TRUE(mo);
        ListsOf(s).mMOs.selected = ListsOf(s).mMOs.IndexOf(mo);
        // The handle is taken before the split and resolved after it, when the MO it was made from
        // has been replaced.
        const MOWrap handle = HandleOfMO(mo);
        MO *first = nullptr, *second = nullptr;
        ASSERT_TRUE(SplitWith(mo, wantA, wantB, first, second));
        MO* staying = first->mArea > second->mArea ? first : second;
        EXPECT_EQ(Get(handle), staying);
        ASSERT_GE(ListsOf(s).mMOs.selected, 0);
        EXPECT_EQ(ListsOf(s).mMOs.data[ListsOf(s).mMOs.selected], staying);
    }
}

TEST_F(MODamageTest, PiecesOfAHitAreHarderToBreakAndPushedApart)
{
    MO* mo = AddShape(Regular(10, 1.0f), {500.0f, 110.0f}, 30.0f);
    ASSERT_TRUE(mo);
    // The factors apply once per break: 300 * 2 = 600 for both thresholds, and 4 * 0.5 = 2 for the
    // number of parts.
    mo->mMinimalImpulseToBreakHull = mo->mMinimalImpulseToBreakCore = 300.0f;
    mo->mAfterBreakMulBreakForce = 2.0f;
    mo->mAfterBreakMulBreakParts = 0.5f;
    mo->mBreakMOToMoreParts = 4.0f;
    mo->mBreakByHit = true;
    mo->mBreakPushApart = true;
    const VectorF centre = mo->mPosition;
    MO *first = nullptr, *second = nullptr;
    ASSERT_TRUE(SplitWith(mo, 0, 0, first, second));
    for (MO* piece : {first, second})
    {
        EXPECT_FLOAT_EQ(piece->mMinimalImpulseToBreakHull, 600.0f);
        EXPECT_FLOAT_EQ(piece->mMinimalImpulseToBreakCore, 600.0f);
        EXPECT_FLOAT_EQ(piece->mBreakMOToMoreParts, 2.0f);
        // Pushed away from the old centre at 3 units per second.
        const VectorF away = piece->mPosition - centre;
        // The parent was at rest, so the whole speed of a piece comes from the push. The new
        // velocity must carry it too, or the two would disagree when the next step begins.
        EXPECT_NEAR(piece->mVelocity.GetLength(), 3.0f, 1e-4f);
        EXPECT_GT(piece->mVelocity.GetDotProduct(away), 0.0f);
        EXPECT_EQ(piece->mNewVelocity, piece->mVelocity);
    }
}

TEST_F(MODamageTest, MultiPieceBreaksRunInOnePassAndFailuresDropTheCrack)
{
    SceneCore& s = Core();
    MO* mo = AddShape(Regular(12, 2.0f), {500.0f, 110.0f}, 0.6f);
    ASSERT_TRUE(mo);
    // Asking for three parts takes two splits, from one MO to two and from two to three. A single
    // pass has to do both and leave no request pending on the pieces.
    mo->mBreakMOToMoreParts = 3.0f;
    mo->PrepareRandomBreak();
    ASSERT_GE(mo->mBreakAtPoint, 0);
    Own<ScenePhysics>().UpdateBreakingMOs();
    // Three parts asked for: the first piece breaks again in the same pass.
    EXPECT_EQ(ListsOf(s).mMOs.count, 3);
    for (int i = 0; i < ListsOf(s).mMOs.count; ++i)
        EXPECT_LT(ListsOf(s).mMOs.data[i]->mBreakAtPoint, 0);

    // An outline point that is no index clears the request without a break.
    MO* other = AddShape(Regular(6, 1.0f), {530.0f, 110.0f}, 30.0f);
    // Far beyond the last outline point. The pass must check the index before it cracks the shape,
    // reset the request to -1, which stands for none, and leave the MO in the list.
    other->mBreakAtPoint = 99;
    Own<ScenePhysics>().UpdateBreakingMOs();
    EXPECT_EQ(other->mBreakAtPoint, -1);
    EXPECT_EQ(ListsOf(s).mMOs.IndexOf(other) >= 0, true);
}

TEST_F(MODamageTest, RemovingATriangleKeepsAttachmentsOnTheirMaterialPoints)
{
    MO* mo = AddShape(Regular(8, 1.5f), {500.0f, 110.0f}, 0.6f);
    ASSERT_TRUE(mo);
    // The pose is turned on purpose. At orientation 0 local and world offsets have the same
    // components, and a shift applied in the wrong frame would pass unseen.
    mo->SetPositionAndOrientation({500.0f, 110.0f}, 0.4f, true);
    Joint* joint = AddJoint(mo, nullptr, {0.2f, 0.1f}, {});
    PS ps;
    ps.mMOLinkLocalPoint = {-0.3f, 0.2f};
    ps.mMOLinked = mo;
    mo->LinkPS(&ps);
    Light light;
    light.mLinkedMO = mo;
    light.mLinkLocalPoint = {0.1f, -0.4f};
    mo->mLinkedLights.Add(&light);
    // Removing a triangle may move the local origin, so the three attachments are remembered as
    // world points. Each must be found at the same place afterwards, to within 1e-4.
    const VectorF jointWorld = mo->GetWorldPointFromLocalPoint(joint->mPointA);
    const VectorF psWorld = mo->GetWorldPointFromLocalPoint(ps.mMOLinkLocalPoint);
    const VectorF lightWorld = mo->GetWorldPointFromLocalPoint(light.mLinkLocalPoint);
    mo->mBreakAtPoint = 2;
    int removed = -1;
    // Not every triangle need be removable, so the loop offers them in turn and stops at the first
    // one taken. The bound is read again on each round, as a removal changes the count.
    for (int t = 0; t < mo->mShape.mTriangles.count && removed < 0; ++t)
        if (mo->RemoveTriangle(t))
            removed = t;
    ASSERT_GE(removed, 0);
    EXPECT_NEAR((mo->GetWorldPointFromLocalPoint(joint->mPointA) - jointWorld).GetLength(), 0.0f, 1e-4f);
    EXPECT_NEAR((mo->GetWorldPointFromLocalPoint(ps.mMOLinkLocalPoint) - psWorld).GetLength(), 0.0f, 1e-4f);
    EXPECT_NEAR((mo->GetWorldPointFromLocalPoint(light.mLinkLocalPoint) - lightWorld).GetLength(), 0.0f, 1e-4f);
    EXPECT_EQ(mo->mBreakAtPoint, 2) << "a pending break at 3 or below stays";
    EXPECT_EQ(mo->mOutline.count, mo->mShape.mOutlineCount);
    // Now the pending break sits on the last outline point. Taking off a triangle that forms a
    // corner shortens the outline by one, which would leave this index past the end unless it is
    // adjusted.
    mo->mBreakAtPoint = mo->mShape.mOutlineCount - 1;
    for (int t = 0; t < mo->mShape.mTriangles.count; ++t)
        if (mo->RemoveTriangle(t))
            break;
    EXPECT_GE(mo->mBreakAtPoint, 0);
    EXPECT_LT(mo->mBreakAtPoint, mo->mShape.mOutlineCount);
    // The particle system and the light are locals, while the MO stays in the scene after the
    // test. Both are unlinked here so that the MO does not keep pointers to dead objects.
    mo->UnlinkPS(&ps, true);
    mo->UnlinkLight(&light);
}

TEST_F(MODamageTest, AHitAboveTheThresholdSplitsTheMOAtTheNextUpdate)
{
    SceneCore& s = Core();
    MO* mo = test::AddBox(Core(), {500.0f, 100.5f}, 1.0f);
    ASSERT_TRUE(mo);
    const int32_t oldID = mo->mID;
    Joint* joint = AddJoint(mo, nullptr, {0.0f, 0.45f}, {});
    // Low enough for the blast to exceed both thresholds.
    mo->mMinimalImpulseToBreakHull = mo->mMinimalImpulseToBreakCore = 1.0f;
    // A blast from the left: its hits are the MO's strongest impulse.
    Own<ScenePhysics>().MakeExplosionWave({498.5f, 100.5f}, 3.0f, 40.0f, 3.0f, 40.0f);
    // This update applies the wave and only records the request. The split waits for the next
    // update, which is why the MO can still be examined in between.
    Own<SceneUpdate>().Update();
    EXPECT_TRUE(mo->mBreakRequested);
    EXPECT_GE(mo->mBreakAtPoint, 0);
    Own<SceneUpdate>().Update();
    // The crack cuts one triangle off the box: that part turns into a shard and
    // leaves the world in the same step; the rest keeps the MO's place.
    ASSERT_EQ(ListsOf(s).mMOs.count, 1);
    MO* kept = ListsOf(s).mMOs.data[0];
    EXPECT_GT(kept->mShape.mTriangles.count, 1);
    EXPECT_NE(kept, mo);
    // The anchor is close to the top edge, so the joint may have gone either to the piece that
    // stays or to the one that left. Both outcomes are accepted.
    EXPECT_TRUE(kept->mJoints.count == 0 || joint->mMOA == kept);
    EXPECT_GE(kept->mGridIndex, 0);
    (void)oldID;
}

TEST_F(MODamageTest, DentsAndBreakRequestsFollowTheStrongestHit)
{
    MO* mo = test::AddBox(Core(), {500.0f, 110.0f}, 1.0f);
    ASSERT_TRUE(mo);
    // Stands in for a step: one contact on outline point 1 with an upward impulse, and no request
    // left over from the former case. The contact is zeroed, so nothing else in it adds to the
    // hit.
    auto hit = [&](float strength) {
        mo->mPointContacts.SetSize(0, mo->mPointContacts.capacity);
        MOContact* c = mo->mPointContacts.AddZeroed();
        c->mIndex = 1;
        c->mAccumulatedImpulse = {0.0f, strength};
        mo->mBreakAtPoint = -1;
        mo->mBreakRequested = false;
    };
    struct Case
    {
        bool frozen;
        float perMass;  // impulse per unit mass
        bool breaks;
        bool core;
    };
    const Case cases[] = {
        {true, 11.0f, true, true},     // frozen: above 10 whatever the hull threshold
        {true, 9.0f, false, false},    //
        {false, 11.0f, false, false},  // unfrozen: below the hull threshold of 300
        {false, 301.0f, true, false},  // above the hull threshold, core threshold 400
        {false, 401.0f, true, true},
    };
    mo->mMinimalImpulseToBreakHull = 300.0f;
    mo->mMinimalImpulseToBreakCore = 400.0f;
    mo->mAllowPlasticDeform = false;
    for (const Case& c : cases)
    {
        mo->mFrozen = c.frozen;
        // Thresholds are compared with impulse per unit mass, hence the product. For an unfrozen
        // MO 301 lies above the hull's 300 but below the core's 400: it breaks, though not through
        // the core.
        hit(c.perMass * mo->mMass);
        mo->Deform();
        EXPECT_EQ(mo->mBreakRequested, c.breaks) << c.perMass;
        EXPECT_EQ(mo->mBreakAtPoint >= 0, c.breaks);
        if (c.breaks)
        {
            EXPECT_EQ(mo->mBreakAtPoint, 1);
            EXPECT_EQ(mo->mBreakThroughCore, c.core);
            EXPECT_TRUE(mo->mBreakByHit && mo->mBreakIntoParts);
            EXPECT_GT(mo->mBreakDirection.mY, 0.0f);
        }
    }
    mo->mFrozen = false;

    // Without plastic deformation the streak stays as it was.
    mo->mDeformStreak = 7;
    hit(500.0f * mo->mMass);
    mo->Deform();
    EXPECT_EQ(mo->mDeformStreak, 7);

    // A dent: 2000 on mass 10 moves the point by 0.06, and the anchors follow the material.
    mo->mAllowPlasticDeform = true;
    // Breaking is off so that the hit can only dent. Mass and inverse mass are kept as a matching
    // pair, since both are set by hand: 2000 on mass 10 is 200 per unit mass.
    mo->mAllowBreaking = false;
    mo->mMass = 10.0f;
    mo->mInvMass = 0.1f;
    const VectorF corner = mo->mShape.mPoints.data[1];
    // The anchor is placed inside the shape close to the corner that gets dented. It has to lie in
    // material that moves with point 1, or the dent would not shift it.
    Joint* joint = AddJoint(mo, nullptr, {corner.mX * 0.95f, corner.mY * 0.9f}, {});
    const VectorF anchor = joint->mPointA;
    const VectorF before = mo->mShape.mPoints.data[1];
    hit(2000.0f);
    mo->Deform();
    EXPECT_EQ(mo->mDeformStreak, 8);
    EXPECT_EQ(mo->mShape.mDeformedCount, 1u);
    EXPECT_NEAR(mo->mShape.mDeformedHowMuch, 0.06f, 1e-5f);
    EXPECT_GT((mo->mShape.mPoints.data[1] - before).GetLength(), 0.0f);
    EXPECT_NE(joint->mPointA, anchor);

    // A construct only asks to break.
    mo->mRemoved = true;
    mo->mAllowBreaking = true;
    const VectorF shape = mo->mShape.mPoints.data[1];
    // On mass 10 this is 6 per unit mass, far below the hull threshold of 300, and still a break
    // is requested. No break point is chosen, and the shape stays undented although plastic
    // deformation is allowed.
    hit(60.0f);
    mo->Deform();
    EXPECT_TRUE(mo->mBreakRequested);
    EXPECT_EQ(mo->mBreakAtPoint, -1);
    EXPECT_EQ(mo->mShape.mPoints.data[1], shape);
    mo->mRemoved = false;
}

// The step notes each MO's strongest hit while the integration walks the
// contacts, the other MOs' point contacts on it included; a search of the
// same lists after the step must find the very same hit.
TEST_F(MODamageTest, TheStepsNotedHitIsTheOneASearchOfItsContactsFinds)
{
    std::vector<MO*> column;
    // Three boxes of side 1 stand on one another up to y = 103; the fourth starts half a unit
    // above them and comes down fast, so that the hit travels through the stack.
    for (int i = 0; i < 3; ++i)
        column.push_back(test::AddBox(Core(), {500.0f, 100.5f + 1.0f * float(i)}, 1.0f));
    MO* falling = test::AddBox(Core(), {500.0f, 104.0f}, 1.0f);
    column.push_back(falling);
    for (MO* mo : column)
    {
        ASSERT_TRUE(mo);
        // Nothing may break or dent: either would change shapes between the step and the search,
        // and the two would no longer look at the same contacts.
        mo->mMinimalImpulseToBreakHull = mo->mMinimalImpulseToBreakCore = 1.0e9f;
        mo->mAllowPlasticDeform = false;
    }
    falling->mVelocity = {0.0f, -60.0f};
    bool hitByOthers = false;
    for (int frame = 0; frame < 12; ++frame)
    {
        for (MO* mo : column)
            mo->mMaxConstraintReached = 0.0f;
        Own<SceneUpdate>().Update();
        for (MO* mo : column)
        {
            const float noted = mo->mMaxConstraintReached;
            // Cleared once more so that the search starts from nothing. Otherwise the step's value
            // would still be there and the comparison would prove nothing.
            mo->mMaxConstraintReached = 0.0f;
            mo->Deform();
            // Exact equality is meant: both ways must pick the same hit, not one of similar
            // strength.
            EXPECT_EQ(mo->mMaxConstraintReached, noted) << "frame " << frame;
            // Makes sure that at least one MO in one frame was hit through another MO's contacts;
            // without such a hit the test would miss the harder half of the rule.
            hitByOthers |= mo->mHitByMOs.count > 0 && mo->mHitByOthers.mLengthSq > 0.0f;
        }
    }
    EXPECT_TRUE(hitByOthers);
}

TEST_F(MODamageTest, HeatFollowsMassAndColdShatters)
{
    MO* light = test::AddBox(Core(), {490.0f, 110.0f}, 1.0f);
    MO* heavy = test::AddBox(Core(), {530.0f, 110.0f}, 1.0f);
    ASSERT_TRUE(light && heavy);
    for (MO* mo : {light, heavy})
        mo->mDeltaTime = 0.077f;

    // Far from every heat source nothing is created.
    for (int i = 0; i < 20; ++i)
        light->UpdateTemperature();
    // Heat records are made on demand, so an MO that meets no heat keeps an empty array. Code that
    // reads a triangle's heat has to reckon with that.
    EXPECT_EQ(light->mShape.mTriangleHeat.count, 0);
    EXPECT_EQ(light->mShape.mAverageTemperature, 0.0f);

    // The sun: the heavier MO warms ten times slower.
    light->mMass = 1.0f;
    light->mInvMass = 1.0f;
    heavy->mMass = 10.0f;
    heavy->mInvMass = 0.1f;
    Own<SceneFields>().mLightHeatingOrCoolingON = true;
    Own<SceneFields>().mAmbientTemperatureChangeSpeed = 0.5f;
    for (MO* mo : {light, heavy})
    {
        // With the return to normal switched off, the sums below show the heating alone.
        mo->mShape.mTemperatureNormalizeSpeed = 0.0f;
        // The timer is cleared before the call so that the update is due at once.
        mo->mTemperatureTime = 0.0f;
        mo->UpdateTemperature();
    }
    ASSERT_GT(light->mShape.mTriangleHeat.count, 0);
    float lightSum = 0.0f, heavySum = 0.0f;
    for (int t = 0; t < light->mShape.mTriangleHeat.count; ++t)
        lightSum += light->mShape.mTriangleHeat.data[t].mTemperature;
    for (int t = 0; t < heavy->mShape.mTriangleHeat.count; ++t)
        heavySum += heavy->mShape.mTriangleHeat.data[t].mTemperature;
    EXPECT_GT(lightSum, 0.0f);
    // Both boxes have the same shape, so only the masses of 1 and 10 tell them apart. The
    // tolerance is relative, a thousandth of the lighter box's sum.
    EXPECT_NEAR(heavySum * 10.0f, lightSum, 1e-3f * lightSum);
    Own<SceneFields>().mLightHeatingOrCoolingON = false;

    // Cold: frozen joints, then a shatter request at the 7th update and again later.
    Material material;
    material.mTemperatureFrozen = -0.3f;
    material.mTemperatureShatter = -0.5f;
    heavy->mUsePhysicsMaterial = false;
    heavy->mPrivateMaterial = new Material;
    heavy->mPrivateMaterial->CopyFrom(material);
    Joint* joint = AddJoint(heavy, nullptr, {}, {});
    // At -1 the triangles are below both limits, -0.3 for freezing and -0.5 for shattering.
    for (int t = 0; t < heavy->mShape.mTriangleHeat.count; ++t)
        heavy->mShape.mTriangleHeat.data[t].mTemperature = -1.0f;
    heavy->mShape.mTemperatureNormalizeSpeed = 0.0f;
    for (int update = 1; update <= 8; ++update)
    {
        // The former request is wiped on each round, so the eighth update has to ask anew and
        // cannot pass on what the seventh left.
        heavy->mBreakAtPoint = -1;
        heavy->mTemperatureTime = 0.0f;
        heavy->UpdateTemperature();
        EXPECT_TRUE(heavy->mFrozen);
        EXPECT_TRUE(joint->mFrozen);
        EXPECT_EQ(heavy->mBreakAtPoint >= 0, update >= 7) << "update " << update;
    }
    EXPECT_TRUE(heavy->mBreakPushApart);
    // 0.5 is above the freezing limit of -0.3, so one update must thaw the MO and its joint
    // together.
    for (int t = 0; t < heavy->mShape.mTriangleHeat.count; ++t)
        heavy->mShape.mTriangleHeat.data[t].mTemperature = 0.5f;
    heavy->mTemperatureTime = 0.0f;
    heavy->UpdateTemperature();
    EXPECT_FALSE(heavy->mFrozen);
    EXPECT_FALSE(joint->mFrozen);
}

TEST_F(MODamageTest, MeltingSpreadsAndBurningNeedsTheMOsConsent)
{
    MO* mo = AddShape(Regular(8, 1.5f), {500.0f, 110.0f}, 0.6f);
    ASSERT_TRUE(mo);
    mo->mDeltaTime = 0.01f;
    mo->mShape.InitTriangleHeat();
    mo->mMassPerElement = 1.0f;
    TriangleHeat& r = mo->mShape.mTriangleHeat.data[0];
    r.mMelting = 1;
    r.mMeltRate = 2.0f;
    r.mMeltPending = 5.0f;
    mo->UpdateBurnAndMelt();
    // Rate times step is 2 * 0.01 = 0.02. The amount moves from pending to melted, so 5 becomes
    // 4.98.
    EXPECT_FLOAT_EQ(r.mMeltedAmount, 0.02f);
    EXPECT_FLOAT_EQ(r.mMeltPending, 4.98f);

    // Through with 0.3 beyond the element mass and nothing pending: the
    // neighbours not melted through share the 0.3.
    r.mMeltedAmount = 1.3f - 0.02f;
    r.mMeltPending = 0.02f;
    const PolygonTriangle& t0 = mo->mShape.mTriangles.data[0];
    std::vector<int> neighbours;
    for (int t = 1; t < mo->mShape.mTriangles.count; ++t)
        for (int c = 0; c < 3; ++c)
        {
            const int p = mo->mShape.mTriangles.data[t].Corner(c);
            // One shared corner is enough to be a neighbour; a shared edge is not needed. The
            // break keeps a triangle with two shared corners from being listed twice.
            if (p == t0.mA || p == t0.mB || p == t0.mC)
            {
                neighbours.push_back(t);
                break;
            }
        }
    ASSERT_GT(neighbours.size(), 1u);
    mo->mShape.mTriangleHeat.data[neighbours[0]].mMeltedThrough = 1;
    mo->UpdateBurnAndMelt();
    EXPECT_EQ(r.mMeltedThrough, 1);
    // The neighbour already melted through takes no part, hence the minus one. With four
    // neighbours the other three would get 0.1 each. The assertion above keeps the divisor from
    // being zero.
    const float share = 0.3f / float(neighbours.size() - 1);
    EXPECT_EQ(mo->mShape.mTriangleHeat.data[neighbours[0]].mMeltPending, 0.0f);
    for (size_t k = 1; k < neighbours.size(); ++k)
    {
        const TriangleHeat& o = mo->mShape.mTriangleHeat.data[neighbours[k]];
        EXPECT_NEAR(o.mMeltPending, share, 1e-5f);
        EXPECT_EQ(o.mMelting, 1);
    }

    // Burning: the shape allows it, the MO does not: flagged, never running down.
    MO* wood = test::AddBox(Core(), {530.0f, 110.0f}, 1.0f);
    wood->mDeltaTime = 0.01f;
    wood->mShape.InitTriangleHeat();
    wood->mShape.mAllowBurning = 1;
    wood->mAllowBurning = false;
    wood->mShape.mTriangleHeat.data[0].mTemperature = 0.9f;
    const float left = wood->mShape.mTriangleHeat.data[0].mBurnTimeLeft;
    for (int i = 0; i < 3; ++i)
        wood->UpdateBurnAndMelt();
    // The two permissions act at different points: the shape's lets a hot triangle catch fire, the
    // MO's lets its burn time run down. With only the first the flag is set and the time stands
    // still.
    EXPECT_EQ(wood->mShape.mTriangleHeat.data[0].mBurning, 1);
    EXPECT_EQ(wood->mShape.mTriangleHeat.data[0].mBurnTimeLeft, left);
    wood->mAllowBurning = true;
    wood->UpdateBurnAndMelt();
    EXPECT_LT(wood->mShape.mTriangleHeat.data[0].mBurnTimeLeft, left);

    ColorRGBA white(255, 255, 255, 255);
    wood->mShape.mAverageTemperature = 0.1f;
    wood->ApplyTemperatureTint(white);
    EXPECT_EQ(white, ColorRGBA(255, 188, 178, 255));
}

TEST_F(MODamageTest, WavesPushPointsByDistanceAndTerrainShields)
{
    SceneCore& s = Core();
    MO* box = test::AddBox(Core(), {500.0f, 110.0f}, 1.0f);
    ASSERT_TRUE(box);
    const VectorF corner = box->mOutline.data[0];
    // The pushes on one corner, once per listing of its line in the wave's square.
    auto push = [&](VectorF centre, float radius, bool through) {
        for (float& d : box->mDeferredImpulses)
            d = 0.0f;
        box->mBlastHits.SetSize(0, box->mBlastHits.capacity);
        // The wave is built by hand and applied straight to the grid, without a scene update.
        // Radii and their squares are separate fields and have to be set to match.
        ExplosionWave w;
        w.mPosition = centre;
        w.mRadius = radius;
        w.mRadiusSqr = radius * radius;
        w.mStrength = 10.0f;
        w.mInnerRadius = radius;
        w.mInnerRadiusSqr = radius * radius;
        w.mInnerStrength = 1.0f;
        w.mThroughTerrain = through;
        w.Apply(ListsOf(s).mWorldGrid);
        // The step keeps the strongest push per axis.
        const int hits = box->mBlastHits.count;
        return std::pair<int, float>(hits, std::max(std::fabs(box->mDeferredImpulses[0]),
                                                    std::fabs(box->mDeferredImpulses[1])));
    };
    const auto atCentre = push(corner, 0.5f, false);
    ASSERT_GT(atCentre.first, 0);
    // Pushed along (1, 0): the hit record says so.
    EXPECT_EQ(box->mBlastHits.data[0].mImpulse, VectorF(1.0f, 0.0f));
    // A line crossing several cells of the square is pushed once per cell.
    EXPECT_GT(atCentre.first, 1);
    const auto half = push(corner - VectorF(0.25f, 0.0f), 0.5f, false);
    ASSERT_GT(half.first, 0);
    // The push falls off linearly with distance: 0.25 from the centre at radius 0.5 leaves 1 -
    // 0.25 / 0.5 = half. At the full radius nothing is left, and no hit is recorded.
    EXPECT_NEAR(half.second, 0.5f * atCentre.second, 1e-3f * atCentre.second);
    EXPECT_EQ(push(corner - VectorF(0.5f, 0.0f), 0.5f, false).first, 0);
    // A square reaching outside the grid does nothing.
    EXPECT_EQ(push(corner, 600.0f, true).first, 0);

    // A wall of terrain between the centre and the box shields it.
    MO* shielded = test::AddBox(Core(), {530.0f, 101.5f}, 1.0f);
    ASSERT_TRUE(shielded);
    for (float& d : shielded->mDeferredImpulses)
        d = 0.0f;
    ExplosionWave w;
    w.mPosition = {530.0f, 99.0f};  // inside the ground, below its top
    w.mRadius = 5.0f;
    w.mRadiusSqr = 25.0f;
    w.mStrength = 10.0f;
    ListsOf(s).mWorldGrid.mEnabled = true;
    shielded->mBlastHits.SetSize(0, shielded->mBlastHits.capacity);
    w.mInnerRadius = 5.0f;
    w.mInnerRadiusSqr = 25.0f;
    w.mInnerStrength = 1.0f;
    w.Apply(ListsOf(s).mWorldGrid);
    const int blocked = shielded->mBlastHits.count;
    w.mThroughTerrain = true;
    w.Apply(ListsOf(s).mWorldGrid);
    // The hits are not cleared between the two waves, so the difference is what the second one
    // added. It must exceed the shielded count, which need not be zero.
    EXPECT_GT(shielded->mBlastHits.count - blocked, blocked);
}

TEST_F(MODamageTest, WavesLiveOneStepOrUntilTheirDelayRunsOut)
{
    SceneCore& s = Core();
    MO* box = test::AddBox(Core(), {500.0f, 110.0f}, 1.0f);
    ASSERT_TRUE(box);
    Own<ScenePhysics>().MakeExplosionWave({499.0f, 110.0f}, 2.0f, 5.0f, 2.0f, 1.0f, 0.0f);
    box->mBlastHits.SetSize(0, box->mBlastHits.capacity);
    Own<SceneUpdate>().Update();
    EXPECT_GT(box->mBlastHits.count, 0);
    // After acting, the wave stays in the list marked as done, and the following update removes
    // it. Code that walks the list between updates can therefore meet finished waves.
    EXPECT_TRUE(ListsOf(s).mExplosionWaves.data[0]->mDone);
    Own<SceneUpdate>().Update();
    EXPECT_EQ(ListsOf(s).mExplosionWaves.count, 0);

    // A delay of one and a half steps still has half a step left after the first update and runs
    // out in the second. The wave acts in both, hence 2, and is gone within the five.
    Own<ScenePhysics>().MakeExplosionWave({499.0f, 110.0f}, 2.0f, 5.0f, 2.0f, 1.0f, 1.5f * StepOf(s).mDt);
    int acted = 0;
    for (int step = 0; step < 5; ++step)
    {
        Own<SceneUpdate>().Update();
        acted += box->mBlastHits.count > 0 ? 1 : 0;
    }
    EXPECT_EQ(acted, 2);
    EXPECT_EQ(ListsOf(s).mExplosionWaves.count, 0);
}

TEST_F(MODamageTest, LinksJointGraphAndShapeQueries)
{
    MO* a = test::AddBox(Core(), {480.0f, 110.0f}, 1.0f);
    MO* b = test::AddBox(Core(), {482.0f, 110.0f}, 1.0f);
    MO* c = test::AddBox(Core(), {484.0f, 110.0f}, 1.0f);
    MO* d = test::AddBox(Core(), {486.0f, 110.0f}, 1.0f);
    ASSERT_TRUE(a && b && c && d);
    AddJoint(a, b, {0.5f, 0.0f}, {-0.5f, 0.0f});
    AddJoint(b, c, {0.5f, 0.0f}, {-0.5f, 0.0f});
    AddJoint(c, d, {0.5f, 0.0f}, {-0.5f, 0.0f});
    EXPECT_TRUE(a->IsDirectlyJointedToMO(b, false, false));
    EXPECT_FALSE(a->IsDirectlyJointedToMO(c, false, false));
    EXPECT_TRUE(a->IsSomeHowJointedToMO(c, false, false, false));
    // The indirect search passes through one MO in between and no further: a reaches c by way of
    // b, but d would need two.
    EXPECT_FALSE(a->IsSomeHowJointedToMO(d, false, false, false));

    PS ps;
    ps.mBurnEffect = true;
    a->LinkPS(&ps);
    // Linking the same particle system again must change neither the list nor the effect count;
    // otherwise the single unlink below would leave a remainder.
    a->LinkPS(&ps);
    EXPECT_EQ(a->mLinkedPSs.count, 1);
    EXPECT_EQ(a->mLinkedEffectPSCounts[1], 1);
    a->UnlinkPS(&ps, true);
    EXPECT_EQ(a->mLinkedPSs.count, 0);
    EXPECT_EQ(a->mLinkedEffectPSCounts[1], 0);

    // A ray from outside the shape that points away meets no edge.
    EXPECT_EQ(a->GetBorderPoint({1.0f, 0.0f}, {5.0f, 0.0f}), VectorF());
    // Without a starting point the ray leaves from the local origin and meets the right side of
    // the box, half its width away.
    const VectorF border = a->GetBorderPoint({1.0f, 0.0f});
    EXPECT_NEAR(border.mX, 0.5f, 1e-4f);
    EXPECT_TRUE(a->OverlapsMO(a));
    EXPECT_FALSE(a->OverlapsMO(b));
}

}  // namespace
}  // namespace SLV
