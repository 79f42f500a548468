// A newcomer plays Roduriv from the menu, walks a little and opens the
// editor with F2: once the agreement is accepted the blueprint editor shows
// the blueprint to edit, never a question to save one nobody touched, and
// the edit view shows the scene.
#include "Journey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace SLV::journey;

namespace {

constexpr int W = XServer::Width;
constexpr int H = XServer::Height;

bool PlanetShown(const Picture& p)
{
    return p.Count({W / 2 - 150, H / 2 - 150, 300, 300}, [](Rgb c) { return c.Sum() > 150; }) > 20000;
}

// The player's resource bars at the top left and the grass of Roduriv.
bool GameShown(const Picture& p)
{
    const int bars = p.Count({130, 40, 140, 110}, [](Rgb c) { return c.r > 110 && c.g > 110 && c.b > 110; });
    const int grass = p.Count({0, H / 2, W, H / 2}, [](Rgb c) { return c.g > 120 && c.g > c.r + 30 && c.g > c.b + 30; });
    return bars > 150 && grass > 5000;
}

bool AcceptGrey(Rgb c) { return Near(c, Rgb{239, 239, 239}, 8); }

// The agreement's Accept button: the left one of the two light grey buttons.
std::optional<Point> AcceptButton(const Picture& p)
{
    int best = -1, bestCount = 0;
    for (int y = 0; y < H; ++y)
    {
        const int n = p.Count({0, y, W, 1}, AcceptGrey);
        if (n > bestCount)
            bestCount = n, best = y;
    }
    if (bestCount < 120)
        return std::nullopt;
    int left = W;
    for (int x = 0; x < W; ++x)
        if (AcceptGrey(p.At(x, best)))
        {
            left = x;
            break;
        }
    return p.Centroid({left, best - 12, 90, 24}, AcceptGrey);
}

// The compass in the bottom left corner: drawn in edit mode only.
bool CompassShown(const Picture& p)
{
    return p.Count({20, H - 100, 80, 80}, [](Rgb c) { return c.b > 200 && c.g > 150 && c.r < 100; }) > 100;
}

// The help window's title bar across the top.
bool HelpShown(const Picture& p)
{
    return p.Count({200, 4, 800, 18}, [](Rgb c) { return c.b > 200 && c.r > 110 && c.r < 210; }) > 4000;
}

// The middle of the blueprint editor window (top left), where the save
// question's first and third lines ("Save blueprint", "before loading") are
// drawn in orange; the editor's own orange names lie above and to the right.
const Rect BlueprintEditor{100, 122, 280, 50};
bool QuestionOrange(Rgb c) { return c.r > 200 && c.g > 90 && c.g < 170 && c.b < 60; }
// The world between the blueprint editor and the mode page windows.
const Rect World{470, 150, 285, 500};
bool Lit(Rgb c) { return c.Sum() > 150; }

}  // namespace

TEST(EditorOpensOnTheScene, F2InRodurivAsksNoSaveQuestionAndShowsTheScene)
{
    Journey journey("editor-opens-on-scene");
    ASSERT_TRUE(journey.Start()) << journey.Tail();
    ASSERT_TRUE(journey.WaitForLog("...finished loading thread", 120)) << journey.Tail();
    ASSERT_TRUE(journey.WaitForScreen(PlanetShown, 60, "menu")) << "no menu planet" << journey.Tail();
    journey.X().Tap("Return", 150);
    ASSERT_TRUE(journey.WaitForScreen(GameShown, 60, "game")) << "Roduriv never came" << journey.Tail();
    journey.X().Tap("Right", 400);

    journey.X().Tap("F2", 60);
    ASSERT_TRUE(journey.WaitForScreen([](const Picture& p) { return AcceptButton(p).has_value(); }, 30, "agreement"))
        << "no agreement with its buttons" << journey.Tail();
    ASSERT_TRUE(journey.WaitForStill({236, 20, 810, 650}, 30)) << journey.Tail();
    const Point accept = *AcceptButton(journey.LastScreen());
    bool accepted = false;
    for (int click = 0; click < 3 && !accepted; ++click)
    {
        journey.X().Click(int(std::lround(accept.x)), int(std::lround(accept.y)));
        const Rect where{int(accept.x) - 45, int(accept.y) - 12, 90, 24};
        accepted = journey.WaitForScreen(
            [&](const Picture& p) { return p.Count(where, AcceptGrey) < 200 && CompassShown(p); }, 15, "accepted");
    }
    ASSERT_TRUE(accepted) << "Accept did not open edit mode" << journey.Tail();
    // The welcome page follows in the help window; F1 puts it away.
    ASSERT_TRUE(journey.WaitForScreen(HelpShown, 30, "welcome")) << "no welcome page" << journey.Tail();
    journey.X().Tap("F1", 60);
    ASSERT_TRUE(journey.WaitForScreen([](const Picture& p) { return !HelpShown(p); }, 30, "welcome-away"))
        << journey.Tail();
    ASSERT_TRUE(journey.WaitForStill({0, 0, W, H}, 30)) << journey.Tail();
    const Picture opened = journey.Shot("edit-mode");
    EXPECT_LT(opened.Count(BlueprintEditor, QuestionOrange), 30)
        << "the blueprint editor asks to save a blueprint nobody touched";
    EXPECT_GT(opened.Count(World, Lit), 1500) << "the edit view does not show the scene";
}
