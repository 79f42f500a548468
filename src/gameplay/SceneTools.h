// A player's two tools. The Atomizer breaks down the MOs and atomizable
// terrain in its cone into the player's stocks and scans copyable
// blueprints into its menu; the Assembler grows constructs out of those
// stocks. Both show themselves through the assembly's tool particle systems.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "foundation/Vector.h"

namespace SLV {

class Assembly;
class Controller;
class MO;
class MaterialEffects;
class SceneConstructs;
class SceneContent;
class SceneGrouping;
class ScenePhysics;
class ScenePlayers;
struct BlueprintEditLists;
struct SceneCore;
struct SceneLists;
struct SceneStep;
struct TerrainLine;

class SceneTools
{
public:
    SceneTools(SceneCore& core, SceneContent& content, ScenePhysics& physics, MaterialEffects& effects,
               SceneGrouping& grouping, ScenePlayers& players, SceneConstructs& constructs);

    void UpdateAtomizers();
    void RunAtomizer(Assembly* assembly);
    int32_t FindMOPointInAtomizerCone(MO* mo, const VectorF& origin, float& bestDistanceSq, const VectorF& edgeA,
                                      const VectorF& edgeB, Assembly* assembly);
    float Atomize(MO* mo, int32_t point, Assembly* assembly, float amount);
    float AtomizeTerrain(TerrainLine* hit, const VectorF& point, Assembly* assembly);
    void UpdateAssemblers();
    void AssembleConstruct(int32_t index, Assembly* assembly, bool noWarmup, float fraction);
    // Empties the step's work list, keeping room for the usual count.
    void ClearWork();

    // The beam family: the named particle systems fire one line per quantum
    // their accumulator holds.
    void EmitAtomizerBeams(const VectorF& target, Controller* controller);
    void EmitAtomizerWarmupBeams(const VectorF& target, Controller* controller);
    void EmitAtomizerWasteBeams(const VectorF& target, Controller* controller);
    void EmitAtomizerScanBeam(const VectorF& target, Controller* controller);
    void EmitAssemblerBeams(const VectorF& target, Controller* controller);
    void EmitAssemblerWarmupBeams(const VectorF& target, Controller* controller);

private:
    enum class Jitter
    {
        Fixed,
        Warmup,
    };
    void EmitBeams(const VectorF& target, Controller* controller, float* accumulators[], const char* const names[],
                   int32_t count, float quantum, bool shards, Jitter jitter);
    // Removes up to count triangles of a MO of several, from point on.
    float AtomizeTriangles(MO* mo, int32_t point, int32_t count, float& amount, float oldMass, Controller* controller,
                           Assembly* assembly, float& aurium);
    // Cracks the MO at an outline point now; the larger piece, or null.
    MO* BreakAtPoint(MO* mo, int32_t point);
    void AddScannedBlueprint(Assembly* owner, Controller* controller);

    SceneStep& mStep;
    SceneLists& mLists;
    BlueprintEditLists& mEditLists;
    SceneContent& mContent;
    ScenePhysics& mPhysics;
    MaterialEffects& mEffects;
    SceneGrouping& mGrouping;
    ScenePlayers& mPlayers;
    SceneConstructs& mConstructs;
    // The assemblies whose tool runs in this step.
    BasicArray<int32_t> mToolTargets{16};
    // The cone of the running shot, for the triangles after the first.
    VectorF mConeOrigin;
    VectorF mConeEdgeA;
    VectorF mConeEdgeB;
};

}  // namespace SLV
