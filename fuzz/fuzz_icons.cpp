// Feeds arbitrary bytes, as an icon file, to the reader of the window icons
// that a boot file names. A read icon must be exactly the asked size.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/win/WinApi.h"
#include "platform/win/WinIcon.h"

using namespace SLV;

namespace {

std::u16string gIconPath;

void RemoveIcon() { unlink(win::NativePath(gIconPath).c_str()); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Refused icons are reported on the debugger output (stderr).
    if (FILE* quiet = std::fopen("/dev/null", "w"))
        stderr = quiet;
    gIconPath = win::EnginePath("/tmp/slv_fuzz_icon_" + std::to_string(getpid()) + ".ico");
    std::atexit(RemoveIcon);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20) || !win::WriteWholeFile(gIconPath, std::string(reinterpret_cast<const char*>(data), size)))
        return 0;
    for (int side : {16, 32, 255})
    {
        std::vector<uint8_t> rgba;
        std::string error;
        if (win::LoadIconFile(gIconPath, side, rgba, error) ? rgba.size() != size_t(side) * size_t(side) * 4 : !rgba.empty())
            __builtin_trap();
    }
    return 0;
}
