// HSV helpers on one RGBA pixel (four bytes, red first). Alpha is never touched.
#pragma once

#include <cstdint>

namespace SLV {

// Hue in degrees, 0 to 360; 0 for a grey pixel.
float GetPixelHue(const uint8_t* rgba);
// Gives the pixel the hue h (0 to 1, one turn) keeping its largest and
// smallest channel; a grey pixel stays as it is.
void SetPixelHue(uint8_t* rgba, float h);
// Moves each channel toward or away from the middle of the largest and
// smallest one by a / 255.
void ScalePixelSaturation(uint8_t* rgba, int a);

}  // namespace SLV
