// Building on Roduriv with what a returning player kept (the private user
// settings hold his resources, as the scene's script saved them): a short
// right click opens the blueprint menu above him, on the thruster; taken
// and put away, the world is still drawn. W steps to the plank,
// Enter takes it, its hologram follows the pointer, a left click places it
// and the Assembler grows it piece by piece from his resources; finished,
// it is a body that falls to the ground. The scene's script keeps it: after
// the window is closed and the game started again, the plank lies where it
// fell and the bars show what was left after building it.
#include "GameWayIn.h"
#include "Journey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

using namespace SLV::journey;

namespace {

constexpr int W = XServer::Width;
constexpr int H = XServer::Height;

const Rect World{W / 4, H / 4, W / 2, H / 2};

bool Suit(Rgb c) { return c.g > 110 && c.b > 110 && c.r < 90; }
// The menu's frame: light blue over the top of the screen.
bool MenuFrame(Rgb c) { return c.b > 200 && c.g > 160 && c.r > 100 && c.r < 190; }
// A hologram: the blueprint's pictures coloured pale blue.
bool Hologram(Rgb c) { return c.b > 200 && c.r > 110 && c.g > 130 && c.b > c.r + 40; }
// What the Assembler has built of a construct, glowing.
bool Glow(Rgb c) { return c.r > 215 && c.g > 215 && c.b > 215; }
// The plank's wood.
bool Wood(Rgb c) { return c.r > 110 && c.r < 210 && c.g > 60 && c.g < 150 && c.b < 100 && c.r > c.g + 25; }

// The bars' labels with their amounts.
const Rect Labels{20, 45, 100, 105};

bool GameShown(const Picture& p)
{
    return p.Count({130, 40, 140, 110}, [](Rgb c) { return c.r > 110 && c.g > 110 && c.b > 110; }) > 150 &&
           p.Count(World, Suit) > 30;
}

// The world under an open menu, which may cover the bars: the grass and Kelvan
// below it (a black screen has neither).
bool WorldUnderTheMenu(const Picture& p)
{
    return p.Count({0, H / 2 + 40, W, H / 2 - 40}, [](Rgb c) { return c.g > 150 && c.r < 150 && c.b < 120; }) > 5000 &&
           p.Count({W / 4, H / 2 - 40, W / 2, H / 4}, Suit) > 30;
}

// Long and thin: the plank lies along a row about the point.
bool PlankShaped(const Picture& p, const std::function<bool(Rgb)>& test, Point at)
{
    const int x = int(at.x), y = int(at.y);
    const int along = p.Count({x - 30, y - 10, 60, 20}, test);
    const int above = p.Count({x - 10, y - 30, 20, 18}, test) + p.Count({x - 10, y + 12, 20, 18}, test);
    return along > 60 && above < along / 4;
}

}  // namespace

TEST(Build, ThePlankChosenFromTheMenuIsPlacedGrownFallsAndIsKeptOverARestart)
{
    Journey journey("build");
    ASSERT_TRUE(SeedProgress(journey, 500, "")) << "the private user settings";
    ASSERT_TRUE(journey.Start()) << journey.Tail();
    ASSERT_TRUE(journey.WaitForLog("...finished loading thread", 120)) << journey.Tail();
    ASSERT_TRUE(journey.WaitForScreen(PlanetShown, 60, "menu")) << journey.Tail();
    journey.X().Tap("e", 150);
    ASSERT_TRUE(journey.WaitForScreen(GameShown, 60, "game")) << journey.Tail();
    const Picture seeded = journey.LastScreen();
    std::optional<Point> kelvan;
    ASSERT_TRUE(journey.WaitForScreen(
        [&](const Picture& p) {
            const auto now = p.Centroid(World, Suit);
            const bool still = now && kelvan && std::abs(now->x - kelvan->x) < 2 && std::abs(now->y - kelvan->y) < 2;
            kelvan = now;
            return still;
        },
        30, "standing"))
        << "Kelvan is not drawn standing" << journey.Tail();

    journey.X().Move(int(kelvan->x) - 40, int(kelvan->y) - 30);
    journey.X().Click(int(kelvan->x) - 40, int(kelvan->y) - 30, 3);
    auto menuOpen = [](const Picture& p) { return p.Count({0, 0, W, H / 2}, MenuFrame) > 3000; };
    ASSERT_TRUE(journey.WaitForScreen(menuOpen, 20, "menu-open")) << "no blueprint menu drawn" << journey.Tail();
    // The category names stand clear in the window's left column: its frame is a thin line, no band over them.
    const Rect column{std::max(0, int(kelvan->x) - 525), 0, 150, 40};
    EXPECT_LT(journey.LastScreen().Count(column, MenuFrame), 600) << "the window's frame covers the category names";
    // First the thruster it opens on, its flame lit: taken and put away
    // again (a right click), the world goes on being drawn.
    journey.X().Tap("Return", 150);
    const Rect nearAim{int(kelvan->x) - 90, int(kelvan->y) - 80, 100, 100};
    ASSERT_TRUE(journey.WaitForScreen(
        [&](const Picture& p) { return !menuOpen(p) && p.Count(nearAim, Hologram) > 10; }, 20, "thruster"))
        << "no thruster hologram" << journey.Tail();
    journey.X().Click(int(kelvan->x) - 40, int(kelvan->y) - 30, 3);
    ASSERT_TRUE(journey.WaitForScreen([&](const Picture& p) { return GameShown(p) && p.Count(nearAim, Hologram) < 3; },
                                      20, "put-away"))
        << "the thruster hologram stayed" << journey.Tail();
    journey.X().Click(int(kelvan->x) - 40, int(kelvan->y) - 30, 3);
    ASSERT_TRUE(journey.WaitForScreen(menuOpen, 20, "menu-again")) << journey.Tail();
    ASSERT_TRUE(WorldUnderTheMenu(journey.LastScreen())) << "the world is no longer drawn" << journey.Tail();
    // W steps up the menu's column (he jumps with it too), Enter takes the plank.
    journey.X().Tap("w", 150);
    journey.X().Tap("Return", 150);

    // Once he stands again, the hologram goes where the pointer is, above
    // the ground on his left, clear of the rock.
    std::optional<Point> aim;
    ASSERT_TRUE(journey.WaitForScreen(
        [&](const Picture& p) {
            const auto now = p.Centroid(World, Suit);
            const bool still = now && kelvan && std::abs(now->x - kelvan->x) < 2 && std::abs(now->y - kelvan->y) < 2;
            kelvan = now;
            if (!still || p.Count({0, 0, W, H / 3}, MenuFrame) > 500)
                return false;
            const Point want{now->x - 40, now->y - 30};
            if (!aim || std::abs(aim->x - want.x) > 2 || std::abs(aim->y - want.y) > 2)
            {
                aim = want;
                journey.X().Move(int(want.x), int(want.y));
                return false;
            }
            return PlankShaped(p, Hologram, *aim);
        },
        30, "hologram"))
        << "no plank hologram at the pointer" << journey.Tail();

    journey.X().Click(int(aim->x), int(aim->y), 1);
    // While the Assembler builds it the construct glows white over its
    // hologram; that lasts a few frames, so the screen is read back without a
    // pause.
    const Rect around{int(aim->x) - 30, int(aim->y) - 12, 60, 24};
    bool growing = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!growing && journey.Running() && std::chrono::steady_clock::now() < end)
    {
        const Picture p = journey.X().Screen();
        growing = !p.Empty() && p.Count(around, Glow) > 40;
        if (growing)
            journey.Save(p, "growing");
    }
    ASSERT_TRUE(growing) << "the construct was never drawn growing" << journey.Tail();
    // Then it is a body: it falls and comes to rest on the ground.
    const Rect below{int(aim->x) - 80, int(aim->y) - 20, 160, 90};
    std::optional<Point> last;
    ASSERT_TRUE(journey.WaitForScreen(
        [&](const Picture& p) {
            const auto wood = p.Centroid(below, Wood);
            const bool rests = wood && last && std::abs(wood->x - last->x) < 2 && std::abs(wood->y - last->y) < 2;
            last = wood;
            return rests && p.Count(below, Hologram) < 5 && wood->y > aim->y + 15 && PlankShaped(p, Wood, *wood);
        },
        20, "fallen"))
        << "no plank fell to the ground" << journey.Tail();
    // Where it lies is judged beside Kelvan, clear of the log further left
    // and of the rover's exhaust on his right.
    const auto besideKelvan = [](const Point& k) { return Rect{int(k.x) - 100, int(k.y) - 80, 150, 110}; };
    const auto standing = journey.LastScreen().Centroid(World, Suit);
    ASSERT_TRUE(standing) << "Kelvan is gone";
    const int plankWood = journey.LastScreen().Count(besideKelvan(*standing), Wood);
    ASSERT_GT(plankWood, 60) << "the plank is not beside Kelvan";

    // Once the scene's script has kept it, the window is closed and the game
    // started again.
    ASSERT_TRUE(WaitForPrinted(journey, "Roduriv: kept 1 built parts", 30)) << journey.Tail();
    const Picture before = journey.Shot("kept");
    ASSERT_GT(before.Changed(seeded, Labels), 0.002) << "building took nothing from the bars";
    ASSERT_TRUE(journey.CloseWindow());
    ASSERT_EQ(journey.WaitForExit(30), 0) << journey.Tail();
    ASSERT_TRUE(journey.Start()) << journey.Tail();
    ASSERT_TRUE(journey.WaitForLog("...finished loading thread", 120)) << journey.Tail();
    ASSERT_TRUE(journey.WaitForScreen(PlanetShown, 60, "menu-again")) << journey.Tail();
    journey.X().Tap("e", 150);
    ASSERT_TRUE(journey.WaitForScreen(
        [&](const Picture& p) {
            if (!GameShown(p) || p.Changed(before, Labels) > 0.01)
                return false;
            const auto k = p.Centroid(World, Suit);
            if (!k)
                return false;
            // The scene keeps a part where it was built, so it falls again
            // after the start and comes to rest beside him, though not
            // always as it lay (on the rock, or leaning on his head).
            const int wood = p.Count(besideKelvan(*k), Wood);
            return wood > plankWood * 6 / 10 && wood < plankWood * 15 / 10;
        },
        60, "restarted"))
        << "the plank or the resources were not kept" << journey.Tail();
}
