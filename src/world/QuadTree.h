// Rectangle index for the scene's terrain objects, particle systems and
// lights. Each item sits in the deepest node whose rectangle holds it whole;
// a node splits into four quadrants once it holds more than the capacity.
//
// The nodes and their item lists are untyped so that the base can clear any
// tree; QuadTree<T> only adds the item type.
#pragma once

#include "foundation/Rect.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace SLV {

struct QuadTreeEntry
{
    void* item;
    RectF rect;
};

struct QuadTreeNode
{
    RectF rect;
    int32_t depth = 0;
    bool hasChildren = false;
    // Set on a node and on all its ancestors when its contents change.
    uint8_t changed = 0;
    QuadTreeNode* parent = nullptr;
    QuadTreeNode* children[4] = {};
    std::vector<QuadTreeEntry> items;
};

// One node of a depth listing.
struct QuadTreeNodeInfo
{
    uint8_t changed = 0;
    RectF bounds;
    std::vector<RectF> itemRects;
};

class QuadTreeBase
{
public:
    QuadTreeBase(const RectF& rootRect, int maxDepth, int nodeCapacity);
    virtual ~QuadTreeBase();
    QuadTreeBase(const QuadTreeBase&) = delete;
    QuadTreeBase& operator=(const QuadTreeBase&) = delete;

    // Forgets every item and node; the root rectangle and settings stay.
    void Clear();
    // The nodes of one depth, in depth-first child order, with their items' rectangles.
    virtual std::vector<QuadTreeNodeInfo> GetNodesAtDepth(int depth) const = 0;

    int32_t mItemsInserted = 0;
    int32_t mItemCount = 0;
    int32_t mNodeCount = 0;
    int32_t mDeepestDepth = 0;
    QuadTreeNode* mRoot = nullptr;
    RectF mRootRect;
    int32_t mMaxDepth;
    int32_t mNodeCapacity;
    std::unordered_map<void*, QuadTreeNode*> mItemNodes;

protected:
    void InsertItem(void* item, const RectF& rect);
    static void CollectNodes(const QuadTreeNode* node, int depth, std::vector<QuadTreeNodeInfo>& out);

private:
    void Split(QuadTreeNode* node);
    static void DestroyNode(QuadTreeNode* node);
};

template <class T>
class QuadTree : public QuadTreeBase
{
public:
    using QuadTreeBase::QuadTreeBase;

    void Insert(T* item, const RectF& rect) { InsertItem(item, rect); }

    // Appends the nodes of the given depth below node to out.
    void CollectNodesAtDepth(const QuadTreeNode* node, int depth, std::vector<QuadTreeNodeInfo>& out) const
    {
        CollectNodes(node, depth, out);
    }

    std::vector<QuadTreeNodeInfo> GetNodesAtDepth(int depth) const override
    {
        std::vector<QuadTreeNodeInfo> out;
        if (mRoot)
            CollectNodesAtDepth(mRoot, depth, out);
        return out;
    }
};

}  // namespace SLV
