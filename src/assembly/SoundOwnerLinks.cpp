// The sound front's view of the owners of its sounds. Assemblies are the
// highest owners, so the links for every kind are defined here.
#include "audio/SoundLinks.h"

#include <algorithm>
#include <cmath>

#include "assembly/Assembly.h"
#include "audio/Sound.h"
#include "particles/PS.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/materials/Material.h"
#include "world/Light.h"
#include "world/SceneSounds.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

// The owner's list of attached sounds; null for kinds without one here.
BasicArray<Sound*>* OwnerList(void* owner, int32_t kind)
{
    switch (kind)
    {
    case SoundOwnerAssembly: return &static_cast<Assembly*>(owner)->mAttachedSounds;
    case SoundOwnerMO: return &static_cast<MO*>(owner)->mAttachedSounds;
    case SoundOwnerPS: return &static_cast<PS*>(owner)->mAttachedSounds;
    case SoundOwnerJoint: return &static_cast<Joint*>(owner)->mAttachedSounds;
    case SoundOwnerLight: return &static_cast<Light*>(owner)->mPlayingSounds;
    case SoundOwnerScene: return &static_cast<Scene*>(owner)->Sounds().mSounds;
    default: return nullptr;
    }
}

}  // namespace

bool GetSoundOwnerPosition(void* owner, int32_t kind, VectorF& position)
{
    if (!owner)
        return false;
    switch (kind)
    {
    case SoundOwnerAssembly: position = static_cast<Assembly*>(owner)->GetApproxPos(); return true;
    case SoundOwnerMO: position = static_cast<MO*>(owner)->mPosition; return true;
    case SoundOwnerPS: position = static_cast<PS*>(owner)->ComputePosition(); return true;
    case SoundOwnerJoint: position = static_cast<Joint*>(owner)->GetWorldPositionA(); return true;
    case SoundOwnerLight: position = static_cast<Light*>(owner)->GetPosition(); return true;
    default: return false;
    }
}

Scene* GetSoundOwnerScene(void* owner, int32_t kind)
{
    if (!owner)
        return nullptr;
    switch (kind)
    {
    case SoundOwnerAssembly: return static_cast<Assembly*>(owner)->mScene;
    case SoundOwnerMO: return static_cast<MO*>(owner)->mScene;
    case SoundOwnerPS:
    {
        PS* root = static_cast<PS*>(owner);
        while (root->mParentPS)
            root = root->mParentPS;
        return root->mScene;
    }
    case SoundOwnerJoint:
    {
        // A joint lives in the scene of its bodies.
        const Joint* joint = static_cast<Joint*>(owner);
        const MO* body = joint->mMOA ? joint->mMOA : joint->mMOB;
        return body ? body->mScene : nullptr;
    }
    case SoundOwnerLight: return static_cast<Light*>(owner)->mScene;
    case SoundOwnerScene: return static_cast<Scene*>(owner);
    default: return nullptr;
    }
}

void AddSoundToOwner(void* owner, int32_t kind, Sound* sound)
{
    if (BasicArray<Sound*>* list = owner ? OwnerList(owner, kind) : nullptr)
        list->Add(sound);
}

void RemoveSoundFromOwner(void* owner, int32_t kind, Sound* sound)
{
    if (!owner)
        return;
    if (kind == SoundOwnerScene)
    {
        static_cast<Scene*>(owner)->Sounds().RemoveSound(sound);
        return;
    }
    BasicArray<Sound*>* list = OwnerList(owner, kind);
    if (!list)
        return;
    // A loop that ends by itself leaves the assembly's loop list too.
    if (kind == SoundOwnerAssembly)
    {
        BasicArray<Sound*>& loops = static_cast<Assembly*>(owner)->mLoopSounds;
        for (int i = 0; i < loops.count; ++i)
            if (loops.data[i] == sound)
            {
                loops.MoveElement(i, loops.count - 1);
                loops.SetSize(loops.count - 1, loops.capacity);
                break;
            }
    }
    for (int i = 0; i < list->count; ++i)
        if (list->data[i] == sound)
        {
            list->MoveElement(i, list->count - 1);
            list->SetSize(list->count - 1, list->capacity);
            return;
        }
}

void GetSoundOwnerWheelFactors(void* owner, int32_t kind, const Sound* sound, float& volume, float& pitch)
{
    volume = 1.0f;
    pitch = 1.0f;
    if (kind != SoundOwnerMO || !owner)
        return;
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

bool IsMenuSoundScene(const Scene* scene) { return scene && scene->mIsMenuScene; }

}  // namespace SLV
