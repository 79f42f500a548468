// One player of a scene: it binds an input source (keyboard and mouse, a
// pad, scripts or a remote controller) to the assembly it drives, and keeps
// the player's own state: camera, blueprint menu, HUD bars, resource stocks
// with their blink timers, and the action words of this update step.
//
// Input is latched once per update step: the mapping and scripts write the
// device words during the frame, LatchInput turns them into mActions, and
// press, release, tap and repeat are one-step pulses of that latch.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/BasicArray.h"
#include "foundation/ObjectSerial.h"
#include "foundation/Vector.h"
#include "gameplay/BlueprintMenu.h"
#include "gameplay/ControllerActions.h"
#include "gameplay/UIBar.h"
#include "render/Mesh.h"
#include "world/Camera.h"
#include "world/SceneWorldLinks.h"

namespace SLV {

struct BlueprintLibraryLinks;
struct ControllerSceneLinks;

class Assembly;
class Construct;
class MO;
class Scene;
struct SceneLists;

// One script button event: kind 0 wait, 1 press, 2 release, 3 click.
struct ScheduledButton
{
    int32_t mKind;
    int32_t mBit;
    float mWait;
};

class Controller : public SceneWorldLinkCalls
{
public:
    Controller();
    ~Controller();
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    // The per-step player update, called by the holograms step.
    void Update(float dt);
    bool LinkAssembly(Assembly* assembly);
    bool UnlinkAssembly();
    void SetTeamTag(const std::string& tag) { mTeamTag = tag; }
    VectorF GetFocusPoint() const { return mFocusPoint; }
    void SetCameraPosition(const VectorF& point, float angle);
    void UpdateBlueprintMenu(float dt);
    // The controller of the other end of a remote-control chain, or this one.
    Controller* GetInputController();
    const Controller* GetInputController() const;

    // Blueprint menu additions; true when the blueprint was newly added.
    bool AddBlueprintToMenu(const std::string& name, const VectorF& point, bool select, float fraction, bool notify);
    bool AddMassScannedToBPInMenu(const std::string& name, const VectorF& point, float mass, bool notify);
    // Names of the fully scanned menu entries, in menu order.
    void GetBlueprints(StringArray& names) const;
    // Entries with a mass still short of it, with their scanned fraction, in menu order.
    void GetPartialBlueprints(StringArray& names, BasicArray<float>& fractions) const;
    // Fully scanned entries whose library blueprint carries the tag.
    void GetBlueprintsWithTag(const std::string& tag, StringArray& names) const;
    // Some menu entry's name begins with the prefix (any entry for "").
    bool HasAnyBlueprint(const std::string& prefix) const;
    // Open, or still opening or closing.
    bool GetMenuVisible() const { return mBlueprintMenu.mOpen || mBlueprintMenu.IsAnimating(); }
    void SetChosenBlueprint(const std::string& name) { mChosenBlueprint = name; }
    const std::string& GetChosenBlueprint() const { return mChosenBlueprint; }

    // A construct of the blueprint "<name>.png" owned by this player, turned to
    // the local up; its id, or -1 for an empty or unsafe name or no construct.
    int32_t AddConstruct(const VectorF& point, const std::string& name);
    // Aims the Assembler at a construct of the scene and runs one pass unless
    // a pulse is still running; false in every case.
    bool Assemble(Construct* construct);

    // Holograms: tint on a validity change, turn by the turn input; the new angle.
    void TintHologram(bool invalid);
    float RotateHologram(float turn);

    // Aurium charging of the linked assembly's MOs (and those joined to them).
    void ChargeLinkedMOsAurium();
    void GetLinkedMOsAuriumChargeAndCapacity(float& charge, float& capacity);

    // Stocks. Setting and consuming start the HUD blinks.
    void AddAtomizedResources(const float composition[4], float amount, float beamAmount);
    void SetResMetals(float value);
    void SetResCarbon(float value);
    void SetResWater(float value);
    void SetResSilicon(float value);
    void SetResAurium(float value);
    void AddResMetals(float value);
    void AddResCarbon(float value);
    void AddResWater(float value);
    void AddResSilicon(float value);
    void AddResAurium(float value);
    // Takes up to amount (positive and finite only) from the stock; what was taken.
    float ConsumeMetals(float amount);
    float ConsumeCarbon(float amount);
    float ConsumeWater(float amount);
    float ConsumeSilicon(float amount);
    float ConsumeAurium(float amount);
    float GetResMax() const { return 1000.0f; }
    void UpdateBlinks(float dt);
    // A change blink starts only when its timer is out, a full or empty blink
    // only when 0.8 s or less of it remain.
    void StartChangeBlink(float& timer) const;
    void StartFullOrEmptyBlink(float& timer) const;
    // A blink shows while its timer is above 0 in the lit half of each 0.2 s.
    static bool IsBlinkOn(float timer);

    // The crosshair quad for the camera (mCamera when null).
    void UpdateCrosshairMesh(const Camera* camera);
    void SetGameController(int32_t id, int32_t type);
    // "Player, assembly linked: \"name\"", or "... nil" when no assembly is linked.
    std::string ToString() const;

    // Flags and queries scripts read.
    void ResetOnRespawn();
    bool HasGameControllerAttached() const { return mHasKeyboardMouse || mGameControllerID >= 1; }
    // 0 with keyboard and mouse, the pad id when above 0, else -1.
    int32_t GetGameControllerID() const;
    bool GetIsPlayerOrRemoteControlled() const { return mIsPlayer || mDirectRemoteController >= 0; }
    bool GetIsHumanAndPlayingOnThisComputer() const { return mIsPlayer && mIsOnThisComputer; }
    bool GetAssemblyIsAlive() const;
    bool GetWannaRespawn() const;

    // UI bars; AddUIBar gives the new bar its id.
    UIBar* AddUIBar();
    UIBar* GetUIBarByID(int32_t id) const { return mUIBars.GetByID(id); }
    bool DeleteUIBar(UIBar* bar) { return mUIBars.Delete(bar); }
    bool DeleteUIBarByID(int32_t id) { return mUIBars.DeleteByID(id); }
    void DeleteAllUIBars() { mUIBars.DeleteAll(); }

    // The input step (run in this order once per update step).
    void RunSchedule(float dt);
    void ApplySimulatedButtons();
    void UpdateButtonTimes(float dt);
    void UpdateAim(const VectorF& reference, float upAngle);
    void LatchInput(float dt);
    void ResetInput();
    // Force-releases every held bit 0-25; true when Help was held.
    bool ReleaseAllActions();
    void SelectStickAim();
    void SetStickAim(const VectorF& aim);
    VectorF GetDeviceMoveDirection() const;
    VectorF AimPoint() const { return mAimPoint; }
    VectorF MoveVector() const { return GetInputController()->mMoveVector; }

    // Button reads, on the remote-control end.
    bool Btn(int32_t bit) const;
    bool BtnPress(int32_t bit) const;
    bool BtnRelease(int32_t bit) const;
    bool BtnTap(int32_t bit) const;
    bool BtnRepeat(int32_t bit) const;
    bool BtnHold(int32_t bit) const;
    float BtnHoldTime(int32_t bit) const;
    bool AnyButtonPressed() const;
    bool AnyButtonPressedExceptMovement() const;

    // Script buttons: simulated presses and releases, and the schedule.
    void SimBtnPress(int32_t bit);
    void SimBtnRelease(int32_t bit);
    void SimBtnReleaseAllPressed();
    void SchedBtn(int32_t kind, int32_t bit);
    void SchedWait(float seconds);
    void SchedClear();
    bool SchedIsEmpty() const { return mSchedule.count == 0 && mScheduleWait <= 0.0f; }

    // Remote control.
    Controller* GetRemoteController();
    bool RemoteControlConnect(Controller* other);
    bool RemoteControlDisconnect(Controller* other);
    bool RemoteControlDisconnectAll();
    void DetachFromRemoteControl();
    bool IsInRemoteTree(const Controller* other);
    VectorF GetRemoteTreeFocusPoint();

    int32_t mID = -1;
    ObjectSerial mSerial;  // what script handles check the id against
    std::string mTeamTag;
    VectorF mAssemblyPosition;
    float mAurium = 0.0f;
    float mAuriumChargeRate = 100.0f;
    BasicArray<MO*> mChargeMOs{64};
    BasicArray<MO*> mMOsToCharge{16};
    bool mIsPlayer = false;
    bool mIsOnThisComputer = false;
    bool mIsMenuController = false;
    bool mUsingMouse = true;
    int32_t mGameControllerID = 0;
    bool mHasKeyboardMouse = false;
    // 0 none, 3 keyboard and mouse, else the pad type.
    int32_t mGameControllerType = 0;
    Camera mCamera;
    Scene* mScene = nullptr;
    // What the player asks of its scene, handed by the list that made it; set wherever mScene is.
    const ControllerSceneLinks* mSceneLinks = nullptr;
    // The blueprint libraries' calls, handed likewise.
    const BlueprintLibraryLinks* mLibraryLinks = nullptr;
    Assembly* mAssemblyLinked = nullptr;  // its mController points back
    float mHowLongIsDead = 0.0f;
    bool mCameraPlaced = false;
    bool mHasCheatedBPs = false;
    bool mHasCheatedResources = false;
    VectorF mFocusPoint;
    BlueprintMenu mBlueprintMenu;
    bool mCanAtomize = true;
    bool mCanAssemble = true;
    float mAtomizedResources[4] = {};
    std::string mChosenBlueprint;
    Construct* mPlacingConstruct = nullptr;
    float mHologramAngle = 0.0f;  // [-pi, pi)
    float mHologramAngularSpeed = 0.0f;
    Construct* mAimingAtConstruct = nullptr;
    float mHologramTimer = 0.0f;
    float mAssembleTimer = 0.0f;
    UIBarList mUIBars;
    Scene* mSceneOfList = nullptr;
    int32_t mDirectRemoteController = -1;
    BasicArray<int32_t> mRemoteControlling{4};
    BasicArray<int32_t> mRemoteChain{4};
    float mResMetals = 0.0f;
    float mResCarbon = 0.0f;
    float mResWater = 0.0f;
    float mResSilicon = 0.0f;
    float mResMaxMetals = 1000.0f;
    float mResMaxCarbon = 1000.0f;
    float mResMaxWater = 1000.0f;
    float mResMaxSilicon = 1000.0f;
    float mAtomizeBeam[4] = {};
    float mAtomizeWarmupBeam[4] = {};
    float mAtomizeAuriumBeam = 0.0f;
    float mAtomizeAuriumWarmupBeam = 0.0f;
    float mAtomizeBeamQuantum = 5.0f;
    float mAssembleBeam[4] = {};
    float mAssembleWarmupBeam[4] = {};
    float mAssembleBeamQuantum = 5.0f;
    float mWasteBeam[4] = {};
    float mWasteBeamQuantum = 5.0f;
    float mScanBeam = 0.0f;
    float mScanBeamQuantum = 5.0f;
    // Seconds left of the HUD blinks.
    float mBlinkFullOfMetals = 0.0f;
    float mBlinkChangeOfMetals = 0.0f;
    float mBlinkEmptyOfMetals = 0.0f;
    float mBlinkFullOfCarbon = 0.0f;
    float mBlinkChangeOfCarbon = 0.0f;
    float mBlinkEmptyOfCarbon = 0.0f;
    float mBlinkFullOfWater = 0.0f;
    float mBlinkChangeOfWater = 0.0f;
    float mBlinkEmptyOfWater = 0.0f;
    float mBlinkFullOfSilicon = 0.0f;
    float mBlinkChangeOfSilicon = 0.0f;
    float mBlinkEmptyOfSilicon = 0.0f;
    float mBlinkChangeOfAurium = 0.0f;
    float mBlinkEmptyOfAurium = 0.0f;
    float mBlinkFullOfCharge = 0.0f;
    float mBlinkChangeOfCharge = 0.0f;
    float mBlinkEmptyOfCharge = 0.0f;
    float mBlinkEmptyOfChargeSomeMO = 0.0f;
    float mBlinkTime = 1.0f;
    float mBlinkChangeTime = 0.2f;
    bool mJustCheatedPosition = false;
    Mesh mCrosshairMesh;
    bool mSimulatedInputOnly = false;
    uint32_t mActions = 0;
    VectorF mAimPoint;
    VectorF mMoveVector;
    uint32_t mActionsPrevious = 0;
    uint32_t mActionsRepeat = 0;
    float mRepeatClock[32] = {};
    float mHoldTime[32] = {};
    uint32_t mActionsTap = 0;
    VectorF mDeviceAimPoint;
    VectorF mDeviceMoveVector;
    int32_t mMousePixel[2] = {0, 0};
    // 0 aim buttons, 1 pad stick, 2 mouse, 3 none.
    int32_t mAimMode = 0;
    VectorF mAimDirection;
    VectorF mStickAim;
    float mStickAimRamp = 0.0f;
    float mAimTurn = 0.0f;
    uint32_t mDeviceActions = 0;
    uint32_t mPulseActions = 0;
    uint32_t mForceReleaseActions = 0;
    float mTool1HoldTime = 0.0f;
    float mTool2HoldTime = 0.0f;
    bool mTool1Consumed = false;
    bool mTool2Consumed = false;
    uint32_t mSimHeld = 0;
    uint32_t mSimPress = 0;
    uint32_t mSimRelease = 0;
    BasicArray<ScheduledButton> mSchedule{32};
    float mScheduleWait = 0.0f;
    int32_t mRespawnAssemblyID = -1;

private:
    Controller* ControllerByID(int32_t id) const;
};

// The up angle atan2(g.y, g.x) + pi/2 of the scene's gravity at a point; pi/2 without a scene.
float GetUpAngleAt(const SceneLists* lists, const VectorF& point);

}  // namespace SLV
