// Culling cells: the mesh's bounds are cut into at most 10 x 10 cells, each
// triangle goes to the cell of its bounding-box centre, and the triangles are
// sorted by cell so that every cell is one run of consecutive triangles. Cells
// keep grid order (column first, then row), so a row of visible cells is often
// one run for the renderer. A cell's bounds grow with triangles sticking out,
// so culling a cell never hides a part of a triangle.
#include <cstring>

#include "render/Mesh.h"
#include "render/detail/MeshArrays.h"

namespace SLV {

namespace {

constexpr int MaxCellsPerAxis = 10;

int CellCount(float extent, float cellSize)
{
    int n = TruncateToInt(extent / cellSize);
    if (n < 1)
        n = 1;
    return n > MaxCellsPerAxis ? MaxCellsPerAxis : n;
}

int ClampIndex(int value, int count)
{
    if (value < 0)
        return 0;
    return value >= count ? count - 1 : value;
}

void SetOneRange(BasicArray<MeshRange>& ranges, const RectF& bounds, int32_t count)
{
    ranges.SetSize(0, ranges.capacity > 1 ? ranges.capacity : 1);
    ranges.Add({bounds, 0, count, 0});
}

}  // namespace

bool MeshCells::Build(BasicArray<MeshRange>* ranges, float cellSize, const RectF& bounds,
                      const BasicArray<VectorF>* vertices, const BasicArray<MeshTriangle>* source,
                      BasicArray<MeshTriangle>* target)
{
    if (!ranges)
        return false;
    const VectorF size = bounds.GetSize();
    if (!vertices || !source || !target || source->count <= 0 || !(size.mX > 0.0f) || !(size.mY > 0.0f))
    {
        ranges->count = 0;
        return false;
    }
    const int triangleCount = source->count;
    // Triangles come from files too: one index outside the vertices refuses the whole build.
    for (int i = 0; i < triangleCount; ++i)
    {
        const MeshTriangle& t = source->data[i];
        if (t.mA < 0 || t.mB < 0 || t.mC < 0 || t.mA >= vertices->count || t.mB >= vertices->count ||
            t.mC >= vertices->count)
        {
            ranges->count = 0;
            return false;
        }
    }

    if (!(cellSize > 0.0f))
    {
        if (target != source)
            target->Assign(*source);
        SetOneRange(*ranges, bounds, triangleCount);
        return true;
    }
    const int columns = CellCount(size.mX, cellSize);
    const int rows = CellCount(size.mY, cellSize);
    if (columns == 1 && rows == 1 && target == source)
    {
        SetOneRange(*ranges, bounds, triangleCount);
        return true;
    }

    const VectorF cell(size.mX / float(columns), size.mY / float(rows));
    const int cellCount = columns * rows;
    if (!ranges->SetSize(cellCount, cellCount > ranges->capacity ? cellCount : ranges->capacity))
        return false;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            MeshRange& range = ranges->data[c + r * columns];
            range.mBounds = RectF(bounds.mP1 + VectorF(float(c) * cell.mX, float(r) * cell.mY),
                                  bounds.mP1 + VectorF(float(c + 1) * cell.mX, float(r + 1) * cell.mY));
            range.mFirst = 0;
            range.mCount = 0;
            range.mFill = 0;
        }

    BasicArray<int32_t> cellOf;
    cellOf.SetSize(triangleCount, triangleCount);
    const VectorF* v = vertices->data;
    for (int i = 0; i < triangleCount; ++i)
    {
        const MeshTriangle& t = source->data[i];
        RectF box(v[t.mA], v[t.mA]);
        for (const VectorF& p : {v[t.mB], v[t.mC]})
        {
            box.mP1.mX = p.mX < box.mP1.mX ? p.mX : box.mP1.mX;
            box.mP1.mY = p.mY < box.mP1.mY ? p.mY : box.mP1.mY;
            box.mP2.mX = p.mX > box.mP2.mX ? p.mX : box.mP2.mX;
            box.mP2.mY = p.mY > box.mP2.mY ? p.mY : box.mP2.mY;
        }
        const VectorF center = (box.mP1 + box.mP2) * 0.5f;
        const int column = ClampIndex(TruncateToInt((center.mX - bounds.mP1.mX) / cell.mX), columns);
        const int row = ClampIndex(TruncateToInt((center.mY - bounds.mP1.mY) / cell.mY), rows);
        const int index = column + row * columns;
        cellOf.data[i] = index;
        MeshRange& range = ranges->data[index];
        RectF& b = range.mBounds;
        b.mP1.mX = box.mP1.mX < b.mP1.mX ? box.mP1.mX : b.mP1.mX;
        b.mP1.mY = box.mP1.mY < b.mP1.mY ? box.mP1.mY : b.mP1.mY;
        b.mP2.mX = box.mP2.mX > b.mP2.mX ? box.mP2.mX : b.mP2.mX;
        b.mP2.mY = box.mP2.mY > b.mP2.mY ? box.mP2.mY : b.mP2.mY;
        ++range.mCount;
    }
    for (int i = 1; i < cellCount; ++i)
        ranges->data[i].mFirst = ranges->data[i - 1].mFirst + ranges->data[i - 1].mCount;

    BasicArray<MeshTriangle> copy;
    const BasicArray<MeshTriangle>* from = source;
    if (source == target)
    {
        copy.Assign(*source);
        from = &copy;
    }
    if (!detail::SizeTo(*target, triangleCount, false))
        return false;
    for (int i = 0; i < triangleCount; ++i)
    {
        MeshRange& range = ranges->data[cellOf.data[i]];
        target->data[range.mFirst + range.mFill++] = from->data[i];
    }

    int kept = 0;
    for (int i = 0; i < cellCount; ++i)
    {
        MeshRange range = ranges->data[i];
        if (range.mCount == 0)
            continue;
        range.mFill = 0;
        ranges->data[kept++] = range;
    }
    ranges->count = kept;
    return true;
}

}  // namespace SLV
