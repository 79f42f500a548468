// A Steam Controller read through Steam's action set "InGameControls": each
// frame its actions are copied into the buttons, axes and aim cursor of its
// JoystickState, so gameplay reads it like an X360 pad.
#pragma once

#include <cstdint>

#include "foundation/Vector.h"

namespace SLV {

class JoystickState;

class SteamControllerInput
{
public:
    // Actions in polling order; the last two are looked up and never read.
    enum Action : int
    {
        Move,
        Aiming2,
        Aiming,
        Tool1,
        Tool2,
        Jetpack,
        Pickup,
        Jump,
        Prone,
        ZoomDefault,
        Mount,
        Restart,
        Help,
        ZoomIn,
        ZoomOut,
        ZoomMap,
        Tool1Throttle,
        Tool2Throttle,
        Brake,
        BPMenu,
        ActionCount
    };

    // Activates the action set on the controller and looks up the action handles.
    void Init(uint64_t controller);
    // Polls the record's controller into the record; the aim cursor stays
    // inside a view size other than (0, 0).
    void Update(JoystickState& record, const VectorF& viewSize);

    uint64_t mActionSet = 0;
    uint64_t mActions[ActionCount] = {};
};

}  // namespace SLV
