/*
 * Puts the shared scene into paused edit mode for a case and takes back what the case added. SetUp
 * records how many terrain objects and lights exist, and TearDown deletes from the end of each
 * list down to those counts, so a case must only append to them.
 */
#include "common/EditedSceneFixture.h"

#include "common/SharedOwners.h"
#include "world/LayerList.h"
#include "world/Light.h"
#include "world/SceneEditMode.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneStep.h"
#include "world/SceneTerrain.h"
#include "world/TO.h"

namespace SLV::test {

void EditedSceneFixture::SetUp()
{
    mScene.emplace(EditedSceneOf(*NamesOf(SharedCore()).mScene));
    ListsOf(mScene->core).mLayers.ResetToDefaults();
    EditModeOf(mScene->core).mEditMode = true;
    StepOf(mScene->core).mPaused = true;
    mScene->terrain.mGroups.DeleteAll();
    mScene->terrain.mGroups.selected = -1;
    mTOsBefore = mScene->terrain.mTOs.count;
    mLightsBefore = ListsOf(mScene->core).mLights.GetCount();
}

void EditedSceneFixture::TearDown()
{
    const EditedScene& scene = *mScene;
    DefaultMan<TO>& tos = scene.terrain.mTOs;
    while (tos.count > mTOsBefore)
    {
        // Taken out of the layers before DeleteTO, so that they do not go on listing a deleted
        // object. With 5 recorded and 7 present, indices 6 and 5 go.
        ListsOf(scene.core).mLayers.RemoveTO(tos.data[tos.count - 1]);
        scene.terrain.DeleteTO(tos.count - 1);
    }
    while (ListsOf(scene.core).mLights.GetCount() > mLightsBefore)
    {
        if (Layer* main = ListsOf(scene.core).mLayers.GetLayer(0))
            main->RemoveLight(ListsOf(scene.core).mLights.GetAt(ListsOf(scene.core).mLights.GetCount() - 1));
        ListsOf(scene.core).mLights.DeleteAt(ListsOf(scene.core).mLights.GetCount() - 1);
    }
    ListsOf(scene.core).mChangedLights.SetSize(0, ListsOf(scene.core).mChangedLights.capacity);
    scene.terrain.mGroups.DeleteAll();
    scene.terrain.mGroups.selected = -1;
    ListsOf(scene.core).mLayers.ResetToDefaults();
}

}  // namespace SLV::test
