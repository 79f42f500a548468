#include <gtest/gtest.h>

#include "render/gl/GLMesh.h"

namespace SLV::test {

namespace {

void SetPositions(GLMeshState& s, std::initializer_list<VectorF> points)
{
    s.mPositions2D.SetSizeAligned(int(points.size()), int(points.size()));
    int i = 0;
    for (const VectorF& p : points)
        s.mPositions2D.data[i++] = p;
    s.mChanged[StreamPositions2D] = 1;
}

TEST(GLMeshState, HandOverMovesOnlyChangedStreams)
{
    GLMesh mesh;
    mesh.mRecorded.mColors.SetSize(1, 1);
    mesh.mRecorded.mColors.data[0] = ColorRGBA(1, 2, 3, 4);
    mesh.mRecorded.mChanged[StreamColors] = 1;
    SetPositions(mesh.mRecorded, {{1, 1}});
    mesh.mRender.HandOver(mesh.mRecorded);

    // Changed twice before the next frame end: only the latest data arrives.
    SetPositions(mesh.mRecorded, {{2, 2}, {3, 3}});
    SetPositions(mesh.mRecorded, {{4, 4}, {5, 5}, {6, 6}});
    mesh.mRecorded.mBlendMode = 7;
    mesh.mRender.HandOver(mesh.mRecorded);

    EXPECT_EQ(mesh.mRender.mPositions2D.count, 3);
    EXPECT_EQ(mesh.mRender.mPositions2D.data[0], VectorF(4, 4));
    EXPECT_TRUE(mesh.mRender.mChanged[StreamPositions2D]);
    EXPECT_EQ(mesh.mRender.mBlendMode, 7);
    // Colours did not change in the second frame: the render state keeps them.
    EXPECT_EQ(mesh.mRender.mColors.count, 1);
    EXPECT_EQ(mesh.mRender.mColors.data[0], ColorRGBA(1, 2, 3, 4));
    // The recorded state got the older arrays back, to be overwritten.
    EXPECT_EQ(mesh.mRecorded.mPositions2D.data[0], VectorF(1, 1));
    EXPECT_FALSE(mesh.mRecorded.mChanged[StreamPositions2D]);

    // A hand-over with no new copy leaves the latest data where it is.
    mesh.mRender.HandOver(mesh.mRecorded);
    EXPECT_EQ(mesh.mRender.mPositions2D.count, 3);
    EXPECT_EQ(mesh.mRender.mPositions2D.data[0], VectorF(4, 4));
}

TEST(GLMeshState, InstantSwapsExchangeEverythingAndBack)
{
    GLMesh mesh;
    SetPositions(mesh.mRecorded, {{1, 1}});
    mesh.mRecorded.mWrapS = 0;
    mesh.mRender.HandOver(mesh.mRecorded);
    mesh.mRender.mChanged[StreamPositions2D] = 0;   // uploaded by the handlers

    mesh.mRender.SwapForInstant(mesh.mRecorded);
    EXPECT_EQ(mesh.mRecorded.mPositions2D.count, 1);
    EXPECT_EQ(mesh.mRecorded.mWrapS, 0);
    EXPECT_EQ(mesh.mRender.mPositions2D.count, 0);

    mesh.mRecorded.mWrapT = 2;
    mesh.mRender.SwapBack(mesh.mRecorded);
    EXPECT_EQ(mesh.mRender.mPositions2D.count, 1);
    EXPECT_EQ(mesh.mRender.mWrapT, 2);
}

TEST(GLMeshState, QuadIndicesAreMadeOncePerCount)
{
    GLMeshState s;
    EXPECT_TRUE(s.SetQuadIndices(2));
    ASSERT_EQ(s.mTriangles.count, 4);
    const int expected[4][3] = {{0, 2, 3}, {0, 1, 2}, {4, 6, 7}, {4, 5, 6}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(s.mTriangles.data[i].mA, expected[i][0]);
        EXPECT_EQ(s.mTriangles.data[i].mB, expected[i][1]);
        EXPECT_EQ(s.mTriangles.data[i].mC, expected[i][2]);
    }
    EXPECT_TRUE(s.mChanged[StreamTriangles]);
    s.mChanged[StreamTriangles] = 0;
    EXPECT_FALSE(s.SetQuadIndices(2));
    EXPECT_FALSE(s.mChanged[StreamTriangles]);
}

}  // namespace

}  // namespace SLV::test
