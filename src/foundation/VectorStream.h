// Bulk operations on point and float arrays, reached through one process-wide
// active instance. The plain, SSE2 and AVX forms give bit-identical results;
// the choice among them is made once at start-up from the processor features
// (the debug keys may switch it later).
//
// Arrays handed to the kernels normally start on SimdAlignment boundaries,
// but every form also accepts any float-aligned array: the SIMD forms use
// unaligned loads and stores, which cost nothing on aligned data.
#pragma once

#include "foundation/Angle.h"
#include "foundation/Vector.h"

namespace SLV {

class VectorStream
{
public:
    constexpr VectorStream() = default;

    // points[i] += v
    virtual void AddVector(const VectorF& v, VectorF* points, int n) const;
    // points[i] -= v
    virtual void SubVector(const VectorF& v, VectorF* points, int n) const;
    // points[i] *= v, per component
    virtual void MulVector(const VectorF& v, VectorF* points, int n) const;
    // dst[i] += src[i]
    virtual void AddArray(const VectorF* src, VectorF* dst, int n) const;
    // dst[i] -= src[i]
    virtual void SubArray(const VectorF* src, VectorF* dst, int n) const;
    // Each point turned left by a.
    virtual void Rotate(VectorF* points, int n, const Angle& a) const;
    // Each point turned left by a, then offset added.
    virtual void RotateTranslate(VectorF* points, int n, const Angle& a, const VectorF& offset) const;
    // Component-wise bounds; n <= 0 leaves min at +FLT_MAX and max at -FLT_MAX.
    virtual void GetBounds(const VectorF* points, int n, VectorF* min, VectorF* max) const;
    // Smallest and largest value; n <= 0 leaves +FLT_MAX and -FLT_MAX.
    virtual void GetMinMax(const float* values, int n, float* min, float* max) const;
};

class VectorStreamSSE2 : public VectorStream
{
public:
    constexpr VectorStreamSSE2() = default;
    void AddVector(const VectorF& v, VectorF* points, int n) const override;
    void SubVector(const VectorF& v, VectorF* points, int n) const override;
    void MulVector(const VectorF& v, VectorF* points, int n) const override;
    void AddArray(const VectorF* src, VectorF* dst, int n) const override;
    void SubArray(const VectorF* src, VectorF* dst, int n) const override;
    void Rotate(VectorF* points, int n, const Angle& a) const override;
    void RotateTranslate(VectorF* points, int n, const Angle& a, const VectorF& offset) const override;
    void GetBounds(const VectorF* points, int n, VectorF* min, VectorF* max) const override;
    void GetMinMax(const float* values, int n, float* min, float* max) const override;
};

// Compiled for AVX in its own file; only ever called on a processor with AVX.
class VectorStreamAVX : public VectorStream
{
public:
    constexpr VectorStreamAVX() = default;
    void AddVector(const VectorF& v, VectorF* points, int n) const override;
    void SubVector(const VectorF& v, VectorF* points, int n) const override;
    void MulVector(const VectorF& v, VectorF* points, int n) const override;
    void AddArray(const VectorF* src, VectorF* dst, int n) const override;
    void SubArray(const VectorF* src, VectorF* dst, int n) const override;
    void Rotate(VectorF* points, int n, const Angle& a) const override;
    void RotateTranslate(VectorF* points, int n, const Angle& a, const VectorF& offset) const override;
    void GetBounds(const VectorF* points, int n, VectorF* min, VectorF* max) const override;
    void GetMinMax(const float* values, int n, float* min, float* max) const override;
};

enum class VectorStreamKind
{
    Plain,
    SSE2,
    AVX,
};

// The active kernels; the plain ones from program start.
extern const VectorStream* ActiveVectorStream;

// True when this processor and its operating system can run the kind.
bool IsVectorStreamSupported(VectorStreamKind kind);
// Makes the kind the active one. Main thread only, while no worker runs
// kernels. False, with nothing changed, when the processor lacks it.
bool SetActiveVectorStream(VectorStreamKind kind);
VectorStreamKind GetActiveVectorStreamKind();
// The best kind this processor supports: AVX, else SSE2, else plain.
VectorStreamKind GetBestVectorStreamKind();
// The instance of a kind; null when the processor cannot run it.
const VectorStream* GetVectorStream(VectorStreamKind kind);

}  // namespace SLV
