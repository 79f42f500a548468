// A player's stocks and blinks, the controller list's ids, linking and
// Aurium charging, on controllers of a scene that is not set up.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "assembly/Assembly.h"
#include "common/SharedLinkTables.h"
#include "common/SharedOwners.h"
#include "foundation/SLVLogger.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerList.h"
#include "gameplay/ScenePlayers.h"
#include "physics/MO.h"
#include "physics/materials/Material.h"
#include "script/handles/Handles.h"
#include "world/PileScene.h"
#include "world/SceneRuntime.h"

namespace SLV {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

TEST(ControllerStocks, SettingAStockCapsItAndStartsItsBlinks)
{
    struct Case
    {
        const char* what;
        float before, value, stored;
        // Whether each of the three metal blinks must be running after the call. Empty is expected
        // at exactly zero only, so the stored -5 starts the change blink but not the empty one.
        bool full, change, empty;
    } cases[] = {
        {"over the capacity", 200.0f, 1500.0f, 1000.0f, true, true, false},
        {"the current value", 200.0f, 200.0f, 200.0f, false, false, false},
        {"to zero", 200.0f, 0.0f, 0.0f, false, true, true},
        {"below zero is kept", 200.0f, -5.0f, -5.0f, false, true, false},
        {"inside", 200.0f, 300.0f, 300.0f, false, true, false},
    };
    for (const Case& c : cases)
    {
        // Each case gets a new player, because a blink left running by an earlier case would look
        // like one started by this call.
        Controller player;
        // Written straight to the field, so that preparing the stock starts no blink.
        player.mResMetals = c.before;
        player.SetResMetals(c.value);
        EXPECT_EQ(player.mResMetals, c.stored) << c.what;
        EXPECT_EQ(player.mBlinkFullOfMetals > 0.0f, c.full) << c.what;
        EXPECT_EQ(player.mBlinkChangeOfMetals > 0.0f, c.change) << c.what;
        EXPECT_EQ(player.mBlinkEmptyOfMetals > 0.0f, c.empty) << c.what;
        // Setting metals must leave the timers of the other stocks alone; carbon stands in for
        // them here.
        EXPECT_EQ(player.mBlinkFullOfCarbon + player.mBlinkChangeOfCarbon, 0.0f) << c.what;
    }
}

TEST(ControllerStocks, ConsumingTakesWhatIsThereAndNothingForBadAmounts)
{
    Controller player;
    player.mResMetals = 20.0f;
    // Asking for more than there is hands out the remaining 20 and leaves exactly 0. Emptying the
    // stock starts no empty blink yet; the next request, which finds nothing, does.
    EXPECT_EQ(player.ConsumeMetals(30.0f), 20.0f);
    EXPECT_EQ(player.mResMetals, 0.0f);
    EXPECT_EQ(player.mBlinkEmptyOfMetals, 0.0f);
    EXPECT_EQ(player.ConsumeMetals(30.0f), 0.0f);
    EXPECT_EQ(player.mBlinkEmptyOfMetals, player.mBlinkTime);

    player.mResWater = 50.0f;
    player.mAurium = 50.0f;
    // Plain subtraction would let -1 add to the stock and NaN turn it into NaN. Such amounts must
    // return 0 and leave both the stock and its change blink as they were.
    for (float bad : {-1.0f, 0.0f, Inf, -Inf, NaN})
    {
        EXPECT_EQ(player.ConsumeWater(bad), 0.0f) << bad;
        EXPECT_EQ(player.ConsumeAurium(bad), 0.0f) << bad;
    }
    EXPECT_EQ(player.mResWater, 50.0f);
    EXPECT_EQ(player.mAurium, 50.0f);
    EXPECT_EQ(player.mBlinkChangeOfWater, 0.0f);
}

TEST(ControllerStocks, AtomizingPastTheCapacityGoesToTheWaste)
{
    Controller player;
    player.mResMetals = 950.0f;
    // The share of each resource in the atomized amount, metals first. All 100 units are therefore
    // metal, and carbon must stay at 0.
    const float pureMetals[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    player.AddAtomizedResources(pureMetals, 100.0f, 7.0f);
    // 950 + 100 is 50 over the capacity of 1000. The stock is filled up and the 50 left over is
    // entered in the waste beam under the same index.
    EXPECT_EQ(player.mResMetals, 1000.0f);
    EXPECT_EQ(player.mWasteBeam[0], 50.0f);
    EXPECT_EQ(player.mAtomizeBeam[0], 7.0f);
    EXPECT_EQ(player.mResCarbon, 0.0f);
    EXPECT_EQ(player.mBlinkChangeOfMetals, 0.0f) << "the Atomizer starts the blinks";
}

TEST(ControllerStocks, BlinksRestartOnlyWhenNearlyOverAndRunDown)
{
    Controller player;
    player.StartFullOrEmptyBlink(player.mBlinkEmptyOfMetals);
    player.UpdateBlinks(0.1f);
    player.StartFullOrEmptyBlink(player.mBlinkEmptyOfMetals);
    // The blink starts at 1 s. With 0.9 s left a new start is ignored, but after another 0.15 s,
    // with 0.75 s left, it goes back to the full second. Repeated requests thus keep a blink going
    // without resetting it at every step.
    EXPECT_FLOAT_EQ(player.mBlinkEmptyOfMetals, 0.9f) << "0.9 s left is not restarted";
    player.UpdateBlinks(0.15f);
    player.StartFullOrEmptyBlink(player.mBlinkEmptyOfMetals);
    EXPECT_EQ(player.mBlinkEmptyOfMetals, 1.0f);
    player.StartChangeBlink(player.mBlinkChangeOfMetals);
    player.UpdateBlinks(0.1f);
    player.StartChangeBlink(player.mBlinkChangeOfMetals);
    EXPECT_FLOAT_EQ(player.mBlinkChangeOfMetals, 0.1f);
    // A step far longer than the time left stops the timers at 0 instead of taking them below it.
    player.UpdateBlinks(5.0f);
    EXPECT_EQ(player.mBlinkChangeOfMetals, 0.0f);
    EXPECT_EQ(player.mBlinkEmptyOfMetals, 0.0f);
    // A running timer is not lit all the time: whether it shows depends on the time left, so 0.05
    // s is dark and 0.15 s is lit.
    EXPECT_FALSE(Controller::IsBlinkOn(0.05f));
    EXPECT_TRUE(Controller::IsBlinkOn(0.15f));
}

// A scene of the case's own: its controllers' handles and deletions reach
// the players through it, and its id table starts at 0.
class ControllerListTest : public ::testing::Test
{
protected:
    // The scene must be declared before the two references, since members are initialized in this
    // order and both are taken from it. They are valid only as long as it lives.
    test::OwnScene mScene = test::MakeScene();
    ControllerList& mList = *RuntimeOf(test::CoreOf(*mScene)).mControllers;
    ScenePlayers& mPlayers = test::OwnerOf<ScenePlayers>(*mScene);
};

TEST_F(ControllerListTest, IdsAreNeverReused)
{
    Controller* a = mList.AddController();
    Controller* b = mList.AddController();
    Controller* c = mList.AddController();
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->mScene, mScene.get());
    // The ids count up from 0, so a, b and c have 0, 1 and 2.
    EXPECT_EQ(c->mID, 2);
    EXPECT_EQ(mList.mControllers.selected, 0);
    EXPECT_TRUE(mPlayers.DeleteController(b));
    EXPECT_FALSE(mPlayers.DeleteController(b)) << "no longer in the list";
    EXPECT_FALSE(mList.DeleteController(5));
    EXPECT_EQ(mList.GetByID(1), nullptr);
    // The count of players ever added does not drop with a deletion, which is why the next id is 3
    // and not the freed 1.
    EXPECT_EQ(mPlayers.GetAddedControllers().count, 3);
    Controller* d = mList.AddController();
    EXPECT_EQ(d->mID, 3);
    // At goes by position, not by id: with b gone, c has moved up to position 1 but keeps id 2.
    EXPECT_EQ(mList.At(1), c);
    mList.Clear();
    EXPECT_EQ(mList.Count(), 0);
    EXPECT_EQ(mList.GetByID(3), nullptr);
    EXPECT_EQ(mList.AddController()->mID, 4) << "the id table outlives a clearing";
}

TEST_F(ControllerListTest, AHandleToADeletedControllerGivesNullWithAMessage)
{
    SLVLogger logger;
    Controller* c = mList.AddController();
    // The handle is taken while the player is alive, because it needs the player's id and serial.
    const ControllerWrap handle = HandleOfController(c);
    EXPECT_EQ(Get(handle), c);
    ASSERT_TRUE(mPlayers.DeleteController(c));
    // Three ways for a handle to lead nowhere: the id of a deleted player, a negative id that must
    // not be used as an index, and a handle without a scene.
    for (const ControllerWrap& stale :
         {handle, ControllerWrap(-4, mScene.get(), handle.mSerial), ControllerWrap(0, nullptr, 0)})
        EXPECT_EQ(Get(stale), nullptr) << stale.mId;
}

TEST_F(ControllerListTest, LinkingIsTwoSidedAndPlacesTheCameraOnce)
{
    Controller* p = mList.AddController();
    Controller* q = mList.AddController();
    Assembly first;
    // These assemblies are not part of the scene and have no MOs, so the case supplies the link
    // table and a valid position itself. Linking then places the camera from that position.
    first.mLinks = &test::SharedLinkTables().physics;
    first.mApproxPos = VectorF(10.0f, 20.0f);
    first.mApproxPosValid = true;
    first.mTeamTag = "red";
    Assembly second;
    second.mLinks = &test::SharedLinkTables().physics;
    second.mApproxPos = VectorF(-50.0f, 5.0f);
    second.mApproxPosValid = true;

    EXPECT_FALSE(p->LinkAssembly(nullptr));
    EXPECT_TRUE(p->LinkAssembly(&first));
    EXPECT_TRUE(p->LinkAssembly(&first)) << "the same one again";
    EXPECT_EQ(first.mController, p);
    EXPECT_EQ(p->mTeamTag, "red");
    EXPECT_EQ(p->mCamera.mPosition, VectorF(10.0f, 20.0f));
    EXPECT_EQ(p->mFocusPoint, VectorF(10.0f, 20.0f));
    EXPECT_FALSE(p->LinkAssembly(&second)) << "another is linked";

    // A refused link must change nothing on q. In particular it must not use up q's single camera
    // placement, so mCameraPlaced stays false.
    EXPECT_FALSE(q->LinkAssembly(&first)) << "it has another controller";
    EXPECT_EQ(q->mAssemblyLinked, nullptr);
    EXPECT_FALSE(q->mCameraPlaced);

    EXPECT_TRUE(p->UnlinkAssembly());
    EXPECT_EQ(first.mController, nullptr);
    EXPECT_FALSE(p->UnlinkAssembly());
    // Unlinking freed p for another assembly but did not reset its camera placement, so the camera
    // stays at (10, 20) and does not jump to (-50, 5).
    EXPECT_TRUE(p->LinkAssembly(&second));
    EXPECT_EQ(p->mCamera.mPosition, VectorF(10.0f, 20.0f)) << "only the first link places the camera";
    EXPECT_EQ(p->ToString(), "Player, assembly linked: \"\"");
    // The first tag was set before linking and copied over by the link. This one is set on an
    // assembly already linked, and the setter has to pass it on to the player.
    second.SetTeamTag("blue");
    EXPECT_EQ(p->mTeamTag, "blue");
    p->UnlinkAssembly();
    EXPECT_EQ(p->ToString(), "Player, assembly linked: nil");
}

TEST_F(ControllerListTest, AnAssemblyThatGoesLeavesItsControllerUnlinked)
{
    Controller* p = mList.AddController();
    {
        // The inner scope destroys the assembly while the player lives on. Its destructor has to
        // clear the player's pointer, which would otherwise dangle.
        Assembly gone;
        gone.mLinks = &test::SharedLinkTables().physics;
        ASSERT_TRUE(p->LinkAssembly(&gone));
    }
    EXPECT_EQ(p->mAssemblyLinked, nullptr);
    EXPECT_TRUE(p->GetWannaRespawn());
}

// Two boxes of one assembly with an Aurium capacity of their own.
class AuriumChargeTest : public ControllerListTest
{
protected:
    void SetUp() override
    {
        mPlayer = mList.AddController();
        mAssembly.mLinks = &test::SharedLinkTables().physics;
        for (int i = 0; i < 2; ++i)
        {
            ASSERT_TRUE(test::MakeBoxMO(mBoxes[i], VectorF(float(i) * 3.0f, 0.0f), 1.0f));
            // Gives the box a material of its own, so the capacity set below does not reach other
            // MOs through a shared one.
            mBoxes[i].SetUsePhysicsMaterial(false);
            ASSERT_NE(mBoxes[i].mPrivateMaterial, nullptr);
            // The capacity is charge per kilogram times mass, so dividing by the mass gives 50 for
            // any box.
            mBoxes[i].mPrivateMaterial->mAuriumChargePerKG = 50.0f / mBoxes[i].mMass;  // capacity 50
            // The boxes are joined to the assembly by hand, so both directions must be set: the
            // box's pointer here and the assembly's list below.
            mBoxes[i].mAssemblyLinked = &mAssembly;
            mBoxes[i].mLinks = &test::SharedLinkTables().physics;
            mAssembly.mMOs.Add(&mBoxes[i]);
        }
        ASSERT_TRUE(mPlayer->LinkAssembly(&mAssembly));
    }
    void TearDown() override
    {
        // Members are destroyed in reverse order, the boxes first, then the assembly, then the
        // scene with the player. The links are cut here, while all of them still exist.
        for (MO& box : mBoxes)
            box.mAssemblyLinked = nullptr;
        mPlayer->UnlinkAssembly();
    }

    Controller* mPlayer = nullptr;
    Assembly mAssembly;
    MO mBoxes[2];
};

TEST_F(AuriumChargeTest, TheBudgetIsSharedBetweenTheMOsThatNeedIt)
{
    mPlayer->mAurium = 100.0f;
    mPlayer->ChargeLinkedMOsAurium();
    // One call hands out the player's stock divided by 210, here about 0.476, and splits it evenly
    // between the two empty boxes, about 0.238 each. The player loses the sum of both.
    const float share = 100.0f / 210.0f / 2.0f;
    EXPECT_FLOAT_EQ(mBoxes[0].mAurium, share);
    EXPECT_FLOAT_EQ(mBoxes[1].mAurium, share);
    EXPECT_FLOAT_EQ(mPlayer->mAurium, 100.0f - 2.0f * share);
    EXPECT_GT(mPlayer->mBlinkChangeOfAurium, 0.0f);
    float charge = 0.0f, capacity = 0.0f;
    mPlayer->GetLinkedMOsAuriumChargeAndCapacity(charge, capacity);
    EXPECT_FLOAT_EQ(charge, 2.0f * share);
    EXPECT_FLOAT_EQ(capacity, 100.0f);
}

TEST_F(AuriumChargeTest, NothingIsChargedWithoutAuriumOrWhileAnMOGivesItAway)
{
    // The player starts with no Aurium, so this call must neither charge a box nor start a blink.
    mPlayer->ChargeLinkedMOsAurium();
    EXPECT_EQ(mBoxes[0].mAurium, 0.0f);
    EXPECT_EQ(mPlayer->mBlinkChangeOfAurium, 0.0f);
    EXPECT_EQ(mPlayer->mBlinkChangeOfCharge, 0.0f);

    mPlayer->mAurium = 100.0f;
    mBoxes[1].mAurium = 1.0f;
    // Taking 0.5 of the 1.0 leaves 0.5 and marks the box as having given Aurium away.
    mBoxes[1].ConsumeAurium(0.5f);
    ASSERT_TRUE(mBoxes[1].mAuriumConsumed);
    // Cleared so that the blink checked at the end can only come from the charging call.
    mPlayer->mBlinkChangeOfCharge = 0.0f;
    mPlayer->ChargeLinkedMOsAurium();
    // One MO that gives Aurium away stops charging for the whole assembly, even for the empty
    // first box. The player's stock stays whole, yet the charge blink starts.
    EXPECT_EQ(mBoxes[0].mAurium, 0.0f);
    EXPECT_EQ(mBoxes[1].mAurium, 0.5f);
    EXPECT_EQ(mPlayer->mAurium, 100.0f);
    EXPECT_GT(mPlayer->mBlinkChangeOfCharge, 0.0f);
}

}  // namespace
}  // namespace SLV
