// Terrain operations of the scene editor: the selection a bake run uses, and
// the meta-map objects that scripts place and a reset or save removes.
#include "editor/SceneTOEdit.h"
#include "world/SceneFields.h"
#include "world/scene/Scene.h"

#include "world/LayerList.h"
#include "world/SceneTerrain.h"
#include "world/TO.h"

namespace SLV {

void Scene::SelectOverlappingTOs() { SceneTOEdit::Of(*this).SelectOverlappingTOs(); }

void Scene::DeleteSelectedTOs() { SceneTOEdit::Of(*this).DeleteSelected(); }

void Scene::DeleteMetaMapTOs()
{
    DefaultMan<TO>& tos = Terrain().mTOs;
    SceneTOEdit edit = SceneTOEdit::Of(*this);
    for (int32_t i = tos.count - 1; i >= 0; --i)
        if (tos.data[i]->mMetaMap)
            edit.DeleteTOAt(i, true);
    if (Terrain().mTOOrderChanged)
    {
        Terrain().mTOOrderChanged = false;
        Fields().mZoneListDirty = true;
    }
}

}  // namespace SLV
