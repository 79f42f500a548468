// An assembly's radars, named by their ids in the scene's radar list: the
// scene owns the radars, so a radar deleted elsewhere leaves only a stale id.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/BasicArray.h"

namespace SLV {

class Assembly;
class AssemblySceneLinkCalls;
class Radar;
class Scene;

class RadarMan
{
public:
    // A new named radar in the scene's list, aimed past the owner's MOs; null without a scene.
    Radar* AddRadar(const std::string& name);
    // The last radar of that name.
    Radar* GetRadar(const std::string& name) const;
    Radar* GetRadarByIndex(int32_t index) const;
    int32_t GetRadarsCount() const { return mIDs.count; }
    // The last radar of that name leaves the manager and the scene; false when none.
    bool DeleteRadar(const std::string& name);
    // False out of range or without a scene; else the id goes and its radar, if any.
    bool DeleteRadarByIndex(int32_t index);
    // Every radar, last first.
    void DeleteAll();
    // "RadarMan, radar count: " and the count.
    std::string ToString() const;
    // The scene the owner lives in, else the one set here.
    Scene* GetScene() const;
    // The owner's scene calls.
    const AssemblySceneLinkCalls& SceneCalls() const;

    BasicArray<int32_t> mIDs;
    Assembly* mOwner = nullptr;
    Scene* mScene = nullptr;
};

}  // namespace SLV
