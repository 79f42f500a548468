// The painted parts of a page frame: what a view uploads of a frame, and
// where a text layer is blended, must hold every pixel the page painted.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ui/UIViewRenderer.h"

namespace SLV {
namespace {

constexpr int W = 64;
// High enough for seventeen rows 11 apart, the last of them at 176.
constexpr int H = 200;

struct Pixel
{
    int x, y;
    uint32_t rgba;
};

// Starts from an all-zero frame and writes each colour low byte first, so 0x00000001 touches only
// a pixel's first byte and 0x01000000 only its fourth, the alpha.
std::vector<uint8_t> Frame(const std::vector<Pixel>& painted)
{
    std::vector<uint8_t> frame(size_t(W) * H * 4, 0);
    for (const Pixel& p : painted)
        for (int i = 0; i < 4; ++i)
            frame[(size_t(p.y) * W + size_t(p.x)) * 4 + size_t(i)] = uint8_t(p.rgba >> (8 * i));
    return frame;
}

TEST(UIViewRenderer, PaintedRectsHoldEveryPaintedPixelAndLittleElse)
{
    struct Case
    {
        const char* name;
        std::vector<Pixel> painted;
        int margin;
        // Right and bottom edges are exclusive: pixel (30, 20) with margin 2 gives 28 to 33 and 18
        // to 23.
        std::vector<RectI> rects;
    };
    const uint32_t white = 0xFFFFFFFFu;
    // Rows 11 apart: sixteen rectangles are kept, seventeen are too many.
    std::vector<Pixel> sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen.push_back({5, i * 11, white});
    std::vector<Pixel> seventeen;
    // The columns move along too, so the bounding box has to grow in both directions: 17 wide and
    // 16 * 11 + 1 = 177 high.
    for (int i = 0; i < 17; ++i)
        seventeen.push_back({i, i * 11, white});
    // The pair of rows 10 and 18 against 10 and 19 fixes the limit for sharing: seven empty rows
    // between them still join, eight separate.
    const Case cases[] = {
        {"nothing painted", {}, 2, {}},
        {"one pixel, widened by the margin", {{30, 20, white}}, 2, {RectI(28, 18, 33, 23)}},
        {"at the corners the margin stops at the frame",
         {{0, 0, white}, {W - 1, H - 1, white}},
         3,
         {RectI(0, 0, 4, 4), RectI(W - 4, H - 4, W, H)}},
        {"colour without alpha still counts", {{10, 10, 0x00000001u}}, 0, {RectI(10, 10, 11, 11)}},
        {"alpha alone counts", {{10, 10, 0x01000000u}}, 0, {RectI(10, 10, 11, 11)}},
        {"rows a few apart share a rectangle spanning their columns",
         {{3, 10, white}, {40, 18, white}},
         0,
         {RectI(3, 10, 41, 19)}},
        {"rows far apart get one each",
         {{3, 10, white}, {40, 19, white}},
         0,
         {RectI(3, 10, 4, 11), RectI(40, 19, 41, 20)}},
        {"a row's first and last pixel bound it",
         {{7, 5, white}, {9, 5, white}, {50, 5, white}},
         0,
         {RectI(7, 5, 51, 6)}},
        {"many rectangles become their bounding box", seventeen, 0, {RectI(0, 0, 17, 177)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> frame = Frame(c.painted);
        // Starts with a stale rectangle, which the call must replace and not append to, even when
        // nothing is painted.
        std::vector<RectI> rects{RectI(1, 2, 3, 4)};
        FindPaintedRects(frame.data(), W, H, c.margin, rects);
        EXPECT_EQ(rects, c.rects);
    }
    std::vector<RectI> rects;
    const std::vector<uint8_t> frame = Frame(sixteen);
    FindPaintedRects(frame.data(), W, H, 0, rects);
    EXPECT_EQ(rects.size(), sixteen.size());
    // The sixteen rectangles are still in the list here, so a null frame has to clear it.
    FindPaintedRects(nullptr, W, H, 2, rects);
    EXPECT_TRUE(rects.empty());
}

}  // namespace
}  // namespace SLV
