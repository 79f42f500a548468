// The scene's physics: adding MOs, the joint break pass, explosion waves,
// the MO break pass and the physics part of the scene update. The lists
// themselves are the core's.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "foundation/Color.h"
#include "foundation/Vector.h"
#include "world/SceneParts.h"

namespace SLV {

class Assembly;
class Joint;
class MO;
struct MOStepHooks;

// What the physics asks of the owners above it (joints, MOs and pieces
// leaving, shards and explosions); set by the scene, replaceable in a test.
struct ScenePhysicsHooks
{
    void* context = nullptr;
    bool (*breakJointNow)(void* context, int32_t index) = nullptr;
    void (*deleteJointAt)(void* context, int32_t index) = nullptr;
    void (*deleteMO)(void* context, MO* mo) = nullptr;
    bool (*splitOffPiece)(void* context, Assembly* parent, MO* piece) = nullptr;
    void (*emitShards)(void* context, ColorRGBA color, VectorF point, VectorF velocity, int32_t count) = nullptr;
    void (*explodeMO)(void* context, MO* mo) = nullptr;
};

class ScenePhysics : public SceneParts
{
public:
    // Links the MOs to the particles (once for the program: every scene's
    // table is the same).
    ScenePhysics(SceneCore& core, const ScenePhysicsHooks& hooks);

    // Sizes the MO and assembly lists and the pair tables for the scene's maxima.
    void InitLists();
    // Every world MO, joint and particle system takes the core's time step
    // (after the scene's frequency changed).
    void SpreadTimeStep();
    // The break pass's timings in the logger's statistics start again.
    void ResetStatistics();
    // The physics part of one scene update: joints begin their step,
    // explosion waves count down, joint forces, the MO step (with the per-MO
    // passes of the hooks), joint measures.
    void StepPhysics(const MOStepHooks& hooks);
    // The joint break pass: breaks, disables or deletes joints, last first.
    void UpdateBreakingJoints();
    // Without an inner radius the inner power is nothing (radius 1e-5).
    void MakeExplosionWave(VectorF centre, float radius, float power, float innerRadius = 1e-5f,
                           float innerPower = 0.0f, float delay = 0.0f);

    // The MO break pass (world/SceneBreaking.cpp): pending cracks split MOs,
    // the pieces of a multi-piece break breaking again in the same pass, then
    // the marked triangles come off.
    void UpdateBreakingMOs();
    bool SplitMO(MO* mo, MO** outFirst, MO** outSecond, BasicArray<MO*>* breakList);
    bool BreakMarkedTriangles(MO* mo);
    bool BreakMOTrianglesNow(MO* mo, int32_t triangle);
    // Destroys the MOs marked for it and the worn-out ones, with a shard each.
    void DestroyWornMOs();

    ScenePhysicsHooks mHooks;
    // The MOs that break in this step's break pass.
    BasicArray<MO*> mBreakList;

private:
    // A new world MO right after the MO at index; null when the list is full.
    MO* AddMOAfter(int32_t index);
};

}  // namespace SLV
