// The editor's windows, as far as the shell uses them so far: finding the
// window under the mouse, marking them for a new layout after a resize, and
// the flag that puts them away.
#pragma once

#include <cstdint>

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

    DefaultMan<EditWindow> mWindows;
    // While set, the windows are put away and the mouse belongs to the scene.
    uint8_t mWindowsHidden = 1;
    VectorI mWindowSize;
};

}  // namespace SLV
