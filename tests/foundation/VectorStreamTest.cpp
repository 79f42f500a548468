/*
 * Checks the batch kernels for points and floats against the plain kernel bit for bit, and the
 * plain kernel against hand-worked values. The fixture runs its tests once per kind and skips a
 * kind the processor lacks. Twin buffers filled from the same seed go one through the plain kernel
 * and one through the kernel under test, over many lengths and alignments, and are then compared
 * whole. The last test covers the process-wide active kernel, which must be plain when that test
 * starts and is plain again when it ends.
 */
#include "foundation/VectorStream.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/RandomGenerator.h"

using namespace SLV;

namespace {

// Also names the test instances at the bottom, where gtest accepts only letters, digits and
// underscores. A new kind therefore needs its own case here, as "?" would be refused.
const char* KindName(VectorStreamKind kind)
{
    switch (kind)
    {
    case VectorStreamKind::Plain:
        return "Plain";
    case VectorStreamKind::SSE2:
        return "SSE2";
    case VectorStreamKind::AVX:
        return "AVX";
    }
    return "?";
}

// Comparing bytes tells -0 from 0 and lets a NaN match an identical NaN, neither of which == does.
bool SameBits(const VectorF& a, const VectorF& b) { return std::memcmp(&a, &b, sizeof(VectorF)) == 0; }
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof(float)) == 0; }

// Points at a chosen offset from a 32-byte boundary, framed by guard points
// so a kernel writing past either end shows.
class PointBuffer
{
public:
    // Counted in points of two floats: 4 * 2 = 8 floats or 32 bytes, so offset 0 keeps the
    // alignment of the storage itself.
    static constexpr int Guard = 4;
    static constexpr int MaxPoints = 48;

    // The whole storage is filled, guards included, and equal seeds give equal contents, so two
    // buffers built with the same arguments match until a kernel runs. n must not exceed
    // MaxPoints.
    PointBuffer(int n, int offsetFloats, uint32_t seed) : mN(n)
    {
        mStart = reinterpret_cast<VectorF*>(mStorage + Guard * 2 + offsetFloats);
        RandomGenerator random;
        random.SetSeed(int32_t(seed));
        for (float& f : mStorage)
            f = random.GetRandomF(-100.0f, 100.0f);
    }
    VectorF* Points() { return mStart; }
    float* Floats() { return &mStart->mX; }
    int Count() const { return mN; }
    // Takes in the guards and spare floats too, so it only means something between buffers built
    // from the same seed.
    bool SameAs(const PointBuffer& other) const { return std::memcmp(mStorage, other.mStorage, sizeof(mStorage)) == 0; }

private:
    // The 8 extra floats leave room for the start offset: (48 + 2 * 4) * 2 + 8 = 120 floats.
    alignas(32) float mStorage[(MaxPoints + 2 * Guard) * 2 + 8];
    // Points into this object's own mStorage, so a buffer must not be copied.
    VectorF* mStart;
    int mN;
};

class VectorStreamKinds : public testing::TestWithParam<VectorStreamKind>
{
protected:
    void SetUp() override
    {
        // A null stream means the processor lacks this kind. The skip returns from SetUp and gtest
        // then leaves out the test body, so the bodies can use both pointers without a check.
        mStream = GetVectorStream(GetParam());
        if (!mStream)
            GTEST_SKIP() << KindName(GetParam()) << " is not supported by this processor";
        mPlain = GetVectorStream(VectorStreamKind::Plain);
    }

    const VectorStream* mStream = nullptr;
    const VectorStream* mPlain = nullptr;
};

// Lengths 0 to 40 at float offsets 0 (32-byte aligned), 2 (8 bytes off, so
// 16-byte loads straddle) and 4 (16-byte aligned only, the case the debug keys
// create when they switch to AVX after allocation).
template <typename Run>
void ForEveryShape(Run run)
{
    // Offset 1 puts the points 4 bytes off, so none of them lies on an 8-byte boundary. Four
    // offsets by 41 lengths make 164 runs.
    for (int offset : {0, 2, 4, 1})
        for (int n = 0; n <= 40; ++n)
        {
            SCOPED_TRACE(testing::Message() << "n " << n << ", float offset " << offset);
            run(n, offset);
        }
}

}  // namespace

TEST_P(VectorStreamKinds, InPlaceOperationsMatchPlainBitForBit)
{
    const VectorF v(1.25f, -3.7f);
    const Angle a = Angle::FromRadians(0.7f);
    using Op = void (*)(const VectorStream&, VectorF*, int, const VectorF&, const Angle&);
    // Captureless lambdas give the five kernels one signature, whatever their own argument order.
    // The index into this table is what a failure message prints.
    const Op ops[] = {
        [](const VectorStream& s, VectorF* p, int n, const VectorF& v, const Angle&) { s.AddVector(v, p, n); },
        [](const VectorStream& s, VectorF* p, int n, const VectorF& v, const Angle&) { s.SubVector(v, p, n); },
        [](const VectorStream& s, VectorF* p, int n, const VectorF& v, const Angle&) { s.MulVector(v, p, n); },
        [](const VectorStream& s, VectorF* p, int n, const VectorF&, const Angle& a) { s.Rotate(p, n, a); },
        [](const VectorStream& s, VectorF* p, int n, const VectorF& v, const Angle& a) { s.RotateTranslate(p, n, a, v); },
    };
    ForEveryShape([&](int n, int offset) {
        for (size_t op = 0; op < std::size(ops); ++op)
        {
            // Fresh twins for each operation, so one result does not feed the next and a failure
            // points at a single kernel.
            PointBuffer expected(n, offset, 7 + n), actual(n, offset, 7 + n);
            ops[op](*mPlain, expected.Points(), n, v, a);
            ops[op](*mStream, actual.Points(), n, v, a);
            EXPECT_TRUE(actual.SameAs(expected)) << "operation " << op;
        }
    });
}

TEST_P(VectorStreamKinds, ArrayOperationsMatchPlainBitForBit)
{
    // (offset + 2) % 6 turns the offsets 0, 2, 4, 1 into 2, 4, 0, 3, so the source never shares
    // the destination's offset.
    ForEveryShape([&](int n, int offset) {
        // The source sits at a different offset from the destination.
        PointBuffer source(n, (offset + 2) % 6, 99);
        for (int op = 0; op < 2; ++op)
        {
            PointBuffer expected(n, offset, 3 + n), actual(n, offset, 3 + n);
            if (op == 0)
            {
                mPlain->AddArray(source.Points(), expected.Points(), n);
                mStream->AddArray(source.Points(), actual.Points(), n);
            }
            else
            {
                mPlain->SubArray(source.Points(), expected.Points(), n);
                mStream->SubArray(source.Points(), actual.Points(), n);
            }
            EXPECT_TRUE(actual.SameAs(expected)) << "operation " << op;
        }
    });
}

TEST_P(VectorStreamKinds, BoundsMatchPlain)
{
    ForEveryShape([&](int n, int offset) {
        PointBuffer points(n, offset, 11 + n);
        VectorF expectedMin, expectedMax, min, max;
        mPlain->GetBounds(points.Points(), n, &expectedMin, &expectedMax);
        mStream->GetBounds(points.Points(), n, &min, &max);
        EXPECT_TRUE(SameBits(min, expectedMin)) << min << " vs " << expectedMin;
        EXPECT_TRUE(SameBits(max, expectedMax)) << max << " vs " << expectedMax;

        // The float form over the same storage, twice as many values.
        float expectedLo, expectedHi, lo, hi;
        mPlain->GetMinMax(points.Floats(), 2 * n, &expectedLo, &expectedHi);
        mStream->GetMinMax(points.Floats(), 2 * n, &lo, &hi);
        EXPECT_TRUE(SameBits(lo, expectedLo) && SameBits(hi, expectedHi));
        // Here n counts floats, so odd counts occur, which 2 * n above cannot give.
        mStream->GetMinMax(points.Floats(), n, &lo, &hi);
        mPlain->GetMinMax(points.Floats(), n, &expectedLo, &expectedHi);
        EXPECT_TRUE(SameBits(lo, expectedLo) && SameBits(hi, expectedHi));
    });
}

TEST_P(VectorStreamKinds, EmptyAndNegativeCountsTouchNothing)
{
    // A negative count must act like zero and not wrap round to a huge unsigned length.
    for (int n : {0, -1, -7})
    {
        PointBuffer before(8, 0, 5), points(8, 0, 5), source(8, 2, 6);
        mStream->AddVector({1, 1}, points.Points(), n);
        mStream->SubVector({1, 1}, points.Points(), n);
        mStream->MulVector({2, 2}, points.Points(), n);
        mStream->AddArray(source.Points(), points.Points(), n);
        mStream->SubArray(source.Points(), points.Points(), n);
        mStream->Rotate(points.Points(), n, Angle(1, 0));
        mStream->RotateTranslate(points.Points(), n, Angle(1, 0), {1, 1});
        EXPECT_TRUE(points.SameAs(before));

        VectorF min, max;
        mStream->GetBounds(points.Points(), n, &min, &max);
        // The empty result is an inverted range, so merging it with real bounds by plain min and
        // max leaves those unchanged.
        EXPECT_EQ(min, VectorF(FLT_MAX, FLT_MAX));
        EXPECT_EQ(max, VectorF(-FLT_MAX, -FLT_MAX));
        float lo, hi;
        mStream->GetMinMax(points.Floats(), n, &lo, &hi);
        EXPECT_EQ(lo, FLT_MAX);
        EXPECT_EQ(hi, -FLT_MAX);
    }
}

TEST_P(VectorStreamKinds, KnownResults)
{
    // Against hand values, so the plain form itself is checked too.
    alignas(32) VectorF points[9] = {{1, 0}, {0, 2}, {-3, 1}, {4, -5}, {2, 2}, {-1, -1}, {0.5f, 8}, {7, 0}, {1, 1}};
    // Angle() has cosine 1 and sine 0, so nothing may move. Nine points are two blocks of four and
    // one left over, which makes index 8 the check on the tail.
    mStream->Rotate(points, 9, Angle());
    EXPECT_EQ(points[3], VectorF(4, -5));
    // A quarter turn to the left maps (x, y) to (-y, x): (4, -5) becomes (5, 4).
    mStream->Rotate(points, 9, Angle(1, 0));
    EXPECT_EQ(points[0], VectorF(0, 1));
    EXPECT_EQ(points[3], VectorF(5, 4));
    EXPECT_EQ(points[8], VectorF(-1, 1));
    // Sine -1 turns back to the right, and only then is the offset added: (-1, 1) goes to (1, 1)
    // and on to (11, 21). Translating first would give a different point.
    mStream->RotateTranslate(points, 9, Angle(-1, 0), {10, 20});
    EXPECT_EQ(points[0], VectorF(11, 20));
    EXPECT_EQ(points[8], VectorF(11, 21));
    mStream->MulVector({2, -1}, points, 9);
    EXPECT_EQ(points[8], VectorF(22, -21));

    VectorF min, max;
    // Bounds are taken per component, so the corner (-2, -4) is not itself one of the points.
    const VectorF box[7] = {{3, 3}, {-2, 9}, {5, -4}, {0, 0}, {1, 1}, {-2, 9}, {6, 2}};
    mStream->GetBounds(box, 7, &min, &max);
    EXPECT_EQ(min, VectorF(-2, -4));
    EXPECT_EQ(max, VectorF(6, 9));

    const float one = -2.5f;
    float lo, hi;
    mStream->GetMinMax(&one, 1, &lo, &hi);
    EXPECT_EQ(lo, -2.5f);
    EXPECT_EQ(hi, -2.5f);
    // Eleven floats fill one AVX register of eight and leave three. Both extremes lie in those
    // last three; a kernel that dropped them would answer -7 and 9.
    const float values[11] = {4, -1, 9, 3, 3, -7, 0, 2, 12, -8, 5};
    mStream->GetMinMax(values, 11, &lo, &hi);
    EXPECT_EQ(lo, -8.0f);
    EXPECT_EQ(hi, 12.0f);
}

TEST_P(VectorStreamKinds, AddThenSubRestoresExactValues)
{
    alignas(32) VectorF dst[13], src[13], original[13];
    for (int i = 0; i < 13; ++i)
    {
        // Small whole numbers, halves and quarters add without rounding in float, so the
        // subtraction gets back the exact start. For index 12 the sum is 29 + 88 = 117 and 3 - 6 =
        // -3.
        dst[i] = original[i] = {float(i * 3 - 7), 0.25f * float(i)};
        src[i] = {float(100 - i), -0.5f * float(i)};
    }
    mStream->AddArray(src, dst, 13);
    EXPECT_EQ(dst[12], VectorF(117, -3));
    mStream->SubArray(src, dst, 13);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(dst[i], original[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(, VectorStreamKinds,
                         testing::Values(VectorStreamKind::Plain, VectorStreamKind::SSE2, VectorStreamKind::AVX),
                         [](const testing::TestParamInfo<VectorStreamKind>& info) { return KindName(info.param); });

TEST(VectorStreamChoice, OnlySupportedKindsBecomeActive)
{
    // The active kernel is shared by the whole process, so a test that changes it has to put it
    // back or this start condition fails.
    EXPECT_EQ(GetActiveVectorStreamKind(), VectorStreamKind::Plain);
    EXPECT_EQ(ActiveVectorStream, GetVectorStream(VectorStreamKind::Plain));

    const VectorStreamKind best = GetBestVectorStreamKind();
    EXPECT_TRUE(IsVectorStreamSupported(best));
    // AVX must be the best choice exactly when it is supported.
    EXPECT_EQ(best == VectorStreamKind::AVX, IsVectorStreamSupported(VectorStreamKind::AVX));
    // Plain has to stay last in this list, because that step leaves the global as the test found
    // it.
    for (VectorStreamKind kind : {VectorStreamKind::SSE2, VectorStreamKind::AVX, VectorStreamKind::Plain})
    {
        const VectorStream* before = ActiveVectorStream;
        bool supported = IsVectorStreamSupported(kind);
        EXPECT_EQ(SetActiveVectorStream(kind), supported) << KindName(kind);
        if (supported)
        {
            EXPECT_EQ(GetActiveVectorStreamKind(), kind);
            EXPECT_EQ(ActiveVectorStream, GetVectorStream(kind));
        }
        else
        {
            EXPECT_EQ(ActiveVectorStream, before) << "an unsupported kind must leave the active one";
            EXPECT_EQ(GetVectorStream(kind), nullptr);
        }
    }
    EXPECT_EQ(GetActiveVectorStreamKind(), VectorStreamKind::Plain);
}
