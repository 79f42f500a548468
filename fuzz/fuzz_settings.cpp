// Feeds arbitrary bytes, as the engine settings file, to the settings reader.
// A file it takes holds finite values and reads back the same after a save; a
// file it refuses leaves every default in place.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "foundation/settings/SLVConfig.h"
#include "foundation/Drives.h"
#include "platform/win/WinApi.h"

using namespace SLV;

namespace {

std::u16string gSettingsPath;

void RemoveSettings() { unlink(win::NativePath(ResolvePath(gSettingsPath)).c_str()); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Refused settings are reported on the debugger output (stderr).
    if (FILE* quiet = std::fopen("/dev/null", "w"))
        stderr = quiet;
    gSettingsPath = u"DATA:slv_fuzz_settings_" + win::Utf8ToUtf16(std::to_string(getpid())) + u".xml";
    std::atexit(RemoveSettings);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16) ||
        !win::WriteWholeFile(ResolvePath(gSettingsPath), std::string(reinterpret_cast<const char*>(data), size)))
        return 0;
    SLVConfig defaults;
    SLVConfig config;
    config.mSettingsPath = gSettingsPath;
    if (!config.LoadSettingsFile())
    {
        if (config.mAtomizerVelocityLimit != defaults.mAtomizerVelocityLimit ||
            config.mHoldButtonTimeStart != defaults.mHoldButtonTimeStart)
            __builtin_trap();
        return 0;
    }
    if (!std::isfinite(config.mAtomizerVelocityLimit) || !std::isfinite(config.mHoldButtonTimeStart))
        __builtin_trap();
    if (!config.SaveSettingsFile())
        return 0;
    SLVConfig again;
    again.mSettingsPath = gSettingsPath;
    if (!again.LoadSettingsFile() || again.mAtomizerVelocityLimit != config.mAtomizerVelocityLimit ||
        again.mHoldButtonTimeStart != config.mHoldButtonTimeStart)
        __builtin_trap();
    return 0;
}
