/*
 * Reads and changes hue and saturation of one pixel through its largest channel M, its smallest
 * channel m and their difference. The hue functions use different units: the getter returns
 * degrees, the setter takes a fraction of a turn, so a value passed between them must be divided
 * by 360.
 */
#include "render/PixelColor.h"

#include <algorithm>
#include <cmath>

namespace SLV {

float GetPixelHue(const uint8_t* rgba)
{
    const int r = rgba[0];
    const int g = rgba[1];
    const int b = rgba[2];
    const int M = std::max({r, g, b});
    const int m = std::min({r, g, b});
    if (M == m)
        return 0.0f;
    const float d = float(M - m);
    float hue;
    // The sector follows the largest channel, with red winning ties. For (255, 0, 128) the red
    // formula gives about -30, which the last line wraps to about 330.
    if (M == r)
        hue = 60.0f * (float(g - b) / d);
    else if (M == g)
        hue = 60.0f * (float(b - r) / d + 2.0f);
    else
        hue = 60.0f * (float(r - g) / d + 4.0f);
    return hue < 0.0f ? hue + 360.0f : hue;
}

void SetPixelHue(uint8_t* rgba, float h)
{
    const int M = std::max({rgba[0], rgba[1], rgba[2]});
    const int m = std::min({rgba[0], rgba[1], rgba[2]});
    const int d = M - m;
    if (d == 0)
        return;
    // Below 0 the first sector's formula would leave the byte range.
    const float t = std::max(6.0f * h, 0.0f);
    // For (200, 100, 0) and h = 0.25, t is 1.5, so red falls by half of 200 and the result is
    // (100, 200, 0).
    auto part = [d](float f) { return int(std::roundf(f * float(d))); };
    int r, g, b;
    if (t < 1.0f)
        r = M, g = m + part(t), b = m;
    else if (t < 2.0f)
        r = M - part(t - 1.0f), g = M, b = m;
    else if (t < 3.0f)
        r = m, g = M, b = m + part(t - 2.0f);
    else if (t < 4.0f)
        r = m, g = M - part(t - 3.0f), b = M;
    else if (t < 5.0f)
        r = m + part(t - 4.0f), g = m, b = M;
    else if (t < 6.0f)
        r = M, g = m, b = M - part(t - 5.0f);
    else
        r = M, g = m, b = m;
    rgba[0] = uint8_t(r);
    rgba[1] = uint8_t(g);
    rgba[2] = uint8_t(b);
}

void ScalePixelSaturation(uint8_t* rgba, int a)
{
    const int M = std::max({rgba[0], rgba[1], rgba[2]});
    const int m = std::min({rgba[0], rgba[1], rgba[2]});
    const int mid = (m + M) >> 1;
    // With a = 255 the pixel keeps its values, and with 0 it turns grey at mid. With a = 128,
    // (200, 100, 0) becomes (150, 100, 50).
    for (int k = 0; k < 3; ++k)
        rgba[k] = uint8_t(std::clamp(mid + (rgba[k] - mid) * a / 255, 0, 255));
}

}  // namespace SLV
