/*
 * Moves streams between the recorded and the render state of a mesh and builds the index pattern
 * for quads. Arrays are exchanged together with their changed flags, so an upload still due
 * follows its data, while draw parameters are copied.
 */
#include "render/gl/GLMesh.h"

namespace SLV {

// The corners of a quad are taken in order around it. For q = 1, v is 4 and the triangles are (4,
// 6, 7) and (4, 5, 6), sharing the diagonal from 4 to 6.
bool GLMeshState::SetQuadIndices(int n)
{
    // The count is -1 when the triangles are not a quad pattern, so even n = 0 rebuilds then.
    if (n == mQuadPatternCount)
        return false;
    mTriangles.SetSize(0, n > 0 ? 2 * n : 0);
    for (int q = 0; q < n; ++q)
    {
        int v = 4 * q;
        mTriangles.Add({v, v + 2, v + 3});
        mTriangles.Add({v, v + 1, v + 2});
    }
    mQuadPatternCount = n;
    mChanged[StreamTriangles] = 1;
    return true;
}

void GLMeshState::ExchangeStream(GLMeshState& other, int stream)
{
    switch (stream)
    {
    case StreamPositions2D: mPositions2D.Swap(other.mPositions2D); break;
    case StreamPositions3D: mPositions3D.Swap(other.mPositions3D); break;
    case StreamColors: mColors.Swap(other.mColors); break;
    case StreamColors2: mColors2.Swap(other.mColors2); break;
    case StreamUVs: mUVs.Swap(other.mUVs); break;
    case StreamTriangles: mTriangles.Swap(other.mTriangles); break;
    default: break;
    }
    // The flag goes with its array; stream must be below StreamCount.
    std::swap(mChanged[stream], other.mChanged[stream]);
}

void GLMeshState::CopyDrawParamsTo(GLMeshState& to) const
{
    to.mIs3D = mIs3D;
    to.mPrimitive = mPrimitive;
    to.mBlendMode = mBlendMode;
    to.mColor = mColor;
    to.mColorMultiplier = mColorMultiplier;
    to.mParallax = mParallax;
    to.mParallaxShift = mParallaxShift;
    to.mParallaxScale = mParallaxScale;
    to.mTexture = mTexture;
    to.mWrapS = mWrapS;
    to.mWrapT = mWrapT;
    to.mLodBias = mLodBias;
    to.mUsage = mUsage;
}

void GLMeshState::HandOver(GLMeshState& recorded)
{
    // The recorded side gets the older array back unflagged: were it flagged
    // (the render side had not uploaded it yet), a later hand-over without a
    // new copy would bring that stale data back.
    for (int s = 0; s < StreamCount; ++s)
        if (recorded.mChanged[s])
        {
            ExchangeStream(recorded, s);
            recorded.mChanged[s] = 0;
        }
    std::swap(mQuadPatternCount, recorded.mQuadPatternCount);
    recorded.CopyDrawParamsTo(*this);
}

// Exchanges all streams, changed or not, because in instant mode the handlers read the recorded
// state and need the complete mesh there.
void GLMeshState::SwapForInstant(GLMeshState& recorded)
{
    for (int s = 0; s < StreamCount; ++s)
        ExchangeStream(recorded, s);
    // All triangles have changed sides, so the count describing them must follow.
    std::swap(mQuadPatternCount, recorded.mQuadPatternCount);
    CopyDrawParamsTo(recorded);
}

// The same exchange, but the parameters flow the other way: the recorded side holds the latest
// ones after instant mode.
void GLMeshState::SwapBack(GLMeshState& recorded)
{
    for (int s = 0; s < StreamCount; ++s)
        ExchangeStream(recorded, s);
    std::swap(mQuadPatternCount, recorded.mQuadPatternCount);
    recorded.CopyDrawParamsTo(*this);
}

GLMesh::GLMesh()
{
    mIndexSlot.mIndex = true;
}

}  // namespace SLV
