// The editor's windows, as far as the shell uses them so far: finding the
// window under the mouse, marking them for a new layout after a resize, and
// the flag that puts them away.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/DefaultMan.h"
#include "foundation/Vector.h"
#include "ui/EditWindow.h"

namespace SLV {

class EditWindowMan
{
public:
    // Builds the window table for the main window's size.
    void CreateWindows(const VectorI& windowSize);
    // The topmost visible window containing the point (main-window pixels),
    // resizable windows with the margin around them; null when none.
    EditWindow* FindWindowAt(const VectorI& point, int32_t margin);
    void MarkAllForRelayout();

    // Focus: an index into the window table, or -1; a bad index clears it.
    void SetFocus(int32_t index);
    EditWindow* GetFocusedWindow();
    // Gives the focus to the topmost window under the pointer (15 pixels of
    // margin around resizable windows).
    void FocusWindowUnderPointer(const VectorI& pointer);
    // Hides one window; the focus goes with it.
    void HideWindow(int32_t index);
    // Puts every window away and sets the hidden flag.
    void HideEditWindows();
    // The page input of the frame for the focused window.
    void HandlePageInput(const VectorI& pointer, bool buttons, float frameTime);
    // The full-window video page.
    void ShowVideoWindow(const std::u16string& page);
    // Advances the windows' timers by the frame time (s).
    void UpdateTimers(float seconds);

    DefaultMan<EditWindow> mWindows;
    int32_t mFocusedWindow = -1;
    // While set, the windows are put away and the mouse belongs to the scene.
    uint8_t mWindowsHidden = 1;
    VectorI mWindowSize;
};

}  // namespace SLV
