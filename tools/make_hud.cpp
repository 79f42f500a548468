// Makes the players' HUD pictures shipped in data/Textures/UI/:
// "Crosshair.png" (a ring with four ticks), "UI Bar.png" (the fill of a bar,
// white so that its colour tints it) and "UI Bar BG.png" (its frame).
//
//   make_hud <data folder>

#include <stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Picture
{
    int w;
    int h;
    std::vector<uint8_t> rgba;

    Picture(int width, int height) : w(width), h(height), rgba(size_t(width) * height * 4) {}
    void Set(int x, int y, uint8_t grey, uint8_t alpha)
    {
        uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
        p[0] = p[1] = p[2] = grey;
        p[3] = alpha;
    }
    bool Write(const std::string& path) const
    {
        return stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4) != 0;
    }
};

// A white ring of radius 9 with a tick on each side, anti-aliased by 4x4 samples.
Picture Crosshair()
{
    Picture p(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                {
                    const float u = x + (sx + 0.5f) / 4 - 16.0f;
                    const float v = y + (sy + 0.5f) / 4 - 16.0f;
                    const float d = std::sqrt(u * u + v * v);
                    const bool ring = std::fabs(d - 9.0f) < 1.0f;
                    const bool tick = (std::fabs(u) < 1.0f && std::fabs(v) > 11.0f && std::fabs(v) < 15.0f) ||
                                      (std::fabs(v) < 1.0f && std::fabs(u) > 11.0f && std::fabs(u) < 15.0f);
                    hits += ring || tick;
                }
            p.Set(x, y, 255, uint8_t(hits * 255 / 16));
        }
    return p;
}

// White, slightly brighter along the top so the fill reads as a bar.
Picture BarFill()
{
    Picture p(64, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x)
            p.Set(x, y, uint8_t(y < 5 ? 255 : 215), 255);
    return p;
}

// A dark, half-transparent inside with a light one-pixel frame.
Picture BarBackground()
{
    Picture p(64, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const bool edge = x == 0 || y == 0 || x == 63 || y == 15;
            p.Set(x, y, uint8_t(edge ? 230 : 40), uint8_t(edge ? 255 : 140));
        }
    return p;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make_hud <data folder>\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/Textures/UI/";
    const bool ok = Crosshair().Write(folder + "Crosshair.png") && BarFill().Write(folder + "UI Bar.png") &&
                    BarBackground().Write(folder + "UI Bar BG.png");
    if (!ok)
    {
        std::fprintf(stderr, "make_hud: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
