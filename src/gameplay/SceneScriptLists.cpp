// The whole-list queries that hand a script every world object of a kind.
#include "assembly/Assembly.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerList.h"
#include "gameplay/SceneQueries.h"
#include "particles/PS.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "world/Light.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"

namespace SLV {

namespace {

// Copies the pointers and skips empty slots, so the result can be shorter than count and its
// indices need not match the list's. Taking a raw array and a count lets lists of different types
// share it.
template <typename T>
std::vector<T*> NonNull(T* const* data, int32_t count)
{
    std::vector<T*> out;
    out.reserve(count);
    for (int32_t i = 0; i < count; ++i)
        if (data[i])
            out.push_back(data[i]);
    return out;
}

}  // namespace

// The vector is a snapshot: later changes to the list do not reach it.
std::vector<Assembly*> SceneQueries::GetAssemblies() const
{
    return NonNull(mLists.mAssemblies.data, mLists.mAssemblies.count);
}

std::vector<MO*> SceneQueries::GetMOs() const
{
    return NonNull(mLists.mMOs.data, mLists.mMOs.count);
}

// Reads the inner mPSs list, not the mPSTable that PreloadSounds walks.
std::vector<PS*> SceneQueries::GetPSs() const
{
    const DefaultMan<PS>& roots = mLists.mPSs.mPSs;
    return NonNull(roots.data, roots.count);
}

std::vector<Joint*> SceneQueries::GetJoints() const
{
    return NonNull(mLists.mJoints.data, mLists.mJoints.count);
}

// Lights are reached through GetCount and GetAt, so the null test is repeated here.
std::vector<Light*> SceneQueries::GetLights() const
{
    std::vector<Light*> out;
    for (int32_t i = 0; i < mLists.mLights.GetCount(); ++i)
        if (Light* light = mLists.mLights.GetAt(i))
            out.push_back(light);
    return out;
}

// mRuntime.mControllers must be set before this is called.
std::vector<Controller*> SceneQueries::GetControllers() const
{
    const DefaultMan<Controller>& list = mRuntime.mControllers->mControllers;
    return NonNull(list.data, list.count);
}

}  // namespace SLV
