// Rectangle index of a layer's terrain objects, particle systems and lights.
// Items sit in inner nodes too: an item goes down while one child contains it
// or it overlaps exactly one child. Queries return the items in the order of
// their sequence numbers (insertion order unless re-sequenced), whatever the
// nodes, so drawing order does not depend on the tree's shape.
//
// The base files untyped items; QuadTree adds the item type and the rule
// (TInfo::GetRect) that gives an item's rectangle.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "foundation/BasicArray.h"
#include "foundation/Rect.h"

namespace SLV {

struct QuadTreeEntry
{
    void* mItem = nullptr;
    int32_t mSequence = 0;
    RectF mRect;  // the item's rectangle grown by 1e-4 on every side
};

struct QuadTreeNode
{
    QuadTreeNode* mParent = nullptr;
    RectF mRect;
    int32_t mDepth = 0;
    uint8_t mHasChildren = 0;
    uint8_t mOccupied = 0;  // this node or a descendant holds an entry
    QuadTreeNode* mChildren[4] = {};
    std::vector<QuadTreeEntry> mEntries;
};

// One node of a depth listing (the editor's tree view).
struct QuadTreeNodeInfo
{
    uint8_t mOccupied = 0;
    RectF mRect;
    std::vector<RectF> mEntryRects;
};

class QuadTreeBase
{
public:
    QuadTreeBase() = default;
    virtual ~QuadTreeBase();
    QuadTreeBase(const QuadTreeBase&) = delete;
    QuadTreeBase& operator=(const QuadTreeBase&) = delete;

    // Clears, then sets the root rectangle, the split threshold and the depth
    // limit (negative: unlimited).
    void Init(const RectF& rect, int32_t threshold, int32_t depthLimit);
    // Forgets every item and node; the rectangle, threshold and limit stay.
    void Clear();
    virtual std::vector<QuadTreeNodeInfo> GetNodesAtDepth(int32_t depth) const;

    int32_t GetItemCount() const { return mItemCount; }
    int32_t GetDeepestNodeLevel() const { return mDeepestNodeLevel; }
    const RectF& GetRootRect() const { return mRootRect; }
    const QuadTreeNode* GetRoot() const { return mRoot; }

    int32_t mItemCount = 0;
    int32_t mDeepestNodeLevel = 0;
    int32_t mDeepestItemLevel = 0;
    int32_t mNodeCount = 0;
    int32_t mLowestSequence = 0;
    int32_t mNextSequence = 0;

protected:
    struct Location
    {
        QuadTreeNode* mNode;
        int32_t mPosition;
    };

    void InsertItem(void* item, const RectF& rect);
    bool UpdateItem(void* item, const RectF& rect);
    void RemoveItem(void* item);
    bool ContainsItem(void* item) const { return mItems.count(item) != 0; }
    // Fills the scratch list with the entries overlapping rect, sorted by sequence.
    void CollectOverlapping(const RectF& rect);
    void BringItemToFront(void* item);
    void SendItemToBack(void* item);

    std::vector<QuadTreeEntry> mScratch;

private:
    QuadTreeNode* NewNode(QuadTreeNode* parent, const RectF& rect, int32_t depth);
    void FileEntry(QuadTreeNode* node, const QuadTreeEntry& entry);
    bool PushDown(QuadTreeNode* node, const QuadTreeEntry& entry);
    void Split(QuadTreeNode* node);
    void RemoveEntry(QuadTreeNode* node, int32_t position);
    void GrowRoot(const RectF& rect);
    void AddEntry(const QuadTreeEntry& entry);
    void Collect(const QuadTreeNode* node, const RectF& rect, bool whole);
    void CollectAll(const QuadTreeNode* node);
    static void DeleteNode(QuadTreeNode* node);
    static void NodesAtDepth(const QuadTreeNode* node, int32_t depth, std::vector<QuadTreeNodeInfo>& out);

    QuadTreeNode* mRoot = nullptr;
    RectF mRootRect;
    int32_t mThreshold = -1;
    int32_t mDepthLimit = -1;
    std::unordered_map<void*, Location> mItems;
};

// TItem is a pointer type; TInfo::GetRect(item) gives the rectangle filed for it.
template <typename TItem, typename TInfo, typename TExtra = void*>
class QuadTree : public QuadTreeBase
{
public:
    // The caller makes sure the item is not in the tree yet.
    void Insert(TItem item) { InsertItem(item, TInfo::GetRect(item)); }
    // Re-files an item whose rectangle changed; false when it is not in the tree.
    bool Update(TItem item) { return ContainsItem(item) && UpdateItem(item, TInfo::GetRect(item)); }
    void Remove(TItem item) { RemoveItem(item); }
    bool Contains(TItem item) const { return ContainsItem(item); }
    // Queries return after all others, or before all others.
    void BringToFront(TItem item) { BringItemToFront(item); }
    void SendToBack(TItem item) { SendItemToBack(item); }

    // The items whose filed rectangle overlaps rect (edges count), by sequence.
    // Two queries on one tree must not overlap: they share the scratch list.
    int32_t Query(const RectF& rect, BasicArray<TItem>& out)
    {
        out.SetSize(0, out.capacity);
        if (!GetRoot())
            return 0;
        CollectOverlapping(rect);
        if (out.capacity < int32_t(mScratch.size()))
            out.SetSize(0, int32_t(mScratch.size()));
        for (const QuadTreeEntry& entry : mScratch)
            out.Add(static_cast<TItem>(entry.mItem));
        mScratch.clear();
        return out.count;
    }
};

}  // namespace SLV
