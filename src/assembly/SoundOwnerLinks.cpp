// The sound front's view of an assembly as the owner of sounds.
#include "assembly/SoundOwnerLinks.h"

#include "assembly/Assembly.h"
#include "audio/Sound.h"
#include "audio/SoundLinks.h"

namespace SLV {

namespace {

VectorF AssemblyPosition(void* owner)
{
    return static_cast<Assembly*>(owner)->GetApproxPos();
}

Scene* AssemblyScene(void* owner)
{
    return static_cast<Assembly*>(owner)->mScene;
}

void AttachToAssembly(void* owner, Sound* sound)
{
    static_cast<Assembly*>(owner)->mAttachedSounds.Add(sound);
}

void DetachFromAssembly(void* owner, Sound* sound)
{
    // A loop that ends by itself leaves the assembly's loop list too.
    Assembly* assembly = static_cast<Assembly*>(owner);
    RemoveSoundFromList(assembly->mLoopSounds, sound);
    RemoveSoundFromList(assembly->mAttachedSounds, sound);
}

}  // namespace

void LinkAssembliesToSounds(SoundOwnerTables& tables)
{
    tables.rows[SoundOwnerAssembly] = {AssemblyPosition, AssemblyScene, AttachToAssembly, DetachFromAssembly, nullptr};
}

}  // namespace SLV
