// The player on Roduriv: with right (D) held he is drawn further right of
// the rock beside him; a jump (W) lifts him off the ground and he
// comes down again. The camera follows him, so he is judged against the
// rock that lies still on the ground.
#include "Journey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

using namespace SLV::journey;

namespace {

constexpr int W = XServer::Width;
constexpr int H = XServer::Height;

const Rect World{W / 4, H / 4, W / 2, H / 2};

// Kelvan's suit is teal; the rock is warm grey.
bool Suit(Rgb c) { return c.g > 110 && c.b > 110 && c.r < 90; }
bool RockGrey(Rgb c) { return c.r > 100 && c.r < 170 && c.g > 90 && c.b > 80 && c.r >= c.g && c.g >= c.b && c.r - c.b < 40; }

bool GameShown(const Picture& p)
{
    return p.Count({130, 40, 140, 110}, [](Rgb c) { return c.r > 110 && c.g > 110 && c.b > 110; }) > 150 &&
           p.Count(World, Suit) > 30;
}

// Kelvan's place on the screen less the rock's.
std::optional<Point> FromRock(const Picture& p)
{
    const auto kelvan = p.Centroid(World, Suit);
    const auto rock = p.Centroid({kelvan ? int(kelvan->x) - 400 : 0, World.y, 380, World.h}, RockGrey);
    if (!kelvan || !rock)
        return std::nullopt;
    return Point{kelvan->x - rock->x, kelvan->y - rock->y};
}

// Waits until Kelvan stands still against the rock in three screens in a
// row (the rover's exhaust keeps the world itself from ever being still),
// within a band about the height he stood at first, when one is given.
std::optional<Point> StandStill(Journey& journey, const std::string& what, const std::optional<Point>& ground = {})
{
    std::optional<Point> last;
    std::optional<Point> settled;
    int same = 0;
    journey.WaitForScreen(
        [&](const Picture& p) {
            const auto now = FromRock(p);
            const bool low = now && (!ground || std::abs(now->y - ground->y) < 15);
            same = low && last && std::abs(now->x - last->x) < 3 && std::abs(now->y - last->y) < 3 ? same + 1 : 0;
            last = now;
            if (same >= 2)
                settled = now;
            return same >= 2;
        },
        30, what);
    return settled;
}

}  // namespace

TEST(WalkJump, HeldRightWalksHimRightAndAJumpLiftsHimAndHeLands)
{
    Journey journey("walk-jump");
    ASSERT_TRUE(journey.Start()) << journey.Tail();
    ASSERT_TRUE(journey.WaitForLog("...finished loading thread", 120)) << journey.Tail();
    ASSERT_TRUE(journey.WaitForScreen(
        [](const Picture& p) { return p.Count({W / 2 - 150, H / 2 - 150, 300, 300}, [](Rgb c) { return c.Sum() > 150; }) > 20000; },
        60, "menu"))
        << journey.Tail();
    journey.X().Tap("e", 150);
    ASSERT_TRUE(journey.WaitForScreen(GameShown, 60, "game")) << journey.Tail();
    const auto start = StandStill(journey, "standing");
    ASSERT_TRUE(start) << "Kelvan and the rock beside him are not drawn still" << journey.Tail();

    // Held until he is drawn well to the right: on a loaded machine the world
    // runs slower than the clock, so the key is held for what it does.
    journey.X().KeyDown("d");
    const bool moved = journey.WaitForScreen(
        [&](const Picture& p) {
            const auto now = FromRock(p);
            return now && now->x > start->x + 25 && std::abs(now->y - start->y) < 15;
        },
        30, "walking");
    journey.X().KeyUp("d");
    ASSERT_TRUE(moved) << "he was not drawn further right" << journey.Tail();
    const auto walked = StandStill(journey, "walked", start);
    ASSERT_TRUE(walked) << journey.Tail();
    EXPECT_GT(walked->x, start->x + 20) << "he did not stay further right";

    // Off his feet within moments of the key, then down where he stood. A jump
    // is over in under a second of world time; a loaded machine may read the
    // screen too seldom to catch it, so he is asked again, a few times at most.
    double highest = walked->y;
    bool rose = false;
    for (int attempt = 0; attempt < 3 && !rose; ++attempt)
    {
        journey.X().Tap("w", 120);
        rose = journey.WaitForScreen(
            [&](const Picture& p) {
                const auto now = FromRock(p);
                if (now && now->y < highest)
                    highest = now->y;
                return highest < walked->y - 12;
            },
            5, "jumped");
    }
    ASSERT_TRUE(rose) << "he never rose" << journey.Tail();
    ASSERT_TRUE(journey.WaitForScreen(
        [&](const Picture& p) {
            const auto now = FromRock(p);
            return now && now->y > walked->y - 6;
        },
        15, "landed"))
        << "he never came down" << journey.Tail();
}
