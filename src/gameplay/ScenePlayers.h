// The scene side of the players: adding and deleting controllers, the
// queries by kind and by device, attaching devices, respawning, focus
// points, blueprint-menu upkeep, the three blueprint record lists, and the
// per-frame mapping of the input devices into the players' device words.
// The scene holds it by pointer and forwards its names.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/BasicArray.h"
#include "foundation/Vector.h"

namespace SLV {

class Assembly;
class Controller;
class PlayerInput;
class Scene;

class ScenePlayers
{
public:
    explicit ScenePlayers(Scene& scene) : mScene(scene) {}

    Controller* AddController(Assembly* assembly, bool isPlayer, bool isOnThisComputer);
    bool DeleteController(Controller* controller);
    Assembly* GetSelectedControllerAssembly() const;
    void GetHumanControllers(BasicArray<Controller*>& out) const;
    Controller* GetFirstLocalHumanController() const;
    Controller* GetKeyboardMouseController() const;
    int32_t GetAliveHumanControllersCount() const;
    Controller* GetControllerWithGameControllerAttached(int32_t deviceId) const;
    void GetGameControllers(const PlayerInput* input, BasicArray<int32_t>& out) const;
    int32_t GetFreeGameControllerWithActiveInput(const PlayerInput* input) const;
    bool IsAnyPlayerZoomingOut(const PlayerInput* input) const;
    bool AttachGameController(int32_t id, Controller* controller, const PlayerInput* input);
    bool IsRespawnCandidate(const Controller* controller, const Assembly* assembly, const std::string& tag) const;
    Assembly* FindAssemblyToRespawn(int32_t controllerId, const std::string& tag) const;
    Assembly* GetAssemblyToRespawn(Controller* controller) const;
    bool RespawnController(Controller* controller);
    void GetAssembliesByTag(const std::string& tag, int32_t alive, BasicArray<Assembly*>& out) const;
    void UpdateControllerFocusPoints();
    void LoadAllBlueprintsToAllControllers();
    void ValidateBlueprintMenuSelections();
    void NoteBPAddedToController(const std::string& name, const VectorF& position, int32_t assemblyId,
                                 float progress);
    void NoteBPBeingScanned(const std::string& name, const VectorF& position, int32_t assemblyId, float progress);
    void NoteBPFullyScanned(const std::string& name, const VectorF& position, int32_t assemblyId);

    // Input mapping (gameplay/ScenePlayersInput.cpp).
    void MapControllersInput(PlayerInput& input, int32_t stepsDue);
    void MapKeyboardMouseInput(PlayerInput& input, int32_t stepsDue, Controller* controller);

private:
    // A controller's device id: 0 keyboard and mouse, a pad id, or -1.
    static int32_t DeviceIdOf(const Controller& c);
    void DetachPad(Controller& c) const;
    void MapPlayerKeyboardMouse(PlayerInput& input, int32_t stepsDue, Controller& c);
    void MapPlayerPad(PlayerInput& input, int32_t stepsDue, Controller& c);

    Scene& mScene;
};

}  // namespace SLV
