// The scene side of the players: adding and deleting controllers, the
// queries by kind and by device, attaching devices, respawning, focus
// points, blueprint-menu upkeep, the three blueprint record lists, and the
// per-frame mapping of the input devices into the players' device words.
// A device id is 0 for the keyboard and mouse, a pad id from 1, or -1 for none.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/BasicArray.h"
#include "foundation/DefaultMan.h"
#include "foundation/Vector.h"
#include "world/SceneTypes.h"

namespace SLV {

class Assembly;
struct BlueprintLibraryLinks;
class Controller;
class PlayerInput;
struct SceneCore;
struct SceneStep;
struct SceneRuntime;
struct SceneLists;
struct SceneEditorState;
class SceneFields;

// Appends a record of a blueprint a player's menu took in (nothing when the
// list is full).
void AppendBPRecord(DefaultMan<BPAddedToControllerInfo>& list, const std::string& name, std::u16string filePath,
                    const VectorF& position, int32_t assemblyId, float progress);

class ScenePlayers
{
public:
    ScenePlayers(SceneCore& core, SceneFields& fields, const SceneEditorState& editorState);
    ScenePlayers(const ScenePlayers&) = delete;
    ScenePlayers& operator=(const ScenePlayers&) = delete;

    Controller* AddController(Assembly* assembly, bool isPlayer, bool isOnThisComputer);
    bool DeleteController(Controller* controller);
    // Null for an id outside the id table or of a deleted controller.
    Controller* GetControllerByID(int32_t id) const;
    const BasicArray<int32_t>& GetAddedControllers() const;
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
    // alive: 1 only living, 0 only dead, -1 both.
    void GetAssembliesByTag(const std::string& tag, int32_t alive, BasicArray<Assembly*>& out) const;
    void UpdateControllerFocusPoints();
    void LoadAllBlueprintsToAllControllers();
    // Every library blueprint into the menu; the player is marked as having cheated.
    void LoadAllBlueprintsToController(Controller* controller);
    // No device any more: no pad id, no keyboard and mouse, input mode 0.
    void DetachGameController(Controller* controller);
    // Every player's remembered blueprint-menu indices that no longer exist become -1.
    void ClampPlayerMenuSelections();
    // After a blueprint library changed: the menus clamped, and every entry of
    // the scene's activity takes its blueprint information anew.
    void RefreshBlueprintReferences();
    void NoteBPAddedToController(const std::string& name, const VectorF& position, int32_t assemblyId,
                                 float progress);
    void NoteBPBeingScanned(const std::string& name, const VectorF& position, int32_t assemblyId, float progress);
    void NoteBPFullyScanned(const std::string& name, const VectorF& position, int32_t assemblyId);
    // Empties the three lists above: a reset starts the scene without them.
    void ClearBlueprintRecords();

    // A living player (or a remote-controlled tree's player) inside the named zone.
    bool IsPlayerInsideZone(const std::string& name) const;

    // Input mapping (gameplay/ScenePlayersInput.cpp), once per frame with the
    // game's input (null: nothing is mapped).
    void MapControllersInput(PlayerInput* input, int32_t stepsDue);
    void MapKeyboardMouseInput(PlayerInput* input, int32_t stepsDue, Controller* controller);
    // The input flags as a reset leaves them.
    void ResetInput();

    // The game's input this frame: the mouse on screen, whether it moved, and
    // its wheel; and whether the game (not the editor) holds the input.
    float mMouseScreenPoint[2] = {0.0f, 0.0f};
    bool mMouseMoved = false;
    int32_t mMouseWheel = 0;
    bool mGameHasInput = false;
    // The local players' held actions were let go in this frame's update.
    bool mInputReleased = false;
    bool mAutoAttachGameControllers = true;
    // New players start with full stocks, or with every library blueprint.
    bool mCheatFullResources = false;
    bool mCheatAllBlueprints = false;
    DefaultMan<BPAddedToControllerInfo> mBPsAddedToControllers;
    DefaultMan<BPAddedToControllerInfo> mBPsBeingScannedByControllers;
    DefaultMan<BPAddedToControllerInfo> mBPsFullyScannedByControllers;
    // The blueprint libraries' calls, handed down by the holder.
    const BlueprintLibraryLinks* mLibraryLinks = nullptr;

private:
    // A controller's device id: 0 keyboard and mouse, a pad id, or -1.
    static int32_t DeviceIdOf(const Controller& c);
    void DetachPad(Controller& c) const;
    void MapPlayerKeyboardMouse(PlayerInput& input, int32_t stepsDue, Controller& c);
    void MapPlayerPad(PlayerInput& input, int32_t stepsDue, Controller& c);

    SceneStep& mStep;
    SceneRuntime& mRuntime;
    SceneLists& mLists;
    SceneFields& mFields;
    const SceneEditorState& mEditorState;
};

}  // namespace SLV
