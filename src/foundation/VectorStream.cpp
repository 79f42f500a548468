// The plain kernels and the choice of the active set. The plain loops are
// unrolled by four points; the SIMD forms in VectorStreamSSE2.cpp and
// VectorStreamAVX.cpp must match them bit for bit.
#include "foundation/VectorStream.h"

#include <cfloat>

// The plain set is the scalar reference and the choice for processors without
// SIMD: keep the compiler from turning it into SIMD code of its own.
#pragma GCC optimize("no-tree-vectorize", "no-tree-slp-vectorize")

namespace SLV {

namespace {

// Static instances: switching never frees a set another thread may still be in.
constinit const VectorStream PlainInstance;
// All three sets hold no data of their own, so any number of threads can share one instance.
constinit const VectorStreamSSE2 SSE2Instance;
constinit const VectorStreamAVX AVXInstance;

// Calls op on points 0 to n-1 in ascending order. With n = 10 two unrolled passes cover 0 to 7 and
// the tail loop takes 8 and 9; n <= 0 touches nothing.
template <typename Op>
inline void ForEachPoint(VectorF* points, int n, Op op)
{
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        op(points[i]);
        op(points[i + 1]);
        op(points[i + 2]);
        op(points[i + 3]);
    }
    for (; i < n; ++i)
        op(points[i]);
}

// op receives the source first and the target second, so the lambdas must declare their parameters
// in that order. src may equal dst, since a pair is finished before the next one is read.
template <typename Op>
inline void ForEachPair(const VectorF* src, VectorF* dst, int n, Op op)
{
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        op(src[i], dst[i]);
        op(src[i + 1], dst[i + 1]);
        op(src[i + 2], dst[i + 2]);
        op(src[i + 3], dst[i + 3]);
    }
    for (; i < n; ++i)
        op(src[i], dst[i]);
}

}  // namespace

// Constant-initialised from a constinit object, so kernels already work inside static constructors
// that run before main.
const VectorStream* ActiveVectorStream = &PlainInstance;

void VectorStream::AddVector(const VectorF& v, VectorF* points, int n) const
{
    // Copied because v may refer to one of the points. With points (1, 2), (3, 4) and v =
    // points[0], the first step changes points[0] to (2, 4); the copy still adds (1, 2) to the
    // second point, giving (4, 6).
    const VectorF d = v;
    ForEachPoint(points, n, [d](VectorF& p) { p.mX += d.mX; p.mY += d.mY; });
}

void VectorStream::SubVector(const VectorF& v, VectorF* points, int n) const
{
    const VectorF d = v;
    ForEachPoint(points, n, [d](VectorF& p) { p.mX -= d.mX; p.mY -= d.mY; });
}

void VectorStream::MulVector(const VectorF& v, VectorF* points, int n) const
{
    const VectorF s = v;
    ForEachPoint(points, n, [s](VectorF& p) { p.mX *= s.mX; p.mY *= s.mY; });
}

void VectorStream::AddArray(const VectorF* src, VectorF* dst, int n) const
{
    ForEachPair(src, dst, n, [](const VectorF& s, VectorF& d) { d.mX += s.mX; d.mY += s.mY; });
}

void VectorStream::SubArray(const VectorF* src, VectorF* dst, int n) const
{
    ForEachPair(src, dst, n, [](const VectorF& s, VectorF& d) { d.mX -= s.mX; d.mY -= s.mY; });
}

void VectorStream::Rotate(VectorF* points, int n, const Angle& a) const
{
    const float s = a.mSinAngle, c = a.mCosAngle;
    ForEachPoint(points, n, [s, c](VectorF& p) {
        // Both old components are read before either is written, since the new y needs the old x.
        // A quarter turn (s = 1, c = 0) takes (2, 3) to (-3, 2).
        float x = p.mX, y = p.mY;
        p.mX = x * c - y * s;
        p.mY = x * s + y * c;
    });
}

void VectorStream::RotateTranslate(VectorF* points, int n, const Angle& a, const VectorF& offset) const
{
    const float s = a.mSinAngle, c = a.mCosAngle;
    const VectorF o = offset;
    ForEachPoint(points, n, [s, c, o](VectorF& p) {
        float x = p.mX, y = p.mY;
        // The turn is summed first and the offset added last. Another grouping would round
        // differently and break the match with the SIMD forms.
        p.mX = (x * c - y * s) + o.mX;
        p.mY = (x * s + y * c) + o.mY;
    });
}

void VectorStream::GetBounds(const VectorF* points, int n, VectorF* min, VectorF* max) const
{
    // The bounds start crossed, so the first finite point replaces all four.
    VectorF lo(FLT_MAX, FLT_MAX), hi(-FLT_MAX, -FLT_MAX);
    auto take = [&lo, &hi](const VectorF& p) {
        // Two separate tests per axis, not an else: the first value usually has to set both
        // bounds. A NaN fails every comparison and is skipped.
        if (p.mX < lo.mX)
            lo.mX = p.mX;
        if (p.mX > hi.mX)
            hi.mX = p.mX;
        if (p.mY < lo.mY)
            lo.mY = p.mY;
        if (p.mY > hi.mY)
            hi.mY = p.mY;
    };
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        take(points[i]);
        take(points[i + 1]);
        take(points[i + 2]);
        take(points[i + 3]);
    }
    for (; i < n; ++i)
        take(points[i]);
    *min = lo;
    *max = hi;
}

void VectorStream::GetMinMax(const float* values, int n, float* min, float* max) const
{
    // Same scheme as GetBounds on single floats: crossed start values, strict comparisons, NaN
    // skipped.
    float lo = FLT_MAX, hi = -FLT_MAX;
    auto take = [&lo, &hi](float v) {
        if (v < lo)
            lo = v;
        if (v > hi)
            hi = v;
    };
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        take(values[i]);
        take(values[i + 1]);
        take(values[i + 2]);
        take(values[i + 3]);
    }
    for (; i < n; ++i)
        take(values[i]);
    *min = lo;
    *max = hi;
}

bool IsVectorStreamSupported(VectorStreamKind kind)
{
    // Fills the data __builtin_cpu_supports reads. It is needed when a static constructor gets
    // here before the runtime has done so, and repeating it does no harm.
    __builtin_cpu_init();
    switch (kind)
    {
    case VectorStreamKind::Plain:
        return true;
    case VectorStreamKind::SSE2:
        return __builtin_cpu_supports("sse2");
    case VectorStreamKind::AVX:
        // Also false when the operating system does not save the 256-bit registers.
        return __builtin_cpu_supports("avx");
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return false;
}

const VectorStream* GetVectorStream(VectorStreamKind kind)
{
    // Tested before the instance is handed out, so a caller never gets kernels whose instructions
    // this processor would fault on.
    if (!IsVectorStreamSupported(kind))
        return nullptr;
    switch (kind)
    {
    case VectorStreamKind::Plain:
        return &PlainInstance;
    case VectorStreamKind::SSE2:
        return &SSE2Instance;
    case VectorStreamKind::AVX:
        return &AVXInstance;
    }
    return nullptr;
}

bool SetActiveVectorStream(VectorStreamKind kind)
{
    const VectorStream* stream = GetVectorStream(kind);
    if (!stream)
        return false;
    // A plain pointer store without synchronisation, which is why no worker may be running kernels
    // at this moment.
    ActiveVectorStream = stream;
    return true;
}

VectorStreamKind GetActiveVectorStreamKind()
{
    // The kind is not stored anywhere; it is recovered by comparing addresses with the static
    // instances.
    if (ActiveVectorStream == &AVXInstance)
        return VectorStreamKind::AVX;
    if (ActiveVectorStream == &SSE2Instance)
        return VectorStreamKind::SSE2;
    return VectorStreamKind::Plain;
}

VectorStreamKind GetBestVectorStreamKind()
{
    // Widest first, because a processor with AVX also reports SSE2.
    if (IsVectorStreamSupported(VectorStreamKind::AVX))
        return VectorStreamKind::AVX;
    if (IsVectorStreamSupported(VectorStreamKind::SSE2))
        return VectorStreamKind::SSE2;
    return VectorStreamKind::Plain;
}

}  // namespace SLV
