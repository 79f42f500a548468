// The sound front's view of MOs and joints as owners of sounds.
#include "physics/PhysicsSoundLinks.h"

#include <algorithm>
#include <cmath>

#include "audio/Sound.h"
#include "audio/SoundLinks.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/materials/Material.h"

namespace SLV {

namespace {

VectorF MOPosition(void* owner)
{
    return static_cast<MO*>(owner)->mPosition;
}

Scene* MOScene(void* owner)
{
    return static_cast<MO*>(owner)->mScene;
}

void AddToMO(void* owner, Sound* sound)
{
    static_cast<MO*>(owner)->mAttachedSounds.Add(sound);
}

void RemoveFromMO(void* owner, Sound* sound)
{
    RemoveSoundFromList(static_cast<MO*>(owner)->mAttachedSounds, sound);
}

void MOWheelFactors(const void* owner, const Sound* sound, float& volume, float& pitch)
{
    const MO* mo = static_cast<const MO*>(owner);
    if (!mo->mWheel || mo->mWheelSound != sound)
        return;
    // The wheel values of the material the sound was chosen by; without one, the old fixed ones.
    const Material* material = mo->mWheelSoundMaterial;
    const float minVelocity = material ? material->mWheelMinVelocity : 2.0f;
    const float fullVolumeAt = material ? material->mWheelFullVolumeAtVelocity : 10.0f;
    const float wheelPitch = material ? material->mWheelPitch : 1.2f;
    const float pitchAt = material ? material->mWheelPitchAtVelocity : 10.0f;
    const float w = std::fabs(mo->mAngularVelocity);
    if (!(w >= minVelocity))
    {
        volume = 0.0f;
        return;
    }
    // A span of zero or less (values from a file) reaches the full value at once.
    auto part = [&](float at) {
        return at > minVelocity ? std::clamp((w - minVelocity) / (at - minVelocity), 0.0f, 1.0f) : 1.0f;
    };
    volume = part(fullVolumeAt);
    pitch = 1.0f + part(pitchAt) * (wheelPitch - 1.0f);
}

VectorF JointPosition(void* owner)
{
    return static_cast<Joint*>(owner)->GetWorldPositionA();
}

Scene* JointScene(void* owner)
{
    // A joint lives in the scene of its bodies.
    const Joint* joint = static_cast<Joint*>(owner);
    const MO* body = joint->mMOA ? joint->mMOA : joint->mMOB;
    return body ? body->mScene : nullptr;
}

void AddToJoint(void* owner, Sound* sound)
{
    static_cast<Joint*>(owner)->mAttachedSounds.Add(sound);
}

void RemoveFromJoint(void* owner, Sound* sound)
{
    RemoveSoundFromList(static_cast<Joint*>(owner)->mAttachedSounds, sound);
}

}  // namespace

void LinkMOsAndJointsToSounds(SoundOwnerTables& tables)
{
    tables.rows[SoundOwnerMO] = {MOPosition, MOScene, AddToMO, RemoveFromMO, MOWheelFactors};
    tables.rows[SoundOwnerJoint] = {JointPosition, JointScene, AddToJoint, RemoveFromJoint, nullptr};
}

}  // namespace SLV
