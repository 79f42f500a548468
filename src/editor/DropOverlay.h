// The game's side of a drag over the main window: the drop target's sink
// (it tells the edit pages under the cursor through JavaScript), the drop
// zones rebuilt every frame while the drag is over the window, the overlay
// drawn over the game view, and the handling of a drop, which runs the
// chosen zone's Lua.
//
// Zones are in main-window pixels with y upwards, as the edit windows are.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/DefaultMan.h"
#include "foundation/Vector.h"
#include "platform/win/OleDragDrop.h"
#include "render/FrameRequest.h"
#include "render/Mesh.h"
#include "ui/DropTargetRect.h"

namespace SLV {

class DropCopy;
class DropFiles;
class EditWindow;
class SLVGame;
class Texture;

class DropOverlay : public win::DropTargetSink, public DragOverlayDraw
{
public:
    DropOverlay(SLVGame& game, DropCopy& copy);
    ~DropOverlay() override;
    DropOverlay(const DropOverlay&) = delete;
    DropOverlay& operator=(const DropOverlay&) = delete;

    // The drop target's sink.
    void ClearDrag() override;
    void SetOver(bool over) override;
    void SetDropped(bool dropped) override;
    void SetPoint(win::POINTL point) override;
    bool IsDataRead() const override;
    void ReadDataObject(win::IDataObject& data) override;
    bool IsAnySupported() const override;
    void OnDragEnter(void* window) override;
    void OnDragOver(void* window, win::POINTL point) override;
    void OnDragLeave(void* window) override;
    void OnDrop(void* window, win::POINTL point) override;

    // Once per frame with the frame time in seconds.
    void UpdateDropOverlay(float seconds);
    void UpdateDropTargets();
    // Once per frame while files wait dropped.
    void HandleDrop();

    std::string GetDropKindLabel() const;
    std::string GetDropItemName() const;
    // The drag's point in main-window pixels, y down / y up.
    VectorI GetDropPointInWindow() const;
    VectorI GetDropPointInWindowUp() const;

    // The overlay, drawn by world drawing while the drag is over the window.
    bool IsDragOver() const override;
    Mesh& DrawDropTargetBorders() override;
    Mesh& DrawDropTargetHighlight() override;
    Mesh& DrawDropTargetIcon() override;
    Mesh& DrawDragInfo() override;

    EditWindow* mDragHoverWindow = nullptr;
    DefaultMan<DropTargetRect> mDropTargets;
    int32_t mHoveredDropTarget = -1;
    float mDropTargetFlash = 0.0f;
    // A frame built the zones of the drag now over the window: its drop
    // can go to the zone under the pointer.
    bool mZonesBuilt = false;
    // Moves the first mouse to the drag's point (window pixels, y down);
    // the application sets it.
    std::function<void(const VectorI&)> mFollowDrag;
    // The overlay's meshes as the last frame drew them.
    Mesh mBorderMesh;
    Mesh mHighlightMesh;
    Mesh mIconMesh;
    Mesh mInfoMesh;

private:
    DropFiles* Files() const;
    void QueueToVisibleWindows(const std::string& script);
    // The page point of the cursor in a window: y down from its top edge.
    std::string PagePoint(const EditWindow& window) const;
    VectorF WindowSize() const;
    bool IsFullWindow(const DropTargetRect& zone) const;
    void AddFullWindowTarget(int32_t kind);
    void AddWindowTargets(EditWindow& window, int32_t kind, bool underCursor);
    void LoadPictures();

    SLVGame& mGame;
    DropCopy& mCopy;
    Texture* mBorderPicture = nullptr;
    Texture* mWhitePicture = nullptr;
    Texture* mTargetPicture = nullptr;
};

}  // namespace SLV
