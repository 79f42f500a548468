/*
 * Holds the root particle systems and keeps three views of them in step: the table by id, the map
 * by serial and the list of active roots. AddPS enters a new root in all of them, and DeletePS
 * takes it out of all of them before the owning list deletes it. RebuildIndex refills the table
 * with whole trees, so ids change there while serials do not. UpdateAll and ClearCollidedLists
 * walk the active roots only.
 */
#include "particles/PSList.h"

#include <algorithm>

#include "foundation/SLVLogger.h"
#include "particles/PS.h"

namespace SLV {

PSList::PSList()
{
    mPSTable.SetSize(0, ReservedCount);
    mActivePSs.SetSize(0, ReservedCount);
}

PSList::~PSList()
{
    mActivePSs.Free();
    mPSTable.Free();
    for (int32_t i = mPSs.count - 1; i >= 0; --i)
        mPSs.Delete(i);
}

PS* PSList::AddPS()
{
    if (mPSs.count > MaxCount - 1)
        return nullptr;
    PS* ps = mPSs.AddNew();
    if (!ps)
        return nullptr;
    ps->mPSList = this;
    AddToTable(ps);
    mActivePSs.Add(ps);
    return ps;
}

void PSList::AddToTable(PS* ps)
{
    ps->mLinks = mLinks;
    ps->mID = mPSTable.count;
    mPSTable.Add(ps);
    mBySerial[ps->mSerial.Get()] = ps;
}

void PSList::Forget(const PS* ps)
{
    // The slot is emptied, not removed, so the PSs behind it keep the ids that equal their table
    // index. The pointer test spares a slot that now belongs to another PS.
    if (ps->mID >= 0 && ps->mID < mPSTable.count && mPSTable.data[ps->mID] == ps)
        mPSTable.data[ps->mID] = nullptr;
    auto found = mBySerial.find(ps->mSerial.Get());
    if (found != mBySerial.end() && found->second == ps)
        mBySerial.erase(found);
}

PS* PSList::GetBySerial(uint64_t serial) const
{
    auto found = mBySerial.find(serial);
    return found == mBySerial.end() ? nullptr : found->second;
}

bool PSList::DeletePS(int32_t index)
{
    if (index < 0 || index >= mPSs.count || !mPSs.data[index])
        return false;
    PS* ps = mPSs.data[index];
    Forget(ps);
    RemoveFromActive(ps);
    return mPSs.Delete(index);
}

bool PSList::DeleteAll()
{
    // A failed delete must end the loop, since the count would never reach 0.
    while (mPSs.count > 0)
        if (!DeletePS(mPSs.count - 1))
            return false;
    mActivePSs.SetSize(0, mActivePSs.capacity);
    return true;
}

void PSList::RemoveFromActive(PS* ps)
{
    for (int32_t i = 0; i < mActivePSs.count; ++i)
        if (mActivePSs.data[i] == ps)
        {
            // The last entry fills the gap, so order is not kept: A, B, C, D without B becomes A,
            // D, C.
            mActivePSs.data[i] = mActivePSs.data[mActivePSs.count - 1];
            --mActivePSs.count;
            return;
        }
}

void PSList::RebuildIndex()
{
    mPSTable.growStep = 0;
    mPSTable.SetSize(0, std::max(mPSTable.capacity, ReservedCount));
    mActivePSs.SetSize(0, std::max(mActivePSs.capacity, ReservedCount));
    for (int32_t j = 0; j < mPSs.count; ++j)
    {
        PS* root = mPSs.data[j];
        int32_t n = 0;
        root->CountDescendants(n);
        // The bound is inclusive because n leaves out the root: 3 descendants give k = 0 to 3,
        // four table entries.
        for (int32_t k = 0; k <= n; ++k)
            AddToTable(PS::GetPSInTree(root, k));
    }
    for (int32_t j = 0; j < mPSs.count; ++j)
    {
        PS* root = mPSs.data[j];
        root->mRandomGenerator.SetSeed(j + 1);
        root->Reset();
        if (root->mActive)
            mActivePSs.Add(root);
    }
}

void PSList::ActivateAll()
{
    if (mPSs.count == mActivePSs.count)
        return;
    // Refilling in list order also undoes the reordering that RemoveFromActive leaves.
    mActivePSs.count = 0;
    for (int32_t i = 0; i < mPSs.count; ++i)
    {
        mPSs.data[i]->mActive = true;
        mActivePSs.Add(mPSs.data[i]);
    }
}

void PSList::ClearCollidedLists()
{
    for (int32_t i = 0; i < mActivePSs.count; ++i)
        mActivePSs.data[i]->ClearCollidedLists();
}

void PSList::RefreshParticleTextures()
{
    for (int32_t i = 0; i < mPSs.count; ++i)
        mPSs.data[i]->RefreshTexturesTree();
}

void PSList::UpdateAll(bool timing, bool emit)
{
    const int64_t start = timing ? ReadPerformanceCounter() : 0;
    for (int32_t i = 0; i < mActivePSs.count; ++i)
        mActivePSs.data[i]->Update(emit);
    if (timing && gSLVLogger)
    {
        // Total time and number of passes.
        StatTimerValue& t = gSLVLogger->items[StatParticleUpdate].Timer();
        const int64_t stop = ReadPerformanceCounter();
        t.start = start;
        t.stop = stop;
        t.ticks += stop - start;
        t.samples += 1;
    }
}

}  // namespace SLV
