// The framed editor window, as far as the renderer and the cursor choice read it.
#pragma once

#include <cstdint>

#include "foundation/Vector.h"
#include "render/Mesh.h"

struct SDL_Window;

namespace SLV {

class UIView;

class EditWindow
{
public:
    // Which part of the frame is under the mouse, for the cursor choice.
    enum Corner { TopLeft, TopRight, BottomRight, BottomLeft };
    enum Edge { Left, Top, Right, Bottom };

    // Left and top, where world drawing places the window's frame.
    VectorI GetPosition() const { return {mLeft, mTop}; }

    // The text-layer windows of the game scene and of the menu scene.
    static constexpr int32_t KindGameTextLayer = 16;
    static constexpr int32_t KindMenuTextLayer = 17;

    UIView* mView = nullptr;  // null while the window has no live view
    int32_t mKind = 0;
    // A detached window lives in its own native window, which shows its quad.
    bool mDetached = false;
    SDL_Window* mNativeWindow = nullptr;
    Mesh mQuadMesh;
    int32_t mRenderTextureId = 0;
    // Placement in main-window pixels.
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mLeft = 0;
    int32_t mTop = 0;
    bool mVisible = false;
    bool mResizable = false;
    bool mRelayout = false;

    bool mCornerUnderMouse[4] = {};
    bool mEdgeUnderMouse[4] = {};
    bool mCloseBoxUnderMouse = false;
    bool mTitleBarUnderMouse = false;
    bool mHandsMouseToScene = false;
    // The cursor the window's page asks for: 2 crosshair, 3 hand, 4 text, else the arrow.
    int32_t mPageCursor = 0;
};

}  // namespace SLV
