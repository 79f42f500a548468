// Five Ice Blocks stacked beside the player on Roduriv, dropped there by the
// private copy's script as a designer's would: each block rests on the one
// below and the lowest on the ground, and so they are drawn, touching, with no
// sky showing between them.
#include "Journey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>

using namespace SLV::journey;

namespace {

constexpr int W = XServer::Width;
constexpr int H = XServer::Height;

const Rect World{W / 4, H / 4, W / 2, H / 2};

bool Suit(Rgb c) { return c.g > 110 && c.b > 110 && c.r < 90; }
// The ice's pale blue, lit or in shade.
bool Ice(Rgb c) { return c.b > 150 && c.g > 120 && c.r > 90 && c.b >= c.g && c.g > c.r && c.b - c.r > 25; }

bool GameShown(const Picture& p)
{
    return p.Count({130, 40, 140, 110}, [](Rgb c) { return c.r > 110 && c.g > 110 && c.b > 110; }) > 150 &&
           p.Count(World, Suit) > 30;
}

// On the planet's top, between the player and the rock left of him: centre, ground radius and angle
// as the demo world is made; each block is 80 pixels, two thirds of a unit.
bool AddStack(Journey& journey)
{
    std::ofstream script(journey.Path("Lua/slv.lua"), std::ios::app);
    script << "\n-- Five Ice Blocks stacked beside the player, once, in the game.\n"
              "journey_frames = 0\n"
              "local journey_update = slv_update.update\n"
              "function slv_update.update(part)\n"
              "  journey_update(part)\n"
              "  if part ~= -1 or scene:GetName() == slv:GetMenuSceneName() then return end\n"
              "  journey_frames = journey_frames + 1\n"
              "  if journey_frames ~= 30 then return end\n"
              "  local a = math.rad(93.5)\n"
              "  for k = 0, 4 do\n"
              "    local r = 20 + 0.34 + k * 0.68\n"
              "    scene:AddAssembly('Ice Block', VectorF(512 + math.cos(a) * r, 512 + math.sin(a) * r))\n"
              "  end\n"
              "  print('journey: stacked')\n"
              "end\n";
    return bool(script);
}

// The stack's drawing along its middle: from its top to its bottom, the
// longest run of rows with no ice, and the rows between it and the ground.
struct Column
{
    int top = 0, bottom = 0, longestGap = 0, aboveGround = 0;
};

// The planet's green rim, in the light or in a body's shadow.
bool Ground(Rgb c) { return c.g > 90 && c.g > c.r + 30 && c.g > c.b + 30; }

std::optional<Column> StackLeftOf(const Picture& p)
{
    const auto kelvan = p.Centroid(World, Suit);
    if (!kelvan)
        return std::nullopt;
    const Rect region{int(kelvan->x) - 70, World.y, 60, int(kelvan->y) - World.y + 40};
    const auto centre = p.Centroid(region, Ice);
    if (!centre)
        return std::nullopt;
    const int x = int(centre->x);
    const Rect band{x - 2, region.y, 5, region.h};
    Column c;
    c.top = -1;
    for (int y = band.y; y < band.y + band.h; ++y)
        if (p.Count({band.x, y, band.w, 1}, Ice) > 0)
        {
            if (c.top < 0)
                c.top = y;
            c.bottom = y;
        }
    // Five blocks of a square picture: some four times as tall as wide at least.
    const int width = p.Count({region.x, int(centre->y), region.w, 1}, Ice);
    if (c.top < 0 || width < 8 || c.bottom - c.top < 4 * width)
        return std::nullopt;
    int gap = 0;
    for (int y = c.top; y <= c.bottom; ++y)
    {
        gap = p.Count({band.x, y, band.w, 1}, Ice) > 0 ? 0 : gap + 1;
        c.longestGap = std::max(c.longestGap, gap);
    }
    int y = c.bottom + 1;
    while (y < p.Height() && p.Count({band.x, y, band.w, 1}, Ground) == 0 && y - c.bottom < 40)
        ++y;
    c.aboveGround = y - c.bottom - 1;
    return c;
}

}  // namespace

TEST(Stack, StackedBlocksAreDrawnTouching)
{
    Journey journey("stack-drawn");
    ASSERT_TRUE(AddStack(journey));
    ASSERT_TRUE(journey.Start()) << journey.Tail();
    ASSERT_TRUE(journey.WaitForLog("...finished loading thread", 120)) << journey.Tail();
    ASSERT_TRUE(journey.WaitForScreen(
        [](const Picture& p) { return p.Count({W / 2 - 150, H / 2 - 150, 300, 300}, [](Rgb c) { return c.Sum() > 150; }) > 20000; },
        60, "menu"))
        << journey.Tail();
    journey.X().Tap("e", 150);
    ASSERT_TRUE(journey.WaitForScreen(GameShown, 60, "game")) << journey.Tail();
    // The stack, drawn still in two screens in a row.
    std::optional<Column> last;
    std::optional<Column> stack;
    journey.WaitForScreen(
        [&](const Picture& p) {
            const auto now = StackLeftOf(p);
            const bool same = now && last && now->top == last->top && now->bottom == last->bottom;
            last = now;
            if (same)
                stack = now;
            return same;
        },
        40, "stacked");
    ASSERT_TRUE(stack) << "no stack of five blocks drawn still beside him" << journey.Tail();
    EXPECT_LE(stack->longestGap, 2) << "sky shows between the blocks" << journey.Tail();
    EXPECT_LE(stack->aboveGround, 2) << "the lowest block is drawn above the ground" << journey.Tail();
}
