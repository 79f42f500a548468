// The program's command line: splitting a raw command-line text into
// arguments, separating options from the other arguments, and choosing the
// boot file. No option has an effect; only the non-option arguments matter.
#pragma once

#include <string>
#include <vector>

namespace SLV {

// Splits a UTF-8 command line: blanks, tabs and line ends separate arguments,
// double quotes group and are removed, backslashes are plain characters.
// Returns one block holding the pointer array (ended by a null pointer) and the
// characters; the caller frees it with one std::free. Null only when out of memory.
char** SplitCommandLine(const char* text, int& count);

struct CommandLineOption
{
    const char* longName;
    const char* help;
};

// Row 0 is the catch-all row: every option that matches no other row.
extern const CommandLineOption CommandLineOptions[4];

struct ParsedCommandLine
{
    // Row of CommandLineOptions for each option, in order of appearance.
    std::vector<int> optionRows;
    std::vector<std::string> nonOptions;
};

// Options come first: "-" plus at least one character is an option, a lone "--"
// ends the options and is dropped, and the first other argument ends them too.
// False only when the option count would not fit a 32-bit signed count.
bool ParseCommandLine(int argc, const char* const* argv, ParsedCommandLine& out);

// The first non-option argument whose extension is "slv" in any case; empty when none is.
std::string ChooseBootFileName(const std::vector<std::string>& nonOptions);

// The default boot file in the program folder.
extern const char* const DefaultBootFileName;

// The boot text: the named boot file when there are non-option arguments and it
// can be read, else the default boot file, else empty. Carriage returns removed.
// A file that cannot be used is said with its name; readFrom receives the
// drive path of the file read (empty when none was).
std::string ReadBootText(const std::vector<std::string>& nonOptions, std::u16string* readFrom = nullptr);

}  // namespace SLV
