// What a drop's Lua asks for: the dropped files copied into the libraries
// (each kind into its own, selected there), and the item just copied spawned
// into the world or handed to the blueprint editor. Also the scripts' side
// of dragging a library item out, which DragItems prepares.
//
// Dropped bytes are untrusted: names from their headers become library file
// names only as plain names (FileLibrary::AddDroppedFile), so nothing is ever
// written outside the data folder.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Vector.h"
#include "game/DragDropCalls.h"

namespace SLV {

class DragItems;
class DropOverlay;
class SLVGame;

class DropCopy : public DragDropCalls
{
public:
    DropCopy(SLVGame& game, DragItems& drag) : mGame(game), mDrag(drag) {}

    void CopyDroppedFilesToLibraries(const std::string& mode) override;
    void SpawnDraggedBlueprint() override;
    bool SpawnDraggedPS() override { return SpawnPS(false); }
    bool SpawnDraggedMaterialPS() override { return SpawnPS(true); }
    void SpawnDraggedScene() override;
    void SpawnDraggedSceneFragment() override;
    void SpawnSelectedSceneFragment() override;
    void DropFileToBPEditor() override;
    void StartDragItem(const std::string& kind, const std::string& name) override;
    void StopDragItem(const std::string& kind) override;
    std::string GetSelectedSoundsListForDragAndDrop() override;

    // The drop point in the world and the upright angle there.
    void GetDropPlace(VectorF& world, float& angle) const;

    // 1 the workshop library, 2 the scene's own, -1 elsewhere.
    int32_t mDroppedBlueprintSource = -1;
    // 1 the workshop scene library, -1 elsewhere.
    int32_t mDroppedSceneSource = -1;
    // Set by the application: the drop point in main-window pixels, y up.
    DropOverlay* mOverlay = nullptr;

private:
    bool SpawnPS(bool material);

    SLVGame& mGame;
    DragItems& mDrag;
};

}  // namespace SLV
