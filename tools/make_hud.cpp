// Makes the players' HUD pictures shipped in data/Textures/UI/:
// "Crosshair.png" (a ring with four ticks), "UI Bar.png" (the fill of a bar,
// white so that its colour tints it), "UI Bar BG.png" (its frame), and the
// resource bars of the assembly HUD: for metals, carbon, water and silicon a
// frame "hud_res_bar_<2i>b.png" (55 x 6) and a fill "hud_res_bar_<2i+1>.png"
// (54 x 5) in the colour of the resource's mass text.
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

// The resource bars' frame: dark, with a darker rim so the empty bar still reads as a slot.
Picture ResourceBarBackground()
{
    Picture p(55, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 55; ++x)
        {
            const bool edge = x == 0 || y == 0 || x == 54 || y == 5;
            p.Set(x, y, uint8_t(edge ? 20 : 60), uint8_t(edge ? 255 : 200));
        }
    return p;
}

// A resource bar's fill in its colour, brightest along the top row.
Picture ResourceBarFill(int r, int g, int b)
{
    auto clamp = [](int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); };
    Picture p(54, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 54; ++x)
        {
            const int shade = 40 - 25 * y;
            uint8_t* px = &p.rgba[(size_t(y) * p.w + x) * 4];
            px[0] = clamp(r + shade);
            px[1] = clamp(g + shade);
            px[2] = clamp(b + shade);
            px[3] = 255;
        }
    return p;
}

bool WriteResourceBars(const std::string& folder)
{
    // Metals, carbon, water, silicon.
    const int colours[4][3] = {{255, 0, 0}, {0, 171, 4}, {81, 154, 244}, {255, 238, 125}};
    for (int i = 0; i < 4; ++i)
    {
        const std::string base = folder + "hud_res_bar_";
        if (!ResourceBarBackground().Write(base + std::to_string(2 * i) + "b.png") ||
            !ResourceBarFill(colours[i][0], colours[i][1], colours[i][2]).Write(base + std::to_string(2 * i + 1) + ".png"))
            return false;
    }
    return true;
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
                    BarBackground().Write(folder + "UI Bar BG.png") && WriteResourceBars(folder);
    if (!ok)
    {
        std::fprintf(stderr, "make_hud: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
