// The blueprint editor's side of undo: snapshots of the edited assembly,
// its undo and redo (the assembly rebuilt from a snapshot), the clipboards
// for MO and PS entries, the drops of textures and particle-system files,
// and the selections of what the edited entries were built into. The edited
// assembly and the blueprint-edit lists are the core's, the clipboards the
// copies owner's; this owner keeps the editor's mouse point for the drops and
// what the editor keeps between frames (mBlueprintEdit).
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Vector.h"
#include "world/BlueprintEditState.h"

namespace SLV {

class Assembly;
class BlueprintEditLoads;
class BlueprintFileIO;
class File;
class Light;
class SceneContent;
class SceneCopies;
struct SceneCore;
struct SceneEditMode;
struct SceneLists;
struct BlueprintEditLists;
struct SceneEditorState;

class BlueprintUndo
{
public:
    BlueprintUndo(SceneCore& core, SceneContent& content, SceneCopies& copies, BlueprintEditLoads& loads,
                  BlueprintFileIO& files, SceneEditorState& editorState);
    BlueprintUndo(const BlueprintUndo&) = delete;
    BlueprintUndo& operator=(const BlueprintUndo&) = delete;

    // True when the edit mode works on a part of the edited blueprint, so an
    // edit goes into the blueprint's history.
    bool IsEditingBlueprintPart();
    void BlueprintUndoAutoSave(const std::string& label, const std::string& category = std::string());
    void BlueprintUndoAutoSaveStartSerie(const std::string& label, const std::string& category = std::string());
    void BlueprintUndoNow();
    void BlueprintRedoNow();

    bool CopyEditBlueprintMO();
    bool PasteEditBlueprintMO(const VectorF& offset);
    bool CopyEditBlueprintPS();
    bool PasteEditBlueprintPS();
    // The editor's "clone MO" key: copy and paste one unit to the right, as one step.
    void CloneSelectedMO();
    void AddBlueprintMOFromTextureLib();
    void AddDroppedPSToBlueprint(const std::u16string& folder, const std::u16string& fileName);

    // The light being edited: the blueprint's selected light while blueprint
    // light editing is on, else the scene's; null when none.
    Light* GetSelectedLight();
    // Select in the blueprint-edit lists what the selected entry was built
    // into and edit that kind in the blueprint; false, changing nothing,
    // without an edited assembly, a selected entry or the built object.
    bool SelectEditBlueprintMO();
    bool SelectEditBlueprintJoint();
    bool SelectEditBlueprintPS();

    // The blueprint editor's mouse point and whether it is over the selected object.
    VectorF mBlueprintEditMousePoint;
    bool mBlueprintEditMouseOverSelected = false;
    // The editor's sub-mode, pointer and drag; the editor changes it and the
    // drawing reads it.
    BlueprintEditState mBlueprintEdit;

private:
    // Rebuilds the edited assembly from the snapshot and says so.
    void Restore(Assembly& assembly, File& snapshot, const char* head, const char* action);
    void Rebuild(Assembly& assembly, bool moveOnly);
    // The blueprint-edit lists (1 MOs, 2 joints, 4 PSs) select again what the
    // selected entries were built into; none when an entry has no object.
    void ReselectBuiltObjects(int32_t kinds);

    SceneEditMode& mMode;
    SceneLists& mLists;
    BlueprintEditLists& mEditLists;
    SceneContent& mContent;
    SceneCopies& mCopies;
    BlueprintEditLoads& mLoads;
    BlueprintFileIO& mFiles;
    SceneEditorState& mEditorState;
};

}  // namespace SLV
