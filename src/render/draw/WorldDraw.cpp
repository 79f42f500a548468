// The frame: one scene drawn pass by pass into the current command buffer,
// on one of four paths (closing screen, loading screen, edit windows only,
// world), then the common end that presents it.
#include "render/draw/WorldDraw.h"

#include <SDL2/SDL_video.h>

#include "assembly/Assembly.h"
#include "foundation/Color.h"
#include "foundation/settings/SLVConfig.h"
#include "game/GameStats.h"
#include "gameplay/SceneDrawLists.h"
#include "gameplay/SceneUpdate.h"
#include "particles/PS.h"
#include "render/FrameRequest.h"
#include "render/Mesh.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/gl/FramePasses.h"
#include "ui/EditWindow.h"
#include "ui/EditWindowMan.h"
#include "ui/LoadingScreen.h"
#include "world/SceneDrawing.h"
#include "world/SceneEditMode.h"
#include "world/SceneLists.h"
#include "world/SceneRequests.h"
#include "world/SceneRuntime.h"
#include "world/SceneStatusLine.h"
#include "world/SceneStep.h"

namespace SLV {

namespace {

const ColorRGBA Transparent{0, 0, 0, 0};
const ColorRGBA DetachedClearColor{100, 200, 100, 255};
// The loading effect is laid out at 25 pixels per world unit.
constexpr float LoadingEffectScale = 0.04f;
// In screen pixels like the effect's layout, so it is scaled with the rest: 107 * 0.04 puts the
// centre of the view 4.28 world units along y from the origin.
constexpr float LoadingEffectRaise = 107.0f;

// The frame's statistics slots; each timer's "avg" twin is the next slot.
enum FrameStatSlot : int32_t
{
    // The timer slots lie two apart to leave room for the twin: 117 holds the render time and 118
    // its average. The three counts from 137 on are set directly and have no twin; a FrameTimer on
    // 137 would write its average over the mesh count in 138.
    StatRender = 117,
    StatPreRender = 119,
    StatPreRenderPart1 = 121,
    StatPreRenderLightMap = 123,
    StatPreRenderDiscovery = 125,
    StatPreRenderScene = 127,
    StatPreRenderOverlays = 129,
    StatPreRenderEditor = 131,
    StatRenderCommands = 137,
    StatRenderMeshes = 138,
    StatRenderTextures = 171,
};

// Times a stretch of the frame into a slot and its average.
class FrameTimer
{
public:
    explicit FrameTimer(int32_t slot) : mPair(slot, slot + 1) { mPair.Start(); }
    void Stop() { mPair.Stop(); }

private:
    StatTimerPair mPair;
};

// Screen meshes keep their vertex colours (text colours, outlines).
void DrawScreenMesh(Renderer& renderer, Mesh& mesh)
{
    renderer.UpdateTexture(mesh.mTexture);
    renderer.DrawMesh(&mesh);
}

// The light pass and the discovery pass are left out in play while zoomed out.
bool DrawsLightPass(const FrameScene& scene)
{
    return scene.mMode.mEditMode || !scene.mDrawing.IsZoomedOut();
}

}  // namespace

// Members are built in the order the header declares them, whatever this list says. Each owner
// takes references to ones declared before it, so moving a field in the header can hand out a
// reference to something not yet built.
WorldDraw::WorldDraw(Renderer& renderer)
    : mRenderer(renderer),
      mPS(renderer),
      mLayers(renderer, mPS),
      mLights(renderer, mPS, mLayers),
      mHUD(renderer),
      mEditWindows(renderer, mHUD, mPS),
      mOffscreen(renderer, mLayers, mLights, mPS, mEditWindows),
      mTextures(renderer, mOffscreen),
      mKeptLayers(renderer)
{
}

// Picks the target, then resets the state, clears and sets the gamma, in that order, so the clear
// falls on the chosen target. Without a scene, or when the scene's texture id finds no record, the
// frame goes to the default target instead of failing.
void WorldDraw::SetupView(bool toSceneTexture, const FrameScene* scene, float gamma)
{
    GLRenderCom& com = *mRenderer.mCurrentCom;
    RenderTexture* target =
        toSceneTexture && scene ? mRenderer.Records().FindRenderTexture(scene->mDrawing.mRenderTextureId) : nullptr;
    if (target)
        com.SetRenderTarget(1, target);
    else
        com.SetRenderTargetDefault();
    com.ResetState();
    com.Clear(Transparent);
    com.SetGamma(gamma);
}

// Runs in three stages: an optional pre-pass executed on the spot, one of the drawing paths, and
// the common end. The paths return early without a scene, but the end still runs, so each frame
// presents when asked and reaches EndFrame.
bool WorldDraw::DrawFrame(const FrameRequest& request)
{
    const FrameScene* scene = request.mScene;
    const FrameGame& game = request.mGame;
    const float gamma = request.mGamma;
    const bool toSceneTexture = request.mToSceneTexture;
    FrameDrawReport localReport;
    // The fallback lets the code below write to the report without testing for null. It is reset
    // first, so a caller that reuses one report does not read last frame's results.
    FrameDrawReport& changes = request.mReport ? *request.mReport : localReport;
    changes = FrameDrawReport();
    SetGameStat(StatRenderTextures, mRenderer.Records().mRenderTextures.count);
    FrameTimer render(StatRender);
    FrameTimer preRender(StatPreRender);

    // Pre-pass: uploads and the scene-map bake finish before anything is recorded.
    const bool bake = scene && scene->mDrawing.mHasPreview;
    const bool waiting = scene && scene->mRequests.mPreloadList.count > 0;
    // Any one of the three reasons forces instant mode and drops what the buffer held. An ordinary
    // frame skips the block and goes straight to recording.
    if (request.mReloadShaders || waiting || bake)
    {
        mRenderer.Frames().SetInstantMode(true);
        mRenderer.mCurrentCom->Empty();
        mRenderer.mCurrentCom->BeginPass(FramePass::Uploads);
        if (request.mReloadShaders)
            mRenderer.Shaders().ReloadShaders();
        if (bake)
        {
            // The list is a member reused between bakes, so it is emptied first. The textures the
            // scene draws with are uploaded before BakeSceneMap, which draws the scene from them.
            mTextures.mBakeTextures.count = 0;
            scene->mDrawLists.CollectUsedTextures(mTextures.mBakeTextures);
            mTextures.PreloadSceneTextures(mTextures.mBakeTextures);
        }
        if (waiting)
        {
            mTextures.PreloadSceneTextures(scene->mRequests.mPreloadList);
            // The list's count is not zeroed here, unlike in PreloadSceneTextures below. The
            // report names the owner of the list instead, and the streaming step further down
            // checks that name so as not to take the same list again.
            changes.mPreloaded = &scene->mRequests;
        }
        if (bake)
        {
            mTextures.BakeSceneMap(scene, changes);
            scene->mDrawing.mPreviewMesh.SetQuad(scene->mDrawing.mPreviewMesh.mTexture, scene->mDrawing.mMapRect,
                                                 OpaqueWhite, false, false);
            scene->mUpdate.UpdateLayersForCamera();
        }
        // Running and then emptying the buffer ends the pre-pass, so none of its commands are left
        // to run again with the frame recorded below.
        mRenderer.mCurrentCom->ProcessBuffer();
        mRenderer.mCurrentCom->Empty();
    }
    // Runs also when there was no pre-pass: DrawMessageFrame and GLContext::Resize switch to
    // instant mode and leave it on, and this call is what brings the preferred mode back.
    mRenderer.Frames().ApplyPreferredMode();
    mRenderer.mCurrentCom->BeginPass(FramePass::Uploads);

    if (request.mStreamTextures)
    {
        // One list at most is streamed per frame, the game scene's first. With 40 textures waiting
        // for the game and 10 for the menu, the menu's list is passed over until the game's count
        // is zero. If the pre-pass has just loaded the game's list whole, the menu gets its turn
        // in the same frame.
        SceneRequests* streamed = nullptr;
        if (game.mGameSceneRequests && game.mGameSceneRequests->mPreloadList.count > 0 &&
            changes.mPreloaded != game.mGameSceneRequests)
            streamed = game.mGameSceneRequests;
        else if (game.mMenuSceneRequests && game.mMenuSceneRequests->mPreloadList.count > 0 &&
                 changes.mPreloaded != game.mMenuSceneRequests)
            streamed = game.mMenuSceneRequests;
        if (streamed)
        {
            changes.mStreamed = streamed;
            changes.mStreamedCount = mTextures.UploadSomeSceneTextures(streamed->mPreloadList);
        }
    }

    // The texture is made on first use and found by its id afterwards. If creation fails the id
    // becomes -1 and the frame goes on; SetupView then draws to the default target when the lookup
    // finds nothing.
    if (toSceneTexture && scene && !mRenderer.Records().FindRenderTexture(scene->mDrawing.mRenderTextureId))
    {
        RenderTexture* target = mRenderer.Records().CreateRenderTexture(mRenderer.mGivenSize, 3, true);
        scene->mDrawing.mRenderTextureId = target ? target->mId : -1;
    }

    // Closing wins over loading when both are requested.
    if (request.mClosing)
        DrawClosingPath(scene, game, request.mText, gamma, toSceneTexture);
    else if (request.mLoading)
        DrawLoadingPath(scene, request.mLoadingScreen, gamma, toSceneTexture);
    else
        DrawGamePath(request);

    // Common end.
    if (DragOverlayDraw* drag = game.mDragOverlay; drag && drag->IsDragOver())
    {
        // Recorded after the chosen path, so the drag marks lie over the world, the HUD and the
        // edit windows, and before the swap, so they are part of the same picture.
        mRenderer.mCurrentCom->BeginPass(FramePass::EditWindows);
        mRenderer.SetScreenView();
        DrawScreenMesh(mRenderer, drag->DrawDropTargetBorders());
        DrawScreenMesh(mRenderer, drag->DrawDropTargetHighlight());
        DrawScreenMesh(mRenderer, drag->DrawDropTargetIcon());
        DrawScreenMesh(mRenderer, drag->DrawDragInfo());
    }
    if (scene)
        scene->mDrawing.mWorldTextMesh.UseDefaultFont();
    if (request.mPresent && game.mMainWindow)
    {
        mRenderer.mCurrentCom->BeginPass(FramePass::Present);
        mRenderer.mCurrentCom->SwapBuffers(game.mMainWindow);
    }
    // While loading, the loading task creates the edit windows on its own
    // thread: the window list is not ours to read until it is done.
    if (!request.mLoading)
        DrawDetachedEditWindows(game);
    mRenderer.mCurrentCom->EndPasses();
    // Called on each path, also on those where DrawGamePath never reached Begin and End.
    mKeptLayers.Finish();
    // Stopped before EndFrame, while the render timer runs on past it: the first slot measures the
    // recording, the other the recording and EndFrame together.
    preRender.Stop();
    SetGameStat(StatRenderCommands, mRenderer.mCurrentCom->mCommandCount);
    SetGameStat(StatRenderMeshes, mRenderer.Records().mGLMeshes.count);
    mRenderer.Frames().EndFrame();
    render.Stop();
    return true;
}

void WorldDraw::DrawClosingPath(const FrameScene* scene, const FrameGame& game, const std::string& text, float gamma,
                                bool toSceneTexture)
{
    if (!scene)
        return;
    SetupView(toSceneTexture, scene, gamma);
    mRenderer.SetViewport(VectorI(mRenderer.mWidth, mRenderer.mHeight));
    mRenderer.SetScreenView();
    Mesh& mesh = scene->mDrawing.mOverlayMeshes[0];
    mRenderer.UpdateTexture(mesh.mTexture);
    mesh.UseDefaultFont();
    // The literal makes the whole conditional a temporary string, so the chosen text is copied and
    // the reference keeps that copy alive to the end of the function. An empty request text gives
    // the default line even if the game has a closing text; the closing text only replaces a text
    // that is not empty.
    const std::string& shown = text.empty()             ? std::string("HOLD ESCAPE TO QUIT")
                               : game.mClosingText.empty() ? text
                                                           : game.mClosingText;
    // Centres the line by taking half the 18 pixel letter size, 9, for each character. The default
    // line has 19 characters, so at 1920 by 1080 it starts at 960 - 171 = 789 and 540 - 9 = 531.
    // size() counts bytes, so a text with multi-byte characters starts further left.
    const VectorF at(float(mRenderer.mGivenSize.mX / 2 - 9 * int32_t(shown.size())), float(mRenderer.mGivenSize.mY / 2 - 9));
    mesh.AddOutlinedTextAt(shown, at, 18.0f, OpaqueWhite, ColorRGBA(255, 0, 0, 0));
    DrawScreenMesh(mRenderer, mesh);
}

void WorldDraw::DrawLoadingPath(const FrameScene* scene, LoadingScreen* screen, float gamma, bool toSceneTexture)
{
    if (!scene)
        return;
    GLRenderCom& com = *mRenderer.mCurrentCom;
    SetupView(toSceneTexture, scene, gamma);
    if (com.mLightMapMode)
        com.SetLightMapMode(false);
    if (com.mTintEnabled)
        com.SetTintEnabled(false);
    mRenderer.SetViewport(VectorI(mRenderer.mWidth, mRenderer.mHeight));
    mRenderer.SetScreenView();
    if (screen)
        DrawScreenMesh(mRenderer, screen->mLoadingLogoMesh);
    DrawScreenMesh(mRenderer, scene->mDrawing.mHUDMesh);
    const float w = mRenderer.mGivenSizeF.mX;
    const float h = mRenderer.mGivenSizeF.mY;
    const float cx = w * 0.5f;
    const float cy = h * 0.5f;
    const float k = LoadingEffectScale;
    // Switches from screen pixels to world units for the particle effect. At 1920 by 1080, x runs
    // from -38.4 to 38.4 and y from (107 - 540) * 0.04 = -17.32 to 25.88, so the view's centre
    // lies at 4.28 instead of 0.
    mRenderer.SetViewRect(RectF(-cx * k, (LoadingEffectRaise - cy) * k, (w - cx) * k, (LoadingEffectRaise - cy + h) * k));
    Assembly* effect = screen ? screen->mLoadingEffect : nullptr;
    // Only the effect's first particle system is drawn; an effect without one leaves just the logo
    // and the HUD mesh.
    if (effect && effect->mPSs.count > 0 && effect->mPSs.data[0])
        mPS.DrawPS(effect->mPSs.data[0], {});
    // The fade comes last so that it covers the logo and the effect alike. Without a loading
    // screen its colour has alpha 0.
    mHUD.DrawFadeQuad(scene, screen ? screen->GetLoadingFadeColor() : ColorRGBA(0, 0, 0, 0));
}

// Draws either the edit windows alone or the whole world. The world's passes depend on their
// order: culling data and light maps first, then the layers lit by them, then unlit overlays,
// pages and screen-space parts on top.
void WorldDraw::DrawGamePath(const FrameRequest& request)
{
    const FrameScene* scene = request.mScene;
    if (!scene)
        return;
    const FrameGame& game = request.mGame;
    const std::string& text = request.mText;
    const bool editWindowsOnly = request.mEditWindowsOnly, cleanView = request.mCleanView;
    const bool toSceneTexture = request.mToSceneTexture;
    const float gamma = request.mGamma;
    GLRenderCom& com = *mRenderer.mCurrentCom;
    if (!editWindowsOnly && !text.empty())
        scene->mStatusLine.ShowStatusMessage(text);
    if (scene->mRuntime.mDrawOptions.mDoRenderScene)
    {
        if (editWindowsOnly)
        {
            SetupView(toSceneTexture, scene, gamma);
            mEditWindows.DrawEditWindows(scene, game.mEditWindows, true);
        }
        else
        {
            // Preparation: what the passes cull against.
            FrameTimer part1(StatPreRenderPart1);
            com.BeginPass(FramePass::Prepare);
            com.SetLightMapMode(false);
            if (com.mTintEnabled)
                com.SetTintEnabled(false);
            scene->mDrawing.ReindexQueuedPSs();
            for (int32_t i = 0; i < scene->mLists.mLayers.GetCount(); ++i)
                scene->mLists.mLayers.mLayers.data[i]->UpdateVisiblePSs();
            // Needs both options, and the options themselves may be absent. Reindexing comes
            // before collecting, so the visible lights are gathered from the updated index.
            if (gSLVOptions && gSLVOptions->mIncrementalLightUpdate && gSLVOptions->mLightsQuadTreeEnabled)
            {
                scene->mUpdate.ReindexChangedLights();
                scene->mUpdate.CollectVisibleLights();
            }
            bool discoveryDone = false;
            // A pending reset is drawn here even when the light pass is left out, as in play while
            // zoomed out. The flag then keeps the discovery pass below from drawing the map a
            // second time in the same frame.
            if (scene->mDrawing.mDiscoveryMapReset)
            {
                mLights.DrawDiscoveryMap(scene);
                discoveryDone = true;
            }
            part1.Stop();
            if (DrawsLightPass(*scene))
            {
                FrameTimer lightMap(StatPreRenderLightMap);
                com.BeginPass(FramePass::LightMap);
                mLights.DrawLightMap(scene, request.mLightGamma);
                lightMap.Stop();
                if (!discoveryDone)
                {
                    FrameTimer discovery(StatPreRenderDiscovery);
                    com.BeginPass(FramePass::Discovery);
                    mLights.DrawDiscoveryMap(scene);
                    discovery.Stop();
                }
            }

            FrameTimer layers(StatPreRenderScene);
            com.BeginPass(FramePass::Layers);
            mKeptLayers.Begin();
            // The target, state and gamma are set only now, after the light and discovery passes,
            // so nothing those passes left behind reaches the layers.
            SetupView(toSceneTexture, scene, gamma);
            mRenderer.SetViewport(VectorI(mRenderer.mWidth, mRenderer.mHeight));
            com.SetLightMapMode(true);
            // With the light map shown by itself the layers are skipped, and DrawLightMapView
            // draws over the cleared target.
            if (!scene->mRuntime.mDrawOptions.mShowLightMap)
                mLayers.DrawLayers(scene, {.mSkipCovered = true});
            mKeptLayers.End();
            layers.Stop();

            FrameTimer overlays(StatPreRenderOverlays);
            com.BeginPass(FramePass::LightMapView);
            com.SetLightMapMode(false);
            mLights.DrawLightMapView(scene);
            // Set again so that the overlays start unlit whatever state DrawLightMapView leaves.
            com.SetLightMapMode(false);
            com.BeginPass(FramePass::Overlays);
            if (scene->mRuntime.mDrawOptions.mDiscoveryEnabled)
                mLights.DrawDiscoveryOverlay(scene);
            // The particles, mini map and quad trees that follow are drawn from the scene's view
            // set here, not from one left by an earlier pass.
            mLayers.SetSceneView(scene);
            mLayers.DrawPSsOnTop(scene);
            mLayers.DrawMiniMap(scene);
            mLayers.DrawQuadTrees(scene);
            mHUD.DrawControllerHUDs(scene, cleanView);
            mHUD.DrawBlueprintMenus(scene);
            overlays.Stop();

            FrameTimer editor(StatPreRenderEditor);
            // A clean view hides the editor's drawing in play only. In edit mode the overlays and
            // the message line stay, while the scene texts and the compass below still go.
            const bool hideEditor = cleanView && !scene->mMode.mEditMode;
            com.BeginPass(FramePass::Editor);
            if (!hideEditor)
            {
                mEditWindows.DrawPosedBlueprintAtPointer(*scene);
                mHUD.DrawEditorOverlays(scene);
                mHUD.DrawGravityIndicator(scene);
            }
            com.ResetState();
            com.BeginPass(FramePass::Pages);
            if (game.mEditWindows)
            {
                DefaultMan<EditWindow>& windows = game.mEditWindows->mWindows;
                for (int32_t i = 0; i < windows.count; ++i)
                {
                    EditWindow* window = windows.data[i];
                    if (!window)
                        continue;
                    // The two text layers ignore mVisible: the scene's kind decides, so one of
                    // them is painted in a menu scene and the other in any other scene. The
                    // remaining windows are painted when visible.
                    const bool paint = window->mKind == EditWindow::KindGameTextLayer   ? !scene->mStep.mIsMenuScene
                                       : window->mKind == EditWindow::KindMenuTextLayer ? scene->mStep.mIsMenuScene
                                                                                        : window->mVisible;
                    if (paint)
                        mEditWindows.PaintPage(*window);
                }
            }
            // Painting pages can leave another target and viewport behind, so both are set back.
            // From here on the drawing goes to the default target, also when the layers went into
            // the scene's texture.
            com.SetRenderTargetDefault();
            com.ResetState();
            com.SetViewport(0, 0, mRenderer.mWidth, mRenderer.mHeight);
            com.BeginPass(FramePass::ScreenTexts);
            if (!scene->mStep.mTransitionIn && !scene->mStep.mTransitionOut && request.mDrawSceneTexts && !cleanView)
            {
                mHUD.DrawSceneTexts(scene);
                mEditWindows.DrawTextLayerWindow(scene, game.mEditWindows);
            }
            if (scene->mMode.mEditMode && !cleanView)
                mHUD.DrawCompass(scene);
            // In edit mode the fade needs its own option. In play it is held back only during the
            // transition in; during the transition out it is drawn.
            if (scene->mMode.mEditMode ? scene->mDrawing.mRenderFullScrFadeInEditMode : !scene->mStep.mTransitionIn)
                mHUD.DrawFadeQuad(scene, scene->mDrawing.GetFullScrFadeColor());
            com.BeginPass(FramePass::HUD);
            // The logo takes the place of the HUD mesh. The pause texts follow in either case,
            // unless the view is clean.
            if (request.mShowLogo)
            {
                mHUD.DrawLogo(scene);
                if (!cleanView)
                    mHUD.DrawPauseTexts(scene);
            }
            else if (!cleanView)
            {
                mRenderer.SetScreenView();
                DrawScreenMesh(mRenderer, scene->mDrawing.mHUDMesh);
                mHUD.DrawPauseTexts(scene);
            }
            com.BeginPass(FramePass::EditWindows);
            mEditWindows.DrawEditWindows(scene, game.mEditWindows, false);
            if (!hideEditor)
            {
                mRenderer.SetScreenView();
                DrawScreenMesh(mRenderer, scene->mDrawing.mMessageMesh);
            }
            editor.Stop();
        }
    }
}

void WorldDraw::DrawDetachedEditWindows(const FrameGame& game)
{
    if (!game.mEditWindows)
        return;
    GLRenderCom& com = *mRenderer.mCurrentCom;
    DefaultMan<EditWindow>& windows = game.mEditWindows->mWindows;
    bool any = false;
    for (int32_t i = 0; i < windows.count; ++i)
    {
        EditWindow* window = windows.data[i];
        if (!window || !window->mDetached || !window->mNativeWindow)
            continue;
        any = true;
        SDL_Window* native = window->mNativeWindow->mWindow;
        // Goes through the command buffer like the draws after it, so each window's draws and swap
        // follow the switch to that window. The size is asked from SDL directly, in pixels, which
        // on a high-density display can exceed the window's size in screen units.
        com.MakeCurrent(native, mRenderer.Context().mContext);
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(native, &width, &height);
        mRenderer.SetViewport(VectorI(width, height));
        // An id of 0 stands for no texture here, whereas the scene's own texture id uses -1 after
        // a failure.
        if (window->mRenderTextureId == 0)
        {
            // Nothing draws into it; a failed creation is tried again next frame.
            RenderTexture* target = mRenderer.Records().CreateRenderTexture(VectorI(width, height), 3, false);
            window->mRenderTextureId = target ? target->mId : 0;
        }
        com.Clear(DetachedClearColor);
        mRenderer.SetViewRect(RectF(0.0f, 0.0f, float(width), float(height)));
        // The page as it paints itself, without the frame's gamma.
        const float gamma = com.mGamma;
        com.SetGamma(1.0f);
        DrawScreenMesh(mRenderer, window->mQuadMesh);
        com.SetGamma(gamma);
        com.SwapBuffers(native);
    }
    // Leaving the context on the last detached window would send the next frame there. The switch
    // back is recorded only if a window was drawn, as otherwise the context never moved.
    if (any)
    {
        com.MakeCurrent(game.mMainWindow ? game.mMainWindow : mRenderer.Context().mWindow, mRenderer.Context().mContext);
        com.SetRenderTargetDefault();
    }
}

// Shows its picture without the frame machinery: instant mode, whatever was recorded before is
// dropped, and the swap happens here with no EndFrame. Without a scene there is no mesh to hold
// the text, so only the fade appears.
bool WorldDraw::DrawMessageFrame(const FrameScene* scene, const std::string& title, const std::string& subtitle,
                                 uint8_t alpha)
{
    mRenderer.Frames().SetInstantMode(true);
    GLRenderCom& com = *mRenderer.mCurrentCom;
    com.Empty();
    com.SetRenderTargetDefault();
    com.ResetState();
    mHUD.DrawFadeQuad(scene, ColorRGBA(0, 0, 0, alpha));
    mRenderer.SetScreenView();
    if (scene)
    {
        Mesh& mesh = scene->mDrawing.mOverlayMeshes[0];
        mesh.UseDefaultFont();
        mRenderer.UpdateTexture(mesh.mTexture);
        const int32_t w = mRenderer.mGivenSize.mX;
        const int32_t h = mRenderer.mGivenSize.mY;
        const ColorRGBA outline(0, 30, 70, 255);
        // Each character counts 6 pixels, half the 12 pixel size. At 1920 by 1080 a title of 10
        // characters starts at 960 - 60 = 900 and 550 - 6 = 544. The subtitle uses 530 - 6 = 524,
        // so the lines lie 20 pixels apart.
        mesh.AddOutlinedTextAt(
            title, VectorF(float(int32_t(float(w) * 0.5f) - 6 * int32_t(title.size())), float(int32_t(float(h) * 0.5f + 10.0f) - 6)),
            12.0f, OpaqueWhite, outline);
        mesh.AddOutlinedTextAt(subtitle,
                               VectorF(float(int32_t(float(w) * 0.5f) - 6 * int32_t(subtitle.size())),
                                       float(int32_t(float(h) * 0.5f - 10.0f) - 6)),
                               12.0f, OpaqueWhite, outline);
        mRenderer.UpdateTexture(mesh.mTexture);
        mRenderer.DrawMesh(&mesh);
    }
    com.ProcessBuffer();
    com.Empty();
    if (mRenderer.Context().mContextOk && mRenderer.Context().mWindow)
        com.SwapBuffers(mRenderer.Context().mWindow);
    return true;
}

// Shows the texture an earlier frame drew with toSceneTexture, as one quad in the given colour. It
// swaps and calls EndFrame itself, so it stands in place of a DrawFrame and not inside one. If the
// scene or its texture is absent, the cycle is still completed.
void WorldDraw::PresentSceneTexture(const FrameScene* scene, const ColorRGBA& color, SDL_Window* window)
{
    GLRenderCom& com = *mRenderer.mCurrentCom;
    com.SetRenderTargetDefault();
    com.ResetState();
    if (scene)
    {
        // Must come before SetQuad: the quad is sized from mViewRect, which this call sets to the
        // scene's view.
        mLayers.SetSceneView(scene);
        Mesh& quad = scene->mDrawing.mOverlayMeshes[1];
        quad.SetQuad(nullptr, mRenderer.mViewRect, color, false, false);
        if (RenderTexture* target = mRenderer.Records().FindRenderTexture(scene->mDrawing.mRenderTextureId))
            mRenderer.DrawMeshScreenshotRender(target, &quad);
    }
    com.SwapBuffers(window ? window : mRenderer.Context().mWindow);
    mRenderer.Frames().EndFrame();
}

bool WorldDraw::RenderSceneThumbnail(const FrameScene* scene, const VectorI& size, File* file, bool discoveryOverlay,
                                     bool* hasTransparency, bool wholeScene)
{
    return mOffscreen.RenderSceneThumbnail(scene, size, file, discoveryOverlay, hasTransparency, wholeScene);
}

bool WorldDraw::RenderBlueprintThumbnail(Assembly* assembly, File& file, bool* hasTransparency)
{
    return mOffscreen.RenderBlueprintThumbnail(assembly, file, hasTransparency);
}

bool WorldDraw::RenderBlueprintPreview(Assembly* assembly, File* file, bool* hasTransparency, RectF* framed)
{
    return mOffscreen.RenderBlueprintPreview(assembly, file, hasTransparency, framed);
}

bool WorldDraw::RenderLayerTexture(const FrameScene* scene, File& file, int32_t layer, float scale)
{
    return mOffscreen.RenderLayerTexture(scene, file, layer, scale);
}

bool WorldDraw::RenderPSThumbnail(const FrameScene* scene, File& file, bool* uniform)
{
    return mOffscreen.RenderPSThumbnail(scene, file, uniform);
}

void WorldDraw::PreloadSceneTextures(const FrameScene* scene)
{
    if (!scene)
        return;
    mTextures.PreloadSceneTextures(scene->mRequests.mPreloadList);
    // Marks the list as done, so the next DrawFrame sees nothing waiting and skips the pre-pass
    // for it.
    scene->mRequests.mPreloadList.count = 0;
}

}  // namespace SLV
