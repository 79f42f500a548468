// Feeds arbitrary bytes to the user configuration's reader and, as text, to
// the boot-file parser. An accepted record must keep every per-scene list as
// long as the scene list and every key list as long as its values, and must
// read back the same after a save.
#include "game/BootFile.h"
#include "foundation/File.h"
#include "foundation/settings/UserConfig.h"

#include <cstdint>
#include <cstdio>
#include <string>

using namespace SLV;

namespace {

bool Consistent(const UserConfig& c)
{
    int n = c.mSceneNames.count;
    if (c.mSceneAvailable.count != n || c.mSceneBounds.count != n || c.mSceneMappable.count != n ||
        c.mSceneContentSHA1.count != n || c.mSceneTagKeys.count != n || c.mSceneTagValues.count != n)
        return false;
    for (int i = 0; i < n; ++i)
        if (c.mSceneTagKeys.data[i]->count != c.mSceneTagValues.data[i]->count)
            return false;
    return c.mStringKeys.count == c.mStringValues.count && c.mIntKeys.count == c.mIntValues.count &&
           c.mFloatKeys.count == c.mFloatValues.count && c.mBoolKeys.count == c.mBoolValues.count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Damaged records are reported on the debugger output (stderr); keep the
    // fuzzer's own output readable.
    if (FILE* quiet = std::fopen("/dev/null", "w"))
        stderr = quiet;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    File file;
    file.SaveBytes(data, int(size));
    file.Seek(0);

    UserConfig config;
    bool accepted = config.Deserialize(file);
    if (!Consistent(config))
        __builtin_trap();
    if (accepted)
    {
        File saved;
        config.Serialize(saved);
        saved.Seek(0);
        UserConfig again;
        if (!again.Deserialize(saved) || again.mSceneNames.count != config.mSceneNames.count ||
            again.mLastBlueprint != config.mLastBlueprint || again.mStringKeys.count != config.mStringKeys.count)
            __builtin_trap();
    }

    std::string text(reinterpret_cast<const char*>(data), size);
    std::erase(text, '\r');
    ParseBootFile(text, config);
    ChooseStartScene(config);
    return 0;
}
