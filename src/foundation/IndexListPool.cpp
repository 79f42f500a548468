/*
 * Moves nodes between list chains and one free chain by relinking indices. Init must run first to
 * build the free chain; PushFront takes nodes from its front, and the removing methods return them
 * there through Unlink, so the node freed last is reused first.
 */
#include "foundation/IndexListPool.h"

namespace SLV {

bool IndexListPool::Init(int listCount, int nodeCount)
{
    if (listCount < 0 || nodeCount < 0 || nodeCount == INT32_MAX)
        return false;
    if (!mHeads.SetSize(listCount, listCount > mHeads.capacity ? listCount : mHeads.capacity) ||
        !mNodes.SetSize(nodeCount + 1, nodeCount + 1 > mNodes.capacity ? nodeCount + 1 : mNodes.capacity))
        return false;
    for (int i = 0; i < listCount; ++i)
        mHeads.data[i] = -1;
    // For nodeCount 2 the free chain is 0, 1, 2, where record 2 is the sentinel; its next, 3, is
    // not followed because IsUsable rejects the sentinel.
    for (int i = 0; i <= nodeCount; ++i)
        mNodes.data[i] = {i + 1, i - 1};
    mFreeHead = 0;
    return true;
}

void IndexListPool::CopyFrom(const IndexListPool& other)
{
    if (&other == this)
        return;
    mHeads.Assign(other.mHeads);
    mNodes.Assign(other.mNodes);
    mFreeHead = other.mFreeHead;
}

int IndexListPool::PushFront(int list)
{
    const int k = mFreeHead;
    if (!mHeads.IsValidIndex(list) || !IsUsable(k))
        return -1;
    mFreeHead = mNodes.data[k].next;
    // The new free head may be the sentinel, which is a real record, so this write stays in range.
    mNodes.data[mFreeHead].prev = -1;
    int32_t& head = mHeads.data[list];
    if (head < 0)
        mNodes.data[k] = {-1, -1};
    else
    {
        mNodes.data[head].prev = k;
        mNodes.data[k] = {head, -1};
    }
    head = k;
    return k;
}

void IndexListPool::Unlink(int n, int list)
{
    IndexListNode& node = mNodes.data[n];
    const int r = node.next;
    if (mHeads.data[list] == n)
        mHeads.data[list] = r;
    if (r != -1)
        mNodes.data[r].prev = node.prev;
    if (node.prev != -1)
        mNodes.data[node.prev].next = r;
    // The node joins the free chain after its neighbours are joined, as its old prev is read until
    // then.
    node = {mFreeHead, -1};
    mNodes.data[mFreeHead].prev = n;
    mFreeHead = n;
}

int IndexListPool::Remove(int n, int list)
{
    if (!IsUsable(n) || !mHeads.IsValidIndex(list))
        return -1;
    const int r = mNodes.data[n].next;
    Unlink(n, list);
    return r;
}

bool IndexListPool::RemoveList(int list)
{
    if (!mHeads.IsValidIndex(list))
        return false;
    // Unlink moves the head on, so this ends once the list is empty; closing the gap earlier would
    // lose its nodes.
    while (mHeads.data[list] >= 0)
        Unlink(mHeads.data[list], list);
    for (int i = list; i + 1 < mHeads.count; ++i)
        mHeads.data[i] = mHeads.data[i + 1];
    --mHeads.count;
    return true;
}

void IndexListPool::EmptyLists(int count)
{
    if (count > mHeads.count)
        count = mHeads.count;
    for (int list = 0; list < count; ++list)
        while (mHeads.data[list] >= 0)
            Unlink(mHeads.data[list], list);
}

}  // namespace SLV
