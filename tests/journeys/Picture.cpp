/*
 * Answers questions about a screenshot by visiting its pixels row by row. The region queries first
 * cut their rectangle down with Clip and then read through At, so a region partly or wholly
 * outside the picture shrinks instead of failing. The queries are const and leave the pixels
 * alone, so they can run in any order.
 */
#include "Picture.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>

namespace SLV::journey {

bool Near(Rgb a, Rgb b, int tolerance)
{
    // The channels are promoted to int before subtracting, so 3 - 5 gives -2 and does not wrap
    // round.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

Picture::Picture(int width, int height, std::vector<Rgb> pixels)
    : mWidth(width), mHeight(height), mPixels(std::move(pixels))
{
    // At trusts the sizes to index the pixels, so a mismatched buffer leaves an empty picture.
    if (mPixels.size() != size_t(width) * size_t(height))
    {
        mWidth = mHeight = 0;
        mPixels.clear();
    }
}

Rgb Picture::At(int x, int y) const
{
    // Outside reads as black, which lets Changed compare with a smaller picture.
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return {};
    return mPixels[size_t(y) * size_t(mWidth) + size_t(x)];
}

Rect Picture::Clip(Rect r) const
{
    // Both corners are clamped, not the width: x = -10 with w = 30 becomes x = 0 with w = 20.
    const int x0 = std::clamp(r.x, 0, mWidth), y0 = std::clamp(r.y, 0, mHeight);
    const int x1 = std::clamp(r.x + r.w, 0, mWidth), y1 = std::clamp(r.y + r.h, 0, mHeight);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

int Picture::Count(Rect region, const std::function<bool(Rgb)>& test) const
{
    const Rect r = Clip(region);
    int count = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            count += test(At(x, y)) ? 1 : 0;
    return count;
}

int Picture::CountNear(Rect region, Rgb colour, int tolerance) const
{
    return Count(region, [&](Rgb c) { return Near(c, colour, tolerance); });
}

std::optional<Point> Picture::Centroid(Rect region, const std::function<bool(Rgb)>& test) const
{
    const Rect r = Clip(region);
    double sx = 0, sy = 0;
    long n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            if (test(At(x, y)))
            {
                sx += x;
                sy += y;
                ++n;
            }
    if (n == 0)
        return std::nullopt;
    return Point{sx / double(n), sy / double(n)};
}

double Picture::Changed(const Picture& other, Rect region, int tolerance) const
{
    const Rect r = Clip(region);
    // An empty region counts as unchanged, and the division below never meets zero.
    if (r.w == 0 || r.h == 0)
        return 0.0;
    long changed = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            changed += Near(At(x, y), other.At(x, y), tolerance) ? 0 : 1;
    return double(changed) / (double(r.w) * double(r.h));
}

Rgb Picture::Mean(Rect region) const
{
    const Rect r = Clip(region);
    double s[3] = {0, 0, 0};
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
        {
            const Rgb c = At(x, y);
            s[0] += c.r;
            s[1] += c.g;
            s[2] += c.b;
        }
    // At least 1, so an empty region yields black.
    const double n = std::max(1.0, double(r.w) * double(r.h));
    return {uint8_t(s[0] / n + 0.5), uint8_t(s[1] / n + 0.5), uint8_t(s[2] / n + 0.5)};
}

// The copy has its own origin: the clipped region's top left corner becomes (0, 0).
Picture Picture::Crop(Rect region) const
{
    const Rect r = Clip(region);
    std::vector<Rgb> pixels;
    pixels.reserve(size_t(r.w) * size_t(r.h));
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            pixels.push_back(At(x, y));
    return Picture(r.w, r.h, std::move(pixels));
}

bool Picture::SavePng(const std::string& path) const
{
    if (Empty())
        return false;
    // The writer takes three packed bytes per pixel, so padding in Rgb would skew the rows.
    static_assert(sizeof(Rgb) == 3);
    return stbi_write_png(path.c_str(), mWidth, mHeight, 3, mPixels.data(), mWidth * 3) != 0;
}

}  // namespace SLV::journey
