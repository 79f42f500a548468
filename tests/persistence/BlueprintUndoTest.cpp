/*
 * Runs undo, redo, clone and paste on the assembly being edited and compares its blueprint entries
 * with the objects built from them. The fixture puts the scene in blueprint edit mode, in which
 * the scene's autosave calls file their snapshots in the assembly's own history. An edit made by
 * hand follows a fixed order: autosave, change the entry, rebuild. The snapshot therefore holds
 * the state before the change, and undo can bring it back.
 */
#include <gtest/gtest.h>

#include "assembly/Assembly.h"
#include "assembly/Blueprint.h"
#include "foundation/File.h"
#include "gameplay/SceneCopies.h"
#include "persistence/BlueprintUndo.h"
#include "persistence/SceneUndo.h"
#include "persistence/UndoFixture.h"
#include "physics/MO.h"
#include "world/SceneEditMode.h"

namespace SLV {
namespace {

class BlueprintUndoTest : public test::UndoFixture
{
protected:
    // The base set-up must come first, because it makes the scene whose edit mode is switched
    // here.
    void SetUp() override
    {
        UndoFixture::SetUp();
        EditModeOf(mCore)->mEditWhat = EditWhatBlueprint;
    }
    // Looks the entry up afresh at each call, so a test sees what an undo or paste has put at that
    // index. The index is not checked, so the count has to be known before.
    BlueprintMO& Entry(int32_t index) const { return *Edited().mBlueprint.mMOs.data[index]; }
    int32_t Snapshots() const { return Edited().mUndoHistory.GetCount(); }
};

TEST_F(BlueprintUndoTest, UndoAndRedoRebuildTheEditedAssembly)
{
    SceneCore& scene = *mCore;
    SceneUndo& undo = Own<SceneUndo>();
    BlueprintUndo& editedBlueprint = Own<BlueprintUndo>();
    Assembly* edited = &Edited();
    undo.UndoAutoSave("move wheel");
    Entry(1).mPosition = VectorF(5.0f, 0.0f);
    RebuildEdited();
    // Taken after the edit, so that the undo can be seen to take one counted edit back.
    const int32_t edits = edited->mBlueprint.mUnsavedEditCount;

    editedBlueprint.BlueprintUndoNow();
    ASSERT_EQ(EditModeOf(scene).mEditAssembly, edited) << "rebuilt in place";
    EXPECT_EQ(Entry(1).mPosition, VectorF(2.0f, 0.0f));
    EXPECT_EQ(Entry(1).mName, "Wheel");
    EXPECT_EQ(edited->mMOs.count, 2);
    EXPECT_EQ(edited->GetInfoText(), "UNDO APPLIED > BLUEPRINT - move wheel");
    EXPECT_EQ(gSLVOptions->mLastActionString, "BP undo: BLUEPRINT - move wheel");
    EXPECT_EQ(edited->mBlueprint.mUnsavedEditCount, edits - 1);
    EXPECT_TRUE(edited->mModified);
    EXPECT_EQ(undo.mUndo.GetCount(), 0) << "the scene's history is not touched";

    // Thirty seconds have passed since the last edit, yet the redo adds 10 to the edit time: a
    // long pause is not credited in full.
    edited->mBlueprint.mSecondsSinceLastEdit = 30.0f;
    const float seconds = edited->mBlueprint.mUnsavedEditSeconds;
    editedBlueprint.BlueprintRedoNow();
    EXPECT_EQ(Entry(1).mPosition, VectorF(5.0f, 0.0f));
    EXPECT_EQ(edited->mMOs.count, 2);
    EXPECT_EQ(edited->GetInfoText(), "REDO APPLIED > BLUEPRINT - move wheel");
    EXPECT_EQ(gSLVOptions->mLastActionString, "BP redo: BLUEPRINT - move wheel");
    EXPECT_EQ(edited->mBlueprint.mUnsavedEditSeconds, seconds + 10.0f);
    editedBlueprint.BlueprintRedoNow();
    EXPECT_EQ(Entry(1).mPosition, VectorF(5.0f, 0.0f)) << "nothing more to redo";
}

TEST_F(BlueprintUndoTest, AutoSavesOutsideTheEditedBlueprintDoNothing)
{
    SceneCore& scene = *mCore;
    BlueprintUndo& editedBlueprint = Own<BlueprintUndo>();
    SceneUndo& undo = Own<SceneUndo>();
    EditModeOf(scene).mEditWhat = EditWhatScene;
    editedBlueprint.BlueprintUndoAutoSave("label only");
    editedBlueprint.BlueprintUndoAutoSaveStartSerie("no series");
    EXPECT_EQ(Snapshots(), 0);
    EXPECT_FALSE(Edited().mUndoSerieOpen);
    EXPECT_EQ(gUserConfig->mLastAction, "label only") << "the text is set before the test";

    EditModeOf(scene).mEditWhat = EditWhatBlueprint;
    // The scene's undo passes these calls on to the edited blueprint. Series start and step
    // together leave one snapshot, so a whole drag is undone at once.
    undo.UndoAutoSaveStartSerie("drag", "bp1");
    undo.UndoAutoSave("step");
    EXPECT_EQ(Snapshots(), 1);
    EXPECT_TRUE(Edited().mUndoSerieOpen);
    undo.UndoAutoSaveEndSerie();
    EXPECT_FALSE(Edited().mUndoSerieOpen);
}

TEST_F(BlueprintUndoTest, CloneKeyPastesTheCopyOneUnitRightAsOneStep)
{
    Assembly& edited = Edited();
    // Entry 1 is the wheel at (2, 0), so its copy is expected at (3, 0) as entry 2.
    edited.mBlueprint.mMOs.selected = 1;
    Own<BlueprintUndo>().CloneSelectedMO();
    ASSERT_EQ(edited.mBlueprint.mMOs.count, 3);
    EXPECT_EQ(Snapshots(), 1) << "one series, one snapshot";
    EXPECT_FALSE(edited.mUndoSerieOpen);
    const BlueprintMO& copy = Entry(2);
    EXPECT_EQ(copy.mPosition, VectorF(3.0f, 0.0f));
    EXPECT_NE(copy.mName, "Wheel");
    EXPECT_EQ(edited.mMOs.count, 3);
    EXPECT_NE(copy.mMOIndex, -1) << "built";

    // One undo has to take away both the pasted entry and the object built from it.
    Own<BlueprintUndo>().BlueprintUndoNow();
    EXPECT_EQ(edited.mBlueprint.mMOs.count, 2);
    EXPECT_EQ(edited.mMOs.count, 2);
}

TEST_F(BlueprintUndoTest, PasteCountsTheEntryEvenWhenNoObjectIsBuilt)
{
    BlueprintUndo& editedBlueprint = Own<BlueprintUndo>();
    EXPECT_FALSE(editedBlueprint.PasteEditBlueprintMO(VectorF(1.0f, 0.0f))) << "empty clipboard";
    Edited().mBlueprint.mMOs.selected = -1;
    EXPECT_FALSE(editedBlueprint.CopyEditBlueprintMO()) << "no selected entry";
    Edited().mBlueprint.mMOs.selected = 0;
    ASSERT_TRUE(editedBlueprint.CopyEditBlueprintMO());

    // The MO record cannot be read into the new MO: the paste still counts
    // once the entry was added.
    Own<SceneCopies>().mMOClipboardFile.Clear();
    // Entry 0 is selected, so the new entry goes in at index 1 and the wheel moves up to index 2.
    EXPECT_TRUE(editedBlueprint.PasteEditBlueprintMO(VectorF(0.0f, 2.0f)));
    ASSERT_EQ(Edited().mBlueprint.mMOs.count, 3);
    EXPECT_EQ(Entry(1).mPosition, VectorF(0.0f, 2.0f)) << "after the selected entry, moved by the offset";
}

}  // namespace
}  // namespace SLV
