/*
 * Creates, deletes, numbers, saves and loads the lights of a scene. The list owns the lights while
 * the id table holds plain pointers to them, so a deletion clears the light's slot before the
 * light is destroyed. Positions in the list shift on a deletion but ids stay put until the index
 * is rebuilt. Loading deletes the scene's present lights first, then appends those it reads, each
 * under a fresh id.
 */
#include "world/LightList.h"

#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "world/Light.h"
#include "world/SceneWorldCalls.h"

namespace SLV {

namespace {

// More lights than any scene holds: a count above it is a damaged record.
constexpr int32_t MaxLoadedLights = 65536;

}  // namespace

LightList::LightList() = default;

LightList::~LightList()
{
    mLights.DeleteAll();
    mIds.Free();
}

Light* LightList::AddNew()
{
    return mLights.AddNew();
}

Light* LightList::AddLight(bool includeInScene)
{
    Light* light = AddNew();
    if (!light)
        return nullptr;
    light->mID = mIds.count;
    mIds.Add(light);
    light->SetIncludeInScene(includeInScene);
    return light;
}

bool LightList::DeleteAt(int32_t index)
{
    if (index < 0 || index >= mLights.count)
        return false;
    Light* light = mLights.data[index];
    // The slot is cleared only if it points to this very light, so an id never entered in the
    // table cannot wipe another light's slot.
    if (light->mID >= 0 && light->mID < mIds.count && mIds.data[light->mID] == light)
        mIds.data[light->mID] = nullptr;
    return mLights.Delete(index);
}

void LightList::DeleteSceneLights()
{
    // Runs backwards because each deletion moves the later lights down one place.
    for (int32_t i = mLights.count - 1; i >= 0; --i)
        if (mLights.data[i]->mIncludeInScene)
            DeleteAt(i);
}

void LightList::RebuildIndex()
{
    mIds.SetSize(0, mIds.capacity < 4096 ? 4096 : mIds.capacity);
    for (int32_t i = 0; i < mLights.count; ++i)
    {
        Light* light = mLights.data[i];
        light->mID = i;
        mIds.Add(light);
    }
    for (int32_t i = 0; i < mLights.count; ++i)
    {
        Light* light = mLights.data[i];
        light->Reset();
        light->mRandom.SetSeed(i + 1);
    }
}

Light* LightList::GetLightByID(int32_t id) const
{
    return id >= 0 && id < mIds.count ? mIds.data[id] : nullptr;
}

void LightList::Save(File& file) const
{
    int32_t n = 0;
    // The selection is stored as a position among the written lights: with light 1 left out and
    // light 3 selected, 2 is written.
    int32_t selected = mLights.selected;
    for (int32_t i = 0; i < mLights.count; ++i)
    {
        if (mLights.data[i]->mIncludeInScene)
            ++n;
        else if (i < mLights.selected)
            --selected;
    }
    file.SaveInt(n);
    file.SaveInt(selected);
    for (int32_t i = 0; i < mLights.count; ++i)
        if (mLights.data[i]->mIncludeInScene)
            mLights.data[i]->Save(file);
}

bool LightList::Load(File& file, const SceneNames& names)
{
    DeleteSceneLights();
    int32_t n = 0;
    int32_t selected = -1;
    if (!file.LoadInt(n) || !file.LoadInt(selected))
        return false;
    if (n < 0 || n > MaxLoadedLights)
    {
        SLVLogger::Error("LightList::Load() - bad light count " + std::to_string(n));
        return false;
    }
    for (int32_t i = 0; i < n; ++i)
    {
        Light* light = AddNew();
        if (!light)
            return false;
        light->mID = mIds.count;
        mIds.Add(light);
        PutInScene(*light, names);
        const bool ok = light->Load(file, false);
        // Light::Load takes the light out of the scene at its end, so this must follow it. It
        // precedes the failure check so that a half-read light still goes with the next
        // DeleteSceneLights.
        light->SetIncludeInScene(true);
        if (!ok)
            return false;
    }
    if (selected >= -1 && selected < mLights.count)
        mLights.selected = selected;
    return true;
}

}  // namespace SLV
