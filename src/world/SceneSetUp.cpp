/*
 * Brings a scene from an empty grid and a newly opened Lua state to a world ready to step, and
 * afterwards keeps the grid's terrain in line with the terrain objects. Work that belongs to other
 * owners is reached through Stage, whose hook is called between the direct calls, so the two
 * together form one fixed order. Reset tears down scripts, sounds, fields and objects, then
 * rebuilds layers, script state and assemblies. Terrain edits pass through two flags in mMode and
 * the grid's mTerrainEntered; they stay set while a rebuild is put off, and RebuildTerrainIfDue
 * settles what is owed.
 */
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
#include "world/SceneEditMode.h"
#include "world/SceneFields.h"
#include "world/SceneGameLinks.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/ScenePhysics.h"
#include "world/SceneRuntime.h"
#include "world/SceneSounds.h"
#include "world/SceneStep.h"
#include "world/SceneTerrain.h"
#include "world/SceneTimers.h"
#include "world/TO.h"

namespace SLV {


namespace {

// The auto-pause threshold: a rebuild slower than this pauses the editor's play.
constexpr double AutoPauseRebuildMs = 0.3;

// A terrain object enters the grid with collisions on, dynamics not passing
// through it, and its layer shown.
bool CountsForGrid(const SceneLists& lists, const TO& object)
{
    if (!object.mCollisions || object.mPassDynamics)
        return false;
    // An object whose layer number finds no layer stays out of the grid, just as one on a hidden
    // layer does.
    const Layer* layer = lists.mLayers.GetLayer(object.mLayer);
    return layer && layer->mVisible;
}

template <typename T>
void EmptyWithRoom(BasicArray<T>& list, int32_t room)
{
    // Emptying never shrinks the storage: with room 256, a capacity of 100 grows to 256 and one of
    // 400 stays 400.
    list.SetSize(0, list.capacity > room ? list.capacity : room);
}

// Refills the three tables in place with their resting values, 255 in the first and 0 in the other
// two. The memset counts bytes, which matches the element count only while the elements are
// uint8_t. A table that has not been sized yet is skipped.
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
    // Limits of 0 and 1 find no bit in the loop and keep exponent 0, so the caller's shift yields
    // 1.
    int32_t exponent = 0;
    for (int bit = 30; bit >= 1; --bit)
        if (limit & (1 << bit))
        {
            exponent = bit;
            // A lower bit means the limit lies above 1 << bit, so the next power is needed: 1000
            // has bit 9 as its highest and more below it, giving 10 and thus 1024, while 1024
            // itself has none and also gives 10.
            if (limit & ((1 << bit) - 1))
                ++exponent;
            break;
        }
    return exponent;
}

SceneSetUp::SceneSetUp(SceneCore& core, SceneTerrain& terrain, SceneFields& fields, ScenePhysics& physics,
                       SceneSounds& sounds, SceneTimers& timers, const SceneSetUpHooks& hooks)
    : SceneParts(PartsOf(core)),
      mTerrain(terrain),
      mFields(fields),
      mPhysics(physics),
      mSounds(sounds),
      mTimers(timers),
      mHooks(hooks)
{
}

void SceneSetUp::LoadingText(const std::string& text)
{
    ShowLoadingStage(mGameLinks, text);
}

void SceneSetUp::Stage(SceneSetUpStage stage)
{
    // Without a hook the stage is passed over and the caller carries on with its own part of the
    // order.
    if (mHooks.stage)
        mHooks.stage(mHooks.context, stage);
}

void SceneSetUp::SetViewport(const VectorI& size)
{
    // Stored before the stage runs, so the hook already finds the new size in the step data.
    mStep.mViewport = size;
    Stage(SceneSetUpStage::Viewport);
}

// The z-order names are in place before the Lua state opens, and the owners' stage comes last,
// when the default layers and the initialised grid are there for it to use.
void SceneSetUp::SetUp(const StringArray& defaultZOrder)
{
    mRuntime.mZOrderNames = defaultZOrder;
    LogLine("Initializing Lua for scene");
    mRuntime.mLuaMan->Open();
    mLists.mLayers.ResetToDefaults();
    mLists.mWorldGrid.Init();
    Stage(SceneSetUpStage::SetUpOwners);
}

void SceneSetUp::Reset()
{
    // Scripts close before anything they watch is deleted; the activity's
    // assemblies come only after every list is empty and the layers rebuilt.
    win::OutputDebugStringA("Scene Reset : " + mNames.mName + "\n");
    LoadingText("Scene Reset - Clean Up");
    if (!mStep.mIsMenuScene && gUserConfig)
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
    // Reset here, so a scene its scripts had marked as finished starts its next play unfinished.
    mSceneFinished = false;
    if (mGameLinks && mGameLinks->countScenePlay)
        mPlayCount = mGameLinks->countScenePlay(mGameLinks->game, mNames.mName);
    // The activity's script is unregistered while its Lua state is still open; Close follows only
    // after the CloseScripts hook has also run. RegisterActivityScript makes the counterpart call
    // once the state is open again.
    UnregisterActivityScript(mActivityLinks, mRuntime.mActivity);
    // The handlers' references live in the state about to close.
    Stage(SceneSetUpStage::CloseScripts);
    mRuntime.mLuaMan->Close();
    Stage(SceneSetUpStage::ResetPlay);
    // These work lists are emptied ahead of the DeleteObjects stage, so no queued entry outlasts
    // the object it names. Passing the old capacity keeps the storage for the next play.
    mLists.mAssembliesToBuild.SetSize(0, mLists.mAssembliesToBuild.capacity);
    mLists.mPSsToReindex.SetSize(0, mLists.mPSsToReindex.capacity);
    mLists.mChangedLights.SetSize(0, mLists.mChangedLights.capacity);

    Stage(SceneSetUpStage::ResetView);
    mSounds.StopAllSounds();
    mSounds.ResetDelays();
    mFields.DeleteMetaMapTOs();

    // Each timer is set to zero and paused before its field is computed, and both fields are
    // computed after the meta map's terrain objects are gone.
    mFields.mHeatingTimer.mTime = 0.0f;
    mFields.mHeatingTimer.mPaused = true;
    mFields.ComputeHeatingField();
    mFields.mZonesTimer.mTime = 0.0f;
    mFields.mZonesTimer.mPaused = true;
    mFields.ComputeZonesGrid();

    Stage(SceneSetUpStage::ResetSteps);
    if (mLists.mWorldGrid.mInitialised)
        mLists.mWorldGrid.ResetAssemblyIndex();
    // The grid's assembly index has just been reset, so the references into it are set to -1; a
    // kept number would point at an entry that no longer stands for that assembly.
    for (int32_t i = 0; i < mLists.mAssemblies.count; ++i)
        mLists.mAssemblies.AssemblyWorldGridRef(mLists.mAssemblies.data[i]) = -1;
    mTimers.ClearTimers();
    ClearWorkTables();
    Stage(SceneSetUpStage::ResetDayLight);

    Stage(SceneSetUpStage::DeleteObjects);

    // The fixed seed, together with frame and time at zero, starts each play from the same random
    // sequence. It is set after the deletion, so numbers drawn during the teardown cannot shift
    // it.
    mStep.mRandom.SetSeed(1);
    // Cleared a second time because DeleteObjects ran in between; pairs or breaks entered during
    // the deletion must not reach the new build.
    ClearWorkTables();
    mStep.mFrame = 0;
    mStep.mTime = 0.0f;
    mDeterminismOK = true;
    mRuntime.mDrawOptions.mLastUpdatedFrame = 0;
    Stage(SceneSetUpStage::ResetFrame);

    LoadingText("Scene Reset - Compute Layers");
    ComputeLayers();
    mRuntime.mLuaMan->Open();
    RegisterActivityScript(mActivityLinks, mRuntime.mActivity);
    LoadingText("Scene Reset - Create Assemblies");
    // When no options object exists the flag is false and the full set of assemblies is built.
    CreateActivityAssemblies(gSLVOptions && gSLVOptions->mNoAssembliesMode);
    // Pairs the build entered for parts that no longer overlap end before the first step.
    mLists.mMOs.UpdateOverlapPairs();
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
    // The text shown after a pass names the coming one: pass 1 ends with passTexts[0], "Create
    // Assemblies 2", and pass 7 with passTexts[6]. The last two texts, at 7 and 8, are left for
    // after the breaking updates, so a change to the pass count must keep the array and those two
    // indexes in step.
    for (int32_t pass = 1; pass <= 7; ++pass)
    {
        CreateActivityEntryAssemblies(mActivityLinks, *mNames.mScene, pass, playersOnly);
        LoadingText(passTexts[pass - 1]);
    }
    // Broken entries fall apart before the first step.
    mPhysics.UpdateBreakingJoints();
    mPhysics.UpdateBreakingMOs();
    LoadingText(passTexts[7]);
    LoadingText(passTexts[8]);
}

// Refills the layers from the scene's own lists, which stay the source of what exists. Terrain
// objects go in first, then particle systems with their children, then lights. Calling it again
// gives no duplicates, since the layers are emptied before anything is added.
void SceneSetUp::ComputeLayers()
{
    LayerList& layers = mLists.mLayers;
    // The particle systems and their children are taken out one by one before the layers are
    // cleared as a whole.
    for (int32_t i = 0; i < mLists.mPSs.mPSs.count; ++i)
    {
        layers.RemovePS(mLists.mPSs.mPSs.data[i]);
        layers.RemoveChildPSs(mLists.mPSs.mPSs.data[i]);
    }
    for (int32_t i = 0; i < layers.mLayers.count; ++i)
        layers.mLayers.data[i]->Clear();
    const DefaultMan<TO>& tos = mTerrain.mTOs;
    for (int32_t i = 0; i < tos.count; ++i)
        layers.AddTO(tos.data[i]);
    for (int32_t i = 0; i < mLists.mPSs.mPSs.count; ++i)
        layers.AddPSTree(mLists.mPSs.mPSs.data[i]);
    // Lights not marked for inclusion in the scene stay in the light list but get no place in a
    // layer.
    for (int32_t i = 0; i < mLists.mLights.GetCount(); ++i)
        if (mLists.mLights.GetAt(i)->mIncludeInScene)
            layers.AddLight(mLists.mLights.GetAt(i));
}

void SceneSetUp::RunPostLoadStages()
{
    LoadingText("Updating Edit-IDs");
    // This stage must come before the loops below: it lifts mNextEditId above the ids already
    // carried. If the highest is 41, the first object still at -1 gets 42 and the next 43; without
    // the stage a new id could repeat a loaded one.
    Stage(SceneSetUpStage::EditIds);
    const DefaultMan<TO>& tos = mTerrain.mTOs;
    for (int32_t i = 0; i < tos.count; ++i)
        if (tos.data[i]->mSceneId == -1)
            tos.data[i]->mSceneId = mMode.mNextEditId++;
    GiveActivityEntriesEditIds(mActivityLinks, mRuntime.mActivity, mMode.mNextEditId);
    for (int32_t i = 0; i < mLists.mPSs.mPSs.count; ++i)
        if (PS* ps = mLists.mPSs.mPSs.data[i]; ps->mIncludeInScene && ps->mSceneID == -1)
            ps->mSceneID = mMode.mNextEditId++;
    for (int32_t i = 0; i < mLists.mLights.GetCount(); ++i)
        if (Light* light = mLists.mLights.GetAt(i); light->mIncludeInScene && light->mSceneID == -1)
            light->mSceneID = mMode.mNextEditId++;
    LoadingText("Creating Terrain Objects");
    for (int32_t i = 0; i < tos.count; ++i)
        tos.data[i]->ReloadTexture();
    LoadingText("Computing Zones");
    mFields.RebuildZoneList();
    mFields.ComputeZonesGrid();
    LoadingText("Computing Terrain");
    // Marks the rebuild as owed before the branch. In edit mode OnTerrainChanged may find no
    // pending flag and no changed object and so do nothing; the false value then makes
    // RebuildTerrainIfDue do the work.
    mLists.mWorldGrid.mTerrainEntered = false;
    if (mMode.mEditMode)
        OnTerrainChanged();
    else
        RebuildWorldGridTerrain();
    LoadingText("Computing Gravity and Heating");
    mLists.mWorldGrid.SetGravity(mFields.mRadialGravity, mFields.mGravity, mFields.mGravityCenter,
                                 mFields.mGravityStrength);
    mFields.ComputeHeatingField();
    LoadingText("Updating Layers");
    ComputeLayers();
    LoadingText("Updating WorldGrid wire meshes");
    mLists.mWorldGrid.InvalidateWireMeshes();
}

void SceneSetUp::PausePlaySwitch()
{
    if (mStep.mPaused)
        Resume();
    else if (!mStep.mIsMenuScene)
        mStep.mPaused = true;
}

void SceneSetUp::Resume()
{
    // Editing the activity shows its start state: no single step.
    if (!mMode.mEditMode || mMode.mEditWhat != 8)
        mStep.mStepOnce = true;
    // CountDownResume takes this down by one per call, so the resume phase lasts three calls and
    // the counter then rests at 0.
    mStep.mResumeFrames = 3;
    mStep.mPaused = false;
}

void SceneSetUp::CountDownResume()
{
    if (mStep.mResumeFrames > 0)
        --mStep.mResumeFrames;
}

const char* SceneSetUp::GetPausedIcoFN() const
{
    return mStep.mPaused ? "Editor\\btn_pause.png" : "Editor\\btn_play.png";
}

// Enters the whole terrain afresh instead of patching single objects, then clears what would ask
// for another rebuild. On a grid that is not initialised it returns at once and leaves the flags
// and mTerrainComputeMs as they were.
void SceneSetUp::RebuildWorldGridTerrain()
{
    WorldGrid& grid = mLists.mWorldGrid;
    if (!grid.mInitialised)
        return;
    const double start = GetTimeMs();
    DefaultMan<TO>& tos = mTerrain.mTOs;
    // An index that is ready and holds no lines is already in its reset state, so the reset is
    // skipped.
    if (!grid.mTerrainIndexReady || grid.mTerrainLines.mObjects.count > 0)
        grid.ResetTerrainIndex();
    for (int32_t i = 0; i < tos.count; ++i)
    {
        TO& object = *tos.data[i];
        // Cleared before the checks, so an object that is now skipped does not keep an index from
        // the previous build.
        object.mGridIndex = -1;
        if (!CountsForGrid(mLists, object) || !object.HasOutline())
            continue;
        object.mGridBounds = object.mOutlineBounds;
        grid.AddTerrainObject(&object);
    }
    // Runs after the loop, when all objects' lines are in the grid, and before the cells are
    // finished.
    grid.RemoveHiddenTerrainLines();
    grid.mTerrainLengthStat = -1.0f;
    grid.FinishTerrainCells();
    grid.mTerrainEntered = true;
    // The debug views of the terrain lines and solid cells follow at their next draw.
    grid.mWireMeshStale[0] = true;
    grid.mWireMeshStale[1] = true;
    ForgetTerrainChanges();
    // The return value is of no interest here: the call is made to clear the objects' change
    // flags, which this rebuild has just covered.
    ConsumeTOChangedFlags();
    // RecomputeTerrain compares this with the threshold next time, so the pause decision rests on
    // the previous rebuild, not on the coming one.
    mTerrainComputeMs = GetTimeMs() - start;
}

void SceneSetUp::RecomputeTerrain(bool allowAutoPause)
{
    // Set before the pause check, so an early return leaves the rebuild owed. If the last one took
    // 0.5 ms, above the 0.3 limit, an editor scene with auto-pause allowed is paused here and
    // returns with the flag still set.
    mMode.mTerrainRebuildPending = true;
    if (mMode.mEditMode && allowAutoPause && mTerrainComputeMs > AutoPauseRebuildMs && !mStep.mIsMenuScene)
        mStep.mPaused = true;
    if (mStep.mPaused)
        return;
    RebuildWorldGridTerrain();
    // The rebuild clears these flags itself, except when it returns early on an uninitialised
    // grid; this call clears them in that case too.
    ForgetTerrainChanges();
}

void SceneSetUp::MarkTerrainChanged()
{
    mMode.mTerrainRebuildPending = true;
}

void SceneSetUp::RebuildTerrainIfDue(bool allowAutoPause)
{
    // The order matters: the objects' change flags are consumed only when neither of the first two
    // conditions already calls for a rebuild, and only if a change was marked during a pause.
    const bool owed = mMode.mTerrainRebuildPending || !mLists.mWorldGrid.mTerrainEntered ||
                      (mMode.mTerrainChangedWhilePaused && ConsumeTOChangedFlags());
    if (!owed)
        return;
    if (!mStep.mPaused)
    {
        RecomputeTerrain(allowAutoPause);
        return;
    }
    // While paused the rebuild is called directly, because RecomputeTerrain would see the pause
    // and return without doing it.
    RebuildWorldGridTerrain();
    ForgetTerrainChanges();
}

void SceneSetUp::ForgetTerrainChanges()
{
    mMode.mTerrainRebuildPending = false;
    mMode.mTerrainChangedWhilePaused = false;
}

void SceneSetUp::OnTerrainChanged()
{
    if (mMode.mEditMode && mStep.mPaused)
    {
        // Done for the first change of a paused stretch; ForgetTerrainChanges ends the stretch by
        // clearing the flag set below.
        if (!mMode.mTerrainChangedWhilePaused)
            mLists.mWorldGrid.mTerrainEntered = false;
        mMode.mTerrainChangedWhilePaused = true;
        // Nothing is rebuilt yet, but an object pushed past the grid's edge shows it now.
        const DefaultMan<TO>& tos = mTerrain.mTOs;
        for (int32_t i = tos.count - 1; i >= 0; --i)
        {
            TO& object = *tos.data[i];
            const Layer* layer = mLists.mLayers.GetLayer(object.mLayer);
            // Objects on a layer with a parallax factor other than 1 are left out of this check.
            // mLinesChanged is read but not cleared, so the later rebuild still sees the change.
            if (!object.mLinesChanged || !object.mCollisions || !object.HasOutline() || !layer ||
                layer->mParallaxFactor != 1.0f)
                continue;
            object.mOutsideGrid = false;
            const BasicArray<VectorF>& points = object.mOutline.mPoints;
            // One outside point is enough, and the loop ends at the first it meets.
            for (int32_t k = points.count - 1; k >= 0 && !object.mOutsideGrid; --k)
                object.mOutsideGrid = PointToGridCell(points.data[k]).mX == GridOutside;
        }
        return;
    }
    if (mMode.mTerrainRebuildPending || ConsumeTOChangedFlags())
        RecomputeTerrain(mAutoPauseSimWhenTerrainComputeLags);
}

// Clears the flag of each changed object and reports whether one of them lies on a visible layer.
// The walk must not stop at the first hit, or the remaining flags would trigger another rebuild. A
// change on a hidden layer alone returns false, since CountsForGrid keeps such objects out of the
// grid anyway.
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
        const Layer* layer = mLists.mLayers.GetLayer(object.mLayer);
        if (layer && layer->mVisible)
            visibleChange = true;
    }
    return visibleChange;
}

void SceneSetUp::RoundLimitsToPowerOfTwo(int32_t maxMOs, int32_t maxAssemblies)
{
    mLists.mMaxMOs = 1 << LimitLog2(maxMOs);
    mLists.mMaxAssembliesLog2 = LimitLog2(maxAssemblies);
    mLists.mMaxAssemblies = 1 << mLists.mMaxAssembliesLog2;
    // The pair tables are square, with one byte for each ordered pair: a limit of 1000 becomes
    // 1024 and gives 1,048,576 bytes per table.
    const int64_t assemblyBytes = int64_t(mLists.mMaxAssemblies) * mLists.mMaxAssemblies;
    for (int i = 0; i < 3; ++i)
        mLists.mAssemblyPairTables[i].SetSize(int(assemblyBytes), int(assemblyBytes));
    mLists.mMOPairs.Clear();
    mLists.mMOs.Init(mLists.mMaxMOs);
}

void SceneSetUp::ClearWorkTables()
{
    mLists.mMOPairs.Clear();
    ResetPairTables(mLists.mAssemblyPairTables);
    EmptyWithRoom(mPhysics.mBreakList, 256);
    Stage(SceneSetUpStage::ClearWork);
}

}  // namespace SLV
