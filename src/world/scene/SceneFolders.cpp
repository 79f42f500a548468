/*
 * Builds a scene's relative folder paths from its file name, or from its scene name while the file
 * name is empty; the blueprints folder nests the scene folder.
 */
#include "foundation/Strings.h"
#include "world/scene/Scene.h"

namespace SLV {

std::string GetSceneFileName(const Scene& scene)
{
    return scene.mFileName.empty() ? scene.mName : scene.mFileName;
}

std::u16string GetSceneFolderName(const Scene& scene)
{
    return u"Scenes\\" + StringToWString(GetSceneFileName(scene));
}

std::u16string GetSceneBlueprintsFolder(const Scene& scene)
{
    return u"Blueprints\\" + GetSceneFolderName(scene);
}

}  // namespace SLV
