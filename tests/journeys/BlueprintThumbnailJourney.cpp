// A designer's script asks for a new photo of the rover on the map: the game
// saves the rover's blueprint again, and the file's picture, opened as any
// picture viewer would, carries the blueprint's name at the top and the four
// resource bars at the bottom.
#include "Journey.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace SLV::journey;
namespace fs = std::filesystem;

namespace {

// The map is the demo scene itself, so the rover stands on it; a moment in,
// the script asks for the rover's photo.
const char* const PhotoScript = R"(
-- The blueprint-thumbnail journey's designer script.
local journeySteps = 0
local journeyUpdate = slv_update.update
function slv_update.update(part)
  journeyUpdate(part)
  journeySteps = journeySteps + 1
  if journeySteps ~= 400 then return end
  for i = 0, scene:GetAssembliesCount() - 1 do
    local a = scene:GetAssembly(i)
    if a and a:GetName() == "Roduriv Rover" then
      scene:MakeNewPhotoForBlueprint(a)
    end
  end
end
)";

// The saved blueprint file below the data folder's "Blueprints", once written after since.
std::string FindSaved(const std::string& blueprints, fs::file_time_type since)
{
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(blueprints, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->path().filename() == "Roduriv Rover.png" && fs::last_write_time(it->path(), ec) > since)
            return it->path().string();
    return std::string();
}

struct Decoded
{
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    // Pixels of the rectangle (from the top-left) that pass the test.
    template <typename Test>
    int Count(int x0, int y0, int x1, int y1, Test test) const
    {
        int n = 0;
        for (int y = y0; y < y1 && y < h; ++y)
            for (int x = x0; x < x1 && x < w; ++x)
            {
                const unsigned char* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
                n += test(p[0], p[1], p[2]) ? 1 : 0;
            }
        return n;
    }
};

Decoded Open(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string data = bytes.str();
    Decoded d;
    int channels = 0;
    unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(data.data()),
                                                  int(data.size()), &d.w, &d.h, &channels, 4);
    if (pixels)
    {
        d.rgba.assign(pixels, pixels + size_t(d.w) * size_t(d.h) * 4);
        stbi_image_free(pixels);
    }
    return d;
}

}  // namespace

TEST(BlueprintThumbnail, ASavedBlueprintsPictureCarriesItsNameAndResourceBars)
{
    Journey journey("blueprint-thumbnail");
    {
        // The boot file's map line: the demo scene instead of the far view of it.
        std::ifstream in(journey.Path("Glebora Kelvans.slv"));
        std::stringstream text;
        text << in.rdbuf();
        std::string boot = text.str();
        const size_t at = boot.find("Zeredodu Dudu Z79E.png");
        ASSERT_NE(at, std::string::npos);
        boot.replace(at, std::string("Zeredodu Dudu Z79E.png").size(), "Roduriv.png");
        std::ofstream(journey.Path("Glebora Kelvans.slv"), std::ios::binary | std::ios::trunc) << boot;
        std::ofstream(journey.Path("Lua/slv.lua"), std::ios::app) << PhotoScript;
    }
    const auto started = fs::file_time_type::clock::now();
    ASSERT_TRUE(journey.Start()) << journey.Tail();
    ASSERT_TRUE(journey.WaitForLog("...finished loading thread", 120)) << journey.Tail();
    // The scene's own copy of the blueprint is written at its load too, with
    // a small picture; the photo's save writes the 256-pixel thumbnail.
    std::string saved;
    Decoded picture;
    for (int i = 0; i < 1200 && picture.w != 256 && journey.Running(); ++i)
    {
        saved = FindSaved(journey.Path("Blueprints"), started);
        if (!saved.empty())
            picture = Open(saved);
        if (picture.w != 256)
            Pause(50);
    }
    journey.Shot("saved");
    ASSERT_EQ(picture.w, 256) << "the rover's blueprint was not saved with a thumbnail: " << saved
                              << journey.LuaLog() << journey.Tail();
    ASSERT_EQ(picture.h, 256);
    fs::copy_file(saved, ArtifactsFolder() + "/journeys/blueprint-thumbnail/thumbnail.png",
                  fs::copy_options::overwrite_existing);
    auto dark = [](int r, int g, int b) { return r < 40 && g < 40 && b < 40; };
    auto light = [](int r, int g, int b) { return r > 215 && g > 215 && b > 215; };
    // "Roduriv Rover", 13 glyphs of 8 pixels centred on x = 128, black with a white outline.
    EXPECT_GT(picture.Count(76, 4, 180, 20, dark), 10) << "no name at the top";
    EXPECT_GT(picture.Count(76, 4, 180, 20, light), 40) << "no outline round the name";
    // The four bars: backgrounds 55 pixels wide from x = 5 + 64 i, 20 to 26 pixels above the bottom;
    // the rover is made of materials, so some of each bar is filled in its resource's colour.
    for (int i = 0; i < 4; ++i)
    {
        const int x = 5 + 64 * i;
        const int bar = picture.Count(x, 256 - 26, x + 55, 256 - 20, [](int r, int g, int b) {
            return std::max({r, g, b}) - std::min({r, g, b}) > 60;
        });
        EXPECT_GT(bar, 10) << "bar " << i << " shows no resource";
    }
}
