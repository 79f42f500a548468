// The level designer's way into the editor, shared by the edit-page
// journeys: the designer's start, the scene library with the master edit
// panel, a mode's page from the panel, typing into a page's field, and the
// places of these on the 1280 x 800 screen.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "Journey.h"

namespace SLV::journey::editpages {

inline constexpr int W = XServer::Width;
inline constexpr int H = XServer::Height;

// Places on the 1280 x 800 screen (from the top-left corner).
inline constexpr int PanelModesY = 767;    // the master edit panel's row of modes
inline constexpr int PanelWindowsY = 783;  // and its row of windows
inline constexpr int ModeX[11] = {187, 243, 307, 362, 405, 436, 468, 512, 562, 620, 672};
inline constexpr int EditPagesX = 236;
inline constexpr int ColorPickerX = 991;
inline const Rect PageArea{766, 30, 510, 720};      // the mode pages' column, below its title bar
inline const Rect LibraryList{4, 469, 370, 60};     // the first rows of the scene library
inline const Rect GravityField{1174, 194, 40, 11};  // the digits of the SCENE page's gravity strength

inline const Rgb Lit{90, 127, 176};  // a lit master panel button

// The loading screen's ring, left of its bars.
inline bool LoadingShown(const Picture& p)
{
    return p.Count({455, 260, 80, 80}, [](Rgb c) { return c.b > 150 && c.r < 150; }) > 400;
}

inline void StartDesigner(Journey& journey)
{
    ASSERT_TRUE(journey.Start()) << journey.Tail();
    ASSERT_TRUE(journey.WaitForLog("...finished loading thread", 120)) << journey.Tail();
    ASSERT_TRUE(journey.WaitForStill({0, 0, W, H}, 30)) << journey.Tail();
}

inline const Rgb PageGrey{30, 31, 36};  // the pages' own background

// A mode page drawn in its column: its own grey, with text and boxes light on
// it. (The window's title bar is no sign: it is blue only while the window
// has the focus, which a click in the world view takes.)
inline bool PageShown(const Picture& p)
{
    return p.CountNear(PageArea, PageGrey, 6) > PageArea.w * PageArea.h / 4 &&
           p.Count(PageArea, [](Rgb c) { return c.Sum() > 450; }) > 800;
}

// The master panel's EDIT PAGES, lit while the mode pages are open.
inline bool EditPagesLit(const Picture& p)
{
    return p.CountNear({EditPagesX - 30, PanelWindowsY - 6, 60, 12}, Lit, 12) > 200;
}

// The page of a mode from the master edit panel: EDIT PAGES unless it is lit
// (again when a loaded machine dropped the click), then the mode. The button,
// not the column, tells whether the pages are open: a page shown again may be
// dark a moment, and a click on the lit button would close them.
inline void OpenModePage(Journey& journey, int mode)
{
    bool open = journey.WaitForScreen(EditPagesLit, 0);
    for (int attempt = 0; attempt < 3 && !open; ++attempt)
    {
        journey.X().Click(EditPagesX, PanelWindowsY);
        open = journey.WaitForScreen([](const Picture& p) { return EditPagesLit(p) && PageShown(p); }, 30);
    }
    ASSERT_TRUE(open) << "no mode page" << journey.Tail();
    journey.X().Click(ModeX[mode], PanelModesY);
    const Rect button{ModeX[mode] - 12, PanelModesY - 6, 24, 12};
    ASSERT_TRUE(journey.WaitForScreen([&](const Picture& p) { return p.CountNear(button, Lit, 12) > 60; }, 30))
        << journey.Tail();
    // Shown and settled: the page that was open goes first.
    bool settled = false;
    for (int attempt = 0; attempt < 3 && !settled; ++attempt)
        settled = journey.WaitForScreen(PageShown, 30) && journey.WaitForStill(PageArea, 30) &&
                  PageShown(journey.LastScreen());
    ASSERT_TRUE(settled) << "the mode page never settled" << journey.Tail();
}

// F5: the editor with its scene library; the master edit panel below. A key
// pressed while a load still ends is not taken: pressed again, as a person
// would, while the library has not shown.
inline void OpenSceneLibrary(Journey& journey)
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
inline void Focus(Journey& journey, Rect field)
{
    const Rect ring{field.x - 2, field.y - 2, field.w + 4, field.h + 4};
    const auto lit = [&](const Picture& p) { return p.Count(ring, [](Rgb c) { return c.Sum() > 600; }) > 30; };
    journey.X().Click(field.x + field.w / 3, field.y + field.h / 2);
    ASSERT_TRUE(journey.WaitForScreen(lit, 30)) << "the field was not taken" << journey.Tail();
}

// Leaves a field the way a person does, with Tab, once what was typed or
// pasted into it shows.
inline void LeaveChanged(Journey& journey, Rect field, const Picture& before)
{
    const Rect ring{field.x - 2, field.y - 2, field.w + 4, field.h + 4};
    const Rect inside{field.x + 3, field.y + 3, field.w - 6, field.h - 6};
    ASSERT_TRUE(journey.WaitForScreen([&](const Picture& p) { return p.Changed(before, inside) > 0.03; }, 30))
        << "the typed text never showed" << journey.Tail();
    journey.X().Tap("Tab");
    ASSERT_TRUE(journey.WaitForStill(ring, 30)) << journey.Tail();
}

// Types into a page's field, all of its text replaced, then Tab to leave it.
inline void TypeInto(Journey& journey, Rect field, const std::string& text)
{
    Focus(journey, field);
    const Picture before = journey.LastScreen();
    journey.X().Tap("ctrl+a");
    journey.X().Type(text);
    LeaveChanged(journey, field, before);
}

// Opens the scene of a row of the scene library: the row clicked, then the
// tab's Open button. A click the loaded machine dropped is made again.
inline bool OpenListedScene(Journey& journey, int rowY, const std::string& file)
{
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        journey.X().Click(40, rowY);
        journey.WaitForStill(LibraryList, 30);
        journey.X().Click(196, 460);
        if (journey.WaitForLog("Loading scene: " + file, 60))
            return true;
    }
    return false;
}

inline std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Waits for a file the game writes, as a person would see it in the folder.
inline bool WaitForFile(const std::string& path, double seconds)
{
    for (int i = 0; i < int(seconds * 10); ++i)
    {
        if (std::filesystem::exists(path) && std::filesystem::file_size(path) > 0)
            return true;
        Pause(100);
    }
    return false;
}

}  // namespace SLV::journey::editpages
