#include "game/StartupMarkers.h"

#include "foundation/settings/UserConfig.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "steam/SteamService.h"

namespace SLV {

namespace {

const char16_t* const FirstRunMarker = u"DATA:Editor\\FirstRun.txt";
const char16_t* const ConfigResetMarker = u"DATA:Editor\\ConfigReset.txt";

bool IsMarkerSet(const char16_t* path)
{
    std::string text;
    return ReadTextFile(path, &text) && IsMarkerText(text);
}

}  // namespace

bool IsMarkerText(const std::string& text)
{
    // Compared as text, so any number of leading zeros counts and a long run
    // of digits cannot overflow.
    size_t first = text.find_first_not_of('0');
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    return first != std::string::npos && text.compare(first, std::string::npos, "1") == 0;
}

bool CheckFirstRun(bool write)
{
    if (IsMarkerSet(FirstRunMarker))
        return false;
    if (write)
        WriteTextFile(FirstRunMarker, "1");
    return true;
}

bool CheckConfigReset()
{
    if (IsMarkerSet(ConfigResetMarker))
        return false;
    // A reset that cannot be recorded would repeat at every start: only a
    // marker that was written (and reads back) lets anything be deleted.
    if (!WriteTextFile(ConfigResetMarker, "1") || !IsMarkerSet(ConfigResetMarker))
    {
        LogLine("User configuration reset asked for, but \"Editor\\ConfigReset.txt\" could not be written; "
                "nothing is deleted.");
        return false;
    }
    return true;
}

bool ResetUserConfigIfAsked(const std::string& configName)
{
    if (!CheckConfigReset())
        return false;
    DeleteFilePath(UserConfig::GetConfigPath(configName));
    if (IsSteamRunning())
        gSteamService->CloudDelete(UserConfig::CloudFileName);
    return true;
}

}  // namespace SLV
