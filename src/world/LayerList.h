// The scene's parallax layers. Index 0 is the main layer, negative indexes lie
// behind it and positive ones in front; the layer of index i sits at position
// i - lowest. Each layer indexes its terrain objects, particle systems and
// lights (layer 0 only) in three quad trees that refer to, never own, them.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/BasicArray.h"
#include "foundation/Color.h"
#include "foundation/DefaultMan.h"
#include "foundation/Rect.h"
#include "render/Mesh.h"
#include "world/QuadTree.h"

namespace SLV {

class File;
class Light;
class PS;
class TO;

// The rectangles the trees file for each kind of item.
struct TOInfo
{
    static RectF GetRect(TO* to);
};
struct PSInfo
{
    static RectF GetRect(PS* ps);
};
struct LightInfo
{
    static RectF GetRect(Light* light);
};

class Layer
{
public:
    static constexpr uint8_t RecordVersion = 11;
    static constexpr int32_t NotInLayer = 0xFFFF;

    Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // Only factors within [0.0001, 100] are stored; the main flag follows.
    void SetParallaxFactor(float factor);
    void ComputeView(const VectorF& viewport, const VectorF& position, float zoom, float angle,
                     const VectorF& worldCenter, float defaultInner, float defaultOuter);
    // The factor of the last ComputeView (the parallax fade included).
    float GetEffectiveFactor() const { return mEffectiveFactor; }
    void BringTOToFront(TO* to);
    void SendTOToBack(TO* to);
    bool RemoveTO(TO* to);
    bool RemovePS(PS* ps);
    bool RemoveLight(Light* light);
    int32_t QueryPSs(BasicArray<PS*>& out, const RectF& rect) { return mPSTree.Query(rect, out); }
    int32_t QueryLights(BasicArray<Light*>& out, const RectF& rect) { return mLightTree.Query(rect, out); }
    int32_t QueryTOs(BasicArray<TO*>& out, const RectF& rect) { return mTOTree.Query(rect, out); }
    void UpdateVisiblePSs() { mPSTree.Query(mCullRect, mVisiblePSs); }
    void Clear();
    // The TO and PS trees emptied and refilled in array order.
    void RebuildTrees();
    void AppendInfoToJsArray(std::string& list) const;
    ColorRGB GetEditColor() const { return mEditColor; }
    void DrawTreeView(const QuadTreeBase& tree, Mesh& mesh) const;
    void Save(File& file) const;
    bool Load(File& file);

    float mParallaxFactor = 1.0f;
    bool mIsMainLayer = true;
    int32_t mIndex = 0;
    bool mVisible = true;
    bool mLocked = false;
    int32_t mLightingType = 3;
    bool mRotateWithDayLight = false;
    VectorF mViewPosition;
    RectF mViewRect;
    float mViewAngle = 0.0f;
    float mViewSin = 0.0f;
    float mViewCos = 0.0f;
    RectF mCullRect;
    float mFixedZooming = 0.0f;
    bool mParallaxFade = false;
    float mParallaxFadeInnerZoomLimit = 0.0f;
    float mParallaxFadeOuterZoomLimit = 0.0f;
    float mScaleWithZoomOut = 1.0f;
    bool mViewNotRotated = true;
    BasicArray<TO*> mTOs;
    BasicArray<PS*> mPSs;
    BasicArray<Light*> mLights;
    BasicArray<PS*> mVisiblePSs;
    ColorRGB mEditColor{16, 16, 16};
    std::string mNotes;
    QuadTree<TO*, TOInfo> mTOTree;
    QuadTree<PS*, PSInfo> mPSTree;
    QuadTree<Light*, LightInfo> mLightTree;
    Mesh mPSTreeMesh;
    Mesh mTOTreeMesh;
    Mesh mLightTreeMesh;

private:
    void InitTrees();
    float mEffectiveFactor = 1.0f;
};

class LayerList
{
public:
    static constexpr uint8_t RecordVersion = 1;

    LayerList();

    // Null outside lowest..highest, or for a position past the list.
    Layer* GetLayer(int32_t index) const;
    // The layer carrying that index becomes the selected one; none: no change.
    void SelectLayer(int32_t index);
    int32_t GetCount() const { return mLayers.count; }
    bool AddTO(TO* to);
    bool RemoveTO(TO* to);
    bool AddPS(PS* ps);
    void AddPSChildren(PS* ps);
    // As AddPS, but the asked layer is recorded even when filing fails; then the children.
    void AddPSTree(PS* ps);
    bool RemovePS(PS* ps);
    void RemoveChildPSs(PS* ps);
    bool AddLight(Light* light);
    void ResetToDefaults();
    void UpdateViews(const VectorF& viewport, const VectorF& position, float zoom, float angle, float dayFraction,
                     const VectorF& worldCenter, float defaultInner, float defaultOuter);
    bool InsertLayer(int32_t index, const Layer* source);
    bool DeleteLayerAt(int32_t position);
    bool SwapWithLowerLayer(int32_t index, bool renumber);
    bool SwapWithHigherLayer(int32_t index, bool renumber);
    void ReorderByParallax();
    void RenumberAndRebuild();
    void SetVisibleOnly(int32_t position);
    void SetVisibleAllButOne(int32_t position);
    void SetLockedOnly(int32_t position);
    void SetLockedAllButOne(int32_t position);
    int32_t FindLayerByParallax(int32_t start, float factor) const;
    VectorF GetParallaxOffset(int32_t index) const;
    VectorF ApplyLayerTransform(const VectorF& relative, int32_t index) const;
    VectorF InvertLayerTransform(const VectorF& point, int32_t index) const;
    VectorF ScaleRotateByLayer(const VectorF& relative, int32_t index) const;
    void Save(File& file) const;
    // A bad record is refused with a message and the default layers are used.
    bool Load(File& file);

    DefaultMan<Layer> mLayers{8};
    int32_t mLowest = 0;
    int32_t mHighest = 0;
    // The layer whose view the renderer takes (0 or negative), and a second
    // index that must be 0 or more for a view to be taken.
    int32_t mCurrent = 0;
    int32_t mSecond = 0;

private:
    void DeleteAllLayers();
    void SwapPositions(int32_t a, int32_t b);
};

}  // namespace SLV
