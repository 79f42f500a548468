#include <gtest/gtest.h>

#include "assembly/Assembly.h"
#include "assembly/Blueprint.h"
#include "foundation/File.h"
#include "gameplay/SceneCopies.h"
#include "persistence/BlueprintUndo.h"
#include "persistence/SceneUndo.h"
#include "persistence/UndoFixture.h"
#include "physics/MO.h"

namespace SLV {
namespace {

class BlueprintUndoTest : public test::UndoFixture
{
protected:
    void SetUp() override
    {
        UndoFixture::SetUp();
        mScene->mEditWhat = EditWhatBlueprint;
    }
    BlueprintMO& Entry(int32_t index) const { return *Edited().mBlueprint.mMOs.data[index]; }
    int32_t Snapshots() const { return Edited().mUndoHistory.GetCount(); }
};

TEST_F(BlueprintUndoTest, UndoAndRedoRebuildTheEditedAssembly)
{
    Scene& scene = *mScene;
    Assembly* edited = &Edited();
    scene.Undo().UndoAutoSave("move wheel");
    Entry(1).mPosition = VectorF(5.0f, 0.0f);
    RebuildEdited();
    const int32_t edits = edited->mBlueprint.mUnsavedEditCount;

    scene.EditedBlueprint().BlueprintUndoNow();
    ASSERT_EQ(scene.mEditAssembly, edited) << "rebuilt in place";
    EXPECT_EQ(Entry(1).mPosition, VectorF(2.0f, 0.0f));
    EXPECT_EQ(Entry(1).mName, "Wheel");
    EXPECT_EQ(edited->mMOs.count, 2);
    EXPECT_EQ(edited->GetInfoText(), "UNDO APPLIED > BLUEPRINT - move wheel");
    EXPECT_EQ(gSLVOptions->mLastActionString, "BP undo: BLUEPRINT - move wheel");
    EXPECT_EQ(edited->mBlueprint.mUnsavedEditCount, edits - 1);
    EXPECT_TRUE(edited->mModified);
    EXPECT_EQ(scene.Undo().mUndo.GetCount(), 0) << "the scene's history is not touched";

    edited->mBlueprint.mSecondsSinceLastEdit = 30.0f;
    const float seconds = edited->mBlueprint.mUnsavedEditSeconds;
    scene.EditedBlueprint().BlueprintRedoNow();
    EXPECT_EQ(Entry(1).mPosition, VectorF(5.0f, 0.0f));
    EXPECT_EQ(edited->mMOs.count, 2);
    EXPECT_EQ(edited->GetInfoText(), "REDO APPLIED > BLUEPRINT - move wheel");
    EXPECT_EQ(gSLVOptions->mLastActionString, "BP redo: BLUEPRINT - move wheel");
    EXPECT_EQ(edited->mBlueprint.mUnsavedEditSeconds, seconds + 10.0f);
    scene.EditedBlueprint().BlueprintRedoNow();
    EXPECT_EQ(Entry(1).mPosition, VectorF(5.0f, 0.0f)) << "nothing more to redo";
}

TEST_F(BlueprintUndoTest, AutoSavesOutsideTheEditedBlueprintDoNothing)
{
    Scene& scene = *mScene;
    scene.mEditWhat = EditWhatScene;
    scene.EditedBlueprint().BlueprintUndoAutoSave("label only");
    scene.EditedBlueprint().BlueprintUndoAutoSaveStartSerie("no series");
    EXPECT_EQ(Snapshots(), 0);
    EXPECT_FALSE(Edited().mUndoSerieOpen);
    EXPECT_EQ(gUserConfig->mLastAction, "label only") << "the text is set before the test";

    scene.mEditWhat = EditWhatBlueprint;
    scene.Undo().UndoAutoSaveStartSerie("drag", "bp1");
    scene.Undo().UndoAutoSave("step");
    EXPECT_EQ(Snapshots(), 1);
    EXPECT_TRUE(Edited().mUndoSerieOpen);
    scene.Undo().UndoAutoSaveEndSerie();
    EXPECT_FALSE(Edited().mUndoSerieOpen);
}

TEST_F(BlueprintUndoTest, CloneKeyPastesTheCopyOneUnitRightAsOneStep)
{
    Assembly& edited = Edited();
    edited.mBlueprint.mMOs.selected = 1;
    mScene->EditedBlueprint().CloneSelectedMO();
    ASSERT_EQ(edited.mBlueprint.mMOs.count, 3);
    EXPECT_EQ(Snapshots(), 1) << "one series, one snapshot";
    EXPECT_FALSE(edited.mUndoSerieOpen);
    const BlueprintMO& copy = Entry(2);
    EXPECT_EQ(copy.mPosition, VectorF(3.0f, 0.0f));
    EXPECT_NE(copy.mName, "Wheel");
    EXPECT_EQ(edited.mMOs.count, 3);
    EXPECT_NE(copy.mMOIndex, -1) << "built";

    mScene->EditedBlueprint().BlueprintUndoNow();
    EXPECT_EQ(edited.mBlueprint.mMOs.count, 2);
    EXPECT_EQ(edited.mMOs.count, 2);
}

TEST_F(BlueprintUndoTest, PasteCountsTheEntryEvenWhenNoObjectIsBuilt)
{
    Scene& scene = *mScene;
    EXPECT_FALSE(scene.EditedBlueprint().PasteEditBlueprintMO(VectorF(1.0f, 0.0f))) << "empty clipboard";
    Edited().mBlueprint.mMOs.selected = -1;
    EXPECT_FALSE(scene.EditedBlueprint().CopyEditBlueprintMO()) << "no selected entry";
    Edited().mBlueprint.mMOs.selected = 0;
    ASSERT_TRUE(scene.EditedBlueprint().CopyEditBlueprintMO());

    // The MO record cannot be read into the new MO: the paste still counts
    // once the entry was added.
    scene.Copies().mMOClipboardFile.Clear();
    EXPECT_TRUE(scene.EditedBlueprint().PasteEditBlueprintMO(VectorF(0.0f, 2.0f)));
    ASSERT_EQ(Edited().mBlueprint.mMOs.count, 3);
    EXPECT_EQ(Entry(1).mPosition, VectorF(0.0f, 2.0f)) << "after the selected entry, moved by the offset";
}

}  // namespace
}  // namespace SLV
