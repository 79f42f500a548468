#include "particles/PS.h"

#include <algorithm>

#include "audio/Sound.h"
#include "particles/PSLinks.h"
#include "render/gl/GLMesh.h"
#include "render/Texture.h"

namespace SLV {

PS::PS() = default;

VectorF PS::ComputePosition(PS* ps)
{
    PS* root = ps;
    while (root->mParent)
        root = root->mParent;
    if (ps->mDoMoveByLinkedMO && root->mMOLinked)
        ps->mPosition = GetLinkedMOWorldPoint(root->mMOLinked, root->mMOLinkLocalPoint);
    return ps->mPosition;
}

PS::~PS()
{
    ReleaseOwnerSounds(mAttachedSounds, true);
    for (int i = 0; i < mChildren.count; ++i)
        delete mChildren.data[i];
    mChildren.Free();
}

namespace {

PS* FindInTree(PS* ps, int& index)
{
    if (index == 0)
        return ps;
    --index;
    for (int i = 0; i < ps->mChildren.count; ++i)
        if (PS* found = FindInTree(ps->mChildren.data[i], index))
            return found;
    return nullptr;
}

}  // namespace

PS* PS::GetPSInTree(PS* root, int index)
{
    if (!root || index < 0)
        return nullptr;
    return FindInTree(root, index);
}

float PS::GetFadeFactor(PS* ps)
{
    if (!ps)
        return 1.0f;
    PS* root = ps;
    while (root->mParent)
        root = root->mParent;
    if (root->mFadeStartFrames[0] >= 0)
    {
        const float elapsed = float(root->mSceneFrame - root->mFadeStartFrames[0]);
        return 1.0f - std::min(1.0f, elapsed * root->mFadeSpeed);
    }
    if (root->mFadeStartFrames[1] >= 0)
    {
        const float elapsed = float(root->mSceneFrame - root->mFadeStartFrames[1]);
        const float factor = std::min(1.0f, 2.0f * elapsed * root->mFadeSpeed);
        if (factor >= 1.0f)
            root->mFadeStartFrames[0] = root->mFadeStartFrames[1] = -1;
        return factor;
    }
    return 1.0f;
}

int32_t PS::GetDrawnCount() const
{
    const int64_t wanted = int64_t(mLiveCount) + mSleepingCount;
    const int32_t stored = std::min({mPositions.count, mSizes.count, mColors.count});
    return int32_t(std::max<int64_t>(0, std::min<int64_t>(wanted, stored)));
}

void PS::ComputeBounds(PS* ps)
{
    if (!ps)
        return;
    const int32_t n = ps->GetDrawnCount();
    RectF bounds;
    for (int32_t i = 0; i < n; ++i)
    {
        const float h = ps->mSizes.data[i] * 0.5f * std::max(1.0f, ps->mGlowScale);
        const RectF box(ps->mPositions.data[i] - VectorF(h, h), ps->mPositions.data[i] + VectorF(h, h));
        if (i == 0)
            bounds = box;
        bounds.mP1.mX = std::min(bounds.mP1.mX, box.mP1.mX);
        bounds.mP1.mY = std::min(bounds.mP1.mY, box.mP1.mY);
        bounds.mP2.mX = std::max(bounds.mP2.mX, box.mP2.mX);
        bounds.mP2.mY = std::max(bounds.mP2.mY, box.mP2.mY);
    }
    ps->mBounds = bounds;
    ps->mBoundsValid = 1;
}

int32_t PS::WriteQuads(const Texture* texture, float sizeScale, VectorF* positions, ColorRGBA* colors,
                       VectorF* uvs, const float* sinCos, float alpha) const
{
    const int32_t n = GetDrawnCount();
    const float s = sinCos ? sinCos[0] : 0.0f;
    const float c = sinCos ? sinCos[1] : 1.0f;
    const VectorF corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int32_t i = 0; i < n; ++i)
    {
        const float h = mSizes.data[i] * 0.5f * sizeScale;
        ColorRGBA color = mColors.data[i];
        color.mAlpha = uint8_t(std::clamp(float(color.mAlpha) * alpha, 0.0f, 255.0f));
        for (int k = 0; k < 4; ++k)
        {
            // Turned with the view, so particles face the screen.
            const VectorF d = corners[k] * h;
            positions[4 * i + k] = mPositions.data[i] + VectorF(d.mX * c - d.mY * s, d.mX * s + d.mY * c);
            colors[4 * i + k] = color;
            uvs[4 * i + k] = texture->mUVCorners[k];
        }
    }
    return n;
}

bool PS::BuildParticleQuads(PS* ps, VectorF* positions, ColorRGBA* colors, VectorF* uvs, int32_t, int32_t, int32_t,
                            int32_t& quads, const float* sinCos, float alpha)
{
    quads = 0;
    if (!ps || !ps->mParticleTexture || !positions || !colors || !uvs)
        return false;
    quads = ps->WriteQuads(ps->mParticleTexture, 1.0f, positions, colors, uvs, sinCos, alpha);
    return quads > 0;
}

bool PS::BuildGlowQuads(PS* ps, VectorF* positions, ColorRGBA* colors, VectorF* uvs, int32_t, int32_t, int32_t,
                        int32_t& quads, const float* sinCos, float alpha)
{
    quads = 0;
    if (!ps || !ps->mGlowTexture || !positions || !colors || !uvs)
        return false;
    quads = ps->WriteQuads(ps->mGlowTexture, ps->mGlowScale, positions, colors, uvs, sinCos, alpha);
    return quads > 0;
}

bool PS::FillIndexed(const Texture* texture, float sizeScale, GLMeshState& state, float alpha) const
{
    const int32_t n = GetDrawnCount();
    if (!texture || n <= 0)
        return false;
    state.mIs3D = 0;
    state.mPositions3D.count = 0;
    if (!state.mPositions2D.SetSizeAligned(4 * n, std::max(state.mPositions2D.capacity, 4 * n)) ||
        !state.mUVs.SetSizeAligned(4 * n, std::max(state.mUVs.capacity, 4 * n)) ||
        !state.mColors.SetSize(4 * n, std::max(state.mColors.capacity, 4 * n)) ||
        !state.mTriangles.SetSize(0, std::max(state.mTriangles.capacity, 2 * n)))
        return false;
    WriteQuads(texture, sizeScale, state.mPositions2D.data, state.mColors.data, state.mUVs.data, nullptr, alpha);
    for (int32_t q = 0; q < n; ++q)
    {
        const int32_t v = 4 * q;
        state.mTriangles.Add({v, v + 1, v + 2});
        state.mTriangles.Add({v + 2, v + 3, v});
    }
    state.mQuadPatternCount = -1;
    return true;
}

bool PS::BuildTrailMesh(PS*, GLMeshState&, BasicArray<ColorRGBA>&, BasicArray<VectorF>&, BasicArray<MeshTriangle>&,
                        float)
{
    // The store keeps no trail points yet: there is never a trail to draw.
    return false;
}

bool PS::BuildParticleMeshIndexed(PS* ps, GLMeshState& state, BasicArray<ColorRGBA>&, BasicArray<VectorF>&,
                                  BasicArray<MeshTriangle>&, float alpha)
{
    return ps && ps->FillIndexed(ps->mParticleTexture, 1.0f, state, alpha);
}

bool PS::BuildGlowMeshIndexed(PS* ps, GLMeshState& state, BasicArray<ColorRGBA>&, BasicArray<VectorF>&,
                              BasicArray<MeshTriangle>&, float alpha)
{
    return ps && ps->FillIndexed(ps->mGlowTexture, ps->mGlowScale, state, alpha);
}

void PS::AddParticle(const VectorF& position, float size, const ColorRGBA& color)
{
    mPositions.Add(position);
    mSizes.Add(size);
    mColors.Add(color);
    ++mLiveCount;
    if (mCapacity < mLiveCount + mSleepingCount)
        mCapacity = mLiveCount + mSleepingCount;
    mBoundsValid = 0;
}

void PS::UnlinkMO(bool keepParticles)
{
    mMOLinked = nullptr;
    if (keepParticles)
        return;
    if (mDeleteParticlesWhenUnlinked)
    {
        mLiveCount = 0;
        mSleepingCount = 0;
        mPositions.SetSize(0, mPositions.capacity);
        mSizes.SetSize(0, mSizes.capacity);
        mColors.SetSize(0, mColors.capacity);
    }
    if (mBurnEffect)
    {
        mDeleteWhenEmpty = true;
        if (!mAshEffect)
            mEmitting = false;
    }
    if (mMeltEffect)
        mDeleteWhenEmpty = true;
}

}  // namespace SLV
