// What the game needs of the input devices beyond the players' queries:
// forgetting every input on a scene reset and the end of each frame. The
// application's input manager provides it and registers itself in
// gGameInput while it lives.
#pragma once

#include <cstdint>

#include <SDL2/SDL_events.h>

#include "foundation/BasicArray.h"
#include "foundation/Vector.h"
#include "gameplay/PlayerInput.h"

namespace SLV {

class GameInput : public PlayerInput
{
public:
    virtual ~GameInput() = default;

    // Forgets every key, button and axis.
    virtual void ClearAll() = 0;
    // Once per frame before EndFrame, while Steam runs.
    virtual void UpdateSteamControllers() = 0;
    // Ends the frame; viewSize is the main window's size.
    virtual void EndFrame(const VectorF& viewSize) = 0;

    // The queries the game update polls once per update (SDL key codes; a
    // negative device index asks every device).
    virtual bool IsChordReleased(int keyboard, int32_t a, int32_t b, int32_t c) const = 0;
    // Went down or auto-repeated this frame.
    virtual bool IsKeyPressedOrRepeated(int keyboard, int32_t key) const = 0;
    // In window pixels from the top left; zero for a bad index.
    virtual VectorI GetMousePosition(int mouse) const = 0;
    // Held and moved beyond the click distance; the drag began this frame.
    virtual bool IsMouseDragging(int mouse, int button) const = 0;
    virtual bool IsMouseDragStarted(int mouse, int button) const = 0;
    virtual VectorI GetMousePressPosition(int mouse, int button) const = 0;
    virtual VectorI GetMouseDragPosition(int mouse, int button) const = 0;
    // Where the button went down and up last (a frame can hold a click and
    // the move away from it).
    virtual VectorI GetMouseReleasePosition(int mouse, int button) const = 0;
    // The movement since the last frame in pixels.
    virtual VectorF GetMouseDelta(int mouse) const = 0;
    // This frame's key-down and key-up events and text input, for the pages.
    virtual const BasicArray<SDL_Event>& GetKeyEvents() const = 0;
    virtual const BasicArray<SDL_TextInputEvent>& GetTextEvents() const = 0;
    // For each text event, how many of this frame's key events came before it.
    virtual const BasicArray<int32_t>& GetTextEventKeyCounts() const = 0;
};

// The live input manager; null while there is none.
extern GameInput* gGameInput;

}  // namespace SLV
