/*
 * Turns one picture of an icon file into square RGBA rows of the wanted size. LoadIconFile reads
 * the file into memory, checks its directory, picks one entry by width and hands that entry's
 * bytes to DecodePng or DecodeBitmap, whichever the leading bytes call for. Both decoders set the
 * size and pixels only when they succeed, with the top row first, so the scaling step treats their
 * results alike. The picture is scaled only when its decoded size differs from the wanted one.
 */
#include "platform/win/WinIcon.h"

#include "platform/win/PngChunks.h"
#include "platform/win/WinApi.h"

#include <stb_image.h>
#include <stb_image_resize.h>

#include <cstdlib>
#include <cstring>

namespace SLV::win {

namespace {

// Icon files are small; a larger one is not read.
constexpr size_t MaxIconFileSize = 4 << 20;
constexpr int MaxIconSide = 256;

uint16_t Read16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Read32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

bool DecodePng(const uint8_t* data, size_t size, int& width, int& height, std::vector<uint8_t>& rgba)
{
    int w = 0, h = 0, channels = 0;
    // stb takes the length as an int, hence the first test. The dimensions are read from the
    // header alone, so an oversized picture is refused before its pixels are decoded.
    if (size > size_t(INT32_MAX) || !PngChunksFit(data, size) ||
        !stbi_info_from_memory(data, int(size), &w, &h, &channels) || w < 1 || h < 1 || w > MaxIconSide ||
        h > MaxIconSide)
        return false;
    uint8_t* pixels = stbi_load_from_memory(data, int(size), &w, &h, &channels, 4);
    if (!pixels)
        return false;
    rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    width = w;
    height = h;
    return true;
}

// A 32-bit bitmap entry: an info header, BGRA rows bottom-up, then the 1-bit mask.
bool DecodeBitmap(const uint8_t* data, size_t size, int& width, int& height, std::vector<uint8_t>& rgba)
{
    if (size < 40)
        return false;
    uint32_t headerSize = Read32(data);
    int32_t w = int32_t(Read32(data + 4));
    int32_t doubledHeight = int32_t(Read32(data + 8));
    uint16_t bits = Read16(data + 14);
    uint32_t compression = Read32(data + 16);
    if (headerSize < 40 || headerSize > size || bits != 32 || compression != 0 || w < 1 || w > MaxIconSide ||
        doubledHeight < 2 || doubledHeight > 2 * MaxIconSide)
        return false;
    // The height field counts the colour rows and the mask rows together: a 32 pixel high icon
    // stores 64.
    int32_t h = doubledHeight / 2;
    size_t rowBytes = size_t(w) * 4;
    // Mask rows are padded to whole 32-bit words: a width of 48 gives (48 + 31) / 32 = 2 words, so
    // 8 bytes.
    size_t maskRowBytes = ((size_t(w) + 31) / 32) * 4;
    size_t colorBytes = rowBytes * size_t(h);
    // headerSize is at most size by now, so the subtraction cannot wrap.
    if (size - headerSize < colorBytes)
        return false;
    const uint8_t* colors = data + headerSize;
    const uint8_t* mask = colors + colorBytes;
    // A missing or short mask is no error; without any alpha either, the picture comes out opaque.
    bool hasMask = size - headerSize - colorBytes >= maskRowBytes * size_t(h);
    bool anyAlpha = false;
    // One non-zero alpha byte anywhere makes the alpha channel count for the whole picture.
    for (size_t i = 3; i < colorBytes; i += 4)
        anyAlpha |= colors[i] != 0;
    rgba.resize(colorBytes);
    for (int32_t y = 0; y < h; ++y)
    {
        const uint8_t* src = colors + size_t(h - 1 - y) * rowBytes;
        // The mask is bottom-up too, leftmost pixel in the top bit: x = 10 tests 0x20 of byte 1,
        // and a set bit means transparent.
        const uint8_t* maskRow = mask + size_t(h - 1 - y) * maskRowBytes;
        uint8_t* dst = rgba.data() + size_t(y) * rowBytes;
        for (int32_t x = 0; x < w; ++x)
        {
            dst[x * 4 + 0] = src[x * 4 + 2];
            dst[x * 4 + 1] = src[x * 4 + 1];
            dst[x * 4 + 2] = src[x * 4 + 0];
            uint8_t alpha = src[x * 4 + 3];
            // Old icons keep their transparency only in the mask.
            if (!anyAlpha)
                alpha = hasMask && (maskRow[x / 8] & (0x80 >> (x % 8))) ? 0 : 255;
            dst[x * 4 + 3] = alpha;
        }
    }
    width = w;
    height = h;
    return true;
}

bool Fail(const std::u16string& path, const char* why, std::string& error)
{
    error = std::string("Icon file ") + why + ": " + Utf16ToUtf8(path);
    return false;
}

}  // namespace

bool LoadIconFile(const std::u16string& path, int size, std::vector<uint8_t>& rgba, std::string& error)
{
    rgba.clear();
    error.clear();
    if (size < 1 || size > MaxIconSide)
        return false;
    std::string file;
    if (!ReadWholeFile(path, file))
        return Fail(path, "cannot be read", error);
    if (file.size() > MaxIconFileSize)
        return Fail(path, "is too large", error);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(file.data());
    if (file.size() < 6 || Read16(bytes) != 0 || Read16(bytes + 2) != 1)
        return Fail(path, "is not an icon", error);
    size_t count = Read16(bytes + 4);
    // Six header bytes and 16 per entry: three entries need 54 bytes.
    if (count == 0 || 6 + count * 16 > file.size())
        return Fail(path, "has a bad directory", error);

    // The entry whose width is nearest the wanted size, larger ones first on a tie.
    size_t best = 0;
    int bestDistance = INT32_MAX;
    for (size_t i = 0; i < count; ++i)
    {
        const uint8_t* entry = bytes + 6 + i * 16;
        // The width is one byte, so 256 is stored as 0.
        int width = entry[0] ? entry[0] : 256;
        // Doubling frees the lowest bit for the tie: for size 32, width 24 scores 17 and width 40
        // scores 16, so 40 wins. Equal scores keep the earlier entry.
        int distance = std::abs(width - size) * 2 + (width < size ? 1 : 0);
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = i;
        }
    }
    const uint8_t* entry = bytes + 6 + best * 16;
    size_t length = Read32(entry + 8);
    size_t offset = Read32(entry + 12);
    // Testing offset first keeps the subtraction from wrapping; the minimum length covers the
    // signature compare below.
    if (offset > file.size() || length > file.size() - offset || length < 8)
        return Fail(path, "has an entry outside the file", error);

    const uint8_t* image = bytes + offset;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    bool png = std::memcmp(image, "\x89PNG", 4) == 0;
    if (!(png ? DecodePng(image, length, width, height, pixels) : DecodeBitmap(image, length, width, height, pixels)))
        return Fail(path, png ? "has a bad PNG entry" : "has an entry that is not a 32-bit bitmap", error);

    if (width == size && height == size)
    {
        rgba.swap(pixels);
        return true;
    }
    rgba.resize(size_t(size) * size_t(size) * 4);
    // A stride of 0 means tightly packed rows. A picture that is not square is stretched to fit.
    if (!stbir_resize_uint8(pixels.data(), width, height, 0, rgba.data(), size, size, 0, 4))
    {
        rgba.clear();
        return Fail(path, "could not be scaled", error);
    }
    return true;
}

}  // namespace SLV::win
