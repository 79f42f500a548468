// Every edit window of the program: built once from the window table, kept in
// a back-to-front order, with the focused window, showing and hiding alone or
// in groups, fitting into the main window and the page input of the frame.
#pragma once

#include <cstdint>
#include <string>

#include <SDL2/SDL_events.h>

#include "foundation/BasicArray.h"
#include "foundation/DefaultMan.h"
#include "foundation/Vector.h"
#include "ui/EditWindow.h"

namespace SLV {

class PlayerInput;

class EditWindowMan
{
public:
    // Builds the window table for the main window's size.
    void CreateWindows(const VectorI& windowSize);
    // A window with the table's settings; an empty page makes a window without page.
    EditWindow* AddWindow(const VectorF& size, const VectorF& position, bool resizable, bool titleBar, int32_t kind,
                          const std::string& title, const std::string& page, const std::string& secondURL,
                          bool navigationBar);

    // Order and focus. An index is a window's place in the table.
    void BringToFront(int32_t index);
    bool FocusWindow(int32_t index);
    // Focuses the frontmost window at the point (15 pixels of margin around
    // resizable ones); none there takes the focus away. Returns the index or -1.
    int32_t FocusWindowAt(const VectorI& point);
    // Sets the focused index without blur or focus events; a bad index clears it.
    void SetFocus(int32_t index);
    EditWindow* GetFocusedWindow();
    void SetCurrentWindow(int32_t index);
    int32_t IndexOf(const EditWindow* window) const;

    // Lookups: the frontmost visible, attached window containing the point
    // (text layers never), resizable ones with the margin; null when none.
    EditWindow* FindWindowAt(const VectorI& point, int32_t margin);
    EditWindow* FindWindowByNativeWindow(SDL_Window* native);
    EditWindow* GetWindowOfKind(int32_t kind);
    EditWindow* GetHelpWindow() { return GetWindowOfKind(EditWindow::KindHelp); }
    EditWindow* GetAgreementWindow() { return GetWindowOfKind(EditWindow::KindAgreement); }
    EditWindow* GetGameTextLayerWindow() { return GetWindowOfKind(EditWindow::KindGameTextLayer); }
    EditWindow* GetMenuTextLayerWindow() { return GetWindowOfKind(EditWindow::KindMenuTextLayer); }
    // A visible window of any kind but the text layers.
    bool AnyEditorWindowVisible() const;

    // Visibility.
    void ShowWindows();
    void HideWindows();
    EditWindow* ToggleWindowsOfKind(int32_t kind, bool focus);
    void ToggleAgreementWindow(const VectorI& screenSize);
    void ToggleHelpWindow(const VectorI& screenSize);
    void CloseWindow(int32_t index);
    void SelectEditPage(int32_t mode);
    // The full-window video page; no window plays video yet.
    void PlayVideo(const std::u16string& name);

    // Marks every frame for rebuilding after the main window's size changed.
    void RelayoutFrames();
    // Advances the windows' playback clocks (s); no window has one yet.
    void AdvanceWindowClocks(float seconds);
    // Keeps the window inside the main window of size screen.
    void FitWindowToScreen(EditWindow& window, const VectorI& screen);
    // Eases every maximised window whose move has ended back over the whole
    // main window, so a resized main window stays filled.
    void KeepMaximizedWindowsFilled(const VectorI& screen);

    // The focused window's frame gestures.
    // Maximises a resizable window, remembering its place, or eases a
    // maximised one back there.
    void ToggleMaximize();
    // A left press on the title bar starts a drag, one on a resize zone a
    // resize (the window's hit test must have seen this frame's pointer); in
    // the frames after, while the button is held, the pointer's movement
    // (y up) moves or resizes the window; letting go ends it.
    void UpdateFrameGestures(bool leftPressed, bool leftDown, const VectorI& movement);
    bool IsDraggingOrResizing() const { return mDraggedWindow >= 0 || mResizedWindow >= 0; }
    // Moves the dragged window; an edit-mode page takes the hidden mode pages along.
    void DragWindows(const VectorI& delta);
    void ResizeDraggedWindow(const VectorI& sizeDelta, const VectorI& positionDelta);
    // The pointer (main-window pixels, y up), buttons and wheel of the frame
    // to the focused window's page.
    void RouteInputToFocusedWindow(const PlayerInput& input, const VectorI& pointer, bool suppressPresses,
                                   float frameTime);
    // The frame's key and text events to the focused window's page.
    void SendKeyEvent(const SDL_KeyboardEvent& event);
    void SendTextInput(const SDL_TextInputEvent& event);

    DefaultMan<EditWindow> mWindows;
    BasicArray<int32_t> mZOrder;  // back to front
    int32_t mFocusedWindow = -1;
    EditWindow* mCurrentWindow = nullptr;
    // While set, the windows are put away and the mouse belongs to the scene.
    uint8_t mWindowsHidden = 1;
    bool mAgreementShown = false;
    bool mHelpShown = false;
    bool mLuaErrorsShown = false;
    bool mShownOnce = false;
    float mScrollRepeat = 0.0f;
    VectorI mWindowSize;
    // The frame gesture under way: -1 when none.
    enum ResizeZone { NoZone = -1, ZoneBottomRight, ZoneBottomLeft, ZoneTopRight, ZoneTopLeft, ZoneLeft, ZoneRight,
                      ZoneTop, ZoneBottom };
    int32_t mDraggedWindow = -1;
    int32_t mResizedWindow = -1;
    int32_t mResizeZone = NoZone;
    // A window was moved or resized by the user; the frame saves the layout.
    bool mLayoutChanged = false;
};

}  // namespace SLV
