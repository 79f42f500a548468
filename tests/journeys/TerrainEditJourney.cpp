// A returning designer edits the menu scene's terrain: a texture picked in
// the texture library becomes a terrain object, which is moved, turned and
// scaled with the mouse, taken back and redone, saved, and found again where
// it was left after the game is started anew.
#include "Journey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

using namespace SLV::journey;

namespace {

constexpr int W = XServer::Width;
constexpr int H = XServer::Height;

// The selection's outline is blended with what lies under it: over the
// orange chassis it reads darker than the yellow of the texts.
bool Yellow(Rgb c)
{
    return c.r > 200 && c.g > 180 && c.b < 80;
}

// The rover chassis texture: orange.
bool Orange(Rgb c)
{
    return c.r > 200 && c.g > 100 && c.g < 170 && c.b < 80;
}

// The world part of the screen: below the edit keys, above the master panel.
constexpr Rect World{0, 300, 1280, 450};
// The middle of the window, where the edit camera brings the planet.
constexpr Rect Middle{W / 2 - 100, H / 2 - 100, 200, 200};

bool Bright(Rgb c) { return c.Sum() > 150; }
// The planet is in the middle of the view; the zoomed view fills the world band.
bool PlanetInView(const Picture& p) { return p.Count(Middle, Bright) > 1000; }
bool Zoomed(const Picture& p) { return p.Count(World, Bright) > 150000; }

struct Seen
{
    int count = 0;
    Point centre;
};

Seen Object(const Picture& p)
{
    Seen seen;
    seen.count = p.Count(World, Orange);
    if (auto c = p.Centroid(World, Orange))
        seen.centre = *c;
    return seen;
}

double Distance(Point a, Point b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Where the object lies in the view and how it is turned, whatever the
// zoom: its offset from the view's centre (the camera's target) in units of
// its own size, and the angle of its long axis, in degrees.
struct Placement
{
    double ox = 0, oy = 0, angle = 0;
    bool seen = false;
};

Placement PlacementOf(const Picture& p)
{
    Placement placement;
    const Seen seen = Object(p);
    if (seen.count < 2000)
        return placement;
    double sxx = 0, syy = 0, sxy = 0;
    for (int y = World.y; y < World.y + World.h; ++y)
        for (int x = World.x; x < World.x + World.w; ++x)
            if (Orange(p.At(x, y)))
            {
                const double dx = x - seen.centre.x, dy = y - seen.centre.y;
                sxx += dx * dx;
                syy += dy * dy;
                sxy += dx * dy;
            }
    const double size = std::sqrt(double(seen.count));
    placement.ox = (seen.centre.x - W / 2.0) / size;
    placement.oy = (seen.centre.y - H / 2.0) / size;
    placement.angle = 0.5 * std::atan2(2 * sxy, sxx - syy) * 180.0 / 3.14159265358979;
    placement.seen = true;
    return placement;
}

// The share of the region's pixels where one picture shows the object and the other does not.
double ObjectMismatch(const Picture& a, const Picture& b, Rect region)
{
    int differ = 0, total = 0;
    for (int y = region.y; y < region.y + region.h; ++y)
        for (int x = region.x; x < region.x + region.w; ++x)
        {
            const bool inA = Orange(a.At(x, y)), inB = Orange(b.At(x, y));
            total += inA || inB;
            differ += inA != inB;
        }
    return total ? double(differ) / total : 1.0;
}

struct LibraryPlaces
{
    Point copy;  // the saved copy's row
    Point open;  // the Open button above the list
};

// The scene library's rows hold light names on a dark list below its
// picked row (the tab of the list above it shows the same blue); a copy is
// named as its original with a number after it, so its name reaches furthest.
std::optional<LibraryPlaces> CopyRow(const Picture& p)
{
    const auto blue = [](Rgb c) { return Near(c, {60, 79, 108}, 6); };
    int lowest = -1, left = W;
    for (int y = 300; y < 750; ++y)
        for (int x = 0; x < W / 2; ++x)
            if (blue(p.At(x, y)))
            {
                lowest = y;
                left = std::min(left, x);
            }
    if (lowest < 0)
        return std::nullopt;
    struct Row
    {
        int y, reach;
    };
    std::vector<Row> rows;
    bool inRow = false;
    for (int y = lowest - 14; y < lowest + 200 && y < H; ++y)
    {
        int reach = -1;
        for (int x = left + 370; x > left + 4 && reach < 0; --x)
            if (p.At(x, y).Sum() > 500)
                reach = x;
        if (reach < 0)
        {
            inRow = false;
            continue;
        }
        if (!inRow)
            rows.push_back({y, reach});
        rows.back().reach = std::max(rows.back().reach, reach);
        inRow = true;
    }
    if (rows.size() < 3)
        return std::nullopt;
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.reach > b.reach; });
    if (rows[0].reach < rows[1].reach + 3)
        return std::nullopt;
    return LibraryPlaces{{double(left + 40), double(rows[0].y + 5)}, {double(left + 191), double(lowest - 26)}};
}

void ZoomOnThePlanet(Journey& journey);

void EnterSceneEditing(Journey& journey)
{
    ASSERT_TRUE(journey.WaitForLog("...finished loading thread", 120)) << journey.Tail();
    ASSERT_TRUE(journey.WaitForScreen(
        [](const Picture& p) {
            return p.Count({W / 2 - 150, H / 2 - 150, 300, 300}, [](Rgb c) { return c.Sum() > 150; }) > 20000;
        },
        60, "planet"))
        << journey.Tail();
    const auto editTitle = [](const Picture& p) { return p.Count({0, 10, 300, 30}, Yellow) > 100; };
    // A scene opened from the library keeps the editor open.
    if (!editTitle(journey.LastScreen()))
        journey.X().Tap("F2", 150);
    ASSERT_TRUE(journey.WaitForScreen(editTitle, 30, "edit-mode")) << "no \"EDIT MODE\" title" << journey.Tail();
    // With the windows put away the number keys are the editor's: 1 is SCENE.
    journey.X().Tap("1", 150);
    ZoomOnThePlanet(journey);
}

void ZoomOnThePlanet(Journey& journey)
{
    // The edit camera heads for the planet; the wheel brings it near.
    ASSERT_TRUE(journey.WaitForScreen(PlanetInView, 30)) << "the edit view does not show the planet" << journey.Tail();
    ASSERT_TRUE(journey.WaitForStill(Middle));
    journey.X().Wheel(W / 2 - 150, H / 2, 12);
    ASSERT_TRUE(journey.WaitForScreen(Zoomed, 30, "zoomed"))
        << "the wheel did not bring the planet's surface near" << journey.Tail();
    ASSERT_TRUE(journey.WaitForStill(World));
}

}  // namespace

TEST(TerrainEdit, AnObjectPlacedMovedTurnedAndScaledIsThereAfterARestart)
{
    Journey journey("terrain-edit");
    ASSERT_TRUE(journey.AcceptAgreement());
    ASSERT_TRUE(journey.SetBootTitle("Solvane Designer Edition"));
    ASSERT_TRUE(journey.Start()) << journey.Tail();
    EnterSceneEditing(journey);
    ASSERT_EQ(Object(journey.LastScreen()).count, 0) << "orange in the world before anything was placed";

    // Pick the rover chassis in the texture library, close it, place it.
    journey.X().Tap("F3", 150);
    const auto listBackground = [](Rgb c) { return Near(c, {30, 31, 36}, 3); };
    ASSERT_TRUE(journey.WaitForScreen([&](const Picture& p) { return p.Count(p.Whole(), listBackground) > 40000; },
                                      30, "texture-library"))
        << "no texture library" << journey.Tail();
    ASSERT_TRUE(journey.WaitForStill(journey.LastScreen().Whole()));
    // The rover chassis is further down the list: the wheel over the list scrolls to it.
    const auto list = journey.LastScreen().Centroid(journey.LastScreen().Whole(), listBackground);
    ASSERT_TRUE(list);
    // Only the list's own orange: the scene's title above is orange too.
    const Rect listArea{int(list->x) - 200, int(list->y) - 200, 400, 400};
    for (int i = 0; i < 12 && journey.LastScreen().Count(listArea, Orange) < 100; ++i)
    {
        journey.X().Wheel(int(list->x), int(list->y), -1);
        ASSERT_TRUE(journey.WaitForStill(journey.LastScreen().Whole()));
    }
    ASSERT_GE(journey.LastScreen().Count(listArea, Orange), 100)
        << "the texture library does not show the rover chassis" << journey.Tail();
    // The list glides on after the wheel: its place is taken once it has stopped.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(journey.WaitForStill(journey.LastScreen().Whole()));
    ASSERT_GE(journey.LastScreen().Count(listArea, Orange), 100)
        << "the texture library does not show the rover chassis" << journey.Tail();
    journey.Save(journey.LastScreen(), "rover-chassis");
    ASSERT_TRUE(journey.WaitForStill(journey.LastScreen().Whole()));
    const auto icon = journey.LastScreen().Centroid(listArea, Orange);
    ASSERT_TRUE(icon);
    // A click on the entry's name picks it; it shows picked under the pointer.
    const Rect row{int(icon->x) + 30, int(icon->y) - 5, 200, 10};
    journey.X().Click(int(icon->x) + 60, int(icon->y));
    ASSERT_TRUE(journey.WaitForScreen(
        [&](const Picture& p) { return p.Count(row, [](Rgb c) { return c.b > c.r + 30; }) > 500; }, 10, "picked"))
        << "the picked texture is not highlighted" << journey.Tail();
    journey.X().Tap("F3", 150);
    journey.X().Move(500, 520);
    Pause(300);
    journey.X().Tap("Insert", 150);
    ASSERT_TRUE(journey.WaitForScreen([](const Picture& p) { return Object(p).count > 2000; }, 10, "placed"))
        << "the placed object is not drawn" << journey.Tail();
    ASSERT_TRUE(journey.WaitForStill(World));
    const Picture placed = journey.LastScreen();
    const Seen atPlace = Object(placed);

    // The new object comes selected: outlined in yellow.
    ASSERT_TRUE(journey.WaitForScreen([](const Picture& p) { return p.Count(World, Yellow) > 300; }, 10, "selected"))
        << "the new object is not shown selected" << journey.Tail();
    const Picture selected = journey.LastScreen();

    // Move it: D held while dragging.
    journey.X().KeyDown("d");
    Pause(200);
    journey.X().Drag(int(atPlace.centre.x), int(atPlace.centre.y), int(atPlace.centre.x) + 120,
                     int(atPlace.centre.y) - 60);
    journey.X().KeyUp("d");
    ASSERT_TRUE(journey.WaitForScreen(
        [&](const Picture& p) { return Distance(Object(p).centre, atPlace.centre) > 60; }, 10, "moved"))
        << "the drag did not move it" << journey.Tail();
    ASSERT_TRUE(journey.WaitForStill(World));
    const Picture moved = journey.LastScreen();
    const Seen atMove = Object(moved);

    // Turn it: A held while dragging.
    journey.X().KeyDown("a");
    Pause(200);
    journey.X().Drag(int(atMove.centre.x) + 80, int(atMove.centre.y), int(atMove.centre.x) + 80,
                     int(atMove.centre.y) + 80);
    journey.X().KeyUp("a");
    ASSERT_TRUE(journey.WaitForScreen([&](const Picture& p) { return p.Changed(moved, World) > 0.02; }, 10,
                                      "turned"))
        << "A and a drag did not turn it" << journey.Tail();
    ASSERT_TRUE(journey.WaitForStill(World));
    EXPECT_LT(Distance(Object(journey.LastScreen()).centre, atMove.centre), 30) << "turned about its centre";

    // Scale it: S held while dragging.
    const int turnedCount = Object(journey.LastScreen()).count;
    journey.X().KeyDown("s");
    Pause(200);
    journey.X().Drag(int(atMove.centre.x) + 40, int(atMove.centre.y), int(atMove.centre.x) + 140,
                     int(atMove.centre.y));
    journey.X().KeyUp("s");
    ASSERT_TRUE(journey.WaitForScreen(
        [&](const Picture& p) { return std::abs(Object(p).count - turnedCount) > turnedCount / 5; }, 10, "scaled"))
        << "S and a drag did not scale it" << journey.Tail();
    ASSERT_TRUE(journey.WaitForStill(World));

    // Three undos take it back to where it was placed; one redo moves it again.
    for (int i = 0; i < 3; ++i)
    {
        journey.X().Tap("ctrl+z", 150);
        Pause(300);
    }
    EXPECT_TRUE(journey.WaitForScreen([&](const Picture& p) { return p.Changed(selected, World) < 0.01; }, 10,
                                      "undone"))
        << "three undos did not bring back the placed object" << journey.Tail();
    journey.X().Tap("ctrl+shift+z", 150);
    EXPECT_TRUE(journey.WaitForScreen([&](const Picture& p) { return p.Changed(moved, World) < 0.01; }, 10,
                                      "redone"))
        << "a redo did not move it again" << journey.Tail();
    ASSERT_TRUE(journey.WaitForStill(World));
    const Picture kept = journey.LastScreen();

    journey.X().Tap("ctrl+s", 150);
    Pause(1500);
    journey.Shot("saved");
    ASSERT_TRUE(journey.CloseWindow());
    ASSERT_EQ(journey.WaitForExit(30), 0) << journey.Tail();

    // Started again, the designer opens the saved copy from the scene library.
    ASSERT_TRUE(journey.Start()) << journey.Tail();
    EnterSceneEditing(journey);
    journey.X().Tap("F5", 150);
    ASSERT_TRUE(journey.WaitForScreen([](const Picture& p) { return CopyRow(p).has_value(); }, 30, "scene-library"))
        << "no scene library with the saved copy" << journey.Tail();
    ASSERT_TRUE(journey.WaitForStill(journey.LastScreen().Whole()));
    const auto copy = CopyRow(journey.LastScreen());
    ASSERT_TRUE(copy);
    journey.X().Click(int(copy->copy.x), int(copy->copy.y));
    Pause(300);
    journey.Shot("copy-picked");
    journey.X().Click(int(copy->open.x), int(copy->open.y));
    ASSERT_TRUE(journey.WaitForLog("Loading Scene: Zeredodu Dudu Z79E1.png", 30)) << journey.Tail();
    // The copy opens in play. F2 brings the editor back with its view as it
    // was left and, the second time in a session, its windows, which
    // Shift+F2 puts away.
    const auto pageShown = [](const Picture& p) {
        return p.Count({900, 200, 300, 400}, [](Rgb c) { return Near(c, {30, 31, 36}, 8); }) > 60000;
    };
    ASSERT_TRUE(journey.WaitForScreen(
        [](const Picture& p) { return p.Count({W / 2 - 60, H / 2 - 60, 120, 120}, Orange) > 500; }, 30, "opened"))
        << "the opened copy does not show the object" << journey.Tail();
    journey.X().Tap("F2", 150);
    ASSERT_TRUE(journey.WaitForScreen(pageShown, 30, "editing-again")) << journey.Tail();
    journey.X().Tap("shift+F2", 150);
    ASSERT_TRUE(journey.WaitForScreen([&](const Picture& p) { return !pageShown(p); }, 10))
        << "Shift+F2 did not put the edit windows away" << journey.Tail();
    const Seen atKept = Object(kept);
    // At the same zoom the picture matches the one kept; at another zoom
    // (the view may come back nearer or farther), the object lies at the
    // same place of the view for its size, turned the same way.
    const Placement left = PlacementOf(kept);
    const auto whereLeft = [&](const Picture& p) {
        if (ObjectMismatch(p, kept, World) < 0.05 && Distance(Object(p).centre, atKept.centre) < 5)
            return true;
        const Placement now = PlacementOf(p);
        return now.seen && std::hypot(now.ox - left.ox, now.oy - left.oy) < 0.15 &&
               std::abs(now.angle - left.angle) < 4.0;
    };
    // The edit view either keeps (or glides back to) the view it was left
    // at, or starts out at the whole planet and stays there; in that case it
    // is brought near as before. The whole planet is told by its still, far
    // view, so the journey does not wait out a view that will not come.
    const auto farView = [](const Picture& p) { return PlanetInView(p) && !Zoomed(p); };
    if (!journey.WaitForScreen([&](const Picture& p) { return whereLeft(p) || farView(p); }, 15) ||
        !whereLeft(journey.LastScreen()))
    {
        if (journey.WaitForStill(World) && !whereLeft(journey.LastScreen()))
            ZoomOnThePlanet(journey);
        journey.WaitForScreen(whereLeft, 15);
    }
    journey.Save(journey.LastScreen(), "reopened");
    ASSERT_TRUE(whereLeft(journey.LastScreen())) << "the object is not where it was left" << journey.Tail();
}
