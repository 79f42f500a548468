#include "foundation/Strings.h"
#include "world/Scene.h"

namespace SLV {

std::u16string GetSceneBlueprintsFolder(const Scene& scene)
{
    return u"Blueprints\\Scenes\\" + StringToWString(scene.mName);
}

}  // namespace SLV
