/*
 * Builds picture files in memory and on disk for tests. Text drawings go through ArtPng and
 * MakePng to become PNG bytes, which DecodeArt feeds straight to a Picture and which a test can
 * put on disk with TextureFolderTest::Write. SetUp must have run before Name, Write or Remove,
 * since these build their paths from mFolder and mNative, which it fills.
 */
#include "PictureFixtures.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <stb_image_write.h>

#include "common/Paths.h"
#include "foundation/Drives.h"
#include "platform/win/WinApi.h"
#include "render/Picture.h"

namespace SLV::test {

namespace fs = std::filesystem;

namespace {

// stb_image_write may hand over one encoded file in several pieces, so each call adds to the
// string behind context.
void Append(void* context, void* data, int size)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}

}  // namespace

std::string ReadFixture(const std::string& name)
{
    std::ifstream in(SLV::test::SourceDir() + "/tests/render/data/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string MakePng(int width, int height, int channels, const std::vector<uint8_t>& topDown)
{
    std::string out;
    stbi_write_png_to_func(Append, &out, width, height, channels, topDown.data(), 0);
    return out;
}

std::string MakeJpeg(int width, int height, const std::vector<uint8_t>& rgbTopDown)
{
    std::string out;
    stbi_write_jpg_to_func(Append, &out, width, height, 3, rgbTopDown.data(), 90);
    return out;
}

std::string ArtPng(const std::vector<std::string>& rows)
{
    int h = int(rows.size());
    // The first row sets the width, so the others must be at least as long; no rows give 0 x 0.
    int w = h > 0 ? int(rows[0].size()) : 0;
    std::vector<uint8_t> pixels(size_t(w) * h * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            char c = rows[size_t(y)][size_t(x)];
            if (c == '.')
                continue;
            uint8_t* p = &pixels[(size_t(y) * w + x) * 4];
            // A channel is 255 for its own letter or for a character that is none of the three:
            // 'G' gives 0, 255, 0 and '#' gives 255, 255, 255.
            p[0] = c == 'R' || (c != 'G' && c != 'B') ? 255 : 0;
            p[1] = c == 'G' || (c != 'R' && c != 'B') ? 255 : 0;
            p[2] = c == 'B' || (c != 'R' && c != 'G') ? 255 : 0;
            p[3] = 255;
        }
    return MakePng(w, h, 4, pixels);
}

bool DecodeArt(Picture& picture, const std::vector<std::string>& rows, const std::u16string& name)
{
    std::string png = ArtPng(rows);
    return picture.Decode(reinterpret_cast<const uint8_t*>(png.data()), int(png.size()), name);
}

void TextureFolderTest::SetUp()
{
    mLogger = std::make_unique<SLVLogger>();
    mPictures = std::make_unique<PictureMan>();
    mTextures = std::make_unique<TextureMan>();
    // Each test process gets its own folder: ctest runs tests side by side.
    mFolder = "pictest_" + std::to_string(getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    mNative = win::NativePath(ResolvePath(u"DATA:Textures")) + "/" + mFolder;
    // Process ids are reused, so a folder left behind by a run that broke off is cleared first.
    fs::remove_all(mNative);
    fs::create_directories(mNative);
}

void TextureFolderTest::TearDown()
{
    // The reverse of the order in SetUp: the logger goes last, so it still exists while both
    // managers are destroyed.
    mTextures.reset();
    mPictures.reset();
    mLogger.reset();
    std::error_code ec;
    fs::remove_all(mNative, ec);
}

std::u16string TextureFolderTest::Name(const std::string& file) const
{
    std::u16string name = win::Utf8ToUtf16(mFolder + "/" + file);
    for (char16_t& c : name)
        if (c == u'/')
            c = u'\\';
    return name;
}

void TextureFolderTest::Write(const std::string& file, const std::string& bytes) const
{
    fs::path path = fs::path(mNative) / file;
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the file can be read once Write
    // returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void TextureFolderTest::Remove(const std::string& file) const
{
    std::error_code ec;
    fs::remove(fs::path(mNative) / file, ec);
}

}  // namespace SLV::test
