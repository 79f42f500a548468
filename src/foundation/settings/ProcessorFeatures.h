// Processor feature bits, read once at start from cpuid leaf 1.
#pragma once

#include <cstdint>

namespace SLV {

enum CPUFeatureBits : int32_t
{
    CPUFeatureSSE = 0x1,
    CPUFeatureSSE2 = 0x2,
    CPUFeatureSSSE3 = 0x4,
    CPUFeatureSSE41 = 0x8,
    CPUFeatureSSE42 = 0x10,
    CPUFeatureAVX = 0x20,
};

// The feature bits from the leaf-1 registers and the XCR0 register (0 when
// OSXSAVE is off). AVX counts only when the system saves the YMM state.
int32_t CPUFeaturesFromRegisters(uint32_t ecx, uint32_t edx, uint64_t xcr0);

// The feature bits of the processor we run on.
int32_t ReadCPUFeatures();

}  // namespace SLV
