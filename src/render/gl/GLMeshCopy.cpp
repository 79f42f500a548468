// Copying a mesh into the recorded state of its GLMesh. Only what the mesh's
// changed flags mark is copied. The copy is also where the GPU side is made
// safe against a mesh whose arrays disagree: the handlers read colours and
// UVs for every vertex and vertices for every index, so short colour and UV
// arrays are padded and triangles naming missing vertices are made
// degenerate (0, 0, 0), which keeps the triangle numbering of the ranges.
#include "render/gl/GLMesh.h"
#include "render/Mesh.h"
#include "render/Texture.h"
#include "render/detail/MeshArrays.h"

namespace SLV {

namespace {

template <typename T>
void CopyPadded(BasicArray<T>& dst, const BasicArray<T>& src, int vertexCount, const T& fill, bool aligned)
{
    detail::CopyElements(dst, src, aligned);
    if (dst.count <= 0 || dst.count >= vertexCount)
        return;
    const int from = dst.count;
    if (!detail::SizeTo(dst, vertexCount, aligned))
        return;
    for (int i = from; i < vertexCount; ++i)
        dst.data[i] = fill;
}

}  // namespace

void GLMeshState::CopyDrawParams(const Mesh& mesh)
{
    mBlendMode = mesh.mBlendMode;
    mColor = mesh.mColor;
    mColorMultiplier = mesh.mBrightness;
    mPrimitive = mesh.mPrimitive;
    mTexture = mesh.mTexture ? mesh.mTexture->mGLTexture : nullptr;
    mWrapS = mesh.mWrapU;
    mWrapT = mesh.mWrapV;
    mLodBias = mesh.mLodBias;
    mUsage = mesh.mBufferUsage;
}

void GLMeshState::CopyFromMesh(Mesh& mesh)
{
    const int vertexCount = mesh.mUse3D ? mesh.mVertices3D.count : mesh.mVertices.count;
    if (mesh.mVerticesChanged)
    {
        if (mesh.mUse3D)
        {
            mIs3D = 1;
            detail::CopyElements(mPositions3D, mesh.mVertices3D, false);
            mPositions2D.count = 0;
            mColors2.count = 0;
            mChanged[StreamPositions3D] = 1;
        }
        else
        {
            mIs3D = 0;
            detail::CopyElements(mPositions2D, mesh.mVertices, true);
            CopyPadded(mColors2, mesh.mColors2, vertexCount, mesh.mColor, false);
            mPositions3D.count = 0;
            mChanged[StreamPositions2D] = 1;
        }
        CopyPadded(mColors, mesh.mColors, vertexCount, mesh.mColor, false);
        CopyPadded(mUVs, mesh.mUVs, vertexCount, VectorF(), true);
        mChanged[StreamColors] = 1;
        mChanged[StreamColors2] = 1;
        mChanged[StreamUVs] = 1;
        mesh.mVerticesChanged = false;
    }
    if (mesh.mTrianglesChanged)
    {
        mQuadPatternCount = -1;
        detail::CopyElements(mTriangles, mesh.mTriangles, false);
        for (int i = 0; i < mTriangles.count; ++i)
        {
            MeshTriangle& t = mTriangles.data[i];
            if (t.mA < 0 || t.mB < 0 || t.mC < 0 || t.mA >= vertexCount || t.mB >= vertexCount ||
                t.mC >= vertexCount)
                t = {0, 0, 0};
        }
        mChanged[StreamTriangles] = 1;
        mesh.mTrianglesChanged = false;
    }
    CopyDrawParams(mesh);
    mParallax = mesh.mParallaxed ? 1 : 0;
    mParallaxShift = mesh.mParallaxShift;
    mParallaxScale = mesh.mParallaxScale;
}

bool GLMeshState::CopyPositionsFromMesh(Mesh& mesh)
{
    if (mesh.mVerticesChanged)
    {
        const bool use3D = mesh.mUse3D;
        const int n = use3D ? mesh.mVertices3D.count : mesh.mVertices.count;
        if (n <= 0 || mesh.mColors.count > n)
            return false;
        mIs3D = use3D ? 1 : 0;
        if (use3D)
        {
            detail::CopyElements(mPositions3D, mesh.mVertices3D, false);
            mPositions2D.count = 0;
        }
        else
        {
            detail::CopyElements(mPositions2D, mesh.mVertices, true);
            mPositions3D.count = 0;
        }
        if (mesh.mColors.count < n)
            mColors.count = 0;
        else
            detail::CopyElements(mColors, mesh.mColors, false);
        mColors2.count = 0;
        mUVs.count = 0;
        // Emptied streams are handed over too: left unflagged, the GPU side
        // would keep drawing with older, possibly shorter, colour and UV buffers.
        mChanged[use3D ? StreamPositions3D : StreamPositions2D] = 1;
        mChanged[StreamColors] = 1;
        mChanged[StreamColors2] = 1;
        mChanged[StreamUVs] = 1;
        mesh.mVerticesChanged = false;
    }
    mTriangles.count = 0;
    mQuadPatternCount = -1;
    mChanged[StreamTriangles] = 1;
    CopyDrawParams(mesh);
    return true;
}

}  // namespace SLV
