// Particle systems: their quads are written straight into the GLMesh's
// recorded arrays (no intermediate copy), and the quad index pattern is only
// rebuilt when the particle capacity changes.
#include <algorithm>

#include "particles/PS.h"
#include "render/Renderer.h"

namespace SLV {

namespace {

using QuadBuilder = bool (*)(PS*, VectorF*, ColorRGBA*, VectorF*, int32_t, int32_t, int32_t, int32_t&, const float*,
                             float);
using MeshBuilder = bool (*)(PS*, GLMeshState&, BasicArray<ColorRGBA>&, BasicArray<VectorF>&,
                             BasicArray<MeshTriangle>&, float);

// The index count is given explicitly, 6 per quad, because the mesh's pattern may cover more quads
// than are drawn: 10 quads use 40 vertices and 60 indices even if the pattern covers 500.
void RecordQuadDraw(GLRenderCom& com, GLMesh* glMesh, int32_t quads, bool wireframe)
{
    DrawMeshRangePayload payload{};
    payload.mPrimitive = glMesh->mRecorded.mPrimitive;
    payload.mVertexCount = 4 * quads;
    payload.mFirstIndex = 0;
    payload.mIndexCount = 6 * quads;
    payload.mWireframe = wireframe ? 1 : 0;
    payload.mMesh = glMesh;
    com.RecordPayload(RenderCommandType::DrawMeshRange, &payload, sizeof(payload));
}

// Reserves room by capacity, has the builder write the vertices in place, then records one or two
// draws. Every early return leaves the command buffer without a draw and yields false.
bool DrawQuads(Renderer& renderer, PS* ps, Texture* texture, Mesh& mesh, QuadBuilder build, bool secondPass,
               bool additive, float alphaScale)
{
    const int64_t particles = int64_t(ps->mLiveCount) + ps->mSleepingCount;
    if (!texture || particles <= 0)
        return false;
    // The pattern must cover every quad drawn, also when the counts outgrow the capacity.
    const int64_t slots = std::max<int64_t>(ps->GetCapacity(), particles);
    // Four vertices per slot must fit an int, because n and capacity below are narrowed from 64
    // bits.
    if (4 * slots > INT32_MAX)
        return false;
    GLMesh* glMesh = renderer.GetGLMesh(&mesh);
    if (!glMesh)
        return false;
    renderer.PrepareGLMesh(glMesh, &mesh);
    GLMeshState& state = glMesh->mRecorded;
    // The pattern depends on the slots alone, so particles being born or dying below the capacity
    // do not change it.
    state.SetQuadIndices(int(slots));
    state.mIs3D = 0;
    const int n = int(4 * particles);
    const int capacity = int(4 * slots);
    // These calls must succeed before the build, which receives only bare data pointers and cannot
    // grow the arrays. With 30 particles and capacity 200, n is 120 and the reservation at least
    // 800.
    if (!state.mPositions2D.SetSizeAligned(n, std::max(capacity, state.mPositions2D.capacity)) ||
        !state.mColors.SetSize(n, std::max(capacity, state.mColors.capacity)) ||
        !state.mUVs.SetSizeAligned(n, std::max(capacity, state.mUVs.capacity)))
        return false;
    state.mPositions3D.count = 0;
    const float sinCos[2] = {renderer.mViewSin, renderer.mViewCos};
    // The builder reports through this how many quads it wrote, which may be fewer than the
    // particles; its bool result is not used.
    int32_t quads = 0;
    build(ps, state.mPositions2D.data, state.mColors.data, state.mUVs.data, 0, 0, 0, quads, sinCos,
          PS::GetFadeFactor(ps) * alphaScale);
    state.mChanged[StreamPositions2D] = 1;
    state.mChanged[StreamColors] = 1;
    state.mChanged[StreamUVs] = 1;
    if (quads <= 0)
        return false;
    // Limits the draw to the vertices the arrays were sized for.
    quads = int32_t(std::min<int64_t>(quads, particles));
    GLRenderCom& com = *renderer.mCurrentCom;
    com.BindMesh(glMesh);
    if (additive)
        com.SetBlendMode(1);
    RecordQuadDraw(com, glMesh, quads, false);
    // Reuses the mesh bound above, so the wires match the filled quads exactly.
    if (secondPass)
        RecordQuadDraw(com, glMesh, quads, true);
    return true;
}

// Serves builders that write indices as well as vertices. The builder gets the mesh state and its
// arrays, and the draw covers the whole mesh rather than a counted range.
bool DrawIndexed(Renderer& renderer, PS* ps, Texture* texture, Mesh& mesh, MeshBuilder build, bool secondPass,
                 bool additive, float alphaScale)
{
    if (!texture || int64_t(ps->mLiveCount) + ps->mSleepingCount <= 0)
        return false;
    GLMesh* glMesh = renderer.GetGLMesh(&mesh);
    if (!glMesh)
        return false;
    renderer.PrepareGLMesh(glMesh, &mesh);
    GLMeshState& state = glMesh->mRecorded;
    build(ps, state, state.mColors, state.mUVs, state.mTriangles, PS::GetFadeFactor(ps) * alphaScale);
    // Any quad pattern has been overwritten by the builder's triangles. Since slots are at least
    // 1, the value -1 cannot match a later request for a pattern.
    state.mQuadPatternCount = -1;
    state.mChanged[StreamPositions2D] = 1;
    state.mChanged[StreamColors] = 1;
    state.mChanged[StreamUVs] = 1;
    // Unlike in DrawQuads, the indices are new on each build, so the triangle stream is marked
    // along with the vertices.
    state.mChanged[StreamTriangles] = 1;
    if (state.mTriangles.count <= 0)
        return false;
    GLRenderCom& com = *renderer.mCurrentCom;
    com.BindMesh(glMesh);
    if (additive)
        com.SetBlendMode(1);
    com.DrawMesh(glMesh, false);
    if (secondPass)
        com.DrawMesh(glMesh, true);
    return true;
}

}  // namespace

bool Renderer::DrawPSParticles(PS* ps, bool secondPass, bool additive, float alphaScale)
{
    if (!ps)
        return false;
    // A system that builds its own indices cannot use the shared quad pattern.
    if (ps->mBuildsOwnIndices)
        return DrawPSParticlesIndexed(ps, secondPass, additive, alphaScale);
    return DrawQuads(*this, ps, ps->mParticleTexture, ps->mParticleMesh, &PS::BuildParticleQuads, secondPass,
                     additive, alphaScale);
}

bool Renderer::DrawPSGlow(PS* ps, bool secondPass, bool additive, float alphaScale)
{
    if (!ps)
        return false;
    if (ps->mBuildsOwnIndices)
        return DrawPSGlowIndexed(ps, secondPass, additive, alphaScale);
    return DrawQuads(*this, ps, ps->mGlowTexture, ps->mGlowMesh, &PS::BuildGlowQuads, secondPass, additive,
                     alphaScale);
}

bool Renderer::DrawPSTrails(PS* ps, bool secondPass, bool additive, float alphaScale)
{
    // Systems that build their own indices get no trails here.
    if (!ps || ps->mBuildsOwnIndices)
        return false;
    return DrawIndexed(*this, ps, ps->mTrailTexture, ps->mTrailMesh, &PS::BuildTrailMesh, secondPass, additive,
                       alphaScale);
}

// Shares mParticleMesh with the quad path, so one mesh may hold either kind of indices over time.
bool Renderer::DrawPSParticlesIndexed(PS* ps, bool secondPass, bool additive, float alphaScale)
{
    if (!ps)
        return false;
    return DrawIndexed(*this, ps, ps->mParticleTexture, ps->mParticleMesh, &PS::BuildParticleMeshIndexed,
                       secondPass, additive, alphaScale);
}

bool Renderer::DrawPSGlowIndexed(PS* ps, bool secondPass, bool additive, float alphaScale)
{
    // Tested before the bounds, so that an undrawable glow costs no bounds computation.
    if (!ps || !ps->mGlowTexture || int64_t(ps->mLiveCount) + ps->mSleepingCount <= 0)
        return false;
    // The bounds must be current before the visibility test, or the glow would be culled by an old
    // position.
    if (!ps->mBoundsValid)
        PS::ComputeBounds(ps);
    if (!IsVisible(ps->mBounds))
        return false;
    return DrawIndexed(*this, ps, ps->mGlowTexture, ps->mGlowMesh, &PS::BuildGlowMeshIndexed, secondPass, additive,
                       alphaScale);
}

}  // namespace SLV
