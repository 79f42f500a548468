// The scene: the holder of its owners, each in its subsystem's folder, built
// in order and handed out by reference (scene.Content(), scene.Fields()...);
// it keeps only what resets or sets up every owner at once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/Vector.h"
#include "world/SceneCore.h"

namespace SLV {

class BlueprintEditLoads;
class BlueprintFileIO;
class BlueprintUndo;
class MaterialEffects;
class SceneActivityAssemblies;
class SceneAssemblyMoves;
class SceneCameraFraming;
class SceneCameras;
class SceneConstructs;
class SceneContent;
class SceneCopies;
class SceneDayLight;
class SceneDrawing;
class SceneDrawLists;
class SceneFields;
class SceneFileIO;
class SceneGrouping;
class SceneHolograms;
class SceneHTMLElements;
class SceneIdentity;
class SceneMeasureLines;
class ScenePhysics;
class ScenePlayers;
class SceneQueries;
class SceneServices;
class SceneSetUp;
class SceneSounds;
class SceneStatusLine;
class SceneTerrain;
class SceneTimers;
class SceneTools;
class SceneUndo;
class SceneUpdate;
struct SceneEditorState;
struct SceneLinkTables;
struct SceneRequests;

class Scene : public SceneCore
{
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The owners, each in its subsystem's folder; each is also listed in
    // SceneOwnerList.h for the lookup by type (SceneOwners.h).
    SceneFields& Fields() { return *mFields; }
    const SceneFields& Fields() const { return *mFields; }
    SceneDayLight& DayLight() { return *mSceneDayLight; }
    const SceneDayLight& DayLight() const { return *mSceneDayLight; }
    SceneDrawLists& DrawLists() { return *mDrawLists; }
    const SceneDrawLists& DrawLists() const { return *mDrawLists; }
    SceneSounds& Sounds() { return *mSounds; }
    const SceneSounds& Sounds() const { return *mSounds; }
    ScenePlayers& Players() { return *mPlayers; }
    const ScenePlayers& Players() const { return *mPlayers; }
    SceneQueries& Queries() { return *mQueries; }
    const SceneQueries& Queries() const { return *mQueries; }
    SceneHTMLElements& HTMLElements() { return *mHTMLElements; }
    // The one-shot requests the game's frame takes.
    SceneRequests& Requests() { return *mRequests; }
    SceneIdentity& Identity() { return *mIdentity; }
    const SceneIdentity& Identity() const { return *mIdentity; }
    SceneTerrain& Terrain() { return *mTerrain; }
    const SceneTerrain& Terrain() const { return *mTerrain; }
    SceneMeasureLines& MeasureLines() { return *mMeasure; }
    const SceneMeasureLines& MeasureLines() const { return *mMeasure; }
    ScenePhysics& Physics() { return *mPhysics; }
    const ScenePhysics& Physics() const { return *mPhysics; }
    SceneCameras& Cameras() { return *mCameras; }
    const SceneCameras& Cameras() const { return *mCameras; }
    SceneDrawing& Drawing() { return *mDrawing; }
    const SceneDrawing& Drawing() const { return *mDrawing; }
    SceneEditorState& EditorState() { return *mEditorState; }
    const SceneEditorState& EditorState() const { return *mEditorState; }
    SceneCameraFraming& CameraFraming() { return *mCameraFraming; }
    const SceneCameraFraming& CameraFraming() const { return *mCameraFraming; }
    SceneTimers& Timers() { return *mSceneTimers; }
    const SceneTimers& Timers() const { return *mSceneTimers; }
    SceneConstructs& Constructs() { return *mConstructs; }
    const SceneConstructs& Constructs() const { return *mConstructs; }
    SceneTools& Tools() { return *mTools; }
    const SceneTools& Tools() const { return *mTools; }
    SceneCopies& Copies() { return *mCopies; }
    const SceneCopies& Copies() const { return *mCopies; }
    SceneAssemblyMoves& AssemblyMoves() { return *mAssemblyMoves; }
    SceneServices& Services() { return *mServices; }
    const SceneServices& Services() const { return *mServices; }
    MaterialEffects& Effects() { return *mEffects; }
    const MaterialEffects& Effects() const { return *mEffects; }
    SceneContent& Content() { return *mContent; }
    const SceneContent& Content() const { return *mContent; }
    SceneUpdate& Stepping() { return *mUpdate; }
    const SceneUpdate& Stepping() const { return *mUpdate; }
    SceneHolograms& Holograms() { return *mHolograms; }
    SceneSetUp& Lifecycle() { return *mSceneSetUp; }
    SceneGrouping& Grouping() { return *mGrouping; }
    const SceneGrouping& Grouping() const { return *mGrouping; }
    SceneStatusLine& StatusLine() { return *mStatusLine; }
    BlueprintEditLoads& BlueprintLoads() { return *mBlueprintLoads; }
    const BlueprintEditLoads& BlueprintLoads() const { return *mBlueprintLoads; }
    BlueprintUndo& EditedBlueprint() { return *mBlueprintUndo; }
    const BlueprintUndo& EditedBlueprint() const { return *mBlueprintUndo; }
    SceneUndo& Undo() { return *mSceneUndo; }
    const SceneUndo& Undo() const { return *mSceneUndo; }
    SceneFileIO& FileIO() { return *mFileIO; }
    const SceneFileIO& FileIO() const { return *mFileIO; }
    BlueprintFileIO& BlueprintIO() { return *mBlueprintIO; }
    const BlueprintFileIO& BlueprintIO() const { return *mBlueprintIO; }
    SceneActivityAssemblies& ActivityAssemblies() { return *mActivityAssemblies; }

    // Back to the state after a reset in play: not paused, not editing, not
    // in a transition, default gravity, then Reset. Tests share one set-up
    // scene through it.
    void ResetForPlay();

    // Sets the scene up for the window and the physics step of 1 / frequency.
    void Init(const VectorI& viewport, int32_t physicsFrequency, const std::string& userName,
              const std::string& computerName);
    // Physics step 1 / f for the scene and its objects; f of 0 or less is refused.
    void SetPhysicsFrequency(int32_t f);
    // Empties the scene before a file is read into it.
    void Clear();
    // A new empty scene "Untitled" with radial gravity, reset.
    void CleanUp();

private:
    // The hook tables of the scene's objects, handed down to their lists first.
    std::unique_ptr<SceneLinkTables> mLinks;
    // The owners, in construction order: each comes after the peers it takes.
    // Creating and deleting objects; creations return null when a list
    // refuses the object, deletions take null.
    std::unique_ptr<SceneEditorState> mEditorState;
    std::unique_ptr<SceneContent> mContent;
    std::unique_ptr<SceneTimers> mSceneTimers;
    // The terrain objects (mTOs) and water bodies (mWaters).
    std::unique_ptr<SceneTerrain> mTerrain;
    std::unique_ptr<SceneMeasureLines> mMeasure;
    std::unique_ptr<ScenePhysics> mPhysics;
    std::unique_ptr<SceneSounds> mSounds;
    std::unique_ptr<MaterialEffects> mEffects;
    std::unique_ptr<SceneIdentity> mIdentity;
    std::unique_ptr<SceneStatusLine> mStatusLine;
    std::unique_ptr<SceneFields> mFields;
    std::unique_ptr<SceneAssemblyMoves> mAssemblyMoves;
    // Set-up, reset, pause and the terrain rebuilds.
    std::unique_ptr<SceneSetUp> mSceneSetUp;
    std::unique_ptr<SceneDayLight> mSceneDayLight;
    std::unique_ptr<SceneDrawLists> mDrawLists;
    std::unique_ptr<ScenePlayers> mPlayers;
    std::unique_ptr<SceneCameras> mCameras;
    std::unique_ptr<SceneDrawing> mDrawing;
    std::unique_ptr<SceneQueries> mQueries;
    // Assembly groups, mounts and their queries.
    std::unique_ptr<SceneGrouping> mGrouping;
    std::unique_ptr<SceneCameraFraming> mCameraFraming;
    std::unique_ptr<SceneServices> mServices;
    std::unique_ptr<SceneConstructs> mConstructs;
    // The players' hologram pass.
    std::unique_ptr<SceneHolograms> mHolograms;
    std::unique_ptr<SceneTools> mTools;
    std::unique_ptr<SceneCopies> mCopies;
    std::unique_ptr<SceneHTMLElements> mHTMLElements;
    std::unique_ptr<SceneRequests> mRequests;
    // Blueprint files and builds.
    std::unique_ptr<BlueprintFileIO> mBlueprintIO;
    // The blueprint editor's loads, its undo and clipboards, the scene's undo.
    std::unique_ptr<BlueprintEditLoads> mBlueprintLoads;
    std::unique_ptr<BlueprintUndo> mBlueprintUndo;
    std::unique_ptr<SceneUndo> mSceneUndo;
    // Scene files and the blueprints they carry.
    std::unique_ptr<SceneFileIO> mFileIO;
    // The activity entries' assemblies.
    std::unique_ptr<SceneActivityAssemblies> mActivityAssemblies;
    // The fixed step, its helpers, the transitions and the draw order: made
    // after every owner it runs.
    std::unique_ptr<SceneUpdate> mUpdate;
};

}  // namespace SLV
