// The discovery map file: its bytes as written and the files the reader
// refuses (no GL), then a save and a load through a real render texture
// (run under Xvfb).
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "Fixtures.h"
#include "WorldFixtures.h"
#include "common/ScratchFolder.h"
#include "common/ShippedData.h"
#include "foundation/File.h"
#include "platform/win/WinFile.h"
#include "render/DiscoveryMapCoding.h"
#include "render/draw/WorldDraw.h"
#include "render/gl/GLTextureBytes.h"
#include "world/SceneDayLight.h"
#include "world/SceneDrawing.h"
#include "world/SceneNames.h"

namespace SLV::test {

namespace {

// One leading byte, the width at 1, the height at 5, a marker byte at 9 and the length at 10: 1 +
// 4 + 4 + 1 + 4 = 14. The chunks start right after.
constexpr int HeaderBytes = 14;

std::vector<uint8_t> Bytes(File& file) { return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize()); }

// Reads the signed count that opens a chunk. Chunks can start at odd offsets, such as 14 + 3 = 17,
// so the bytes are copied instead of read through an int16_t pointer.
int16_t ChunkCount(const std::vector<uint8_t>& bytes, size_t at)
{
    int16_t count = 0;
    std::memcpy(&count, bytes.data() + at, 2);
    return count;
}

void PutInt(std::vector<uint8_t>& bytes, size_t at, int32_t value) { std::memcpy(bytes.data() + at, &value, 4); }

// Puts the bytes into a File and rewinds it, so that the reader starts at the header. The answer
// and the map are passed on as the reader leaves them.
bool Read(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& map)
{
    File file;
    file.SaveBytes(bytes.data(), int(bytes.size()));
    file.Seek(0);
    return ReadDiscoveryMap(file, map);
}

}  // namespace

TEST(DiscoveryMapCodingTest, AnUndiscoveredMapIsThirtyTwoRunsAfterTheHeader)
{
    const std::vector<uint8_t> zeros(static_cast<size_t>(DiscoveryMapBytes), 0);
    File file;
    WriteDiscoveryMap(file, zeros.data());
    const std::vector<uint8_t> bytes = Bytes(file);
    // A run takes three bytes, a count and the repeated value, and the count is the length less
    // one. 32767 therefore means 32768 bytes, and 32 such runs cover 1024 * 1024.
    ASSERT_EQ(bytes.size(), size_t(HeaderBytes + 32 * 3));
    EXPECT_EQ(bytes[0], 1);
    int32_t header[2] = {};
    std::memcpy(header, bytes.data() + 1, 8);
    EXPECT_EQ(header[0], 1024);
    EXPECT_EQ(header[1], 1024);
    EXPECT_EQ(bytes[9], 1);
    for (size_t at = HeaderBytes; at < bytes.size(); at += 3)
    {
        EXPECT_EQ(ChunkCount(bytes, at), 32767);
        EXPECT_EQ(bytes[at + 2], 0);
    }
}

// The last stretch of the map is shorter than a run: one run when its bytes
// are equal, one literal chunk otherwise.
TEST(DiscoveryMapCodingTest, AShortTailIsOneRunOrOneLiteral)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> tail;
        // The count expected in the file: length less one for a run, so five equal bytes give 4
        // and a single byte gives 0, or the negated length for a literal, so seven mixed bytes
        // give -7.
        int16_t count;
    };
    const Case cases[] = {
        {"equal bytes", {7, 7, 7, 7, 7}, 4},
        {"mixed bytes", {1, 2, 3, 4, 5, 6, 7}, -7},
        {"one byte", {9}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The map ends in 255s broken by a 0, so the tail starts a chunk of its own.
        std::vector<uint8_t> map(static_cast<size_t>(DiscoveryMapBytes), 255);
        const size_t tailAt = map.size() - c.tail.size();
        std::copy(c.tail.begin(), c.tail.end(), map.begin() + std::ptrdiff_t(tailAt));
        File file;
        WriteDiscoveryMap(file, map.data());
        const std::vector<uint8_t> bytes = Bytes(file);
        // Finds the last chunk by stepping back from the end of the file: three bytes for a run,
        // or the count and its literal bytes, 2 + 7 = 9 in the mixed case.
        const size_t chunk = bytes.size() - (c.count < 0 ? 2 + c.tail.size() : 3);
        EXPECT_EQ(ChunkCount(bytes, chunk), c.count);
        std::vector<uint8_t> back;
        ASSERT_TRUE(Read(bytes, back));
        EXPECT_TRUE(back == map);
    }
}

TEST(DiscoveryMapCodingTest, DamagedFilesAreRefusedAndTheMapKept)
{
    std::vector<uint8_t> map(static_cast<size_t>(DiscoveryMapBytes));
    // The value changes every 3000 bytes. It wraps from 255 to 0 at byte 768000, so neighbouring
    // stretches still differ and the map needs many chunks.
    for (size_t i = 0; i < map.size(); ++i)
        map[i] = uint8_t(i / 3000);
    File file;
    WriteDiscoveryMap(file, map.data());
    const std::vector<uint8_t> good = Bytes(file);

    struct Case
    {
        const char* name;
        // Damages a fresh copy of the good file in place, so the cases do not affect each other.
        void (*spoil)(std::vector<uint8_t>&);
    };
    const Case cases[] = {
        {"width 512", [](std::vector<uint8_t>& b) { PutInt(b, 1, 512); }},
        {"height 2048", [](std::vector<uint8_t>& b) { PutInt(b, 5, 2048); }},
        {"huge height", [](std::vector<uint8_t>& b) { PutInt(b, 5, 0x7FFFFFFF); }},
        {"marker 2", [](std::vector<uint8_t>& b) { b[9] = 2; }},
        {"length one short", [](std::vector<uint8_t>& b) { PutInt(b, 10, DiscoveryMapBytes - 1); }},
        {"cut in the chunks", [](std::vector<uint8_t>& b) { b.resize(b.size() / 2); }},
        {"cut in the header", [](std::vector<uint8_t>& b) { b.resize(7); }},
        {"a run past the map",
         [](std::vector<uint8_t>& b) {
             // 31 runs of 32768 and one byte, then a run of 32768 again.
             b.resize(HeaderBytes);
             // FF 7F is 32767, a run of 32768. With the single byte after the loop the map is
             // filled to 31 * 32768 + 1 = 1015809, which leaves 32767 bytes, so the final run is
             // one too long.
             for (int i = 0; i < 31; ++i)
                 b.insert(b.end(), {0xFF, 0x7F, 0x01});
             b.insert(b.end(), {0x00, 0x00, 0x02});
             b.insert(b.end(), {0xFF, 0x7F, 0x03});
         }},
        {"a literal past the map",
         [](std::vector<uint8_t>& b) {
             // 31 runs of 32768 and one byte leave 32767 bytes to fill.
             b.resize(HeaderBytes);
             for (int i = 0; i < 31; ++i)
                 b.insert(b.end(), {0xFF, 0x7F, 0x01});
             b.insert(b.end(), {0x00, 0x00, 0x02});
             b.insert(b.end(), {0x00, 0x80});   // -32768: one literal byte too many
             // All 32768 announced bytes are present, so the file does not run out before the map
             // does.
             b.insert(b.end(), 32768, 0x05);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = good;
        c.spoil(bytes);
        // A size and value no valid map would have, so both a resize and a partial write by the
        // reader would show.
        std::vector<uint8_t> kept(16, 42);
        EXPECT_FALSE(Read(bytes, kept));
        EXPECT_EQ(kept, std::vector<uint8_t>(16, 42));
    }
    std::vector<uint8_t> back;
    // The undamaged bytes must still load, or the refusals above would prove nothing.
    ASSERT_TRUE(Read(good, back));
    EXPECT_TRUE(back == map);
}

// Gives each test a hidden window, a renderer with a GL context on it, and a world whose scene
// name and file path decide where the map is saved. SetUp builds these in order of dependency, and
// tests then call MakeMap before saving or loading.
class DiscoveryMapFileGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mLogger = std::make_unique<SLVLogger>();
        mPools = std::make_unique<ThreadPoolPair>();
        InstallShippedData({"Shaders"});
        ASSERT_TRUE(mGLWindow.Open("discovery map test", WindowSize, WindowSize));
        mRenderer = std::make_unique<Renderer>();
        mDraw = std::make_unique<WorldDraw>(*mRenderer);
        ASSERT_TRUE(mRenderer->Context().Create(mGLWindow.Window(), VectorI(WindowSize, WindowSize)));
        mRenderer->Frames().mPreferredThreaded = false;
        mRenderer->Frames().mPreferredInstant = true;
        mRenderer->Frames().SetInstantMode(true);
        mWorld = std::make_unique<WorldFixture>();
        mWorld->MakeScene();
        NamesOf(mWorld->Core()).mName = "Alpha";
        // The file lands below Discoveries\ in a folder named after this
        // test's scratch folder, removed at the end.
        mFolderName = std::filesystem::path(mScratch.NativePath()).filename().string();
        // Widens byte by byte, which is right only for an ASCII folder name.
        NamesOf(mWorld->Core()).mFilePath = std::u16string(mFolderName.begin(), mFolderName.end());
    }
    void TearDown() override
    {
        // TearDown also runs when an ASSERT ended SetUp early. The name is then still empty, and
        // remove_all would be aimed at the whole Discoveries folder, with the files of other tests
        // in it.
        if (!mFolderName.empty())
        {
            const auto discoveries = std::filesystem::path(mScratch.NativePath()).parent_path() / "Discoveries";
            std::error_code ec;
            std::filesystem::remove_all(discoveries / mFolderName, ec);
            std::filesystem::remove(discoveries, ec);   // only when no other test uses it
        }
        // Takes things down in reverse order: the drawing code refers to the renderer, and the
        // renderer goes while its window is still open.
        mWorld.reset();
        mDraw.reset();
        mRenderer.reset();
        mGLWindow.Close();
        mPools.reset();
        mLogger.reset();
    }

    // Creates the texture and stores its id in the frame's daylight data. Save and load receive
    // only the frame and answer false until this is done. Returns null when creation fails, so
    // callers check the result first.
    RenderTexture* MakeMap()
    {
        RenderTexture* map =
            mRenderer->Records().CreateRenderTexture(VectorI(DiscoveryMapSide, DiscoveryMapSide), 1, false);
        if (map)
            mWorld->Frame().mDayLight.mDiscoveryMapFile = map->mId;
        return map;
    }
    std::vector<uint8_t> ReadBack(RenderTexture& map)
    {
        // Filled with 0x11 beforehand, so a read that delivers nothing does not pass for a cleared
        // map.
        std::vector<uint8_t> texels(static_cast<size_t>(DiscoveryMapBytes), 0x11);
        EXPECT_TRUE(ReadRenderTextureRed(*mRenderer, map, VectorI(1024, 1024), texels.data()));
        return texels;
    }
    void Fill(RenderTexture& map, const std::vector<uint8_t>& texels)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on, though it is marked
        // as failed.
        ASSERT_TRUE(UploadRenderTextureRed(*mRenderer, map, VectorI(1024, 1024), texels.data()));
    }
    std::string FilePath() const
    {
        return (std::filesystem::path(mScratch.NativePath()).parent_path() / "Discoveries" / mFolderName / "Alpha.dm")
            .string();
    }

    TempDataFolder mScratch;
    std::string mFolderName;
    std::unique_ptr<SLVLogger> mLogger;
    std::unique_ptr<ThreadPoolPair> mPools;
    HiddenGLWindow mGLWindow;
    std::unique_ptr<Renderer> mRenderer;
    std::unique_ptr<WorldDraw> mDraw;
    std::unique_ptr<WorldFixture> mWorld;
};

TEST_F(DiscoveryMapFileGLTest, ASavedMapLoadsBackUnchangedAndClearsTheResetFlag)
{
    EXPECT_FALSE(mDraw->SaveDiscoveryMap(&mWorld->Frame())) << "no map drawn yet";
    EXPECT_FALSE(mDraw->LoadDiscoveryMap(&mWorld->Frame()));
    RenderTexture* map = MakeMap();
    ASSERT_NE(map, nullptr);
    // Rows differ from each other, so a flipped or shifted load shows.
    std::vector<uint8_t> seen(static_cast<size_t>(DiscoveryMapBytes));
    // Each row adds 7 modulo 256. The first 300 columns are flat, and the rest fall by one every
    // four texels: row 1, column 400 gives 7 + 255 - 100 = 162. Flat and changing stretches thus
    // both go through the coding.
    for (size_t i = 0; i < seen.size(); ++i)
        seen[i] = uint8_t((i / 1024) * 7 + (i % 1024 < 300 ? 0 : 255 - (i % 1024) / 4));
    Fill(*map, seen);
    ASSERT_TRUE(mDraw->SaveDiscoveryMap(&mWorld->Frame()));
    ASSERT_TRUE(std::filesystem::exists(FilePath()));

    // Clears the texture, so the texels compared below can only have come from the file.
    Fill(*map, std::vector<uint8_t>(static_cast<size_t>(DiscoveryMapBytes), 0));
    mWorld->Frame().mDrawing.mDiscoveryMapReset = true;
    ASSERT_TRUE(mDraw->LoadDiscoveryMap(&mWorld->Frame()));
    EXPECT_FALSE(mWorld->Frame().mDrawing.mDiscoveryMapReset);
    EXPECT_TRUE(ReadBack(*map) == seen);
}

TEST_F(DiscoveryMapFileGLTest, ARefusedFileLeavesTheTextureAndTheFlag)
{
    RenderTexture* map = MakeMap();
    ASSERT_NE(map, nullptr);
    const std::vector<uint8_t> before(static_cast<size_t>(DiscoveryMapBytes), 200);
    Fill(*map, before);
    ASSERT_TRUE(mDraw->SaveDiscoveryMap(&mWorld->Frame()));
    // The saved file with a width of 512.
    std::filesystem::path path = FilePath();
    {
        FILE* f = std::fopen(path.c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        const int32_t width = 512;
        // Offset 1 is the width, just behind the leading byte. Mode r+b leaves the rest of the
        // file as saved.
        std::fseek(f, 1, SEEK_SET);
        std::fwrite(&width, 4, 1, f);
        std::fclose(f);
    }
    // The texture now differs from the 200s in the file, so even a partly applied load would be
    // noticed.
    Fill(*map, std::vector<uint8_t>(static_cast<size_t>(DiscoveryMapBytes), 9));
    mWorld->Frame().mDrawing.mDiscoveryMapReset = true;
    EXPECT_FALSE(mDraw->LoadDiscoveryMap(&mWorld->Frame()));
    EXPECT_TRUE(mWorld->Frame().mDrawing.mDiscoveryMapReset);
    EXPECT_TRUE(ReadBack(*map) == std::vector<uint8_t>(static_cast<size_t>(DiscoveryMapBytes), 9));
}

TEST_F(DiscoveryMapFileGLTest, AFailedWriteAnswersFalseAndKeepsTheOldFile)
{
    RenderTexture* map = MakeMap();
    ASSERT_NE(map, nullptr);
    Fill(*map, std::vector<uint8_t>(static_cast<size_t>(DiscoveryMapBytes), 1));
    ASSERT_TRUE(mDraw->SaveDiscoveryMap(&mWorld->Frame()));
    std::ifstream in(FilePath(), std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // A map of 77s codes to different bytes than the saved map of 1s, so a replaced file cannot
    // pass for the old one.
    Fill(*map, std::vector<uint8_t>(static_cast<size_t>(DiscoveryMapBytes), 77));
    // The disk fills up while the new file is written beside the old one.
    win::SetWriteFaultHookForTests(
        [](const std::u16string&, win::WriteStage stage) { return stage == win::WriteStage::Write ? 28 : 0; });
    // The result is kept and checked only after the hook is gone. A hook left in place would make
    // writes in later tests fail too.
    const bool saved = mDraw->SaveDiscoveryMap(&mWorld->Frame());
    win::SetWriteFaultHookForTests(nullptr);
    EXPECT_FALSE(saved);
    std::ifstream again(FilePath(), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), old);
}

}  // namespace SLV::test
