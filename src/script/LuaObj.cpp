#include "script/LuaObj.h"

#include <filesystem>
#include <system_error>

#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "platform/win/WinApi.h"

namespace SLV {

bool LuaObj::ReadScript(std::string& text) const
{
    if (mScriptFile.empty())
        return false;
    const std::u16string path = u"DATA:" + mScriptFile;
    const std::u16string full = ResolvePath(path);
    if (full.empty())
    {
        SLVLogger::Error("Script file " + WStringToString(mScriptFile) + " is outside the data folder; not read.");
        return false;
    }
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(win::NativePath(full), error);
    if (error)
        return false;
    if (size > MaxScriptSize)
    {
        SLVLogger::Error("Script file " + WStringToString(mScriptFile) + " is too large; not read.");
        return false;
    }
    return ReadTextFile(path, &text);
}

bool LuaObj::LoadScriptFile()
{
    std::string text;
    if (!ReadScript(text))
        return false;
    mScriptText = std::move(text);
    return true;
}

bool LuaObj::SaveScriptFile() const
{
    if (mScriptFile.empty() || ResolvePath(u"DATA:" + mScriptFile).empty())
        return false;
    return WriteTextFile(u"DATA:" + mScriptFile, mScriptText);
}

bool LuaObj::CheckScriptChanged()
{
    std::string text;
    if (!ReadScript(text) || text == mScriptText)
        return false;
    mScriptText = std::move(text);
    return true;
}

}  // namespace SLV
