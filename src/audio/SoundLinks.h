// What a playing sound asks of its owner and of the game. Owners (assemblies,
// MOs, particle systems, joints, lights, the scene) and the game object live
// in higher folders; they define these, the sound front calls them with the
// owner pointer and its kind and never includes the owners themselves.
#pragma once

#include <cstdint>

#include "foundation/Vector.h"

namespace SLV {

class Scene;
class Sound;

// The owner's position now; false for kinds without one (scene, none).
bool GetSoundOwnerPosition(void* owner, int32_t kind, VectorF& position);
// The scene the owner lives in; null without one.
Scene* GetSoundOwnerScene(void* owner, int32_t kind);
// Adds the sound to / removes it (first match, order kept) from the owner's list of attached sounds.
void AddSoundToOwner(void* owner, int32_t kind, Sound* sound);
void RemoveSoundFromOwner(void* owner, int32_t kind, Sound* sound);
// Volume and pitch factors of an MO's rolling wheel sound; 1 and 1 for any other sound.
void GetSoundOwnerWheelFactors(void* owner, int32_t kind, const Sound* sound, float& volume, float& pitch);
// True for the menu scene.
bool IsMenuSoundScene(const Scene* scene);
// True while no sound may start: the game is resetting its scene, or its
// current scene warms up or has not run a step yet.
bool IsSoundPlayBlocked();

}  // namespace SLV
