#include "foundation/settings/UserConfig.h"
#include "world/Scene.h"

namespace SLV {

void Scene::SceneUndoAutoSave(const std::string& label, const std::string&)
{
    // The snapshot history comes with the scene's undo; until then only the
    // user's last action is recorded.
    if (gUserConfig)
        gUserConfig->mLastAction = label;
}

}  // namespace SLV
