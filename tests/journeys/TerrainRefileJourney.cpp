// A designer's script moves the map's planet far to the side and takes the
// view there, closer: the planet is drawn at its new place, where the layer
// drawing finds it only when the move refiled it in its layer's tree.
#include "Journey.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace SLV::journey;

namespace {

constexpr int W = XServer::Width;
constexpr int H = XServer::Height;

// The planet's green rim and brown ground, lit or in the ambient light; the sky is dark blue.
bool Ground(Rgb c) { return c.Sum() > 180; }

// The map as it opens: the planet whole in the middle, about 400 pixels across.
bool PlanetInTheMiddle(const Picture& p)
{
    return p.Count({W / 2 - 150, H / 2 - 150, 300, 300}, Ground) > 60000 &&
           p.Count({W / 2 - 20, 40, 40, 100}, Ground) < 100;
}

// Seen from half as far: twice as big, its ground reaching up near the top of
// the window and out towards its sides, where the map's sky was.
bool PlanetCloseUpInTheMiddle(const Picture& p)
{
    return p.Count({W / 2 - 20, 40, 40, 100}, Ground) > 3000 && p.Count({300, H / 2 - 20, 100, 40}, Ground) > 3000 &&
           p.Count({W - 400, H / 2 - 20, 100, 40}, Ground) > 3000;
}

// Content of the journey's private data folder, in the scenes' start-up script:
// a few seconds into the map, the planet and its halo move 25 units (the
// planet's old place is then out of the view) and the view follows them.
const char* const MoveScript = R"(
-- The terrain-refile journey's designer script.
local journeySteps = 0
local journeyUpdate = slv_update.update
function slv_update.update(part)
  journeyUpdate(part)
  if scene:GetName() ~= "Zeredodu Dudu Z79E" then return end
  journeySteps = journeySteps + 1
  if journeySteps ~= 600 then return end
  -- Every textured object: the planet and its halo.
  scene:SelectTOsByPPM(1e9, 0)
  scene:STO_MoveXY(25, 0)
  local view = scene:GetFinalCamera()
  local camera = scene:GetCamera()
  camera:SetByCamera(view)
  local at = view:GetPosition()
  camera:SetPosition(VectorF(at.mX + 25, at.mY), false)
  camera:SetZoom(view:GetZoom() * 0.5)
  scene:SetUseCamera(true, false)
  -- The land beside the planet was never explored: no fog over it.
  scene:SetDiscoveryEnabled(false)
end
)";

}  // namespace

TEST(TerrainRefile, APlanetMovedFarAwayIsDrawnWhereTheViewFollowsIt)
{
    Journey journey("terrain-refile");
    {
        std::ofstream script(journey.Path("Lua/slv.lua"), std::ios::app);
        script << MoveScript;
    }
    ASSERT_TRUE(journey.Start()) << journey.Tail();
    ASSERT_TRUE(journey.WaitForLog("...finished loading thread", 120)) << journey.Tail();
    ASSERT_TRUE(journey.WaitForScreen(PlanetInTheMiddle, 60, "map")) << "no planet on the map" << journey.Tail();
    EXPECT_TRUE(journey.WaitForScreen(PlanetCloseUpInTheMiddle, 60, "moved"))
        << "the moved planet is not drawn where the view went" << journey.LuaLog() << journey.Tail();
}
