// Scene fragments: the selected objects of a scene cut out into the game's
// fragment scene (to be saved as a fragment file), and a fragment or scene
// file copied into the current scene, at the pointer or where it was cut.
//
// On a round world a fragment is stored upright above the gravity centre:
// its pivot point is that centre and its pivot angle the turn that stood it
// up. Spawned at the pointer it is turned to the local gravity there;
// spawned in place it is turned back by its pivot angle.
//
// The fragment scene is empty between operations: every spawn and every
// save ends by emptying it. Selections, groups and transforms are the scene
// editor's, so this lives in the editor and the game reaches it through
// its fragment hooks.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Vector.h"
#include "game/GameHooks.h"

namespace SLV {

class SLVGame;
class Scene;
struct EditedScene;
struct SceneCore;

class SceneFragments : public SceneFragmentHooks
{
public:
    explicit SceneFragments(SLVGame& game) : mGame(game) {}
    SceneFragments(const SceneFragments&) = delete;
    SceneFragments& operator=(const SceneFragments&) = delete;

    void PrepareFragmentScene(const std::string& name) override;
    void ClearFragmentScene() override;
    bool LoadSceneIntoCopyScene(const std::string& name) override;
    bool SpawnSceneFragment(const std::u16string& file, bool keepPlace, bool tryAsScene, bool ingredient) override;

private:
    // Deletes the fragment scene's objects and entries; its layers are left
    // for the caller to recompute.
    void EmptyFragmentScene();
    // Copies the source's gravity into the fragment and, on a round world,
    // stands the fragment upright above the gravity centre.
    void CopyGravityAndStandUp(Scene& source);
    // Keeps of the fragment only the objects named by a group that is
    // included when the scene is imported.
    void KeepIncludedObjects();
    // Moves the fragment by offset and turns it about pivot by angle
    // (clockwise); activity entries keep their orientation to the target
    // scene's local gravity.
    void PlaceFragment(const SceneCore& target, const VectorF& offset, const VectorF& pivot, float angle);
    // Copies of every fragment object into the target, selected; the
    // numbers copied of each kind.
    struct Copied
    {
        int32_t tos = 0;
        int32_t lights = 0;
        int32_t pss = 0;
        int32_t entries = 0;
    };
    Copied CopyIntoScene(const EditedScene& target, bool moved);
    void AddMissingSoundSets(const EditedScene& target);

    SLVGame& mGame;
};

}  // namespace SLV
