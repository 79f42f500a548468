// Screen-space pieces over the world: each player's crosshair when it aims
// with a stick or buttons, the bars scripts gave the local players, and the
// editor's and edit windows' screen buttons.
#include <cmath>

#include "assembly/Assembly.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerList.h"
#include "render/Mesh.h"
#include "render/Renderer.h"
#include "world/ScreenButton.h"
#include "world/scene/Scene.h"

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

void Renderer::DrawScreenButtons(ScreenButtonList* list)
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
            UpdateTexture(button.mPictureMesh.mTexture);
            DrawMesh(&button.mPictureMesh, alpha);
        }
        if (button.mSlider && button.mFillMesh.mTexture)
        {
            UpdateTexture(button.mFillMesh.mTexture);
            DrawMesh(&button.mFillMesh, alpha);
        }
        if (button.mHovered)
            DrawTextured(*this, button.mLabelMesh);
    }
}

void Renderer::DrawControllerHUDs(Scene* scene, bool noBars)
{
    if (!scene)
        return;
    SetScreenView();
    RectF view = mViewRect;
    Camera& camera = scene->GetFinalCamera();
    const ControllerList& list = *scene->mControllers;
    for (int32_t i = 0; i < list.Count(); ++i)
    {
        Controller& c = *list.At(i);
        if (!ShowsCrosshair(c))
            continue;
        c.UpdateCrosshairMesh(&camera);
        if (c.mCrosshairMesh.mTexture)
            DrawTextured(*this, c.mCrosshairMesh);
    }
    if (noBars)
        return;
    for (int32_t i = 0; i < list.Count(); ++i)
    {
        Controller& c = *list.At(i);
        if (!HasLiveAssembly(c) || !c.GetIsHumanAndPlayingOnThisComputer())
            continue;
        SetView(view, 0.0f, view);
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
                DrawTextured(*this, bar.mBGMesh);
                DrawTextured(*this, bar.mBarMesh);
            }
            if (bar.mLabelVisible && !bar.mLabel.empty())
                DrawTextured(*this, bar.mLabelMesh);
        }
        view.mP1.mY += PlayerBarsStep;
        view.mP2.mY += PlayerBarsStep;
    }
}

}  // namespace SLV
