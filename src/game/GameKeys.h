// The game's hotkeys and the editor's keys, polled once per update from the
// input devices: the function keys that open the editor and its windows, the
// developer keys (debug views, renderer and physics switches, pause, single
// step, game speed, cheats), the editor's save and undo keys, the edit and
// blueprint-editor cameras, and leaving a game for the menu by zooming out.
//
// The handlers only set flags, requests and switches or call one operation of
// the object that owns the work; they keep nothing between updates, so a
// caller makes one on demand.
#pragma once

#include <cstdint>

namespace SLV {

class Assembly;
class Scene;
class SLVGame;

class GameKeys
{
public:
    explicit GameKeys(SLVGame& game) : mGame(game) {}

    void HandleFunctionKeys();
    void HandleLayoutKeys();
    void HandleMeasureLineKeys();
    void HandleEditorViewKeys();
    void HandleDrawOptionKeys();
    void HandleEditSaveUndoKeys();
    void HandleBlueprintEditorViewKeys();
    void HandlePauseStepKeys();
    void HandleGameSpeedKeys();
    void HandleStepKeys(bool firstStep);
    void CheckZoomOutToMenu();
    void HandleEditCameraKeys();
    void HandleGameKeys();

private:
    // The help or the agreement window is open: only the function keys and
    // the editor's input record listen then.
    bool Blocked() const;
    // F2 has switched the developer keys on.
    bool EditorKeys() const;
    // The agreement is accepted and this title allows the editor.
    bool EditorAllowed() const;
    // An edit window has the focus while the windows are shown.
    bool WindowFocused() const;
    void EnterEditMode(Scene& scene);
    // Toggles the windows of a kind, when the table has such a window.
    void ToggleWindowKind(int32_t kind, bool focus);
    void HandleDeveloperKeys(Scene& scene);
    // Ctrl+B: the selected object's blueprint into the blueprint editor,
    // with its script in the external editor. Nothing without one.
    // B: the selected object's blueprint shown in the blueprint library
    // window, on the tab of the first library that has it.
    void ShowSelectedBlueprintInLibrary(Scene& scene);
    // Ctrl+B: that blueprint opened for editing, with its script.
    void EditSelectedBlueprint(Scene& scene);
    // The assembly of the scene object selected in the scene editor, when
    // the editor keys reach it; null otherwise or when it has no name.
    Assembly* SelectedSceneAssembly(Scene& scene) const;

    SLVGame& mGame;
};

}  // namespace SLV
