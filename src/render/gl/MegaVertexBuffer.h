// Vertex buffer pools: mesh streams share large GL buffers (blocks of at
// least 1 MiB) instead of owning one buffer each. Four pools: static or
// dynamic use, vertex or index data. A free range is found best-fit by size,
// so large free ranges are kept for large streams; freed ranges merge with
// free neighbours of the same block, and a block goes once it is all free.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace SLV {

class GLRendererVertexBuffer;
struct MegaVertexBlock;

struct MegaVertexRange
{
    uint32_t mSize = 0;
    uint32_t mOffset = 0;
    bool mUsed = false;
    MegaVertexBlock* mBlock = nullptr;
    MegaVertexRange* mPrev = nullptr;
    MegaVertexRange* mNext = nullptr;
};

struct MegaVertexBlock
{
    uint32_t mSize = 0;
    MegaVertexRange* mFirst = nullptr;
    MegaVertexRange* mLast = nullptr;
    int32_t mRangeCount = 0;
    int32_t mId = 0;
    int32_t mUsedRanges = 0;
    int32_t mFreeRanges = 0;
    int32_t mUsedBytes = 0;
    int32_t mFreeBytes = 0;
    GLRendererVertexBuffer* mBuffer = nullptr;
};

// One stream of a GL mesh and where it lives in the pools.
struct GLBufferSlot
{
    MegaVertexBlock* mBlock = nullptr;
    MegaVertexRange* mRange = nullptr;
    int32_t mOffset = -1;
    int32_t mSize = 0;
    bool mIndex = false;
    int32_t mUsage = 3;
    GLRendererVertexBuffer* mBuffer = nullptr;
};

struct MegaVertexAllocation
{
    MegaVertexBlock* mBlock = nullptr;
    MegaVertexRange* mRange = nullptr;
    int32_t mOffset = -1;
    uint32_t mSize = 0;
    bool mNewBuffer = false;   // the caller makes the block's GL buffer
    uint32_t mBlockSize = 0;
};

class MegaVertexBuffer
{
public:
    static constexpr uint32_t BlockSize = 1048576;

    explicit MegaVertexBuffer(const char* name) : mName(name) {}
    ~MegaVertexBuffer();
    MegaVertexBuffer(const MegaVertexBuffer&) = delete;
    MegaVertexBuffer& operator=(const MegaVertexBuffer&) = delete;

    // Pool 0 static index, 1 static vertex, 2 dynamic index, 3 dynamic vertex.
    static MegaVertexBuffer& Pool(int index);
    static int PoolIndex(int32_t usage, bool indexData) { return 2 * (usage != 0) + (indexData ? 0 : 1); }

    MegaVertexAllocation Allocate(uint32_t size);
    // True when the slot's block lost its last used range and was removed.
    bool Free(GLBufferSlot& slot);

    const std::string& GetName() const { return mName; }
    const std::vector<MegaVertexBlock*>& GetBlocks() const { return mBlocks; }
    size_t GetFreeRangeCount() const { return mFree.size(); }

private:
    struct FreeEntry
    {
        uint32_t mSize;
        int32_t mBlockId;
        uint32_t mOffset;
        MegaVertexRange* mRange;
        bool operator<(const FreeEntry& o) const
        {
            if (mSize != o.mSize) return mSize < o.mSize;
            if (mBlockId != o.mBlockId) return mBlockId < o.mBlockId;
            return mOffset < o.mOffset;
        }
    };

    void AddFree(MegaVertexRange* r);
    void RemoveFree(MegaVertexRange* r);
    void Carve(MegaVertexRange* r, uint32_t size);
    void Release(MegaVertexRange* r);
    void Unlink(MegaVertexRange* r);

    std::string mName;
    std::vector<MegaVertexBlock*> mBlocks;
    MegaVertexRange* mHead = nullptr;   // ranges of all blocks, block after block
    MegaVertexRange* mTail = nullptr;
    std::set<FreeEntry> mFree;
};

}  // namespace SLV
