#include "foundation/Drives.h"

#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "platform/win/WinApi.h"

#include <map>
#include <sys/stat.h>

namespace SLV {

namespace {

std::map<std::string, std::u16string> gDrives;
bool gDrivesBuilt = false;

bool IsDirectory(const std::u16string& path)
{
    struct stat st{};
    return stat(win::NativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeDirectory(const std::u16string& path)
{
    return mkdir(win::NativePath(path).c_str(), 0755) == 0 || IsDirectory(path);
}

// True when the relative part climbs above its drive's folder.
bool ClimbsOut(const std::u16string& relative)
{
    int depth = 0;
    size_t start = 0;
    while (start <= relative.size())
    {
        size_t end = relative.find_first_of(u"\\/", start);
        if (end == std::u16string::npos)
            end = relative.size();
        std::u16string part = relative.substr(start, end - start);
        if (part == u"..")
        {
            if (--depth < 0)
                return true;
        }
        else if (!part.empty() && part != u".")
            ++depth;
        start = end + 1;
    }
    return false;
}

}  // namespace

const std::u16string& GetExecutableFolder()
{
    static const std::u16string folder = [] {
        std::u16string exe = win::GetModuleFileName().substr(0, 260);
        size_t cut = exe.find_last_of(u"\\/");
        return cut == std::u16string::npos ? std::u16string() : exe.substr(0, cut);
    }();
    return folder;
}

const std::string& GetExecutableFolderA()
{
    static const std::string folder = WStringToString(GetExecutableFolder());
    return folder;
}

void InitDrives()
{
    if (gDrivesBuilt)
        return;
    // Marked first: logging a failure below resolves the log's own path.
    gDrivesBuilt = true;
    gDrives["DATA"] = GetExecutableFolder() + u"\\";

    std::u16string user = win::GetLocalAppDataFolder() + u"\\Velmora";
    if (!IsDirectory(user) && !MakeDirectory(user))
        LogLine("could not create %appdata%\\Velmora");
    user += u"\\Glebora Kelvans";
    if (!IsDirectory(user) && !MakeDirectory(user))
        LogLine("could not create %appdata%\\Velmora\\Glebora Kelvans");
    user += u"\\";
    std::u16string cache = user + u"Cache";
    if (!IsDirectory(cache) && !MakeDirectory(cache))
        LogLine("could not create %appdata%\\Velmora\\Glebora Kelvans\\Cache");
    gDrives["USER"] = user;
    gDrives["CACHE"] = cache + u"\\";
}

std::u16string ResolvePath(const std::u16string& drivePath)
{
    InitDrives();
    std::u16string path = drivePath;
    size_t colon = path.find(u':');
    if (colon == std::u16string::npos)
    {
        path = u"DATA:" + path;
        colon = 4;
    }
    auto it = gDrives.find(WStringToString(path.substr(0, colon)));
    if (it == gDrives.end())
        return {};
    std::u16string relative = path.substr(colon + 1);
    if (ClimbsOut(relative))
    {
        SLVLogger::Error("Path leaves its drive: " + WStringToString(drivePath));
        return {};
    }
    return it->second + relative;
}

}  // namespace SLV
