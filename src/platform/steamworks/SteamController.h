// Our stand-in for the Steam client library's controller interface: the
// connected Steam Controllers, their action sets and the state of their
// actions.
//
// No Steam Controller can reach this platform, so the controllers are fake
// ones that tests connect and feed with action states by action name. As with
// the real library, nothing is connected while the API or its controller
// interface is not running, handles are never 0, digital and analog actions
// have handles of their own kind, and a controller reports its actions only
// while an action set is active on it.
#pragma once

#include <cstdint>
#include <string>

namespace SLV::steamworks {

// Room the caller gives GetConnectedControllers.
constexpr int MaxControllerCount = 16;

struct DigitalActionData
{
    bool mState = false;
    bool mActive = false;
};

struct AnalogActionData
{
    float mX = 0.0f;
    float mY = 0.0f;
    bool mActive = false;
};

// Fills handles (room for MaxControllerCount) and returns their number.
int GetConnectedControllers(uint64_t* handles);
uint64_t GetActionSetHandle(const std::string& name);
void ActivateActionSet(uint64_t controller, uint64_t actionSet);
uint64_t GetDigitalActionHandle(const std::string& name);
uint64_t GetAnalogActionHandle(const std::string& name);
DigitalActionData GetDigitalActionData(uint64_t controller, uint64_t action);
AnalogActionData GetAnalogActionData(uint64_t controller, uint64_t action);

// Fake controllers. A handle of 0 is refused; connecting a known handle keeps
// its state. Disconnecting forgets it, so a reconnection starts afresh.
bool ConnectControllerForTests(uint64_t controller);
void DisconnectControllerForTests(uint64_t controller);
void DisconnectAllControllersForTests();
void SetDigitalActionForTests(uint64_t controller, const std::string& action, bool pressed);
void SetAnalogActionForTests(uint64_t controller, const std::string& action, float x, float y, bool active = true);
// Name of the action set last activated on the controller; empty when none.
std::string GetActiveActionSetForTests(uint64_t controller);
// How many times an action set was activated on the controller.
int GetActivationCountForTests(uint64_t controller);

}  // namespace SLV::steamworks
