#include "game/StartupMarkers.h"

#include "foundation/settings/UserConfig.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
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

bool IsMarkerText(const std::string& stored)
{
    // White space around the digits is no part of them: "1\r\n" from a file
    // edited on another system is still the marker.
    const char* const space = " \t\r\n\v\f";
    const size_t begin = stored.find_first_not_of(space);
    const std::string text =
        begin == std::string::npos ? std::string() : stored.substr(begin, stored.find_last_not_of(space) + 1 - begin);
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
    const std::u16string path = UserConfig::GetConfigPath(configName);
    if (DeleteFilePath(path))
        LogLine("User configuration reset: " + WStringToString(path) + " deleted");
    if (IsSteamRunning() && gSteamService->CloudDelete(UserConfig::CloudFileName))
        LogLine("User configuration reset: the Steam cloud copy deleted");
    return true;
}

}  // namespace SLV
