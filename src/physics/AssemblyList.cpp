/*
 * Owns the assemblies in a hand-kept slot array and gives each two ids: a pool id that is reused
 * after deletion, and a table id that is its position in an append-only table. Add ties these
 * steps together and Delete undoes them, ending in DeleteAt, which destroys the object and closes
 * the gap. Init has to run first, since the maximum count starts at zero and Add then finds no
 * room.
 */
#include "physics/AssemblyList.h"

#include "foundation/DefaultMan.h"
#include "physics/AssemblyLinks.h"
#include "physics/MOList.h"

namespace SLV {

AssemblyList::~AssemblyList()
{
    // Going from the end means no slots have to be shifted.
    while (count > 0)
        DeleteAt(count - 1);
    void** slots = reinterpret_cast<void**>(data);
    detail::SlotsSetSize(slots, count, capacity, 0, 0);
    data = reinterpret_cast<Assembly**>(slots);
}

void AssemblyList::Init(int32_t maxCount)
{
    mMaxCount = maxCount > 0 ? maxCount : 0;
    mIDTable.SetSize(0, mMaxCount);
    mActiveList.SetSize(0, mMaxCount);
    mIDPool.Reset(mMaxCount);
}

Assembly* AssemblyList::AppendNew()
{
    if (count >= capacity)
    {
        void** slots = reinterpret_cast<void**>(data);
        const bool grown = detail::SlotsSetSize(slots, count, capacity, count,
                                                detail::SlotsGrownCapacity(count, growStep));
        data = reinterpret_cast<Assembly**>(slots);
        if (!grown)
            return nullptr;
    }
    Assembly* assembly = CreateAssemblyObject();
    if (!assembly)
        return nullptr;
    data[count++] = assembly;
    if (count == 1)
        selected = 0;
    return assembly;
}

bool AssemblyList::DeleteAt(int32_t index)
{
    if (index < 0 || index >= count)
        return false;
    // The table must not name it while it goes: its destructor unlinks its fly-out partners by id.
    const int32_t id = AssemblyIDRef(data[index]);
    if (mIDTable.IsValidIndex(id) && mIDTable.data[id] == data[index])
        mIDTable.data[id] = nullptr;
    DestroyAssemblyObject(data[index]);
    for (int i = index; i + 1 < count; ++i)
        data[i] = data[i + 1];
    --count;
    // Keeps the selection on the same assembly: with 3 listed and index 2 selected, deleting index
    // 0 gives 1. Deleting the selected last one falls back to the new last, or to -1 once the list
    // is empty.
    if (selected > index)
        --selected;
    if (selected > count - 1)
        selected = count - 1;
    return true;
}

Assembly* AssemblyList::Add()
{
    const int32_t id = mIDPool.mUsedCount < mMaxCount ? mIDPool.Take() : -1;
    if (id < 0)
    {
        ReportListFull("Assemblies");
        return nullptr;
    }
    Assembly* assembly = AppendNew();
    if (!assembly)
    {
        // The id was taken before the object existed, so it goes back, or the pool would shrink by
        // one.
        mIDPool.Release(id);
        return nullptr;
    }
    AssemblyPairIndexRef(assembly) = id;
    mIDTable.Add(assembly);
    AssemblyIDRef(assembly) = mIDTable.count - 1;
    AssemblyActiveRef(assembly) = true;
    mActiveList.Add(assembly);
    return assembly;
}

bool AssemblyList::Delete(Assembly* assembly)
{
    if (!assembly)
        return false;
    mIDPool.Release(AssemblyPairIndexRef(assembly));
    const int32_t id = AssemblyIDRef(assembly);
    if (mIDTable.IsValidIndex(id) && mIDTable.data[id] == assembly)
        mIDTable.data[id] = nullptr;
    if (AssemblyActiveRef(assembly))
        for (int i = 0; i < mActiveList.count; ++i)
            if (mActiveList.data[i] == assembly)
            {
                // The last entry fills the hole, so the active list does not keep its order.
                mActiveList.data[i] = mActiveList.data[--mActiveList.count];
                break;
            }
    for (int i = 0; i < count; ++i)
        if (data[i] == assembly)
            return DeleteAt(i);
    return false;
}

void AssemblyList::ActivateAll()
{
    for (int i = 0; i < count; ++i)
        if (!AssemblyActiveRef(data[i]))
        {
            AssemblyActiveRef(data[i]) = true;
            mActiveList.Add(data[i]);
        }
}

void AssemblyList::UpdateFlyOutLinks()
{
    for (int32_t i = mActiveList.count - 1; i >= 0; --i)
        UpdateAssemblyFlyOutAssemblies(mActiveList.data[i]);
    // A pass of its own, so no marks are cleared until every active assembly has been updated.
    for (int32_t i = mActiveList.count - 1; i >= 0; --i)
        ClearAssemblyFlyOutPairs(mActiveList.data[i]);
}

}  // namespace SLV
