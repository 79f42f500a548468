// The scene: the holder of its owners, each in its subsystem's folder, built
// in order and handed out by reference (scene.Content(), scene.Fields()...);
// it keeps only what resets or sets up every owner at once. The owners come
// from the one list in SceneOwnerList.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/Vector.h"
#include "world/SceneCore.h"
#include "world/scene/SceneOwnerList.h"

namespace SLV {

#define SLV_DECLARE_OWNER(Key, Class, Word) Key Class;
SLV_SCENE_OWNERS(SLV_DECLARE_OWNER)
#undef SLV_DECLARE_OWNER

class Scene : public SceneCore
{
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Each owner by its word: scene.Fields() is the SceneFields. The class is
    // named in full, since an accessor may share its class's name
    // (scene.BlueprintUndo()).
#define SLV_OWNER_ACCESSORS(Key, Class, Word)             \
    SLV::Class& Word() { return *m##Class; }             \
    const SLV::Class& Word() const { return *m##Class; }
    SLV_SCENE_OWNERS(SLV_OWNER_ACCESSORS)
#undef SLV_OWNER_ACCESSORS

    // Back to the state after a reset in play: not paused, not editing, not
    // in a transition, default gravity, then Reset. Tests share one set-up
    // scene through it.
    void ResetForPlay();

    // Sets the scene up for the window and the physics step of 1 / frequency.
    void Init(const VectorI& viewport, int32_t physicsFrequency, const std::string& userName,
              const std::string& computerName);
    // Physics step 1 / f for the scene and its objects; f of 0 or less is refused.
    void SetPhysicsFrequency(int32_t f);
    // Empties the scene before a file is read into it.
    void Clear();
    // A new empty scene "Untitled" with radial gravity, reset.
    void CleanUp();

private:
    // The owners, in the list's order, which is their construction order.
#define SLV_OWNER_MEMBER(Key, Class, Word) std::unique_ptr<SLV::Class> m##Class;
    SLV_SCENE_OWNERS(SLV_OWNER_MEMBER)
#undef SLV_OWNER_MEMBER
};

}  // namespace SLV
