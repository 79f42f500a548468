// The scene's physics: adding MOs, the joint break pass, explosion waves,
// joint deletion and the physics part of the scene update. The scene holds
// one by pointer; Scene:: keeps one-line forwarders under the names callers
// and scripts use. The lists themselves stay scene members.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "foundation/Vector.h"

namespace SLV {

class Joint;
class MO;
class Scene;

// Fills in the physics' table of what an MO asks of its scene (world/SceneLinks.cpp).
void LinkScenesToPhysics();

class ScenePhysics
{
public:
    // Links the physics to the scenes (once for the program: every scene's
    // table is the same).
    explicit ScenePhysics(Scene& scene);

    // Sizes the MO and assembly lists and the pair tables for the scene's maxima.
    void InitLists();
    // The physics part of one scene update: joints begin their step,
    // explosion waves count down, joint forces, the MO step, joint measures.
    void Update();
    // The joint break pass: breaks, disables or deletes joints, last first.
    void UpdateBreakingJoints();
    void MakeExplosionWave(VectorF centre, float radius, float power, float innerRadius, float innerPower,
                           float delay);
    void DeleteJointAt(int32_t index);

    // The MO break pass (world/SceneBreaking.cpp): pending cracks split MOs,
    // the pieces of a multi-piece break breaking again in the same pass, then
    // the marked triangles come off.
    void UpdateBreakingMOs();
    bool SplitMO(MO* mo, MO** outFirst, MO** outSecond, BasicArray<MO*>* breakList);
    bool BreakMarkedTriangles(MO* mo);
    bool BreakMOTrianglesNow(MO* mo, int32_t triangle);
    void DestroyWornMOs();

private:
    // A new world MO right after the MO at index; null when the list is full.
    MO* AddMOAfter(int32_t index);
    Scene& mScene;
};

}  // namespace SLV
