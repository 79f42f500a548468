// A screenshot as a person sees it: the X server's pixels, top row first, and
// the few questions a journey asks of them (how many pixels of a colour, where
// a marker is, whether a region changed).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace SLV::journey {

struct Rgb
{
    uint8_t r = 0, g = 0, b = 0;
    int Sum() const { return r + g + b; }
};

struct Rect
{
    int x = 0, y = 0, w = 0, h = 0;
};

struct Point
{
    double x = 0, y = 0;
};

// True when every channel of a is within tolerance of b.
bool Near(Rgb a, Rgb b, int tolerance);

class Picture
{
public:
    Picture() = default;
    Picture(int width, int height, std::vector<Rgb> pixels);

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    Rect Whole() const { return {0, 0, mWidth, mHeight}; }
    bool Empty() const { return mPixels.empty(); }
    Rgb At(int x, int y) const;

    // Pixels of the region (clipped to the picture) that pass the test.
    int Count(Rect region, const std::function<bool(Rgb)>& test) const;
    int CountNear(Rect region, Rgb colour, int tolerance = 8) const;
    // The mean place of the pixels that pass the test; none when no pixel does.
    std::optional<Point> Centroid(Rect region, const std::function<bool(Rgb)>& test) const;
    // The share (0..1) of the region's pixels that differ from the same place
    // of the other picture by more than the tolerance in some channel.
    double Changed(const Picture& other, Rect region, int tolerance = 16) const;
    // The mean colour of a region.
    Rgb Mean(Rect region) const;
    Picture Crop(Rect region) const;

    bool SavePng(const std::string& path) const;

private:
    Rect Clip(Rect region) const;

    int mWidth = 0;
    int mHeight = 0;
    std::vector<Rgb> mPixels;
};

}  // namespace SLV::journey
