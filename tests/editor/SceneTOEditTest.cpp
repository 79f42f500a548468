#include <gtest/gtest.h>

#include "common/SharedScene.h"
#include "editor/SceneTOEdit.h"
#include "particles/PS.h"
#include "world/Camera.h"
#include "world/Light.h"
#include "world/SceneCameras.h"
#include "world/SceneTerrain.h"
#include "world/SceneTypes.h"
#include "world/TO.h"

namespace SLV {
namespace {

// The shared scene in paused SCENE editing with the default layers and an
// unturned edit camera; what a case adds goes again after it.
class SceneTOEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mScene = &test::SharedScene();
        mScene->mLayers.ResetToDefaults();
        mScene->mEditMode = true;
        mScene->mPaused = true;
        mScene->Cameras().mEditCamera.mOrientationAngle = Angle();
        mScene->mGroups.DeleteAll();
        mScene->mGroups.selected = -1;
        mTOsBefore = mScene->Terrain().mTOs.count;
        mLightsBefore = mScene->mLights.GetCount();
    }
    void TearDown() override
    {
        Scene& scene = *mScene;
        DefaultMan<TO>& tos = scene.Terrain().mTOs;
        while (tos.count > mTOsBefore)
        {
            scene.mLayers.RemoveTO(tos.data[tos.count - 1]);
            scene.Terrain().DeleteTO(tos.count - 1);
        }
        while (scene.mLights.GetCount() > mLightsBefore)
        {
            scene.mLayers.GetLayer(0)->RemoveLight(scene.mLights.GetAt(scene.mLights.GetCount() - 1));
            scene.mLights.DeleteAt(scene.mLights.GetCount() - 1);
        }
        scene.mChangedLights.SetSize(0, scene.mChangedLights.capacity);
        scene.mGroups.DeleteAll();
        scene.mGroups.selected = -1;
        scene.mLayers.ResetToDefaults();
    }

    SceneTOEdit Edit() { return SceneTOEdit::Of(*mScene); }
    TO* AddTO(int32_t layer, const RectF& rect, bool selected)
    {
        TO* to = mScene->Terrain().AddTO();
        to->mLayer = layer;
        to->mQuad.SetRect(rect);
        to->mSelected = selected;
        to->mSceneId = mScene->mNextEditId++;
        mScene->mLayers.AddTO(to);
        return to;
    }
    int32_t Index(const TO* to) const
    {
        for (int32_t i = 0; i < mScene->Terrain().mTOs.count; ++i)
            if (mScene->Terrain().mTOs.data[i] == to)
                return i;
        return -1;
    }

    Scene* mScene = nullptr;
    int32_t mTOsBefore = 0;
    int32_t mLightsBefore = 0;
};

TEST_F(SceneTOEditTest, CloningTwiceClonesTheClones)
{
    TO* source = AddTO(2, RectF(0, 0, 4, 4), true);
    Light* light = mScene->mLights.AddLight(true);
    light->mPosition = VectorF(10, 10);
    light->mSelected = true;

    ASSERT_TRUE(Edit().CloneSelected());
    ASSERT_TRUE(Edit().CloneSelected());
    DefaultMan<TO>& tos = mScene->Terrain().mTOs;
    ASSERT_EQ(tos.count, mTOsBefore + 3);
    const TO* first = tos.data[tos.count - 2];
    const TO* second = tos.data[tos.count - 1];
    EXPECT_FALSE(source->mSelected);
    EXPECT_FALSE(first->mSelected);
    EXPECT_TRUE(second->mSelected);
    EXPECT_EQ(first->GetCenter(), VectorF(3, 2));
    EXPECT_EQ(second->GetCenter(), VectorF(4, 2));
    EXPECT_EQ(second->mLayer, 2);
    EXPECT_EQ(mScene->mLayers.GetLayer(2)->mTOs.count, 3);
    EXPECT_NE(first->mSceneId, source->mSceneId);
    EXPECT_NE(second->mSceneId, first->mSceneId);

    ASSERT_EQ(mScene->mLights.GetCount(), mLightsBefore + 3);
    const Light* lastLight = mScene->mLights.GetAt(mScene->mLights.GetCount() - 1);
    EXPECT_EQ(lastLight->mPosition, VectorF(12, 10));
    EXPECT_TRUE(lastLight->mSelected);
    EXPECT_FALSE(light->mSelected);

    // Nothing selected: nothing cloned.
    for (int32_t i = 0; i < tos.count; ++i)
        tos.data[i]->mSelected = false;
    for (int32_t i = 0; i < mScene->mLights.GetCount(); ++i)
        mScene->mLights.GetAt(i)->mSelected = false;
    EXPECT_FALSE(Edit().CloneSelected());
}

TEST_F(SceneTOEditTest, DeletingMovesTheCurrentEntryToAnUnselectedObject)
{
    // A whole layer deleted, no unselected object passed: the current entry stays.
    DefaultMan<TO>& tos = mScene->Terrain().mTOs;
    ASSERT_EQ(mTOsBefore, 0);
    AddTO(-3, RectF(0, 0, 1, 1), true);
    AddTO(-3, RectF(2, 0, 3, 1), true);
    tos.selected = -1;
    EXPECT_TRUE(Edit().DeleteSelected());
    EXPECT_EQ(tos.count, 0);
    EXPECT_EQ(tos.selected, -1);
    EXPECT_EQ(mScene->mLayers.GetLayer(-3)->mTOs.count, 0);

    // An unselected object met after the deletions becomes current anyway.
    AddTO(-3, RectF(0, 0, 1, 1), true);
    TO* keep = AddTO(4, RectF(4, 0, 5, 1), false);
    tos.selected = 0;
    Edit().DeleteSelected();
    EXPECT_EQ(tos.data[tos.selected], keep);

    // Layers are visited from the lowest, each from its last object: the
    // first unselected object passed before a deletion becomes current.
    TO* behind = AddTO(-1, RectF(0, 0, 1, 1), false);
    AddTO(1, RectF(0, 0, 1, 1), true);
    tos.selected = Index(keep);
    Edit().DeleteSelected();
    EXPECT_EQ(tos.data[tos.selected], behind);
    EXPECT_FALSE(Edit().DeleteSelected());
}

TEST_F(SceneTOEditTest, DeletingTheLastMembersRemovesTheGroup)
{
    TO* member = AddTO(0, RectF(0, 0, 1, 1), true);
    SceneGroup* group = mScene->mGroups.AddNew();
    group->mTOs.Add(member->mSceneId);
    SceneGroup* other = mScene->mGroups.AddNew();
    other->mTOs.Add(AddTO(0, RectF(5, 5, 6, 6), false)->mSceneId);
    Edit().DeleteSelected();
    ASSERT_EQ(mScene->mGroups.count, 1);
    EXPECT_EQ(mScene->mGroups.data[0], other);
}

TEST_F(SceneTOEditTest, LayerMovesStopAtTheOutermostLayers)
{
    TO* lowest = AddTO(-13, RectF(0, 0, 1, 1), true);
    TO* highest = AddTO(13, RectF(0, 0, 1, 1), false);
    TO* middle = AddTO(0, RectF(0, 0, 1, 1), true);
    Edit().MoveSelectedTOsLayerFarther();
    EXPECT_EQ(lowest->mLayer, -13);
    EXPECT_EQ(mScene->mLayers.GetLayer(-13)->mTOs.count, 1);
    EXPECT_EQ(middle->mLayer, -1);
    EXPECT_EQ(mScene->mLayers.GetLayer(-1)->mTOs.data[0], middle);
    EXPECT_EQ(mScene->mLayers.GetLayer(0)->mTOs.count, 0);

    lowest->mSelected = middle->mSelected = false;
    highest->mSelected = true;
    Edit().MoveSelectedTOsLayerCloser();
    EXPECT_EQ(highest->mLayer, 13);
    // The list follows the layers.
    EXPECT_EQ(Index(lowest) < Index(middle), true);
    EXPECT_EQ(Index(middle) < Index(highest), true);
}

TEST_F(SceneTOEditTest, OverlapSelectsAllButTheLastOfEachStack)
{
    TO* a = AddTO(0, RectF(0, 0, 2, 2), false);
    TO* b = AddTO(0, RectF(0, 0, 2, 2), false);
    TO* c = AddTO(0, RectF(0, 0, 2, 2), true);
    TO* elsewhere = AddTO(1, RectF(0, 0, 2, 2), false);  // another layer: no pair
    TO* apart = AddTO(0, RectF(0.5f, 0.5f, 2.5f, 2.5f), false);
    Edit().SelectOverlappingTOs();
    EXPECT_TRUE(a->mSelected);
    EXPECT_TRUE(b->mSelected);
    EXPECT_FALSE(c->mSelected);
    EXPECT_FALSE(elsewhere->mSelected);
    EXPECT_FALSE(apart->mSelected);
    EXPECT_EQ(mScene->Terrain().mTOs.data[mScene->Terrain().mTOs.selected], a);
    // The bake deletes what was selected: one of the stack is left.
    mScene->DeleteSelectedTOs();
    EXPECT_EQ(mScene->mLayers.GetLayer(0)->mTOs.count, 2);
}

TEST_F(SceneTOEditTest, BlurWindowHoldsValuesExactlyATenthAway)
{
    const float blurs[] = {0.4f, 0.5f, 0.6f, 0.61f, 0.39f};
    const bool inside[] = {true, true, true, false, false};
    std::vector<TO*> tos;
    for (float blur : blurs)
    {
        tos.push_back(AddTO(0, RectF(0, 0, 1, 1), false));
        tos.back()->mTextureBlur = blur;
    }
    mScene->Terrain().mTOs.selected = -1;
    SceneTOEdit edit = Edit();
    edit.SetSelectByBlur(0.5f);
    edit.SelectTOsByBlur();
    for (size_t i = 0; i < tos.size(); ++i)
        EXPECT_EQ(tos[i]->mSelected, inside[i]) << blurs[i];
    EXPECT_EQ(mScene->Terrain().mTOs.data[mScene->Terrain().mTOs.selected], tos[2]);

    // With a current entry the selection only narrows.
    edit.SetSelectByBlur(0.65f);
    edit.SelectTOsByBlur();
    for (size_t i = 0; i < tos.size(); ++i)
        EXPECT_EQ(tos[i]->mSelected, i == 2) << blurs[i];
}

}  // namespace
}  // namespace SLV
