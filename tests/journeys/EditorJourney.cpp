// A new level designer opens the editor with the shipped boot file: F2 shows
// the agreement, Accept is clicked where it is drawn, and edit mode opens
// onto the world, not onto black; F2 leaves edit mode and the next F2 enters
// it at once; the wheel zooms the edit view and the arrows pan it.
#include "Journey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace SLV::journey;

namespace {

constexpr int W = XServer::Width;
constexpr int H = XServer::Height;
const Rect Map{W / 2 - 320, H / 2 - 250, 640, 500};
// The world between the blueprint editor and the mode page windows.
const Rect World{470, 150, 285, 500};

bool Lit(Rgb c) { return c.Sum() > 150; }

// The agreement's Accept button: the left one of the two light grey buttons.
std::optional<Point> AcceptButton(const Picture& p)
{
    auto button = [](Rgb c) { return Near(c, Rgb{239, 239, 239}, 8); };
    int best = -1, bestCount = 0;
    for (int y = 0; y < H; ++y)
    {
        const int n = p.Count({0, y, W, 1}, button);
        if (n > bestCount)
            bestCount = n, best = y;
    }
    if (bestCount < 120)
        return std::nullopt;
    int left = W;
    for (int x = 0; x < W; ++x)
        if (button(p.At(x, best)))
        {
            left = x;
            break;
        }
    return p.Centroid({left, best - 12, 90, 24}, button);
}

// The help window's title bar across the top.
bool HelpShown(const Picture& p)
{
    return p.Count({200, 4, 800, 18}, [](Rgb c) { return c.b > 200 && c.r > 110 && c.r < 210; }) > 4000;
}

// The compass in the bottom left corner: drawn in edit mode only.
bool CompassShown(const Picture& p)
{
    return p.Count({20, H - 100, 80, 80}, [](Rgb c) { return c.b > 200 && c.g > 150 && c.r < 100; }) > 100;
}

// Into edit mode with the shipped boot file, the agreement accepted where it
// is drawn, the welcome put away; then out with F2 and in again with F2.
void IntoTheEditor(Journey& journey)
{
    ASSERT_TRUE(journey.Start()) << journey.Tail();
    ASSERT_TRUE(journey.WaitForLog("...finished loading thread", 120)) << journey.Tail();
    ASSERT_TRUE(journey.WaitForScreen([](const Picture& p) { return p.Count(Map, Lit) > 20000; }, 60, "map"))
        << journey.Tail();
    journey.X().Tap("F2", 60);
    ASSERT_TRUE(journey.WaitForScreen([](const Picture& p) { return AcceptButton(p).has_value(); }, 30, "agreement"))
        << "no agreement with its buttons" << journey.Tail();
    ASSERT_TRUE(journey.WaitForStill({236, 20, 810, 650}, 30)) << journey.Tail();
    const Point accept = *AcceptButton(journey.LastScreen());
    // As a person would, a click that the page did not take yet is tried again.
    bool accepted = false;
    for (int click = 0; click < 3 && !accepted; ++click)
    {
        journey.X().Click(int(std::lround(accept.x)), int(std::lround(accept.y)));
        // The button gone from where it was drawn (the pages that follow have
        // light controls of their own elsewhere), the edit view's compass up.
        const Rect where{int(accept.x) - 45, int(accept.y) - 12, 90, 24};
        accepted = journey.WaitForScreen(
            [&](const Picture& p) {
                return p.Count(where, [](Rgb c) { return Near(c, Rgb{239, 239, 239}, 8); }) < 200 && CompassShown(p);
            },
            15, "accepted");
    }
    ASSERT_TRUE(accepted) << "Accept did not open edit mode" << journey.Tail();
    // The welcome page follows in the help window; F1 puts it away.
    ASSERT_TRUE(journey.WaitForScreen(HelpShown, 30, "welcome")) << "no welcome page" << journey.Tail();
    journey.X().Tap("F1", 60);
    ASSERT_TRUE(journey.WaitForScreen([](const Picture& p) { return !HelpShown(p); }, 30, "welcome-away"))
        << journey.Tail();
    journey.X().Tap("F2", 60);
    ASSERT_TRUE(journey.WaitForScreen([](const Picture& p) { return !CompassShown(p); }, 30, "left"))
        << "F2 did not leave edit mode" << journey.Tail();
    journey.X().Tap("F2", 60);
    ASSERT_TRUE(journey.WaitForScreen(CompassShown, 30, "entered-again"))
        << "the next F2 did not enter edit mode at once" << journey.Tail();
}

}  // namespace

TEST(Editor, F2AcceptThenTheEditViewShowsTheWorldZoomsPansLeavesAndEnters)
{
    Journey journey("editor");
    ASSERT_NO_FATAL_FAILURE(IntoTheEditor(journey));
    ASSERT_TRUE(journey.WaitForStill(World, 30)) << journey.Tail();
    const Picture opened = journey.Shot("edit-view");
    const int before = opened.Count(World, Lit);
    EXPECT_GT(before, 1500) << "the edit view is black";

    // The wheel away from the designer zooms in: the world grows.
    for (int i = 0; i < 3; ++i)
        journey.X().Wheel(World.x + World.w / 2, World.y + World.h / 2, 1);
    ASSERT_TRUE(journey.WaitForScreen([&](const Picture& p) { return p.Count(World, Lit) > 2 * before; }, 30, "zoomed"))
        << "the wheel did not zoom" << journey.Tail();
    ASSERT_TRUE(journey.WaitForStill(World, 30)) << journey.Tail();
    const Picture zoomed = journey.Shot("zoomed-still");
    const auto centre = zoomed.Centroid(World, Lit);
    ASSERT_TRUE(centre);

    // The arrow keys pan: the world moves across the view.
    journey.X().Tap("Left", 300);
    ASSERT_TRUE(journey.WaitForScreen(
        [&](const Picture& p) {
            const auto now = p.Centroid(World, Lit);
            return !now || std::fabs(now->x - centre->x) > 20.0;
        },
        30, "panned"))
        << "the arrows did not pan" << journey.Tail();

    // F2 leaves edit mode once more.
    journey.X().Tap("F2", 60);
    EXPECT_TRUE(journey.WaitForScreen([](const Picture& p) { return !CompassShown(p); }, 30, "left-again"))
        << "F2 did not leave edit mode" << journey.Tail();
}

// A chord pressed and released between two frames still counts: in LIGHT
// mode Insert adds a light at the pointer, and Ctrl+Z held for less than
// 30 ms takes it away again.
TEST(Editor, AQuickCtrlZUndoesTheLightJustAdded)
{
    Journey journey("quick-undo");
    ASSERT_TRUE(journey.AcceptAgreement());
    ASSERT_TRUE(journey.Start()) << journey.Tail();
    ASSERT_TRUE(journey.WaitForLog("...finished loading thread", 120)) << journey.Tail();
    ASSERT_TRUE(journey.WaitForScreen([](const Picture& p) { return p.Count(Map, Lit) > 20000; }, 60, "map"))
        << journey.Tail();
    journey.X().Tap("F2", 100);
    ASSERT_TRUE(journey.WaitForScreen(CompassShown, 30, "edit-mode")) << journey.Tail();
    // 7 is LIGHT (WATER has no key).
    journey.X().Tap("7", 100);
    // A new light is drawn as a yellow ring about the pointer.
    const Point at{300, 560};
    const Rect near{int(at.x) - 110, int(at.y) - 110, 220, 220};
    const auto ring = [&](const Picture& p) {
        return p.Count(near, [](Rgb c) { return c.r > 150 && c.g > 150 && c.b < 90; });
    };
    journey.X().Move(int(at.x), int(at.y));
    ASSERT_TRUE(journey.WaitForStill({0, 0, W, H}));
    const int still = ring(journey.Shot("light-mode"));
    journey.X().Tap("Insert", 100);
    ASSERT_TRUE(journey.WaitForScreen([&](const Picture& p) { return ring(p) > still + 100; }, 30, "added"))
        << "Insert added no light at the pointer" << journey.Tail();
    journey.X().Tap("ctrl+z", 5);
    EXPECT_TRUE(journey.WaitForScreen([&](const Picture& p) { return ring(p) < still + 10; }, 30, "undone"))
        << "the quick Ctrl+Z did not take the light away" << journey.Tail();
}
