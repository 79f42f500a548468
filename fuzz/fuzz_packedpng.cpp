// Feeds arbitrary bytes to the packed-file readers as a whole file: trailer,
// block prefix, item headers of every version, old pack directories, and the
// content tests for other files. Seeds: PackedFileCorpus test.
#include "foundation/File.h"
#include "foundation/LibraryItem.h"
#include "foundation/PackedFile.h"
#include "platform/win/WinApi.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

using namespace SLV;

namespace {

std::u16string gScratchPath;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Refused files are reported on the debugger output (stderr); keep the
    // fuzzer's own output readable.
    if (FILE* quiet = std::fopen("/dev/null", "w"))
        stderr = quiet;
    std::string path = std::filesystem::temp_directory_path().string() + "/slv_fuzz_packedpng_" +
                       std::to_string(getpid());
    gScratchPath = win::EnginePath(path);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    File file;
    file.SaveBytes(data, int(size));
    file.Seek(0);

    LibraryItem item;
    int blockStart = -1;
    int type = ReadPackedFileType(file, &blockStart);
    if (type != FileTypeNone && (blockStart < 0 || blockStart >= file.GetSize()))
        __builtin_trap();
    ReadPackedFileHeader(file, &item);
    std::string name;
    GetFileKind(file, &name);
    GetContentFormatName(file);

    if (FILE* f = std::fopen(win::NativePath(gScratchPath).c_str(), "wb"))
    {
        if (size)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
        File picture;
        if (LoadPackedPicture(gScratchPath, picture) && picture.GetSize() > int(size))
            __builtin_trap();
    }
    return 0;
}
