// The callbacks of the Lua class "PS". Each takes the handle, checks it
// with Get and works on the PS; a gone PS changes nothing and answers its
// result type's neutral value (0, false, "", zero vector, pair or colour, a
// handle of nothing). Plain settings go through the field templates below,
// so a family table in script/bind/ names the field once for both its
// getter and its setter; the calls that do more are declared after them and
// defined in the PS<Family>Calls.cpp files beside this header.
//
// Nothing here knows Lua: handles of other objects come back as handle
// values (of nothing when there is none) and lists as plain vectors, which
// the registration turns into nil, new handles and tables.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Color.h"
#include "foundation/Interval.h"
#include "foundation/Vector.h"
#include "particles/PS.h"
#include "script/handles/Handles.h"

namespace SLV {

// A declaration is enough because this header only passes pointers to it. Code that looks inside a
// Sound needs its full definition.
class Sound;

namespace pscall {

// Left undefined on purpose of matching: only pointers to members of PS have a specialisation, so
// a member of another class fails to compile.
template <typename M>
struct FieldOf;
// For a float member the argument has the type float PS::*, so T becomes float. A member inherited
// from a base has the type T Base::* and does not match.
template <typename T>
struct FieldOf<T PS::*>
{
    using Type = T;
};
template <auto Field>
using FieldType = typename FieldOf<decltype(Field)>::Type;

// The pair type scripts see for two ends of one setting.
template <typename T>
struct PairOf
{
    using Type = IntervalF;
};
// Without this an int32_t setting would get IntervalF from the general template. Only int32_t
// itself matches; a field of another integer type still gets IntervalF.
template <>
struct PairOf<int32_t>
{
    using Type = IntervalI;
};
// The Min field alone decides the pair type, so Max has to be a field whose type converts to and
// from the same ends.
template <auto Min>
using PairType = typename PairOf<FieldType<Min>>::Type;

// The field is a template argument, so each field yields a function of its own with a plain
// signature, whose address a table can hold without any captured state.
template <auto Field>
FieldType<Field> Read(const PSWrap& h)
{
    const PS* ps = Get(h);
    // The empty braces value-initialise the result: 0 for a number, false for a flag, an empty
    // text for a string. A live PS gives a copy, which later changes to the PS do not touch.
    return ps ? ps->*Field : FieldType<Field>{};
}

// Stores the value as it comes and does nothing more. A setting that other state is derived from
// needs WriteThen or one of the declared setters.
template <auto Field>
void Write(const PSWrap& h, FieldType<Field> value)
{
    if (PS* ps = Get(h))
        ps->*Field = value;
}

// Stores, then re-applies what the setting feeds (columns, update stages).
template <auto Field, void (*Then)(PS&)>
void WriteThen(const PSWrap& h, FieldType<Field> value)
{
    // Then takes a reference, so it has to stay inside this test. For a gone PS neither the store
    // nor the hook runs.
    if (PS* ps = Get(h))
    {
        // The store comes first because Then receives only the PS and can learn the new value only
        // from the field. In the other order it would work from the old value.
        ps->*Field = value;
        Then(*ps);
    }
}

// Joins two separate fields of the PS into one value: with 2 in Min and 5 in Max the script gets
// the pair 2 to 5.
template <auto Min, auto Max>
PairType<Min> ReadPair(const PSWrap& h)
{
    const PS* ps = Get(h);
    return ps ? PairType<Min>(ps->*Min, ps->*Max) : PairType<Min>();
}

// The counterpart of ReadPair. Both must be given the same two fields in the same order, or a
// value read and written back would end up swapped.
template <auto Min, auto Max>
void WritePair(const PSWrap& h, const PairType<Min>& pair)
{
    if (PS* ps = Get(h))
    {
        // Each end goes to its own field as the pair holds it, without being compared with the
        // other.
        ps->*Min = pair.mMinValue;
        ps->*Max = pair.mMaxValue;
    }
}

template <auto Min, auto Max, void (*Then)(PS&)>
void WritePairThen(const PSWrap& h, const PairType<Min>& pair)
{
    if (PS* ps = Get(h))
    {
        ps->*Min = pair.mMinValue;
        ps->*Max = pair.mMaxValue;
        // Runs once, after both ends are stored. Going from 1..2 to 5..8, a call between the two
        // stores would see 5..2.
        Then(*ps);
    }
}

// ---- What setters re-apply after storing
void ReapplyFadeAlpha(PS& ps);
// These hooks take a PS& and return nothing so that they fit the Then parameter of WriteThen and
// WritePairThen, which call them after checking the handle.
void ReapplyFrameAnim(PS& ps);
void ReapplySizing(PS& ps);
void ReapplyColorBlink(PS& ps);
void ReapplyAlphaBlink(PS& ps);
void ReapplyStages(PS& ps);
void ReapplyAirFriction(PS& ps);
void ReapplyDirectionTable(PS& ps);
void ReapplySpeedMul(PS& ps);

// ---- Identity, life and emission
std::string Type(const PSWrap& h);
// The setters declared from here on have the same shape as Write, so a table can register either
// kind. A setter that needs extra work can move here without changing its callers.
void SetName(const PSWrap& h, const std::string& name);
void SetAlwaysActive(const PSWrap& h, bool on);
int32_t GetParticlesCount(const PSWrap& h);
int32_t GetParticlesCountIncludingChildPSs(const PSWrap& h);
std::string GetPSCountInfo(const PSWrap& h);
void SetIncludeInScene(const PSWrap& h, bool on);
bool GetCanIncludeInScene(const PSWrap& h);
void SetHidden(const PSWrap& h, bool on);
void Hide(const PSWrap& h);
void UnHide(const PSWrap& h);
void DeleteAllParticles(const PSWrap& h);
int32_t EmitOne(const PSWrap& h);
void EmitBoom(const PSWrap& h);
// Returns a number while EmitBoom returns nothing, so the two need different result types when
// registered.
int32_t EmitBoomNow(const PSWrap& h);
void SwitchOnEmitting(const PSWrap& h);
void SwitchOffEmitting(const PSWrap& h);
void SetParticleEmitting(const PSWrap& h, bool on);
// A false here can also mean that the PS is gone, and the answer alone does not tell the two
// apart.
bool GetParticleEmittingDelayed(const PSWrap& h);
bool GetParticleEmittingOrDelayed(const PSWrap& h);
// Takes one end per call, where a WritePair setter takes both at once.
void SetEmittingIntervalMin(const PSWrap& h, float value);
void SetEmittingIntervalMax(const PSWrap& h, float value);
void SetEmitBoomCountMin(const PSWrap& h, int32_t value);
void SetEmitBoomCountMax(const PSWrap& h, int32_t value);

// ---- Emitter and start state
void SetPositionX(const PSWrap& h, float x);
void SetPositionY(const PSWrap& h, float y);
void SetPositionAndAlsoToAllChildPSs(const PSWrap& h, const VectorF& point);
void SetLineX(const PSWrap& h, float x);
void SetLineY(const PSWrap& h, float y);
void SetStartDirection(const PSWrap& h, float direction);
void SetStartSpeed(const PSWrap& h, float speed);
void SetStartMoveVector(const PSWrap& h, const VectorF& v);
// IntervalF is also the type ReadPair gives for a float setting, so a pair that was read can be
// handed back unchanged.
void SetStartSpeedMul(const PSWrap& h, const IntervalF& mul);
void SetScatteringNeck(const PSWrap& h, float neck);
void SetDoLifeTime(const PSWrap& h, bool on);
void SetLifeTime(const PSWrap& h, const IntervalF& life);

// ---- Looks
void SetTexture(const PSWrap& h, const std::string& name);
void SetTextureFromLib(const PSWrap& h);
void SetTextureByBP(const PSWrap& h, const std::string& blueprint);
void SetTextureByBPPng(const PSWrap& h, const std::string& name);
// The neutral answer for a gone PS is the zero vector, so code that uses the result as a divisor
// has to test it first.
VectorI GetMultiTexture(const PSWrap& h);
void SetMultiTexture(const PSWrap& h, const VectorI& tiles);
// Passes as a plain int32_t, so the registration needs no engine type for it. The glow and trail
// versions do the same.
int32_t GetBlender(const PSWrap& h);
void SetBlender(const PSWrap& h, int32_t blender);
void SetFinalAlphaMultiplier(const PSWrap& h, int32_t value);
void SetDoFadeAlpha(const PSWrap& h, bool on);
void FadeInAllParticles(const PSWrap& h);
void FadeOutAllParticles(const PSWrap& h);
// Takes its two ends as separate numbers, unlike the IntervalF setters, so a caller builds no
// pair.
void FadeOutAllParticlesOver(const PSWrap& h, float min, float max);
void SetParticleRotationStyle(const PSWrap& h, int32_t style);
void SetExcludeMOVelocityForRotation(const PSWrap& h, bool on);
void SetIsLaser(const PSWrap& h, bool on);
void SetDoFrameAnim(const PSWrap& h, bool on);
void SetFrameAnimDelay(const PSWrap& h, float seconds);
void SetDoSizing(const PSWrap& h, bool on);
void SetSizingBy(const PSWrap& h, const IntervalF& by);
void SetDoColorBlink(const PSWrap& h, bool on);
void SetDoAlphaBlink(const PSWrap& h, bool on);
int32_t GetAlphaBlinkAlpha1(const PSWrap& h);
int32_t GetAlphaBlinkAlpha2(const PSWrap& h);
void SetAlphaBlinkAlpha1(const PSWrap& h, int32_t alpha);
void SetAlphaBlinkAlpha2(const PSWrap& h, int32_t alpha);

// ---- Glow and trail
void SetGlowTexture(const PSWrap& h, const std::string& name);
// A call of its own, since the std::string parameter of SetGlowTexture cannot carry a null.
void SetGlowTextureNull(const PSWrap& h);
void SetGlowTextureFromLib(const PSWrap& h);
void SetGlowRenderInScene(const PSWrap& h, bool on);
void SetGlowRenderInLightMap(const PSWrap& h, bool on);
void SetGlowRenderAboveAll(const PSWrap& h, bool on);
int32_t GetGlowRotationStyle(const PSWrap& h);
void SetGlowRotationStyle(const PSWrap& h, int32_t style);
int32_t GetGlowBlender(const PSWrap& h);
void SetGlowBlender(const PSWrap& h, int32_t blender);
void SetAllowTrail(const PSWrap& h, bool on);
void SetTrailTexture(const PSWrap& h, const std::string& name);
void SetTrailTextureFromLib(const PSWrap& h);
void SetAllowTrailByDistance(const PSWrap& h, bool on);
int32_t GetTrailBlender(const PSWrap& h);
void SetTrailBlender(const PSWrap& h, int32_t blender);

// ---- Motion, hits and effects
void SetDoVectorGravity(const PSWrap& h, bool on);
void SetDoGravityToPoint(const PSWrap& h, bool on);
void SetAllowSleepingParticles(const PSWrap& h, bool on);
void SetSceneGravityRatio(const PSWrap& h, float ratio);
void SetGravityToPointLinkPos(const PSWrap& h, bool on);
void SetGravityToPointLinkLineEnd(const PSWrap& h, bool on);
void SetDoAirFriction(const PSWrap& h, bool on);
void SetAirFrictionCoef(const PSWrap& h, const IntervalF& coef);
void SetDoAngleTracker(const PSWrap& h, bool on);
void SetPenetratingParticles(const PSWrap& h, bool on);
void SetAllowEntryWoundOnly(const PSWrap& h, bool on);
void SetAcidPower(const PSWrap& h, float power);
void SetHeatOnCollide(const PSWrap& h, float heat);
void SetHeatOnFly(const PSWrap& h, float heat);
bool GetReportCollidedMOs(const PSWrap& h);
void SetReportCollidedMOs(const PSWrap& h, bool on);
// Nothing when the PS is gone or has no scene.
std::optional<std::vector<MOWrap>> GetCollidedMOs(const PSWrap& h);
// The optional keeps no list apart from an empty one, so the registration can answer nil for the
// first and an empty table for the second. The elements are handles, so each is checked again
// through Get when it is used.
std::optional<std::vector<AssemblyWrap>> GetCollidedAssemblies(const PSWrap& h);

// ---- Links, tree and parent triggers
MOWrap GetMOLinked(const PSWrap& h);
// A handle of nothing has no scene, so a later Get on it returns null without a report. With a
// gone PS the message has already been filed by the check of h.
AssemblyWrap GetAssemblyLinked(const PSWrap& h);
VectorF GetMOLinkLocalPoint(const PSWrap& h);
void SetMOLinkLocalPoint(const PSWrap& h, const VectorF& point);
float GetMOLinkDirection(const PSWrap& h);
void SetMOLinkDirection(const PSWrap& h, float direction);
void SetLockParticlesOrientationToLinkedMO(const PSWrap& h, bool on);
// Parent calls can be chained: when a step yields a handle of nothing, the next one answers its
// neutral value and stays silent.
PSWrap GetParentPS(const PSWrap& h);
PSWrap GetTopParentPS(const PSWrap& h);
int32_t GetChildPSCount(const PSWrap& h);
PSWrap GetChildPS(const PSWrap& h, int32_t index);
PSWrap GetChildPSByName(const PSWrap& h, const std::string& name, const std::string& parentName);
// The answer is a handle, not a pointer, so a script may keep it after the child is deleted and
// Get will then give null.
PSWrap AddChildPS(const PSWrap& h);
void SelectChildPS(const PSWrap& h, int32_t index);
// This and the other calls on the selected child take no index, so what they act on comes from
// state set by an earlier call such as SelectChildPS.
PSWrap GetSelectedChildPS(const PSWrap& h);
std::string GetSelectedChildPSName(const PSWrap& h);
void SetSelectedChildPSName(const PSWrap& h, const std::string& name);
void DelSelectedChildPS(const PSWrap& h);
int32_t GetSelectedChildPSIndexInTree(const PSWrap& h);
// This list and the tree below come as one text, unlike the collided lists, which come as vectors
// of handles.
std::string GetChildPSsListArray(const PSWrap& h);
std::string GetChildPSsTreeArray(const PSWrap& h);
// Four flags pair each change of the parent, on or off, with each reaction, on or off. The names
// differ only in those two words, so check both when registering or editing one.
void SetSwitchEmittingONWhenParentSwitchedON(const PSWrap& h, bool on);
void SetSwitchEmittingOFFWhenParentSwitchedON(const PSWrap& h, bool on);
void SetSwitchEmittingOFFWhenParentSwitchedOFF(const PSWrap& h, bool on);
void SetSwitchEmittingONWhenParentSwitchedOFF(const PSWrap& h, bool on);
void SetEmitByTimeWhenParentPSCopyStartSpeed(const PSWrap& h, bool on);
void SetEmitByTimeWhenParentPSCopyStartDirection(const PSWrap& h, bool on);

// ---- Sounds, scaling and resources
// The Sound started, or null when nothing played.
Sound* PlaySound(const PSWrap& h, const std::string& name);
// Like the other calls that start a sound, this returns a bare pointer, so a caller must test it
// for null before use.
Sound* PlaySoundPitched(const PSWrap& h, const std::string& name, float pitch);
Sound* PlaySoundUI(const PSWrap& h, const std::string& name);
Sound* PlaySoundPreview(const PSWrap& h, const std::string& name);
Sound* PlaySoundLoop(const PSWrap& h, const std::string& name);
// Takes a Sound pointer such as PlaySoundLoop returns. The handle check covers the PS alone, and a
// gone PS answers false.
bool StopSoundLoop(const PSWrap& h, Sound* sound);
void SetSoundEventBoom(const PSWrap& h, const std::string& name);
void SetSoundEventBoomFail(const PSWrap& h, const std::string& name);
void SetSoundEventStartEmit(const PSWrap& h, const std::string& name);
void SetSoundEventStopEmit(const PSWrap& h, const std::string& name);
void SetSoundEventEmitOne(const PSWrap& h, const std::string& name);
void SetSoundEventBounce(const PSWrap& h, const std::string& name);
void SetSoundEventEmitLoop(const PSWrap& h, const std::string& name);
void SetSoundEventBoomsEmitLoop(const PSWrap& h, const std::string& name);
void SetScalingRatio(const PSWrap& h, float ratio);
void SetCopyScalingRatioFromParent(const PSWrap& h, bool on);
void SetScalingRatioSize(const PSWrap& h, float w);
void SetScalingRatioStartSpeed(const PSWrap& h, float w);
void SetScalingRatioEmitByTime(const PSWrap& h, float w);
void SetScalingRatioBoomCount(const PSWrap& h, float w);
void SetScalingRatioSizing(const PSWrap& h, float w);
void SetScalingRatioFadeAlpha(const PSWrap& h, float w);
void SetScalingRatioAirFriction(const PSWrap& h, float w);
void SetScalingRatioWeight(const PSWrap& h, float w);
void SetScalingRatioRecoil(const PSWrap& h, float w);
void SetScalingRatioStretch(const PSWrap& h, float w);
// Each resource has a setter of its own instead of an id argument, so another resource needs its
// own declaration, definition and registration.
void SetMetalsPerParticle(const PSWrap& h, float amount);
void SetCarbonPerParticle(const PSWrap& h, float amount);
void SetWaterPerParticle(const PSWrap& h, float amount);
void SetSiliconPerParticle(const PSWrap& h, float amount);
void SetAuriumPerParticle(const PSWrap& h, float amount);

}  // namespace pscall

}  // namespace SLV
