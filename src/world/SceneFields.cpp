/*
 * Keeps the scene's gravity, heating and zone data, writes them into the world grid and answers
 * questions about gravity and zones at a point. Outside edit mode a setter's change goes to the
 * grid at once; in edit mode heating, zone and radial-gravity changes restart a timer instead.
 * UpdateFieldTimers advances the timers and announces due work, which the IfDue methods then carry
 * out. Lookups by point walk the grid's node chains, while lookups by name use mZones, whose
 * entries are indices into the terrain list, so reordering or deleting objects calls for
 * RebuildZoneList before the zones grid is refilled.
 */
#include "world/SceneFields.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/Pi.h"
#include "foundation/RandomGenerator.h"
#include "foundation/SLVLogger.h"
#include "foundation/settings/UserConfig.h"
#include "physics/grid/WorldGrid.h"
#include "world/Camera.h"
#include "world/LayerList.h"
#include "world/SceneActivityLinks.h"
#include "world/SceneEditMode.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"
#include "world/SceneStatusLine.h"
#include "world/SceneStep.h"
#include "world/SceneTerrain.h"
#include "world/TO.h"

namespace SLV {

namespace {

// A value a script hands in that is not finite is reported and taken as zero.
float FiniteOrZero(float v, const char* what)
{
    if (std::isfinite(v))
        return v;
    SLVLogger::Error(std::string(what) + " - not a finite value, 0 taken");
    return 0.0f;
}

// Each coordinate is checked by itself, so (NaN, 5) becomes (0, 5).
VectorF FiniteOrZero(const VectorF& v, const char* what)
{
    return {FiniteOrZero(v.mX, what), FiniteOrZero(v.mY, what)};
}

// A due timer is one that ran up to its limit.
bool TakeDue(Timer& timer)
{
    if (timer.mTime < timer.mTimeLimit)
        return false;
    // Back to zero and paused, so one restart gives one recomputation and the next call returns
    // false.
    timer.mTime = 0.0f;
    timer.mPaused = true;
    return true;
}

// Starts the wait from zero, even when it was already running, so a stream of edits keeps pushing
// the recomputation back.
void RestartFields(Timer& timer)
{
    timer.mTime = 0.0f;
    timer.mPaused = false;
}

}  // namespace

VectorF TurnVector(const VectorF& v, float a)
{
    // A quarter turn takes (1, 0) to (0, 1).
    const float c = std::cos(a), s = std::sin(a);
    return {v.mX * c - v.mY * s, v.mX * s + v.mY * c};
}

// Only references are kept, so the core, the terrain and the status line must outlive this object.
SceneFields::SceneFields(SceneCore& core, SceneTerrain& terrain, SceneStatusLine& statusLine)
    : mStep(StepOf(core)),
      mMode(EditModeOf(core)),
      mRuntime(RuntimeOf(core)),
      mLists(ListsOf(core)),
      mTerrain(terrain),
      mStatusLine(statusLine)
{
}

void SceneFields::SetGravityPoint(const VectorF& requested)
{
    const VectorF centre = FiniteOrZero(requested, "SetGravityPoint");
    // Setting the same centre again neither re-aims activity entries nor recomputes the field.
    if (centre.mX == mGravityCenter.mX && centre.mY == mGravityCenter.mY)
        return;
    if (mRadialGravity && gUserConfig && gUserConfig->mRotateContentWithGravityPoint)
        ReAimActivityEntries(mActivityLinks, mRuntime.mActivity, mGravityCenter, centre);
    // Stored only after the re-aiming above, which needs both the old and the new centre.
    mGravityCenter = centre;
    ShowCircleGrid();
    ComputeGravityField();
}

void SceneFields::SetRadialGravity(bool radial)
{
    mRadialGravity = radial;
    ShowCircleGrid();
    ComputeGravityField();
}

void SceneFields::SetGravityStrength(float strength)
{
    mGravityStrength = FiniteOrZero(strength, "SetGravityAcc");
    ShowCircleGrid();
    ComputeGravityField();
}

void SceneFields::ShowCircleGrid()
{
    if (mRadialGravity)
        mRuntime.mDrawOptions.mCircleGrid = true;
}

void SceneFields::ComputeGravityField()
{
    WorldGrid& grid = mLists.mWorldGrid;
    if (mMode.mEditMode && mRadialGravity)
    {
        // Per-query gravity until the edits stop.
        grid.mGravityTable.Free();
        // With the table freed, the grid answers from these parameters, so they must be copied
        // here for queries to follow the edit at once.
        grid.mRadialGravity = true;
        grid.mConstantGravity = mGravity;
        grid.mGravityCentre = mGravityCenter;
        grid.mGravityStrength = mGravityStrength;
        RestartFields(mGravityTimer);
        return;
    }
    // Constant gravity takes this path in edit mode too; only radial gravity is deferred.
    grid.SetGravity(mRadialGravity, mGravity, mGravityCenter, mGravityStrength);
}

void SceneFields::RecomputeGravityFieldIfDue()
{
    // Calls SetGravity directly: ComputeGravityField would, in edit mode with radial gravity, just
    // restart the timer and the table would never be built.
    if (TakeDue(mGravityTimer))
        mLists.mWorldGrid.SetGravity(mRadialGravity, mGravity, mGravityCenter, mGravityStrength);
}

void SceneFields::RecomputeHeatingFieldIfDue()
{
    if (TakeDue(mHeatingTimer))
        ComputeHeatingField();
}

void SceneFields::RecomputeZonesGridIfDue()
{
    if (TakeDue(mZonesTimer))
        ComputeZonesGrid();
}

void SceneFields::ComputeHeatingField()
{
    WorldGrid& grid = mLists.mWorldGrid;
    if (grid.mInitialised)
    {
        // The reset to the ambient limits comes first, as each heated object is then added on top
        // of it.
        grid.ResetHeatingField(mAmbientTemperatureMax, mAmbientTemperatureMin);
        const DefaultMan<TO>& tos = mTerrain.mTOs;
        for (int32_t i = 0; i < tos.count; ++i)
        {
            const TO& object = *tos.data[i];
            if (object.mHeating != 0.0f && object.HasOutline())
                grid.AddTerrainHeat(object.mOutline.mPoints, object.mHeating, object.mHeatingMin, object.mHeatingMax);
        }
    }
    // Cleared even when the grid is not initialised and nothing was computed.
    mHeatingDirty = false;
}

void SceneFields::ComputeZonesGrid()
{
    WorldGrid& grid = mLists.mWorldGrid;
    if (grid.mInitialised)
    {
        // Emptied before refilling, or objects from the previous fill would be listed again.
        grid.ClearFragmentIndex();
        const DefaultMan<TO>& tos = mTerrain.mTOs;
        for (int z = 0; z < mZones.mZones.count; ++z)
        {
            const Zone& zone = *mZones.mZones.data[z];
            for (int i = 0; i < zone.mTOIndices.count; ++i)
            {
                // Zones store positions in the terrain list, which can be out of date after that
                // list changes; one outside it is logged and skipped, and the rest are still
                // filed.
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
    mZonesDirty = false;
}

void SceneFields::OnZonesChanged()
{
    if (!mMode.mEditMode)
    {
        ComputeZonesGrid();
        return;
    }
    // The old entries go at once, since they may refer to an object just deleted; the refill waits
    // for the timer, and until then the grid lists no zones.
    if (mLists.mWorldGrid.mInitialised)
        mLists.mWorldGrid.ClearFragmentIndex();
    RestartFields(mZonesTimer);
}

void SceneFields::SortTOsByLayers()
{
    DefaultMan<TO>& tos = mTerrain.mTOs;
    BasicArray<TO*> ordered;
    for (int32_t i = 0; i < mLists.mLayers.mLayers.count; ++i)
    {
        const Layer& layer = *mLists.mLayers.mLayers.data[i];
        for (int32_t k = 0; k < layer.mTOs.count; ++k)
            ordered.Add(layer.mTOs.data[k]);
    }
    // The copy below needs exactly one pointer for each slot, so on a mismatch the list keeps its
    // old order.
    if (ordered.count != tos.count)
    {
        SLVLogger::Error("Terrain objects placement in layers error");
        return;
    }
    // Remembered by pointer because its index is about to change. With A, B, C listed, A selected
    // and layers holding C, A and B in that order, the list becomes C, A, B and the selection
    // moves from 0 to 1.
    const TO* selected = tos.selected >= 0 && tos.selected < tos.count ? tos.data[tos.selected] : nullptr;
    for (int32_t i = 0; i < tos.count; ++i)
        tos.data[i] = ordered.data[i];
    // Index 0 stays selected when nothing valid was selected before.
    tos.selected = 0;
    for (int32_t i = 0; i < tos.count; ++i)
        if (tos.data[i] == selected)
            tos.selected = i;
    mZoneListDirty = true;
}

// Files each named object's index under its zone name: names "", "a", "b", "a" give a: 1, 3 and b:
// 2. The world grid is not touched; OnZonesChanged does that.
void SceneFields::RebuildZoneList()
{
    mZoneListDirty = false;
    mZones.Clear();
    const DefaultMan<TO>& tos = mTerrain.mTOs;
    for (int32_t i = 0; i < tos.count; ++i)
        if (!tos.data[i]->mZoneName.empty())
            mZones.AddIndex(tos.data[i]->mZoneName, i);
}

void SceneFields::HeatingChanged()
{
    if (mMode.mEditMode)
        RestartFields(mHeatingTimer);
    else
        ComputeHeatingField();
}

void SceneFields::SetAmbientTemperatureMax(float value)
{
    mAmbientTemperatureMax = FiniteOrZero(value, "SetAmbientTemperatureMax");
    HeatingChanged();
}

void SceneFields::SetAmbientTemperatureMin(float value)
{
    mAmbientTemperatureMin = FiniteOrZero(value, "SetAmbientTemperatureMin");
    HeatingChanged();
}

int32_t SceneFields::FirstZoneNodeAt(const VectorF& point) const
{
    // The cell's own value is the number of its first node, and NextZoneNode follows the links
    // from there.
    return *mLists.mWorldGrid.GetCellAtPoint(point);
}

int32_t SceneFields::NextZoneNode(int32_t node) const
{
    return mLists.mWorldGrid.mFragmentZones.GetNext(node);
}

TO* SceneFields::ZoneNodeTO(int32_t node) const
{
    // A node number is also the index of its object in this array. Only the upper bound is tested,
    // so the caller must stop at negative nodes, as ForEachZoneTOAt does.
    const BasicArray<TO*>& objects = mLists.mWorldGrid.mZoneTerrainObjects;
    return node < objects.count ? objects.data[node] : nullptr;
}

void SceneFields::UpdateFieldTimers()
{
    const float dt = mStep.mDt;
    const std::pair<Timer*, const char*> timers[] = {{&mGravityTimer, "Computing gravity field"},
                                                     {&mHeatingTimer, "Computing heating field"},
                                                     {&mZonesTimer, "Computing zones grid"}};
    for (const auto& [timer, text] : timers)
    {
        timer->Update(dt);
        if (!(timer->mTime < timer->mTimeLimit))
        {
            // Shown while the timer is due and before an IfDue method takes it, so the text can be
            // on screen when the long computation runs.
            mStatusLine.ShowStatusMessage(text);
        }
    }
}

VectorF SceneFields::GetGravityAtPoint(const VectorF& point) const
{
    const WorldGrid& grid = mLists.mWorldGrid;
    if (grid.mInitialised)
        return grid.GetGravityAt(point);
    // Before set-up: the scene's constant gravity.
    return mGravity;
}

void SceneFields::ResetGravity()
{
    // Cleared before the compute call below, which then sets the grid's gravity immediately even
    // in edit mode and leaves the new timer paused.
    mRadialGravity = false;
    mGravity = VectorF(0.0f, -20.0f);
    mGravityCenter = VectorF(512.0f, 512.0f);
    mGravityStrength = 20.0f;
    mGravityTimer = Timer{.mTimeLimit = 0.5f, .mPaused = true, .mHasLimit = true};
    ComputeGravityField();
}

float SceneFields::GetGravityAngleAtPoint(const VectorF& point) const
{
    const VectorF g = GetGravityAtPoint(point);
    // Gravity (0, -20) gives -pi/2 + pi/2 = 0 and (20, 0) gives pi/2. The sum is not wrapped and
    // can reach 3pi/2; zero gravity gives pi/2.
    return std::atan2(g.mY, g.mX) + Pi * 0.5f;
}

bool SceneFields::IsInsideZone(const VectorF& point, const std::string& name) const
{
    // The visit cannot stop early, so the flag is accumulated over the whole chain. An empty name
    // matches nothing.
    bool inside = false;
    if (!name.empty())
        ForEachZoneTOAt(point, [&](TO* to) { inside = inside || to->mZoneName == name; });
    return inside;
}

std::string SceneFields::GetZoneNameAtPoint(const VectorF& point) const
{
    std::string name;
    // A separate flag rather than a test for an empty name, so that the first object decides even
    // if its name has since been cleared.
    bool first = true;
    ForEachZoneTOAt(point, [&](TO* to) {
        if (first)
            name = to->mZoneName;
        first = false;
    });
    return name;
}

namespace {

// The outline's bounds when there is an outline, otherwise those of the object's quad.
RectF ZoneBounds(const TO& to) { return to.HasOutline() ? to.mOutlineBounds : to.GetQuadBounds(); }

}  // namespace

std::vector<std::string> SceneFields::GetZoneNamesAtPoint(const VectorF& point) const
{
    std::vector<std::string> names;
    ForEachZoneTOAt(point, [&](TO* to) {
        // The linear search drops repeats while keeping the order of first appearance.
        if (std::find(names.begin(), names.end(), to->mZoneName) == names.end())
            names.push_back(to->mZoneName);
    });
    return names;
}

std::vector<VectorF> SceneFields::GetZoneCenters(const std::string& name) const
{
    std::vector<VectorF> centres;
    const Zone* zone = mZones.FindZone(name);
    const DefaultMan<TO>& tos = mTerrain.mTOs;
    for (int32_t i = 0; zone && i < zone->mTOIndices.count; ++i)
    {
        const int32_t k = zone->mTOIndices.data[i];
        // The name is compared again because, until the zone list is rebuilt, an index may point
        // at another object or at one that was renamed.
        if (k >= 0 && k < tos.count && tos.data[k]->mZoneName == name)
            centres.push_back(ZoneBounds(*tos.data[k]).GetCenter());
    }
    return centres;
}

VectorF SceneFields::GetZoneCenter(const std::string& name) const
{
    const std::vector<VectorF> centres = GetZoneCenters(name);
    // (0, 0) also stands for "not found", so a caller that must tell the two apart should use
    // GetZoneCenters.
    return centres.empty() ? VectorF() : centres.front();
}

VectorF SceneFields::GetZoneCenterByPoint(const std::string& name, const VectorF& point) const
{
    // Stays (0, 0) when no object at the point carries the name.
    VectorF centre;
    bool found = false;
    ForEachZoneTOAt(point, [&](TO* to) {
        if (!found && !name.empty() && to->mZoneName == name)
        {
            centre = ZoneBounds(*to).GetCenter();
            found = true;
        }
    });
    return centre;
}

std::string SceneFields::GetZoneTextAtPoint(const std::string& name, const VectorF& point) const
{
    std::string text;
    bool found = false;
    ForEachZoneTOAt(point, [&](TO* to) {
        if (!found && !name.empty() && to->mZoneName == name)
        {
            text = to->mZoneText;
            found = true;
        }
    });
    return text;
}

VectorF SceneFields::GetRandomPointInsideZone(const std::string& name, RandomGenerator& random) const
{
    const Zone* zone = mZones.FindZone(name);
    if (!zone)
        return VectorF();
    const int32_t c = zone->mTOIndices.count;
    // Drawn before the empty check, so a known zone without objects still uses one draw; moving it
    // would shift the random sequence for later callers.
    const int32_t a = random.GetRandomI(c);
    if (c == 0)
        return VectorF();
    const DefaultMan<TO>& tos = mTerrain.mTOs;
    for (int32_t i = 0; i < c; ++i)
    {
        // Starts at the drawn entry and wraps round to find one that is still valid: with c = 3
        // and a = 2 the order is 2, 0, 1. Skipped entries use no draws.
        const int32_t k = zone->mTOIndices.data[(a + i) % c];
        if (k < 0 || k >= tos.count || tos.data[k]->mZoneName != zone->mName)
            continue;
        const RectF bounds = ZoneBounds(*tos.data[k]);
        // Two statements fix which draw goes to x and which to y; as arguments of one call their
        // order would be unspecified. The point may lie outside the object's outline, as only the
        // rectangle is used.
        const float r1 = random.GetRandom();
        const float r2 = random.GetRandom();
        const VectorF size = bounds.GetSize();
        return VectorF(bounds.mP1.mX + r1 * size.mX, bounds.mP1.mY + r2 * size.mY);
    }
    return VectorF();
}

VectorF SceneFields::RotateVectorForGravity(const VectorF& v, const VectorF& point) const
{
    // With gravity (20, 0) the angle is pi/2, so the local "down" (0, -1) becomes (1, 0), along
    // the gravity.
    return TurnVector(v, GetGravityAngleAtPoint(point));
}

VectorF SceneFields::UnRotateVectorForGravity(const VectorF& v, const VectorF& point) const
{
    return TurnVector(v, -GetGravityAngleAtPoint(point));
}

VectorF SceneFields::UnRotateVectorForGravityFromField(const VectorF& v, const VectorF& point) const
{
    // Before the grid is set up there is no stored field, so the constant gravity stands in.
    const VectorF g = mLists.mWorldGrid.mInitialised ? mLists.mWorldGrid.GetGravityFromField(point) : mGravity;
    return TurnVector(v, -(std::atan2(g.mY, g.mX) + Pi * 0.5f));
}

VectorF SceneFields::AddRotatedByGravity(const VectorF& point, const VectorF& v) const
{
    return point + RotateVectorForGravity(v, point);
}

float SceneFields::RotateAngleForGravity(float angle, const VectorF& point) const
{
    // The gravity angle is subtracted here, whereas the vector version turns by it. Under downward
    // gravity pi/2 becomes 0, and UnRotateAngleForGravity takes 0 back to pi/2, up to wrapping.
    return WrapAngle(angle - GetGravityAngleAtPoint(point) - Pi * 0.5f);
}

float SceneFields::UnRotateAngleForGravity(float angle, const VectorF& point) const
{
    return WrapAngle(GetGravityAngleAtPoint(point) + angle + Pi * 0.5f);
}

bool SceneFields::DeleteTOAt(int32_t index, bool upkeep)
{
    if (index < 0 || index >= mTerrain.mTOs.count)
        return false;
    TO* to = mTerrain.mTOs.data[index];
    // Both facts are read now because the object must not be touched after DeleteTO.
    const bool heated = to->mHeating != 0.0f;
    const bool zone = to->IsZone();
    // Leaves its layer first, so that the layer does not keep a pointer to a deleted object.
    mLists.mLayers.RemoveTO(to);
    mTerrain.DeleteTO(index);
    if (upkeep)
    {
        // Without upkeep none of this happens, and the caller has to refresh the heating and zones
        // itself, for instance once after a batch of deletions.
        mTerrain.mTOOrderChanged = true;
        if (heated)
            HeatingChanged();
        if (zone)
        {
            // Must precede OnZonesChanged, which outside edit mode fills the grid from these
            // indices straight away; the deletion has shifted those behind it.
            RebuildZoneList();
            OnZonesChanged();
        }
    }
    return true;
}

void SceneFields::DeleteMetaMapTOs()
{
    DefaultMan<TO>& tos = mTerrain.mTOs;
    // Runs from the end because a deletion moves later objects down: going forward, removing index
    // 2 would put the old index 3 there and skip it.
    for (int32_t i = tos.count - 1; i >= 0; --i)
        if (tos.data[i]->mMetaMap)
            DeleteTOAt(i, true);
    if (mTerrain.mTOOrderChanged)
    {
        // A mark left by an earlier change is taken over as well. The zone list is rebuilt even
        // when no deleted object was a zone, as the indices of the remaining ones may have moved.
        mTerrain.mTOOrderChanged = false;
        mZoneListDirty = true;
    }
}

}  // namespace SLV
