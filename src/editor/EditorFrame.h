// The editor's part of the game frame: the edit windows' page traffic, the
// Lua error notice and errors page, the library reload status, the window
// layout, the help window, dropped files, dragged library items and the
// scene edit input. The game holds it through its frame hooks; the
// application builds it.
#pragma once

#include <string>
#include <vector>

#include "editor/ColorPickerPage.h"
#include "editor/DragItems.h"
#include "editor/DropCopy.h"
#include "editor/DropOverlay.h"
#include "editor/EdyControlUpdates.h"
#include "editor/EditPagePoll.h"
#include "editor/EditorClipboards.h"
#include "editor/MasterEditPanel.h"
#include "editor/MaterialEditing.h"
#include "editor/EditorMaintenance.h"
#include "editor/LibraryPages.h"
#include "editor/WindowLayout.h"
#include "game/GameHooks.h"

namespace SLV {

class EditWindow;
class SLVGame;

// Owns the editor's parts as direct members and gives the game access to them through the hook
// interface. The object must stay where it was built, because the drop copy keeps a pointer to the
// overlay beside it and callers hold addresses of members.
class EditorFrame : public EditorFrameHooks
{
public:
    explicit EditorFrame(SLVGame& game);

    void PollEditWindows(bool textLayersOnly, bool gameTextLayer) override
    {
        mPoll.PollEditWindows(textLayersOnly, gameTextLayer);
    }
    void DrawLuaErrorNotice() override { mPoll.DrawLuaErrorNotice(); }
    void UpdateLuaErrorsPage(int32_t revisionSent) override { mPicker.UpdateLuaErrorsPage(revisionSent); }
    // Like the other accessors that return a pointer, this gives the address of a member: it is
    // not null, it stays valid as long as this object lives, and the caller must not delete it.
    EdyControlCalls* ControlCalls() override { return &mControls; }
    // The page poll doubles as the console interface, so console calls and polling share the same
    // list of commands and last error.
    LuaConsoleCalls* ConsoleCalls() override { return &mPoll; }
    ColorPickerCalls* PickerCalls() override { return &mPicker; }
    EditModeCalls* ModeCalls() override { return &mPanel; }
    MaterialEditCalls* MaterialCalls() override { return &mMaterials; }
    ClipboardCalls* Clipboards() override { return &mClipboards; }
    LibraryPageCalls* LibraryCalls() override { return &mLibraries; }
    MaintenanceCalls* Maintenance() override { return &mMaintenance; }
    void DrawEditHUD(Scene& scene) override;
    void UpdateLibraryPages() override { mLibraries.UpdateLibraryPages(); }
    void LoadWindowsLayout(int32_t index, bool keepMainWindow) override;
    void SaveWindowsLayout(int32_t index) override;
    VectorI GetMainWindowPosition() override;
    void ShowHelpPage(const std::string& page) override;
    void OpenHelpPage(const std::string& page) override;
    void HandleDrop() override { mDropOverlay.HandleDrop(); }
    void UpdateDropOverlay(float seconds) override { mDropOverlay.UpdateDropOverlay(seconds); }
    void ClearAllDragItems() override { mDrag.ClearAllDragItems(); }
    // Dragging is split in two: the drop copy answers the drag calls, while the overlay handles
    // drops and drawing. Both work from the same mDrag items.
    DragDropCalls* DragCalls() override { return &mDropCopy; }
    DragOverlayDraw* DragOverlay() override { return &mDropOverlay; }
    std::string GetLastLibraryBlueprint() override;
    void UpdateSceneEditing(Scene& scene) override;
    void UpdateBlueprintEditor(Scene& scene, const VectorI& pointer, int32_t ms, float seconds) override;
    void RefreshEditedAssembly(Scene& scene) override;
    void AddRenderedTexture(const std::u16string& path) override { mLibraries.AddRenderedTexture(path); }
    void BuildOverlayTexts(Scene& scene, float seconds) override;
    void UpdateEditHighlights(Scene& scene, float seconds) override;
    void WriteMemoryLog() override;

    // Held by reference, so the game must outlive this object. Members are constructed in the
    // order declared here, whatever the order of the initialiser list.
    SLVGame& mGame;
    WindowLayout mLayout;
    // Stays ahead of mDropCopy, which takes it in its constructor, just as mDropCopy stays ahead
    // of mDropOverlay.
    DragItems mDrag;
    DropCopy mDropCopy;
    DropOverlay mDropOverlay;
    EditPagePoll mPoll;
    EdyControlUpdates mControls;
    ColorPickerPage mPicker;
    // Stays ahead of mMaterials, which is constructed with it.
    MasterEditPanel mPanel;
    MaterialEditing mMaterials;
    EditorClipboards mClipboards;
    LibraryPages mLibraries;
    EditorMaintenance mMaintenance;
};

}  // namespace SLV
