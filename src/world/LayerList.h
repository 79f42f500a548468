// The scene's parallax layers, as far as the renderer reads them so far: each
// layer's view, and which layer is current. The layer of index i (0 or
// negative) sits at position -i.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "foundation/Rect.h"

namespace SLV {

class Light;
class PS;
class TO;

struct LayerView
{
    RectF mViewRect;
    float mRotation = 0.0f;
    RectF mCullRect;
};

struct Layer
{
    LayerView mView;
    float mParallaxFactor = 1.0f;
    // The main layer: parallax factor exactly 1; particles collide only there.
    bool mIsMainLayer = false;
    int32_t mIndex = 0;
    bool mVisible = true;
    // 0 unlit, 1 day layer, 2 sky layer, 3 lit by the light map.
    int32_t mLightingType = 3;
    // Drawing order of the terrain objects; the particle systems filed here,
    // those of them in the view this frame, and the lights (layer 0 only).
    BasicArray<TO*> mTOs;
    BasicArray<PS*> mPSs;
    BasicArray<PS*> mVisiblePSs;
    BasicArray<Light*> mLights;
};

struct LayerList
{
    BasicArray<Layer*> mLayers;   // not owned here yet
    int32_t mCount = 0;
    int32_t mCurrent = 0;
    int32_t mSecond = 0;   // a view is taken only while this is 0 or more

    // The layer of an index; null when there is none.
    Layer* GetLayer(int32_t index) const
    {
        return index <= 0 && -index < mLayers.count ? mLayers.data[-index] : nullptr;
    }
};

}  // namespace SLV
