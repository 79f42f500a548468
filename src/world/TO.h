// A terrain object: a picture stretched over a four-sided Bezier patch
// (TOQuad) and cut into a grid of cells, each split into two triangles.
//
// The picture's alpha outline, mapped through the same cells into the world,
// is the object's shape: the scene registers it as terrain lines in the world
// grid while collisions are on, and re-registers it whenever mLinesChanged is
// set. Three display modes follow from the fields: ordinary (picture over the
// patch), scene tile (another scene's preview picture) and ring. Every edit
// ends in the same rebuild steps (TOGeometry.cpp); the record and the text
// form are in TORecord.cpp, the edits in TOEditing.cpp.
//
// The cell arrays always describe the full grid: the alpha mask asked for on
// a rebuild only stays in the texture's mask cache.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/BasicArray.h"
#include "foundation/Color.h"
#include "foundation/ObjectSerial.h"
#include "foundation/Rect.h"
#include "foundation/Vector.h"
#include "geometry/PictureShape.h"
#include "geometry/TOQuad.h"
#include "render/Mesh.h"
#include "world/SceneWorldLinks.h"

namespace SLV {

class File;
class Material;
class Polygon;
class Scene;
class Texture;
struct TriangleMask;

// Grids larger than this are refused from records; no edit reaches them.
constexpr int32_t MaxTOGridCount = 1024;
constexpr int32_t MaxTOGridCells = 65536;

class TO : public SceneWorldLinkCalls
{
public:
    TO();
    ~TO();
    TO(const TO&) = delete;
    TO& operator=(const TO&) = delete;

    // Texture path and names.
    std::u16string GetTexturePath() const;
    // A scene tile's preview picture when the scene is in the workshop or
    // main scene library and tagged "Mappable" or "Glebora"; else the texture file name.
    std::u16string ResolveTexturePath() const;
    void SetTextureFileName(const std::u16string& name, bool rebuild);
    void SetSceneTexture(const std::string& name);
    // Stores the name and takes the texture without rebuilding (scene reader).
    void BindTexture(const std::u16string& name);
    void SetPhysicsMaterialName(const std::string& name);
    void SetFadeZoneName(const std::string& name);
    ColorRGBA GetFillColor() const { return mMainMesh.mColor; }
    // The fill and every vertex colour; the change counter restarts.
    void SetFillColor(const ColorRGBA& color);
    // Three or four quad corners within 0.01 of the other's.
    bool IsSameQuad(const TO& other) const;

    // Record (TORecord.cpp).
    void Save(File& file) const;
    void Load(File& file);
    // Becomes a copy of other moved by offset, through its record.
    bool CopyFrom(const TO& other, const VectorF& offset);
    // One line: layer, material, atomizable, visible, slippery, zone name, texture.
    std::string GetText() const;

    // Textures and rebuild (TOGeometry.cpp).
    bool SetTexture(const std::u16string& path, bool resetQuad);
    bool ReloadTexture();
    void ResetQuadToTexture();
    void RefreshGrid();
    void CycleTexture(bool forward);
    void SetGridSize(int32_t columns, int32_t rows);
    void SetAutoGridSize();
    void SetTextureWrap(const VectorF& wrap);

    // Geometry (TOGeometry.cpp).
    VectorI ComputeGridSize() const;
    bool BuildCells(const TriangleMask& mask);
    void EnsureCells();
    bool BuildMesh(bool wholeTexture);
    bool UpdateShape(bool force);
    bool TraceOutline();
    void UpdateParalTexMesh(bool force);
    void RefileInTree();
    RectF GetTreeRect() const;
    VectorF GetCenter() const { return mQuad.GetCenter(); }
    RectF GetQuadBounds() const { return mQuad.GetBounds(); }
    float GetQuadArea();
    float GetTexelDensity();
    bool IsPointInside(const VectorF& point) const;
    // Where the picture, shown at least at windowPerUnit pixels a world unit,
    // hides what lies under it: its opaque core in the world, a convex polygon
    // put into out. False (out empty) unless the picture lies once over a
    // flat quad, does not change, and is not shown so small that a mip level
    // reads past the core's margin.
    bool GetOpaqueCore(BasicArray<VectorF>& out, float windowPerUnit) const;
    VectorF GetParalTexScaleFactor(float factor) const;

    // Transforms and tests (TOEditing.cpp).
    void Move(const VectorF& v);
    void Scale(const VectorF& factors);
    void ScaleAbout(const VectorF& factors, const VectorF& pivot);
    void RemapRect(const RectF& from, const RectF& to, float angle);
    void Rotate(float angle);
    void RotateAround(const VectorF& pivot, float angle);
    void FlipX(const VectorF& pivot, float axisAngle);
    void FlipY(const VectorF& pivot, float axisAngle);
    void BackupQuad();
    // The backup quad, seen inside rect, deformed through the editor's quad.
    void RemapFromBackup(const TOQuad& deforming, const RectF& rect);
    bool TestRemapFromBackup(const TOQuad& deforming, const RectF& rect);
    bool TestDragGrip(const VectorF& v);
    // Drags the selected grip by v when the picture keeps its winding; false
    // (nothing changed) otherwise.
    bool DragSelectedGrip(const VectorF& v);

    // Modes (TOEditing.cpp).
    void SetParalTex(bool on);
    void SetRingPolygon(bool on);
    void SetParalTexFileName(const std::string& name);

    // Editor overlays (TOEditing.cpp).
    bool BuildOutlineMesh();
    bool BuildBoundsMesh();
    void BuildZoneLabel(const VectorF& point);
    int32_t GetMemoryUse() const;

    // One update of the editor's change and flash counters.
    void AdvanceFrameCounters();

    bool IsRing() const { return mRingPolygon; }
    bool IsZone() const { return !mZoneName.empty(); }
    bool HasOutline() const { return mOutline.mPoints.count > 0; }

    Texture* mTexture = nullptr;
    std::u16string mTextureFileName;
    std::string mSceneTextureName;
    bool mFlipped = false;
    VectorI mGridSize;
    BasicArray<VectorI> mVertexGridIndices;
    BasicArray<VectorF> mVertexTexCoords;
    BasicArray<IndexTriangle> mTriangles;
    BasicArray<int32_t> mHalfTable;
    Scene* mScene = nullptr;
    bool mCollisions = true;
    bool mPassDynamics = false;
    bool mPassParticles = false;
    int32_t mLayer = 0;
    std::string mPhysicsMaterialName = "Default";
    Material* mPhysicsMaterial = nullptr;
    bool mAtomizable = true;
    bool mVisible = true;
    float mSlippery = 0.0f;
    VectorF mTextureWrap{1.0f, 1.0f};
    // The texture blender the edit page picks; 0 is the default material.
    int32_t mBlender = 0;
    float mTextureBlur = 0.0f;
    std::string mZoneName;
    std::string mZoneText;
    bool mActiveZone = false;
    std::string mFadeZoneName;
    bool mFadeOutWhenPlayerInZone = false;
    bool mFadeInWhenPlayerNotInZone = false;
    std::string mName;  // scripts and scene transitions find objects by it
    ObjectSerial mSerial;  // what a script's kept TO checks before reading it
    float mAlpha = 1.0f;  // zone fades move it towards mAlphaTarget
    float mAlphaTarget = 1.0f;
    float mHeating = 0.0f;
    float mHeatingMin = -1.0f;
    float mHeatingMax = 1.0f;
    bool mRingPolygon = false;
    float mRingRadius = 50.0f;
    int32_t mRingSegments = 10;
    float mRingThickness = 1.0f;
    TOQuad mQuad;
    TOQuad mBackupQuad;
    int32_t mSelectedGrip = -1;
    bool mParalTex = false;
    std::string mParalTexFileName;
    Texture* mParalTexture = nullptr;
    VectorF mParalTexUVScale;
    VectorF mParalTexScale{1.0f, 1.0f};
    Polygon* mParalPolygon = nullptr;
    bool mParalMeshFailed = false;
    Mesh mMainMesh;
    Mesh mParalMesh;
    uint8_t mVectorBorderMinAlpha = 230;
    // World outline with its tracing parameters.
    PictureShape mOutline;
    RectF mOutlineBounds;
    Mesh mOutlineMesh;
    Mesh mBoundsMesh;
    Mesh mZoneLabelMesh;
    Mesh mTrianglesMesh;
    Mesh mBeziersMesh;
    // Set by every change; the editor clears each when it rebuilds that mesh.
    bool mRebuildOutlineMesh = true;
    bool mRebuildBoundsMesh = true;
    bool mRebuildTrianglesMesh = true;
    bool mRebuildBeziersMesh = true;
    bool mLinesChanged = false;
    bool mSelected = false;
    int32_t mChangeFrames = 30;
    int32_t mChangeFramesLimit = 30;
    int32_t mFlashFrames = 30;
    int32_t mFlashFramesLimit = 30;
    int32_t mSceneId = -1;

    // The world grid's record of this object; -1 when not entered.
    int32_t mGridIndex = -1;
    // The outline bounds the object was entered into the grid with.
    RectF mGridBounds;
    // Set while an outline point lies outside the grid.
    bool mOutsideGrid = false;
    // Placed by a script on the meta map; never saved, gone at reset.
    bool mMetaMap = false;

private:
    // FlipX (acrossX) or FlipY about an axis turned by axisAngle through the pivot.
    void Flip(const VectorF& pivot, float axisAngle, bool acrossX);
    // Vertex number of each grid point while cells are built.
    BasicArray<int32_t> mVertexNumbers;
    // Tracing maps into this first, so a failed trace keeps the outline.
    PictureShape mTraceScratch;

    // Lines changed, when they count: collisions on and an outline there.
    void MarkLinesChanged();
    void MarkEditorMeshes();
    // The rebuild after every quad change.
    void AfterQuadChange(bool throughRefresh);
    // The cells of the alpha (or, with a wrap, full) mask of the grid; false without a mask.
    bool BuildCellsForGrid(VectorI grid);
    // The main mesh moved to the quad's grid points.
    bool DeformMesh(Mesh& mesh, TOQuad& quad) const;
    bool KeepsWinding(const Mesh& mesh) const;
    void AcquireParalTexture();
};

}  // namespace SLV
