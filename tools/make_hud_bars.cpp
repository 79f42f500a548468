// Makes the HUD's resource bar pictures shipped in data/Textures/UI/: for each
// of metals, carbon, water and silicon a background "hud_res_bar_<2i>b.png"
// (55 x 6) and a fill "hud_res_bar_<2i+1>.png" (54 x 5) in the colour of the
// resource's mass text.
//
//   make_hud_bars <data folder>

#include <stb_image_write.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Rgb
{
    int r, g, b;
};

uint8_t Clamp(int v)
{
    return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

// A dark frame with a lighter inner edge, so the empty bar still reads as a slot.
std::vector<uint8_t> Background(int w, int h)
{
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            const uint8_t v = edge ? 20 : 60;
            p[0] = p[1] = p[2] = v;
            p[3] = edge ? 255 : 200;
        }
    return rgba;
}

// The resource colour, brightest along the top row and darker downwards.
std::vector<uint8_t> Fill(int w, int h, Rgb c)
{
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            const int shade = 40 - 25 * y;
            p[0] = Clamp(c.r + shade);
            p[1] = Clamp(c.g + shade);
            p[2] = Clamp(c.b + shade);
            p[3] = 255;
        }
    return rgba;
}

bool Write(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba)
{
    if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4))
    {
        std::fprintf(stderr, "make_hud_bars: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make_hud_bars <data folder>\n");
        return 1;
    }
    const std::string folder = std::string(argv[1]) + "/Textures/UI/";
    // Metals, carbon, water, silicon: the colours of their HUD mass texts.
    const Rgb colours[4] = {{255, 0, 0}, {0, 171, 4}, {81, 154, 244}, {255, 238, 125}};
    for (int i = 0; i < 4; ++i)
    {
        if (!Write(folder + "hud_res_bar_" + std::to_string(2 * i) + "b.png", 55, 6, Background(55, 6)))
            return 1;
        if (!Write(folder + "hud_res_bar_" + std::to_string(2 * i + 1) + ".png", 54, 5, Fill(54, 5, colours[i])))
            return 1;
    }
    return 0;
}
