/*
 * Stores the pair flags in a hash table with linear probing, and beside it a list of partners for
 * each index. Insert and EraseIfDefault change both together, so each stored pair appears in the
 * lists of both its indices. Setters that leave a default go through Insert; those that return to
 * it look the entry up and let EraseIfDefault drop it once no flag is left. Growing and erasing
 * move entries, so a pointer or reference to one must not be kept across either.
 */
#include "physics/PairFlags.h"

#include <atomic>

namespace SLV {

// The smaller index fills the upper half, so (7, 3) and (3, 7) both give 0x0000000300000007.
// Callers turn negative indices away first; (-1, -1) would equal EmptyKey.
uint64_t PairFlags::Key(int32_t a, int32_t b)
{
    const uint32_t low = uint32_t(a < b ? a : b);
    const uint32_t high = uint32_t(a < b ? b : a);
    return (uint64_t(low) << 32) | high;
}

size_t PairFlags::Slot(uint64_t key) const
{
    uint64_t h = key * 0x9E3779B97F4A7C15ull;
    // The mask in the next line keeps only low bits, so the better mixed high bits are folded down
    // first.
    h ^= h >> 29;
    return size_t(h) & (mSlots.size() - 1);
}

PairFlags::Entry* PairFlags::FindKey(uint64_t key) const
{
    // Also covers a table not yet allocated, whose size of 0 would make the mask wrap round. Past
    // this point the loop ends, because at least half the slots are empty.
    if (mCount == 0)
        return nullptr;
    const size_t mask = mSlots.size() - 1;
    Entry* slots = const_cast<Entry*>(mSlots.data());
    for (size_t i = Slot(key);; i = (i + 1) & mask)
    {
        if (slots[i].mKey == key)
            return &slots[i];
        if (slots[i].mKey == EmptyKey)
            return nullptr;
    }
}

const PairFlags::Entry* PairFlags::Find(int32_t a, int32_t b) const
{
    return a < 0 || b < 0 ? nullptr : FindKey(Key(a, b));
}

bool PairFlags::Bounces(int32_t a, int32_t b) const
{
    const Entry* entry = Find(a, b);
    return !entry || !entry->mNoBounce;
}

bool PairFlags::Overlaps(int32_t a, int32_t b) const
{
    const Entry* entry = Find(a, b);
    return entry && entry->mOverlap;
}

bool PairFlags::Touched(int32_t a, int32_t b) const
{
    const Entry* entry = Find(a, b);
    return entry && entry->mTouched;
}

void PairFlags::Grow()
{
    std::vector<Entry> old;
    old.swap(mSlots);
    // The new table must be in place before rehashing, since Slot takes its mask from the size of
    // mSlots.
    mSlots.assign(old.empty() ? 16 : old.size() * 2, Entry{EmptyKey, 0, 0, 0});
    const size_t mask = mSlots.size() - 1;
    for (const Entry& entry : old)
    {
        if (entry.mKey == EmptyKey)
            continue;
        size_t i = Slot(entry.mKey);
        while (mSlots[i].mKey != EmptyKey)
            i = (i + 1) & mask;
        mSlots[i] = entry;
    }
}

size_t PairFlags::Bytes() const
{
    size_t bytes = mSlots.capacity() * sizeof(Entry) + mPartners.capacity() * sizeof(mPartners[0]);
    for (const std::vector<int32_t>& partners : mPartners)
        bytes += partners.capacity() * sizeof(int32_t);
    return bytes;
}

void PairFlags::Link(uint64_t key)
{
    const uint32_t low = uint32_t(key >> 32), high = uint32_t(key);
    // low never exceeds high, so room for high is enough for both.
    if (mPartners.size() <= high)
        mPartners.resize(size_t(high) + 1);
    mPartners[low].push_back(int32_t(high));
    // An index paired with itself is listed once, and Unlink removes it once.
    if (high != low)
        mPartners[high].push_back(int32_t(low));
}

void PairFlags::Unlink(uint64_t key)
{
    const uint32_t low = uint32_t(key >> 32), high = uint32_t(key);
    auto drop = [](std::vector<int32_t>& list, int32_t other) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == other)
            {
                list[i] = list.back();
                list.pop_back();
                return;
            }
    };
    drop(mPartners[low], int32_t(high));
    if (high != low)
        drop(mPartners[high], int32_t(low));
}

PairFlags::Entry& PairFlags::Insert(uint64_t key)
{
    if (Entry* entry = FindKey(key))
        return *entry;
    // At most half full, so that a miss ends soon.
    if (size_t(mCount + 1) * 2 > mSlots.size())
        Grow();
    const size_t mask = mSlots.size() - 1;
    size_t i = Slot(key);
    while (mSlots[i].mKey != EmptyKey)
        i = (i + 1) & mask;
    mSlots[i] = Entry{key, 0, 0, 0};
    ++mCount;
    Link(key);
    return mSlots[i];
}

// An entry back at the defaults leaves; the entries after it in its run move
// back so that no lookup meets a hole before its own key.
void PairFlags::EraseIfDefault(Entry& entry)
{
    if (entry.mNoBounce || entry.mOverlap || entry.mTouched)
        return;
    const size_t mask = mSlots.size() - 1;
    size_t hole = size_t(&entry - mSlots.data());
    // Must come before the shift below, which may put another pair's key in this slot.
    Unlink(entry.mKey);
    for (size_t j = (hole + 1) & mask; mSlots[j].mKey != EmptyKey; j = (j + 1) & mask)
    {
        const size_t home = Slot(mSlots[j].mKey);
        // An entry stays if its home lies after the hole and no later than j, counted round the
        // end of the table. With the hole at 5 and j at 7, home 6 stays and home 5 moves. With the
        // hole at 14 and j at 1 of 16 slots, home 15 stays and home 13 moves.
        const bool staysPut = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
        if (staysPut)
            continue;
        mSlots[hole] = mSlots[j];
        hole = j;
    }
    mSlots[hole] = Entry{EmptyKey, 0, 0, 0};
    --mCount;
}

void PairFlags::SetBounces(int32_t a, int32_t b, bool bounces)
{
    if (a < 0 || b < 0)
        return;
    if (!bounces)
    {
        Insert(Key(a, b)).mNoBounce = 1;
        return;
    }
    if (Entry* entry = FindKey(Key(a, b)))
    {
        entry->mNoBounce = 0;
        EraseIfDefault(*entry);
    }
}

void PairFlags::SetOverlap(int32_t a, int32_t b, bool overlap)
{
    if (a < 0 || b < 0)
        return;
    if (overlap)
    {
        Entry& entry = Insert(Key(a, b));
        entry.mOverlap = entry.mTouched = 1;
        return;
    }
    if (Entry* entry = FindKey(Key(a, b)))
    {
        entry->mOverlap = entry->mTouched = 0;
        EraseIfDefault(*entry);
    }
}

// Unlike Touch, this may add or erase an entry, so it belongs outside the threaded passes.
void PairFlags::SetTouched(int32_t a, int32_t b, bool touched)
{
    if (a < 0 || b < 0)
        return;
    if (touched)
    {
        Insert(Key(a, b)).mTouched = 1;
        return;
    }
    if (Entry* entry = FindKey(Key(a, b)))
    {
        entry->mTouched = 0;
        EraseIfDefault(*entry);
    }
}

void PairFlags::Touch(int32_t a, int32_t b)
{
    if (a < 0 || b < 0)
        return;
    // The contact queries of several threads mark pairs at once; the entry
    // itself exists already, so only its byte is written.
    if (Entry* entry = FindKey(Key(a, b)); entry && entry->mOverlap)
        std::atomic_ref<uint8_t>(entry->mTouched).store(1, std::memory_order_relaxed);
}

void PairFlags::Forget(int32_t index)
{
    if (index < 0 || size_t(index) >= mPartners.size() || mPartners[size_t(index)].empty())
        return;
    // Copied because each erase edits the partner list being walked.
    mForgetScratch = mPartners[size_t(index)];
    for (int32_t other : mForgetScratch)
        if (Entry* entry = FindKey(Key(index, other)))
        {
            *entry = Entry{entry->mKey, 0, 0, 0};
            EraseIfDefault(*entry);
        }
}

void PairFlags::Clear()
{
    // Swapping with an empty vector releases the memory, which clear() would keep.
    std::vector<Entry>().swap(mSlots);
    std::vector<std::vector<int32_t>>().swap(mPartners);
    mCount = 0;
}

}  // namespace SLV
