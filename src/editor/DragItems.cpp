#include "game/SLVGame.h"

namespace SLV {

void SLVGame::ClearAllDragItems()
{
    mDragItemPath.clear();
}

void SLVGame::ClearDragItemPath(const std::u16string& path)
{
    if (!mDragRunning)
        mDragItemPath = path;
}

void SLVGame::InitDragAndDrop()
{
    // SDL accepts files dropped on the main window by itself and hands them
    // over as events; there is no drop target to register.
}

void SLVGame::DoDragItemOut(const std::string&)
{
    // Dragging library items to the desktop is not offered on this platform yet.
}

}  // namespace SLV
