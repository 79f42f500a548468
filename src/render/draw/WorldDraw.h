// The frame: one scene drawn pass by pass into the renderer's current command
// buffer. Holds the drawing owners in the order they take each other and
// hands them out; the frame driver reaches it through the renderer's
// FrameDrawer, which the program sets once the renderer is made.
#pragma once

#include <cstdint>
#include <string>

#include "render/FrameRequest.h"
#include "render/draw/EditWindowDraw.h"
#include "render/draw/HUDDraw.h"
#include "render/draw/LayerDraw.h"
#include "render/draw/LayersPicture.h"
#include "render/draw/LightDraw.h"
#include "render/draw/OffscreenDraw.h"
#include "render/draw/PSDraw.h"
#include "render/draw/SceneTextures.h"

struct SDL_Window;

namespace SLV {

class ColorRGBA;
class LoadingScreen;
class Renderer;

class WorldDraw : public FrameDrawer
{
public:
    explicit WorldDraw(Renderer& renderer);

    // One frame as requested, ended with the renderer's EndFrame.
    bool DrawFrame(const FrameRequest& request) override;
    // A title and a subtitle over the faded scene, drawn and shown at once.
    bool DrawMessageFrame(const FrameScene* scene, const std::string& title, const std::string& subtitle,
                          uint8_t alpha) override;
    // The scene's discovery map to and from "DATA:Discoveries\" + its file
    // path with "dm" (DiscoveryMapFiles.cpp). A refused load leaves the map
    // and the scene's reset flag as they were.
    bool SaveDiscoveryMap(const FrameScene* scene) override;
    bool LoadDiscoveryMap(const FrameScene* scene) override;
    bool RenderSceneThumbnail(const FrameScene* scene, const VectorI& size, File* file, bool discoveryOverlay,
                              bool* hasTransparency, bool wholeScene) override;
    bool RenderBlueprintThumbnail(Assembly* assembly, File& file, bool* hasTransparency) override;
    bool RenderBlueprintPreview(Assembly* assembly, File* file, bool* hasTransparency, RectF* framed) override;
    bool RenderLayerTexture(const FrameScene* scene, File& file, int32_t layer, float scale) override;
    bool RenderPSThumbnail(const FrameScene* scene, File& file, bool* uniform) override;
    void PreloadSceneTextures(const FrameScene* scene) override;

    // The paths of a frame, without its common end.
    void DrawClosingPath(const FrameScene* scene, const FrameGame& game, const std::string& text, float gamma,
                         bool toSceneTexture);
    void DrawLoadingPath(const FrameScene* scene, LoadingScreen* screen, float gamma, bool toSceneTexture);
    void DrawGamePath(const FrameRequest& request);
    void SetupView(bool toSceneTexture, const FrameScene* scene, float gamma);
    void DrawDetachedEditWindows(const FrameGame& game);
    void PresentSceneTexture(const FrameScene* scene, const ColorRGBA& color, SDL_Window* window);

    PSDraw& PSs() { return mPS; }
    LayerDraw& Layers() { return mLayers; }
    LightDraw& Lights() { return mLights; }
    HUDDraw& HUD() { return mHUD; }
    EditWindowDraw& EditWindows() { return mEditWindows; }
    SceneTextures& Textures() { return mTextures; }
    OffscreenDraw& Offscreen() { return mOffscreen; }
    LayersPicture& KeptLayers() { return mKeptLayers; }

private:
    Renderer& mRenderer;
    PSDraw mPS;
    LayerDraw mLayers;
    LightDraw mLights;
    HUDDraw mHUD;
    EditWindowDraw mEditWindows;
    OffscreenDraw mOffscreen;
    SceneTextures mTextures;
    LayersPicture mKeptLayers;
};

}  // namespace SLV
