// The editor's window layout as far as the main window goes: its stored
// placement, the placements the editor asks for, and the applied window size.
#pragma once

#include <cstdint>

#include "foundation/Vector.h"

namespace SLV {

class SLVGame;

class WindowLayout
{
public:
    explicit WindowLayout(SLVGame& game) : mGame(game) {}
    WindowLayout(const WindowLayout&) = delete;
    WindowLayout& operator=(const WindowLayout&) = delete;

    // The placement stored in this machine's layout file; false, with the
    // outputs unchanged, when there is none or it is too old.
    bool ReadMainWindowPlacement(VectorI& position, VectorI& size, bool& fullScreen, int32_t& borderless);
    void LoadWindowsLayout(int32_t index, bool keepMainWindow);
    // Moves and sizes the main window as last requested, once.
    void ApplyPendingWindowPlacement();
    // Takes the pending size as the window size and hands it to the scenes.
    void ApplyWindowSize();

    bool mPlacementRequested = false;  // a main-window placement asked for by the editor
    VectorI mRequestedPosition;
    VectorI mRequestedSize;

private:
    SLVGame& mGame;
};

}  // namespace SLV
