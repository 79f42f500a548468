// SHA-1 (FIPS 180-1) for content hashes of library files. Not for security:
// it names content so identical files can be recognised.
#pragma once

#include <string>

namespace SLV {

// The digest as 40 lower-case hexadecimal digits; empty for length <= 0.
std::string ComputeSHA1Hex(const void* bytes, int length);

}  // namespace SLV
