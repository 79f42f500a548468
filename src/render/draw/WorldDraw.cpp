// The frame: one scene drawn pass by pass into the current command buffer,
// on one of four paths (closing screen, loading screen, edit windows only,
// world), then the common end that presents it.
#include <SDL2/SDL_video.h>

#include "foundation/Color.h"
#include "foundation/settings/SLVConfig.h"
#include "particles/PS.h"
#include "assembly/Assembly.h"
#include "render/Mesh.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "ui/EditWindow.h"
#include "ui/EditWindowMan.h"
#include "ui/LoadingScreen.h"
#include "gameplay/SceneDrawLists.h"
#include "ui/UIView.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

const ColorRGBA White{255, 255, 255, 255};
const ColorRGBA Transparent{0, 0, 0, 0};
const ColorRGBA DetachedClearColor{100, 200, 100, 255};
// The loading effect is laid out at 25 pixels per world unit.
constexpr float LoadingEffectScale = 0.04f;
constexpr float LoadingEffectRaise = 107.0f;

// Screen meshes keep their vertex colours (text colours, outlines).
void DrawScreenMesh(Renderer& renderer, Mesh& mesh)
{
    renderer.UpdateTexture(mesh.mTexture);
    renderer.DrawMesh(&mesh);
}

// The light pass and the discovery pass are left out in play while zoomed out.
bool DrawsLightPass(Scene& scene)
{
    return scene.mEditMode || !scene.IsZoomedOut();
}

// Run by the GL executor where the frame's commands reach the window.
void PaintWindowView(void* window)
{
    if (UIView* view = static_cast<EditWindow*>(window)->mView.get())
        view->Paint();
}

}  // namespace

void Renderer::SetupView(bool toSceneTexture, Scene* scene, float gamma)
{
    GLRenderCom& com = *mCurrentCom;
    RenderTexture* target = toSceneTexture && scene ? FindRenderTexture(scene->mRenderTextureId) : nullptr;
    if (target)
        com.SetRenderTarget(1, target);
    else
        com.SetRenderTargetDefault();
    com.ResetState();
    com.Clear(Transparent);
    com.SetGamma(gamma);
}

bool Renderer::DrawFrame(const FrameRequest& request)
{
    Scene* scene = request.mScene;
    const FrameGame& game = request.mGame;
    const float gamma = request.mGamma;
    const bool toSceneTexture = request.mToSceneTexture;
    FrameDrawReport localReport;
    FrameDrawReport& changes = request.mReport ? *request.mReport : localReport;
    changes = FrameDrawReport();

    // Pre-pass: uploads and the scene-map bake finish before anything is recorded.
    const bool bake = scene && scene->mHasPreview;
    const bool waiting = scene && scene->mPreloadList.count > 0;
    if (request.mReloadShaders || waiting || bake)
    {
        SetInstantMode(true);
        mCurrentCom->Empty();
        if (request.mReloadShaders)
            ReloadShaders();
        if (bake)
        {
            mBakeTextures.count = 0;
            scene->DrawLists().CollectUsedTextures(mBakeTextures);
            PreloadSceneTextures(mBakeTextures);
        }
        if (waiting)
        {
            PreloadSceneTextures(scene->mPreloadList);
            changes.mPreloaded = scene;
        }
        if (bake)
        {
            BakeSceneMap(scene, changes);
            scene->mPreviewMesh.SetQuad(scene->mPreviewMesh.mTexture, scene->mMapRect, White, false, false);
            scene->UpdateLayersForCamera();
        }
        mCurrentCom->ProcessBuffer();
        mCurrentCom->Empty();
    }
    ApplyPreferredMode();

    if (request.mStreamTextures)
    {
        Scene* streamed = nullptr;
        if (game.mGameScene && game.mGameScene->mPreloadList.count > 0 && changes.mPreloaded != game.mGameScene)
            streamed = game.mGameScene;
        else if (game.mMenuScene && game.mMenuScene->mPreloadList.count > 0 && changes.mPreloaded != game.mMenuScene)
            streamed = game.mMenuScene;
        if (streamed)
        {
            changes.mStreamed = streamed;
            changes.mStreamedCount = UploadSomeSceneTextures(streamed->mPreloadList);
        }
    }

    if (toSceneTexture && scene && !FindRenderTexture(scene->mRenderTextureId))
    {
        RenderTexture* target = CreateRenderTexture(mGivenSize, 3, true);
        scene->mRenderTextureId = target ? target->mId : -1;
    }

    if (request.mClosing)
        DrawClosingPath(scene, game, request.mText, gamma, toSceneTexture);
    else if (request.mLoading)
        DrawLoadingPath(scene, request.mLoadingScreen, gamma, toSceneTexture);
    else
        DrawGamePath(scene, game, request.mText, request.mDrawSceneTexts, request.mEditWindowsOnly,
                     request.mShowLogo, request.mCleanView, gamma, request.mLightGamma, toSceneTexture);

    // Common end.
    if (game.mDragging)
        for (Mesh* mesh : game.mDragMeshes)
            if (mesh)
                DrawScreenMesh(*this, *mesh);
    if (scene)
        scene->mWorldTextMesh.UseDefaultFont();
    if (request.mPresent && game.mMainWindow)
        mCurrentCom->SwapBuffers(game.mMainWindow);
    DrawDetachedEditWindows(game);
    EndFrame();
    return true;
}

void Renderer::DrawClosingPath(Scene* scene, const FrameGame& game, const std::string& text, float gamma,
                               bool toSceneTexture)
{
    if (!scene)
        return;
    SetupView(toSceneTexture, scene, gamma);
    SetViewport(VectorI(mWidth, mHeight));
    SetScreenView();
    Mesh& mesh = scene->mOverlayMeshes[0];
    UpdateTexture(mesh.mTexture);
    mesh.UseDefaultFont();
    const std::string& shown = text.empty()             ? std::string("HOLD ESCAPE TO QUIT")
                               : game.mClosingText.empty() ? text
                                                           : game.mClosingText;
    const VectorF at(float(mGivenSize.mX / 2 - 9 * int32_t(shown.size())), float(mGivenSize.mY / 2 - 9));
    mesh.AddOutlinedTextAt(shown, at, 18.0f, White, ColorRGBA(255, 0, 0, 0));
    DrawScreenMesh(*this, mesh);
}

void Renderer::DrawLoadingPath(Scene* scene, LoadingScreen* screen, float gamma, bool toSceneTexture)
{
    if (!scene)
        return;
    GLRenderCom& com = *mCurrentCom;
    SetupView(toSceneTexture, scene, gamma);
    if (com.mLightMapMode)
        com.SetLightMapMode(false);
    if (com.mTintEnabled)
        com.SetTintEnabled(false);
    SetViewport(VectorI(mWidth, mHeight));
    SetScreenView();
    if (screen)
        DrawScreenMesh(*this, screen->mLoadingLogoMesh);
    DrawScreenMesh(*this, scene->mHUDMesh);
    const float w = mGivenSizeF.mX;
    const float h = mGivenSizeF.mY;
    const float cx = w * 0.5f;
    const float cy = h * 0.5f;
    const float k = LoadingEffectScale;
    SetViewRect(RectF(-cx * k, (LoadingEffectRaise - cy) * k, (w - cx) * k, (LoadingEffectRaise - cy + h) * k));
    Assembly* effect = screen ? screen->mLoadingEffect : nullptr;
    if (effect && effect->mPSs.count > 0 && effect->mPSs.data[0])
        DrawPS(effect->mPSs.data[0], 65535, false, false, false, false, false, false, 1.0f);
    DrawFadeQuad(scene, screen ? screen->GetLoadingFadeColor() : ColorRGBA(0, 0, 0, 0));
}

void Renderer::DrawGamePath(Scene* scene, const FrameGame& game, const std::string& text, bool drawSceneTexts,
                            bool editWindowsOnly, bool showLogo, bool cleanView, float gamma, float lightGamma,
                            bool toSceneTexture)
{
    if (!scene)
        return;
    GLRenderCom& com = *mCurrentCom;
    if (!editWindowsOnly && !text.empty())
        scene->ShowMessage(text);
    if (scene->mDrawOptions.mDoRenderScene)
    {
        if (editWindowsOnly)
        {
            SetupView(toSceneTexture, scene, gamma);
            DrawEditWindows(game, true);
        }
        else
        {
            // Preparation: what the passes cull against.
            com.SetLightMapMode(false);
            if (com.mTintEnabled)
                com.SetTintEnabled(false);
            scene->UpdateMovedPSsInLayers();
            for (int32_t i = 0; i < scene->mLayers.GetCount(); ++i)
                scene->mLayers.mLayers.data[i]->UpdateVisiblePSs();
            if (gSLVOptions && gSLVOptions->mIncrementalLightUpdate && gSLVOptions->mLightsQuadTreeEnabled)
            {
                scene->ReindexChangedLights();
                scene->CollectVisibleLights();
            }
            bool discoveryDone = false;
            if (scene->mDiscoveryMapReset)
            {
                DrawDiscoveryMap(scene);
                discoveryDone = true;
            }
            if (DrawsLightPass(*scene))
            {
                DrawLightMap(scene, lightGamma);
                if (!discoveryDone)
                    DrawDiscoveryMap(scene);
            }

            SetupView(toSceneTexture, scene, gamma);
            SetViewport(VectorI(mWidth, mHeight));
            com.SetLightMapMode(true);
            if (!scene->mDrawOptions.mShowLightMap)
                DrawLayers(scene, false, false, VectorI(), RectF(), true, false, White);

            com.SetLightMapMode(false);
            DrawLightMapView(scene);
            com.SetLightMapMode(false);
            if (scene->mDrawOptions.mDiscoveryEnabled)
                DrawDiscoveryOverlay(scene);
            SetSceneView(scene);
            DrawPSsOnTop(scene);
            DrawMiniMap(scene);
            DrawQuadTrees(scene);
            DrawControllerHUDs(scene, cleanView);
            DrawBlueprintMenus(scene);

            const bool hideEditor = cleanView && !scene->mEditMode;
            if (!hideEditor)
            {
                DrawEditorOverlays(scene);
                DrawGravityIndicator(scene);
            }
            com.ResetState();
            if (game.mEditWindows)
            {
                DefaultMan<EditWindow>& windows = game.mEditWindows->mWindows;
                for (int32_t i = 0; i < windows.count; ++i)
                {
                    EditWindow* window = windows.data[i];
                    if (!window)
                        continue;
                    const bool paint = window->mKind == EditWindow::KindGameTextLayer   ? !scene->mIsMenuScene
                                       : window->mKind == EditWindow::KindMenuTextLayer ? scene->mIsMenuScene
                                                                                        : window->mVisible;
                    if (paint)
                        com.PaintUIView(PaintWindowView, window);
                }
            }
            com.SetRenderTargetDefault();
            com.ResetState();
            com.SetViewport(0, 0, mWidth, mHeight);
            if (!scene->mTransitionIn && !scene->mTransitionOut && drawSceneTexts && !cleanView)
            {
                DrawSceneTexts(scene);
                DrawTextLayerWindow(game, scene);
            }
            if (scene->mEditMode && !cleanView)
                DrawCompass(scene);
            if (scene->mEditMode ? scene->mRenderFullScrFadeInEditMode : !scene->mTransitionIn)
                DrawFadeQuad(scene, scene->GetFullScrFadeColor());
            if (showLogo)
            {
                DrawLogo(scene);
                if (!cleanView)
                    DrawPauseTexts(scene);
            }
            else if (!cleanView)
            {
                SetScreenView();
                DrawScreenMesh(*this, scene->mHUDMesh);
                DrawPauseTexts(scene);
            }
            DrawEditWindows(game, false);
            if (!hideEditor)
            {
                SetScreenView();
                DrawScreenMesh(*this, scene->mMessageMesh);
            }
        }
    }
}

void Renderer::DrawDetachedEditWindows(const FrameGame& game)
{
    if (!game.mEditWindows)
        return;
    GLRenderCom& com = *mCurrentCom;
    DefaultMan<EditWindow>& windows = game.mEditWindows->mWindows;
    bool any = false;
    for (int32_t i = 0; i < windows.count; ++i)
    {
        EditWindow* window = windows.data[i];
        if (!window || !window->mDetached || !window->mNativeWindow)
            continue;
        any = true;
        SDL_Window* native = window->mNativeWindow->mWindow;
        com.MakeCurrent(native, mContext);
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(native, &width, &height);
        SetViewport(VectorI(width, height));
        if (window->mRenderTextureId == 0)
        {
            // Nothing draws into it; a failed creation is tried again next frame.
            RenderTexture* target = CreateRenderTexture(VectorI(width, height), 3, false);
            window->mRenderTextureId = target ? target->mId : 0;
        }
        com.Clear(DetachedClearColor);
        SetViewRect(RectF(0.0f, 0.0f, float(width), float(height)));
        DrawScreenMesh(*this, window->mQuadMesh);
        com.SwapBuffers(native);
    }
    if (any)
    {
        com.MakeCurrent(game.mMainWindow ? game.mMainWindow : mWindow, mContext);
        com.SetRenderTargetDefault();
    }
}

void Renderer::PresentSceneTexture(Scene* scene, const ColorRGBA& color, SDL_Window* window)
{
    GLRenderCom& com = *mCurrentCom;
    com.SetRenderTargetDefault();
    com.ResetState();
    if (scene)
    {
        SetSceneView(scene);
        Mesh& quad = scene->mOverlayMeshes[1];
        quad.SetQuad(nullptr, mViewRect, color, false, false);
        if (RenderTexture* target = FindRenderTexture(scene->mRenderTextureId))
            DrawMeshScreenshotRender(target, &quad);
    }
    com.SwapBuffers(window ? window : mWindow);
    EndFrame();
}

void Renderer::SetViewFromLayer(Scene* scene)
{
    if (!scene)
        return;
    const LayerList& layers = scene->mLayers;
    if (layers.mCurrent > 0 || layers.mSecond < 0 || layers.GetCount() <= 0)
        return;
    const Layer* layer = layers.GetLayer(layers.mCurrent);
    if (!layer)
        return;
    SetView(layer->mViewRect, layer->mViewAngle, layer->mCullRect);
}

bool Renderer::SetSceneView(Scene* scene)
{
    const Layer* layer = scene ? scene->mLayers.GetLayer(0) : nullptr;
    if (!layer)
        return false;
    SetView(layer->mViewRect, layer->mViewAngle, layer->mCullRect);
    return true;
}

void Renderer::SaveDiscoveryMap(Scene*)
{
    // The discovery map file is written by its own step; nothing is saved yet.
}

// Drawn by their own passes once the edit windows, the HUD and the editor draw.
void Renderer::DrawEditWindows(const FrameGame&, bool) {}
void Renderer::DrawTextLayerWindow(const FrameGame&, Scene*) {}
void Renderer::DrawEditorOverlays(Scene*) {}
void Renderer::DrawGravityIndicator(Scene*) {}
void Renderer::DrawSceneTexts(Scene*) {}
void Renderer::DrawCompass(Scene*) {}
void Renderer::DrawLogo(Scene*) {}
void Renderer::DrawPauseTexts(Scene*) {}
void Renderer::RenderSceneThumbnail(Scene*, const VectorI&) {}

}  // namespace SLV
