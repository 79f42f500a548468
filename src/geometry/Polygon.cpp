#include "geometry/Polygon.h"

namespace SLV {

namespace {

template <typename T>
int64_t Bytes(const BasicArray<T>& array)
{
    return int64_t(array.capacity) * int64_t(sizeof(T));
}

}  // namespace

int Polygon::GetMemorySize() const
{
    int64_t total = int64_t(sizeof(Polygon)) + Bytes(mPoints) + Bytes(mTriangles) + Bytes(mTexCoords) +
                    Bytes(mDiagonals) + Bytes(mHullMarks) + Bytes(mDrawVertices) + Bytes(mDrawTriangles) +
                    Bytes(mDrawUVs) + Bytes(mDrawColors) + Bytes(mDrawColors2);
    return int(total);
}

}  // namespace SLV
