// The command buffer's format and record-time effects. These buffers are not
// in instant mode, so nothing here needs GL.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include <GL/gl.h>

#include "foundation/SLVLogger.h"
#include "render/gl/GLRenderCom.h"

namespace SLV::test {

namespace {

class GLRenderComTest : public ::testing::Test
{
protected:
    void SetUp() override { mCom.mInstant = 0; }

    // Types of the recorded commands, in order.
    std::vector<int> Types() const
    {
        // Payload bytes, indexed by command type; -1 marks the type whose length depends on its
        // data. A payload that changes size needs its entry changed here, or the walk below loses
        // its place.
        static const int sizes[30] = {4, 8, 28, 16, 20, 16, 4, 16, 32, 12, 20, 4, 8, 16, 4,
                                      4, 4, 4,  4,  -1, 4, 24, 8, 24, 200, 8, 24, 8, 16, 8};
        std::vector<int> types;
        int32_t position = 0;
        for (int i = 0; i < mCom.mCommandCount; ++i)
        {
            // A command is a 4-byte header, with the type in its first byte, followed by the
            // payload.
            int type = mCom.mBuffer.data[position];
            types.push_back(type);
            int size = sizes[type];
            if (size < 0)
            {
                int32_t n;
                // The byte count is the last field of the 48-byte fixed part, at offset 44, and
                // the data follows it. With 64 bytes of data the payload is 112 bytes and the
                // whole command 116.
                std::memcpy(&n, mCom.mBuffer.data + position + 4 + 44, 4);
                size = 48 + n;
            }
            position += 4 + size;
        }
        // Ending exactly at the write position shows that the sizes matched. The types 2, 2, 0, 2
        // take 32 + 32 + 8 + 32 = 104 bytes.
        EXPECT_EQ(position, mCom.mWritePosition);
        return types;
    }

    GLRenderCom mCom;
};

TEST_F(GLRenderComTest, GrowsByWholeStepsUntilTheCommandFits)
{
    struct Case
    {
        int32_t capacity;
        int32_t step;
        int32_t used;
        int32_t payload;
        int32_t expectedCapacity;
    };
    // A command needs 4 bytes more than its payload. With 60 used, a payload of 8 reaches 72, so
    // one step of 16 makes 80. A payload of 1000 needs 1004, and 59 steps on top of 64 make 1008.
    // Doubling passes 128, 256 and 512 to reach 1024. Zero cannot grow by doubling, so the last
    // case expects exactly its 4 + 4 bytes.
    const Case cases[] = {
        {64, 16, 0, 8, 64},         // fits
        {64, 16, 60, 8, 80},        // one step
        {64, 16, 0, 1000, 1008},    // payload bigger than the step: several steps
        {64, 0, 60, 8, 128},        // no step: doubling
        {64, 0, 0, 1000, 1024},     // doubling until it fits
        {0, 0, 0, 4, 8},            // empty buffer without a step
    };
    for (const Case& c : cases)
    {
        GLRenderCom com;
        com.mBuffer.SetSize(0, c.capacity);
        com.mGrowStep = c.step;
        // The filler's own header takes 4 bytes, so the write position lands exactly on the wanted
        // value.
        if (c.used > 0)
            com.AddCommand(RenderCommandType::ResetState, c.used - 4);
        // The pointer leads into the buffer and is good only until the next command, which may
        // make the buffer grow and move.
        uint8_t* payload = com.AddCommand(RenderCommandType::UploadTexture, c.payload);
        ASSERT_NE(payload, nullptr);
        EXPECT_EQ(com.mBuffer.capacity, c.expectedCapacity) << c.capacity << " " << c.step << " " << c.payload;
        EXPECT_LE(payload + c.payload, com.mBuffer.data + com.mBuffer.capacity);
        EXPECT_EQ(payload[-4], uint8_t(RenderCommandType::UploadTexture));
        EXPECT_EQ(com.mWritePosition, c.used + 4 + c.payload);
        std::memset(payload, 0xAB, size_t(c.payload));   // the whole payload is writable
    }
}

TEST_F(GLRenderComTest, EmptyingKeepsTheCapacity)
{
    mCom.SetTintColor(ColorRGBA(1, 2, 3, 4));
    // Taken after the first command, which may itself have enlarged the buffer.
    const int32_t capacity = mCom.mBuffer.capacity;
    mCom.Empty();
    EXPECT_EQ(mCom.mCommandCount, 0);
    EXPECT_EQ(mCom.mWritePosition, 0);
    EXPECT_EQ(mCom.mBuffer.count, 0);
    EXPECT_EQ(mCom.mBuffer.capacity, capacity);
}

TEST_F(GLRenderComTest, SameViewIsRecordedOnceUntilAReset)
{
    const RectF view(0.0f, 0.0f, 100.0f, 50.0f);
    mCom.SetView(view, 0.5f, 0.0f, 0.0f);
    mCom.SetView(view, 0.5f, 0.0f, 0.0f);
    mCom.SetView(view, 0.25f, 0.0f, 0.0f);
    mCom.ResetState();
    mCom.SetView(view, 0.25f, 0.0f, 0.0f);
    // The second call repeats the first and is dropped, and the third has a new angle. The fourth
    // equals the third but is recorded, because the reset (type 0) made the buffer forget its
    // view.
    EXPECT_EQ(Types(), (std::vector<int>{2, 2, 0, 2}));
}

TEST_F(GLRenderComTest, ModeFlagsRecordOnlyChanges)
{
    mCom.SetLightMapMode(false);
    mCom.SetColorFogMode(false);
    mCom.SetDiscoveryLightMode(false);
    EXPECT_EQ(mCom.mCommandCount, 0);
    mCom.SetLightMapMode(true);
    mCom.SetLightMapMode(true);
    mCom.SetColorFogMode(true);
    mCom.SetDiscoveryLightMode(true);
    mCom.SetDiscoveryLightMode(false);
    // Type 16 appears once for two equal calls, while 18 appears twice, for switching on and then
    // off.
    EXPECT_EQ(Types(), (std::vector<int>{16, 17, 18, 18}));
    EXPECT_TRUE(mCom.mLightMapMode);
    EXPECT_TRUE(mCom.mColorFogMode);
    EXPECT_FALSE(mCom.mDiscoveryLightMode);
}

TEST_F(GLRenderComTest, BlendModeStoresTheResolvedFactors)
{
    mCom.SetBlendMode(3);
    // The factors are looked up while recording and stored in the command, so this change must not
    // reach the one already in the buffer.
    mCom.mBlendTable[3][0] = GL_ZERO;   // a later change of the table
    BlendPayload payload;
    std::memcpy(&payload, mCom.mBuffer.data + 4, sizeof(payload));
    EXPECT_EQ(payload.mSource, uint32_t(GL_SRC_ALPHA));
    EXPECT_EQ(payload.mDestination, uint32_t(GL_ONE_MINUS_SRC_COLOR));
    EXPECT_EQ(mCom.mBlendSource, uint32_t(GL_SRC_ALPHA));
    mCom.SetBlendMode(21);   // outside the table
    mCom.SetBlendMode(-1);
    // Modes outside the table are ignored and record nothing, leaving just the first call's
    // command.
    EXPECT_EQ(mCom.mCommandCount, 1);
}

// Nothing is executed in this test, so the values checked come from what ResetState does to the
// buffer's members while recording.
TEST_F(GLRenderComTest, ResetRestoresTheRecordedState)
{
    mCom.SetTintEnabled(true);
    mCom.SetTintColor(ColorRGBA(10, 20, 30, 0));
    mCom.SetLightMapMode(true);
    mCom.SetBlendMode(2);
    mCom.ResetState();
    EXPECT_FALSE(mCom.mTintEnabled);
    EXPECT_EQ(mCom.GetTintColor(), ColorRGBA(255, 255, 255, 255));
    EXPECT_FALSE(mCom.mLightMapMode);
    // The blend state after a reset is this pair and not that of mode 0, which has the two factors
    // the other way round.
    EXPECT_EQ(mCom.mBlendSource, uint32_t(GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_EQ(mCom.mBlendDestination, uint32_t(GL_SRC_ALPHA));
    EXPECT_EQ(mCom.mCurrentProgram, -1);
}

TEST_F(GLRenderComTest, NullTargetsRecordNothing)
{
    mCom.BindMesh(nullptr);
    mCom.BindMeshWithProgram(nullptr, 3, nullptr);
    mCom.MakeCurrent(nullptr, nullptr);
    mCom.SwapBuffers(nullptr);
    mCom.DeleteMeshBuffers(nullptr);
    mCom.DeleteRenderTexture(nullptr);
    // A null target is dropped while recording, so none of these calls leaves a command for a
    // handler to meet later.
    EXPECT_EQ(mCom.mCommandCount, 0);
}

TEST_F(GLRenderComTest, UnknownTypeStopsExecution)
{
    // The fixture has no logger, so the test keeps its own alive for the error that is read back
    // at the end.
    auto logger = std::make_unique<SLVLogger>();
    mCom.AddCommand(RenderCommandType(RenderCommandTypeLast + 1), 4);
    // Written through AddCommand and not SetTintEnabled, so only execution could set mTintEnabled;
    // that it stays false shows the run stopped at the unknown type.
    uint8_t* tint = mCom.AddCommand(RenderCommandType::SetTintEnabled, 4);
    tint[0] = 1;
    EXPECT_FALSE(mCom.ProcessBuffer());
    EXPECT_FALSE(mCom.mTintEnabled);   // the command after it did not run
    // The ring's index points at the newest entry, so this checks the latest error.
    EXPECT_EQ(gSLVLogger->errors.entries[gSLVLogger->errors.index], "process render buffer error!");
}

TEST_F(GLRenderComTest, InstantModeStillFillsTheBuffer)
{
    mCom.mInstant = 1;
    mCom.SetTintColor(ColorRGBA(1, 2, 3, 4));
    mCom.SetTintEnabled(true);
    EXPECT_EQ(mCom.mCommandCount, 2);
    // The commands ran as they were recorded, and a second run would repeat them, so the buffer
    // refuses with false.
    EXPECT_FALSE(mCom.ProcessBuffer());   // instant buffers never execute as a whole
    EXPECT_TRUE(mCom.mTintEnabled);
}

}  // namespace

}  // namespace SLV::test
