// Named zones: each a set of terrain objects that carry the same zone name
// (compared exactly, so letter case matters), listed by their index in the
// scene's terrain-object list.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/BasicArray.h"
#include "foundation/DefaultMan.h"

namespace SLV {

struct Zone
{
    std::string mName;
    BasicArray<int32_t> mTOIndices{16};  // ascending
};

class ZoneList
{
public:
    // The last zone of that name; null for an empty name or none.
    Zone* FindZone(const std::string& name) const;
    // Adds the index to the zone of that name, or appends a new zone.
    void AddIndex(const std::string& name, int32_t index);
    void Clear() { mZones.DeleteAll(); }

    DefaultMan<Zone> mZones;  // in order of first appearance
};

}  // namespace SLV
