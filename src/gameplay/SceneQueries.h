// What lies along a line or near a point: the scene's three ray casts
// through the world grid, with their debug wires and the "Ray casts"
// counter, and the range queries whose results are handed out nearest first.
// The work lists are only emptied, so repeated queries do not allocate once
// they have grown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/BasicArray.h"
#include "foundation/StringArray.h"
#include "foundation/Vector.h"

namespace SLV {

class Assembly;
class Controller;
class Joint;
class Light;
class MO;
class PS;
class SceneDrawing;
struct SceneCore;
struct SceneLists;
struct SceneRuntime;

class SceneQueries
{
public:
    SceneQueries(SceneCore& core, SceneDrawing& drawing);
    SceneQueries(const SceneQueries&) = delete;
    SceneQueries& operator=(const SceneQueries&) = delete;

    bool RayCast(const VectorF& from, const VectorF& to, VectorF* outHit, float* outT, bool terrain, bool mos,
                 MO* ignoreMO, Assembly* ignoreAssembly);
    // The first MO a ray meets before any terrain, ignoring one MO and one
    // assembly; null for none.
    MO* RayCastMO(const VectorF& from, const VectorF& to, VectorF* outHit, MO* ignoreMO, Assembly* ignoreAssembly);
    bool RayCastTerrain(const VectorF& from, const VectorF& to, VectorF* outHit);

    // Nearest first into out; the work lists are used on the way.
    void GetAssembliesInRange(const VectorF& point, float range, const std::string& tag, BasicArray<Assembly*>& out);
    void GetMOsInRange(const VectorF& point, float range, BasicArray<MO*>& out);
    void GetExplosiveMOsInRange(const VectorF& point, float range, BasicArray<MO*>& out);
    void GetJointsInRange(const VectorF& point, float range, BasicArray<Joint*>& out);

    // Work-list forms: the objects and their squared distances, in list order.
    void GetAssembliesInRange(const VectorF& point, float range, const std::string& tag);
    void GetMOsInRange(const VectorF& point, float range, bool explosiveOnly);
    void GetJointsInRange(const VectorF& point, float range);
    // Nearest first: the work lists handed out into out (emptied first);
    // of equal distances the entry later in the work list comes first.
    template <typename T>
    static void HandOutSorted(BasicArray<T*>& objects, BasicArray<float>& distances, BasicArray<T*>& out);

    void DrawWireLine(const VectorF& a, const VectorF& b);
    // Empties the work lists, keeping room for the usual queries.
    void ClearWork();

    // Whole lists: every world object of a kind, in list order (SceneScriptLists.cpp).
    std::vector<Assembly*> GetAssemblies() const;
    std::vector<MO*> GetMOs() const;
    std::vector<PS*> GetPSs() const;
    std::vector<Joint*> GetJoints() const;
    std::vector<Light*> GetLights() const;
    std::vector<Controller*> GetControllers() const;

    // Work lists of the queries, emptied and reused.
    struct QueryWork
    {
        BasicArray<Assembly*> mAssemblies{32};
        BasicArray<MO*> mMOs{32};
        BasicArray<float> mDistances{32};
        BasicArray<Joint*> mJoints{32};
        BasicArray<VectorF> mPoints{32};
        StringArray mNames;
    } mQueryWork;

private:
    void DrawRay(const VectorF& from, const VectorF& to, const VectorF* hit, uint32_t hitColor, bool drawHit);

    SceneRuntime& mRuntime;
    SceneLists& mLists;
    SceneDrawing& mDrawing;
};

template <typename T>
void SceneQueries::HandOutSorted(BasicArray<T*>& objects, BasicArray<float>& distances, BasicArray<T*>& out)
{
    out.SetSize(0, out.capacity);
    while (objects.count > 0)
    {
        int32_t best = objects.count - 1;
        for (int32_t i = objects.count - 2; i >= 0; --i)
            if (distances.data[i] < distances.data[best])
                best = i;
        out.Add(objects.data[best]);
        const int32_t last = objects.count - 1;
        objects.data[best] = objects.data[last];
        distances.data[best] = distances.data[last];
        objects.SetSize(last, objects.capacity);
        distances.SetSize(last, distances.capacity);
    }
}

}  // namespace SLV
