// Steam Controllers come and go as joystick records of their own; their
// state is polled by each record's end of frame.
#include "app/InputMan.h"

#include "platform/steamworks/SteamController.h"
#include "steam/SteamService.h"

namespace SLV {

// Works in two passes over the same list of connected handles: the first adds a record for each
// handle that has none, the second removes records whose handle has gone.
void InputMan::UpdateSteamControllers()
{
    if (!IsSteamRunning())
        return;
    uint64_t handles[steamworks::MaxControllerCount] = {};
    const int count = steamworks::GetConnectedControllers(handles);

    for (int h = 0; h < count; ++h)
    {
        bool known = false;
        for (int i = 0; i < mJoysticks.count && !known; ++i)
            known = mJoysticks.data[i]->mSteamHandle == handles[h];
        if (known)
            continue;
        JoystickState* record = mJoysticks.AddNew();
        if (!record)
            return;
        // A controller that drops out and comes back gets a new record here, and so a new engine
        // id.
        record->mEngineId = mNextJoystickId++;
        record->mSteamHandle = handles[h];
        record->mSteamInput.Init(handles[h]);
    }

    // Runs backwards, so removing entry i does not move the entries still to be visited.
    for (int i = mJoysticks.count - 1; i >= 0; --i)
    {
        const uint64_t handle = mJoysticks.data[i]->mSteamHandle;
        // A zero handle marks a record that is no Steam Controller; this pass must leave it alone.
        if (handle == 0)
            continue;
        bool connected = false;
        for (int h = 0; h < count && !connected; ++h)
            connected = handles[h] == handle;
        if (!connected)
            RemoveJoystick(i);
    }
}

}  // namespace SLV
