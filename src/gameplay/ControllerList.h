// The players of a scene: an owning list in creation order with a selected
// index, and an id table in which a controller's id is its slot. Ids are
// never reused while the list lives, so handles to a deleted controller
// fail their check.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "foundation/DefaultMan.h"

namespace SLV {

class Controller;
class PlayerInput;
class Scene;
struct SceneWorldLinks;
struct BlueprintLibraryLinks;
struct ControllerSceneLinks;
struct PhysicsLinks;

class ControllerList
{
public:
    explicit ControllerList(Scene* scene);
    ~ControllerList();
    ControllerList(const ControllerList&) = delete;
    ControllerList& operator=(const ControllerList&) = delete;

    // A new controller with the next id; null when the list cannot grow.
    Controller* AddController();
    // False for an index out of range; the controller leaves remote control first.
    bool DeleteController(int32_t index);
    // Destroys every controller, last first; the id table stays.
    void Clear();
    int32_t IndexOf(const Controller* controller) const;
    // Null outside the id table or for a deleted controller.
    Controller* GetByID(int32_t id) const;
    // The first pad with input that no local player holds: Steam Controllers
    // before other pads, each kind in list order; 0 when none.
    int32_t FindActiveFreeDevice(const PlayerInput& input) const;

    int32_t Count() const { return mControllers.count; }
    Controller* At(int32_t index) const { return mControllers.data[index]; }

    DefaultMan<Controller> mControllers;
    BasicArray<Controller*> mIDTable{64};
    BasicArray<int32_t> mIDs{32};
    Scene* mScene = nullptr;
    // The scene's physics tables, handed to each player's camera.
    const PhysicsLinks* mLinks = nullptr;
    // The scene's calls, handed to each player.
    const ControllerSceneLinks* mSceneLinks = nullptr;
    const BlueprintLibraryLinks* mLibraryLinks = nullptr;
    const SceneWorldLinks* mWorldLinks = nullptr;
};

}  // namespace SLV
