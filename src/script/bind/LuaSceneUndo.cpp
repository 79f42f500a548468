/*
 * Binds undo, redo, autosaves, blueprint editing and the scene's changed flag to Lua by turning
 * member functions of several scene owners into free functions that luabind can register. Each
 * call ignores the wrapper it came through and looks up the owner in the current scene, so no
 * pointer outlives a call. Small templates cover the common shapes, and separate functions handle
 * field reads and calls with other arguments. AddSceneUndoMethods then adds the methods of one
 * family at a time.
 */
#include "script/bind/detail/LuaSceneParts.h"

#include <string>

#include "foundation/UndoHistory.h"
#include "persistence/BlueprintEditLoads.h"
#include "persistence/BlueprintUndo.h"
#include "persistence/SceneUndo.h"
#include "script/bind/CurrentOwners.h"
#include "world/SceneEditMode.h"

namespace SLV {

namespace {

// Every call works on the current scene at the moment of the call; without
// one it does nothing and answers neutrally.
template <typename Owner, void (Owner::*Method)()>
void CallUndoOwner(const SceneWrap&)
{
    if (Owner* owner = CurrentOwner<Owner>())
        (owner->*Method)();
}

// Serves the script form that gives only a label. The bound methods take two texts, so an empty
// category is filled in here; CallLabelCategory passes both on.
template <typename Owner, void (Owner::*Method)(const std::string&, const std::string&)>
void CallLabel(const SceneWrap&, const std::string& label)
{
    if (Owner* owner = CurrentOwner<Owner>())
        (owner->*Method)(label, std::string());
}

template <typename Owner, void (Owner::*Method)(const std::string&, const std::string&)>
void CallLabelCategory(const SceneWrap&, const std::string& label, const std::string& category)
{
    if (Owner* owner = CurrentOwner<Owner>())
        (owner->*Method)(label, category);
}

// False covers both a missing scene and a method that answered false, so a script cannot tell the
// two apart.
template <typename Owner, bool (Owner::*Method)()>
bool AskUndoOwner(const SceneWrap&)
{
    Owner* owner = CurrentOwner<Owner>();
    return owner && (owner->*Method)();
}

bool BelongsToScene(const SceneWrap&)
{
    // The owner is held as a pointer to const, since this question and the ones below only read;
    // the compiler then rejects a call that would change the undo state.
    const BlueprintEditLoads* loads = CurrentOwner<BlueprintEditLoads>();
    return loads && loads->GetEditedBlueprintBelongsToCurrentScene();
}
std::string SaveButtonLabel(const SceneWrap&)
{
    const BlueprintEditLoads* loads = CurrentOwner<BlueprintEditLoads>();
    return loads ? loads->GetSaveBlueprintButtonLabel() : std::string();
}
std::string TotalSizeString(const SceneWrap&)
{
    const SceneUndo* undo = CurrentOwner<SceneUndo>();
    return undo ? undo->GetTotalUndoSizeString() : std::string();
}
bool SceneCanUndo(const SceneWrap&)
{
    const SceneUndo* undo = CurrentOwner<SceneUndo>();
    // Asks the history inside the scene's undo owner directly. Blueprint edits go through
    // BlueprintUndo, a separate owner, so this answer speaks for SceneUndo alone.
    return undo && undo->mUndo.CanUndo();
}
bool SceneCanRedo(const SceneWrap&)
{
    const SceneUndo* undo = CurrentOwner<SceneUndo>();
    return undo && undo->mUndo.CanRedo();
}
int32_t TotalSize(const SceneWrap&)
{
    const SceneUndo* undo = CurrentOwner<SceneUndo>();
    // The running total is read from a field, without walking the history. Zero also stands for no
    // current scene.
    return undo ? undo->mUndo.mTotalSize : 0;
}
int32_t MaximumSize(const SceneWrap&)
{
    const SceneUndo* undo = CurrentOwner<SceneUndo>();
    return undo ? undo->mUndo.mMaxSize : 0;
}
void SetMaximumSize(const SceneWrap&, int32_t bytes)
{
    // The new limit goes through SetMaxSize instead of being written to mMaxSize, although the
    // getter reads that field directly. Keep the call, so that whatever the history does on a new
    // limit still happens.
    if (SceneUndo* undo = CurrentOwner<SceneUndo>())
        undo->mUndo.SetMaxSize(bytes);
}
bool SceneChanged(const SceneWrap&)
{
    const SceneCore* core = CurrentCore();
    // The flag lives in the scene's edit mode state, not in the undo history, so it is reached
    // through the core and is independent of CanUndo.
    return core && EditModeOf(core)->mSceneChanged;
}
void SetChanged(const SceneWrap&)
{
    // Takes no value and only raises the flag; none of the methods registered here lowers it
    // again.
    if (SceneCore* core = CurrentCore())
        EditModeOf(core)->mSceneChanged = true;
}
// Has its own function because AskUndoOwner fits only methods without arguments, and this paste
// needs the offset. The other copy and paste methods go through that template.
bool PasteMO(const SceneWrap&, const VectorF& offset)
{
    BlueprintUndo* blueprint = CurrentOwner<BlueprintUndo>();
    return blueprint && blueprint->PasteEditBlueprintMO(offset);
}

}  // namespace

void AddSceneUndoMethods(SceneClass& scene, SceneFamily family)
{
    switch (family)
    {
    // The family decides when a method is registered, not which owner serves it: this one belongs
    // to BlueprintEditLoads, like several under EditedBlueprint.
    case SceneFamily::Materials:
        scene.def("FocusEditCameraToSelectedActivityBP",
                  &CallUndoOwner<BlueprintEditLoads, &BlueprintEditLoads::FocusEditCameraToSelectedActivityBP>);
        break;
    // The autosave names are registered twice, and luabind chooses by argument count: a label
    // alone reaches CallLabel, a label with a category reaches CallLabelCategory. Both end in the
    // same method of BlueprintUndo.
    case SceneFamily::EditedBlueprint:
        scene
            .def("EditBlueprintSetObjectPosByTexture",
                 &CallUndoOwner<BlueprintEditLoads, &BlueprintEditLoads::EditBlueprintSetObjectPosByTexture>)
            .def("GetEditedBlueprintBelongsToCurrentScene", &BelongsToScene)
            .def("GetSaveBlueprintButtonLabel", &SaveButtonLabel)
            .def("LoadBlueprintPrevVersionSelected",
                 &CallUndoOwner<BlueprintEditLoads, &BlueprintEditLoads::LoadBlueprintPrevVersionSelected>)
            .def("LoadBlueprintCurrentVersion",
                 &CallUndoOwner<BlueprintEditLoads, &BlueprintEditLoads::LoadBlueprintCurrentVersion>)
            .def("BlueprintUndoNow", &CallUndoOwner<BlueprintUndo, &BlueprintUndo::BlueprintUndoNow>)
            .def("BlueprintRedoNow", &CallUndoOwner<BlueprintUndo, &BlueprintUndo::BlueprintRedoNow>)
            .def("BlueprintUndoAutoSave", &CallLabel<BlueprintUndo, &BlueprintUndo::BlueprintUndoAutoSave>)
            .def("BlueprintUndoAutoSave", &CallLabelCategory<BlueprintUndo, &BlueprintUndo::BlueprintUndoAutoSave>)
            .def("BlueprintUndoAutoSaveStartSerie",
                 &CallLabel<BlueprintUndo, &BlueprintUndo::BlueprintUndoAutoSaveStartSerie>)
            .def("BlueprintUndoAutoSaveStartSerie",
                 &CallLabelCategory<BlueprintUndo, &BlueprintUndo::BlueprintUndoAutoSaveStartSerie>)
            .def("ClearBlueprintForEditing", &CallUndoOwner<BlueprintEditLoads, &BlueprintEditLoads::ClearBlueprintForEditing>)
            .def("CopyEditBlueprintMO", &AskUndoOwner<BlueprintUndo, &BlueprintUndo::CopyEditBlueprintMO>)
            .def("PasteEditBlueprintMO", &PasteMO)
            .def("CopyEditBlueprintPS", &AskUndoOwner<BlueprintUndo, &BlueprintUndo::CopyEditBlueprintPS>)
            .def("PasteEditBlueprintPS", &AskUndoOwner<BlueprintUndo, &BlueprintUndo::PasteEditBlueprintPS>);
        break;
    // SceneUndoAutoSave and UndoAutoSave are bound to different methods of SceneUndo, as are their
    // serie forms, so the names are not aliases and one cannot replace the other unread.
    case SceneFamily::Undo:
        scene.def("SceneUndoNow", &CallUndoOwner<SceneUndo, &SceneUndo::SceneUndoNow>)
            .def("SceneRedoNow", &CallUndoOwner<SceneUndo, &SceneUndo::SceneRedoNow>)
            .def("SceneUndoAutoSave", &CallLabel<SceneUndo, &SceneUndo::SceneUndoAutoSave>)
            .def("SceneUndoAutoSave", &CallLabelCategory<SceneUndo, &SceneUndo::SceneUndoAutoSave>)
            .def("SceneUndoAutoSaveStartSerie", &CallLabel<SceneUndo, &SceneUndo::SceneUndoAutoSaveStartSerie>)
            .def("SceneUndoAutoSaveStartSerie", &CallLabelCategory<SceneUndo, &SceneUndo::SceneUndoAutoSaveStartSerie>)
            .def("SceneUndoAutoSaveEndSerie", &CallUndoOwner<SceneUndo, &SceneUndo::SceneUndoAutoSaveEndSerie>)
            .def("GetChanged", &SceneChanged)
            .def("SetChanged", &SetChanged)
            .def("CanUndo", &SceneCanUndo)
            .def("CanRedo", &SceneCanRedo)
            .def("SetMaximumUndoSize", &SetMaximumSize)
            .def("GetMaximumUndoSize", &MaximumSize)
            .def("GetTotalUndoSize", &TotalSize)
            .def("GetTotalUndoSizeString", &TotalSizeString)
            .def("UndoAutoSave", &CallLabel<SceneUndo, &SceneUndo::UndoAutoSave>)
            .def("UndoAutoSave", &CallLabelCategory<SceneUndo, &SceneUndo::UndoAutoSave>)
            .def("UndoAutoSaveStartSerie", &CallLabel<SceneUndo, &SceneUndo::UndoAutoSaveStartSerie>)
            .def("UndoAutoSaveStartSerie", &CallLabelCategory<SceneUndo, &SceneUndo::UndoAutoSaveStartSerie>)
            .def("UndoAutoSaveEndSerie", &CallUndoOwner<SceneUndo, &SceneUndo::UndoAutoSaveEndSerie>);
        break;
    // Other families add nothing, which lets the same family value be offered to this function and
    // to AddSceneTransformMethods in turn.
    default:
        break;
    }
}

}  // namespace SLV
