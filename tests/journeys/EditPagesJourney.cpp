// A level designer's editor: the windows open whole on the 1280 x 800
// screen with the master edit panel's every button reachable; each mode's
// page opens from the panel with its controls and runs without a script
// error; a scene saved under a new name opens again from the scene library
// with its edits, the shipped demo scene untouched.
#include "Journey.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace SLV::journey;

namespace {

constexpr int W = XServer::Width;
constexpr int H = XServer::Height;

// Places on the 1280 x 800 screen (from the top-left corner).
constexpr int PanelModesY = 767;    // the master edit panel's row of modes
constexpr int PanelWindowsY = 783;  // and its row of windows
constexpr int ModeX[11] = {187, 243, 307, 362, 405, 436, 468, 512, 562, 620, 672};
constexpr int EditPagesX = 236;
constexpr int ColorPickerX = 991;
const Rect PageArea{766, 30, 510, 720};      // the mode pages' column, below its title bar
const Rect LibraryList{4, 445, 370, 60};     // the first rows of the scene library
const Rect GravityField{1174, 194, 40, 11};  // the digits of the SCENE page's gravity strength

const Rgb Lit{90, 127, 176};  // a lit master panel button

// The loading screen's ring, left of its bars.
bool LoadingShown(const Picture& p)
{
    return p.Count({455, 260, 80, 80}, [](Rgb c) { return c.b > 150 && c.r < 150; }) > 400;
}

void StartDesigner(Journey& journey)
{
    ASSERT_TRUE(journey.Start()) << journey.Tail();
    ASSERT_TRUE(journey.WaitForLog("...finished loading thread", 120)) << journey.Tail();
    ASSERT_TRUE(journey.WaitForStill({0, 0, W, H}, 30)) << journey.Tail();
}

// A mode page drawn in its column: text and boxes, light on the dark page.
bool PageShown(const Picture& p)
{
    return p.Count(PageArea, [](Rgb c) { return c.Sum() > 450; }) > 800 &&
           p.Count({766, 2, 510, 24}, [](Rgb c) { return c.b > 200 && c.r < 200; }) > 400;
}

// The page of a mode from the master edit panel: EDIT PAGES (again when a
// loaded machine dropped the click), then the mode.
void OpenModePage(Journey& journey, int mode)
{
    bool shown = PageShown(journey.LastScreen());
    for (int attempt = 0; attempt < 3 && !shown; ++attempt)
    {
        journey.X().Click(EditPagesX, PanelWindowsY);
        shown = journey.WaitForScreen(PageShown, 30);
    }
    ASSERT_TRUE(shown) << "no mode page" << journey.Tail();
    journey.X().Click(ModeX[mode], PanelModesY);
    const Rect button{ModeX[mode] - 12, PanelModesY - 6, 24, 12};
    ASSERT_TRUE(journey.WaitForScreen([&](const Picture& p) { return p.CountNear(button, Lit, 12) > 60; }, 30))
        << journey.Tail();
    ASSERT_TRUE(journey.WaitForScreen(PageShown, 30)) << journey.Tail();
    ASSERT_TRUE(journey.WaitForStill(PageArea, 30));
}

// F5: the editor with its scene library; the master edit panel below. A key
// pressed while a load still ends is not taken: pressed again, as a person
// would, while the library has not shown.
void OpenSceneLibrary(Journey& journey)
{
    const auto shown = [](const Picture& p) {
        return p.CountNear({166, 760, 948, 32}, Lit, 10) > 50 &&
               p.Count(LibraryList, [](Rgb c) { return c.Sum() > 500; }) > 40;
    };
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        journey.X().Tap("F5", 300);
        if (journey.WaitForScreen(shown, 30, "scene-library"))
            return;
    }
    FAIL() << "no scene library listing its scenes" << journey.Tail();
}

// A page's field taken as a person does: a click, then its ring lights (the
// page has the keys).
void Focus(Journey& journey, Rect field)
{
    const Rect ring{field.x - 2, field.y - 2, field.w + 4, field.h + 4};
    const auto lit = [&](const Picture& p) { return p.Count(ring, [](Rgb c) { return c.Sum() > 600; }) > 30; };
    journey.X().Click(field.x + field.w / 3, field.y + field.h / 2);
    ASSERT_TRUE(journey.WaitForScreen(lit, 30)) << "the field was not taken" << journey.Tail();
}

// Leaves a field the way a person does, with Tab, once what was typed or
// pasted into it shows.
void LeaveChanged(Journey& journey, Rect field, const Picture& before)
{
    const Rect ring{field.x - 2, field.y - 2, field.w + 4, field.h + 4};
    const Rect inside{field.x + 3, field.y + 3, field.w - 6, field.h - 6};
    ASSERT_TRUE(journey.WaitForScreen([&](const Picture& p) { return p.Changed(before, inside) > 0.03; }, 30))
        << "the typed text never showed" << journey.Tail();
    journey.X().Tap("Tab");
    ASSERT_TRUE(journey.WaitForStill(ring, 30)) << journey.Tail();
}

// Types into a page's field, all of its text replaced, then Tab to leave it.
void TypeInto(Journey& journey, Rect field, const std::string& text)
{
    Focus(journey, field);
    const Picture before = journey.LastScreen();
    journey.X().Tap("ctrl+a");
    journey.X().Type(text);
    LeaveChanged(journey, field, before);
}

// Opens the scene of a row of the scene library: the row clicked, then the
// tab's Open button. A click the loaded machine dropped is made again.
bool OpenListedScene(Journey& journey, int rowY, const std::string& file)
{
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        journey.X().Click(40, rowY);
        journey.WaitForStill(LibraryList, 30);
        journey.X().Click(196, 436);
        if (journey.WaitForLog("Loading scene: " + file, 60))
            return true;
    }
    return false;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Waits for a file the game writes, as a person would see it in the folder.
bool WaitForFile(const std::string& path, double seconds)
{
    for (int i = 0; i < int(seconds * 10); ++i)
    {
        if (std::filesystem::exists(path) && std::filesystem::file_size(path) > 0)
            return true;
        Pause(100);
    }
    return false;
}

}  // namespace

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
    ASSERT_TRUE(OpenListedScene(journey, 455, "Roduriv.png")) << "no load" << journey.Tail();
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
    ASSERT_TRUE(OpenListedScene(journey, 455, "My Roduriv.png")) << journey.Tail();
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
