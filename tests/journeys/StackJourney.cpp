// A designer's script stacks five ice blocks on Roduriv's ground beside the
// rover: the stack settles and stands still in the window for 30 s.
#include "GameWayIn.h"
#include "Journey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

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

// The ice blocks' pale blue; nothing else near the stack is drawn in it.
bool Ice(Rgb c) { return c.b > 200 && c.g > 190 && c.r > 150; }

// Content of the journey's private data folder, in the scenes' start-up
// script: a second into the game, five ice blocks from the library, one on
// another, on the ground at 70 degrees round the planet (right of the rover,
// in the play view). Each is 0.67 units; they are put down just apart.
const char* const StackScript = R"(
-- The stack journey's designer script.
local journeySteps = 0
local journeyUpdate = slv_update.update
function slv_update.update(part)
  journeyUpdate(part)
  if scene:GetName() ~= "Roduriv" then return end
  journeySteps = journeySteps + 1
  if journeySteps ~= 120 then return end
  local a = math.rad(70)
  local up = VectorF(math.cos(a), math.sin(a))
  for i = 0, 4 do
    scene:AddAssembly("Ice Block", VectorF(512, 512) + up * (20.25 + i * 0.7))
  end
  print("journey: stack placed")
end
)";

// Where the stack stands in the play view, with room round it for a box
// that slid or fell.
const Rect StackArea{780, 300, 180, 190};

int Height(const Picture& p)
{
    int top = -1, bottom = -1;
    for (int y = StackArea.y; y < StackArea.y + StackArea.h; ++y)
        if (p.Count({StackArea.x, y, StackArea.w, 1}, Ice) >= 3)
        {
            top = top < 0 ? y : top;
            bottom = y;
        }
    return top < 0 ? 0 : bottom - top + 1;
}

}  // namespace

TEST(Stack, FiveBoxesStandStillOnThePlanetFor30Seconds)
{
    Journey journey("stack");
    {
        std::ofstream script(journey.Path("Lua/slv.lua"), std::ios::app);
        script << StackScript;
    }
    ASSERT_TRUE(journey.Start()) << journey.Tail();
    ASSERT_TRUE(journey.WaitForLog("...finished loading thread", 120)) << journey.Tail();
    ASSERT_TRUE(journey.WaitForScreen(
        [](const Picture& p) { return p.Count({W / 2 - 150, H / 2 - 150, 300, 300}, [](Rgb c) { return c.Sum() > 150; }) > 20000; },
        60, "menu"))
        << journey.Tail();
    journey.X().Tap("e", 150);
    ASSERT_TRUE(journey.WaitForScreen(GameShown, 60, "game")) << journey.Tail();
    ASSERT_TRUE(WaitForPrinted(journey, "journey: stack placed", 60)) << journey.Tail();
    // Five blocks of about 21 pixels, one on another: over 90 pixels tall.
    ASSERT_TRUE(journey.WaitForScreen([](const Picture& p) { return Height(p) > 90; }, 30, "stack shown"))
        << "stack " << Height(journey.LastScreen()) << " pixels tall" << journey.Tail();
    // A loaded machine steps the world slower than the clock: settling takes
    // longer, and a creeping stack can look still over one reading.
    ASSERT_TRUE(journey.WaitForStill(StackArea, 60, 3)) << journey.Tail();
    const Picture standing = journey.Shot("standing");
    const int tall = Height(standing);
    const int ice = standing.Count(StackArea, Ice);
    ASSERT_GT(tall, 90);

    // Watched for 30 s: the blocks' ice neither moves nor changes its shape.
    // What else crosses the area on a loaded machine (a spark, the light of
    // the day) is not the stack's, so only the ice is judged.
    // Judged against the grass under it: the view follows the player, who
    // may shift a pixel or two while he stands.
    const auto grass = [](Rgb c) { return c.g > c.r + 30 && c.g > c.b + 30; };
    const auto placeOf = [&](const Picture& p) -> std::optional<Point> {
        const auto ice = p.Centroid(StackArea, Ice);
        const auto ground = p.Centroid(StackArea, grass);
        if (!ice || !ground)
            return std::nullopt;
        return Point{ice->x - ground->x, ice->y - ground->y};
    };
    const auto at = placeOf(standing);
    ASSERT_TRUE(at);
    const auto start = std::chrono::steady_clock::now();
    double worstShift = 0.0;
    int worstIce = 0;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(30))
    {
        Pause(1000);
        ASSERT_TRUE(journey.Running()) << journey.Tail();
        const Picture now = journey.X().Screen();
        const auto c = placeOf(now);
        ASSERT_TRUE(c) << "the stack is gone" << journey.Tail();
        worstShift = std::max(worstShift, std::hypot(c->x - at->x, c->y - at->y));
        worstIce = std::max(worstIce, std::abs(now.Count(StackArea, Ice) - ice));
        // An antialiased edge row may come and go: a pixel of height, no more.
        EXPECT_NEAR(Height(now), tall, 1) << "the stack's height changed";
    }
    const Picture after = journey.Shot("after 30 s");
    EXPECT_LT(worstShift, 1.0) << "the stack moved by " << worstShift << " px" << journey.Tail();
    EXPECT_LE(worstIce, ice / 20) << "the blocks' drawn ice changed by " << worstIce << " px";
    std::printf("stack %d px tall, %d ice px, moved at most %.2f px\n", tall, ice, worstShift);
    EXPECT_NEAR(Height(after), tall, 1);
    EXPECT_NEAR(after.Count(StackArea, Ice), ice, ice / 20);
}
