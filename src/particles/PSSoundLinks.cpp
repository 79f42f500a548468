// The sound front's view of particle systems as owners of sounds.
#include "particles/PSSoundLinks.h"

#include "audio/Sound.h"
#include "audio/SoundLinks.h"
#include "particles/PS.h"

namespace SLV {

namespace {

VectorF Position(void* owner)
{
    return static_cast<PS*>(owner)->ComputePosition();
}

Scene* RootScene(void* owner)
{
    PS* root = static_cast<PS*>(owner);
    while (root->mParentPS)
        root = root->mParentPS;
    return root->mScene;
}

void Add(void* owner, Sound* sound)
{
    static_cast<PS*>(owner)->mAttachedSounds.Add(sound);
}

void Remove(void* owner, Sound* sound)
{
    RemoveSoundFromList(static_cast<PS*>(owner)->mAttachedSounds, sound);
}

}  // namespace

void LinkPSsToSounds()
{
    gSoundOwnerLinks[SoundOwnerPS] = {Position, RootScene, Add, Remove, nullptr};
}

}  // namespace SLV
