// The data many of the scene's owners share: its identity, the step's time
// and flags, the edit mode, the object lists, the world grid and layers, the
// generator and the Lua state. Plain data with no behaviour: each owner keeps
// its own fields and takes this core by reference, so an owner's header can
// change without rebuilding the others.
//
// The lists stay in the order they had in the scene: they are destroyed in
// reverse, and an assembly list deletes its radars on the way out.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/BasicArray.h"
#include "foundation/DefaultMan.h"
#include "foundation/RandomGenerator.h"
#include "foundation/StringArray.h"
#include "foundation/Vector.h"
#include "particles/PSList.h"
#include "physics/AssemblyList.h"
#include "physics/ExplosionWave.h"
#include "physics/Joint.h"
#include "physics/MOList.h"
#include "physics/PairFlags.h"
#include "physics/grid/WorldGrid.h"
#include "world/DrawOptions.h"
#include "world/LayerList.h"
#include "world/LightList.h"
#include "world/Radar.h"
#include "world/TimerList.h"

namespace SLV {

class Activity;
class Assembly;
class ControllerList;
class Light;
class LuaMan;
class PS;
class Scene;
class TO;

struct SceneCore
{
    explicit SceneCore(Scene* scene = nullptr) : mScene(scene) {}

    // The scene holding this core: what an owner stamps on the objects it
    // creates, the context their hook tables are called with. Opaque below
    // world/scene/, never dereferenced there.
    Scene* mScene = nullptr;

    std::string mName;
    // The scene file last loaded or saved.
    std::u16string mFilePath;
    // The loaded file's own name: its folders and saves keep it even when its
    // header names another scene (mName, then only shown). Empty: mName.
    std::string mFileName;
    // Set while the scene advances steps without presenting them: no sound starts.
    bool mDayLightBaking = false;

    // The step: its length and rate, pausing, and the time since the last reset.
    bool mPaused = false;
    bool mStepOnce = false;  // run one update while paused
    int32_t mFrame = 0;      // update steps since the last reset
    float mTime = 0.0f;      // simulated seconds since the last reset
    float mDt = 1.0f / 210.0f;  // physics step (s)
    float mPhysicsFrequency = 210.0f;
    VectorI mViewport;  // window size given to Init
    bool mIsMenuScene = false;  // pausing is refused in the menu scene
    bool mTransitionOut = false;
    bool mTransitionIn = false;
    // Edits since the last save.
    bool mSceneChanged = false;
    // The terrain's lines wait for a rebuild of the world grid; while the
    // editor has the simulation paused the rebuild waits for play. Read by
    // many, written only by SceneSetUp, which owns the rebuild.
    bool mTerrainRebuildPending = false;
    bool mTerrainChangedWhilePaused = false;
    // A rebuild slower than its limit pauses the editor's play.
    bool mAutoPauseSimWhenTerrainComputeLags = true;
    // Steps left of the start after a resume.
    int32_t mResumeFrames = 0;
    bool mSceneFinished = false;

    RandomGenerator mRandom;  // seed 1
    bool mEditMode = false;
    int32_t mEditWhat = 1;  // edit mode: 0 scene, 1 blueprint ... 10 tests

    // The scene's own Lua state; owned, never null.
    LuaMan* mLuaMan = nullptr;
    // The players (gameplay/ControllerList.h); owned, never null.
    ControllerList* mControllers = nullptr;
    // The scene's activity (assembly/Activity.h); owned, never null.
    Activity* mActivity = nullptr;
    // The blueprint in the blueprint editor; null when none is edited.
    Assembly* mEditAssembly = nullptr;
    // The off-world assembly that takes files loaded only to be re-saved or
    // taken apart by the editor's drops.
    Assembly* mDropAssembly = nullptr;
    // The particle system being edited; null when none.
    PS* mEditedPS = nullptr;

    MOList mMOs;
    // The blueprint editor's MOs: no pair tables, no grid.
    MOList mBlueprintEditMOs;
    // Limits (powers of two) and their base-2 logarithms.
    int32_t mMaxMOs = 1024;
    int32_t mMaxMOsLog2 = 10;
    int32_t mMaxAssemblies = 1024;
    int32_t mMaxAssembliesLog2 = 10;
    // The MO pairs whose flags differ from the defaults, keyed by pair indices.
    PairFlags mMOPairs;
    // Per-pair byte tables indexed by two assembly indices: limit² bytes each.
    BasicArray<uint8_t> mAssemblyPairTables[3];
    PSList mPSs;
    WorldGrid mWorldGrid;  // 1024 x 1024 units once set up
    LayerList mLayers;
    TimerList mTimers;
    TimerList mBlueprintEditTimers;
    // The scene's lights and the blueprint editor's.
    LightList mLights;
    LightList mBlueprintEditLights;
    // Ids of the lights queued for deletion at the end of the step.
    BasicArray<int32_t> mLightsToDelete;
    // Next edit id of a terrain object, scene PS, light or activity entry.
    int32_t mNextEditId = 0;
    // Every radar of the scene; assemblies name theirs by id. Declared before
    // the assembly lists, which delete their radars on the way out.
    RadarList mRadars;
    JointList mJoints;
    AssemblyList mAssemblies;
    // The blueprint editor's assemblies (and holograms); theirs is mSecondaryList.
    AssemblyList mBlueprintEditAssemblies;
    DefaultMan<ExplosionWave> mExplosionWaves;
    // The blueprint editor's twins of the world lists (never in the world grid).
    JointList mBlueprintEditJoints;
    PSList mBlueprintEditPSs;

    // Active sets: the activating zone entries (terrain objects) met this step
    // and the last, and the active points inside and outside those zones.
    BasicArray<TO*> mActiveFragments{64};
    BasicArray<TO*> mActiveFragmentsPrevious{64};
    BasicArray<VectorF> mActiveFragmentPoints{64};
    BasicArray<VectorF> mActivePoints{64};
    // Blueprint editing of each kind of object switched on in the editor.
    bool mBlueprintEditMOsOn = false;
    bool mBlueprintEditJointsOn = false;
    bool mBlueprintEditPSsOn = false;
    bool mBlueprintEditLightsOn = false;

    // Built in this step; their Build hooks run at the next.
    BasicArray<Assembly*> mAssembliesToBuild;
    // Particle systems whose layer entries are refreshed before the next drawn frame.
    BasicArray<PS*> mPSsToReindex;
    // The lights changed since the last drawn frame (each is re-filed in the
    // light tree of layer 0).
    BasicArray<Light*> mChangedLights;
    // The draw-order names the scene's scripts read, copied from the game's at set-up.
    StringArray mZOrderNames;

    // What the world drawing shows; the owners switch parts on and off.
    DrawOptions mDrawOptions;
};

}  // namespace SLV
