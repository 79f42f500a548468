/*
 * Wires a scene's owners together, tears them down in a fixed order and runs the resets that touch
 * several of them. Owners that need something built after them, or the whole scene, get hooks:
 * small callbacks that receive the Scene as an untyped context and cast it back. Set-up and reset
 * are driven by SceneSetUp, which calls RunSetUpStage for the work on other owners. The accessors
 * dereference the owners' pointers, so a callback may run only while the owners it uses exist.
 */
#include "world/scene/Scene.h"
#include "assembly/Activity.h"
#include "assembly/Assembly.h"
#include "assembly/AssemblySceneLinks.h"
#include "assembly/SceneAssemblyMoves.h"
#include "physics/AssemblyLinks.h"
#include "physics/SceneLinks.h"
#include "world/scene/SceneLinkTables.h"

#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/StringArray.h"
#include "foundation/Strings.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerList.h"
#include "gameplay/MaterialEffects.h"
#include "gameplay/SceneActivityAssemblies.h"
#include "gameplay/SceneCameraFraming.h"
#include "gameplay/SceneConstructs.h"
#include "gameplay/SceneContent.h"
#include "gameplay/SceneCopies.h"
#include "gameplay/SceneDrawLists.h"
#include "gameplay/SceneGrouping.h"
#include "gameplay/SceneHolograms.h"
#include "gameplay/SceneMeasureLines.h"
#include "gameplay/ScenePlayers.h"
#include "gameplay/SceneQueries.h"
#include "gameplay/SceneServices.h"
#include "gameplay/SceneTools.h"
#include "gameplay/SceneUpdate.h"
#include "particles/PS.h"
#include "persistence/BlueprintEditLoads.h"
#include "persistence/BlueprintFileIO.h"
#include "persistence/BlueprintUndo.h"
#include "persistence/FileLibrary.h"
#include "persistence/SceneFileIO.h"
#include "persistence/SceneUndo.h"
#include "script/LuaMan.h"
#include "world/BlueprintEditLists.h"
#include "world/Light.h"
#include "world/RayGridTable.h"
#include "world/SceneAssemblySteps.h"
#include "world/SceneCameras.h"
#include "world/SceneDayLight.h"
#include "world/SceneDrawing.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorState.h"
#include "world/SceneFields.h"
#include "world/SceneHTMLElements.h"
#include "world/SceneIdentity.h"
#include "world/SceneLists.h"
#include "world/ScenePhysics.h"
#include "world/SceneRequests.h"
#include "world/SceneRuntime.h"
#include "world/SceneSetUp.h"
#include "world/SceneSounds.h"
#include "world/SceneStatusLine.h"
#include "world/SceneStep.h"
#include "world/SceneTerrain.h"
#include "world/SceneTimers.h"
#include "world/SceneWorldCalls.h"
#include "world/SceneWorldLinks.h"
#include "world/TransformToolBar.h"

namespace SLV {

namespace {

// Asks for a count of 0 and the larger of the present capacity and room, so a list that has grown
// keeps its space: with room 256, a capacity of 512 stays 512, while a capacity of 100 becomes
// 256.
template <typename T>
void EmptyWithRoom(BasicArray<T>& list, int32_t room)
{
    list.SetSize(0, list.capacity > room ? list.capacity : room);
}

// The physics reaches the joints, MOs, pieces and effects it removes or
// starts through the scene's owners above it.
ScenePhysicsHooks PhysicsHooks(Scene* scene)
{
    ScenePhysicsHooks hooks;
    // The physics is built while the scene is still under construction, so only the scene's
    // address is stored here. Each hook looks its owner up when it is called, not when it is made.
    hooks.context = scene;
    hooks.breakJointNow = [](void* s, int32_t index) { return static_cast<Scene*>(s)->Content().BreakJointNow(index); };
    // False picks the scene's own joints; true would pick the blueprint edit joints, as the
    // destructor does. The index must belong to the list that is picked.
    hooks.deleteJointAt = [](void* s, int32_t index) { static_cast<Scene*>(s)->Content().DeleteJointAt(index, false); };
    hooks.deleteMO = [](void* s, MO* mo) { static_cast<Scene*>(s)->Content().DeleteMO(mo); };
    hooks.splitOffPiece = [](void* s, Assembly* parent, MO* piece) {
        return static_cast<Scene*>(s)->Content().SplitOffPiece(parent, piece);
    };
    hooks.emitShards = [](void* s, ColorRGBA color, VectorF point, VectorF velocity, int32_t count)
    { static_cast<Scene*>(s)->MaterialEffects().EmitShards(color, point, velocity, count); };
    hooks.explodeMO = [](void* s, MO* mo) { static_cast<Scene*>(s)->MaterialEffects().ExplodeMO(mo); };
    return hooks;
}

// The set-up's and the reset's work on the owners above world/, each stage
// at its place in their order.
void RunSetUpStage(void* context, SceneSetUpStage stage)
{
    // The context is the Scene pointer the constructor put in SceneSetUpHooks. The switch has no
    // default, so a stage without a case here passes with no effect.
    Scene& s = *static_cast<Scene*>(context);
    switch (stage)
    {
    case SceneSetUpStage::Viewport:
    {
        // All four cameras take the size, whichever is in use, so switching between them needs no
        // resize. The layers are updated last, when the cameras already hold the new size.
        const VectorF size = s.mStep->mViewport.GetVectorF();
        SceneCameras& cameras = s.Cameras();
        for (Camera* camera :
             {&cameras.mCamera, &cameras.mEditCamera, &cameras.mGameCamera, &cameras.mTransitionCamera})
            camera->SetViewportSize(size);
        s.Update().UpdateLayersForCamera();
        break;
    }
    case SceneSetUpStage::SetUpOwners:
        // The ray lights' tables are built once per program and shared by every scene.
        s.Drawing().mRayTable256 = &SharedRayGridTable(256, s.Drawing().mRayCellSize);
        s.Drawing().mRayTable1024 = &SharedRayGridTable(1024, s.Drawing().mRayCellSize);
        s.DayLight().mDayLight.Init();
        // The editor's assembly and the one that drops from the library: empty, off-world.
        if (!s.mMode->mEditAssembly)
        {
            s.mMode->mEditAssembly = s.Content().LoadAssemblyFromLibrary({.mOffWorld = true});
            // Nobody has worked on the empty blueprint: loading another asks nothing.
            if (s.mMode->mEditAssembly)
                s.mMode->mEditAssembly->mBlueprintChanged = false;
        }
        // Like the edit assembly, this one is loaded only while its pointer is null: a repeated
        // set-up keeps the assembly it has, and a load that gave null is tried again.
        if (!s.mMode->mDropAssembly)
            s.mMode->mDropAssembly = s.Content().LoadAssemblyFromLibrary({.mOffWorld = true});
        CreateTransformToolBar(s.EditorState().mToolBar);
        break;
    case SceneSetUpStage::CloseScripts:
        s.HTMLElements().ClearUIHTMLElements();
        break;
    case SceneSetUpStage::ResetPlay:
        s.MaterialEffects().mEffTriggeredInfo.Clear();
        s.Players().ResetInput();
        s.Update().ResetStatistics();
        break;
    case SceneSetUpStage::ResetView:
    {
        s.Cameras().mUseCamera = false;
        // Only the main and the game camera are put back, each with its own zoom; the edit and
        // transition cameras keep their state.
        const std::pair<Camera*, float> cameras[] = {{&s.Cameras().mCamera, 1.28f},
                                                     {&s.Cameras().mGameCamera, 0.8f}};
        for (const auto& [camera, zoom] : cameras)
        {
            // Reset comes first, so that it cannot undo the position, orientation and zoom given
            // below.
            camera->Reset();
            // Position, start and target all get the same point, so no camera movement from before
            // the reset is left to finish.
            camera->mPosition = camera->mPositionStart = camera->mPositionTarget = s.Fields().mGravityCenter;
            camera->ComputeViewRect();
            camera->SetOrientation(0.0f);
            camera->SetZoom(zoom);
        }
        s.Drawing().mMiniMapChanged = true;
        s.Drawing().mMiniMapOpacity = 0.0f;
        // The scene fades in from black.
        s.Drawing().mFullScrFadeStartColor = ColorRGBA(0, 0, 0, 255);
        s.Drawing().mFullScrFadeEndColor = ColorRGBA(0, 0, 0, 0);
        // The current color is set at once, so a frame drawn before the fade first advances is
        // already black.
        s.Drawing().mFullScrFadeColor = s.Drawing().mFullScrFadeStartColor;
        // A whole new Timer replaces the old one, so a reset in the middle of a fade starts again
        // with the full 0.5 limit and no elapsed time carried over.
        s.Drawing().mFullScrFadeTimer = Timer{.mTimeLimit = 0.5f, .mHasLimit = true};
        break;
    }
    case SceneSetUpStage::ResetSteps:
        s.Update().ClearActiveSets();
        s.Update().mActiveSetsReset = true;
        break;
    case SceneSetUpStage::ResetDayLight:
        s.Drawing().mDiscoveryMapReset = true;
        // The time goes back to the stored start orientation rather than to zero, so a start
        // chosen for the scene survives the reset.
        s.DayLight().mDayLight.SetTime(s.DayLight().mDayLight.mOrientationOnStart);
        break;
    case SceneSetUpStage::DeleteObjects:
        // Controllers leave while the assemblies they are linked to still exist. Assemblies go
        // next, so the loops for lights, MOs, PSs and joints below deal with whatever is still
        // listed after that.
        s.mRuntime->mControllers->Clear();
        s.Players().ClearBlueprintRecords();
        // Counting down keeps the walk valid while entries are removed: taking out entry i does
        // not disturb the lower indices still to come.
        for (int32_t i = s.mLists->mAssemblies.count - 1; i >= 0; --i)
            s.Content().DeleteAssembly(s.mLists->mAssemblies.data[i]);
        s.mLists->mAssemblies.Init(s.mLists->mMaxAssemblies);
        // The lights of assemblies go; scene lights stay.
        for (int32_t i = s.mLists->mLights.GetCount() - 1; i >= 0; --i)
            if (!s.mLists->mLights.GetAt(i)->mIncludeInScene)
                s.Content().DeleteLightAt(i, false);
        // Scene lights stayed in the list while others around them were removed, so their
        // positions may have changed and the index is rebuilt over those left.
        s.mLists->mLights.RebuildIndex();
        s.mLists->mLightsToDelete.SetSize(0, 1024);
        // Deletes the front entry until none is left instead of counting indices, so the loop
        // stays right even if one deletion takes further MOs with it. It relies on DeleteMO
        // shrinking this list on each call; otherwise it would not end.
        while (s.mLists->mMOs.count > 0)
            s.Content().DeleteMO(s.mLists->mMOs.data[0]);
        s.mLists->mMOs.Init(s.mLists->mMaxMOs);
        // Likewise the PSs: scene PSs stay.
        for (int32_t i = s.mLists->mPSs.mPSs.count - 1; i >= 0; --i)
            if (!s.mLists->mPSs.mPSs.data[i]->mIncludeInScene)
                s.Content().DeletePSAt(i, false);
        s.mLists->mPSs.RebuildIndex();
        for (int32_t i = s.mLists->mJoints.count - 1; i >= 0; --i)
            s.Content().DeleteJointAt(i, false);
        s.mLists->mJoints.mIDTable.SetSize(0, 4096);
        s.mLists->mJoints.mActiveList.SetSize(0, 2048);
        s.mLists->mExplosionWaves.DeleteAll();
        // The layers themselves stay in the list; only their contents go.
        for (int32_t i = s.mLists->mLayers.mLayers.count - 1; i >= 0; --i)
            s.mLists->mLayers.mLayers.data[i]->Clear();
        s.Constructs().DeleteAllConstructs();
        break;
    case SceneSetUpStage::ResetFrame:
        s.Services().mHUDFlags[0] = true;
        s.Services().mHUDFlags[1] = false;
        s.MeasureLines().mMeasureLineDrawing = false;
        // Room for every assembly and MO, so that the per-frame visibility pass never grows them.
        s.DrawLists().mAssemblyScratch.SetSize(0, s.mLists->mMaxAssemblies);
        s.DrawLists().mMOScratch.SetSize(0, s.mLists->mMaxMOs);
        break;
    case SceneSetUpStage::AfterAssemblies:
        s.Services().SelectKelvanAssembly();
        s.EditorState().mEditMaterialPSSlot = 0;
        break;
    case SceneSetUpStage::EditIds:
        s.Content().UpdateEditIds();
        break;
    case SceneSetUpStage::ClearWork:
    {
        SceneGrouping& g = s.Grouping();
        // The group lists get room for the assembly limit, so a group made of every assembly in
        // the scene fits without growing them.
        EmptyWithRoom(g.mMountGroupAssemblies, s.mLists->mMaxAssemblies);
        EmptyWithRoom(g.mVoluntaryGroupAssemblies, s.mLists->mMaxAssemblies);
        EmptyWithRoom(g.mGroupQueue, s.mLists->mMaxAssemblies);
        EmptyWithRoom(g.mGroupScratch, s.mLists->mMaxAssemblies);
        EmptyWithRoom(g.mMOVisitMarks, 256);
        // Old stamps would match a restarted counter: they go with it.
        g.mMOVisitStamps.SetSize(0, g.mMOVisitStamps.capacity);
        // For example, a stamp of 5 left on an MO would make it look visited as soon as the
        // restarted counter climbed back to 5.
        g.mMOVisitStamp = 0;
        s.Tools().ClearWork();
        s.Queries().ClearWork();
        break;
    }
    }
}

// The content loads blueprint files through the owners above it.
SceneContentHooks ContentHooks(Scene* scene)
{
    SceneContentHooks hooks;
    // BlueprintFileIO takes the content by reference and so is built after it. This hook gives the
    // content its way back to the file loader; Connect hands it over once both exist.
    hooks.context = scene;
    hooks.loadBlueprintFile = [](void* s, const LibraryLoad& load, bool offWorld, Assembly* assembly) {
        return static_cast<Scene*>(s)->BlueprintFileIO().LoadLibraryFile(load, offWorld, assembly);
    };
    return hooks;
}

// The scene's undo snapshots are the scene body. The files are made after
// the undo, which they empty on a load.
SceneSnapshotHooks SnapshotHooks(Scene* scene)
{
    SceneSnapshotHooks hooks;
    // The undo and the scene files need each other: the files take the undo as a peer, and the
    // undo reaches the files through these hooks. FileIO() is looked up at each call because it is
    // not built yet when the undo receives them.
    hooks.context = scene;
    hooks.writeScene = [](void* s, File& file) { static_cast<Scene*>(s)->FileIO().WriteScene(file); };
    hooks.readScene = [](void* s, File& file) {
        static_cast<Scene*>(s)->FileIO().ReadScene(file, nullptr, nullptr, nullptr, nullptr, std::u16string(),
                                                   std::u16string());
    };
    return hooks;
}

// What the scene files take: the owners whose fields they write and read,
// and the holder's clear, which empties every owner.
SceneFilePeers FilePeers(Scene& s)
{
    // The references are taken on the spot, so all ten owners must be built before this runs. They
    // are passed by position and must keep the order SceneFilePeers expects.
    return SceneFilePeers{s.Identity(),    s.Terrain(),   s.Sounds(),   s.Fields(), s.DayLight(), s.Drawing(),
                          s.EditorState(), s.SetUp(), s.Services(), s.Undo()};
}

SceneFileHooks FileHooks(Scene* scene)
{
    // The clear travels as a hook because it belongs to the Scene as a whole, not to any one of
    // the peers handed over above.
    return SceneFileHooks{scene, [](void* s) { static_cast<Scene*>(s)->Clear(); }};
}

// The material list builds its particle systems in the scene it is handed.
// The step runs the assemblies' steps over the whole scene.
SceneUpdateHooks UpdateHooks(Scene* scene)
{
    SceneUpdateHooks hooks;
    hooks.context = scene;
    // The assembly steps need the complete Scene, which the peers do not include, so they are run
    // through the context.
    hooks.runAssemblySteps = [](void* s) { RunSceneAssemblySteps(*static_cast<Scene*>(s)); };
    return hooks;
}

// Made last, the step takes every owner it runs.
SceneUpdatePeers UpdatePeers(Scene& s)
{
    // As in FilePeers, every owner named here is dereferenced at once. A new peer must therefore
    // come before SceneUpdate in the owner list.
    return SceneUpdatePeers{s.Content(),   s.Terrain(),   s.Cameras(),  s.Constructs(), s.DayLight(),
                            s.Drawing(),   s.EditorState(), s.MaterialEffects(),   s.Fields(),   s.Grouping(),   s.HTMLElements(),
                            s.Holograms(), s.Identity(),  s.SetUp(), s.Physics(),   s.Players(),
                            s.Services(),  s.Sounds(),    s.Timers(),   s.Tools()};
}

}  // namespace

// Members are initialized in the order of their declaration, which SLV_SCENE_OWNERS sets, not in
// the order written here. An owner may take references only to owners before it; moving an entry
// in that list can make an initializer dereference a pointer that is not set yet. Needs in the
// other direction go through hooks or Connect. The SLV:: prefix is required where an accessor has
// the same name as its class and hides it.
Scene::Scene()
    : SceneCore(this),
      mSceneEditorState(std::make_unique<SceneEditorState>()),
      mSceneContent(std::make_unique<SceneContent>(*this, *mSceneEditorState)),
      mSceneTimers(std::make_unique<SceneTimers>(*this)),
      mSceneTerrain(std::make_unique<SceneTerrain>(*this)),
      mSceneMeasureLines(std::make_unique<SceneMeasureLines>(*this, *mSceneEditorState)),
      mScenePhysics(std::make_unique<ScenePhysics>(*this, PhysicsHooks(this))),
      mSceneSounds(std::make_unique<SceneSounds>(*this, this)),
      mMaterialEffects(std::make_unique<SLV::MaterialEffects>(*this, *mSceneContent, *mSceneSounds)),
      mSceneIdentity(std::make_unique<SceneIdentity>(*this)),
      mSceneStatusLine(std::make_unique<SceneStatusLine>()),
      mSceneFields(std::make_unique<SceneFields>(*this, *mSceneTerrain, *mSceneStatusLine)),
      mSceneAssemblyMoves(std::make_unique<SceneAssemblyMoves>(*mSceneFields)),
      mSceneSetUp(std::make_unique<SceneSetUp>(*this, *mSceneTerrain, *mSceneFields, *mScenePhysics, *mSceneSounds, *mSceneTimers,
                                               SceneSetUpHooks{this, RunSetUpStage})),
      mSceneDayLight(std::make_unique<SceneDayLight>(*this, *mSceneFields, *mSceneTerrain, *mSceneSetUp)),
      mSceneDrawLists(std::make_unique<SceneDrawLists>(*this, *mSceneFields, *mSceneDayLight, *mSceneTerrain)),
      mScenePlayers(std::make_unique<ScenePlayers>(*this, *mSceneFields, *mSceneEditorState)),
      mSceneCameras(std::make_unique<SceneCameras>(*this)),
      mSceneDrawing(std::make_unique<SceneDrawing>(*this, *mSceneCameras)),
      mSceneQueries(std::make_unique<SceneQueries>(*this, *mSceneDrawing)),
      mSceneGrouping(std::make_unique<SceneGrouping>(*this, *mSceneContent, *mSceneQueries, *mSceneAssemblyMoves, *mSceneEditorState)),
      mSceneCameraFraming(std::make_unique<SceneCameraFraming>(*this, *mSceneCameras, *mSceneFields)),
      mSceneServices(std::make_unique<SceneServices>(*this, *mSceneFields, *mSceneCameras, *mSceneDrawing, *mSceneSounds, *mScenePlayers,
                                                               *mSceneAssemblyMoves)),
      mSceneConstructs(std::make_unique<SceneConstructs>(*this, *mSceneContent, *mSceneFields, *mSceneQueries, *mSceneGrouping)),
      mSceneHolograms(
          std::make_unique<SceneHolograms>(*this, *mScenePlayers, *mSceneFields, *mSceneConstructs, *mSceneCameras, *mSceneAssemblyMoves)),
      mSceneTools(std::make_unique<SceneTools>(*this, *mSceneContent, *mScenePhysics, *mMaterialEffects, *mSceneGrouping, *mScenePlayers, *mSceneConstructs)),
      mSceneCopies(std::make_unique<SceneCopies>(*this, *mSceneContent, *mSceneTerrain, *mSceneFields, *mSceneEditorState)),
      mSceneHTMLElements(std::make_unique<SceneHTMLElements>(*this)),
      mSceneRequests(std::make_unique<SceneRequests>()),
      mBlueprintFileIO(std::make_unique<SLV::BlueprintFileIO>(*this, *mSceneIdentity, *mSceneContent)),
      mBlueprintEditLoads(std::make_unique<SLV::BlueprintEditLoads>(*this, *mSceneContent, *mSceneCameras, *mBlueprintFileIO)),
      mBlueprintUndo(std::make_unique<SLV::BlueprintUndo>(*this, *mSceneContent, *mSceneCopies, *mBlueprintEditLoads, *mBlueprintFileIO,
                                                     *mSceneEditorState)),
      mSceneUndo(std::make_unique<SceneUndo>(*this, *mSceneIdentity, *mSceneTerrain, *mSceneSetUp, *mSceneStatusLine, *mSceneCopies,
                                             *mBlueprintUndo, *mSceneEditorState, SnapshotHooks(this))),
      mSceneFileIO(std::make_unique<SceneFileIO>(*this, FilePeers(*this), FileHooks(this))),
      mSceneActivityAssemblies(std::make_unique<SceneActivityAssemblies>(*this, *mSceneContent, *mSceneFields, *mSceneGrouping)),
      mSceneUpdate(std::make_unique<SceneUpdate>(*this, UpdatePeers(*this), UpdateHooks(this)))
{
    // The content is built early because many owners take it, yet it needs several that come
    // later. It gets them here, before the rest of the constructor or any caller puts it to work.
    mSceneContent->Connect(*mSceneTerrain, *mSceneFields, *mSceneGrouping, *mScenePlayers, *mSceneDrawing, ContentHooks(this));
    // The Lua manager, the controllers and the activity are held by raw pointers and belong to the
    // scene: the destructor deletes each at its own point in the tear-down.
    mRuntime->mLuaMan = new LuaMan;
    mRuntime->mControllers = new ControllerList(this);
    HoldLinkTables(*this);
    // This dereferences mLinkTables, so HoldLinkTables has to run first.
    HandDownLinks(*this, *mLinkTables);
    // The limits must be settled before the lists are sized: the edit lists below take their room
    // from mMaxMOs and mMaxAssemblies.
    mSceneSetUp->RoundLimitsToPowerOfTwo(MOList::DefaultMaxCount, MOList::DefaultMaxCount);
    // These lists keep a plain pointer back to the scene, so the scene must stay at one address
    // for its whole life; copying it is deleted in the class.
    mLists->mTimers.mOwner = this;
    mEditLists->mBlueprintEditTimers.mOwner = this;
    mLists->mRadars.mScene = this;
    // The fixed seed makes every new scene start from the same random sequence.
    mStep->mRandom.SetSeed(1);
    mScenePhysics->InitLists();
    mEditLists->mBlueprintEditMOs.Init(mLists->mMaxMOs);
    mEditLists->mBlueprintEditAssemblies.Init(mLists->mMaxAssemblies);
    mSceneSetUp->ClearWorkTables();
    mRuntime->mActivity = new Activity;
    PutInScene(*mRuntime->mActivity, *mNames);
    // The hook holds a bare SceneUndo pointer, valid only while mSceneUndo lives. The destructor
    // keeps to this by deleting the activity before it releases any owner.
    mRuntime->mActivity->mUndoHook.context = mSceneUndo.get();
    mRuntime->mActivity->mUndoHook.sceneUndoAutoSave = [](void* undo, const std::string& label,
                                                          const std::string& category) {
        static_cast<SceneUndo*>(undo)->SceneUndoAutoSave(label, category);
    };
}

// Tears the scene down by hand because the order matters. Owners not reset here are released by
// their unique_ptrs after this body, in reverse order of declaration, and the SceneCore base goes
// last, so the lists it holds can be used throughout.
Scene::~Scene()
{
    // The activity unregisters its script and deletes its timers while the
    // state and the timer lists are still there.
    delete mRuntime->mActivity;
    // Cleared at once, so that nothing run by the deletions below can reach the deleted activity
    // through the runtime.
    mRuntime->mActivity = nullptr;
    // Everything leaves through the scene first, so that no list, grid or
    // link is left pointing at what went. Players go first: they unlink
    // their assemblies. Constructs let go of the players first.
    mSceneConstructs->DeleteAllConstructs();
    delete mRuntime->mControllers;
    mRuntime->mControllers = nullptr;
    for (int32_t i = mLists->mAssemblies.count - 1; i >= 0; --i)
        mSceneContent->DeleteAssembly(mLists->mAssemblies.data[i]);
    mSceneContent->DeleteAllMOs(true);
    // The false passed here and for the lights picks the scene's own lists. The same functions run
    // again further down with true for the blueprint edit lists.
    for (int32_t i = mLists->mPSs.mPSs.count - 1; i >= 0; --i)
        mSceneContent->DeletePSAt(i, false);
    for (int32_t i = mLists->mLights.GetCount() - 1; i >= 0; --i)
        mSceneContent->DeleteLightAt(i, false);
    mSceneSounds->StopAllSounds();
    mSceneTimers->ClearTimers();
    Drawing().FreeRayGridTables();
    // The blueprint edit objects sit in lists of their own, which the loops above did not touch,
    // so they need a second pass with the flag set to true.
    for (int32_t i = mEditLists->mBlueprintEditPSs.mPSs.count - 1; i >= 0; --i)
        mSceneContent->DeletePSAt(i, true);
    for (int32_t i = mEditLists->mBlueprintEditJoints.count - 1; i >= 0; --i)
        mSceneContent->DeleteJointAt(i, true);
    for (int32_t i = mEditLists->mBlueprintEditLights.GetCount() - 1; i >= 0; --i)
        mSceneContent->DeleteLightAt(i, true);
    for (int32_t i = mEditLists->mBlueprintEditAssemblies.count - 1; i >= 0; --i)
        mSceneContent->DeleteAssembly(mEditLists->mBlueprintEditAssemblies.data[i]);
    // From here owners are destroyed one by one at chosen moments. An accessor to a released owner
    // dereferences null, so code that still runs must not reach it, by a hook or otherwise. The
    // content has to outlast the joint loop below, which calls it.
    mSceneSetUp.reset();
    mSceneHolograms.reset();
    mSceneTools.reset();
    mSceneConstructs.reset();
    // Joints go first: they unlink themselves from MOs that are still there.
    for (int i = mLists->mJoints.count - 1; i >= 0; --i)
        mSceneContent->DeleteJointAt(i, false);
    mSceneServices.reset();
    mSceneUpdate.reset();
    // The joint loop was the last step in this body to delete through the content, so it can go
    // now.
    mSceneContent.reset();
    mMaterialEffects.reset();
    mSceneCopies.reset();
    mScenePhysics.reset();
    // The terrain objects leave the grid before the Lua state goes.
    mSceneTerrain.reset();
    mSceneGrouping.reset();
    mSceneCameraFraming.reset();
    // Deleted only after the activity has unregistered its script and the terrain objects are
    // gone, so both still found a live Lua state.
    delete mRuntime->mLuaMan;
    // Assemblies leave the world grid before their list deletes them.
    for (int32_t i = 0; i < mLists->mAssemblies.count; ++i)
        if (mLists->mAssemblies.AssemblyWorldGridRef(mLists->mAssemblies.data[i]) >= 0)
            mLists->mWorldGrid.DelAssembly(mLists->mAssemblies.AssemblyWorldGridRef(mLists->mAssemblies.data[i]));
}

void Scene::Init(const VectorI& viewport, int32_t physicsFrequency, const std::string& userName,
                 const std::string& computerName)
{
    mSceneSetUp->SetViewport(viewport);
    // A frequency of 0 or less is refused inside this call, and the scene then keeps the step it
    // had; the viewport and the author names are set all the same.
    SetPhysicsFrequency(physicsFrequency);
    mSceneIdentity->SetAuthorNames(userName, computerName);
}

void Scene::SetPhysicsFrequency(int32_t f)
{
    // Scripts hand this in: a step of 1 / 0 or below would never end or run backwards.
    if (f <= 0)
    {
        LogLine("SetPhysicsFrequency - frequency must be above 0, keeping " +
                IntToString(int32_t(mStep->mPhysicsFrequency)));
        return;
    }
    // For example, f = 50 gives a step of 0.02. The frequency is then worked out from the stored
    // step rather than copied from f, so the two fields agree with each other, though float
    // rounding may leave it slightly off the whole number.
    mStep->mDt = 1.0f / float(f);
    mStep->mPhysicsFrequency = 1.0f / mStep->mDt;
    // The objects are given the time step as well, so this must follow the change to mDt;
    // otherwise they would go on with the old one.
    mScenePhysics->SpreadTimeStep();
}

// Sets the flags and gravity first and calls Reset last, so that the reset's stages already work
// on a scene that is neither editing nor paused.
void Scene::ResetForPlay()
{
    mMode->mEditMode = false;
    mMode->mEditWhat = 1;
    mStep->mIsMenuScene = false;
    mStep->mTransitionIn = mStep->mTransitionOut = false;
    // Gravity must be back before Reset, which centres the cameras on mGravityCenter.
    mSceneFields->ResetGravity();
    mStep->mPaused = false;
    mStep->mStepOnce = false;
    // Terrain changes still noted from earlier play are dropped before the reset, and the compute
    // time with them, so neither carries over into the next run.
    mSceneSetUp->ForgetTerrainChanges();
    mSceneSetUp->mTerrainComputeMs = 0.0;
    mSceneSetUp->mAutoPauseSimWhenTerrainComputeLags = true;
    mSceneSetUp->Reset();
}

}  // namespace SLV
