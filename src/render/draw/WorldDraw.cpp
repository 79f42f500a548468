// World drawing: the renderer's operations that read scenes.
#include "foundation/Color.h"
#include "render/Renderer.h"
#include "world/Scene.h"

namespace SLV {

namespace {

// Until the world's layers are drawn, each kind of frame shows its own colour.
const ColorRGBA LoadingColor{18, 20, 30, 255};
const ColorRGBA SceneColor{70, 110, 160, 255};
const ColorRGBA ClosingColor{0, 0, 0, 255};

}  // namespace

void Renderer::DrawFrame(Scene* scene, FrameKind kind)
{
    GLRenderCom& com = *mCurrentCom;
    com.ResetState();
    com.SetRenderTargetDefault();
    com.SetViewport(0, 0, mWidth, mHeight);
    com.Clear(kind == FrameKind::Closing ? ClosingColor : kind == FrameKind::Loading ? LoadingColor : SceneColor);
    if (kind == FrameKind::Loading && scene)
    {
        // The loading screen's texts are laid out in window pixels.
        Mesh& texts = scene->mLoadingScreenMesh;
        SetViewRect(RectF(0.0f, 0.0f, float(mWidth), float(mHeight)));
        UpdateTexture(texts.mTexture);
        DrawMesh(&texts);
    }
    com.SwapBuffers(mWindow);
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

void Renderer::SaveDiscoveryMap(Scene*)
{
    // Scenes have no discovery render texture yet, so there is no map to save.
}

}  // namespace SLV
