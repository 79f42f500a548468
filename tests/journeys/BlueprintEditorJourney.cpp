// A level designer opens the plank from the blueprint library into the
// blueprint editor (its row picked, then Open), where the editor's window
// shows it near and its buttons say what they do; then, in BLUEPRINT mode,
// Insert places it in the world at the pointer, where it is drawn.
#include "GameWayIn.h"
#include "Journey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace SLV::journey;

namespace {

constexpr int W = XServer::Width;
constexpr int H = XServer::Height;

bool Yellow(Rgb c) { return c.r > 200 && c.g > 200 && c.b < 80; }
bool Orange(Rgb c) { return c.r > 200 && c.g > 100 && c.g < 170 && c.b < 80; }
// The plank's wood, darker than the ground's brown.
bool Wood(Rgb c) { return c.r > 110 && c.r < 170 && c.g > 75 && c.g < 125 && c.b > 35 && c.b < 80 && c.g > c.b + 25; }
// The plank in the editor's window, unlit, so lighter than in the world.
bool EditedWood(Rgb c)
{
    return c.r > 140 && c.r < 200 && c.g > 100 && c.g < 150 && c.b > 55 && c.b < 100 && c.r > c.g + 25 &&
           c.g > c.b + 25;
}
// The buttons' words: white, unlike their plates and light bands.
bool Word(Rgb c)
{
    const int low = std::min({c.r, c.g, c.b});
    return low > 235 && std::max({c.r, c.g, c.b}) - low < 12;
}
// The library's picked row.
bool PickedRow(Rgb c) { return Near(c, {60, 79, 108}, 8); }

// The rows of names below the library's picked first row, top to bottom:
// runs of pixel rows that hold text (white, or grey for a scene's own).
std::vector<int> NameRows(const Picture& p)
{
    int first = -1;
    for (int y = 300; y < H && first < 0; ++y)
        if (p.Count({0, y, W / 3, 1}, PickedRow) > 150)
            first = y;
    std::vector<int> rows;
    if (first < 0)
        return rows;
    int start = -1;
    for (int y = first; y < first + 320 && y < H; ++y)
    {
        const bool text = p.Count({8, y, 150, 1}, [](Rgb c) { return c.Sum() > 330; }) > 0;
        if (text && start < 0)
            start = y;
        if (!text && start >= 0)
        {
            rows.push_back((start + y) / 2);
            start = -1;
        }
    }
    return rows;
}

}  // namespace

TEST(BlueprintEditor, APlankOpenedFromTheLibraryIsPlacedByInsertAndDrawn)
{
    Journey journey("blueprint-editor");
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
    const Rect spot{820, 470, 200, 160};
    ASSERT_TRUE(BringThePlanetsTopNear(
        journey, [](const Picture& p) { return p.Count({600, 520, 300, 120}, Orange) > 300; }))
        << "the rover is not drawn near" << journey.Tail();
    ASSERT_TRUE(journey.WaitForStill({0, 150, W, 500}, 60));

    journey.X().Tap("F6", 100);
    std::vector<int> rows;
    ASSERT_TRUE(journey.WaitForScreen(
        [&](const Picture& p) {
            rows = NameRows(p);
            return rows.size() >= 12;
        },
        40, "library"))
        << "no blueprint library with its twelve names: " << rows.size() << " rows" << journey.Tail();
    // Aurium Ore, Hinge, Ice Block, Kelvan Crazy Bob, Lamp, Metal Scrap, Plank...
    // A click picks the plank's row; Open, above the list, opens it. On a
    // busy machine the page may miss a click: as a person would, it is
    // clicked again.
    const int plank = rows[6];
    const auto picked = [&](const Picture& p) { return p.Count({0, plank - 3, W / 3, 6}, PickedRow) > 300; };
    bool chosen = false;
    for (int click = 0; click < 3 && !chosen; ++click)
    {
        journey.X().Click(30, plank);
        chosen = journey.WaitForScreen(picked, 15, "picked");
    }
    ASSERT_TRUE(chosen) << "the plank's row was not picked" << journey.Tail();
    const auto opened = [](const Picture& p) { return p.Count({0, 28, 220, 26}, Orange) > 60; };
    bool open = false;
    for (int click = 0; click < 3 && !open; ++click)
    {
        journey.X().Click(196, rows[0] - 19);
        open = journey.WaitForScreen(opened, 20, "opened");
    }
    ASSERT_TRUE(open) << "the blueprint editor did not open the plank" << journey.Tail();
    // The editor's window lies at the top left at this screen size: its
    // camera closes in on the plank, between the button bar, the info and the
    // view switches, and the mode and history rows carry their words.
    const Rect view{130, 150, 200, 110};
    const Rect bar{6, 50, 210, 95};
    const auto shown = [&](const Picture& p) { return p.Count(view, EditedWood) > 120 && p.Count(bar, Word) > 200; };
    if (!journey.WaitForScreen(shown, 30, "editor-window"))
    {
        const Picture p = journey.Shot("editor-window-missing");
        ADD_FAILURE() << "the editor's window shows " << p.Count(view, EditedWood) << " plank pixels and "
                      << p.Count(bar, Word) << " pixels of button words" << journey.Tail();
    }

    journey.X().Move(spot.x + spot.w / 2, spot.y + 90);
    ASSERT_TRUE(journey.WaitForStill(spot));
    // It falls and slides down the slope, to lie on the ground below.
    const Rect below{spot.x - 60, spot.y, spot.w + 240, spot.h + 150};
    const Picture empty = journey.Shot("before");
    const int before = empty.Count(below, Wood);
    journey.X().Tap("Insert", 100);
    EXPECT_TRUE(journey.WaitForScreen([&](const Picture& p) { return p.Count(below, Wood) > before + 40; }, 30,
                                      "placed"))
        << "Insert drew no plank at the pointer" << journey.Tail();
    ASSERT_TRUE(journey.WaitForStill(below));
    EXPECT_GT(journey.Shot("lying").Count(below, Wood), before + 40)
        << "the placed plank is not drawn where it came to lie";
    EXPECT_TRUE(journey.Running()) << journey.Tail();
}
