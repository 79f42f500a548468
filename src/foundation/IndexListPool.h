// Many doubly-linked lists of small integers in one preallocated node pool:
// no allocation per insertion. A node's index is its payload; callers keep
// their own arrays indexed by node. Unused nodes sit on one free list that
// ends at a sentinel record, so freeHead == sentinel means the pool is full.
#pragma once

#include "foundation/BasicArray.h"

#include <cstdint>

namespace SLV {

struct IndexListNode
{
    int32_t next;
    int32_t prev;
};

class IndexListPool
{
public:
    // listCount empty lists over nodeCount usable nodes; false for negative counts.
    bool Init(int listCount, int nodeCount);
    void CopyFrom(const IndexListPool& other);

    // Puts a free node at the head of list; its index, or -1 when the pool
    // is exhausted or the list does not exist.
    int PushFront(int list);
    // Unlinks node from list and frees it; returns its former next (-1 at
    // the end), or -1 for a node or list that does not exist. The node is
    // trusted to be in that list.
    int Remove(int node, int list);
    // Frees every node of list, then deletes the list: later lists move down one index.
    bool RemoveList(int list);
    // Frees every node of the first count lists, which stay as empty lists:
    // costs the nodes they held, not the pool's size.
    void EmptyLists(int count);

    int GetListCount() const { return mHeads.count; }
    int GetHead(int list) const { return mHeads.IsValidIndex(list) ? mHeads.data[list] : -1; }
    int GetNext(int node) const { return IsUsable(node) ? mNodes.data[node].next : -1; }
    int GetPrev(int node) const { return IsUsable(node) ? mNodes.data[node].prev : -1; }

    BasicArray<IndexListNode> mNodes;
    BasicArray<int32_t> mHeads;
    int32_t mFreeHead = 0;

private:
    bool IsUsable(int node) const { return node >= 0 && node < mNodes.count - 1; }
    void Unlink(int node, int list);
};

}  // namespace SLV
