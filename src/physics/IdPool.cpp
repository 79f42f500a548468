/*
 * Threads two linked lists through one node array: the free ids, ended by the spare node, and the
 * taken ids, newest first. Before Reset the array is empty and Take returns -1.
 */
#include "physics/IdPool.h"

namespace SLV {

void IdPool::Reset(int32_t n)
{
    if (n < 0)
        n = 0;
    mNodes.SetSize(n + 1, n + 1 > mNodes.capacity ? n + 1 : mNodes.capacity);
    for (int32_t k = 0; k <= n; ++k)
        mNodes.data[k] = {k + 1, k - 1};
    mFreeHead = 0;
    mUsedHead = mUsedTail = -1;
    mUsedCount = 0;
}

int32_t IdPool::Take()
{
    if (mFreeHead < 0 || mFreeHead >= mNodes.count - 1)
        return -1;
    const int32_t id = mFreeHead;
    Node& node = mNodes.data[id];
    mFreeHead = node.mNext;
    // With the last id taken this writes to the spare node, so the index stays valid.
    mNodes.data[mFreeHead].mPrev = -1;
    if (mUsedHead < 0)
    {
        node = {-1, -1};
        mUsedTail = id;
    }
    else
    {
        mNodes.data[mUsedHead].mPrev = id;
        node = {mUsedHead, -1};
    }
    mUsedHead = id;
    ++mUsedCount;
    return id;
}

int32_t IdPool::Release(int32_t id)
{
    if (id < 0 || id >= mNodes.count - 1)
        return -1;
    Node& node = mNodes.data[id];
    const int32_t r = node.mNext;
    if (id == mUsedHead)
        mUsedHead = node.mNext;
    if (id == mUsedTail)
        mUsedTail = node.mPrev;
    if (node.mNext >= 0)
        mNodes.data[node.mNext].mPrev = node.mPrev;
    if (node.mPrev >= 0)
        mNodes.data[node.mPrev].mNext = node.mNext;
    // The id goes to the front of the free chain and is the next one handed out: after taking 0, 1
    // and 2, Release(1) returns 0 and Take gives 1 again.
    node = {mFreeHead, -1};
    mNodes.data[mFreeHead].mPrev = id;
    mFreeHead = id;
    --mUsedCount;
    return r;
}

}  // namespace SLV
