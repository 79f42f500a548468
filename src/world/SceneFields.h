// The scene's gravity, heating and zone fields on the world grid. A change
// while editing restarts the field's 0.5 s timer instead of recomputing over
// the whole world on every mouse move; the game recomputes what is due once
// per drawn frame, after drawing.
#pragma once

#include <string>
#include <vector>

#include "foundation/Timer.h"
#include "foundation/Vector.h"
#include "world/ZoneList.h"

namespace SLV {

struct BezierCurve;
class RandomGenerator;
struct SceneActivityLinks;
struct SceneCore;
struct SceneStep;
struct SceneEditMode;
struct SceneRuntime;
struct SceneLists;
class SceneStatusLine;
class SceneTerrain;
class TO;

class SceneFields
{
public:
    SceneFields(SceneCore& core, SceneTerrain& terrain, SceneStatusLine& statusLine);

    void SetGravityPoint(const VectorF& centre);
    void SetRadialGravity(bool radial);
    void SetGravityStrength(float strength);
    void ComputeGravityField();
    void RecomputeGravityFieldIfDue();
    void RecomputeHeatingFieldIfDue();
    void RecomputeZonesGridIfDue();
    void ComputeHeatingField();
    void ComputeZonesGrid();
    void OnZonesChanged();
    void RebuildZoneList();
    // Terrain objects in layer order; refused when the layers do not hold
    // them all. The zone list, which keeps their indices, is rebuilt.
    void SortTOsByLayers();
    void SetAmbientTemperatureMax(float value);
    void SetAmbientTemperatureMin(float value);
    void UpdateFieldTimers();

    // Back to the defaults of a new scene: downward gravity of 20, no
    // recomputation waiting. Saved settings and zones stay.
    void ResetGravity();

    VectorF GetGravityAtPoint(const VectorF& point) const;
    // atan2 of the gravity + pi/2: 0 for gravity straight down.
    float GetGravityAngleAtPoint(const VectorF& point) const;
    // Vectors and angles turned into (Rotate) and out of (UnRotate) the
    // frame whose "down" is the gravity at the point.
    VectorF RotateVectorForGravity(const VectorF& v, const VectorF& point) const;
    VectorF UnRotateVectorForGravity(const VectorF& v, const VectorF& point) const;
    // The same from the stored field only, never the per-query gravity of an edit.
    VectorF UnRotateVectorForGravityFromField(const VectorF& v, const VectorF& point) const;
    VectorF AddRotatedByGravity(const VectorF& point, const VectorF& v) const;
    float RotateAngleForGravity(float angle, const VectorF& point) const;
    float UnRotateAngleForGravity(float angle, const VectorF& point) const;
    // Lengthens a display curve's two offsets by half away from the ground
    // (SceneDisplayOffsets.cpp).
    void RaiseOffsetsFromGround(BezierCurve& curve) const;

    // Zones: terrain objects with a zone name, filed in the world grid.
    bool IsInsideZone(const VectorF& point, const std::string& name) const;
    std::string GetZoneNameAtPoint(const VectorF& point) const;
    // Every zone name at the point once, in chain order.
    std::vector<std::string> GetZoneNamesAtPoint(const VectorF& point) const;
    // Centres of the bounding rectangles of the zone's terrain objects that
    // still carry its name (the first one, or all in the zone's order);
    // (0, 0) or none for an unknown zone.
    VectorF GetZoneCenter(const std::string& name) const;
    std::vector<VectorF> GetZoneCenters(const std::string& name) const;
    // The first terrain object at the point that carries the zone name: the
    // centre of its bounding rectangle and its zone text.
    VectorF GetZoneCenterByPoint(const std::string& name, const VectorF& point) const;
    std::string GetZoneTextAtPoint(const std::string& name, const VectorF& point) const;
    // A point in the bounding rectangle of one of the zone's terrain objects,
    // drawn from the generator (three draws); an unknown zone draws nothing.
    VectorF GetRandomPointInsideZone(const std::string& name, RandomGenerator& random) const;
    // Calls f with every terrain object the zones grid lists at the point.
    template <typename F>
    void ForEachZoneTOAt(const VectorF& point, F&& f) const;

    bool mRadialGravity = false;
    VectorF mGravity{0.0f, -20.0f};
    VectorF mGravityCenter{512.0f, 512.0f};
    float mGravityStrength = 20.0f;
    // Deferred recomputations of the fields: paused while idle, due at 0.5 s.
    Timer mGravityTimer{.mTimeLimit = 0.5f, .mPaused = true, .mHasLimit = true};
    Timer mHeatingTimer{.mTimeLimit = 0.5f, .mPaused = true, .mHasLimit = true};
    bool mHeatingDirty = false;
    Timer mZonesTimer{.mTimeLimit = 0.5f, .mPaused = true, .mHasLimit = true};
    bool mZonesDirty = false;
    // Heating by sun and shadow: base heat, its factor on the day-light
    // intensity, the default limits, and whether either speed is set.
    float mAmbientTemperatureChangeSpeed = 0.0f;
    float mLightHeatingSpeed = 0.0f;
    float mAmbientTemperatureMax = 1.0f;
    float mAmbientTemperatureMin = -1.0f;
    bool mLightHeatingOrCoolingON = false;
    ZoneList mZones;
    bool mZoneListDirty = false;  // rebuilt at the next update

    // A heat source changed: the heating field is recomputed, after a
    // pause while editing.
    void HeatingChanged();
    // Takes the terrain object out of its layer and the list; with upkeep,
    // marks the order changed and brings the heating and zones up to date.
    // False for an index outside the list.
    bool DeleteTOAt(int32_t index, bool upkeep);
    // The meta-map objects that scripts place go (a reset or save removes
    // them); the order mark they leave becomes a zone-list rebuild.
    void DeleteMetaMapTOs();

    // The scene's activity calls, handed down by the holder; null: no activity answers.
    const SceneActivityLinks* mActivityLinks = nullptr;

private:
    // The editor shows the circle grid once gravity is radial.
    void ShowCircleGrid();
    // The zones grid's list at a point, node by node (-1 ends it); a node's
    // object is null past the list's end.
    int32_t FirstZoneNodeAt(const VectorF& point) const;
    int32_t NextZoneNode(int32_t node) const;
    TO* ZoneNodeTO(int32_t node) const;

    SceneStep& mStep;
    SceneEditMode& mMode;
    SceneRuntime& mRuntime;
    SceneLists& mLists;
    SceneTerrain& mTerrain;
    SceneStatusLine& mStatusLine;
};

template <typename F>
void SceneFields::ForEachZoneTOAt(const VectorF& point, F&& f) const
{
    for (int32_t node = FirstZoneNodeAt(point); node >= 0; node = NextZoneNode(node))
        if (TO* to = ZoneNodeTO(node))
            f(to);
}

// v turned counter-clockwise by a radians.
VectorF TurnVector(const VectorF& v, float a);

}  // namespace SLV
