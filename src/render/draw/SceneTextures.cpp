// Texture uploads run in instant mode before a frame records anything, so a
// frame never waits on a texture that is still in the buffer.
#include "render/draw/SceneTextures.h"

#include <cstring>

#include "render/FrameRequest.h"
#include "render/Mesh.h"
#include "render/Picture.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/draw/OffscreenDraw.h"
#include "world/SceneDrawing.h"

namespace SLV {

namespace {

// The preload executes the buffer once it holds this much; streaming stops adding uploads at the second.
constexpr int32_t PreloadFlushBytes = 10485760;
// A threshold, not a cap: the upload that crosses it is still recorded.
constexpr int32_t StreamFrameBytes = 1048576;

}  // namespace

SceneTextures::SceneTextures(Renderer& renderer, OffscreenDraw& offscreen) : mRenderer(renderer), mOffscreen(offscreen) {}

SceneTextures::~SceneTextures() = default;

// Empties the command buffer at the start, dropping whatever was recorded, so it must run before a
// frame records anything. Released textures are deleted and that work executed before the first
// upload.
void SceneTextures::PreloadSceneTextures(const BasicArray<Texture*>& list)
{
    GLRenderCom& com = *mRenderer.mCurrentCom;
    com.Empty();
    mRenderer.DeleteReleasedTexturesNow();
    com.ProcessBuffer();
    com.Empty();
    for (int32_t i = list.count - 1; i >= 0; --i)
    {
        mRenderer.UpdateTexture(list.data[i]);
        // Executing in batches keeps a long list from piling up in the buffer; emptying it starts
        // the next batch from zero.
        if (com.mWritePosition >= PreloadFlushBytes)
        {
            com.ProcessBuffer();
            com.Empty();
        }
    }
    // Executes the last batch, which stayed below the threshold.
    com.ProcessBuffer();
    com.Empty();
}

// Only records the uploads and leaves executing them to the caller. A non-empty list always
// advances by at least one entry, even if the buffer is already past the threshold. The count
// refers to entries at the list's end.
int32_t SceneTextures::UploadSomeSceneTextures(const BasicArray<Texture*>& list)
{
    GLRenderCom& com = *mRenderer.mCurrentCom;
    int32_t uploaded = 0;
    for (int32_t i = list.count - 1; i >= 0; --i)
    {
        mRenderer.UpdateTexture(list.data[i]);
        ++uploaded;
        if (com.mWritePosition >= StreamFrameBytes)
            break;
    }
    return uploaded;
}

bool SceneTextures::CopyPictureToTexture(const Picture& picture, Texture& texture)
{
    const VectorI size = picture.mFullSize;
    // Four bytes per pixel, computed in 64 bits: 64 by 32 pixels need 8192 bytes.
    const int64_t bytes = int64_t(size.mX) * size.mY * 4;
    if (size.mX <= 0 || size.mY <= 0 || picture.mChannels != 4 || int64_t(picture.mPixels.count) < bytes)
        return false;
    // Create keeps the texture's channel mode, so a one-channel texture is still refused below.
    if (texture.mGPUSize != size)
        texture.Create(size, texture.mOneChannel != 0, 0);
    // Only a four-channel texture of the picture's size takes the picture.
    if (texture.mOneChannel || texture.mGPUSize != size || int64_t(texture.mRGBAPixels.count) * 4 < bytes)
        return false;
    std::memcpy(texture.mRGBAPixels.data, picture.mPixels.data, size_t(bytes));
    texture.mPixelsChanged = 1;
    texture.mGPUStale = 1;
    texture.mDirtyRect = RectI(0, 0, size.mX, size.mY);
    return true;
}

void SceneTextures::BakeSceneMap(const FrameScene* scene, FrameDrawReport& report)
{
    report.mShortFrame = true;
    if (!scene)
        return;
    // Set before the texture check, so the scene is reported even when it has no preview texture
    // to fill.
    report.mBaked = &scene->mDrawing;
    Texture* texture = scene->mDrawing.mPreviewMesh.mTexture;
    if (!texture)
        return;
    mOffscreen.RenderSceneThumbnail(scene, VectorI(SceneMapSide, SceneMapSide), nullptr, false, nullptr, false);
    Picture& map = mOffscreen.BlackPicture();
    if (map.mPixels.count > 0)
        CopyPictureToTexture(map, *texture);
    texture->mGPUState = 3;
    GLRenderCom& com = *mRenderer.mCurrentCom;
    // Clears the buffer so that only this texture's upload is executed.
    com.Empty();
    mRenderer.UpdateTexture(texture);
    com.ProcessBuffer();
    com.Empty();
}

}  // namespace SLV
