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

// The frame's pointer and pad input for the focused window's page, as plain
// values the frame reads off its input devices.
struct WindowInputFrame
{
    static constexpr int MaxPads = 8;
    bool mMouseMoved = false;
    // By SDL button number (1 left, 2 middle, 3 right).
    bool mPressed[4] = {};
    bool mReleased[4] = {};
    int32_t mWheel = 0;
    // Where this frame's presses and releases were, in the pointer's
    // coordinates, when known: a slow frame can hold a click and the move
    // away from it, and the page must get the click where it was made.
    bool mPlacesKnown = false;
    VectorI mPressAt[4] = {};
    VectorI mReleaseAt[4] = {};
    // The vertical values of each pad's left and right stick, in pad order.
    float mLeftStickY[MaxPads] = {};
    float mRightStickY[MaxPads] = {};
    int32_t mPadCount = 0;
};

class EditWindowMan
{
public:
    // Builds the window table for the main window's size; once.
    void CreateWindows(const VectorI& windowSize);
    // A window with the table's settings; an empty page makes a window without page.
    EditWindow* AddWindow(const VectorF& size, const VectorF& position, bool resizable, bool titleBar, int32_t kind,
                          const std::string& title, const std::string& page, const std::string& secondURL,
                          bool navigationBar);
    // AddWindow at the kind's opening place for the main window's size.
    EditWindow* AddPlacedWindow(int32_t kind, bool resizable, bool titleBar, const std::string& title,
                                const std::string& page, const std::string& secondURL, bool navigationBar);

    // Order and focus. An index is a window's place in the table.
    void BringToFront(int32_t index);
    bool FocusWindow(int32_t index);
    // Focuses the frontmost window at the point (15 pixels of margin around
    // resizable ones); none there takes the focus away. Returns the index or -1.
    int32_t FocusWindowAt(const VectorI& point);
    EditWindow* GetFocusedWindow();
    // The focused window when it takes the keys and the pointer away from the
    // game and the editor's world input: shown, and not a text layer, which
    // sits over the game and keeps the focus while the windows are put away.
    const EditWindow* GetInputWindow() const;
    void SetCurrentWindow(int32_t index);
    int32_t IndexOf(const EditWindow* window) const;

    // Lookups: the frontmost visible, attached window containing the point
    // (text layers never), resizable ones with the margin; null when none.
    EditWindow* FindWindowAt(const VectorI& point, int32_t margin);
    EditWindow* FindWindowByNativeWindow(SDL_Window* native);
    // The first window of a kind; null when the table has none.
    EditWindow* GetWindowOfKind(int32_t kind);
    EditWindow* GetLuaConsoleWindow() { return GetWindowOfKind(EditWindow::KindLuaConsole); }
    EditWindow* GetColorPickerWindow() { return GetWindowOfKind(EditWindow::KindColorPicker); }
    EditWindow* GetTextureLibraryWindow() { return GetWindowOfKind(EditWindow::KindTextureLibrary); }
    EditWindow* GetEditorBuilderWindow() { return GetWindowOfKind(EditWindow::KindEditorBuilder); }
    EditWindow* GetHelpWindow() { return GetWindowOfKind(EditWindow::KindHelp); }
    EditWindow* GetBlueprintLibraryWindow() { return GetWindowOfKind(EditWindow::KindBlueprintLibrary); }
    EditWindow* GetBlueprintEditorWindow() { return GetWindowOfKind(EditWindow::KindBlueprintEditor); }
    EditWindow* GetLuaErrorsWindow() { return GetWindowOfKind(EditWindow::KindLuaErrors); }
    EditWindow* GetPSLibraryWindow() { return GetWindowOfKind(EditWindow::KindPSLibrary); }
    EditWindow* GetSceneLibraryWindow() { return GetWindowOfKind(EditWindow::KindSceneLibrary); }
    EditWindow* GetAudioLibraryWindow() { return GetWindowOfKind(EditWindow::KindAudioLibrary); }
    EditWindow* GetAgreementWindow() { return GetWindowOfKind(EditWindow::KindAgreement); }
    EditWindow* GetGameTextLayerWindow() { return GetWindowOfKind(EditWindow::KindGameTextLayer); }
    EditWindow* GetMenuTextLayerWindow() { return GetWindowOfKind(EditWindow::KindMenuTextLayer); }
    // A visible window of any kind but the text layers.
    bool AnyEditorWindowVisible() const;

    // Visibility. Nothing is shown before the agreement is accepted.
    void ShowWindows();
    // Puts every window away at once but the help window.
    void HideWindows();
    // Returns the last window of the kind, null before the agreement is accepted.
    EditWindow* ToggleWindowsOfKind(int32_t kind, bool focus);
    // Shows the hidden windows of the kind and focuses the shown ones; returns the last.
    EditWindow* ShowWindowsOfKind(int32_t kind);
    void HideWindowsOfKind(int32_t kind);
    // The blueprint, particle-system and scene libraries exclude each other
    // inside the game window; detached ones stay.
    void ToggleBlueprintLibrary(bool focus);
    void ShowBlueprintLibrary();
    void TogglePSLibrary();
    void ToggleSceneLibrary();
    void ShowSceneLibrary();
    void ToggleEditPages(int32_t mode);
    void SelectEditPage(int32_t mode);
    void ToggleLuaErrorsWindow();
    void ToggleAgreementWindow(const VectorI& screenSize);
    void ShowAgreementWindow(const VectorI& screenSize);
    void ToggleHelpWindow(const VectorI& screenSize);
    void CloseWindow(int32_t index);
    // Shows the full-window video window and plays "Video\<name>" in it, all
    // other windows put away. A name that is not a plain file name is refused
    // with a message; false when the video does not play.
    bool PlayVideo(const std::u16string& name);

    // Asks every page to redraw its texture pictures, once per queue.
    void RefreshAllTexturePictures();
    // Marks every frame for rebuilding after the main window's size changed.
    void RelayoutFrames();
    // Advances the playback clocks (s) that no music drives.
    void AdvanceWindowClocks(float seconds);
    // A single kept-open page is no choice: it closes with the others.
    void ResetKeptOpenPages();

    // Placement.
    // Keeps the window inside the main window of size screen.
    void FitWindowToScreen(EditWindow& window, const VectorI& screen);
    // Eases every maximised window whose move has ended back over the whole
    // main window, so a resized main window stays filled.
    void KeepMaximizedWindowsFilled(const VectorI& screen);
    // Detaches an attached window into a native one and back; the edit-mode
    // pages all follow the one asked for.
    void ToggleDetachWindow(int32_t index, const VectorI& mainWindowPosition, const VectorI& screenSize);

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
    // The pointer (main-window pixels, y up), buttons, wheel and pad sticks
    // of the frame to the focused window's page.
    void RouteInputToFocusedWindow(const WindowInputFrame& input, const VectorI& pointer, bool suppressPresses,
                                   float frameTime);
    // The wheel step (-1, +1 or 0) of a pad stick's vertical value after
    // frameTime: held past the dead zone it repeats every 0.2 s.
    int32_t TakePadWheelStep(float stickValue, float frameTime);
    // The frame's key and text events to the focused window's page.
    void SendKeyEvent(const SDL_KeyboardEvent& event);
    void SendTextInput(const SDL_TextInputEvent& event);

private:
    void HideOtherLibraries(int32_t shownKind);
    // Flips the toggle state; true when the window of the kind is to be shown
    // (it then holds the focus), false when there is none or it was hidden.
    bool ToggleSingleWindow(int32_t kind, bool& shownState);
    void FinishShowingSingleWindow(EditWindow& window);

public:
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
