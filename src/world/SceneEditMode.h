// The part of the scene's shared data that the editor's modes keep: the mode,
// the unsaved-edits and terrain-rebuild flags, the objects being edited and
// the kinds of objects switched on for blueprint editing. Read through
// EditModeOf(core).
#pragma once

#include <cstdint>

namespace SLV {

struct SceneCore;
class Assembly;
class PS;

struct SceneEditMode
{
    bool mEditMode = false;
    int32_t mEditWhat = 1;  // edit mode: 0 scene, 1 blueprint ... 10 tests
    // Edits since the last save.
    bool mSceneChanged = false;
    // The terrain's lines wait for a rebuild of the world grid; while the
    // editor has the simulation paused the rebuild waits for play. Read by
    // many, written only by SceneSetUp, which owns the rebuild.
    bool mTerrainRebuildPending = false;
    bool mTerrainChangedWhilePaused = false;

    // The blueprint in the blueprint editor; null when none is edited.
    Assembly* mEditAssembly = nullptr;
    // The off-world assembly that takes files loaded only to be re-saved or
    // taken apart by the editor's drops.
    Assembly* mDropAssembly = nullptr;
    // The particle system being edited; null when none.
    PS* mEditedPS = nullptr;
    // Next edit id of a terrain object, scene PS, light or activity entry.
    int32_t mNextEditId = 0;

    // Blueprint editing of each kind of object switched on in the editor.
    bool mBlueprintEditMOsOn = false;
    bool mBlueprintEditJointsOn = false;
    bool mBlueprintEditPSsOn = false;
    bool mBlueprintEditLightsOn = false;
};

// The part of a core; out of line, so that its readers need only this header.
SceneEditMode& EditModeOf(SceneCore& core);
const SceneEditMode& EditModeOf(const SceneCore& core);
SceneEditMode* EditModeOf(SceneCore* core);
const SceneEditMode* EditModeOf(const SceneCore* core);

}  // namespace SLV
