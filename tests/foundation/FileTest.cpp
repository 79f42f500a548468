/*
 * Pins down the byte format that File writes and how its readers behave on good, short and damaged
 * input. Most tests build an archive in memory, rewind it and read it back, checking the returned
 * value, the output variable and the read position together, since callers depend on where a
 * failed read stops. The disk tests repeat this through whole-file, partial and text loads in a
 * scratch folder. The fixture's logger counts errors and warnings, which shows whether a failure
 * was reported or silent.
 */
#include "foundation/File.h"

#include "foundation/BasicArray.h"
#include "foundation/Drives.h"
#include "foundation/SLVLogger.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include <unistd.h>

using namespace SLV;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Dump(File& file)
{
    // The whole archive is copied whatever the read position is; an archive without a buffer gives
    // an empty result.
    const uint8_t* data = file.GetData();
    return data ? Bytes(data, data + file.GetSize()) : Bytes();
}

// An archive holding exactly these bytes, ready to read from the start.
void Fill(File& file, const Bytes& bytes)
{
    file.Clear();
    file.SaveBytes(bytes.data(), int(bytes.size()));
    // Writing leaves the position at the end, so without this seek the first read would find
    // nothing.
    file.Seek(0);
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

Bytes Repeat(uint8_t value, size_t count)
{
    return Bytes(count, value);
}

// GoogleTest builds a new fixture object for each test, so every test gets its own logger. That is
// why tests can compare the counts with fixed numbers.
class FileTest : public testing::Test
{
protected:
    int Errors() const { return logger.errors.count; }
    std::string LastError() const { return SLVLogger::GetLastError(); }

    SLVLogger logger;
};

// A scratch folder on the DATA drive, removed again.
class FileDiskTest : public FileTest
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = u"DATA:file_test_" + win::Utf8ToUtf16(std::to_string(getpid()));
        std::filesystem::create_directories(Native(folder));
    }
    // This also runs when an ASSERT ends the test early, so no scratch folder is left behind.
    void TearDown() override { std::filesystem::remove_all(Native(folder)); }

    static std::string Native(const std::u16string& drivePath) { return win::NativePath(ResolvePath(drivePath)); }
    std::u16string Path(const char16_t* name) const { return folder + u"\\" + name; }

    // Goes around File, so that loading is tested on bytes that File::Save did not produce. An
    // empty vector still creates the file, with length zero.
    void WriteRawFile(const std::u16string& drivePath, const Bytes& bytes)
    {
        FILE* f = std::fopen(Native(drivePath).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        if (!bytes.empty())
            std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }

    std::u16string folder;
};

}  // namespace

TEST_F(FileTest, WritesByteExactRecords)
{
    struct Case
    {
        const char* name;
        std::function<void(File&)> write;
        Bytes expected;
    };
    // Neighbours always differ, so no run can form and the data is one long literal. At 32770
    // bytes it is two more than a single chunk can hold.
    Bytes alternating(32770);
    for (size_t i = 0; i < alternating.size(); ++i)
        alternating[i] = uint8_t(i & 1);
    // Run-length data is a byte 1, the unpacked length as four bytes, then chunks led by a signed
    // 16-bit number, low byte first. A value n >= 0 repeats the next byte n + 1 times: 20 equal
    // bytes give 19, 0, 7. A negative value -n is followed by n literal bytes: 0xFD 0xFF is -3, so
    // three follow. A chunk covers at most 32768 bytes, so 40000 equal bytes split into 32768
    // (0x7FFF) and 7232 (0x1C3F).
    const Case cases[] = {
        {"bools", [](File& f) { f.SaveBool(true); f.SaveBool(false); }, {1, 0}},
        {"version byte", [](File& f) { f.SaveChar(-2); }, {0xFE}},
        {"unsigned byte", [](File& f) { f.SaveUChar(200); }, {0xC8}},
        {"int", [](File& f) { f.SaveInt(0x12345678); f.SaveInt(-1); },
         {0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"uint", [](File& f) { f.SaveUInt(0xDEADBEEF); }, {0xEF, 0xBE, 0xAD, 0xDE}},
        {"float", [](File& f) { f.SaveFloat(1.0f); f.SaveFloat(-2.5f); },
         {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x20, 0xC0}},
        {"string", [](File& f) { f.SaveString("abc"); f.SaveString(""); },
         {3, 0, 0, 0, 'a', 'b', 'c', 0, 0, 0, 0}},
        {"name is cleaned", [](File& f) { f.SaveName(std::string("  Bob  ")); },
         {0xFF, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 'B', 'o', 'b'}},
        {"raw bytes", [](File& f) { const uint8_t b[] = {9, 8, 7}; f.SaveBytes(b, 3); }, {9, 8, 7}},
        {"rle 20 equal", [](File& f) { Bytes b = Repeat(7, 20); f.SaveBytesRLE(b.data(), 20); },
         {1, 20, 0, 0, 0, 19, 0, 7}},
        {"rle 8 equal", [](File& f) { Bytes b = Repeat(7, 8); f.SaveBytesRLE(b.data(), 8); },
         {1, 8, 0, 0, 0, 7, 0, 7}},
        {"rle 5 equal", [](File& f) { Bytes b = Repeat(7, 5); f.SaveBytesRLE(b.data(), 5); },
         {1, 5, 0, 0, 0, 4, 0, 7}},
        {"rle short literal", [](File& f) { const uint8_t b[] = {1, 2, 3}; f.SaveBytesRLE(b, 3); },
         {1, 3, 0, 0, 0, 0xFD, 0xFF, 1, 2, 3}},
        {"rle empty", [](File& f) { f.SaveBytesRLE(nullptr, 0); }, {1, 0, 0, 0, 0}},
        {"rle literal stops before 8 equal",
         [](File& f) { const uint8_t b[] = {1, 2, 3, 9, 9, 9, 9, 9, 9, 9, 9}; f.SaveBytesRLE(b, 11); },
         {1, 11, 0, 0, 0, 0xFD, 0xFF, 1, 2, 3, 7, 0, 9}},
        {"rle 7 equal stay literal",
         [](File& f) { const uint8_t b[] = {1, 4, 4, 4, 4, 4, 4, 4, 2}; f.SaveBytesRLE(b, 9); },
         {1, 9, 0, 0, 0, 0xF7, 0xFF, 1, 4, 4, 4, 4, 4, 4, 4, 2}},
        {"rle run then mixed tail",
         [](File& f) { const uint8_t b[] = {5, 5, 5, 5, 5, 5, 5, 5, 1, 2, 3}; f.SaveBytesRLE(b, 11); },
         {1, 11, 0, 0, 0, 7, 0, 5, 0xFD, 0xFF, 1, 2, 3}},
        {"rle 40000 equal", [](File& f) { Bytes b = Repeat(3, 40000); f.SaveBytesRLE(b.data(), 40000); },
         {1, 0x40, 0x9C, 0, 0, 0xFF, 0x7F, 3, 0x3F, 0x1C, 3}},
        {"rle longest literal", [&](File& f) { f.SaveBytesRLE(alternating.data(), 32770); },
         Concat({{1, 0x02, 0x80, 0, 0, 0x00, 0x80}, Bytes(alternating.begin(), alternating.begin() + 32768),
                 {0xFE, 0xFF, 0, 1}})},
    };
    for (const Case& c : cases)
    {
        File file;
        c.write(file);
        EXPECT_EQ(Dump(file), c.expected) << c.name;
        // Writing must leave the position right behind the last byte, or the next value would
        // overwrite part of this one.
        EXPECT_EQ(file.GetPosition(), int(c.expected.size())) << c.name;
    }
}

TEST_F(FileTest, TypedValuesRoundTrip)
{
    File file;
    file.SaveBool(true);
    file.SaveChar(-128);
    file.SaveUChar(255);
    file.SaveInt(-123456);
    file.SaveUInt(4000000000u);
    file.SaveFloat(-0.15625f);
    // The explicit length keeps the zero byte in the string; the stored length prefix lets it
    // survive the round trip.
    file.SaveString(std::string("a\0b", 3));
    std::string name = " name that is far longer than thirty-two characters ";
    file.SaveName(name);
    // SaveName changes its argument to what was stored: outer spaces are removed first, then the
    // text is cut to 32 characters. The caller's copy therefore matches what is read back later.
    EXPECT_EQ(name, "name that is far longer than thi");
    // A list has no form of its own here: a plain int count followed by the elements is what
    // LoadListCount expects.
    file.SaveInt(2);
    file.SaveString("x");
    file.SaveString("y");

    ASSERT_TRUE(file.Seek(0));
    bool b = false;
    uint8_t byte = 0;
    uint32_t u = 0;
    std::string text;
    EXPECT_TRUE(file.LoadBool(b));
    EXPECT_TRUE(b);
    // The cast restores the sign, as the stored byte is 0x80 and would otherwise compare as 128.
    EXPECT_EQ(int8_t(file.ReadByte()), -128);
    EXPECT_TRUE(file.LoadByte(byte));
    EXPECT_EQ(byte, 255);
    EXPECT_EQ(file.ReadInt(), -123456);
    EXPECT_TRUE(file.LoadUInt(u));
    EXPECT_EQ(u, 4000000000u);
    EXPECT_EQ(file.ReadFloat(), -0.15625f);
    EXPECT_TRUE(file.LoadString(text));
    EXPECT_EQ(text, std::string("a\0b", 3));
    EXPECT_EQ(file.ReadName(), name);
    int count = 0;
    EXPECT_TRUE(file.LoadListCount(count));
    ASSERT_EQ(count, 2);
    EXPECT_EQ(file.ReadString(), "x");
    EXPECT_EQ(file.ReadString(), "y");
    // Ending exactly at the size shows that each read took as many bytes as the matching write
    // produced.
    EXPECT_EQ(file.GetPosition(), file.GetSize());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(FileTest, ReadsBothNameForms)
{
    struct Case
    {
        const char* name;
        Bytes stored;
        bool ok;
        const char* expected;
        int position;
    };
    Bytes full = Repeat('x', 32);
    // A name is either four 0xFF bytes, a length and the text, or a bare 32-byte field padded with
    // zeros. The marked "hi" ends at 4 + 4 + 2 = 10. On failure the position shows how far reading
    // got: 0 if the old field is incomplete, 4 if the length is negative, 8 if the length was
    // accepted but the text is missing.
    const Case cases[] = {
        {"marked", {0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 'h', 'i'}, true, "hi", 10},
        {"old, zero padded", Concat({{'T', 'e', 's', 't'}, Repeat(0, 28)}), true, "Test", 32},
        {"old, full width", full, true, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 32},
        {"old, cleaned", Concat({{' ', ' ', 'a', 'b', ' '}, Repeat(0, 27)}), true, "ab", 32},
        {"old, text after zero ignored", Concat({{'a', 0, 'b'}, Repeat(0, 29)}), true, "a", 32},
        {"old, too short", Repeat('y', 20), false, "unchanged", 0},
        {"fewer than 4 bytes", {'a', 'b'}, false, "unchanged", 0},
        {"marked, string missing", {0xFF, 0xFF, 0xFF, 0xFF, 9, 0, 0, 0, 'h'}, false, "unchanged", 8},
        {"marked, negative length", {0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF}, false, "unchanged", 4},
    };
    for (const Case& c : cases)
    {
        File file;
        Fill(file, c.stored);
        std::string out = "unchanged";
        EXPECT_EQ(file.LoadName(out), c.ok) << c.name;
        EXPECT_EQ(out, c.expected) << c.name;
        EXPECT_EQ(file.GetPosition(), c.position) << c.name;
    }
}

TEST_F(FileTest, ShortReadsLeaveOutputAndPosition)
{
    File file;
    Fill(file, {1, 2, 3});
    // Two bytes remain, too few for any four-byte value.
    ASSERT_TRUE(file.Seek(1));
    int32_t i = 77;
    uint32_t u = 77;
    float f = 7.5f;
    EXPECT_FALSE(file.LoadInt(i));
    EXPECT_FALSE(file.LoadUInt(u));
    EXPECT_FALSE(file.LoadFloat(f));
    EXPECT_EQ(i, 77);
    EXPECT_EQ(u, 77u);
    EXPECT_EQ(f, 7.5f);
    // The Read forms have no success flag and return zero on failure, so only the Load forms can
    // tell a stored 0 from a missing value.
    EXPECT_EQ(file.ReadInt(), 0);
    EXPECT_EQ(file.ReadFloat(), 0.0f);
    EXPECT_EQ(file.GetPosition(), 1);
    EXPECT_EQ(LastError(), "File - load value");

    uint8_t buffer[4] = {9, 9, 9, 9};
    // Three bytes are asked for and two remain. Nothing may be copied, not even the two that
    // exist, and the position must stay so that the shorter read below succeeds.
    EXPECT_FALSE(file.LoadBytes(buffer, 3));
    EXPECT_EQ(LastError(), "File - load buffer");
    EXPECT_EQ(buffer[0], 9);
    EXPECT_TRUE(file.LoadBytes(buffer, 2));
    EXPECT_EQ(buffer[1], 3);

    // At the end: one-byte reads fail too.
    bool b = true;
    uint8_t byte = 5;
    EXPECT_FALSE(file.LoadBool(b));
    EXPECT_FALSE(file.LoadByte(byte));
    EXPECT_TRUE(b);
    EXPECT_EQ(byte, 5);
    EXPECT_EQ(file.ReadByte(), 0);
    EXPECT_EQ(file.GetPosition(), 3);
}

TEST_F(FileTest, StringLengthsAreChecked)
{
    struct Case
    {
        const char* name;
        Bytes stored;
        bool ok;
        int position;
        bool logged;
    };
    // A negative length is refused silently and the position goes back to the start of the string.
    // A length that exceeds the remaining bytes is logged, and the position stays at 4, behind the
    // length. The huge case is the largest int, where adding it to the position would overflow.
    const Case cases[] = {
        {"negative length", {0xFB, 0xFF, 0xFF, 0xFF, 'a'}, false, 0, false},
        {"length past the end", {5, 0, 0, 0, 'a', 'b'}, false, 4, true},
        {"huge length", {0xFF, 0xFF, 0xFF, 0x7F, 'a'}, false, 4, true},
        {"length cut short", {5, 0}, false, 0, true},
        {"exact", {2, 0, 0, 0, 'o', 'k'}, true, 6, false},
    };
    for (const Case& c : cases)
    {
        File file;
        Fill(file, c.stored);
        // All cases share the fixture's logger, so only the growth during this case counts.
        int errorsBefore = Errors();
        std::string out = "unchanged";
        EXPECT_EQ(file.LoadString(out), c.ok) << c.name;
        EXPECT_EQ(out, c.ok ? "ok" : "unchanged") << c.name;
        EXPECT_EQ(file.GetPosition(), c.position) << c.name;
        EXPECT_EQ(Errors() > errorsBefore, c.logged) << c.name;
    }
}

TEST_F(FileTest, ListCountLargerThanTheRestIsRefused)
{
    File file;
    // The count is 0x0FFFFFFF with three bytes left. Refusing it here keeps a damaged count from
    // driving a huge allocation or loop in the caller.
    Fill(file, {0xFF, 0xFF, 0xFF, 0x0F, 1, 2, 3});
    int count = 99;
    EXPECT_FALSE(file.LoadListCount(count));
    // Unlike the value readers, a refused count is set to 0, so a loop over it does nothing.
    EXPECT_EQ(count, 0);
    Fill(file, {0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_FALSE(file.LoadListCount(count));
    // Three elements in three bytes is the limit that still passes, as an element may take a
    // single byte.
    Fill(file, {3, 0, 0, 0, 1, 2, 3});
    EXPECT_TRUE(file.LoadListCount(count));
    EXPECT_EQ(count, 3);
}

TEST_F(FileTest, SeekBoundsAndWritingAfterSeekEndsTheArchive)
{
    File file;
    Fill(file, Bytes(100, 1));
    // The position may equal the size, which is the end of the archive; one further is refused.
    EXPECT_TRUE(file.Seek(100));
    EXPECT_FALSE(file.Seek(101));
    EXPECT_EQ(logger.warnings.entries[logger.warnings.index], "File - wrong seek");
    EXPECT_FALSE(file.Seek(-1));
    // Refused seeks leave the position where the last good one put it.
    EXPECT_EQ(file.GetPosition(), 100);
    EXPECT_EQ(logger.warnings.count, 2);

    ASSERT_TRUE(file.Seek(0));
    // A write in the middle ends the archive behind itself: the size drops from 100 to 4, so
    // overwriting one value in place loses everything after it.
    file.SaveInt(5);
    EXPECT_EQ(file.GetSize(), 4);
    EXPECT_FALSE(file.Seek(5));
    // The bytes beyond the new end are no longer readable.
    uint8_t byte;
    EXPECT_FALSE(file.LoadByte(byte));
}

TEST_F(FileTest, RunLengthRoundTrip)
{
    Bytes mixed;
    // Each 33 bytes hold 11 zeros, enough for a run, and then 22 values whose neighbours differ,
    // so the encoder keeps switching between runs and literals.
    for (int i = 0; i < 70000; ++i)
        mixed.push_back(uint8_t((i / 11) % 3 == 0 ? 0 : i * 7));
    const Bytes cases[] = {{}, {4}, Repeat(1, 7), Repeat(1, 8), {1, 2, 3, 4, 5, 6, 7, 8, 9}, Repeat(0, 40000),
                           mixed};
    for (const Bytes& data : cases)
    {
        File file;
        file.SaveBytesRLE(data.data(), int(data.size()));
        // A value behind the packed data shows that reading stops exactly at its end; the 4
        // subtracted below is the size of this int.
        file.SaveInt(0x55AA);
        int end = file.GetSize() - 4;

        ASSERT_TRUE(file.Seek(0));
        // The extra byte must keep its 0xEE, which reveals a write past the requested length.
        Bytes out(data.size() + 1, 0xEE);
        EXPECT_TRUE(file.LoadBytesRLE(out.data(), int(data.size()))) << data.size();
        EXPECT_EQ(file.GetPosition(), end);
        EXPECT_TRUE(std::equal(data.begin(), data.end(), out.begin())) << data.size();
        EXPECT_EQ(out.back(), 0xEE);

        ASSERT_TRUE(file.Seek(0));
        // Skipping must land where loading does, so that a reader can pass over data it does not
        // need and continue with the next value.
        EXPECT_TRUE(file.SkipBytesRLE(int(data.size())));
        EXPECT_EQ(file.GetPosition(), end);
        EXPECT_EQ(file.ReadInt(), 0x55AA);
    }
    EXPECT_EQ(Errors(), 0);
}

TEST_F(FileTest, RunLengthRefusesBadStreams)
{
    struct Case
    {
        const char* name;
        Bytes stored;
        int expected;
        int position;
    };
    // The expected positions show which check stopped the read: 1 after a wrong marker, 5 after
    // the length or at an incomplete chunk header, 7 after a complete header whose run or literal
    // does not fit or lacks its bytes. In "chunks missing" the chunk 1, 0, 6 yields only two of
    // four bytes, and the next header is missing at 8.
    const Case cases[] = {
        {"other length", {1, 3, 0, 0, 0, 0xFD, 0xFF, 1, 2, 3}, 4, 5},
        {"marker not 1", {2, 3, 0, 0, 0, 0xFD, 0xFF, 1, 2, 3}, 3, 1},
        {"run past the end of the output", {1, 4, 0, 0, 0, 0xFF, 0x7F, 9}, 4, 7},
        {"literal past the end of the output", {1, 2, 0, 0, 0, 0xFD, 0xFF, 1, 2, 3}, 2, 7},
        {"chunks missing", {1, 4, 0, 0, 0, 1, 0, 6}, 4, 8},
        {"literal bytes missing", {1, 4, 0, 0, 0, 0xFC, 0xFF, 1, 2}, 4, 7},
        {"run byte missing", {1, 4, 0, 0, 0, 3, 0}, 4, 7},
        {"header cut", {1, 4, 0, 0, 0, 3}, 4, 5},
        {"nothing", {}, 4, 0},
    };
    for (const Case& c : cases)
    {
        // Skipping has no output buffer to protect but must refuse the same streams at the same
        // position, or the two ways of reading would drift apart.
        for (bool skip : {false, true})
        {
            File file;
            Fill(file, c.stored);
            Bytes out(size_t(c.expected) + 4, 0xEE);
            bool ok = skip ? file.SkipBytesRLE(c.expected) : file.LoadBytesRLE(out.data(), c.expected);
            EXPECT_FALSE(ok) << c.name << (skip ? " (skip)" : "");
            EXPECT_EQ(file.GetPosition(), c.position) << c.name << (skip ? " (skip)" : "");
            // Nothing is written beyond the bytes asked for.
            for (size_t i = size_t(c.expected); i < out.size(); ++i)
                EXPECT_EQ(out[i], 0xEE) << c.name;
        }
    }
}

TEST_F(FileTest, LoadFromAnotherArchive)
{
    File source;
    Fill(source, {1, 2, 3, 4, 5, 6});
    // Five bytes are left from here, so a request for 6 fails below although the source holds 6 in
    // total.
    source.Seek(1);
    File part;
    EXPECT_FALSE(part.LoadFromFile(source, 0));
    EXPECT_FALSE(part.LoadFromFile(source, 6));
    ASSERT_TRUE(part.LoadFromFile(source, 5));
    EXPECT_EQ(Dump(part), (Bytes{2, 3, 4, 5, 6}));
    // The copy starts at its own beginning, while the source has moved past the bytes taken.
    EXPECT_EQ(part.GetPosition(), 0);
    EXPECT_EQ(source.GetPosition(), 6);

    ASSERT_TRUE(part.LoadFromFileAt(source, 2, 3));
    EXPECT_EQ(Dump(part), (Bytes{3, 4, 5}));
    // Offset 4 plus 3 bytes would end at 7, one past the source.
    EXPECT_FALSE(part.LoadFromFileAt(source, 4, 3));
    EXPECT_FALSE(part.LoadFromFileAt(source, 7, 1));
    EXPECT_FALSE(part.LoadFromFileAt(source, -1, 1));
    // An archive cannot be filled from itself, as source and target would share one buffer.
    EXPECT_FALSE(part.LoadFromFile(part, 1));

    File xml;
    xml.ClearXml();
    // Byte ranges have no meaning in the XML form, so the call is refused whether the XML archive
    // is the target or the source.
    EXPECT_FALSE(xml.LoadFromFileAt(source, 0, 1));
    EXPECT_FALSE(part.LoadFromFile(xml, 1));
}

TEST_F(FileTest, ArraysOfFourByteValues)
{
    File file;
    file.SaveInt(3);
    const int32_t values[] = {7, -8, 9};
    // Three elements of four bytes each, matching the count written before them.
    file.SaveBytes(values, 12);
    file.Seek(0);
    BasicArray<int32_t> ints;
    ASSERT_TRUE(ints.Load(file));
    ASSERT_EQ(ints.count, 3);
    EXPECT_EQ(ints.capacity, 3);
    EXPECT_EQ(ints.data[1], -8);

    file.Clear();
    file.SaveInt(2);
    file.SaveFloat(0.5f);
    file.SaveFloat(-1.0f);
    file.Seek(0);
    BasicArray<float> floats;
    ASSERT_TRUE(floats.LoadAligned(file));
    ASSERT_EQ(floats.count, 2);
    EXPECT_EQ(floats.data[1], -1.0f);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(floats.data) % SimdAlignment, 0u);
    // Memory obtained through LoadAligned is released with the matching FreeAligned.
    floats.FreeAligned();

    struct Case
    {
        const char* name;
        Bytes stored;
    };
    // With the huge count, the size in bytes (0x7FFFFFFF * 4) does not fit in 32 bits, so the
    // count has to be checked against the remaining bytes without overflowing.
    const Case bad[] = {
        {"elements cut short", {3, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}},
        {"huge count", {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4}},
        {"negative count", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"count cut short", {1, 0}},
    };
    for (const Case& c : bad)
    {
        Fill(file, c.stored);
        EXPECT_FALSE(ints.Load(file)) << c.name;
        // The array still holds 7, -8, 9 from the first load: a failed load must not replace or
        // clear it.
        EXPECT_EQ(ints.count, 3) << c.name;
        EXPECT_EQ(ints.data[2], 9) << c.name;
    }

    // The XML form holds the count alone: only an empty array reads back.
    file.ClearXml();
    file.SaveInt(0);
    file.SaveInt(2);
    ASSERT_TRUE(file.Save(u"DATA:file_test_array.xml"));
    file.ClearXml();
    ASSERT_TRUE(file.Load(u"DATA:file_test_array.xml"));
    // The file can go now because the archive is already in memory; removing it before the checks
    // keeps a failure from leaving it behind.
    std::remove(win::NativePath(ResolvePath(u"DATA:file_test_array.xml")).c_str());
    EXPECT_TRUE(ints.Load(file));
    EXPECT_EQ(ints.count, 0);
    // One element is added so that the refused load of count 2 can be seen to leave the array
    // alone.
    ints.Add(5);
    EXPECT_FALSE(ints.Load(file));
    EXPECT_EQ(ints.count, 1);
}

TEST_F(FileTest, BufferAsStringReadsEverything)
{
    File file;
    EXPECT_EQ(file.GetBufferAsString(), "");
    file.SaveString("hi");
    // The length 6 is given because the text contains zero bytes; the first four bytes are the
    // stored string length 2.
    EXPECT_EQ(file.GetBufferAsString(), std::string("\2\0\0\0hi", 6));
    EXPECT_EQ(file.GetPosition(), 6);
}

TEST_F(FileDiskTest, WholeFileSaveAndLoad)
{
    File file;
    file.SaveChar(3);
    file.SaveString("scene");
    Bytes pixels = Repeat(200, 5000);
    file.SaveBytesRLE(pixels.data(), int(pixels.size()));
    ASSERT_TRUE(file.Save(Path(u"record.bin")));
    EXPECT_EQ(file.GetPath(), Path(u"record.bin"));

    File loaded;
    ASSERT_TRUE(loaded.Load(Path(u"record.bin")));
    EXPECT_EQ(Dump(loaded), Dump(file));
    // The saved archive stands at its end, but a loaded one starts at 0, ready to be read in the
    // order it was written.
    EXPECT_EQ(loaded.GetPosition(), 0);
    EXPECT_EQ(loaded.GetPath(), Path(u"record.bin"));
    EXPECT_EQ(loaded.ReadByte(), 3);
    EXPECT_EQ(loaded.ReadString(), "scene");
    Bytes out(pixels.size());
    EXPECT_TRUE(loaded.LoadBytesRLE(out.data(), int(out.size())));
    EXPECT_EQ(out, pixels);

    // A missing file leaves the archive empty without a message.
    int errors = Errors();
    EXPECT_FALSE(loaded.Load(Path(u"missing.bin")));
    // The earlier contents are dropped even though the load failed, so old data cannot be mistaken
    // for the new file.
    EXPECT_EQ(loaded.GetSize(), 0);
    EXPECT_EQ(Errors(), errors);
    // Neither a folder nor a path out of the drive is a file.
    EXPECT_FALSE(loaded.Load(folder));
    EXPECT_FALSE(loaded.Load(u"DATA:..\\outside.bin"));
    EXPECT_FALSE(file.Save(u"DATA:..\\outside.bin"));
    // Save does not create missing folders.
    EXPECT_FALSE(file.Save(Path(u"no folder\\x.bin")));

    WriteRawFile(Path(u"empty.bin"), {});
    // An empty file loads successfully, unlike a missing one, so the return value and not the size
    // tells them apart.
    ASSERT_TRUE(loaded.Load(Path(u"empty.bin")));
    EXPECT_EQ(loaded.GetSize(), 0);
    EXPECT_EQ(loaded.ReadByte(), 0);
}

TEST_F(FileDiskTest, PartLoad)
{
    WriteRawFile(Path(u"part.bin"), {10, 11, 12, 13, 14, 15});
    File file;
    // The arguments are offset and byte count: 2 and 3 select the bytes 12, 13 and 14.
    ASSERT_TRUE(file.LoadPart(Path(u"part.bin"), 2, 3));
    EXPECT_EQ(Dump(file), (Bytes{12, 13, 14}));
    EXPECT_TRUE(file.LoadPart(Path(u"part.bin"), 0, 6));
    // 4 + 3 = 7 passes the end of the six-byte file. A part is loaded whole or not at all, never
    // shortened.
    EXPECT_FALSE(file.LoadPart(Path(u"part.bin"), 4, 3));
    EXPECT_FALSE(file.LoadPart(Path(u"part.bin"), -1, 2));
    EXPECT_FALSE(file.LoadPart(Path(u"missing.bin"), 0, 1));
    EXPECT_EQ(file.GetSize(), 0);
    // Nothing asked for: success even without a file.
    EXPECT_TRUE(file.LoadPart(Path(u"missing.bin"), 0, 0));
    EXPECT_EQ(file.GetSize(), 0);

    File xml;
    xml.ClearXml();
    EXPECT_FALSE(xml.LoadPart(Path(u"part.bin"), 0, 1));
}

TEST_F(FileDiskTest, TextFiles)
{
    ASSERT_TRUE(WriteTextFile(Path(u"note.txt"), "line one\nline two"));
    std::string text;
    EXPECT_TRUE(ReadTextFile(Path(u"note.txt"), &text));
    EXPECT_EQ(text, "line one\nline two");
    // A null target makes the call fail even though the file exists, so this is no way to test for
    // a file.
    EXPECT_FALSE(ReadTextFile(Path(u"note.txt"), nullptr));
    EXPECT_FALSE(ReadTextFile(Path(u"missing.txt"), &text));
    // The failed read of the missing file left the earlier text in place.
    EXPECT_EQ(text, "line one\nline two");
}
