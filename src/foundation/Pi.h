// Pi, its multiples and the degree factor as floats, defined once for every
// file that turns by them.
#pragma once

#include <numbers>

namespace SLV {

inline constexpr float Pi = std::numbers::pi_v<float>;
inline constexpr float TwoPi = 2.0f * Pi;
inline constexpr float HalfPi = 0.5f * Pi;
// Degrees in a radian.
inline constexpr float RadToDeg = 57.29578f;

}  // namespace SLV
