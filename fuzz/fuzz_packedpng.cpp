// Feeds arbitrary bytes to the packed-file readers as a whole file: trailer,
// block prefix, item headers of every version, old pack directories, and the
// content tests for other files. Seeds: PackedFileCorpus test.
#include "foundation/File.h"
#include "foundation/LibraryItem.h"
#include "foundation/PackedFile.h"

#include <cstdint>
#include <cstdio>
#include <string>

using namespace SLV;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Refused files are reported on the debugger output (stderr); keep the
    // fuzzer's own output readable.
    if (FILE* quiet = std::fopen("/dev/null", "w"))
        stderr = quiet;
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

    // The picture part, cut as LoadPackedPicture cuts it.
    file.Seek(0);
    if (ReadPackedFileType(file, &blockStart) != FileTypeNone && (!file.Seek(blockStart) || !file.SetSize(blockStart)))
        __builtin_trap();
    return 0;
}
