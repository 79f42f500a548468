// What the grid's debug meshes show: terrain lines with their normals, cells
// holding terrain, the cell and guide lines, the radial guide, and the heating
// and zone fields as tinted quads. Built on request, never in a frame's hot path.
#include "physics/grid/WorldGrid.h"

#include <cmath>

namespace SLV {

namespace {

constexpr ColorRGBA GuideColor(255, 255, 255, 50);
constexpr const char* FieldTexture = "Lights\\frag_white.png";

// Each call adds two points and two colours, so the arrays stay equal in length and each pair of
// entries is one line of a line list.
void AddLine(BasicArray<VectorF>& points, BasicArray<ColorRGBA>& colors, const VectorF& a, const VectorF& b,
             const ColorRGBA& colorA, const ColorRGBA& colorB)
{
    points.Add(a);
    points.Add(b);
    colors.Add(colorA);
    colors.Add(colorB);
}

// Starts a field mesh of n quads on the shared white picture, loaded once.
void BeginFieldQuads(Mesh& mesh, int32_t n)
{
    if (!mesh.mTexture)
        mesh.SetTextureByName(FieldTexture);
    mesh.BeginQuads(mesh.mTexture, n);
}

}  // namespace

void WorldGrid::InvalidateWireMeshes()
{
    for (bool& stale : mWireMeshStale)
        stale = true;
}

Mesh& WorldGrid::GetDebugMesh(int32_t which)
{
    // An index out of range is clamped, not refused: -1 gives mesh 0 and 12 gives mesh 9, so the
    // returned reference is always one of the ten.
    which = which < 0 ? 0 : which > 9 ? 9 : which;
    // Only meshes 0 to 2 have a stale flag; the test of which must come first to keep the flag
    // index in range.
    if (which < 3 && mWireMeshStale[which])
    {
        // The flag is cleared before the build and the result is not looked at. A builder that
        // returns false early leaves the old mesh, and the next attempt waits for another
        // InvalidateWireMeshes.
        mWireMeshStale[which] = false;
        if (which == 0)
            BuildTerrainLinesMesh();
        else if (which == 1)
            BuildSolidCellsMesh();
        else
            BuildCellLinesMesh();
    }
    return mDebugMeshes[which];
}

bool WorldGrid::BuildTerrainLinesMesh()
{
    if (mCellSize == 0.0f || !mTerrainIndexReady)
        return false;
    BasicArray<VectorF> points;
    BasicArray<ColorRGBA> colors;
    points.growStep = colors.growStep = 131072;
    const GridLineIndex& index = mTerrainLines;
    // Two linked chains are walked: the objects, then the lines of each, with a negative index
    // ending either. A line's index also addresses its geometry, hence the check against the
    // geometry count.
    for (int32_t k = index.mFirstObject; k >= 0; k = index.mObjects.data[k].mNext)
        for (int32_t line = index.mObjects.data[k].mFirstLine; line >= 0 && line < mTerrainLineGeometry.count;
             line = index.mLines.data[line].mNext)
        {
            const TerrainLine& t = mTerrainLineGeometry[line];
            // The colour runs from white at the start to blue at the end, so the direction of the
            // line can be seen.
            AddLine(points, colors, t.mStart, t.mEnd, {255, 255, 255, 255}, {100, 100, 255, 255});
            const VectorF middle = (t.mStart + t.mEnd) * 0.5f;
            // The normal is drawn half its length from the middle of the line, fading towards its
            // tip.
            AddLine(points, colors, middle, middle + t.mNormal * 0.5f, {55, 155, 55, 255}, {55, 155, 55, 55});
        }
    return mDebugMeshes[0].SetVertices(points, colors, PrimitiveLines);
}

bool WorldGrid::BuildSolidCellsMesh()
{
    if (mCellSize == 0.0f || !mTerrainIndexReady || mTerrainObjectsPerCell.mHeads.count < mCellCount)
        return false;
    BasicArray<VectorF> points;
    BasicArray<ColorRGBA> colors;
    mTerrainObjectsPerCell.mHeads.VisitMadeInRowOrder(true, [&](int32_t cell, int32_t head) {
        if (head == -1)
            return;
        // A head of -2 marks a solid cell without lines and is drawn white; other cells that are
        // not empty are yellow.
        const ColorRGBA color = head == -2 ? ColorRGBA(255, 255, 255, 255) : ColorRGBA(255, 255, 0, 80);
        // The low bits of a cell index are its column, the high bits its row. With the default
        // sizes, cell 8195 is 2 * 4096 + 3: column 3, row 2, so its cross starts at (0.80, 0.55).
        const float x = mBounds.mP1.mX + float(cell & mCellMask) * mCellSize + 0.05f;
        const float y = mBounds.mP1.mY + float(cell >> mCellShift) * mCellSize + 0.05f;
        // In a cell of 0.25, the offset of 0.05 and the size of 0.15 leave a gap of 0.05 on each
        // side, so crosses of neighbouring cells do not touch.
        AddLine(points, colors, {x, y}, {x + 0.15f, y + 0.15f}, color, color);
        AddLine(points, colors, {x, y + 0.15f}, {x + 0.15f, y}, color, color);
    });
    return mDebugMeshes[1].SetVertices(points, colors, PrimitiveLines);
}

bool WorldGrid::BuildCellLinesMesh()
{
    if (mCellSize == 0.0f)
        return false;
    // Indexed by the line number modulo 4: with cells of 0.25 the yellow entry falls on whole
    // units, which are the fragment borders.
    static constexpr ColorRGBA colorTable[4] = {
        {255, 255, 0, 80}, {255, 255, 255, 50}, {255, 255, 255, 50}, {255, 255, 255, 50}};
    const VectorF low = mBounds.mP1, high = mBounds.mP2;
    BasicArray<VectorF> points;
    BasicArray<ColorRGBA> colors;
    const int32_t lines = (mCellsX + 1) + (mCellsY + 1);
    // Reserves two points a line up front with the count still 0: 2 * (4097 + 4097) = 16388 for
    // the default grid.
    points.SetSize(0, 2 * lines);
    colors.SetSize(0, 2 * lines);
    for (int32_t i = 0; i <= mCellsX; ++i)
    {
        const float y = low.mY + mCellSize * float(i);
        AddLine(points, colors, {low.mX, y}, {high.mX, y}, colorTable[i & 3], colorTable[i & 3]);
    }
    for (int32_t j = 0; j <= mCellsY; ++j)
    {
        const float x = low.mX + mCellSize * float(j);
        AddLine(points, colors, {x, low.mY}, {x, high.mY}, colorTable[j & 3], colorTable[j & 3]);
    }
    return mDebugMeshes[2].SetVertices(points, colors, PrimitiveLines);
}

bool WorldGrid::BuildGravityCircleMesh()
{
    Mesh& mesh = mDebugMeshes[3];
    mesh.ResetLines();
    BasicArray<VectorF> points;
    BasicArray<ColorRGBA> colors;
    points.growStep = colors.growStep = 65536;
    // Each turn multiplies by the cosine and sine of 10 degrees, so 36 of them go once round. Read
    // in pairs as a line list, the points give 18 separate chords of the circle of radius 512.
    VectorF spoke(512.0f, 0.0f);
    for (int32_t i = 0; i < 36; ++i)
    {
        points.Add(spoke);
        colors.Add(GuideColor);
        spoke = VectorF(spoke.mX * 0.9848077f - spoke.mY * 0.17364818f, spoke.mX * 0.17364818f + spoke.mY * 0.9848077f);
    }
    for (int32_t r = 0; r <= 510; r += 10)
        AppendCircleLines(VectorF(0.0f, 0.0f), float(r), 5 * r, GuideColor, points, colors);
    // Far points that keep the guide from ever being culled.
    points.Add(VectorF(-100000.0f, -100000.0f));
    colors.Add(GuideColor);
    points.Add(VectorF(100000.0f, 100000.0f));
    colors.Add(GuideColor);
    return mesh.SetVertices(points, colors, PrimitiveLines);
}

bool WorldGrid::BuildGuideLineMeshes()
{
    if (mCellSize == 0.0f)
        return false;
    static constexpr float steps[4] = {1.0f, 5.0f, 25.0f, 100.0f};
    const VectorF low = mBounds.mP1, high = mBounds.mP2;
    // SetVertices is called before built is tested, so a mesh that fails does not keep the later
    // ones from being made.
    bool built = true;
    for (int32_t m = 0; m < 4; ++m)
    {
        const float s = steps[m];
        BasicArray<VectorF> points;
        BasicArray<ColorRGBA> colors;
        points.growStep = colors.growStep = 4096;
        // Each position is computed from i instead of being summed up, so rounding errors do not
        // pile up along the grid.
        for (int32_t i = 0; low.mY + s * float(i) <= high.mY; ++i)
        {
            const float y = low.mY + s * float(i);
            AddLine(points, colors, {low.mX, y}, {high.mX, y}, GuideColor, GuideColor);
        }
        for (int32_t i = 0; low.mX + s * float(i) <= high.mX; ++i)
        {
            const float x = low.mX + s * float(i);
            AddLine(points, colors, {x, low.mY}, {x, high.mY}, GuideColor, GuideColor);
        }
        // Steps of 5, 25 and 100 do not divide 1024 and stop at 1020, 1000 and 1000, so the two
        // far borders are added here. The step of 1 reaches 1024 by itself.
        if (m > 0)
        {
            AddLine(points, colors, {low.mX, high.mY}, high, GuideColor, GuideColor);
            AddLine(points, colors, {high.mX, low.mY}, high, GuideColor, GuideColor);
        }
        // SetVertices drops the texture and makes the mesh a line list.
        built = mDebugMeshes[6 + m].SetVertices(points, colors, PrimitiveLines) && built;
    }
    return built;
}

bool WorldGrid::BuildHeatingMesh()
{
    const int32_t fragments = mFragmentsX * mFragmentsY;
    // The quads read edges[i + 1], so the edge table needs one entry more than the longer side has
    // fragments.
    if (!mEnabled || fragments <= 0 || mHeatingField.count < fragments ||
        mFragmentEdges.count <= (mFragmentsX > mFragmentsY ? mFragmentsX : mFragmentsY))
        return false;
    // Fragments nobody heated keep the reset's heat of 0: only made tiles can show.
    int32_t quads = 0;
    mHeatingField.VisitMadeInRowOrder(false, [&](int32_t, const HeatingRecord& record) {
        quads += record.mHeat != 0.0f ? 1 : 0;
    });
    Mesh& mesh = mDebugMeshes[4];
    BeginFieldQuads(mesh, quads);
    const float* edges = mFragmentEdges.data;
    mHeatingField.VisitMadeInRowOrder(false, [&](int32_t f, const HeatingRecord& record) {
        const float h = record.mHeat;
        // Written this way the test also drops NaN, which the count above lets through; it must
        // not reach the conversion to a byte below.
        if (!(h > 0.0f || h < 0.0f))
            return;
        // The mask gives the column only while mFragmentsX is a power of two that matches
        // mFragmentShift. With 1024 and 10, fragment 2053 is column 5, row 2.
        const int32_t i = f & (mFragmentsX - 1), j = f >> mFragmentShift;
        // fmin keeps an infinite heat inside the byte.
        const uint8_t alpha = uint8_t(30.0f + std::fmin(std::trunc(1000.0f * std::fabs(h)), 160.0f));
        // Red is positive heat, blue negative. The alpha starts at 30 and gains 1 per 0.001 of
        // heat: 0.125 gives 155, and 0.2 or more stops at 190.
        const ColorRGBA color = h > 0.0f ? ColorRGBA(255, 0, 0, alpha) : ColorRGBA(0, 0, 255, alpha);
        mesh.AddQuadEdges(edges[i], edges[i + 1], edges[j], edges[j + 1], color);
    });
    mesh.Compact();
    return true;
}

bool WorldGrid::BuildZonesMesh(ActiveZoneTest isActiveZone)
{
    const int32_t fragments = mFragmentsX * mFragmentsY;
    if (!mEnabled || fragments <= 0 || mFragmentZones.mHeads.count < fragments ||
        mFragmentEdges.count <= (mFragmentsX > mFragmentsY ? mFragmentsX : mFragmentsY))
        return false;
    const TiledTable<int32_t>& heads = mFragmentZones.mHeads;
    int32_t quads = 0;
    // Counts the fragments with a list first, because the mesh is begun with its number of quads.
    heads.VisitMadeInRowOrder(false, [&](int32_t, int32_t head) { quads += head >= 0 ? 1 : 0; });
    Mesh& mesh = mDebugMeshes[5];
    BeginFieldQuads(mesh, quads);
    const float* edges = mFragmentEdges.data;
    heads.VisitMadeInRowOrder(false, [&](int32_t f, int32_t node) {
        if (node < 0)
            return;
        const int32_t i = f & (mFragmentsX - 1), j = f >> mFragmentShift;
        int32_t active = 0;
        // A node number serves both as the index of the zone object and as the link to the next
        // node of the fragment's list.
        for (; node >= 0 && node < mZoneTerrainObjects.count; node = mFragmentZones.GetNext(node))
        {
            const TO* object = mZoneTerrainObjects.data[node];
            // Without a test function no zone counts as active, and the fragment is still drawn,
            // in white.
            if (object && isActiveZone && isActiveZone(object))
                ++active;
        }
        // Each active zone adds 50 to the green's alpha: 3 give 150, and 4 or more give 200.
        // Without the cap, 6 would give 300, which does not fit a byte.
        const ColorRGBA color = active == 0 ? ColorRGBA(255, 255, 255, 80)
                                            : ColorRGBA(0, 255, 0, uint8_t(active < 4 ? 50 * active : 200));
        mesh.AddQuadEdges(edges[i], edges[i + 1], edges[j], edges[j + 1], color);
    });
    mesh.Compact();
    return true;
}

}  // namespace SLV
