// The Lua class "SLVGame" is long; its registration is split by family over
// a few files so that no one file takes long to compile. Only the script
// folder includes this header.
#pragma once

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

#include <string>

namespace SLV {

class SLVGame;

using SLVGameClass = luabind::class_<SLVGame>;
// Names and texts from a script.
using Text = const std::string&;

// The game object's own methods: frame rate, pauses, quitting, resets, resizing.
void AddGameObjectMethods(SLVGameClass& game);
// The physics tunables and switches.
void AddEngineTuningMethods(SLVGameClass& game);
// Scene loads and switches between the game and the menu scene, the restart.
void AddSceneSwitchingMethods(SLVGameClass& game);
// Sound previews, the volumes and the music.
void AddSoundMethods(SLVGameClass& game);
// Full-window videos.
void AddVideoMethods(SLVGameClass& game);
// The game's random numbers, the standard Kelvan, the scene of the next start.
void AddMiscMethods(SLVGameClass& game);
// Scene loads and saves, the save-as names and requests, the library selections.
void AddSceneFileMethods(SLVGameClass& game);
// The calling page's control updates and drop zones, the builder's selection.
void AddEdyControlMethods(SLVGameClass& game);
// The Lua console, the last action, edit and error texts, the colour picker
// and the Lua errors page.
void AddEditPageMethods(SLVGameClass& game);
// The edit-mode switch, the master edit panel, the mode and window switches,
// the help window and the editor's test switches.
void AddEditModeMethods(SLVGameClass& game);
// The material list's editing, the colour picker's table and the blend modes.
void AddMaterialEditMethods(SLVGameClass& game);
// The editor's clipboards and the terrain-object placing settings.
void AddClipboardMethods(SLVGameClass& game);
// Dropped files into the libraries and the world, library items dragged out.
void AddDragDropMethods(SLVGameClass& game);
// The library pages: updates, reloads, selections, deletions.
void AddLibraryPageMethods(SLVGameClass& game);
// The file browser, the default z-order, requests, test logs and the test number.
void AddMaintenanceMethods(SLVGameClass& game);
// Publishing the library's blueprints and scenes to the workshop, and the pages it opens.
void AddWorkshopPublishingMethods(SLVGameClass& game);
// Workshop queries, item operations by id and the downloaded library files.
void AddWorkshopQueryMethods(SLVGameClass& game);

}  // namespace SLV
