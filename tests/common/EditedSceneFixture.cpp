#include "common/EditedSceneFixture.h"

#include "common/SharedOwners.h"
#include "world/LayerList.h"
#include "world/Light.h"
#include "world/SceneCore.h"
#include "world/SceneTerrain.h"
#include "world/TO.h"

namespace SLV::test {

void EditedSceneFixture::SetUp()
{
    mScene.emplace(EditedSceneOf(*SharedCore().mScene));
    mScene->core.mLayers.ResetToDefaults();
    mScene->core.mEditMode = true;
    mScene->core.mPaused = true;
    mScene->terrain.mGroups.DeleteAll();
    mScene->terrain.mGroups.selected = -1;
    mTOsBefore = mScene->terrain.mTOs.count;
    mLightsBefore = mScene->core.mLights.GetCount();
}

void EditedSceneFixture::TearDown()
{
    const EditedScene& scene = *mScene;
    DefaultMan<TO>& tos = scene.terrain.mTOs;
    while (tos.count > mTOsBefore)
    {
        scene.core.mLayers.RemoveTO(tos.data[tos.count - 1]);
        scene.terrain.DeleteTO(tos.count - 1);
    }
    while (scene.core.mLights.GetCount() > mLightsBefore)
    {
        if (Layer* main = scene.core.mLayers.GetLayer(0))
            main->RemoveLight(scene.core.mLights.GetAt(scene.core.mLights.GetCount() - 1));
        scene.core.mLights.DeleteAt(scene.core.mLights.GetCount() - 1);
    }
    scene.core.mChangedLights.SetSize(0, scene.core.mChangedLights.capacity);
    scene.terrain.mGroups.DeleteAll();
    scene.terrain.mGroups.selected = -1;
    scene.core.mLayers.ResetToDefaults();
}

}  // namespace SLV::test
