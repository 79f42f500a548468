// 256-bit kernels: four interleaved points per register. Only this file is
// compiled for AVX (by the target pragma below, after every include, so no
// shared inline code picks up AVX instructions); the rest of the engine stays
// baseline x86-64 and these run only on a processor that reports AVX.
// Loads and stores are unaligned: the debug keys may switch to these kernels
// after arrays were allocated on 16-byte boundaries only.
#include <immintrin.h>

#include <cfloat>

#include "foundation/VectorStream.h"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx")
#endif

namespace SLV {

namespace {

// Lanes from the lowest up are x0, y0, x1, y1 to x3, y3. This relies on VectorF being exactly two
// adjacent floats.
inline __m256 LoadQuad(const VectorF* p) { return _mm256_loadu_ps(&p->mX); }
inline void StoreQuad(VectorF* p, __m256 v) { _mm256_storeu_ps(&p->mX, v); }
inline __m256 Broadcast(const VectorF& v) { return _mm256_setr_ps(v.mX, v.mY, v.mX, v.mY, v.mX, v.mY, v.mX, v.mY); }

// movehdup doubles each y and moveldup each x. For the point (2, 3) and a quarter turn (sine 1,
// cosine 0): (3, 3) * (-1, 0) + (2, 2) * (0, 1) = (-3, 2). Multiply and add must stay separate
// steps: a fused form would round once instead of twice and lose the bit-for-bit match.
inline __m256 Turn(__m256 p, __m256 ySinCos, __m256 xCosSin)
{
    // Same lanes as the SSE2 form: y * (-sin, cos) + x * (cos, sin).
    return _mm256_add_ps(_mm256_mul_ps(_mm256_movehdup_ps(p), ySinCos), _mm256_mul_ps(_mm256_moveldup_ps(p), xCosSin));
}

// Factors for the doubled y: -sin goes to the x lane and cos to the y lane. setr takes its
// arguments from the lowest lane up.
inline __m256 YSinCos(const Angle& a)
{
    float s = a.mSinAngle, c = a.mCosAngle;
    return _mm256_setr_ps(-s, c, -s, c, -s, c, -s, c);
}

inline __m256 XCosSin(const Angle& a)
{
    float s = a.mSinAngle, c = a.mCosAngle;
    return _mm256_setr_ps(c, s, c, s, c, s, c, s);
}

}  // namespace

void VectorStreamAVX::AddVector(const VectorF& v, VectorF* points, int n) const
{
    // The register and the two scalars are all taken before the first store, so v may be one of
    // the points being changed.
    const __m256 o = Broadcast(v);
    const float x = v.mX, y = v.mY;
    int i = 0;
#pragma GCC unroll 2
    for (; i + 4 <= n; i += 4)
        StoreQuad(points + i, _mm256_add_ps(LoadQuad(points + i), o));
    // At most three points remain. With n = 7 one register handles points 0 to 3 and this loop 4
    // to 6.
    for (; i < n; ++i)
    {
        points[i].mX += x;
        points[i].mY += y;
    }
}

void VectorStreamAVX::SubVector(const VectorF& v, VectorF* points, int n) const
{
    // As in AddVector, v is read in full before any point changes.
    const __m256 o = Broadcast(v);
    const float x = v.mX, y = v.mY;
    int i = 0;
#pragma GCC unroll 2
    for (; i + 4 <= n; i += 4)
        StoreQuad(points + i, _mm256_sub_ps(LoadQuad(points + i), o));
    for (; i < n; ++i)
    {
        points[i].mX -= x;
        points[i].mY -= y;
    }
}

void VectorStreamAVX::MulVector(const VectorF& v, VectorF* points, int n) const
{
    // The x and y factors alternate across the lanes, so each component meets its own factor.
    const __m256 o = Broadcast(v);
    const float x = v.mX, y = v.mY;
    int i = 0;
#pragma GCC unroll 2
    for (; i + 4 <= n; i += 4)
        StoreQuad(points + i, _mm256_mul_ps(LoadQuad(points + i), o));
    for (; i < n; ++i)
    {
        points[i].mX *= x;
        points[i].mY *= y;
    }
}

void VectorStreamAVX::AddArray(const VectorF* src, VectorF* dst, int n) const
{
    int i = 0;
#pragma GCC unroll 2
    // Four points of both arrays are loaded before the store, so dst may equal src. A partial
    // overlap such as dst = src + 1 would differ from the plain form, which sees each stored point
    // in its next step.
    for (; i + 4 <= n; i += 4)
        StoreQuad(dst + i, _mm256_add_ps(LoadQuad(dst + i), LoadQuad(src + i)));
    for (; i < n; ++i)
    {
        dst[i].mX += src[i].mX;
        dst[i].mY += src[i].mY;
    }
}

void VectorStreamAVX::SubArray(const VectorF* src, VectorF* dst, int n) const
{
    int i = 0;
#pragma GCC unroll 2
    // dst must be the first operand, since subtraction is not symmetric.
    for (; i + 4 <= n; i += 4)
        StoreQuad(dst + i, _mm256_sub_ps(LoadQuad(dst + i), LoadQuad(src + i)));
    for (; i < n; ++i)
    {
        dst[i].mX -= src[i].mX;
        dst[i].mY -= src[i].mY;
    }
}

void VectorStreamAVX::Rotate(VectorF* points, int n, const Angle& a) const
{
    const __m256 ySinCos = YSinCos(a), xCosSin = XCosSin(a);
    // Scalar copies for the tail loop, which repeats the plain formula on up to three points.
    const float s = a.mSinAngle, c = a.mCosAngle;
    int i = 0;
#pragma GCC unroll 2
    for (; i + 4 <= n; i += 4)
        StoreQuad(points + i, Turn(LoadQuad(points + i), ySinCos, xCosSin));
    for (; i < n; ++i)
    {
        // Saved first, because the y line still needs the x that the line before it overwrites.
        float x = points[i].mX, y = points[i].mY;
        points[i].mX = x * c - y * s;
        points[i].mY = x * s + y * c;
    }
}

void VectorStreamAVX::RotateTranslate(VectorF* points, int n, const Angle& a, const VectorF& offset) const
{
    const __m256 ySinCos = YSinCos(a), xCosSin = XCosSin(a), o = Broadcast(offset);
    const float s = a.mSinAngle, c = a.mCosAngle, ox = offset.mX, oy = offset.mY;
    int i = 0;
#pragma GCC unroll 2
    // The offset is added to the finished turn, the same grouping as the tail loop and the plain
    // form.
    for (; i + 4 <= n; i += 4)
        StoreQuad(points + i, _mm256_add_ps(Turn(LoadQuad(points + i), ySinCos, xCosSin), o));
    for (; i < n; ++i)
    {
        float x = points[i].mX, y = points[i].mY;
        points[i].mX = (x * c - y * s) + ox;
        points[i].mY = (x * s + y * c) + oy;
    }
}

void VectorStreamAVX::GetBounds(const VectorF* points, int n, VectorF* min, VectorF* max) const
{
    // _mm256_min_ps(v, m) is v < m ? v : m, the plain form's rule; likewise max.
    __m256 lo8 = _mm256_set1_ps(FLT_MAX);
    __m256 hi8 = _mm256_set1_ps(-FLT_MAX);
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        __m256 p = LoadQuad(points + i);
        // The new points must be the first operand: when a lane is NaN the instruction returns the
        // second, so the running bound survives. Swapped operands would let a NaN in.
        lo8 = _mm256_min_ps(p, lo8);
        hi8 = _mm256_max_ps(p, hi8);
    }
    // Fold four (x, y) lanes into one.
    __m128 lo = _mm_min_ps(_mm256_extractf128_ps(lo8, 1), _mm256_castps256_ps128(lo8));
    __m128 hi = _mm_max_ps(_mm256_extractf128_ps(hi8, 1), _mm256_castps256_ps128(hi8));
    // movehl brings lanes 2 and 3 down onto 0 and 1, so those two now hold the x and y bound of
    // all four points. The upper lanes are leftovers.
    lo = _mm_min_ps(_mm_movehl_ps(lo, lo), lo);
    hi = _mm_max_ps(_mm_movehl_ps(hi, hi), hi);
    // _mm_store_ps faults on an address that is not 16-byte aligned, hence the alignas.
    alignas(16) float out[8];
    _mm_store_ps(out, lo);
    _mm_store_ps(out + 4, hi);
    // Only the two low lanes of each half are read. For n < 4 they still hold the start values, so
    // the loop below works from the same state as the plain form.
    float minX = out[0], minY = out[1], maxX = out[4], maxY = out[5];
    for (; i < n; ++i)
    {
        const VectorF& p = points[i];
        if (p.mX < minX)
            minX = p.mX;
        if (p.mX > maxX)
            maxX = p.mX;
        if (p.mY < minY)
            minY = p.mY;
        if (p.mY > maxY)
            maxY = p.mY;
    }
    *min = {minX, minY};
    *max = {maxX, maxY};
}

void VectorStreamAVX::GetMinMax(const float* values, int n, float* min, float* max) const
{
    __m256 lo8 = _mm256_set1_ps(FLT_MAX);
    __m256 hi8 = _mm256_set1_ps(-FLT_MAX);
    int i = 0;
    // Here the lanes are eight independent values, not x and y pairs, so the result needs one more
    // fold than GetBounds: 8 to 4 to 2 to 1.
    for (; i + 8 <= n; i += 8)
    {
        __m256 v = _mm256_loadu_ps(values + i);
        lo8 = _mm256_min_ps(v, lo8);
        hi8 = _mm256_max_ps(v, hi8);
    }
    __m128 lo = _mm_min_ps(_mm256_extractf128_ps(lo8, 1), _mm256_castps256_ps128(lo8));
    __m128 hi = _mm_max_ps(_mm256_extractf128_ps(hi8, 1), _mm256_castps256_ps128(hi8));
    lo = _mm_min_ps(_mm_movehl_ps(lo, lo), lo);
    hi = _mm_max_ps(_mm_movehl_ps(hi, hi), hi);
    // Last fold: lane 1 is copied down and compared with lane 0.
    lo = _mm_min_ss(_mm_shuffle_ps(lo, lo, _MM_SHUFFLE(1, 1, 1, 1)), lo);
    hi = _mm_max_ss(_mm_shuffle_ps(hi, hi, _MM_SHUFFLE(1, 1, 1, 1)), hi);
    float l = _mm_cvtss_f32(lo), h = _mm_cvtss_f32(hi);
    // Takes up to seven values, for example 8 to 10 when n = 11.
    for (; i < n; ++i)
    {
        if (values[i] < l)
            l = values[i];
        if (values[i] > h)
            h = values[i];
    }
    *min = l;
    *max = h;
}

}  // namespace SLV

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
