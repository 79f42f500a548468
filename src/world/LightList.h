// The scene's owner of lights beside their id table: a light's id is its slot
// in the table; a deleted light leaves a null slot until the list is rebuilt.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "foundation/DefaultMan.h"

namespace SLV {

class File;
class Light;
class Scene;
struct SceneNames;

class LightList
{
public:
    LightList();
    ~LightList();
    LightList(const LightList&) = delete;
    LightList& operator=(const LightList&) = delete;

    // A new light at the end of the list; null when the list cannot grow.
    Light* AddNew();
    // AddNew, entered in the id table, included in the scene or not.
    Light* AddLight(bool includeInScene);
    // False outside the list; otherwise destroys the light and closes the gap.
    bool DeleteAt(int32_t index);
    // Deletes every light included in the scene, from the last.
    void DeleteSceneLights();
    // Ids become list positions again; every light is reset and reseeded.
    void RebuildIndex();
    // The light of an id; null for a free or unknown slot.
    Light* GetLightByID(int32_t id) const;
    int32_t GetCount() const { return mLights.count; }
    Light* GetAt(int32_t index) const { return mLights.data[index]; }
    // Only the lights included in the scene are written.
    void Save(File& file) const;
    bool Load(File& file, const SceneNames& names);

    DefaultMan<Light> mLights;
    BasicArray<Light*> mIds;
};

}  // namespace SLV
