#include "platform/win/WinFile.h"

#include "platform/win/WinApi.h"

#include <sys/stat.h>

namespace SLV::win {

FILE* OpenFileStream(const std::u16string& path, const char* mode)
{
    if (path.empty() || !mode)
        return nullptr;
    FILE* f = std::fopen(NativePath(path).c_str(), mode);
    if (!f)
        return nullptr;
    // A folder opens for reading on Linux but has no length to read.
    struct stat st{};
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode))
    {
        std::fclose(f);
        return nullptr;
    }
    return f;
}

}  // namespace SLV::win
