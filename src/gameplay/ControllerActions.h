// The action bits of a player's action words: one table shared by the input
// mapping, the input step, the holograms, the blueprint menu and scripts.
#pragma once

#include <cstdint>

namespace SLV {

struct Action
{
    enum : int32_t
    {
        Up = 0,
        Down = 1,
        Left = 2,
        Right = 3,
        AimUp = 4,
        AimDown = 5,
        AimLeft = 6,
        AimRight = 7,
        Jump = 8,
        Prone = 9,
        Tool1 = 10,  // the Atomizer
        Tool2 = 11,  // the Assembler
        Pickup = 12,
        Jetpack = 13,
        EnterExit = 14,
        Shield = 15,
        MenuUp = 16,
        MenuDown = 17,
        MenuLeft = 18,
        MenuRight = 19,
        MenuAccept = 20,
        MenuBack = 21,
        PointerPrimary = 22,
        PointerSecondary = 23,
        Help = 24,
        Reset = 25,
        AnyDeviceButton = 26,
        ZoomIn = 27,
        ZoomOut = 28,
        Pause = 29,
        Count = 32
    };
};

constexpr uint32_t ActionBit(int32_t action) { return 1u << (uint32_t(action) & 31u); }

// Any button: bits 0-13 and 15; without movement: bits 4-13 and 15.
constexpr uint32_t AnyButtonMask = 0xBFFFu;
constexpr uint32_t AnyButtonExceptMovementMask = 0xBFF0u;

}  // namespace SLV
