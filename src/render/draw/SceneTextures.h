// The textures a scene waits for, uploaded all at once before the first frame
// or a few per frame while it runs, and the scene map baked into its preview
// texture.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "foundation/Vector.h"

namespace SLV {

struct FrameDrawReport;
class OffscreenDraw;
class Picture;
class Renderer;
struct FrameScene;
class Texture;

class SceneTextures
{
public:
    SceneTextures(Renderer& renderer, OffscreenDraw& offscreen);
    ~SceneTextures();

    // Uploads the whole list (from the last entry).
    void PreloadSceneTextures(const BasicArray<Texture*>& list);
    // Uploads from the end of the list until the buffer holds a megabyte; the count uploaded.
    int32_t UploadSomeSceneTextures(const BasicArray<Texture*>& list);
    void BakeSceneMap(const FrameScene* scene, FrameDrawReport& report);
    // Copies a baked picture into a four-channel texture of its size; false otherwise.
    static bool CopyPictureToTexture(const Picture& picture, Texture& texture);

    // The textures a scene-map bake uploads.
    BasicArray<Texture*> mBakeTextures;

private:
    Renderer& mRenderer;
    OffscreenDraw& mOffscreen;
};

}  // namespace SLV
