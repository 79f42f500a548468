// A level designer's editor: the windows open whole on the 1280 x 800
// screen with the master edit panel's every button reachable; each mode's
// page opens from the panel with its controls and runs without a script
// error; a scene saved under a new name opens again from the scene library
// with its edits, the shipped demo scene untouched.
#include "EditPagesWayIn.h"

#include <gtest/gtest.h>

#include <string>

using namespace SLV::journey;
using namespace SLV::journey::editpages;

TEST(EditPages, EachModeOpensItsPageFromTheMasterPanel)
{
    Journey journey("edit-pages");
    ASSERT_TRUE(journey.AcceptAgreement());
    StartDesigner(journey);
    OpenSceneLibrary(journey);
    // EDIT PAGES: the page of the current mode in the column on the right.
    const Picture before = journey.LastScreen();
    journey.X().Click(EditPagesX, PanelWindowsY);
    ASSERT_TRUE(
        journey.WaitForScreen([&](const Picture& p) { return p.Changed(before, PageArea) > 0.2; }, 30, "edit-page"))
        << journey.Tail();
    const char* names[11] = {"scene", "blueprint", "assembly", "object",   "joint", "ps",
                             "light", "water",     "activity", "material", "tests"};
    for (int mode = 0; mode < 11; ++mode)
    {
        journey.X().Click(ModeX[mode], PanelModesY);
        // Its mode button lit, its page drawn and settled.
        const Rect button{ModeX[mode] - 12, PanelModesY - 6, 24, 12};
        ASSERT_TRUE(journey.WaitForScreen([&](const Picture& p) { return p.CountNear(button, Lit, 12) > 60; }, 30))
            << names[mode] << journey.Tail();
        // Controls on the page: text and boxes, light on the dark page.
        EXPECT_TRUE(journey.WaitForScreen(
            [](const Picture& p) { return p.Count(PageArea, [](Rgb c) { return c.Sum() > 450; }) > 800; }, 30))
            << names[mode] << journey.Tail();
        ASSERT_TRUE(journey.WaitForStill(PageArea, 30)) << names[mode];
        journey.Shot(names[mode]);
    }
    // The colour picker opens whole from the panel's last button.
    const Picture beforePicker = journey.LastScreen();
    journey.X().Click(ColorPickerX, PanelWindowsY);
    EXPECT_TRUE(journey.WaitForScreen(
        [&](const Picture& p) {
            return p.Changed(beforePicker, {340, 88, 424, 193}) > 0.2;
        },
        30, "color-picker"))
        << journey.Tail();
    const std::string errors = journey.LuaLog();
    EXPECT_EQ(errors.find("edit window script"), std::string::npos) << errors;
}

TEST(EditPages, ASceneSavedUnderANewNameOpensAgainFromTheSceneLibrary)
{
    Journey journey("scene-save-as");
    ASSERT_TRUE(journey.AcceptAgreement());
    const std::string shipped = ReadAll(journey.Path("Scenes/Roduriv.png"));
    ASSERT_FALSE(shipped.empty());
    StartDesigner(journey);
    OpenSceneLibrary(journey);
    // Roduriv, the first scene listed, opened.
    ASSERT_TRUE(OpenListedScene(journey, 479, "Roduriv.png")) << "no load" << journey.Tail();
    ASSERT_TRUE(journey.WaitForScreen([](const Picture& p) { return !LoadingShown(p); }, 120, "roduriv"))
        << journey.Tail();
    OpenSceneLibrary(journey);
    OpenModePage(journey, 0);
    const Picture shown = journey.Shot("scene-page");

    // The gravity raised on the page, then the scene saved as a new file.
    TypeInto(journey, {1171, 191, 96, 17}, "7");
    ASSERT_TRUE(journey.WaitForStill(GravityField, 30));
    const Picture typed = journey.Shot("gravity-7");
    const Picture edited = typed.Crop(GravityField);
    TypeInto(journey, {1111, 55, 156, 17}, "My Roduriv");
    journey.X().Click(807, 81);
    ASSERT_TRUE(WaitForFile(journey.Path("Scenes/My Roduriv.png"), 60)) << journey.Tail();
    // Ctrl+S in the world view now keeps to the designer's own file.
    journey.X().Click(300, 200);
    journey.X().Tap("ctrl+s", 200);
    journey.Shot("saved");
    ASSERT_TRUE(journey.CloseWindow());
    ASSERT_EQ(journey.WaitForExit(30), 0) << journey.Tail();
    EXPECT_EQ(ReadAll(journey.Path("Scenes/Roduriv.png")), shipped) << "the shipped demo scene was written over";

    // Again: the new scene is listed first and opens with its gravity.
    StartDesigner(journey);
    OpenSceneLibrary(journey);
    ASSERT_TRUE(OpenListedScene(journey, 479, "My Roduriv.png")) << journey.Tail();
    ASSERT_TRUE(journey.WaitForScreen([](const Picture& p) { return !LoadingShown(p); }, 120)) << journey.Tail();
    OpenSceneLibrary(journey);
    OpenModePage(journey, 0);
    // The page reads the loaded scene's values on its next watch.
    const auto showsEdit = [&](const Picture& p) {
        return p.Crop(GravityField).Changed(edited, {0, 0, GravityField.w, GravityField.h}) < 0.02;
    };
    EXPECT_TRUE(journey.WaitForScreen(showsEdit, 30, "reopened")) << "the gravity shown is not the one saved";
    EXPECT_GT(journey.LastScreen().Changed(shown, GravityField), 0.03) << "the gravity shown is the shipped scene's";
    EXPECT_EQ(ReadAll(journey.Path("Scenes/Roduriv.png")), shipped);
}

// The LIGHT page on the menu scene's light: its radius typed in is what the
// light then holds (the page reads it back from the light, the world view
// draws its smaller ring), the page's UNDO takes it away and REDO brings it
// back; Ctrl+C and Ctrl+V carry another field's value into it.
TEST(EditPages, ALightsRadiusTypedOrPastedOnItsPageIsTaken)
{
    Journey journey("light-page");
    ASSERT_TRUE(journey.AcceptAgreement());
    StartDesigner(journey);
    OpenSceneLibrary(journey);
    OpenModePage(journey, 6);
    const Rect radiusField{1171, 390, 96, 17};
    const Rect radius{1174, 393, 40, 11};
    const Rect falloffField{1171, 656, 96, 17};
    const Rect falloff{1174, 659, 40, 11};
    // The light's yellow ring in the world view, round the planet at
    // (639, 400): its left edge at a radius of 30, then of 12.
    const Rect ring30{394, 370, 14, 60};
    const Rect ring12{536, 370, 14, 60};
    const auto ringAt = [](const Picture& p, Rect place) {
        return p.Count(place, [](Rgb c) { return c.r > 150 && c.g > 150 && c.b < 90; }) > 4;
    };
    // The scene's first light, selected from the page's list; the page laid
    // out to its end (its UNDO button in place) before anything is judged.
    journey.X().Click(1011, 76);
    ASSERT_TRUE(journey.WaitForScreen(
        [](const Picture& p) {
            return p.Count({778, 727, 44, 12}, [](Rgb c) { return c.Sum() > 450; }) > 20;
        },
        30))
        << journey.Tail();
    ASSERT_TRUE(journey.WaitForStill(PageArea, 30));
    const Picture before = journey.Shot("light");
    ASSERT_GT(before.Count(radius, [](Rgb c) { return c.Sum() > 450; }), 5) << "no radius shown" << journey.Tail();
    ASSERT_TRUE(ringAt(before, ring30)) << "no light ring in the world view" << journey.Tail();
    TypeInto(journey, radiusField, "12");
    ASSERT_TRUE(journey.WaitForStill(radius, 30));
    EXPECT_TRUE(journey.WaitForScreen([&](const Picture& p) { return ringAt(p, ring12) && !ringAt(p, ring30); }, 30,
                                      "radius-12"))
        << "the world view kept the light's ring" << journey.Tail();
    const Picture changed = journey.LastScreen();
    EXPECT_GT(changed.Changed(before, radius), 0.03) << "the light kept its radius";
    // UNDO takes the typed radius away, REDO brings it back.
    journey.X().Click(799, 733);
    EXPECT_TRUE(
        journey.WaitForScreen([&](const Picture& p) { return p.Changed(changed, radius) > 0.03; }, 30, "undone"))
        << "UNDO left the radius" << journey.Tail();
    journey.X().Click(849, 733);
    EXPECT_TRUE(
        journey.WaitForScreen([&](const Picture& p) { return p.Changed(changed, radius) < 0.02; }, 30, "redone"))
        << "REDO did not bring the radius back" << journey.Tail();

    // The shadow fall-off's value copied with Ctrl+C, pasted over the radius
    // with Ctrl+V: the radius field then reads as the fall-off does, and the
    // light's ring leaves its place at 12.
    const Picture redone = journey.LastScreen();
    ASSERT_GT(redone.Crop(falloff).Changed(redone.Crop(radius), {0, 0, radius.w, radius.h}), 0.03)
        << "the two fields already show one value";
    Focus(journey, falloffField);
    journey.X().Tap("ctrl+a");
    journey.X().Tap("ctrl+c");
    Focus(journey, radiusField);
    const Picture unpasted = journey.LastScreen();
    journey.X().Tap("ctrl+a");
    journey.X().Tap("ctrl+v");
    LeaveChanged(journey, radiusField, unpasted);
    const auto pasted = [&](const Picture& p) {
        return p.Crop(radius).Changed(p.Crop(falloff), {0, 0, radius.w, radius.h}) < 0.02 && !ringAt(p, ring12);
    };
    EXPECT_TRUE(journey.WaitForScreen(pasted, 30, "pasted")) << "the pasted value was not taken" << journey.Tail();
    const std::string errors = journey.LuaLog();
    EXPECT_EQ(errors.find("edit window script"), std::string::npos) << errors;
}
