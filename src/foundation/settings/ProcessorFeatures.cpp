/*
 * Turns the processor's CPUID report into a bit mask of SIMD features. ReadCPUFeatures queries the
 * hardware, and CPUFeaturesFromRegisters decodes the values without touching it, so it accepts
 * registers from any source. On other architectures the mask is 0.
 */
#include "foundation/settings/ProcessorFeatures.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace SLV {

namespace {

constexpr uint32_t EdxSSE = 1u << 25;
constexpr uint32_t EdxSSE2 = 1u << 26;
constexpr uint32_t EcxSSSE3 = 1u << 9;
constexpr uint32_t EcxSSE41 = 1u << 19;
constexpr uint32_t EcxSSE42 = 1u << 20;
constexpr uint32_t EcxOSXSAVE = 1u << 27;
constexpr uint32_t EcxAVX = 1u << 28;
// XCR0: the system saves the XMM (bit 1) and YMM (bit 2) registers.
constexpr uint64_t XcrXmmYmm = 0x6;

}  // namespace

int32_t CPUFeaturesFromRegisters(uint32_t ecx, uint32_t edx, uint64_t xcr0)
{
    int32_t features = 0;
    if (edx & EdxSSE)
        features |= CPUFeatureSSE;
    if (edx & EdxSSE2)
        features |= CPUFeatureSSE2;
    if (ecx & EcxSSSE3)
        features |= CPUFeatureSSSE3;
    if (ecx & EcxSSE41)
        features |= CPUFeatureSSE41;
    if (ecx & EcxSSE42)
        features |= CPUFeatureSSE42;
    // Both state bits are required: xcr0 = 0x7 passes, while 0x3 lacks the YMM bit and leaves AVX
    // out.
    if ((ecx & EcxOSXSAVE) && (ecx & EcxAVX) && (xcr0 & XcrXmmYmm) == XcrXmmYmm)
        features |= CPUFeatureAVX;
    return features;
}

int32_t ReadCPUFeatures()
{
#if defined(__x86_64__) || defined(__i386__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // Returns 0 when the processor does not offer leaf 1.
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return 0;
    uint64_t xcr0 = 0;
    // XGETBV faults unless the system set OSXSAVE, so ask only then.
    if (ecx & EcxOSXSAVE)
    {
        uint32_t lo = 0, hi = 0;
        __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
        // XGETBV returns the value in two halves; the high one is widened before the shift so no
        // bits are lost.
        xcr0 = (uint64_t(hi) << 32) | lo;
    }
    return CPUFeaturesFromRegisters(ecx, edx, xcr0);
#else
    return 0;
#endif
}

}  // namespace SLV
