// The core and the owners of one of the game's scenes that the editor's
// windows, panels, drops and library pages work with, by reference. The
// editor takes these and not the holder, so a change to the holder rebuilds
// the one file that fills them.
#pragma once

namespace SLV {

class BlueprintEditLoads;
class BlueprintFileIO;
class BlueprintUndo;
class Scene;
class SceneContent;
class SceneCopies;
class SceneDayLight;
class SceneDrawLists;
class SceneFields;
class SceneGrouping;
class SceneIdentity;
class SceneMeasureLines;
class ScenePlayers;
class SceneServices;
class SceneUndo;
class SceneUpdate;
struct SceneCore;
struct SceneEditorState;

struct EditedScene
{
    SceneCore& core;
    SceneIdentity& identity;
    SceneFields& fields;
    SceneDayLight& dayLight;
    SceneEditorState& editorState;
    SceneContent& content;
    SceneCopies& copies;
    SceneDrawLists& drawLists;
    SceneGrouping& grouping;
    SceneMeasureLines& measure;
    ScenePlayers& players;
    SceneServices& services;
    SceneUpdate& stepping;
    BlueprintEditLoads& blueprintLoads;
    BlueprintUndo& blueprint;
    BlueprintFileIO& blueprintIO;
    SceneUndo& undo;
};

// Filled from the scene's holder.
EditedScene EditedSceneOf(Scene& scene);

}  // namespace SLV
