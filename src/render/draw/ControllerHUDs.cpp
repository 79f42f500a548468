// The players' HUD over the world: each player's crosshair when it aims
// with a stick or buttons, and the bars scripts gave it.
#include "assembly/Assembly.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerList.h"
#include "render/Mesh.h"
#include "render/Renderer.h"
#include "world/Scene.h"

namespace SLV {

namespace {

bool ShowsCrosshair(Controller& c)
{
    if (c.mIsMenuController)
        return !c.mUsingMouse;
    const Controller& input = *c.GetInputController();
    const Assembly* a = c.mAssemblyLinked;
    return input.HasGameControllerAttached() && a && !a->mDead && !a->mBeingConstructed &&
           c.mRemoteControlling.count == 0 && !c.mPlacingConstruct && input.mIsPlayer && input.mIsOnThisComputer &&
           input.mGameControllerType != 0 && input.mGameControllerType != 3;
}

}  // namespace

void Renderer::DrawControllerHUDs(Scene* scene, bool noBars)
{
    if (!scene)
        return;
    SetScreenView();
    Camera& camera = scene->GetFinalCamera();
    const ControllerList& list = *scene->mControllers;
    for (int32_t i = 0; i < list.Count(); ++i)
    {
        Controller& c = *list.At(i);
        if (ShowsCrosshair(c))
        {
            c.UpdateCrosshairMesh(&camera);
            if (c.mCrosshairMesh.mTexture)
            {
                UpdateTexture(c.mCrosshairMesh.mTexture);
                DrawMesh(&c.mCrosshairMesh);
            }
        }
        if (noBars)
            continue;
        const DefaultMan<UIBar>& bars = c.mUIBars.mBars;
        for (int32_t b = 0; b < bars.count; ++b)
        {
            UIBar& bar = *bars.data[b];
            if (!bar.mVisible && !bar.mLabelVisible)
                continue;
            bar.Draw(&camera);
            for (Mesh* mesh : {&bar.mBGMesh, &bar.mBarMesh, &bar.mLabelMesh})
            {
                // A hidden bar keeps its old quads: only its label draws.
                if (mesh == &bar.mLabelMesh ? !bar.mLabelVisible : !bar.mVisible)
                    continue;
                if (mesh->mTexture && mesh->mVertices.count > 0)
                {
                    UpdateTexture(mesh->mTexture);
                    DrawMesh(mesh);
                }
            }
        }
    }
}

}  // namespace SLV
