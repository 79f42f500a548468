// One part of a picture that textures and shapes refer to: a rectangle, or
// the opaque region around an anchor pixel, with a mask over its box.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "foundation/Rect.h"
#include "foundation/Vector.h"
#include "render/PictureShapeList.h"

namespace SLV {

struct PictureFrame
{
    // Anchor pixel (y from the top) of a region frame; (-1, -1) for a rectangle frame.
    VectorI mAnchor{-1, -1};
    // Box in full-size coordinates, bottom-up.
    RectI mRect;
    VectorI mSize;
    // One byte per box pixel, rows bottom-up: non-zero where the pixel belongs to the frame.
    BasicArray<uint8_t> mMask;
    PictureShapeList mShapes;
};

}  // namespace SLV
