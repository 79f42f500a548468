/*
 * Thin forwarding to the shared scene. SceneDeleter is defined here, where Scene is a complete
 * type, so that delete runs its destructor.
 */
#include "common/SharedOwners.h"

#include "common/SharedScene.h"

namespace SLV::test {

SceneCore& SharedCore() { return SharedScene(); }

Scene& SharedHolder() { return SharedScene(); }

Scene& SharedAsItStands() { return SharedSceneAsItStands(); }

void SceneDeleter::operator()(Scene* scene) const
{
    delete scene;
}

OwnScene MakeScene()
{
    return OwnScene(new Scene);
}

void ClearShared()
{
    SharedAsItStands().Clear();
}

}  // namespace SLV::test
