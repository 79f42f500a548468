// One recorded pixel edit of a texture, kept so that the edit can be applied
// again after the texture's file is reloaded. Memory only; never saved.
#pragma once

#include <cstdint>

#include "foundation/Color.h"

namespace SLV {

enum TextureEditType : int32_t
{
    TextureEditRotateHue = 1,
    TextureEditSetHue = 2,
    TextureEditScaleSaturation = 3,
    TextureEditScaleAlpha = 4,
    TextureEditColorize = 5,
    TextureEditBlendToColor = 6,
    TextureEditScaleBrightness = 7,
};

struct TextureEditOp
{
    int32_t mType = 0;
    float mFloatValue = 0.0f;
    // A byte argument, held in an int.
    int32_t mByteValue = 0;
    ColorRGB mRGB;
    ColorRGBA mRGBA;
};

// The most edits a texture records; later ones still change its pixels.
constexpr int MaxTextureEditOps = 16;

}  // namespace SLV
