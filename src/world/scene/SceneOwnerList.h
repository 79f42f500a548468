// Every owner the holder hands out, with its accessor, for the few files
// that go over all of them (the lookup by type and its explicit
// instantiations). Include after world/scene/Scene.h, which declares them.
#pragma once

#define SLV_SCENE_OWNERS(X)               \
    X(SceneFields, Fields)                \
    X(SceneDayLight, DayLight)            \
    X(SceneDrawLists, DrawLists)          \
    X(SceneSounds, Sounds)                \
    X(ScenePlayers, Players)              \
    X(SceneQueries, Queries)              \
    X(SceneHTMLElements, HTMLElements)    \
    X(SceneRequests, Requests)            \
    X(SceneIdentity, Identity)            \
    X(SceneTerrain, Terrain)              \
    X(SceneMeasureLines, MeasureLines)    \
    X(ScenePhysics, Physics)              \
    X(SceneCameras, Cameras)              \
    X(SceneDrawing, Drawing)              \
    X(SceneEditorState, EditorState)      \
    X(SceneCameraFraming, CameraFraming)  \
    X(SceneTimers, Timers)                \
    X(SceneConstructs, Constructs)        \
    X(SceneTools, Tools)                  \
    X(SceneCopies, Copies)                \
    X(SceneAssemblyMoves, AssemblyMoves)  \
    X(SceneServices, Services)            \
    X(MaterialEffects, Effects)           \
    X(SceneContent, Content)              \
    X(SceneUpdate, Stepping)              \
    X(SceneHolograms, Holograms)          \
    X(SceneSetUp, Lifecycle)              \
    X(SceneGrouping, Grouping)            \
    X(SceneStatusLine, StatusLine)        \
    X(BlueprintEditLoads, BlueprintLoads) \
    X(BlueprintUndo, EditedBlueprint)     \
    X(SceneUndo, Undo)                    \
    X(SceneFileIO, FileIO)                \
    X(BlueprintFileIO, BlueprintIO)       \
    X(SceneActivityAssemblies, ActivityAssemblies)
