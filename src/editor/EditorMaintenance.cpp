/*
 * Turns file texts handed over by scripts into files of the data folder and shows them in the file
 * browser, reads the z-order list by index, and posts a fixed sample record. A file request is cut
 * by CutFileText, checked by FileToShow, and reaches the shell only when a full path comes back.
 */
#include "editor/EditorMaintenance.h"

#include "foundation/Drives.h"
#include "foundation/PathText.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "steam/SteamService.h"

namespace SLV {

std::u16string EditorMaintenance::CutFileText(const std::u16string& text)
{
    std::u16string rest = text;
    // A missing mark gives npos, and substr then keeps the whole text. "a.lua:12>3" becomes
    // "a.lua".
    for (char16_t mark : {u':', u'>', u'|'})
        rest = rest.substr(0, rest.find(mark));
    return rest;
}

std::u16string EditorMaintenance::FileToShow(const std::u16string& text)
{
    const std::u16string rest = CutFileText(text);
    // The name is checked before the data folder prefix is added, so the disk is asked only about
    // names that pass as relative.
    if (!IsInsideRelativeName(rest) || !FileExists(u"DATA:" + rest))
        return std::u16string();
    return ResolvePath(u"DATA:" + rest);
}

bool EditorMaintenance::ShowFileInExplorer(const std::u16string& path)
{
    // Scripts hand this text in: only a file that exists inside the data
    // folder is shown, and it goes to the desktop as one argument, never
    // through a shell.
    const std::u16string file = FileToShow(path);
    if (file.empty())
    {
        SLVLogger::Error("Show file in the file browser: no file of the data folder is named " +
                         WStringToString(path));
        return false;
    }
    return ShowFileWithShell(file, RemoveTrailingBackslash(GetFolderPartW(file)));
}

std::string EditorMaintenance::DefaultZOrderGet(int32_t index) const
{
    if (index < 0 || index >= mDefaultZOrder.count)
        return std::string();
    return mDefaultZOrder.strings[size_t(index)];
}

bool EditorMaintenance::TestFunc()
{
    if (mStatisticsEndpoint.empty() || !gSteamService)
        return false;
    const std::string record = "quit=1;playetime=60;time=60;id=test;stuck=0;date=" + GetDateTimeString() + ";dead=0";
    // Encoding keeps the '=' and ';' of the record inside the single query value s.
    return gSteamService->HTTPPost(mStatisticsEndpoint + "/addString?s=" + PercentEncode(record));
}

}  // namespace SLV
