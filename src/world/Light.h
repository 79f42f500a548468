// A light, as far as the movable objects it rides on need it: the link to
// its MO and the local point there, its angle and flags, its sound sets.
#pragma once

#include <cstdint>
#include <string>

#include "audio/SoundSet.h"
#include "foundation/BasicArray.h"
#include "foundation/Vector.h"

namespace SLV {

class MO;
class Scene;
class Sound;

class Light
{
public:
    Light() = default;
    ~Light();
    Light(const Light&) = delete;
    Light& operator=(const Light&) = delete;

    // The position of the light; a linked light follows its MO's local point.
    VectorF GetPosition();
    VectorF GetLinkLocalPoint() const { return mLinkLocalPoint; }
    // The MO was mirrored: the local point's x and the local angle follow.
    void MirrorLinkHorizontally();

    std::string mName;
    Scene* mScene = nullptr;
    MO* mMOLinked = nullptr;
    VectorF mLinkLocalPoint;
    VectorF mPosition;
    bool mHidden = false;
    bool mSpotLight = false;
    bool mFollowMOAngle = false;
    float mAngle = 0.0f;
    float mAngleOffset = 0.0f;
    bool mChanged = false;
    SoundSetMan mSoundSets;
    BasicArray<Sound*> mAttachedSounds;
};

}  // namespace SLV
