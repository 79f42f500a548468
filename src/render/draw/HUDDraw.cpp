// Screen-space pieces over the world: each player's crosshair when it aims
// with a stick or buttons, the bars scripts gave the local players, the
// editor's and edit windows' screen buttons, the players' blueprint menus and
// the full-screen fade.
#include "render/draw/HUDDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "assembly/Assembly.h"
#include "foundation/settings/UserConfig.h"
#include "gameplay/BlueprintMenu.h"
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
#include "world/SceneDrawing.h"
#include "world/SceneEditMode.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"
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

// Works on two controllers: the device questions go to the input end of the chain, the questions
// about the assembly to c itself. For a player with no chain the two may well be one object.
bool ShowsCrosshair(Controller& c)
{
    // A menu controller is settled here, so it needs no assembly and none of the tests below apply
    // to it.
    if (c.mIsMenuController)
        return !c.mUsingMouse;
    // The input end of a remote-control chain holds the device.
    const Controller& input = *c.GetInputController();
    // A player who steers something by remote control or is placing a construct gets no crosshair,
    // and neither do controller types 0 and 3.
    return input.HasGameControllerAttached() && HasLiveAssembly(c) && c.mRemoteControlling.count == 0 &&
           !c.mPlacingConstruct && input.GetIsHumanAndPlayingOnThisComputer() && input.mGameControllerType != 0 &&
           input.mGameControllerType != 3;
}

void DrawTextured(Renderer& renderer, Mesh& mesh)
{
    renderer.UpdateTexture(mesh.mTexture);
    renderer.DrawMesh(&mesh);
}

void DrawWithAlpha(Renderer& renderer, Mesh& mesh, uint8_t alpha)
{
    renderer.UpdateTexture(mesh.mTexture);
    renderer.DrawMesh(&mesh, alpha);
}

// A mesh at alpha, and added once more at the flash alpha while it flashes.
void DrawFlashing(Renderer& renderer, Mesh& mesh, uint8_t alpha, uint8_t flash)
{
    // This call also makes the mesh's texture current, which the added draw below relies on, since
    // it sets none itself.
    DrawWithAlpha(renderer, mesh, alpha);
    if (flash != 0)
        renderer.DrawMesh(&mesh, false, ColorRGBA(255, 255, 255, flash), true, false, 1);
}

// The part of a timer run, 1 once it reached its limit and 0 without one.
float Fraction(const Timer& timer)
{
    // Also keeps the division below from a zero limit. DrawBlueprintMenu takes anything under 1 as
    // a running animation, so a timer without a limit reads as one at its start.
    if (timer.mTimeLimit <= 0.0f)
        return 0.0f;
    // A time of 0.1 against a limit of 0.4 gives 0.25. At or past the limit the result is exactly
    // 1, which lets DrawBlueprintMenu compare it with == 1.0f.
    return timer.mTime >= timer.mTimeLimit ? 1.0f : timer.mTime / timer.mTimeLimit;
}

uint8_t TruncByte(float v)
{
    // Clamped before the cast, because converting a float outside the byte's range is undefined.
    // 63.75 gives 63, 1020 gives 255 and -3 gives 0.
    return uint8_t(std::clamp(std::trunc(v), 0.0f, 255.0f));
}

}  // namespace

void HUDDraw::DrawScreenButtons(ScreenButtonList* list)
{
    if (!list)
        return;
    // List order is drawing order, so a later button lies over an earlier one where they meet.
    for (int32_t i = 0; i < list->count; ++i)
    {
        ScreenButton& button = *list->data[i];
        if (!button.mVisible)
            continue;
        // mAlwaysLit overrides the hover fade. A fade of 0.5 gives an alpha of 0.5 * 60 + 195 =
        // 225 below.
        const float lit = button.mAlwaysLit ? 1.0f : button.mHighlightFade;
        // 195 unlit to 255 fully lit; at 255 the vertex colours stay.
        const uint8_t alpha = uint8_t(std::trunc(lit * 60.0f + 195.0f));
        if (button.mPictureMesh.mTexture)
        {
            mRenderer.UpdateTexture(button.mPictureMesh.mTexture);
            mRenderer.DrawMesh(&button.mPictureMesh, alpha);
        }
        // The fill goes over the picture at the same alpha, so a slider brightens as one piece.
        if (button.mSlider && button.mFillMesh.mTexture)
        {
            mRenderer.UpdateTexture(button.mFillMesh.mTexture);
            mRenderer.DrawMesh(&button.mFillMesh, alpha);
        }
        // The label comes last and without the button's alpha, so it is not dimmed while the
        // highlight is still fading in.
        if (button.mHovered)
            DrawTextured(mRenderer, button.mLabelMesh);
    }
}

void HUDDraw::DrawControllerHUDs(const FrameScene* scene, bool noBars)
{
    if (!scene)
        return;
    mRenderer.SetScreenView();
    // A copy, taken after SetScreenView so that it holds the screen's rectangle. The bar loop
    // moves this copy from player to player.
    RectF view = mRenderer.mViewRect;
    Camera& camera = scene->mCameras.GetFinalCamera();
    // The list must exist whenever a scene is passed in; it is dereferenced without a test.
    const ControllerList& list = *scene->mRuntime.mControllers;
    for (int32_t i = 0; i < list.Count(); ++i)
    {
        Controller& c = *list.At(i);
        if (!ShowsCrosshair(c))
            continue;
        // Laid out anew for the final camera before each draw. A mesh that has no texture after
        // that is passed over.
        c.UpdateCrosshairMesh(&camera);
        if (c.mCrosshairMesh.mTexture)
            DrawTextured(mRenderer, c.mCrosshairMesh);
    }
    if (noBars)
        return;
    // A second pass over the players, so that the bars lie over all crosshairs and the moved view
    // cannot shift a crosshair.
    for (int32_t i = 0; i < list.Count(); ++i)
    {
        Controller& c = *list.At(i);
        // A player skipped here does not move the view, so the next one takes the row and no gap
        // is left.
        if (!HasLiveAssembly(c) || !c.GetIsHumanAndPlayingOnThisComputer())
            continue;
        // The bars keep their own coordinates and the view moves instead. For the third player
        // with bars it has moved by 60, so the same coordinates land 60 pixels less in y.
        mRenderer.SetView(view, 0.0f, view);
        const DefaultMan<UIBar>& bars = c.mUIBars.mBars;
        for (int32_t b = 0; b < bars.count; ++b)
        {
            UIBar& bar = *bars.data[b];
            // The bar and its label are shown independently; the work is skipped only when both
            // are off.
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
    // Looked up only while the scene's mesh has no texture. If the lookup fails the fade is not
    // drawn and the next call tries again.
    if (!mesh.mTexture)
        mesh.SetTextureByName("Editor\\white.png");
    if (!mesh.mTexture)
        return;
    mRenderer.SetScreenView();
    // Rebuilt on each call, because both the screen size and the fade's colour can have changed
    // since the last one.
    mesh.SetQuad(mesh.mTexture, RectF(VectorF(), mRenderer.mGivenSizeF), color, false, false);
    mesh.mBlendMode = 0;
    mRenderer.UpdateTexture(mesh.mTexture);
    mRenderer.DrawMesh(&mesh);
}

void HUDDraw::DrawBlueprintMenus(const FrameScene* scene)
{
    if (!scene || !scene->mRuntime.mControllers)
        return;
    // In edit mode the menus appear only while the scene is being played at the same time.
    if (scene->mMode.mEditMode && !scene->mServices.mPlayWhileEditing)
        return;
    const ControllerList& list = *scene->mRuntime.mControllers;
    bool first = true;
    for (int32_t i = 0; i < list.Count(); ++i)
    {
        Controller& c = *list.At(i);
        if (!c.GetIsHumanAndPlayingOnThisComputer() || !c.GetMenuVisible())
            continue;
        // The layout must come before the drawing, which takes the meshes and the carousel's
        // rectangle as they stand.
        c.mBlueprintMenu.Layout();
        if (first)
            mRenderer.SetScreenView();
        // The screen view is set once, for the first menu found. The later ones depend on
        // DrawBlueprintMenu putting back the view it changes.
        first = false;
        DrawBlueprintMenu(c.mBlueprintMenu);
    }
}

// The zoom is done with the view, not the meshes: a view grown about the menu's centre makes the
// unchanged meshes look smaller. A view 1.3 times as large shows the menu at about 77 percent of
// its size.
void HUDDraw::DrawBlueprintMenu(BlueprintMenu& menu)
{
    constexpr float QuarterTurn = 1.5707963f;
    const float fc = Fraction(menu.mCloseTimer);
    const float fo = Fraction(menu.mOpenTimer);
    // A closed menu still draws while one of its timers runs, so that it can shrink away.
    if (!menu.mOpen && fc == 1.0f && fo == 1.0f)
        return;
    float scale = 1.0f;
    // Opening wins when both timers run. It goes from 1.3 at the start through about 1.09 halfway
    // to 1; closing goes from 1 through about 1.09 to 1.3.
    if (fo < 1.0f)
        scale = 1.3f - 0.3f * std::sin(fo * QuarterTurn);
    else if (fc < 1.0f)
        scale = 1.0f + 0.3f * (1.0f - std::cos(fc * QuarterTurn));
    const bool scaled = fo < 1.0f || fc < 1.0f;
    // The three values SetView replaces, kept so that they can be put back at the end.
    const RectF view = mRenderer.mViewRect;
    const float rotation = mRenderer.mViewRotation;
    const RectF cull = mRenderer.mCullRect;
    if (scaled)
    {
        const VectorF c = menu.GetFrameRectF().GetCenter();
        // The centre stays in place. With the centre at 400 and a scale of 1.3, a view from 0 to
        // 800 becomes one from -120 to 920.
        const RectF grown((view.mP1 - c) * scale + c, (view.mP2 - c) * scale + c);
        mRenderer.SetView(grown, rotation, grown);
    }

    DrawTextured(mRenderer, menu.mBackgroundMesh);
    // The entries slide through the carousel and are cut at its edges.
    const RectI box = menu.GetCarouselRect();
    // The box's corners may come in either order, hence the minimum for the origin and the
    // absolute difference for the size.
    mRenderer.mCurrentCom->SetScissor(std::min(box.mP1.mX, box.mP2.mX), std::min(box.mP1.mY, box.mP2.mY),
                                      std::abs(box.mP2.mX - box.mP1.mX), std::abs(box.mP2.mY - box.mP1.mY));
    auto drawCategory = [&](int32_t category) {
        // The shown and the previous category can both be out of range, for instance -1 for none.
        if (category < 0 || category >= menu.mCategories.count)
            return;
        const DefaultMan<BlueprintMenuEntry>& entries = menu.mCategories.data[category]->mEntries;
        for (int32_t e = 0; e < entries.count; ++e)
            DrawBlueprintMenuEntry(*entries.data[e]);
    };
    // The category shown and, while the carousel slides, the one going out.
    drawCategory(menu.mCategories.selected);
    // Without this test a resting carousel would draw its entries twice and blend them over
    // themselves.
    if (menu.mPreviousCategory != menu.mCategories.selected)
        drawCategory(menu.mPreviousCategory);
    // Must come before the second background, text and frame, which would otherwise be cut to the
    // carousel.
    mRenderer.ScissorOff();

    DrawTextured(mRenderer, menu.mBackground2Mesh);
    DrawTextured(mRenderer, menu.mTextMesh);
    DrawTextured(mRenderer, menu.mFrameMesh);
    // The cancel and back icons appear for controller types 1 and 2 only, and not at all for a
    // menu without a controller.
    if (menu.mController && (menu.mController->mGameControllerType == 1 || menu.mController->mGameControllerType == 2))
    {
        DrawTextured(mRenderer, menu.mCancelIconMesh);
        DrawTextured(mRenderer, menu.mBackIconMesh);
    }
    DrawTextured(mRenderer, menu.mArrowUpMesh);
    DrawTextured(mRenderer, menu.mArrowDownMesh);
    if (scaled)
        mRenderer.SetView(view, rotation, cull);
}

void HUDDraw::DrawBlueprintMenuEntry(BlueprintMenuEntry& entry)
{
    const float a = entry.mAlpha;
    const float v = entry.mFocus;
    DrawWithAlpha(mRenderer, entry.mThumbnailMesh, TruncByte(a * 255.0f));
    const bool partial = entry.IsPartial();
    if (v > 0.0f)
    {
        // The status pieces fade with the entry and with its focus: 0.5 of each gives 63 of 255.
        const uint8_t e = TruncByte(a * v * 255.0f);
        // Full strength at the start of a 0.25 s flash.
        const uint8_t f = TruncByte(entry.mFlash * 1020.0f * a * v);
        // A partial entry gets the partial status and the red light, both able to flash; a
        // complete one gets the new or ready status and the green light, steady.
        if (partial)
        {
            DrawFlashing(mRenderer, entry.mStatusPartialMesh, e, f);
            DrawFlashing(mRenderer, entry.mLightRedMesh, e, f);
        }
        else
        {
            DrawWithAlpha(mRenderer, entry.mNew ? entry.mStatusNewMesh : entry.mStatusReadyMesh, e);
            DrawWithAlpha(mRenderer, entry.mLightGreenMesh, e);
        }
        DrawFlashing(mRenderer, entry.mBarMesh, e, f);
        DrawFlashing(mRenderer, entry.mBarAllBitsMesh, e, f);
        DrawWithAlpha(mRenderer, partial ? entry.mFrameRedMesh : entry.mFrameMesh, e);
    }
    // Uses the entry's alpha alone, so the mark also shows on entries without focus. A partial
    // entry does not get it.
    if (!entry.mAffordable && !partial)
        DrawWithAlpha(mRenderer, entry.mNotEnoughResMesh, TruncByte(a * 255.0f));
}

void HUDDraw::DrawEditorOverlays(const FrameScene* scene)
{
    if (scene)
        OverlayDraw(mRenderer, *this).Draw(*scene);
}

void HUDDraw::DrawGravityIndicator(const FrameScene* scene)
{
    // Outside edit mode the view stays as it was.
    if (!scene || !scene->mMode.mEditMode)
        return;
    // Set before the switch is looked at, so the main layer's view stays for what draws next even
    // when the grid is off.
    if (const Layer* layer = scene->mLists.mLayers.GetLayer(0))
        mRenderer.SetView(layer->mViewRect, layer->mViewAngle, layer->mCullRect);
    if (!scene->mRuntime.mDrawOptions.mDebugSwitchG)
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
        // The marks go into the world text mesh, so they must be added before that mesh is drawn
        // below.
        if (scene->mRuntime.mDrawOptions.mDebugSwitchK)
            AddActiveObjectMarks(*scene);
    }
    mRenderer.DrawMesh(&scene->mDrawing.mWorldTextMesh);
}

void HUDDraw::AddActiveObjectMarks(const FrameScene& scene)
{
    const VectorF size = scene.mCameras.mEditCamera.mViewportSize;
    const MOList& mos = scene.mLists.mMOs;
    for (int32_t i = mos.count - 1; i >= 0; --i)
    {
        const MO* mo = mos.data[i];
        if (!mo || !mo->mActive)
            continue;
        // The inverse transform gives a fraction of the view, which the viewport's size turns into
        // pixels: 0.25 of a width of 800 puts the pen at 200.
        const VectorF f = scene.mLists.mLayers.InvertLayerTransform(mo->mPosition, 0);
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
