// Makes the window icons shipped in data/: "Glebora Kelvans Icon.ico" and
// "Glebora Kelvans Small Icon.ico", each an icon file of PNG entries showing a
// small round world seen from the side.
//
//   make_icons <data folder>

#include <stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

void Put32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char((v >> (8 * i)) & 0xFF));
}

void Put16(std::string& out, uint16_t v)
{
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}

// Sky disc, ground below a gentle hill, and a sun; edges anti-aliased by 4x4 samples.
std::vector<uint8_t> DrawWorld(int size)
{
    std::vector<uint8_t> rgba(size_t(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                {
                    float u = (x + (sx + 0.5f) / 4) / size * 2 - 1;
                    float v = (y + (sy + 0.5f) / 4) / size * 2 - 1;
                    float d = std::sqrt(u * u + v * v);
                    if (d > 0.95f)
                        continue;
                    float cr, cg, cb;
                    float hill = 0.15f + 0.12f * std::sin(u * 3.0f);
                    if (d > 0.86f)
                        cr = 40, cg = 30, cb = 60;  // rim
                    else if (v > hill + 0.12f)
                        cr = 120, cg = 80, cb = 50;  // soil
                    else if (v > hill)
                        cr = 80, cg = 170, cb = 70;  // grass
                    else if ((u + 0.35f) * (u + 0.35f) + (v + 0.35f) * (v + 0.35f) < 0.04f)
                        cr = 255, cg = 215, cb = 80;  // sun
                    else
                        cr = 110 + 60 * v, cg = 170 + 40 * v, cb = 240;  // sky
                    r += cr, g += cg, b += cb, a += 255;
                }
            uint8_t* p = &rgba[(size_t(y) * size + x) * 4];
            float n = a > 0 ? a / 255 : 1;
            p[0] = uint8_t(r / n);
            p[1] = uint8_t(g / n);
            p[2] = uint8_t(b / n);
            p[3] = uint8_t(a / 16);
        }
    return rgba;
}

void AppendBytes(void* context, void* data, int size)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}

bool WriteIcon(const std::string& path, const std::vector<int>& sizes)
{
    std::vector<std::string> images;
    for (int s : sizes)
    {
        std::string png;
        std::vector<uint8_t> rgba = DrawWorld(s);
        if (!stbi_write_png_to_func(AppendBytes, &png, s, s, 4, rgba.data(), s * 4))
            return false;
        images.push_back(png);
    }
    std::string out;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, uint16_t(sizes.size()));
    uint32_t offset = uint32_t(6 + 16 * sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i)
    {
        out.push_back(char(sizes[i] >= 256 ? 0 : sizes[i]));
        out.push_back(char(sizes[i] >= 256 ? 0 : sizes[i]));
        out.push_back(0);
        out.push_back(0);
        Put16(out, 1);
        Put16(out, 32);
        Put32(out, uint32_t(images[i].size()));
        Put32(out, offset);
        offset += uint32_t(images[i].size());
    }
    for (const std::string& image : images)
        out += image;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make_icons <data folder>\n");
        return 2;
    }
    std::string folder = argv[1];
    if (!WriteIcon(folder + "/Glebora Kelvans Icon.ico", {32, 48, 64}) ||
        !WriteIcon(folder + "/Glebora Kelvans Small Icon.ico", {16, 32}))
    {
        std::fprintf(stderr, "make_icons: cannot write the icons into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
