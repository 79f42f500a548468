// What the game needs of the input devices: forgetting every input on a
// scene reset and the end of each frame. The application's input manager
// provides it and registers itself in gGameInput while it lives.
#pragma once

#include "foundation/Vector.h"

namespace SLV {

class GameInput
{
public:
    virtual ~GameInput() = default;

    // Forgets every key, button and axis.
    virtual void ClearAll() = 0;
    // Once per frame before EndFrame, while Steam runs.
    virtual void UpdateSteamControllers() = 0;
    // Ends the frame; viewSize is the main window's size.
    virtual void EndFrame(const VectorF& viewSize) = 0;
};

// The live input manager; null while there is none.
extern GameInput* gGameInput;

}  // namespace SLV
