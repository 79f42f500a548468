// An angle kept as its sine and cosine, so turning by it needs no
// trigonometry. The pair is never renormalised.
#pragma once

#include <iosfwd>

namespace SLV {

class Angle
{
public:
    float mSinAngle = 0.0f;
    float mCosAngle = 1.0f;

    constexpr Angle() = default;
    constexpr Angle(float sinAngle, float cosAngle) : mSinAngle(sinAngle), mCosAngle(cosAngle) {}
    static Angle FromRadians(float radians);

    bool operator==(const Angle& a) const = default;

    void SetZeroAngle() { mSinAngle = 0.0f; mCosAngle = 1.0f; }
    void SetAngleToRadians(float radians);
    // atan2(sine, cosine).
    float GetAngleRadians() const;
};

std::ostream& operator<<(std::ostream& out, const Angle& a);

}  // namespace SLV
