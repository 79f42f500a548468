/*
 * Builds a scene's relative folder paths from its mName, nesting the scene path inside the
 * blueprints path.
 */
#include "foundation/Strings.h"
#include "world/scene/Scene.h"

namespace SLV {

std::u16string GetSceneFolderName(const Scene& scene) { return u"Scenes\\" + StringToWString(scene.mName); }

std::u16string GetSceneBlueprintsFolder(const Scene& scene) { return u"Blueprints\\" + GetSceneFolderName(scene); }

}  // namespace SLV
