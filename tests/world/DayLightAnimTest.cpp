/*
 * Takes day light animations through their whole life: baking light maps into frames, writing and
 * reading the data, and keeping only the frames near the current time in memory. A bake runs from
 * the presets through StartBake, one BakeFrame per index and FinishBake, and leaves its bytes in
 * mDataFile. Load restores the header and the frame list but not the frames' contents;
 * UpdateResidentFrames or SetTime brings those in. A frame's mState is 1 while it is not loaded
 * and 0 once it is finished. With a pool, loads stay pending until they are polled or completed.
 */
#include "world/DayLightAnim.h"

#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/ThreadPool.h"

#include "common/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace SLV {
namespace {

// A frame covers this map with 66 by 66 fragments of 64 pixels, placed 63 apart so that neighbours
// share an edge. Cell 5 therefore starts at pixel 5 * 63 = 315.
constexpr int32_t MapSide = 4096;
constexpr size_t MapBytes = size_t(MapSide) * MapSide;

// A black map with one lit square strictly inside fragment cell (5, 5).
std::vector<uint8_t> MixedMap()
{
    std::vector<uint8_t> map(MapBytes, 0);
    // Pixels 330 to 340 are 15 to 25 within the cell, well clear of the edges it shares with its
    // neighbours.
    for (int32_t y = 330; y <= 340; ++y)
        std::fill_n(map.begin() + y * MapSide + 330, 11, uint8_t(200));
    return map;
}

// A released frame has no fragments, so it counts 0 for any mark.
int32_t CountCells(const DayLightAnimFrame& frame, int16_t mark)
{
    return int32_t(std::count(frame.mFragments.data, frame.mFragments.data + frame.mFragments.count, mark));
}

TEST(DayLightAnimBake, FramesReadBackFromTheSceneFile)
{
    DayLightAnim baked;
    baked.mPresetFramesCount = 3;
    // Without blur the pixels come back exactly as they went in, which the checks on single pixels
    // need.
    baked.mPresetBlur = 0;
    baked.mPresetSurfaceAmbientBlur = 0;
    baked.StartBake();
    std::vector<uint8_t> black(MapBytes, 0);
    std::vector<uint8_t> white(MapBytes, 255);
    std::vector<uint8_t> mixed = MixedMap();
    // One frame of each kind: all dark, all lit, and one with a single cell that needs pixels of
    // its own.
    baked.BakeFrame(0, black.data());
    baked.BakeFrame(1, white.data());
    baked.BakeFrame(2, mixed.data());
    baked.FinishBake();
    EXPECT_EQ(baked.mDirtyFragmentsCount, 1);
    // Only the mixed cell stores pixels, 64 * 64 of them; the rest is the surface ambient map at
    // one byte per pixel.
    EXPECT_EQ(baked.mTotalDataSize, 64 * 64 + int32_t(MapBytes));

    // The scene file holds the data after some bytes of its own.
    test::TempDataFolder folder;
    File scene;
    scene.SaveBytes("scene body", 10);
    scene.SaveBytes(baked.mDataFile.GetData(), baked.mDataFile.GetSize());
    const std::u16string path = folder.DrivePath() + u"\\scene.bin";
    ASSERT_TRUE(scene.Save(path));

    File stored;
    ASSERT_TRUE(stored.Load(path));
    ASSERT_TRUE(stored.Seek(10));
    DayLightAnim anim;
    // Matches the ten bytes written in front, behind which the bake's data begins.
    anim.mDataBaseOffset = 10;
    ASSERT_TRUE(anim.PeekHeader(stored));
    // Peeking puts the position back, so Load can start from the same place.
    EXPECT_EQ(stored.GetPosition(), 10);
    ASSERT_TRUE(anim.Load(stored, path));
    ASSERT_EQ(anim.mFrames.count, 3);
    // Loading lists the frames but does not bring in their contents.
    EXPECT_EQ(anim.mFrames.data[0]->mState, 1);

    anim.UpdateResidentFrames(0, 0);  // frames 0 and 1 at once
    const DayLightAnimFrame& dark = *anim.mFrames.data[0];
    EXPECT_EQ(CountCells(dark, FragmentDark), 66 * 66);
    EXPECT_EQ(dark.mMeshes.count, 0);
    EXPECT_EQ(CountCells(*anim.mFrames.data[1], FragmentLit), 66 * 66);

    anim.UpdateResidentFrames(2, 0);
    const DayLightAnimFrame& frame = *anim.mFrames.data[2];
    ASSERT_EQ(frame.mState, 0);
    ASSERT_EQ(frame.mMeshes.count, 1);
    // Cells are stored row by row, 66 to a row, so cell (5, 5) is at 335.
    EXPECT_EQ(frame.mFragments.data[5 + 66 * 5], 0);
    EXPECT_EQ(CountCells(frame, FragmentDark), 66 * 66 - 1);
    const Mesh& mesh = *frame.mMeshes.data[0];
    ASSERT_EQ(mesh.mPixels.count, 64 * 64);
    EXPECT_EQ(mesh.mPixels.data[15 * 64 + 15], 200);  // pixel (330, 330)
    // The row just above the lit square is still black, so the fragment was not cut one row off.
    EXPECT_EQ(mesh.mPixels.data[14 * 64 + 15], 0);
    // Fragments are 63 pixels apart at a quarter of a unit per pixel: cell 5 starts at 78.75.
    EXPECT_FLOAT_EQ(mesh.mVertices.data[0].mX, 5 * 63 * 0.25f);
    // Frame 1 left the window (2 and its next, 0) and was released.
    EXPECT_EQ(anim.mFrames.data[1]->mState, 1);
    EXPECT_EQ(anim.mFrames.data[1]->mFragments.count, 0);
}

// The next bake's settings stay within what a load accepts, so a bake made
// with any of them is not refused when its scene file is read back.
TEST(DayLightAnimBake, PresetsOutsideWhatAFileCarriesAreBroughtWithinIt)
{
    struct Case
    {
        int32_t frames, blur, ambientBlur;
        int32_t framesKept, blurKept, ambientBlurKept;
    };
    // The frame count is held to 2 to 2000 and both blurs to 0 to 100. The last two rows are in
    // range, one of them at the limits, and must come through unchanged.
    const Case cases[] = {
        {5000, 150, 101, 2000, 100, 100},
        {-3, -1, -7, 2, 0, 0},
        {12, 7, 3, 12, 7, 3},
        {2000, 100, 0, 2000, 100, 0},
    };
    for (const Case& c : cases)
    {
        DayLightAnim baked;
        baked.SetPresetFramesCount(c.frames);
        baked.SetPresetBlur(c.blur);
        baked.SetPresetSurfaceAmbientBlur(c.ambientBlur);
        EXPECT_EQ(baked.mPresetFramesCount, c.framesKept) << c.frames;
        EXPECT_EQ(baked.mPresetBlur, c.blurKept) << c.blur;
        EXPECT_EQ(baked.mPresetSurfaceAmbientBlur, c.ambientBlurKept) << c.ambientBlur;
        // The bake's header is what a load looks at first.
        baked.StartBake();
        EXPECT_EQ(baked.mFrames.count, c.framesKept) << c.frames;
        File data;
        data.SaveBytes(baked.mDataFile.GetData(), baked.mDataFile.GetSize());
        // Writing leaves the position at the end, so the header can only be read after going back.
        ASSERT_TRUE(data.Seek(0));
        EXPECT_TRUE(DayLightAnim().PeekHeader(data)) << c.frames;
    }
}

// The 16 MB surface ambient map exists only while a bake or a scene's data
// put light into it; a load without that part leaves it dark and released.
TEST(DayLightAnimBake, TheSurfaceAmbientMapIsHeldOnlyWhileItHoldsLight)
{
    DayLightAnim baked;
    baked.mPresetFramesCount = 2;
    baked.mPresetBlur = 0;
    baked.mPresetSurfaceAmbientBlur = 0;
    // Setting the frame count alone must not allocate the map.
    baked.SetFramesCount(4);
    EXPECT_EQ(baked.mSurfaceAmbientMap.count, 0);
    baked.StartBake();
    EXPECT_EQ(baked.mSurfaceAmbientMap.count, 0);
    std::vector<uint8_t> mixed = MixedMap();
    // A frame baked without a light map adds no light, so it does not create the ambient map
    // either.
    baked.BakeFrame(0, nullptr);
    EXPECT_EQ(baked.mSurfaceAmbientMap.count, 0);
    baked.BakeFrame(1, mixed.data());
    baked.FinishBake();
    ASSERT_EQ(size_t(baked.mSurfaceAmbientMap.count), MapBytes);
    // Only one frame had light and the ambient blur is 0, so the map equals that frame's light
    // exactly.
    EXPECT_TRUE(std::equal(mixed.begin(), mixed.end(), baked.mSurfaceAmbientMap.data));

    File data;
    data.SaveBytes(baked.mDataFile.GetData(), baked.mDataFile.GetSize());
    ASSERT_TRUE(data.Seek(0));
    DayLightAnim anim;
    ASSERT_TRUE(anim.Load(data, u"DATA:Scenes\\none.bin"));
    ASSERT_EQ(size_t(anim.mSurfaceAmbientMap.count), MapBytes);
    EXPECT_TRUE(std::equal(mixed.begin(), mixed.end(), anim.mSurfaceAmbientMap.data));

    // The same data cut before its ambient part.
    File cut;
    // The ambient part comes last, so dropping 64 bytes from the end damages it.
    cut.SaveBytes(baked.mDataFile.GetData(), baked.mDataFile.GetSize() - 64);
    ASSERT_TRUE(cut.Seek(0));
    // The animation still holds the map of the load before, which this one has to release. Its
    // return value is left open on purpose of the check, which is about the map alone.
    anim.Load(cut, u"DATA:Scenes\\none.bin");
    EXPECT_EQ(anim.mSurfaceAmbientMap.count, 0);
    anim.SetFramesCount(4);
    EXPECT_EQ(anim.mSurfaceAmbientMap.count, 0);
}

TEST(DayLightAnimBake, BlurSpreadsLightIntoNeighbouringFragments)
{
    DayLightAnim anim;
    anim.SetFramesCount(2);
    std::vector<uint8_t> map = MixedMap();
    std::atomic<int32_t> dirty{0};
    DayLightAnimFrame& frame = *anim.mFrames.data[0];
    // The blur works in the caller's map itself, which is why the pixels are read from map
    // afterwards.
    frame.CreateFromLightMap(map.data(), 5, dirty, false);
    EXPECT_EQ(dirty, 1);
    // The passes carry light a few pixels out, doubled; the square's middle saturates.
    EXPECT_EQ(map[335 * MapSide + 335], 255);
    EXPECT_GT(map[335 * MapSide + 328], 0);
    // Twenty pixels out nothing arrives. The cell begins at 315, five pixels further in, so the
    // mixed cell stays the only one counted and no cell is marked as blurred.
    EXPECT_EQ(map[335 * MapSide + 310], 0);
    EXPECT_EQ(frame.mFragments.data[5 + 66 * 5], FragmentMixed);
    EXPECT_EQ(CountCells(frame, FragmentBlurred), 0);
}

// Data with a header of the given values and no frames.
void WriteHeader(File& file, uint32_t magic, int32_t count, int32_t blur, int32_t ambientBlur)
{
    // The order and widths must match what PeekHeader reads: a byte, the magic, then count, blur
    // and ambient blur. The position is left at the end, so callers go back to 0 before reading.
    file.SaveUChar(2);
    file.SaveUInt(magic);
    file.SaveInt(count);
    file.SaveInt(blur);
    file.SaveInt(ambientBlur);
}

TEST(DayLightAnimData, BadHeadersLoadNoFramesAndKeepThePresets)
{
    // Each row breaks a single field: the magic, or one value just outside its range, such as 2001
    // frames where 2000 is the most.
    const struct
    {
        uint32_t magic;
        int32_t count;
        int32_t blur;
        int32_t ambientBlur;
    } cases[] = {{0x12345678u, 10, 5, 5}, {0x1F7E3B90u, 2001, 5, 5}, {0x1F7E3B90u, 10, 101, 5},
                 {0x1F7E3B90u, -1, 5, 5}, {0x1F7E3B90u, 10, 5, 101}, {0x1F7E3B90u, 10, 5, -1}};
    for (const auto& c : cases)
    {
        DayLightAnim anim;
        // The presets differ from the values in the headers, and 99 is a stale count. After a
        // refused load the count must be 7 and the blur 3, which shows that they come from the
        // presets.
        anim.mPresetFramesCount = 7;
        anim.mPresetBlur = 3;
        anim.mFramesCount = 99;
        File file;
        WriteHeader(file, c.magic, c.count, c.blur, c.ambientBlur);
        file.Seek(0);
        EXPECT_FALSE(anim.PeekHeader(file)) << c.count << " " << c.blur << " " << c.ambientBlur;
        EXPECT_FALSE(anim.Load(file, u""));
        EXPECT_EQ(anim.mFrames.count, 0);
        EXPECT_EQ(anim.mFramesCount, 7);
        EXPECT_EQ(anim.mBlur, 3);
    }
    DayLightAnim empty;
    File none;
    EXPECT_FALSE(empty.PeekHeader(none));

    // A good header is refused while this animation's own surface blur is negative.
    DayLightAnim own;
    File good;
    WriteHeader(good, 0x1F7E3B90u, 10, 5, 5);
    good.Seek(0);
    EXPECT_TRUE(own.PeekHeader(good));
    own.mSurfaceAmbientBlur = -1;
    EXPECT_FALSE(own.PeekHeader(good));
    // The position is back at the start after a refusal too.
    EXPECT_EQ(good.GetPosition(), 0);
}

TEST(DayLightAnimData, AFrameWhoseRecordLiesOutsideTheDataFinishesEmpty)
{
    SLVLogger logger;
    DayLightAnim anim;
    File data;
    WriteHeader(data, 0x1F7E3B90u, 2, 0, 0);
    // Behind the header come a 1 with a run-length coded map and a 0 with nothing after it, which
    // Load accepts for a count of two.
    data.SaveUChar(1);
    std::vector<uint8_t> map = MixedMap();
    data.SaveBytesRLE(map.data(), int(MapBytes));
    data.SaveUChar(0);
    data.Seek(0);
    ASSERT_TRUE(anim.Load(data, u""));
    EXPECT_FALSE(anim.Load(data, u"")) << "the second read starts at the end";
    data.Seek(0);
    ASSERT_TRUE(anim.Load(data, u""));
    // The path given to Load is empty, so the frames' bytes are supplied through mDataFile.
    anim.mDataFile.SaveBytes(data.GetData(), data.GetSize());
    anim.mFrames.data[0]->mStreamOffset = data.GetSize() - 2;  // runs past the end
    anim.UpdateResidentFrames(0, 0);
    // A record that cannot be read still ends in state 0, only without fragments, and asking such
    // a frame for a mesh gives null.
    EXPECT_EQ(anim.mFrames.data[0]->mState, 0);
    EXPECT_EQ(anim.mFrames.data[0]->mFragments.count, 0);
    EXPECT_EQ(anim.GetFragmentMesh(anim.mFrames.data[0], VectorI(5, 5), nullptr), nullptr);
}

TEST(DayLightAnimFrames, AFutureWithoutAResultIsDroppedNotThrown)
{
    // The animation is never handed this logger, yet its errors are counted here, so it has to
    // exist before the calls that log.
    SLVLogger logger;
    DayLightAnim anim;
    anim.SetFramesCount(2);
    // An entry made without a load behind it has no result to fetch. Polling and completing are
    // separate ways through the list, so each gets its own entry, and each drops it with one
    // logged error.
    anim.mPendingLoads.emplace_back();
    EXPECT_NO_THROW(anim.PollFrameLoads());
    EXPECT_TRUE(anim.mPendingLoads.empty());
    anim.mPendingLoads.emplace_back();
    EXPECT_NO_THROW(anim.CompleteFrameLoads());
    EXPECT_EQ(logger.errors.count, 2);
}

TEST(DayLightAnimColors, GradientsBlendAndWrap)
{
    DayLightAnim anim;
    anim.SetDefaultColors();
    const ColorRGBA halfway = ColorRGBA(130, 20, 0, 255).GetMorphedTo(ColorRGBA(255, 255, 255, 255), 0.5f);
    EXPECT_EQ(DayLightAnim::GetGradientColor(anim.mLightColors, 0.35f, 0.0f), halfway);
    // The last argument shifts the time: 0.3 + 0.05 asks for the same point as 0.35 above.
    EXPECT_EQ(DayLightAnim::GetGradientColor(anim.mLightColors, 0.3f, 0.05f), halfway);

    BasicArray<DayColorKey> keys;
    keys.Add({0.2f, ColorRGBA(255, 0, 0, 255)});
    keys.Add({0.8f, ColorRGBA(0, 0, 255, 255)});
    // From 0.8 round to 0.2 is a gap of 0.4, and 0.1 lies 0.3 into it: 0.75 of the way from blue
    // to red.
    EXPECT_EQ(DayLightAnim::GetGradientColor(keys, 0.1f, 0.0f),
              ColorRGBA(0, 0, 255, 255).GetMorphedTo(ColorRGBA(255, 0, 0, 255), 0.75f));
    BasicArray<DayColorKey> none;
    EXPECT_EQ(DayLightAnim::GetGradientColor(none, 0.4f, 0.0f), ColorRGBA(255, 255, 255, 255));
}

TEST(DayLightAnimFrames, CurrentFrameAndWeightsFollowTheDay)
{
    DayLightAnim anim;
    // One frame is raised to two, so that the current frame has another one to blend into.
    anim.SetFramesCount(1);
    EXPECT_EQ(anim.mFramesCount, 2);
    anim.SetFramesCount(200);
    const struct
    {
        float fraction;
        int32_t frame;
        int32_t current;
        int32_t next;
    } cases[] = {{0.5f, 100, 255, 0}, {0.5025f, 100, 127, 127}};
    for (const auto& c : cases)
    {
        anim.SetTime(c.fraction * anim.mDayTimer.mTimeLimit);
        EXPECT_EQ(anim.mCurrentFrameIndex, c.frame);
        EXPECT_EQ(anim.mCurrentFrame, anim.mFrames.data[c.frame]);
        EXPECT_EQ(anim.mNextFrame, anim.mFrames.data[c.frame + 1]);
        EXPECT_NEAR(anim.GetCurrentFrameColor(0.0f).mAlpha, c.current, 1);
        EXPECT_NEAR(anim.GetNextFrameColor(0.0f).mAlpha, c.next, 1);
    }
}

TEST(DayLightAnimFrames, TimesThatCannotBePlacedStartTheDayAtDawn)
{
    DayLightAnim anim;
    anim.SetFramesCount(20);
    // None of these can be turned into a frame index, so each must leave timer and index at 0.
    for (const float angle : {std::nanf(""), INFINITY, -INFINITY})
    {
        anim.SetTime(angle);
        EXPECT_EQ(anim.mCurrentFrameIndex, 0) << angle;
        EXPECT_EQ(anim.mDayTimer.mTime, 0.0f) << angle;
    }
    // An endless speed from a file must not leave the looping day undefined.
    anim.mSpeed = INFINITY;
    anim.Update(0.016f);
    EXPECT_EQ(anim.mDayTimer.mTime, 0.0f);
    EXPECT_EQ(anim.mCurrentFrameIndex, 0);
}

TEST(DayLightAnimFrames, MovingOneFrameKeepsTheWindowAndReleasesTheRest)
{
    // Declared before the animation, so it is destroyed after it and outlives the loads that run
    // on it.
    ThreadPool pool(2);
    DayLightAnim anim;
    anim.mPool = &pool;
    anim.SetFramesCount(40);
    anim.UpdateResidentFrames(10, 3);
    anim.CompleteFrameLoads();
    anim.UpdateResidentFrames(11, 3);
    for (int32_t i = 0; i < 40; ++i)
    {
        const int32_t state = anim.mFrames.data[i]->mState;
        // Three frames either side of 11. Frame 7 has left the window and is released; frame 14 is
        // new and may still be loading, so the check is only that it is not in state 1.
        if (i >= 8 && i <= 14)
            EXPECT_NE(state, 1) << i;
        else
            EXPECT_EQ(state, 1) << i;
    }
    anim.CompleteFrameLoads();
}

// Many frames with light data, read on the pool while the day moves.
TEST(DayLightAnimThreads, LoadsRunOnThePoolAndFinishOnTheMainThread)
{
    ThreadPool pool(4);
    DayLightAnim baked;
    baked.mPresetFramesCount = 12;
    baked.mPresetBlur = 0;
    baked.mPresetSurfaceAmbientBlur = 0;
    baked.StartBake();
    std::vector<uint8_t> map = MixedMap();
    for (int32_t i = 0; i < 12; ++i)
        baked.BakeFrame(i, map.data());
    baked.FinishBake();

    DayLightAnim anim;
    anim.mPool = &pool;
    File stored;
    // A copy of the baked bytes, as Load moves the position of the file it reads.
    ASSERT_TRUE(stored.LoadFromFileAt(baked.mDataFile, 0, baked.mDataFile.GetSize()));
    ASSERT_TRUE(anim.Load(stored, u""));
    anim.mDataFile.SaveBytes(baked.mDataFile.GetData(), baked.mDataFile.GetSize());
    // Single steps, jumps and a wrap from 11 to 0, so the wanted frame is sometimes loaded ahead,
    // sometimes not.
    const int32_t steps[] = {1, 2, 3, 2, 7, 8, 11, 0, 5, 4, 10, 9, 3, 6};
    for (int32_t step : steps)
    {
        // Aims at the middle of a frame's share of the day, where rounding cannot tip the index to
        // a neighbour.
        anim.SetTime((float(step) + 0.5f) / 12.0f * anim.mDayTimer.mTimeLimit);
        ASSERT_EQ(anim.mCurrentFrameIndex, step);
        // SetTime has to return with the current frame finished, even if its load was still on the
        // pool.
        ASSERT_EQ(anim.mCurrentFrame->mState, 0);
        EXPECT_EQ(anim.mCurrentFrame->mMeshes.count, 1);
        anim.Update(0.0f);
    }
    anim.CompleteFrameLoads();
    std::string text;
    // 12 frames of 66 * 66 = 4356 cells are 52272 in all.
    EXPECT_NE(anim.GetStatsText(text).find(" of 52272\r\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace SLV
