// The frame decoder: pictures bottom row first, and the acknowledgements
// that let the browser send the next frame only while someone shows them.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "platform/htmlkit/BrowserMessages.h"
#include "platform/htmlkit/FrameDecoder.h"

namespace SLV {
namespace {

// A 2 x 2 PNG, base64: its top row red, its bottom row blue.
std::string TwoRowPng()
{
    const uint8_t pixels[16] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    std::string png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
        },
        &png, 2, 2, 4, pixels, 8);
    return EncodeBase64(png.data(), png.size());
}

TEST(FrameDecoderTest, PicturesComeBottomRowFirst)
{
    std::vector<uint8_t> pixels;
    std::string scratch;
    int width = 0, height = 0;
    ASSERT_TRUE(DecodePngFrame(TwoRowPng(), pixels, width, height, scratch));
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4), (std::vector<uint8_t>{0, 0, 255, 255}));
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin() + 8, pixels.begin() + 12), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_FALSE(DecodePngFrame("bm90IGEgcGljdHVyZQ==", pixels, width, height, scratch));
    EXPECT_FALSE(DecodePngFrame("", pixels, width, height, scratch));
}

TEST(FrameDecoderTest, AFrameIsAcknowledgedWhileTheOneBeforeWasTaken)
{
    FrameDecoder decoder;
    auto slot = std::make_shared<FrameSlot>();
    std::atomic<int> acks{0};
    auto ack = [&acks] { ++acks; };
    const std::string png = TwoRowPng();

    decoder.Queue(slot, png, ack);
    decoder.Drain();
    EXPECT_EQ(acks, 1) << "the first frame goes on at once";
    EXPECT_EQ(slot->mSerial, 1u);

    decoder.Queue(slot, png, ack);
    decoder.Drain();
    EXPECT_EQ(acks, 1) << "nobody took the last frame: the browser waits";
    decoder.Queue(slot, png, ack);
    decoder.Drain();
    EXPECT_EQ(acks, 1);
    EXPECT_EQ(slot->mSerial, 3u);

    FrameDecoder::FrameTaken(*slot);
    EXPECT_EQ(acks, 3) << "taking the newest frame lets every held one go";
    decoder.Queue(slot, png, ack);
    decoder.Drain();
    EXPECT_EQ(acks, 4);

    // A frame that is no picture changes nothing and holds nothing back.
    decoder.Queue(slot, "not a picture", ack);
    decoder.Drain();
    EXPECT_EQ(acks, 5);
    EXPECT_EQ(slot->mSerial, 4u);
}

}  // namespace
}  // namespace SLV
