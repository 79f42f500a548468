// Doubly-linked lists of node indices, one per cell of a grid, with heads in a
// tiled table: a list that never held a node costs nothing. A node's index is
// its payload; the owner keeps its own array indexed by node and grows it to
// NodeRoom(). Nodes are taken from a free list, then from the unused tail, so
// emptying touches only the nodes and tiles in use.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "foundation/IndexListPool.h"
#include "physics/grid/TiledTable.h"

namespace SLV {

class CellLists
{
public:
    // cells empty lists in rows of 2^rowShift; the node pool doubles up to
    // growStep nodes at a time. Storage of an earlier use is freed.
    bool Init(int32_t cells, int32_t rowShift, int32_t growStep);
    // Every list empty again, storage kept; the pool grows by growStep from now on.
    void Reset(int32_t growStep);

    // A node put at the head of list; -1 for a list that does not exist.
    int32_t PushFront(int32_t list);
    // Unlinks node from list and frees it; its former next. The node is trusted to be in that list.
    int32_t Remove(int32_t node, int32_t list);
    int32_t GetHead(int32_t list) const { return list >= 0 && list < mHeads.count ? mHeads[list] : -1; }
    int32_t GetNext(int32_t node) const { return node >= 0 && node < mUsedTail ? mNodes.data[node].next : -1; }
    // Sets a list's head to a mark below -1 (or -1); the list must hold no node.
    void MarkHead(int32_t list, int32_t mark) { mHeads.At(list) = mark; }
    // Nodes the payload arrays must have room for.
    int32_t NodeRoom() const { return mNodes.capacity; }
    int32_t UsedNodes() const { return mUsedNodes; }
    int64_t Bytes() const { return mHeads.Bytes() + int64_t(mNodes.capacity) * int64_t(sizeof(IndexListNode)); }

    TiledTable<int32_t> mHeads;
    BasicArray<IndexListNode> mNodes;

private:
    int32_t mGrowStep = 1024;
    int32_t mFreeHead = -1;
    int32_t mUsedTail = 0;  // nodes at or past it were never used
    int32_t mUsedNodes = 0;
};

}  // namespace SLV
