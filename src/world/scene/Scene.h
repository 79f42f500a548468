// The scene: the holder of its owners, each in its subsystem's folder, built
// in order and handed out by reference (scene.Content(), scene.Fields()...),
// with the fields and the few bodies not yet moved into an owner.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/Color.h"
#include "foundation/DefaultMan.h"
#include "foundation/Rect.h"
#include "foundation/UndoHistory.h"
#include "foundation/Vector.h"
#include "world/BlueprintEditState.h"
#include "world/EmbeddedBlueprints.h"
#include "world/SceneCore.h"
#include "world/SceneTypes.h"

namespace SLV {

class Activity;
class ActivityBlueprint;
class Assembly;
class Construct;
class ConstructList;
class SceneAssemblyMoves;
class SceneConstructs;
class SceneHolograms;
class SceneTools;
struct BezierCurve;
class Controller;
class ControllerList;
class PlayerInput;
class ScenePlayers;
class WStringArray;
class File;
class Light;
class LuaMan;
class MO;
class PS;
class SceneCameraFraming;
class SceneCameras;
class SceneContent;
class SceneDayLight;
class SceneDrawing;
class MaterialEffects;
class SceneCopies;
class SceneDrawLists;
class SceneMeasureLines;
class SceneGrouping;
class SceneFields;
class SceneHTMLElements;
class SceneIdentity;
class SceneQueries;
struct SceneRequests;
struct SceneEditorState;
class SceneServices;
class SceneUpdate;
class SceneSetUp;
class SceneTerrain;
class SceneTimers;
class TO;
class WStringArray;
class SceneSounds;
class Sound;
class ScenePhysics;
class Texture;
struct Timer;

class Scene : public SceneCore
{
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The owners, each in its subsystem's folder.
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

    // Back to the state after a reset in play: not paused, not editing, not
    // in a transition, default gravity, then Reset. Tests share one set-up
    // scene through it.
    void ResetForPlay();

    // Sets the scene up for the window and the physics step of 1 / frequency.
    void Init(const VectorI& viewport, int32_t physicsFrequency, const std::string& userName,
              const std::string& computerName);
    // Physics step 1 / f for the scene and its objects; f of 0 or less is refused.
    void SetPhysicsFrequency(int32_t f);
    const char* GetPausedIcoFN() const { return mPaused ? "Editor\\btn_pause.png" : "Editor\\btn_play.png"; }
    void ResetStatistics();
    void ResetFullStatistics();
    // "Menu Scene" or "Game Scene".
    const char* GetSceneTypeName() const { return mIsMenuScene ? "Menu Scene" : "Game Scene"; }
    // Shows text on screen for a few seconds.
    void ShowStatusMessage(const std::string& text);
    // The next edit-ID: one above the highest one carried.
    void UpdateEditIds();
    bool IsTOInIncludedGroup(int32_t editId) const;
    bool IsLightInIncludedGroup(int32_t editId) const;
    // Terrain objects in layer order; refused when the layers do not hold them all.
    void SortTOsByLayers();
    RectF GetLightsRect();
    RectF GetPSsRect();
    RectF GetSceneRect();
    bool GetLayerType1TerrainRect(RectF& out) const;
    // Loads a scene file (with fragment set, one of "Scenes\Fragments") into
    // the scene; with extractOnly set, only extracts the data it carries.
    // False when the file cannot be read.
    bool LoadScene(const std::u16string& name, bool asPath, bool createActivityAssemblies, bool fragment,
                   bool extractOnly);
    // Writes the scene's file Scenes\<name>.png (kind 8: a fragment into
    // Scenes\Fragments) with the PNG preview in front; the old file is kept
    // as a backup. False when nothing was written.
    bool SaveScene(File& preview, bool keepStoredPicture, int32_t kind);
    // The scene body: its settings and saved content, always at the current
    // version; the reader takes every older one. The name lists re-point
    // texture and sound names to extracted copies (all null: no remapping).
    void WriteScene(File& file);
    void ReadScene(File& file, const WStringArray* storedTextures, const WStringArray* newTextures,
                   const WStringArray* storedSounds, const WStringArray* newSounds, const std::u16string& textureFolder,
                   const std::u16string& soundFolder);
    // Terrain objects whose textures hold the same bytes share the first one.
    void MergeDuplicateTerrainTextures();
    // Copies every texture and sound of the scene into its own folders and
    // lists the copies' names.
    void GatherSceneFiles(WStringArray& textures, WStringArray& sounds, const std::u16string& folder);
    // Empties the scene before a file is read into it.
    void Clear();
    // A new empty scene "Untitled" with radial gravity, reset.
    void CleanUp();
    void ReindexQueuedPSs();
    void SelectLayer(int32_t index);
    // Blueprints carried in the scene file: gathered from the activity's
    // entries, read from a scene file (false when damaged), written out to
    // the scene's blueprint folder.
    void GatherActivityBlueprintFiles();
    bool ReadEmbeddedBlueprints(File& file);
    void ExtractSceneBlueprints();
    // Blueprint editing loads (persistence/BlueprintEditLoads.cpp). A load
    // refused for unsaved changes is kept pending; the next call loads.
    bool LoadBlueprintForEditing(const std::string& name, int32_t scriptMode = 0,
                                 const std::string& explicitPath = std::string(), bool showText = true);
    bool LoadBlueprintForEditingW(const std::u16string& path, const std::u16string& explicitPath);
    void ClearBlueprintForEditing();
    void ResetDropAssembly();
    bool LoadIntoDropAssembly(const std::u16string& folder, const std::u16string& fileName);
    void LoadBlueprintPrevVersionSelected();
    void LoadBlueprintCurrentVersion();
    bool GetEditedBlueprintBelongsToCurrentScene() const;
    std::string GetSaveBlueprintButtonLabel() const;
    bool HaveEmbeddedBlueprintsChanged();
    void FocusEditCameraToSelectedActivityBP();
    void EditBlueprintSetObjectPosByTexture();
    // Brings every layer's view up to date for the camera in use.
    void UpdateLayersForCamera();

    // The statistics text headed "SCENE:"; returns text.
    std::string& GetStatsText(std::string& text) const;

    // Shows text in the message mesh (empty text: nothing).
    void ShowMessage(const std::string& text);
    // Saves the blueprint being edited and remembers it as the user's last
    // edited blueprint; false when none is edited or the save failed.
    bool SaveEditedBlueprint();
    // The particle system being edited; null when none.
    PS* GetSelectedPS() { return mEditedPS; }
    // Moves the particle-system selection one level up its tree.
    void SelectParentPS();

    // True when no scene object but the given one carries the edit id.
    bool IsEditIdUnique(int32_t id, const void* object) const;
    // Particle systems whose layer quad-tree entries are refreshed before the
    // next drawn frame; each is queued once.
    void QueuePSReindex(PS* ps);
    void UnqueuePSReindex(PS* ps);
    // Every MO no longer joined to the assembly's first MO takes what is
    // joined to it into a new assembly: dead, broken off, with its settings.
    void SplitDisconnectedAssembly(Assembly* assembly);
    // Blueprint files (persistence/BlueprintFiles.cpp). The save writes
    // folder\name.png below "DATA:" with a dated backup of the old file;
    // false without an assembly or a name, or when the file cannot be written.
    bool SaveBlueprintFile(const std::u16string& folder, Assembly* assembly, File& picture, bool keepStoredPicture,
                           const std::string& typeText, bool bookStatistics, bool gatherFlag, const RectF& pictureRect);
    // Reads a blueprint (or particle-system) file into the assembly and
    // builds it; false when no readable file was found or it was refused.
    bool LoadBlueprintFile(const std::u16string& folder, const std::u16string& fileName, bool lookUpInLibraries,
                           Assembly* assembly, VectorF position, float angle, bool intoBlueprintEditor, bool hologram,
                           int32_t scriptMode, bool blueprintOnly, bool chooseStartPose,
                           const std::u16string& explicitPath, bool reloadLinkedPSs, PS* firstPS, float hueShift,
                           float darkening, bool runBuildScript, bool mirror);
    // The assembly record from file: the blueprint, the start pose, the
    // objects built, then their saved state. False for a null assembly or a
    // refused record.
    bool ReadBlueprintAndBuild(File& file, Assembly* assembly, VectorF position, float angle, bool intoBlueprintEditor,
                               bool hologram, const WStringArray& storedTextures, const WStringArray& newTextures,
                               const WStringArray& storedSounds, const WStringArray& newSounds,
                               const std::u16string& textureFolder, const std::u16string& soundFolder,
                               bool blueprintOnly, bool chooseStartPose, PS* firstPS, float hueShift, float darkening,
                               bool mirror);
    void ReloadLinkedPSFiles(Assembly* assembly);
    // Builds the assembly's MOs, joints, PSs and lights from its blueprint and
    // writes each object's id back into its entry. False for a null assembly.
    bool BuildAssemblyFromBlueprint(bool intoBlueprintEditor, VectorF position, float angle, Assembly* assembly,
                                    bool refresh, bool moveOnly, bool hologram, float hueShift, float darkening,
                                    bool registerScript);

    // Breaks the joint at index of mJoints (gameplay/SceneAssemblySplit.cpp);
    // false for a freed mount, a two-sided joint missing an MO, or a bad index.
    bool BreakJointNow(int32_t index);
    // The MO and what is joined to it leave the parent for a new dead,
    // broken-off assembly; false when none could be made.
    bool SplitOffPiece(Assembly* parent, MO* piece);

    // The draw-order names the scene's scripts read.
    void ZOrderAdd(const std::string& name) { mZOrderNames.Add(name); }
    std::string ZOrderGet(int32_t index) const;

    // Undo histories (persistence/SceneUndo.cpp, persistence/BlueprintUndo.cpp).
    // Snapshots are taken before a change; a series makes a drag one step.
    // Categories: "terrain", "activity" or any other text.
    void SceneUndoSaveNow(const std::string& label);
    void SceneUndoAutoSave(const std::string& label, const std::string& category = std::string());
    void SceneUndoAutoSaveStartSerie(const std::string& label, const std::string& category = std::string());
    void SceneUndoAutoSaveEndSerie();
    void SceneUndoNow();
    void SceneRedoNow();
    // The same for the history the edit mode works on.
    void UndoAutoSave(const std::string& label, const std::string& category = std::string());
    void UndoAutoSaveStartSerie(const std::string& label, const std::string& category = std::string());
    void UndoAutoSaveEndSerie();
    bool IsEditingBlueprintPart();
    void BlueprintUndoAutoSave(const std::string& label, const std::string& category = std::string());
    void BlueprintUndoAutoSaveStartSerie(const std::string& label, const std::string& category = std::string());
    void BlueprintUndoNow();
    void BlueprintRedoNow();
    std::string GetTotalUndoSizeString() const;
    void FlashStatusMessage(const std::string& text);
    // The blueprint editor's clipboards and drops.
    bool CopyEditBlueprintMO();
    bool PasteEditBlueprintMO(const VectorF& offset);
    bool CopyEditBlueprintPS();
    bool PasteEditBlueprintPS();
    void AddBlueprintMOFromTextureLib();
    void AddDroppedPSToBlueprint(const std::u16string& folder, const std::u16string& fileName);
    // The editor's objects being edited; null when none.
    Light* GetSelectedLight();
    // The selected PS of the edited material effect slot (3 dent to 11 Aurium
    // charge) of the selected material.
    PS* GetSelectedMaterialPS();
    // Select in the blueprint-edit lists what the selected entry was built
    // into and edit that kind in the blueprint; false, changing nothing,
    // without an edited assembly, a selected entry or the built object.
    bool SelectEditBlueprintMO();
    bool SelectEditBlueprintJoint();
    bool SelectEditBlueprintPS();
    // Activity entries (gameplay/SceneActivityAssemblies.cpp): an entry's
    // assembly made (spawn) or taken, then worked on by the other switches.
    void CreateActivityBlueprintAssembly(ActivityBlueprint* entry, bool spawn, bool linkTargets, bool connectJoints,
                                         bool applyBrokenPart, bool applyBrokenState, bool runBuildScript);
    void RemoveActivityBlueprintAssembly(ActivityBlueprint* entry);
    void RespawnSelectedActivityBlueprints();
    // Lengthens a display curve's two offsets by half away from the ground.
    void RaiseOffsetsFromGround(BezierCurve& curve) const;

    // Fields not yet moved into their owners (the shared ones are in
    // SceneCore); owner classes below.
    // The transition to or from the menu cross-fades the two scenes.
    bool mTransitionCrossFade = false;
    // Reported by the scene's Lua method WasLoadedFromMetaGame.
    bool mLoadedFromMetaGame = true;

    VectorF mPivot;  // rotation pivot of the world
    float mPivotAngle = 0.0f;

    // The blueprint editor's twins of the world lists (never in the world grid).
    Assembly* mDropAssembly = nullptr;
    DefaultMan<SceneGroup> mGroups;
    DefaultMan<UILabel> mUILabels;
    bool mActiveSetsReset = true;
    bool mAllActive = false;
    bool mMappableWorld = false;
    float mBlueprintEditTime = 0.0f;
    bool mAutoCameraShakingOnExplosion = true;
    bool mAutoCameraShakingOnHit = true;
    bool mHUDFlags[2] = {true, false};
    bool mBlueprintSavedFlag = false;
    // A blueprint load waiting for the answer to the save question of the
    // blueprint editor, and the blueprint it would load.
    bool mPendingBlueprintLoad = false;
    std::string mPendingBlueprintName;
    BlueprintEditState mBlueprintEdit;

    // SCENE edit mode shows every activity entry, not only the selected ones.
    bool mSceneEditShowBPs = false;

    // Saved settings of the scene file.
    EmbeddedBlueprintList mEmbeddedBlueprints;
    // The scene carries its blueprints in its own folder ("Blueprints\Scenes\" + name).
    bool mIncludeBlueprints = true;
    ColorRGBA mColor{255, 255, 255, 100};
    UndoHistory mUndo;
    std::string mUndoLabel;
    bool mUndoSeriesOpen = false;
    // The blueprint editor's mouse point and whether it is over the selected object.
    VectorF mBlueprintEditMousePoint;
    bool mBlueprintEditMouseOverSelected = false;
    Timer mSavedMessageTimer{.mTime = 2.0f, .mTimeLimit = 2.0f};

private:
    // The owners, in construction order: each comes after the peers it takes.
    // Creating and deleting objects; creations return null when a list
    // refuses the object, deletions take null.
    std::unique_ptr<SceneContent> mContent;
    // The fixed step, its helpers, the transitions and the draw order.
    std::unique_ptr<SceneUpdate> mUpdate;
    // The players' hologram pass.
    std::unique_ptr<SceneHolograms> mHolograms;
    // Assembly groups, mounts and their queries.
    std::unique_ptr<SceneGrouping> mGrouping;
    std::unique_ptr<SceneTimers> mSceneTimers;
    // The terrain objects (mTOs) and water bodies (mWaters).
    std::unique_ptr<SceneTerrain> mTerrain;
    std::unique_ptr<SceneMeasureLines> mMeasure;
    std::unique_ptr<ScenePhysics> mPhysics;
    std::unique_ptr<SceneSounds> mSounds;
    std::unique_ptr<MaterialEffects> mEffects;
    std::unique_ptr<SceneIdentity> mIdentity;
    std::unique_ptr<SceneFields> mFields;
    std::unique_ptr<SceneAssemblyMoves> mAssemblyMoves;
    // Set-up, reset, pause and the terrain rebuilds.
    std::unique_ptr<SceneSetUp> mSceneSetUp;
    std::unique_ptr<SceneDayLight> mSceneDayLight;
    std::unique_ptr<SceneDrawLists> mDrawLists;
    std::unique_ptr<ScenePlayers> mPlayers;
    std::unique_ptr<SceneQueries> mQueries;
    std::unique_ptr<SceneCameras> mCameras;
    std::unique_ptr<SceneDrawing> mDrawing;
    std::unique_ptr<SceneCameraFraming> mCameraFraming;
    std::unique_ptr<SceneServices> mServices;
    std::unique_ptr<SceneConstructs> mConstructs;
    std::unique_ptr<SceneTools> mTools;
    std::unique_ptr<SceneCopies> mCopies;
    std::unique_ptr<SceneHTMLElements> mHTMLElements;
    std::unique_ptr<SceneRequests> mRequests;
    std::unique_ptr<SceneEditorState> mEditorState;
};

// The folder of a scene's own blueprints: "Blueprints\" + GetSceneFolderName.
std::u16string GetSceneBlueprintsFolder(const Scene& scene);
// The name of the scene's own file (mFileName), or mName when it has none:
// its folders and saves use it.
std::string GetSceneFileName(const Scene& scene);
// "Scenes\" + the scene's file name.
std::u16string GetSceneFolderName(const Scene& scene);

}  // namespace SLV
