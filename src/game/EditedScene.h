// The core and the owners of one of the game's scenes that the editor's
// windows, panels, drops, library pages, edit input and edits work with, by
// reference. The editor takes these and not the holder, so a change to the
// holder rebuilds the one file that fills them.
#pragma once

namespace SLV {

class BlueprintEditLoads;
class BlueprintFileIO;
class BlueprintUndo;
class MaterialEffects;
class Scene;
class SceneActivityAssemblies;
class SceneCameras;
class SceneContent;
class SceneCopies;
class SceneDayLight;
class SceneDrawing;
class SceneDrawLists;
class SceneFields;
class SceneFileIO;
class SceneGrouping;
class SceneIdentity;
class SceneMeasureLines;
class ScenePlayers;
class SceneServices;
class SceneSetUp;
class SceneSounds;
class SceneStatusLine;
class SceneTerrain;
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
    SceneMeasureLines& measureLines;
    ScenePlayers& players;
    SceneServices& services;
    SceneUpdate& update;
    BlueprintEditLoads& blueprintEditLoads;
    BlueprintUndo& blueprintUndo;
    BlueprintFileIO& blueprintFileIO;
    SceneUndo& undo;
    SceneTerrain& terrain;
    SceneCameras& cameras;
    SceneSetUp& setUp;
    SceneSounds& sounds;
    MaterialEffects& materialEffects;
    SceneDrawing& drawing;
    SceneFileIO& fileIO;
    SceneActivityAssemblies& activityAssemblies;
    SceneStatusLine& statusLine;
};

// Filled from the scene's holder.
EditedScene EditedSceneOf(Scene& scene);

}  // namespace SLV
