// A level designer on the SCENE page: a short bake of the day light (a dozen
// frames typed in) shows its message while it renders each frame, then ends
// and gives the editor back; then the selected planet made into a texture
// lands in the texture library, with its picture.
#include "Journey.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace SLV::journey;

namespace {

constexpr int W = XServer::Width;
constexpr int H = XServer::Height;

constexpr int PanelModesY = 767;
constexpr int PanelWindowsY = 783;
constexpr int EditPagesX = 236;
constexpr int SceneModeX = 187;
const Rect PageArea{766, 30, 510, 720};

const Rgb Lit{90, 127, 176};

bool PageShown(const Picture& p)
{
    return p.Count(PageArea, [](Rgb c) { return c.Sum() > 450; }) > 800 &&
           p.Count({766, 2, 510, 24}, [](Rgb c) { return c.b > 200 && c.r < 200; }) > 400;
}

void OpenSceneLibrary(Journey& journey)
{
    const auto shown = [](const Picture& p) {
        return p.CountNear({166, 760, 948, 32}, Lit, 10) > 50 &&
               p.Count({4, 469, 370, 60}, [](Rgb c) { return c.Sum() > 500; }) > 40;
    };
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        journey.X().Tap("F5", 300);
        if (journey.WaitForScreen(shown, 10, "scene-library"))
            return;
    }
    FAIL() << "no scene library" << journey.Tail();
}

void OpenScenePage(Journey& journey)
{
    bool shown = PageShown(journey.LastScreen());
    for (int attempt = 0; attempt < 3 && !shown; ++attempt)
    {
        journey.X().Click(EditPagesX, PanelWindowsY);
        shown = journey.WaitForScreen(PageShown, 10);
    }
    ASSERT_TRUE(shown) << "no mode page" << journey.Tail();
    journey.X().Click(SceneModeX, PanelModesY);
    const Rect button{SceneModeX - 12, PanelModesY - 6, 24, 12};
    ASSERT_TRUE(journey.WaitForScreen([&](const Picture& p) { return p.CountNear(button, Lit, 12) > 60; }, 30))
        << journey.Tail();
    ASSERT_TRUE(journey.WaitForScreen(PageShown, 30)) << journey.Tail();
    ASSERT_TRUE(journey.WaitForStill(PageArea, 30));
}

// Types into a page's field as a person does: a click, and once its ring
// lights (the page has the keys), the text, then Tab to leave it.
void TypeInto(Journey& journey, Rect field, const std::string& text)
{
    const Rect ring{field.x - 2, field.y - 2, field.w + 4, field.h + 4};
    const Rect inside{field.x + 3, field.y + 3, field.w - 6, field.h - 6};
    const auto lit = [&](const Picture& p) { return p.Count(ring, [](Rgb c) { return c.Sum() > 600; }) > 30; };
    journey.X().Click(field.x + field.w / 3, field.y + field.h / 2);
    ASSERT_TRUE(journey.WaitForScreen(lit, 30)) << "the field was not taken" << journey.Tail();
    const Picture before = journey.LastScreen();
    journey.X().Tap("ctrl+a");
    journey.X().Type(text);
    ASSERT_TRUE(journey.WaitForScreen([&](const Picture& p) { return p.Changed(before, inside) > 0.03; }, 30))
        << "the typed text never showed" << journey.Tail();
    journey.X().Tap("Tab");
    ASSERT_TRUE(journey.WaitForStill(ring, 30)) << journey.Tail();
}

// The message frame of a bake: its light blue text across the middle of a dark screen.
bool BakeShown(const Picture& p)
{
    return p.Count({360, 380, 560, 40}, [](Rgb c) { return c.b > 180 && c.r < 200; }) > 200 &&
           p.Count({0, 0, W, 300}, [](Rgb c) { return c.Sum() > 150; }) < 100;
}

bool WaitForFile(const std::string& path, double seconds)
{
    for (int i = 0; i < int(seconds * 10); ++i)
    {
        if (std::filesystem::exists(path) && std::filesystem::file_size(path) > 0)
            return true;
        Pause(100);
    }
    return false;
}

void StartInTheEditor(Journey& journey)
{
    ASSERT_TRUE(journey.AcceptAgreement());
    ASSERT_TRUE(journey.SetBootTitle("Journey Bake"));
    ASSERT_TRUE(journey.Start()) << journey.Tail();
    ASSERT_TRUE(journey.WaitForLog("...finished loading thread", 120)) << journey.Tail();
    ASSERT_TRUE(journey.WaitForStill({0, 0, W, H}, 30)) << journey.Tail();
    OpenSceneLibrary(journey);
}

// The map's planet in the middle of the edit view, and the white frame of
// the selection around it once clicked: its grey left side.
const Rect Planet{600, 362, 80, 80};
bool PlanetSelected(const Picture& p)
{
    return p.Count({602, 372, 4, 56}, [](Rgb c) { return c.Sum() > 240 && c.r + 30 > c.b && c.b + 30 > c.r; }) > 80;
}

// The texture library's window beside the scene library: the words of its title bar.
bool LibraryShown(const Picture& p)
{
    return p.Count({388, 406, 200, 16}, [](Rgb c) { return c.Sum() > 600; }) > 150;
}

// The last row of the library scrolled to its end: the planet's brown ground in its thumbnail.
const Rect LastThumbnail{396, 716, 32, 32};
bool PlanetGround(Rgb c) { return c.r > c.g + 10 && c.r > c.b + 20 && c.Sum() > 150; }

// The page's places: the frames of the bake, its button; the texture button.
const Rect FramesField{1174, 499, 40, 11};
constexpr int BakeX = 831, BakeY = 522;
constexpr int TextureX = 861, TextureY = 609;

}  // namespace

TEST(DayLightBake, TheScenePageBakesTheDayLightAndMakesATextureOfTheSelectedTerrain)
{
    Journey journey("day-light-bake");
    StartInTheEditor(journey);
    OpenScenePage(journey);
    // A quick bake: a designer trying it takes fewer frames of the day.
    TypeInto(journey, FramesField, "12");
    journey.Shot("twelve-frames");
    journey.X().Click(BakeX, BakeY);
    ASSERT_TRUE(journey.WaitForScreen(BakeShown, 30, "baking")) << "no bake started" << journey.Tail();
    // Each frame of the day is rendered in turn; then the scene is reset and the editor comes back.
    ASSERT_TRUE(journey.WaitForScreen([](const Picture& p) { return !BakeShown(p) && PageShown(p); }, 120, "baked"))
        << "the bake never ended" << journey.Tail();

    // The planet clicked, then its texture made: a new picture in the scene's
    // texture folder, listed at the end of the texture library.
    for (int attempt = 0; attempt < 3 && !PlanetSelected(journey.LastScreen()); ++attempt)
    {
        journey.X().Click(Planet.x + Planet.w / 2, Planet.y + Planet.h / 2);
        journey.WaitForScreen(PlanetSelected, 10);
    }
    ASSERT_TRUE(PlanetSelected(journey.Shot("planet-selected"))) << "the planet was not selected" << journey.Tail();
    journey.X().Click(TextureX, TextureY);
    const std::string picture = journey.Path("Textures/Zeredodu Dudu Z79E/RenderedTexture.png");
    ASSERT_TRUE(WaitForFile(picture, 60)) << "no texture written" << journey.Tail();
    ASSERT_TRUE(journey.WaitForLog("Reloading texture Zeredodu Dudu Z79E\\RenderedTexture.png", 30))
        << "the texture library never took the picture" << journey.Tail();
    journey.X().Tap("F3", 300);
    ASSERT_TRUE(journey.WaitForScreen(LibraryShown, 30, "texture-library")) << journey.Tail();
    // Its folder, named after the scene, comes last: the wheel takes the list to its end.
    for (int i = 0; i < 10; ++i)
        journey.X().Wheel(570, 600, -10);
    EXPECT_TRUE(journey.WaitForScreen(
        [](const Picture& p) { return p.Count(LastThumbnail, PlanetGround) > 200; }, 30, "texture-library-end"))
        << "the new texture is not listed with its picture" << journey.Tail();
}
