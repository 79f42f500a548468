#include "world/Radar.h"

#include <algorithm>
#include <cmath>

#include "physics/AssemblyLinks.h"
#include "physics/MO.h"
#include "physics/grid/WorldGrid.h"
#include "world/SceneLists.h"
#include "world/SceneWorldLinks.h"
#include "world/TO.h"

namespace SLV {

namespace {

constexpr float FullArc = 6.2831855f;
constexpr int32_t MaxRays = 17;
const ColorRGBA MissColor(255, 255, 255, 255);
const ColorRGBA MOColor(255, 0, 0, 255);
const ColorRGBA TerrainColor(0, 255, 0, 255);

VectorF TurnRay(const VectorF& v, float s, float c) { return VectorF(v.mX * c - v.mY * s, v.mX * s + v.mY * c); }

}  // namespace

Radar::Radar()
{
    mRayEnds.SetSize(0, MaxRays);
    mRayColors.SetSize(0, MaxRays);
    // One signal per ray at most: scans never grow it.
    mSignals.SetSize(0, MaxRays);
}

void Radar::Update(float dt)
{
    mSignals.count = 0;
    if (!mEnabled)
        return;
    if (mConeArc > 0.0f)
    {
        mSweep += dt * mSweepSpeed;
        if (mSweep > mConeArc)
            mSweep = std::fmod(mSweep, mConeArc);
    }
    else
        mSweep = 0.0f;
    mScanned = false;
}

void Radar::SetUpCone(const VectorF& point, float angle, float arc, float range)
{
    mConePoint = point;
    mConeAngle = angle;
    mConeRange = range;
    SetConeArc(arc);
}

void Radar::SetConeArc(float arc)
{
    // A negative or not-a-number arc is none.
    arc = arc > 0.0f ? std::fmin(arc, FullArc) : 0.0f;
    mConeArc = arc;
    mHalfArc = arc * 0.5f;
    if (arc > 0.0f && mSweep > arc)
        mSweep = std::fmod(mSweep, arc);
    else if (arc == 0.0f)
        mSweep = 0.0f;
    UpdateRayStep();
    mScanned = false;
}

void Radar::SetConePoint(const VectorF& point)
{
    mConePoint = point;
    mScanned = false;
}

void Radar::SetConeAngle(float angle)
{
    mConeAngle = angle;
    mScanned = false;
}

void Radar::SetConeRange(float range)
{
    mConeRange = range;
    mScanned = false;
}

void Radar::SetRaysCount(int32_t count)
{
    mRaysCount = std::clamp(count, 0, MaxRays);
    UpdateRayStep();
}

void Radar::UpdateRayStep()
{
    if (mRaysCount >= 2)
    {
        mRayStep = mConeArc / float(mRaysCount);
        mRayStepSin = std::sin(mRayStep);
        mRayStepCos = std::cos(mRayStep);
    }
    else
    {
        mRayStep = 0.0f;
        mRayStepSin = 0.0f;
        mRayStepCos = 1.0f;
    }
}

void Radar::SetUpCheck(const RadarChecks& checks)
{
    mCheckAssemblies = checks.mAssemblies;
    mCheckMOs = checks.mMOs;
    mCheckTerrain = checks.mTerrain;
    mCheckResources = checks.mResources;
    mScanned = false;
}

void Radar::SetEnabled(bool on)
{
    mEnabled = on;
    mScanned = false;
}

void Radar::SetCheckAssemblies(bool on)
{
    mCheckAssemblies = on;
    mScanned = false;
}

void Radar::SetCheckMOs(bool on)
{
    mCheckMOs = on;
    mScanned = false;
}

void Radar::SetCheckTerrain(bool on)
{
    mCheckTerrain = on;
    mScanned = false;
}

void Radar::SetCheckResources(bool on)
{
    mCheckResources = on;
    mScanned = false;
}

void Radar::Scan()
{
    mSignals.count = 0;
    SceneCore* core = mEnabled ? GetSceneCore(mScene) : nullptr;
    if (!core)
        return;
    mScanned = true;
    // The grid walk needs finite ends.
    const bool finite = std::isfinite(mConePoint.mX) && std::isfinite(mConePoint.mY) && std::isfinite(mConeRange) &&
                        std::isfinite(mConeAngle);
    const int32_t n = finite ? mRaysCount : 0;
    // Both arrays hold MaxRays from the start; entries beyond the last scan's keep their values.
    if (mRayEnds.capacity < n || mRayColors.capacity < n)
        return;
    mRayEnds.count = n;
    mRayColors.count = n;

    // Rays before the fan passes the cone's end; the next one wraps to its start.
    int32_t beforeWrap = n < 2 || mRayStep <= 0.0f ? 0 : TruncateToInt((mConeArc - mSweep) / mRayStep);
    const float first = mSweep + mConeAngle - mHalfArc;
    VectorF d(mConeRange * std::cos(first), mConeRange * std::sin(first));
    const float backSin = std::sin(-mConeArc);
    const float backCos = std::cos(-mConeArc);
    WorldGrid& grid = ListsOf(core)->mWorldGrid;
    MO* ownerMO = ListsOf(core)->mAssemblies.GetAssemblyFirstMO(mOwner);
    for (int32_t i = 0; i < n; ++i)
    {
        if (i > 0)
        {
            d = TurnRay(d, mRayStepSin, mRayStepCos);
            if (beforeWrap == 0)
                d = TurnRay(d, backSin, backCos);
            --beforeWrap;
        }
        const VectorF end = mConePoint + d;
        VectorF hit;
        float t = 0.0f;
        TerrainLine* terrainLine = nullptr;
        MOLineRef* moLine = nullptr;
        if (!grid.RayCast(mConePoint, end, &hit, &t, &terrainLine, &moLine, ownerMO, mOwner, false))
        {
            mRayEnds.data[i] = end;
            mRayColors.data[i] = MissColor;
            continue;
        }
        mRayEnds.data[i] = hit;
        if (moLine && moLine->mMO)
        {
            mRayColors.data[i] = MOColor;
            MO* mo = moLine->mMO;
            if (mCheckMOs || (mCheckAssemblies && mo->mAssemblyLinked))
                mSignals.Add(RadarSignal{hit, mo->mID, -1, mScene});
        }
        else if (terrainLine)
        {
            mRayColors.data[i] = TerrainColor;
            const TO* owner = terrainLine->mOwner;
            if (mCheckTerrain || (mCheckResources && owner && owner->mAtomizable))
                mSignals.Add(RadarSignal{hit, -1, owner ? 0 : -1, mScene});
        }
    }
}

int32_t Radar::GetSignalsCount()
{
    if (!mEnabled)
        return 0;
    if (!mScanned)
        Scan();
    return mSignals.count;
}

RadarSignal* Radar::GetSignal(int32_t index)
{
    if (!mEnabled)
        return nullptr;
    if (!mScanned)
        Scan();
    if (!mSignals.IsValidIndex(index))
        return nullptr;
    return new RadarSignal(mSignals.data[index]);
}

// The list.

Radar* RadarList::AddRadar()
{
    Radar* radar = mRadars.AddNew();
    if (!radar)
        return nullptr;
    mIDTable.Add(radar);
    if (mIDTable.count == 0 || mIDTable.data[mIDTable.count - 1] != radar)
    {
        mRadars.Delete(mRadars.count - 1);
        return nullptr;
    }
    radar->mID = mIDTable.count - 1;
    radar->mScene = mScene;
    radar->mWorldLinks = mWorldLinks;
    return radar;
}

void RadarList::DeleteRadar(Radar* radar)
{
    if (!radar)
        return;
    if (mIDTable.IsValidIndex(radar->mID) && mIDTable.data[radar->mID] == radar)
        mIDTable.data[radar->mID] = nullptr;
    for (int32_t i = 0; i < mRadars.count; ++i)
        if (mRadars.data[i] == radar)
        {
            mRadars.Delete(i);
            return;
        }
}

Radar* RadarList::GetByID(int32_t id) const
{
    return mIDTable.IsValidIndex(id) ? mIDTable.data[id] : nullptr;
}

void RadarList::Clear()
{
    mRadars.DeleteAll();
    mIDTable.count = 0;
}

}  // namespace SLV
