// The input step of a player (button times, script requests, the latch)
// and remote control between the players of one scene.
#include <gtest/gtest.h>

#include <vector>

#include "common/SharedOwners.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerList.h"
#include "gameplay/ScenePlayers.h"
#include "world/SceneRuntime.h"

namespace SLV {
namespace {

// Steps whose time is exact in binary, so hold times add up exactly.
constexpr float Dt = 1.0f / 64.0f;

// The input step of one controller without aiming.
void Step(Controller& c)
{
    // The schedule runs before the simulated buttons are applied, so an event it plays already
    // shows in the reads of the same step. The case with the scheduled click relies on this.
    c.RunSchedule(Dt);
    c.ApplySimulatedButtons();
    c.UpdateButtonTimes(Dt);
    c.LatchInput(Dt);
}

// The answers for one bit after one step, copied out because the next step changes what the
// controller reports. Read fills the fields by position, so their order here must match its list.
struct Reads
{
    bool held, press, release, tap, repeat, hold;
    float holdTime;
};

Reads Read(const Controller& c, int32_t bit)
{
    return {c.Btn(bit),    c.BtnPress(bit), c.BtnRelease(bit), c.BtnTap(bit),
            c.BtnRepeat(bit), c.BtnHold(bit), c.BtnHoldTime(bit)};
}

// Holds the bit for steps steps, releases it and steps on; every step's reads.
std::vector<Reads> HoldFor(Controller& c, int32_t bit, int steps, int after)
{
    // Entry i is read after step i + 1, and the released steps follow the held ones without a gap.
    // A release or tap shows only once the button is up, so a caller that counts them needs after
    // above zero.
    std::vector<Reads> reads;
    c.mDeviceActions |= ActionBit(bit);
    for (int i = 0; i < steps; ++i)
    {
        Step(c);
        reads.push_back(Read(c, bit));
    }
    c.mDeviceActions &= ~ActionBit(bit);
    for (int i = 0; i < after; ++i)
    {
        Step(c);
        reads.push_back(Read(c, bit));
    }
    return reads;
}

int Count(const std::vector<Reads>& reads, bool Reads::*flag)
{
    // A set flag adds 1, so the sum is the number of steps at which the chosen field was true.
    int n = 0;
    for (const Reads& r : reads)
        n += r.*flag;
    return n;
}

TEST(ControllerInputStep, AShortPressTapsAndALongOneHoldsAndRepeats)
{
    Controller c;
    // 7 steps, about 0.1 s.
    std::vector<Reads> reads = HoldFor(c, Action::Jump, 7, 3);
    EXPECT_EQ(Count(reads, &Reads::press), 1);
    EXPECT_EQ(Count(reads, &Reads::release), 1);
    EXPECT_EQ(Count(reads, &Reads::tap), 1);
    EXPECT_EQ(Count(reads, &Reads::hold), 0);

    // 62 steps, about 0.97 s: no tap, Hold from the step its time reached
    // 0.2 s, repeats at 0.5, 0.7 and 0.9 s of holding.
    reads = HoldFor(c, Action::Tool1, 62, 3);
    EXPECT_EQ(Count(reads, &Reads::tap), 0);
    int firstHold = -1;
    std::vector<float> repeatsAt;
    for (size_t i = 0; i < reads.size(); ++i)
    {
        if (reads[i].hold && firstHold < 0)
            firstHold = int(i);
        if (reads[i].repeat)
            repeatsAt.push_back(reads[i].holdTime);
    }
    // This has to stop the case when no hold was seen: firstHold would still be -1, and the casts
    // below would index far outside the vector. At 0 there would be no earlier entry to compare
    // with.
    ASSERT_GE(firstHold, 1);
    // With steps of 1/64 s the limit falls between 12 steps (0.1875 s) and 13 steps (0.203125 s),
    // so Hold must begin at the thirteenth.
    EXPECT_GE(reads[size_t(firstHold)].holdTime, 0.2f);
    EXPECT_LT(reads[size_t(firstHold) - 1].holdTime, 0.2f);
    // Each repeat lands on the first multiple of 1/64 at or past its due time: 32/64 for 0.5,
    // 45/64 for 0.7 (44/64 is only 0.6875) and 58/64 for 0.9. The sums are exact, so the floats
    // can be compared for equality.
    EXPECT_EQ(repeatsAt, (std::vector<float>{0.5f, 0.703125f, 0.90625f}));
}

TEST(ControllerInputStep, AScriptPressOfAHeldButtonReleasesItForOneStepFirst)
{
    Controller c;
    c.mDeviceActions = ActionBit(Action::Jetpack);
    Step(c);
    Step(c);
    ASSERT_TRUE(c.Btn(Action::Jetpack));
    // The device bit stays set throughout, so the release and the new press below come from the
    // script's request alone.
    c.SimBtnPress(Action::Jetpack);
    Step(c);
    EXPECT_TRUE(c.BtnRelease(Action::Jetpack));
    Step(c);
    EXPECT_TRUE(c.BtnPress(Action::Jetpack));
    Step(c);
    EXPECT_TRUE(c.Btn(Action::Jetpack));
    EXPECT_FALSE(c.BtnPress(Action::Jetpack));
}

TEST(ControllerInputStep, ScheduledEventsRunOneAStepWithBitsModulo32)
{
    Controller c;
    ASSERT_TRUE(c.SchedIsEmpty());
    // The bit is taken modulo 32, so Pickup + 32 lands on Pickup. The click takes two steps, one
    // for the press and one for the release.
    c.SchedBtn(3, Action::Pickup + 32);  // a click of Pickup
    c.SchedWait(2.5f * Dt);
    c.SchedBtn(1, Action::Tool2);
    Step(c);
    EXPECT_TRUE(c.BtnPress(Action::Pickup));
    Step(c);
    EXPECT_TRUE(c.BtnRelease(Action::Pickup));
    Step(c);  // the wait starts
    int steps = 0;
    // The wait runs 2.5, 1.5, 0.5, -0.5 in units of Dt, which takes three steps, and the press
    // plays in the fourth. The bound of 10 makes a press that never comes fail the count below
    // instead of looping forever.
    while (!c.Btn(Action::Tool2) && steps < 10)
    {
        Step(c);
        ++steps;
    }
    EXPECT_EQ(steps, 4) << "2.5 steps of wait, then the press";
    EXPECT_TRUE(c.SchedIsEmpty());

    // Bits the scripts cannot press change nothing.
    c.SimBtnPress(Action::EnterExit);
    Step(c);
    EXPECT_FALSE(c.Btn(Action::EnterExit));
}

TEST(ControllerInputStep, ReleasingAllActionsLetsGoOfWhatIsHeld)
{
    Controller c;
    // The case never clears these device bits itself, so Left and Help can only go off through the
    // release request. Pause lies in the range that the request leaves alone.
    c.mDeviceActions = ActionBit(Action::Help) | ActionBit(Action::Left) | ActionBit(Action::Pause);
    Step(c);
    EXPECT_TRUE(c.ReleaseAllActions());
    Step(c);
    EXPECT_FALSE(c.Btn(Action::Left));
    EXPECT_FALSE(c.Btn(Action::Help));
    EXPECT_TRUE(c.Btn(Action::Pause)) << "bits from 26 on are not released";
}

TEST(ControllerInputStep, AimButtonsSwingTheAimTowardsTheirDirection)
{
    Controller c;
    const VectorF p(100.0f, 50.0f);
    c.mDeviceActions = ActionBit(Action::AimUp);
    float lastY = 0.0f;
    for (int i = 0; i < 200; ++i)
    {
        // Step leaves out aiming, so UpdateAim is called after it, once the step's buttons are
        // latched. The 200 steps, about 3.1 s, give the aim time to finish its turn.
        Step(c);
        c.UpdateAim(p, 0.0f);
        lastY = c.mDeviceAimPoint.mY - p.mY;
    }
    EXPECT_NEAR(lastY, 10.0f, 0.1f) << "turned up, 10 units from the reference";
    c.mDeviceActions = 0;
    Step(c);
    // With no aim button held the old direction stays, relative to the up angle: (0, 10) turned by
    // a quarter circle becomes (-10, 0).
    c.UpdateAim(p, 3.14159265f * 0.5f);
    EXPECT_NEAR(c.mDeviceAimPoint.mX - p.mX, -10.0f, 0.1f) << "kept, turned with the up angle";
}

class RemoteControlTest : public ::testing::Test
{
protected:
    // The players are added to the scene's list instead of being built on the stack, since the
    // links between them are resolved through the scene.
    Controller* Add() { return RuntimeOf(test::CoreOf(*mScene)).mControllers->AddController(); }
    // A scene of the case's own: remote control reaches the players through it.
    test::OwnScene mScene = test::MakeScene();
};

TEST_F(RemoteControlTest, TheInputComesFromTheFarEndOfTheChain)
{
    Controller* p = Add();
    Controller* q = Add();
    Controller* r = Add();
    EXPECT_EQ(p->GetRemoteController(), nullptr);
    // The caller becomes the driver and the argument the driven player, so q now drives p.
    ASSERT_TRUE(q->RemoteControlConnect(p));
    EXPECT_EQ(p->GetRemoteController(), q);
    EXPECT_EQ(q->GetRemoteController(), nullptr);
    EXPECT_FALSE(p->RemoteControlConnect(q)) << "no cycles";
    EXPECT_FALSE(r->RemoteControlConnect(p)) << "p has its remote controller";
    EXPECT_FALSE(q->RemoteControlConnect(q));
    // This is allowed because nobody drives q yet. It makes the chain r, q, p, and p's answer
    // moves from q to r although p itself was not touched.
    ASSERT_TRUE(r->RemoteControlConnect(q));
    EXPECT_EQ(p->GetRemoteController(), r);

    // The button reads go to the end of the chain.
    r->mDeviceActions = ActionBit(Action::Jump);
    // Only r is stepped. The press seen through p is read from r at the moment of asking, and p's
    // own mActions stays without the bit.
    Step(*r);
    EXPECT_TRUE(p->BtnPress(Action::Jump));
    EXPECT_FALSE(p->mActions & ActionBit(Action::Jump));
}

TEST_F(RemoteControlTest, DisconnectingAndDeletingClearBothSides)
{
    Controller* p = Add();
    Controller* q = Add();
    Controller* r = Add();
    ASSERT_TRUE(q->RemoteControlConnect(p));
    // Disconnecting a player that q does not drive fails and leaves the link to p in place, as the
    // next line shows.
    EXPECT_FALSE(q->RemoteControlDisconnect(r));
    EXPECT_TRUE(q->RemoteControlDisconnect(p));
    EXPECT_EQ(p->mDirectRemoteController, -1);
    EXPECT_EQ(q->mRemoteControlling.count, 0);

    ASSERT_TRUE(q->RemoteControlConnect(p));
    ASSERT_TRUE(q->RemoteControlConnect(r));
    p->mFocusPoint = VectorF(2.0f, 0.0f);
    r->mFocusPoint = VectorF(4.0f, 2.0f);
    // The result is the mean of the two driven players' points: (2 + 4) / 2 = 3 and (0 + 2) / 2 =
    // 1.
    EXPECT_EQ(q->GetRemoteTreeFocusPoint(), VectorF(3.0f, 1.0f));
    // Deleting the driver releases what it drove.
    ASSERT_TRUE(test::OwnerOf<ScenePlayers>(*mScene).DeleteController(q));
    EXPECT_EQ(p->mDirectRemoteController, -1);
    EXPECT_EQ(r->mDirectRemoteController, -1);
    EXPECT_EQ(p->GetRemoteController(), nullptr);

    // With q gone, p counts as free again and accepts a new driver. DisconnectAll returns true
    // only if it had something to release, hence the false on the second call.
    ASSERT_TRUE(r->RemoteControlConnect(p));
    EXPECT_TRUE(r->RemoteControlDisconnectAll());
    EXPECT_FALSE(r->RemoteControlDisconnectAll());
}

}  // namespace
}  // namespace SLV
