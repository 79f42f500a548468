/*
 * Exercises the editing operations on selected terrain objects: cloning, deleting, changing
 * layers, colouring, and selecting by overlap, blur or failed polygon. Further tests cover the
 * order flag, the summary line and dragging a particle system. An object is listed twice, in the
 * terrain's list and in its layer's list, so the helper fills both and several tests check both.
 * The order in these lists matters, since it decides which object becomes current and which random
 * colour each one gets. Global options, the grid and layer views are shared beyond one test, so
 * tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "common/EditedSceneFixture.h"
#include "common/SharedOwners.h"
#include "editor/SceneOverlays.h"
#include "editor/SceneTOEdit.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "particles/PS.h"
#include "render/Texture.h"
#include "world/Camera.h"
#include "world/LayerList.h"
#include "world/Light.h"
#include "world/SceneCameras.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorState.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/SceneStep.h"
#include "world/SceneTerrain.h"
#include "world/SceneTypes.h"
#include "world/SelectionInfo.h"
#include "world/TO.h"

namespace SLV {
namespace {

// The shared scene in paused SCENE editing with the default layers and an
// unturned edit camera; what a case adds goes again after it.
class SceneTOEditTest : public test::EditedSceneFixture
{
protected:
    void SetUp() override
    {
        EditedSceneFixture::SetUp();
        mScene->cameras.mEditCamera.mOrientationAngle = Angle();
    }

    // The operations work on the scene itself, so separate temporaries continue from each other's
    // results.
    SceneTOEdit Edit() { return SceneTOEdit(*mScene); }
    TO* AddTO(int32_t layer, const RectF& rect, bool selected)
    {
        TO* to = mScene->terrain.AddTO();
        // The layer number has to be set before the layer list is given the object, because that
        // call receives nothing else to tell it the layer.
        to->mLayer = layer;
        to->mQuad.SetRect(rect);
        to->mSelected = selected;
        // Each object takes a fresh id from the scene's counter. Groups refer to their members by
        // this id and not by pointer.
        to->mSceneId = EditModeOf(mScene->core).mNextEditId++;
        ListsOf(mScene->core).mLayers.AddTO(to);
        return to;
    }
    // Finds the object's present place in the terrain's list, or -1. It compares addresses without
    // reading the object, so it can also be asked about one that has been deleted. Layer changes
    // can reorder the list, so indices are looked up when needed.
    int32_t Index(const TO* to) const
    {
        for (int32_t i = 0; i < mScene->terrain.mTOs.count; ++i)
            if (mScene->terrain.mTOs.data[i] == to)
                return i;
        return -1;
    }
};

TEST_F(SceneTOEditTest, CloningTwiceClonesTheClones)
{
    TO* source = AddTO(2, RectF(0, 0, 4, 4), true);
    Light* light = ListsOf(mScene->core).mLights.AddLight(true);
    light->mPosition = VectorF(10, 10);
    light->mSelected = true;

    // Each call moves the selection from the source to the copy, so the second call copies the
    // first clone and not the source again.
    ASSERT_TRUE(Edit().CloneSelected());
    ASSERT_TRUE(Edit().CloneSelected());
    DefaultMan<TO>& tos = mScene->terrain.mTOs;
    // One source and two clones. Had the source stayed selected, the second call would have made
    // two more.
    ASSERT_EQ(tos.count, mTOsBefore + 3);
    const TO* first = tos.data[tos.count - 2];
    const TO* second = tos.data[tos.count - 1];
    EXPECT_FALSE(source->mSelected);
    EXPECT_FALSE(first->mSelected);
    EXPECT_TRUE(second->mSelected);
    // Each clone lies one unit to the right of what it was copied from: the centre goes from (2,
    // 2) to (3, 2) and then to (4, 2).
    EXPECT_EQ(first->GetCenter(), VectorF(3, 2));
    EXPECT_EQ(second->GetCenter(), VectorF(4, 2));
    EXPECT_EQ(second->mLayer, 2);
    EXPECT_EQ(ListsOf(mScene->core).mLayers.GetLayer(2)->mTOs.count, 3);
    EXPECT_NE(first->mSceneId, source->mSceneId);
    EXPECT_NE(second->mSceneId, first->mSceneId);

    // Lights follow the same rule: one added by hand and two cloned, the last moved from x = 10 to
    // 12.
    ASSERT_EQ(ListsOf(mScene->core).mLights.GetCount(), mLightsBefore + 3);
    const Light* lastLight = ListsOf(mScene->core).mLights.GetAt(ListsOf(mScene->core).mLights.GetCount() - 1);
    EXPECT_EQ(lastLight->mPosition, VectorF(12, 10));
    EXPECT_TRUE(lastLight->mSelected);
    EXPECT_FALSE(light->mSelected);

    // Nothing selected: nothing cloned.
    for (int32_t i = 0; i < tos.count; ++i)
        tos.data[i]->mSelected = false;
    for (int32_t i = 0; i < ListsOf(mScene->core).mLights.GetCount(); ++i)
        ListsOf(mScene->core).mLights.GetAt(i)->mSelected = false;
    EXPECT_FALSE(Edit().CloneSelected());
}

TEST_F(SceneTOEditTest, DeletingMovesTheCurrentEntryToAnUnselectedObject)
{
    // A whole layer deleted, no unselected object passed: the current entry stays.
    DefaultMan<TO>& tos = mScene->terrain.mTOs;
    // The indices and counts below are absolute, so the scene must start without terrain objects.
    ASSERT_EQ(mTOsBefore, 0);
    AddTO(-3, RectF(0, 0, 1, 1), true);
    AddTO(-3, RectF(2, 0, 3, 1), true);
    tos.selected = -1;
    EXPECT_TRUE(Edit().DeleteSelected());
    EXPECT_EQ(tos.count, 0);
    EXPECT_EQ(tos.selected, -1);
    EXPECT_EQ(ListsOf(mScene->core).mLayers.GetLayer(-3)->mTOs.count, 0);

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
    // The added objects may have shifted the list, so the current entry is set by looking up the
    // object.
    tos.selected = Index(keep);
    Edit().DeleteSelected();
    // The walk goes through layer -1 with behind, then layer 1 with the deletion, then layer 4
    // with keep. behind is met first and so replaces keep as the current entry.
    EXPECT_EQ(tos.data[tos.selected], behind);
    // What remains is unselected, and with nothing to delete the call reports false.
    EXPECT_FALSE(Edit().DeleteSelected());
}

TEST_F(SceneTOEditTest, DeletingTheLastMembersRemovesTheGroup)
{
    TO* member = AddTO(0, RectF(0, 0, 1, 1), true);
    SceneGroup* group = mScene->terrain.mGroups.AddNew();
    // The group's only member is the selected object, so deleting it leaves the group empty.
    group->mTOs.Add(member->mSceneId);
    SceneGroup* other = mScene->terrain.mGroups.AddNew();
    // This group's member is unselected and survives, so the group has to stay, now as the first
    // in the list.
    other->mTOs.Add(AddTO(0, RectF(5, 5, 6, 6), false)->mSceneId);
    Edit().DeleteSelected();
    ASSERT_EQ(mScene->terrain.mGroups.count, 1);
    EXPECT_EQ(mScene->terrain.mGroups.data[0], other);
}

TEST_F(SceneTOEditTest, LayerMovesStopAtTheOutermostLayers)
{
    TO* lowest = AddTO(-13, RectF(0, 0, 1, 1), true);
    TO* highest = AddTO(13, RectF(0, 0, 1, 1), false);
    TO* middle = AddTO(0, RectF(0, 0, 1, 1), true);
    // Farther means one layer down. The lowest object is already at -13 and must neither change
    // its number nor be entered twice in its layer.
    Edit().MoveSelectedTOsLayerFarther();
    EXPECT_EQ(lowest->mLayer, -13);
    EXPECT_EQ(ListsOf(mScene->core).mLayers.GetLayer(-13)->mTOs.count, 1);
    EXPECT_EQ(middle->mLayer, -1);
    // The layer lists must agree with the number: the object appears in layer -1 and is gone from
    // layer 0.
    EXPECT_EQ(ListsOf(mScene->core).mLayers.GetLayer(-1)->mTOs.data[0], middle);
    EXPECT_EQ(ListsOf(mScene->core).mLayers.GetLayer(0)->mTOs.count, 0);

    lowest->mSelected = middle->mSelected = false;
    highest->mSelected = true;
    Edit().MoveSelectedTOsLayerCloser();
    EXPECT_EQ(highest->mLayer, 13);
    // The list follows the layers.
    EXPECT_EQ(Index(lowest) < Index(middle), true);
    // The highest object was added before the middle one, so this order comes from sorting by
    // layer and not from the order of adding.
    EXPECT_EQ(Index(middle) < Index(highest), true);
}

TEST_F(SceneTOEditTest, OverlapSelectsAllButTheLastOfEachStack)
{
    TO* a = AddTO(0, RectF(0, 0, 2, 2), false);
    TO* b = AddTO(0, RectF(0, 0, 2, 2), false);
    // Starts out selected, so the result also shows that the call clears an earlier selection on
    // the one it spares.
    TO* c = AddTO(0, RectF(0, 0, 2, 2), true);
    TO* elsewhere = AddTO(1, RectF(0, 0, 2, 2), false);  // another layer: no pair
    // Shares most of its area with the stack but is shifted by half a unit, so partial overlap
    // does not make a pair.
    TO* apart = AddTO(0, RectF(0.5f, 0.5f, 2.5f, 2.5f), false);
    Edit().SelectOverlappingTOs();
    EXPECT_TRUE(a->mSelected);
    EXPECT_TRUE(b->mSelected);
    EXPECT_FALSE(c->mSelected);
    EXPECT_FALSE(elsewhere->mSelected);
    EXPECT_FALSE(apart->mSelected);
    EXPECT_EQ(mScene->terrain.mTOs.data[mScene->terrain.mTOs.selected], a);
    // The bake deletes what was selected: one of the stack is left.
    Edit().DeleteSelected();
    // The two that remain are c, the last of the stack, and apart.
    EXPECT_EQ(ListsOf(mScene->core).mLayers.GetLayer(0)->mTOs.count, 2);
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
    // With no current entry the call looks at every object; the second half of the test depends on
    // this difference.
    mScene->terrain.mTOs.selected = -1;
    SceneTOEdit edit = Edit();
    edit.SetSelectByBlur(0.5f);
    edit.SelectTOsByBlur();
    for (size_t i = 0; i < tos.size(); ++i)
        EXPECT_EQ(tos[i]->mSelected, inside[i]) << blurs[i];
    // The current entry is the last match in the list, the object with blur 0.6.
    EXPECT_EQ(mScene->terrain.mTOs.data[mScene->terrain.mTOs.selected], tos[2]);

    // With a current entry the selection only narrows.
    edit.SetSelectByBlur(0.65f);
    edit.SelectTOsByBlur();
    for (size_t i = 0; i < tos.size(); ++i)
        EXPECT_EQ(tos[i]->mSelected, i == 2) << blurs[i];
}

TEST_F(SceneTOEditTest, RandomColoursGoLowestLayerFirstAndLastObjectFirst)
{
    std::unique_ptr<SLVConfig> own;
    // Creating a config has to set the global pointer, which is dereferenced right after; own
    // keeps it alive until the test ends.
    if (!gSLVOptions)
        own = std::make_unique<SLVConfig>();
    SLVConfig& options = *gSLVOptions;
    // Kept aside because the options may be shared with other tests; they are written back at the
    // end.
    const ColorRGBA bounds[2] = {options.mTOsColorizeColor1, options.mTOsColorizeColor2};
    options.mTOsColorizeColor1 = ColorRGBA(0, 0, 0, 255);
    options.mTOsColorizeColor2 = ColorRGBA(200, 100, 50, 255);
    TO* high = AddTO(3, RectF(0, 0, 1, 1), true);
    TO* lowFirst = AddTO(-2, RectF(0, 0, 1, 1), true);
    TO* lowLast = AddTO(-2, RectF(0, 0, 1, 1), true);
    TO* unselected = AddTO(-2, RectF(0, 0, 1, 1), false);
    const ColorRGBA untouched = unselected->GetFillColor();
    lowFirst->mMainMesh.mColors.SetSize(3, 3);
    // The flag and the frame count are set to the opposite of what is expected, so the checks
    // below show that the call changed them.
    lowFirst->mMainMesh.mVerticesChanged = false;
    lowFirst->mChangeFrames = 30;

    // A copy taken before the call yields the same numbers as the scene's generator will, without
    // advancing that one.
    RandomGenerator expected = StepOf(mScene->core).mRandom;
    Edit().RandomColorizeSelectedTOs();
    auto next = [&] { return options.mTOsColorizeColor1.GetMorphedTo(options.mTOsColorizeColor2, expected.GetRandom()); };
    // The draws are compared in the order of the walk: layer -2 from its last object, then layer
    // 3. The unselected object is last in layer -2, so a draw spent on it would shift all three
    // colours.
    for (TO* to : {lowLast, lowFirst, high})
        EXPECT_EQ(to->GetFillColor(), next());
    EXPECT_EQ(unselected->GetFillColor(), untouched);
    // The vertex colours follow and are uploaded again; the change shows.
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(lowFirst->mMainMesh.mColors.data[i], lowFirst->GetFillColor());
    EXPECT_TRUE(lowFirst->mMainMesh.mVerticesChanged);
    EXPECT_EQ(lowFirst->mChangeFrames, 0);
    options.mTOsColorizeColor1 = bounds[0];
    options.mTOsColorizeColor2 = bounds[1];
}

TEST_F(SceneTOEditTest, TheFirstObjectWithAFailedPolygonBecomesTheOnlySelection)
{
    DefaultMan<TO>& tos = mScene->terrain.mTOs;
    TO* selected = AddTO(0, RectF(0, 0, 1, 1), true);
    // The expected one lies on layer 2 and the other failed one on layer -1, so the search does
    // not start from the lowest layer as deletion does.
    TO* firstFailed = AddTO(2, RectF(0, 0, 1, 1), false);
    TO* secondFailed = AddTO(-1, RectF(0, 0, 1, 1), false);
    firstFailed->mParalMeshFailed = secondFailed->mParalMeshFailed = true;
    firstFailed->mFlashFrames = 30;
    tos.selected = Index(selected);
    Edit().SelectTOWithErrorPolygon();
    EXPECT_FALSE(selected->mSelected);
    EXPECT_TRUE(firstFailed->mSelected);
    EXPECT_FALSE(secondFailed->mSelected);
    EXPECT_EQ(firstFailed->mFlashFrames, 0);
    EXPECT_EQ(tos.selected, Index(firstFailed));

    // None failed: nothing is selected, not even the current entry.
    firstFailed->mParalMeshFailed = secondFailed->mParalMeshFailed = false;
    // With no failed object the call still clears the old selection, including the one it made
    // itself a moment ago.
    Edit().SelectTOWithErrorPolygon();
    EXPECT_EQ(tos.selected, -1);
    for (int32_t i = 0; i < tos.count; ++i)
        EXPECT_FALSE(tos.data[i]->mSelected);
}

TEST_F(SceneTOEditTest, ClonesTurnByTheGravityChangeWhenMovesDo)
{
    std::unique_ptr<UserConfig> own;
    if (!gUserConfig)
        own = std::make_unique<UserConfig>();
    WorldGrid& grid = ListsOf(mScene->core).mWorldGrid;
    ASSERT_TRUE(grid.mInitialised);
    // Gravity pulls towards (0, 0): one unit to the right of (0, 10) it is turned.
    grid.SetGravity(true, VectorF(0, -20), VectorF(0, 0), 20.0f);
    struct Case
    {
        bool byGravity;
        float turn;
    };
    // At (1, 10) the pull points along (-1, -10) and at (2, 10) along (-2, -10). The difference of
    // the two angles is about 0.098 radians. It is measured from where the clone stands to one
    // step further right, and not from (0, 10), which would give about 0.100.
    const float turn = std::atan2(-10.0f, -1.0f) - std::atan2(-10.0f, -2.0f);
    for (const Case c : {Case{false, 0.0f}, Case{true, turn}})
    {
        SCOPED_TRACE(c.byGravity);
        gUserConfig->mRotateContentWithGravityPoint = c.byGravity;
        DefaultMan<TO>& tos = mScene->terrain.mTOs;
        // The clone of the first pass is still selected and would be cloned along with the new
        // source.
        for (int32_t i = 0; i < tos.count; ++i)
            tos.data[i]->mSelected = false;
        TO* source = AddTO(0, RectF(-1, 9, 1, 11), true);
        ASSERT_TRUE(Edit().CloneSelected());
        const TO* clone = tos.data[tos.count - 1];
        // A single clone turns about its own centre, clockwise by the turn.
        EXPECT_NEAR(clone->GetCenter().mX, 1.0f, 1e-4f);
        EXPECT_NEAR(clone->GetCenter().mY, 10.0f, 1e-4f);
        const VectorF edge = source->mQuad.GetCorner(1) - source->mQuad.GetCorner(0);
        const VectorF turned = clone->mQuad.GetCorner(1) - clone->mQuad.GetCorner(0);
        // Turns the source's edge clockwise: an edge (2, 0) becomes about (1.990, -0.195) for the
        // turn above, and stays the same for a turn of 0.
        EXPECT_NEAR(turned.mX, edge.mX * std::cos(c.turn) + edge.mY * std::sin(c.turn), 1e-4f);
        EXPECT_NEAR(turned.mY, edge.mY * std::cos(c.turn) - edge.mX * std::sin(c.turn), 1e-4f);
    }
    gUserConfig->mRotateContentWithGravityPoint = false;
    // The grid belongs to the shared scene, so gravity towards a point is switched off again.
    grid.SetGravity(false, VectorF(0, -20), VectorF(512, 512), 20.0f);
}

TEST_F(SceneTOEditTest, AddingOrDeletingObjectsMarksTheOrderUntilTheMetaMapCleanUp)
{
    SceneTerrain& terrain = mScene->terrain;
    // Cleared first, so that the true value below comes from the adding and cloning that follow.
    terrain.mTOOrderChanged = false;
    AddTO(0, RectF(0, 0, 1, 1), true);
    Edit().CloneSelected();
    EXPECT_TRUE(terrain.mTOOrderChanged);
    mScene->fields.DeleteMetaMapTOs();
    EXPECT_FALSE(terrain.mTOOrderChanged);
    // The clone is still selected from the step before, so there is something to delete.
    Edit().DeleteSelected();
    EXPECT_TRUE(terrain.mTOOrderChanged);

    // Meta-map objects go with the clean-up and nothing else does.
    TO* meta = AddTO(0, RectF(0, 0, 1, 1), false);
    // The clean-up goes by this flag, which is the difference that matters between the two objects
    // added here.
    meta->mMetaMap = true;
    TO* kept = AddTO(0, RectF(2, 0, 3, 1), false);
    mScene->fields.DeleteMetaMapTOs();
    EXPECT_EQ(Index(meta), -1);
    EXPECT_NE(Index(kept), -1);
    EXPECT_FALSE(terrain.mTOOrderChanged);
}

// One selected terrain object adds its texture's pixels per unit to the
// summary's first line, as its layer shows them; none without a texture.
TEST_F(SceneTOEditTest, TheSummaryGivesOneSelectedObjectsPixelsPerUnitInItsLayer)
{
    // Lives on the stack while the object's mesh points to it, so the pointer has to be taken out
    // before the test returns.
    Texture texture;
    texture.mSourceSize = VectorI(64, 64);
    TO* to = AddTO(-1, RectF(0.0f, 0.0f, 4.0f, 4.0f), true);
    to->SetGridSize(1, 1);
    mScene->terrain.mTOs.selected = Index(to);
    SelectionInfo& selection = mScene->editorState.mSelection;
    const SelectionInfo before = selection;
    // The counts and layers are filled in by hand, so the text depends on these numbers and not on
    // the objects' flags.
    selection.mTOCount = 1;
    selection.mFirstLayer = selection.mLastLayer = -1;
    Layer* layer = ListsOf(mScene->core).mLayers.GetLayer(-1);
    ASSERT_NE(layer, nullptr);

    struct Case
    {
        const char* mName;
        bool mTextured;
        int32_t mCount;
        float mParallax;
        const char* mFirstLine;
    };
    // 64 x 64 pixels over 16 square units: 16 pixels per unit.
    const Case cases[] = {
        {"textured, plain layer", true, 1, 1.0f, "1 TERRAIN OBJECT in layer -1    TO PPM: 16"},
        {"textured, half parallax", true, 1, 0.5f, "1 TERRAIN OBJECT in layer -1    TO PPM: 32"},
        {"textured, no parallax factor", true, 1, 0.0f, "1 TERRAIN OBJECT in layer -1    TO PPM: 16"},
        {"no texture", false, 1, 1.0f, "1 TERRAIN OBJECT in layer -1"},
        {"two selected", true, 2, 1.0f, "2 TERRAIN OBJECTS in layer -1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        to->mMainMesh.mTexture = c.mTextured ? &texture : nullptr;
        layer->mParallaxFactor = c.mParallax;
        selection.mTOCount = c.mCount;
        const std::string text = SceneOverlays(*mScene).GetSelectionSummaryText();
        // Only the text before the first line break is compared; without a break, find returns
        // npos and substr gives the whole text.
        EXPECT_EQ(text.substr(0, text.find('\n')), c.mFirstLine);
    }
    to->mMainMesh.mTexture = nullptr;
    selection = before;
}

TEST_F(SceneTOEditTest, TheEditedSystemMovesByThePointerInItsLayer)
{
    Layer* layer = ListsOf(mScene->core).mLayers.GetLayer(2);
    ASSERT_NE(layer, nullptr);
    // The different width and height make it visible if the two axes are swapped when a window
    // distance is turned into layer units.
    layer->mViewRect = RectF(0, 0, 10, 20);
    layer->mViewAngle = 0.0f;
    PS* ps = ListsOf(mScene->core).mPSs.AddPS();
    ps->mLayer = 2;
    ASSERT_TRUE(ListsOf(mScene->core).mLayers.AddPS(ps));
    ps->mPosition = VectorF(1, 1);
    ps->mLine = VectorF(3, 0);
    ps->mStartSpeed = 4.0f;
    ps->mStartDirection = 0.0f;
    // Speed and direction were written directly, so the stored vector is marked stale and has to
    // be worked out from them.
    ps->mStartMoveVectorValid = false;
    // The edited system is the list's current entry, here the one just added at the end.
    ListsOf(mScene->core).mPSs.mPSs.selected = ListsOf(mScene->core).mPSs.mPSs.count - 1;

    // A tenth of the window across, half of it up: (1, 10) in that layer.
    SceneTOEdit edit = Edit();
    edit.MoveSelectedPS(VectorF(0.1f, 0.5f));
    EXPECT_NEAR(ps->mPosition.mX, 2.0f, 1e-5f);
    EXPECT_NEAR(ps->mPosition.mY, 11.0f, 1e-5f);
    edit.DragSelectedPSLineEnd(VectorF(0.1f, 0.5f));
    EXPECT_NEAR(ps->mLine.mX, 4.0f, 1e-5f);
    EXPECT_NEAR(ps->mLine.mY, 10.0f, 1e-5f);
    // The distance (-0.4, 0.15) is (-4, 3) in the layer. Added to the start vector (4, 0) it gives
    // (0, 3), so the speed is 3 and the direction a quarter turn.
    edit.DragSelectedPSEmitVector(VectorF(-0.4f, 0.15f));
    EXPECT_NEAR(ps->mStartSpeed, 3.0f, 1e-5f);
    EXPECT_NEAR(ps->mStartDirection, std::atan2(3.0f, 0.0f), 1e-5f);
    EXPECT_NEAR(ps->GetStartMoveVector().mY, 3.0f, 1e-5f);

    // Out of every layer it stays put; with nothing edited nothing moves.
    ListsOf(mScene->core).mLayers.RemovePS(ps);
    edit.MoveSelectedPS(VectorF(0.1f, 0.5f));
    EXPECT_NEAR(ps->mPosition.mX, 2.0f, 1e-5f);
    ListsOf(mScene->core).mPSs.mPSs.selected = -1;
    edit.MoveSelectedPS(VectorF(0.1f, 0.5f));
    ListsOf(mScene->core).mPSs.DeletePS(ListsOf(mScene->core).mPSs.mPSs.count - 1);
    // The view rectangle of layer 2 was changed above, and the layers are shared with the
    // following tests.
    ListsOf(mScene->core).mLayers.ResetToDefaults();
}

}  // namespace
}  // namespace SLV
