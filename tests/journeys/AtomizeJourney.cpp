// The Atomizer on Roduriv: aimed at the rock on the ground beside the
// player and held (the left button), what it takes shows in the bars at the
// top left: the silicon bar, which rock and ground both give, fills.
#include "Journey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace SLV::journey;

namespace {

constexpr int W = XServer::Width;
constexpr int H = XServer::Height;

const Rect World{W / 4, H / 4, W / 2, H / 2};
// The fourth bar, silicon, and its colour.
const Rect SiliconBar{140, 110, 122, 16};
bool SiliconFill(Rgb c) { return c.r > 180 && c.g > 160 && c.b > 90 && c.b < 190 && c.r > c.b + 40; }

bool Suit(Rgb c) { return c.g > 110 && c.b > 110 && c.r < 90; }
bool RockGrey(Rgb c) { return c.r > 100 && c.r < 170 && c.g > 90 && c.b > 80 && c.r >= c.g && c.g >= c.b && c.r - c.b < 40; }

bool GameShown(const Picture& p)
{
    return p.Count({130, 40, 140, 110}, [](Rgb c) { return c.r > 110 && c.g > 110 && c.b > 110; }) > 150 &&
           p.Count(World, Suit) > 30;
}

}  // namespace

TEST(Atomize, HeldAtTheRockTheSiliconBarFills)
{
    Journey journey("atomize");
    ASSERT_TRUE(journey.Start()) << journey.Tail();
    ASSERT_TRUE(journey.WaitForLog("...finished loading thread", 120)) << journey.Tail();
    ASSERT_TRUE(journey.WaitForScreen(
        [](const Picture& p) { return p.Count({W / 2 - 150, H / 2 - 150, 300, 300}, [](Rgb c) { return c.Sum() > 150; }) > 20000; },
        60, "menu"))
        << journey.Tail();
    journey.X().Tap("e", 150);
    ASSERT_TRUE(journey.WaitForScreen(GameShown, 60, "game")) << journey.Tail();
    // The rock lies still on the ground left of him.
    std::optional<Point> rock;
    ASSERT_TRUE(journey.WaitForScreen(
        [&](const Picture& p) {
            const auto k = p.Centroid(World, Suit);
            const auto r = k ? p.Centroid({int(k->x) - 300, World.y, 280, World.h}, RockGrey) : std::nullopt;
            const bool same = r && rock && std::abs(r->x - rock->x) < 2 && std::abs(r->y - rock->y) < 2;
            rock = r;
            return same;
        },
        30, "aim"))
        << "no rock beside him" << journey.Tail();
    EXPECT_EQ(journey.LastScreen().Count(SiliconBar, SiliconFill), 0) << "he starts with no silicon";

    journey.X().Move(int(rock->x), int(rock->y));
    journey.X().ButtonDown(1);
    const bool filled =
        journey.WaitForScreen([](const Picture& p) { return p.Count(SiliconBar, SiliconFill) > 20; }, 30, "silicon");
    journey.X().ButtonUp(1);
    EXPECT_TRUE(filled) << "the silicon bar did not fill" << journey.Tail();
}
