/*
 * Keeps the ids of an assembly's radars in the order they were added, while the radars themselves
 * live in the scene's radar list. Each access therefore finds the scene first and then resolves an
 * id there, which can come back empty. The Assembly methods at the end create radars through this
 * list and draw their rays.
 */
#include "assembly/RadarMan.h"

#include <algorithm>

#include "assembly/Assembly.h"
#include "assembly/AssemblySceneLinks.h"
#include "foundation/Strings.h"
#include "world/Radar.h"
#include "world/SceneDrawing.h"
#include "world/SceneLists.h"
#include "world/SceneWorldLinks.h"

namespace SLV {

// The owner's scene goes first; mScene serves when there is no owner or the owner has no scene.
Scene* RadarMan::GetScene() const { return mOwner && mOwner->mScene ? mOwner->mScene : mScene; }

const AssemblySceneLinkCalls& RadarMan::SceneCalls() const
{
    // Without an owner there is no table to ask the scene through.
    static const AssemblySceneLinkCalls none;
    // The result is a reference, so the fallback is static and outlives the call.
    return mOwner ? *mOwner : none;
}

Radar* RadarMan::AddRadar(const std::string& name)
{
    Scene* scene = GetScene();
    if (!scene)
        return nullptr;
    Radar* radar = ListsOf(SceneCalls().GetSceneCore(scene))->mRadars.AddRadar();
    if (!radar)
        return nullptr;
    radar->mName = name;
    radar->mScene = scene;
    radar->mOwner = mOwner;
    // Keeping the id instead of the pointer means a radar that has left the scene's list is looked
    // up and missed, not reached through a stale address.
    mIDs.Add(radar->mID);
    return radar;
}

Radar* RadarMan::GetRadar(const std::string& name) const
{
    Scene* scene = GetScene();
    if (!scene)
        return nullptr;
    // Names may repeat; going from the end finds the radar added last.
    for (int32_t i = mIDs.count - 1; i >= 0; --i)
        if (Radar* radar = ListsOf(SceneCalls().GetSceneCore(scene))->mRadars.GetByID(mIDs.data[i]); radar && radar->mName == name)
            return radar;
    return nullptr;
}

Radar* RadarMan::GetRadarByIndex(int32_t index) const
{
    Scene* scene = GetScene();
    if (!scene || !mIDs.IsValidIndex(index))
        return nullptr;
    // A valid index can still give null, so callers check the result.
    return ListsOf(SceneCalls().GetSceneCore(scene))->mRadars.GetByID(mIDs.data[index]);
}

bool RadarMan::DeleteRadar(const std::string& name)
{
    Scene* scene = GetScene();
    if (!scene)
        return false;
    for (int32_t i = mIDs.count - 1; i >= 0; --i)
        if (const Radar* radar = ListsOf(SceneCalls().GetSceneCore(scene))->mRadars.GetByID(mIDs.data[i]);
            radar && radar->mName == name)
            return DeleteRadarByIndex(i);
    return false;
}

bool RadarMan::DeleteRadarByIndex(int32_t index)
{
    Scene* scene = GetScene();
    if (!scene || !mIDs.IsValidIndex(index))
        return false;
    // Read before the move, which puts another id in this slot.
    const int32_t id = mIDs.data[index];
    // The id goes to the end and is cut off by the smaller count: 4, 7, 9 with index 1 becomes 4,
    // 9.
    mIDs.MoveElement(index, mIDs.count - 1);
    --mIDs.count;
    RadarList& radars = ListsOf(SceneCalls().GetSceneCore(scene))->mRadars;
    radars.DeleteRadar(radars.GetByID(id));
    return true;
}

void RadarMan::DeleteAll()
{
    // From the end, so each removal leaves the lower indices valid.
    for (int32_t i = mIDs.count - 1; i >= 0; --i)
        DeleteRadarByIndex(i);
}

std::string RadarMan::ToString() const { return "RadarMan, radar count: " + IntToString(mIDs.count); }

}  // namespace SLV

namespace SLV {

// The assembly's radar services.

Radar* Assembly::AddRadar(const std::string& name) { return mRadarMan.AddRadar(name); }

Radar* Assembly::AddRadar(const std::string& name, float range)
{
    Radar* radar = mRadarMan.AddRadar(name);
    // A radar that could not be added is passed on as null, without a range.
    if (radar)
        radar->SetConeRange(range);
    return radar;
}

Radar* Assembly::AddRadar(const std::string& name, VectorF point, float angle, float arc, float range)
{
    Radar* radar = mRadarMan.AddRadar(name);
    if (radar)
        radar->SetUpCone(point, angle, arc, range);
    return radar;
}

void Assembly::DrawWiresAllRadars()
{
    if (!mScene)
        return;
    for (int32_t i = 0; i < mRadarMan.GetRadarsCount(); ++i)
    {
        Radar* radar = mRadarMan.GetRadarByIndex(i);
        if (!radar)
            continue;
        // A radar already scanned is drawn from the rays it holds.
        if (!radar->mScanned)
            radar->Scan();
        // Each line needs an end and a colour, so the shorter list decides: 5 ends and 3 colours
        // draw 3 lines.
        const int32_t n = std::min(radar->mRayEnds.count, radar->mRayColors.count);
        for (int32_t r = 0; r < n; ++r)
            GetSceneDrawing(mScene).mDebugWireMesh.AddLine(radar->mConePoint, radar->mRayEnds.data[r],
                                                         radar->mRayColors.data[r]);
    }
}

}  // namespace SLV
