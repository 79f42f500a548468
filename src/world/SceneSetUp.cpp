#include "world/SceneSetUp.h"
#include <cstring>
#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "particles/PS.h"
#include "physics/AssemblyLinks.h"
#include "physics/grid/WorldGrid.h"
#include "platform/win/WinApi.h"
#include "script/LuaMan.h"
#include "world/LayerList.h"
#include "world/Light.h"
#include "world/SceneActivityLinks.h"
#include "world/SceneCore.h"
#include "world/SceneFields.h"
#include "world/SceneGameLinks.h"
#include "world/ScenePhysics.h"
#include "world/SceneSounds.h"
#include "world/SceneTerrain.h"
#include "world/SceneTimers.h"
#include "world/TO.h"

namespace SLV {

SceneGameLinks gSceneGameLinks;

namespace {

// The auto-pause threshold: a rebuild slower than this pauses the editor's play.
constexpr double AutoPauseRebuildMs = 0.3;

// A terrain object enters the grid with collisions on, dynamics not passing
// through it, and its layer shown.
bool CountsForGrid(const SceneCore& s, const TO& object)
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

void SceneSetUp::Stage(SceneSetUpStage stage)
{
    if (mHooks.stage)
        mHooks.stage(mHooks.context, stage);
}

void SceneSetUp::SetViewport(const VectorI& size)
{
    mCore.mViewport = size;
    Stage(SceneSetUpStage::Viewport);
}

void SceneSetUp::SetUp(const StringArray& defaultZOrder)
{
    mCore.mZOrderNames = defaultZOrder;
    LogLine("Initializing Lua for scene");
    mCore.mLuaMan->Open();
    mCore.mLayers.ResetToDefaults();
    mCore.mWorldGrid.Init();
    Stage(SceneSetUpStage::SetUpOwners);
}

void SceneSetUp::Reset()
{
    SceneCore& s = mCore;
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
        mPlayCount = gSceneGameLinks.countScenePlay(s.mName);
    UnregisterActivityScript(mActivityLinks, s.mActivity);
    // The handlers' references live in the state about to close.
    Stage(SceneSetUpStage::CloseScripts);
    s.mLuaMan->Close();
    Stage(SceneSetUpStage::ResetPlay);
    s.mAssembliesToBuild.SetSize(0, s.mAssembliesToBuild.capacity);
    s.mPSsToReindex.SetSize(0, s.mPSsToReindex.capacity);
    s.mChangedLights.SetSize(0, s.mChangedLights.capacity);

    Stage(SceneSetUpStage::ResetView);
    mSounds.StopAllSounds();
    mSounds.ResetDelays();
    mFields.DeleteMetaMapTOs();

    mFields.mHeatingTimer.mTime = 0.0f;
    mFields.mHeatingTimer.mPaused = true;
    mFields.ComputeHeatingField();
    mFields.mZonesTimer.mTime = 0.0f;
    mFields.mZonesTimer.mPaused = true;
    mFields.ComputeZonesGrid();

    Stage(SceneSetUpStage::ResetSteps);
    if (s.mWorldGrid.mInitialised)
        s.mWorldGrid.ResetAssemblyIndex();
    for (int32_t i = 0; i < s.mAssemblies.count; ++i)
        s.mAssemblies.AssemblyWorldGridRef(s.mAssemblies.data[i]) = -1;
    mTimers.ClearTimers();
    ClearWorkTables();
    Stage(SceneSetUpStage::ResetDayLight);

    Stage(SceneSetUpStage::DeleteObjects);

    s.mRandom.SetSeed(1);
    ClearWorkTables();
    s.mFrame = 0;
    s.mTime = 0.0f;
    mDeterminismOK = true;
    s.mDrawOptions.mLastUpdatedFrame = 0;
    Stage(SceneSetUpStage::ResetFrame);

    LoadingText("Scene Reset - Compute Layers");
    ComputeLayers();
    s.mLuaMan->Open();
    RegisterActivityScript(mActivityLinks, s.mActivity);
    LoadingText("Scene Reset - Create Assemblies");
    CreateActivityAssemblies(gSLVOptions && gSLVOptions->mNoAssembliesMode);
    // Pairs the build entered for parts that no longer overlap end before the first step.
    s.mMOs.UpdateOverlapPairs();
    Stage(SceneSetUpStage::AfterAssemblies);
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
        CreateActivityEntryAssemblies(mActivityLinks, *mCore.mScene, pass, playersOnly);
        LoadingText(passTexts[pass - 1]);
    }
    // Broken entries fall apart before the first step.
    mPhysics.UpdateBreakingJoints();
    mPhysics.UpdateBreakingMOs();
    LoadingText(passTexts[7]);
    LoadingText(passTexts[8]);
}

void SceneSetUp::ComputeLayers()
{
    SceneCore& s = mCore;
    LayerList& layers = s.mLayers;
    for (int32_t i = 0; i < s.mPSs.mPSs.count; ++i)
    {
        layers.RemovePS(s.mPSs.mPSs.data[i]);
        layers.RemoveChildPSs(s.mPSs.mPSs.data[i]);
    }
    for (int32_t i = 0; i < layers.mLayers.count; ++i)
        layers.mLayers.data[i]->Clear();
    const DefaultMan<TO>& tos = mTerrain.mTOs;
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
    SceneCore& s = mCore;
    LoadingText("Updating Edit-IDs");
    Stage(SceneSetUpStage::EditIds);
    const DefaultMan<TO>& tos = mTerrain.mTOs;
    for (int32_t i = 0; i < tos.count; ++i)
        if (tos.data[i]->mSceneId == -1)
            tos.data[i]->mSceneId = s.mNextEditId++;
    GiveActivityEntriesEditIds(mActivityLinks, s.mActivity, s.mNextEditId);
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
    mFields.RebuildZoneList();
    mFields.ComputeZonesGrid();
    LoadingText("Computing Terrain");
    s.mWorldGrid.mTerrainEntered = false;
    if (s.mEditMode)
        OnTerrainChanged();
    else
        RebuildWorldGridTerrain();
    LoadingText("Computing Gravity and Heating");
    s.mWorldGrid.SetGravity(mFields.mRadialGravity, mFields.mGravity, mFields.mGravityCenter, mFields.mGravityStrength);
    mFields.ComputeHeatingField();
    LoadingText("Updating Layers");
    ComputeLayers();
    LoadingText("Updating WorldGrid wire meshes");
    s.mWorldGrid.InvalidateWireMeshes();
}

void SceneSetUp::PausePlaySwitch()
{
    if (mCore.mPaused)
        Resume();
    else if (!mCore.mIsMenuScene)
        mCore.mPaused = true;
}

void SceneSetUp::Resume()
{
    // Editing the activity shows its start state: no single step.
    if (!mCore.mEditMode || mCore.mEditWhat != 8)
        mCore.mStepOnce = true;
    mCore.mResumeFrames = 3;
    mCore.mPaused = false;
}

void SceneSetUp::CountDownResume()
{
    if (mCore.mResumeFrames > 0)
        --mCore.mResumeFrames;
}

const char* SceneSetUp::GetPausedIcoFN() const
{
    return mCore.mPaused ? "Editor\\btn_pause.png" : "Editor\\btn_play.png";
}

void SceneSetUp::RebuildWorldGridTerrain()
{
    WorldGrid& grid = mCore.mWorldGrid;
    if (!grid.mInitialised)
        return;
    const double start = GetTimeMs();
    DefaultMan<TO>& tos = mTerrain.mTOs;
    if (!grid.mTerrainIndexReady || grid.mTerrainLines.mObjects.count > 0)
        grid.ResetTerrainIndex();
    for (int32_t i = 0; i < tos.count; ++i)
    {
        TO& object = *tos.data[i];
        object.mGridIndex = -1;
        if (!CountsForGrid(mCore, object) || !object.HasOutline())
            continue;
        object.mGridBounds = object.mOutlineBounds;
        grid.AddTerrainObject(&object);
    }
    grid.RemoveHiddenTerrainLines();
    grid.mTerrainLengthStat = -1.0f;
    grid.FinishTerrainCells();
    grid.mTerrainEntered = true;
    // The debug views of the terrain lines and solid cells follow at their next draw.
    grid.mWireMeshStale[0] = true;
    grid.mWireMeshStale[1] = true;
    ForgetTerrainChanges();
    ConsumeTOChangedFlags();
    mTerrainComputeMs = GetTimeMs() - start;
}

void SceneSetUp::RecomputeTerrain(bool allowAutoPause)
{
    mCore.mTerrainRebuildPending = true;
    if (mCore.mEditMode && allowAutoPause && mTerrainComputeMs > AutoPauseRebuildMs && !mCore.mIsMenuScene)
        mCore.mPaused = true;
    if (mCore.mPaused)
        return;
    RebuildWorldGridTerrain();
    ForgetTerrainChanges();
}

void SceneSetUp::MarkTerrainChanged()
{
    mCore.mTerrainRebuildPending = true;
}

void SceneSetUp::RebuildTerrainIfDue(bool allowAutoPause)
{
    const bool owed = mCore.mTerrainRebuildPending || !mCore.mWorldGrid.mTerrainEntered ||
                      (mCore.mTerrainChangedWhilePaused && ConsumeTOChangedFlags());
    if (!owed)
        return;
    if (!mCore.mPaused)
    {
        RecomputeTerrain(allowAutoPause);
        return;
    }
    RebuildWorldGridTerrain();
    ForgetTerrainChanges();
}

void SceneSetUp::ForgetTerrainChanges()
{
    mCore.mTerrainRebuildPending = false;
    mCore.mTerrainChangedWhilePaused = false;
}

void SceneSetUp::OnTerrainChanged()
{
    if (mCore.mEditMode && mCore.mPaused)
    {
        if (!mCore.mTerrainChangedWhilePaused)
            mCore.mWorldGrid.mTerrainEntered = false;
        mCore.mTerrainChangedWhilePaused = true;
        // Nothing is rebuilt yet, but an object pushed past the grid's edge shows it now.
        const DefaultMan<TO>& tos = mTerrain.mTOs;
        for (int32_t i = tos.count - 1; i >= 0; --i)
        {
            TO& object = *tos.data[i];
            const Layer* layer = mCore.mLayers.GetLayer(object.mLayer);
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
    if (mCore.mTerrainRebuildPending || ConsumeTOChangedFlags())
        RecomputeTerrain(mCore.mAutoPauseSimWhenTerrainComputeLags);
}

bool SceneSetUp::ConsumeTOChangedFlags()
{
    bool visibleChange = false;
    const DefaultMan<TO>& tos = mTerrain.mTOs;
    for (int32_t i = tos.count - 1; i >= 0; --i)
    {
        TO& object = *tos.data[i];
        if (!object.mLinesChanged)
            continue;
        object.mLinesChanged = false;
        const Layer* layer = mCore.mLayers.GetLayer(object.mLayer);
        if (layer && layer->mVisible)
            visibleChange = true;
    }
    return visibleChange;
}

void SceneSetUp::RoundLimitsToPowerOfTwo(int32_t maxMOs, int32_t maxAssemblies)
{
    SceneCore& s = mCore;
    s.mMaxMOsLog2 = LimitLog2(maxMOs);
    s.mMaxMOs = 1 << s.mMaxMOsLog2;
    s.mMaxAssembliesLog2 = LimitLog2(maxAssemblies);
    s.mMaxAssemblies = 1 << s.mMaxAssembliesLog2;
    const int64_t assemblyBytes = int64_t(s.mMaxAssemblies) * s.mMaxAssemblies;
    for (int i = 0; i < 3; ++i)
        s.mAssemblyPairTables[i].SetSize(int(assemblyBytes), int(assemblyBytes));
    s.mMOPairs.Clear();
    s.mMOs.Init(s.mMaxMOs);
}

void SceneSetUp::ClearWorkTables()
{
    mCore.mMOPairs.Clear();
    ResetPairTables(mCore.mAssemblyPairTables);
    EmptyWithRoom(mPhysics.mBreakList, 256);
    Stage(SceneSetUpStage::ClearWork);
}

}  // namespace SLV
