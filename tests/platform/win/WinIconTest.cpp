/*
 * Builds small icon files byte by byte and checks what win::LoadIconFile makes of them and of two
 * shipped icons. Bitmap makes an image, IconFile puts a directory in front of it, and TempFile
 * stores the result on disk, because the loader takes a path. One test also fills a fuzz corpus
 * folder under the build directory. The refusal test patches a good file at fixed offsets, so a
 * layout change in IconFile or Bitmap has to be carried over to them.
 */
#include "common/Paths.h"
#include "platform/win/WinIcon.h"

#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using namespace SLV;

namespace {

void Put16(std::string& s, uint16_t v) { s += char(v & 0xFF), s += char(v >> 8); }
void Put32(std::string& s, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s += char((v >> (8 * i)) & 0xFF);
}

// An icon file with one 2 x 2 entry holding the given image bytes.
std::string IconFile(const std::string& image)
{
    std::string file;
    Put16(file, 0);
    Put16(file, 1);
    Put16(file, 1);
    file += char(2), file += char(2), file += '\0', file += '\0';
    Put16(file, 1);
    Put16(file, 32);
    Put32(file, uint32_t(image.size()));
    // The image follows the 6-byte header and one 16-byte directory entry: 6 + 16 = 22.
    Put32(file, 22);
    return file + image;
}

// A 32-bit bitmap entry of 2 x 2 pixels (rows stored bottom-up) and its mask.
std::string Bitmap(const uint8_t bgraBottomUp[16], uint8_t maskRows[2])
{
    std::string image;
    Put32(image, 40);
    Put32(image, 2);
    Put32(image, 4);  // doubled height: colour rows and mask rows
    Put16(image, 1);
    Put16(image, 32);
    // Fills the header up to the 40 bytes it announces: 16 are written so far, and six zero words
    // add 24.
    for (int i = 0; i < 6; ++i)
        Put32(image, 0);
    image.append(reinterpret_cast<const char*>(bgraBottomUp), 16);
    // Mask rows are padded to four bytes; two pixels need only the top two bits of the first one.
    for (int r = 0; r < 2; ++r)
        image += char(maskRows[r]), image.append(3, '\0');
    return image;
}

struct TempFile
{
    // The process id keeps parallel runs apart, the counter keeps files within one run apart.
    // EXPECT is used because ASSERT cannot be used in a constructor.
    explicit TempFile(const std::string& content)
        : mPath("/tmp/slv_icon_" + std::to_string(getpid()) + "_" + std::to_string(mCounter++) + ".ico")
    {
        EXPECT_TRUE(win::WriteWholeFile(win::EnginePath(mPath), content));
    }
    ~TempFile() { unlink(mPath.c_str()); }
    std::u16string Path() const { return win::EnginePath(mPath); }
    std::string mPath;
    static inline int mCounter = 0;
};

}  // namespace

TEST(WinIcon, ShippedIconsLoadAt32)
{
    for (const char* name : {"Glebora Kelvans Icon.ico", "Glebora Kelvans Small Icon.ico"})
    {
        std::vector<uint8_t> rgba;
        std::string error;
        ASSERT_TRUE(win::LoadIconFile(win::EnginePath(SLV::test::SourceDir() + "/data/" + name), 32, rgba, error))
            << name;
        EXPECT_EQ(error, "");
        ASSERT_EQ(rgba.size(), 32u * 32u * 4u);
        EXPECT_EQ(rgba[3], 0) << "corner is transparent";
        EXPECT_EQ(rgba[(16 * 32 + 16) * 4 + 3], 255) << "centre is opaque";
    }
}

TEST(WinIcon, ShippedIconsAndABitmapIconSeedTheFuzzCorpus)
{
    namespace fs = std::filesystem;
    const fs::path corpus = fs::path(SLV::test::BinaryDir()) / "fuzz-corpus" / "fuzz_icons";
    fs::create_directories(corpus);
    // Without overwrite_existing a second run would throw on the copies left by the first.
    for (const char* name : {"Glebora Kelvans Icon.ico", "Glebora Kelvans Small Icon.ico"})
        fs::copy_file(fs::path(SLV::test::SourceDir()) / "data" / name, corpus / name,
                      fs::copy_options::overwrite_existing);
    const uint8_t bgra[16] = {1, 2, 3, 255, 4, 5, 6, 0, 7, 8, 9, 128, 10, 11, 12, 255};
    uint8_t mask[2] = {0x40, 0x80};
    EXPECT_TRUE(win::WriteWholeFile(win::EnginePath((corpus / "bitmap.ico").string()), IconFile(Bitmap(bgra, mask))));
}

TEST(WinIcon, BitmapEntryRowsColoursAndMask)
{
    // Bottom row: blue, green; top row: red, white. No alpha anywhere, so the mask decides.
    const uint8_t bgra[16] = {255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 255, 255, 255, 0};
    uint8_t mask[2] = {0x40, 0x00};  // bottom row, second pixel transparent
    TempFile icon(IconFile(Bitmap(bgra, mask)));
    std::vector<uint8_t> rgba;
    std::string error;
    ASSERT_TRUE(win::LoadIconFile(icon.Path(), 2, rgba, error));
    // The result is RGBA with the top row first, so the last eight file bytes lead: 0, 0, 255, 0
    // becomes opaque red 255, 0, 0, 255. The masked green pixel keeps its colour and gets alpha 0.
    const std::vector<uint8_t> expected = {255, 0, 0, 255, 255, 255, 255, 255, 0, 0, 255, 255, 0, 255, 0, 0};
    EXPECT_EQ(rgba, expected);
    // Asked at 32 x 32 the entry is scaled.
    ASSERT_TRUE(win::LoadIconFile(icon.Path(), 32, rgba, error));
    EXPECT_EQ(rgba.size(), 32u * 32u * 4u);
}

TEST(WinIcon, BadFilesAreRefused)
{
    const uint8_t bgra[16] = {};
    uint8_t mask[2] = {};
    const std::string bitmap = Bitmap(bgra, mask);
    const std::string good = IconFile(bitmap);
    std::string badOffset = good;
    // Changes the low byte of the offset, so 22 becomes 240 in a file of 22 + 40 + 16 + 8 = 86
    // bytes.
    badOffset[18] = char(0xF0);  // entry offset far past the end
    std::string badLength = good;
    // The length becomes 0x7FFFFFFF; adding the offset 22 to it would overflow a signed 32-bit
    // sum.
    badLength[14] = char(0xFF), badLength[15] = char(0xFF), badLength[16] = char(0xFF), badLength[17] = char(0x7F);
    std::string notIcon = good;
    notIcon[2] = 2;  // a cursor file
    std::string manyEntries = good.substr(0, 4) + std::string("\xFF\xFF", 2) + good.substr(6);
    std::string bits24 = good;
    bits24[22 + 14] = 24;
    // Keeps the 40-byte header but only 12 of the 16 colour bytes, and no mask.
    std::string shortPixels = IconFile(bitmap.substr(0, 40 + 12));
    std::string hugeBitmap = good;
    hugeBitmap[22 + 5] = 0x10;  // width 4098
    // A PNG entry of a 2 x 2 picture whose data chunk claims 2 GB.
    std::string hugeChunk("\x89PNG\r\n\x1A\n", 8);
    // The explicit lengths keep the embedded zero bytes, at which a plain literal would end.
    hugeChunk += std::string("\0\0\0\x0DIHDR\0\0\0\2\0\0\0\2\x08\x06\0\0\0", 21) + "CRC!";
    hugeChunk += std::string("\x7F\xFF\xFF\xF0IDAT", 8) + "x\x9C" + std::string(20, '\0');
    const std::string cases[] = {"",     "\0\0\1\0", good.substr(0, 10), badOffset, badLength, notIcon, manyEntries,
                                 bits24, shortPixels, hugeBitmap,        IconFile("\x89PNG\r\n\x1A\n garbage"),
                                 IconFile(hugeChunk)};
    for (const std::string& content : cases)
    {
        TempFile icon(content);
        std::vector<uint8_t> rgba;
        std::string error;
        EXPECT_FALSE(win::LoadIconFile(icon.Path(), 32, rgba, error)) << content.size();
        EXPECT_TRUE(rgba.empty());
        // The reason goes back to the caller, naming the file.
        EXPECT_EQ(error.rfind("Icon file ", 0), 0u) << error;
        EXPECT_NE(error.find(icon.mPath.substr(icon.mPath.rfind('/') + 1)), std::string::npos) << error;
    }
    std::vector<uint8_t> rgba;
    std::string error;
    EXPECT_FALSE(win::LoadIconFile(win::EnginePath("/tmp/slv_no_such_icon.ico"), 32, rgba, error));
    EXPECT_EQ(error.rfind("Icon file cannot be read: ", 0), 0u) << error;
    EXPECT_NE(error.find("slv_no_such_icon.ico"), std::string::npos) << error;
}
