#include "MeshFixtures.h"

#include <filesystem>

#include <unistd.h>

#include "common/Paths.h"
#include "foundation/Drives.h"
#include "platform/win/WinApi.h"

namespace SLV::test {

namespace fs = std::filesystem;

std::vector<RecordedCommand> ReadCommands(const GLRenderCom& com)
{
    static const int sizes[30] = {4, 8, 28, 16, 20, 16, 4, 16, 32, 12, 20, 4, 8, 16, 4,
                                  4, 4, 4,  4,  -1, 4, 24, 8, 24, 200, 8, 24, 8, 16, 8};
    std::vector<RecordedCommand> commands;
    int32_t position = 0;
    for (int i = 0; i < com.mCommandCount; ++i)
    {
        const uint8_t type = com.mBuffer.data[position];
        commands.push_back({RenderCommandType(type), com.mBuffer.data + position + 4});
        int size = type < 30 ? sizes[type] : 0;
        if (size < 0)
        {
            int32_t n;
            std::memcpy(&n, com.mBuffer.data + position + 4 + 44, 4);
            size = 48 + n;
        }
        position += 4 + size;
    }
    EXPECT_EQ(position, com.mWritePosition);
    return commands;
}

int CountCommands(const GLRenderCom& com, RenderCommandType type)
{
    int n = 0;
    for (const RecordedCommand& c : ReadCommands(com))
        n += c.mType == type ? 1 : 0;
    return n;
}

void InstallShippedTextures()
{
    fs::path source = fs::path(SLV::test::RunDir()) / "Textures";
    if (!fs::exists(source / "Fonts" / "FontWhite32.png"))
        source = fs::path(SLV::test::SourceDir()) / "data" / "Textures";
    const fs::path target = fs::path(win::NativePath(GetExecutableFolder())) / "Textures";
    for (const char* file : {"Fonts/FontWhite32.png", "Editor/EditWindowFrameStuff.png"})
    {
        const fs::path from = source / file;
        const fs::path to = target / file;
        fs::create_directories(to.parent_path());
        if (fs::exists(to) && fs::file_size(to) == fs::file_size(from) &&
            fs::last_write_time(to) >= fs::last_write_time(from))
            continue;
        // Test processes run side by side: write aside, then rename into place.
        const fs::path temp = to.string() + "." + std::to_string(getpid());
        fs::copy_file(from, temp, fs::copy_options::overwrite_existing);
        fs::rename(temp, to);
    }
}

::testing::AssertionResult Near(const VectorF& actual, const VectorF& expected, float tolerance)
{
    if (std::abs(actual.mX - expected.mX) <= tolerance && std::abs(actual.mY - expected.mY) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << actual << ", expected " << expected;
}

void MeshTest::SetUp()
{
    mLogger = std::make_unique<SLVLogger>();
    mPictures = std::make_unique<PictureMan>();
    mTextures = std::make_unique<TextureMan>();
}

void MeshTest::TearDown()
{
    mTextures.reset();
    mPictures.reset();
    mLogger.reset();
}

Texture* MeshTest::MakeTexture(VectorI size, bool oneChannel)
{
    return mTextures->CreateTexture(size, oneChannel, true, 0);
}

}  // namespace SLV::test
