// The scene's MO pair flags: whether two MOs bounce off each other, whether
// they started inside each other (an overlap pair) and whether such a pair
// touched in this step. Almost every pair keeps the defaults (bounce, no
// overlap), so only the pairs that differ hold an entry, in an open-addressing
// table keyed by the two pair indices: its memory follows the pairs set, not
// the square of the MO limit. Lookups and Touch run from several threads at
// once during the contact passes; every change of the set of entries happens
// between them, on one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace SLV {

class PairFlags
{
public:
    struct Entry
    {
        uint64_t mKey;
        uint8_t mNoBounce;
        uint8_t mOverlap;
        uint8_t mTouched;
    };

    // The pair's entry, or null when the pair keeps the defaults. Either order of a and b.
    const Entry* Find(int32_t a, int32_t b) const;
    bool Bounces(int32_t a, int32_t b) const;
    bool Overlaps(int32_t a, int32_t b) const;
    bool Touched(int32_t a, int32_t b) const;

    void SetBounces(int32_t a, int32_t b, bool bounces);
    // Starts (both flags set) or ends (both cleared) an overlap pair.
    void SetOverlap(int32_t a, int32_t b, bool overlap);
    void SetTouched(int32_t a, int32_t b, bool touched);
    // Marks an overlap pair as touched; nothing for a pair without one. Safe
    // beside other lookups and marks.
    void Touch(int32_t a, int32_t b);
    // Every pair of the index returns to the defaults: the index is free for a new MO.
    void Forget(int32_t index);
    void Clear();

    int32_t Count() const { return mCount; }
    // Whether any pair of the index holds an entry.
    bool HasEntries(int32_t index) const
    {
        return index >= 0 && size_t(index) < mPartners.size() && !mPartners[size_t(index)].empty();
    }
    // The table's own memory.
    size_t Bytes() const;

private:
    static uint64_t Key(int32_t a, int32_t b);
    size_t Slot(uint64_t key) const;
    Entry* FindKey(uint64_t key) const;
    Entry& Insert(uint64_t key);
    void EraseIfDefault(Entry& entry);
    void Grow();
    void Link(uint64_t key);
    void Unlink(uint64_t key);

    static constexpr uint64_t EmptyKey = ~uint64_t(0);
    std::vector<Entry> mSlots;  // a power of two, at most half full
    int32_t mCount = 0;
    // Per index, the other indices it has entries with: a forget costs what
    // the index holds, not a walk of the table (a scene load deletes every MO).
    std::vector<std::vector<int32_t>> mPartners;
    std::vector<int32_t> mForgetScratch;
};

}  // namespace SLV
