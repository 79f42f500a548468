/*
 * Converts between radians and the stored sine and cosine, and prints both forms; whole turns are
 * lost on the way, so 4 radians read back as about -2.28.
 */
#include "foundation/Angle.h"

#include <cmath>
#include <ostream>

#include "foundation/Strings.h"

namespace SLV {

Angle Angle::FromRadians(float radians) { return {std::sin(radians), std::cos(radians)}; }

void Angle::SetAngleToRadians(float radians) { *this = FromRadians(radians); }

float Angle::GetAngleRadians() const { return std::atan2(mSinAngle, mCosAngle); }

std::ostream& operator<<(std::ostream& out, const Angle& a)
{
    float radians = a.GetAngleRadians();
    // 57.29578 is 180 / pi: 0.5 radians print as about 28.65 degrees.
    return out << "Angle, mCosAngle: " << FloatToString(a.mCosAngle, 8) << "; mSinAngle: " << FloatToString(a.mSinAngle, 8)
               << "; angle RAD: " << FloatToString(radians, 8) << "; angle DEG: " << FloatToString(radians * 57.29578f, 8);
}

}  // namespace SLV
