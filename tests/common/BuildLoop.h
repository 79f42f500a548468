// A player playing the whole build loop the way a script drives it, through
// its scheduled buttons: it atomizes what a blueprint built until the
// blueprint lies complete in its menu, opens the menu with a short Tool2
// click and accepts the blueprint, places the hologram with a Tool1 click
// and lets the Assembler build it. Each stage steps the whole scene and
// answers false when its step limit runs out, with the reason in mFailure.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Vector.h"

namespace SLV {
class Assembly;
class Construct;
class Controller;
class MO;
class SceneConstructs;
class SceneUpdate;
struct SceneCore;
}  // namespace SLV

namespace SLV::test {

class BuildLoop
{
public:
    // The core, step and constructs of one scene.
    BuildLoop(SceneCore& core, SceneUpdate& stepping, SceneConstructs& constructs, Controller& player);

    // Holds Tool1 on the nearest MO built from the blueprint until the menu
    // holds it fully scanned.
    bool ScanUntilComplete(const std::string& blueprint, int32_t limit);
    // Atomizes what is left of the blueprint's parts.
    bool AtomizeRest(const std::string& blueprint, int32_t limit);
    // Holds Tool1 on a point of the ground until the stocks hold need.
    bool AtomizeGroundUntil(VectorF point, const float need[4], int32_t limit);
    // Opens the menu, steps to the blueprint and accepts it.
    bool Choose(const std::string& blueprint, int32_t limit);
    // Shows the hologram at the aim point and places it.
    bool Place(VectorF aim, int32_t limit);
    // Steps until the placed construct is complete; the assembly it built.
    Assembly* AssembleUntilDone(int32_t limit);

    void Steps(int32_t n);
    void Aim(VectorF point);
    // The stocks: metals, carbon, water, silicon.
    void Stocks(float out[4]) const;

    SceneCore& mCore;
    SceneUpdate& mUpdate;
    SceneConstructs& mConstructs;
    Controller& mPlayer;
    Construct* mPlaced = nullptr;
    std::string mFailure;

private:
    // The nearest part, passing over the ones that gave nothing when aimed at.
    MO* NearestPartOf(const std::string& blueprint);
    // Holds Tool1 on the blueprint's parts until done() or the limit.
    bool AtomizeParts(const std::string& blueprint, int32_t limit, bool (BuildLoop::*done)(const std::string&) const);
    bool Scanned(const std::string& blueprint) const;
    bool NothingLeft(const std::string& blueprint) const;
    bool Idle() const;
    // Steps until the schedule has run out and the menu rests.
    bool Settle(int32_t limit);

    int32_t mPassOver = 0;  // parts passed over, nearest first
    float mPartsMass = 0.0f;
    int32_t mStepsWithoutGain = 0;
};

}  // namespace SLV::test
