#include "world/SceneSetUp.h"
#include <cstring>
#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerList.h"
#include "gameplay/MaterialEffects.h"
#include "gameplay/SceneConstructs.h"
#include "gameplay/SceneContent.h"
#include "gameplay/SceneDrawLists.h"
#include "gameplay/SceneGrouping.h"
#include "gameplay/SceneMeasureLines.h"
#include "gameplay/ScenePlayers.h"
#include "gameplay/SceneQueries.h"
#include "gameplay/SceneServices.h"
#include "gameplay/SceneTools.h"
#include "gameplay/SceneUpdate.h"
#include "particles/PS.h"
#include "physics/AssemblyLinks.h"
#include "physics/grid/WorldGrid.h"
#include "platform/win/WinApi.h"
#include "script/LuaMan.h"
#include "world/LayerList.h"
#include "world/Light.h"
#include "world/RayGridTable.h"
#include "world/SceneActivityLinks.h"
#include "world/SceneCameras.h"
#include "world/SceneDayLight.h"
#include "world/SceneFields.h"
#include "world/SceneGameLinks.h"
#include "world/SceneHTMLElements.h"
#include "world/ScenePhysics.h"
#include "world/SceneSounds.h"
#include "world/SceneTerrain.h"
#include "world/SceneTimers.h"
#include "world/TO.h"
#include "world/TransformToolBar.h"
#include "world/scene/Scene.h"

namespace SLV {

SceneGameLinks gSceneGameLinks;

namespace {

// The auto-pause threshold: a rebuild slower than this pauses the editor's play.
constexpr double AutoPauseRebuildMs = 0.3;

// A terrain object enters the grid with collisions on, dynamics not passing
// through it, and its layer shown.
bool CountsForGrid(const Scene& s, const TO& object)
{
    if (!object.mCollisions || object.mPassDynamics)
        return false;
    const Layer* layer = s.mLayers.GetLayer(object.mLayer);
    return layer && layer->mVisible;
}

template <typename T>
void EmptyWithRoom(BasicArray<T>& list, int32_t room)
{
    list.SetSize(0, list.capacity > room ? list.capacity : room);
}

void ResetPairTables(BasicArray<uint8_t> (&tables)[3])
{
    static const uint8_t fill[3] = {255, 0, 0};
    for (int i = 0; i < 3; ++i)
        if (tables[i].count > 0)
            std::memset(tables[i].data, fill[i], size_t(tables[i].count));
}

}  // namespace

int32_t LimitLog2(int32_t limit)
{
    int32_t exponent = 0;
    for (int bit = 30; bit >= 1; --bit)
        if (limit & (1 << bit))
        {
            exponent = bit;
            if (limit & ((1 << bit) - 1))
                ++exponent;
            break;
        }
    return exponent;
}

void SceneSetUp::LoadingText(const std::string& text)
{
    if (gSceneGameLinks.setLoadingStageText)
        gSceneGameLinks.setLoadingStageText(text);
}

void SceneSetUp::SetViewport(const VectorI& size)
{
    mScene.mViewport = size;
    const VectorF sizeF = size.GetVectorF();
    SceneCameras& cameras = mScene.Cameras();
    for (Camera* camera : {&cameras.mCamera, &cameras.mEditCamera, &cameras.mGameCamera, &cameras.mTransitionCamera})
        camera->SetViewportSize(sizeF);
    mScene.UpdateLayersForCamera();
}

void SceneSetUp::SetUp(const StringArray& defaultZOrder)
{
    mScene.mZOrderNames = defaultZOrder;
    mScene.ResetStatistics();
    LogLine("Initializing Lua for scene");
    mScene.mLuaMan->Open();
    mScene.mLayers.ResetToDefaults();
    mScene.mWorldGrid.Init();
    // The ray lights' tables are built once per program and shared by every scene.
    mScene.mRayTable256 = &SharedRayGridTable(256, mScene.mRayCellSize);
    mScene.mRayTable1024 = &SharedRayGridTable(1024, mScene.mRayCellSize);
    mScene.DayLight().mDayLight.Init();
    // The editor's assembly and the one that drops from the library: empty, off-world.
    if (!mScene.mEditAssembly)
        mScene.mEditAssembly =
            mScene.Content().LoadBlueprintAssembly(true, std::string(), VectorF(), 0.0f, false, false, false, false);
    if (!mScene.mDropAssembly)
        mScene.mDropAssembly =
            mScene.Content().LoadBlueprintAssembly(true, std::string(), VectorF(), 0.0f, false, false, false, false);
    CreateTransformToolBar(mScene.mToolBar);
}

void SceneSetUp::Reset()
{
    Scene& s = mScene;
    // Scripts close before anything they watch is deleted; the activity's
    // assemblies come only after every list is empty and the layers rebuilt.
    win::OutputDebugStringA("Scene Reset : " + s.mName + "\n");
    LoadingText("Scene Reset - Clean Up");
    if (!s.mIsMenuScene && gUserConfig)
    {
        UserConfig& config = *gUserConfig;
        // The edits recorded for the blueprint being made start again.
        if (config.mBlueprintEditTexts.count > 0 || config.mScriptEditChars > 0 || config.mBlueprintEditCount > 0)
        {
            config.mBlueprintEditTexts.Clear();
            config.mScriptEditChars = 0;
            config.mBlueprintEditCount = 0;
        }
    }
    s.mSceneFinished = false;
    if (gSceneGameLinks.countScenePlay)
        s.mPlayCount = gSceneGameLinks.countScenePlay(s.mName);
    UnregisterActivityScript(s.mActivity);
    // The handlers' references live in the state about to close.
    s.HTMLElements().ClearUIHTMLElements();
    s.mLuaMan->Close();
    s.Effects().mEffTriggeredInfo.Clear();
    s.mAssembliesToBuild.SetSize(0, s.mAssembliesToBuild.capacity);
    s.mPSsToReindex.SetSize(0, s.mPSsToReindex.capacity);
    s.mChangedLights.SetSize(0, s.mChangedLights.capacity);
    s.Players().ResetInput();
    s.ResetStatistics();

    s.Cameras().mUseCamera = false;
    const std::pair<Camera*, float> cameras[] = {{&s.Cameras().mCamera, 1.28f}, {&s.Cameras().mGameCamera, 0.8f}};
    for (const auto& [camera, zoom] : cameras)
    {
        camera->Reset();
        camera->mPosition = camera->mPositionStart = camera->mPositionTarget = s.Fields().mGravityCenter;
        camera->ComputeViewRect();
        camera->SetOrientation(0.0f);
        camera->SetZoom(zoom);
    }
    s.Stepping().mMiniMapChanged = true;
    s.Stepping().mMiniMapOpacity = 0.0f;

    s.Sounds().StopAllSounds();
    s.Sounds().ResetDelays();

    // The scene fades in from black.
    s.Stepping().mFullScrFadeStartColor = ColorRGBA(0, 0, 0, 255);
    s.Stepping().mFullScrFadeEndColor = ColorRGBA(0, 0, 0, 0);
    s.Stepping().mFullScrFadeColor = s.Stepping().mFullScrFadeStartColor;
    s.Stepping().mFullScrFadeTimer = Timer{.mTimeLimit = 0.5f, .mHasLimit = true};
    s.Fields().DeleteMetaMapTOs();

    s.Fields().mHeatingTimer.mTime = 0.0f;
    s.Fields().mHeatingTimer.mPaused = true;
    s.Fields().ComputeHeatingField();
    s.Fields().mZonesTimer.mTime = 0.0f;
    s.Fields().mZonesTimer.mPaused = true;
    s.Fields().ComputeZonesGrid();

    s.Stepping().ClearActiveSets();
    s.Stepping().mActiveSetsReset = true;
    if (s.mWorldGrid.mInitialised)
        s.mWorldGrid.ResetAssemblyIndex();
    for (int32_t i = 0; i < s.mAssemblies.count; ++i)
        AssemblyWorldGridRef(s.mAssemblies.data[i]) = -1;
    s.Timers().ClearTimers();
    ClearWorkTables();
    s.mDiscoveryMapReset = true;
    s.DayLight().mDayLight.SetTime(s.DayLight().mDayLight.mOrientationOnStart);

    s.mControllers->Clear();
    s.Players().ClearBlueprintRecords();
    for (int32_t i = s.mAssemblies.count - 1; i >= 0; --i)
        s.Content().DeleteAssembly(s.mAssemblies.data[i]);
    s.mAssemblies.Init(s.mMaxAssemblies);
    // The lights of assemblies go; scene lights stay.
    for (int32_t i = s.mLights.GetCount() - 1; i >= 0; --i)
        if (!s.mLights.GetAt(i)->mIncludeInScene)
            s.Content().DeleteLightAt(i, false);
    s.mLights.RebuildIndex();
    s.mLightsToDelete.SetSize(0, 1024);
    while (s.mMOs.count > 0)
        s.Content().DeleteMO(s.mMOs.data[0]);
    s.mMOs.Init(s.mMaxMOs);
    // Likewise the PSs: scene PSs stay.
    for (int32_t i = s.mPSs.mPSs.count - 1; i >= 0; --i)
        if (!s.mPSs.mPSs.data[i]->mIncludeInScene)
            s.Content().DeletePSAt(i, false);
    s.mPSs.RebuildIndex();
    for (int32_t i = s.mJoints.count - 1; i >= 0; --i)
        s.Content().DeleteJointAt(i, false);
    s.mJoints.mIDTable.SetSize(0, 4096);
    s.mJoints.mActiveList.SetSize(0, 2048);
    s.mExplosionWaves.DeleteAll();
    for (int32_t i = s.mLayers.mLayers.count - 1; i >= 0; --i)
        s.mLayers.mLayers.data[i]->Clear();
    s.Constructs().DeleteAllConstructs();

    s.mRandom.SetSeed(1);
    ClearWorkTables();
    s.mFrame = 0;
    s.mTime = 0.0f;
    s.mDeterminismOK = true;
    s.mDrawOptions.mLastUpdatedFrame = 0;
    s.mHUDFlags[0] = true;
    s.mHUDFlags[1] = false;
    s.MeasureLines().mMeasureLineDrawing = false;
    // Room for every assembly and MO, so that the per-frame visibility pass never grows them.
    s.DrawLists().mAssemblyScratch.SetSize(0, s.mMaxAssemblies);
    s.DrawLists().mMOScratch.SetSize(0, s.mMaxMOs);

    LoadingText("Scene Reset - Compute Layers");
    ComputeLayers();
    s.mLuaMan->Open();
    RegisterActivityScript(s.mActivity);
    LoadingText("Scene Reset - Create Assemblies");
    CreateActivityAssemblies(gSLVOptions && gSLVOptions->mNoAssembliesMode);
    // Pairs the build entered for parts that no longer overlap end before the first step.
    s.mMOs.UpdateOverlapPairs();
    s.Services().SelectKelvanAssembly();
    s.mEditMaterialPSSlot = 0;
}

void SceneSetUp::CreateActivityAssemblies(bool playersOnly)
{
    // Each pass walks the activity's entries; the texts follow every pass.
    static const char* const passTexts[] = {
        "Scene Reset - Create Assemblies 2", "Scene Reset - Create Assemblies 3", "Scene Reset - Create Assemblies 4",
        "Scene Reset - Create Assemblies 5", "Scene Reset - Create Assemblies 6", "Scene Reset - Create Assemblies 7",
        "Scene Reset - Create Assemblies 8", "Scene Reset - Create Assemblies 9",
        "Scene Reset - Create Assemblies Done"};
    for (int32_t pass = 1; pass <= 7; ++pass)
    {
        CreateActivityEntryAssemblies(mScene, pass, playersOnly);
        LoadingText(passTexts[pass - 1]);
    }
    // Broken entries fall apart before the first step.
    mScene.Physics().UpdateBreakingJoints();
    mScene.Physics().UpdateBreakingMOs();
    LoadingText(passTexts[7]);
    LoadingText(passTexts[8]);
}

void SceneSetUp::ComputeLayers()
{
    Scene& s = mScene;
    LayerList& layers = s.mLayers;
    for (int32_t i = 0; i < s.mPSs.mPSs.count; ++i)
    {
        layers.RemovePS(s.mPSs.mPSs.data[i]);
        layers.RemoveChildPSs(s.mPSs.mPSs.data[i]);
    }
    for (int32_t i = 0; i < layers.mLayers.count; ++i)
        layers.mLayers.data[i]->Clear();
    const DefaultMan<TO>& tos = s.Terrain().mTOs;
    for (int32_t i = 0; i < tos.count; ++i)
        layers.AddTO(tos.data[i]);
    for (int32_t i = 0; i < s.mPSs.mPSs.count; ++i)
        layers.AddPSTree(s.mPSs.mPSs.data[i]);
    for (int32_t i = 0; i < s.mLights.GetCount(); ++i)
        if (s.mLights.GetAt(i)->mIncludeInScene)
            layers.AddLight(s.mLights.GetAt(i));
}

void SceneSetUp::RunPostLoadStages()
{
    Scene& s = mScene;
    LoadingText("Updating Edit-IDs");
    s.UpdateEditIds();
    const DefaultMan<TO>& tos = s.Terrain().mTOs;
    for (int32_t i = 0; i < tos.count; ++i)
        if (tos.data[i]->mSceneId == -1)
            tos.data[i]->mSceneId = s.mNextEditId++;
    GiveActivityEntriesEditIds(s.mActivity, s.mNextEditId);
    for (int32_t i = 0; i < s.mPSs.mPSs.count; ++i)
        if (PS* ps = s.mPSs.mPSs.data[i]; ps->mIncludeInScene && ps->mSceneID == -1)
            ps->mSceneID = s.mNextEditId++;
    for (int32_t i = 0; i < s.mLights.GetCount(); ++i)
        if (Light* light = s.mLights.GetAt(i); light->mIncludeInScene && light->mSceneID == -1)
            light->mSceneID = s.mNextEditId++;
    LoadingText("Creating Terrain Objects");
    for (int32_t i = 0; i < tos.count; ++i)
        tos.data[i]->ReloadTexture();
    LoadingText("Computing Zones");
    s.Fields().RebuildZoneList();
    s.Fields().ComputeZonesGrid();
    LoadingText("Computing Terrain");
    s.mWorldGrid.mTerrainEntered = false;
    if (s.mEditMode)
        OnTerrainChanged();
    else
        RebuildWorldGridTerrain();
    LoadingText("Computing Gravity and Heating");
    s.mWorldGrid.SetGravity(s.Fields().mRadialGravity, s.Fields().mGravity, s.Fields().mGravityCenter, s.Fields().mGravityStrength);
    s.Fields().ComputeHeatingField();
    LoadingText("Updating Layers");
    ComputeLayers();
    LoadingText("Updating WorldGrid wire meshes");
    s.mWorldGrid.InvalidateWireMeshes();
}

void SceneSetUp::PausePlaySwitch()
{
    if (mScene.mPaused)
        Resume();
    else if (!mScene.mIsMenuScene)
        mScene.mPaused = true;
}

void SceneSetUp::Resume()
{
    // Editing the activity shows its start state: no single step.
    if (!mScene.mEditMode || mScene.mEditWhat != 8)
        mScene.mStepOnce = true;
    mScene.mResumeFrames = 3;
    mScene.mPaused = false;
}

void SceneSetUp::RebuildWorldGridTerrain()
{
    WorldGrid& grid = mScene.mWorldGrid;
    if (!grid.mInitialised)
        return;
    const double start = GetTimeMs();
    DefaultMan<TO>& tos = mScene.Terrain().mTOs;
    if (!grid.mTerrainIndexReady || grid.mTerrainLines.mObjects.count > 0)
        grid.ResetTerrainIndex();
    for (int32_t i = 0; i < tos.count; ++i)
    {
        TO& object = *tos.data[i];
        object.mGridIndex = -1;
        if (!CountsForGrid(mScene, object) || !object.HasOutline())
            continue;
        object.mGridBounds = object.mOutlineBounds;
        grid.AddTerrainObject(&object);
    }
    grid.RemoveHiddenTerrainLines();
    grid.mTerrainLengthStat = -1.0f;
    grid.FinishTerrainCells();
    grid.mTerrainEntered = true;
    mScene.mTerrainRebuildPending = false;
    mScene.mTerrainChangedWhilePaused = false;
    ConsumeTOChangedFlags();
    mScene.mTerrainComputeMs = GetTimeMs() - start;
}

void SceneSetUp::RecomputeTerrain(bool allowAutoPause)
{
    mScene.mTerrainRebuildPending = true;
    if (mScene.mEditMode && allowAutoPause && mScene.mTerrainComputeMs > AutoPauseRebuildMs && !mScene.mIsMenuScene)
        mScene.mPaused = true;
    if (mScene.mPaused)
        return;
    RebuildWorldGridTerrain();
    mScene.mTerrainRebuildPending = false;
    mScene.mTerrainChangedWhilePaused = false;
}

void SceneSetUp::OnTerrainChanged()
{
    if (mScene.mEditMode && mScene.mPaused)
    {
        if (!mScene.mTerrainChangedWhilePaused)
            mScene.mWorldGrid.mTerrainEntered = false;
        mScene.mTerrainChangedWhilePaused = true;
        // Nothing is rebuilt yet, but an object pushed past the grid's edge shows it now.
        const DefaultMan<TO>& tos = mScene.Terrain().mTOs;
        for (int32_t i = tos.count - 1; i >= 0; --i)
        {
            TO& object = *tos.data[i];
            const Layer* layer = mScene.mLayers.GetLayer(object.mLayer);
            if (!object.mLinesChanged || !object.mCollisions || !object.HasOutline() || !layer ||
                layer->mParallaxFactor != 1.0f)
                continue;
            object.mOutsideGrid = false;
            const BasicArray<VectorF>& points = object.mOutline.mPoints;
            for (int32_t k = points.count - 1; k >= 0 && !object.mOutsideGrid; --k)
                object.mOutsideGrid = PointToGridCell(points.data[k]).mX == GridOutside;
        }
        return;
    }
    if (mScene.mTerrainRebuildPending || ConsumeTOChangedFlags())
        RecomputeTerrain(mScene.mAutoPauseSimWhenTerrainComputeLags);
}

bool SceneSetUp::ConsumeTOChangedFlags()
{
    bool visibleChange = false;
    const DefaultMan<TO>& tos = mScene.Terrain().mTOs;
    for (int32_t i = tos.count - 1; i >= 0; --i)
    {
        TO& object = *tos.data[i];
        if (!object.mLinesChanged)
            continue;
        object.mLinesChanged = false;
        const Layer* layer = mScene.mLayers.GetLayer(object.mLayer);
        if (layer && layer->mVisible)
            visibleChange = true;
    }
    return visibleChange;
}

void SceneSetUp::RoundLimitsToPowerOfTwo(int32_t maxMOs, int32_t maxAssemblies)
{
    Scene& s = mScene;
    s.mMaxMOsLog2 = LimitLog2(maxMOs);
    s.mMaxMOs = 1 << s.mMaxMOsLog2;
    s.mMaxAssembliesLog2 = LimitLog2(maxAssemblies);
    s.mMaxAssemblies = 1 << s.mMaxAssembliesLog2;
    const int64_t moBytes = int64_t(s.mMaxMOs) * s.mMaxMOs;
    const int64_t assemblyBytes = int64_t(s.mMaxAssemblies) * s.mMaxAssemblies;
    for (int i = 0; i < 3; ++i)
    {
        s.mMOPairTables[i].SetSize(int(moBytes), int(moBytes));
        s.mAssemblyPairTables[i].SetSize(int(assemblyBytes), int(assemblyBytes));
    }
    s.mMOs.Init(s.mMaxMOs);
}

void SceneSetUp::ClearWorkTables()
{
    Scene& s = mScene;
    ResetPairTables(s.mMOPairTables);
    ResetPairTables(s.mAssemblyPairTables);
    {
        SceneGrouping& g = s.Grouping();
        EmptyWithRoom(g.mMountGroupAssemblies, s.mMaxAssemblies);
        EmptyWithRoom(g.mVoluntaryGroupAssemblies, s.mMaxAssemblies);
        EmptyWithRoom(g.mGroupQueue, s.mMaxAssemblies);
        EmptyWithRoom(g.mGroupScratch, s.mMaxAssemblies);
        EmptyWithRoom(g.mMOVisitMarks, 256);
        // Old stamps would match a restarted counter: they go with it.
        g.mMOVisitStamps.SetSize(0, g.mMOVisitStamps.capacity);
        g.mMOVisitStamp = 0;
    }
    s.Tools().ClearWork();
    EmptyWithRoom(s.Physics().mBreakList, 256);
    s.Queries().ClearWork();
}

}  // namespace SLV
