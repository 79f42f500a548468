// A newcomer's first start on the shipped data: the loading screen, then the
// menu scene's planet; and the three ways out a person finds (the window's
// close button, Alt+F4, the help window's quit button), each ending the game
// and its browser promptly.
#include "Journey.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace SLV::journey;

namespace {

constexpr int W = XServer::Width;
constexpr int H = XServer::Height;

// "LOADING" in white, 60 pixels below the middle of the loading screen.
bool LoadingShown(const Picture& p)
{
    return p.Count({W / 2 - 60, H / 2 + 50, 120, 14}, [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }) > 20;
}

// The menu scene's lit planet fills the middle; the sky's corners stay dark.
bool PlanetShown(const Picture& p)
{
    return p.Count({W / 2 - 150, H / 2 - 150, 300, 300}, [](Rgb c) { return c.Sum() > 150; }) > 20000 &&
           p.Count({0, 0, 100, 100}, [](Rgb c) { return c.Sum() > 30; }) < 500;
}

// Starts the game and waits for the menu scene, as every way out begins.
void StartToPlanet(Journey& journey)
{
    ASSERT_TRUE(journey.Start()) << journey.Tail();
    ASSERT_TRUE(journey.WaitForLog("...finished loading thread", 120)) << "the loading never ended" << journey.Tail();
    ASSERT_TRUE(journey.WaitForScreen(PlanetShown, 60, "planet")) << "no planet drawn" << journey.Tail();
}

// Ends within 5 s of the request with a clean status, leaving no process of its own.
void ExpectEndsCleanly(Journey& journey, const std::vector<Journey::Process>& started)
{
    const auto asked = std::chrono::steady_clock::now();
    auto since = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count(); };
    const int status = journey.WaitForExit(30);
    const double seconds = since();
    EXPECT_EQ(status, 0) << journey.Tail();
    EXPECT_LT(seconds, 5.0) << "the game took that long to end";
    std::string left;
    do
    {
        left.clear();
        for (const Journey::Process& process : started)
            if (process.Alive())
                left += " " + process.Name() + "(" + std::to_string(process.pid) + ")";
        if (!left.empty())
            Pause(50);
    } while (!left.empty() && since() < 5.0);
    EXPECT_EQ(left, "") << "processes of the game still alive 5 s after the quit was asked for";
}

}  // namespace

TEST(FirstStart, LoadingScreenThenThePlanetThenTheCloseButtonEndsTheGame)
{
    Journey journey("first-start");
    ASSERT_TRUE(journey.Start()) << journey.Tail();
    EXPECT_TRUE(journey.WaitForScreen(LoadingShown, 120, "loading")) << "no loading screen" << journey.Tail();
    ASSERT_TRUE(journey.WaitForLog("...finished loading thread", 120)) << "the loading never ended" << journey.Tail();
    const auto loaded = std::chrono::steady_clock::now();
    ASSERT_TRUE(journey.WaitForScreen(PlanetShown, 60, "planet")) << "no planet drawn" << journey.Tail();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - loaded).count();
    EXPECT_LT(seconds, 5.0) << "from the end of loading to the first scene frame";
    EXPECT_EQ(journey.X().WindowTitleOf(journey.Pid()), "Solvane");

    const std::vector<Journey::Process> started = journey.Descendants();
    EXPECT_FALSE(started.empty()) << "the HTML views' browser was not started";
    ASSERT_TRUE(journey.CloseWindow());
    ExpectEndsCleanly(journey, started);
}

TEST(FirstStart, AltF4EndsTheGame)
{
    Journey journey("quit-alt-f4");
    StartToPlanet(journey);
    const std::vector<Journey::Process> started = journey.Descendants();
    journey.X().Tap("alt+F4", 150);
    ExpectEndsCleanly(journey, started);
}

TEST(FirstStart, TheHelpWindowsQuitButtonEndsTheGame)
{
    Journey journey("quit-help-button");
    StartToPlanet(journey);
    journey.X().Tap("F1", 150);
    // The help window's navigation bar: the quit button is its red one.
    auto red = [](Rgb c) { return c.r > 120 && c.g < 90 && c.b < 90; };
    const Rect bar{0, 26, W, 70};
    ASSERT_TRUE(journey.WaitForScreen([&](const Picture& p) { return p.Count(bar, red) > 300; }, 30, "help"))
        << "no help window with its navigation bar" << journey.Tail();
    const auto quit = journey.LastScreen().Centroid(bar, red);
    ASSERT_TRUE(quit);
    const std::vector<Journey::Process> started = journey.Descendants();
    journey.X().Click(int(quit->x), int(quit->y));
    ExpectEndsCleanly(journey, started);
}
