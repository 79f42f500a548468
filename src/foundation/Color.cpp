/*
 * Blends colours channel by channel, packs them into 32 bits, and archives and prints them. Save
 * and Load choose their form by the file's mode, one packed value or four separate channels, so
 * both must run in the same mode. Float colours are clamped when converted to bytes.
 */
#include "foundation/Color.h"

#include <ostream>

#include "foundation/File.h"
#include "foundation/Strings.h"
#include "foundation/Vector.h"

namespace SLV {

namespace {

// The signed difference lets a channel fall as well as rise: 200 towards 100 at 0.25 gives 200 -
// 25 = 175.
uint8_t MorphChannel(uint8_t from, uint8_t to, float t)
{
    // Kept as a byte: t outside 0..1 wraps.
    return uint8_t(from + TruncateToInt(float(int(to) - int(from)) * t));
}

uint8_t FloatChannel(float value)
{
    float scaled = value * 255.0f;
    // The negated test also catches NaN, which fails every comparison and would otherwise reach
    // the cast.
    if (!(scaled > 0.0f))
        return 0;
    if (scaled >= 255.0f)
        return 255;
    // The fraction is dropped: 0.5 scales to 127.5 and gives 127.
    return uint8_t(scaled);
}

}  // namespace

ColorRGB ColorRGB::GetMorphedTo(const ColorRGB& other, float t) const
{
    return {MorphChannel(mRed, other.mRed, t), MorphChannel(mGreen, other.mGreen, t),
            MorphChannel(mBlue, other.mBlue, t)};
}

std::string ColorRGB::GetHexString() const
{
    return "#" + HexString2(mRed) + HexString2(mGreen) + HexString2(mBlue);
}

ColorRGBA ColorRGBA::GetMorphedTo(const ColorRGBA& other, float t) const
{
    return {MorphChannel(mRed, other.mRed, t), MorphChannel(mGreen, other.mGreen, t),
            MorphChannel(mBlue, other.mBlue, t), MorphChannel(mAlpha, other.mAlpha, t)};
}

// Red sits in the lowest byte: channels 1, 2, 3, 4 give 0x04030201. FromUInt32 relies on the same
// order.
uint32_t ColorRGBA::GetUInt32() const
{
    return uint32_t(mRed) | uint32_t(mGreen) << 8 | uint32_t(mBlue) << 16 | uint32_t(mAlpha) << 24;
}

ColorRGBA ColorRGBA::FromUInt32(uint32_t value)
{
    return {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
}

void ColorRGBA::Save(File& file) const
{
    if (!file.IsXmlMode())
    {
        file.SaveUInt(GetUInt32());
        return;
    }
    file.SaveUChar(mRed);
    file.SaveUChar(mGreen);
    file.SaveUChar(mBlue);
    file.SaveUChar(mAlpha);
}

bool ColorRGBA::Load(File& file)
{
    if (!file.IsXmlMode())
    {
        uint32_t value;
        if (!file.LoadUInt(value))
            return false;
        *this = FromUInt32(value);
        return true;
    }
    // Filled apart from this colour, so a read that fails midway leaves the old channels whole.
    ColorRGBA c;
    if (!file.LoadByte(c.mRed) || !file.LoadByte(c.mGreen) || !file.LoadByte(c.mBlue) || !file.LoadByte(c.mAlpha))
        return false;
    *this = c;
    return true;
}

ColorRGBA ColorRGBAF::GetColorRGBA() const
{
    return {FloatChannel(mRed), FloatChannel(mGreen), FloatChannel(mBlue), FloatChannel(mAlpha)};
}

std::ostream& operator<<(std::ostream& out, const ColorRGB& c)
{
    return out << "ColorRGB, mRed: " << IntToString(c.mRed) << "; mGreen: " << IntToString(c.mGreen)
               << "; mBlue: " << IntToString(c.mBlue);
}

std::ostream& operator<<(std::ostream& out, const ColorRGBA& c)
{
    return out << "ColorRGBA, mRed: " << IntToString(c.mRed) << "; mGreen: " << IntToString(c.mGreen)
               << "; mBlue: " << IntToString(c.mBlue) << "; mAlpha: " << IntToString(c.mAlpha);
}

}  // namespace SLV
