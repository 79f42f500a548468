/*
 * Turns the command line into a boot text for the engine. ParseCommandLine separates the leading
 * options from the remaining arguments, and ReadBootText picks a boot file from the latter,
 * falling back to a default file and then to an empty text. A boot file that cannot be used is
 * logged and never stops the start-up. SplitCommandLine stands apart: it makes an argument array
 * from one raw string for callers that have no ready argv.
 */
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

// ParseCommandLine compares names from row 1 on and records the row index, so the order matters
// and the literal 4 in its loop has to follow the size of this table.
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

// The boot file's text; false, said with the file's name, when it cannot be
// used (missing, a folder or anything else not a regular file, too large,
// unreadable or empty).
bool ReadBootFile(const std::u16string& drivePath, std::string& text)
{
    const std::string shown = WStringToString(drivePath);
    std::u16string full = ResolvePath(drivePath);
    struct stat st{};
    // Doubles as the success flag: null at the end means the file was read. The tests run from
    // cheap to costly, and each relies on the ones before it; st, for instance, is filled only
    // once stat has succeeded. A file of exactly 1048576 bytes still passes the size test.
    const char* problem = nullptr;
    if (full.empty())
        problem = "is not a file name of the data folder";
    else if (stat(win::NativePath(full).c_str(), &st) != 0)
        problem = "is missing";
    else if (S_ISDIR(st.st_mode))
        problem = "is a folder";
    else if (!S_ISREG(st.st_mode))
        problem = "is not a regular file";
    else if (st.st_size > MaxBootFileSize)
        problem = "is too large to be one, not read";
    else if (!ReadTextFile(drivePath, &text))
        problem = "cannot be read";
    else if (text.empty())
        problem = "is empty";
    if (!problem)
        return true;
    SLVLogger::Error("Boot file " + shown + " " + problem);
    // Drops whatever a failed read may have left, so the caller's fallback starts with an empty
    // text.
    text.clear();
    return false;
}

}  // namespace

// Example: the text a "b c" has 7 characters, which reserves 7 / 2 + 2 = 5 pointers. The scan
// stores a and b c, each ended by a null character, sets count to 2 and puts the null pointer in
// args[2]. An empty text gives count 0 and a lone null pointer.
char** SplitCommandLine(const char* text, int& count)
{
    count = 0;
    size_t n = std::strlen(text);
    // Every argument but the first needs a separator before it, so n / 2 + 1
    // pointers plus the closing null pointer always fit.
    size_t pointerBytes = (n / 2) * sizeof(char*) + 2 * sizeof(char*);
    // The characters need at most n + 1 bytes: a separator is replaced by at most one null
    // character, quotes are dropped, and the final null adds one.
    char* block = static_cast<char*>(std::malloc(pointerBytes + n + 2));
    if (!block)
        return nullptr;
    char** args = reinterpret_cast<char**>(block);
    char* out = block + pointerBytes;

    // Inside quotes blanks are copied like other characters. A quote that is never closed runs to
    // the end of the text.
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
            // Only the first separator after an argument writes a terminator, so a run of blanks
            // creates no empty arguments.
            if (inToken)
                *out++ = 0;
            atTokenStart = true;
            inToken = false;
        }
        else if (c == '"')
        {
            // A quote can open an argument or continue one: ab"c d"e becomes the single argument
            // abc de, while a bare pair of quotes gives an empty argument.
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
    // Held in 64 bits so that the count can step past INT32_MAX and be tested without overflowing.
    int64_t optionCount = 0;
    int i = 0;
    for (; i < argc; ++i)
    {
        const char* arg = argv[i];
        if (arg[0] != '-' || arg[1] == 0)
            break;
        if (std::strcmp(arg, "--") == 0)
        {
            // Steps over the "--" itself, so the second loop starts with the argument behind it.
            ++i;
            break;
        }
        if (arg[1] == '-')
        {
            // Stays 0, the catch-all row, unless the whole argument equals a long name; an
            // abbreviation does not match.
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

// Arguments with other extensions are passed over, and a second boot file name is ignored.
std::string ChooseBootFileName(const std::vector<std::string>& nonOptions)
{
    for (const std::string& arg : nonOptions)
        if (GetExtensionUpper(arg) == "SLV")
            return arg;
    return {};
}

std::string ReadBootText(const std::vector<std::string>& nonOptions, std::u16string* readFrom)
{
    std::string text;
    bool read = false;
    const std::string named = ChooseBootFileName(nonOptions);
    std::u16string path = u"DATA:" + StringToWString(named);
    if (!named.empty())
        read = ReadBootFile(path, text);
    const std::u16string fallback = u"DATA:" + StringToWString(DefaultBootFileName);
    // Says which file replaces the named one. When no name was given the default is simply the
    // normal choice and nothing is logged.
    if (!read && !named.empty())
        LogLine("Boot file " + WStringToString(fallback) + " is read in its place");
    if (!read)
    {
        path = fallback;
        read = ReadBootFile(path, text);
    }
    if (!read)
    {
        SLVLogger::Error("No boot file could be read: the game starts with its own scenes and title");
        text.clear();
        path.clear();
    }
    // Turns Windows line ends into plain newlines; a carriage return elsewhere in the text is
    // dropped as well.
    std::erase(text, '\r');
    if (readFrom)
        *readFrom = path;
    return text;
}

}  // namespace SLV
