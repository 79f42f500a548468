// A level designer opens the COLOR PICKER from the LIGHT page for the menu
// scene's light, chooses red in it: the planet the light falls on is drawn
// red while the colour is chosen, OK gives the page's colour box the colour,
// and Ctrl+Z in the world view takes the whole choice back.
#include "EditPagesWayIn.h"

#include <gtest/gtest.h>

#include <string>

using namespace SLV::journey;
using namespace SLV::journey::editpages;

namespace {

const Rect Planet{620, 412, 40, 14};       // the lit planet below its PLAY
const Rect ColourBox{1234, 343, 25, 4};    // the LIGHT page's colour of the light
const Rect PickerColour{346, 122, 414, 18}; // the picker's chosen colour
const Rect Green{703, 170, 54, 13};         // the picker's green and blue fields
const Rect Blue{703, 192, 54, 13};

bool Reddish(Rgb c) { return c.r > 150 && c.g < 90 && c.b < 90; }

}  // namespace

TEST(ColorPicker, ALightsColourChosenInThePickerIsDrawnTakenAndUndone)
{
    Journey journey("color-picker");
    ASSERT_TRUE(journey.AcceptAgreement());
    StartDesigner(journey);
    OpenSceneLibrary(journey);
    OpenModePage(journey, 6);
    // The scene's light selected from the page's list, the page laid out.
    journey.X().Click(1011, 76);
    ASSERT_TRUE(journey.WaitForScreen(
        [](const Picture& p) { return p.Count({778, 727, 44, 12}, [](Rgb c) { return c.Sum() > 450; }) > 20; }, 30))
        << journey.Tail();
    // The page has read the light: its colour box shows the light's white.
    ASSERT_TRUE(journey.WaitForScreen([](const Picture& p) { return p.Mean(ColourBox).Sum() > 600; }, 30))
        << "the light is not white to start with" << journey.Tail();
    ASSERT_TRUE(journey.WaitForStill(PageArea, 30));
    const Picture before = journey.Shot("light");
    const Rgb lit = before.Mean(Planet);

    // COLOR PICKER beside the colour: the picker opens on the light's colour.
    journey.X().Click(1206, 362);
    ASSERT_TRUE(journey.WaitForScreen(
        [](const Picture& p) { return p.Count(PickerColour, [](Rgb c) { return c.Sum() > 600; }) > 3000; }, 30,
        "picker"))
        << "no picker on the light's colour" << journey.Tail();
    ASSERT_TRUE(journey.WaitForStill({340, 90, 426, 196}, 30));

    // No green, no blue: the planet is drawn red while the colour is chosen.
    TypeInto(journey, Green, "0");
    TypeInto(journey, Blue, "0");
    ASSERT_TRUE(journey.WaitForScreen(
        [&](const Picture& p) {
            const Rgb planet = p.Mean(Planet);
            return p.Count(PickerColour, Reddish) > 3000 && planet.g + 25 < lit.g && planet.r + 10 > lit.r;
        },
        30, "red"))
        << "the light is not drawn red" << journey.Tail();

    // OK: the page shows the light's new colour.
    journey.X().Click(361, 240);
    EXPECT_TRUE(journey.WaitForScreen([](const Picture& p) { return p.Count(ColourBox, Reddish) > 60; }, 30, "taken"))
        << "the page's colour box did not take the colour" << journey.Tail();

    // Ctrl+Z in the world view: the light is white again.
    journey.X().Click(560, 330);
    journey.X().Tap("ctrl+z", 200);
    EXPECT_TRUE(journey.WaitForScreen(
        [&](const Picture& p) {
            const Rgb planet = p.Mean(Planet);
            return planet.g + 8 > lit.g && planet.g < lit.g + 8;
        },
        30, "undone"))
        << "Ctrl+Z left the light red" << journey.Tail();
    const std::string errors = journey.LuaLog();
    EXPECT_EQ(errors.find("edit window script"), std::string::npos) << errors;
}
