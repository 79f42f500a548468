// Makes the bitmap font shipped as data/Textures/Fonts/FontWhite32.png: a
// 640 x 240 grid of 16 x 6 cells of 40 pixels. Glyph g (the byte g + 31, so
// 1 is the space and 95 is '~') sits in column g mod 16 and row g div 16
// counted from the top, drawn white in the lower-left 32 x 32 pixels of its
// cell with its coverage as alpha. The 8-pixel gaps keep filtering from
// picking up the neighbours. Text moves the pen by one whole square per
// character, so the glyphs are DejaVu Sans Mono stretched sideways until the
// widest advance fills the square: letters then sit as close as in running
// text and words read as words, not as spaced-out letters.
//
//   make_font <data folder> [font file]

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int Columns = 16;
constexpr int Rows = 6;
constexpr int Cell = 40;
constexpr int Glyph = 32;
constexpr int Width = Columns * Cell;
constexpr int Height = Rows * Cell;

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: make_font <data folder> [font file]\n");
        return 2;
    }
    const std::string fontPath = argc > 2 ? argv[2] : "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    std::ifstream in(fontPath, std::ios::binary);
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo font;
    if (ttf.empty() || !stbtt_InitFont(&font, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)))
    {
        std::fprintf(stderr, "make_font: cannot read %s\n", fontPath.c_str());
        return 1;
    }

    // Ascent to descent fills the 32 pixels of a glyph square.
    const float scale = stbtt_ScaleForPixelHeight(&font, float(Glyph));
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);
    const float baseline = std::round(float(ascent) * scale);
    // Sideways, the widest advance of the printable characters fills the
    // square (every advance, for a monospaced face).
    int widest = 1;
    for (int code = 32; code < 127; ++code)
    {
        int advance = 0;
        int bearing = 0;
        stbtt_GetCodepointHMetrics(&font, code, &advance, &bearing);
        widest = std::max(widest, advance);
    }
    const float scaleX = float(Glyph) / float(widest);

    // White everywhere, so filtering at glyph edges never darkens them.
    std::vector<uint8_t> rgba(size_t(Width) * Height * 4, 255);
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 0;

    std::vector<uint8_t> coverage(size_t(Glyph) * Glyph);
    for (int g = 2; g < Columns * Rows; ++g)
    {
        const int code = g + 31;
        int advance = 0;
        int bearing = 0;
        stbtt_GetCodepointHMetrics(&font, code, &advance, &bearing);
        const float penX = (float(Glyph) - float(advance) * scaleX) * 0.5f;
        const float shiftX = penX - std::floor(penX);
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
        stbtt_GetCodepointBitmapBoxSubpixel(&font, code, scaleX, scale, shiftX, 0.0f, &x0, &y0, &x1, &y1);
        std::fill(coverage.begin(), coverage.end(), 0);
        // Where the glyph's box starts inside the 32 x 32 square, clipped to it.
        const int left = int(std::floor(penX)) + x0;
        const int top = int(baseline) + y0;
        const int w = x1 - x0;
        const int h = y1 - y0;
        std::vector<uint8_t> bitmap(size_t(std::max(w, 1)) * std::max(h, 1));
        if (w > 0 && h > 0)
            stbtt_MakeCodepointBitmapSubpixel(&font, bitmap.data(), w, h, w, scaleX, scale, shiftX, 0.0f, code);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const int gx = left + x;
                const int gy = top + y;
                if (gx >= 0 && gx < Glyph && gy >= 0 && gy < Glyph)
                    coverage[size_t(gy) * Glyph + gx] = bitmap[size_t(y) * w + x];
            }
        // The lower-left square of the cell, in top-down picture rows.
        const int cellX = (g % Columns) * Cell;
        const int cellY = (g / Columns) * Cell + (Cell - Glyph);
        for (int y = 0; y < Glyph; ++y)
            for (int x = 0; x < Glyph; ++x)
                rgba[(size_t(cellY + y) * Width + cellX + x) * 4 + 3] = coverage[size_t(y) * Glyph + x];
    }

    // Two nearly clear pixels in corners no glyph square reaches (the unused
    // cell of glyph 0 and the gap right of the last glyph): loading trims a
    // picture to its non-clear pixels, and the grid must keep its full size.
    rgba[3] = 1;
    rgba[rgba.size() - 1] = 1;

    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "Textures" / "Fonts";
    std::filesystem::create_directories(folder);
    const std::string out = (folder / "FontWhite32.png").string();
    if (!stbi_write_png(out.c_str(), Width, Height, 4, rgba.data(), Width * 4))
    {
        std::fprintf(stderr, "make_font: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s\n", out.c_str());
    return 0;
}
