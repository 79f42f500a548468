// An array of plain values in chunks of 4096 that never move once made: the
// line records hand out pointers (contacts keep a TerrainLine* or MOLineRef*
// for a step), so growing must not relocate what is already there.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "foundation/BasicArray.h"

namespace SLV {

template <typename T>
class ChunkedArray
{
public:
    static constexpr int32_t ChunkShift = 12;
    static constexpr int32_t ChunkSize = 1 << ChunkShift;

    ChunkedArray() = default;
    ChunkedArray(const ChunkedArray&) = delete;
    ChunkedArray& operator=(const ChunkedArray&) = delete;
    ~ChunkedArray() { Free(); }

    T& operator[](int32_t i) { return mChunks.data[i >> ChunkShift][i & (ChunkSize - 1)]; }
    const T& operator[](int32_t i) const { return mChunks.data[i >> ChunkShift][i & (ChunkSize - 1)]; }

    // n entries; chunks already made stay where they are and are kept when n shrinks.
    bool SetCount(int32_t n)
    {
        if (n < 0)
            return false;
        const int32_t chunks = int32_t((int64_t(n) + ChunkSize - 1) >> ChunkShift);
        for (int32_t c = mChunks.count; c < chunks; ++c)
        {
            T* chunk = static_cast<T*>(std::calloc(ChunkSize, sizeof(T)));
            if (!chunk)
                return false;
            mChunks.Add(chunk);
        }
        count = n;
        return true;
    }
    void Free()
    {
        for (int32_t c = 0; c < mChunks.count; ++c)
            std::free(mChunks.data[c]);
        mChunks.Free();
        count = 0;
    }
    int64_t Bytes() const
    {
        return int64_t(mChunks.count) * ChunkSize * int64_t(sizeof(T)) + int64_t(mChunks.capacity) * 8;
    }

    int32_t count = 0;

private:
    BasicArray<T*> mChunks;
};

}  // namespace SLV
