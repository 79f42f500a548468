/*
 * Keeps an ordered list of layers, files objects into them, and turns one camera into a separate
 * view for each layer. A filed object sits both in its layer's array, which holds the order, and
 * in a quad tree, which answers rectangle queries. Changes to the order of layers adjust mLowest
 * and mHighest, then RenumberAndRebuild passes the new numbers on and refills the TO and PS trees.
 * UpdateViews has to run before culling and coordinate conversions, as these read what ComputeView
 * stored.
 */
#include "world/LayerList.h"

#include <algorithm>
#include <cmath>

#include "foundation/Pi.h"
#include "foundation/Strings.h"
#include "particles/PS.h"
#include "world/Camera.h"
#include "world/Light.h"
#include "world/TO.h"

namespace SLV {

namespace {

constexpr float MinFactor = 0.0001f;
constexpr float MaxFactor = 100.0f;
const RectF TreeRect(-1000.0f, -1000.0f, 2000.0f, 2000.0f);
constexpr int32_t TreeThreshold = 16;
constexpr int32_t TreeDepthLimit = 6;

bool FactorInRange(float factor)
{
    // The lower bound matters because ComputeView divides the zoom by the factor. A NaN fails both
    // comparisons and is refused too.
    return factor >= MinFactor && factor <= MaxFactor;
}

// Removes the first match and moves later items down one place, because the TO array runs from
// back to front. An absent item changes nothing.
template <typename T>
bool RemoveKeepingOrder(BasicArray<T*>& array, T* item)
{
    for (int32_t i = 0; i < array.count; ++i)
        if (array.data[i] == item)
        {
            for (int32_t j = i + 1; j < array.count; ++j)
                array.data[j - 1] = array.data[j];
            --array.count;
            return true;
        }
    return false;
}

// Turns v counter-clockwise with y up: (1, 0) with s = 1 and c = 0 becomes (0, 1). Passing -s
// turns it back.
VectorF TurnLayerPoint(const VectorF& v, float s, float c)
{
    return {v.mX * c - v.mY * s, v.mX * s + v.mY * c};
}

}  // namespace

RectF TOInfo::GetRect(TO* to)
{
    return to->GetTreeRect();
}

RectF PSInfo::GetRect(PS* ps)
{
    return ps->GetCachedBounds();
}

RectF LightInfo::GetRect(Light* light)
{
    const float r = light->mRadius;
    // Asking for the rectangle also refreshes the light's stored bounds.
    light->mBounds = RectF(light->mPosition.mX - r, light->mPosition.mY - r, light->mPosition.mX + r,
                           light->mPosition.mY + r);
    return light->mBounds;
}

// ---- Layer

Layer::Layer()
{
    mTOs.SetSize(0, 64);
    mPSs.SetSize(0, 256);
    mLights.SetSize(0, 16);
    InitTrees();
}

void Layer::InitTrees()
{
    mTOTree.Init(TreeRect, TreeThreshold, TreeDepthLimit);
    mPSTree.Init(TreeRect, TreeThreshold, TreeDepthLimit);
    mLightTree.Init(TreeRect, TreeThreshold, TreeDepthLimit);
}

void Layer::SetParallaxFactor(float factor)
{
    if (!FactorInRange(factor))
        return;
    mParallaxFactor = factor;
    mIsMainLayer = factor == 1.0f;
}

// The zoom is divided by the layer's factor, so factor 0.5 at zoom 1 is viewed as at zoom 2. With
// a factor out of range, the previous view stays.
void Layer::ComputeView(const VectorF& viewport, const VectorF& position, float zoom, float angle,
                        const VectorF& worldCenter, float defaultInner, float defaultOuter)
{
    if (!FactorInRange(mParallaxFactor))
        return;
    float inner = mParallaxFadeInnerZoomLimit;
    float outer = mParallaxFadeOuterZoomLimit;
    if (inner == 0.0f && outer == 0.0f)
    {
        inner = defaultInner;
        outer = defaultOuter;
    }
    // t is the way gone from inner to outer: with limits 2 and 4, zoom 3 gives 0.5 and zoom 5 is
    // capped at 1. Equal limits give 0, avoiding a division by zero.
    const float t = zoom > inner && outer != inner ? std::min(1.0f, (zoom - inner) / (outer - inner)) : 0.0f;
    float f = mParallaxFactor;
    if (mParallaxFade && zoom > inner)
        f += (1.0f - f) * EaseInOut(t);
    float shrink = 1.0f;
    // Zero is kept out of the division. With mScaleWithZoomOut = 2 and EaseInOut giving 1, shrink
    // is 1 - (1 - 0.5) = 0.5: the view covers half the width, so content looks twice as large.
    if (mScaleWithZoomOut != 1.0f && zoom > inner && mScaleWithZoomOut != 0.0f)
        shrink = 1.0f - (1.0f - 1.0f / mScaleWithZoomOut) * EaseInOut(t);
    mEffectiveFactor = f;
    mViewPosition = position;
    // A fixed zoom replaces the camera's only here; the fade and shrink still follow the camera.
    const float used = (mFixedZooming != 0.0f ? mFixedZooming : zoom) / f;
    mViewRect = ComputeViewRect(viewport, position, used);
    if (shrink != 1.0f)
    {
        mViewRect.mP1 = worldCenter + (mViewRect.mP1 - worldCenter) * shrink;
        mViewRect.mP2 = worldCenter + (mViewRect.mP2 - worldCenter) * shrink;
    }
    mViewAngle = angle;
    mViewSin = std::sin(angle);
    mViewCos = std::cos(angle);
    mViewNotRotated = std::fmod(angle, TwoPi) == 0.0f;
    mCullRect = mViewRect;
    // A turned view needs the upright box around its four turned corners; the unturned rectangle
    // would miss items near them.
    if (angle != 0.0f)
    {
        const VectorF corners[4] = {mViewRect.mP1, mViewRect.GetX2Y1(), mViewRect.mP2, mViewRect.GetX1Y2()};
        for (int i = 0; i < 4; ++i)
        {
            const VectorF p = TurnLayerPoint(corners[i] - mViewPosition, mViewSin, mViewCos) + mViewPosition;
            if (i == 0)
                mCullRect = RectF(p, p);
            mCullRect.mP1 = VectorF(std::min(mCullRect.mP1.mX, p.mX), std::min(mCullRect.mP1.mY, p.mY));
            mCullRect.mP2 = VectorF(std::max(mCullRect.mP2.mX, p.mX), std::max(mCullRect.mP2.mY, p.mY));
        }
    }
}

void Layer::BringTOToFront(TO* to)
{
    if (!RemoveKeepingOrder(mTOs, to))
        return;
    mTOs.Add(to);
    mTOTree.BringToFront(to);
}

void Layer::SendTOToBack(TO* to)
{
    if (!RemoveKeepingOrder(mTOs, to))
        return;
    // Add only makes room. Sending C back in [A, B, C] gives [A, B] after the removal, [A, B, C]
    // after Add, [A, A, B] after the loop and [C, A, B] at the end.
    mTOs.Add(to);
    for (int32_t i = mTOs.count - 1; i > 0; --i)
        mTOs.data[i] = mTOs.data[i - 1];
    mTOs.data[0] = to;
    mTOTree.SendToBack(to);
}

bool Layer::RemoveTO(TO* to)
{
    if (!RemoveKeepingOrder(mTOs, to))
        return false;
    mTOTree.Remove(to);
    return true;
}

bool Layer::RemovePS(PS* ps)
{
    if (!RemoveKeepingOrder(mPSs, ps))
        return false;
    mPSTree.Remove(ps);
    // The last query's result would otherwise keep a pointer to the removed system until the next
    // query. The caller resets ps->mLayerIndex.
    RemoveKeepingOrder(mVisiblePSs, ps);
    return true;
}

bool Layer::RemoveLight(Light* light)
{
    if (!RemoveKeepingOrder(mLights, light))
        return false;
    mLightTree.Remove(light);
    return true;
}

void Layer::Clear()
{
    // Must come before the array is emptied, as afterwards the systems that still name this layer
    // can't be reached.
    for (int32_t i = 0; i < mPSs.count; ++i)
        mPSs.data[i]->mLayerIndex = NotInLayer;
    mTOs.SetSize(0, 64);
    mPSs.SetSize(0, 256);
    mLights.SetSize(0, 16);
    mVisiblePSs.SetSize(0, mVisiblePSs.capacity);
    mTOTree.Clear();
    mPSTree.Clear();
    mLightTree.Clear();
    mPSTreeMesh.Free();
    mTOTreeMesh.Free();
    mLightTreeMesh.Free();
}

void Layer::RebuildTrees()
{
    mTOTree.Clear();
    for (int32_t i = 0; i < mTOs.count; ++i)
        mTOTree.Insert(mTOs.data[i]);
    mPSTree.Clear();
    for (int32_t i = 0; i < mPSs.count; ++i)
        mPSTree.Insert(mPSs.data[i]);
}

void Layer::AppendInfoToJsArray(std::string& list) const
{
    AppendJsArrayItem(list, mVisible ? "true" : "");
    AppendJsArrayItem(list, mLocked ? "true" : "");
    AppendJsArrayItem(list, std::to_string(mIndex));
    char factor[32];
    std::snprintf(factor, sizeof(factor), "%.2f", double(mParallaxFactor));
    std::string text = factor;
    // 1.00 ends as 1 and 0.50 as 0.5. The loop stops at the point, so 100.00 keeps its whole part.
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    AppendJsArrayItem(list, text);
    AppendJsArrayItem(list, std::to_string(mTOs.count));
    AppendJsArrayItem(list, mEditColor.GetHexString());
    bool anySelected = false;
    for (int32_t i = 0; i < mTOs.count; ++i)
        anySelected = anySelected || mTOs.data[i]->mSelected;
    AppendJsArrayItem(list, anySelected ? "true" : "");
}

void Layer::DrawTreeView(const QuadTreeBase& tree, Mesh& mesh) const
{
    mesh.ResetLines();
    auto outline = [&mesh](const RectF& r, const ColorRGBA& color) {
        mesh.AddLine(r.mP1, r.GetX2Y1(), color);
        mesh.AddLine(r.GetX2Y1(), r.mP2, color);
        mesh.AddLine(r.mP2, r.GetX1Y2(), color);
        mesh.AddLine(r.GetX1Y2(), r.mP1, color);
    };
    if (!tree.GetRoot())
        return;
    for (int32_t depth = 0; depth <= tree.GetDeepestNodeLevel(); ++depth)
        for (const QuadTreeNodeInfo& node : tree.GetNodesAtDepth(depth))
        {
            ColorRGBA color(100, 100, 100, 96);
            if (node.mOccupied)
                color = node.mEntryRects.empty() ? ColorRGBA(100, 100, 255, 255) : ColorRGBA(0, 0, 255, 255);
            outline(node.mRect, color);
            for (const RectF& rect : node.mEntryRects)
                outline(rect, ColorRGBA(255, 0, 255, 255));
        }
}

// ---- LayerList

LayerList::LayerList() = default;

Layer* LayerList::GetLayer(int32_t index) const
{
    if (index < mLowest || index > mHighest)
        return nullptr;
    const int32_t position = index - mLowest;
    return position < mLayers.count ? mLayers.data[position] : nullptr;
}

void LayerList::SelectLayer(int32_t index)
{
    for (int32_t i = 0; i < mLayers.count; ++i)
        if (mLayers.data[i]->mIndex == index)
            mLayers.selected = i;
}

bool LayerList::AddTO(TO* to)
{
    Layer* layer = GetLayer(to->mLayer);
    if (!layer)
        return false;
    layer->mTOs.Add(to);
    layer->mTOTree.Insert(to);
    return true;
}

bool LayerList::RemoveTO(TO* to)
{
    if (Layer* own = GetLayer(to->mLayer); own && own->RemoveTO(to))
        return true;
    // mLayer may have changed since the TO was filed, so the other layers are searched before
    // giving up.
    for (int32_t i = mLayers.count - 1; i >= 0; --i)
        if (mLayers.data[i]->RemoveTO(to))
            return true;
    return false;
}

// mLayer is the layer asked for, mLayerIndex the one last filed under, so calling this after
// changing mLayer moves the system. If the target doesn't exist, the system has already left its
// former layer.
bool LayerList::AddPS(PS* ps)
{
    if (ps->mLayerIndex != Layer::NotInLayer && ps->mLayerIndex == ps->mLayer)
    {
        // Equal numbers are not proof: AddPSTree records the number even when filing failed, so
        // the tree itself is asked.
        const Layer* current = GetLayer(ps->mLayerIndex);
        if (current && current->mPSTree.Contains(ps))
            return true;
    }
    RemovePS(ps);
    Layer* layer = GetLayer(ps->mLayer);
    if (!layer)
        return false;
    layer->mPSs.Add(ps);
    layer->mPSTree.Insert(ps);
    ps->mLayerIndex = ps->mLayer;
    return true;
}

void LayerList::AddPSChildren(PS* ps)
{
    for (int32_t i = 0; i < ps->mChildPSs.count; ++i)
    {
        AddPS(ps->mChildPSs.data[i]);
        AddPSChildren(ps->mChildPSs.data[i]);
    }
}

void LayerList::AddPSTree(PS* ps)
{
    if (!AddPS(ps))
        ps->mLayerIndex = ps->mLayer;
    for (int32_t i = 0; i < ps->mChildPSs.count; ++i)
        AddPSTree(ps->mChildPSs.data[i]);
}

bool LayerList::RemovePS(PS* ps)
{
    if (ps->mLayerIndex == Layer::NotInLayer)
        return false;
    bool removed = false;
    if (Layer* current = GetLayer(ps->mLayerIndex))
        removed = current->RemovePS(ps);
    // mLayerIndex can be out of date, since renumbering changes mLayer but not this field; the
    // search then covers the whole list.
    for (int32_t i = mLayers.count - 1; i >= 0 && !removed; --i)
        removed = mLayers.data[i]->RemovePS(ps);
    if (removed)
        ps->mLayerIndex = Layer::NotInLayer;
    return removed;
}

void LayerList::RemoveChildPSs(PS* ps)
{
    for (int32_t i = 0; i < ps->mChildPSs.count; ++i)
    {
        RemovePS(ps->mChildPSs.data[i]);
        RemoveChildPSs(ps->mChildPSs.data[i]);
    }
}

bool LayerList::AddLight(Light* light)
{
    Layer* layer = GetLayer(0);
    if (!layer)
        return false;
    layer->mLights.Add(light);
    layer->mLightTree.Insert(light);
    return true;
}

void LayerList::DeleteAllLayers()
{
    for (int32_t i = mLayers.count - 1; i >= 0; --i)
        mLayers.data[i]->Clear();
    mLayers.Clear();
    mLowest = mHighest = 0;
}

void LayerList::ResetToDefaults()
{
    DeleteAllLayers();
    // Insert at the list's edge: 0 to 3 at the top, then -1 and down at the bottom.
    auto add = [this](int32_t index, float factor) {
        Layer source;
        source.SetParallaxFactor(factor);
        // The first layer bypasses InsertLayer, which for index 0 would lower mLowest and number
        // the only layer -1.
        if (mLayers.count == 0)
        {
            Layer* layer = mLayers.AddNew();
            if (layer)
                layer->SetParallaxFactor(factor);
            return;
        }
        InsertLayer(index > 0 ? mHighest + 1 : mLowest, &source);
    };
    for (int32_t i = 0; i <= 3; ++i)
        add(i, 1.0f);
    for (int32_t i = -1; i >= -3; --i)
        add(i, 1.0f);
    // The factors run outward from the main layer: -4 gets 0.9 and -13 gets 0.05.
    const float behind[] = {0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.05f};
    for (int32_t i = 0; i < 10; ++i)
        add(-4 - i, behind[i]);
    const float front[] = {1.05f, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f, 1.7f, 1.8f, 1.9f};
    for (int32_t i = 0; i < 10; ++i)
        add(4 + i, front[i]);
    RenumberAndRebuild();
    mLayers.selected = -mLowest;
}

void LayerList::UpdateViews(const VectorF& viewport, const VectorF& position, float zoom, float angle,
                            float dayFraction, const VectorF& worldCenter, float defaultInner, float defaultOuter)
{
    // A day fraction of 0.25 is a quarter turn. Position and view angle are turned back together,
    // which shows as the layer's content turning the other way.
    const float dayAngle = dayFraction * TwoPi;
    for (int32_t i = mLayers.count - 1; i >= 0; --i)
    {
        Layer* layer = mLayers.data[i];
        if (layer->mRotateWithDayLight)
        {
            // Clockwise by the day angle.
            const VectorF offset = TurnLayerPoint(position - worldCenter, -std::sin(dayAngle), std::cos(dayAngle));
            layer->ComputeView(viewport, offset, zoom, angle - dayAngle, worldCenter, defaultInner, defaultOuter);
        }
        else
            layer->ComputeView(viewport, position, zoom, angle, worldCenter, defaultInner, defaultOuter);
    }
}

// The main layer keeps its number. Above 0, layers from index upward move up one: inserting at 2
// makes the new layer 2 and the old one 3. Otherwise the layers below move down: inserting at 0
// makes the new layer -1. Only the parallax factor is taken from source.
bool LayerList::InsertLayer(int32_t index, const Layer* source)
{
    if (index < mLowest - 1 || index > mHighest + 1)
        return false;
    const int32_t position = std::max(0, index - mLowest);
    Layer* layer = mLayers.InsertNew(std::min(position, mLayers.count));
    if (!layer)
        return false;
    if (index > 0)
        ++mHighest;
    else
        --mLowest;
    mLayers.selected = std::min(position, mLayers.count - 1);
    if (source)
        layer->SetParallaxFactor(source->mParallaxFactor);
    RenumberAndRebuild();
    return true;
}

bool LayerList::DeleteLayerAt(int32_t position)
{
    if (position < 0 || position >= mLayers.count)
        return false;
    const int32_t index = position + mLowest;
    mLayers.data[position]->Clear();
    int32_t selected = mLayers.selected;
    mLayers.Delete(position);
    // Removing layer 0 makes layer 1 the new layer 0, or layer -1 if nothing lies above; the range
    // shrinks on that side.
    if (index > 0 || (index == 0 && mHighest > 0))
        --mHighest;
    else
        ++mLowest;
    // The selection stays with its layer; if that layer was removed, it passes to the one now in
    // its place, or the last.
    if (selected > position)
        --selected;
    mLayers.selected = mLayers.count == 0 ? -1 : std::clamp(selected, 0, mLayers.count - 1);
    RenumberAndRebuild();
    return true;
}

void LayerList::SwapPositions(int32_t a, int32_t b)
{
    std::swap(mLayers.data[a], mLayers.data[b]);
}

// Moves a layer one step toward the back; layer 0 is refused. With renumber false, the caller must
// run RenumberAndRebuild, as mIndex and the objects' mLayer are out of date until then.
bool LayerList::SwapWithLowerLayer(int32_t index, bool renumber)
{
    if (index <= mLowest || index > mHighest || index == 0)
        return false;
    const int32_t position = index - mLowest;
    SwapPositions(position, position - 1);
    // In a range of -2 to 3, layers 1 and 0 swap positions 3 and 2. The range becomes -3 to 2, so
    // position 3 is index 0 again and the moved layer is -1.
    if (index == 1)
    {
        // The main layer keeps index 0: the range moves down instead.
        --mLowest;
        --mHighest;
    }
    mLayers.selected = position - 1;
    if (renumber)
        RenumberAndRebuild();
    return true;
}

bool LayerList::SwapWithHigherLayer(int32_t index, bool renumber)
{
    if (index < mLowest || index >= mHighest || index == 0)
        return false;
    const int32_t position = index - mLowest;
    SwapPositions(position, position + 1);
    if (index == -1)
    {
        ++mLowest;
        ++mHighest;
    }
    mLayers.selected = position + 1;
    if (renumber)
        RenumberAndRebuild();
    return true;
}

void LayerList::ReorderByParallax()
{
    const int32_t selected = mLayers.selected;
    for (int32_t pass = 0; pass < mLayers.count; ++pass)
    {
        bool swapped = false;
        for (int32_t position = 0; position + 1 < mLayers.count; ++position)
        {
            const Layer* a = mLayers.data[position];
            const Layer* b = mLayers.data[position + 1];
            if (a->mParallaxFactor <= b->mParallaxFactor)
                continue;
            // Worked out anew for each pair, since a swap past the main layer changes mLowest. At
            // index 0 the upper layer is moved down instead, because moving layer 0 is refused.
            const int32_t index = position + mLowest;
            // The same swaps as the editor's moves; the main layer never moves.
            if (index == 0 ? !SwapWithLowerLayer(index + 1, false) : !SwapWithHigherLayer(index, false))
                continue;
            swapped = true;
        }
        if (!swapped)
            break;
    }
    // The swaps drag the selection along, so the former position is put back; it may now hold
    // another layer.
    mLayers.selected = selected;
    RenumberAndRebuild();
}

// Numbers are derived from list position and mLowest and overwrite those stored in the layers, TOs
// and PSs, so both must be final before the call.
void LayerList::RenumberAndRebuild()
{
    for (int32_t position = 0; position < mLayers.count; ++position)
    {
        Layer* layer = mLayers.data[position];
        layer->mIndex = position + mLowest;
        for (int32_t i = 0; i < layer->mTOs.count; ++i)
            layer->mTOs.data[i]->mLayer = layer->mIndex;
        for (int32_t i = 0; i < layer->mPSs.count; ++i)
            layer->mPSs.data[i]->mLayer = layer->mIndex;
        layer->RebuildTrees();
    }
}

// Works as a toggle: if this layer is the only visible one already, all layers become visible.
void LayerList::SetVisibleOnly(int32_t position)
{
    if (position < 0 || position >= mLayers.count)
        return;
    bool exactly = true;
    for (int32_t i = 0; i < mLayers.count; ++i)
        exactly = exactly && mLayers.data[i]->mVisible == (i == position);
    for (int32_t i = 0; i < mLayers.count; ++i)
        mLayers.data[i]->mVisible = exactly || i == position;
}

void LayerList::SetVisibleAllButOne(int32_t position)
{
    if (position < 0 || position >= mLayers.count)
        return;
    bool already = true;
    for (int32_t i = 0; i < mLayers.count; ++i)
        already = already && mLayers.data[i]->mVisible == (i != position);
    for (int32_t i = 0; i < mLayers.count; ++i)
        mLayers.data[i]->mVisible = already || i != position;
}

void LayerList::SetLockedOnly(int32_t position)
{
    if (position < 0 || position >= mLayers.count)
        return;
    bool exactly = true;
    for (int32_t i = 0; i < mLayers.count; ++i)
        exactly = exactly && mLayers.data[i]->mLocked == (i == position);
    for (int32_t i = 0; i < mLayers.count; ++i)
        mLayers.data[i]->mLocked = exactly || i == position;
}

// When all the others are locked and this one is not, the call unlocks them all instead.
void LayerList::SetLockedAllButOne(int32_t position)
{
    if (position < 0 || position >= mLayers.count)
        return;
    bool already = true;
    for (int32_t i = 0; i < mLayers.count; ++i)
        already = already && mLayers.data[i]->mLocked == (i != position);
    for (int32_t i = 0; i < mLayers.count; ++i)
        mLayers.data[i]->mLocked = !already && i != position;
}

// Searches outward from start, the higher index first at each step. An exact match ends the
// search; otherwise the closest factor wins, the first found on a tie. With the default layers,
// start 0 and factor 0.72 give layer -6 (0.7).
int32_t LayerList::FindLayerByParallax(int32_t start, float factor) const
{
    if (mLayers.count == 0)
        return start;
    start = std::clamp(start, mLowest, mHighest);
    const Layer* first = GetLayer(start);
    if (!first || first->mParallaxFactor == factor)
        return start;
    int32_t best = start;
    float bestDistance = std::fabs(first->mParallaxFactor - factor);
    for (int32_t step = 1; step <= mLayers.count; ++step)
        for (int32_t index : {start + step, start - step})
        {
            const Layer* layer = GetLayer(index);
            if (!layer)
                continue;
            if (layer->mParallaxFactor == factor)
                return index;
            const float distance = std::fabs(layer->mParallaxFactor - factor);
            if (distance < bestDistance)
            {
                best = index;
                bestDistance = distance;
            }
        }
    return best;
}

VectorF LayerList::GetParallaxOffset(int32_t index) const
{
    const Layer* layer = GetLayer(index);
    const Layer* main = GetLayer(0);
    if (!layer || !main || layer->mParallaxFactor == 1.0f)
        return VectorF();
    // With the main view centred on (100, 0), factor 0.5 gives (-50, 0).
    return main->mViewRect.GetCenter() * (layer->mParallaxFactor - 1.0f);
}

// Takes a fraction of the view to a world point: first into the unturned rectangle, then turned
// about the view position.
VectorF LayerList::ApplyLayerTransform(const VectorF& relative, int32_t index) const
{
    const Layer* layer = GetLayer(index);
    if (!layer)
        return relative;
    const VectorF p = layer->mViewRect.GetPointAtRelative(relative);
    return TurnLayerPoint(p - layer->mViewPosition, std::sin(layer->mViewAngle), std::cos(layer->mViewAngle)) +
           layer->mViewPosition;
}

VectorF LayerList::InvertLayerTransform(const VectorF& point, int32_t index) const
{
    const Layer* layer = GetLayer(index);
    if (!layer)
        return point;
    const VectorF size = layer->mViewRect.GetSize();
    if (size.mX == 0.0f || size.mY == 0.0f)
        return point;
    // The turn has to be undone first, as the fractions refer to the unturned rectangle.
    const VectorF p = TurnLayerPoint(point - layer->mViewPosition, -std::sin(layer->mViewAngle), std::cos(layer->mViewAngle)) +
                      layer->mViewPosition;
    return layer->mViewRect.GetRelativePosition(p);
}

// Suits differences such as a pointer movement: size and turn apply but no position is added, so
// zero stays zero.
VectorF LayerList::ScaleRotateByLayer(const VectorF& relative, int32_t index) const
{
    const Layer* layer = GetLayer(index);
    if (!layer)
        return relative;
    const VectorF size = layer->mViewRect.GetSize();
    return TurnLayerPoint(VectorF(relative.mX * size.mX, relative.mY * size.mY), std::sin(layer->mViewAngle),
                std::cos(layer->mViewAngle));
}

}  // namespace SLV
