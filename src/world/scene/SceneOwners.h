// The owners of a scene found by their type, for code handed a scene (the
// current one, or the one an object is stamped with) that works with only a
// few of its owners: it includes this header and those owners' headers, not
// the holder's, so a change to the holder does not rebuild it.
#pragma once

namespace SLV {

class Scene;
struct SceneCore;

// The scene's shared lists; null for a null scene.
SceneCore* CoreOf(Scene* scene);
const SceneCore* CoreOf(const Scene* scene);

// One owner of the scene, OwnerOf<SceneFields>(scene); null for a null scene.
template <class Owner>
Owner* OwnerOf(Scene* scene);
template <class Owner>
const Owner* OwnerOf(const Scene* scene);

}  // namespace SLV
