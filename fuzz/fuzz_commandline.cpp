// Feeds arbitrary bytes to the command line: split as a raw command-line text,
// then separated into options and other arguments, the boot file chosen from
// them and its text read. Every split argument must be a whole string, every
// option row a row of the table, and the boot file one of the arguments.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/CommandLine.h"

using namespace SLV;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Unreadable boot files are reported on the debugger output (stderr).
    if (FILE* quiet = std::fopen("/dev/null", "w"))
        stderr = quiet;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    int count = -1;
    char** argv = SplitCommandLine(text.c_str(), count);
    if (!argv)
        return 0;
    if (count < 0 || argv[count] != nullptr)
        __builtin_trap();
    size_t characters = 0;
    for (int i = 0; i < count; ++i)
        characters += std::string(argv[i]).size();
    // Quotes and separators are dropped, nothing is added.
    if (characters > text.size())
        __builtin_trap();

    ParsedCommandLine parsed;
    if (ParseCommandLine(count, argv, parsed))
    {
        // A group of short options is one option per letter.
        if (parsed.nonOptions.size() > size_t(count) || parsed.optionRows.size() > characters)
            __builtin_trap();
        for (int row : parsed.optionRows)
            if (row < 0 || row >= int(std::size(CommandLineOptions)))
                __builtin_trap();
        const std::string boot = ChooseBootFileName(parsed.nonOptions);
        if (!boot.empty() && std::find(parsed.nonOptions.begin(), parsed.nonOptions.end(), boot) ==
                                 parsed.nonOptions.end())
            __builtin_trap();
        const std::string bootText = ReadBootText(parsed.nonOptions);
        if (bootText.find('\r') != std::string::npos)
            __builtin_trap();
    }
    std::free(argv);
    return 0;
}
