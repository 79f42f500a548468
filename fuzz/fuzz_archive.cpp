// Feeds arbitrary bytes to the archive's binary and XML readers.
// Input: byte 0 picks the form (bit 0 set: XML) and the reader (bits 1-2:
// 1 a sound set record, 2 a list of sound sets, 3 a record chosen by bits
// 3-4: 0 a joint, 1 a material, 2 a material list, 3 an MO, bit 5 set
// instead the colour picker's table; else the generic reads);
// the rest is the file.
// In the binary form the file's own bytes also choose the next read, so the
// fuzzer steers which reader meets which bytes.
#include "audio/SoundSet.h"
#include "editor/MaterialEditing.h"
#include "foundation/File.h"
#include "geometry/BezierCurve.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/materials/MaterialMan.h"
#include "platform/win/WinApi.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

using namespace SLV;

namespace {

std::u16string gScratchPath;

void WriteScratch(const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(win::NativePath(gScratchPath).c_str(), "wb");
    if (!f)
        return;
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
}

void ReadBinary(File& file)
{
    File other;
    std::vector<uint8_t> buffer;
    for (int step = 0; step < 1024 && file.GetPosition() < file.GetSize(); ++step)
    {
        uint8_t code = file.ReadByte() % 15;
        switch (code)
        {
        case 0: { bool b; file.LoadBool(b); break; }
        case 1: { uint8_t v; file.LoadByte(v); break; }
        case 2: file.ReadInt(); break;
        case 3: { uint32_t v; file.LoadUInt(v); break; }
        case 4: file.ReadFloat(); break;
        case 5: file.ReadString(); break;
        case 6: file.ReadName(); break;
        case 7:
        case 8:
        {
            // Take the stored count as the expected one so decoding gets exercised.
            int at = file.GetPosition();
            file.ReadByte();
            int count = file.ReadInt();
            file.Seek(at);
            if (count < 0 || count > (1 << 16))
                count = 16;
            buffer.assign(size_t(count), 0);
            if (code == 7)
                file.LoadBytesRLE(buffer.data(), count);
            else
                file.SkipBytesRLE(count);
            break;
        }
        case 9:
        {
            int count = 0;
            if (file.LoadListCount(count))
                for (int i = 0; i < count; ++i)
                    file.ReadString();
            break;
        }
        case 10: file.Seek(file.ReadInt()); break;
        case 11: other.LoadFromFile(file, file.ReadInt()); break;
        case 12: other.LoadFromFileAt(file, file.ReadInt(), file.ReadInt()); break;
        case 13: { BezierCurve curve; curve.Load(file); break; }
        default:
        {
            int count = file.ReadInt();
            if (count >= 0 && count <= (1 << 16))
            {
                buffer.assign(size_t(count), 0);
                file.LoadBytes(buffer.data(), count);
            }
            break;
        }
        }
    }
    file.GetBufferAsString();
}

void ReadXml(File& file)
{
    for (int round = 0; round < 8; ++round)
    {
        file.ReadByte();
        file.ReadInt();
        file.ReadFloat();
        BezierCurve curve;
        curve.Load(file);
        bool flag;
        file.LoadBool(flag);
        uint32_t value;
        file.LoadUInt(value);
        file.ReadName();
        int count = 0;
        file.LoadListCount(count);
        std::vector<std::string> items;
        items.reserve(size_t(count));
        while (file.XmlListHasItem())
        {
            items.push_back(file.ReadString());
            int inner = 0;
            file.LoadListCount(inner);
            while (file.XmlListHasItem())
                file.ReadFloat();
            file.LeaveXmlList();
        }
        file.LeaveXmlList();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The archive reports every refused read on the debugger output (stderr).
    // libFuzzer keeps its own copy of the stderr stream and the sanitizers write
    // to descriptor 2, so only the engine's messages are silenced here.
    if (FILE* quiet = std::fopen("/dev/null", "w"))
        stderr = quiet;
    // A memory-backed folder when there is one: rewriting a file on disk each run is slow.
    std::filesystem::path folder = std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                             : std::filesystem::temp_directory_path();
    std::string path = (folder / ("slv_fuzz_archive_" + std::to_string(getpid()))).string();
    gScratchPath = win::EnginePath(path);
    std::atexit([] { std::remove(win::NativePath(gScratchPath).c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    bool xml = data[0] & 1;
    WriteScratch(data + 1, size - 1);

    const int reader = (data[0] >> 1) & 3;
    File file;
    if (reader == 1 || reader == 2 || reader == 3)
    {
        if (xml)
            file.ClearXml();
        file.LoadFullPath(gScratchPath);
        if (reader == 3 && (data[0] & 0x20))
        {
            ColorRGBA table[MaterialEditing::TableColors];
            MaterialEditing::ReadColorTable(file, table);
        }
        else if (reader == 3)
        {
            switch ((data[0] >> 3) & 3)
            {
            case 0:
            {
                Joint joint;
                joint.Load(file);
                break;
            }
            case 1:
            {
                Material material;
                material.Load(file);
                break;
            }
            case 2:
            {
                // A list record read twice into one list, as undo and redo do.
                MaterialMan list;
                list.Load(file);
                file.Seek(0);
                list.Load(file);
                break;
            }
            default:
            {
                MO mo;
                mo.Load(file);
                break;
            }
            }
        }
        else if (reader == 1)
        {
            SoundSet set;
            set.Load(file, "Scenes\\");
        }
        else
        {
            SoundSetMan sets;
            sets.Load(file, {});
        }
        return 0;
    }
    if (xml)
    {
        file.ClearXml();
        file.LoadFullPath(gScratchPath);
        ReadXml(file);
        file.SaveFullPath(gScratchPath);
    }
    else
    {
        file.LoadFullPath(gScratchPath);
        ReadBinary(file);
    }
    return 0;
}
