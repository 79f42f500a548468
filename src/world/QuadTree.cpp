#include "world/QuadTree.h"

#include <algorithm>

namespace SLV {

namespace {

bool Holds(const RectF& outer, const RectF& inner)
{
    return inner.mP1.mX >= outer.mP1.mX && inner.mP1.mY >= outer.mP1.mY && inner.mP2.mX <= outer.mP2.mX &&
           inner.mP2.mY <= outer.mP2.mY;
}

void MarkChanged(QuadTreeNode* node)
{
    for (; node; node = node->parent)
        node->changed = 1;
}

// The child holding rect whole, or null when it straddles the quadrants.
QuadTreeNode* ChildHolding(const QuadTreeNode* node, const RectF& rect)
{
    for (QuadTreeNode* child : node->children)
        if (Holds(child->rect, rect))
            return child;
    return nullptr;
}

}  // namespace

QuadTreeBase::QuadTreeBase(const RectF& rootRect, int maxDepth, int nodeCapacity)
    : mRootRect(rootRect), mMaxDepth(maxDepth), mNodeCapacity(nodeCapacity)
{
}

QuadTreeBase::~QuadTreeBase() { Clear(); }

void QuadTreeBase::Clear()
{
    mItemsInserted = 0;
    mItemCount = 0;
    mNodeCount = 0;
    mDeepestDepth = 0;
    mItemNodes.clear();
    if (mRoot)
    {
        DestroyNode(mRoot);
        mRoot = nullptr;
    }
}

void QuadTreeBase::DestroyNode(QuadTreeNode* node)
{
    if (node->hasChildren)
        for (QuadTreeNode* child : node->children)
            DestroyNode(child);
    delete node;
}

void QuadTreeBase::InsertItem(void* item, const RectF& rect)
{
    if (!mRoot)
    {
        mRoot = new QuadTreeNode;
        mRoot->rect = mRootRect;
        mNodeCount = 1;
    }
    QuadTreeNode* node = mRoot;
    while (node->hasChildren)
    {
        QuadTreeNode* child = ChildHolding(node, rect);
        if (!child)
            break;
        node = child;
    }
    node->items.push_back({item, rect});
    mItemNodes[item] = node;
    ++mItemsInserted;
    ++mItemCount;
    MarkChanged(node);
    if (!node->hasChildren && int(node->items.size()) > mNodeCapacity && node->depth < mMaxDepth)
        Split(node);
}

void QuadTreeBase::Split(QuadTreeNode* node)
{
    const VectorF c = node->rect.GetCenter();
    const RectF& r = node->rect;
    const RectF quadrants[4] = {RectF(r.mP1.mX, r.mP1.mY, c.mX, c.mY), RectF(c.mX, r.mP1.mY, r.mP2.mX, c.mY),
                                RectF(r.mP1.mX, c.mY, c.mX, r.mP2.mY), RectF(c.mX, c.mY, r.mP2.mX, r.mP2.mY)};
    for (int i = 0; i < 4; ++i)
    {
        auto* child = new QuadTreeNode;
        child->rect = quadrants[i];
        child->depth = node->depth + 1;
        child->parent = node;
        node->children[i] = child;
    }
    node->hasChildren = true;
    mNodeCount += 4;
    mDeepestDepth = std::max(mDeepestDepth, node->depth + 1);

    // Items that fit a quadrant move down; the ones across the middle stay.
    std::vector<QuadTreeEntry> kept;
    for (const QuadTreeEntry& entry : node->items)
    {
        QuadTreeNode* child = ChildHolding(node, entry.rect);
        if (!child)
        {
            kept.push_back(entry);
            continue;
        }
        child->items.push_back(entry);
        child->changed = 1;
        mItemNodes[entry.item] = child;
    }
    node->items.swap(kept);
    for (QuadTreeNode* child : node->children)
        if (int(child->items.size()) > mNodeCapacity && child->depth < mMaxDepth)
            Split(child);
}

void QuadTreeBase::CollectNodes(const QuadTreeNode* node, int depth, std::vector<QuadTreeNodeInfo>& out)
{
    if (node->depth == depth)
    {
        QuadTreeNodeInfo info;
        info.changed = node->changed;
        info.bounds = node->rect;
        info.itemRects.reserve(node->items.size());
        for (const QuadTreeEntry& entry : node->items)
            info.itemRects.push_back(entry.rect);
        out.push_back(std::move(info));
        return;
    }
    if (node->hasChildren)
        for (const QuadTreeNode* child : node->children)
            CollectNodes(child, depth, out);
}

}  // namespace SLV
