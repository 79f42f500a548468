/*
 * Makes PNG pictures in memory and gives each terrain-object test a folder of its own to put them
 * in. SetUp builds the managers and then the folder; TearDown releases the managers in reverse and
 * deletes it. Name and Write address that same folder, one as a texture name, the other as a
 * native path.
 */
#include "TOFixtures.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <stb_image_write.h>

#include "foundation/Drives.h"
#include "platform/win/WinApi.h"

namespace SLV::test {

namespace fs = std::filesystem;

namespace {

// stb passes the output string back as context. Appending keeps earlier bytes if the data comes in
// pieces.
void Append(void* context, void* data, int size)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}

}  // namespace

std::string WorldPng(int width, int height, const std::vector<uint8_t>& rgbaTopDown)
{
    std::string out;
    // The final 0 is the row stride, which stb then takes as width * 4.
    stbi_write_png_to_func(Append, &out, width, height, 4, rgbaTopDown.data(), 0);
    return out;
}

std::string BoxPng(int width, int height, int x0, int y0, int x1, int y1)
{
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4, 0);
    // The upper bounds are exclusive: x0 = 2 and x1 = 5 fill three columns. The box must lie
    // inside the picture, as the index is not checked.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
            p[0] = 200;
            p[1] = 100;
            p[2] = 50;
            p[3] = 255;
        }
    return WorldPng(width, height, pixels);
}

void TOTest::SetUp()
{
    mLogger = std::make_unique<SLVLogger>();
    mPictures = std::make_unique<PictureMan>();
    mTextures = std::make_unique<TextureMan>();
    // The process id and the test name keep tests that run at the same time out of each other's
    // folders.
    mFolder = "totest_" + std::to_string(getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    mNative = win::NativePath(ResolvePath(u"DATA:Textures")) + "/" + mFolder;
    fs::remove_all(mNative);
    fs::create_directories(mNative);
}

void TOTest::TearDown()
{
    mTextures.reset();
    mPictures.reset();
    mLogger.reset();
    std::error_code ec;
    // With ec a failed delete is not thrown.
    fs::remove_all(mNative, ec);
}

std::u16string TOTest::Name(const std::string& file) const
{
    return win::Utf8ToUtf16(mFolder + "\\" + file);
}

void TOTest::Write(const std::string& file, const std::string& bytes) const
{
    std::ofstream(mNative + "/" + file, std::ios::binary) << bytes;
}

}  // namespace SLV::test
