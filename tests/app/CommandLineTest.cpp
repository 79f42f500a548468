/*
 * Tests the way from the raw command line to the text of the boot file. The text is split into
 * words, the words are parsed into option rows and other arguments, and the first of those with
 * the .slv extension names the boot file, with a default file behind it. The boot tests put real
 * files into the program folder that "DATA:" stands for. They share the default boot file's name
 * there, so they must not run at the same time in one folder.
 */
#include "app/CommandLine.h"

#include "foundation/Drives.h"
#include "foundation/SLVLogger.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace SLV;

namespace {

// Copies the words out before the block is freed; the single free releases the pointers and the
// characters together. The entry after the last word must be null, as in a usual argv.
std::vector<std::string> Split(const char* text)
{
    int count = -1;
    char** args = SplitCommandLine(text, count);
    EXPECT_NE(args, nullptr);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.emplace_back(args[i]);
    EXPECT_EQ(args[count], nullptr);
    std::free(args);
    return out;
}

// The list starts with the first real argument, without a program name in front, so the first
// element is parsed too.
ParsedCommandLine Parse(std::vector<const char*> argv)
{
    ParsedCommandLine parsed;
    EXPECT_TRUE(ParseCommandLine(int(argv.size()), argv.data(), parsed));
    return parsed;
}

// A file in the program folder (the test's "DATA:"), removed again at the end.
struct DataFile
{
    DataFile(const std::string& name, const std::string& content) : mPath(u"DATA:" + win::Utf8ToUtf16(name))
    {
        // An expectation, because the fatal googletest assertions cannot be used in a constructor.
        EXPECT_TRUE(win::WriteWholeFile(ResolvePath(mPath), content));
    }
    ~DataFile() { unlink(win::NativePath(ResolvePath(mPath)).c_str()); }
    std::u16string mPath;
};

}  // namespace

TEST(CommandLine, SplitTable)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> args;
    };
    // A quote only switches blanks between separating and belonging to the word, so it may stand
    // in mid-word: ab"c d"ef gives one word. A doubled quote yields no quote character, a
    // backslash before a quote is an ordinary character, and an empty pair still makes an empty
    // word.
    const Case cases[] = {
        {"", {}},
        {"   \t\r\n ", {}},
        {"level.slv", {"level.slv"}},
        {"  --luadebug\tlevel.slv \n", {"--luadebug", "level.slv"}},
        {"\"my level.slv\"", {"my level.slv"}},
        {"ab\"c d\"ef g", {"abc def", "g"}},
        {"\"\" x", {"", "x"}},
        {"\"a\"\"b\"", {"ab"}},
        {"C:\\Games\\x.slv \"C:\\My Dir\\\"", {"C:\\Games\\x.slv", "C:\\My Dir\\"}},
        {"\"open quote ends the text", {"open quote ends the text"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Split(c.text), c.args) << c.text;
}

TEST(CommandLine, SplitStaysInsideItsBlock)
{
    // Every text over letters, blanks and quotes up to 10 characters: quotes are
    // always removed and every letter arrives exactly once (the address
    // sanitizer build checks the block is never overrun).
    const char alphabet[] = {'a', ' ', '"'};
    for (int length = 0; length <= 10; ++length)
    {
        // Three to the power of the length, the number of texts of that length: 59049 for ten
        // characters.
        int total = 1;
        for (int i = 0; i < length; ++i)
            total *= 3;
        for (int n = 0; n < total; ++n)
        {
            std::string text;
            int letters = 0;
            // Reads n as a number in base 3, lowest digit first, each digit picking a character.
            // For length 3, n = 5 has the digits 2, 1, 0 and gives a quote, a blank and an "a".
            for (int i = 0, v = n; i < length; ++i, v /= 3)
            {
                text.push_back(alphabet[v % 3]);
                letters += v % 3 == 0;
            }
            int count = 0;
            char** args = SplitCommandLine(text.c_str(), count);
            ASSERT_NE(args, nullptr);
            // Words need a blank between them, so a text of three characters holds at most two;
            // the bound allows one more than that.
            ASSERT_LE(count, (length + 1) / 2 + 1) << text;
            int seen = 0;
            for (int i = 0; i < count; ++i)
                for (const char* p = args[i]; *p; ++p)
                {
                    ASSERT_NE(*p, '"') << text;
                    seen += *p == 'a';
                }
            EXPECT_EQ(seen, letters) << text;
            EXPECT_EQ(args[count], nullptr);
            std::free(args);
        }
    }
}

TEST(CommandLine, OptionsEndAtFirstOtherArgument)
{
    struct Case
    {
        std::vector<const char*> argv;
        std::vector<int> rows;
        std::vector<std::string> nonOptions;
    };
    // Known options give their row, others 0, and the name must match in full: neither
    // "--luadebugx" nor "--luadeb" counts. Short options give a row per letter, so "-xyz" makes
    // three zeros and "--unknown" the fourth. "--" ends the options without a row, while a lone
    // "-" is itself an ordinary argument.
    const Case cases[] = {
        {{}, {}, {}},
        {{"--luadebug", "--nointro", "--noaudio", "a.slv"}, {1, 2, 3}, {"a.slv"}},
        {{"demo.slv", "--luadebug"}, {}, {"demo.slv", "--luadebug"}},
        {{"-xyz", "--unknown", "--", "level.slv"}, {0, 0, 0, 0}, {"level.slv"}},
        {{"--luadebugx", "--luadeb"}, {0, 0}, {}},
        {{"--", "--luadebug"}, {}, {"--luadebug"}},
        {{"-", "-x"}, {}, {"-", "-x"}},
    };
    for (const Case& c : cases)
    {
        ParsedCommandLine parsed = Parse(c.argv);
        EXPECT_EQ(parsed.optionRows, c.rows);
        EXPECT_EQ(parsed.nonOptions, c.nonOptions);
    }
}

TEST(CommandLine, BootFileNameIsFirstSlvInAnyCase)
{
    EXPECT_EQ(ChooseBootFileName({"game.txt", "demo.SLV", "other.slv"}), "demo.SLV");
    EXPECT_EQ(ChooseBootFileName({"x.Slv"}), "x.Slv");
    // The extension must end the name and have its dot; a match in the middle does not count.
    EXPECT_EQ(ChooseBootFileName({"a.slv.txt", "slv", "noext"}), "");
    EXPECT_EQ(ChooseBootFileName({}), "");
}

TEST(CommandLine, BootTextChoiceAndFallbacks)
{
    // One test: every case shares the default boot file of the program folder.
    const std::string own = "slv_boot_" + std::to_string(getpid()) + ".SLV";
    // The process number in the name keeps test programs running side by side apart. The file has
    // "\r\n" line ends and the text comes back with "\n".
    DataFile named(own, "Named\r\nboot\r\n");
    DataFile other("slv_boot_" + std::to_string(getpid()) + ".txt", "not a boot file");
    {
        DataFile fallback(DefaultBootFileName, "Base.png\r\nMenu.png\r\n");
        EXPECT_EQ(ReadBootText({}), "Base.png\nMenu.png\n");
        EXPECT_EQ(ReadBootText({"game.txt", own}), "Named\nboot\n");
        // No argument with the extension: "DATA:" itself is read, fails, and the default is used.
        EXPECT_EQ(ReadBootText({"noext"}), "Base.png\nMenu.png\n");
        EXPECT_EQ(ReadBootText({"missing.slv"}), "Base.png\nMenu.png\n");
        EXPECT_EQ(ReadBootText({"..\\..\\outside.slv"}), "Base.png\nMenu.png\n");
        {
            // One byte more than 1 MiB, which is refused in favour of the default. The "DATA:" in
            // front of the path is cut off because the argument is given without it.
            DataFile huge("slv_huge_" + std::to_string(getpid()) + ".slv", std::string((1 << 20) + 1, 'x'));
            EXPECT_EQ(ReadBootText({win::Utf16ToUtf8(huge.mPath.substr(5))}), "Base.png\nMenu.png\n");
        }
    }
    // The default file was removed at the end of the block above, so nothing is left to fall back
    // on and the text is empty.
    EXPECT_EQ(ReadBootText({}), "");
    EXPECT_EQ(ReadBootText({"missing.slv"}), "");
}

// A boot file that cannot be used is said with its name, and the default
// boot file is read in its place; without any, that is said too.
TEST(CommandLine, UnusableBootFilesAreSaid)
{
    SLVLogger logger;
    const std::string tag = std::to_string(getpid());
    const std::string folder = "slv_boot_folder_" + tag + ".slv", pipe = "slv_boot_pipe_" + tag + ".slv";
    const std::string empty = "slv_boot_empty_" + tag + ".slv", missing = "slv_boot_missing_" + tag + ".slv";
    const std::string native = win::NativePath(ResolvePath(u"DATA:"));
    std::filesystem::create_directory(native + "/" + folder);
    // Opening a pipe for reading waits until someone writes to it, so the reader has to notice the
    // file's kind or this test would hang.
    ASSERT_EQ(mkfifo((native + "/" + pipe).c_str(), 0600), 0);
    DataFile emptyFile(empty, "");
    const struct
    {
        std::string name;
        const char* problem;
    } cases[] = {
        {missing, "is missing"}, {folder, "is a folder"}, {pipe, "is not a regular file"}, {empty, "is empty"}};
    {
        DataFile fallback(DefaultBootFileName, "Base.png\nMenu.png\n");
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            // Cleared for each case, so that the count of one below belongs to this case alone.
            logger.errors.Clear();
            std::u16string readFrom;
            EXPECT_EQ(ReadBootText({c.name}, &readFrom), "Base.png\nMenu.png\n");
            EXPECT_EQ(readFrom, u"DATA:" + win::Utf8ToUtf16(DefaultBootFileName));
            ASSERT_EQ(logger.errors.count, 1);
            EXPECT_EQ(SLVLogger::GetLastError(), "Boot file DATA:" + c.name + " " + c.problem);
        }
    }
    logger.errors.Clear();
    // Starts with some text, so that the check below shows it was emptied and not merely left
    // alone.
    std::u16string readFrom = u"x";
    EXPECT_EQ(ReadBootText({pipe}, &readFrom), "");
    EXPECT_EQ(readFrom, u"");
    EXPECT_EQ(logger.errors.count, 3);
    EXPECT_NE(SLVLogger::GetLastError().find("No boot file could be read"), std::string::npos);
    // Removed by hand, as DataFile only looks after the regular files.
    std::filesystem::remove(native + "/" + pipe);
    std::filesystem::remove(native + "/" + folder);
}
