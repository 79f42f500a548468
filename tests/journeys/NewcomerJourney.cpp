// A newcomer's way into the game: from a fresh start on the shipped data,
// using only what the menu screen says (press E to play), the game scene
// with its player and his resource bars is on the screen within a minute.
#include "Journey.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace SLV::journey;

namespace {

constexpr int W = XServer::Width;
constexpr int H = XServer::Height;

// The menu scene's lit planet fills the middle.
bool PlanetShown(const Picture& p)
{
    return p.Count({W / 2 - 150, H / 2 - 150, 300, 300}, [](Rgb c) { return c.Sum() > 150; }) > 20000;
}

// The game scene: the player's five resource bars at the top left (light
// grey frames on the dark sky) and the grass of Roduriv below.
bool GameShown(const Picture& p)
{
    const int bars = p.Count({130, 40, 140, 110}, [](Rgb c) { return c.r > 110 && c.g > 110 && c.b > 110; });
    const int grass = p.Count({0, H / 2, W, H / 2}, [](Rgb c) { return c.g > 120 && c.g > c.r + 30 && c.g > c.b + 30; });
    return bars > 150 && grass > 5000;
}

}  // namespace

TEST(Newcomer, PressingWhatTheMenuSaysReachesTheGameWithinAMinute)
{
    Journey journey("newcomer");
    ASSERT_TRUE(journey.Start()) << journey.Tail();
    ASSERT_TRUE(journey.WaitForLog("...finished loading thread", 120)) << journey.Tail();
    const auto loaded = std::chrono::steady_clock::now();
    ASSERT_TRUE(journey.WaitForScreen(PlanetShown, 60, "menu")) << "no menu planet" << journey.Tail();
    // What the menu offers in words, taken as a person would.
    ASSERT_TRUE(journey.WaitForScreen(
        [](const Picture& p) { return p.Count({W / 4, 0, W / 2, H}, [](Rgb c) { return c.Sum() > 740; }) > 300; },
        30, "menu-texts"))
        << "the menu says nothing" << journey.Tail();
    journey.X().Tap("e", 150);
    ASSERT_TRUE(journey.WaitForScreen(GameShown, 60, "game")) << "the game scene never came" << journey.Tail();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - loaded).count();
    EXPECT_LT(seconds, 60.0) << "from the end of loading into the game";
}
