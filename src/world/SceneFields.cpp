#include "world/SceneFields.h"

#include <cmath>
#include <numbers>

#include "foundation/SLVLogger.h"
#include "foundation/settings/UserConfig.h"
#include "world/SceneActivityLinks.h"
#include "world/Scene.h"
#include "world/SceneTerrain.h"
#include "world/TO.h"

namespace SLV {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// A value a script hands in that is not finite is reported and taken as zero.
float Finite(float v, const char* what)
{
    if (std::isfinite(v))
        return v;
    SLVLogger::Error(std::string(what) + " - not a finite value, 0 taken");
    return 0.0f;
}

VectorF Finite(const VectorF& v, const char* what)
{
    return {Finite(v.mX, what), Finite(v.mY, what)};
}

// A due timer is one that ran up to its limit.
bool TakeDue(Timer& timer)
{
    if (timer.mTime < timer.mTimeLimit)
        return false;
    timer.mTime = 0.0f;
    timer.mPaused = true;
    return true;
}

void Restart(Timer& timer)
{
    timer.mTime = 0.0f;
    timer.mPaused = false;
}

}  // namespace

VectorF TurnVector(const VectorF& v, float a)
{
    const float c = std::cos(a), s = std::sin(a);
    return {v.mX * c - v.mY * s, v.mX * s + v.mY * c};
}

void SceneFields::SetGravityPoint(const VectorF& requested)
{
    const VectorF centre = Finite(requested, "SetGravityPoint");
    if (centre.mX == mScene.mGravityCenter.mX && centre.mY == mScene.mGravityCenter.mY)
        return;
    if (mScene.mRadialGravity && gUserConfig && gUserConfig->mRotateContentWithGravityPoint)
        ReAimActivityEntries(mScene.mActivity, mScene.mGravityCenter, centre);
    mScene.mGravityCenter = centre;
    ShowCircleGrid();
    ComputeGravityField();
}

void SceneFields::SetRadialGravity(bool radial)
{
    mScene.mRadialGravity = radial;
    ShowCircleGrid();
    ComputeGravityField();
}

void SceneFields::SetGravityStrength(float strength)
{
    mScene.mGravityStrength = Finite(strength, "SetGravityAcc");
    ShowCircleGrid();
    ComputeGravityField();
}

void SceneFields::ShowCircleGrid()
{
    if (mScene.mRadialGravity)
        mScene.mDrawOptions.mCircleGrid = true;
}

void SceneFields::ComputeGravityField()
{
    Scene& s = mScene;
    WorldGrid& grid = s.mWorldGrid;
    if (s.mEditMode && s.mRadialGravity)
    {
        // Per-query gravity until the edits stop.
        grid.mGravityTable.Free();
        grid.mRadialGravity = true;
        grid.mConstantGravity = s.mGravity;
        grid.mGravityCentre = s.mGravityCenter;
        grid.mGravityStrength = s.mGravityStrength;
        Restart(s.mGravityTimer);
        return;
    }
    grid.SetGravity(s.mRadialGravity, s.mGravity, s.mGravityCenter, s.mGravityStrength);
}

void SceneFields::RecomputeGravityFieldIfDue()
{
    if (TakeDue(mScene.mGravityTimer))
        mScene.mWorldGrid.SetGravity(mScene.mRadialGravity, mScene.mGravity, mScene.mGravityCenter,
                                     mScene.mGravityStrength);
}

void SceneFields::RecomputeHeatingFieldIfDue()
{
    if (TakeDue(mScene.mHeatingTimer))
        ComputeHeatingField();
}

void SceneFields::RecomputeZonesGridIfDue()
{
    if (TakeDue(mScene.mZonesTimer))
        ComputeZonesGrid();
}

void SceneFields::ComputeHeatingField()
{
    WorldGrid& grid = mScene.mWorldGrid;
    if (grid.mInitialised)
    {
        grid.ResetHeatingField(mScene.mAmbientTemperatureMax, mScene.mAmbientTemperatureMin);
        const DefaultMan<TO>& tos = mScene.mTerrain->mTOs;
        for (int32_t i = 0; i < tos.count; ++i)
        {
            const TO& object = *tos.data[i];
            if (object.mHeating != 0.0f && object.HasOutline())
                grid.AddTerrainHeat(object.mOutline.mPoints, object.mHeating, object.mHeatingMin, object.mHeatingMax);
        }
    }
    mScene.mHeatingDirty = false;
}

void SceneFields::ComputeZonesGrid()
{
    WorldGrid& grid = mScene.mWorldGrid;
    if (grid.mInitialised)
    {
        grid.ClearFragmentIndex();
        const DefaultMan<TO>& tos = mScene.mTerrain->mTOs;
        for (int z = 0; z < mScene.mZones.mZones.count; ++z)
        {
            const Zone& zone = *mScene.mZones.mZones.data[z];
            for (int i = 0; i < zone.mTOIndices.count; ++i)
            {
                const int32_t index = zone.mTOIndices.data[i];
                if (index < 0 || index >= tos.count)
                {
                    SLVLogger::Error("ComputeZonesGrid - wrong TO index!");
                    continue;
                }
                grid.AddZoneTerrainObject(tos.data[index]);
            }
        }
    }
    mScene.mZonesDirty = false;
}

void SceneFields::OnZonesChanged()
{
    if (!mScene.mEditMode)
    {
        ComputeZonesGrid();
        return;
    }
    if (mScene.mWorldGrid.mInitialised)
        mScene.mWorldGrid.ClearFragmentIndex();
    Restart(mScene.mZonesTimer);
}

void SceneFields::RebuildZoneList()
{
    mScene.mZoneListDirty = false;
    mScene.mZones.Clear();
    const DefaultMan<TO>& tos = mScene.mTerrain->mTOs;
    for (int32_t i = 0; i < tos.count; ++i)
        if (!tos.data[i]->mZoneName.empty())
            mScene.mZones.AddIndex(tos.data[i]->mZoneName, i);
}

void SceneFields::HeatingChanged()
{
    if (mScene.mEditMode)
        Restart(mScene.mHeatingTimer);
    else
        ComputeHeatingField();
}

void SceneFields::SetAmbientTemperatureMax(float value)
{
    mScene.mAmbientTemperatureMax = Finite(value, "SetAmbientTemperatureMax");
    HeatingChanged();
}

void SceneFields::SetAmbientTemperatureMin(float value)
{
    mScene.mAmbientTemperatureMin = Finite(value, "SetAmbientTemperatureMin");
    HeatingChanged();
}

void SceneFields::UpdateFieldTimers()
{
    const float dt = mScene.mDt;
    const std::pair<Timer*, const char*> timers[] = {{&mScene.mGravityTimer, "Computing gravity field"},
                                                     {&mScene.mHeatingTimer, "Computing heating field"},
                                                     {&mScene.mZonesTimer, "Computing zones grid"}};
    for (const auto& [timer, text] : timers)
    {
        timer->Update(dt);
        if (!(timer->mTime < timer->mTimeLimit))
            mScene.ShowStatusMessage(text);
    }
}

VectorF SceneFields::GetGravityAtPoint(const VectorF& point) const
{
    const WorldGrid& grid = mScene.mWorldGrid;
    if (grid.mInitialised)
        return grid.GetGravityAt(point);
    // Before set-up: the scene's constant gravity.
    return mScene.mGravity;
}

float SceneFields::GetGravityAngleAtPoint(const VectorF& point) const
{
    const VectorF g = GetGravityAtPoint(point);
    return std::atan2(g.mY, g.mX) + Pi * 0.5f;
}

// Scene forwarders of this owner.

void Scene::SetGravityPoint(const VectorF& centre) { mSceneFields->SetGravityPoint(centre); }
void Scene::SetRadialGravity(bool radial) { mSceneFields->SetRadialGravity(radial); }
void Scene::SetGravityStrength(float strength) { mSceneFields->SetGravityStrength(strength); }
void Scene::ComputeGravityField() { mSceneFields->ComputeGravityField(); }
void Scene::RecomputeGravityFieldIfDue() { mSceneFields->RecomputeGravityFieldIfDue(); }
void Scene::RecomputeHeatingFieldIfDue() { mSceneFields->RecomputeHeatingFieldIfDue(); }
void Scene::RecomputeZonesGridIfDue() { mSceneFields->RecomputeZonesGridIfDue(); }
void Scene::ComputeHeatingField() { mSceneFields->ComputeHeatingField(); }
void Scene::ComputeZonesGrid() { mSceneFields->ComputeZonesGrid(); }
void Scene::OnZonesChanged() { mSceneFields->OnZonesChanged(); }
void Scene::RebuildZoneList() { mSceneFields->RebuildZoneList(); }

bool Scene::IsInsideZone(const VectorF& point, const std::string& name) const
{
    bool inside = false;
    if (!name.empty())
        ForEachZoneTOAt(point, [&](TO* to) { inside = inside || to->mZoneName == name; });
    return inside;
}

std::string Scene::GetZoneNameAtPoint(const VectorF& point) const
{
    std::string name;
    bool first = true;
    ForEachZoneTOAt(point, [&](TO* to) {
        if (first)
            name = to->mZoneName;
        first = false;
    });
    return name;
}

void Scene::SetAmbientTemperatureMax(float value) { mSceneFields->SetAmbientTemperatureMax(value); }
void Scene::SetAmbientTemperatureMin(float value) { mSceneFields->SetAmbientTemperatureMin(value); }
void Scene::UpdateFieldTimers() { mSceneFields->UpdateFieldTimers(); }
VectorF Scene::GetGravityAtPoint(const VectorF& point) const { return mSceneFields->GetGravityAtPoint(point); }

float Scene::GetGravityAngleAtPoint(const VectorF& point) const { return mSceneFields->GetGravityAngleAtPoint(point); }

VectorF Scene::RotateVectorForGravity(const VectorF& v, const VectorF& point) const
{
    return TurnVector(v, GetGravityAngleAtPoint(point));
}

VectorF Scene::UnRotateVectorForGravity(const VectorF& v, const VectorF& point) const
{
    return TurnVector(v, -GetGravityAngleAtPoint(point));
}

VectorF Scene::UnRotateVectorForGravityFromField(const VectorF& v, const VectorF& point) const
{
    const VectorF g = mWorldGrid.mInitialised ? mWorldGrid.GetGravityFromField(point) : mGravity;
    return TurnVector(v, -(std::atan2(g.mY, g.mX) + Pi * 0.5f));
}

VectorF Scene::AddRotatedByGravity(const VectorF& point, const VectorF& v) const
{
    return point + RotateVectorForGravity(v, point);
}

float Scene::RotateAngleForGravity(float angle, const VectorF& point) const
{
    return WrapAngle(angle - GetGravityAngleAtPoint(point) - Pi * 0.5f);
}

float Scene::UnRotateAngleForGravity(float angle, const VectorF& point) const
{
    return WrapAngle(GetGravityAngleAtPoint(point) + angle + Pi * 0.5f);
}

}  // namespace SLV
