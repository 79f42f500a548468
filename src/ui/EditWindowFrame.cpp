// The geometric side of an edit window: its sizes, meshes, moving and
// resizing, the frame's hit test and the native window of a detached one.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "foundation/SLVLogger.h"
#include "render/Texture.h"
#include "render/TextureMan.h"
#include "ui/EditWindow.h"

namespace SLV {

// The wrapper is the sole owner of the SDL window. Its copy operations are deleted, so the window
// is destroyed once; a null handle is skipped.
NativeWindow::~NativeWindow()
{
    if (mWindow)
        SDL_DestroyWindow(mWindow);
}

std::unique_ptr<NativeWindow> CreateNativeWindow(const std::string& title, const VectorI& position,
                                                 const VectorI& size)
{
    // Making a window must not take the GL context from the main window.
    SDL_Window* current = SDL_GL_GetCurrentWindow();
    // Window and context are both read before the new window exists, so that the pair can be made
    // current again afterwards.
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    // An OpenGL window, so the renderer's one context can draw into it.
    SDL_Window* window = SDL_CreateWindow(title.c_str(), position.mX, position.mY, std::max(size.mX, 1),
                                          std::max(size.mY, 1),
                                          SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_OPENGL);
    SLVLogger::InfoF("SDL_CreateWindow %d", window ? int(SDL_GetWindowID(window)) : 0);
    // Restores the pair only if there was one and the current window really changed.
    if (current && context && SDL_GL_GetCurrentWindow() != current)
        SDL_GL_MakeCurrent(current, context);
    // Tested after the context is restored, so a failed creation also leaves the main window
    // current.
    if (!window)
        return nullptr;
    return std::make_unique<NativeWindow>(window);
}

// The corners are given as top left, then bottom right, so with y up the first y is the larger
// one: left 100, top 500 and size 300 x 200 give (100, 500) and (400, 300). GetPageRect passes
// bottom left first.
RectF EditWindow::GetRect() const
{
    return RectF(VectorF(float(mLeft), float(mTop)), VectorF(float(mLeft + mWidth), float(mTop - mHeight)));
}

RectI EditWindow::GetRectI() const
{
    return RectI(mLeft, mTop, mLeft + mWidth, mTop - mHeight);
}

// The title bar counts as part of the window, and margin widens all four sides, borders included.
// With top 500, a title bar and margin 5, y matches up to 533. A detached window matches no point,
// since it is not drawn in the game window.
bool EditWindow::ContainsPoint(const VectorI& point, int32_t margin) const
{
    if (mDetached)
        return false;
    const int32_t top = mTop + (mHasTitleBar ? TitleBarHeight : 0);
    return point.mX >= mLeft - margin && point.mX <= mLeft + mWidth + margin && point.mY <= top + margin &&
           point.mY >= mTop - mHeight - margin;
}

// The clamp keeps the height from going negative when the window is lower than its navigation bar.
VectorI EditWindow::GetContentSize() const
{
    return VectorI(mWidth, std::max(0, mHeight - (mHasNavigationBar ? NavigationBarHeight : 0)));
}

VectorI EditWindow::GetPageSize() const
{
    const VectorI content = GetContentSize();
    // Returning early on an empty content area also keeps the divisions below from dividing by
    // zero.
    if (mKind != KindPage1080 || content.mX <= 0 || content.mY <= 0)
        return content;
    // The full-window page is never rendered larger than 1920 x 1080.
    const float s = std::min(1080.0f / float(content.mY), 1920.0f / float(content.mX));
    // The smaller factor wins, which keeps the proportions, and the page is never scaled up. 2560
    // x 1440 gives 0.75 and a page of 1920 x 1080; 3840 x 1080 gives min(1, 0.5) and 1920 x 540.
    if (s >= 1.0f)
        return content;
    return VectorI(int32_t(float(content.mX) * s), int32_t(float(content.mY) * s));
}

// Bottom left first, then top right, so PagePoint gets a positive height from mP2 - mP1. With top
// 500 and a navigation bar the page's upper edge is at 437.
RectF EditWindow::GetPageRect() const
{
    const VectorI content = GetContentSize();
    const float top = float(mTop) - (mHasNavigationBar ? float(NavigationBarHeight) : 0.0f);
    return RectF(VectorF(float(mLeft), top - float(content.mY)), VectorF(float(mLeft + content.mX), top));
}

// Scales from the drawn size to the rendered size and flips y. If a 1920-wide page is drawn 2560
// wide from x 0, pointer x 1281 maps to 960.75 and so to pixel 960. The result is not clamped, so
// points outside the page give values outside its size.
VectorI EditWindow::PagePoint(const VectorI& pointer) const
{
    const RectF rect = GetPageRect();
    const VectorI page = GetPageSize();
    const float width = rect.mP2.mX - rect.mP1.mX;
    const float height = rect.mP2.mY - rect.mP1.mY;
    if (width <= 0.0f || height <= 0.0f)
        return VectorI();
    const float x = (float(pointer.mX) - rect.mP1.mX) * float(page.mX) / width;
    const float y = (rect.mP2.mY - float(pointer.mY)) * float(page.mY) / height;
    // Rounding down rather than toward zero keeps a point just left of or above the page at -1
    // instead of moving it onto pixel 0.
    return VectorI(int32_t(std::floor(x)), int32_t(std::floor(y)));
}

// Rebuilds what depends on the window's place and size: page quad, frame, title and navigation
// bar. Sizes must be final before the call, because everything here is derived from them.
void EditWindow::Layout(bool recreateTexture)
{
    if (!mNoPage)
    {
        const VectorI content = GetContentSize();
        const VectorI page = GetPageSize();
        // Page pixels per window pixel, 1 unless the full-window page is scaled down; an empty
        // content area falls back to 1.
        mPageScale = VectorF(content.mX > 0 ? float(page.mX) / float(content.mX) : 1.0f,
                             content.mY > 0 ? float(page.mY) / float(content.mY) : 1.0f);
        if (recreateTexture && mTexture)
        {
            // Recreated only when the texture holds pixels of a different size and the new page is
            // not empty, so a plain move keeps the texture.
            if (mTexture->mRGBAPixels.count > 0 && mTexture->mSourceSize != page && page.mX > 0 && page.mY > 0)
                mTexture->Create(page, false, 0);
            SetPlaceholderPicture(nullptr);
        }
        // The texture holds the page's top row last, so the usual corners show it upright.
        mQuadMesh.SetQuad(mTexture, GetPageRect(), ColorRGBA(255, 255, 255, 255), false, false);
        mQuadMesh.SetTexture(mTexture);
    }
    // The skins are acquired once, on the first layout that finds a texture manager; until then
    // each call tries again.
    if (gTextureMan && !mFrameSkin)
    {
        mFrameSkin = gTextureMan->AcquireTexture(u"Editor\\EditWindowFrameStuff.png", nullptr);
        mFrameSelSkin = gTextureMan->AcquireTexture(u"Editor\\EditWindowFrameSel.png", nullptr);
    }
    const bool pageFrame = !mNoPage && mKind != KindAgreement;
    const ColorRGBA color = mKind == KindMasterEditPanel ? ColorRGBA(17, 17, 17, 255) : ColorRGBA(255, 255, 255, 255);
    mFrameMesh.SetWindowFrame(mFrameSkin, VectorI(mWidth, mHeight), mHasTitleBar, mResizable, pageFrame, color);
    // The frame is built from the size alone and then shifted into place. Move can later shift the
    // same mesh further without rebuilding it.
    mFrameMesh.Translate(VectorF(float(mLeft), float(mTop)));
    BuildTitleMesh();
    if (mHasNavigationBar && mButtons.count > 0)
        PlaceNavigationBar();
}

// Called by Layout and by SetTitle. The text is placed in game-window pixels, 9 above the top edge
// and so inside the title bar, which is why Move has to shift this mesh too.
void EditWindow::BuildTitleMesh()
{
    // The font first: text goes only into a mesh that has it.
    mTitleMesh.Reset();
    mTitleMesh.UseDefaultFont();
    mTitleMesh.AddOutlinedTextAt(mTitle, VectorF(float(mLeft + 4), float(mTop + 9)), 14.0f,
                                 ColorRGBA(255, 255, 255, 255), ColorRGBA(0, 0, 0, 255));
}

// Lays 41 lines each way at whole units from -20 to 20, the two through zero at twice the alpha of
// the others. The grid does not use the window's place or size, so Move and Layout leave it alone.
void EditWindow::BuildGridMesh()
{
    mGridMesh.ResetLines();
    for (int32_t i = -20; i <= 20; ++i)
    {
        const ColorRGBA color = i == 0 ? ColorRGBA(255, 255, 255, 20) : ColorRGBA(255, 255, 255, 10);
        mGridMesh.AddLine(VectorF(float(i), -20.0f), VectorF(float(i), 20.0f), color);
        mGridMesh.AddLine(VectorF(-20.0f, float(i)), VectorF(20.0f, float(i)), color);
    }
}

// Shifts the finished meshes instead of calling Layout, so nothing is rebuilt. The navigation
// buttons need no shift because they lie in the bar's own space.
void EditWindow::Move(const VectorI& delta)
{
    mLeft += delta.mX;
    mTop += delta.mY;
    const VectorF d = delta.GetVectorF();
    if (!mNoPage)
        mQuadMesh.Translate(d);
    mFrameMesh.Translate(d);
    mTitleMesh.Translate(d);
}

// Takes changes, not absolute values, and stores restore as the new maximised state. Layout runs
// in every case, even if only the position changed.
void EditWindow::MoveAndResize(int32_t dw, int32_t dh, int32_t dx, int32_t dy, bool restore)
{
    mLeft += dx;
    mTop += dy;
    mRestore = restore;
    if (dw != 0 || dh != 0)
    {
        const VectorI least = mKind == KindMasterEditPanel ? VectorI(256, 32) : mMinSize;
        // A 300-wide window with the default minimum of 256 and dw -100 ends at 256, not 200. The
        // upper limit is 4096 each way.
        const int32_t width = std::min(std::max(mWidth + dw, least.mX), 4096);
        const int32_t height = std::min(std::max(mHeight + dh, least.mY), 4096);
        // Compared after clamping, so dragging on at a limit does not resize the view again and
        // again.
        if (width != mWidth || height != mHeight)
        {
            mWidth = width;
            mHeight = height;
            mResizePending = true;
            if (mView)
            {
                // The view gets the page size, which for the full-window page can be smaller than
                // the window; mWidth and mHeight must already hold the new values.
                const VectorI page = GetPageSize();
                mView->Resize(page.mX, page.mY);
            }
        }
    }
    Layout(true);
}

// Turns the other window's placement into differences for MoveAndResize, so this window's own size
// limits still apply.
void EditWindow::MatchWindow(const EditWindow& other, const VectorI& offset)
{
    MoveAndResize(other.mWidth - mWidth, other.mHeight - mHeight, other.mLeft + offset.mX - mLeft,
                  other.mTop + offset.mY - mTop, other.mRestore);
}

// Only sets up the move; UpdateAnimations carries it out. The flag is cleared at once and passed
// along on each step, so the window counts as no longer maximised from the start. Without a stored
// restore state the call does nothing.
void EditWindow::StartRestoreMove()
{
    if (!mResizable || !mRestore)
        return;
    mMoveElapsed = 0;
    mMoveStart = GetPlacement();
    mMoveTarget = mRestoreRect;
    mRestore = false;
}

void EditWindow::UpdateAnimations(int32_t ms)
{
    if (mMoveElapsed < mMoveDuration)
    {
        mMoveElapsed += ms;
        const float t =
            mMoveDuration == 0 ? 0.0f : mMoveElapsed >= mMoveDuration ? 1.0f : float(mMoveElapsed) / float(mMoveDuration);
        // Fast at first, slowing toward the end: halfway, at t 0.5, e is 0.75, so a width going
        // from 400 to 800 is already 700.
        const float e = 1.0f - (1.0f - t) * (1.0f - t);
        auto step = [e](int32_t from, int32_t to) { return int32_t(std::lround(float(from) + float(to - from) * e)); };
        const EditWindowRect now = GetPlacement();
        // Each step is computed from the fixed start and target, then turned into a difference
        // from the present placement, so rounding errors do not add up. At t 1 the step is exactly
        // the target.
        MoveAndResize(step(mMoveStart.mWidth, mMoveTarget.mWidth) - now.mWidth,
                      step(mMoveStart.mHeight, mMoveTarget.mHeight) - now.mHeight,
                      step(mMoveStart.mX, mMoveTarget.mX) - now.mX, step(mMoveStart.mY, mMoveTarget.mY) - now.mY,
                      mRestore);
    }
    if (mHideElapsed < mHideDuration)
        mHideElapsed += ms;
    if (mShowElapsed < mShowDuration)
        mShowElapsed += ms;
}

// Clears all the frame flags, then sets those that hold for this pointer. Title bar and resize
// flags are not exclusive: the row at T + 27 can set both a title bar flag and the top edge.
void EditWindow::HitTestFrame(const VectorI& pointer)
{
    const int32_t px = pointer.mX, py = pointer.mY;
    const int32_t L = mLeft, R = mLeft + mWidth, T = mTop, H = mHeight;
    mTitleBarUnderMouse = mTitleDragUnderMouse = mCloseBoxUnderMouse = false;
    mSecondButtonUnderMouse = mThirdButtonUnderMouse = false;
    if (mHasTitleBar)
    {
        mTitleBarUnderMouse = T < py && py < T + TitleBarHeight && L <= px && px < R;
        // The three buttons are counted from the right edge, each excluding the ones before it.
        // With R = 500 the close box takes x 478 to 499, the second button 455 to 477 and the
        // third 432 to 454; the rest of the bar drags.
        mCloseBoxUnderMouse = mTitleBarUnderMouse && px > R - 23;
        mSecondButtonUnderMouse = mTitleBarUnderMouse && !mCloseBoxUnderMouse && px > R - 46;
        mThirdButtonUnderMouse = mTitleBarUnderMouse && !mCloseBoxUnderMouse && !mSecondButtonUnderMouse && px > R - 69;
        mTitleDragUnderMouse =
            mTitleBarUnderMouse && !mCloseBoxUnderMouse && !mSecondButtonUnderMouse && !mThirdButtonUnderMouse;
    }
    std::fill(std::begin(mCornerUnderMouse), std::end(mCornerUnderMouse), false);
    std::fill(std::begin(mEdgeUnderMouse), std::end(mEdgeUnderMouse), false);
    if (!mResizable)
        return;
    // F is the top row of the title bar and B the first row below the page. Resizing reacts up to
    // 20 pixels outside the frame.
    const int32_t F = T + 27, B = T - H - 1;
    if (px < L - 20 || px > R + 20 || py < B - 20 || py > F + 20)
        return;
    bool* corner = mCornerUnderMouse;
    // Each corner is L-shaped, with arms reaching 20 pixels along the bottom and up the side. With
    // R = 500 and B = 99, (505, 115) and (485, 95) are both in the corner, while (505, 130) is on
    // the right edge. Corners are tested before edges and the first match ends the test, so at
    // most one resize flag is set.
    corner[BottomRight] = (px >= R && py <= B + 20) || (px >= R - 20 && py <= B);
    if (corner[BottomRight])
        return;
    corner[BottomLeft] = (px < L && py <= B + 20) || (px < L + 20 && py <= B);
    if (corner[BottomLeft])
        return;
    // At the top the side arm starts above T + 7, so it runs beside the title bar.
    corner[TopLeft] = (px < L && py > T + 7) || (px < L + 20 && py >= F);
    if (!corner[TopLeft])
        corner[TopRight] = (px >= R && py > T + 7) || (px >= R - 20 && py >= F);
    if (corner[TopLeft] || corner[TopRight])
        return;
    if (py >= F)
        mEdgeUnderMouse[Top] = true;
    else if (py > B)
    {
        // A pointer strictly between the sides sets no edge here, which leaves the page area free
        // of resize flags.
        if (px >= R)
            mEdgeUnderMouse[Right] = true;
        else if (px <= L)
            mEdgeUnderMouse[Left] = true;
    }
    else
        mEdgeUnderMouse[Bottom] = true;
}

void EditWindow::Detach(const VectorI& gameWindowPosition, const VectorI& gameWindowSize)
{
    // The master panel and the agreement stay in the game window.
    if (mNoPage || mKind == KindMasterEditPanel || mKind == KindAgreement)
        return;
    mDetached = true;
    // Only the first detaching derives a placement; later ones reuse the stored one. SDL counts y
    // downward, so the top is flipped: with a game window 1080 high at desktop y 30, a top of 900
    // gives 1080 - 900 + 30 = 210.
    if (mNativeRect.mWidth == 0 && mNativeRect.mHeight == 0 && gameWindowSize != VectorI())
        mNativeRect = {mLeft + gameWindowPosition.mX, gameWindowSize.mY - mTop + gameWindowPosition.mY, mWidth + 30,
                       mHeight + 40};
    // Attach keeps the native window, so detaching again finds it here and only has to show it.
    if (!mNativeWindow)
    {
        mNativeWindow = CreateNativeWindow(mTitle, VectorI(mNativeRect.mX, mNativeRect.mY),
                                           VectorI(mNativeRect.mWidth, mNativeRect.mHeight));
        SetNativeRect(VectorI(mNativeRect.mX, mNativeRect.mY), VectorI(mNativeRect.mWidth, mNativeRect.mHeight));
    }
    if (mVisible && mNativeWindow)
        SDL_ShowWindow(mNativeWindow->mWindow);
}

// Hides the native window without destroying it and leaves mNativeRect as it is, ready for the
// next Detach.
void EditWindow::Attach()
{
    mDetached = false;
    if (mNativeWindow)
        SDL_HideWindow(mNativeWindow->mWindow);
}

// The rectangle is remembered even without a native window, and Detach then creates the window
// from it. A size that is not positive both ways is stored but not passed to SDL; the position
// still is.
void EditWindow::SetNativeRect(const VectorI& position, const VectorI& size)
{
    mNativeRect = {position.mX, position.mY, size.mX, size.mY};
    if (!mNativeWindow)
        return;
    SDL_SetWindowPosition(mNativeWindow->mWindow, position.mX, position.mY);
    if (size.mX > 0 && size.mY > 0)
        SDL_SetWindowSize(mNativeWindow->mWindow, size.mX, size.mY);
}

void EditWindow::SetTitle(const std::string& title)
{
    mTitle = title;
    // The text is baked into the mesh, so a new title shows only after a rebuild.
    BuildTitleMesh();
    if (mDetached && mNativeWindow)
        SDL_SetWindowTitle(mNativeWindow->mWindow, mTitle.c_str());
}

}  // namespace SLV
