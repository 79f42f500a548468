// The rover on Roduriv: F beside it puts the player's keys into it, held
// right (D) drives it away to the right while he stays where he got in; F
// again lets go, and right walks him once more while the rover stands.
// Places are judged against the rock that lies still on the ground.
#include "GameWayIn.h"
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

bool Suit(Rgb c) { return c.g > 110 && c.b > 110 && c.r < 90; }
bool RockGrey(Rgb c) { return c.r > 100 && c.r < 170 && c.g > 90 && c.b > 80 && c.r >= c.g && c.g >= c.b && c.r - c.b < 40; }
// The rover's orange body.
bool Orange(Rgb c) { return c.r > 190 && c.g > 90 && c.g < 170 && c.b < 70; }

bool GameShown(const Picture& p)
{
    return p.Count({130, 40, 140, 110}, [](Rgb c) { return c.r > 110 && c.g > 110 && c.b > 110; }) > 150 &&
           p.Count(World, Suit) > 30;
}

struct Places
{
    Point kelvan;  // each less the rock's place
    Point rover;
};

std::optional<Places> PlacesOf(const Picture& p)
{
    const auto kelvan = p.Centroid(World, Suit);
    if (!kelvan)
        return std::nullopt;
    const auto rock = p.Centroid({int(kelvan->x) - 400, World.y, 380, World.h}, RockGrey);
    const auto rover = p.Centroid({0, World.y, W, World.h}, Orange);
    if (!rock || !rover)
        return std::nullopt;
    return Places{{kelvan->x - rock->x, kelvan->y - rock->y}, {rover->x - rock->x, rover->y - rock->y}};
}

// Three screens in a row with the player and the rover still against the rock.
std::optional<Places> Still(Journey& journey, const std::string& what)
{
    std::optional<Places> last;
    std::optional<Places> settled;
    int same = 0;
    auto near = [](Point a, Point b) { return std::abs(a.x - b.x) < 3 && std::abs(a.y - b.y) < 3; };
    journey.WaitForScreen(
        [&](const Picture& p) {
            const auto now = PlacesOf(p);
            same = now && last && near(now->kelvan, last->kelvan) && near(now->rover, last->rover) ? same + 1 : 0;
            last = now;
            if (same >= 2)
                settled = now;
            return same >= 2;
        },
        30, what);
    return settled;
}

}  // namespace

TEST(Drive, FByTheRoverDrivesItRightAndFAgainLeavesIt)
{
    Journey journey("drive");
    ASSERT_TRUE(journey.Start()) << journey.Tail();
    ASSERT_TRUE(journey.WaitForLog("...finished loading thread", 120)) << journey.Tail();
    ASSERT_TRUE(journey.WaitForScreen(PlanetShown, 60, "menu")) << journey.Tail();
    journey.X().Tap("e", 150);
    ASSERT_TRUE(journey.WaitForScreen(GameShown, 60, "game")) << journey.Tail();
    const auto start = Still(journey, "standing");
    ASSERT_TRUE(start) << "Kelvan, the rover and the rock are not drawn still" << journey.Tail();
    // The rover's drawn size tells the zoom of the view.
    auto roverSize = [](const Picture& p) { return p.Count({0, World.y, W, World.h}, Orange); };
    const int playSize = roverSize(journey.LastScreen());

    journey.X().Tap("f", 150);
    journey.X().KeyDown("d");
    const bool drove = journey.WaitForScreen(
        [&](const Picture& p) {
            const auto now = PlacesOf(p);
            return now && now->rover.x > start->rover.x + 40;
        },
        30, "driving");
    journey.X().KeyUp("d");
    ASSERT_TRUE(drove) << "the rover did not drive right" << journey.Tail();
    const auto driven = journey.LastScreen();
    const auto there = PlacesOf(driven);
    ASSERT_TRUE(there);
    EXPECT_LT(std::abs(there->kelvan.x - start->kelvan.x), 6) << "he went along instead of driving";

    // Out again: right walks him, the rover stays.
    journey.X().Tap("f", 150);
    const auto parked = Still(journey, "parked");
    ASSERT_TRUE(parked) << journey.Tail();
    journey.X().KeyDown("d");
    const bool walked = journey.WaitForScreen(
        [&](const Picture& p) {
            const auto now = PlacesOf(p);
            return now && now->kelvan.x > parked->kelvan.x + 25;
        },
        30, "walking");
    journey.X().KeyUp("d");
    ASSERT_TRUE(walked) << "he did not walk after leaving the rover" << journey.Tail();
    const auto now = PlacesOf(journey.LastScreen());
    ASSERT_TRUE(now);
    // Parked on the slope it may settle a little, or be nudged as he walks
    // off; driven on, it would go as far as he walks.
    EXPECT_LT(std::abs(now->rover.x - parked->rover.x), 20) << "the rover drove on without him";
    const int size = roverSize(journey.LastScreen());
    EXPECT_TRUE(size > playSize * 4 / 5 && size < playSize * 5 / 4)
        << "out of the rover the view is not at his play zoom: the rover drawn " << size << " pixels, " << playSize
        << " before";
}
