// What the game asks of the layers above it: the editor's part of each
// frame, the editor's library loads at start-up, the editor's scene
// fragments and the application's mouse cursor. Those layers hand the game
// their owners through these; until they do (and in a test that builds a
// game alone) the do-nothing defaults stand, so the game goes on without an
// editor or a window.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Vector.h"

namespace SLV {

class ClipboardCalls;
class ColorPickerCalls;
class EditModeCalls;
class MaterialEditCalls;
class DragDropCalls;
class DragOverlayDraw;
class EdyControlCalls;
class LibraryPageCalls;
class LuaConsoleCalls;
class MaintenanceCalls;
class Scene;

class EditorFrameHooks
{
public:
    virtual ~EditorFrameHooks() = default;
    // Once per frame (false, false): the pages' Lua every 0.2 s, then their
    // queued JavaScript; with textLayersOnly the queued JavaScript of the
    // game's (gameTextLayer) or the menu's text layer alone.
    virtual void PollEditWindows(bool /*textLayersOnly*/, bool /*gameTextLayer*/) {}
    // The error notice's texts into the current scene's notice mesh.
    virtual void DrawLuaErrorNotice() {}
    // The LUA ERRORS page, when the current scene's error ring changed since
    // the revision last sent.
    virtual void UpdateLuaErrorsPage(int32_t /*revisionSent*/) {}
    // What scripts ask of the edit pages; null without an editor.
    virtual EdyControlCalls* ControlCalls() { return nullptr; }
    virtual LuaConsoleCalls* ConsoleCalls() { return nullptr; }
    virtual ColorPickerCalls* PickerCalls() { return nullptr; }
    virtual EditModeCalls* ModeCalls() { return nullptr; }
    virtual MaterialEditCalls* MaterialCalls() { return nullptr; }
    virtual ClipboardCalls* Clipboards() { return nullptr; }
    virtual LibraryPageCalls* LibraryCalls() { return nullptr; }
    virtual MaintenanceCalls* Maintenance() { return nullptr; }
    // The scene's screen texts of the frame: the edit HUD, the pause texts,
    // the logo and the messages.
    virtual void DrawEditHUD(Scene& /*scene*/) {}
    // Each frame after the reloads: the library pages' full updates and changes.
    virtual void UpdateLibraryPages() {}
    virtual void LoadWindowsLayout(int32_t /*index*/, bool /*keepMainWindow*/) {}
    virtual void SaveWindowsLayout(int32_t /*index*/) {}
    virtual VectorI GetMainWindowPosition() { return VectorI(); }
    virtual void ShowHelpPage(const std::string& /*page*/) {}
    virtual void OpenHelpPage(const std::string& /*page*/) {}
    // Drag and drop: the frame's drop handling (while files wait dropped),
    // the overlay's update with the frame time, and the drag-out items.
    virtual void HandleDrop() {}
    virtual void UpdateDropOverlay(float /*seconds*/) {}
    virtual void ClearAllDragItems() {}
    virtual DragDropCalls* DragCalls() { return nullptr; }
    virtual DragOverlayDraw* DragOverlay() { return nullptr; }
    // The scene editor's selection of the frame, once its input is filled in.
    virtual void UpdateSceneEditing(Scene& /*scene*/) {}
    // The blueprint file last dropped on or selected in the blueprint library; empty for none.
    virtual std::string GetLastLibraryBlueprint() { return std::string(); }
    // The blueprint editor's frame: its assembly refreshed by ms, its window's
    // buttons and input with the pointer (game-window pixels, y up).
    virtual void UpdateBlueprintEditor(Scene& /*scene*/, const VectorI& /*pointer*/, int32_t /*ms*/,
                                       float /*seconds*/)
    {
    }
    // Applies the edited assembly's pose at once (no time passes, no window).
    virtual void RefreshEditedAssembly(Scene& /*scene*/) {}
    // A texture rendered from a layer, by its path below the data drive.
    virtual void AddRenderedTexture(const std::u16string& /*path*/) {}
    // The overlay texts and debug panels of the frame, seconds after the last.
    virtual void BuildOverlayTexts(Scene& /*scene*/, float /*seconds*/) {}
    // Edit mode: the objects' highlight timers count down by seconds.
    virtual void UpdateEditHighlights(Scene& /*scene*/, float /*seconds*/) {}
    // Writes the memory log and opens it (the editor's Ctrl+0).
    virtual void WriteMemoryLog() {}
};

class LibraryLoadHooks
{
public:
    virtual ~LibraryLoadHooks() = default;
    // First-start extraction of the shipped libraries.
    virtual void ExtractAllBlueprints() {}
    virtual void ExtractAllPSs() {}
    virtual void ExtractAllMaterialPSs() {}
    // The editor's page model, and the scene's own blueprint library.
    virtual void LoadZurOzududa() {}
    virtual void EdyReloadSceneBPLib() {}
};

// The fragment scene and the copy scene are the game's, but filling and
// spawning them is selection work of the scene editor.
class SceneFragmentHooks
{
public:
    virtual ~SceneFragmentHooks() = default;
    // Fills the fragment scene with copies of the current scene's selection, named.
    virtual void PrepareFragmentScene(const std::string& /*name*/) {}
    virtual void ClearFragmentScene() {}
    // Sets the copy scene up for the window and loads the scene file into it.
    virtual bool LoadSceneIntoCopyScene(const std::string& /*name*/) { return false; }
    // Copies a fragment (or scene) file into the current scene; false, the
    // scene unchanged, when the file loads neither way.
    virtual bool SpawnSceneFragment(const std::u16string& /*file*/, bool /*keepPlace*/, bool /*tryAsScene*/,
                                    bool /*ingredient*/)
    {
        return false;
    }
};

class CursorHooks
{
public:
    virtual ~CursorHooks() = default;
    // Once per frame: whether the cursor shows, and which one.
    virtual void UpdateCursor() {}
};

}  // namespace SLV
