/*
 * Recognises packed files, reads their item headers, and sorts other files into pictures and
 * sounds by their first bytes. ReadPackedFileType finds the block from the trailer, checks the
 * magic at its start and leaves the position after the type text. ReadPackedFileHeader goes on
 * from there, fills a LibraryItem and moves back to that position. The loading functions and
 * GetFileKind build on these two. MayBeOfAKind repeats the cheap part of the tests on a file's two
 * ends alone.
 */
#include "foundation/PackedFile.h"

#include "foundation/File.h"
#include "foundation/LibraryItem.h"
#include "foundation/SLVLogger.h"
#include "foundation/Sha1.h"
#include "foundation/Strings.h"

#include <cstring>

namespace SLV {

namespace {

// ReadPackedFileType seeks to size - 8 and size - 12, so a smaller file has to be turned away
// first. MayBeOfAKind applies the same limit to agree with it.
constexpr int MinimumPackedSize = 30;

struct TypeText
{
    const char* text;
    int type;
};

const TypeText TypeTexts[] = {
    {PackedTextOldPack, FileTypeOldPack},
    {PackedTextScene, FileTypeScene},
    {PackedTextBlueprint, FileTypeBlueprint},
    {PackedTextParticleSystem, FileTypeParticleSystem},
    {PackedTextMaterialPS, FileTypeMaterialPS},
    {PackedTextSceneFragment, FileTypeSceneFragment},
};

int64_t Remaining(File& file) { return int64_t(file.GetSize()) - file.GetPosition(); }

// Refuses a header whose counts or offsets lead past the end of the file.
int PointsPastEnd(File& file)
{
    SLVLogger::Error("Packed file header points past the end of the file: " + WStringToString(file.GetPath()));
    return FileTypeNone;
}

// True when count items of at least itemBytes each can still be in the file.
bool Fits(File& file, int32_t count, int itemBytes)
{
    // The product is taken in 64 bits: a count of 0x40000000 times 4 would wrap to 0 in 32 bits
    // and seem to fit.
    return count >= 0 && int64_t(count) * itemBytes <= Remaining(file);
}

// A string-list record: version byte, count, strings, then the selection
// from version 2 on. Read here, bounded, rather than trusting its count.
bool ReadStringList(File& file, StringArray& list)
{
    const uint8_t version = file.ReadByte();
    int32_t count = 0;
    // A list cut off before its count does not refuse the header; false is kept for a count that
    // cannot fit or a string that fails to load.
    if (!file.LoadInt(count))
        return true;
    if (count >= 0)
    {
        // Each string takes at least its 4-byte length.
        if (!Fits(file, count, 4))
            return false;
        list.SetSize(0, 0);
        for (int i = 0; i < count; ++i)
        {
            std::string text;
            if (!file.LoadString(text))
                return false;
            list.Add(text);
        }
    }
    // Versions 0 and 1 store no selection, so the first entry is taken, or -1 when the list is
    // empty.
    if (version < 2)
        list.selected = list.count > 0 ? 0 : -1;
    else
        file.LoadInt(list.selected);
    return true;
}

// Reads count numbers of 4 bytes and drops them.
bool SkipNumbers(File& file)
{
    int32_t count = 0;
    if (!file.LoadInt(count))
        return true;
    if (!Fits(file, count, 4))
        return false;
    // Fits has shown that count * 4 bytes remain, so this lands at the end of the file at the
    // latest.
    return file.Seek(file.GetPosition() + count * 4);
}

// Reads the fields in stored order. Nothing in the record marks a field, so one read too many or
// too few shifts all that follow, and the version tests must stay in this order although their
// numbers jump about. A version 9 header, for example, has authors, the two number arrays and
// listV7, but no description, goal, listV14, mass, totals or records.
bool ReadItemHeader(File& file, LibraryItem& item)
{
    const int8_t version = int8_t(file.ReadByte());
    file.LoadString(item.name);
    if (version >= 16)
    {
        file.LoadString(item.description);
        file.LoadString(item.goal);
    }
    file.LoadString(item.author);
    if (version >= 8 && !ReadStringList(file, item.authors))
        return false;
    if (version >= 9 && (!SkipNumbers(file) || !SkipNumbers(file)))
        return false;
    if (version >= 7 && !ReadStringList(file, item.listV7))
        return false;
    if (version >= 14 && !ReadStringList(file, item.listV14))
        return false;
    file.LoadFloat(item.bounds.mP1.mX);
    file.LoadFloat(item.bounds.mP1.mY);
    file.LoadFloat(item.bounds.mP2.mX);
    file.LoadFloat(item.bounds.mP2.mY);
    if (version >= 10)
        file.LoadFloat(item.mass);
    if (version >= 15)
        file.LoadFloat(item.scanningMassMultiplier);
    if (version >= 13)
        for (float& total : item.totals)
            file.LoadFloat(total);
    if (version >= 15)
    {
        int32_t flag = 0;
        file.LoadInt(flag);
        item.hasDefaultKelvan = flag > 0;
    }
    if (version >= 12)
    {
        int32_t count = 0;
        if (file.LoadInt(count))
        {
            // A record takes 16 bytes, so with 40 bytes left a count of 2 passes (32) and 3 is
            // refused (48), before the count can reach SetSize.
            if (!Fits(file, count, int(sizeof(LibraryItemRecord))))
                return false;
            item.records.SetSize(0, count);
            for (int i = 0; i < count; ++i)
            {
                LibraryItemRecord record{};
                file.LoadInt(record.kind);
                file.LoadInt(record.value);
                file.LoadFloat(record.x);
                file.LoadFloat(record.y);
                item.records.Add(record);
            }
        }
    }
    return true;
}

// Old pack files: version, author, two directories, then the body's kind byte and name.
int ReadOldPackHeader(File& file, LibraryItem& item)
{
    file.ReadByte();
    file.LoadString(item.author);
    if (!SkipPackFileDirectory(file))
        return PointsPastEnd(file);
    const int8_t kind = int8_t(file.ReadByte());
    int result = FileTypeScene;
    // A kind up to 3 means a blueprint and has one more byte before the name, which must be
    // consumed or the name would be read from the wrong place.
    if (kind <= 3)
    {
        file.ReadByte();
        result = FileTypeBlueprint;
    }
    file.LoadName(item.name);
    return result;
}

bool StartsWith(const uint8_t* data, const char* prefix, size_t n) { return std::memcmp(data, prefix, n) == 0; }

// The content tests on the first bytes; data holds at least 16.
int ContentKindOf(const uint8_t* data, const char** format)
{
    *format = "unknown";
    // The WAV test reaches farthest: offset 8 plus 7 characters makes 15 bytes, within the 16 that
    // callers guarantee. It skips bytes 4 to 7, the RIFF size, which differs from file to file.
    if (StartsWith(data, "\x89PNG", 4))
        *format = "png";
    else if (StartsWith(data, "\xFF\xD8\xFF", 3))
        *format = "jpg";
    else if (StartsWith(data, "OggS", 4))
        *format = "ogg";
    else if (StartsWith(data, "RIFF", 4) && StartsWith(data + 8, "WAVEfmt", 7))
        *format = "wav";
    else
        return FileTypeNone;
    // Among the four names set above, the first letter tells pictures from sounds; a new format
    // has to keep that true or change this test.
    return (*format)[0] == 'p' || (*format)[0] == 'j' ? FileTypeTexture : FileTypeAudio;
}

int ContentKind(File& file, const char** format)
{
    return ContentKindOf(file.GetData(), format);
}

}  // namespace

// Writes the opening of a block in the order ReadPackedFileType reads it back, so the two must
// change together. The item header and the trailer are not written here.
void File::WritePackedFileHeader(const std::string& typeText)
{
    SaveUInt(PackedFileMagic);
    SaveString("SLV");
    SaveInt(PackedFileVersion);
    SaveString(typeText);
}

int ReadPackedFileType(File& file, int* outBlockStart)
{
    const int64_t size = file.GetSize();
    if (file.IsXmlMode() || size < MinimumPackedSize)
        return FileTypeNone;

    uint32_t magic = 0;
    int32_t start = 0;
    int trailerSize = 8;
    if (!file.Seek(int(size - 8)) || !file.LoadUInt(magic))
        return FileTypeNone;
    // Where the block may begin, most likely first.
    int64_t candidates[2];
    int candidateCount = 1;
    if (magic == PackedFileMagic)
    {
        file.LoadInt(start);
        candidates[0] = start;
    }
    else
    {
        trailerSize = 12;
        int32_t blockSize = 0;
        if (!file.Seek(int(size - 12)) || !file.LoadUInt(magic) || magic != PackedFileMagic)
            return FileTypeNone;
        file.LoadInt(start);
        file.LoadInt(blockSize);
        // The size is preferred to the stored start because it counts from the end of the file,
        // and so still holds after the picture was replaced by one of another length. In a file of
        // 1000 bytes with a block size of 200 the block is sought at 788, then at 800 if the magic
        // is not there.
        candidates[0] = blockSize > 0 ? size - blockSize - 12 : start;
        // Some writers count the trailer in the block size.
        if (blockSize > 0)
            candidates[candidateCount++] = size - blockSize;
    }
    bool inside = false;
    bool found = false;
    for (int i = 0; i < candidateCount && !found; ++i)
    {
        // The block must begin inside the file, before the trailer, with room for its magic.
        const int64_t blockStart = candidates[i];
        // In a file of 1000 bytes with a 12-byte trailer, 984 is the last start that passes.
        if (blockStart < 0 || blockStart + 4 > size - trailerSize || !file.Seek(int(blockStart)))
            continue;
        // Only the first candidate decides whether a failure is logged as pointing past the end;
        // the second is a mere fallback.
        if (i == 0)
            inside = true;
        // Set before the magic is checked, so the value counts only when a type is returned.
        if (outBlockStart)
            *outBlockStart = int(blockStart);
        found = file.LoadUInt(magic) && magic == PackedFileMagic;
    }
    if (!found)
        return inside ? FileTypeNone : PointsPastEnd(file);

    std::string text;
    if (!file.LoadString(text))
        return FileTypeNone;
    // A block without the "SLV" mark has its type text right here and no version, so text then
    // goes to the table as it is.
    if (text == "SLV")
    {
        // ReadInt gives no sign of failure, so the four bytes are checked for beforehand.
        if (Remaining(file) < 4)
            return FileTypeNone;
        const int32_t version = file.ReadInt();
        if (version > PackedFileVersion)
        {
            SLVLogger::Error("Trying to load packed png file that is newer version than the engine. Please update "
                             "your application.");
            return FileTypeNone;
        }
        if (!file.LoadString(text))
            return FileTypeNone;
    }
    for (const TypeText& entry : TypeTexts)
        if (text == entry.text)
            return entry.type;
    return FileTypeNone;
}

int ReadPackedFileHeader(File& file, LibraryItem* header)
{
    int type = ReadPackedFileType(file);
    if (type == FileTypeNone || !header)
        return type;

    LibraryItem& item = *header;
    // This keeps the type found in the block, while the return value is refined below: an old pack
    // stays 1 here but is returned as 2 or 3.
    item.type = type;
    item.name.clear();
    item.path = file.GetPath();
    const int position = file.GetPosition();
    // A default for headers without bounds: ReadOldPackHeader reads none, so an old pack keeps
    // this square of 400 by 400.
    item.bounds = RectF(-200.0f, -200.0f, 200.0f, 200.0f);
    item.authors.SetSize(0, 0);
    item.listV7.SetSize(0, 0);
    item.listV14.SetSize(0, 0);
    item.description.clear();
    item.goal.clear();
    item.author.clear();

    if (type == FileTypeOldPack)
        type = ReadOldPackHeader(file, item);
    else if (!ReadItemHeader(file, item))
        type = PointsPastEnd(file);

    // Done after a failed header too, so the position ends after the type text in either case.
    file.Seek(position);
    return type;
}

bool SkipPackFileDirectory(File& file)
{
    for (int directory = 0; directory < 2; ++directory)
    {
        int32_t count = 0;
        // An entry takes at least 8 bytes: the 4-byte length of its name and its 4-byte size.
        if (!file.LoadInt(count) || !Fits(file, count, 8))
            return false;
        int64_t dataSize = 0;
        for (int i = 0; i < count; ++i)
        {
            std::string name;
            int32_t size = 0;
            if (!file.LoadString(name) || !file.LoadInt(size) || size < 0)
                return false;
            // The data of a directory's entries follows the whole list, so the sizes are summed
            // and skipped in one go. The sum needs 64 bits: two entries of 2,000,000,000 already
            // exceed an int.
            dataSize += size;
        }
        if (dataSize > Remaining(file))
            return false;
        file.Seek(int(file.GetPosition() + dataSize));
    }
    return true;
}

int File::ReadLibraryItemHeader(LibraryItem* item, bool computeSHA1)
{
    // ReadPackedFileHeader leaves the item untouched when the file is not packed, so an earlier
    // name is cleared here.
    if (item)
        item->name.clear();
    const int type = ReadPackedFileHeader(*this, item);
    // Called to fill the item's cache; the hash is taken from the file at item->path, not from
    // this archive.
    if (computeSHA1 && item)
        item->GetContentSHA1();
    return type;
}

int ReadLibraryItemHeader(const std::u16string& drivePath, LibraryItem* item, bool computeSHA1)
{
    // Cleared before loading, so a file that cannot be loaded leaves no earlier name behind.
    if (item)
        item->name.clear();
    File file;
    if (!file.Load(drivePath))
        return FileTypeNone;
    return file.ReadLibraryItemHeader(item, computeSHA1);
}

bool File::LoadPackedFile(const std::u16string& drivePath, int* outType)
{
    if (!Load(drivePath))
        return false;
    const int type = ReadPackedFileType(*this);
    // The file stays loaded in this archive although false is returned, and outType is not
    // written.
    if (type == FileTypeNone)
        return false;
    if (outType)
        *outType = type;
    return true;
}

bool LoadPackedPicture(const std::u16string& drivePath, File& archive)
{
    if (archive.IsXmlMode() || !archive.Load(drivePath))
        return false;
    int blockStart = 0;
    // The position stands after the type text here; it goes back to the block's start, which
    // becomes the new end.
    if (ReadPackedFileType(archive, &blockStart) == FileTypeNone || !archive.Seek(blockStart))
        return false;
    return archive.SetSize(blockStart);
}

int GetFileKind(File& file, std::string* outName)
{
    LibraryItem item;
    // The packed test must come first: a packed file begins with a PNG picture and would otherwise
    // count as a texture.
    const int type = ReadPackedFileHeader(file, &item);
    if (outName)
        *outName = item.name;
    if (type != FileTypeNone)
        return type;
    // ContentKindOf reads up to 16 bytes without checking the length.
    if (file.IsXmlMode() || file.GetSize() < 16)
        return FileTypeNone;
    const char* format;
    return ContentKind(file, &format);
}

int GetFileKindW(File& file, std::u16string* outName)
{
    std::string name;
    const int type = GetFileKind(file, &name);
    if (outName)
        *outName = StringToWString(name);
    return type;
}

std::u16string GetContentFormatName(File& file)
{
    // No trailer is looked at here, so a packed file gives the format of its picture, "png".
    if (file.IsXmlMode() || file.GetSize() < 16)
        return u"unknown";
    const char* format;
    ContentKind(file, &format);
    return StringToWString(format);
}

bool MayBeOfAKind(int64_t size, const std::string& head, const std::string& tail)
{
    const char* format;
    if (size >= KindHeadBytes && head.size() >= size_t(KindHeadBytes) &&
        ContentKindOf(reinterpret_cast<const uint8_t*>(head.data()), &format) != FileTypeNone)
        return true;
    if (size < MinimumPackedSize || tail.size() < size_t(KindTailBytes))
        return false;
    // The trailer's magic, in either of its two lengths.
    for (size_t at : {size_t(KindTailBytes - 8), size_t(0)})
    {
        // In the 12 tail bytes, offset 4 is size - 8, the short trailer's magic, and offset 0 is
        // size - 12, the long one's. The block itself is not checked, so true is no more than a
        // reason to read the file.
        uint32_t magic = 0;
        std::memcpy(&magic, tail.data() + at, sizeof(magic));
        if (magic == PackedFileMagic)
            return true;
    }
    return false;
}

int FileTypeFromName(const std::string& kindName)
{
    // The match is exact, case included. Old packs have no entry of their own.
    static const TypeText names[] = {
        {"Texture", FileTypeTexture},       {"Scene", FileTypeScene},
        {"Scene Fragment", FileTypeSceneFragment}, {"Blueprint", FileTypeBlueprint},
        {"Particle System", FileTypeParticleSystem}, {"Material PS", FileTypeMaterialPS},
        {"Audio", FileTypeAudio},
    };
    for (const TypeText& entry : names)
        if (kindName == entry.text)
            return entry.type;
    return FileTypeNone;
}

std::string FileTypeName(int type)
{
    switch (type)
    {
    // An old pack shares the blueprint's name, so FileTypeFromName turns type 1 into 3 on the way
    // back.
    case FileTypeOldPack:
    case FileTypeBlueprint: return "Blueprint";
    case FileTypeScene: return "Scene";
    case FileTypeParticleSystem: return "Particle System";
    case FileTypeMaterialPS: return "Material PS";
    case FileTypeTexture: return "Texture";
    case FileTypeAudio: return "Audio";
    case FileTypeSceneFragment: return "Scene Fragment";
    default: return "None";
    }
}

}  // namespace SLV
