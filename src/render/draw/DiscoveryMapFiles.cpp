// The discovery map file: the scene's discovery render texture read back
// into memory and written run-length coded, or a file read and uploaded.
#include <vector>

#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/PathText.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "render/DiscoveryMapCoding.h"
#include "render/FrameRequest.h"
#include "render/Renderer.h"
#include "render/draw/WorldDraw.h"
#include "render/gl/GLTextureBytes.h"
#include "world/SceneDayLight.h"
#include "world/SceneDrawing.h"

namespace SLV {

namespace {

const VectorI MapSize(DiscoveryMapSide, DiscoveryMapSide);

// The file's drive-relative path; empty when the scene's name or folder would
// put it outside the discoveries folder.
std::u16string MapFilePath(const FrameScene& scene)
{
    const std::u16string path = DiscoveryMapPath(scene.mDayLight.GetDiscoveryBaseName());
    if (!IsInsideRelativeName(path))
    {
        SLVLogger::Error("Discovery map: refused the path " + WStringToString(path));
        return std::u16string();
    }
    return path;
}

// The scene's discovery render texture, with its file's path; null without
// a scene, a texture or a path the discoveries folder holds.
RenderTexture* MapAndPath(Renderer& renderer, const FrameScene* scene, std::u16string& path)
{
    if (!scene)
        return nullptr;
    RenderTexture* map = renderer.Records().FindRenderTexture(scene->mDayLight.mDiscoveryMapFile);
    if (!map)
        return nullptr;
    path = MapFilePath(*scene);
    return path.empty() ? nullptr : map;
}

}  // namespace

bool WorldDraw::SaveDiscoveryMap(const FrameScene* scene)
{
    std::u16string path;
    RenderTexture* map = MapAndPath(mRenderer, scene, path);
    if (!map)
        return false;
    std::vector<uint8_t> texels(static_cast<size_t>(DiscoveryMapBytes));
    if (!ReadRenderTextureRed(mRenderer, *map, MapSize, texels.data()))
        return false;
    File file;
    WriteDiscoveryMap(file, texels.data());
    if (!CreateFolders(u"DATA:", RemoveTrailingBackslash(GetFolderPartW(path))))
        return false;
    // The archive's save writes beside the old file and then replaces it.
    return file.Save(u"DATA:" + path);
}

bool WorldDraw::LoadDiscoveryMap(const FrameScene* scene)
{
    std::u16string path;
    RenderTexture* map = MapAndPath(mRenderer, scene, path);
    File file;
    if (!map || !file.Load(u"DATA:" + path))
        return false;
    std::vector<uint8_t> texels;
    if (!ReadDiscoveryMap(file, texels) || !UploadRenderTextureRed(mRenderer, *map, MapSize, texels.data()))
        return false;
    // The next discovery pass paints over the loaded map instead of restarting it.
    scene->mDrawing.mDiscoveryMapReset = false;
    return true;
}

}  // namespace SLV
