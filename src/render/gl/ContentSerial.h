// Numbers for what GPU records hold: each change of a mesh's streams, a
// texture's texels or a render texture's pixels takes one never given before,
// so an equal number means equal content, also for a record made again at
// the address of a deleted one.
#pragma once

#include <cstdint>

namespace SLV {

uint64_t NextContentSerial();

}  // namespace SLV
