#include <gtest/gtest.h>

#include "assembly/Assembly.h"
#include "foundation/File.h"
#include "particles/PS.h"
#include "persistence/SceneUndo.h"
#include "persistence/UndoFixture.h"
#include "physics/MO.h"
#include "physics/materials/Material.h"
#include "physics/materials/MaterialMan.h"
#include "world/Light.h"
#include "world/SceneIdentity.h"
#include "world/SceneTerrain.h"
#include "world/TO.h"
#include "world/SceneEditorState.h"

namespace SLV {
namespace {

class SceneUndoTest : public test::UndoFixture
{
protected:
    void SetUp() override
    {
        UndoFixture::SetUp();
        mScene->mEditWhat = EditWhatScene;
    }
    UndoHistory& History() const { return mScene->mUndo; }
    // Terrain objects come back in their saved order: rock A, then rock B.
    TO* Rock(int32_t index) const
    {
        const DefaultMan<TO>& tos = mScene->Terrain().mTOs;
        return index < tos.count ? tos.data[index] : nullptr;
    }
    VectorF RockCentre(int32_t index) const
    {
        const TO* rock = Rock(index);
        return rock ? rock->mQuad.GetCenter() : VectorF(-999.0f, -999.0f);
    }
};

TEST_F(SceneUndoTest, UndoAndRedoFollowTheIndexRules)
{
    Scene& scene = *mScene;
    const VectorF start = RockCentre(0);
    scene.UndoAutoSave("A");
    ASSERT_EQ(History().GetCount(), 1);
    EXPECT_EQ(History().GetCurrentIndex(), 0);
    Rock(0)->Move(VectorF(3.0f, 0.0f));
    scene.UndoAutoSave("B");
    Rock(0)->Move(VectorF(3.0f, 0.0f));
    const VectorF moved = RockCentre(0);
    ASSERT_EQ(History().GetCount(), 2);

    scene.SceneUndoNow();
    EXPECT_EQ(scene.mStatusMessage, "UNDO APPLIED > SCENE - B") << "names the undone change";
    EXPECT_EQ(gUserConfig->mLastAction, "UNDO APPLIED > SCENE - B");
    EXPECT_EQ(History().GetCount(), 3) << "the present state was pushed";
    EXPECT_EQ(History().GetCurrentIndex(), 0);
    scene.SceneUndoNow();
    EXPECT_EQ(History().GetCurrentIndex(), -1);
    EXPECT_FALSE(History().CanUndo());
    EXPECT_TRUE(History().CanRedo());
    EXPECT_EQ(RockCentre(0), start);
    EXPECT_EQ(scene.Terrain().mTOs.count, 2);

    scene.SceneRedoNow();
    EXPECT_EQ(History().GetCurrentIndex(), 0);
    EXPECT_EQ(scene.mStatusMessage, "REDO APPLIED > SCENE - B");
    scene.SceneRedoNow();
    EXPECT_EQ(History().GetCurrentIndex(), 1);
    EXPECT_FALSE(History().CanRedo());
    EXPECT_EQ(RockCentre(0), moved);
    EXPECT_EQ(History().GetCount(), 3);

    // Undo from inside the list pushes nothing.
    scene.SceneUndoNow();
    EXPECT_EQ(History().GetCount(), 3);
    EXPECT_EQ(History().GetCurrentIndex(), 0);

    // A new change after an undo drops the redo branch.
    scene.UndoAutoSave("C");
    EXPECT_EQ(History().GetCount(), 2);
    EXPECT_EQ(History().GetCurrentIndex(), 1);
    EXPECT_FALSE(History().CanRedo());
}

TEST_F(SceneUndoTest, RestoredBodyWritesTheSnapshotsBytes)
{
    Scene& scene = *mScene;
    scene.EditorState().mSelection.mTOCount = 2;
    scene.EditorState().mSelection.mToolBarShown = true;
    scene.UndoAutoSave("move rock", "terrain");
    const std::string before = Body();
    EXPECT_EQ(gUserConfig->mTerrainEditCount, 1);
    Rock(1)->Move(VectorF(0.0f, 4.0f));
    scene.EditorState().mSelection.mTOCount = 0;
    const std::string after = Body();
    ASSERT_NE(before, after);

    scene.SceneUndoNow();
    const std::string restored = Body();
    size_t at = 0;
    while (at < restored.size() && at < before.size() && restored[at] == before[at])
        ++at;
    EXPECT_EQ(at, before.size()) << "first difference at byte " << at << " of " << before.size() << "/" << restored.size();
    EXPECT_EQ(scene.EditorState().mSelection.mTOCount, 2) << "the terrain-edit state comes back with the body";
    EXPECT_EQ(mSkips, 1);
    EXPECT_TRUE(scene.mSceneChanged);
    scene.SceneRedoNow();
    EXPECT_EQ(Body(), after);
    EXPECT_EQ(mSkips, 2);
    scene.SceneRedoNow();
    EXPECT_EQ(mSkips, 2) << "nothing to redo, no clock skip";
}

TEST_F(SceneUndoTest, SeriesCountsOneEditAndEndsWithThePendingState)
{
    Scene& scene = *mScene;
    scene.Identity().mEditSecondsPending = 25.0f;
    scene.UndoAutoSaveStartSerie("drag", "terrain");
    EXPECT_TRUE(scene.mUndoSeriesOpen);
    EXPECT_EQ(scene.Identity().mEditCount, 1);
    EXPECT_EQ(scene.Identity().mEditSeconds, 10.0f) << "at most 10 s per edit";
    for (int i = 0; i < 3; ++i)
    {
        Rock(0)->Move(VectorF(1.0f, 0.0f));
        scene.UndoAutoSave("drag step");
    }
    EXPECT_EQ(History().GetCount(), 1) << "no snapshot inside the series";
    EXPECT_EQ(scene.Identity().mEditCount, 1);
    EXPECT_EQ(gUserConfig->mSceneEditCount, 4) << "the start and the steps count as scene edits";
    scene.UndoAutoSaveStartSerie("second start");
    EXPECT_EQ(History().GetCount(), 1);

    scene.UndoAutoSaveEndSerie();
    EXPECT_FALSE(scene.mUndoSeriesOpen);
    ASSERT_NE(History().mPendingSnapshot, nullptr);
    const std::string dragged = Body();
    Rock(0)->Move(VectorF(1.0f, 0.0f));
    scene.UndoAutoSave("next");
    ASSERT_EQ(History().GetCount(), 2);
    const File& appended = *History().mSnapshots.data[1];
    // The pending snapshot was written before the label of the next change.
    EXPECT_EQ(appended.GetSize(), int32_t(dragged.size()));
}

TEST_F(SceneUndoTest, ZeroLimitRecordsNothing)
{
    Scene& scene = *mScene;
    scene.UndoAutoSave("one");
    History().SetMaxSize(0);
    EXPECT_EQ(History().GetCount(), 0);
    scene.UndoAutoSave("two");
    scene.UndoAutoSaveStartSerie("drag");
    scene.UndoAutoSaveEndSerie();
    ASSERT_NE(History().mPendingSnapshot, nullptr);
    EXPECT_EQ(History().mPendingSnapshot->GetSize(), 0);
    const std::string body = Body();
    scene.SceneUndoNow();
    EXPECT_EQ(Body(), body);
    EXPECT_EQ(mSkips, 0);
    EXPECT_EQ(History().GetCount(), 0);
    EXPECT_TRUE(scene.mSceneChanged) << "the changes still mark the scene";
}

// Which history an auto-save in each edit mode lands in.
TEST_F(SceneUndoTest, AutoSaveGoesToTheHistoryOfTheEditMode)
{
    MaterialMan materials;
    Scene& scene = *mScene;
    Assembly& edited = Edited();
    PS* assemblyPS = scene.mPSs.AddPS();  // a PS of an assembly not being edited
    Light* blueprintLight = scene.mBlueprintEditLights.AddLight(false);
    MO* editedMO = edited.mMOs.data[0];

    struct Case
    {
        const char* name;
        int32_t mode;
        std::function<void()> select;
        int32_t scene;
        int32_t blueprint;
        int32_t materials;
    };
    const Case cases[] = {
        {"scene", EditWhatScene, [] {}, 1, 0, 0},
        {"activity", EditWhatActivity, [] {}, 1, 0, 0},
        {"blueprint", EditWhatBlueprint, [] {}, 0, 1, 0},
        {"material", EditWhatMaterial, [] {}, 0, 0, 1},
        {"material PS slot", EditWhatPS, [&] { scene.EditorState().mEditMaterialPSSlot = 1; }, 0, 0, 1},
        {"scene PS", EditWhatPS, [&] { scene.mEditedPS = mSmoke; }, 1, 0, 0},
        {"other assembly's PS", EditWhatPS, [&] { scene.mEditedPS = assemblyPS; }, 0, 0, 0},
        {"no PS", EditWhatPS, [&] { scene.mEditedPS = nullptr; }, 0, 0, 0},
        {"scene light", EditWhatLight, [&] { scene.mLights.mLights.selected = 0; }, 1, 0, 0},
        {"blueprint light not edited", EditWhatLight,
         [&] {
             scene.mBlueprintEditLightsOn = true;
             scene.mBlueprintEditLights.mLights.selected = 0;
         },
         0, 0, 0},
        {"edited blueprint MO", EditWhatMO,
         [&] {
             scene.mBlueprintEditMOsOn = true;
             scene.mBlueprintEditMOs.selected = scene.mBlueprintEditMOs.count - 1;
             for (int32_t i = 0; i < scene.mBlueprintEditMOs.count; ++i)
                 if (scene.mBlueprintEditMOs.data[i] == editedMO)
                     scene.mBlueprintEditMOs.selected = i;
         },
         0, 1, 0},
        {"MO mode without blueprint editing", EditWhatMO, [] {}, 1, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        scene.EditorState().mEditMaterialPSSlot = 0;
        scene.mBlueprintEditMOsOn = scene.mBlueprintEditLightsOn = false;
        scene.mEditWhat = c.mode;
        c.select();
        const int32_t sceneCount = History().GetCount();
        const int32_t blueprintCount = edited.mUndoHistory.GetCount();
        const int32_t materialCount = materials.mUndo.GetCount();
        scene.UndoAutoSave("edit");
        EXPECT_EQ(History().GetCount() - sceneCount, c.scene);
        EXPECT_EQ(edited.mUndoHistory.GetCount() - blueprintCount, c.blueprint);
        EXPECT_EQ(materials.mUndo.GetCount() - materialCount, c.materials);
    }
    EXPECT_EQ(edited.mUndoLabel, "BLUEPRINT - edit");
    EXPECT_EQ(materials.mLabel, "MATERIALS - edit");
    EXPECT_EQ(scene.mUndoLabel, "SCENE - edit");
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
    material->mDentPSNames.Add("Dust");
    material->mDentPSs.Add(dust);
    material->mAuriumChargePSNames.Add("Spark");
    material->mAuriumChargePSs.Add(spark);
    Scene& scene = *mScene;

    struct Case
    {
        const char* name;
        int32_t mode;
        int32_t slot;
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
        dust->mModified = spark->mModified = false;
        scene.mEditWhat = c.mode;
        scene.EditorState().mEditMaterialPSSlot = c.slot;
        const int32_t snapshots = materials.mUndo.GetCount();
        scene.UndoAutoSave("tint", "colour");
        ++counted;
        EXPECT_EQ(materials.mUndo.GetCount(), snapshots + 1);
        EXPECT_EQ(gUserConfig->mMaterialEditCount, counted);
        EXPECT_EQ(gUserConfig->mLastAction, "MATERIALS - tint");
        EXPECT_EQ(dust->mModified, c.marked == dust);
        EXPECT_EQ(spark->mModified, c.marked == spark);
    }
    ASSERT_EQ(gUserConfig->mMaterialEditTexts.count, counted);
    EXPECT_EQ(gUserConfig->mMaterialEditTexts.strings[size_t(counted - 1)], "colour");

    // A series takes one snapshot; the steps inside it count all the same.
    scene.mEditWhat = EditWhatPS;
    scene.EditorState().mEditMaterialPSSlot = 3;
    dust->mModified = false;
    materials.mChanged = false;
    const int32_t snapshots = materials.mUndo.GetCount();
    scene.UndoAutoSaveStartSerie("drag", "colour");
    scene.UndoAutoSave("drag step", "colour");
    EXPECT_EQ(materials.mUndo.GetCount(), snapshots + 1);
    EXPECT_EQ(gUserConfig->mMaterialEditCount, counted + 2);
    EXPECT_TRUE(dust->mModified);
    scene.UndoAutoSaveEndSerie();
    EXPECT_FALSE(materials.mUndoSeriesOpen);
    EXPECT_TRUE(materials.mChanged);
    EXPECT_EQ(History().GetCount(), 0) << "nothing went to the scene's history";
}

TEST_F(SceneUndoTest, TotalSizeText)
{
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0 bytes"},      {999, "999 bytes"},    {1000, "0.977 KB"},
        {1024, "1 KB"},      {99999, "97.655 KB"},  {100000, "0.095 MB"},
        {1048576, "1 MB"},   {-5, "-5 bytes"},
    };
    for (const auto& [bytes, text] : cases)
    {
        History().mTotalSize = bytes;
        EXPECT_EQ(mScene->GetTotalUndoSizeString(), text) << bytes;
    }
    History().mTotalSize = 0;
}

TEST_F(SceneUndoTest, ClearAndLoadEmptyTheHistory)
{
    Scene& scene = *mScene;
    scene.UndoAutoSave("one");
    scene.UndoAutoSaveStartSerie("drag");
    scene.UndoAutoSaveEndSerie();
    History().SetMaxSize(4096000);
    scene.Clear();
    EXPECT_EQ(History().GetCount(), 0);
    EXPECT_EQ(History().mPendingSnapshot, nullptr);
    EXPECT_EQ(History().mTotalSize, 0);
    EXPECT_EQ(History().mMaxSize, 4096000) << "the limit stays";
    EXPECT_TRUE(scene.mUndoLabel.empty());
    EXPECT_FALSE(scene.mSceneChanged);

    scene.UndoAutoSave("two");
    EXPECT_FALSE(scene.LoadScene(u"No Such Scene Here", false, false, false, false));
    EXPECT_EQ(History().GetCount(), 0) << "emptied before the lookup";
}

}  // namespace
}  // namespace SLV
