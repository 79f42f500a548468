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
std::vector<uint8_t> gBefore;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Refused files are reported on the debugger output (stderr).
    if (FILE* quiet = std::fopen("/dev/null", "w"))
        stderr = quiet;
    gMap.assign(size_t(DiscoveryMapBytes), 0);
    gBefore.reserve(size_t(DiscoveryMapBytes));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 21))
        return 0;
    // Only a file that names the map's size reaches the texels; the map is
    // compared byte for byte after those, the cheap checks after the others.
    int32_t side[2] = {0, 0};
    if (size >= 9)
        std::memcpy(side, data + 1, 8);
    const bool reachesTexels = side[0] == DiscoveryMapSide && side[1] == DiscoveryMapSide;
    if (reachesTexels)
        gBefore = gMap;
    const uint8_t* const buffer = gMap.data();
    File file;
    if (size)
        file.SaveBytes(data, int(size));
    file.Seek(0);
    if (ReadDiscoveryMap(file, gMap))
    {
        if (!reachesTexels || gMap.size() != size_t(DiscoveryMapBytes))
            __builtin_trap();
    }
    else if (gMap.data() != buffer || gMap.size() != size_t(DiscoveryMapBytes) || (reachesTexels && gMap != gBefore))
        __builtin_trap();
    return 0;
}
