#include "foundation/Color.h"
#include "game/SLVGame.h"
#include "render/Renderer.h"
#include "world/Scene.h"

namespace SLV {

namespace {

// Until the world's layers are drawn, each kind of frame shows its own colour.
const ColorRGBA LoadingColor{18, 20, 30, 255};
const ColorRGBA SceneColor{70, 110, 160, 255};
const ColorRGBA ClosingColor{0, 0, 0, 255};

}  // namespace

void Renderer::DrawFrame(Scene* scene, SLVGame* game, bool closing, std::u16string text, const std::string&, float,
                         float, bool preload)
{
    if (preload && game)
    {
        // Textures reach the GPU with the texture manager; the lists only empty here.
        game->mGameScene.mPreloadList.count = 0;
        game->mMenuScene.mPreloadList.count = 0;
    }
    GLRenderCom& com = *mCurrentCom;
    com.ResetState();
    com.SetRenderTargetDefault();
    com.SetViewport(0, 0, mWidth, mHeight);
    com.Clear(closing ? ClosingColor : game && scene == &game->mLoadingScene ? LoadingColor : SceneColor);
    com.SwapBuffers(mWindow);
    EndFrame(std::move(text));
}

void Renderer::SaveDiscoveryMap(Scene*)
{
    // Scenes have no discovery render texture yet, so there is no map to save.
}

}  // namespace SLV
