// Library items dragged out of the editor's windows: the path of the item
// being dragged, which the main loop hands to the desktop when the mouse
// leaves the window.
#pragma once

#include <string>

namespace SLV {

class DragItems
{
public:
    void InitDragAndDrop();
    void ClearAllDragItems();
    // Does nothing while a drag is running.
    void ClearDragItemPath(const std::u16string& path);
    void DoDragItemOut(const std::string& path);
    const std::u16string& GetDragItemPath() const { return mDragItemPath; }

    std::u16string mDragItemPath;
    bool mDragRunning = false;
};

}  // namespace SLV
