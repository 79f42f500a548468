// Makes the edit-window skin shipped as
// data/Textures/Editor/EditWindowFrameStuff.png, a 128 x 32 picture whose
// pieces lie where the window frame builder cuts them (pixels, y from the top):
//
//   title bar            x 0..19,  y 0..18  (left corner, stretched middle, right corner)
//   left / right edge    x 20..25 / 24..29, y 0..17 (stretched downwards)
//   bottom corners       x 30..35 / 34..39, y 0..5  (also the top corners without a title bar, mirrored)
//   bottom edge          x 41..49, y 0..5
//   buttons              close x 53..68, second x 70..84, first x 86..100, y 1..15
//
// Every border piece is shaded by its distance to the window's outside, so
// the pieces join up; the frame is light grey and takes the vertex colour.
//
// It also makes the plain pictures that tinted quads draw with:
// data/Textures/Lights/frag_white.png, 16 x 16 opaque white; the default
// light data/Textures/Lights/light1.png, 128 x 128 white whose alpha falls
// smoothly from the middle to 0 at the inscribed circle; and the water
// fill, data/Textures/Water/water1.png, 64 x 64 soft ripples that tile in
// both directions (whole sine periods across the picture), light so that the
// water colours tint it.
//
// The ground of scene previews, data/Textures/Editor/Scene File BG.png,
// 256 x 256 opaque: a dusky sky over a dark ground band inside a light rim.
//
// And the editor's two joint icons, 32 x 32 each: data/Textures/Editor/joint2.png,
// an amber ring around a dark pin, and data/Textures/Editor/joint.png, a blue
// ring crossed by a dark cross; both on a clear ground.
//
// The edit compass, three 60 x 60 pictures drawn over each other: the dark
// disc data/Textures/Editor/compass_bg.png, the face compass.png (ticks every
// 45 degrees and a needle pointing up; it turns with the edit camera) and the
// white rim compass_fg.png, which the follow-gravity colour tints. And the
// HUD logo data/Textures/SLV Logo/GK Powered by Solvane.png, 128 x 32: a dark
// rounded plate with a ringed mark and three bars.
//
// For the edit windows: data/Textures/Editor/EditWindowFrameSel.png, the
// skin again in a blue selection tint; data/Textures/Editor/white.png, 16 x 16
// opaque white; and data/Textures/Editor/loading.png, 96 x 24, three light
// dots on a clear ground, painted into a page while it loads.
//
// The transform tool bar's sixteen buttons, 30 x 30 each:
// data/Textures/Editor/nbtn_<name>.png, a dark rounded plate with a light
// glyph drawn in strokes.
//
// The loading screens' logos, on a clear ground, drawn at their own size:
// data/Textures/SLV Logo/Solvane-Full-Colour-NoFX-With-Texture-Twitch.png,
// 384 x 96, the engine's ringed mark in full colour with a fine diagonal
// texture over three bars; and data/Textures/SLV Logo/Glebora Kelvans Logo
// Medium.png, 256 x 128, the game's planet crossed by an orbit over two bars.
//
// The buttons the edit windows draw themselves, rounded plates in the
// colour of their group with a lighter second picture for the lit or
// switched-on state: the blueprint editor's mode buttons (button1a.png to
// button5b.png, 40 x 40), its history, view-switch and joint-tool buttons
// (btn_blueprint_*.png), its save question (bp_save.png, bp_dontsave.png,
// bp_cancel.png), the navigation bar's labels, volume bars and buttons
// (label_*.png, btn_vbar*.png, btn_reset_config*.png, btn_quit.png,
// btn_navigate_*.png, 24 pixels high at most so both rows fit the 63-pixel
// bar), and the pose timeline's two markers timeline_bar1.png and
// timeline_bar2.png, 6 x 19. The backdrops of blueprint and particle-system
// thumbnails, "Blueprint BG.png" and "Blueprint PS.png", 256 x 256.
//
// The drag-and-drop overlay's two pictures: "Drop Target Rect Border.png",
// 16 x 16 white whose alpha softens towards its edges, stretched along each
// zone border; and "Drop Target.png", 64 x 64, a white ring around an orange
// one with an arrow pointing down into them, drawn under the cursor.
// The library pages' decals, 24 x 24 on a clear ground, beside the pages in
// data/Editor: decal_overriden_by_workshop.png (a blue disc with a down
// arrow: a workshop copy is used instead), decal_overriden_by_scene.png (a
// green disc with a square: the scene's own copy is used instead),
// decal_published.png (a violet disc with an up arrow) and decal_curated.png
// (a gold disc with a star).
//
// The navigation bar's buttons and labels, and the blueprint editor's mode,
// history, joint-tool and save-question buttons, carry their words, white in
// DejaVu Sans Bold, centred on the plate; the editor's 24-pixel view switches
// carry a glyph of what they show instead.
//
//   make_skin <data folder> [font file]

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
#include <utility>
#include <vector>

namespace {

constexpr int Width = 128;
constexpr int Height = 32;

struct Rgba
{
    uint8_t r, g, b, a;
};

const Rgba Clear{0, 0, 0, 0};
const Rgba Outer{70, 72, 80, 255};
const Rgba Light{238, 239, 243, 255};
const Rgba Body{205, 207, 214, 255};
const Rgba Inner{130, 132, 140, 255};
const Rgba Glyph{45, 47, 55, 255};

class Canvas
{
public:
    Canvas() : mPixels(size_t(Width) * Height, Clear) {}
    void Set(int x, int y, Rgba c)
    {
        if (x >= 0 && x < Width && y >= 0 && y < Height)
            mPixels[size_t(y) * Width + x] = c;
    }
    const std::vector<Rgba>& Pixels() const { return mPixels; }

private:
    std::vector<Rgba> mPixels;
};

// Border shading by distance to the outside: outer line, highlight, body, inner line.
Rgba Band(int distance)
{
    static const Rgba bands[5] = {Outer, Light, Body, Body, Inner};
    return bands[std::clamp(distance, 0, 4)];
}

Rgba TitleFill(int y)
{
    const float t = float(y - 1) / 15.0f;
    auto mix = [t](int a, int b) { return uint8_t(float(a) + (float(b) - float(a)) * t); };
    return {mix(228, 186), mix(229, 188), mix(234, 196), 255};
}

void DrawTitleBar(Canvas& c)
{
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 20; ++x)
        {
            Rgba p = TitleFill(y);
            if (y == 0 || x == 0 || x == 18)
                p = Outer;
            else if (y == 1 || x == 1)
                p = Light;
            else if (y == 17)
                p = Inner;
            if (x == 19)
                p = c.Pixels()[size_t(y) * Width + 18];   // filter guard: a copy of the last column
            c.Set(x, y, p);
        }
    // Rounded top corners.
    for (int x : {0, 18})
        c.Set(x, 0, Clear);
    c.Set(1, 0, Clear);
    c.Set(17, 0, Clear);
    c.Set(0, 1, Clear);
    c.Set(18, 1, Clear);
}

void DrawBorders(Canvas& c)
{
    for (int y = 0; y < 18; ++y)
    {
        for (int x = 20; x <= 24; ++x)
            c.Set(x, y, Band(x - 20));
        for (int x = 25; x <= 28; ++x)
            c.Set(x, y, Band(28 - x));
        c.Set(29, y, Outer);
    }
    for (int y = 0; y < 6; ++y)
    {
        const int fromBottom = 4 - std::min(y, 4);
        for (int x = 30; x <= 34; ++x)
            c.Set(x, y, Band(std::min(x - 30, fromBottom)));
        for (int x = 35; x <= 38; ++x)
            c.Set(x, y, Band(std::min(38 - x, fromBottom)));
        c.Set(39, y, Band(fromBottom));
        for (int x = 40; x <= 49; ++x)
            c.Set(x, y, Band(fromBottom));
    }
    // Rounded outer corners.
    c.Set(30, 4, Clear);
    c.Set(38, 4, Clear);
    c.Set(30, 5, Clear);
    c.Set(38, 5, Clear);
}

// A button face with a dark rim; the glyph is drawn by the caller.
void DrawButton(Canvas& c, int left, int right)
{
    for (int y = 1; y < 15; ++y)
        for (int x = left; x < right; ++x)
        {
            const bool rim = y == 1 || y == 14 || x == left || x == right - 1;
            const bool corner = (y == 1 || y == 14) && (x == left || x == right - 1);
            c.Set(x, y, corner ? Clear : rim ? Outer : TitleFill(y));
        }
}

void DrawButtons(Canvas& c)
{
    // Close: a cross.
    DrawButton(c, 53, 68);
    for (int i = 0; i < 7; ++i)
    {
        for (int t = 0; t < 2; ++t)
        {
            c.Set(57 + i + t, 4 + i, Glyph);
            c.Set(63 - i + t, 4 + i, Glyph);
        }
    }
    // Second: a window outline.
    DrawButton(c, 70, 84);
    for (int x = 73; x <= 80; ++x)
    {
        c.Set(x, 4, Glyph);
        c.Set(x, 5, Glyph);
        c.Set(x, 11, Glyph);
    }
    for (int y = 4; y <= 11; ++y)
    {
        c.Set(73, y, Glyph);
        c.Set(80, y, Glyph);
    }
    // First: a bar.
    DrawButton(c, 86, 100);
    for (int x = 89; x <= 96; ++x)
    {
        c.Set(x, 10, Glyph);
        c.Set(x, 11, Glyph);
    }
}

// The skin in the selection tint: blue kept, red and green lowered.
std::vector<Rgba> SelectionTint(const std::vector<Rgba>& skin)
{
    std::vector<Rgba> tinted = skin;
    for (Rgba& p : tinted)
    {
        p.r = uint8_t(p.r * 55 / 100);
        p.g = uint8_t(p.g * 75 / 100);
    }
    return tinted;
}

// Three soft dots in a row, the loading sign.
std::vector<uint8_t> LoadingDots(int width, int height)
{
    std::vector<uint8_t> pixels(size_t(width) * height * 4, 0);
    const float radius = float(height) * 0.3f;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            float cover = 0.0f;
            for (int dot = 0; dot < 3; ++dot)
            {
                const float cx = float(width) * (0.25f + 0.25f * float(dot));
                const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - float(height) * 0.5f);
                cover = std::max(cover, std::clamp(radius - d + 0.5f, 0.0f, 1.0f));
            }
            uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
            p[0] = p[1] = p[2] = 230;
            p[3] = uint8_t(cover * 220.0f);
        }
    return pixels;
}

// Writes a picture below data/Textures; false after a message when it cannot.
bool WritePicture(const std::filesystem::path& data, const char* folder, const char* name, int width, int height,
                  const void* rgba)
{
    const std::filesystem::path dir = data / "Textures" / folder;
    std::filesystem::create_directories(dir);
    const std::string out = (dir / name).string();
    if (!stbi_write_png(out.c_str(), width, height, 4, rgba, width * 4))
    {
        std::fprintf(stderr, "make_skin: cannot write %s\n", out.c_str());
        return false;
    }
    std::printf("%s\n", out.c_str());
    return true;
}

// White, alpha (1 - d^2)^2 at the distance d from the middle in radii.
std::vector<uint8_t> LightPicture(int side)
{
    std::vector<uint8_t> rgba(size_t(side) * side * 4, 255);
    const float centre = float(side) / 2.0f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            const float dx = (float(x) + 0.5f - centre) / centre;
            const float dy = (float(y) + 0.5f - centre) / centre;
            const float fall = std::max(0.0f, 1.0f - (dx * dx + dy * dy));
            rgba[(size_t(y) * side + x) * 4 + 3] = uint8_t(std::lround(255.0f * fall * fall));
        }
    // Loading trims a picture to its non-clear pixels: two nearly clear
    // corners keep the light at its full size, centred on the disc.
    rgba[3] = 1;
    rgba[rgba.size() - 1] = 1;
    return rgba;
}

// Ripples of whole periods over the side, so the picture tiles seamlessly.
std::vector<Rgba> WaterPixels(int side)
{
    std::vector<Rgba> pixels(size_t(side) * size_t(side));
    const float turn = 6.2831853f / float(side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            const float wave = std::sin(turn * float(2 * x + y)) * 0.5f + std::sin(turn * float(3 * y - x)) * 0.3f +
                               std::cos(turn * float(x + 4 * y)) * 0.2f;
            const int level = std::clamp(int(215.0f + 35.0f * wave), 0, 255);
            pixels[size_t(y) * size_t(side) + size_t(x)] = {uint8_t(level - 20), uint8_t(level - 8), uint8_t(level), 255};
        }
    return pixels;
}

// A joint icon: a ring of outer radius 0.85 and width 0.22 (in half-sides)
// around either a pin (a disc of radius 0.32) or a cross of width 0.18;
// edges smoothed by 4 x 4 samples per pixel.
std::vector<Rgba> JointIcon(int side, bool cross)
{
    const Rgba ring = cross ? Rgba{80, 170, 255, 255} : Rgba{255, 190, 40, 255};
    const Rgba mark{40, 42, 50, 255};
    std::vector<Rgba> pixels(size_t(side) * size_t(side), Clear);
    const float half = float(side) / 2.0f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            int ringHits = 0;
            int markHits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                {
                    const float dx = (float(x) + (float(sx) + 0.5f) / 4.0f - half) / half;
                    const float dy = (float(y) + (float(sy) + 0.5f) / 4.0f - half) / half;
                    const float d = std::sqrt(dx * dx + dy * dy);
                    if (d <= 0.85f && d >= 0.63f)
                        ++ringHits;
                    else if (cross ? (d < 0.63f && (std::fabs(dx) < 0.09f || std::fabs(dy) < 0.09f)) : d <= 0.32f)
                        ++markHits;
                }
            const Rgba& c = ringHits >= markHits ? ring : mark;
            const int hits = ringHits + markHits;
            if (hits > 0)
                pixels[size_t(y) * size_t(side) + size_t(x)] = {c.r, c.g, c.b, uint8_t(hits * 255 / 16)};
        }
    // Loading trims a picture to its non-clear pixels: two nearly clear
    // corners keep the icon centred at its full size.
    pixels.front().a = 1;
    pixels.back().a = 1;
    return pixels;
}

// Coverage of a pixel by a disc or ring, smoothed over one pixel.
float Cover(float distance, float inner, float outer)
{
    return std::clamp(outer - distance + 0.5f, 0.0f, 1.0f) * std::clamp(distance - inner + 0.5f, 0.0f, 1.0f);
}

void Blend(std::vector<Rgba>& pixels, int width, int x, int y, Rgba c, float cover)
{
    if (cover <= 0.0f || x < 0 || y < 0 || x >= width || size_t(y) * size_t(width) + size_t(x) >= pixels.size())
        return;
    Rgba& p = pixels[size_t(y) * size_t(width) + size_t(x)];
    const float a = cover * float(c.a) / 255.0f;
    const float keep = 1.0f - a;
    const float outA = a + float(p.a) / 255.0f * keep;
    auto mix = [&](uint8_t src, uint8_t dst) {
        if (outA <= 0.0f)
            return uint8_t(0);
        return uint8_t(std::lround((float(src) * a + float(dst) * float(p.a) / 255.0f * keep) / outA));
    };
    p = {mix(c.r, p.r), mix(c.g, p.g), mix(c.b, p.b), uint8_t(std::lround(outA * 255.0f))};
}

// Keeps a trimmed picture at its full size: two nearly clear corners.
void MarkCorners(std::vector<Rgba>& pixels)
{
    if (pixels.front().a == 0)
        pixels.front() = {255, 255, 255, 1};
    if (pixels.back().a == 0)
        pixels.back() = {255, 255, 255, 1};
}

// kind 0: the disc, 1: the face, 2: the rim.
std::vector<Rgba> CompassPixels(int side, int kind)
{
    std::vector<Rgba> pixels(size_t(side) * size_t(side), Clear);
    const float centre = float(side) / 2.0f;
    const float radius = centre - 1.0f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            const float dx = float(x) + 0.5f - centre, dy = centre - (float(y) + 0.5f);
            const float d = std::sqrt(dx * dx + dy * dy);
            if (kind == 0)
                Blend(pixels, side, x, y, {30, 34, 42, 200}, Cover(d, -1.0f, radius - 2.0f));
            else if (kind == 2)
                Blend(pixels, side, x, y, {255, 255, 255, 255}, Cover(d, radius - 3.0f, radius));
            else
            {
                // Ticks: near the rim, within a pixel of the lines every 45 degrees.
                const float angle = std::atan2(dy, dx);
                const float step = 3.14159265f / 4.0f;
                const float off = std::fabs(std::remainder(angle, step)) * d;
                if (d > radius - 10.0f && d < radius - 4.0f)
                    Blend(pixels, side, x, y, {200, 205, 215, 255}, std::clamp(1.2f - off, 0.0f, 1.0f));
                // The needle: a narrowing wedge upwards (red) and downwards (grey).
                const float half = 4.0f * (1.0f - std::fabs(dy) / (radius - 6.0f));
                const float inWedge = std::clamp(half - std::fabs(dx) + 0.5f, 0.0f, 1.0f);
                if (std::fabs(dy) < radius - 6.0f && half > 0.0f)
                    Blend(pixels, side, x, y, dy > 0.0f ? Rgba{230, 60, 50, 255} : Rgba{190, 195, 205, 255}, inWedge);
            }
        }
    MarkCorners(pixels);
    return pixels;
}

std::vector<Rgba> LogoPixels(int width, int height)
{
    std::vector<Rgba> pixels(size_t(width) * size_t(height), Clear);
    const float r = 6.0f;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // A rounded plate: the distance outside the inner rectangle against the corner radius.
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            const float qx = std::max({r - px, px - (float(width) - r), 0.0f});
            const float qy = std::max({r - py, py - (float(height) - r), 0.0f});
            Blend(pixels, width, x, y, {24, 27, 34, 220}, Cover(std::sqrt(qx * qx + qy * qy), -1.0f, r - 0.5f));
            // The mark: a ring with a dot, left of the bars.
            const float dx = px - 16.0f, dy = py - float(height) / 2.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            Blend(pixels, width, x, y, {90, 200, 255, 255}, Cover(d, 8.0f, 11.0f));
            Blend(pixels, width, x, y, {255, 255, 255, 255}, Cover(d, -1.0f, 3.5f));
            // Three bars of falling length.
            for (int bar = 0; bar < 3; ++bar)
            {
                const float top = 8.0f + 6.0f * float(bar), length = 90.0f - 22.0f * float(bar);
                if (py >= top && py < top + 3.0f && px >= 34.0f && px < 34.0f + length)
                    Blend(pixels, width, x, y, {235, 238, 245, 255}, 1.0f);
            }
        }
    MarkCorners(pixels);
    return pixels;
}

// The engine's loading logo: the ring mark in blue to green, then three bars
// of falling length, all under a faint diagonal texture.
std::vector<Rgba> EngineLogoPixels(int width, int height)
{
    std::vector<Rgba> pixels(size_t(width) * size_t(height), Clear);
    const float cy = float(height) / 2.0f, cx = cy;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            const float d = std::hypot(px - cx, py - cy);
            const float t = std::clamp(py / float(height), 0.0f, 1.0f);
            const Rgba ring{uint8_t(60 + 40 * t), uint8_t(150 + 90 * t), uint8_t(255 - 120 * t), 255};
            Blend(pixels, width, x, y, ring, Cover(d, cy * 0.55f, cy * 0.9f));
            Blend(pixels, width, x, y, {255, 255, 255, 255}, Cover(d, -1.0f, cy * 0.25f));
            for (int bar = 0; bar < 3; ++bar)
            {
                const float top = float(height) * (0.22f + 0.22f * float(bar));
                const float length = (float(width) - 2.2f * cx) * (1.0f - 0.25f * float(bar));
                if (py >= top && py < top + float(height) * 0.12f && px >= 2.1f * cx && px < 2.1f * cx + length)
                    Blend(pixels, width, x, y, {uint8_t(235 - 40 * bar), uint8_t(240 - 20 * bar), 250, 255}, 1.0f);
            }
            // The texture: every fourth diagonal a shade darker where something is drawn.
            Rgba& p = pixels[size_t(y) * size_t(width) + size_t(x)];
            if (p.a > 0 && (x + y) % 4 == 0)
            {
                p.r = uint8_t(p.r * 85 / 100);
                p.g = uint8_t(p.g * 85 / 100);
                p.b = uint8_t(p.b * 85 / 100);
            }
        }
    MarkCorners(pixels);
    return pixels;
}

// The game's loading logo: a planet with a tilted orbit, two bars beside it.
std::vector<Rgba> GameLogoPixels(int width, int height)
{
    std::vector<Rgba> pixels(size_t(width) * size_t(height), Clear);
    const float cy = float(height) / 2.0f, cx = cy;
    const float r = cy * 0.55f;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            const float dx = px - cx, dy = py - cy;
            const float d = std::hypot(dx, dy);
            const float light = std::clamp(0.6f - (dx + dy) / (2.0f * r), 0.2f, 1.0f);
            Blend(pixels, width, x, y, {uint8_t(200 * light + 40), uint8_t(120 * light + 30), uint8_t(60 * light), 255},
                  Cover(d, -1.0f, r));
            // The orbit: an ellipse turned by about 20 degrees.
            const float ox = dx * 0.94f + dy * 0.34f, oy = (dy * 0.94f - dx * 0.34f) * 3.0f;
            const float e = std::hypot(ox, oy);
            if (oy < 0.0f || d > r)
                Blend(pixels, width, x, y, {240, 220, 160, 255}, Cover(e, r * 1.45f, r * 1.55f));
            for (int bar = 0; bar < 2; ++bar)
            {
                const float top = float(height) * (0.32f + 0.24f * float(bar));
                const float length = (float(width) - 2.2f * cx) * (1.0f - 0.3f * float(bar));
                if (py >= top && py < top + float(height) * 0.13f && px >= 2.1f * cx && px < 2.1f * cx + length)
                    Blend(pixels, width, x, y, {245, 235, 215, 255}, 1.0f);
            }
        }
    MarkCorners(pixels);
    return pixels;
}

// A rounded plate: a dark rim, the fill darker towards the bottom, and a
// lighter stripe across the middle so the plates of a row tell apart.
std::vector<Rgba> ButtonPlate(int width, int height, Rgba fill)
{
    std::vector<Rgba> pixels(size_t(width) * height, Clear);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const bool cornerX = x == 0 || x == width - 1;
            const bool cornerY = y == 0 || y == height - 1;
            if (cornerX && cornerY)
                continue;
            Rgba p = fill;
            const float shade = 1.0f - 0.35f * float(y) / float(std::max(height - 1, 1));
            p.r = uint8_t(float(p.r) * shade);
            p.g = uint8_t(float(p.g) * shade);
            p.b = uint8_t(float(p.b) * shade);
            if (std::abs(2 * y - height) <= std::max(1, height / 8))
                p = {uint8_t(std::min(255, p.r + 60)), uint8_t(std::min(255, p.g + 60)),
                     uint8_t(std::min(255, p.b + 60)), 255};
            if (cornerX || cornerY)
                p = Outer;
            pixels[size_t(y) * width + x] = p;
        }
    MarkCorners(pixels);
    return pixels;
}

Rgba Lighter(Rgba c)
{
    return {uint8_t(c.r + (255 - c.r) / 2), uint8_t(c.g + (255 - c.g) / 2), uint8_t(c.b + (255 - c.b) / 2), 255};
}

struct ButtonPicture
{
    const char* mName;
    const char* mSecondName;  // the lit picture; null when the button has one picture
    int mWidth, mHeight;
    Rgba mFill;
    const char* mWords = nullptr;  // written on the plate; null for none
    const char* mGlyph = nullptr;  // drawn on a plate too small for words (SwitchGlyph); null for none
};

// Writes words in white across the middle of a picture, as large as fit;
// small words, and words on a light plate, over a dark shadow one pixel down
// and right, so they stay whole where they cross the plate's light band.
void WriteWords(std::vector<Rgba>& pixels, int width, int height, const char* words, const stbtt_fontinfo& font,
                bool lightPlate)
{
    float size = float(height) * 0.55f;
    float scale = 0;
    int textWidth = 0;
    for (; size > 6.0f; size -= 0.5f)
    {
        scale = stbtt_ScaleForPixelHeight(&font, size);
        textWidth = 0;
        for (const char* c = words; *c; ++c)
        {
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&font, *c, &advance, &bearing);
            textWidth += int(std::lround(float(advance) * scale));
        }
        if (textWidth <= width - 6)
            break;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
    const float baseline = (float(height) + float(ascent + descent) * scale) / 2.0f;
    const auto write = [&](int shift, int ink) {
        float pen = float(width - textWidth) / 2.0f;
        for (const char* c = words; *c; ++c)
        {
            int w = 0, h = 0, xoff = 0, yoff = 0;
            unsigned char* glyph = stbtt_GetCodepointBitmap(&font, scale, scale, *c, &w, &h, &xoff, &yoff);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                {
                    const int px = int(pen) + xoff + x + shift, py = int(baseline) + yoff + y + shift;
                    if (px < 1 || px >= width - 1 || py < 1 || py >= height - 1)
                        continue;
                    Rgba& p = pixels[size_t(py) * width + px];
                    const int a = glyph[y * w + x];
                    p.r = uint8_t((p.r * (255 - a) + ink * a) / 255);
                    p.g = uint8_t((p.g * (255 - a) + ink * a) / 255);
                    p.b = uint8_t((p.b * (255 - a) + ink * a) / 255);
                    p.a = std::max<uint8_t>(p.a, uint8_t(a));
                }
            stbtt_FreeBitmap(glyph, nullptr);
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&font, *c, &advance, &bearing);
            pen += float(advance) * scale;
        }
    };
    if (size < 10.0f || lightPlate)
        write(1, 30);
    write(0, 255);
}

const Rgba ModeFill{60, 96, 150, 255};
const Rgba HistoryFill{70, 120, 80, 255};
const Rgba SwitchFill{110, 110, 120, 255};
const Rgba ToolFill{140, 100, 50, 255};
const Rgba NaviFill{40, 70, 110, 255};

const ButtonPicture ButtonPictures[] = {
    {"button1a.png", "button1b.png", 40, 40, ModeFill, "OBJECT"},
    {"button2a.png", "button2b.png", 40, 40, ModeFill, "JOINT"},
    {"button3a.png", "button3b.png", 40, 40, ModeFill, "PS"},
    {"button4a.png", "button4b.png", 40, 40, ModeFill, "LIGHT"},
    {"button5a.png", "button5b.png", 40, 40, ModeFill, "POSE"},
    {"btn_blueprint_save_blueprint.png", "btn_blueprint_save_blueprint_b.png", 96, 40, HistoryFill, "SAVE"},
    {"btn_blueprint_undo.png", "btn_blueprint_undo_b.png", 48, 40, HistoryFill, "UNDO"},
    {"btn_blueprint_redo.png", "btn_blueprint_redo_b.png", 48, 40, HistoryFill, "REDO"},
    {"btn_blueprint_show_border.png", "btn_blueprint_show_border2.png", 24, 24, SwitchFill, nullptr, "border"},
    {"btn_blueprint_show_triangles.png", "btn_blueprint_show_triangles2.png", 24, 24, SwitchFill, nullptr, "triangles"},
    {"btn_blueprint_show_joints.png", "btn_blueprint_show_joints2.png", 24, 24, SwitchFill, nullptr, "joints"},
    {"btn_blueprint_show_ps.png", "btn_blueprint_show_ps2.png", 24, 24, SwitchFill, nullptr, "particles"},
    {"btn_blueprint_show_grid.png", "btn_blueprint_show_grid2.png", 24, 24, SwitchFill, nullptr, "grid"},
    {"btn_blueprint_show_.png", nullptr, 24, 24, SwitchFill, nullptr, "background"},
    {"btn_blueprint_select_move.png", "btn_blueprint_select_move_b.png", 100, 40, ToolFill, "SELECT"},
    {"btn_blueprint_add.png", "btn_blueprint_add_b.png", 48, 40, ToolFill, "ADD"},
    {"btn_blueprint_rotate.png", "btn_blueprint_rotate_b.png", 90, 40, ToolFill, "ROTATE"},
    {"btn_blueprint_3dview.png", "btn_blueprint_3dview_b.png", 48, 40, ToolFill, "3D"},
    {"bp_save.png", nullptr, 90, 32, HistoryFill, "SAVE"},
    {"bp_dontsave.png", nullptr, 90, 32, ToolFill, "DON'T SAVE"},
    {"bp_cancel.png", nullptr, 90, 32, SwitchFill, "CANCEL"},
    {"label_fx_volume.png", nullptr, 64, 16, SwitchFill, "FX VOLUME"},
    {"label_music_volume.png", nullptr, 64, 16, SwitchFill, "MUSIC"},
    {"btn_vbar bg.png", "btn_vbar.png", 100, 16, NaviFill},
    {"btn_reset_config.png", nullptr, 96, 22, ToolFill, "RESET CONFIG"},
    {"btn_reset_config2.png", nullptr, 96, 22, Rgba{170, 60, 50, 255}, "SURE? RESET"},
    {"btn_quit.png", nullptr, 64, 22, Rgba{150, 50, 50, 255}, "QUIT"},
    {"btn_navigate_back.png", "btn_navigate_back_d.png", 24, 24, NaviFill, "<"},
    {"btn_navigate_fwd.png", "btn_navigate_fwd_d.png", 24, 24, NaviFill, ">"},
    {"btn_navigate_welcome.png", nullptr, 72, 24, NaviFill, "WELCOME"},
    {"btn_navigate_help.png", nullptr, 56, 24, NaviFill, "HELP"},
    {"btn_navigate_guides.png", nullptr, 64, 24, NaviFill, "GUIDES"},
    {"btn_navigate_steam.png", nullptr, 60, 24, NaviFill, "STORE"},
    {"btn_navigate_workshop.png", nullptr, 84, 24, NaviFill, "WORKSHOP"},
    {"btn_navigate_lua.png", nullptr, 48, 24, NaviFill, "LUA"},
    {"btn_navigate_XQ.png", nullptr, 40, 24, NaviFill, "XQ"},
    {"timeline_bar1.png", nullptr, 6, 19, Rgba{250, 200, 60, 255}},
    {"timeline_bar2.png", nullptr, 6, 19, Rgba{90, 200, 250, 255}},
};

}  // namespace

// A stroke of the tool-bar glyphs, in units of the icon (0..1, y down).
struct Stroke
{
    float x1, y1, x2, y2;
};

// The glyph of each transform tool-bar button: arrows, frames and marks
// drawn as strokes.
std::vector<Stroke> ToolGlyph(const std::string& name)
{
    if (name == "scale")
        return {{0.25f, 0.75f, 0.75f, 0.25f}, {0.55f, 0.25f, 0.75f, 0.25f}, {0.75f, 0.25f, 0.75f, 0.45f},
                {0.25f, 0.55f, 0.25f, 0.75f}, {0.25f, 0.75f, 0.45f, 0.75f}};
    if (name == "rotate")
        return {{0.3f, 0.3f, 0.7f, 0.3f}, {0.7f, 0.3f, 0.7f, 0.7f}, {0.7f, 0.7f, 0.3f, 0.7f},
                {0.3f, 0.7f, 0.3f, 0.45f}, {0.3f, 0.45f, 0.2f, 0.55f}, {0.3f, 0.45f, 0.4f, 0.55f}};
    if (name == "move" || name == "move_normal" || name == "move_by_gravity")
    {
        std::vector<Stroke> cross = {{0.5f, 0.2f, 0.5f, 0.8f}, {0.2f, 0.5f, 0.8f, 0.5f}, {0.5f, 0.2f, 0.42f, 0.3f},
                                     {0.5f, 0.2f, 0.58f, 0.3f}, {0.8f, 0.5f, 0.7f, 0.42f}, {0.8f, 0.5f, 0.7f, 0.58f}};
        if (name == "move_by_gravity")
            cross.push_back({0.2f, 0.85f, 0.8f, 0.85f});
        return cross;
    }
    if (name == "flip_x")
        return {{0.5f, 0.15f, 0.5f, 0.85f}, {0.2f, 0.5f, 0.4f, 0.3f}, {0.2f, 0.5f, 0.4f, 0.7f},
                {0.8f, 0.5f, 0.6f, 0.3f}, {0.8f, 0.5f, 0.6f, 0.7f}};
    if (name == "flip_y")
        return {{0.15f, 0.5f, 0.85f, 0.5f}, {0.5f, 0.2f, 0.3f, 0.4f}, {0.5f, 0.2f, 0.7f, 0.4f},
                {0.5f, 0.8f, 0.3f, 0.6f}, {0.5f, 0.8f, 0.7f, 0.6f}};
    if (name == "bezier")
        return {{0.2f, 0.7f, 0.35f, 0.35f}, {0.35f, 0.35f, 0.65f, 0.65f}, {0.65f, 0.65f, 0.8f, 0.3f}};
    if (name == "rect")
        return {{0.25f, 0.3f, 0.75f, 0.3f}, {0.75f, 0.3f, 0.75f, 0.7f}, {0.75f, 0.7f, 0.25f, 0.7f},
                {0.25f, 0.7f, 0.25f, 0.3f}};
    if (name == "clone")
        return {{0.2f, 0.2f, 0.6f, 0.2f}, {0.2f, 0.2f, 0.2f, 0.6f}, {0.4f, 0.4f, 0.8f, 0.4f},
                {0.8f, 0.4f, 0.8f, 0.8f}, {0.8f, 0.8f, 0.4f, 0.8f}, {0.4f, 0.8f, 0.4f, 0.4f}};
    if (name == "delete")
        return {{0.25f, 0.25f, 0.75f, 0.75f}, {0.75f, 0.25f, 0.25f, 0.75f}};
    if (name == "alpha_inv")
        return {{0.3f, 0.75f, 0.5f, 0.25f}, {0.5f, 0.25f, 0.7f, 0.75f}, {0.38f, 0.55f, 0.62f, 0.55f}};
    if (name == "layerdown" || name == "layerup")
    {
        const float tip = name == "layerup" ? 0.2f : 0.8f;
        const float wing = name == "layerup" ? 0.35f : 0.65f;
        return {{0.5f, 0.2f, 0.5f, 0.8f}, {0.5f, tip, 0.35f, wing}, {0.5f, tip, 0.65f, wing},
                {0.2f, 0.5f, 0.35f, 0.5f}, {0.65f, 0.5f, 0.8f, 0.5f}};
    }
    if (name == "bringtofront")
        return {{0.3f, 0.3f, 0.7f, 0.3f}, {0.7f, 0.3f, 0.7f, 0.7f}, {0.7f, 0.7f, 0.3f, 0.7f},
                {0.3f, 0.7f, 0.3f, 0.3f}, {0.3f, 0.3f, 0.7f, 0.7f}, {0.7f, 0.3f, 0.3f, 0.7f}};
    // "sendtoback": an empty frame behind a small one.
    return {{0.2f, 0.2f, 0.6f, 0.2f}, {0.2f, 0.2f, 0.2f, 0.6f}, {0.45f, 0.45f, 0.8f, 0.45f},
            {0.8f, 0.45f, 0.8f, 0.8f}, {0.8f, 0.8f, 0.45f, 0.8f}, {0.45f, 0.8f, 0.45f, 0.45f}};
}

// The blueprint editor's view switches, too small for words: what each one
// shows, drawn as strokes like the tool bar's glyphs.
std::vector<Stroke> SwitchGlyph(const std::string& name)
{
    if (name == "border")  // an object's outline
        return {{0.25f, 0.3f, 0.75f, 0.22f}, {0.75f, 0.22f, 0.8f, 0.7f}, {0.8f, 0.7f, 0.3f, 0.78f},
                {0.3f, 0.78f, 0.25f, 0.3f}};
    if (name == "triangles")  // a square cut into triangles
        return {{0.22f, 0.22f, 0.78f, 0.22f}, {0.78f, 0.22f, 0.78f, 0.78f}, {0.78f, 0.78f, 0.22f, 0.78f},
                {0.22f, 0.78f, 0.22f, 0.22f}, {0.22f, 0.78f, 0.78f, 0.22f}, {0.22f, 0.22f, 0.5f, 0.5f}};
    if (name == "joints")  // two pins joined by a link
        return {{0.32f, 0.68f, 0.68f, 0.32f}, {0.2f, 0.68f, 0.32f, 0.56f}, {0.32f, 0.56f, 0.44f, 0.68f},
                {0.44f, 0.68f, 0.32f, 0.8f}, {0.32f, 0.8f, 0.2f, 0.68f}, {0.56f, 0.32f, 0.68f, 0.2f},
                {0.68f, 0.2f, 0.8f, 0.32f}, {0.8f, 0.32f, 0.68f, 0.44f}, {0.68f, 0.44f, 0.56f, 0.32f}};
    if (name == "particles")  // scattered sparks
        return {{0.26f, 0.26f, 0.34f, 0.34f}, {0.54f, 0.18f, 0.62f, 0.26f}, {0.72f, 0.42f, 0.8f, 0.5f},
                {0.42f, 0.48f, 0.5f, 0.56f}, {0.2f, 0.68f, 0.28f, 0.76f}, {0.6f, 0.72f, 0.68f, 0.8f}};
    if (name == "grid")
        return {{0.38f, 0.18f, 0.38f, 0.82f}, {0.62f, 0.18f, 0.62f, 0.82f}, {0.18f, 0.38f, 0.82f, 0.38f},
                {0.18f, 0.62f, 0.82f, 0.62f}};
    // "background": a frame, its left half filled.
    return {{0.22f, 0.22f, 0.78f, 0.22f}, {0.78f, 0.22f, 0.78f, 0.78f}, {0.78f, 0.78f, 0.22f, 0.78f},
            {0.22f, 0.78f, 0.22f, 0.22f}, {0.32f, 0.22f, 0.32f, 0.78f}, {0.41f, 0.22f, 0.41f, 0.78f},
            {0.5f, 0.22f, 0.5f, 0.78f}};
}

// Strokes across a picture, light over a dark shadow one pixel down and
// right, so they stay whole where they cross the plate's light band.
void DrawStrokes(std::vector<Rgba>& pixels, int width, int height, const std::vector<Stroke>& strokes)
{
    for (const int shadow : {1, 0})
    {
        const Rgba ink = shadow ? Rgba{20, 22, 28, 200} : Rgba{240, 242, 248, 255};
        for (const Stroke& k : strokes)
        {
            const float ax = k.x1 * float(width) + float(shadow), ay = k.y1 * float(height) + float(shadow);
            const float lx = (k.x2 - k.x1) * float(width), ly = (k.y2 - k.y1) * float(height);
            const float length2 = lx * lx + ly * ly;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    const float cx = float(x) + 0.5f, cy = float(y) + 0.5f;
                    const float t =
                        length2 > 0.0f ? std::clamp(((cx - ax) * lx + (cy - ay) * ly) / length2, 0.0f, 1.0f) : 0.0f;
                    const float dx = cx - (ax + lx * t), dy = cy - (ay + ly * t);
                    Blend(pixels, width, x, y, ink, Cover(std::sqrt(dx * dx + dy * dy), -1.0f, 0.9f));
                }
        }
    }
}

// A transform tool-bar button: a dark rounded plate with a light glyph.
std::vector<Rgba> ToolBarIcon(int side, const std::string& name)
{
    std::vector<Rgba> pixels(size_t(side) * size_t(side), Clear);
    const float s = float(side);
    const Rgba plate{50, 54, 64, 220};
    const Rgba glyph{235, 238, 245, 255};
    const float radius = s * 0.2f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            // Distance outside the plate's rounded rectangle.
            const float px = std::max(std::fabs(float(x) + 0.5f - s / 2.0f) - (s / 2.0f - 1.0f - radius), 0.0f);
            const float py = std::max(std::fabs(float(y) + 0.5f - s / 2.0f) - (s / 2.0f - 1.0f - radius), 0.0f);
            Blend(pixels, side, x, y, plate, Cover(std::sqrt(px * px + py * py), -1.0f, radius));
        }
    for (const Stroke& k : ToolGlyph(name))
    {
        const float ax = k.x1 * s, ay = k.y1 * s, bx = k.x2 * s, by = k.y2 * s;
        const float lx = bx - ax, ly = by - ay;
        const float length2 = lx * lx + ly * ly;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
            {
                const float cx = float(x) + 0.5f, cy = float(y) + 0.5f;
                const float t = length2 > 0.0f ? std::clamp(((cx - ax) * lx + (cy - ay) * ly) / length2, 0.0f, 1.0f)
                                               : 0.0f;
                const float dx = cx - (ax + lx * t), dy = cy - (ay + ly * t);
                Blend(pixels, side, x, y, glyph, Cover(std::sqrt(dx * dx + dy * dy), -1.0f, 1.0f));
            }
    }
    MarkCorners(pixels);
    return pixels;
}

// The backdrop of blueprint thumbnails: blueprint paper in the thumbnail's
// own colour with a fine grid and a stronger line every eighth; the particle
// systems' version fades to a darker rim so sparks stand out in its middle.
std::vector<Rgba> BlueprintBackdrop(int side, bool particles)
{
    std::vector<Rgba> pixels(size_t(side) * size_t(side));
    const float half = float(side) * 0.5f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            float light = 0.0f;
            if (x % 32 == 0 || y % 32 == 0)
                light = 0.22f;
            else if (x % 8 == 0 || y % 8 == 0)
                light = 0.08f;
            float shade = 1.0f;
            if (particles)
            {
                const float dx = (float(x) + 0.5f - half) / half, dy = (float(y) + 0.5f - half) / half;
                shade = 1.0f - 0.45f * std::min(1.0f, dx * dx + dy * dy);
            }
            const auto mix = [&](int base, int line) {
                return uint8_t(std::lround((float(base) + float(line - base) * light) * shade));
            };
            pixels[size_t(y) * size_t(side) + size_t(x)] = {mix(12, 140), mix(45, 190), mix(64, 220), 255};
        }
    return pixels;
}

// White, fully opaque inside, its alpha falling over the outer quarter.
std::vector<uint8_t> DropBorderPicture(int side)
{
    std::vector<uint8_t> rgba(size_t(side) * side * 4, 255);
    const float half = float(side) / 2.0f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            const float edge = std::min(std::min(float(x) + 0.5f, float(side) - float(x) - 0.5f),
                                        std::min(float(y) + 0.5f, float(side) - float(y) - 0.5f));
            const float cover = std::clamp(edge / (0.25f * half * 2.0f), 0.0f, 1.0f);
            rgba[(size_t(y) * side + x) * 4 + 3] = uint8_t(std::lround(255.0f * cover));
        }
    return rgba;
}

// Two rings and a downward arrow on a clear ground.
std::vector<Rgba> DropTargetIcon(int side)
{
    std::vector<Rgba> pixels(size_t(side) * size_t(side), Rgba{0, 0, 0, 0});
    const float c = float(side) / 2.0f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            const float dx = float(x) + 0.5f - c, dy = float(y) + 0.5f - c;
            const float r = std::sqrt(dx * dx + dy * dy) / c;
            Rgba& p = pixels[size_t(y) * size_t(side) + size_t(x)];
            if (r > 0.82f && r < 0.96f)
                p = {255, 255, 255, 255};
            else if (r > 0.52f && r < 0.66f)
                p = {255, 175, 34, 255};
            // The arrow: a shaft down the middle and a head above the centre (y down).
            const bool shaft = std::fabs(dx) < 0.08f * c && dy > -0.75f * c && dy < -0.1f * c;
            const bool head = dy >= -0.1f * c && dy < 0.3f * c && std::fabs(dx) < (0.3f * c - dy) * 0.75f;
            if (shaft || head)
                p = {255, 255, 255, 255};
        }
    return pixels;
}

// The ground of scene previews: a night sky falling to a dusky horizon, a
// dark ground band at the bottom and a thin light rim; opaque, so a
// thumbnail's clear parts show it.
std::vector<Rgba> SceneFileBackdrop(int side)
{
    std::vector<Rgba> pixels(size_t(side) * size_t(side));
    const int horizon = side * 3 / 4;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            Rgba c{};
            if (y < horizon)
            {
                const float t = float(y) / float(horizon);
                c = {uint8_t(18 + 70 * t), uint8_t(24 + 50 * t), uint8_t(48 + 60 * t), 255};
            }
            else
            {
                const float t = float(y - horizon) / float(side - horizon);
                c = {uint8_t(40 - 20 * t), uint8_t(34 - 16 * t), uint8_t(30 - 14 * t), 255};
            }
            if (x < 2 || y < 2 || x >= side - 2 || y >= side - 2)
                c = {150, 160, 180, 255};
            pixels[size_t(y) * size_t(side) + size_t(x)] = c;
        }
    return pixels;
}

enum class Decal
{
    Workshop,
    Scene,
    Published,
    Curated
};

// Inside the glyph of a decal, at (x, y) from -1 to 1 with y up.
bool InDecalGlyph(Decal kind, float x, float y)
{
    switch (kind)
    {
    case Decal::Workshop:  // down arrow
        return (std::fabs(x) < 0.14f && y > -0.1f && y < 0.55f) || (y <= -0.1f && y > -0.6f && std::fabs(x) < y + 0.6f);
    case Decal::Published:  // up arrow
        return (std::fabs(x) < 0.14f && y < 0.1f && y > -0.55f) || (y >= 0.1f && y < 0.6f && std::fabs(x) < 0.6f - y);
    case Decal::Scene:  // square
        return std::fabs(x) < 0.38f && std::fabs(y) < 0.38f;
    case Decal::Curated:
    {
        // Five-pointed star: the radius swings between inner and outer with the angle.
        const float r = std::hypot(x, y), a = std::atan2(y, x) - 1.5707963f;
        const float t = std::fabs(std::fmod(std::fabs(a) * 5.0f / 6.2831853f, 1.0f) - 0.5f) * 2.0f;
        return r < 0.28f + 0.38f * t;
    }
    }
    return false;
}

std::vector<uint8_t> DecalPixels(int side, Decal kind)
{
    const Rgba fills[] = {{40, 110, 210, 255}, {40, 160, 80, 255}, {130, 70, 190, 255}, {210, 160, 30, 255}};
    const Rgba fill = fills[int(kind)];
    std::vector<uint8_t> pixels(size_t(side) * side * 4, 0);
    const float half = float(side) / 2.0f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            const float dx = (float(x) + 0.5f - half) / half, dy = (half - float(y) - 0.5f) / half;
            const float cover = std::clamp((1.0f - std::hypot(dx, dy)) * half + 0.5f, 0.0f, 1.0f);
            const bool glyph = InDecalGlyph(kind, dx * 1.25f, dy * 1.25f);
            uint8_t* p = &pixels[(size_t(y) * side + x) * 4];
            p[0] = glyph ? 255 : fill.r;
            p[1] = glyph ? 255 : fill.g;
            p[2] = glyph ? 255 : fill.b;
            p[3] = uint8_t(std::lround(cover * 255.0f));
        }
    return pixels;
}

// Writes a picture of the edit pages into data/Editor.
bool WritePagePicture(const std::filesystem::path& data, const char* name, int side, const void* rgba)
{
    const std::filesystem::path dir = data / "Editor";
    std::filesystem::create_directories(dir);
    const std::string out = (dir / name).string();
    if (!stbi_write_png(out.c_str(), side, side, 4, rgba, side * 4))
    {
        std::fprintf(stderr, "make_skin: cannot write %s\n", out.c_str());
        return false;
    }
    std::printf("%s\n", out.c_str());
    return true;
}

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: make_skin <data folder>\n");
        return 2;
    }
    Canvas canvas;
    DrawTitleBar(canvas);
    DrawBorders(canvas);
    DrawButtons(canvas);
    // Loading trims a picture to its non-clear pixels; one nearly clear pixel
    // in the far corner keeps the skin at its full size.
    canvas.Set(Width - 1, Height - 1, {255, 255, 255, 1});

    const std::filesystem::path data(argv[1]);
    if (!WritePicture(data, "Editor", "EditWindowFrameStuff.png", Width, Height, canvas.Pixels().data()))
        return 1;
    if (!WritePicture(data, "Lights", "frag_white.png", 16, 16, std::vector<uint8_t>(16 * 16 * 4, 255).data()))
        return 1;
    if (!WritePicture(data, "Lights", "light1.png", 128, 128, LightPicture(128).data()))
        return 1;
    if (!WritePicture(data, "Water", "water1.png", 64, 64, WaterPixels(64).data()))
        return 1;
    if (!WritePicture(data, "Editor", "joint2.png", 32, 32, JointIcon(32, false).data()))
        return 1;
    if (!WritePicture(data, "Editor", "joint.png", 32, 32, JointIcon(32, true).data()))
        return 1;
    const char* const compass[3] = {"compass_bg.png", "compass.png", "compass_fg.png"};
    for (int kind = 0; kind < 3; ++kind)
        if (!WritePicture(data, "Editor", compass[kind], 60, 60, CompassPixels(60, kind).data()))
            return 1;
    if (!WritePicture(data, "SLV Logo", "GK Powered by Solvane.png", 128, 32, LogoPixels(128, 32).data()))
        return 1;
    if (!WritePicture(data, "Editor", "EditWindowFrameSel.png", Width, Height, SelectionTint(canvas.Pixels()).data()))
        return 1;
    if (!WritePicture(data, "Editor", "white.png", 16, 16, std::vector<uint8_t>(16 * 16 * 4, 255).data()))
        return 1;
    if (!WritePicture(data, "Editor", "loading.png", 96, 24, LoadingDots(96, 24).data()))
        return 1;
    for (const char* name : {"scale", "rotate", "move", "move_normal", "move_by_gravity", "flip_x", "flip_y", "bezier",
                             "rect", "clone", "delete", "alpha_inv", "layerdown", "layerup", "bringtofront",
                             "sendtoback"})
        if (!WritePicture(data, "Editor", ("nbtn_" + std::string(name) + ".png").c_str(), 30, 30,
                          ToolBarIcon(30, name).data()))
            return 1;
    if (!WritePicture(data, "SLV Logo", "Solvane-Full-Colour-NoFX-With-Texture-Twitch.png", 384, 96,
                      EngineLogoPixels(384, 96).data()))
        return 1;
    if (!WritePicture(data, "SLV Logo", "Glebora Kelvans Logo Medium.png", 256, 128, GameLogoPixels(256, 128).data()))
        return 1;
    if (!WritePicture(data, "Editor", "Blueprint BG.png", 256, 256, BlueprintBackdrop(256, false).data()))
        return 1;
    if (!WritePicture(data, "Editor", "Blueprint PS.png", 256, 256, BlueprintBackdrop(256, true).data()))
        return 1;
    if (!WritePicture(data, "Editor", "Drop Target Rect Border.png", 16, 16, DropBorderPicture(16).data()))
        return 1;
    if (!WritePicture(data, "Editor", "Drop Target.png", 64, 64, DropTargetIcon(64).data()))
        return 1;
    if (!WritePicture(data, "Editor", "Scene File BG.png", 256, 256, SceneFileBackdrop(256).data()))
        return 1;
    const std::string fontPath = argc > 2 ? argv[2] : "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::ifstream fontFile(fontPath, std::ios::binary);
    const std::vector<unsigned char> fontData((std::istreambuf_iterator<char>(fontFile)),
                                              std::istreambuf_iterator<char>());
    stbtt_fontinfo font;
    if (fontData.empty() || !stbtt_InitFont(&font, fontData.data(), stbtt_GetFontOffsetForIndex(fontData.data(), 0)))
    {
        std::fprintf(stderr, "make_skin: no font in %s\n", fontPath.c_str());
        return 1;
    }
    for (const ButtonPicture& b : ButtonPictures)
    {
        for (bool lit : {false, true})
        {
            const char* name = lit ? b.mSecondName : b.mName;
            if (!name)
                continue;
            std::vector<Rgba> plate = ButtonPlate(b.mWidth, b.mHeight, lit ? Lighter(b.mFill) : b.mFill);
            if (b.mWords)
                WriteWords(plate, b.mWidth, b.mHeight, b.mWords, font, lit);
            if (b.mGlyph)
                DrawStrokes(plate, b.mWidth, b.mHeight, SwitchGlyph(b.mGlyph));
            if (!WritePicture(data, "Editor", name, b.mWidth, b.mHeight, plate.data()))
                return 1;
        }
    }
    const std::pair<const char*, Decal> decals[] = {{"decal_overriden_by_workshop.png", Decal::Workshop},
                                                    {"decal_overriden_by_scene.png", Decal::Scene},
                                                    {"decal_published.png", Decal::Published},
                                                    {"decal_curated.png", Decal::Curated}};
    for (const auto& [name, kind] : decals)
        if (!WritePagePicture(data, name, 24, DecalPixels(24, kind).data()))
            return 1;
    return 0;
}
