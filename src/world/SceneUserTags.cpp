#include "world/SceneUserTags.h"

#include "foundation/settings/UserConfig.h"

namespace SLV {

std::string GetSceneUserTagValue(const std::string& sceneName, const std::string& tag)
{
    if (!gUserConfig)
        return {};
    return gUserConfig->GetSceneTag(gUserConfig->FindScene(sceneName), tag);
}

}  // namespace SLV
