// A page as a person sees and uses it: a page of the journey's own in place
// of the help window's welcome page, drawn upright in its own colours under
// a navigation bar whose buttons show their words; a click on its visible
// button changes it, the wheel scrolls it.
#include "Journey.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace SLV::journey;

namespace {

constexpr int W = XServer::Width;
constexpr int H = XServer::Height;

const Rgb Red{192, 32, 32};
const Rgb Blue{32, 64, 192};
const Rgb Green{32, 192, 32};
const Rgb Yellow{224, 224, 0};

// A red band with a green button over a long blue page.
const char* const Page = R"(<!DOCTYPE html><html><body style="margin:0;background:#2040c0">
<div style="height:300px;background:#c02020;position:relative">
<div id="go" style="position:absolute;left:300px;top:100px;width:240px;height:100px;background:#20c020"
 onclick="this.style.background='#e0e000'"></div></div>
<div style="height:3000px"></div></body></html>)";

bool NearColour(Rgb c, Rgb want)
{
    return Near(c, want, 6);
}

}  // namespace

TEST(Pages, APageIsUprightClickedWhereItShowsAndScrolledByTheWheel)
{
    Journey journey("pages");
    {
        std::ofstream(journey.Path("Editor/gk_fondrels.html"), std::ios::trunc) << Page;
    }
    ASSERT_TRUE(journey.Start()) << journey.Tail();
    ASSERT_TRUE(journey.WaitForLog("...finished loading thread", 120)) << journey.Tail();
    // The menu scene's planet: the game takes keys from then on.
    ASSERT_TRUE(journey.WaitForScreen(
        [](const Picture& p) { return p.Count({W / 2 - 150, H / 2 - 150, 300, 300}, [](Rgb c) { return c.Sum() > 150; }) > 20000; },
        60, "planet"))
        << journey.Tail();
    journey.X().Tap("F1", 150);
    const Rect screen{0, 0, W, H};
    auto count = [&](const Picture& p, Rgb colour) {
        return p.Count(screen, [&](Rgb c) { return NearColour(c, colour); });
    };
    ASSERT_TRUE(journey.WaitForScreen(
        [&](const Picture& p) { return count(p, Red) > 20000 && count(p, Blue) > 20000 && count(p, Green) > 20000; },
        40, "page"))
        << "the page never showed in its own colours" << journey.Tail();
    const Picture shown = journey.LastScreen();
    // The navigation bar above the page: its buttons carry their words in white.
    EXPECT_GT(shown.Count({0, 26, W, 70}, [](Rgb c) { return c.r > 220 && c.g > 220 && c.b > 220; }), 60)
        << "the navigation bar's buttons show no words";
    const auto red = shown.Centroid(screen, [](Rgb c) { return NearColour(c, Red); });
    const auto blue = shown.Centroid(screen, [](Rgb c) { return NearColour(c, Blue); });
    const auto green = shown.Centroid(screen, [](Rgb c) { return NearColour(c, Green); });
    ASSERT_TRUE(red && blue && green);
    EXPECT_LT(red->y + 100, blue->y) << "the page's top band is not drawn above its bottom";

    journey.X().Click(int(green->x), int(green->y));
    EXPECT_TRUE(journey.WaitForScreen(
        [&](const Picture& p) { return NearColour(p.At(int(green->x), int(green->y)), Yellow); }, 20, "clicked"))
        << "the click on the visible button did not reach it" << journey.Tail();

    // Three steps towards the user scroll the page down: the red band leaves.
    const int before = count(journey.LastScreen(), Red);
    journey.X().Wheel(int(blue->x), int(blue->y), -3);
    EXPECT_TRUE(journey.WaitForScreen([&](const Picture& p) { return count(p, Red) < before / 2; }, 20, "scrolled"))
        << "the wheel did not scroll the page" << journey.Tail();
}
