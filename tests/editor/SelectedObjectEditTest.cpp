/*
 * Runs editor operations on a scene shared between the cases and checks what they leave in the
 * terrain, the particle system list and the material manager. Cases choose their target by writing
 * list indexes, the edited child pointer or the selection bounds directly, then call a
 * SelectedObjectEdit and read the scene back; the water case calls the terrain itself. Because the
 * scene outlives a case, additions are taken out again, some in TearDown and some at the end of
 * the case. The last test goes through Lua text instead, with no current scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include <lua.hpp>

#include "common/SharedOwners.h"
#include "editor/SelectedObjectEdit.h"
#include "gameplay/SceneContent.h"
#include "particles/PS.h"
#include "physics/MO.h"
#include "physics/materials/Material.h"
#include "physics/materials/MaterialMan.h"
#include "script/LuaMan.h"
#include "world/Camera.h"
#include "world/SceneCameras.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorState.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"
#include "world/SceneTerrain.h"
#include "world/TO.h"
#include "world/Water.h"

namespace SLV {
namespace {

// The shared scene in SCENE editing; the terrain objects and particle
// systems a case adds go again after it.
class SelectedObjectEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mScene.emplace(EditedSceneOf(*NamesOf(test::SharedCore()).mScene));
        EditModeOf(mScene->core).mEditMode = true;
        StepOf(mScene->core).mPaused = true;
        // The counts taken here are the line between what the scene already held and what a case
        // adds; TearDown deletes down to them.
        mTOsBefore = mScene->terrain.mTOs.count;
        mPSsBefore = ListsOf(mScene->core).mPSs.mPSs.count;
    }
    void TearDown() override
    {
        const EditedScene& scene = *mScene;
        DefaultMan<TO>& tos = scene.terrain.mTOs;
        // Deleting from the end keeps the indexes of the objects that were there before. This
        // relies on AddTO appending, as the index arithmetic in the zone case does too.
        while (tos.count > mTOsBefore)
            scene.terrain.DeleteTO(tos.count - 1);
        while (ListsOf(scene.core).mPSs.mPSs.count > mPSsBefore)
            ListsOf(scene.core).mPSs.DeletePS(ListsOf(scene.core).mPSs.mPSs.count - 1);
        // The current index and the child pointer may still refer to a system deleted just above,
        // and the next case uses the same scene, so all the edit state goes back to nothing
        // selected.
        ListsOf(scene.core).mPSs.mPSs.selected = -1;
        scene.editorState.mEditChildPS = nullptr;
        scene.editorState.mEditMaterialPSSlot = 0;
        EditModeOf(scene.core).mBlueprintEditPSsOn = false;
    }

    // Makes a new SelectedObjectEdit for each call, so a result seen by a second Edit() must have
    // been kept in the scene and not in the edit object.
    SelectedObjectEdit Edit() { return SelectedObjectEdit(*mScene); }

    // Optional because the view can be built only in SetUp, once the shared core is at hand.
    std::optional<EditedScene> mScene;
    int32_t mTOsBefore = 0;
    int32_t mPSsBefore = 0;
};

// Naming a zone switches off collisions and visibility of the selected object alone. Clearing the
// name switches neither back on; it merely lifts the refusal, so collisions can then be set
// explicitly.
TEST_F(SelectedObjectEditTest, AZoneStopsCollidingAndHidesForGood)
{
    TO* zone = mScene->terrain.AddTO();
    for (const VectorF& p : {VectorF(0, 0), VectorF(1, 0), VectorF(1, 1)})
        zone->mOutline.mPoints.Add(p);
    // The flag on the object and the current index of the list are separate state, and the case
    // sets both for the zone. The second object has neither and must keep its defaults.
    zone->mSelected = true;
    TO* other = mScene->terrain.AddTO();
    // The zone was added second to last: with 5 objects before, it sits at 5, the other at 6, and
    // the count of 7 gives 7 - 2 = 5.
    mScene->terrain.mTOs.selected = mScene->terrain.mTOs.count - 2;

    // The blanks around the name are there to be trimmed; both the stored name and the getter give
    // "gate".
    Edit().STO_SetZoneName("  gate ");
    EXPECT_EQ(zone->mZoneName, "gate");
    EXPECT_EQ(Edit().STO_GetZoneName(), "gate");
    EXPECT_FALSE(zone->mCollisions);
    EXPECT_FALSE(zone->mVisible);
    EXPECT_TRUE(zone->mLinesChanged);
    EXPECT_TRUE(other->mCollisions);
    EXPECT_TRUE(other->mVisible);
    // A zone refuses collisions.
    Edit().STO_SetCollisions(true);
    EXPECT_FALSE(zone->mCollisions);

    Edit().STO_SetZoneName("");
    EXPECT_EQ(zone->mZoneName, "");
    EXPECT_FALSE(zone->mCollisions);
    EXPECT_FALSE(zone->mVisible);
    Edit().STO_SetCollisions(true);
    EXPECT_TRUE(zone->mCollisions);

    // Without a current entry the getters answer their neutral values.
    mScene->terrain.mTOs.selected = -1;
    EXPECT_EQ(Edit().STO_GetZoneName(), "");
    EXPECT_EQ(Edit().STO_GetFillColor(), ColorRGBA(255, 255, 255, 255));
    EXPECT_EQ(Edit().STO_GetParalTexScale(), VectorF(1.0f, 1.0f));
}

// GetSelectedPS answers the edited child only while it can be found under the current list entry.
// Otherwise it clears the stale pointer and falls back to that entry, and with no current entry it
// answers null.
TEST_F(SelectedObjectEditTest, AChildThatLeftTheTreeIsDropped)
{
    PS* parent = ListsOf(mScene->core).mPSs.AddPS();
    PS* child = parent->AddChildPS();
    // Two levels down, so a search through direct children alone would not find it.
    PS* grandchild = child->AddChildPS();
    // Set before the stranger is added, while the parent is still the last entry; children do not
    // count as entries of this list.
    ListsOf(mScene->core).mPSs.mPSs.selected = ListsOf(mScene->core).mPSs.mPSs.count - 1;
    mScene->editorState.mEditChildPS = grandchild;
    EXPECT_EQ(Edit().GetSelectedPS(), grandchild);

    // A live system, but a list entry of its own outside the parent's tree, so being non-null is
    // not enough to be accepted.
    PS* stranger = ListsOf(mScene->core).mPSs.AddPS();
    mScene->editorState.mEditChildPS = stranger;
    EXPECT_EQ(Edit().GetSelectedPS(), parent);
    EXPECT_EQ(mScene->editorState.mEditChildPS, nullptr);

    ListsOf(mScene->core).mPSs.mPSs.selected = -1;
    EXPECT_EQ(Edit().GetSelectedPS(), nullptr);
}

TEST_F(SelectedObjectEditTest, WhereTheEditedSystemLives)
{
    // This is a list entry and nobody's child. The wording depends on mEditChildPS being set, not
    // on where that system hangs.
    PS* child = ListsOf(mScene->core).mPSs.AddPS();
    struct Case
    {
        int32_t slot;
        bool child;
        bool blueprint;
        const char* where;
    };
    // A material slot wins over the blueprint flag, as the row with 11 shows. Slot 12 gets the
    // material text without a name of its own, while 0 and -1 count as no slot and leave the
    // choice to the blueprint flag.
    const Case cases[] = {
        {4, true, false, "child PS of entry hole PS of selected material"},
        {11, false, true, "Aurium charge PS of selected material"},
        {3, false, false, "dent PS of selected material"},
        {12, false, false, "PS of selected material"},
        {0, false, true, "PS in blueprint builder"},
        {-1, true, false, "child PS of PS in simulation"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.where);
        mScene->editorState.mEditMaterialPSSlot = c.slot;
        mScene->editorState.mEditChildPS = c.child ? child : nullptr;
        EditModeOf(mScene->core).mBlueprintEditPSsOn = c.blueprint;
        EXPECT_EQ(Edit().GetSelectedPSWhere(), c.where);
    }
}

// Undo and redo change which materials exist, so the pointers held by terrain objects have to be
// looked up again by name afterwards.
TEST_F(SelectedObjectEditTest, MaterialUndoAndRedoRelinkTheTerrain)
{
    // Holds a manager for this case only when the program has none. Constructing one must also set
    // gMaterialMan, which is dereferenced right after.
    std::unique_ptr<MaterialMan> own;
    if (!gMaterialMan)
        own = std::make_unique<MaterialMan>();
    MaterialMan& materials = *gMaterialMan;
    // An existing manager may carry materials and snapshots from earlier cases; the counts below
    // need both to start empty, with no current snapshot.
    materials.DeleteAll();
    materials.mUndo.mSnapshots.DeleteAll();
    materials.mUndo.mSnapshots.selected = -1;
    materials.AddNew()->mName = "Stone";
    // The snapshot holds Stone alone. Ice comes after it, so undo goes from two materials back to
    // one and redo has to bring back the second.
    materials.PushMaterials();
    materials.AddNew()->mName = "Ice";
    TO* to = mScene->terrain.AddTO();
    to->SetPhysicsMaterialName("Ice");
    ASSERT_EQ(to->mPhysicsMaterial, materials.GetByName("Ice"));

    Edit().MaterialsUndoNow();
    EXPECT_EQ(materials.count, 1);
    // The object must still know the name Ice while its pointer is null, or the redo could not
    // link it again.
    EXPECT_EQ(to->mPhysicsMaterial, nullptr);
    Edit().MaterialsRedoNow();
    ASSERT_EQ(materials.count, 2);
    // Looked up afresh, since the undo had taken the earlier Ice material out of the manager.
    EXPECT_EQ(to->mPhysicsMaterial, materials.GetByName("Ice"));
    // Nothing further to redo: nothing changes.
    Edit().MaterialsRedoNow();
    EXPECT_EQ(materials.count, 2);
    materials.DeleteAll();
    materials.mUndo.mSnapshots.DeleteAll();
    materials.mUndo.mSnapshots.selected = -1;
}

TEST_F(SelectedObjectEditTest, ScalingTheSelectionByPercentsAboutItsCentre)
{
    // The expected rectangles lie along the world axes, so the camera must not keep an angle set
    // elsewhere.
    mScene->cameras.mEditCamera.mOrientationAngle = Angle();
    TO* to = mScene->terrain.AddTO();
    to->mQuad.SetRect(RectF(0, 0, 4, 2));
    to->mSelected = true;
    struct Case
    {
        RectF bounds;
        float x, y;
        RectF expected;
    };
    // The first row has its centre at (2, 1). Half the width, 2, becomes 1 and gives x from 1 to
    // 3; half the height, 1, becomes 2 and gives y from -1 to 3. The rows share one object and run
    // in order, so each refused row expects the first row's result unchanged.
    const Case cases[] = {
        {RectF(0, 0, 4, 2), 50.0f, 200.0f, RectF(1, -1, 3, 3)},
        // A size of 0 or less or past what a float holds, or flat bounds, is refused.
        {RectF(1, -1, 3, 3), 0.0f, 100.0f, RectF(1, -1, 3, 3)},
        {RectF(1, -1, 3, 3), -50.0f, 100.0f, RectF(1, -1, 3, 3)},
        {RectF(1, -1, 3, 3), 100.0f, 1e38f, RectF(1, -1, 3, 3)},
        {RectF(1, -1, 1, 3), 200.0f, 200.0f, RectF(1, -1, 3, 3)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.x);
        // The bounds are written by hand because the scaling works from them. In the last row they
        // are flat although the object itself is 2 wide, and the call is still refused.
        mScene->editorState.mSelection.mBounds = c.bounds;
        Edit().STO_ScaleXY(c.x, c.y);
        const RectF got = to->GetQuadBounds();
        EXPECT_NEAR(got.mP1.mX, c.expected.mP1.mX, 1e-4f);
        EXPECT_NEAR(got.mP1.mY, c.expected.mP1.mY, 1e-4f);
        EXPECT_NEAR(got.mP2.mX, c.expected.mP2.mX, 1e-4f);
        EXPECT_NEAR(got.mP2.mY, c.expected.mP2.mY, 1e-4f);
        EXPECT_TRUE(std::isfinite(got.mP1.mX) && std::isfinite(got.mP2.mY));
    }
    // The last row wrote these bounds itself, and its refused call must leave them as they were.
    EXPECT_NEAR(mScene->editorState.mSelection.mBounds.mP2.mY, 3.0f, 1e-4f);
}

// A density change is passed to objects that name the material and also use the library, and only
// while a library material is current.
TEST_F(SelectedObjectEditTest, ADensityReachesTheMOsOfThatLibraryMaterialOnly)
{
    std::unique_ptr<MaterialMan> own;
    if (!gMaterialMan)
        own = std::make_unique<MaterialMan>();
    MaterialMan& materials = *gMaterialMan;
    materials.DeleteAll();
    materials.AddNew()->mName = "Stone";
    materials.AddNew()->mName = "Ice";
    MO* stone = mScene->content.AddMO(false);
    MO* ice = mScene->content.AddMO(false);
    MO* own_material = mScene->content.AddMO(false);
    ASSERT_TRUE(stone && ice && own_material);
    stone->SetPhysicsMaterialName("Stone");
    ice->SetPhysicsMaterialName("Ice");
    own_material->SetPhysicsMaterialName("Stone");
    // It keeps the name Stone but no longer takes its values from the library, so matching by name
    // alone would wrongly change it.
    own_material->SetUsePhysicsMaterial(false);
    const float before = ice->mDensity;

    // No current material: nothing is passed on.
    materials.selected = -1;
    Edit().OnMaterialDensityChanged("Stone", 3.0f);
    EXPECT_NE(stone->mDensity, 3.0f);
    // Index 0 is Stone, the first material added after the manager was emptied.
    materials.selected = 0;
    Edit().OnMaterialDensityChanged("Stone", 3.0f);
    EXPECT_EQ(stone->mDensity, 3.0f);
    EXPECT_EQ(ice->mDensity, before);
    EXPECT_NE(own_material->mDensity, 3.0f);
    // TearDown removes terrain objects and particle systems but not these, so they are deleted
    // here.
    for (MO* mo : {stone, ice, own_material})
        mScene->content.DeleteMO(mo);
    materials.DeleteAll();
}

TEST_F(SelectedObjectEditTest, MaterialSnapshotsWaitForAnOpenSeries)
{
    std::unique_ptr<MaterialMan> own;
    if (!gMaterialMan)
        own = std::make_unique<MaterialMan>();
    MaterialMan& materials = *gMaterialMan;
    materials.mUndo.mSnapshots.DeleteAll();
    materials.mUndo.mSnapshots.selected = -1;
    materials.mChanged = false;
    // One edit object serves the whole case, though the open series is a flag on the manager.
    SelectedObjectEdit edit = Edit();
    edit.MaterialsUndoAutoSave("MATERIAL - density", "physics");
    EXPECT_EQ(materials.mUndo.mSnapshots.count, 1);
    EXPECT_TRUE(materials.mChanged);
    // The count goes 1, then 2 as the series opens. The plain save and the repeated start that
    // follow add nothing while it is open, and the label stays that of the series.
    edit.MaterialsUndoAutoSaveStartSerie("MATERIAL - drag", "physics");
    edit.MaterialsUndoAutoSave("MATERIAL - density", "physics");
    edit.MaterialsUndoAutoSaveStartSerie("MATERIAL - drag", "physics");
    EXPECT_EQ(materials.mUndo.mSnapshots.count, 2);
    EXPECT_EQ(materials.mLabel, "MATERIAL - drag");
    // Closes the series by hand; left open on a manager that outlives the case, it would swallow
    // later snapshots.
    materials.mUndoSeriesOpen = false;
    materials.mUndo.mSnapshots.DeleteAll();
    materials.mUndo.mSnapshots.selected = -1;
}

// Filling works on the water being drawn; adding makes a body of the list.
TEST_F(SelectedObjectEditTest, WaterIsFilledInPlaceOrAddedToTheList)
{
    SceneTerrain& terrain = mScene->terrain;
    const int32_t before = terrain.mWaters.count;
    terrain.FillWaterAt(VectorF(100, 100));
    EXPECT_EQ(terrain.mWaters.count, before);
    EXPECT_EQ(terrain.mNewWater->mSurfacePoint, VectorF(100, 100));
    Water* water = terrain.AddWaterAt(VectorF(200, 100));
    ASSERT_NE(water, nullptr);
    ASSERT_EQ(terrain.mWaters.count, before + 1);
    EXPECT_EQ(terrain.mWaters.data[before], water);
    // The added body must be separate from the one being drawn, or the next fill would move it.
    EXPECT_NE(water, terrain.mNewWater);
    EXPECT_EQ(water->mSurfacePoint, VectorF(200, 100));
    // The new body sits at the old count. TearDown does not restore the waters, so it is removed
    // here.
    terrain.mWaters.Delete(before);
}

}  // namespace
}  // namespace SLV

namespace SLV {
namespace {

// Without a game there is no current scene: every page method answers its
// neutral value instead of failing.
TEST(SceneEditLuaNames, AnswerNeutralValuesWithoutAScene)
{
    SceneCore& scene = test::SharedCore();
    lua_State* state = RuntimeOf(scene).mLuaMan->mLuaState;
    // Each pair is a Lua expression and the text its result turns into.
    const std::pair<const char*, const char*> cases[] = {
        {"scene:GetLayersListArray()", ""},
        {"scene:GroupsGetSelectedIndex()", "-1"},
        {"scene:GroupsSelect(0, false)", "false"},
        {"scene:SPS_GetWhere()", ""},
        {"scene:SPS()", "nil"},
        {"scene:SMO()", "nil"},
        {"scene:STO_GetParalTexScale().mX", "0"},  // the page's (1, 1) needs a scene
        {"scene:LayerGetEditColor().mRed", "0"},
        {"scene:GetEffTriggeredInfo()", ""},
        {"scene:GetDayLayersColorInPreviewPic().mAlpha", "0"},
        {"scene:STO_GetSelectByBlur()", "0"},
    };
    for (const auto& [call, expected] : cases)
    {
        SCOPED_TRACE(call);
        // The stack height is kept because the chunk's result and the string made from it are both
        // pushed; without the reset they would pile up from case to case.
        const int top = lua_gettop(state);
        std::string text = "(failed)";
        // In Lua 0/0 is NaN, so every case first passes a non-finite scale to LightsScale. An
        // error there would stop the chunk before its return and leave the text "(failed)", which
        // matches no expected value.
        if (RuntimeOf(scene).mLuaMan->RunString(std::string("scene:LightsScale(VectorF(0/0, 1)) return ") + call,
                                                false))
            text = lua_isnil(state, -1) ? "nil" : luaL_tolstring(state, -1, nullptr);
        lua_settop(state, top);
        EXPECT_EQ(text, expected);
    }
}

}  // namespace
}  // namespace SLV
