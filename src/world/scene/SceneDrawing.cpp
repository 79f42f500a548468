// What the world drawing asks of the scene once per drawn frame.
#include <cmath>

#include "particles/PS.h"
#include "world/Light.h"
#include "world/SceneCameras.h"
#include "world/SceneStatusLine.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

constexpr float ZoomedOutLimit = 11.0f;

uint8_t ToByte(float value)
{
    // Rounds to the nearest step and clamps before the cast, as converting an out-of-range float
    // is undefined: 0.5 gives 127.5 and so 128, 1.2 gives 306 and so 255.
    const float v = std::round(value * 255.0f);
    return uint8_t(v < 0.0f ? 0.0f : v > 255.0f ? 255.0f : v);
}

}  // namespace

bool Scene::IsZoomedOut()
{
    return Cameras().GetFinalCamera().mZoom >= ZoomedOutLimit;
}

ColorRGBA Scene::GetAmbientLightColor() const
{
    const ColorRGBAF& c = mAmbientLightColor;
    return ColorRGBA(ToByte(c.mRed), ToByte(c.mGreen), ToByte(c.mBlue), ToByte(c.mAlpha));
}

void Scene::ShowMessage(const std::string& text)
{
    // An empty text does not reach the status line.
    if (text.empty())
        return;
    mStatusLine->ShowStatusMessage(text);
}

void Scene::UpdateMovedPSsInLayers()
{
    for (int32_t i = 0; i < mPSsToReindex.count; ++i)
    {
        PS* ps = mPSsToReindex.data[i];
        Layer* layer = mLayers.GetLayer(ps->mLayerIndex);
        // A PS that its layer's tree cannot update, or whose layer is missing, is added to the
        // layers again.
        if (!layer || !layer->mPSTree.Update(ps))
            mLayers.AddPS(ps);
    }
    mPSsToReindex.count = 0;
}

}  // namespace SLV
