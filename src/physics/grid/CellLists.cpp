/*
 * Keeps per-cell node lists over one shared node array: a push takes the last freed node before an
 * unused one, and a removal threads the node through next onto the free list, so both take
 * constant time apart from growth.
 */
#include "physics/grid/CellLists.h"

namespace SLV {

bool CellLists::Init(int32_t cells, int32_t rowShift, int32_t growStep)
{
    mGrowStep = growStep > 0 ? growStep : 1024;
    mNodes.Free();
    mFreeHead = -1;
    mUsedTail = mUsedNodes = 0;
    return mHeads.Init(cells, rowShift, -1);
}

void CellLists::Reset(int32_t growStep)
{
    mGrowStep = growStep > 0 ? growStep : 1024;
    mHeads.Reset(-1);
    mFreeHead = -1;
    mUsedTail = mUsedNodes = 0;
}

int32_t CellLists::PushFront(int32_t list)
{
    if (list < 0 || list >= mHeads.count)
        return -1;
    int32_t node = mFreeHead;
    if (node >= 0)
        mFreeHead = mNodes.data[node].next;
    else
    {
        if (mUsedTail >= mNodes.capacity)
        {
            // With a growStep of 4096 the capacity goes 1024, 2048, 4096, 8192, 12288.
            const int32_t room = mNodes.capacity;
            const int64_t grown = room < 1024 ? 1024 : int64_t(room) + (room < mGrowStep ? room : mGrowStep);
            if (grown > INT32_MAX || !mNodes.SetSize(mNodes.count, int32_t(grown)))
                return -1;
        }
        node = mUsedTail++;
        mNodes.SetSize(mUsedTail, mNodes.capacity);
    }
    int32_t& head = mHeads.At(list);
    // A mark left by MarkHead is no node; it becomes -1 here so that next ends the chain.
    if (head < -1)
        head = -1;
    mNodes.data[node] = {head, -1};
    if (head >= 0)
        mNodes.data[head].prev = node;
    head = node;
    ++mUsedNodes;
    return node;
}

int32_t CellLists::Remove(int32_t node, int32_t list)
{
    if (node < 0 || node >= mUsedTail || list < 0 || list >= mHeads.count)
        return -1;
    IndexListNode& n = mNodes.data[node];
    const int32_t next = n.next;
    // A prev of -1 says the node is its list's head.
    if (n.prev >= 0)
        mNodes.data[n.prev].next = next;
    else
        mHeads.At(list) = next;
    if (next >= 0)
        mNodes.data[next].prev = n.prev;
    n.next = mFreeHead;
    n.prev = -1;
    mFreeHead = node;
    --mUsedNodes;
    return next;
}

}  // namespace SLV
