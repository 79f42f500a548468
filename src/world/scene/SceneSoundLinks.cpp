// The sound front's view of a scene as the owner of sounds: it has no
// position, and its list keeps the sounds in attach order.
#include "world/scene/SceneSoundLinks.h"

#include "assembly/SoundOwnerLinks.h"
#include "audio/Sound.h"
#include "audio/SoundLinks.h"
#include "particles/PSSoundLinks.h"
#include "physics/PhysicsSoundLinks.h"
#include "world/LightSoundLinks.h"
#include "world/SceneSounds.h"
#include "world/SceneStep.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

Scene* SceneOfOwner(void* owner)
{
    return static_cast<Scene*>(owner);
}

void AttachToScene(void* owner, Sound* sound)
{
    static_cast<Scene*>(owner)->Sounds().mSounds.Add(sound);
}

void DetachFromScene(void* owner, Sound* sound)
{
    static_cast<Scene*>(owner)->Sounds().RemoveSound(sound);
}

bool IsMenuScene(const Scene* scene)
{
    return scene->mStep->mIsMenuScene;
}

}  // namespace

void LinkOwnersToSounds(SoundOwnerTables& tables)
{
    LinkAssembliesToSounds(tables);
    LinkMOsAndJointsToSounds(tables);
    LinkPSsToSounds(tables);
    LinkLightsToSounds(tables);
    tables.rows[SoundOwnerScene] = {nullptr, SceneOfOwner, AttachToScene, DetachFromScene, nullptr};
    tables.scene.isMenuScene = IsMenuScene;
}

}  // namespace SLV
