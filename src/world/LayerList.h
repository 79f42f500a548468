// The scene's parallax layers, as far as the renderer reads them so far: each
// layer's view, and which layer is current. The layer of index i (0 or
// negative) sits at position -i.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "foundation/Rect.h"

namespace SLV {

struct LayerView
{
    RectF mViewRect;
    float mRotation = 0.0f;
    RectF mCullRect;
};

struct Layer
{
    LayerView mView;
    // The main layer: parallax factor exactly 1; particles collide only there.
    bool mIsMainLayer = false;
};

struct LayerList
{
    BasicArray<Layer*> mLayers;   // not owned here yet
    int32_t mCount = 0;
    int32_t mCurrent = 0;
    int32_t mSecond = 0;   // a view is taken only while this is 0 or more
};

}  // namespace SLV
