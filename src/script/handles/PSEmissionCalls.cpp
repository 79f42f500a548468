// The PS's identity, its place in the scene and its emission.
#include "script/handles/PSCalls.h"

namespace SLV::pscall {

// Calls by which scripts name a PS, wake it, hide it, count its particles and make it emit. Calls
// that look the PS up with Get do nothing when it yields null, or return 0, false or empty text.
// Emission takes two routes: EmitOne and EmitBoomNow emit during the call and return the PS's
// result, while EmitBoom leaves a request flag behind. Switching emission goes through the PS's
// own methods, but the hidden and always-active flags are written straight to its fields.
std::string Type(const PSWrap&) { return "PS"; }

void SetName(const PSWrap& h, const std::string& name)
{
    if (PS* ps = Get(h))
        ps->SetName(name);
}

void SetAlwaysActive(const PSWrap& h, bool on)
{
    PS* ps = Get(h);
    if (!ps)
        return;
    ps->mAlwaysActive = on;
    // Switching it off leaves the PS as active as it is.
    if (on)
        ps->SetActive(true);
}

int32_t GetParticlesCount(const PSWrap& h)
{
    const PS* ps = Get(h);
    // Sleeping particles count too: 30 live and 12 sleeping give 42. Child PSs are left out.
    return ps ? ps->mLiveCount + ps->mSleepingCount : 0;
}

int32_t GetParticlesCountIncludingChildPSs(const PSWrap& h)
{
    const PS* ps = Get(h);
    return ps ? ps->GetParticlesCountIncludingChildPSs() : 0;
}

std::string GetPSCountInfo(const PSWrap& h)
{
    const PS* ps = Get(h);
    return ps ? ps->GetPSCountInfo() : std::string();
}

void SetIncludeInScene(const PSWrap& h, bool on)
{
    if (PS* ps = Get(h))
        ps->SetIncludeInScene(on);
}

bool GetCanIncludeInScene(const PSWrap& h)
{
    const PS* ps = Get(h);
    if (!ps)
        return false;
    const PS* root = ps->GetRoot();
    // The root's links decide for the whole tree, so a child below a linked root gets false as
    // well.
    return !root->mMOLinked && !root->mAssemblyLinked;
}

void SetHidden(const PSWrap& h, bool on)
{
    PS* ps = Get(h);
    if (ps && ps->mHidden != on)
        ps->mHidden = on;
}

void Hide(const PSWrap& h) { SetHidden(h, true); }
void UnHide(const PSWrap& h) { SetHidden(h, false); }

void DeleteAllParticles(const PSWrap& h)
{
    if (PS* ps = Get(h))
        ps->DeleteAllParticles();
}

int32_t EmitOne(const PSWrap& h)
{
    PS* ps = Get(h);
    return ps ? ps->EmitOne(true) : 0;
}

// Repeated calls before that update leave the same true flag, not a count of booms, and nothing is
// returned since nothing has been emitted yet.
void EmitBoom(const PSWrap& h)
{
    // The next unhidden update performs it.
    if (PS* ps = Get(h))
        ps->mEmitBoomRequested = true;
}

int32_t EmitBoomNow(const PSWrap& h)
{
    PS* ps = Get(h);
    return ps ? ps->EmitBoom(true) : 0;
}

void SwitchOnEmitting(const PSWrap& h)
{
    if (PS* ps = Get(h))
        ps->SwitchOnEmitting();
}

void SwitchOffEmitting(const PSWrap& h)
{
    if (PS* ps = Get(h))
        ps->SwitchOffEmitting();
}

void SetParticleEmitting(const PSWrap& h, bool on)
{
    if (PS* ps = Get(h))
        on ? ps->SwitchOnEmitting() : ps->SwitchOffEmitting();
}

bool GetParticleEmittingDelayed(const PSWrap& h)
{
    const PS* ps = Get(h);
    // False for a PS that is emitting with no delay left; GetParticleEmittingOrDelayed covers both
    // states.
    return ps && ps->mEmittingDelayTimer > 0.0f;
}

bool GetParticleEmittingOrDelayed(const PSWrap& h)
{
    const PS* ps = Get(h);
    return ps && (ps->mParticleEmitting || ps->mEmittingDelayTimer > 0.0f);
}

// The emission step clamps the interval when it uses it; the stores keep
// what scripts give.
void SetEmittingIntervalMin(const PSWrap& h, float value) { Write<&PS::mEmittingIntervalMin>(h, value); }
// Each bound is written on its own, so between two calls the new minimum stands beside the old
// maximum.
void SetEmittingIntervalMax(const PSWrap& h, float value) { Write<&PS::mEmittingIntervalMax>(h, value); }
void SetEmitBoomCountMin(const PSWrap& h, int32_t value) { Write<&PS::mEmitBoomCountMin>(h, value); }
void SetEmitBoomCountMax(const PSWrap& h, int32_t value) { Write<&PS::mEmitBoomCountMax>(h, value); }

}  // namespace SLV::pscall
