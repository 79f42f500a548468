// A script's handle to a player's bar (Lua class "UIBar"): the controller's
// handle and the bar's id, checked on every use (script/handles/).
#pragma once

#include <cstdint>

#include "script/ControllerWrap.h"
#include "script/CountedHandle.h"

namespace SLV {

struct UIBarWrap : CountedHandle<UIBarWrap>
{
    UIBarWrap() = default;
    UIBarWrap(const ControllerWrap& controller, int32_t id, uint64_t serial)
        : mController(controller), mId(id), mSerial(serial)
    {
    }

    ControllerWrap mController;
    int32_t mId = -1;  // the bar's slot in the controller's bar table
    uint64_t mSerial = 0;
};

}  // namespace SLV
