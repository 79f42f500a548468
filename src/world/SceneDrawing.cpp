// What the world drawing asks of the scene once per drawn frame.
#include <cmath>

#include "world/Light.h"
#include "world/Scene.h"

namespace SLV {

namespace {

constexpr float ZoomedOutLimit = 11.0f;
constexpr float TwoPi = 6.2831853f;

uint8_t ToByte(float value)
{
    const float v = std::round(value * 255.0f);
    return uint8_t(v < 0.0f ? 0.0f : v > 255.0f ? 255.0f : v);
}

}  // namespace

bool Scene::IsZoomedOut()
{
    return GetFinalCamera().mZoom >= ZoomedOutLimit;
}

ColorRGBA Scene::GetAmbientLightColor() const
{
    const ColorRGBAF& c = mAmbientLightColor;
    return ColorRGBA(ToByte(c.mRed), ToByte(c.mGreen), ToByte(c.mBlue), ToByte(c.mAlpha));
}

ColorRGBA Scene::GetLoadingFadeColor() const
{
    if (!mLoadingFading)
        return ColorRGBA(0, 0, 0, 0);
    return ColorRGBA(0, 0, 0, uint8_t(255.0f - ToByte(mLoadingFade)));
}

void Scene::ShowMessage(const std::string& text)
{
    if (text.empty())
        return;
    ShowStatusMessage(text);
}

float Scene::GetTimeShiftAtPoint(const VectorF& point) const
{
    if (!mRadialGravity)
        return 0.0f;
    const VectorF d = point - mGravityCenter;
    float a = 1.5707964f - std::atan2(d.mY, d.mX);
    a = std::fmod(a, TwoPi);
    if (a < 0.0f)
        a += TwoPi;
    const float shift = a / TwoPi;
    return shift >= 1.0f ? 0.0f : shift;
}

void Scene::ReindexChangedLights()
{
    for (int32_t i = 0; i < mChangedLights.count; ++i)
        if (Light* light = mChangedLights.data[i])
            light->mInChangedList = false;
    mChangedLights.count = 0;
}

void Scene::CollectVisibleLights()
{
    mVisibleLights.count = 0;
    const Layer* layer = mLayers.GetLayer(0);
    if (!layer)
        return;
    const RectF& view = layer->mView.mCullRect;
    for (int32_t i = 0; i < mLights.GetCount(); ++i)
    {
        Light* light = mLights.GetAt(i);
        if (!light)
            continue;
        const VectorF p = light->mPosition;
        const float r = light->mRadius;
        if (p.mX + r >= view.mP1.mX && p.mX - r <= view.mP2.mX && p.mY + r >= view.mP1.mY && p.mY - r <= view.mP2.mY)
            mVisibleLights.Add(light);
    }
}

void Scene::UpdateMovedPSsInLayers()
{
    mPSsToReindex.count = 0;
}

}  // namespace SLV
