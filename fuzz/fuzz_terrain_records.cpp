// Feeds arbitrary bytes to the readers of the scene's world-object records.
// Input: byte 0 picks the form (bit 0 set: XML) and the reader (byte 0 >> 1,
// modulo the number of readers: 0 the terrain object, 1 the terrain-object
// quad); the rest is the record. After a load the record's counts are used
// the way a scene would use them, so a count that slipped through shows.
#include "foundation/File.h"
#include "geometry/TOQuad.h"
#include "platform/win/WinApi.h"
#include "world/TO.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

using namespace SLV;

namespace {

std::u16string gScratchPath;

// Walks the quad's grid as the mesh builder does.
void UseQuad(TOQuad& quad)
{
    VectorF point;
    for (int32_t j = 0; j <= quad.mRows && j <= 8; ++j)
        for (int32_t k = 0; k <= quad.mColumns && k <= 8; ++k)
            quad.GetGridPoint({k, j}, point);
    (void)quad.GetBounds();
    (void)quad.IsParallelogram();
    (void)quad.PointAt(0.5f, 0.5f);
}

void ReadTO(File& file)
{
    TO object;
    object.Load(file);
    (void)object.ComputeGridSize();
    UseQuad(object.mQuad);
    UseQuad(object.mBackupQuad);
    (void)object.GetQuadArea();
    File out;
    object.Save(out);
}

void ReadQuad(File& file)
{
    TOQuad quad;
    quad.Load(file);
    UseQuad(quad);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Refused reads are reported on stderr; only the engine's messages are silenced.
    if (FILE* quiet = std::fopen("/dev/null", "w"))
        stderr = quiet;
    std::filesystem::path folder = std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                             : std::filesystem::temp_directory_path();
    std::string path = (folder / ("slv_fuzz_world_records_" + std::to_string(getpid()))).string();
    gScratchPath = win::EnginePath(path);
    std::atexit([] { std::remove(win::NativePath(gScratchPath).c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool xml = data[0] & 1;
    const int reader = (data[0] >> 1) % 2;
    File file;
    if (xml)
    {
        FILE* f = std::fopen(win::NativePath(gScratchPath).c_str(), "wb");
        if (!f)
            return 0;
        if (size > 1)
            std::fwrite(data + 1, 1, size - 1, f);
        std::fclose(f);
        file.ClearXml();
        file.LoadFullPath(gScratchPath);
    }
    else
    {
        file.SaveBytes(data + 1, int(size - 1));
        file.Seek(0);
    }
    if (reader == 0)
        ReadTO(file);
    else
        ReadQuad(file);
    return 0;
}
