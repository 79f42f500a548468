// Feeds arbitrary drive paths (the bytes as 16-bit characters) to ResolvePath
// and the file operations on drive paths. A resolved path must stay inside its
// drive's folder when the system reads it, and a name that no file can have
// (one holding a NUL) must reach no file: a probe file in the data folder
// catches a name cut short at the NUL. A dropped texture's name is given
// only for a file that resolves inside the Textures folder. The bytes as a
// page's sound path (percent escapes, "/" between folders) find only the one
// file the sound library lists, a name passed as a plain file name holds
// no folder or drive, a scene name the game loads stays in the data folder,
// and a script's name of a downloaded library file (the bytes as UTF-8) is a
// plain ".png" file name or nothing. The bytes as a name a page hands to the
// file browser request (percent escapes, then cut at ':', '>' and '|') open
// only a folder of the data folder.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "audio/SoundLib.h"
#include "editor/EditorMaintenance.h"
#include "editor/SceneSelection.h"
#include "foundation/PathText.h"
#include "game/GameSceneFiles.h"
#include "game/GameSoundPreviews.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/Strings.h"
#include "platform/win/WinApi.h"
#include "steam/WorkshopScriptItems.h"

using namespace SLV;

namespace {

namespace fs = std::filesystem;

std::string gProbe;
SoundLib* gSounds = nullptr;
AudioFile* gWind = nullptr;

void RemoveProbe() { unlink(gProbe.c_str()); }

// The folder as the system reads it: "." and ".." resolved by name.
fs::path Normal(const std::u16string& enginePath) { return fs::path(win::NativePath(enginePath)).lexically_normal(); }

bool Inside(const fs::path& path, const fs::path& root)
{
    auto r = root.begin();
    auto p = path.begin();
    for (; r != root.end(); ++r, ++p)
    {
        // A trailing separator of the root is an empty last element.
        if (r->empty())
            continue;
        if (p == path.end() || *p != *r)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Refused paths are reported on the debugger output (stderr).
    if (FILE* quiet = std::fopen("/dev/null", "w"))
        stderr = quiet;
    gSounds = new SoundLib();
    gWind = gSounds->AddFile(u"Ambience\\wind.wav");
    gProbe = win::NativePath(ResolvePath(u"DATA:slv_fuzz_probe.lua"));
    if (FILE* probe = std::fopen(gProbe.c_str(), "wb"))
    {
        std::fputs("-- probe", probe);
        std::fclose(probe);
        std::atexit(RemoveProbe);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    std::u16string path;
    for (size_t i = 0; i + 1 < size; i += 2)
        path.push_back(char16_t(data[i] | (data[i + 1] << 8)));

    const std::u16string full = ResolvePath(path);
    if (!full.empty())
    {
        const size_t colon = path.find(u':');
        const std::u16string drive = colon == std::u16string::npos ? u"DATA:" : path.substr(0, colon + 1);
        const std::u16string root = ResolvePath(drive);
        if (root.empty() || !Inside(Normal(full), Normal(root)))
            __builtin_trap();
    }

    const std::u16string dropped = SceneSelection::DroppedTextureName(path);
    if (!dropped.empty())
    {
        const fs::path textures = fs::weakly_canonical(Normal(ResolvePath(u"DATA:Textures")));
        const fs::path named = fs::weakly_canonical(Normal(ResolvePath(u"DATA:Textures\\" + dropped)));
        if (!Inside(named, textures) || named == textures)
            __builtin_trap();
    }

    // The page's sound path: any escape, well formed or not.
    const std::string pagePath(reinterpret_cast<const char*>(data), size);
    AudioFile* found = FindPreviewFile(pagePath);
    if (found && found != gWind)
        __builtin_trap();

    const std::u16string shown = EditorMaintenance::FileToShow(StringToWString(PercentDecode(pagePath)));
    if (!shown.empty() && !Inside(Normal(shown), Normal(ResolvePath(u"DATA:"))))
        __builtin_trap();

    const std::u16string notInPlainNames(u"/\\:\0", 4);
    if (IsPlainFileName(path) &&
        (path == u"." || path == u".." || path.find_first_of(notInPlainNames) != std::u16string::npos))
        __builtin_trap();

    const std::u16string libraryFile = WorkshopScriptItems::LibraryFileName(pagePath);
    if (!libraryFile.empty() &&
        (libraryFile == u"." || libraryFile == u".." || libraryFile.find_first_of(notInPlainNames) != std::u16string::npos ||
         libraryFile.size() < 4 || libraryFile.compare(libraryFile.size() - 4, 4, u".png") != 0))
        __builtin_trap();

    if (IsDataDriveName(path))
    {
        const std::u16string relative = path.compare(0, 5, u"DATA:") == 0 ? path.substr(5) : path;
        const std::u16string resolved = ResolvePath(u"DATA:" + relative);
        if (!resolved.empty() && !Inside(Normal(resolved), Normal(ResolvePath(u"DATA:"))))
            __builtin_trap();
    }

    const bool hasNul = path.find(char16_t(0)) != std::u16string::npos;
    const bool exists = FileExists(path);
    File file;
    const bool loaded = file.Load(path);
    if (hasNul && (exists || loaded))
        __builtin_trap();
    return 0;
}
