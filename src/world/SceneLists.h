// The part of the scene's shared data that holds its world: the object lists
// and their limits and pair tables, the world grid, layers, timers, lights,
// radars, the active sets and the queues the step works off. Read through
// ListsOf(core).
//
// The lists stay in the order they had in the scene: they are destroyed in
// reverse, and an assembly list deletes its radars on the way out.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "foundation/DefaultMan.h"
#include "foundation/Vector.h"
#include "particles/PSList.h"
#include "physics/AssemblyList.h"
#include "physics/ExplosionWave.h"
#include "physics/Joint.h"
#include "physics/MOList.h"
#include "physics/PairFlags.h"
#include "physics/grid/WorldGrid.h"
#include "world/LayerList.h"
#include "world/LightList.h"
#include "world/Radar.h"
#include "world/TimerList.h"

namespace SLV {

struct SceneCore;
class Assembly;
class Light;
class PS;
class TO;

struct SceneLists
{
    MOList mMOs;
    // Limits (powers of two); the assemblies' base-2 logarithm too, the
    // shift of their pair tables.
    int32_t mMaxMOs = 1024;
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
    LightList mLights;
    // Ids of the lights queued for deletion at the end of the step.
    BasicArray<int32_t> mLightsToDelete;
    // Every radar of the scene; assemblies name theirs by id. Declared before
    // the assembly lists, which delete their radars on the way out.
    RadarList mRadars;
    JointList mJoints;
    AssemblyList mAssemblies;
    DefaultMan<ExplosionWave> mExplosionWaves;

    // Active sets: the activating zone entries (terrain objects) met this step
    // and the last, and the active points inside and outside those zones.
    BasicArray<TO*> mActiveFragments{64};
    BasicArray<TO*> mActiveFragmentsPrevious{64};
    BasicArray<VectorF> mActiveFragmentPoints{64};
    BasicArray<VectorF> mActivePoints{64};

    // Built in this step; their Build hooks run at the next.
    BasicArray<Assembly*> mAssembliesToBuild;
    // Particle systems whose layer entries are refreshed before the next drawn frame.
    BasicArray<PS*> mPSsToReindex;
    // The lights changed since the last drawn frame (each is re-filed in the
    // light tree of layer 0).
    BasicArray<Light*> mChangedLights;
};

// The part of a core; out of line, so that its readers need only this header.
SceneLists& ListsOf(SceneCore& core);
const SceneLists& ListsOf(const SceneCore& core);
SceneLists* ListsOf(SceneCore* core);
const SceneLists* ListsOf(const SceneCore* core);

}  // namespace SLV
