// Makes the blueprint menu's pictures shipped in data/Textures/UI/Blueprint/:
// the window ("Menu Frame BG.png", "Menu Frame BG2.png", "Menu Frame.png"),
// the pad icons ("controller_cancel.png", "controller_B.png"), the category
// arrows ("ArrowUp.png", "ArrowDown.png") and the pieces of a blueprint frame
// laid over its 256-pixel thumbnail at their own size (256 x 256): the
// frames, the status badges, the two lights, the "not enough resources"
// warning, and the scan bar with its 36 bits (252 x 8, one bit 7 wide).
//
//   make_blueprint_menu <data folder>

#include <stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Rgba
{
    uint8_t r, g, b, a;
};

struct Picture
{
    int w;
    int h;
    std::vector<uint8_t> rgba;

    Picture(int width, int height) : w(width), h(height), rgba(size_t(width) * height * 4) {}
    void Set(int x, int y, Rgba c)
    {
        uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }
    // Coverage of inside(x, y) by 4x4 samples scales the colour's alpha.
    void Paint(Rgba c, const std::function<bool(float, float)>& inside)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                int hits = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        hits += inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4);
                if (hits > 0)
                    Set(x, y, {c.r, c.g, c.b, uint8_t(c.a * hits / 16)});
            }
    }
    bool Write(const std::string& path) const
    {
        return stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4) != 0;
    }
};

// Inside a rounded rectangle band of the given thickness along the edges.
std::function<bool(float, float)> Border(float w, float h, float inset, float thickness, float radius)
{
    return [=](float x, float y) {
        auto distance = [&](float e) {
            // Signed distance to a rounded box shrunk by e.
            const float hx = w * 0.5f - inset - e, hy = h * 0.5f - inset - e;
            const float qx = std::fabs(x - w * 0.5f) - (hx - radius);
            const float qy = std::fabs(y - h * 0.5f) - (hy - radius);
            const float ox = std::fmax(qx, 0.0f), oy = std::fmax(qy, 0.0f);
            return std::sqrt(ox * ox + oy * oy) + std::fmin(std::fmax(qx, qy), 0.0f) - radius;
        };
        return distance(0.0f) <= 0.0f && distance(thickness) > 0.0f;
    };
}

std::function<bool(float, float)> Disc(float cx, float cy, float r)
{
    return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

std::function<bool(float, float)> Box(float x1, float y1, float x2, float y2)
{
    return [=](float x, float y) { return x >= x1 && x < x2 && y >= y1 && y < y2; };
}

Picture Filled(int w, int h, Rgba c)
{
    Picture p(w, h);
    p.Paint(c, [](float, float) { return true; });
    return p;
}

Picture WindowShade()
{
    // Lighter at the top, so the window reads as a panel over the world.
    Picture p(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            p.Set(x, y, {90, 140, 200, uint8_t(60 - y * 50 / 63)});
    return p;
}

Picture FrameBorder(int size, float inset, float thickness, float radius, Rgba c)
{
    Picture p(size, size);
    p.Paint(c, Border(float(size), float(size), inset, thickness, radius));
    return p;
}

// The window's frame at the size it is drawn (the menu's 1050 x 356 plus the
// 16-pixel margin around it): a small picture stretched that far grew a border
// thick enough to hide the category names.
Picture MenuFrame()
{
    constexpr int W = 1050 + 32, H = 356 + 32;
    Picture p(W, H);
    p.Paint({120, 170, 230, 255}, Border(float(W), float(H), 13.0f, 3.0f, 10.0f));
    return p;
}

// A badge in the top left corner of the frame; shape tells partial, ready and new apart.
Picture Badge(Rgba c, int kind)
{
    Picture p(256, 256);
    p.Paint(c, Box(12, 12, 92, 30));
    const Rgba mark{255, 255, 255, 230};
    if (kind == 0)  // partial: a half-filled square
        p.Paint(mark, Box(18, 15, 30, 27));
    else if (kind == 1)  // ready: a tick
        p.Paint(mark, [](float x, float y) {
            const float d1 = std::fabs((y - 22.0f) - (x - 18.0f));
            const float d2 = std::fabs((y - 26.0f) + (x - 22.0f));
            return (x >= 18 && x <= 22 && d1 < 1.5f) || (x >= 22 && x <= 31 && d2 < 1.5f);
        });
    else  // new: a star-like disc
        p.Paint(mark, Disc(24, 21, 5));
    return p;
}

Picture Light(Rgba c)
{
    Picture p(256, 256);
    p.Paint({0, 0, 0, 160}, Disc(235, 21, 8.5f));
    p.Paint(c, Disc(235, 21, 6.5f));
    return p;
}

Picture NotEnoughResources()
{
    Picture p(256, 256);
    p.Paint({200, 30, 30, 200}, Box(12, 200, 244, 224));
    p.Paint({255, 255, 255, 230}, [](float x, float y) {
        // Warning stripes across the band.
        return y >= 204 && y < 220 && std::fmod(x + y, 16.0f) < 5.0f && x >= 16 && x < 240;
    });
    return p;
}

Picture Bar(bool bits)
{
    Picture p(252, 8);
    if (!bits)
    {
        p.Paint({20, 30, 40, 200}, Box(0, 0, 252, 8));
        return p;
    }
    for (int i = 0; i < 36; ++i)
        p.Paint({90, 200, 255, 255}, Box(i * 7.0f + 1.0f, 1.5f, i * 7.0f + 6.0f, 6.5f));
    return p;
}

Picture PadIcon(bool cancel)
{
    Picture p(64, 64);
    p.Paint(cancel ? Rgba{60, 60, 60, 230} : Rgba{200, 40, 40, 230}, Disc(32, 32, 28));
    const Rgba mark{255, 255, 255, 255};
    if (cancel)
        p.Paint(mark, [](float x, float y) {
            const float u = x - 32.0f, v = y - 32.0f;
            return std::fabs(u) < 14.0f && std::fabs(v) < 14.0f && (std::fabs(u - v) < 3.5f || std::fabs(u + v) < 3.5f);
        });
    else
        p.Paint(mark, [](float x, float y) {
            // A ring with a bar: the pad's B button.
            const float d = std::sqrt((x - 32.0f) * (x - 32.0f) + (y - 32.0f) * (y - 32.0f));
            return std::fabs(d - 14.0f) < 3.0f || (std::fabs(x - 26.0f) < 3.0f && std::fabs(y - 32.0f) < 16.0f);
        });
    return p;
}

Picture Arrow(bool up)
{
    Picture p(64, 32);
    p.Paint({220, 230, 255, 230}, [up](float x, float y) {
        const float t = up ? (32.0f - y) / 28.0f : y / 28.0f;  // 0 at the tip
        return t >= 0.0f && t <= 1.0f && std::fabs(x - 32.0f) <= t * 28.0f;
    });
    return p;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make_blueprint_menu <data folder>\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/Textures/UI/Blueprint/";
    const struct
    {
        const char* name;
        Picture picture;
    } pictures[] = {
        {"Menu Frame BG.png", Filled(64, 64, {14, 22, 36, 215})},
        {"Menu Frame BG2.png", WindowShade()},
        {"Menu Frame.png", MenuFrame()},
        {"controller_cancel.png", PadIcon(true)},
        {"controller_B.png", PadIcon(false)},
        {"ArrowUp.png", Arrow(true)},
        {"ArrowDown.png", Arrow(false)},
        {"BP Frame.png", FrameBorder(256, 4.0f, 5.0f, 12.0f, {200, 215, 235, 255})},
        {"BP Frame Red.png", FrameBorder(256, 4.0f, 5.0f, 12.0f, {220, 50, 50, 255})},
        {"BP Frame Light Red.png", Light({255, 60, 60, 255})},
        {"BP Frame Light Green.png", Light({60, 230, 90, 255})},
        {"BP Frame Status Partial.png", Badge({230, 140, 30, 230}, 0)},
        {"BP Frame Status Ready.png", Badge({50, 170, 80, 230}, 1)},
        {"BP Frame Status New.png", Badge({230, 200, 40, 230}, 2)},
        {"BP Not Enough Res.png", NotEnoughResources()},
        {"BP Frame Bar.png", Bar(false)},
        {"BP Frame Bar All Bits.png", Bar(true)},
    };
    for (const auto& p : pictures)
        if (!p.picture.Write(folder + p.name))
        {
            std::fprintf(stderr, "make_blueprint_menu: cannot write %s%s\n", folder.c_str(), p.name);
            return 1;
        }
    return 0;
}
