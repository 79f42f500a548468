// Radars: fans of rays an assembly casts through the world grid from a cone
// point. The fan turns inside its cone by a sweep that advances each step, so
// a few rays cover the whole cone over a few steps. Scans are lazy: at most
// one per step, run when somebody first asks for the signals.
//
// The scene owns every radar in its RadarList; assemblies name theirs by id
// (assembly/RadarMan.h), so a stale id simply finds nothing.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/BasicArray.h"
#include "foundation/Color.h"
#include "foundation/DefaultMan.h"
#include "foundation/ObjectSerial.h"
#include "foundation/Vector.h"
#include "script/RadarSignal.h"
#include "world/SceneWorldLinks.h"

namespace SLV {

class Assembly;
class Scene;

// What a radar's rays report.
struct RadarChecks
{
    bool mAssemblies = false;
    bool mMOs = false;
    bool mTerrain = false;
    bool mResources = false;
};

class Radar : public SceneWorldLinkCalls
{
public:
    Radar();
    Radar(const Radar&) = delete;
    Radar& operator=(const Radar&) = delete;

    // Per step: drops the signals and, while enabled, advances the sweep.
    void Update(float dt);
    // Arc clamped to [0, 2 pi]; the sweep is wrapped into the new arc.
    void SetUpCone(const VectorF& point, float angle, float arc, float range);
    void SetConeArc(float arc);
    void SetConePoint(const VectorF& point);
    void SetConeAngle(float angle);
    void SetConeRange(float range);
    // 0..17 rays; the next scan is not forced.
    void SetRaysCount(int32_t count);
    void UpdateRayStep();
    void SetUpCheck(const RadarChecks& checks);
    void SetEnabled(bool on);
    void SetCheckAssemblies(bool on);
    void SetCheckMOs(bool on);
    void SetCheckTerrain(bool on);
    void SetCheckResources(bool on);
    // A cone a script left with a non-finite point, angle or range casts no ray.
    void Scan();
    // Both scan first unless this step already did; 0 / null while disabled.
    int32_t GetSignalsCount();
    // A new copy the caller owns; null out of range or while disabled.
    RadarSignal* GetSignal(int32_t index);

    std::string mName;
    bool mEnabled = true;
    int32_t mID = -1;
    VectorF mConePoint;
    float mConeAngle = 0.0f;
    float mConeArc = 6.2831855f;
    float mConeRange = 30.0f;
    int32_t mRaysCount = 1;
    BasicArray<VectorF> mRayEnds;
    BasicArray<ColorRGBA> mRayColors;
    bool mCheckAssemblies = false;
    bool mCheckMOs = false;
    bool mCheckTerrain = false;
    bool mCheckResources = false;
    // Reserved once; a scan refills it without allocating.
    BasicArray<RadarSignal> mSignals;
    float mHalfArc = 3.1415927f;
    float mSweep = 0.0f;
    float mRayStep = 0.0f;
    float mRayStepSin = 0.0f;
    float mRayStepCos = 1.0f;
    float mSweepSpeed = 21.21f;
    bool mScanned = false;
    Scene* mScene = nullptr;
    Assembly* mOwner = nullptr;  // its MOs are transparent to the rays
    ObjectSerial mSerial;        // what script handles check the id against
};

// The scene's radars: an owning list beside an id table in which a radar's id
// is its slot. Deleted radars leave a null slot; ids are not reused.
class RadarList
{
public:
    RadarList() = default;
    RadarList(const RadarList&) = delete;
    RadarList& operator=(const RadarList&) = delete;

    // A new radar with the next id and the list's scene; null when the list cannot grow.
    Radar* AddRadar();
    // Nulls the radar's slot and destroys it; null and strangers are ignored.
    void DeleteRadar(Radar* radar);
    // Null outside the table or for a deleted radar.
    Radar* GetByID(int32_t id) const;
    // Destroys every radar; ids start again from 0.
    void Clear();

    DefaultMan<Radar> mRadars;
    BasicArray<Radar*> mIDTable{32};
    Scene* mScene = nullptr;
    const SceneWorldLinks* mWorldLinks = nullptr;  // handed to each radar with the scene
};

}  // namespace SLV
