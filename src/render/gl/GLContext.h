// The GL context of the main window: made on the window, loaded with its
// entry points, sized, and released with every GPU record. The context is
// current on one thread at a time (see GLFrames).
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/Vector.h"

struct SDL_Window;

namespace SLV {

struct GLFunctions;
class Renderer;

class GLContext
{
public:
    explicit GLContext(Renderer& renderer);
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    // Makes the context on the window, loads the shaders and starts threaded mode.
    bool Create(SDL_Window* window, const VectorI& size);
    bool CreateContext(SDL_Window* window);
    // The GL attributes of the drawing surface; set before a window for the renderer is made.
    static void SetContextAttributes();
    // Asks SDL for vertical sync (adaptive where offered, else plain) or none,
    // after mVerticalSync; the context must be current. False when refused.
    bool ApplyVerticalSync();
    void Init();
    // Releases every GPU record, deletes the context; leaves instant mode with no context.
    void Destroy();
    bool ReleaseGL();
    // Leaves the renderer in instant mode; the main loop re-applies the preferred mode.
    bool Resize(const VectorI& size);
    bool ApplySize(const VectorI& size);

    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;
    uint8_t mContextOk = 0;
    uint8_t mCreatedOk = 0;
    uint8_t mResized = 0;
    // On unless the environment holds "SLV_NO_VSYNC" when the renderer is made.
    uint8_t mVerticalSync = 1;

private:
    void StoreSize(const VectorI& size);

    Renderer& mRenderer;
    // Held by pointer so that GL headers stay inside render/gl.
    std::unique_ptr<GLFunctions> mFunctions;
};

}  // namespace SLV
