// A level designer changes one thing through the BLUEPRINT and ACTIVITY
// pages of the demo scene and takes it back: the Hinge opened from the
// blueprint library, its hue typed on the BLUEPRINT page, the page's UNDO and
// REDO; an entry's height typed on the ACTIVITY page, kept when the entry is
// chosen anew, and Ctrl+Z in the world view tells of its undo and gives the
// old height back. Each value is judged as the page shows it after reading it
// back from the object.
#include "EditPagesWayIn.h"

#include <gtest/gtest.h>

#include <string>

using namespace SLV::journey;
using namespace SLV::journey::editpages;

namespace {

constexpr int BlueprintsX = 572;  // the master panel's BLUEPRINTS

Rect Digits(Rect field) { return {field.x + 3, field.y + 3, 40, field.h - 6}; }

bool Same(const Picture& a, const Picture& b, Rect region)
{
    return a.Crop(region).Changed(b.Crop(region), {0, 0, region.w, region.h}) < 0.02;
}

// Chooses another row of a page's list and waits for the page to show what
// it read of it; a click a loaded machine dropped is made again.
void ChooseRow(Journey& journey, int y, Rect shown)
{
    const Picture before = journey.LastScreen();
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        journey.X().Click(1011, y);
        if (journey.WaitForScreen([&](const Picture& p) { return !Same(p, before, shown); }, 10))
            break;
    }
    ASSERT_TRUE(journey.WaitForStill(PageArea, 30)) << journey.Tail();
}

}  // namespace

TEST(EditModes, BlueprintAndActivityPagesChangeAndTakeBack)
{
    Journey journey("edit-modes-demo");
    ASSERT_TRUE(journey.AcceptAgreement());
    StartDesigner(journey);
    OpenSceneLibrary(journey);
    ASSERT_TRUE(OpenListedScene(journey, 479, "Roduriv.png")) << "no load" << journey.Tail();
    ASSERT_TRUE(journey.WaitForScreen([](const Picture& p) { return !LoadingShown(p); }, 120, "roduriv"))
        << journey.Tail();
    OpenSceneLibrary(journey);

    // BLUEPRINT: the Hinge from the blueprint library into the editor.
    // The blueprint library takes the scene library's place: its title and
    // tabs are drawn anew (a click a loaded machine dropped is made again).
    const Rect libraryHead{0, 404, 380, 50};
    const Picture scenes = journey.LastScreen();
    const auto libraryShown = [&](const Picture& p) { return p.Changed(scenes, libraryHead) > 0.1; };
    for (int attempt = 0; attempt < 3 && !libraryShown(journey.LastScreen()); ++attempt)
    {
        journey.X().Click(BlueprintsX, PanelWindowsY);
        journey.WaitForScreen(libraryShown, 20);
    }
    ASSERT_TRUE(libraryShown(journey.LastScreen())) << "no blueprint library" << journey.Tail();
    ASSERT_TRUE(journey.WaitForStill({4, 404, 370, 270}, 30));
    // The Hinge, its second row, lit as chosen before Open: Open would load
    // the row chosen before it.
    const Rect hingeBackground{140, 489, 200, 14};
    const auto chosen = [&](const Picture& p) {
        return p.Count(hingeBackground, [](Rgb c) { return c.b > 80 && c.b > c.r + 25; }) > 1500;
    };
    for (int attempt = 0; attempt < 3 && !chosen(journey.LastScreen()); ++attempt)
    {
        journey.X().Click(31, 496);
        journey.WaitForScreen(chosen, 8);
    }
    ASSERT_TRUE(chosen(journey.LastScreen())) << "the Hinge was not chosen" << journey.Tail();
    journey.Save(journey.LastScreen(), "hinge-chosen");
    OpenModePage(journey, 1);
    const Rect name{1112, 57, 150, 12};
    const Rect hue{1171, 161, 96, 17};
    // Open, again while the page names no blueprint (a dropped click).
    const auto named = [&](const Picture& p) { return p.Count(name, [](Rgb c) { return c.Sum() > 450; }) > 20; };
    for (int attempt = 0; attempt < 3 && !named(journey.LastScreen()); ++attempt)
    {
        journey.X().Click(196, 460);
        journey.WaitForScreen(named, 20);
    }
    ASSERT_TRUE(named(journey.LastScreen())) << "the Hinge is not the edited blueprint" << journey.Tail();
    journey.Save(journey.LastScreen(), "hinge");
    ASSERT_TRUE(journey.WaitForStill(PageArea, 30));
    const Picture hinge = journey.LastScreen();
    TypeInto(journey, hue, "120");
    ASSERT_TRUE(journey.WaitForStill(Digits(hue), 30));
    const Picture hued = journey.Shot("hue-120");
    ASSERT_FALSE(Same(hinge, hued, Digits(hue)));
    journey.X().Click(799, 471);
    EXPECT_TRUE(journey.WaitForScreen([&](const Picture& p) { return Same(p, hinge, Digits(hue)); }, 30, "bp-undone"))
        << "UNDO left the hue" << journey.Tail();
    journey.X().Click(849, 471);
    EXPECT_TRUE(journey.WaitForScreen([&](const Picture& p) { return Same(p, hued, Digits(hue)); }, 30, "bp-redone"))
        << "REDO did not bring the hue back" << journey.Tail();

    // ACTIVITY: the Kelvan entry's height.
    OpenModePage(journey, 8);
    const Rect height{1171, 233, 96, 17};
    // The page lists the entries first: a loaded machine may show it still
    // empty, and a click there would choose nothing.
    const Rect entries{777, 70, 470, 90};
    ASSERT_TRUE(journey.WaitForScreen(
        [&](const Picture& p) { return p.Count(entries, [](Rgb c) { return c.Sum() > 600; }) > 50; }, 60, "entries"))
        << "no entries listed" << journey.Tail();
    // The Kelvan, the list's first entry, chosen (the page may show it already).
    journey.X().Click(1011, 76);
    ASSERT_TRUE(journey.WaitForStill(PageArea, 30)) << journey.Tail();
    const Picture kelvan = journey.Shot("kelvan");
    ASSERT_GT(kelvan.Count(Digits(height), [](Rgb c) { return c.Sum() > 450; }), 10) << "no height shown";
    TypeInto(journey, height, "560");
    // Chosen anew (the rover, then the Kelvan), the entry shows its new height.
    ChooseRow(journey, 91, Digits(height));
    ChooseRow(journey, 76, Digits(height));
    const Picture higher = journey.Shot("kelvan-560");
    EXPECT_FALSE(Same(kelvan, higher, Digits(height))) << "the entry did not keep its height";
    // Ctrl+Z in the world view: the undo is told on the screen.
    const Rect status{380, 335, 380, 20};
    // A click in the world beside the windows gives the world view the keys;
    // again with the chord while no undo is told (the scene's history holds
    // only this step: a second Ctrl+Z takes nothing more).
    const auto told = [&](const Picture& p) {
        return p.Count(status, [](Rgb c) { return c.b > 150 && c.g > 150 && c.r < 120; }) > 100;
    };
    for (int attempt = 0; attempt < 3 && !told(journey.LastScreen()); ++attempt)
    {
        journey.X().Click(520, 120);
        journey.X().Tap("ctrl+z", 200);
        journey.WaitForScreen(told, 20);
    }
    EXPECT_TRUE(told(journey.LastScreen())) << "no undo told" << journey.Tail();
    journey.Save(journey.LastScreen(), "undo-told");
    ChooseRow(journey, 91, Digits(height));
    ChooseRow(journey, 76, Digits(height));
    EXPECT_TRUE(Same(journey.Shot("kelvan-undone"), kelvan, Digits(height))) << "Ctrl+Z left the height";
    const std::string errors = journey.LuaLog();
    EXPECT_EQ(errors.find("edit window script"), std::string::npos) << errors;
}
