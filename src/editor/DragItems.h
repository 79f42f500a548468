// Library items dragged out of the editor's pages: the page names an item,
// this turns it into a full path under the data folder, and the main loop
// hands the path over after the next frame as a data object of two formats
// ("FileName" with the first path, a file list with all of them).
//
// SDL cannot start a drag towards other programs, so the hand-over ends at
// the data object: DoDragDrop returns at once. Also here: the start of drag
// and drop, which registers the main window's drop target.
#pragma once

#include <cstdint>
#include <string>

namespace SLV::win {
class DropTargetSink;
class SLV_DropTarget;
}  // namespace SLV::win

namespace SLV {

class SceneIdentity;

class DragItems
{
public:
    ~DragItems();
    // Starts the services and registers a drop target on the window.
    void InitDragAndDrop(void* window, win::DropTargetSink& sink);
    // Revokes the target; the services stop.
    void StopDragAndDrop();
    // Prepares the drag of one item; kind and name are percent-encoded. A
    // kind not known, an empty name or a name that leaves the data folder
    // prepares nothing. A scene blueprint is looked up in scene's folder
    // (none without a scene).
    void StartDragItem(const std::string& kind, const std::string& name, const SceneIdentity* scene);
    void StopDragItem(const std::string& kind);
    // The names of the selected sounds of the audio library's selected folder,
    // each closed by a NUL, percent-encoded.
    std::string GetSelectedSoundsListForDragAndDrop();
    void ClearAllDragItems();
    // Ignored while a drag runs.
    void SetDragOutPath(const std::u16string& path);
    std::u16string GetDragOutPath() const { return mDragOutPath; }
    // Builds the data object of the path (NUL-separated paths) and drags it.
    void DoDragItemOut(const std::string& path);

    std::u16string mDragOutPath;
    bool mDraggingOut = false;
    uint32_t mDragOutEffect = 0;
    std::u16string mDragItemScene;
    std::u16string mDragItemFragment;
    std::u16string mDragItemTexture;
    std::u16string mDragItemPS;
    std::u16string mDragItemMaterialPS;
    std::u16string mDragItemBlueprint;
    win::SLV_DropTarget* mDropTarget = nullptr;
    void* mWindow = nullptr;
};

}  // namespace SLV
