// 128-bit kernels: two interleaved points (x0, y0, x1, y1) per register, so
// the arrays are used as they are, without reshuffling into x and y planes.
// Every lane does the plain form's operations in the plain form's order.
#include <emmintrin.h>

#include <cfloat>

#include "foundation/VectorStream.h"

namespace SLV {

namespace {

inline __m128 LoadPair(const VectorF* p) { return _mm_loadu_ps(&p->mX); }
inline void StorePair(VectorF* p, __m128 v) { _mm_storeu_ps(&p->mX, v); }
inline __m128 Broadcast(const VectorF& v) { return _mm_setr_ps(v.mX, v.mY, v.mX, v.mY); }
// One point in the low half; the 64-bit integer moves may alias any type.
inline __m128 LoadOne(const VectorF* p) { return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))); }
inline void StoreOne(VectorF* p, __m128 v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_castps_si128(v)); }

template <typename Op>
inline void Points(VectorF* points, int n, __m128 operand, Op op)
{
    int i = 0;
#pragma GCC unroll 2
    for (; i + 2 <= n; i += 2)
        StorePair(points + i, op(LoadPair(points + i), operand));
    if (i < n)
    {
        // The odd last point alone.
        StoreOne(points + i, op(LoadOne(points + i), operand));
    }
}

template <typename Op>
inline void Pairs(const VectorF* src, VectorF* dst, int n, Op op)
{
    int i = 0;
#pragma GCC unroll 2
    for (; i + 2 <= n; i += 2)
        StorePair(dst + i, op(LoadPair(dst + i), LoadPair(src + i)));
    if (i < n)
    {
        StoreOne(dst + i, op(LoadOne(dst + i), LoadOne(src + i)));
    }
}

// (x cos - y sin, x sin + y cos) as y * (-sin, cos) + x * (cos, sin): adding
// the negated product equals subtracting it, so the lanes match the plain form.
inline __m128 Turn(__m128 p, __m128 ySinCos, __m128 xCosSin)
{
    __m128 yy = _mm_shuffle_ps(p, p, _MM_SHUFFLE(3, 3, 1, 1));
    __m128 xx = _mm_shuffle_ps(p, p, _MM_SHUFFLE(2, 2, 0, 0));
    return _mm_add_ps(_mm_mul_ps(yy, ySinCos), _mm_mul_ps(xx, xCosSin));
}

}  // namespace

void VectorStreamSSE2::AddVector(const VectorF& v, VectorF* points, int n) const
{
    Points(points, n, Broadcast(v), [](__m128 p, __m128 o) { return _mm_add_ps(p, o); });
}

void VectorStreamSSE2::SubVector(const VectorF& v, VectorF* points, int n) const
{
    Points(points, n, Broadcast(v), [](__m128 p, __m128 o) { return _mm_sub_ps(p, o); });
}

void VectorStreamSSE2::MulVector(const VectorF& v, VectorF* points, int n) const
{
    Points(points, n, Broadcast(v), [](__m128 p, __m128 o) { return _mm_mul_ps(p, o); });
}

void VectorStreamSSE2::AddArray(const VectorF* src, VectorF* dst, int n) const
{
    Pairs(src, dst, n, [](__m128 d, __m128 s) { return _mm_add_ps(d, s); });
}

void VectorStreamSSE2::SubArray(const VectorF* src, VectorF* dst, int n) const
{
    Pairs(src, dst, n, [](__m128 d, __m128 s) { return _mm_sub_ps(d, s); });
}

void VectorStreamSSE2::Rotate(VectorF* points, int n, const Angle& a) const
{
    const __m128 ySinCos = _mm_setr_ps(-a.mSinAngle, a.mCosAngle, -a.mSinAngle, a.mCosAngle);
    const __m128 xCosSin = _mm_setr_ps(a.mCosAngle, a.mSinAngle, a.mCosAngle, a.mSinAngle);
    Points(points, n, _mm_setzero_ps(), [ySinCos, xCosSin](__m128 p, __m128) { return Turn(p, ySinCos, xCosSin); });
}

void VectorStreamSSE2::RotateTranslate(VectorF* points, int n, const Angle& a, const VectorF& offset) const
{
    const __m128 ySinCos = _mm_setr_ps(-a.mSinAngle, a.mCosAngle, -a.mSinAngle, a.mCosAngle);
    const __m128 xCosSin = _mm_setr_ps(a.mCosAngle, a.mSinAngle, a.mCosAngle, a.mSinAngle);
    Points(points, n, Broadcast(offset),
           [ySinCos, xCosSin](__m128 p, __m128 o) { return _mm_add_ps(Turn(p, ySinCos, xCosSin), o); });
}

void VectorStreamSSE2::GetBounds(const VectorF* points, int n, VectorF* min, VectorF* max) const
{
    // _mm_min_ps(v, m) is v < m ? v : m, the plain form's rule; likewise max.
    __m128 lo = _mm_set1_ps(FLT_MAX);
    __m128 hi = _mm_set1_ps(-FLT_MAX);
    int i = 0;
    for (; i + 2 <= n; i += 2)
    {
        __m128 p = LoadPair(points + i);
        lo = _mm_min_ps(p, lo);
        hi = _mm_max_ps(p, hi);
    }
    // Fold the odd-point half (lanes 2, 3) into the even-point half.
    lo = _mm_min_ps(_mm_movehl_ps(lo, lo), lo);
    hi = _mm_max_ps(_mm_movehl_ps(hi, hi), hi);
    if (i < n)
    {
        __m128 p = LoadOne(points + i);
        lo = _mm_min_ps(p, lo);
        hi = _mm_max_ps(p, hi);
    }
    alignas(16) float out[8];
    _mm_store_ps(out, lo);
    _mm_store_ps(out + 4, hi);
    *min = {out[0], out[1]};
    *max = {out[4], out[5]};
}

void VectorStreamSSE2::GetMinMax(const float* values, int n, float* min, float* max) const
{
    __m128 lo = _mm_set1_ps(FLT_MAX);
    __m128 hi = _mm_set1_ps(-FLT_MAX);
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        __m128 v = _mm_loadu_ps(values + i);
        lo = _mm_min_ps(v, lo);
        hi = _mm_max_ps(v, hi);
    }
    lo = _mm_min_ps(_mm_movehl_ps(lo, lo), lo);
    hi = _mm_max_ps(_mm_movehl_ps(hi, hi), hi);
    lo = _mm_min_ss(_mm_shuffle_ps(lo, lo, _MM_SHUFFLE(1, 1, 1, 1)), lo);
    hi = _mm_max_ss(_mm_shuffle_ps(hi, hi, _MM_SHUFFLE(1, 1, 1, 1)), hi);
    float l = _mm_cvtss_f32(lo), h = _mm_cvtss_f32(hi);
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
