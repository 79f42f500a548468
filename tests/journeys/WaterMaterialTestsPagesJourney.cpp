// A level designer changes one thing through the pages of the modes that
// edit the world's pieces, and takes it back. On the menu scene: WATER (the
// planet chosen in the world view, its slipperiness typed and undone),
// TESTS (a physics test switch off, kept through the scene's undo: it is the
// engine's, and the page has no UNDO; then on again by hand) and MATERIAL (a
// density typed, seen again when the material is chosen anew, undone). Each
// value is judged as the page shows it after reading it back from the object.
#include "EditPagesWayIn.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace SLV::journey;
using namespace SLV::journey::editpages;

namespace {

// The digits of a number field: the field's box without its frame and arrows.
Rect Digits(Rect field) { return {field.x + 3, field.y + 3, 40, field.h - 6}; }

// The part of a picture that shows the region, to compare with a later one.
bool Same(const Picture& a, const Picture& b, Rect region)
{
    return a.Crop(region).Changed(b.Crop(region), {0, 0, region.w, region.h}) < 0.02;
}

bool Checked(const Picture& p, Rect box)
{
    return p.Count(box, [](Rgb c) { return c.b > 180 && c.r < 120; }) > 20;
}

// Clicks a button of the page and waits for the region to show what the
// test wants; a click a loaded machine dropped is made again.
bool ClickUntil(Journey& journey, int x, int y, const std::function<bool(const Picture&)>& shown,
                const std::string& what)
{
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        journey.X().Click(x, y);
        if (journey.WaitForScreen(shown, 30, attempt == 0 ? what : std::string()))
            return true;
    }
    return false;
}

}  // namespace

TEST(EditModes, WaterMaterialAndTestsPagesChangeAndTakeBack)
{
    Journey journey("water-material-tests");
    ASSERT_TRUE(journey.AcceptAgreement());
    ASSERT_NO_FATAL_FAILURE(StartDesigner(journey));
    ASSERT_NO_FATAL_FAILURE(OpenSceneLibrary(journey));

    // WATER: the planet chosen in the SCENE view is the page's terrain.
    const Rect slippery{1171, 150, 96, 17};
    const Rect material{1112, 168, 150, 12};
    const auto chooseThePlanet = [&] {
        // A click a loaded machine dropped is made again.
        bool chosen = false;
        for (int attempt = 0; attempt < 3 && !chosen; ++attempt)
        {
            ASSERT_NO_FATAL_FAILURE(OpenModePage(journey, 0));
            journey.X().Click(640, 432);
            ASSERT_NO_FATAL_FAILURE(OpenModePage(journey, 7));
            chosen = journey.WaitForScreen(
                [&](const Picture& p) { return p.Count(material, [](Rgb c) { return c.Sum() > 450; }) > 10; }, 30,
                attempt == 0 ? "water-page" : "");
        }
        ASSERT_TRUE(chosen) << "the planet's material is not shown: no terrain chosen" << journey.Tail();
        ASSERT_TRUE(journey.WaitForStill(PageArea, 30));
    };
    ASSERT_NO_FATAL_FAILURE(chooseThePlanet());
    const Picture water = journey.Shot("water");
    ASSERT_NO_FATAL_FAILURE(TypeInto(journey, slippery, "0.5"));
    ASSERT_TRUE(journey.WaitForStill(Digits(slippery), 30));
    const Picture slipperier = journey.Shot("slippery");
    ASSERT_FALSE(Same(water, slipperier, Digits(slippery)));

    // TESTS: "play 3:" off; the page has no UNDO of its own. The switches
    // show once the page has read them ("play 2:" stays on throughout).
    ASSERT_NO_FATAL_FAILURE(OpenModePage(journey, 10));
    const Rect play2{1250, 76, 14, 14};
    const Rect play3{1250, 95, 14, 14};
    ASSERT_TRUE(journey.WaitForScreen([&](const Picture& p) { return Checked(p, play2) && Checked(p, play3); }, 30,
                                      "tests"))
        << journey.Tail();
    EXPECT_EQ(journey.LastScreen().Count({778, 360, 44, 390}, [](Rgb c) { return c.Sum() > 450; }), 0)
        << "an UNDO on the TESTS page";
    EXPECT_TRUE(ClickUntil(journey, 1257, 102, [&](const Picture& p) { return !Checked(p, play3); }, "play3-off"))
        << journey.Tail();

    // WATER again: the planet keeps its slipperiness; UNDO takes it back (and
    // the terrain is read anew, unchosen: chosen again, it shows the old one).
    ASSERT_NO_FATAL_FAILURE(OpenModePage(journey, 7));
    EXPECT_TRUE(journey.WaitForScreen([&](const Picture& p) { return Same(p, slipperier, Digits(slippery)); }, 30,
                                      "water-kept"))
        << "the planet did not keep its slipperiness" << journey.Tail();
    EXPECT_TRUE(ClickUntil(journey, 799, 378, [&](const Picture& p) { return !Same(p, slipperier, Digits(slippery)); },
                           "water-undone"))
        << journey.Tail();
    ASSERT_NO_FATAL_FAILURE(chooseThePlanet());
    EXPECT_TRUE(Same(journey.LastScreen(), water, Digits(slippery))) << "UNDO left the slipperiness";

    // The undo left the engine's switch alone; switched on again by hand.
    ASSERT_NO_FATAL_FAILURE(OpenModePage(journey, 10));
    EXPECT_TRUE(journey.WaitForScreen([&](const Picture& p) { return Checked(p, play2) && !Checked(p, play3); }, 30,
                                      "play3-kept"))
        << "the switch did not stay off" << journey.Tail();
    EXPECT_TRUE(ClickUntil(journey, 1257, 102, [&](const Picture& p) { return Checked(p, play3); }, "play3-on"))
        << journey.Tail();

    // MATERIAL: Metal Dense's density, read again when chosen anew.
    ASSERT_NO_FATAL_FAILURE(OpenModePage(journey, 9));
    const Rect density{1171, 233, 96, 17};
    const Rect name{1112, 184, 150, 12};
    ASSERT_TRUE(ClickUntil(
        journey, 815, 107, [&](const Picture& p) { return p.Count(name, [](Rgb c) { return c.Sum() > 450; }) > 20; },
        "material-chosen"))
        << "no material chosen" << journey.Tail();
    ASSERT_TRUE(journey.WaitForStill(PageArea, 30));
    const Picture metal = journey.Shot("material");
    ASSERT_NO_FATAL_FAILURE(TypeInto(journey, density, "9"));
    journey.X().Click(815, 122);
    ASSERT_TRUE(journey.WaitForScreen([&](const Picture& p) { return !Same(p, metal, name); }, 30)) << journey.Tail();
    journey.X().Click(815, 107);
    ASSERT_TRUE(journey.WaitForScreen([&](const Picture& p) { return Same(p, metal, name); }, 30)) << journey.Tail();
    ASSERT_TRUE(journey.WaitForStill(PageArea, 30));
    const Picture denser = journey.Shot("density-9");
    EXPECT_FALSE(Same(metal, denser, Digits(density))) << "the material did not keep the density typed";
    // The page's UNDO at its foot, then the density again at its head.
    journey.X().Wheel(1000, 500, -12);
    const Rect undoLabel{778, 727, 44, 12};
    ASSERT_TRUE(journey.WaitForScreen(
        [&](const Picture& p) { return p.Count(undoLabel, [](Rgb c) { return c.Sum() > 450; }) > 20; }, 30))
        << "the page's foot never showed" << journey.Tail();
    ASSERT_TRUE(journey.WaitForStill(PageArea, 30));
    journey.X().Click(799, 733);
    journey.WaitForStill(PageArea, 30);
    journey.X().Wheel(1000, 300, 12);
    EXPECT_TRUE(journey.WaitForScreen([&](const Picture& p) { return Same(p, metal, Digits(density)); }, 30,
                                      "material-undone"))
        << "UNDO left the density" << journey.Tail();
    const std::string errors = journey.LuaLog();
    EXPECT_EQ(errors.find("edit window script"), std::string::npos) << errors;
}
