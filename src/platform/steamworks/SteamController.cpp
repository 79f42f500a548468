/*
 * Keeps a process-wide table of fake controllers and interned action names, and answers
 * handle-based queries from it. A name is first turned into a handle, an action set is then
 * activated on a connected controller, and only after that do the data queries report an action as
 * active. Tests write action states by name, while queries map the handle back to its name and
 * look that up. All of this shares one state under one mutex, and the queries give empty results
 * while the controller interface is not running.
 */
#include "platform/steamworks/SteamController.h"

#include "platform/steamworks/Steamworks.h"

#include <map>
#include <mutex>
#include <vector>

namespace SLV::steamworks {

namespace {

// Each kind of handle has a range of its own, so a handle of one kind never
// names an action of another.
constexpr uint64_t ActionSetBase = uint64_t(1) << 32;
// The ranges lie 2^32 apart, so an analog handle checked against this base gives an offset above
// 2^32, far beyond the number of names, and NameOf rejects it.
constexpr uint64_t DigitalBase = uint64_t(2) << 32;
constexpr uint64_t AnalogBase = uint64_t(3) << 32;

// Action states are keyed by name, not by handle, so a test can set an action before anyone has
// asked for its handle.
struct FakeController
{
    uint64_t handle = 0;
    uint64_t activeSet = 0;
    int activations = 0;
    std::map<std::string, bool> digital;
    std::map<std::string, AnalogActionData> analog;
};

// The name lists only grow and belong to no controller, so handles stay valid when controllers
// disconnect.
struct ControllerState
{
    std::mutex lock;
    std::vector<std::string> actionSets;
    std::vector<std::string> digitalNames;
    std::vector<std::string> analogNames;
    std::vector<FakeController> controllers;
};

ControllerState& State()
{
    static ControllerState state;
    return state;
}

// Returns the same handle for the same name and appends unknown names. The handle is the base plus
// the index plus one: the first digital name gets 2 * 2^32 + 1, and NameOf subtracts the base and
// one to reach index 0. Callers hold the lock.
uint64_t Intern(std::vector<std::string>& names, const std::string& name, uint64_t base)
{
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return base + i + 1;
    names.push_back(name);
    return base + names.size();
}

// The name of a handle of the given kind; null when it is not one.
const std::string* NameOf(const std::vector<std::string>& names, uint64_t handle, uint64_t base)
{
    if (handle <= base || handle - base > names.size())
        return nullptr;
    return &names[handle - base - 1];
}

// The pointer leads into the vector, so it is good only while the lock is held: connecting or
// disconnecting may move the elements.
FakeController* FindController(ControllerState& state, uint64_t controller)
{
    for (FakeController& c : state.controllers)
        if (c.handle == controller)
            return &c;
    return nullptr;
}

}  // namespace

int GetConnectedControllers(uint64_t* handles)
{
    if (!handles || !IsControllerRunning())
        return 0;
    ControllerState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    int count = 0;
    for (const FakeController& c : state.controllers)
    {
        // Handles come in order of connection. With 17 controllers connected the first 16 are
        // given, and entries past the returned count are left untouched.
        if (count == MaxControllerCount)
            break;
        handles[count++] = c.handle;
    }
    return count;
}

uint64_t GetActionSetHandle(const std::string& name)
{
    if (name.empty() || !IsControllerRunning())
        return 0;
    std::lock_guard<std::mutex> guard(State().lock);
    return Intern(State().actionSets, name, ActionSetBase);
}

void ActivateActionSet(uint64_t controller, uint64_t actionSet)
{
    if (!IsControllerRunning())
        return;
    ControllerState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    FakeController* c = FindController(state, controller);
    // An unknown controller or a handle that is not an action set changes nothing, so activeSet is
    // either 0 or a handle NameOf can resolve.
    if (c && NameOf(state.actionSets, actionSet, ActionSetBase))
    {
        c->activeSet = actionSet;
        // Activating the set that is already active counts again.
        ++c->activations;
    }
}

uint64_t GetDigitalActionHandle(const std::string& name)
{
    if (name.empty() || !IsControllerRunning())
        return 0;
    std::lock_guard<std::mutex> guard(State().lock);
    return Intern(State().digitalNames, name, DigitalBase);
}

uint64_t GetAnalogActionHandle(const std::string& name)
{
    if (name.empty() || !IsControllerRunning())
        return 0;
    std::lock_guard<std::mutex> guard(State().lock);
    return Intern(State().analogNames, name, AnalogBase);
}

DigitalActionData GetDigitalActionData(uint64_t controller, uint64_t action)
{
    DigitalActionData data;
    if (!IsControllerRunning())
        return data;
    ControllerState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    const FakeController* c = FindController(state, controller);
    const std::string* name = NameOf(state.digitalNames, action, DigitalBase);
    // Without an active set the default data goes back, inactive and not pressed, even if a test
    // has set the action.
    if (!c || !name || c->activeSet == 0)
        return data;
    auto it = c->digital.find(*name);
    data.mActive = true;
    // An action no test has set is active but not pressed; find is used so that a query adds no
    // entry to the map.
    data.mState = it != c->digital.end() && it->second;
    return data;
}

AnalogActionData GetAnalogActionData(uint64_t controller, uint64_t action)
{
    if (!IsControllerRunning())
        return {};
    ControllerState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    const FakeController* c = FindController(state, controller);
    const std::string* name = NameOf(state.analogNames, action, AnalogBase);
    if (!c || !name || c->activeSet == 0)
        return {};
    auto it = c->analog.find(*name);
    // A state set by a test brings its own active flag, which may be false. An action never set
    // rests at 0, 0 and is active, unlike the inactive default returned above.
    return it != c->analog.end() ? it->second : AnalogActionData{0.0f, 0.0f, true};
}

bool ConnectControllerForTests(uint64_t controller)
{
    if (controller == 0)
        return false;
    ControllerState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    // A second entry with the same handle would never be found, since FindController stops at the
    // first.
    if (!FindController(state, controller))
        state.controllers.push_back(FakeController{controller, 0, 0, {}, {}});
    return true;
}

void DisconnectControllerForTests(uint64_t controller)
{
    ControllerState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    for (size_t i = 0; i < state.controllers.size(); ++i)
        if (state.controllers[i].handle == controller)
        {
            state.controllers.erase(state.controllers.begin() + long(i));
            return;
        }
}

void DisconnectAllControllersForTests()
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().controllers.clear();
}

void SetDigitalActionForTests(uint64_t controller, const std::string& action, bool pressed)
{
    ControllerState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    // States for a controller that is not connected are dropped, so a test has to connect it
    // first.
    if (FakeController* c = FindController(state, controller))
        c->digital[action] = pressed;
}

void SetAnalogActionForTests(uint64_t controller, const std::string& action, float x, float y, bool active)
{
    ControllerState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (FakeController* c = FindController(state, controller))
        c->analog[action] = AnalogActionData{x, y, active};
}

std::string GetActiveActionSetForTests(uint64_t controller)
{
    ControllerState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    const FakeController* c = FindController(state, controller);
    // Before the first activation activeSet is 0, which lies below the base, so NameOf gives null
    // and the result is empty.
    const std::string* name = c ? NameOf(state.actionSets, c->activeSet, ActionSetBase) : nullptr;
    return name ? *name : std::string();
}

int GetActivationCountForTests(uint64_t controller)
{
    ControllerState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    const FakeController* c = FindController(state, controller);
    return c ? c->activations : 0;
}

}  // namespace SLV::steamworks
