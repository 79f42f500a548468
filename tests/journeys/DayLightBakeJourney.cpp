// A level designer bakes the scene's day light from the SCENE page: the bake
// shows its message while it renders each frame of the day, then ends and
// gives the editor back.
#include "Journey.h"

#include <gtest/gtest.h>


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
               p.Count({4, 445, 370, 60}, [](Rgb c) { return c.Sum() > 500; }) > 40;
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

// The message frame of a bake: its light blue text across the middle of a dark screen.
bool BakeShown(const Picture& p)
{
    return p.Count({360, 380, 560, 40}, [](Rgb c) { return c.b > 180 && c.r < 200; }) > 200 &&
           p.Count({0, 0, W, 300}, [](Rgb c) { return c.Sum() > 150; }) < 100;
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


}  // namespace

TEST(DayLightBake, BakeDayLightOnTheScenePageRunsToItsEnd)
{
    Journey journey("day-light-bake");
    StartInTheEditor(journey);
    OpenScenePage(journey);
    journey.Shot("scene-page");
    journey.X().Click(831, 504);
    ASSERT_TRUE(journey.WaitForScreen(BakeShown, 30, "baking")) << "no bake started" << journey.Tail();
    // Each frame of the day is rendered in turn; then the scene is reset and the editor comes back.
    EXPECT_TRUE(journey.WaitForScreen([](const Picture& p) { return !BakeShown(p) && PageShown(p); }, 180, "baked"))
        << "the bake never ended" << journey.Tail();
}
