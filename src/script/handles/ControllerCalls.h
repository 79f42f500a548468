// The callbacks of the Lua class "Controller". Each takes the handle, checks
// it with Get and works on the player; a gone player changes nothing and
// answers the call's neutral value (false, 0, -1, a zero vector, a handle of
// nothing, no list). The families live in the ControllerWrap<Family>.cpp
// files beside this header; plain flags and stocks go through the templates.
//
// Nothing here knows Lua: handles come back as handle values (of nothing
// when there is none) and lists as plain vectors, which the registration
// turns into nil, new handles and tables in the calling state. Numbers that
// name a slot arrive as Lua numbers (double) and are checked here, so a
// fractional, negative or non-finite index names nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Vector.h"
#include "gameplay/Controller.h"
#include "script/handles/CheckedRef.h"
#include "script/handles/ControllerActionTable.h"
#include "script/handles/Handles.h"

namespace SLV {

class Camera;
class Construct;

namespace ctlcall {

inline std::string Type(const ControllerWrap&) { return "Controller"; }

// Flags and values read and written as they stand.
template <typename T, T Controller::*M>
T Read(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    return c ? c->*M : T();
}
template <typename T, T Controller::*M>
void Write(const ControllerWrap& h, T value)
{
    if (Controller* c = Get(h))
        c->*M = value;
}

// State and camera.
int32_t GetID(const ControllerWrap& h);
bool GetIsPlayerOrRemoteControlled(const ControllerWrap& h);
bool GetIsHumanAndPlayingOnThisComputer(const ControllerWrap& h);
bool GetAssemblyIsAlive(const ControllerWrap& h);
bool GetWannaRespawn(const ControllerWrap& h);
bool HasGameControllerAttached(const ControllerWrap& h);
int32_t GetGameControllerID(const ControllerWrap& h);
int32_t GetAttachedGameControllerType(const ControllerWrap& h);
void ResetOnRespawn(const ControllerWrap& h);
CheckedRef<Camera> GetCamera(const ControllerWrap& h);
void SetCameraPosition(const ControllerWrap& h, const VectorF& position, float angle);
void SetCameraPositionTarget(const ControllerWrap& h, const VectorF& position, float angle);
void SetCameraZoom(const ControllerWrap& h, float zoom);
float GetCameraZoom(const ControllerWrap& h);
void SetCameraZoomTarget(const ControllerWrap& h, float zoom);
void SetCameraRelativeOffsetTarget(const ControllerWrap& h, const VectorF& offset);

// The linked assembly and remote control.
AssemblyWrap GetAssemblyLinked(const ControllerWrap& h);
// nil (null) and a stale handle pass no assembly; a stale one reports itself.
bool LinkAssembly(const ControllerWrap& h, const AssemblyWrap* assembly);
bool UnlinkAssembly(const ControllerWrap& h);
VectorF GetLinkedMOsAuriumChargeAndCapacity(const ControllerWrap& h);
ControllerWrap GetRemoteController(const ControllerWrap& h);
ControllerWrap GetDirectRemoteController(const ControllerWrap& h);
// The live controlled players in list order; none without a scene.
std::optional<std::vector<ControllerWrap>> GetRemoteControllingControllers(const ControllerWrap& h);
int32_t GetRemoteControllingCount(const ControllerWrap& h);
ControllerWrap GetRemoteControlling(const ControllerWrap& h, double index);
bool GetIsRemoteControlling(const ControllerWrap& h);
bool GetIsRemoteControlled(const ControllerWrap& h);
bool RemoteControlConnect(const ControllerWrap& h, const ControllerWrap* other);
bool RemoteControlDisconnect(const ControllerWrap& h, const ControllerWrap* other);
bool RemoteControlDisconnectAll(const ControllerWrap& h);

// The blueprint menu.
bool AddBlueprintToMenu(const ControllerWrap& h, const std::string& name, const VectorF& position, bool select);
bool AddBlueprintToMenuPartlyScanned(const ControllerWrap& h, const std::string& name, const VectorF& position,
                                     bool select, float fraction);
bool AddBlueprintToMenuPartlyScanned(const ControllerWrap& h, const std::string& name, const VectorF& position,
                                     bool select, float fraction, bool effect);
bool AddBlueprintToMenuNoEffect(const ControllerWrap& h, const std::string& name, bool select);
bool AddBlueprintToMenuNoEffect(const ControllerWrap& h, const std::string& name, bool select, float fraction);
bool AddBlueprintToMenuNoEffect(const ControllerWrap& h, const std::string& name, bool select, bool mark);
void AddMassScannedToBPInMenu(const ControllerWrap& h, const std::string& name, float amount);
void AddMassScannedToBPInMenu(const ControllerWrap& h, const std::string& name, float amount,
                              const VectorF& position);
void AddPercScannedToBPInMenu(const ControllerWrap& h, const std::string& name, float fraction);
void AddPercScannedToBPInMenu(const ControllerWrap& h, const std::string& name, float fraction,
                              const VectorF& position);
bool HasBlueprint(const ControllerWrap& h, const std::string& name);
bool HasBlueprintFullyScanned(const ControllerWrap& h, const std::string& name);
bool HasAnyBlueprint(const ControllerWrap& h, const std::string& prefix);
std::optional<std::vector<std::string>> GetBlueprints(const ControllerWrap& h);
std::optional<std::vector<std::pair<std::string, float>>> GetPartialBlueprints(const ControllerWrap& h);
std::optional<std::vector<std::string>> GetBlueprintsWithTag(const ControllerWrap& h, const std::string& tag);
// How many complete entries carry every one of the tags.
int32_t GetBlueprintsWithTags(const ControllerWrap& h, const std::vector<std::string>& tags);
bool GetMenuVisible(const ControllerWrap& h);

// Tools and constructs.
const Construct* GetPlacingConstruct(const ControllerWrap& h);
const Construct* GetAimingAtConstruct(const ControllerWrap& h);
AssemblyWrap GetAssemblingAssembly(const ControllerWrap& h);
// Metals, carbon, water and silicon of the last atomized material; none without a scene.
std::optional<std::array<float, 4>> GetAtomizedResources(const ControllerWrap& h);
int32_t AddConstruct(const ControllerWrap& h, const VectorF& position, const std::string& name);
bool Assemble(const ControllerWrap& h, Construct* construct);

// UI bars.
UIBarWrap AddUIBar(const ControllerWrap& h);
UIBarWrap GetUIBarByID(const ControllerWrap& h, double id);
// Only a bar of this player; nil (null) is false.
bool DeleteUIBar(const ControllerWrap& h, const UIBarWrap* bar);
bool DeleteUIBarByID(const ControllerWrap& h, double id);
void DeleteAllUIBars(const ControllerWrap& h);
std::optional<std::vector<UIBarWrap>> GetAllUIBars(const ControllerWrap& h);

// Stocks.
float GetResMax(const ControllerWrap& h);
float GetResCharge(const ControllerWrap& h);
float GetResChargeMax(const ControllerWrap& h);
float GetResChargeFree(const ControllerWrap& h);
template <void (Controller::*M)(float)>
void Stock(const ControllerWrap& h, float amount)
{
    if (Controller* c = Get(h))
        (c->*M)(amount);
}
template <float (Controller::*M)(float)>
float Consume(const ControllerWrap& h, float amount)
{
    Controller* c = Get(h);
    return c ? (c->*M)(amount) : 0.0f;
}

// Blinks: a timer running, the phase of the largest of a stock's timers,
// and a tool's empty warning.
template <float Controller::*T>
bool Blinking(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    return c && c->*T > 0.0f;
}
template <float Controller::*... T>
bool BlinkAny(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    if (!c)
        return false;
    float largest = 0.0f;
    ((largest = c->*T > largest ? c->*T : largest), ...);
    return Controller::IsBlinkOn(largest);
}
template <float Controller::*T>
void BlinkToolEmpty(const ControllerWrap& h)
{
    if (Controller* c = Get(h))
        c->StartFullOrEmptyBlink(c->*T);
}

// Input. Readers read the end of the remote-control chain; AimPoint and
// every writer the player itself.
bool ReadButton(const ControllerWrap& h, int32_t bit, Reader reader);
float ReadHoldTime(const ControllerWrap& h, int32_t bit);
template <int32_t Bit, Reader R>
auto Btn(const ControllerWrap& h)
{
    if constexpr (R == Reader::HoldTime)
        return ReadHoldTime(h, Bit);
    else
        return ReadButton(h, Bit, R);
}
bool AnyButtonPressed(const ControllerWrap& h);
bool AnyButtonPressedExceptMovement(const ControllerWrap& h);
bool AnyButtonHeld(const ControllerWrap& h);
bool AnyButtonHeldExceptMovement(const ControllerWrap& h);
bool AnyDeviceButtonPressed(const ControllerWrap& h);
VectorF AimPoint(const ControllerWrap& h);
VectorF MoveVector(const ControllerWrap& h);
float GetButtonHoldTimeMinimum(const ControllerWrap& h);

void SimButton(const ControllerWrap& h, int32_t bit, bool press);
template <int32_t Bit, bool Press>
void SimBtn(const ControllerWrap& h)
{
    SimButton(h, Bit, Press);
}
void SimBtnReleaseAllPressed(const ControllerWrap& h);
void ScheduleButton(const ControllerWrap& h, Sched kind, int32_t bit);
template <int32_t Bit, Sched Kind>
void SchedBtn(const ControllerWrap& h)
{
    ScheduleButton(h, Kind, Bit);
}
void SchedWait(const ControllerWrap& h, float seconds);
void SchedClear(const ControllerWrap& h);
bool SchedIsEmpty(const ControllerWrap& h);

}  // namespace ctlcall

}  // namespace SLV
