#include "editor/DragItems.h"

namespace SLV {

void DragItems::ClearAllDragItems()
{
    mDragItemPath.clear();
}

void DragItems::ClearDragItemPath(const std::u16string& path)
{
    if (!mDragRunning)
        mDragItemPath = path;
}

void DragItems::InitDragAndDrop()
{
    // SDL accepts files dropped on the main window by itself and hands them
    // over as events; there is no drop target to register.
}

void DragItems::DoDragItemOut(const std::string&)
{
    // Dragging library items to the desktop is not offered on this platform yet.
}

}  // namespace SLV
