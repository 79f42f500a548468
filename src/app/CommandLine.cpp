#include "app/CommandLine.h"

#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/PathText.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "platform/win/WinApi.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace SLV {

const CommandLineOption CommandLineOptions[4] = {
    {"", "USAGE: Solvane [options] level.slv\n\nOptions:"},
    {"--luadebug", "--luadebug\tEnable lua debugging"},
    {"--nointro", "--nointro\tDisable introductory cutscene"},
    {"--noaudio", "--noaudio\tDisable audio"},
};

const char* const DefaultBootFileName = "Glebora Kelvans.slv";

namespace {

// Boot files are a few lines; anything far larger is not one and is not read.
constexpr int64_t MaxBootFileSize = 1 << 20;

bool ReadBootFile(const std::u16string& drivePath, std::string& text)
{
    std::u16string full = ResolvePath(drivePath);
    if (full.empty())
        return false;
    struct stat st{};
    if (stat(win::NativePath(full).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (st.st_size > MaxBootFileSize)
    {
        SLVLogger::Error("Boot file too large, not read: " + WStringToString(drivePath));
        return false;
    }
    return ReadTextFile(drivePath, &text);
}

}  // namespace

char** SplitCommandLine(const char* text, int& count)
{
    count = 0;
    size_t n = std::strlen(text);
    // Every argument but the first needs a separator before it, so n / 2 + 1
    // pointers plus the closing null pointer always fit.
    size_t pointerBytes = (n / 2) * sizeof(char*) + 2 * sizeof(char*);
    char* block = static_cast<char*>(std::malloc(pointerBytes + n + 2));
    if (!block)
        return nullptr;
    char** args = reinterpret_cast<char**>(block);
    char* out = block + pointerBytes;

    bool inQuotes = false;
    bool atTokenStart = true;
    bool inToken = false;
    for (size_t i = 0; i < n; ++i)
    {
        char c = text[i];
        if (inQuotes)
        {
            if (c == '"')
                inQuotes = false;
            else
                *out++ = c;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
        {
            if (inToken)
                *out++ = 0;
            atTokenStart = true;
            inToken = false;
        }
        else if (c == '"')
        {
            inQuotes = true;
            if (atTokenStart)
                args[count++] = out;
            inToken = true;
            atTokenStart = false;
        }
        else
        {
            if (atTokenStart)
                args[count++] = out;
            *out++ = c;
            inToken = true;
            atTokenStart = false;
        }
    }
    *out = 0;
    args[count] = nullptr;
    return args;
}

bool ParseCommandLine(int argc, const char* const* argv, ParsedCommandLine& out)
{
    out.optionRows.clear();
    out.nonOptions.clear();
    int64_t optionCount = 0;
    int i = 0;
    for (; i < argc; ++i)
    {
        const char* arg = argv[i];
        if (arg[0] != '-' || arg[1] == 0)
            break;
        if (std::strcmp(arg, "--") == 0)
        {
            ++i;
            break;
        }
        if (arg[1] == '-')
        {
            int row = 0;
            for (int r = 1; r < 4; ++r)
                if (std::strcmp(arg, CommandLineOptions[r].longName) == 0)
                    row = r;
            if (++optionCount > INT32_MAX)
                return false;
            out.optionRows.push_back(row);
        }
        else
        {
            // A group of short options; no row has short names, so each letter is caught by row 0.
            for (const char* p = arg + 1; *p; ++p)
            {
                if (++optionCount > INT32_MAX)
                    return false;
                out.optionRows.push_back(0);
            }
        }
    }
    for (; i < argc; ++i)
        out.nonOptions.emplace_back(argv[i]);
    return true;
}

std::string ChooseBootFileName(const std::vector<std::string>& nonOptions)
{
    for (const std::string& arg : nonOptions)
        if (GetExtensionUpper(arg) == "SLV")
            return arg;
    return {};
}

std::string ReadBootText(const std::vector<std::string>& nonOptions)
{
    std::string text;
    bool read = false;
    if (!nonOptions.empty())
        read = ReadBootFile(u"DATA:" + StringToWString(ChooseBootFileName(nonOptions)), text);
    if (!read && !ReadBootFile(u"DATA:" + StringToWString(DefaultBootFileName), text))
        text.clear();
    std::erase(text, '\r');
    return text;
}

}  // namespace SLV
