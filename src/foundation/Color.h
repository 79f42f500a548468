// Byte and float colours. ColorRGBA's four bytes are red first in memory;
// binary archives store them as one little-endian 32-bit value.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace SLV {

class File;

class ColorRGB
{
public:
    uint8_t mRed = 0;
    uint8_t mGreen = 0;
    uint8_t mBlue = 0;

    constexpr ColorRGB() = default;
    constexpr ColorRGB(uint8_t r, uint8_t g, uint8_t b) : mRed(r), mGreen(g), mBlue(b) {}
    bool operator==(const ColorRGB& c) const = default;

    // Per channel c + trunc((other.c - c) * t), kept as a byte (wraps outside 0..1).
    ColorRGB GetMorphedTo(const ColorRGB& other, float t) const;
    // "#RRGGBB" in upper-case hexadecimal.
    std::string GetHexString() const;
};

class ColorRGBA
{
public:
    uint8_t mRed = 0;
    uint8_t mGreen = 0;
    uint8_t mBlue = 0;
    uint8_t mAlpha = 0;

    constexpr ColorRGBA() = default;
    constexpr ColorRGBA(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : mRed(r), mGreen(g), mBlue(b), mAlpha(a) {}
    bool operator==(const ColorRGBA& c) const = default;

    ColorRGB GetRGB() const { return {mRed, mGreen, mBlue}; }
    // As ColorRGB::GetMorphedTo, over all four channels.
    ColorRGBA GetMorphedTo(const ColorRGBA& other, float t) const;
    void MorphTo(const ColorRGBA& other, float t) { *this = GetMorphedTo(other, t); }
    // "#RRGGBB"; alpha is not written.
    std::string GetHexString() const { return GetRGB().GetHexString(); }
    // The four bytes as one 32-bit value, red in the lowest byte.
    uint32_t GetUInt32() const;
    static ColorRGBA FromUInt32(uint32_t value);

    // Archive form: binary one 32-bit value; XML four byte values. A failed
    // load keeps the value.
    void Save(File& file) const;
    bool Load(File& file);
};

// Full-alpha colours that many draws share.
inline constexpr ColorRGBA OpaqueWhite{255, 255, 255, 255};
inline constexpr ColorRGBA OpaqueBlack{0, 0, 0, 255};
inline constexpr ColorRGBA OpaqueRed{255, 0, 0, 255};
inline constexpr ColorRGBA OpaqueYellow{255, 255, 0, 255};

class ColorRGBAF
{
public:
    float mRed = 0.0f;
    float mGreen = 0.0f;
    float mBlue = 0.0f;
    float mAlpha = 0.0f;

    constexpr ColorRGBAF() = default;
    constexpr ColorRGBAF(float r, float g, float b, float a) : mRed(r), mGreen(g), mBlue(b), mAlpha(a) {}
    bool operator==(const ColorRGBAF& c) const = default;

    // Each channel times 255, truncated; channels outside 0..1 are held to 0..255.
    ColorRGBA GetColorRGBA() const;
};

static_assert(sizeof(ColorRGB) == 3 && sizeof(ColorRGBA) == 4);

std::ostream& operator<<(std::ostream& out, const ColorRGB& c);
std::ostream& operator<<(std::ostream& out, const ColorRGBA& c);

}  // namespace SLV
