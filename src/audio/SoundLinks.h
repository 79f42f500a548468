// What a playing sound asks of its owner and of the game. Owners (assemblies,
// MOs, particle systems, joints, lights, the scene) and the game object live
// in higher folders. The sound front holds the owners' tables and hands them
// to each sound it makes; the program fills them in once when it makes the
// front (each kind's row by that kind's folder), and a test hands its own.
// The game's table stays one for the process, filled by the game while it
// lives. The sound front calls the small functions below with the owner
// pointer and its kind, and never includes the owners themselves; a kind
// whose row is not set has no position, scene or list of sounds.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "foundation/Vector.h"

namespace SLV {

class Scene;
class Sound;

// One kind of owner; each hook takes the owner, never null.
struct SoundOwnerLinks
{
    // The owner's position now; null for kinds without one (the scene).
    VectorF (*position)(void* owner) = nullptr;
    // The scene the owner lives in; null without one.
    Scene* (*scene)(void* owner) = nullptr;
    // Adds the sound to / removes it (first match, order kept) from the owner's list of attached sounds.
    void (*add)(void* owner, Sound* sound) = nullptr;
    void (*remove)(void* owner, Sound* sound) = nullptr;
    // Volume and pitch factors of a rolling wheel's sound (MOs only).
    void (*wheelFactors)(const void* owner, const Sound* sound, float& volume, float& pitch) = nullptr;
};

// Indexed by SoundOwnerKind.
constexpr int32_t SoundOwnerKindCount = 7;

struct SoundGameLinks
{
    // True while no sound may start: the game is resetting its scene, or its
    // current scene warms up or has not run a step yet.
    bool (*isPlayBlocked)() = nullptr;
};

extern SoundGameLinks gSoundGameLinks;

// Filled in with the scene's owner row.
struct SoundSceneLinks
{
    bool (*isMenuScene)(const Scene* scene) = nullptr;
};

// Every owner kind's row, and the scene's calls.
struct SoundOwnerTables
{
    SoundOwnerLinks rows[SoundOwnerKindCount];
    SoundSceneLinks scene;
};

inline const SoundOwnerLinks* FindSoundOwnerLinks(const SoundOwnerTables* tables, const void* owner, int32_t kind)
{
    return tables && owner && kind > 0 && kind < SoundOwnerKindCount ? &tables->rows[kind] : nullptr;
}

// The owner's position now; false for kinds without one (scene, none).
inline bool GetSoundOwnerPosition(const SoundOwnerTables* tables, void* owner, int32_t kind, VectorF& position)
{
    const SoundOwnerLinks* links = FindSoundOwnerLinks(tables, owner, kind);
    if (!links || !links->position)
        return false;
    position = links->position(owner);
    return true;
}
// The scene the owner lives in; null without one.
inline Scene* GetSoundOwnerScene(const SoundOwnerTables* tables, void* owner, int32_t kind)
{
    const SoundOwnerLinks* links = FindSoundOwnerLinks(tables, owner, kind);
    return links && links->scene ? links->scene(owner) : nullptr;
}
// Adds the sound to / removes it (first match, order kept) from the owner's list of attached sounds.
inline void AddSoundToOwner(const SoundOwnerTables* tables, void* owner, int32_t kind, Sound* sound)
{
    const SoundOwnerLinks* links = FindSoundOwnerLinks(tables, owner, kind);
    if (links && links->add)
        links->add(owner, sound);
}
inline void RemoveSoundFromOwner(const SoundOwnerTables* tables, void* owner, int32_t kind, Sound* sound)
{
    const SoundOwnerLinks* links = FindSoundOwnerLinks(tables, owner, kind);
    if (links && links->remove)
        links->remove(owner, sound);
}
// Volume and pitch factors of an MO's rolling wheel sound; 1 and 1 for any other sound.
inline void GetSoundOwnerWheelFactors(const SoundOwnerTables* tables, void* owner, int32_t kind, const Sound* sound,
                                      float& volume, float& pitch)
{
    volume = 1.0f;
    pitch = 1.0f;
    const SoundOwnerLinks* links = FindSoundOwnerLinks(tables, owner, kind);
    if (links && links->wheelFactors)
        links->wheelFactors(owner, sound, volume, pitch);
}
// True for the menu scene.
inline bool IsMenuSoundScene(const SoundOwnerTables& tables, const Scene* scene)
{
    return scene && tables.scene.isMenuScene && tables.scene.isMenuScene(scene);
}
inline bool IsSoundPlayBlocked()
{
    return gSoundGameLinks.isPlayBlocked && gSoundGameLinks.isPlayBlocked();
}

// Takes the first match out of an owner's list of sounds, keeping the order.
inline void RemoveSoundFromList(BasicArray<Sound*>& list, Sound* sound)
{
    for (int i = 0; i < list.count; ++i)
        if (list.data[i] == sound)
        {
            list.MoveElement(i, list.count - 1);
            list.SetSize(list.count - 1, list.capacity);
            return;
        }
}

}  // namespace SLV
