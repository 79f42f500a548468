// The editor's selection inside the tree of the particle system being edited.
#include "editor/SelectedObjectEdit.h"
#include "particles/PS.h"
#include "world/scene/Scene.h"

namespace SLV {

PS* Scene::GetSelectedPS() { return SelectedObjectEdit::Of(*this).GetSelectedPS(); }

void Scene::SelectParentPS()
{
    if (mEditChildPS && mEditChildPS->mParentPS)
        mEditChildPS = mEditChildPS->mParentPS;
}

}  // namespace SLV
