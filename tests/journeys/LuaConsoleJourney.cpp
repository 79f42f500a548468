// The Lua console as a designer uses it: F8 opens it, a click into it and
// the command line takes the keys, Enter runs the line, Up brings it back, Backspace and Delete edit it.
#include "Journey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace SLV::journey;

namespace {

constexpr int W = XServer::Width;
constexpr int H = XServer::Height;

bool PlanetShown(const Picture& p)
{
    return p.Count({W / 2 - 150, H / 2 - 150, 300, 300}, [](Rgb c) { return c.Sum() > 150; }) > 20000;
}

bool Ground(Rgb c)
{
    return Near(c, {30, 31, 36}, 3);
}

// The console page: the box of the rows and columns that hold many pixels
// of its ground colour (more than the scene behind has).
Rect PageRect(const Picture& p)
{
    std::vector<int> rows(size_t(p.Height()), 0), columns(size_t(p.Width()), 0);
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x)
            if (Ground(p.At(x, y)))
            {
                ++rows[size_t(y)];
                ++columns[size_t(x)];
            }
    // The longest run of such rows (columns): the console, not the bar below it.
    auto span = [](const std::vector<int>& counts, int& first, int& last) {
        first = -1;
        last = -1;
        int start = -1;
        for (int i = 0; i <= int(counts.size()); ++i)
        {
            const bool many = i < int(counts.size()) && counts[size_t(i)] >= 150;
            if (many && start < 0)
                start = i;
            if (!many && start >= 0)
            {
                if (i - 1 - start > last - first)
                {
                    first = start;
                    last = i - 1;
                }
                start = -1;
            }
        }
    };
    int left, right, top, bottom;
    span(columns, left, right);
    span(rows, top, bottom);
    return right < 0 || bottom < 0 ? Rect{} : Rect{left, top, right - left + 1, bottom - top + 1};
}

struct Line
{
    int top = 0, bottom = 0, left = 0, right = 0;
    int Width() const { return right - left + 1; }
};

// The lines of text in a region: runs of rows that hold light pixels.
std::vector<Line> TextLines(const Picture& p, Rect r)
{
    std::vector<Line> lines;
    bool in = false;
    for (int y = r.y; y < r.y + r.h; ++y)
    {
        int left = -1, right = -1;
        for (int x = r.x; x < r.x + r.w; ++x)
            if (p.At(x, y).Sum() > 360)
            {
                if (left < 0)
                    left = x;
                right = x;
            }
        if (left >= 0 && !in)
            lines.push_back({y, y, left, right});
        else if (left >= 0)
        {
            lines.back().bottom = y;
            lines.back().left = std::min(lines.back().left, left);
            lines.back().right = std::max(lines.back().right, right);
        }
        in = left >= 0;
    }
    // Box edges are no text: too thin, or as wide as the region.
    std::erase_if(lines, [&](const Line& l) { return l.bottom - l.top < 4 || l.Width() > r.w * 9 / 10; });
    return lines;
}

std::string Describe(const std::vector<Line>& lines)
{
    std::string text = std::to_string(lines.size()) + " lines:";
    for (const Line& l : lines)
        text += " [" + std::to_string(l.left) + "," + std::to_string(l.top) + " to " + std::to_string(l.right) + "," +
                std::to_string(l.bottom) + "]";
    return text;
}

}  // namespace

TEST(LuaConsole, TypedLinesRunAndComeBackForEditing)
{
    Journey journey("lua-console");
    ASSERT_TRUE(journey.AcceptAgreement());
    ASSERT_TRUE(journey.Start()) << journey.Tail();
    ASSERT_TRUE(journey.WaitForLog("...finished loading thread", 120)) << journey.Tail();
    ASSERT_TRUE(journey.WaitForScreen(PlanetShown, 60, "planet")) << journey.Tail();
    journey.X().Tap("F8", 150);
    // The console's page drawn in its ground colour.
    ASSERT_TRUE(journey.WaitForScreen([&](const Picture& p) { return p.Count(p.Whole(), Ground) > 40000; }, 40,
                                      "console"))
        << "F8 showed no console page" << journey.Tail();
    // A click into the console's page (its ground, #1e1f24) gives it the keys.
    const auto page = journey.LastScreen().Centroid({0, 0, W, H}, [](Rgb c) { return Near(c, {30, 31, 36}, 3); });
    ASSERT_TRUE(page) << "the console's page is not drawn in its own colour" << journey.Tail();
    journey.X().Click(int(page->x), int(page->y));
    ASSERT_TRUE(journey.WaitForStill({0, 0, W, H}));
    const Picture open = journey.Shot("open");

    const Rect area = PageRect(open);
    ASSERT_GT(area.h, 100) << "no console page";
    // The ground's longest run of rows ends at the command line's box: the
    // output lies above it, the command line in the 45 rows below.
    const Rect output{area.x + 4, area.y, area.w - 8, area.h};
    const Rect command{area.x + 4, area.y + area.h, area.w - 8, 45};
    std::vector<Line> lines;
    // n lines shown, the last a short one: a two-digit answer, no error.
    auto answered = [&](size_t n) {
        return [&, n](const Picture& p) {
            lines = TextLines(p, output);
            return lines.size() == n && lines.back().Width() < 30;
        };
    };

    journey.X().Type("print(6*7)\n");
    ASSERT_TRUE(journey.WaitForScreen(answered(2), 30, "forty-two"))
        << "Enter did not run the line, or it printed no 42: " << Describe(lines) << journey.Tail();
    const Line first = lines[1];
    const Picture fortyTwo = journey.LastScreen();
    EXPECT_GT(lines[0].Width(), 3 * first.Width()) << "the echoed command line";

    // Up brings the line back into the (empty) command line.
    journey.X().Tap("Up");
    EXPECT_TRUE(journey.WaitForScreen([&](const Picture& p) { return p.Changed(fortyTwo, command) > 0.004; }, 20,
                                      "recalled"))
        << "Up did not bring the line back" << journey.Tail();
    // End, Backspace and typing make it 6*7+1.
    journey.X().Tap("End");
    journey.X().Tap("BackSpace");
    journey.X().Type("+1)\n");
    ASSERT_TRUE(journey.WaitForScreen(answered(4), 30, "forty-three")) << Describe(lines) << journey.Tail();
    const Rect answerAt{first.left, first.top, 30, first.bottom - first.top + 1};
    const Rect next{first.left, lines[3].top, 30, first.bottom - first.top + 1};
    EXPECT_GT(journey.LastScreen().Crop(next).Changed(fortyTwo.Crop(answerAt), {0, 0, 30, next.h}), 0.02)
        << "the second answer looks like the first: Backspace did not edit the line";

    // Up again; two steps left, Delete takes the 1 and a 2 goes in: 6*7+2.
    journey.X().Tap("Up");
    journey.X().Tap("End");
    journey.X().Tap("Left");
    journey.X().Tap("Left");
    journey.X().Tap("Delete");
    journey.X().Type("2\n");
    EXPECT_TRUE(journey.WaitForScreen(answered(6), 30, "forty-four")) << Describe(lines) << journey.Tail();
}

// In edit mode the number keys choose the editor's mode, but not while the
// console has the keyboard: digits typed into it stay in the line.
TEST(LuaConsole, InEditModeTheConsoleKeepsTheDigitsTypedIntoIt)
{
    Journey journey("lua-console-edit");
    ASSERT_TRUE(journey.AcceptAgreement());
    ASSERT_TRUE(journey.Start()) << journey.Tail();
    ASSERT_TRUE(journey.WaitForLog("...finished loading thread", 120)) << journey.Tail();
    ASSERT_TRUE(journey.WaitForScreen(PlanetShown, 60, "planet")) << journey.Tail();
    // The yellow "EDIT MODE - SCENE" title; another mode's name is longer or shorter.
    const auto title = [](const Picture& p) {
        return p.Count({0, 10, 400, 30}, [](Rgb c) { return c.r > 200 && c.g > 200 && c.b < 80; });
    };
    journey.X().Tap("F2", 150);
    ASSERT_TRUE(journey.WaitForScreen([&](const Picture& p) { return title(p) > 100; }, 30, "edit-mode"))
        << journey.Tail();
    journey.X().Tap("1", 150);
    ASSERT_TRUE(journey.WaitForStill({0, 10, 400, 30}));
    const int scene = title(journey.Shot("scene-mode"));
    journey.X().Tap("F8", 150);
    ASSERT_TRUE(journey.WaitForScreen([&](const Picture& p) { return p.Count(p.Whole(), Ground) > 40000; }, 40,
                                      "console"))
        << "F8 showed no console page" << journey.Tail();
    const auto page = journey.LastScreen().Centroid({0, 0, W, H}, Ground);
    ASSERT_TRUE(page) << journey.Tail();
    ASSERT_TRUE(journey.WaitForStill({0, 0, W, H}));
    const Rect area = PageRect(journey.Shot("open"));
    ASSERT_GT(area.h, 100) << "no console page";
    const Rect output{area.x + 4, area.y, area.w - 8, area.h};
    std::vector<Line> lines;
    journey.X().Type("print(20+3)\n");
    EXPECT_TRUE(journey.WaitForScreen(
        [&](const Picture& p) {
            lines = TextLines(p, output);
            return lines.size() == 2 && lines.back().Width() < 30;
        },
        30, "twenty-three"))
        << "the line lost its digits or its bracket: " << Describe(lines) << journey.Tail();
    EXPECT_NEAR(title(journey.LastScreen()), scene, scene / 20) << "a digit typed into the console changed the mode";
}
