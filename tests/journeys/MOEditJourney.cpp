// A level designer in the demo world's editor, MOVABLE OBJECT mode: the ice
// block clicked is outlined as selected and stays so when the pointer goes,
// and a drag that starts on it carries it up with the pointer.
#include "GameWayIn.h"
#include "Journey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace SLV::journey;

namespace {

constexpr int W = XServer::Width;
constexpr int H = XServer::Height;

bool Yellow(Rgb c) { return c.r > 200 && c.g > 200 && c.b < 80; }
// The selection's thin yellow outline, blended at its edges.
bool Outline(Rgb c) { return c.r > 150 && c.g > 150 && c.b < 100 && c.r > c.b + 80; }
// The ice block's pale blue.
bool Ice(Rgb c) { return c.b > 215 && c.g > 200 && c.r > 160 && c.r < 215 && c.b > c.r + 25; }

// The objects' stretch of ground once the view is brought near them.
const Rect Ground{250, 420, 450, 280};

Rect Around(Point p, int r) { return {int(p.x) - r, int(p.y) - r, 2 * r, 2 * r}; }

}  // namespace

TEST(MOEdit, AClickedObjectIsOutlinedAndADragCarriesIt)
{
    Journey journey("mo-edit");
    ASSERT_TRUE(journey.AcceptAgreement());
    ASSERT_TRUE(AddWayIntoTheGame(journey));
    ASSERT_TRUE(journey.Start()) << journey.Tail();
    ASSERT_TRUE(journey.WaitForLog("...finished loading thread", 120)) << journey.Tail();
    ASSERT_TRUE(journey.WaitForScreen([](const Picture& p) { return PlanetPixels(p) > 150000; }, 60, "world"))
        << journey.Tail();
    journey.X().Tap("F2", 150);
    ASSERT_TRUE(journey.WaitForScreen([](const Picture& p) { return p.Count({0, 10, 400, 30}, Yellow) > 100; }, 30,
                                      "edit-mode"))
        << journey.Tail();
    ASSERT_TRUE(journey.WaitForStill({0, 150, W, 500}));
    journey.X().Tap("4", 100);
    ASSERT_TRUE(BringThePlanetsTopNear(journey, [](const Picture& p) { return p.Count(Ground, Ice) > 80; }))
        << "the ice block is not drawn near" << journey.Tail();
    ASSERT_TRUE(journey.WaitForStill(Ground));
    const auto ice = journey.Shot("mo-mode").Centroid(Ground, Ice);
    ASSERT_TRUE(ice) << journey.Tail();
    EXPECT_LT(journey.LastScreen().Count(Around(*ice, 45), Outline), 10) << "outlined before it was clicked";

    journey.X().Click(int(ice->x), int(ice->y));
    journey.X().Move(W - 100, 200);
    EXPECT_TRUE(journey.WaitForScreen([&](const Picture& p) { return p.Count(Around(*ice, 45), Outline) > 40; }, 20,
                                      "selected"))
        << "the clicked object is not outlined" << journey.Tail();

    // Held and carried up; judged while held, before gravity takes it back.
    journey.X().Move(int(ice->x), int(ice->y));
    Pause(100);
    journey.X().ButtonDown(1);
    for (int step = 1; step <= 10; ++step)
    {
        Pause(40);
        journey.X().Move(int(ice->x), int(ice->y) - 15 * step);
    }
    const Point up{ice->x, ice->y - 150};
    const bool carried = journey.WaitForScreen(
        [&](const Picture& p) {
            const auto now = p.Centroid({0, 150, W, 550}, Ice);
            return now && std::hypot(now->x - up.x, now->y - up.y) < 30;
        },
        20, "carried");
    journey.X().ButtonUp(1);
    EXPECT_TRUE(carried) << "the dragged object did not follow the pointer" << journey.Tail();
    EXPECT_TRUE(journey.Running()) << journey.Tail();
}
