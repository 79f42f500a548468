/*
 * Walks the bytes of a recorded command buffer back into a list of commands, and gives the mesh
 * tests their managers, textures and a tolerant point comparison. The counter is built on the
 * reader, so both depend on the size table agreeing with what was recorded.
 */
#include "MeshFixtures.h"

#include <filesystem>

#include <unistd.h>

#include "foundation/Drives.h"
#include "platform/win/WinApi.h"

namespace SLV::test {

namespace fs = std::filesystem;

// The payload pointers aim into the command buffer itself, so they hold only until it is rewritten
// or freed.
std::vector<RecordedCommand> ReadCommands(const GLRenderCom& com)
{
    static const int sizes[32] = {4, 8, 28, 16, 20, 16, 4, 16, 32, 12, 20, 4, 8, 16, 4, 4,
                                  4, 4, 4,  -1, 4, 24, 8, 24, 200, 8, 24, 8, 16, 8, 4, 32};
    std::vector<RecordedCommand> commands;
    int32_t position = 0;
    for (int i = 0; i < com.mCommandCount; ++i)
    {
        const uint8_t type = com.mBuffer.data[position];
        commands.push_back({RenderCommandType(type), com.mBuffer.data + position + 4});
        int size = type < 32 ? sizes[type] : 0;
        if (size < 0)
        {
            // The variable-length command keeps its tail's byte count at payload offset 44: n = 10
            // gives a payload of 58 bytes and a step of 62.
            int32_t n;
            std::memcpy(&n, com.mBuffer.data + position + 4 + 44, 4);
            size = 48 + n;
        }
        position += 4 + size;
    }
    // A wrong table size shifts the reads after it, which shows as a walk ending off the write
    // position.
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

const std::vector<std::string>& ShippedTextures()
{
    static const std::vector<std::string> files = {"Textures/Fonts/FontWhite32.png",
                                                   "Textures/Editor/EditWindowFrameStuff.png"};
    return files;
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
    // Reverse of SetUp, so the textures go while the picture manager and logger still exist.
    mTextures.reset();
    mPictures.reset();
    mLogger.reset();
}

Texture* MeshTest::MakeTexture(VectorI size, bool oneChannel)
{
    return mTextures->CreateTexture(size, oneChannel, true, 0);
}

}  // namespace SLV::test
