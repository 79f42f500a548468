// Screen-space pieces over the world: each player's crosshair when it aims
// with a stick or buttons, the bars scripts gave the local players, the
// editor's and edit windows' screen buttons, and the full-screen fade.
#include "render/draw/HUDDraw.h"

#include <cmath>

#include "assembly/Assembly.h"
#include "foundation/settings/UserConfig.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerList.h"
#include "gameplay/SceneDrawLists.h"
#include "gameplay/SceneServices.h"
#include "physics/MO.h"
#include "render/FrameRequest.h"
#include "render/Mesh.h"
#include "render/Renderer.h"
#include "render/draw/OverlayDraw.h"
#include "world/SceneCameras.h"
#include "world/SceneCore.h"
#include "world/SceneDrawing.h"
#include "world/ScreenButton.h"

namespace SLV {

namespace {

// The local players' bars lie this many pixels apart.
constexpr float PlayerBarsStep = 30.0f;

// A hologram being built counts as a disabled assembly.
bool HasLiveAssembly(const Controller& c)
{
    const Assembly* a = c.mAssemblyLinked;
    return a && !a->mDead && !a->mBeingConstructed;
}

bool ShowsCrosshair(Controller& c)
{
    if (c.mIsMenuController)
        return !c.mUsingMouse;
    // The input end of a remote-control chain holds the device.
    const Controller& input = *c.GetInputController();
    return input.HasGameControllerAttached() && HasLiveAssembly(c) && c.mRemoteControlling.count == 0 &&
           !c.mPlacingConstruct && input.GetIsHumanAndPlayingOnThisComputer() && input.mGameControllerType != 0 &&
           input.mGameControllerType != 3;
}

void DrawTextured(Renderer& renderer, Mesh& mesh)
{
    renderer.UpdateTexture(mesh.mTexture);
    renderer.DrawMesh(&mesh);
}

}  // namespace

void HUDDraw::DrawScreenButtons(ScreenButtonList* list)
{
    if (!list)
        return;
    for (int32_t i = 0; i < list->count; ++i)
    {
        ScreenButton& button = *list->data[i];
        if (!button.mVisible)
            continue;
        const float lit = button.mAlwaysLit ? 1.0f : button.mHighlightFade;
        // 195 unlit to 255 fully lit; at 255 the vertex colours stay.
        const uint8_t alpha = uint8_t(std::trunc(lit * 60.0f + 195.0f));
        if (button.mPictureMesh.mTexture)
        {
            mRenderer.UpdateTexture(button.mPictureMesh.mTexture);
            mRenderer.DrawMesh(&button.mPictureMesh, alpha);
        }
        if (button.mSlider && button.mFillMesh.mTexture)
        {
            mRenderer.UpdateTexture(button.mFillMesh.mTexture);
            mRenderer.DrawMesh(&button.mFillMesh, alpha);
        }
        if (button.mHovered)
            DrawTextured(mRenderer, button.mLabelMesh);
    }
}

void HUDDraw::DrawControllerHUDs(const FrameScene* scene, bool noBars)
{
    if (!scene)
        return;
    mRenderer.SetScreenView();
    RectF view = mRenderer.mViewRect;
    Camera& camera = scene->mCameras.GetFinalCamera();
    const ControllerList& list = *scene->mCore.mControllers;
    for (int32_t i = 0; i < list.Count(); ++i)
    {
        Controller& c = *list.At(i);
        if (!ShowsCrosshair(c))
            continue;
        c.UpdateCrosshairMesh(&camera);
        if (c.mCrosshairMesh.mTexture)
            DrawTextured(mRenderer, c.mCrosshairMesh);
    }
    if (noBars)
        return;
    for (int32_t i = 0; i < list.Count(); ++i)
    {
        Controller& c = *list.At(i);
        if (!HasLiveAssembly(c) || !c.GetIsHumanAndPlayingOnThisComputer())
            continue;
        mRenderer.SetView(view, 0.0f, view);
        const DefaultMan<UIBar>& bars = c.mUIBars.mBars;
        for (int32_t b = 0; b < bars.count; ++b)
        {
            UIBar& bar = *bars.data[b];
            if (!bar.mVisible && !bar.mLabelVisible)
                continue;
            bar.Draw(&camera);
            // A hidden bar keeps its old quads: only its label draws.
            if (bar.mVisible)
            {
                DrawTextured(mRenderer, bar.mBGMesh);
                DrawTextured(mRenderer, bar.mBarMesh);
            }
            if (bar.mLabelVisible && !bar.mLabel.empty())
                DrawTextured(mRenderer, bar.mLabelMesh);
        }
        view.mP1.mY += PlayerBarsStep;
        view.mP2.mY += PlayerBarsStep;
    }
}

void HUDDraw::DrawFadeQuad(const FrameScene* scene, const ColorRGBA& color)
{
    if (!scene || color.mAlpha == 0)
        return;
    Mesh& mesh = scene->mDrawing.mFullScrFadeMesh;
    if (!mesh.mTexture)
        mesh.SetTextureByName("Editor\\white.png");
    if (!mesh.mTexture)
        return;
    mRenderer.SetScreenView();
    mesh.SetQuad(mesh.mTexture, RectF(VectorF(), mRenderer.mGivenSizeF), color, false, false);
    mesh.mBlendMode = 0;
    mRenderer.UpdateTexture(mesh.mTexture);
    mRenderer.DrawMesh(&mesh);
}

void HUDDraw::DrawBlueprintMenus(const FrameScene*)
{
    // The in-game blueprint menus draw here once the players carry them.
}

void HUDDraw::DrawEditorOverlays(const FrameScene* scene)
{
    if (scene)
        OverlayDraw(mRenderer, *this).Draw(*scene);
}

void HUDDraw::DrawGravityIndicator(const FrameScene* scene)
{
    // Outside edit mode the view stays as it was.
    if (!scene || !scene->mCore.mEditMode)
        return;
    if (const Layer* layer = scene->mCore.mLayers.GetLayer(0))
        mRenderer.SetView(layer->mViewRect, layer->mViewAngle, layer->mCullRect);
    if (!scene->mCore.mDrawOptions.mDebugSwitchG)
        return;
    Mesh& grid = scene->mServices.HUDMesh(SceneServices::GravityGridSlot);
    scene->mDrawLists.BuildGravityGridMesh(grid, scene->mCameras.GetFinalCamera());
    mRenderer.DrawMeshVBO(&grid);
}

void HUDDraw::DrawSceneTexts(const FrameScene* scene)
{
    if (!scene)
        return;
    mRenderer.SetScreenView();
    if (gUserConfig && gUserConfig->mDebugKeysEnabled)
    {
        SceneServices& services = scene->mServices;
        for (SceneServices::HUDMeshSlot slot :
             {SceneServices::PhysicsDebugSlot, SceneServices::PhysicsPanelSlot, SceneServices::LuaErrorSlot})
            mRenderer.DrawMesh(&services.HUDMesh(slot));
        if (scene->mCore.mDrawOptions.mDebugSwitchK)
            AddActiveObjectMarks(*scene);
    }
    mRenderer.DrawMesh(&scene->mDrawing.mWorldTextMesh);
}

void HUDDraw::AddActiveObjectMarks(const FrameScene& scene)
{
    const VectorF size = scene.mCameras.mEditCamera.mViewportSize;
    const MOList& mos = scene.mCore.mMOs;
    for (int32_t i = mos.count - 1; i >= 0; --i)
    {
        const MO* mo = mos.data[i];
        if (!mo || !mo->mActive)
            continue;
        const VectorF f = scene.mCore.mLayers.InvertLayerTransform(mo->mPosition, 0);
        VectorF pen(std::trunc(f.mX * size.mX), std::trunc(f.mY * size.mY));
        const Assembly* assembly = mo->mAssemblyLinked;
        if (assembly && assembly->mBlueprint.mUpdateWhenOutOfSight)
            scene.mDrawing.mWorldTextMesh.AddText("A", pen, 18.0f, ColorRGBA(255, 0, 0, 255));
        else
            scene.mDrawing.mWorldTextMesh.AddOutlinedText("A", pen, 18.0f, ColorRGBA(255, 255, 255, 255),
                                                          ColorRGBA(255, 0, 0, 0));
    }
}

void HUDDraw::DrawCompass(const FrameScene* scene)
{
    if (!scene)
        return;
    mRenderer.SetScreenView();
    SceneServices& services = scene->mServices;
    services.DrawCompass();
    // The ring behind, the turning face, the hand in front.
    for (int32_t k : {1, 0, 2})
        DrawTextured(mRenderer, services.mHUDMeshes[k]);
}

void HUDDraw::DrawLogo(const FrameScene* scene)
{
    if (!scene)
        return;
    mRenderer.SetScreenView();
    DrawTextured(mRenderer, scene->mServices.LogoMesh());
}

void HUDDraw::DrawPauseTexts(const FrameScene* scene)
{
    if (!scene)
        return;
    mRenderer.SetScreenView();
    DrawTextured(mRenderer, scene->mServices.PauseMesh());
}

}  // namespace SLV
