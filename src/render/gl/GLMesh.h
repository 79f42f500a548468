// The GPU side of a mesh. A GLMesh keeps two states: the recorded one, written
// by the main thread while it records a frame, and the render one, read by
// the command handlers. At frame end the changed streams move from recorded
// to render by exchanging arrays (no vertex data is copied), so the main
// thread can record frame N+1 while the render thread draws frame N.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "foundation/Color.h"
#include "foundation/Vector.h"
#include "render/gl/MegaVertexBuffer.h"
#include "render/MeshTypes.h"

namespace SLV {

class Mesh;
struct GLTexture;

// Streams of a mesh state, in the order of their changed flags.
enum GLMeshStream : int
{
    StreamPositions2D = 0,
    StreamPositions3D = 1,
    StreamColors = 2,
    StreamColors2 = 3,
    StreamUVs = 4,
    StreamTriangles = 5,
    StreamCount = 6,
};

// How a mesh state's streams are kept on the GPU.
enum MeshBufferUsage : int32_t
{
    UsageStatic = 0,
    UsageDynamic = 1,
    UsageWriteOnce = 2,   // dynamic, written once
    UsageNoBuffers = 3,
};

// Texture wrapping of a mesh state, per axis.
enum MeshWrapMode : int32_t
{
    WrapRepeat = 0,
    WrapClampToEdge = 1,
    WrapClampToBorder = 2,
};

struct GLMeshState
{
    BasicArray<VectorF> mPositions2D;   // aligned
    BasicArray<Vector3F> mPositions3D;
    uint8_t mIs3D = 0;
    BasicArray<ColorRGBA> mColors;
    BasicArray<ColorRGBA> mColors2;
    BasicArray<VectorF> mUVs;   // aligned
    BasicArray<MeshTriangle> mTriangles;
    int32_t mQuadPatternCount = -1;
    uint8_t mChanged[StreamCount] = {};

    // Draw parameters, from primitive to usage.
    int32_t mPrimitive = 0;
    int32_t mBlendMode = 0;
    ColorRGBA mColor{255, 255, 255, 255};
    float mColorMultiplier = 1.0f;
    uint8_t mParallax = 0;
    VectorF mParallaxShift{0.0f, 0.0f};
    VectorF mParallaxScale{1.0f, 1.0f};
    GLTexture* mTexture = nullptr;
    int32_t mWrapS = WrapClampToEdge;   // a MeshWrapMode
    int32_t mWrapT = WrapClampToEdge;
    float mLodBias = 0.0f;
    int32_t mUsage = UsageDynamic;   // a MeshBufferUsage

    GLMeshState() = default;
    GLMeshState(const GLMeshState&) = delete;
    GLMeshState& operator=(const GLMeshState&) = delete;

    // Copies what the mesh's changed flags mark, and its draw parameters;
    // clears the mesh's flags.
    void CopyFromMesh(Mesh& mesh);
    // Positions (and colours when the counts match) for line drawing; false
    // when the mesh has no positions or its colour count is larger.
    bool CopyPositionsFromMesh(Mesh& mesh);
    void CopyDrawParams(const Mesh& mesh);
    // Triangles for n quads of four vertices each; false when already made for n.
    bool SetQuadIndices(int n);
    // Called on the render state: takes over every changed stream of recorded.
    void HandOver(GLMeshState& recorded);
    // Called on the render state when entering instant mode: recorded gets everything.
    void SwapForInstant(GLMeshState& recorded);
    // Called on the render state when leaving instant mode.
    void SwapBack(GLMeshState& recorded);

    int32_t GetVertexCount() const { return mIs3D ? mPositions3D.count : mPositions2D.count; }

private:
    void ExchangeStream(GLMeshState& other, int stream);
    void CopyDrawParamsTo(GLMeshState& to) const;
};

struct GLMesh
{
    GLMesh();

    GLMeshState mRecorded;
    GLMeshState mRender;
    int32_t mFrameStamp = -1;   // frame it was last added to the touched list
    GLBufferSlot mPositionSlot;
    GLBufferSlot mColorSlot;
    GLBufferSlot mColor2Slot;
    GLBufferSlot mUVSlot;
    int32_t mVertexCount = 0;
    GLBufferSlot mIndexSlot;
    int32_t mIndexCount = 0;
    uint8_t mColorsOpaque = 0;   // the colours in mColorSlot all have alpha 255
    // Taken when new streams are recorded into it (ContentSerial.h).
    uint64_t mContentSerial = 0;

    // The state the handlers draw from: the recorded one in instant mode.
    GLMeshState& GetDrawState(bool instant) { return instant ? mRecorded : mRender; }
};

// A mesh's link to its GLMesh; the mesh sets the released flag when it lets go.
struct GLMeshHandle
{
    GLMesh* mMesh = nullptr;
    uint8_t mReleased = 0;
};

}  // namespace SLV
