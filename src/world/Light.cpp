#include "world/Light.h"

#include <cmath>
#include <numbers>

#include "audio/Sound.h"
#include "physics/MO.h"
#include "physics/SceneLinks.h"

namespace SLV {

Light::~Light()
{
    ReleaseOwnerSounds(mAttachedSounds, true);
}

VectorF Light::GetPosition()
{
    if (mMOLinked)
    {
        VectorF p = mMOLinked->GetWorldPointFromLocalPoint(mLinkLocalPoint);
        if (!(p == mPosition))
        {
            mPosition = p;
            mChanged = true;
        }
    }
    return mPosition;
}

void Light::MirrorLinkHorizontally()
{
    mLinkLocalPoint.mX = -mLinkLocalPoint.mX;
    constexpr float turn = 2.0f * std::numbers::pi_v<float>;
    float a = std::fmod(std::numbers::pi_v<float> - mAngleOffset, turn);
    mAngleOffset = a < 0.0f ? a + turn : a;
    GetPosition();
}

void ClearLightMOLink(Light* light)
{
    if (light)
        light->mMOLinked = nullptr;
}

}  // namespace SLV
