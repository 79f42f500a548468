/*
 * Looks up zones by name and files terrain-object indices under them. Both methods scan from the
 * back, so of two zones with one name the later is found and extended.
 */
#include "world/ZoneList.h"

namespace SLV {

Zone* ZoneList::FindZone(const std::string& name) const
{
    if (name.empty())
        return nullptr;
    for (int i = mZones.count - 1; i >= 0; --i)
        if (mZones.data[i]->mName == name)
            return mZones.data[i];
    return nullptr;
}

void ZoneList::AddIndex(const std::string& name, int32_t index)
{
    for (int i = mZones.count - 1; i >= 0; --i)
        if (mZones.data[i]->mName == name)
        {
            mZones.data[i]->mTOIndices.Add(index);
            return;
        }
    Zone* zone = mZones.AddNew();
    if (!zone)
        return;
    zone->mName = name;
    zone->mTOIndices.Add(index);
}

}  // namespace SLV
