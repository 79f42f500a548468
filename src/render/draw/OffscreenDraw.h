// Pictures rendered off-screen: scene thumbnails and the scene map, blueprint
// thumbnails and previews, particle-system thumbnails and baked layer
// textures. Each call switches to instant mode, renders into a render texture
// made for it, reads the pixels back and deletes the texture again. Where a
// picture needs transparency the view is rendered over black and over white
// and the alpha comes from the difference (Renderer::AlphaFromTwoBackgrounds).
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/BasicArray.h"
#include "foundation/Color.h"
#include "foundation/Rect.h"
#include "foundation/Vector.h"

namespace SLV {

class Assembly;
class EditWindowDraw;
class File;
class LayerDraw;
class LightDraw;
class Picture;
class PSDraw;
class Renderer;
struct FrameScene;
class TO;
struct RenderTexture;

// The side of the scene map's bake, and the thumbnails of scenes in libraries.
constexpr int32_t SceneMapSide = 4096;
constexpr int32_t SceneThumbnailSide = 1024;
constexpr int32_t BlueprintThumbnailSide = 256;

class OffscreenDraw
{
public:
    OffscreenDraw(Renderer& renderer, LayerDraw& layers, LightDraw& lights, PSDraw& ps, EditWindowDraw& editWindows);
    ~OffscreenDraw();
    OffscreenDraw(const OffscreenDraw&) = delete;
    OffscreenDraw& operator=(const OffscreenDraw&) = delete;

    // The scene's layers over a clear colour into a picture of the given size.
    void RenderSceneToPicture(const FrameScene* scene, const RectF& view, const ColorRGBA& clear, Picture& target,
                              const VectorI& size, bool discoveryOverlay, bool activityEntries);
    // A square picture of the scene's terrain (or of the whole scene) with
    // transparency; appended as PNG to file when one is given, else left in
    // BlackPicture(). Writes the scene's preview rectangle.
    bool RenderSceneThumbnail(const FrameScene* scene, const VectorI& size, File* file, bool discoveryOverlay,
                              bool* hasTransparency, bool wholeScene);
    // The selected terrain objects of a layer, turned to their tightest
    // upright framing, as a transparent PNG.
    bool RenderLayerTexture(const FrameScene* scene, File& file, int32_t layer, float scale);
    void RenderLayerSelectionToPicture(const FrameScene* scene, int32_t layer, const RectF& view,
                                       const ColorRGBA& clear, Picture& target, const VectorI& size);
    bool RenderBlueprintThumbnail(Assembly* assembly, File& file, bool* hasTransparency);
    bool RenderAssemblyToPicture(Assembly* assembly, const ColorRGBA& clear, Picture& target, RectF* framed);
    bool RenderBlueprintPreview(Assembly* assembly, File* file, bool* hasTransparency, RectF* framed);
    // The particle system the scene is saving; uniform tells whether it drew
    // nothing distinguishable in its square.
    bool RenderPSThumbnail(const FrameScene* scene, File& file, bool* uniform);
    void RecreateOffscreenTexture(const VectorI& size);

    // The last render over black (after a transparent render: the result).
    Picture& BlackPicture();
    Picture& WhitePicture();
    const BasicArray<uint8_t>& ReadBack() const { return mReadBack; }

private:
    void CreatePictures();
    // Instant mode, an empty buffer and the viewport remembered.
    void Begin();
    // A fresh render texture of the size as target, its viewport, cleared.
    void StartTarget(const VectorI& size, const ColorRGBA& clear);
    void ReadBackViewport();
    void Close();
    void DrawBlueprintOf(Assembly& assembly);
    // The name at the top, the resource masses and their bars below, in screen pixels.
    void DrawBlueprintThumbnailMarks(Assembly& assembly);
    bool EncodeBlack(File* file, bool* hasTransparency);

    Renderer& mRenderer;
    LayerDraw& mLayers;
    LightDraw& mLights;
    PSDraw& mPS;
    EditWindowDraw& mEditWindows;
    std::unique_ptr<Picture> mPictures[2];
    BasicArray<uint8_t> mReadBack;
    VectorI mReadSize;
    RenderTexture* mTarget = nullptr;
    VectorI mSavedViewport;
    BasicArray<TO*> mLayerTOs;
};

}  // namespace SLV
