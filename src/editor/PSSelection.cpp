// The editor's selection inside the tree of the particle system being edited.
#include "particles/PS.h"
#include "world/scene/Scene.h"

namespace SLV {

void Scene::SelectParentPS()
{
    if (mEditChildPS && mEditChildPS->mParentPS)
        mEditChildPS = mEditChildPS->mParentPS;
}

}  // namespace SLV
