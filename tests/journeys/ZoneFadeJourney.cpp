// A designer's script makes the terrain around Kelvan a zone that fades out
// while the player stands in it: the terrain is then drawn dimmer than before.
#include "Journey.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace SLV::journey;

namespace {

constexpr int W = XServer::Width;
constexpr int H = XServer::Height;

const Rect World{W / 4, H / 4, W / 2, H / 2};

bool Suit(Rgb c) { return c.g > 110 && c.b > 110 && c.r < 90; }

bool GameShown(const Picture& p)
{
    return p.Count({130, 40, 140, 110}, [](Rgb c) { return c.r > 110 && c.g > 110 && c.b > 110; }) > 150 &&
           p.Count(World, Suit) > 30;
}

// Content of the journey's private data folder, in the scenes' start-up
// script: some seconds into the game every terrain object becomes one zone
// that fades out while the player is in it. Kelvan stands inside the planet's
// halo, which covers the view.
const char* const FadeScript = R"(
-- The zone-fade journey's designer script.
local journeySteps = 0
local journeyUpdate = slv_update.update
function slv_update.update(part)
  journeyUpdate(part)
  if scene:GetName() == "Zeredodu Dudu Z79E" then return end
  journeySteps = journeySteps + 1
  if journeySteps ~= 900 then return end
  print("journey: fading " .. scene:GetName())
  scene:SelectTOsByPPM(1e9, 0)
  scene:STO_SetZoneName("journeyfade")
  scene:STO_SetVisible(true)
  scene:STO_SetCollisions(true)
  scene:STO_SetFadeOutWhenPlayerInZone(true)
end
)";


}  // namespace

TEST(ZoneFade, TerrainOfAZoneThePlayerStandsInIsDrawnDimmer)
{
    Journey journey("zone-fade");
    {
        std::ofstream script(journey.Path("Lua/slv.lua"), std::ios::app);
        script << FadeScript;
    }
    ASSERT_TRUE(journey.Start()) << journey.Tail();
    ASSERT_TRUE(journey.WaitForLog("...finished loading thread", 120)) << journey.Tail();
    ASSERT_TRUE(journey.WaitForScreen(
        [](const Picture& p) { return p.Count({W / 2 - 150, H / 2 - 150, 300, 300}, [](Rgb c) { return c.Sum() > 150; }) > 20000; },
        60, "menu"))
        << journey.Tail();
    journey.X().Tap("e", 150);
    ASSERT_TRUE(journey.WaitForScreen(GameShown, 60, "game")) << journey.Tail();
    const Picture before = journey.Shot("before");
    const Rect sky{W / 2 - 120, 180, 240, 120};
    const Rect ground{W / 2 - 150, 560, 300, 160};
    const int skyBefore = before.Mean(sky).Sum();
    const int groundBefore = before.Mean(ground).Sum();
    // Without the script neither crop changes by more than a few levels.
    EXPECT_TRUE(journey.WaitForScreen(
        [&](const Picture& p) { return p.Mean(sky).Sum() * 10 < skyBefore * 7 && p.Mean(ground).Sum() * 10 < groundBefore * 9; },
        40, "faded"))
        << "sky " << skyBefore << " -> " << journey.LastScreen().Mean(sky).Sum() << ", ground " << groundBefore << " -> "
        << journey.LastScreen().Mean(ground).Sum() << journey.Tail();
}
