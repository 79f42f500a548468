// The scene's undo: snapshots of the scene body before each change, series
// that make a drag one step, undo and redo by reading a snapshot back, and
// the routing of an edit to the history its edit mode works on (the scene's,
// the edited blueprint's or the materials'). It holds the scene's history;
// the edit statistics it counts are the identity's.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/UndoHistory.h"

namespace SLV {

class BlueprintUndo;
class File;
class PS;
class SceneCopies;
class SceneIdentity;
class SceneSetUp;
class SceneStatusLine;
class SceneTerrain;
struct SceneCore;
struct SceneEditMode;
struct SceneEditorState;
struct SceneGameLinks;
struct SceneLists;
struct SceneNames;
struct SceneRuntime;

// The scene body a snapshot holds, written and read back by the scene files;
// the scene sets the table when it makes the owner.
struct SceneSnapshotHooks
{
    void* context = nullptr;
    void (*writeScene)(void* context, File& file) = nullptr;
    void (*readScene)(void* context, File& file) = nullptr;
};

// Edit modes as the editor numbers them.
enum EditWhatMode : int32_t
{
    EditWhatScene = 0,
    EditWhatBlueprint = 1,
    EditWhatAssembly = 2,
    EditWhatMO = 3,
    EditWhatJoint = 4,
    EditWhatPS = 5,
    EditWhatLight = 6,
    EditWhatWater = 7,
    EditWhatActivity = 8,
    EditWhatMaterial = 9,
    EditWhatTests = 10,
};

class SceneUndo
{
public:
    SceneUndo(SceneCore& core, SceneIdentity& identity, SceneTerrain& terrain, SceneSetUp& setUp,
              SceneStatusLine& statusLine, SceneCopies& copies, BlueprintUndo& blueprintUndo,
              const SceneEditorState& editorState, const SceneSnapshotHooks& hooks);
    SceneUndo(const SceneUndo&) = delete;
    SceneUndo& operator=(const SceneUndo&) = delete;

    // Snapshots are taken before a change; a series makes a drag one step.
    // Categories: "terrain", "activity" or any other text.
    void SceneUndoSaveNow(const std::string& label);
    void SceneUndoAutoSave(const std::string& label, const std::string& category = std::string());
    void SceneUndoAutoSaveStartSerie(const std::string& label, const std::string& category = std::string());
    void SceneUndoAutoSaveEndSerie();
    void SceneUndoNow();
    void SceneRedoNow();
    // The same for the history the edit mode works on.
    void UndoAutoSave(const std::string& label, const std::string& category = std::string());
    void UndoAutoSaveStartSerie(const std::string& label, const std::string& category = std::string());
    void UndoAutoSaveEndSerie();

    std::string GetTotalUndoSizeString() const;
    // The selected PS of the edited material effect slot (3 dent to 11 Aurium
    // charge) of the selected material; null when none.
    PS* GetSelectedMaterialPS();

    UndoHistory mUndo;
    // The label of the last snapshot, saved with the scene body.
    std::string mUndoLabel;
    bool mUndoSeriesOpen = false;

private:
    bool EditsMaterials() const;
    void MarkMaterialPSModified();
    // Steps 3 to 8 shared by undo and redo, with the message's head.
    void Restore(File& snapshot, const char* head);

    SceneNames& mNames;
    SceneEditMode& mMode;
    SceneRuntime& mRuntime;
    SceneLists& mLists;
    SceneIdentity& mIdentity;
    SceneTerrain& mTerrain;
    SceneSetUp& mSetUp;
    SceneStatusLine& mStatusLine;
    // Finds the particle system being edited: an edit in its mode counts
    // when that system belongs to the scene.
    SceneCopies& mCopies;
    BlueprintUndo& mBlueprintUndo;
    const SceneEditorState& mEditorState;
    SceneSnapshotHooks mHooks;

public:
    // The game's calls, handed down by the game that made the scene; null: none.
    const SceneGameLinks* mGameLinks = nullptr;
};

}  // namespace SLV
