// How particles move, what they do to what they hit, and which objects
// the tree's particles have hit.
#include <cmath>

#include "particles/PSLinks.h"
#include "physics/AssemblyList.h"
#include "script/handles/PSCalls.h"
#include "world/SceneLists.h"
#include "world/scene/SceneOwners.h"

namespace SLV::pscall {

// Calls for particle motion, for what particles do to the things they hit, and for reading back
// what was hit. Settings that take part in the update stages are followed by a rebuild, either
// here or through ReapplyStages. Acid, heat and scene gravity each keep a number and a flag
// derived from it, and both are written together so they agree. Collision reporting belongs to the
// root: the switch is read and set there, and changing it empties the collected lists.
void ReapplyStages(PS& ps) { ps.RebuildUpdateStages(); }
void ReapplyAirFriction(PS& ps) { ps.SetDoAirFriction(ps.mDoAirFriction, ps.mAirFrictionCoefMin, ps.mAirFrictionCoefMax); }
void ReapplyDirectionTable(PS& ps) { ps.BuildDirectionTable(ps.mDoAngleTracker); }

void SetDoVectorGravity(const PSWrap& h, bool on)
{
    if (PS* ps = Get(h))
        ps->SetDoVectorGravity(on);
}

void SetDoGravityToPoint(const PSWrap& h, bool on)
{
    if (PS* ps = Get(h))
        ps->SetDoGravityToPoint(on);
}

// The sleep counters exist only while sleeping is allowed.
void SetAllowSleepingParticles(const PSWrap& h, bool on)
{
    if (PS* ps = Get(h))
        ps->SetAllowSleepingParticles(on);
}

void SetSceneGravityRatio(const PSWrap& h, float ratio)
{
    if (PS* ps = Get(h))
    {
        ps->mSceneGravityRatio = ratio;
        // The flag says whether the ratio changes anything: 1 gives false, while 0.5 and 0 both
        // give true. Code that writes the ratio elsewhere must keep the flag in step.
        ps->mSceneGravityScaled = ratio != 1.0f;
    }
}

// The attraction point follows either the position or the line's end, never both.
void SetGravityToPointLinkPos(const PSWrap& h, bool on)
{
    PS* ps = Get(h);
    if (!ps)
        return;
    // Switching this link off leaves the line-end link as it is. The rebuild comes last so that it
    // runs with both flags settled.
    if (on)
        ps->mGravityToPointLinkLineEnd = false;
    ps->mGravityToPointLinkPos = on;
    ps->RebuildUpdateStages();
}

void SetGravityToPointLinkLineEnd(const PSWrap& h, bool on)
{
    PS* ps = Get(h);
    if (!ps)
        return;
    if (on)
        ps->mGravityToPointLinkPos = false;
    ps->mGravityToPointLinkLineEnd = on;
    ps->RebuildUpdateStages();
}

void SetDoAirFriction(const PSWrap& h, bool on)
{
    if (PS* ps = Get(h))
        ps->SetDoAirFriction(on, ps->mAirFrictionCoefMin, ps->mAirFrictionCoefMax);
}

void SetAirFrictionCoef(const PSWrap& h, const IntervalF& coef)
{
    // The switch is passed back as stored, so new coefficients alone do not ask for friction to be
    // turned on.
    if (PS* ps = Get(h))
        ps->SetDoAirFriction(ps->mDoAirFriction, coef.mMinValue, coef.mMaxValue);
}

void SetDoAngleTracker(const PSWrap& h, bool on)
{
    if (PS* ps = Get(h))
        ps->BuildDirectionTable(on);
}

void SetPenetratingParticles(const PSWrap& h, bool on)
{
    if (PS* ps = Get(h))
        ps->SetPenetratingParticles(on);
}

void SetAllowEntryWoundOnly(const PSWrap& h, bool on)
{
    PS* ps = Get(h);
    if (!ps)
        return;
    // Switching this on leaves the penetration setting as it stands.
    ps->mAllowEntryWoundOnly = on;
    // Without entry wounds only, particles must be able to go through.
    if (!on)
        ps->SetPenetratingParticles(true);
}

void SetAcidPower(const PSWrap& h, float power)
{
    if (PS* ps = Get(h))
    {
        // Not-a-number fails the comparison and infinity fails isfinite, so both store 0, as does
        // -3. The flag below is taken from the stored value, which means a rejected power also
        // switches acid off.
        ps->mAcidPower = power > 0.0f && std::isfinite(power) ? power : 0.0f;
        ps->mDoAcid = ps->mAcidPower > 0.0f;
    }
}

void SetHeatOnCollide(const PSWrap& h, float heat)
{
    if (PS* ps = Get(h))
    {
        ps->mHeatOnCollide = heat;
        // Any value but 0 turns this on, negative ones included: -5 does so just as 5 does.
        ps->mDoHeatOnCollide = heat != 0.0f;
    }
}

void SetHeatOnFly(const PSWrap& h, float heat)
{
    if (PS* ps = Get(h))
    {
        ps->mHeatOnFly = heat;
        ps->mDoHeatOnFly = heat != 0.0f;
    }
}

bool GetReportCollidedMOs(const PSWrap& h)
{
    const PS* ps = Get(h);
    return ps && ps->GetRootReportCollidedMOs();
}

void SetReportCollidedMOs(const PSWrap& h, bool on)
{
    PS* ps = Get(h);
    if (!ps)
        return;
    PS* root = ps->GetRoot();
    // Asking for the state already set returns here and keeps the lists gathered so far; a real
    // change in either direction clears them.
    if (root->mReportCollidedMOs == on)
        return;
    root->mReportCollidedMOs = on;
    root->ClearCollidedLists();
}

std::optional<std::vector<MOWrap>> GetCollidedMOs(const PSWrap& h)
{
    PS* ps = Get(h);
    // No PS or no scene gives nullopt, which a script can tell from an empty list, meaning that
    // nothing was hit.
    if (!ps || !ps->mScene)
        return std::nullopt;
    std::vector<MOWrap> handles;
    // One handle is added per id, with no test of the lookup's result, so the list keeps the ids'
    // number and order.
    for (int32_t id : ps->GetCollidedMOs())
        handles.push_back(HandleOfMO(ps->FindSceneMOForPS(ps->mScene, id)));
    return handles;
}

std::optional<std::vector<AssemblyWrap>> GetCollidedAssemblies(const PSWrap& h)
{
    PS* ps = Get(h);
    if (!ps || !ps->mScene)
        return std::nullopt;
    std::vector<AssemblyWrap> handles;
    // Here an id that is no longer in the scene's assembly list is skipped, so the result can be
    // shorter than the list of ids.
    for (int32_t id : ps->GetCollidedAssemblies())
        if (const Assembly* assembly = ListsOf(CoreOf(ps->mScene))->mAssemblies.GetByID(id))
            handles.push_back(HandleOfAssembly(assembly));
    return handles;
}

}  // namespace SLV::pscall
