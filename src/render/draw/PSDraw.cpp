// Particle systems: their quads are written straight into the GLMesh's
// recorded arrays (no intermediate copy), and the quad index pattern is only
// rebuilt when the particle capacity changes.
#include "render/draw/PSDraw.h"

#include <algorithm>

#include "particles/PS.h"
#include "render/FrameRequest.h"
#include "render/Renderer.h"
#include "world/SceneDrawing.h"
#include "world/scene/SceneOwners.h"

namespace SLV {

namespace {

constexpr int32_t AllLayers = PSDrawAllLayers;

// The sum is taken in 64 bits because two int32 counts added directly could overflow.
bool HasParticles(const PS& ps)
{
    return int64_t(ps.mLiveCount) + ps.mSleepingCount > 0;
}

// A colliding system shows its wires while its own scene asks for them.
bool Wires(PS& ps, bool allowWires)
{
    if (!allowWires)
        return false;
    // The system's own switch needs no scene and no bouncing, but allowWires can still veto it.
    if (ps.mDrawWireFrame)
        return true;
    // The scene is read from the root of the tree, and a scene without a SceneDrawing owner gives
    // no wires.
    const SceneDrawing* drawing = OwnerOf<SceneDrawing>(ps.GetRoot()->mScene);
    return drawing && drawing->mDrawCollidingPSsWires && (ps.mBounceOffMOs || ps.mBounceOffTerrain);
}

// A flat pass culls by the bounds of the root's whole tree.
bool TreeVisible(const Renderer& renderer, PS* ps)
{
    return HasParticles(*ps) && renderer.IsVisible(ps->GetRoot()->GetBounds());
}

using QuadBuilder = bool (PS::*)(VectorF*, ColorRGBA*, VectorF*, int32_t&, const float*, float);
using MeshBuilder = bool (PS::*)(BasicArray<VectorF>&, BasicArray<ColorRGBA>&, BasicArray<VectorF>&,
                                 BasicArray<MeshTriangle>&, float);

// Records a draw of the first quads of the mesh, with 4 vertices and 6 indices each: 3 quads give
// 12 vertices and 18 indices. The counts are passed explicitly because the index pattern covers
// the whole capacity, often more than is drawn.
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

// Sizes the mesh's arrays, lets the builder fill them through raw pointers, then records the draw.
// The arrays must therefore have their full size before the build runs. False means that no draw
// was recorded.
bool DrawQuads(Renderer& renderer, PS* ps, Texture* texture, Mesh& mesh, QuadBuilder build, bool secondPass,
               bool additive, float alphaScale)
{
    const int64_t particles = int64_t(ps->mLiveCount) + ps->mSleepingCount;
    if (!texture || particles <= 0)
        return false;
    // The pattern must cover every quad drawn, also when the counts outgrow the capacity.
    const int64_t slots = std::max<int64_t>(ps->GetCapacity(), particles);
    // Keeps the narrowing to int below in range: 536870911 slots make 2147483644 vertices, which
    // still fits, and one slot more does not.
    if (4 * slots > INT32_MAX)
        return false;
    GLMesh* glMesh = renderer.GetGLMesh(&mesh);
    if (!glMesh)
        return false;
    renderer.PrepareGLMesh(glMesh, &mesh);
    GLMeshState& state = glMesh->mRecorded;
    // Sized by slots rather than by live particles, so the pattern can stay as it is while the
    // particle count moves below the capacity.
    state.SetQuadIndices(int(slots));
    state.mIs3D = 0;
    const int n = int(4 * particles);
    const int capacity = int(4 * slots);
    // The count follows the particles and the reservation follows the slots: 100 particles in a
    // system of capacity 500 give n = 400 and capacity = 2000. Taking the larger of that and the
    // present capacity never asks an array to shrink.
    if (!state.mPositions2D.SetSizeAligned(n, std::max(capacity, state.mPositions2D.capacity)) ||
        !state.mColors.SetSize(n, std::max(capacity, state.mColors.capacity)) ||
        !state.mUVs.SetSizeAligned(n, std::max(capacity, state.mUVs.capacity)))
        return false;
    state.mPositions3D.count = 0;
    const float sinCos[2] = {renderer.mViewSin, renderer.mViewCos};
    int32_t quads = 0;
    (ps->*build)(state.mPositions2D.data, state.mColors.data, state.mUVs.data, quads, sinCos,
                 PS::GetFadeFactor(ps) * alphaScale);
    // Marked before the quad count is checked, since the builder may have written to the arrays
    // even when nothing gets drawn.
    state.mChanged[StreamPositions2D] = 1;
    state.mChanged[StreamColors] = 1;
    state.mChanged[StreamUVs] = 1;
    if (quads <= 0)
        return false;
    // The arrays hold vertices for this many particles only, so a larger count from the builder
    // must not reach the draw.
    quads = int32_t(std::min<int64_t>(quads, particles));
    GLRenderCom& com = *renderer.mCurrentCom;
    com.BindMesh(glMesh);
    // Without additive the command buffer keeps whatever blend mode it already has.
    if (additive)
        com.SetBlendMode(1);
    RecordQuadDraw(com, glMesh, quads, false);
    // The second pass draws the same vertices again as wires, with no second build.
    if (secondPass)
        RecordQuadDraw(com, glMesh, quads, true);
    return true;
}

// For builders that make their own triangles. They get the arrays themselves instead of raw
// pointers, so nothing is sized here, and the triangle count afterwards decides whether there is
// anything to draw.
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
    state.mIs3D = 0;
    state.mPositions3D.count = 0;
    (ps->*build)(state.mPositions2D, state.mColors, state.mUVs, state.mTriangles, PS::GetFadeFactor(ps) * alphaScale);
    // The builder's triangles have replaced any quad pattern in this mesh. No slot count can equal
    // -1, so the mesh no longer passes for one that holds a pattern.
    state.mQuadPatternCount = -1;
    state.mChanged[StreamPositions2D] = 1;
    state.mChanged[StreamColors] = 1;
    state.mChanged[StreamUVs] = 1;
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

// The set picks one switch each for trails, particles and glow. Further down, wires becomes the
// second wireframe pass and lightMap becomes additive blending.
void PSDraw::DrawFlagSet(PS* ps, FlagSet set, bool wires, bool lightMap, float alpha)
{
    const bool trail = set == FlagSet::Scene      ? ps->mRenderTrailInScene
                       : set == FlagSet::LightMap ? ps->mRenderTrailInLightMap
                                                  : ps->mRenderTrailAboveAll;
    const bool particles = set == FlagSet::Scene      ? ps->mRenderInScene
                           : set == FlagSet::LightMap ? ps->mRenderInLightMap
                                                      : ps->mRenderAboveAll;
    const bool glow = set == FlagSet::Scene      ? ps->mGlowRenderInScene
                      : set == FlagSet::LightMap ? ps->mGlowRenderInLightMap
                                                 : ps->mGlowRenderAboveAll;
    if (trail)
    {
        // The texture is updated before the draw that uses it is recorded; the same order holds
        // for the particles and the glow below.
        mRenderer.UpdateTexture(ps->mTrailTexture);
        DrawPSTrails(ps, wires, lightMap, alpha);
    }
    if (particles)
    {
        mRenderer.UpdateTexture(ps->mParticleTexture);
        DrawPSParticles(ps, wires, lightMap, alpha);
    }
    if (glow)
    {
        mRenderer.UpdateTexture(ps->mGlowTexture);
        DrawPSGlow(ps, wires, lightMap, alpha);
    }
}

// Walks the tree from ps downwards, taking one of three routes: mini-map, on top, or the layered
// scene and light-map route. A hidden system returns before the recursion, so its children are
// hidden with it. Culling is different: it stops only the system's own draw, and the children are
// still visited.
void PSDraw::DrawPS(PS* ps, const PSPass& pass)
{
    if (!ps || ps->mHidden)
        return;
    const int32_t layerFilter = pass.mLayerFilter;
    const bool lightMapPass = pass.mLightMap, linkedPass = pass.mLinked, behind = pass.mBehind;
    const float alpha = pass.mAlpha;
    GLRenderCom& com = *mRenderer.mCurrentCom;
    if (com.mColorFogMode)
        com.SetColorFogMode(false);
    bool visible = false;
    if (HasParticles(*ps))
    {
        // Bounds are recomputed only when stale, and only for a system with particles; an empty
        // one simply stays invisible.
        if (!ps->mBoundsValid)
            ps->ComputeBounds();
        visible = mRenderer.IsVisible(ps->mBounds);
    }
    const bool wires = Wires(*ps, pass.mAllowWires);
    // The root decides, so all systems of one tree agree on this route.
    const bool mini = pass.mMiniMap && ps->GetRoot()->mMiniMapPS;
    const int32_t children = ps->mChildPSs.count;
    if (mini)
    {
        // The mini-map route uses the scene switches, ignores the layer filter and is the only one
        // here that applies the pass's alpha.
        if (visible)
            DrawFlagSet(ps, FlagSet::Scene, wires, lightMapPass, alpha);
        for (int32_t i = 0; i < children; ++i)
            DrawPS(ps->mChildPSs.data[i], pass);
        return;
    }
    if (pass.mOnTop)
    {
        // Layer and linked switches play no part on top, and the alpha is fixed at 1.
        if (visible)
            DrawFlagSet(ps, FlagSet::AboveAll, wires, lightMapPass, 1.0f);
        PSPass below = pass;
        below.mMiniMap = false;
        for (int32_t i = 0; i < children; ++i)
            DrawPS(ps->mChildPSs.data[i], below);
        return;
    }
    // A filter of 65535 or more lets every layer through; a smaller one must match exactly, so 3
    // draws only systems on layer 3.
    if (visible && (layerFilter >= AllLayers || ps->mLayer == layerFilter))
    {
        if (lightMapPass)
            DrawFlagSet(ps, FlagSet::LightMap, wires, true, 1.0f);
        else
        {
            const bool linked = ps->GetRootMO() != nullptr;
            // The two cases complement each other, so a system is not drawn by both a linked and
            // an ordinary pass. One linked to an MO on layer 0 waits for the linked pass whose
            // mBehind equals its own switch; one linked on layer 2 is drawn by the ordinary pass.
            const bool draw = linkedPass ? linked && ps->mLayer == 0 && ps->mRenderBehindLinkedMO == behind
                                         : !linked || ps->mLayer != 0;
            if (draw)
                DrawFlagSet(ps, FlagSet::Scene, wires, false, 1.0f);
        }
    }
    PSPass below = pass;
    below.mOnTop = below.mMiniMap = false;
    // Each child is tested against its own bounds, layer and link, whatever the outcome was for
    // its parent.
    for (int32_t i = 0; i < children; ++i)
        DrawPS(ps->mChildPSs.data[i], below);
}

// Draws ps alone and never visits its children, so a caller must pass each system it wants drawn.
void PSDraw::DrawPSPass(PS* ps, const PSPass& pass)
{
    if (!ps)
        return;
    PS* root = ps->GetRoot();
    // The mini-map test works both ways: a mini-map pass skips ordinary trees, and an ordinary
    // pass skips mini-map trees.
    if (root->mHidden || root->mMiniMapPS != pass.mMiniMap || !TreeVisible(mRenderer, ps))
        return;
    const bool wires = Wires(*ps, pass.mAllowWires);
    // On top wins over the light map when both are set; mLightMap then still selects the blending.
    if (pass.mOnTop)
        DrawFlagSet(ps, FlagSet::AboveAll, wires, pass.mLightMap, pass.mAlpha);
    else if (pass.mLightMap)
        DrawFlagSet(ps, FlagSet::LightMap, wires, true, pass.mAlpha);
    else
        DrawFlagSet(ps, FlagSet::Scene, wires, false, pass.mAlpha);
}

// Gives the same result as DrawPSPass with a default PSPass and the given allowWires.
void PSDraw::DrawPSInScene(PS* ps, bool allowWires)
{
    if (!ps)
        return;
    PS* root = ps->GetRoot();
    if (root->mHidden || root->mMiniMapPS || !TreeVisible(mRenderer, ps))
        return;
    DrawFlagSet(ps, FlagSet::Scene, Wires(*ps, allowWires), false, 1.0f);
}

bool PSDraw::DrawPSParticles(PS* ps, bool secondPass, bool additive, float alphaScale)
{
    if (!ps)
        return false;
    // Lasers are not built as one quad per particle, so they take the path where the builder
    // supplies the triangles.
    if (ps->mIsLaser)
        return DrawPSParticlesIndexed(ps, secondPass, additive, alphaScale);
    return DrawQuads(mRenderer, ps, ps->mParticleTexture, ps->mParticleMesh, &PS::BuildSpriteVertices, secondPass,
                     additive, alphaScale);
}

bool PSDraw::DrawPSGlow(PS* ps, bool secondPass, bool additive, float alphaScale)
{
    if (!ps)
        return false;
    if (ps->mIsLaser)
        return DrawPSGlowIndexed(ps, secondPass, additive, alphaScale);
    return DrawQuads(mRenderer, ps, ps->mGlowTexture, ps->mGlowMesh, &PS::BuildGlowVertices, secondPass, additive,
                     alphaScale);
}

bool PSDraw::DrawPSTrails(PS* ps, bool secondPass, bool additive, float alphaScale)
{
    // Lasers have no trail build, so they report that nothing was drawn.
    if (!ps || ps->mIsLaser)
        return false;
    return DrawIndexed(mRenderer, ps, ps->mTrailTexture, ps->mTrailMesh, &PS::BuildTrailVertices, secondPass, additive,
                       alphaScale);
}

// Builds into the same mParticleMesh as the sprite path, which is why DrawIndexed has to
// invalidate the quad pattern.
bool PSDraw::DrawPSParticlesIndexed(PS* ps, bool secondPass, bool additive, float alphaScale)
{
    if (!ps)
        return false;
    return DrawIndexed(mRenderer, ps, ps->mParticleTexture, ps->mParticleMesh, &PS::BuildLaserVertices, secondPass,
                       additive, alphaScale);
}

bool PSDraw::DrawPSGlowIndexed(PS* ps, bool secondPass, bool additive, float alphaScale)
{
    // These checks come first so that bounds are not computed for a glow that cannot be drawn.
    if (!ps || !ps->mGlowTexture || int64_t(ps->mLiveCount) + ps->mSleepingCount <= 0)
        return false;
    if (!ps->mBoundsValid)
        ps->ComputeBounds();
    // The laser glow culls by the system's own bounds, in addition to any culling done by the
    // caller.
    if (!mRenderer.IsVisible(ps->mBounds))
        return false;
    return DrawIndexed(mRenderer, ps, ps->mGlowTexture, ps->mGlowMesh, &PS::BuildLaserGlowVertices, secondPass,
                       additive, alphaScale);
}

}  // namespace SLV
