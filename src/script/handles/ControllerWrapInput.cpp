// The player's input as scripts read it, and the simulated buttons and the
// schedule through which scripts press its actions.
#include "foundation/settings/SLVConfig.h"
#include "script/handles/ControllerCalls.h"

namespace SLV::ctlcall {

namespace {

// One shared bit is enough: set 0110 and mask 0100 leave 0100, so true; an empty set or mask gives
// false.
bool AnyBitSet(uint32_t set, uint32_t mask) { return (set & mask) != 0; }

}  // namespace

// The one body behind the yes-or-no instantiations of Btn: the reader picks which question is put
// to the player about the same bit.
bool ReadButton(const ControllerWrap& h, int32_t bit, Reader reader)
{
    const Controller* c = Get(h);
    if (!c)
        return false;
    switch (reader)
    {
    case Reader::Held:
        return c->Btn(bit);
    case Reader::Press:
        return c->BtnPress(bit);
    case Reader::Tap:
        return c->BtnTap(bit);
    case Reader::Repeat:
        return c->BtnRepeat(bit);
    case Reader::Release:
        return c->BtnRelease(bit);
    case Reader::Hold:
        return c->BtnHold(bit);
    // A hold time is a float, so Btn sends this form to ReadHoldTime; asked for here, it leaves
    // the switch and reads as false.
    case Reader::HoldTime:
        break;
    }
    return false;
}

float ReadHoldTime(const ControllerWrap& h, int32_t bit)
{
    const Controller* c = Get(h);
    return c ? c->BtnHoldTime(bit) : 0.0f;
}

bool AnyButtonPressed(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    return c && c->AnyButtonPressed();
}

bool AnyButtonPressedExceptMovement(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    return c && c->AnyButtonPressedExceptMovement();
}

bool AnyButtonHeld(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    // Held is tested on the action set of GetInputController(), which need not be this player's
    // own, while the pressed forms leave the whole test to the player.
    return c && AnyBitSet(c->GetInputController()->mActions, AnyButtonMask);
}

bool AnyButtonHeldExceptMovement(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    return c && AnyBitSet(c->GetInputController()->mActions, AnyButtonExceptMovementMask);
}

bool AnyDeviceButtonPressed(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    // ActionBit turns the action's number into a mask, so this one action is tested the same way
    // as the groups above.
    return c && AnyBitSet(c->GetInputController()->mActions, ActionBit(Action::AnyDeviceButton));
}

VectorF AimPoint(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    return c ? c->AimPoint() : VectorF();
}

VectorF MoveVector(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    return c ? c->MoveVector() : VectorF();
}

float GetButtonHoldTimeMinimum(const ControllerWrap& h)
{
    if (!Get(h))
        return 0.0f;
    // A live player gets 0.2 while no options are loaded; a gone one has already been given 0
    // above.
    return gSLVOptions ? gSLVOptions->mHoldButtonTimeStart : 0.2f;
}

// Press and release share this body, so SimBtn needs only a bit and a flag as template arguments.
// A gone player drops the button without an answer.
void SimButton(const ControllerWrap& h, int32_t bit, bool press)
{
    Controller* c = Get(h);
    if (!c)
        return;
    if (press)
        c->SimBtnPress(bit);
    else
        c->SimBtnRelease(bit);
}

void SimBtnReleaseAllPressed(const ControllerWrap& h)
{
    if (Controller* c = Get(h))
        c->SimBtnReleaseAllPressed();
}

void ScheduleButton(const ControllerWrap& h, Sched kind, int32_t bit)
{
    // The kind crosses over as its plain number, Click as 3 for example, so the values of Sched
    // must stay in step with what the player's SchedBtn takes.
    if (Controller* c = Get(h))
        c->SchedBtn(static_cast<int32_t>(kind), bit);
}

void SchedWait(const ControllerWrap& h, float seconds)
{
    if (Controller* c = Get(h))
        c->SchedWait(seconds);
}

void SchedClear(const ControllerWrap& h)
{
    if (Controller* c = Get(h))
        c->SchedClear();
}

bool SchedIsEmpty(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    // A gone player answers false, not empty, so a script that waits for true will not get it from
    // a dead handle.
    return c && c->SchedIsEmpty();
}

}  // namespace SLV::ctlcall
