// Feeds arbitrary bytes to the discovery map reader as a whole file, into one
// map kept for the run (no GL: the upload is the renderer's). A file the
// reader takes gives exactly 1024 x 1024 texels; one it refuses leaves the
// map as it was.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/File.h"
#include "render/DiscoveryMapCoding.h"

using namespace SLV;

namespace {

std::vector<uint8_t> gMap;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Refused files are reported on the debugger output (stderr).
    if (FILE* quiet = std::fopen("/dev/null", "w"))
        stderr = quiet;
    gMap.assign(size_t(DiscoveryMapBytes), 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 21))
        return 0;
    const std::vector<uint8_t> before = gMap;
    File file;
    if (size)
        file.SaveBytes(data, int(size));
    file.Seek(0);
    if (ReadDiscoveryMap(file, gMap))
    {
        if (gMap.size() != size_t(DiscoveryMapBytes))
            __builtin_trap();
    }
    else if (gMap != before)
        __builtin_trap();
    return 0;
}
