#include "world/QuadTree.h"

#include <algorithm>

#include "foundation/SLVLogger.h"

namespace SLV {

namespace {

constexpr float Growth = 0.0001f;

bool Encloses(const RectF& a, const RectF& b)
{
    return a.mP1.mX <= b.mP1.mX && b.mP2.mX <= a.mP2.mX && a.mP1.mY <= b.mP1.mY && b.mP2.mY <= a.mP2.mY;
}

bool Overlaps(const RectF& a, const RectF& b)
{
    return a.mP2.mX >= b.mP1.mX && a.mP1.mX <= b.mP2.mX && a.mP2.mY >= b.mP1.mY && a.mP1.mY <= b.mP2.mY;
}

RectF Grown(const RectF& r)
{
    return RectF(r.mP1.mX - Growth, r.mP1.mY - Growth, r.mP2.mX + Growth, r.mP2.mY + Growth);
}

bool BySequence(const QuadTreeEntry& a, const QuadTreeEntry& b)
{
    return a.mSequence < b.mSequence;
}

bool AnyChildOccupied(const QuadTreeNode* node)
{
    if (!node->mHasChildren)
        return false;
    for (const QuadTreeNode* child : node->mChildren)
        if (child->mOccupied)
            return true;
    return false;
}

}  // namespace

QuadTreeBase::~QuadTreeBase()
{
    Clear();
}

void QuadTreeBase::Init(const RectF& rect, int32_t threshold, int32_t depthLimit)
{
    Clear();
    mRootRect = rect;
    mThreshold = threshold;
    mDepthLimit = depthLimit;
}

void QuadTreeBase::Clear()
{
    mItemCount = mDeepestNodeLevel = mDeepestItemLevel = mNodeCount = 0;
    mLowestSequence = mNextSequence = 0;
    mItems.clear();
    DeleteNode(mRoot);
    mRoot = nullptr;
}

void QuadTreeBase::DeleteNode(QuadTreeNode* node)
{
    if (!node)
        return;
    if (node->mHasChildren)
        for (QuadTreeNode* child : node->mChildren)
            DeleteNode(child);
    delete node;
}

QuadTreeNode* QuadTreeBase::NewNode(QuadTreeNode* parent, const RectF& rect, int32_t depth)
{
    QuadTreeNode* node = new QuadTreeNode();
    node->mParent = parent;
    node->mRect = rect;
    node->mDepth = depth;
    ++mNodeCount;
    mDeepestNodeLevel = std::max(mDeepestNodeLevel, depth);
    return node;
}

void QuadTreeBase::InsertItem(void* item, const RectF& rect)
{
    const RectF grown = Grown(rect);
    if (!Encloses(mRootRect, grown))
        GrowRoot(grown);
    QuadTreeEntry entry;
    entry.mItem = item;
    entry.mSequence = mNextSequence++;
    entry.mRect = grown;
    AddEntry(entry);
}

void QuadTreeBase::AddEntry(const QuadTreeEntry& entry)
{
    if (!mRoot)
        mRoot = NewNode(nullptr, mRootRect, 0);
    ++mItemCount;
    FileEntry(mRoot, entry);
}

bool QuadTreeBase::PushDown(QuadTreeNode* node, const QuadTreeEntry& entry)
{
    if (!node->mHasChildren)
        return false;
    QuadTreeNode* target = nullptr;
    for (QuadTreeNode* child : node->mChildren)
        if (Encloses(child->mRect, entry.mRect))
        {
            target = child;
            break;
        }
    if (!target)
    {
        int32_t overlapping = 0;
        for (QuadTreeNode* child : node->mChildren)
            if (Overlaps(child->mRect, entry.mRect))
            {
                target = child;
                if (++overlapping == 2)
                    break;
            }
        if (overlapping != 1)
            return false;
    }
    mDeepestItemLevel = std::max(mDeepestItemLevel, target->mDepth);
    FileEntry(target, entry);
    return true;
}

void QuadTreeBase::FileEntry(QuadTreeNode* node, const QuadTreeEntry& entry)
{
    if (PushDown(node, entry))
        return;
    node->mEntries.push_back(entry);
    mItems[entry.mItem] = {node, int32_t(node->mEntries.size()) - 1};
    for (QuadTreeNode* n = node; n && !n->mOccupied; n = n->mParent)
        n->mOccupied = 1;
    node->mOccupied = 1;
    if (!node->mHasChildren && int32_t(node->mEntries.size()) > mThreshold &&
        (mDepthLimit < 0 || node->mDepth < mDepthLimit))
        Split(node);
}

void QuadTreeBase::Split(QuadTreeNode* node)
{
    const RectF& r = node->mRect;
    const float cx = (r.mP1.mX + r.mP2.mX) * 0.5f;
    const float cy = (r.mP1.mY + r.mP2.mY) * 0.5f;
    const RectF quarters[4] = {RectF(r.mP1.mX, r.mP1.mY, cx, cy), RectF(cx, r.mP1.mY, r.mP2.mX, cy),
                               RectF(r.mP1.mX, cy, cx, r.mP2.mY), RectF(cx, cy, r.mP2.mX, r.mP2.mY)};
    for (int i = 0; i < 4; ++i)
        node->mChildren[i] = NewNode(node, quarters[i], node->mDepth + 1);
    node->mHasChildren = 1;
    std::vector<QuadTreeEntry> entries;
    entries.swap(node->mEntries);
    for (const QuadTreeEntry& entry : entries)
        if (!PushDown(node, entry))
        {
            node->mEntries.push_back(entry);
            mItems[entry.mItem] = {node, int32_t(node->mEntries.size()) - 1};
        }
    if (node->mEntries.empty() && !AnyChildOccupied(node))
        node->mOccupied = 0;
}

void QuadTreeBase::RemoveEntry(QuadTreeNode* node, int32_t position)
{
    node->mEntries.erase(node->mEntries.begin() + position);
    for (int32_t i = position; i < int32_t(node->mEntries.size()); ++i)
        mItems[node->mEntries[size_t(i)].mItem].mPosition = i;
    if (!node->mEntries.empty() || AnyChildOccupied(node))
        return;
    node->mOccupied = 0;
    QuadTreeNode* parent = node->mParent;
    if (!parent || !parent->mOccupied || !parent->mEntries.empty())
        return;
    for (QuadTreeNode* n = parent; n; n = n->mParent)
    {
        if (AnyChildOccupied(n))
            break;
        n->mOccupied = 0;
        QuadTreeNode* up = n->mParent;
        if (!up || !up->mOccupied || !up->mEntries.empty())
            break;
    }
}

bool QuadTreeBase::UpdateItem(void* item, const RectF& rect)
{
    auto found = mItems.find(item);
    if (found == mItems.end())
        return false;
    const RectF grown = Grown(rect);
    QuadTreeNode* node = found->second.mNode;
    const int32_t position = found->second.mPosition;
    if (!Encloses(mRootRect, grown))
    {
        node->mEntries[size_t(position)].mRect = grown;
        GrowRoot(grown);
        return true;
    }
    QuadTreeEntry entry = node->mEntries[size_t(position)];
    entry.mRect = grown;
    RemoveEntry(node, position);
    if (Encloses(node->mRect, grown))
    {
        FileEntry(node, entry);
        return true;
    }
    for (QuadTreeNode* up = node->mParent; up; up = up->mParent)
        if (up->mHasChildren)
            for (QuadTreeNode* child : up->mChildren)
                if (Encloses(child->mRect, grown))
                {
                    FileEntry(child, entry);
                    return true;
                }
    FileEntry(mRoot, entry);
    return true;
}

void QuadTreeBase::RemoveItem(void* item)
{
    auto found = mItems.find(item);
    if (found == mItems.end())
        return;
    const Location location = found->second;
    RemoveEntry(location.mNode, location.mPosition);
    mItems.erase(item);
    --mItemCount;
}

void QuadTreeBase::BringItemToFront(void* item)
{
    auto found = mItems.find(item);
    if (found != mItems.end())
        found->second.mNode->mEntries[size_t(found->second.mPosition)].mSequence = mNextSequence++;
}

void QuadTreeBase::SendItemToBack(void* item)
{
    auto found = mItems.find(item);
    if (found != mItems.end())
        found->second.mNode->mEntries[size_t(found->second.mPosition)].mSequence = --mLowestSequence;
}

void QuadTreeBase::GrowRoot(const RectF& rect)
{
    mRootRect = RectF(std::min(mRootRect.mP1.mX, rect.mP1.mX), std::min(mRootRect.mP1.mY, rect.mP1.mY),
                      std::max(mRootRect.mP2.mX, rect.mP2.mX), std::max(mRootRect.mP2.mY, rect.mP2.mY));
    if (!mRoot)
        return;
    SLVLogger::Warning("try to avoid quadtree rebuild by passing large enough rect to Init()");
    mScratch.clear();
    CollectAll(mRoot);
    std::sort(mScratch.begin(), mScratch.end(), BySequence);
    std::vector<QuadTreeEntry> entries;
    entries.swap(mScratch);
    Clear();
    for (QuadTreeEntry entry : entries)
    {
        entry.mSequence = mNextSequence++;
        AddEntry(entry);
    }
    entries.clear();
    entries.swap(mScratch);
}

void QuadTreeBase::CollectAll(const QuadTreeNode* node)
{
    mScratch.insert(mScratch.end(), node->mEntries.begin(), node->mEntries.end());
    if (node->mHasChildren)
        for (const QuadTreeNode* child : node->mChildren)
            CollectAll(child);
}

void QuadTreeBase::CollectOverlapping(const RectF& rect)
{
    mScratch.clear();
    if (mRoot)
        Collect(mRoot, rect, false);
    std::sort(mScratch.begin(), mScratch.end(), BySequence);
}

void QuadTreeBase::Collect(const QuadTreeNode* node, const RectF& rect, bool whole)
{
    if (!node->mOccupied)
        return;
    if (!whole)
    {
        if (!Overlaps(node->mRect, rect))
            return;
        whole = Encloses(rect, node->mRect);
    }
    if (whole)
        mScratch.insert(mScratch.end(), node->mEntries.begin(), node->mEntries.end());
    else
        for (const QuadTreeEntry& entry : node->mEntries)
            if (Overlaps(entry.mRect, rect))
                mScratch.push_back(entry);
    if (node->mHasChildren)
        for (const QuadTreeNode* child : node->mChildren)
            Collect(child, rect, whole);
}

std::vector<QuadTreeNodeInfo> QuadTreeBase::GetNodesAtDepth(int32_t depth) const
{
    std::vector<QuadTreeNodeInfo> out;
    if (mRoot)
        NodesAtDepth(mRoot, depth, out);
    return out;
}

void QuadTreeBase::NodesAtDepth(const QuadTreeNode* node, int32_t depth, std::vector<QuadTreeNodeInfo>& out)
{
    if (node->mDepth == depth)
    {
        QuadTreeNodeInfo info;
        info.mOccupied = node->mOccupied;
        info.mRect = node->mRect;
        for (const QuadTreeEntry& entry : node->mEntries)
            info.mEntryRects.push_back(entry.mRect);
        out.push_back(std::move(info));
        return;
    }
    if (node->mHasChildren && node->mDepth < depth)
        for (const QuadTreeNode* child : node->mChildren)
            NodesAtDepth(child, depth, out);
}

}  // namespace SLV
