/*
 * Builds packed files byte by byte, a PNG followed by a data block and a trailer, and checks that
 * the readers find the block, its type and its header fields. The builders take a header version,
 * a format version and a picture, so a test changes one part and keeps the rest valid. Damaged
 * variants are made by overwriting single integers in a good file. Other tests cover old pack
 * files, recognition by content, type names and the cached content hash, and one writes seed files
 * for fuzzing.
 */
#include "common/Paths.h"
#include "foundation/PackedFile.h"

#include "Fixtures.h"
#include "foundation/File.h"
#include "foundation/LibraryItem.h"
#include "foundation/Sha1.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace SLV;

namespace {

// A w x h RGBA picture with a recognisable pattern, encoded as PNG.
std::string MakePng(int w, int h, std::vector<uint8_t>* pixelsOut = nullptr)
{
    std::vector<uint8_t> pixels(size_t(w) * h * 4);
    // The bytes run 3, 10, 17 and wrap at 256, so index 36 gives 255 and index 37 gives 6.
    // Neighbouring pixels differ, and a shifted or swapped decode would not compare equal.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(i * 7 + 3);
    std::string png;
    // The encoder hands its output to a callback, which appends, so the result is complete however
    // many pieces arrive. The last argument is the row stride in bytes, four per pixel.
    stbi_write_png_to_func([](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
    }, &png, w, h, 4, pixels.data(), w * 4);
    if (pixelsOut)
        *pixelsOut = pixels;
    return png;
}

void SaveStringList(File& file, const std::vector<std::string>& strings, int selected)
{
    // A string list is a marker byte, a count, the strings and then the selected index. The damage
    // test computes offsets from this order.
    file.SaveChar(2);
    file.SaveInt(int(strings.size()));
    for (const std::string& s : strings)
        file.SaveString(s);
    file.SaveInt(selected);
}

// Every field an item header can carry; Write stores the ones of its version.
struct Header
{
    // The defaults describe a header of version 16 with every field filled, and the tests compare
    // against these values.
    int version = 16;
    std::string name = "Crater Ridge";
    std::string description = "A dusty slope";
    std::string goal = "Reach the top";
    std::string author = "mira";
    std::vector<std::string> authors = {"mira", "tom"};
    std::vector<int32_t> ints = {4, 5};
    std::vector<float> floats = {0.5f};
    std::vector<std::string> listV7 = {"seven"};
    std::vector<std::string> listV14 = {"fourteen", "more"};
    RectF bounds{-10, -20, 30, 40};
    float mass = 12.5f;
    float scanning = 2.0f;
    float totals[4] = {1, 2, 3, 4};
    int32_t kelvan = 1;
    std::vector<LibraryItemRecord> records = {{1, 0, 3.5f, -4.5f}, {2, 0, 7, 8}};

    // The fields have no tags, so their order and the version limits are the whole format: one
    // field too many or too few shifts everything behind it. Version 12, for example, gives name,
    // author, authors, the two number lists, listV7, bounds, mass and records.
    void Write(File& file) const
    {
        const int v = version;
        file.SaveChar(int8_t(v));
        file.SaveString(name);
        // Version 16 put these two between name and author rather than at the end, so even the
        // author's offset depends on the version.
        if (v >= 16)
        {
            file.SaveString(description);
            file.SaveString(goal);
        }
        file.SaveString(author);
        if (v >= 8)
            SaveStringList(file, authors, 0);
        if (v >= 9)
        {
            file.SaveInt(int(ints.size()));
            for (int32_t i : ints)
                file.SaveInt(i);
            file.SaveInt(int(floats.size()));
            for (float f : floats)
                file.SaveFloat(f);
        }
        if (v >= 7)
            SaveStringList(file, listV7, 0);
        if (v >= 14)
            SaveStringList(file, listV14, 1);
        for (float f : {bounds.mP1.mX, bounds.mP1.mY, bounds.mP2.mX, bounds.mP2.mY})
            file.SaveFloat(f);
        if (v >= 10)
            file.SaveFloat(mass);
        if (v >= 15)
            file.SaveFloat(scanning);
        if (v >= 13)
            for (float t : totals)
                file.SaveFloat(t);
        if (v >= 15)
            file.SaveInt(kelvan);
        if (v >= 12)
        {
            file.SaveInt(int(records.size()));
            for (const LibraryItemRecord& r : records)
            {
                // Four 4-byte values make 16 bytes per record, the size used to locate the record
                // count in the damage test.
                file.SaveInt(r.kind);
                file.SaveInt(r.value);
                file.SaveFloat(r.x);
                file.SaveFloat(r.y);
            }
        }
    }
};

std::vector<std::string> Strings(const StringArray& list)
{
    // Cuts at count rather than at the end of the storage, so entries beyond the list's logical
    // length never enter a comparison.
    return std::vector<std::string>(list.strings.begin(), list.strings.begin() + list.count);
}

// A packed file as the savers write it: picture, block, 12-byte trailer.
struct Packed
{
    std::string png = MakePng(37, 23);
    std::string typeText = PackedTextScene;
    int32_t formatVersion = PackedFileVersion;
    bool tagged = true;
    Header header;
    // Stands for the content that follows the header. Reading the header must not depend on it,
    // but it counts towards the block size.
    std::string body = "BODY";

    std::string Bytes(int* blockStartOut = nullptr) const
    {
        File file;
        file.SaveBytes(png.data(), int(png.size()));
        const int blockStart = file.GetPosition();
        // WritePackedFileHeader takes no version, so any other version is laid out by hand: magic,
        // tag, version, type text. An untagged block leaves out tag and version and goes straight
        // to the type text.
        if (tagged && formatVersion == PackedFileVersion)
            file.WritePackedFileHeader(typeText);
        else
        {
            file.SaveUInt(PackedFileMagic);
            if (tagged)
            {
                file.SaveString("SLV");
                file.SaveInt(formatVersion);
            }
            file.SaveString(typeText);
        }
        header.Write(file);
        file.SaveBytes(body.data(), int(body.size()));
        // The block's own size, taken before the trailer is written.
        const int blockSize = file.GetPosition() - blockStart;
        file.SaveUInt(PackedFileMagic);
        file.SaveInt(blockStart);
        file.SaveInt(blockSize);
        if (blockStartOut)
            *blockStartOut = blockStart;
        return file.GetBufferAsString();
    }
};

// An old pack file: version, author, two directories, then the body's kind
// byte (a blueprint when 3 or less, with one more byte) and its name.
std::string OldPackBytes(int kind, int* blockStartOut)
{
    File file;
    const std::string png = MakePng(4, 4);
    file.SaveBytes(png.data(), int(png.size()));
    const int blockStart = file.GetPosition();
    file.SaveUInt(PackedFileMagic);
    file.SaveString(PackedTextOldPack);
    file.SaveChar(1);
    file.SaveString("old author");
    // Two directories: named entries with sizes, then their data.
    file.SaveInt(2);
    file.SaveString("a");
    file.SaveInt(3);
    file.SaveString("b");
    file.SaveInt(2);
    file.SaveBytes("xyzuv", 5);
    file.SaveInt(0);
    // Written as a signed byte, so the negative kind used by one test also falls under the limit
    // of 3 and gets the additional byte.
    file.SaveChar(int8_t(kind));
    if (kind <= 3)
        file.SaveChar(0);
    file.SaveName("Old Thing");
    // Only the 8-byte trailer is written here, magic and start, with no block size.
    file.SaveUInt(PackedFileMagic);
    file.SaveInt(blockStart);
    *blockStartOut = blockStart;
    return file.GetBufferAsString();
}

class PackedFileTest : public test::LoggerTest
{
protected:
    // Writes the file and returns its drive-style path, ready for the loaders. Calling it again
    // with the same name replaces the content, which the hash test uses.
    std::u16string Put(const std::string& name, const std::string& bytes)
    {
        mFolder.WriteFile(name, bytes);
        return mFolder.DrivePath() + u"\\" + win::Utf8ToUtf16(name);
    }

    static void Fill(File& file, const std::string& bytes)
    {
        file.Clear();
        file.SaveBytes(bytes.data(), int(bytes.size()));
        // Saving leaves the position at the end, so it is moved back for tests that read from the
        // start.
        file.Seek(0);
    }

    // With no item, only the type is determined; with one, the whole header is parsed as well.
    // Several tests depend on the two giving different answers for the same bytes.
    int TypeOf(const std::string& bytes, LibraryItem* item = nullptr)
    {
        File file;
        Fill(file, bytes);
        return ReadPackedFileHeader(file, item);
    }

    test::TempDataFolder mFolder;
};

int32_t IntAt(const std::string& bytes, size_t at)
{
    // Copied out because the offset can be anywhere in the string and need not be aligned for an
    // int32_t.
    int32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

}  // namespace

TEST_F(PackedFileTest, WrittenFileIsAnOrdinaryPictureAndReadsBackExactly)
{
    Packed packed;
    std::vector<uint8_t> pixels;
    // Encoded again with the same size only to get hold of the raw pixels for the comparison
    // below.
    packed.png = MakePng(37, 23, &pixels);
    int blockStart = 0;
    const std::string bytes = packed.Bytes(&blockStart);
    const std::u16string path = Put("Crater.png", bytes);
    const std::string native = mFolder.NativePath() + "/Crater.png";

    // Any decoder sees the picture at its true size and stops before our data.
    int w = 0, h = 0, channels = 0;
    uint8_t* decoded = stbi_load(native.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(w, 37);
    EXPECT_EQ(h, 23);
    EXPECT_EQ(std::memcmp(decoded, pixels.data(), pixels.size()), 0);
    stbi_image_free(decoded);
    // A second, independent decoder is asked when it is installed; elsewhere this part is skipped.
    // Its error output is merged into the pipe, so warnings about trailing data would break the
    // exact match.
    if (std::filesystem::exists("/usr/bin/identify"))
    {
        FILE* pipe = popen(("/usr/bin/identify -format '%m %w %h' '" + native + "' 2>&1").c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char line[256] = {};
        size_t got = fread(line, 1, sizeof(line) - 1, pipe);
        EXPECT_EQ(pclose(pipe), 0) << line;
        EXPECT_EQ(std::string(line, got), "PNG 37 23");
    }

    // Trailer: magic, block start, block size.
    EXPECT_EQ(uint32_t(IntAt(bytes, bytes.size() - 12)), PackedFileMagic);
    EXPECT_EQ(IntAt(bytes, bytes.size() - 8), int32_t(packed.png.size()));
    // What is left after taking off the picture and the 12 trailer bytes: the size does not
    // include the trailer.
    EXPECT_EQ(IntAt(bytes, bytes.size() - 4), int32_t(bytes.size() - packed.png.size() - 12));

    LibraryItem item;
    // A leftover value, so that the name check below shows the reader replaced it.
    item.name = "stale";
    ASSERT_EQ(ReadLibraryItemHeader(path, &item, true), FileTypeScene);
    EXPECT_EQ(item.type, FileTypeScene);
    EXPECT_EQ(item.path, path);
    EXPECT_EQ(item.name, "Crater Ridge");
    EXPECT_EQ(item.description, "A dusty slope");
    EXPECT_EQ(item.goal, "Reach the top");
    EXPECT_EQ(item.author, "mira");
    EXPECT_EQ(Strings(item.authors), (std::vector<std::string>{"mira", "tom"}));
    EXPECT_EQ(Strings(item.listV7), (std::vector<std::string>{"seven"}));
    EXPECT_EQ(Strings(item.listV14), (std::vector<std::string>{"fourteen", "more"}));
    EXPECT_EQ(item.listV14.selected, 1);
    EXPECT_EQ(item.bounds, RectF(-10, -20, 30, 40));
    EXPECT_EQ(item.mass, 12.5f);
    EXPECT_EQ(item.scanningMassMultiplier, 2.0f);
    EXPECT_EQ(std::vector<float>(item.totals, item.totals + 4), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_TRUE(item.hasDefaultKelvan);
    ASSERT_EQ(item.records.count, 2);
    EXPECT_EQ(item.records.data[0].kind, 1);
    EXPECT_EQ(item.records.data[0].x, 3.5f);
    EXPECT_EQ(item.records.data[1].kind, 2);
    EXPECT_EQ(item.records.data[1].y, 8.0f);
    // The hash covers the entire file, picture and trailer included, not just the block.
    EXPECT_EQ(item.contentSHA1, ComputeSHA1Hex(bytes.data(), int(bytes.size())));

    // The archive stops right after the type text, where the loaders go on.
    File file;
    int type = 0;
    ASSERT_TRUE(file.LoadPackedFile(path, &type));
    EXPECT_EQ(type, FileTypeScene);
    // 16 is the header's version byte, the first thing after the type text.
    EXPECT_EQ(file.ReadByte(), 16);
    EXPECT_EQ(file.ReadString(), "Crater Ridge");
    int start = -1;
    // The position is now behind the name, yet the type and the block start are found again, so
    // this call does not need the archive rewound.
    EXPECT_EQ(ReadPackedFileType(file, &start), FileTypeScene);
    EXPECT_EQ(start, blockStart);

    // The picture part alone, byte for byte.
    File picture;
    ASSERT_TRUE(LoadPackedPicture(path, picture));
    EXPECT_EQ(picture.GetBufferAsString(), packed.png);
}

TEST_F(PackedFileTest, HeaderFieldsFollowTheirVersions)
{
    const Header written;
    // Runs through every version, including those that add nothing, such as 11. Name, author and
    // bounds exist in all of them; since bounds come after the optional lists, a list read in the
    // wrong version would spoil them.
    for (int version = 0; version <= 16; ++version)
    {
        Packed packed;
        packed.typeText = PackedTextBlueprint;
        packed.header.version = version;
        LibraryItem item;
        ASSERT_EQ(TypeOf(packed.Bytes(), &item), FileTypeBlueprint) << "version " << version;
        SCOPED_TRACE("version " + std::to_string(version));
        EXPECT_EQ(item.name, written.name);
        EXPECT_EQ(item.author, written.author);
        EXPECT_EQ(item.bounds, written.bounds);
        EXPECT_EQ(item.description, version >= 16 ? written.description : "");
        EXPECT_EQ(item.goal, version >= 16 ? written.goal : "");
        EXPECT_EQ(item.authors.count, version >= 8 ? 2 : 0);
        EXPECT_EQ(item.listV7.count, version >= 7 ? 1 : 0);
        EXPECT_EQ(item.listV14.count, version >= 14 ? 2 : 0);
        EXPECT_EQ(item.mass, version >= 10 ? written.mass : 0.0f);
        // A field that is absent keeps its default, and for this multiplier that is 1, not 0 as
        // for the mass.
        EXPECT_EQ(item.scanningMassMultiplier, version >= 15 ? written.scanning : 1.0f);
        EXPECT_EQ(item.totals[3], version >= 13 ? 4.0f : 0.0f);
        EXPECT_EQ(item.hasDefaultKelvan, version >= 15);
        EXPECT_EQ(item.records.count, version >= 12 ? 2 : 0);
    }

    // Without a header to fill, only the type is read.
    Packed packed;
    packed.typeText = PackedTextSceneFragment;
    EXPECT_EQ(TypeOf(packed.Bytes()), FileTypeSceneFragment);
    // None of the versions above may log an error, so an older header counts as normal input.
    EXPECT_EQ(mLogger->errors.count, 0);
}

TEST_F(PackedFileTest, BlockIsFoundFromTheEndWhateverThePictureBefore)
{
    Packed packed;
    int blockStart = 0;
    const std::string bytes = packed.Bytes(&blockStart);
    const std::string block = bytes.substr(size_t(blockStart));

    // Another picture in front, the stored start left stale: the block size finds it.
    const std::string bigger = MakePng(90, 60) + block;
    LibraryItem item;
    EXPECT_EQ(TypeOf(bigger, &item), FileTypeScene);
    EXPECT_EQ(item.name, "Crater Ridge");

    // The older 8-byte trailer only has the start.
    std::string old = bytes.substr(0, bytes.size() - 12);
    // A File serves to write the short trailer, so its integers get the same encoding as the rest.
    File tail;
    tail.SaveUInt(PackedFileMagic);
    tail.SaveInt(blockStart);
    old += tail.GetBufferAsString();
    EXPECT_EQ(TypeOf(old, &item), FileTypeScene);

    // A 12-byte trailer with no block size uses the stored start.
    std::string unsized = bytes;
    // Clears the last four bytes, the block size, while magic and start remain valid.
    std::memset(unsized.data() + unsized.size() - 4, 0, 4);
    EXPECT_EQ(TypeOf(unsized), FileTypeScene);
}

TEST_F(PackedFileTest, BlockSizeCountingTheTrailerIsReadToo)
{
    Packed packed;
    int blockStart = 0;
    const std::string bytes = packed.Bytes(&blockStart);
    const int32_t blockSize = IntAt(bytes, bytes.size() - 4);
    ASSERT_EQ(size_t(blockStart + blockSize + 12), bytes.size()) << "written as now: the block alone";

    // The size counts the trailer as well, and the stored start is stale.
    std::string block = bytes.substr(size_t(blockStart));
    // Counted this way, going back by trailer and size would land 12 bytes before the block. Here
    // the size has to be measured from the very end of the file.
    const int32_t withTrailer = blockSize + 12;
    std::memcpy(block.data() + block.size() - 4, &withTrailer, 4);
    const std::string other = MakePng(90, 60) + block;
    LibraryItem item;
    EXPECT_EQ(TypeOf(other, &item), FileTypeScene);
    EXPECT_EQ(item.name, "Crater Ridge");

    // The picture part is cut at the block either way.
    for (const std::string* file : {&bytes, &other})
    {
        File archive;
        ASSERT_TRUE(LoadPackedPicture(Put("cut.png", *file), archive));
        // The block has the same length in both files, so the remainder is each file's own
        // picture: 37 x 23 in the first, 90 x 60 in the second.
        EXPECT_EQ(archive.GetSize(), int(file->size() - block.size()));
    }
}

TEST_F(PackedFileTest, FormatVersionsAndOldBlocks)
{
    Packed packed;
    // 86 is one above the highest version these tests see accepted, 85. It is refused with a
    // message for the user, not treated as an unknown file.
    packed.formatVersion = 86;
    EXPECT_EQ(TypeOf(packed.Bytes()), FileTypeNone);
    EXPECT_EQ(SLVLogger::GetLastError(),
              "Trying to load packed png file that is newer version than the engine. Please update your application.");

    packed.formatVersion = 85;
    EXPECT_EQ(TypeOf(packed.Bytes()), FileTypeScene);
    packed.formatVersion = 3;
    EXPECT_EQ(TypeOf(packed.Bytes()), FileTypeScene);

    // An old block names its type straight away.
    packed.tagged = false;
    // From here on the block has no tag, so the format version set above is no longer written at
    // all.
    packed.typeText = PackedTextMaterialPS;
    EXPECT_EQ(TypeOf(packed.Bytes()), FileTypeMaterialPS);
    packed.typeText = "Solvane Something Else";
    EXPECT_EQ(TypeOf(packed.Bytes()), FileTypeNone);
}

// Each case damages one value of a good file and expects no type at all. Asking for the full
// header matters, because the damaged counts lie behind the type text and a type-only read would
// not reach them.
TEST_F(PackedFileTest, DamagedContainersAreRefusedWithoutReadingPastTheEnd)
{
    Packed packed;
    int blockStart = 0;
    const std::string good = packed.Bytes(&blockStart);
    const size_t end = good.size();
    // Returns a changed copy, so the cases do not affect each other.
    auto withInt = [&](size_t at, int32_t value) {
        std::string bytes = good;
        std::memcpy(bytes.data() + at, &value, 4);
        return bytes;
    };
    // Trailer without block size, so the stored start is used.
    auto withStart = [&](int32_t start) {
        // The size has to be zero here, otherwise it would take precedence and the start under
        // test would not be used.
        std::string bytes = withInt(end - 4, 0);
        std::memcpy(bytes.data() + end - 8, &start, 4);
        return bytes;
    };
    // Offset of a header field, found by writing the header up to it.
    auto fieldAt = [&](const std::function<void(File&)>& upTo) {
        // The scratch file holds no picture, so its position is relative to the block and
        // blockStart is added to get the offset in the whole file.
        File file;
        file.WritePackedFileHeader(PackedTextScene);
        upTo(file);
        return size_t(blockStart + file.GetPosition());
    };
    const size_t authorsCount = fieldAt([&](File& f) {
        f.SaveChar(16);
        for (const std::string* s : {&packed.header.name, &packed.header.description, &packed.header.goal,
                                     &packed.header.author})
            f.SaveString(*s);
        // The list's marker byte is part of the prefix, so the offset ends up exactly on the count
        // behind it.
        f.SaveChar(2);
    });
    // Each string takes 4 bytes of length plus its characters: 8 for "mira", 7 for "tom". With the
    // count and the selected index that makes 23 bytes.
    const size_t intsCount = authorsCount + 4 + 8 + 7 + 4;  // count, "mira", "tom", selected
    // Counted from the end, since the records are the last header field: 12 trailer bytes, 4 of
    // body, two records of 16 and the count itself, so end - 52.
    const size_t recordsCount = end - 12 - packed.body.size() - 4 - 2 * 16;

    struct Case
    {
        const char* what;
        std::string bytes;
        // Input that does not look like a packed file is turned down silently. Once the magic
        // matches at both places, bad sizes or counts have to be logged.
        bool logged;
    };
    // The large counts are chosen for their byte totals as well: 1 << 29 numbers of 4 bytes and 1
    // << 27 records of 16 bytes both come to 2^31, one more than a signed 32-bit integer holds.
    // INT32_MAX as block size overflows as soon as the trailer length is added.
    const Case cases[] = {
        {"too short", good.substr(end - 29), false},
        {"no magic in the trailer", withInt(end - 12, 0x12345678), false},
        {"no magic at the block start", withInt(size_t(blockStart), 0x12345678), false},
        {"block size beyond the file", withInt(end - 4, int32_t(end)), true},
        {"block size that overflows", withInt(end - 4, INT32_MAX), true},
        {"start past the end", withStart(INT32_MAX), true},
        {"negative start", withStart(-16), true},
        {"start inside the trailer", withStart(int32_t(end - 10)), true},
        {"string-list count past the end", withInt(authorsCount, 1 << 28), true},
        {"number count past the end", withInt(intsCount, 1 << 29), true},
        {"negative number count", withInt(intsCount, -2), true},
        {"record count past the end", withInt(recordsCount, 1 << 27), true},
    };
    // Guards the offset arithmetic: both lists have two entries. If the header layout changes, the
    // test stops here instead of damaging some other field.
    ASSERT_EQ(IntAt(good, recordsCount), 2) << "records count located";
    ASSERT_EQ(IntAt(good, intsCount), 2) << "number count located";
    for (const Case& c : cases)
    {
        const int errorsBefore = mLogger->errors.count;
        LibraryItem item;
        EXPECT_EQ(TypeOf(c.bytes, &item), FileTypeNone) << c.what;
        EXPECT_EQ(mLogger->errors.count > errorsBefore, c.logged) << c.what;
        // The good file has two records, so a larger capacity would mean that memory was reserved
        // from the damaged count before it was checked.
        EXPECT_LE(item.records.capacity, 2) << c.what;
    }
}

TEST_F(PackedFileTest, OldPackFilesGiveSceneOrBlueprint)
{
    for (int kind : {3, 4, -5})
    {
        int blockStart = 0;
        const std::string bytes = OldPackBytes(kind, &blockStart);
        LibraryItem item;
        // The return value tells what the pack contains, while item.type below keeps saying that
        // the container is an old pack.
        EXPECT_EQ(TypeOf(bytes, &item), kind <= 3 ? FileTypeBlueprint : FileTypeScene) << kind;
        EXPECT_EQ(item.type, FileTypeOldPack);
        EXPECT_EQ(item.author, "old author");
        EXPECT_EQ(item.name, "Old Thing");

        // A directory whose data would run past the end is refused.
        std::string bad = bytes;
        const int32_t huge = 1 << 30;
        // Adds up to 49: magic 4, type text 4 + 17, version 1, author 4 + 10, directory count 4,
        // and the entry name "a" with 5. That is the size field of the first entry.
        const size_t sizeField = size_t(blockStart) + 4 + 4 + 17 + 1 + 4 + 10 + 4 + 5;
        ASSERT_EQ(IntAt(bad, sizeField), 3);
        std::memcpy(bad.data() + sizeField, &huge, 4);
        // The kind byte lies behind the directories, so without an item the reader stops earlier
        // and cannot tell scene from blueprint.
        EXPECT_EQ(TypeOf(bad), FileTypeOldPack) << "the type alone does not read the directories";
        EXPECT_EQ(TypeOf(bad, &item), FileTypeNone);
    }
}

TEST_F(PackedFileTest, OtherFilesAreRecognisedByContent)
{
    auto padded = [](std::string head) {
        // Padding to 40 bytes rules out length as the reason for a result; only the leading bytes
        // differ.
        head.resize(40, '\0');
        return head;
    };
    struct Case
    {
        const char* what;
        std::string bytes;
        int kind;
        const char16_t* format;
    };
    // RIFF is a shared container, so the word at offset 8 decides: WAVE is audio, anything else is
    // unknown. The lengths of 16 are given because the literals contain null bytes. The last case
    // shows that 15 bytes are too few even with a genuine PNG start.
    const Case cases[] = {
        {"plain PNG", MakePng(8, 8), FileTypeTexture, u"png"},
        {"JPEG", padded("\xFF\xD8\xFF\xE0"), FileTypeTexture, u"jpg"},
        {"Ogg", padded("OggS"), FileTypeAudio, u"ogg"},
        {"WAV", padded(std::string("RIFF\x24\0\0\0WAVEfmt ", 16)), FileTypeAudio, u"wav"},
        {"other RIFF", padded(std::string("RIFF\x24\0\0\0AVI LIST", 16)), FileTypeNone, u"unknown"},
        {"text", padded("hello"), FileTypeNone, u"unknown"},
        {"15 bytes of PNG", MakePng(8, 8).substr(0, 15), FileTypeNone, u"unknown"},
    };
    for (const Case& c : cases)
    {
        File file;
        Fill(file, c.bytes);
        // Preset so that the check shows the name is cleared for files that carry none.
        std::string name = "x";
        EXPECT_EQ(GetFileKind(file, &name), c.kind) << c.what;
        EXPECT_EQ(name, "") << c.what;
        // Starts from an odd position: the format has to be found from the beginning of the file,
        // and the position must be put back afterwards.
        file.Seek(3);
        EXPECT_EQ(GetContentFormatName(file), c.format) << c.what;
        EXPECT_EQ(file.GetPosition(), 3) << c.what;
    }
    File file;
    Fill(file, Packed().Bytes());
    std::u16string wide;
    // This file begins with a valid PNG, yet it is reported as a scene, so the packed block wins
    // over the picture in front of it.
    EXPECT_EQ(GetFileKindW(file, &wide), FileTypeScene);
    EXPECT_EQ(wide, u"Crater Ridge");
}

TEST(PackedFileNames, KindNamesAndNumbers)
{
    const std::pair<int, const char*> names[] = {
        {0, "None"},  {1, "Blueprint"},       {2, "Scene"},       {3, "Blueprint"},      {4, "Particle System"},
        {5, "Material PS"}, {6, "Texture"}, {7, "Audio"},        {8, "Scene Fragment"}, {9, "None"},
        {-1, "None"},
    };
    for (const auto& [type, name] : names)
        EXPECT_EQ(FileTypeName(type), name) << type;
    // Type 1 is missing because it shares the name Blueprint with 3, and the way back from that
    // name gives 3.
    for (int type : {2, 3, 4, 5, 6, 7, 8})
        EXPECT_EQ(FileTypeFromName(FileTypeName(type)), type);
    EXPECT_EQ(FileTypeFromName("Material PS"), 5);
    EXPECT_EQ(FileTypeFromName("None"), 0);
    // Lookup is case-sensitive, and a name that is not known gives 0 just like "None".
    EXPECT_EQ(FileTypeFromName("scene"), 0);
}

TEST_F(PackedFileTest, ContentHashIsCachedUntilRecomputed)
{
    const std::u16string path = Put("Thing.png", "first content");
    LibraryItem item;
    item.path = path;
    EXPECT_EQ(item.GetContentSHA1(), ComputeSHA1Hex("first content", 13));
    Put("Thing.png", "second content");
    // The file has changed, but the hash from the first call is returned. Code that needs the
    // current content has to call RecomputeContentSHA1.
    EXPECT_EQ(item.GetContentSHA1(), ComputeSHA1Hex("first content", 13));
    EXPECT_EQ(item.RecomputeContentSHA1(), ComputeSHA1Hex("second content", 14));

    item.path = mFolder.DrivePath() + u"\\missing.png";
    // A file that cannot be read replaces the earlier hash with an empty string rather than
    // leaving the old one in the result.
    EXPECT_EQ(item.RecomputeContentSHA1(), "");
    EXPECT_EQ(ReadLibraryItemHeader(item.path, &item, true), FileTypeNone);
}

// Seeds of the packed-file fuzz target (fuzz/fuzz_packedpng.cpp): whole
// files that reach every header version and both trailer forms.
TEST(PackedFileCorpus, WritesSeedInputs)
{
    // This test does not use the fixture, so it creates its own logger.
    SLVLogger logger;
    const std::filesystem::path folder =
        std::filesystem::path(SLV::test::BinaryDir()) / "fuzz-corpus" / "fuzz_packedpng";
    std::filesystem::create_directories(folder);
    auto seed = [&](const std::string& name, const std::string& bytes) {
        std::ofstream out(folder / name, std::ios::binary);
        out << bytes;
        // A failed ASSERT leaves only this lambda; the test goes on with the remaining seeds but
        // is still marked as failed.
        ASSERT_TRUE(out.good()) << name;
    };
    for (int version : {6, 9, 12, 15, 16})
    {
        Packed packed;
        // The smallest useful picture keeps the seeds short, so more of each one is block and
        // trailer.
        packed.png = MakePng(2, 2);
        packed.header.version = version;
        packed.typeText = version == 16 ? PackedTextScene : PackedTextBlueprint;
        seed("header_v" + std::to_string(version), packed.Bytes());
    }
    Packed old;
    old.png = MakePng(2, 2);
    old.tagged = false;
    int blockStart = 0;
    std::string bytes = old.Bytes(&blockStart);
    // Takes off the 12-byte trailer so that the 8-byte form can be put in its place, giving an
    // untagged block with the older ending.
    bytes.resize(bytes.size() - 12);
    File tail;
    tail.SaveUInt(PackedFileMagic);
    tail.SaveInt(blockStart);
    seed("old_trailer", bytes + tail.GetBufferAsString());
    seed("plain_png", MakePng(2, 2));
    // Kind 2 selects the blueprint layout with its additional byte. The start offset is only an
    // output here and is not used again.
    seed("old_pack", OldPackBytes(2, &blockStart));
}

// What the two ends of a file say: a known picture or sound start, or a
// packed file's trailer in either length; anything else is of no kind.
TEST(PackedFileKinds, TheEndsOfAFileSayWhetherItCanBeOfAKind)
{
    const std::string Png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(24, '\0');
    const std::string none(16, 'x');
    std::string trailer12(12, '\0'), trailer8(12, '\0');
    // The tail is always the last 12 bytes. The long trailer fills it, so its magic is at 0; the
    // older one takes up only the last 8 bytes, so its magic is at 4.
    std::memcpy(trailer12.data(), &PackedFileMagic, 4);
    std::memcpy(trailer8.data() + 4, &PackedFileMagic, 4);
    const struct
    {
        const char* what;
        // Size is passed apart from the two ends, so a caller needs to read only the first 16 and
        // last 12 bytes. It matters by itself: the same valid trailer is accepted at 5000 bytes
        // and refused at 20.
        int64_t size;
        std::string head, tail;
        bool may;
    } cases[] = {
        {"PNG", 5000, Png.substr(0, 16), none.substr(0, 12), true},
        {"JPEG", 5000, "\xFF\xD8\xFF" + none.substr(3), none.substr(0, 12), true},
        {"Ogg", 5000, "OggS" + none.substr(4), none.substr(0, 12), true},
        {"WAV", 5000, "RIFF1234WAVEfmt ", none.substr(0, 12), true},
        {"RIFF of another kind", 5000, "RIFF1234AVI LIST", none.substr(0, 12), false},
        {"a packed trailer", 5000, none, trailer12, true},
        {"an older packed trailer", 5000, none, trailer8, true},
        {"text", 5000, none, none.substr(0, 12), false},
        {"a PNG start too short to count", 10, Png.substr(0, 10), Png.substr(0, 10), false},
        {"a trailer too short to be packed", 20, none, trailer12, false},
        {"empty", 0, "", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MayBeOfAKind(c.size, c.head, c.tail), c.may) << c.what;
}

