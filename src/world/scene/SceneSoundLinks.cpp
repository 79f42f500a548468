// The sound front's view of a scene as the owner of sounds: it has no
// position, and its list keeps the sounds in attach order.
#include "world/scene/SceneSoundLinks.h"

#include "audio/Sound.h"
#include "audio/SoundLinks.h"
#include "world/SceneSounds.h"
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
    return scene->mIsMenuScene;
}

}  // namespace

void LinkScenesToSounds()
{
    gSoundOwnerLinks[SoundOwnerScene] = {nullptr, SceneOfOwner, AttachToScene, DetachFromScene, nullptr};
    gSoundSceneLinks.isMenuScene = IsMenuScene;
}

}  // namespace SLV
