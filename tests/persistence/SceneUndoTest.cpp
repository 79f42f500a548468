/*
 * Exercises the undo history of a scene by making small edits and comparing history counts, the
 * current index, status texts, user statistics and the written scene body. An auto-save stores the
 * state before a change, so the tests save first and move a rock afterwards; the present state
 * joins the list when an undo starts from its end. The edit mode decides whether a save lands in
 * the scene, blueprint or material history. These histories and the editor state outlive each
 * call, so later expectations in a test depend on the calls before them.
 */
#include <gtest/gtest.h>

#include "assembly/Assembly.h"
#include "foundation/File.h"
#include "particles/PS.h"
#include "persistence/SceneUndo.h"
#include "persistence/UndoFixture.h"
#include "physics/MO.h"
#include "physics/materials/Material.h"
#include "physics/materials/MaterialMan.h"
#include "world/BlueprintEditLists.h"
#include "world/Light.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorState.h"
#include "world/SceneIdentity.h"
#include "world/SceneLists.h"
#include "world/SceneStatusLine.h"
#include "world/SceneTerrain.h"
#include "world/TO.h"

namespace SLV {
namespace {

class SceneUndoTest : public test::UndoFixture
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because the edit mode is reached through mCore. Scene mode is
        // then the default that tests change when they need another history.
        UndoFixture::SetUp();
        EditModeOf(mCore)->mEditWhat = EditWhatScene;
    }
    UndoHistory& History() const { return Own<SceneUndo>().mUndo; }
    // Terrain objects come back in their saved order: rock A, then rock B.
    TO* Rock(int32_t index) const
    {
        // Fetched by position on each call, so no object pointer is held across an undo or redo.
        const DefaultMan<TO>& tos = Own<SceneTerrain>().mTOs;
        return index < tos.count ? tos.data[index] : nullptr;
    }
    VectorF RockCentre(int32_t index) const
    {
        const TO* rock = Rock(index);
        // A missing rock yields a point far from the fixture's places at x = 10 and x = -10, so
        // comparing it with a real centre fails instead of dereferencing null.
        return rock ? rock->mQuad.GetCenter() : VectorF(-999.0f, -999.0f);
    }
};

TEST_F(SceneUndoTest, UndoAndRedoFollowTheIndexRules)
{
    SceneUndo& undo = Own<SceneUndo>();
    const VectorF start = RockCentre(0);
    undo.UndoAutoSave("A");
    ASSERT_EQ(History().GetCount(), 1);
    EXPECT_EQ(History().GetCurrentIndex(), 0);
    Rock(0)->Move(VectorF(3.0f, 0.0f));
    undo.UndoAutoSave("B");
    Rock(0)->Move(VectorF(3.0f, 0.0f));
    const VectorF moved = RockCentre(0);
    ASSERT_EQ(History().GetCount(), 2);

    // The index names the last change still applied. With A and B saved it is 1; the undo appends
    // the present state as entry 2, goes back to entry 1 (before B) and leaves the index at 0. The
    // next undo goes back to entry 0 and leaves -1, with all three entries kept for redo.
    undo.SceneUndoNow();
    EXPECT_EQ(Own<SceneStatusLine>().mStatusMessage, "UNDO APPLIED > SCENE - B") << "names the undone change";
    EXPECT_EQ(gUserConfig->mLastAction, "UNDO APPLIED > SCENE - B");
    EXPECT_EQ(History().GetCount(), 3) << "the present state was pushed";
    EXPECT_EQ(History().GetCurrentIndex(), 0);
    undo.SceneUndoNow();
    EXPECT_EQ(History().GetCurrentIndex(), -1);
    EXPECT_FALSE(History().CanUndo());
    EXPECT_TRUE(History().CanRedo());
    EXPECT_EQ(RockCentre(0), start);
    EXPECT_EQ(Own<SceneTerrain>().mTOs.count, 2);

    // Redo moves the index up by one and goes to the entry after it: index 0 goes with entry 1,
    // labelled B, and index 1 with entry 2, the present state that the first undo pushed. No entry
    // lies beyond that, so redo ends there.
    undo.SceneRedoNow();
    EXPECT_EQ(History().GetCurrentIndex(), 0);
    EXPECT_EQ(Own<SceneStatusLine>().mStatusMessage, "REDO APPLIED > SCENE - B");
    undo.SceneRedoNow();
    EXPECT_EQ(History().GetCurrentIndex(), 1);
    EXPECT_FALSE(History().CanRedo());
    EXPECT_EQ(RockCentre(0), moved);
    EXPECT_EQ(History().GetCount(), 3);

    // Undo from inside the list pushes nothing.
    undo.SceneUndoNow();
    // The present state is already stored as entry 2, so a second copy is not needed and the count
    // stays at 3.
    EXPECT_EQ(History().GetCount(), 3);
    EXPECT_EQ(History().GetCurrentIndex(), 0);

    // A new change after an undo drops the redo branch.
    undo.UndoAutoSave("C");
    // The index was 0, so entries 1 and 2 are dropped and C becomes entry 1: the count falls from
    // 3 to 2.
    EXPECT_EQ(History().GetCount(), 2);
    EXPECT_EQ(History().GetCurrentIndex(), 1);
    EXPECT_FALSE(History().CanRedo());
}

TEST_F(SceneUndoTest, RestoredBodyWritesTheSnapshotsBytes)
{
    SceneCore& scene = *mCore;
    SceneEditorState& editorState = Own<SceneEditorState>();
    SceneUndo& undo = Own<SceneUndo>();
    // Set before the save and changed after it, so the value 2 checked below can only come from
    // the snapshot.
    editorState.mSelection.mTOCount = 2;
    editorState.mSelection.mToolBarShown = true;
    undo.UndoAutoSave("move rock", "terrain");
    const std::string before = Body();
    EXPECT_EQ(gUserConfig->mTerrainEditCount, 1);
    Rock(1)->Move(VectorF(0.0f, 4.0f));
    editorState.mSelection.mTOCount = 0;
    const std::string after = Body();
    // Without a difference between the two bodies, the comparisons after undo and redo would prove
    // nothing.
    ASSERT_NE(before, after);

    undo.SceneUndoNow();
    const std::string restored = Body();
    // Measures the common prefix, so that a failure names the first differing byte instead of
    // printing two binary bodies.
    size_t at = 0;
    while (at < restored.size() && at < before.size() && restored[at] == before[at])
        ++at;
    EXPECT_EQ(at, before.size()) << "first difference at byte " << at << " of " << before.size() << "/" << restored.size();
    EXPECT_EQ(editorState.mSelection.mTOCount, 2) << "the terrain-edit state comes back with the body";
    EXPECT_EQ(mSkips, 1);
    EXPECT_TRUE(EditModeOf(scene).mSceneChanged);
    // The redo can reproduce the later body because the undo stored it before going back. Each
    // step that is applied skips one clock frame, which the fixture counts in mSkips.
    undo.SceneRedoNow();
    EXPECT_EQ(Body(), after);
    EXPECT_EQ(mSkips, 2);
    undo.SceneRedoNow();
    EXPECT_EQ(mSkips, 2) << "nothing to redo, no clock skip";
}

TEST_F(SceneUndoTest, SeriesCountsOneEditAndEndsWithThePendingState)
{
    SceneIdentity& identity = Own<SceneIdentity>();
    SceneUndo& undo = Own<SceneUndo>();
    // More than the cap on purpose: of the 25 pending seconds only 10 are credited to the edit.
    identity.mEditSecondsPending = 25.0f;
    undo.UndoAutoSaveStartSerie("drag", "terrain");
    EXPECT_TRUE(undo.mUndoSeriesOpen);
    EXPECT_EQ(identity.mEditCount, 1);
    EXPECT_EQ(identity.mEditSeconds, 10.0f) << "at most 10 s per edit";
    // While the series is open a save takes no snapshot and adds nothing to the scene's own edit
    // count, but the user's statistics still grow: one start plus three steps gives 4.
    for (int i = 0; i < 3; ++i)
    {
        Rock(0)->Move(VectorF(1.0f, 0.0f));
        undo.UndoAutoSave("drag step");
    }
    EXPECT_EQ(History().GetCount(), 1) << "no snapshot inside the series";
    EXPECT_EQ(identity.mEditCount, 1);
    EXPECT_EQ(gUserConfig->mSceneEditCount, 4) << "the start and the steps count as scene edits";
    undo.UndoAutoSaveStartSerie("second start");
    EXPECT_EQ(History().GetCount(), 1);

    // Closing the series keeps the dragged state as a pending snapshot outside the list; the next
    // save appends it as entry 1, behind the entry from the series start.
    undo.UndoAutoSaveEndSerie();
    EXPECT_FALSE(undo.mUndoSeriesOpen);
    ASSERT_NE(History().mPendingSnapshot, nullptr);
    const std::string dragged = Body();
    // This move comes before the next save, so the state at the end of the drag is available only
    // from the pending snapshot.
    Rock(0)->Move(VectorF(1.0f, 0.0f));
    undo.UndoAutoSave("next");
    ASSERT_EQ(History().GetCount(), 2);
    const File& appended = *History().mSnapshots.data[1];
    // The pending snapshot was written before the label of the next change.
    EXPECT_EQ(appended.GetSize(), int32_t(dragged.size()));
}

TEST_F(SceneUndoTest, ZeroLimitRecordsNothing)
{
    SceneCore& scene = *mCore;
    SceneUndo& undo = Own<SceneUndo>();
    undo.UndoAutoSave("one");
    // Lowering the limit takes effect at once: the entry already recorded is dropped, not just
    // later ones refused.
    History().SetMaxSize(0);
    EXPECT_EQ(History().GetCount(), 0);
    undo.UndoAutoSave("two");
    undo.UndoAutoSaveStartSerie("drag");
    undo.UndoAutoSaveEndSerie();
    // The end of a series still leaves a pending snapshot object, but with no bytes in it.
    ASSERT_NE(History().mPendingSnapshot, nullptr);
    EXPECT_EQ(History().mPendingSnapshot->GetSize(), 0);
    const std::string body = Body();
    undo.SceneUndoNow();
    EXPECT_EQ(Body(), body);
    EXPECT_EQ(mSkips, 0);
    EXPECT_EQ(History().GetCount(), 0);
    EXPECT_TRUE(EditModeOf(scene).mSceneChanged) << "the changes still mark the scene";
}

// Which history an auto-save in each edit mode lands in.
TEST_F(SceneUndoTest, AutoSaveGoesToTheHistoryOfTheEditMode)
{
    // Nothing hands this object to the undo code; constructing it is enough for material saves to
    // reach its history, so it must exist before the first of them.
    MaterialMan materials;
    SceneCore& scene = *mCore;
    SceneUndo& undo = Own<SceneUndo>();
    Assembly& edited = Edited();
    PS* assemblyPS = ListsOf(scene).mPSs.AddPS();  // a PS of an assembly not being edited
    Light* blueprintLight = BlueprintEditListsOf(scene).mBlueprintEditLights.AddLight(false);
    MO* editedMO = edited.mMOs.data[0];

    struct Case
    {
        const char* name;
        int32_t mode;
        std::function<void()> select;
        // Expected growth of the three histories. At most one of them is 1, and a row of zeros
        // means that the save is recorded nowhere.
        int32_t scene;
        int32_t blueprint;
        int32_t materials;
    };
    // In PS mode a non-zero material slot sends the save to the materials. With slot 0 the edited
    // PS decides: the scene's own goes to the scene, while a foreign or null one is not recorded.
    const Case cases[] = {
        {"scene", EditWhatScene, [] {}, 1, 0, 0},
        {"activity", EditWhatActivity, [] {}, 1, 0, 0},
        {"blueprint", EditWhatBlueprint, [] {}, 0, 1, 0},
        {"material", EditWhatMaterial, [] {}, 0, 0, 1},
        {"material PS slot", EditWhatPS, [&] { Own<SceneEditorState>().mEditMaterialPSSlot = 1; }, 0, 0, 1},
        {"scene PS", EditWhatPS, [&] { EditModeOf(scene).mEditedPS = mSmoke; }, 1, 0, 0},
        {"other assembly's PS", EditWhatPS, [&] { EditModeOf(scene).mEditedPS = assemblyPS; }, 0, 0, 0},
        {"no PS", EditWhatPS, [&] { EditModeOf(scene).mEditedPS = nullptr; }, 0, 0, 0},
        {"scene light", EditWhatLight, [&] { ListsOf(scene).mLights.mLights.selected = 0; }, 1, 0, 0},
        {"blueprint light not edited", EditWhatLight,
         [&] {
             // The light was put straight into the editor's list and does not come from the edited
             // assembly, so selecting it is not enough to record a save.
             EditModeOf(scene).mBlueprintEditLightsOn = true;
             BlueprintEditListsOf(scene).mBlueprintEditLights.mLights.selected = 0;
         },
         0, 0, 0},
        {"edited blueprint MO", EditWhatMO,
         [&] {
             EditModeOf(scene).mBlueprintEditMOsOn = true;
             // The position of the edited assembly's MO in this list is not assumed: the last
             // entry is only the starting choice, and the search replaces it when the MO is found.
             BlueprintEditListsOf(scene).mBlueprintEditMOs.selected =
                 BlueprintEditListsOf(scene).mBlueprintEditMOs.count - 1;
             for (int32_t i = 0; i < BlueprintEditListsOf(scene).mBlueprintEditMOs.count; ++i)
                 if (BlueprintEditListsOf(scene).mBlueprintEditMOs.data[i] == editedMO)
                     BlueprintEditListsOf(scene).mBlueprintEditMOs.selected = i;
         },
         0, 1, 0},
        {"MO mode without blueprint editing", EditWhatMO, [] {}, 1, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Rows leave their slot and flags behind, so these are reset before select runs; resetting
        // afterwards would wipe out what the row has just set.
        Own<SceneEditorState>().mEditMaterialPSSlot = 0;
        EditModeOf(scene).mBlueprintEditMOsOn = EditModeOf(scene).mBlueprintEditLightsOn = false;
        EditModeOf(scene).mEditWhat = c.mode;
        c.select();
        // All rows share the same histories, so growth is measured per row instead of absolute
        // counts.
        const int32_t sceneCount = History().GetCount();
        const int32_t blueprintCount = edited.mUndoHistory.GetCount();
        const int32_t materialCount = materials.mUndo.GetCount();
        undo.UndoAutoSave("edit");
        EXPECT_EQ(History().GetCount() - sceneCount, c.scene);
        EXPECT_EQ(edited.mUndoHistory.GetCount() - blueprintCount, c.blueprint);
        EXPECT_EQ(materials.mUndo.GetCount() - materialCount, c.materials);
    }
    EXPECT_EQ(edited.mUndoLabel, "BLUEPRINT - edit");
    EXPECT_EQ(materials.mLabel, "MATERIALS - edit");
    EXPECT_EQ(undo.mUndoLabel, "SCENE - edit");
    (void)blueprintLight;
}

// Material edits count in the user's statistics and mark the edited effect PS
// for saving with the materials.
TEST_F(SceneUndoTest, MaterialEditsAreCountedAndMarkTheEditedEffectPS)
{
    MaterialMan materials;
    Material* material = materials.AddNew();
    ASSERT_NE(material, nullptr);
    PS* dust = materials.mMaterialPSs.AddPS();
    PS* spark = materials.mMaterialPSs.AddPS();
    // Name and PS are added in step, so both lists have the same entry at the same index.
    material->mDentPSNames.Add("Dust");
    material->mDentPSs.Add(dust);
    material->mAuriumChargePSNames.Add("Spark");
    material->mAuriumChargePSs.Add(spark);
    SceneCore& scene = *mCore;
    SceneUndo& undo = Own<SceneUndo>();

    struct Case
    {
        const char* name;
        int32_t mode;
        int32_t slot;
        // The PS that the save should mark as modified, or null when neither may be marked.
        PS* marked;
    };
    const Case cases[] = {
        {"dent slot", EditWhatPS, 3, dust},
        {"Aurium charge slot", EditWhatPS, 11, spark},
        {"ash slot, nothing selected", EditWhatPS, 9, nullptr},
        {"material mode", EditWhatMaterial, 3, nullptr},
    };
    int32_t counted = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The mark stays set once given; without this reset dust would still look marked in the
        // rows after the dent slot.
        dust->mModified = spark->mModified = false;
        EditModeOf(scene).mEditWhat = c.mode;
        Own<SceneEditorState>().mEditMaterialPSSlot = c.slot;
        const int32_t snapshots = materials.mUndo.GetCount();
        undo.UndoAutoSave("tint", "colour");
        ++counted;
        EXPECT_EQ(materials.mUndo.GetCount(), snapshots + 1);
        EXPECT_EQ(gUserConfig->mMaterialEditCount, counted);
        EXPECT_EQ(gUserConfig->mLastAction, "MATERIALS - tint");
        // Tests both directions at once: for slot 11, spark must be marked and dust must not.
        EXPECT_EQ(dust->mModified, c.marked == dust);
        EXPECT_EQ(spark->mModified, c.marked == spark);
    }
    ASSERT_EQ(gUserConfig->mMaterialEditTexts.count, counted);
    EXPECT_EQ(gUserConfig->mMaterialEditTexts.strings[size_t(counted - 1)], "colour");

    // A series takes one snapshot; the steps inside it count all the same.
    EditModeOf(scene).mEditWhat = EditWhatPS;
    Own<SceneEditorState>().mEditMaterialPSSlot = 3;
    dust->mModified = false;
    // Cleared so that the check after the series shows a change made by the series itself.
    materials.mChanged = false;
    const int32_t snapshots = materials.mUndo.GetCount();
    undo.UndoAutoSaveStartSerie("drag", "colour");
    undo.UndoAutoSave("drag step", "colour");
    EXPECT_EQ(materials.mUndo.GetCount(), snapshots + 1);
    // The four rows above plus the start and one step make 6, although only one snapshot was
    // added.
    EXPECT_EQ(gUserConfig->mMaterialEditCount, counted + 2);
    EXPECT_TRUE(dust->mModified);
    undo.UndoAutoSaveEndSerie();
    EXPECT_FALSE(materials.mUndoSeriesOpen);
    EXPECT_TRUE(materials.mChanged);
    EXPECT_EQ(History().GetCount(), 0) << "nothing went to the scene's history";
}

TEST_F(SceneUndoTest, TotalSizeText)
{
    // Pins the unit limits: plain bytes below 1000, KB from 1000, MB from 100000. The divisor is
    // still 1024, so 1000 bytes give 1000 / 1024 = 0.977 KB and 100000 bytes give 0.095 MB; whole
    // values lose their decimals, and a negative total is shown in bytes.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0 bytes"},      {999, "999 bytes"},    {1000, "0.977 KB"},
        {1024, "1 KB"},      {99999, "97.655 KB"},  {100000, "0.095 MB"},
        {1048576, "1 MB"},   {-5, "-5 bytes"},
    };
    for (const auto& [bytes, text] : cases)
    {
        History().mTotalSize = bytes;
        EXPECT_EQ(Own<SceneUndo>().GetTotalUndoSizeString(), text) << bytes;
    }
    // The total was set by hand with no snapshots behind it, so it goes back to match the empty
    // history.
    History().mTotalSize = 0;
}

}  // namespace
}  // namespace SLV
