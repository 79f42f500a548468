// The scene's owning list of assemblies (live blueprint instances) with the
// same bounded id pool, append-only id table and active list as the MO list.
// Assemblies live above physics: the list makes, destroys and reads them
// through the calls of physics/PhysicsLinks.h on its set, so it keeps its own slot
// array in the DefaultMan layout rather than a DefaultMan of an incomplete type.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "physics/IdPool.h"
#include "physics/PhysicsLinks.h"

namespace SLV {

class Assembly;

class AssemblyList : public PhysicsLinkCalls
{
public:
    AssemblyList() = default;
    ~AssemblyList();
    AssemblyList(const AssemblyList&) = delete;
    AssemblyList& operator=(const AssemblyList&) = delete;

    // Sets the maximum count; the id table, the active list and the ids start empty.
    void Init(int32_t maxCount);
    // A new assembly appended at the end; null when the maximum is reached
    // (logged once per run, shared with the MO list) or it cannot be made.
    Assembly* Add();
    // Deletes the assembly with its ids; false for null or one not listed.
    bool Delete(Assembly* assembly);
    void ActivateAll();
    // After each step: links of pairs that stopped touching end, then the touched marks clear.
    void UpdateFlyOutLinks();

    Assembly* AppendNew();
    bool DeleteAt(int32_t index);
    Assembly* GetByID(int32_t id) const { return mIDTable.IsValidIndex(id) ? mIDTable.data[id] : nullptr; }
    // Compares addresses only, so a pointer to a deleted assembly is never read.
    bool Contains(const Assembly* assembly) const
    {
        for (int32_t i = 0; i < count; ++i)
            if (data[i] == assembly)
                return true;
        return false;
    }

    Assembly** data = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    int32_t growStep = 0;
    int32_t selected = -1;
    IdPool mIDPool;
    BasicArray<Assembly*> mIDTable;
    BasicArray<Assembly*> mActiveList;
    int32_t mMaxCount = 0;
};

}  // namespace SLV
