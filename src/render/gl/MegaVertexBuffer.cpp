/*
 * Hands out byte ranges of large shared buffers and takes them back, keeping the books in main
 * memory without a GL call. Allocate takes the smallest range in mFree that fits, or adds a block,
 * and Carve splits off the rest. Free goes through Release, which joins free neighbours, then
 * drops a block that is wholly free. Merging relies on a block's ranges standing in the list by
 * offset.
 */
#include "render/gl/MegaVertexBuffer.h"

#include <algorithm>
#include <climits>

namespace SLV {

namespace {

int32_t gNextBlockId = 0;

// Ids run from 0 to INT_MAX, go on at INT_MIN and skip -1, so 0 follows -2. The pools share the
// counter.
int32_t TakeBlockId()
{
    int32_t id = gNextBlockId;
    gNextBlockId = (id == INT_MAX) ? INT_MIN : id + 1;
    if (gNextBlockId == -1)
        gNextBlockId = 0;
    return id;
}

}  // namespace

MegaVertexBuffer& MegaVertexBuffer::Pool(int index)
{
    static MegaVertexBuffer pools[4] = {MegaVertexBuffer("0"), MegaVertexBuffer("1"),
                                        MegaVertexBuffer("2"), MegaVertexBuffer("3")};
    return pools[index];
}

MegaVertexBuffer::~MegaVertexBuffer()
{
    // GL buffers of blocks still in use are left to the context's end.
    for (MegaVertexRange* r = mHead; r;)
    {
        MegaVertexRange* next = r->mNext;
        delete r;
        r = next;
    }
    for (MegaVertexBlock* b : mBlocks)
        delete b;
}

// The set entry copies size, block id and offset as its sort key, so a range must be out of mFree
// while its mSize or mOffset changes.
void MegaVertexBuffer::AddFree(MegaVertexRange* r)
{
    mFree.insert({r->mSize, r->mBlock->mId, r->mOffset, r});
}

void MegaVertexBuffer::RemoveFree(MegaVertexRange* r)
{
    mFree.erase({r->mSize, r->mBlock->mId, r->mOffset, r});
}

// Deletes the range too, so its mFree entry must be gone by then. Settling mFirst before mLast
// leaves both null for a block's sole range.
void MegaVertexBuffer::Unlink(MegaVertexRange* r)
{
    MegaVertexBlock* b = r->mBlock;
    if (b->mFirst == r)
        b->mFirst = (b->mLast == r) ? nullptr : r->mNext;
    if (b->mLast == r)
        b->mLast = (b->mFirst == nullptr) ? nullptr : r->mPrev;
    if (r->mPrev) r->mPrev->mNext = r->mNext;
    else mHead = r->mNext;
    if (r->mNext) r->mNext->mPrev = r->mPrev;
    else mTail = r->mPrev;
    --b->mRangeCount;
    delete r;
}

// Taking 1000 bytes from a free 1048576 leaves a free range of 1047576 at offset 1000. The number
// of free ranges then stays the same; an exact fit lowers it by one.
void MegaVertexBuffer::Carve(MegaVertexRange* r, uint32_t size)
{
    MegaVertexBlock* b = r->mBlock;
    RemoveFree(r);
    r->mUsed = true;
    if (r->mSize > size)
    {
        MegaVertexRange* rest = new MegaVertexRange;
        rest->mSize = r->mSize - size;
        rest->mOffset = r->mOffset + size;
        rest->mBlock = b;
        rest->mPrev = r;
        rest->mNext = r->mNext;
        if (r->mNext) r->mNext->mPrev = rest;
        else mTail = rest;
        r->mNext = rest;
        r->mSize = size;
        if (b->mLast == r)
            b->mLast = rest;
        ++b->mRangeCount;
        AddFree(rest);
    }
    else
    {
        --b->mFreeRanges;
    }
    ++b->mUsedRanges;
    b->mFreeBytes -= static_cast<int32_t>(size);
    b->mUsedBytes += static_cast<int32_t>(size);
}

MegaVertexAllocation MegaVertexBuffer::Allocate(uint32_t size)
{
    MegaVertexAllocation a;
    if (size <= BlockSize)
    {
        // With the lowest id and offset in the key, this finds the first entry of at least size
        // bytes.
        auto it = mFree.lower_bound({size, INT_MIN, 0, nullptr});
        if (it != mFree.end())
        {
            MegaVertexRange* r = it->mRange;
            Carve(r, size);
            a.mBlock = r->mBlock;
            a.mRange = r;
            a.mOffset = static_cast<int32_t>(r->mOffset);
            a.mSize = size;
            return a;
        }
    }
    // A request above BlockSize gets a block of exactly its size, which Carve uses up whole.
    MegaVertexBlock* b = new MegaVertexBlock;
    b->mSize = std::max(size, BlockSize);
    b->mId = TakeBlockId();
    MegaVertexRange* r = new MegaVertexRange;
    r->mSize = b->mSize;
    r->mBlock = b;
    r->mPrev = mTail;
    if (mTail) mTail->mNext = r;
    else mHead = r;
    mTail = r;
    b->mFirst = b->mLast = r;
    b->mRangeCount = 1;
    b->mFreeRanges = 1;
    b->mFreeBytes = static_cast<int32_t>(b->mSize);
    mBlocks.push_back(b);
    AddFree(r);
    Carve(r, size);
    a.mBlock = b;
    a.mRange = r;
    a.mOffset = static_cast<int32_t>(r->mOffset);
    a.mSize = size;
    a.mNewBuffer = true;
    a.mBlockSize = b->mSize;
    return a;
}

void MegaVertexBuffer::Release(MegaVertexRange* r)
{
    MegaVertexBlock* b = r->mBlock;
    --b->mUsedRanges;
    b->mUsedBytes -= static_cast<int32_t>(r->mSize);
    b->mFreeBytes += static_cast<int32_t>(r->mSize);
    r->mUsed = false;

    // The list runs on into other blocks, so mFirst and mLast stop a merge at the block's edge.
    MegaVertexRange* prev = (b->mFirst != r && r->mPrev && !r->mPrev->mUsed) ? r->mPrev : nullptr;
    MegaVertexRange* next = (b->mLast != r && r->mNext && !r->mNext->mUsed) ? r->mNext : nullptr;
    if (!prev && !next)
    {
        AddFree(r);
        ++b->mFreeRanges;
    }
    else if (!prev)
    {
        RemoveFree(next);
        next->mOffset = r->mOffset;
        next->mSize += r->mSize;
        Unlink(r);
        AddFree(next);
    }
    else if (!next)
    {
        RemoveFree(prev);
        prev->mSize += r->mSize;
        Unlink(r);
        AddFree(prev);
    }
    else
    {
        // Free 100 at 0, released 50 at 100 and free 200 at 150 become one free range of 350 at 0.
        RemoveFree(prev);
        RemoveFree(next);
        prev->mSize += r->mSize + next->mSize;
        Unlink(r);
        Unlink(next);
        --b->mFreeRanges;
        AddFree(prev);
    }
}

bool MegaVertexBuffer::Free(GLBufferSlot& slot)
{
    MegaVertexBlock* b = slot.mBlock;
    MegaVertexRange* r = slot.mRange;
    slot.mOffset = -1;
    slot.mRange = nullptr;
    slot.mBlock = nullptr;
    if (!b || !r)
        return false;
    Release(r);
    // Since free neighbours merge at once, a block without used ranges is down to one range.
    if (b->mRangeCount == 1 && !b->mFirst->mUsed)
    {
        RemoveFree(b->mFirst);
        Unlink(b->mFirst);
        mBlocks.erase(std::find(mBlocks.begin(), mBlocks.end(), b));
        delete b;
        return true;
    }
    return false;
}

}  // namespace SLV
