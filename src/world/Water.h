// A body of water poured into the terrain: the region below a surface level
// that the terrain lines enclose. Creation walks the world grid's terrain
// lines backwards through their owners' outline order; wherever terrain rises
// above the level the walk follows the level to the right until it meets
// terrain again, or back towards the surface point. The body is static.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "foundation/Color.h"
#include "foundation/DefaultMan.h"
#include "foundation/Vector.h"
#include "geometry/Polygon.h"
#include "render/Mesh.h"

namespace SLV {

class Texture;
class WorldGrid;

// A run of outline points along the water surface.
struct WaterSection
{
    int32_t mPointCount = 0;
    int32_t mFirstPoint = 0;
    BasicArray<VectorF> mOffsets;
    BasicArray<float> mSpeeds;
};

class Water
{
public:
    Water();
    ~Water();
    Water(const Water&) = delete;
    Water& operator=(const Water&) = delete;

    // Builds the body from a surface point; nothing without a grid. A trace
    // that fails leaves the polygon and the meshes as they were.
    void Create(const VectorF& surfacePoint, WorldGrid* grid);
    void TraceOutline(const VectorF& surfacePoint);
    void BuildSurfaceSections();
    void BuildFillMesh();
    void BuildOutlineMesh();
    // The far end of a ray to the right along y = p.y.
    static VectorF ClampRight(const VectorF& p);
    WaterSection* AddSection();
    bool InsertPoint(int32_t index, const VectorF& point);

    WorldGrid* mGrid = nullptr;
    VectorF mSurfacePoint;
    BasicArray<VectorF> mOutline{1024};
    Polygon mShape;
    DefaultMan<WaterSection> mSections;
    Texture* mTexture = nullptr;
    Mesh mFillMesh;
    Mesh mOutlineMesh;
    ColorRGBA mColor{100, 110, 130, 170};
    ColorRGBA mColor2{100, 110, 130, 240};
};

}  // namespace SLV
