// The sound front's view of particle systems as owners of sounds.
#include "particles/PSSoundLinks.h"

#include "audio/Sound.h"
#include "audio/SoundLinks.h"
#include "particles/PS.h"

namespace SLV {

namespace {

VectorF PSPosition(void* owner)
{
    return static_cast<PS*>(owner)->ComputePosition();
}

Scene* RootScene(void* owner)
{
    // The scene is taken from the root, so a child PS has to climb its parents first. The owner
    // pointer must really be a PS, as the cast checks nothing.
    PS* root = static_cast<PS*>(owner);
    while (root->mParentPS)
        root = root->mParentPS;
    return root->mScene;
}

void AttachToPS(void* owner, Sound* sound)
{
    static_cast<PS*>(owner)->mAttachedSounds.Add(sound);
}

void DetachFromPS(void* owner, Sound* sound)
{
    RemoveSoundFromList(static_cast<PS*>(owner)->mAttachedSounds, sound);
}

}  // namespace

void LinkPSsToSounds(SoundOwnerTables& tables)
{
    // The entries are matched to the row's fields by position, so their order matters.
    tables.rows[SoundOwnerPS] = {PSPosition, RootScene, AttachToPS, DetachFromPS, nullptr};
}

}  // namespace SLV
