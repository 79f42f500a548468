/*
 * Feeds a Steam controller into the joystick record that other pads use, so its actions appear as
 * X360 axes and buttons. Init looks up the action handles and must run before Update, which reads
 * them on each pass. Both walk the Actions table, whose row number is also the index into
 * mActions. Sticks and triggers become axes, digital actions become buttons, and the aiming action
 * moves a cursor.
 */
#include "app/SteamControllerInput.h"

#include <algorithm>

#include "app/JoystickState.h"
#include "platform/steamworks/SteamController.h"
#include "steam/SteamService.h"

namespace SLV {

namespace {

const char* const ActionSetName = "InGameControls";

// Unread actions get a digital handle in Init, but Update passes over them.
enum class Kind
{
    Analog,
    Digital,
    Unread,
};

// Rows must keep the order of the action indices such as Move and Tool1Throttle, since Update uses
// those to pick handles from mActions.
struct ActionInfo
{
    const char* name;
    Kind kind;
    // Buttons a digital action drives; -1 for none.
    int button;
    // Set for ZoomDefault, which drives buttons 2 and 25 together.
    int secondButton;
};

// Button numbers are those of an X360 pad; 22 to 25 are the ones hat 0 drives.
const ActionInfo Actions[SteamControllerInput::ActionCount] = {
    {"Move", Kind::Analog, -1, -1},
    {"Aiming2", Kind::Analog, -1, -1},
    {"Aiming", Kind::Analog, -1, -1},
    {"Tool1", Kind::Digital, 20, -1},
    {"Tool2", Kind::Digital, 21, -1},
    {"Jetpack", Kind::Digital, 4, -1},
    {"Pickup", Kind::Digital, 5, -1},
    {"Jump", Kind::Digital, 0, -1},
    {"Prone", Kind::Digital, 1, -1},
    {"ZoomDefault", Kind::Digital, 2, 25},
    {"Mount", Kind::Digital, 3, -1},
    {"Restart", Kind::Digital, 7, -1},
    {"Help", Kind::Digital, 6, -1},
    {"ZoomIn", Kind::Digital, 22, -1},
    {"ZoomOut", Kind::Digital, 23, -1},
    {"ZoomMap", Kind::Digital, 24, -1},
    {"Tool1_Throttle", Kind::Analog, -1, -1},
    {"Tool2_Throttle", Kind::Analog, -1, -1},
    {"Brake", Kind::Unread, -1, -1},
    {"BPMenu", Kind::Unread, -1, -1},
};

// An inactive analog action reads as centred.
VectorF ReadAnalog(uint64_t controller, uint64_t action)
{
    return gSteamService ? gSteamService->GetAnalogAction(controller, action) : VectorF();
}

}  // namespace

void SteamControllerInput::Init(uint64_t controller)
{
    steamworks::ActivateActionSet(controller, steamworks::GetActionSetHandle(ActionSetName));
    for (int i = 0; i < ActionCount; ++i)
    {
        // Analog actions have handles of their own kind: a digital handle
        // would read nothing from them.
        mActions[i] = Actions[i].kind == Kind::Analog ? steamworks::GetAnalogActionHandle(Actions[i].name)
                                                      : steamworks::GetDigitalActionHandle(Actions[i].name);
    }
    mActionSet = steamworks::GetActionSetHandle(ActionSetName);
}

void SteamControllerInput::Update(JoystickState& record, const VectorF& viewSize)
{
    // With no handle or no Steam the record keeps its last values; nothing is released or centred.
    const uint64_t controller = record.mSteamHandle;
    if (controller == 0 || !IsSteamRunning())
        return;
    // Activated on every update, so the set is in force again even if another one was activated in
    // between.
    steamworks::ActivateActionSet(controller, mActionSet);

    const VectorF move = ReadAnalog(controller, mActions[Move]);
    record.OnAxis(0, move.mX);
    record.OnAxis(1, move.mY);
    const VectorF aim2 = ReadAnalog(controller, mActions[Aiming2]);
    record.OnAxis(3, aim2.mX);
    record.OnAxis(4, aim2.mY);

    // The cursor is in view pixels, y down.
    const VectorF aim = ReadAnalog(controller, mActions[Aiming]);
    // An aim of (3, 5) becomes a step of (3, -5), which moves the cursor up.
    const VectorF step(aim.mX, -aim.mY);
    record.mAimDelta += step;
    record.mAimCursor += step;
    // A view size of 0 by 0 would pin the cursor to the corner, so clamping is skipped then.
    // mAimDelta is not clamped: it keeps counting movement when the cursor is stopped at an edge.
    if (viewSize.mX != 0.0f || viewSize.mY != 0.0f)
    {
        record.mAimCursor.mX = std::max(0.0f, std::min(record.mAimCursor.mX, viewSize.mX));
        record.mAimCursor.mY = std::max(0.0f, std::min(record.mAimCursor.mY, viewSize.mY));
    }

    for (int i = 0; i < ActionCount; ++i)
    {
        if (Actions[i].kind != Kind::Digital)
            continue;
        const bool pressed = steamworks::GetDigitalActionData(controller, mActions[i]).mState;
        record.SetButton(Actions[i].button, pressed);
        if (Actions[i].secondButton >= 0)
            record.SetButton(Actions[i].secondButton, pressed);
    }

    // Triggers report 0..1; the axes run -1 (released) .. 1.
    record.OnAxis(2, ReadAnalog(controller, mActions[Tool1Throttle]).mX * 2.0f - 1.0f);
    // A half-pulled trigger, 0.5, gives 0; an inactive one reads 0 and gives -1, released.
    record.OnAxis(5, ReadAnalog(controller, mActions[Tool2Throttle]).mX * 2.0f - 1.0f);
}

}  // namespace SLV
