// One joystick, game controller or Steam Controller: buttons, axes, balls and
// hats with this frame's edges. The rest of the program names a device by its
// engine id (1, 2, 3 ..., never reused), not by SDL's instance id.
#pragma once

#include <cstdint>
#include <string>

#include "app/SteamControllerInput.h"
#include "gameplay/PlayerInput.h"
#include "foundation/Vector.h"

struct _SDL_Joystick;
struct _SDL_GameController;
struct _SDL_Haptic;

namespace SLV {

struct DirectionEdge
{
    uint8_t mPressed = 0;
    uint8_t mHeld = 0;
    uint8_t mReleased = 0;

    void Set(bool on);
};

class JoystickState
{
public:
    static constexpr int ButtonCount = 32;
    static constexpr int BallCount = 4;
    static constexpr int HatCount = 4;
    // Stick axes count as a direction beyond this, triggers beyond TriggerThreshold.
    static constexpr float StickThreshold = 0.3f;
    static constexpr float TriggerThreshold = 0.1f;
    static constexpr float ActiveThreshold = 0.3f;

    JoystickState() = default;
    // Closes the SDL handles the record owns.
    ~JoystickState();
    JoystickState(const JoystickState&) = delete;
    JoystickState& operator=(const JoystickState&) = delete;

    // Button edges; buttons from 32 on are ignored.
    void ButtonDown(int button);
    void ButtonUp(int button);
    void SetButton(int button, bool on);
    // Axis 0..5: left x, left y, left trigger, right x, right y, right trigger
    // (y pointing up). Others are ignored.
    void OnAxis(int axis, float value);
    void OnBall(int ball, int32_t dx, int32_t dy);
    void OnHat(int hat, uint8_t value);
    bool IsActive() const;
    // Forgets this frame's edges; held states stay. A Steam Controller is
    // then polled, so its state for a frame is read at the end of the one before.
    void EndFrame(const VectorF& viewSize);
    // A game reset: also buttons held, the aim cursor and the axes.
    void Clear();

    uint8_t mButtonDown[ButtonCount] = {};
    uint8_t mButtonPressed[ButtonCount] = {};
    uint8_t mButtonReleased[ButtonCount] = {};
    int32_t mEngineId = 0;
    int32_t mInstanceId = -1;
    _SDL_Joystick* mJoystick = nullptr;
    std::string mGuidText;
    uint64_t mSteamHandle = 0;
    SteamControllerInput mSteamInput;
    VectorF mAimCursor;
    VectorF mAimDelta;
    VectorF mLeftStick;
    VectorF mRightStick;
    float mLeftTrigger = 0.0f;
    float mRightTrigger = 0.0f;
    DirectionEdge mDirections[JoyDirectionCount];
    VectorI mBalls[BallCount];
    uint8_t mHatValues[HatCount] = {};
    DirectionEdge mHatDirections[JoyHatDirectionCount];
    // Held open for the record's life; closed by the destructor.
    _SDL_GameController* mGameController = nullptr;
    _SDL_Haptic* mHaptic = nullptr;
};

}  // namespace SLV
