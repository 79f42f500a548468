// What scripts ask of drag and drop: the copy of the dropped files into the
// libraries, the spawning of the item just copied, and the preparing of a
// library item's drag out of the game. The editor provides it.
#pragma once

#include <string>

namespace SLV {

class DragDropCalls
{
public:
    virtual ~DragDropCalls() = default;
    virtual void CopyDroppedFilesToLibraries(const std::string& mode) = 0;
    virtual void SpawnDraggedBlueprint() = 0;
    virtual bool SpawnDraggedPS() = 0;
    virtual bool SpawnDraggedMaterialPS() = 0;
    virtual void SpawnDraggedScene() = 0;
    virtual void SpawnDraggedSceneFragment() = 0;
    virtual void SpawnSelectedSceneFragment() = 0;
    virtual void DropFileToBPEditor() = 0;
    virtual void StartDragItem(const std::string& kind, const std::string& name) = 0;
    virtual void StopDragItem(const std::string& kind) = 0;
    virtual std::string GetSelectedSoundsListForDragAndDrop() = 0;
};

}  // namespace SLV
