// Particle vertices: sprite and glow quads written straight into the
// renderer's arrays, trail strips and laser beams appended into growable
// arrays, the PS bounds, and the horizontal flip of the emitter.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/Pi.h"
#include "foundation/VectorStream.h"
#include "particles/PS.h"
#include "particles/PSLinks.h"
#include "render/Texture.h"

namespace SLV {

namespace {

// The alignment grid of snapped particles and its inverse.
constexpr float AlignGridSize = 0.125f;
// The two values must stay exact reciprocals and change together: snapping multiplies by this one,
// truncates, then multiplies by the other.
constexpr float AlignGridInverse = 8.0f;

// Takes the sine before the cosine. A positive angle turns +x towards +y, and passing -s with the
// same c turns back, which is how the grid code enters its local frame.
VectorF TurnVertex(const VectorF& v, float s, float c)
{
    return {v.mX * c - v.mY * s, v.mX * s + v.mY * c};
}

// (alpha x f) >> 8 for every colour, f = m x fade rounded; nothing for 256 and 1.
void ScaleAlphas(ColorRGBA* colors, int32_t n, int32_t m, float fade)
{
    // At these values f would be 256 and (alpha x 256) >> 8 gives alpha back, so the early return
    // changes no result.
    if (m == 256 && fade == 1.0f)
        return;
    // A stored multiplier may be any number: the factor is held where alpha x f
    // stays an int (the result is a byte either way).
    float scaled = float(m) * fade;
    // The comparison also fails for NaN, so lround gets a number from 0 to 65536, and 255 x 65536
    // = 16711680 fits an int. Example: m = 128 and fade = 0.5 give f = 64, which takes an alpha of
    // 200 to 12800 >> 8 = 50.
    scaled = scaled > 0.0f ? std::min(scaled, 65536.0f) : 0.0f;
    const int32_t f = int32_t(std::lround(scaled));
    for (int32_t i = 0; i < n; ++i)
        colors[i].mAlpha = uint8_t(std::clamp((int32_t(colors[i].mAlpha) * f) >> 8, 0, 255));
}

// Room for n more elements, at least doubling when it grows; false when it cannot grow.
template <class T>
bool MakeRoom(BasicArray<T>& array, int32_t n, bool aligned)
{
    // Summed in 64 bits, since count + n could overflow an int32_t before the limit below is
    // checked.
    const int64_t needed = int64_t(array.count) + n;
    if (needed <= array.capacity)
        return true;
    // Past this point capacity is below needed, and needed is at most half of INT32_MAX, so
    // doubling the capacity below cannot overflow.
    if (needed > INT32_MAX / 2)
        return false;
    // Example: capacity 100, count 98 and n = 8 need 106, so the array grows to 200. Doubling
    // keeps the number of reallocations low when many strips are appended.
    const int32_t capacity = std::max(int32_t(needed), 2 * array.capacity);
    // The count is passed on unchanged: the caller writes past it and raises it afterwards.
    return aligned ? array.SetSizeAligned(array.count, capacity) : array.SetSize(array.count, capacity);
}

// Drops the contents but asks for the same capacity, so that arrays passed in again each frame
// keep their room. Positions and uvs go through the aligned calls here, in MakeRoom and in
// WriteBeams; colours and triangles go through the plain ones.
void Empty(BasicArray<VectorF>& positions, BasicArray<ColorRGBA>& colors, BasicArray<VectorF>& uvs,
           BasicArray<MeshTriangle>& triangles)
{
    positions.SetSizeAligned(0, positions.capacity);
    uvs.SetSizeAligned(0, uvs.capacity);
    colors.SetSize(0, colors.capacity);
    triangles.SetSize(0, triangles.capacity);
}

}  // namespace

// Stores the angles that turn a particle's axis into its quad's corners. a is the angle between
// the quad's height axis and its diagonal; WriteSprites turns by -a to reach one corner and by a
// further 2a to reach the next. A square frame has a = 45 degrees, so the sine and cosine of 2a
// are 1 and 0.
void PS::UpdateQuadAngles()
{
    const Texture* texture = mParticleTexture;
    float w = 1.0f;
    float h = 1.0f;
    if (texture)
    {
        if (mMultiTexture[0] == 1 && mMultiTexture[1] == 1)
        {
            w = float(texture->mSourceSize.mX);
            h = float(texture->mSourceSize.mY);
        }
        else
        {
            // With a frame grid the shape is that of one cell: a 256 x 128 picture in a 4 x 2 grid
            // gives 64 x 64, a square.
            w = float(texture->mPictureFullSize.mX) / float(mMultiTexture[0]);
            h = float(texture->mPictureFullSize.mY) / float(mMultiTexture[1]);
        }
    }
    // Written as negated comparisons so that NaN, as from 0 / 0, falls back to the square as well
    // as zero and negative sizes.
    if (!(w > 0.0f) || !(h > 0.0f))
        w = h = 1.0f;
    const float a = std::atan2(w, h);
    mQuadAngles[0] = 2.0f * a;
    mQuadAngles[1] = std::sin(2.0f * a);
    mQuadAngles[2] = std::cos(2.0f * a);
    mQuadAngles[3] = std::sin(-a);
    mQuadAngles[4] = std::cos(-a);
}

// Each child works from its own texture and frame grid, so nothing is handed down from the parent.
void PS::RefreshQuadAnglesTree()
{
    UpdateQuadAngles();
    for (int32_t i = 0; i < mChildPSs.count; ++i)
        mChildPSs.data[i]->RefreshQuadAnglesTree();
}

void PS::RefreshTexturesTree()
{
    SetTexture(mTextureName);
    SetGlowTexture(mGlowTextureName);
    SetTrailTexture(mTrailTextureName);
    for (int32_t i = 0; i < mChildPSs.count; ++i)
        mChildPSs.data[i]->RefreshTexturesTree();
}

// Writes four vertices per visible particle and returns the number of quads, which can be below
// the drawn count because some particles are skipped. The texture must not be null and the arrays
// must have room; neither is checked here, the callers test the pointers. up holds a sine and a
// cosine, or is null for no turn.
int32_t PS::WriteSprites(bool glow, VectorF* positions, ColorRGBA* colors, VectorF* uvs, const float* up,
                         float fade) const
{
    const Texture* texture = glow ? mGlowTexture : mParticleTexture;
    // Quad angles: the PS's own for the particle texture, the glow texture's for the glow.
    float angles[5];
    // Element 0 stays unset on this branch; the code below reads elements 1 to 4.
    if (glow)
    {
        angles[1] = texture->mDiagonalSin;
        angles[2] = texture->mDiagonalCos;
        angles[3] = texture->mHalfAngleSin;
        angles[4] = texture->mHalfAngleCos;
    }
    else
        std::copy(mQuadAngles, mQuadAngles + 5, angles);
    const bool originalSize = !glow && mUseOriginalTextureSize;
    if (originalSize)
    {
        // The whole picture's shape, whatever the frame grid.
        const float w = float(texture->mPictureFullSize.mX);
        const float h = float(texture->mPictureFullSize.mY);
        // A picture without a size is treated as square, with a = 45 degrees.
        const float a = w > 0.0f && h > 0.0f ? std::atan2(w, h) : Pi / 4.0f;
        angles[1] = std::sin(2.0f * a);
        angles[2] = std::cos(2.0f * a);
        angles[3] = std::sin(-a);
        angles[4] = std::cos(-a);
    }
    const int32_t style = glow ? int32_t(mGlowRotationStyle) : mParticleRotationStyle;
    float stretch = glow ? mGlowStretch : mParticleStretch;
    if (!glow && mScalingUsed[ScaleStretch])
        stretch *= mScaling[ScaleStretch];
    const bool flipY = glow ? mGlowFlipY : mParticleFlipY;
    // The original size shows the whole used rectangle, so the per-particle frames are ignored
    // then.
    const bool frames = !glow && !originalSize && mFrameRects.count > 0;
    const float upSin = up ? up[0] : 0.0f;
    const float upCos = up ? up[1] : 1.0f;
    const VectorF shift = TurnVertex(mPosShiftByCamera, upSin, upCos);
    const VectorF* k = texture->mUVCorners;
    // The used rectangle's corners as K0..K3 for the original texture size.
    const VectorF used[4] = {{texture->mUVOrigin.mX, texture->mUVExtent.mY}, texture->mUVExtent,
                             {texture->mUVExtent.mX, texture->mUVOrigin.mY}, texture->mUVOrigin};
    if (originalSize)
        k = used;
    // Listed in the order the vertices are written, c - P, c - Q, c + P, c + Q. This must match
    // the order of the frame rectangles in the loop, or sprites with and without frames would be
    // oriented differently.
    const VectorF corners[4] = {flipY ? k[2] : k[1], flipY ? k[3] : k[0], flipY ? k[0] : k[3], flipY ? k[1] : k[2]};

    // Once per call: the camera point every quad sits on when locked to the
    // camera, and the frame of the alignment grid.
    const PS* root = GetRoot();
    // A locked quad gives up its particle's position but keeps its own size, velocity direction
    // and colour.
    const bool locked = mLockPSPositionToCamera && root->mScene;
    VectorF lockPoint;
    if (locked)
    {
        const VectorF camera = GetSceneCameraPointForPS(root->mScene);
        lockPoint = camera + RotateSceneVectorForGravityForPS(root->mScene, VectorF(0.0f, 5.0f), camera);
    }
    VectorF gridOrigin;
    // The call also fills gridOrigin, so the grid frame may be used only when this came out true.
    // Glow quads are not snapped.
    bool aligned = !glow && mAlignToGrid && GetMOAssemblyApproxPosForPS(root->mMOLinked, gridOrigin);
    float gridSin = 0.0f;
    float gridCos = 1.0f;
    if (aligned && !mOffScene)
    {
        const VectorF d = gridOrigin - (root->mScene ? GetSceneCentreForPS(root->mScene) : VectorF());
        const float length = d.GetLength();
        // The grid's x axis points from the scene centre to the origin. When the two coincide
        // there is no direction, and a quarter turn (sine 1, cosine 0) stands in and avoids
        // dividing by zero.
        gridSin = length > 0.0f ? d.mY / length : 1.0f;
        gridCos = length > 0.0f ? d.mX / length : 0.0f;
    }
    const bool excludeMO = mExcludeMOVelocityForRotation && mMOVelocities.count > 0;
    int32_t q = 0;
    // Walks the live list, then the sleeping one if it is in use; -1 ends a list and doubles as an
    // empty head. The slot number s indexes all the per-particle arrays.
    for (int32_t head : {mLiveHead, mAllowSleepingParticles ? mSleepingHead : -1})
        for (int32_t s = head; s >= 0; s = mSlots.data[s].mNext)
        {
            // The particle itself is gone but its trail is still fading: BuildTrailVertices does
            // not skip it.
            if (mTrails.count > 0 && mTrails.data[s].mDyingCountdown > 0)
                continue;
            if (mPenetratingParticles && mPenetrations.count > 0 && mPenetrations.data[s].mInside)
                continue;
            float size = mSizes.data[s];
            // Without glow sizes of its own the glow takes the particle's size. With the multiply
            // flag a glow size of 2 on a particle of size 0.5 gives 1.
            if (glow)
                size = (mGlowSizes.count > 0 ? mGlowSizes.data[s] : size) * (mGlowSizeMultiply ? mSizes.data[s] : 1.0f);
            VectorF c = locked ? lockPoint : mPositions.data[s];
            VectorF velocity = mVelocities.data[s];
            if (excludeMO)
                velocity -= mMOVelocities.data[s];
            // Measured after the MO's velocity is taken off, so the stretch below follows the
            // relative speed too. A resting particle points along +x.
            const float speed = velocity.GetLength();
            const VectorF u = speed > 0.0f ? velocity * (1.0f / speed) : VectorF(1.0f, 0.0f);
            VectorF v;
            // v is the quad's axis, of length size: at the particle's own angle for style 1, along
            // the up direction for 4 to 6, and along the velocity for all others.
            if (style == 1)
            {
                const float angle = glow ? (mGlowAngles.count > 0 ? mGlowAngles.data[s] : 0.0f)
                                         : (mAngles.count > 0 ? mAngles.data[s] : 0.0f);
                v = VectorF(size * std::cos(angle), size * std::sin(angle));
            }
            else if (style >= 4 && style <= 6)
                v = TurnVertex(VectorF(0.0f, size), upSin, upCos);
            else
                v = u * size;
            // Q and P are two neighbouring corners seen from the centre, and the other two are
            // their negatives. Since turning keeps the length, size is half the diagonal, not half
            // the side. Example: a square with v = (0, 1) gives Q = (0.707, 0.707) and P =
            // (-0.707, 0.707), so its side is 1.414.
            VectorF Q = TurnVertex(v, angles[3], angles[4]);
            VectorF P = TurnVertex(Q, angles[1], angles[2]);
            // Includes style numbers out of range, matching the last branch of the choice of v
            // above.
            const bool alongVelocity = style == 0 || style == 2 || style == 3 || style > 6 || style < 0;
            if (stretch != 0.0f && alongVelocity)
            {
                // (P + Q) / 2 reaches the middle of the front edge, so adding a multiple of it to
                // both lengthens the quad and leaves its width, P - Q, alone. Example: speed 4 and
                // stretch 0.25 give a factor of 0.5, e = (P + Q) / 2, and the quad doubles in
                // length.
                const VectorF e = (P + Q) * (0.5f * speed * stretch);
                P += e;
                Q += e;
            }
            // Moves the quad by half its length, so that the particle sits on the front edge for
            // styles 2 and 5 and on the back edge for 3 and 6. It must follow the stretch, as it
            // relies on the final P and Q.
            if (style == 2 || style == 5)
                c -= (P + Q) * 0.5f;
            else if (style == 3 || style == 6)
                c += (P + Q) * 0.5f;
            if (style >= 4 && style <= 6)
                c += shift;
            if (aligned)
            {
                // Snapped to whole grid steps along the grid's axes, cut toward zero.
                const VectorF local = TurnVertex(c - gridOrigin, -gridSin, gridCos);
                // Example: a local x of 0.30 becomes 2.4, is cut to 2 and returns as 0.25; -0.30
                // becomes -0.25.
                const VectorF snapped(std::trunc(local.mX * AlignGridInverse) * AlignGridSize,
                                      std::trunc(local.mY * AlignGridInverse) * AlignGridSize);
                c = gridOrigin + TurnVertex(snapped, gridSin, gridCos);
                // The corners are built afresh on the grid's axes, which replaces the style's
                // orientation and its stretch. The centre shifts made above are kept, since they
                // went into c before it was snapped.
                v = TurnVertex(VectorF(0.0f, size), gridSin, gridCos);
                Q = TurnVertex(v, angles[3], angles[4]);
                P = TurnVertex(Q, angles[1], angles[2]);
            }
            VectorF* pos = positions + 4 * q;
            pos[0] = c - P;
            pos[1] = c - Q;
            pos[2] = c + P;
            pos[3] = c + Q;
            // All four corners share one colour; a glow without colours of its own takes the
            // particle's.
            const ColorRGBA color = glow && mGlowColors.count > 0 ? mGlowColors.data[s] : mColors.data[s];
            std::fill_n(colors + 4 * q, 4, color);
            VectorF* uv = uvs + 4 * q;
            if (frames)
            {
                const FrameRect& r = mFrameRects.data[s];
                const float s0 = r.mTopLeft.mX, t0 = r.mTopLeft.mY, s1 = r.mBottomRight.mX, t1 = r.mBottomRight.mY;
                if (flipY)
                {
                    uv[0] = {s1, t0};
                    uv[1] = {s0, t0};
                    uv[2] = {s0, t1};
                    uv[3] = {s1, t1};
                }
                else
                {
                    uv[0] = {s1, t1};
                    uv[1] = {s0, t1};
                    uv[2] = {s0, t0};
                    uv[3] = {s1, t0};
                }
            }
            else
                std::copy(corners, corners + 4, uv);
            // Counted here, past the skips, so the quads lie in the arrays without gaps.
            ++q;
        }
    ScaleAlphas(colors, 4 * q, glow ? mFinalGlowAlphaMultiplier : mFinalAlphaMultiplier, fade);
    return q;
}

// Returns false, with quads at 0, when there is nothing to write from or to. True does not promise
// a quad: every particle may have been skipped, so the caller has to look at quads.
bool PS::BuildSpriteVertices(VectorF* positions, ColorRGBA* colors, VectorF* uvs, int32_t& quads, const float* up,
                             float fade)
{
    quads = 0;
    if (mIsLaser || !mParticleTexture || GetDrawnCount() <= 0 || !positions || !colors || !uvs)
        return false;
    quads = WriteSprites(false, positions, colors, uvs, up, fade);
    return true;
}

// Needs the glow texture but not the particle texture, so a glow can be built without a sprite.
bool PS::BuildGlowVertices(VectorF* positions, ColorRGBA* colors, VectorF* uvs, int32_t& quads, const float* up,
                           float fade)
{
    quads = 0;
    if (mIsLaser || !mGlowTexture || GetDrawnCount() <= 0 || !positions || !colors || !uvs)
        return false;
    quads = WriteSprites(true, positions, colors, uvs, up, fade);
    return true;
}

// Appends one strip per particle, running from the particle back through its ring of past points,
// with four vertices and two triangles per segment. The strips of all particles share the arrays.
// False means no triangles, or that an array could not grow.
bool PS::BuildTrailVertices(BasicArray<VectorF>& positions, BasicArray<ColorRGBA>& colors, BasicArray<VectorF>& uvs,
                            BasicArray<MeshTriangle>& triangles, float fade)
{
    Empty(positions, colors, uvs, triangles);
    if (mIsLaser || !mTrailTexture || mTrails.count == 0 || GetDrawnCount() <= 0)
        return false;
    const VectorF* k = mTrailTexture->mUVCorners;
    // u runs along the strip from K0 to K1, and v runs across it from K0 to K2.
    const float u0 = k[0].mX;
    const float uRange = k[1].mX - k[0].mX;
    const float vPlus = k[0].mY;
    const float vMinus = k[2].mY;
    for (int32_t head : {mLiveHead, mAllowSleepingParticles ? mSleepingHead : -1})
        for (int32_t s = head; s >= 0; s = mSlots.data[s].mNext)
        {
            const TrailRing& ring = mTrails.data[s];
            const int32_t n = std::min(ring.mValidPoints, TrailRingSize);
            // A particle without points has no segment to draw, and a write index outside the ring
            // would make point() read beyond it.
            if (n <= 0 || ring.mWriteIndex < 0 || ring.mWriteIndex >= TrailRingSize)
                continue;
            const float w = mTrailWidth * 0.5f * (mTrailMulWidth ? mSizes.data[s] : 1.0f);
            // Divides the u coordinates below, so a length that is not positive is replaced by 1.
            const float length = ring.mLength > 0.0f ? ring.mLength : 1.0f;
            const bool full = ring.mValidPoints >= ring.mPointCount;
            // Point j of the strip: 0 the particle, then the ring from its newest point.
            auto point = [&](int32_t j) {
                if (j == 0)
                    return mPositions.data[s];
                // Steps back from the newest point and wraps once: with a write index of 1, j = 3
                // gives -1, which becomes the ring's last element.
                int32_t index = ring.mWriteIndex - (j - 1);
                if (index < 0)
                    index += TrailRingSize;
                return ring.mPoints[index];
            };
            auto side = [&](const VectorF& a, const VectorF& b, const VectorF& fallback) {
                const VectorF d = b - a;
                const float l = d.GetLength();
                // A perpendicular to the segment, of length w, half the strip's width. Coinciding
                // points have no direction, so the caller's fallback is used instead of dividing
                // by zero.
                return l > 0.0f ? VectorF(-d.mY * w / l, d.mX * w / l) : fallback;
            };
            // Room for the whole strip, so that the segments write in place.
            if (!MakeRoom(positions, 4 * n, true) || !MakeRoom(uvs, 4 * n, true) || !MakeRoom(colors, 4 * n, false) ||
                !MakeRoom(triangles, 2 * n, false))
                return false;
            // Fetched after MakeRoom, since growing can move the data. The counts have not been
            // raised yet, so they still mark the end of the previous strip.
            VectorF* outPositions = positions.data + positions.count;
            VectorF* outUVs = uvs.data + uvs.count;
            ColorRGBA* outColors = colors.data + colors.count;
            MeshTriangle* outTriangles = triangles.data + triangles.count;
            int32_t first = positions.count;
            const ColorRGBA color = ring.mColor;
            VectorF prevSegment = side(point(0), point(1), VectorF(0.0f, w));
            VectorF offPrev = prevSegment;
            // A segment's side is the one its predecessor took as "next", unless
            // its far end was shortened; and its near u the predecessor's far u.
            VectorF nextSide = prevSegment;
            bool nextKnown = false;
            float nearT = 0.0f;
            for (int32_t seg = 1; seg <= n; ++seg)
            {
                const VectorF a = point(seg - 1);
                VectorF b = point(seg);
                bool shortened = false;
                if (seg == n && full)
                {
                    // The oldest segment shortens smoothly between frames.
                    const float frac = length - std::floor(length);
                    if (frac > 0.0f)
                    {
                        b = a + (b - a) * frac;
                        shortened = true;
                    }
                }
                const VectorF segment = nextKnown && !shortened ? nextSide : side(a, b, prevSegment);
                VectorF offCur = segment;
                nextKnown = seg < n;
                if (nextKnown)
                {
                    nextSide = side(b, point(seg + 1), segment);
                    // At a joint both segments use the mean of their two sides. offPrev carries it
                    // over to the next segment, whose near edge thus falls exactly on this far
                    // edge, and the strip bends without a gap. The last segment ends on its own
                    // side.
                    offCur = (segment + nextSide) * 0.5f;
                }
                if (seg == 1)
                    offPrev = segment;
                outPositions[0] = a + offPrev;
                outPositions[1] = a - offPrev;
                outPositions[2] = b - offCur;
                outPositions[3] = b + offCur;
                outColors[0] = outColors[1] = outColors[2] = outColors[3] = color;
                // Texture position by segment number, not by distance: with a length of 4 the
                // first segment ends a quarter of the way along. nearT hands the value on, so
                // neighbouring quads meet at the same u.
                const float farT = float(seg) / length;
                const float nearU = u0 + uRange * std::min(nearT, 1.0f);
                const float farU = u0 + uRange * farT;
                nearT = farT;
                outUVs[0] = {nearU, vPlus};
                outUVs[1] = {nearU, vMinus};
                outUVs[2] = {farU, vMinus};
                outUVs[3] = {farU, vPlus};
                // Indices count from the start of the shared arrays, not of this strip, so first
                // keeps advancing by 4 per segment.
                outTriangles[0] = {first, first + 1, first + 2};
                outTriangles[1] = {first, first + 2, first + 3};
                outPositions += 4;
                outUVs += 4;
                outColors += 4;
                outTriangles += 2;
                first += 4;
                prevSegment = segment;
                offPrev = offCur;
            }
            // Raised once the whole strip is written, as the writes above went through raw
            // pointers. The next particle's MakeRoom and start positions depend on these counts.
            positions.count += 4 * n;
            uvs.count += 4 * n;
            colors.count += 4 * n;
            triangles.count += 2 * n;
        }
    // 256 is the neutral multiplier, so trails take the fade but not the PS's own alpha
    // multiplier.
    ScaleAlphas(colors.data, colors.count, 256, fade);
    return triangles.count > 0;
}

// Appends one quad per particle, from its position to its laser end, with size as half the width.
// The callers check the texture and that laser ends exist, since both are used here unchecked.
bool PS::WriteBeams(bool glow, BasicArray<VectorF>& positions, BasicArray<ColorRGBA>& colors,
                    BasicArray<VectorF>& uvs, BasicArray<MeshTriangle>& triangles, float fade) const
{
    const Texture* texture = glow ? mGlowTexture : mParticleTexture;
    const VectorF* k = texture->mUVCorners;
    const bool frames = !glow && mFrameRects.count > 0;
    for (int32_t head : {mLiveHead, mAllowSleepingParticles ? mSleepingHead : -1})
        for (int32_t s = head; s >= 0; s = mSlots.data[s].mNext)
        {
            const VectorF start = mPositions.data[s];
            const VectorF end = mLaserEnds.data[s];
            float size = mSizes.data[s];
            if (glow)
                size = (mGlowSizes.count > 0 ? mGlowSizes.data[s] : size) * (mGlowSizeMultiply ? mSizes.data[s] : 1.0f);
            const VectorF d = end - start;
            const float l = d.GetLength();
            // A beam of no length has no perpendicular; the fixed one keeps the division by zero
            // out and gives a quad without area.
            const VectorF n = l > 0.0f ? VectorF(-d.mY * size / l, d.mX * size / l) : VectorF(0.0f, size);
            const int32_t first = positions.count;
            positions.AddAligned(start - n);
            positions.AddAligned(end - n);
            positions.AddAligned(end + n);
            positions.AddAligned(start + n);
            triangles.Add({first, first + 1, first + 2});
            triangles.Add({first, first + 2, first + 3});
            const ColorRGBA color = glow && mGlowColors.count > 0 ? mGlowColors.data[s] : mColors.data[s];
            for (int i = 0; i < 4; ++i)
                colors.Add(color);
            if (frames)
            {
                const FrameRect& r = mFrameRects.data[s];
                // Follows the vertex order start - n, end - n, end + n, start + n, so the frame's
                // width runs along the beam.
                uvs.AddAligned(r.mTopLeft);
                uvs.AddAligned({r.mBottomRight.mX, r.mTopLeft.mY});
                uvs.AddAligned(r.mBottomRight);
                uvs.AddAligned({r.mTopLeft.mX, r.mBottomRight.mY});
            }
            else
                for (int i = 0; i < 4; ++i)
                    uvs.AddAligned(k[i]);
        }
    // Scales the whole array, which is right because the callers emptied it first. Colours left
    // from an earlier call would be scaled twice.
    ScaleAlphas(colors.data, colors.count, glow ? mFinalGlowAlphaMultiplier : mFinalAlphaMultiplier, fade);
    return triangles.count > 0;
}

bool PS::BuildLaserVertices(BasicArray<VectorF>& positions, BasicArray<ColorRGBA>& colors, BasicArray<VectorF>& uvs,
                            BasicArray<MeshTriangle>& triangles, float fade)
{
    Empty(positions, colors, uvs, triangles);
    if (!mIsLaser || !mParticleTexture || mLaserEnds.count == 0 || GetDrawnCount() <= 0)
        return false;
    return WriteBeams(false, positions, colors, uvs, triangles, fade);
}

bool PS::BuildLaserGlowVertices(BasicArray<VectorF>& positions, BasicArray<ColorRGBA>& colors,
                                BasicArray<VectorF>& uvs, BasicArray<MeshTriangle>& triangles, float fade)
{
    Empty(positions, colors, uvs, triangles);
    if (!mIsLaser || !mGlowTexture || mLaserEnds.count == 0 || GetDrawnCount() <= 0)
        return false;
    return WriteBeams(true, positions, colors, uvs, triangles, fade);
}

// Sets mBounds to a box around the particles and returns true, or, with both lists empty, to the
// box of the emitter's line and returns false. Both results are marked valid.
bool PS::ComputeBounds()
{
    const bool sleeping = mAllowSleepingParticles && mSleepingHead >= 0;
    if (mLiveHead < 0 && !sleeping)
    {
        const VectorF a = mPosition;
        const VectorF b = mPosition + mLine;
        mBounds = RectF(std::min(a.mX, b.mX), std::min(a.mY, b.mY), std::max(a.mX, b.mX), std::max(a.mY, b.mY));
        mBoundsValid = 1;
        return false;
    }
    // Starts inside out, so that the first point taken sets both corners.
    VectorF lo(1e30f, 1e30f);
    VectorF hi(-1e30f, -1e30f);
    auto take = [&](const VectorF& p) {
        lo = VectorF(std::min(lo.mX, p.mX), std::min(lo.mY, p.mY));
        hi = VectorF(std::max(hi.mX, p.mX), std::max(hi.mY, p.mY));
    };
    auto takeTrail = [&](int32_t s) {
        const TrailRing& ring = mTrails.data[s];
        const int32_t n = std::min(ring.mValidPoints, TrailRingSize);
        for (int32_t j = 0; j < n; ++j)
        {
            int32_t index = ring.mWriteIndex - j;
            if (index < 0)
                index += TrailRingSize;
            if (index >= 0 && index < TrailRingSize)
                take(ring.mPoints[index]);
        }
    };
    // The largest size is added on all sides at the end. As a sprite's corners lie at distance
    // size from its centre, this covers a centred, unstretched quad at any angle.
    float margin = 0.0f;
    const bool trails = mTrails.count > 0;
    // Without a usable highest slot the lists are walked one by one; otherwise the arrays are
    // scanned from slot 0 as one block.
    if (mHighestUpdatedSlot < 0 || mHighestUpdatedSlot >= mPositions.count)
    {
        for (int32_t head : {mLiveHead, mAllowSleepingParticles ? mSleepingHead : -1})
            for (int32_t s = head; s >= 0; s = mSlots.data[s].mNext)
            {
                take(mPositions.data[s]);
                if (mIsLaser && mLaserEnds.count > 0)
                    take(mLaserEnds.data[s]);
                else
                {
                    margin = std::max(margin, mSizes.data[s]);
                    if (trails)
                        takeTrail(s);
                }
            }
        if (!mIsLaser && trails)
            margin = std::max(margin, mTrailWidth);
    }
    else
    {
        // Every slot up to the highest in use, free ones included, by the vector kernels.
        const int32_t n = mHighestUpdatedSlot + 1;
        VectorF a;
        VectorF b;
        // Positions left in free slots can make the box larger than needed, but not smaller.
        ActiveVectorStream->GetBounds(mPositions.data, n, &a, &b);
        take(a);
        take(b);
        // The count is compared with n because the kernel reads n elements in one go.
        if (mIsLaser && mLaserEnds.count >= n)
        {
            ActiveVectorStream->GetBounds(mLaserEnds.data, n, &a, &b);
            take(a);
            take(b);
        }
        for (int32_t s = 0; s < n && s < mSizes.count; ++s)
            margin = std::max(margin, mSizes.data[s]);
        if (trails)
        {
            for (int32_t head : {mLiveHead, mAllowSleepingParticles ? mSleepingHead : -1})
                for (int32_t s = head; s >= 0; s = mSlots.data[s].mNext)
                    takeTrail(s);
            margin = std::max(margin, mTrailWidth);
        }
    }
    mBounds = RectF(lo - VectorF(margin, margin), hi + VectorF(margin, margin));
    mBoundsValid = 1;
    return true;
}

// Joins the boxes of this PS and all its descendants. A PS that draws nothing adds no box, but its
// children are still visited. A box is computed again only when mBoundsValid is zero, so code that
// moves particles has to clear that flag.
RectF PS::GetBounds()
{
    RectF bounds;
    bool any = false;
    // A lambda cannot name itself, so it receives itself as the argument self in order to recurse.
    auto visit = [&](auto&& self, PS* ps) -> void {
        if (ps->GetDrawnCount() > 0)
        {
            if (!ps->mBoundsValid)
                ps->ComputeBounds();
            const RectF& r = ps->mBounds;
            // The first box is copied, not joined: joining it with the default rectangle could
            // pull that rectangle's corners into the result.
            if (!any)
                bounds = r;
            else
                bounds = RectF(std::min(bounds.mP1.mX, r.mP1.mX), std::min(bounds.mP1.mY, r.mP1.mY),
                               std::max(bounds.mP2.mX, r.mP2.mX), std::max(bounds.mP2.mY, r.mP2.mY));
            any = true;
        }
        for (int32_t i = 0; i < ps->mChildPSs.count; ++i)
            self(self, ps->mChildPSs.data[i]);
    };
    visit(visit, this);
    return any ? bounds : RectF();
}

// Mirrors the emitter, not the particles already in flight, whose positions and velocities are
// left alone. Children are flipped after their parent.
void PS::FlipHorizontally()
{
    if (mDoRotateLineByLinkedMO)
        mLine.mY = -mLine.mY;
    else
        mLine.mX = -mLine.mX;
    // Wraps the angle from the vertical into -Pi to Pi; fmod keeps the sign of its input, hence
    // the correction for negative values. Negating it about Pi / 2 mirrors left and right: a
    // direction of 30 degrees is -60 from the vertical and becomes 150.
    float w = std::fmod(mStartDirection - Pi / 2.0f + Pi, 2.0f * Pi);
    if (w < 0.0f)
        w += 2.0f * Pi;
    w -= Pi;
    mStartDirection = Pi / 2.0f - w;
    // The vector derived from the old direction no longer fits, so it is marked for recomputing.
    mStartMoveVectorValid = false;
    // Only the root's link to the MO is mirrored. ComputePosition comes last, after both the link
    // point and the link direction have changed.
    if (!mParentPS)
    {
        mMOLinkLocalPoint.mX = -mMOLinkLocalPoint.mX;
        float d = std::fmod(mMOLinkDirection - Pi / 2.0f + Pi, 2.0f * Pi);
        if (d < 0.0f)
            d += 2.0f * Pi;
        mMOLinkDirection = Pi / 2.0f - (d - Pi);
        ComputePosition();
    }
    for (int32_t i = 0; i < mChildPSs.count; ++i)
        mChildPSs.data[i]->FlipHorizontally();
}

}  // namespace SLV
