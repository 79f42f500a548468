// The scene's owners, once, in construction order: each comes after the
// peers it takes. Each entry is the class key, the class and its word: the
// holder's accessor (scene.Fields()) and the members of EditedScene and
// FrameScene are named by the word, the holder's own member by the class
// (mSceneFields). Scene.h builds its declarations, accessors and members
// from this list, and the lookup by type (SceneOwners.cpp) walks it, so a new
// owner is one line here and its construction in Scene.cpp.
#pragma once

#define SLV_SCENE_OWNERS(X)                                                                   \
    /* The editor's input, selection and particle-system editing on the scene. */            \
    X(struct, SceneEditorState, EditorState)                                                  \
    /* Creating and deleting objects; creations return null when a list refuses */          \
    /* the object, deletions take null. */                                                    \
    X(class, SceneContent, Content)                                                           \
    X(class, SceneTimers, Timers)                                                             \
    /* The terrain objects (mTOs) and water bodies (mWaters). */                              \
    X(class, SceneTerrain, Terrain)                                                           \
    X(class, SceneMeasureLines, MeasureLines)                                                 \
    X(class, ScenePhysics, Physics)                                                           \
    X(class, SceneSounds, Sounds)                                                             \
    X(class, MaterialEffects, MaterialEffects)                                                \
    X(class, SceneIdentity, Identity)                                                         \
    X(class, SceneStatusLine, StatusLine)                                                     \
    X(class, SceneFields, Fields)                                                             \
    X(class, SceneAssemblyMoves, AssemblyMoves)                                               \
    /* Set-up, reset, pause and the terrain rebuilds. */                                      \
    X(class, SceneSetUp, SetUp)                                                               \
    X(class, SceneDayLight, DayLight)                                                         \
    X(class, SceneDrawLists, DrawLists)                                                       \
    X(class, ScenePlayers, Players)                                                           \
    X(class, SceneCameras, Cameras)                                                           \
    X(class, SceneDrawing, Drawing)                                                           \
    X(class, SceneQueries, Queries)                                                           \
    /* Assembly groups, mounts and their queries. */                                          \
    X(class, SceneGrouping, Grouping)                                                         \
    X(class, SceneCameraFraming, CameraFraming)                                               \
    X(class, SceneServices, Services)                                                         \
    X(class, SceneConstructs, Constructs)                                                     \
    /* The players' hologram pass. */                                                         \
    X(class, SceneHolograms, Holograms)                                                       \
    X(class, SceneTools, Tools)                                                               \
    X(class, SceneCopies, Copies)                                                             \
    X(class, SceneHTMLElements, HTMLElements)                                                 \
    /* The one-shot requests the game's frame takes. */                                       \
    X(struct, SceneRequests, Requests)                                                        \
    /* Blueprint files and builds. */                                                         \
    X(class, BlueprintFileIO, BlueprintFileIO)                                                \
    /* The blueprint editor's loads, its undo and clipboards, the scene's undo. */            \
    X(class, BlueprintEditLoads, BlueprintEditLoads)                                          \
    X(class, BlueprintUndo, BlueprintUndo)                                                    \
    X(class, SceneUndo, Undo)                                                                 \
    /* Scene files and the blueprints they carry. */                                          \
    X(class, SceneFileIO, FileIO)                                                             \
    /* The activity entries' assemblies. */                                                   \
    X(class, SceneActivityAssemblies, ActivityAssemblies)                                     \
    /* The fixed step, its helpers, the transitions and the draw order: made */              \
    /* after every owner it runs. */                                                          \
    X(class, SceneUpdate, Update)
