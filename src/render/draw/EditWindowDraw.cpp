/*
 * Draws the editor's windows over the scene in their stacking order, with fades, frames,
 * navigation bars and video, and draws the blueprint being edited inside its window. Each window
 * goes through one routine that works out its fade and zoom, then draws either a page texture or
 * content made here, then the frame. The renderer's view rectangle and scissor are shared state
 * that the helpers change, so callers set the view again after them and turn the scissor off
 * before leaving. Page painting is only recorded: callbacks run later with the window's pointer,
 * so a window must outlive the commands that name it.
 */
#include "render/draw/EditWindowDraw.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "assembly/Assembly.h"
#include "assembly/Blueprint.h"
#include "editor/SceneDebugPanels.h"
#include "foundation/Color.h"
#include "foundation/Pi.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "game/EditedScene.h"
#include "gameplay/SceneServices.h"
#include "particles/PS.h"
#include "persistence/BlueprintEditLoads.h"
#include "persistence/BlueprintUndo.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "render/FrameRequest.h"
#include "render/Mesh.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/draw/HUDDraw.h"
#include "render/draw/PSDraw.h"
#include "render/gl/ContentSerial.h"
#include "render/gl/GLRenderCom.h"
#include "render/gl/GLTexture.h"
#include "ui/EditWindow.h"
#include "ui/EditWindowMan.h"
#include "ui/UIView.h"
#include "world/Light.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorState.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"

namespace SLV {

namespace {

// Stands for a frame in which no window pixels were uploaded under the page; PaintWindowView then
// paints normally instead of over a laid serial.
constexpr uint64_t NotLaid = ~uint64_t(0);

// Run by the GL executor where the frame's commands reach the window.
void PaintWindowView(void* window, uint64_t laid)
{
    // The view is looked up when the command runs, not when it was recorded, so a window that has
    // lost its view by then is simply skipped.
    UIView* view = static_cast<EditWindow*>(window)->mView.get();
    if (!view)
        return;
    if (laid == NotLaid)
        view->Paint();
    else
        view->PaintOver(laid);
}

// Asked where the commands run, after the frame's paint of the page.
int32_t PaintedRectsOfWindow(void* window, const RectI** rects, int32_t* width, int32_t* height)
{
    // -1 means that there is no view to ask, as distinct from a count of 0. The three outputs are
    // written only when there is one.
    const UIView* view = static_cast<EditWindow*>(window)->mView.get();
    if (!view)
        return -1;
    VectorI size;
    const RectI* painted = nullptr;
    const int32_t count = view->GetPaintedRects(painted, size);
    *rects = painted;
    *width = size.mX;
    *height = size.mY;
    return count;
}

bool IsTextLayerKind(int32_t kind)
{
    return kind == EditWindow::KindGameTextLayer || kind == EditWindow::KindMenuTextLayer;
}

// These kinds skip the show and hide fades and have no frame drawn around them.
bool IsUnanimated(int32_t kind)
{
    return kind == EditWindow::KindPage1080 || kind == EditWindow::KindGameTextLayer ||
           kind == EditWindow::KindMenuTextLayer;
}

// A duration of 0 gives 0, not 1: such a fade counts as not yet begun, and FadeRuns keeps to the
// same reading.
float Progress(int32_t elapsed, int32_t duration)
{
    return duration == 0 ? 0.0f : std::min(float(elapsed) / float(duration), 1.0f);
}

// A fade still runs while its duration is 0 or its time is below it.
bool FadeRuns(int32_t elapsed, int32_t duration)
{
    return duration == 0 || elapsed < duration;
}

void DrawPlain(Renderer& renderer, Mesh& mesh)
{
    renderer.UpdateTexture(mesh.mTexture);
    renderer.DrawMesh(&mesh);
}

void DrawColored(Renderer& renderer, Mesh& mesh, const ColorRGBA& color)
{
    renderer.UpdateTexture(mesh.mTexture);
    renderer.DrawMesh(&mesh, false, color, true, false, -1);
}

// A quad of the mesh's own picture, or of plain white, over the rectangle.
void SetBackgroundQuad(Mesh& mesh, const RectF& rect, const ColorRGBA& color)
{
    if (!mesh.mTexture)
        mesh.SetTextureByName("Editor\\white.png");
    mesh.SetQuad(mesh.mTexture, rect, color, false, false);
}

// Corners may come in either order; the scissor needs a lower corner and sizes that aren't
// negative.
RectF OrderedRect(const RectF& r)
{
    return RectF(std::min(r.mP1.mX, r.mP2.mX), std::min(r.mP1.mY, r.mP2.mY), std::max(r.mP1.mX, r.mP2.mX),
                 std::max(r.mP1.mY, r.mP2.mY));
}

// Into [-pi, pi).
float WrapSigned(float a)
{
    // fmod keeps the sign of its input, hence the correction for negative results. For example,
    // 1.5 pi becomes 0.5 pi and then -0.5 pi, while -1.5 pi becomes -0.5 pi, is raised to 1.5 pi
    // and ends as 0.5 pi.
    a = std::fmod(a + Pi, 2.0f * Pi);
    if (a < 0.0f)
        a += 2.0f * Pi;
    return a - Pi;
}

// The first joint with the selected ID decides. When no joint matches, the answer is false for
// every object, so dimming then applies to them all.
bool IsOfSelectedJoint(const Assembly& assembly, const MO* mo)
{
    const int32_t id = assembly.mBlueprint.GetSelectedJointRuntimeIndex();
    for (int32_t i = 0; i < assembly.mJoints.count; ++i)
    {
        const Joint* joint = assembly.mJoints.data[i];
        if (joint && joint->mID == id)
            return joint->mMOA == mo || joint->mMOB == mo;
    }
    return false;
}

bool BelongsTo(const Assembly& assembly, const MO* mo)
{
    for (int32_t i = 0; i < assembly.mMOs.count; ++i)
        if (assembly.mMOs.data[i] == mo)
            return true;
    return false;
}

// Blueprint entries are matched by their mMOIndex against the object's ID, not by position in the
// list. An object without an entry counts as visible.
bool InvisibleInEditor(const Assembly& assembly, const MO* mo)
{
    for (int32_t i = 0; i < assembly.mBlueprint.mMOs.count; ++i)
    {
        const BlueprintMO* entry = assembly.mBlueprint.mMOs.data[i];
        if (entry && entry->mMOIndex == mo->mID)
            return entry->mInvisibleInEditor;
    }
    return false;
}

}  // namespace

// Turns the two timers into opacity and zoom. An unfinished show takes precedence over a hide, and
// with both finished the struct's own defaults stand.
EditWindowFade GetEditWindowFade(const EditWindow& window)
{
    float s = Progress(window.mShowElapsed, window.mShowDuration);
    float h = Progress(window.mHideElapsed, window.mHideDuration);
    // With both fades forced to their end, an unanimated window is drawn exactly when it is
    // visible.
    if (IsUnanimated(window.mKind))
        s = h = 1.0f;
    EditWindowFade fade;
    fade.mDrawn = window.mVisible || s != 1.0f || h != 1.0f;
    if (s < 1.0f)
    {
        fade.mAlpha = uint8_t(std::lround(s * 255.0f));
        // The zoom eases from 1.2 down to 1 as the window appears. Halfway, s = 0.5 gives alpha
        // 128 and a zoom of about 1.02, so most of the movement is over early.
        fade.mZoom = 1.2f - 0.2f * std::sin(std::sin(s * Pi / 2.0f) * Pi / 2.0f);
    }
    else if (h < 1.0f)
    {
        // Hiding runs the other way and starts slowly: h = 0.5 gives alpha 127 and a zoom of about
        // 1.06, reaching 1.2 at the end.
        fade.mAlpha = uint8_t(255 - std::lround(h * 255.0f));
        fade.mZoom = 1.0f + 0.2f * (1.0f - std::cos(h * Pi / 2.0f));
    }
    return fade;
}

uint8_t GetPageAlpha(const EditWindow& window, uint8_t alpha)
{
    return window.mKind == EditWindow::KindMasterEditPanel ? 255 : alpha;
}

uint8_t GetFrameAlpha(uint8_t pageAlpha)
{
    // The frame turns opaque before the page is at full strength: 170 stays 170, but 171 already
    // gives 255.
    return pageAlpha > 170 ? 255 : pageAlpha;
}

// Lowers neighbouring labels by different amounts when markers are close together. Below a step of
// 40 they cycle through 0, -10 and -20; below 80 every second one drops by 10; from 80 on they
// share one line.
float GetPoseLabelStagger(int32_t i, float step)
{
    if (step < 40.0f)
        return -10.0f * float(i % 3);
    if (step < 80.0f)
        return i % 2 == 1 ? -10.0f : 0.0f;
    return 0.0f;
}

// Falls back to the renderer's own width and height while no usable viewport size has been given.
// The lower corner is always zero, so mP2 doubles as the size.
RectF EditWindowDraw::ScreenRect() const
{
    VectorF size = mRenderer.mGivenSizeF;
    if (size.mX <= 0.0f || size.mY <= 0.0f)
        size = VectorF(float(mRenderer.mWidth), float(mRenderer.mHeight));
    return RectF(VectorF(), size);
}

// Makes the window's bottom left corner the origin of what is drawn next. With left 100, top 700
// and height 400, the view starts at (-100, -300), so the point (0, 0) appears at (100, 300) on
// the screen.
void EditWindowDraw::SetWindowView(const EditWindow& window)
{
    const VectorF size = ScreenRect().mP2;
    const VectorF origin(float(-window.mLeft), float(window.mHeight - window.mTop));
    mRenderer.SetViewRect(RectF(origin, origin + size));
}

void EditWindowDraw::ScissorTo(const RectF& rect)
{
    const RectF r = OrderedRect(rect);
    mRenderer.mCurrentCom->SetScissor(int32_t(r.mP1.mX), int32_t(r.mP1.mY), int32_t(r.mP2.mX - r.mP1.mX),
                                      int32_t(r.mP2.mY - r.mP1.mY));
}

void EditWindowDraw::PaintPage(EditWindow& window)
{
    // A page frame taken before the window's own pixels went up, even by an
    // earlier frame still running on the render thread, would stay covered:
    // a still page sends no other.
    Texture* texture = window.mTexture;
    // Dynamic textures announce waiting pixels by mGPUStale, others by mPixelsChanged. The answer
    // is needed before UpdateTexture and again after it, so it is kept.
    const bool laying = texture && (texture->mDynamic ? texture->mGPUStale != 0 : texture->mPixelsChanged != 0);
    if (laying)
        mRenderer.UpdateTexture(texture);
    mRenderer.mCurrentCom->PaintUIView(PaintWindowView, &window, laying ? window.mLaidSerial : NotLaid);
    // The view lays its pixels as the commands run, past any upload: a
    // picture kept from a draw of its texture must not be taken again.
    if (texture && texture->mGLTexture)
        texture->mGLTexture->mContentSerial = NextContentSerial();
}

void EditWindowDraw::DrawEditWindows(const FrameScene* scene, EditWindowMan* windows, bool onlyPlainWindows)
{
    if (!windows || windows->mWindowsHidden)
        return;
    DefaultMan<EditWindow>& list = windows->mWindows;
    // Every visible window prepares its paint before any window is drawn, including those that the
    // loop below skips.
    for (int32_t i = 0; i < list.count; ++i)
        if (list.data[i] && list.data[i]->mVisible)
            list.data[i]->PreparePaint();
    bool viewSet = false;
    for (int32_t z = 0; z < windows->mZOrder.count; ++z)
    {
        // Later entries in the order are drawn over earlier ones. An entry can point outside the
        // list or at an empty slot, so it is checked before use.
        const int32_t index = windows->mZOrder.data[z];
        if (index < 0 || index >= list.count || !list.data[index])
            continue;
        EditWindow& window = *list.data[index];
        // Text layers have their own call, DrawTextLayerWindow, and would otherwise be drawn
        // twice.
        if (IsTextLayerKind(window.mKind))
            continue;
        if ((onlyPlainWindows && window.mKind != EditWindow::KindPage1080) || window.mDetached)
            continue;
        // A hidden window still passes while either fade is unfinished, which lets it fade out
        // after it has stopped being visible.
        if (!window.mVisible && !FadeRuns(window.mHideElapsed, window.mHideDuration) &&
            !FadeRuns(window.mShowElapsed, window.mShowDuration))
            continue;
        // The screen view is set just once and only if some window gets this far; with none to
        // draw, the caller's view stays as it was.
        if (!viewSet)
        {
            mRenderer.SetViewRect(ScreenRect());
            viewSet = true;
        }
        DrawEditWindow(window, scene, index == windows->mFocusedWindow);
    }
}

// Picks the menu's or the game's text layer by the scene's kind; no scene means the game's. The
// window is shown if it was hidden and fitted to the screen at each draw, so it follows a change
// of size.
void EditWindowDraw::DrawTextLayerWindow(const FrameScene* scene, EditWindowMan* windows)
{
    if (!windows)
        return;
    const bool menu = scene && scene->mStep.mIsMenuScene;
    EditWindow* window = menu ? windows->GetMenuTextLayerWindow() : windows->GetGameTextLayerWindow();
    if (!window)
        return;
    if (!window->mVisible)
        window->Show();
    windows->FitWindowToScreen(*window, VectorI(mRenderer.mWidth, mRenderer.mHeight));
    DrawEditWindow(*window, scene, true);
}

void EditWindowDraw::DrawEditWindow(EditWindow& window, const FrameScene* scene, bool focused)
{
    const EditWindowFade fade = GetEditWindowFade(window);
    if (!fade.mDrawn)
        return;
    const RectF before = mRenderer.mViewRect;
    const bool zoomed = fade.mZoom != 1.0f;
    // Zoomed, the window is shown at 1/e of its size about its own centre;
    // its frame keeps that view after the content's own views.
    RectF windowView = ScreenRect();
    if (zoomed)
    {
        const VectorF c = window.GetRect().GetCenter();
        // Scaling the view about the window's centre shrinks the picture. With the centre at (500,
        // 400), zoom 1.2 and a view from (0, 0) to (1920, 1080), the new view runs from (-100,
        // -80) to (2204, 1216).
        windowView = RectF(c + (before.mP1 - c) * fade.mZoom, c + (before.mP2 - c) * fade.mZoom);
        mRenderer.SetViewRect(windowView);
    }
    // The first value dims the colours and the second is the opacity. At a fade alpha of 200 an
    // ordinary page is drawn opaque but darkened to 200, while its frame is drawn plain.
    const uint8_t v = GetPageAlpha(window, fade.mAlpha);
    const uint8_t w = GetFrameAlpha(v);
    const bool framed = !IsUnanimated(window.mKind);

    if (window.mNoPage)
    {
        if (window.mKind == EditWindow::KindBlueprintEditor)
            DrawBlueprintEditWindow(window, scene, fade.mAlpha);
        // The blueprint editor leaves a view of its own behind, so the window's view is put back
        // before anything else is drawn.
        mRenderer.SetViewRect(windowView);
        if (window.mKind == EditWindow::KindPage1080)
        {
            // The white quad lies under the video, so the window is filled even when there is no
            // video picture to draw.
            SetBackgroundQuad(window.mBackgroundMesh, OrderedRect(window.GetRect()), OpaqueWhite);
            DrawPlain(mRenderer, window.mBackgroundMesh);
            DrawVideo(window);
            mRenderer.SetViewRect(windowView);
        }
    }
    else
    {
        window.mQuadMesh.SetTexture(window.mTexture);
        // A page's colours are final as the page paints them: the frame's gamma is not for it.
        GLRenderCom& com = *mRenderer.mCurrentCom;
        const float gamma = com.mGamma;
        if (gamma != 1.0f)
            com.SetGamma(1.0f);
        if (IsTextLayerKind(window.mKind))
        {
            // A text layer is mostly nothing: blend only where its texts are.
            mRenderer.UpdateTexture(window.mQuadMesh.mTexture);
            // The painted rectangles are asked for when the commands run, after the page's own
            // paint, so they match the pixels then on the texture.
            mRenderer.DrawMeshOverPainted(&window.mQuadMesh, ColorRGBA(v, v, v, w), PaintedRectsOfWindow, &window);
        }
        else
            DrawColored(mRenderer, window.mQuadMesh, ColorRGBA(v, v, v, w));
        if (gamma != 1.0f)
            com.SetGamma(gamma);
        if (window.mHasNavigationBar)
        {
            DrawNavigationBar(window);
            mRenderer.SetViewRect(windowView);
        }
    }

    if (framed)
    {
        window.mFrameMesh.SetTexture(focused ? window.mFrameSelSkin : window.mFrameSkin);
        if (w == 255)
            DrawPlain(mRenderer, window.mFrameMesh);
        else
            DrawColored(mRenderer, window.mFrameMesh, ColorRGBA(v, v, v, w));
        if (window.mHasTitleBar)
            DrawPlain(mRenderer, window.mTitleMesh);
    }
    if (zoomed)
        mRenderer.SetViewRect(before);
}

void EditWindowDraw::DrawVideo(EditWindow& window)
{
    Mesh* video = window.GetVideoMesh();
    if (!video || !video->mTexture)
        return;
    Texture* texture = video->mTexture;
    // The tests run in order: a frame must be due, the texture must have pixels to write into, and
    // the copy must succeed. If one fails, nothing is marked for upload and the texture is drawn
    // as it stands.
    if (window.PickVideoFrameTime() >= 0.0f && texture->mRGBAPixels.count > 0 &&
        window.CopyVideoFrame(reinterpret_cast<uint8_t*>(texture->mRGBAPixels.data), window.mVideoSize))
    {
        texture->mPixelsChanged = 1;
        texture->mGPUStale = 1;
    }
    // The quad is placed in the window's own space.
    SetWindowView(window);
    DrawPlain(mRenderer, *video);
}

void EditWindowDraw::DrawNavigationBar(EditWindow& window)
{
    // The strip is given in screen coordinates, so the view goes back to the screen first. It
    // covers the top NavigationBarHeight of the window, and the scissor also clips the buttons to
    // it.
    mRenderer.SetViewRect(ScreenRect());
    const float left = float(window.mLeft);
    const float top = float(window.mTop);
    const float height = float(EditWindow::NavigationBarHeight);
    const RectF strip(left, top - height, left + float(window.mWidth), top);
    ScissorTo(strip);
    SetBackgroundQuad(window.mNavigationBarMesh, strip, ColorRGBA(15, 28, 43, 230));
    DrawPlain(mRenderer, window.mNavigationBarMesh);
    // The buttons' own space starts at the bar's bottom left.
    const VectorF origin(-left, height - top);
    mRenderer.SetViewRect(RectF(origin, origin + ScreenRect().mP2));
    window.mButtons.BuildAllMeshes();
    mHUD.DrawScreenButtons(&window.mButtons);
    mRenderer.ScissorOff();
}

// Draws the edited assembly through the window's camera, then switches to the window's own space
// for the texts, buttons and timeline. Without a scene or an assembly nothing is drawn.
void EditWindowDraw::DrawBlueprintEditWindow(EditWindow& window, const FrameScene* scene, uint8_t alpha)
{
    Assembly* assembly = scene ? scene->mMode.mEditAssembly : nullptr;
    if (!assembly)
        return;
    const FrameScene& s = *scene;
    const BlueprintEditState& state = s.mBlueprintUndo.mBlueprintEdit;
    const bool saveQuestion = s.mBlueprintEditLoads.mPendingBlueprintLoad;
    const RectF rect = OrderedRect(window.GetRect());

    mRenderer.SetViewRect(ScreenRect());
    // Only the low byte of the setting is used, so 300 gives a grey of 44. Without a user
    // configuration the background is black.
    const uint8_t grey = uint8_t((gUserConfig ? gUserConfig->GetInt("BP Edit Window BG") : 0) & 0xFF);
    SetBackgroundQuad(window.mBackgroundMesh, rect, saveQuestion ? OpaqueBlack : ColorRGBA(grey, grey, grey, alpha));
    DrawPlain(mRenderer, window.mBackgroundMesh);
    // The scissor stays on for everything below, so each way out of the method has to turn it off.
    ScissorTo(rect);

    // While a load waits for an answer, the question replaces the whole editor picture.
    if (saveQuestion)
    {
        DrawSaveQuestion(window, s);
        mRenderer.ScissorOff();
        return;
    }

    // The window's camera shown exactly inside the window's rectangle.
    const VectorF windowSize(float(window.mWidth), float(window.mHeight));
    Camera& camera = window.mCamera;
    // The view rectangle depends on the viewport size, so the size is set and the rectangle
    // computed before it is read.
    camera.SetViewportSize(windowSize);
    camera.ComputeViewRect();
    const RectF seen = camera.GetEditorViewRect();
    const VectorF screen = ScreenRect().mP2;
    const VectorF centre = seen.GetCenter();
    const VectorF seenSize = seen.GetSize();
    // The view covers the whole screen, so it is widened to keep the camera's scale. If an 800
    // wide window sees 40 units on a 1600 wide screen, half becomes 40 and the view 80 units wide:
    // 0.05 units per pixel in both.
    const VectorF half(seenSize.mX * 0.5f * screen.mX / windowSize.mX, seenSize.mY * 0.5f * screen.mY / windowSize.mY);
    // Moves the view so that the camera's centre lands on the window's centre. In that example, a
    // window centred at 600 on a screen centred at 800 gives a shift of 200 * 40 / 800 = 10 units.
    const VectorF shift((screen.mX * 0.5f - rect.GetCenter().mX) * seenSize.mX / windowSize.mX,
                        (screen.mY * 0.5f - rect.GetCenter().mY) * seenSize.mY / windowSize.mY);
    const RectF view(centre + shift - half, centre + shift + half);
    mRenderer.SetViewRect(view);
    if (window.mTilt)
        mRenderer.mCurrentCom->SetView(view, 0.0f, window.mTiltAngles[0], window.mTiltAngles[1]);

    if (s.mRuntime.mDrawOptions.mBlueprintBuilderGrid)
        mRenderer.DrawMeshVBO(&window.mGridMesh);

    const int32_t mode = state.mEditWhat;
    const int32_t tool = gSLVOptions ? gSLVOptions->mBPJointTool : 0;
    BlueprintDrawFlags flags;
    flags.mParticles = s.mRuntime.mDrawOptions.mBlueprintBuilderParticles;
    flags.mObjectBorders = s.mRuntime.mDrawOptions.mBlueprintBuilderObjects;
    flags.mObjectTriangles = s.mRuntime.mDrawOptions.mBlueprintBuilderTriangles;
    flags.mSelectionOutlines = mode == BlueprintEditState::Objects;
    flags.mSelectedObject = mode == BlueprintEditState::Objects || mode == BlueprintEditState::Poses
                                ? assembly->mBlueprint.GetSelectedMOIndex()
                                : -1;
    flags.mJoints = s.mRuntime.mDrawOptions.mBlueprintBuilderJoints || mode == BlueprintEditState::Joints;
    flags.mParticleMarks = mode == BlueprintEditState::Particles;
    flags.mLightMarks = mode == BlueprintEditState::Lights;
    if (mode == BlueprintEditState::Joints)
    {
        flags.mDimUnjointed = gSLVOptions ? gSLVOptions->mBPDimUnjointedObjects : true;
        // From 2 upward, DrawBlueprint leaves out every joint but the selected one.
        flags.mJointHighlightMode = tool;
    }
    // Only tool 5 in joint mode turns the view. It also switches off dimming and joint filtering,
    // so every object and joint shows at full strength or in its turned form.
    flags.mRotateView = mode == BlueprintEditState::Joints && tool == 5;
    window.mTilt = flags.mRotateView;
    if (flags.mRotateView)
    {
        flags.mDimUnjointed = false;
        flags.mJointHighlightMode = 0;
        // One angle is enough to reverse the drawing order. The test holds for angles from -pi/2
        // up to pi/2: an angle of 0 wraps to -pi/2 and reverses, while pi wraps to pi/2 and does
        // not.
        for (float angle : window.mTiltAngles)
            if (WrapSigned(angle + 1.5f * Pi) < 0.0f)
                flags.mBackToFront = true;
    }
    const bool moving = (mode == BlueprintEditState::Objects || mode == BlueprintEditState::Poses) &&
                        state.mCursorKind == 3;
    if (moving || state.mPanning)
    {
        // While something is dragged or the view is panned, only the shapes and the particles are
        // left, without borders, marks or joints.
        flags.mObjectBorders = flags.mObjectTriangles = flags.mSelectionOutlines = false;
        flags.mSelectedObject = -1;
        flags.mJoints = flags.mParticleMarks = flags.mLightMarks = false;
    }
    flags.mShapes = true;
    DrawBlueprint(assembly, flags);

    SetWindowView(window);
    SceneDebugPanels(EditedSceneOf(*s.mNames.mScene)).DrawBlueprintEditInfo(windowSize);
    DrawPlain(mRenderer, s.mServices.HUDMesh(SceneServices::BlueprintInfoSlot));
    window.mButtons.BuildAllMeshes();
    mHUD.DrawScreenButtons(&window.mButtons);
    if (mode == BlueprintEditState::Poses)
        DrawPoseTimeline(window, *assembly);
    mRenderer.ScissorOff();
}

void EditWindowDraw::DrawSaveQuestion(EditWindow& window, const FrameScene& scene)
{
    SetWindowView(window);
    const VectorF size(float(window.mWidth), float(window.mHeight));
    // Places the buttons relative to the window's middle: a window of 800 by 600 puts them at
    // (259, 260). This is worked out at each draw, so they follow a change of size.
    const VectorF at = size * 0.5f - VectorF(141.0f, 40.0f);
    ScreenButtonList& buttons = window.mSaveButtons;
    buttons.mAnchor = at;
    for (int32_t i = 0; i < buttons.count; ++i)
        buttons.data[i]->mOffset = at;
    buttons.BuildAllMeshes();
    mHUD.DrawScreenButtons(&buttons);

    const VectorF c(std::trunc(size.mX * 0.5f), std::trunc(size.mY * 0.5f + 70.0f));
    const ColorRGBA orange(255, 128, 0, 255);
    const std::string name = scene.mMode.mEditAssembly ? scene.mMode.mEditAssembly->mBlueprint.mName : std::string();
    const std::pair<std::string, ColorRGBA> lines[5] = {{"Save blueprint", orange},
                                                        {name, OpaqueWhite},
                                                        {"before loading", orange},
                                                        {scene.mBlueprintEditLoads.mPendingBlueprintName, OpaqueWhite},
                                                        {"?", orange}};
    window.mTextMesh.UseDefaultFont();
    for (int32_t k = 0; k < 5; ++k)
    {
        // Characters are taken as 12 wide, so the 14 of the first line start 84 left of the
        // middle. Lines go down 16 at a time: in a window 600 high they lie at 364, 348, 332, 316
        // and 300.
        const float x = c.mX - 6.0f * float(lines[k].first.size());
        const float y = c.mY - 16.0f * float(k) - 6.0f;
        window.mTextMesh.AddOutlinedTextAt(lines[k].first, VectorF(x, y), 12.0f, lines[k].second, OpaqueBlack);
    }
    DrawPlain(mRenderer, window.mTextMesh);
}

void EditWindowDraw::DrawPoseTimeline(EditWindow& window, Assembly& assembly)
{
    const Blueprint& blueprint = assembly.mBlueprint;
    const RectF panel = MakeTopPanelRect(float(window.mWidth));
    window.BuildTimelineBar(panel);
    DrawPlain(mRenderer, window.mTimelineMesh);

    const BlueprintJoint* first = blueprint.mJoints.count > 0 ? blueprint.mJoints.data[0] : nullptr;
    // The first joint's pose count stands for the whole blueprint. At least 2 are assumed, which
    // keeps the division below away from zero when there are no joints or poses.
    const int32_t n = std::max(2, first ? first->mPoses.GetCount() : 0);
    const float step = (panel.mP2.mX - panel.mP1.mX) / float(n - 1);

    // The markers are drawn at the origin: the view moves instead.
    const RectF local = mRenderer.mViewRect;
    auto drawAt = [&](Mesh& marker, float x) {
        const VectorF offset(27.0f + x, 52.0f);
        // Moving the view back by the offset makes the marker's origin appear at the offset. With
        // x = 100 the marker shows at (127, 52).
        mRenderer.SetViewRect(RectF(local.mP1 - offset, local.mP2 - offset));
        DrawPlain(mRenderer, marker);
    };
    for (int32_t i = 0; i < n; ++i)
        drawAt(window.mTimelineMarkers[0], float(i) * step);
    // The position may lie between poses: 2.5 at a step of 100 puts this marker 250 along the bar.
    drawAt(window.mTimelineMarkers[1], blueprint.GetAnimPosePosition() * step);
    // The labels are placed in the window's space, so the view that drawAt moved must be restored
    // first.
    mRenderer.SetViewRect(local);

    const int32_t rangeStart = blueprint.GetAnimRangeStart();
    const int32_t rangeEnd = blueprint.GetAnimRangeEnd();
    // A range that covers every pose counts as no choice, and no label is coloured.
    const bool allFrames = rangeStart <= 0 && rangeEnd >= n - 1;
    window.mTextMesh.UseDefaultFont();
    for (int32_t i = 0; i < n; ++i)
    {
        const std::string name = blueprint.GetPoseName(i);
        const bool inRange = !allFrames && i >= rangeStart && i <= rangeEnd;
        // Half of the 8 wide characters goes to each side of the marker. At a step of 100, a six
        // letter name for pose 2 starts at 230 - 24 = 206.
        const VectorF at(30.0f + float(i) * step - 4.0f * float(name.size()), 40.0f + GetPoseLabelStagger(i, step));
        window.mTextMesh.AddTextAt(name, at, 8.0f, inRange ? ColorRGBA(255, 255, 0, 255) : OpaqueWhite);
    }
    DrawPlain(mRenderer, window.mTextMesh);
}

// Shows the posed blueprint in the scene itself, and only in pose editing with an animation
// playing. Layer 0 is required because its view is the one that is shifted and then restored.
void EditWindowDraw::DrawPosedBlueprintAtPointer(const FrameScene& scene)
{
    Assembly* assembly = scene.mMode.mEditAssembly;
    const Layer* layer = scene.mLists.mLayers.GetLayer(0);
    if (!scene.mMode.mEditMode || scene.mBlueprintUndo.mBlueprintEdit.mEditWhat != BlueprintEditState::Poses ||
        !assembly || !assembly->mBlueprint.GetPlayingAnim() || !layer)
        return;
    // Subtracting the shift from the view makes the blueprint's origin appear 2 units along Y from
    // the pointer, without moving any object.
    const VectorF shift = scene.mEditorState.mEditInput.mPointerWorld + VectorF(0.0f, 2.0f);
    mRenderer.SetViewRect(RectF(layer->mViewRect.mP1 - shift, layer->mViewRect.mP2 - shift));
    BlueprintDrawFlags flags;
    flags.mParticles = true;
    flags.mShapes = true;
    DrawBlueprint(assembly, flags);
    mRenderer.SetView(layer->mViewRect, layer->mViewAngle, layer->mCullRect);
}

// Draws from back to front: particles on negative layers, the objects with their linked systems,
// particles on layers from 0 up, and the editor's marks last so that they stay on top.
void EditWindowDraw::DrawBlueprint(Assembly* assembly, const BlueprintDrawFlags& flags)
{
    if (!assembly)
        return;
    Assembly& a = *assembly;
    // One pass over the systems per layer puts them in layer order, whatever their order in the
    // list. Only layers -30 to 30 are asked for.
    if (flags.mParticles)
        for (int32_t layer = -30; layer <= -1; ++layer)
            for (int32_t i = 0; i < a.mPSs.count; ++i)
                mPS.DrawPS(a.mPSs.data[i], {.mLayerFilter = layer, .mAllowWires = true});

    const int32_t count = a.mMOs.count;
    const float depthStep = gSLVOptions ? gSLVOptions->mBlueprintMODepthStep : 0.25f;
    for (int32_t k = 0; k < count; ++k)
    {
        const int32_t order = flags.mBackToFront ? count - 1 - k : k;
        MO* mo = a.mMOs.data[order];
        if (!mo || InvisibleInEditor(a, mo))
            continue;
        // Systems linked behind the object go before its mesh, those in front after it, so each
        // object is sandwiched between its own particles.
        if (flags.mParticles)
            for (int32_t j = 0; j < mo->mLinkedPSs.count; ++j)
                mPS.DrawPS(mo->mLinkedPSs.data[j],
                           {.mLayerFilter = 0, .mAllowWires = true, .mLinked = true, .mBehind = true});
        const uint8_t alpha = flags.mDimUnjointed && !IsOfSelectedJoint(a, mo) ? 50 : 255;
        Mesh& mesh = mo->mMeshes[0];
        // In the turned view each object lies one step behind the one before it.
        if (flags.mRotateView)
            mesh.SetDepth(-float(order) * depthStep);
        if (alpha < 255)
            DrawColored(mRenderer, mesh, ColorRGBA(255, 255, 255, alpha));
        else
            DrawPlain(mRenderer, mesh);
        // The depth is for this draw alone; cleared, the mesh goes back to flat drawing elsewhere.
        if (flags.mRotateView)
            mesh.ClearDepth();
        // In the turned view a joint is drawn along with each of its objects, using the mesh for
        // that object's end, so it takes part in the object order. A joint whose other object lies
        // outside this assembly is skipped.
        if (flags.mRotateView && flags.mJoints)
            for (int32_t j = 0; j < mo->mJoints.count; ++j)
            {
                Joint* joint = mo->mJoints.data[j];
                MO* other = joint ? (joint->mMOA == mo ? joint->mMOB : joint->mMOA) : nullptr;
                if (!other || !BelongsTo(a, other))
                    continue;
                DrawPlain(mRenderer, joint->mMeshes[joint->mMOA == mo ? 0 : 1]);
            }
        if (flags.mParticles)
            for (int32_t j = 0; j < mo->mLinkedPSs.count; ++j)
                mPS.DrawPS(mo->mLinkedPSs.data[j], {.mLayerFilter = 0, .mAllowWires = true, .mLinked = true});
    }

    if (flags.mParticles)
        for (int32_t layer = 0; layer <= 30; ++layer)
            for (int32_t i = 0; i < a.mPSs.count; ++i)
                mPS.DrawPS(a.mPSs.data[i], {.mLayerFilter = layer, .mAllowWires = true});

    // The editor's marks: borders (collision outlines) and triangles.
    const int32_t selectedID = flags.mSelectedObject >= 0 && flags.mSelectedObject < a.mBlueprint.mMOs.count
                                   ? a.mBlueprint.mMOs.data[flags.mSelectedObject]->mMOIndex
                                   : -1;
    for (int32_t i = 0; i < count; ++i)
    {
        MO* mo = a.mMOs.data[i];
        if (!mo)
            continue;
        // The selection arrives as an index into the blueprint's list and was turned into an
        // object ID above; -1 matches nothing.
        const bool selected = selectedID >= 0 && mo->mID == selectedID;
        // The selected object's outline depends on the shape or selection flags, so it shows even
        // with borders switched off. Other objects need the border flag.
        if ((flags.mObjectBorders && !selected) || (selected && (flags.mShapes || flags.mSelectionOutlines)))
            DrawPlain(mRenderer, mo->mMeshes[1]);
        if (flags.mObjectTriangles)
            DrawPlain(mRenderer, mo->mMeshes[5]);
    }

    if (flags.mJoints)
    {
        const int32_t selectedJoint = a.mBlueprint.GetSelectedJointRuntimeIndex();
        Joint* chosen = nullptr;
        for (int32_t i = 0; i < a.mJoints.count; ++i)
        {
            Joint* joint = a.mJoints.data[i];
            if (!joint)
                continue;
            const bool isSelected = joint->mID == selectedJoint;
            if (isSelected)
                chosen = joint;
            if (flags.mJointHighlightMode >= 2 && !isSelected)
                continue;
            if (flags.mRotateView)
                DrawColored(mRenderer, joint->mMeshes[3], ColorRGBA(255, 255, 255, 100));
            else
                DrawPlain(mRenderer, joint->mMeshes[2]);
        }
        // The selected joint is drawn a second time after the rest, so that no neighbouring joint
        // covers it.
        if (chosen)
            DrawPlain(mRenderer, chosen->mMeshes[flags.mRotateView ? 3 : 2]);
    }
    if (flags.mParticleMarks)
        for (int32_t i = 0; i < a.mPSs.count; ++i)
            if (a.mPSs.data[i])
                DrawPlain(mRenderer, a.mPSs.data[i]->mEditorMesh);
    if (flags.mLightMarks)
        for (int32_t i = 0; i < a.mLights.count; ++i)
            if (a.mLights.data[i])
                DrawPlain(mRenderer, a.mLights.data[i]->mMarksMesh);
}

}  // namespace SLV
