// The services scripts and the players' tools call on a live assembly besides
// mounting: ray casts, camera shaking, timers, random numbers, sounds, hiding
// and mirroring, joint and light helpers, the atomizing and assembling steps
// and the per-assembly performance log.
#include "assembly/Assembly.h"

#include <cmath>
#include <cstdio>

#include "assembly/AssemblySceneLinks.h"
#include "assembly/BlueprintEntries.h"
#include "audio/Sound.h"
#include "audio/SoundMan.h"
#include "foundation/PerformanceTiming.h"
#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "particles/PS.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/grid/WorldGrid.h"
#include "world/BlueprintEditLists.h"
#include "world/Camera.h"
#include "world/Light.h"
#include "world/SceneCameras.h"
#include "world/SceneDrawing.h"
#include "world/SceneLists.h"
#include "world/SceneWorldLinks.h"

namespace SLV {

namespace {

// Index of the logger item that CastRay counts up.
constexpr int StatRayCasts = 166;

// Colours as 32-bit values whose bytes in memory order are red, green, blue, alpha.
const ColorRGBA WholeRay(255, 255, 255, 100);
const ColorRGBA MOHit(255, 0, 0, 255);
const ColorRGBA TerrainHit(255, 0, 255, 255);
const ColorRGBA Miss(255, 255, 200, 255);

// compare cuts the range to the name's length, so a name shorter than the prefix just doesn't
// match. An empty prefix matches every name, which makes the joint setters below act on all
// joints.
bool StartsWith(const std::string& name, const std::string& prefix)
{
    return name.compare(0, prefix.size(), prefix) == 0;
}

float Length(VectorF v)
{
    return std::sqrt(v.mX * v.mX + v.mY * v.mY);
}

// The result points into the camera's own array, so use it before another shake is added, as
// growing the array may move its elements. Of several shakes of one kind the first is returned.
CameraShake* FindShake(Camera& camera, int32_t kind)
{
    for (int32_t i = 0; i < camera.mShakes.count; ++i)
        if (camera.mShakes.data[i].mKind == kind)
            return &camera.mShakes.data[i];
    return nullptr;
}

// An existing shake of the kind grows to the strength; else a new one starts.
void ShakeOrRaise(Camera& camera, int32_t kind, float angle, float strength)
{
    if (CameraShake* shake = FindShake(camera, kind))
    {
        // Only the amplitude is raised. The running shake keeps its angle, and a weaker strength
        // changes nothing, so repeated small impacts can't damp a strong shake.
        if (strength > shake->mAmplitude)
            shake->mAmplitude = strength;
        return;
    }
    camera.AddShakingEntry(angle, strength, false, 0.6f, kind);
}

// Blueprint entries are matched by the MO's id, not by its place in the list. Null means that no
// entry has that id, which callers must allow for.
const BlueprintMO* EntryOf(const Blueprint& blueprint, const MO* mo)
{
    for (int32_t i = 0; i < blueprint.mMOs.count; ++i)
        if (blueprint.mMOs.data[i]->mMOIndex == mo->mID)
            return blueprint.mMOs.data[i];
    return nullptr;
}

// Removes the first match by moving it to the last place and cutting the list there. A sound that
// isn't listed leaves the list unchanged. The sound itself is not touched.
void RemoveSound(BasicArray<Sound*>& list, const Sound* sound)
{
    for (int32_t i = 0; i < list.count; ++i)
        if (list.data[i] == sound)
        {
            list.MoveElement(i, list.count - 1);
            list.SetSize(list.count - 1, list.capacity);
            return;
        }
}

// In the performance timing mode's unit (microseconds unless changed).
int32_t ElapsedMicros(int64_t start)
{
    // The result is narrowed to 32 bits: in microseconds that is enough for about 35 minutes.
    return int32_t(PerformanceTicksToTime(ReadPerformanceCounter() - start));
}

// Milliseconds with two decimals from microseconds.
std::string MillisText(int64_t micros)
{
    // Whole numbers are cut, not rounded: 12345 gives 12 and 345 / 10 = 34, so "12.34". Anything
    // under 10 microseconds shows as "0.00".
    char text[32];
    std::snprintf(text, sizeof(text), "%lld.%02lld", static_cast<long long>(micros / 1000),
                  static_cast<long long>((micros % 1000) / 10));
    return text;
}

// Label and time are padded to 25 characters together, so the times of all lines end in the same
// column. The label "   total: " has 10 characters and "12.34" has 5, so 10 spaces go between
// them. A longer label isn't cut; it pushes its time to the right.
std::string PerfLine(const std::string& label, int64_t micros, int64_t smoothed)
{
    const std::string time = MillisText(micros);
    std::string line = label;
    while (line.size() + time.size() < 25)
        line += ' ';
    return line + time + " ~ " + MillisText(smoothed) + " ms";
}

}  // namespace

// The hit is written only when the result is true; on a miss the caller's value stays as it was.
// Nothing is stored in the assembly, which is what sets this apart from RayCast.
bool Assembly::CastRay(VectorF from, VectorF to, bool checkMOs, bool checkTerrain, Assembly* ignore,
                       RadarSignal& hit)
{
    SceneCore* core = GetSceneCore(mScene);
    if (!core)
        return false;
    // Counted before the grid is asked, so misses and casts into a grid that isn't initialised
    // count too.
    if (gSLVLogger)
        ++gSLVLogger->items[StatRayCasts].Int();
    VectorF point;
    float t = 0.0f;
    TerrainLine* terrainLine = nullptr;
    MOLineRef* moLine = nullptr;
    // The assembly's first MO is handed to the grid as the one to ignore. An assembly without MOs
    // passes null.
    MO* ignoreMO = mMOs.count > 0 ? mMOs.data[0] : nullptr;
    // A kind the caller doesn't want gets a null out pointer, so its local line pointer stays null
    // and its branch below can't run. An uninitialised grid is never asked and counts as no
    // crossing.
    const bool crossed = ListsOf(core)->mWorldGrid.mInitialised &&
                         ListsOf(core)->mWorldGrid.RayCast(from, to, &point, &t, checkTerrain ? &terrainLine : nullptr,
                                                           checkMOs ? &moLine : nullptr, ignoreMO, ignore, false);
    const bool wires = gSLVOptions && gSLVOptions->mShowAllRadars;
    Mesh& mesh = GetSceneDrawing(mScene).mDebugWireMesh;
    // The MO is looked at before the terrain, so if the grid reports both, the signal is for the
    // MO.
    if (crossed && moLine && moLine->mMO)
    {
        hit = RadarSignal{point, moLine->mMO->mID, -1, mScene};
        if (wires)
        {
            mesh.AddLine(from, to, WholeRay);
            mesh.AddLine(from, point, MOHit);
        }
        return true;
    }
    if (crossed && terrainLine)
    {
        // A terrain signal has -1 where an MO signal has the MO's id. The next value is 0 for a
        // terrain line with an owner and -1 for one without.
        hit = RadarSignal{point, -1, terrainLine->mOwner ? 0 : -1, mScene};
        if (wires)
        {
            mesh.AddLine(from, to, WholeRay);
            mesh.AddLine(from, point, TerrainHit);
        }
        return true;
    }
    if (wires)
        mesh.AddLine(from, to, Miss);
    return false;
}

// Keeps the hit as a new entry of mRadarSignals and returns a pointer to that entry, so it belongs
// to the assembly and callers must not delete it. Null means a miss, or that the list gave no new
// entry.
RadarSignal* Assembly::RayCast(VectorF from, VectorF to, bool checkMOs, bool checkTerrain, Assembly* ignore)
{
    RadarSignal hit;
    if (!CastRay(from, to, checkMOs, checkTerrain, ignore, hit))
        return nullptr;
    RadarSignal* signal = mRadarSignals.AddNew();
    if (signal)
        *signal = hit;
    return signal;
}

void Assembly::AddShaking(float first, float second, float duration, bool alsoScene)
{
    // Script shakes are kind 0 and take their values in the camera's own order.
    if (Camera* camera = GetControllerCamera(mController))
        camera->AddShakingEntry(first, second, false, duration, 0);
    // The scene's game camera gets the same shake as the controller's. It doesn't depend on the
    // controller having a camera.
    if (alsoScene && mScene)
        GetSceneCameras(mScene).mGameCamera.AddShakingEntry(first, second, false, duration, 0);
}

// Explosion shakes are kind 2 and hit shakes kind 1, so neither raises the other or a script's
// shake of kind 0. Without a controller camera there is nothing to shake and both parts are
// skipped.
void Assembly::UpdateAutoShaking(bool onExplosion, bool onHit)
{
    Camera* camera = GetControllerCamera(mController);
    if (!camera)
        return;
    // Each MO whose impulse is above the limit can raise the same shake, so the strongest impulse
    // decides the amplitude. A new shake takes its angle from the first such MO met, counting from
    // the end of the list.
    if (onExplosion)
        for (int32_t i = mMOs.count - 1; i >= 0; --i)
        {
            const MO* mo = mMOs.data[i];
            const float length = Length(mo->mColImpulse);
            if (length <= 50.0f)
                continue;
            // Starts at 0 for an impulse of 50 and grows by 0.01 per unit: 150 gives 1, and from
            // 450 on it stays at 4.
            const float strength = std::fmin((length - 50.0f) * 0.01f, 4.0f);
            // The orientation is turned by half a circle and brought into 0 to 2 pi. fmod keeps
            // the sign of its input, hence the added full turn: -4 becomes about -0.86 and then
            // 5.42.
            float angle = std::fmod(mo->mOrientation + 3.1415927f, 6.2831855f);
            if (angle < 0.0f)
                angle += 6.2831855f;
            ShakeOrRaise(*camera, 2, angle, strength);
        }
    // An assembly with an age of 0.5 or less gets no hit shake, whatever its velocity does.
    if (onHit && mAge > 0.5f)
    {
        // The change of the mean velocity over the last step.
        VectorF recent, current;
        int32_t n = 0;
        for (int32_t i = 0; i < mMOs.count; ++i)
        {
            const MO* mo = mMOs.data[i];
            // Hidden MOs and those with fewer than three outline points stay out of both sums, so
            // the two means cover the same MOs.
            if (mo->mHidden || mo->mOutline.count < 3)
                continue;
            recent += mo->mPreviousVelocity;
            current += mo->mVelocity;
            ++n;
        }
        // With no MO counted there is no mean, and the division below would be by zero.
        if (n == 0)
            return;
        // The previous mean less the current one, so the vector points against the change of
        // velocity. A change of 24 gives a strength of (24 - 4) * 0.05 = 1, and from 84 on the
        // limit of 4 holds.
        const VectorF d = (recent - current) * (1.0f / float(n));
        const float length = Length(d);
        if (length > 4.0f)
            ShakeOrRaise(*camera, 1, std::atan2(d.mY, d.mX), std::fmin((length - 4.0f) * 0.05f, 4.0f));
    }
}

namespace {

// An assembly in the secondary list has its timers in the blueprint editor's list, any other in
// the scene's. An id means something only in the list that made it, so mSecondaryList must not
// change while the assembly has timers.
TimerList* TimersOf(Assembly& assembly)
{
    if (!assembly.mScene)
        return nullptr;
    SceneCore* core = assembly.GetSceneCore(assembly.mScene);
    return assembly.mSecondaryList ? &BlueprintEditListsOf(core)->mBlueprintEditTimers : &ListsOf(core)->mTimers;
}

}  // namespace

// The timer list owns the timer; the assembly keeps only its id and looks it up each time. A timer
// deleted elsewhere therefore shows up as a failed lookup and not as a dangling pointer. Returns
// null without a scene or when the list makes no timer.
Timer* Assembly::CreateTimer()
{
    TimerList* timers = TimersOf(*this);
    Timer* timer = timers ? timers->Create() : nullptr;
    if (!timer)
        return nullptr;
    timer->mInBlueprintEditList = mSecondaryList;
    mTimerIds.Add(timer->mID);
    return timer;
}

// The three overloads with values hand StartTimer the plain CreateTimer as the maker, so their
// timers land in mTimerIds like any other and are updated and destroyed with the rest.
Timer* Assembly::CreateTimer(float limit)
{
    return StartTimer([this] { return CreateTimer(); }, limit);
}

Timer* Assembly::CreateTimer(float time, float limit)
{
    return StartTimer([this] { return CreateTimer(); }, time, limit);
}

Timer* Assembly::CreateTimer(float time, float limit, bool paused, bool looping)
{
    return StartTimer([this] { return CreateTimer(); }, time, limit, paused, looping);
}

void Assembly::DestroyTimer(Timer* timer)
{
    // Only its own timers: another owner's timer with a listed id stays.
    TimerList* timers = TimersOf(*this);
    if (!timer || !timers || timers->GetByID(timer->mID) != timer)
        return;
    for (int32_t i = 0; i < mTimerIds.count; ++i)
        if (mTimerIds.data[i] == timer->mID)
        {
            // The last id fills the gap, so the order isn't kept: taking 4 out of 4, 7, 9 leaves
            // 9, 7.
            mTimerIds.data[i] = mTimerIds.data[mTimerIds.count - 1];
            mTimerIds.SetSize(mTimerIds.count - 1, mTimerIds.capacity);
            timers->Delete(timer);
            return;
        }
}

// The ids are forgotten even when there is no scene and so no timer list to delete from.
void Assembly::DestroyAllTimers()
{
    if (TimerList* timers = TimersOf(*this))
        for (int32_t i = mTimerIds.count - 1; i >= 0; --i)
            timers->Delete(timers->GetByID(mTimerIds.data[i]));
    mTimerIds.SetSize(0, mTimerIds.capacity);
}

// An id whose timer is gone is skipped but stays listed. The count is read anew in each round, so
// a timer added during the loop gets its first update in this same pass.
void Assembly::UpdateTimers(float dt)
{
    TimerList* timers = TimersOf(*this);
    if (!timers)
        return;
    for (int32_t i = 0; i < mTimerIds.count; ++i)
        if (Timer* timer = timers->GetByID(mTimerIds.data[i]))
            timer->Update(dt);
}

// The random calls draw from the assembly's own generator, the same one that is handed to the
// sound manager when a sound is played.
float Assembly::GetRandom()
{
    return mRandom.GetRandom();
}

float Assembly::GetRandomF(float max)
{
    return mRandom.GetRandomF(max);
}

float Assembly::GetRandomF(float min, float max)
{
    return mRandom.GetRandomF(min, max);
}

float Assembly::GetRandomFS(float min, float max)
{
    return mRandom.GetRandomFS(min, max);
}

namespace {

// Owner and owner kind are set together: an unowned sound gets null and SoundOwnerNone, yet still
// starts at the assembly's position. Returns null when the blueprint has no set of that name or
// there is no sound manager.
Sound* PlayFromSet(Assembly& assembly, const std::string& setName, bool owned, float pitch, int32_t type)
{
    SoundSet* set = assembly.mBlueprint.mSoundSets.GetByName(setName);
    if (!set || !gSoundMan)
        return nullptr;
    return gSoundMan->PlaySound(set, assembly.mRandom, owned ? &assembly : nullptr,
                                owned ? SoundOwnerAssembly : SoundOwnerNone, assembly.GetApproxPos(), true, pitch,
                                -1.0f, type);
}

}  // namespace

Sound* Assembly::PlaySound(const std::string& setName, float pitch)
{
    return PlayFromSet(*this, setName, true, pitch, SoundTypeWorld);
}

Sound* Assembly::PlaySoundUI(const std::string& setName)
{
    return PlayFromSet(*this, setName, false, 0.0f, SoundTypeWorld);
}

// The new voice starts before the others are stopped, so a name that can't be played leaves the
// current voice talking. All other sounds of the voice type are stopped, whichever assembly owns
// them.
Sound* Assembly::PlayVoiceSound(const std::string& setName)
{
    Sound* sound = PlayFromSet(*this, setName, true, 0.0f, SoundTypeVoice);
    if (!sound)
        return nullptr;
    // The index is checked against the count again in each round, because a stop may also shorten
    // the list.
    for (int32_t i = gSoundMan->mSounds.count - 1; i >= 0; --i)
    {
        // A stop may start an end part, which only appends to the list.
        Sound* other = i < gSoundMan->mSounds.count ? gSoundMan->mSounds.data[i] : nullptr;
        if (other && other != sound && other->mType == SoundTypeVoice)
            gSoundMan->StopSound(other, true);
    }
    return sound;
}

// As with the main voice, the others are stopped only once the new sound has started.
Sound* Assembly::PlayVoiceSoundBG(const std::string& setName)
{
    Sound* sound = PlayFromSet(*this, setName, true, 0.0f, SoundTypeVoiceBG);
    if (sound)
        gSoundMan->StopOtherVoicesBG(this, sound);
    return sound;
}

Sound* Assembly::PlaySoundPreview(const std::string& setName)
{
    return PlayFromSet(*this, setName, false, 0.0f, SoundTypePreview);
}

// The loop is also kept in mLoopSounds, which is how StopAllLoopSounds finds it later. A failed
// start adds nothing to the list.
Sound* Assembly::PlaySoundLoop(const std::string& setName)
{
    SoundSet* set = mBlueprint.mSoundSets.GetByName(setName);
    if (!set || !gSoundMan)
        return nullptr;
    Sound* sound = gSoundMan->PlaySoundLoop(
        set, mRandom, -1.0f, {.mOwner = this, .mOwnerKind = SoundOwnerAssembly, .mPosition = GetApproxPos()});
    if (sound)
        mLoopSounds.Add(sound);
    return sound;
}

void Assembly::StopAllLoopSounds()
{
    while (mLoopSounds.count > 0)
    {
        // The sound leaves the list before it is stopped, so each round shortens the list and the
        // loop comes to an end whatever the stop does.
        Sound* sound = mLoopSounds.data[mLoopSounds.count - 1];
        mLoopSounds.SetSize(mLoopSounds.count - 1, mLoopSounds.capacity);
        // Unlinked first, so that a stop that ends the sound finds no owner list.
        RemoveSound(mAttachedSounds, sound);
        sound->Detach(false);
        if (gSoundMan)
            gSoundMan->StopSoundLoop(sound, false);
    }
}

// A second call does nothing. Lights are not touched, neither here nor in UnHide.
void Assembly::Hide()
{
    if (mHidden)
        return;
    mHidden = true;
    for (int32_t i = 0; i < mMOs.count; ++i)
        mMOs.data[i]->Hide();
    for (int32_t i = 0; i < mJoints.count; ++i)
        mJoints.data[i]->mHidden = true;
    for (int32_t i = 0; i < mPSs.count; ++i)
        mPSs.data[i]->mHidden = true;
}

// Runs only after Hide, so MOs hidden one by one on a visible assembly stay hidden. After Hide
// every MO is unhidden, including those that were already hidden before it.
void Assembly::UnHide()
{
    if (!mHidden)
        return;
    mHidden = false;
    for (int32_t i = 0; i < mMOs.count; ++i)
        mMOs.data[i]->UnHide();
    for (int32_t i = 0; i < mJoints.count; ++i)
        mJoints.data[i]->mHidden = false;
    for (int32_t i = 0; i < mPSs.count; ++i)
        mPSs.data[i]->mHidden = false;
}

// Returns the new mirrored state, not success: the first call on an unmirrored assembly gives
// true, the next one false.
bool Assembly::Mirror()
{
    for (int32_t i = 0; i < mMOs.count; ++i)
        mMOs.data[i]->Mirror();
    for (int32_t i = 0; i < mJoints.count; ++i)
        mJoints.data[i]->Mirror();
    mMirrored = !mMirrored;
    return mMirrored;
}

// Acts on all joints whose names start with the prefix, so a group such as "leg1" and "leg2" can
// be set with "leg".
void Assembly::SetGearCramp(const std::string& prefix, bool on)
{
    for (int32_t i = 0; i < mJoints.count; ++i)
        if (StartsWith(mJoints.data[i]->mName, prefix))
            mJoints.data[i]->mGearCramp = on;
}

// The tolerance is stored even when the cramp is switched off, so it replaces the earlier value
// either way.
void Assembly::SetGearCrampWhenSpringsAtTarget(const std::string& prefix, bool on, float angle)
{
    for (int32_t i = 0; i < mJoints.count; ++i)
        if (StartsWith(mJoints.data[i]->mName, prefix))
        {
            mJoints.data[i]->mGearCrampOnReach = on;
            mJoints.data[i]->mGearCrampTolerance = angle;
        }
}

void Assembly::SetBreakJointMinForces(const std::string& prefix, float force)
{
    for (int32_t i = 0; i < mJoints.count; ++i)
        if (StartsWith(mJoints.data[i]->mName, prefix))
            mJoints.data[i]->mBreakJointMinForce = force;
}

bool Assembly::UnlinkLightAndFromMO(Light* light)
{
    // Another assembly's light is left alone, its MO link too.
    if (!RemoveLight(light))
        return false;
    light->mChanged = true;
    // The light is still in use here: it has left the assembly's list but is not deleted by this
    // method, so its link to the MO can be read and undone.
    if (MO* mo = light->mLinkedMO)
        mo->UnlinkLight(light);
    return true;
}

// An empty name finds nothing, so unnamed lights can't be picked up by accident. Of lights with
// the same name the last in the list is returned.
Light* Assembly::GetLightByName(const std::string& name) const
{
    if (name.empty())
        return nullptr;
    for (int32_t i = mLights.count - 1; i >= 0; --i)
        if (mLights.data[i]->mName == name)
            return mLights.data[i];
    return nullptr;
}

int32_t Assembly::GetLightIndex(const Light* light) const
{
    for (int32_t i = 0; i < mLights.count; ++i)
        if (mLights.data[i] == light)
            return i;
    return -1;
}

// Returns the index of the nearest light whose radius reaches the point, or -1. Distances stay
// squared to match mRadiusSq: a point 3 and 4 away has 25, which a light with a squared radius of
// 25 still reaches. The strict comparison on a walk from the end gives the higher index when two
// are equally near.
int32_t Assembly::GetLightAtPoint(VectorF point) const
{
    int32_t best = -1;
    float bestDistance = 0.0f;
    for (int32_t i = mLights.count - 1; i >= 0; --i)
    {
        Light* light = mLights.data[i];
        const VectorF d = light->GetPosition() - point;
        const float distance = d.mX * d.mX + d.mY * d.mY;
        if (distance > light->mRadiusSq)
            continue;
        if (best < 0 || distance < bestDistance)
        {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// Everything is hidden and each MO is turned into a construct. FinishConstruction or
// AbortConstruction must follow to clear mBeingConstructed, since RunUpdateScripts does nothing
// while it is set.
void Assembly::BeginConstruction()
{
    mBeingConstructed = true;
    for (int32_t i = mMOs.count - 1; i >= 0; --i)
    {
        MO* mo = mMOs.data[i];
        mo->Hide();
        mo->MakeConstruct();
    }
    for (int32_t i = 0; i < mPSs.count; ++i)
        mPSs.data[i]->mHidden = true;
    for (int32_t i = 0; i < mJoints.count; ++i)
        mJoints.data[i]->mHidden = true;
    for (int32_t i = 0; i < mLights.count; ++i)
        mLights.data[i]->mHidden = true;
    // The order is made afresh as 0, 1, 2 and so on, one entry per MO, and the index goes back to
    // its start, so nothing is left from an earlier construction.
    mBuildOrder.SetSize(0, mBuildOrder.capacity);
    for (int32_t i = 0; i < mMOs.count; ++i)
        mBuildOrder.Add(i);
    mBuildIndex = 0;
    mBuilders.SetSize(0, mBuilders.capacity);
}

// Null means that the index has run past the order list, or that the list is empty, as after
// AbortConstruction.
MO* Assembly::GetNextMOToBuild() const
{
    if (!mBuildOrder.IsValidIndex(mBuildIndex))
        return nullptr;
    return GetMO(mBuildOrder.data[mBuildIndex]);
}

// With nothing left to build the result is a default vector, which looks like any other position.
// Callers that care must ask GetNextMOToBuild first.
VectorF Assembly::GetBuildPosition() const
{
    const MO* mo = GetNextMOToBuild();
    return mo ? mo->mPosition : VectorF();
}

void Assembly::FinishConstruction(int32_t frame)
{
    mBeingConstructed = false;
    // Makes the next RunUpdateScripts call the assembled hook once. The flag above has to be
    // cleared as well, as that method returns early during construction.
    mAssembledPending = true;
    for (int32_t i = mMOs.count - 1; i >= 0; --i)
    {
        MO* mo = mMOs.data[i];
        mo->FinishBuilding();
        mo->mHitByMOs.SetSize(0, mo->mHitByMOs.capacity);
        // MOs that the blueprint starts hidden stay hidden when the building ends; one without an
        // entry is shown.
        const BlueprintMO* entry = EntryOf(mBlueprint, mo);
        if (entry && entry->mStartHidden)
            mo->Hide();
        else
            mo->UnHide();
        // Comes after Hide or UnHide, so the grid is brought up to date with the MO's final state.
        mo->UpdateGridRegistration();
    }
    for (int32_t i = 0; i < mPSs.count; ++i)
        mPSs.data[i]->mHidden = false;
    for (int32_t i = 0; i < mJoints.count; ++i)
        mJoints.data[i]->mHidden = false;
    for (int32_t i = 0; i < mLights.count; ++i)
        mLights.data[i]->mHidden = false;
    mBuildIndex = 0;
    mMountChanged = true;
    // A negative frame means that the creation frame is to stay as it is.
    if (frame >= 0)
        mCreationFrame = frame;
}

// Ends the construct state without showing anything and without asking for the assembled hook,
// unlike FinishConstruction. The cleared order makes GetNextMOToBuild return null from here on.
void Assembly::AbortConstruction(int32_t frame)
{
    mBeingConstructed = false;
    for (int32_t i = mMOs.count - 1; i >= 0; --i)
    {
        mMOs.data[i]->FinishBuilding();
        mMOs.data[i]->UpdateGridRegistration();
    }
    mBuildOrder.SetSize(0, mBuildOrder.capacity);
    mBuildIndex = 0;
    mApproxPosValid = false;
    mMountChanged = true;
    if (frame >= 0)
        mCreationFrame = frame;
}

// Ends construction and asks for the assembled hook like FinishConstruction, but leaves hidden
// flags and the build order alone. The ids of the scene's assemblies are then added one by one as
// fly-out assemblies.
void Assembly::FlyOutFromAllAssemblies(int32_t frame)
{
    mBeingConstructed = false;
    mAssembledPending = true;
    mMountChanged = true;
    for (int32_t i = 0; i < mMOs.count; ++i)
        mMOs.data[i]->UpdateGridRegistration();
    if (mScene)
        for (int32_t i = ListsOf(GetSceneCore(mScene))->mAssemblies.count - 1; i >= 0; --i)
            AddFlyOutAssembly(ListsOf(GetSceneCore(mScene))->mAssemblies.data[i]->mID);
    if (frame >= 0)
        mCreationFrame = frame;
}

void Assembly::UpdateDrawMeshes()
{
    for (int32_t i = 0; i < mMOs.count; ++i)
        mMOs.data[i]->UpdateDrawMesh();
}

// A log is made in a fixed order: this call, PerfLogNow at the start of each further section,
// FinishLog, then GetPerfLogLines. The swap keeps the last log for smoothing, and the older one's
// storage is cleared and used again. The label names the section that begins now; its time is
// filled in when the next call closes it.
void Assembly::StartPerfLog(const std::string& label)
{
    mPerfLogSectionStart = ReadPerformanceCounter();
    mPerfLog.swap(mPerfLogPrev);
    mPerfLog.clear();
    mPerfLog.push_back(PerfLogEntry{label, 0, 0.0f});
}

namespace {

// Gives the newest entry its time. With no previous log the smoothed value starts at the measured
// one, so the first run doesn't have to climb from zero.
void CloseSection(std::vector<PerfLogEntry>& log, const std::vector<PerfLogEntry>& previous, int64_t start)
{
    if (log.empty())
        return;
    PerfLogEntry& last = log.back();
    last.mMicros = ElapsedMicros(start);
    if (previous.empty())
        last.mSmoothed = float(last.mMicros);
}

}  // namespace

void Assembly::PerfLogNow(const std::string& label)
{
    CloseSection(mPerfLog, mPerfLogPrev, mPerfLogSectionStart);
    mPerfLog.push_back(PerfLogEntry{label, 0, 0.0f});
    // The clock is read last, so the cost of closing and adding entries isn't charged to the new
    // section.
    mPerfLogSectionStart = ReadPerformanceCounter();
}

void Assembly::FinishLog()
{
    CloseSection(mPerfLog, mPerfLogPrev, mPerfLogSectionStart);
    for (size_t i = 0; i < mPerfLog.size(); ++i)
    {
        PerfLogEntry& entry = mPerfLog[i];
        const PerfLogEntry* match = nullptr;
        // The same place in the previous log is tried first, which keeps sections that share a
        // label apart as long as the order is unchanged. Only then is the whole log searched for
        // the label.
        if (i < mPerfLogPrev.size() && mPerfLogPrev[i].mLabel == entry.mLabel)
            match = &mPerfLogPrev[i];
        for (size_t k = 0; !match && k < mPerfLogPrev.size(); ++k)
            if (mPerfLogPrev[k].mLabel == entry.mLabel)
                match = &mPerfLogPrev[k];
        // A tenth of the new time and nine tenths of the old smoothed one: 2000 after 1000 gives
        // 1100, so a single slow run moves the figure only a little.
        if (match)
            entry.mSmoothed = float(entry.mMicros) * 0.100000024f + match->mSmoothed * 0.9f;
    }
}

void Assembly::GetPerfLogLines(std::vector<std::string>& lines) const
{
    lines.clear();
    int64_t total = 0;
    int64_t totalSmoothed = 0;
    for (const PerfLogEntry& entry : mPerfLog)
    {
        lines.push_back(PerfLine("  " + entry.mLabel, entry.mMicros, int64_t(entry.mSmoothed)));
        total += entry.mMicros;
        // The fraction is dropped for each entry here just as in its own line, so the total is the
        // sum of the same whole values the lines are made from.
        totalSmoothed += int64_t(entry.mSmoothed);
    }
    lines.push_back(PerfLine("   total: ", total, totalSmoothed));
}

}  // namespace SLV
