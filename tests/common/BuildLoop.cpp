/*
 * Drives a Controller through scheduled button presses and a set aim while stepping the scene, so
 * that a test can scan, choose, place and assemble in turn. AtomizeParts is the shared loop behind
 * ScanUntilComplete and AtomizeRest, with NearestPartOf giving it a fresh target before each step.
 * Settle lets scheduled buttons and the menu's animation run out between actions. Place keeps the
 * placed construct in mPlaced, which AssembleUntilDone needs and clears once the construct is
 * finished.
 */
#include "common/BuildLoop.h"

#include <algorithm>

#include "assembly/Assembly.h"
#include "assembly/Construct.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerActions.h"
#include "gameplay/SceneConstructs.h"
#include "gameplay/SceneUpdate.h"
#include "physics/MO.h"
#include "world/SceneLists.h"

namespace SLV::test {

namespace {

constexpr int32_t Press = 1, Release = 2, Click = 3;

}  // namespace

BuildLoop::BuildLoop(SceneCore& core, SceneUpdate& stepping, SceneConstructs& constructs, Controller& player)
    : mCore(core), mUpdate(stepping), mConstructs(constructs), mPlayer(player)
{
    // A script's player: its buttons are the scheduled ones, its aim is set.
    mPlayer.mSimulatedInputOnly = true;
    mPlayer.mAimMode = 2;
}

void BuildLoop::Steps(int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        mUpdate.Update();
}

void BuildLoop::Aim(VectorF point)
{
    mPlayer.mDeviceAimPoint = point;
    mPlayer.mAimPoint = point;
}

void BuildLoop::Stocks(float out[4]) const
{
    out[0] = mPlayer.mResMetals;
    out[1] = mPlayer.mResCarbon;
    out[2] = mPlayer.mResWater;
    out[3] = mPlayer.mResSilicon;
}

// Collects up to 256 matching parts, sorts them by distance from the player's assembly and returns
// the one that mPassOver selects, or null when none matches. Call it once per step, because each
// call without a drop in mass counts as one step without gain.
MO* BuildLoop::NearestPartOf(const std::string& blueprint)
{
    // A part that gives nothing for a while (out of sight or out of the
    // cone) is passed over for the next nearest.
    constexpr int32_t Patience = 120;
    const VectorF from = mPlayer.mAssemblyLinked ? mPlayer.mAssemblyLinked->GetApproxPos() : VectorF();
    MO* parts[256];
    int32_t count = 0;
    float mass = 0.0f;
    for (int32_t i = 0; i < ListsOf(mCore).mMOs.count && count < 256; ++i)
    {
        MO* mo = ListsOf(mCore).mMOs.data[i];
        const Assembly* owner = mo->mAssemblyLinked;
        if (!owner || owner == mPlayer.mAssemblyLinked || mo->mHidden || !mo->mAtomizable || mo->mWannaChangeToShard)
            continue;
        const std::string& alias = owner->mBlueprint.GetAtomizeAddsAsBPName();
        // A blueprint with an atomize alias counts under the alias alone: one named A with the
        // alias B matches B and not A.
        if ((alias.empty() ? owner->GetName() : alias) != blueprint)
            continue;
        parts[count++] = mo;
        mass += mo->mMass;
    }
    if (count == 0)
        return nullptr;
    // Gain is judged by the summed mass of the collected parts, so a loss on one of them restarts
    // the count. Once AtomizeParts has zeroed the counters, the first call already counts as 1, so
    // with a steady mass the 121st call moves on to the next nearest part.
    if (mass < mPartsMass)
        mStepsWithoutGain = 0;
    else if (++mStepsWithoutGain > Patience)
    {
        mStepsWithoutGain = 0;
        ++mPassOver;
    }
    mPartsMass = mass;
    auto nearer = [&](const MO* a, const MO* b) {
        return (a->mPosition - from).GetLengthSquared() < (b->mPosition - from).GetLengthSquared();
    };
    std::sort(parts, parts + count, nearer);
    // The modulo wraps round to the nearest part again: with 3 parts, an mPassOver of 4 picks
    // index 1.
    return parts[mPassOver % count];
}

bool BuildLoop::Idle() const { return !mPlayer.mBlueprintMenu.mOpen && !mPlayer.mBlueprintMenu.IsAnimating(); }

// Steps before it checks, so buttons scheduled just before the call get at least one step. Returns
// false when the limit runs out first.
bool BuildLoop::Settle(int32_t limit)
{
    for (int32_t i = 0; i < limit; ++i)
    {
        Steps(1);
        if (mPlayer.SchedIsEmpty() && !mPlayer.mBlueprintMenu.IsAnimating())
            return true;
    }
    return false;
}

bool BuildLoop::Scanned(const std::string& blueprint) const
{
    return mPlayer.mBlueprintMenu.HasBlueprintFullyScanned(blueprint);
}

// As a condition that never holds, it keeps AtomizeParts going until NearestPartOf finds no part.
bool BuildLoop::NothingLeft(const std::string&) const { return false; }

// True means either that done held or that no part was left, so a caller that must know which asks
// again, as ScanUntilComplete does. The target is chosen anew before each step because the last
// step may have used it up.
bool BuildLoop::AtomizeParts(const std::string& blueprint, int32_t limit,
                             bool (BuildLoop::*done)(const std::string&) const)
{
    mPassOver = 0;
    mStepsWithoutGain = 0;
    mPartsMass = 0.0f;
    mPlayer.SchedBtn(Press, Action::Tool1);
    for (int32_t i = 0; i < limit; ++i)
    {
        MO* target = (this->*done)(blueprint) ? nullptr : NearestPartOf(blueprint);
        if (!target)
        {
            mPlayer.SchedBtn(Release, Action::Tool1);
            Settle(10);
            return true;
        }
        Aim(target->mPosition);
        Steps(1);
    }
    mPlayer.SchedBtn(Release, Action::Tool1);
    Settle(10);
    return false;
}

bool BuildLoop::ScanUntilComplete(const std::string& blueprint, int32_t limit)
{
    if (!AtomizeParts(blueprint, limit, &BuildLoop::Scanned))
        mFailure = blueprint + " was not fully scanned in time";
    else if (!Scanned(blueprint))
        mFailure = "nothing built from " + blueprint + " is left to atomize";
    return mFailure.empty();
}

bool BuildLoop::AtomizeRest(const std::string& blueprint, int32_t limit)
{
    if (!AtomizeParts(blueprint, limit, &BuildLoop::NothingLeft))
        mFailure = "parts of " + blueprint + " are still left";
    return mFailure.empty();
}

bool BuildLoop::AtomizeGroundUntil(VectorF point, const float need[4], int32_t limit)
{
    auto enough = [&] {
        float stocks[4];
        Stocks(stocks);
        for (int r = 0; r < 4; ++r)
            if (stocks[r] < need[r])
                return false;
        return true;
    };
    Aim(point);
    mPlayer.SchedBtn(Press, Action::Tool1);
    for (int32_t i = 0; i < limit; ++i)
    {
        if (enough())
        {
            mPlayer.SchedBtn(Release, Action::Tool1);
            return Settle(10);
        }
        Steps(1);
    }
    mFailure = "the ground did not fill the stocks in time";
    return false;
}

bool BuildLoop::Choose(const std::string& blueprint, int32_t limit)
{
    BlueprintMenu& menu = mPlayer.mBlueprintMenu;
    mPlayer.SchedBtn(Click, Action::Tool2);
    if (!Settle(limit) || !menu.mOpen)
    {
        mFailure = "a short Tool2 click opened no menu";
        return false;
    }
    // Right through the category, down to the next one after a full round.
    const int32_t tries = 64;
    // Marks where the round through the category began. In a category of A, B and C entered at A,
    // the third right click shows A again, so the menu moves down and the entry found there
    // becomes the new mark.
    std::string first = menu.GetSelectedEntryName();
    for (int32_t i = 0; i < tries && menu.GetSelectedEntryName() != blueprint; ++i)
    {
        mPlayer.SchedBtn(Click, Action::MenuRight);
        Settle(limit);
        if (menu.GetSelectedEntryName() == first)
        {
            mPlayer.SchedBtn(Click, Action::MenuDown);
            Settle(limit);
            first = menu.GetSelectedEntryName();
        }
    }
    if (menu.GetSelectedEntryName() != blueprint)
    {
        mFailure = blueprint + " is not in the menu";
        return false;
    }
    mPlayer.SchedBtn(Click, Action::MenuAccept);
    if (!Settle(limit) || mPlayer.GetChosenBlueprint() != blueprint || !Idle())
    {
        mFailure = "accepting " + blueprint + " chose \"" + mPlayer.GetChosenBlueprint() + "\"";
        return false;
    }
    return true;
}

bool BuildLoop::Place(VectorF aim, int32_t limit)
{
    Aim(aim);
    int32_t i = 0;
    for (; i < limit && !mPlayer.mPlacingConstruct; ++i)
        Steps(1);
    Construct* hologram = mPlayer.mPlacingConstruct;
    if (!hologram)
    {
        mFailure = "no hologram followed the aim";
        return false;
    }
    // The hologram takes a step to turn and settle on the aim point.
    Steps(2);
    mPlayer.SchedBtn(Click, Action::Tool1);
    Settle(limit);
    // Success means that the Controller has let go of the hologram and now aims at that same
    // construct.
    if (mPlayer.mPlacingConstruct || mPlayer.mAimingAtConstruct != hologram)
    {
        mFailure = hologram->mHologramInvalid ? "the hologram could not be placed there" : "the hologram was not placed";
        return false;
    }
    mPlaced = hologram;
    return true;
}

Assembly* BuildLoop::AssembleUntilDone(int32_t limit)
{
    if (!mPlaced)
        return nullptr;
    // A finished construct empties its slot of the id table.
    const int32_t id = mPlaced->mID;
    int32_t built = -1;
    for (int32_t i = 0; i < limit; ++i)
    {
        if (mConstructs.mConstructIds.data[id] != mPlaced)
        {
            mPlaced = nullptr;
            return ListsOf(mCore).mAssemblies.GetByID(built);
        }
        // Read before the step, since the step may finish the construct, after which mPlaced is
        // only compared with its slot and no longer read through.
        built = mPlaced->mAssemblyID;
        Steps(1);
    }
    mFailure = "the construct was not finished in time";
    return nullptr;
}

}  // namespace SLV::test
