// The engine's unit of drawable 2D geometry: vertices with colours and UVs,
// triangles, one texture and the drawing state that goes with them.
//
// A mesh never talks to the GPU. The renderer copies what the two changed
// flags mark into the mesh's GLMesh when the mesh is drawn; the ranges
// (culling cells, consecutive runs of triangles) let it skip the parts of a
// large mesh outside the view and draw adjacent visible cells as one run.
//
// The shape builders are spread over files by kind: quads and panels
// (MeshQuads.cpp, MeshPanels.cpp), polygon meshes (MeshPolygon.cpp), text
// (MeshText.cpp) and line drawings (MeshLines.cpp).
#pragma once

#include <cstdint>
#include <string>

#include "foundation/BasicArray.h"
#include "foundation/Color.h"
#include "foundation/Rect.h"
#include "foundation/Vector.h"
#include "render/MeshTypes.h"

namespace SLV {

class Angle;
class TOQuad;
class Polygon;
class Texture;
struct BezierCurve;
struct GLMeshHandle;

// Primitive kinds of mPrimitive.
enum MeshPrimitive : int32_t
{
    PrimitivePoints = 0,
    PrimitiveLines = 1,
    PrimitiveLineStrip = 2,
    PrimitiveTriangles = 3,
    PrimitiveTriangleStrip = 4,
    PrimitiveTriangleFan = 5,
};

class Mesh
{
public:
    Mesh();
    // Calls Free, so a mesh never leaks its texture reference or GPU record.
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Construction and clean-up.
    void Free();
    // Empties the arrays (capacities stay) and drops the texture; the drawing state stays.
    void Reset();
    void CopyFrom(const Mesh& other);

    // Filling the arrays.
    bool SetVertices(const BasicArray<VectorF>& points, const BasicArray<ColorRGBA>& colors, int32_t primitive);
    bool SetVerticesWithColor(const BasicArray<VectorF>& points, int32_t primitive, const ColorRGBA& color);
    bool SetVertices3D(const BasicArray<Vector3F>& points, const BasicArray<ColorRGBA>& colors, int32_t primitive);
    void ResetLines();
    void AddLine(const VectorF& a, const VectorF& b, const ColorRGBA& color);
    bool SetAllVertexColors(const ColorRGBA& color);
    void BeginQuads(Texture* texture, int32_t quads);
    void AddQuad(const RectF& rect, const ColorRGBA& color);
    void AddQuadEdges(float left, float right, float bottom, float top, const ColorRGBA& color);
    void Append(const Mesh& other);

    // Texture.
    void SetTexture(Texture* texture);
    Texture* SetTextureByName(const std::string& name);
    // Gives mPixels to a new one-channel dynamic texture and takes its old buffer back.
    bool HandPixelsToTexture(const VectorI& size);

    // Geometry.
    bool ComputeBounds();
    void Translate(const VectorF& offset);
    // Mirror image across the line through pivot along (-sin angle, cos angle).
    void Mirror(const VectorF& pivot, float angle);
    // Each vertex becomes the grid point of its cell.
    bool DeformByGrid(TOQuad* grid, const BasicArray<VectorI>& cells);
    void To3D(float z);
    void To2D();
    // One depth for every vertex (the mesh goes 3D); ClearDepth makes it flat again.
    void SetDepth(float z);
    void ClearDepth() { To2D(); }
    bool AreTrianglesClockwise() const;
    bool AreTrianglesCounterClockwise() const;

    // Ranges.
    void SetSingleRange();
    void RecomputeRangeBounds();
    // Shrinks the arrays to their counts and rebuilds the ranges in cells of 128 units.
    void Compact();

    // Quads and rectangles. A null texture gives UVs 0..1.
    bool SetQuad(Texture* texture, const RectF& rect, const ColorRGBA& color, bool useFrameUVs, bool flipped);
    bool SetQuadPartial(Texture* texture, const RectF& rect, const ColorRGBA& color, float fraction);
    bool SetQuadPartialHeight(Texture* texture, const RectF& rect, const ColorRGBA& color, float fraction);
    bool SetQuadInset(Texture* texture, const RectF& rect, const ColorRGBA& color);
    bool SetQuadInsetForSize(const VectorI& size, const RectF& rect, const ColorRGBA& color);
    bool SetQuadFromWideFile(const std::u16string& fileName, const RectF& rect, const ColorRGBA& color);
    bool SetQuadFromFile(const std::string& fileName, const RectF& rect, const ColorRGBA& color);
    bool SetRotatedRect(Texture* texture, const RectF& rect, const ColorRGBA& color, float angle);
    bool SetRect(Texture* texture, const RectF& rect, const ColorRGBA& color);
    bool SetRectFromWideFile(const std::u16string& fileName, const RectF& rect, const ColorRGBA& color);
    bool SetRectFromFile(const std::string& fileName, const RectF& rect, const ColorRGBA& color);
    // rect is in the object's own frame: turned about the origin, then moved by offset.
    bool SetRotatedQuad(Texture* texture, const RectF& rect, const VectorF& offset, float angle,
                        const ColorRGBA& color);
    bool SetColorQuad(const RectF& rect, const ColorRGBA& color);
    // UVs fixed to the world: the texture repeats every 1024 units.
    bool SetWorldTexturedQuad(const RectF& rect, const Angle& rotation);
    bool SetTransposedQuad(const RectF& rect, const Angle& rotation);

    // Grids and rings.
    bool SetGridQuads(const VectorI& textureSize, const VectorI& usedSize, const VectorI& size, const VectorI& offset,
                      int cellSize);
    bool SetViewGrid(const VectorI& textureSize, const VectorI& usedSize, const VectorI& size, const VectorI& offset);
    bool SetTexturedRing(Texture* texture, const VectorF& center, float radius, int repeats, float widthFraction);
    bool SetGridDeformedTexture(TOQuad* grid, Texture* texture, const VectorI& gridSize,
                                const BasicArray<VectorI>& cells, const BasicArray<MeshTriangle>& triangles,
                                const VectorF& uvScale, bool wholeTexture);

    // Polygon meshes.
    bool SetFromPolygon(const Polygon& polygon, Texture* texture);
    bool SetFromPolygonWithUVs(const BasicArray<VectorF>& uvs, const BasicArray<ColorRGBA>& colors, Texture* texture,
                               const Polygon& polygon, const VectorF& scale, const VectorF& position);
    bool SetFromPolygonStrip(Texture* texture, Polygon& polygon, const VectorF& scale, const VectorF& position,
                             float angle, const ColorRGBA& color, float alphaFactor);

    // Panels: the border of an edit window around a w x h content area, y down
    // while built and negated at the end.
    bool SetWindowFrame(Texture* skin, const VectorI& size, bool titleBar, bool secondButton, bool firstButton,
                        const ColorRGBA& color);

    // Bitmap-font text: one square per character, the pen moving right by size.
    bool UseDefaultFont();
    bool AddText(const std::string& text, VectorF& pen, float size, const ColorRGBA& color);
    bool AddTextAt(const std::string& text, VectorF position, float size, const ColorRGBA& color);
    bool AddOutlinedText(const std::string& text, VectorF& pen, float size, const ColorRGBA& textColor,
                         const ColorRGBA& outlineColor);
    bool AddOutlinedTextAt(const std::string& text, VectorF position, float size, const ColorRGBA& textColor,
                           const ColorRGBA& outlineColor);
    // Outlined text, centred and kept inside rect (when given) as asked.
    bool AddTextInRect(const std::string& text, VectorF position, float size, const ColorRGBA& textColor,
                       bool centerX, bool centerY, const ColorRGBA& outlineColor, const RectF* rect);
    bool SetOutlinedText(const std::string& text, const VectorF& position, const ColorRGBA& textColor,
                         const ColorRGBA& outlineColor);

    // Line drawings (primitive 1).
    void AddArrow(const VectorF& from, const VectorF& to, const ColorRGBA& color, float headLength);
    void AddBezierArrow(const BezierCurve& segment, const ColorRGBA& color);
    // The curve as max(2, 3 x chord length) line segments.
    void AddCurve(const BezierCurve& segment, const ColorRGBA& color);
    // The diagonals of the polygon's triangulation; indices below points' count take those world points.
    bool SetPolygonEdges(const BasicArray<VectorF>& points, const Polygon& polygon, const VectorF& position,
                         float angle);
    // The editing frame of a four-edge Bezier shape; mode picks the highlighted hot spot.
    bool SetSelectionFrame(const BezierCurve* edges, int mode, const ColorRGBA& edgeColor,
                           const ColorRGBA& handleColor, const ColorRGBA& highlightColor);

    int32_t mPrimitive = PrimitiveTriangles;
    BasicArray<VectorF> mVertices;   // aligned
    BasicArray<Vector3F> mVertices3D;
    bool mUse3D = false;
    bool mVerticesChanged = false;
    BasicArray<ColorRGBA> mColors;
    BasicArray<ColorRGBA> mColors2;
    float mBrightness = 1.0f;
    BasicArray<VectorF> mUVs;   // aligned
    BasicArray<MeshTriangle> mTriangles;
    bool mTrianglesChanged = false;
    Texture* mTexture = nullptr;   // counted reference
    int32_t mWrapU = 1;            // 0 repeat, 1 clamp to edge, 2 clamp to border
    int32_t mWrapV = 1;
    float mLodBias = 0.0f;
    int32_t mBlendMode = 0;
    ColorRGBA mColor{255, 255, 255, 255};
    RectF mBounds;
    BasicArray<MeshRange> mRanges;
    bool mParallaxed = false;
    VectorF mParallaxShift{0.0f, 0.0f};
    VectorF mParallaxScale{1.0f, 1.0f};
    GLMeshHandle* mGLMeshHandle = nullptr;   // not owned; the renderer frees released handles
    int32_t mBufferUsage = 1;
    int32_t mOwnerValue = -1;
    BasicArray<uint8_t> mPixels;

private:
    // Empties the arrays for a quad builder with room for n vertices.
    void BeginShape(int vertices, int triangles);
    void AppendQuadTriangles(int32_t first);
    // Ends a set builder: bounds, one range over all triangles, both flags.
    void FinishSingleRange();
    // Ends a set builder: bounds, ranges in cells of cellSize, both flags.
    void FinishCells(float cellSize);
    void ReleaseTexture();
    // Empties every array and range and marks both kinds of data changed.
    void ClearGeometry();
    // One glyph square per character from the pen, the outline copies first
    // when an outline colour is given; spaces advance only.
    void AddGlyphs(const std::string& text, VectorF& pen, float size, const ColorRGBA& color,
                   const ColorRGBA* outlineColor);
    void AppendTextSquare(int glyph, const VectorF& pen, float size, const ColorRGBA& color);
};

// Culling cells of a mesh.
struct MeshCells
{
    // Sorts the source triangles by cell into target (which may be source) and
    // fills ranges with the non-empty cells in cell order; see Mesh.cpp.
    static bool Build(BasicArray<MeshRange>* ranges, float cellSize, const RectF& bounds,
                      const BasicArray<VectorF>* vertices, const BasicArray<MeshTriangle>* source,
                      BasicArray<MeshTriangle>* target);
};

// Line lists as point and colour arrays appended in step; two points per segment.
void AppendCircleLines(const VectorF& center, float radius, int segments, const ColorRGBA& color,
                       BasicArray<VectorF>& points, BasicArray<ColorRGBA>& colors);
void AppendArcLines(const VectorF& center, float radius, float startAngle, float sweep, const ColorRGBA& color,
                    BasicArray<VectorF>& points, BasicArray<ColorRGBA>& colors);
void AppendStarLines(const VectorF& center, const ColorRGBA& color, BasicArray<VectorF>& points,
                     BasicArray<ColorRGBA>& colors);

// Glyph number of a text byte in the 16 x 6 font grid; 0 when it has none.
int GetFontGlyph(uint8_t byte);

}  // namespace SLV
