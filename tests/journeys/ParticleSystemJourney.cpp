// A level designer places a particle system from the library in the menu
// scene through the PARTICLE SYSTEM page and sees its sparks drawn; more
// particles per emission typed on the page draw a denser spray, and the
// page's UNDO takes the change back.
#include "EditPagesWayIn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace SLV::journey;
using namespace SLV::journey::editpages;

namespace {

constexpr int ParticleSystemsX = 662;             // the master panel's PARTICLE SYSTEMS
const Rect FountainRow{8, 505, 200, 13};          // "Spark Fountain", the library's third row
const Rect Spray{590, 250, 100, 150};             // above the menu planet, where the view's middle is
const Rect PerEmission{1171, 400, 96, 17};        // the page's "Particles per emission" field
const Rect PerEmissionDigits{1174, 403, 40, 11};

// The sparks: warm orange, unlike the planet's brown and the page's greys.
int Sparks(const Picture& p)
{
    return p.Count(Spray, [](Rgb c) { return c.r > 200 && c.g > 90 && c.r - c.b > 100; });
}

}  // namespace

TEST(ParticleSystem, PlacedFromTheLibraryItsEmissionChangedAndUndone)
{
    Journey journey("particle-system");
    ASSERT_TRUE(journey.AcceptAgreement());
    StartDesigner(journey);
    OpenSceneLibrary(journey);
    // The library from the panel, its Spark Fountain chosen.
    const auto listed = [](const Picture& p) {
        return p.Count(FountainRow, [](Rgb c) { return c.Sum() > 500; }) > 30;
    };
    for (int attempt = 0; attempt < 3 && !listed(journey.LastScreen()); ++attempt)
    {
        journey.X().Click(ParticleSystemsX, PanelWindowsY);
        journey.WaitForScreen(listed, 30);
    }
    ASSERT_TRUE(listed(journey.LastScreen())) << "no Spark Fountain in the library" << journey.Tail();
    const Picture unchosen = journey.LastScreen();
    journey.X().Click(FountainRow.x + 60, FountainRow.y + 6);
    ASSERT_TRUE(journey.WaitForScreen(
        [&](const Picture& p) { return p.Changed(unchosen, FountainRow) > 0.3; }, 30, "fountain-chosen"))
        << journey.Tail();
    OpenModePage(journey, 5);
    EXPECT_LT(Sparks(journey.LastScreen()), 20) << "sparks before any system was placed";

    // ADD THE LIBRARY'S PS: the fountain sprays in the middle of the view.
    // Clicked again only while the page lists no system of the scene, so
    // that a dropped click never places two.
    const auto inTheScene = [](const Picture& p) {
        return p.Count({778, 71, 200, 12}, [](Rgb c) { return c.Sum() > 450; }) > 20;
    };
    // The scene has no system yet: its empty list tells the page from the
    // one before it, which a loaded machine can still show.
    ASSERT_TRUE(journey.WaitForScreen([&](const Picture& p) { return PageShown(p) && !inTheScene(p); }, 30))
        << "the page lists a system before any was placed" << journey.Tail();
    for (int attempt = 0; attempt < 3 && !inTheScene(journey.LastScreen()); ++attempt)
    {
        journey.X().Click(850, 171);
        journey.WaitForScreen(inTheScene, 20);
    }
    ASSERT_TRUE(inTheScene(journey.LastScreen())) << "no system placed" << journey.Tail();
    ASSERT_TRUE(journey.WaitForScreen([](const Picture& p) { return Sparks(p) > 60; }, 60, "placed"))
        << "no sparks drawn" << journey.Tail();
    ASSERT_TRUE(journey.WaitForStill(PerEmissionDigits, 30));
    const Picture placed = journey.LastScreen();
    // The spray flickers: its most in three pictures.
    int most = Sparks(placed);
    for (int i = 0; i < 3; ++i)
        most = std::max(most, Sparks(journey.Shot("spray")));

    // Twenty times the particles per emission: a far denser spray.
    TypeInto(journey, PerEmission, "40");
    const int dense = std::max(most * 9 / 5, most + 120);
    ASSERT_TRUE(journey.WaitForScreen([&](const Picture& p) { return Sparks(p) > dense; }, 30, "forty"))
        << "the spray did not thicken" << journey.Tail();

    // The page's UNDO at its foot: the spray thins again, and back at the
    // page's head the field shows the fountain's own value.
    const Rect undoLabel{778, 727, 44, 12};
    journey.X().Wheel(1000, 500, -40);
    ASSERT_TRUE(journey.WaitForScreen(
        [&](const Picture& p) { return p.Count(undoLabel, [](Rgb c) { return c.Sum() > 450; }) > 20; }, 30))
        << "the page's foot never showed" << journey.Tail();
    ASSERT_TRUE(journey.WaitForStill(PageArea, 30));
    journey.X().Click(799, 733);
    EXPECT_TRUE(journey.WaitForScreen([&](const Picture& p) { return Sparks(p) < (most + dense) / 2; }, 30, "undone"))
        << "UNDO left the dense spray" << journey.Tail();
    EXPECT_GT(Sparks(journey.LastScreen()), 20) << "UNDO took the fountain away too";
    journey.X().Wheel(1000, 300, 40);
    const auto shownAgain = [&](const Picture& p) {
        return p.Crop(PerEmissionDigits).Changed(placed.Crop(PerEmissionDigits), {0, 0, PerEmissionDigits.w,
                                                                                  PerEmissionDigits.h}) < 0.02;
    };
    EXPECT_TRUE(journey.WaitForScreen(shownAgain, 30, "head")) << "the page does not show the undone value";
    const std::string errors = journey.LuaLog();
    EXPECT_EQ(errors.find("edit window script"), std::string::npos) << errors;
}
