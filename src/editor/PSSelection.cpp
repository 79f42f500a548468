// The editor's selection inside the tree of the particle system being edited.
#include "particles/PS.h"
#include "world/Scene.h"

namespace SLV {

void Scene::SelectParentPS()
{
    if (mSelectedChildPS && mSelectedChildPS->mParentPS)
        mSelectedChildPS = mSelectedChildPS->mParentPS;
}

}  // namespace SLV
