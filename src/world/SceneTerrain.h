// The scene's terrain objects and water bodies, and what the scene does with
// them each update: terrain lines re-entered into the world grid when an
// object's lines changed, and the editor's frame counters; the bounds of the
// scene's content, and the editor's groups.
#pragma once

#include <cstdint>

#include "foundation/DefaultMan.h"
#include "foundation/Rect.h"
#include "foundation/Vector.h"
#include "world/SceneTypes.h"

namespace SLV {

struct SceneCore;
struct SceneNames;
struct SceneLists;
class TO;
class Water;
class WorldGrid;

class SceneTerrain
{
public:
    explicit SceneTerrain(SceneCore& core);
    ~SceneTerrain();
    SceneTerrain(const SceneTerrain&) = delete;
    SceneTerrain& operator=(const SceneTerrain&) = delete;

    // A new terrain object of this scene, appended to the list.
    TO* AddTO();
    // Takes the object's lines out of the grid and deletes it.
    bool DeleteTO(int32_t index);
    // Objects whose lines changed leave the grid and, with collisions on,
    // enter it again with their new outline; the flags are cleared.
    void UpdateChangedTOLines();
    // One step of every object's change and flash counters.
    void AdvanceTOFrameCounters();
    // Fills the water being drawn from a surface point in the grid.
    void FillWaterAt(const VectorF& surfacePoint);
    // A new body appended to the water list, filled from the point; null
    // when it cannot be made.
    Water* AddWaterAt(const VectorF& surfacePoint);
    // The world grid's terrain cells once set up; before that the bounds of
    // the objects in layers that do not scroll apart, or of all of them.
    RectF GetTerrainRect() const;
    // The union of the lights' lit areas, of the particle systems' bounds,
    // and the scene's: the terrain's, with the lights', else the PSs'.
    RectF GetLightsRect() const;
    RectF GetPSsRect() const;
    RectF GetSceneRect() const;
    // Adds the objects of the layers lit as type 1 to out; false when there are none.
    bool GetLayerType1TerrainRect(RectF& out) const;
    // A group that a scene import takes along lists the edit id (in its list
    // of terrain objects, lights, or the one named).
    bool IsTOInIncludedGroup(int32_t editId) const { return IsInIncludedGroup(&SceneGroup::mTOs, editId); }
    bool IsLightInIncludedGroup(int32_t editId) const { return IsInIncludedGroup(&SceneGroup::mLights, editId); }
    bool IsInIncludedGroup(BasicArray<int32_t> SceneGroup::*list, int32_t editId) const;

    SceneNames& mNames;
    SceneLists& mLists;
    DefaultMan<TO> mTOs;
    DefaultMan<Water> mWaters;
    Water* mNewWater = nullptr;
    // Objects were added to or taken from the layers since the meta-map
    // clean-up last looked; it rebuilds the zone list then.
    bool mTOOrderChanged = false;
    // The world grid the lines go into: the scene's own unless set otherwise; not owned.
    WorldGrid* mWorldGrid = nullptr;
    // The editor's named groups of terrain objects, entries, PSs and lights (by edit id).
    DefaultMan<SceneGroup> mGroups;

private:
    void RemoveFromGrid(TO& object);
};

// The scene's bounds helpers: RectF() stands for no bounds, which a union
// with another rectangle replaces; a terrain object's bounds are its
// outline's, or its quad's without one.
bool IsEmptyBounds(const RectF& rect);
void UniteBounds(RectF& total, const RectF& rect);
RectF TOBounds(const TO& to);

}  // namespace SLV
