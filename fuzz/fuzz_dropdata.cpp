// Builds a data object from each input, as a drag from anywhere may offer
// one, and reads it into DropFiles: the first byte picks the formats, the
// rest is cut at "|~|" into their contents. A raw file-list block (any
// offset, any flags, closing NULs or not), "FileContents" bytes or a stream
// announcing more than it holds, texts, "FileNameW". Paths of the file lists
// (names cut at ';') are made to name files of a scratch folder, which holds
// a picture, a text, a large text and a folder. The read must stay inside
// every block, never keep bytes of an unsupported file, hold no more than the
// drop's cap from disk, and name a virtual file by a bare file name.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "editor/DropFiles.h"
#include "foundation/PathText.h"
#include "platform/win/OleDragDrop.h"
#include "platform/win/WinApi.h"

using namespace SLV;

namespace {

namespace fs = std::filesystem;

fs::path gScratch;
DropFiles* gDrop = nullptr;

void RemoveScratch()
{
    std::error_code error;
    fs::remove_all(gScratch, error);
}

std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at = text.find("|~|"); at != std::string::npos; at = text.find("|~|", start))
    {
        parts.push_back(text.substr(start, at - start));
        start = at + 3;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// A fuzzed name as a file of the scratch folder: no folder part survives.
std::u16string ScratchPath(const std::string& name)
{
    std::string plain;
    for (char c : name)
        plain.push_back(c == '/' || c == '\\' || c == '\0' || c == ':' ? '_' : c);
    if (plain.empty() || plain == "." || plain == "..")
        plain = "rock.png";
    return win::EnginePath((gScratch / plain).string());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (FILE* quiet = std::fopen("/dev/null", "w"))
        stderr = quiet;
    gScratch = fs::temp_directory_path() / ("slv_fuzz_dropdata_" + std::to_string(getpid()));
    fs::create_directories(gScratch / "folder");
    std::ofstream(gScratch / "rock.png", std::ios::binary) << std::string("\x89PNG\r\n\x1a\n", 8) << std::string(24, 'x');
    std::ofstream(gScratch / "notes.txt", std::ios::binary) << "nothing";
    std::ofstream(gScratch / "large.txt", std::ios::binary) << std::string(200000, 'n');
    std::atexit(RemoveScratch);
    gDrop = new DropFiles;
    gDrop->mMaxFileSize = 1 << 16;
    gDrop->mMaxDropSize = 1 << 12;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 1 << 16)
        return 0;
    const uint8_t select = data[0];
    const std::vector<std::string> parts = Split(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    auto part = [&](size_t i) { return i < parts.size() ? parts[i] : std::string(); };

    auto* object = new win::SLV_DataObject;
    const uint16_t contents = win::RegisterClipboardFormatW(u"FileContents");
    if (select & 1)
        object->SetBytes(win::CF_TEXT, part(0).data(), part(0).size());
    if (select & 2)
        object->SetBytes(win::CF_HDROP, part(1).data(), part(1).size());
    if (select & 4)
    {
        std::u16string list;
        const std::string names = part(2);
        for (size_t start = 0, end; start <= names.size(); start = end + 1)
        {
            end = std::min(names.find(';', start), names.size());
            list += ScratchPath(names.substr(start, end - start)) + char16_t(0);
        }
        const std::string block = win::MakeDropFilesBlock(list);
        object->SetBytes(win::CF_HDROP, block.data(), block.size());
    }
    if (select & 8)
        object->SetBytes(contents, part(3).data(), part(3).size());
    if (select & 16)
    {
        auto* stream = new win::MemoryStream(part(3), uint64_t(part(4).size()) * 37);
        object->SetStream(contents, stream);
        stream->Release();
    }
    if (select & 32)
    {
        const std::u16string path = ScratchPath(part(5)) + char16_t(0);
        object->SetBytes(win::RegisterClipboardFormatW(u"FileNameW"), path.data(), 2 * path.size());
    }

    gDrop->Reset();
    gDrop->ReadDataObject(*object);
    object->Release();
    const std::string type = gDrop->GetTypeName();
    if (type.empty() || gDrop->mAnySupported != (gDrop->GetFirstKind() != 0))
        __builtin_trap();
    int64_t held = 0;
    for (int32_t i = 0; i < gDrop->mFiles.count; ++i)
    {
        const DroppedFile& file = *gDrop->mFiles.data[i];
        if (!file.mInMemory)
            held += file.mContent.GetSize();
        if (held > gDrop->mMaxDropSize)
            __builtin_trap();
        if (!file.mSupported && file.mContent.GetSize() != 0)
            __builtin_trap();
        if (file.mInMemory && file.mFullPath.find_first_of(u"\\/:") != std::u16string::npos)
            __builtin_trap();
    }
    return 0;
}
