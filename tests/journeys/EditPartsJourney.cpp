// A level designer places a Hinge in the menu scene from the blueprint
// library and edits it through the ASSEMBLY, JOINT and MOVABLE OBJECT pages:
// the ASSEMBLY page lists the placed Hinge with its objects and its joint,
// hides it from the view with Hidden and shows it again with its UNDO,
// and EDIT THE JOINT brings its joint to the JOINT page, where a spring angle
// typed is taken back by the page's UNDO; the blueprint's own
// joint, reached from the BLUEPRINT page, shows its own values (it has the
// id of the world's joint), a spring angle typed there is taken back by
// the page's UNDO; the blueprint's object, reached the same way, weighs more
// with a higher density in the blueprint editor's window, and UNDO gives the
// old weight back.
#include "EditPagesWayIn.h"

#include <gtest/gtest.h>

#include <string>

using namespace SLV::journey;
using namespace SLV::journey::editpages;

namespace {

constexpr int BlueprintsX = 572;  // the master panel's BLUEPRINTS

const Rect SpringAngle{1171, 269, 96, 17};   // the JOINT page's "Spring angle"
const Rect Density{1171, 161, 96, 17};       // the OBJECT page's "Density"
const Rect Mass{230, 110, 200, 26};          // the blueprint editor's mass texts
const Rect RedoLabel{840, 727, 26, 12};      // REDO beside UNDO at a page's foot: empty at its head
const Rect HiddenBox{1250, 588, 14, 14};     // the ASSEMBLY page's "Hidden"
const Rect AboveThePlanet{596, 346, 88, 24}; // where the placed Hinge falls, at the planet's top

// A hidden Hinge is drawn as a bluish-white outline only; shown, it is wood
// (with a white edge while chosen). Judged by colour, not place: it may
// still move on the planet while the page works.
int OutlinePixels(const Picture& p)
{
    return p.Count(AboveThePlanet, [](Rgb c) { return c.b > c.r + 5 && c.r > 120; });
}
int FilledPixels(const Picture& p)
{
    return p.Count(AboveThePlanet, [](Rgb c) { return c.r > 165 && c.r > c.b + 30; });
}

Rect Digits(Rect field) { return {field.x + 3, field.y + 3, 40, field.h - 6}; }

bool Same(const Picture& a, const Picture& b, Rect region)
{
    return a.Crop(region).Changed(b.Crop(region), {0, 0, region.w, region.h}) < 0.02;
}

bool Text(const Picture& p, Rect region, int atLeast = 20)
{
    return p.Count(region, [](Rgb c) { return c.Sum() > 450; }) > atLeast;
}

// Clicks a page's button until the panel lights the mode it goes to (a
// click a loaded machine dropped is made again).
void GoToMode(Journey& journey, int x, int y, int mode)
{
    const Rect button{ModeX[mode] - 12, PanelModesY - 6, 24, 12};
    const auto lit = [&](const Picture& p) { return p.CountNear(button, Lit, 12) > 60; };
    for (int attempt = 0; attempt < 3 && !lit(journey.LastScreen()); ++attempt)
    {
        journey.X().Click(x, y);
        journey.WaitForScreen(lit, 20);
    }
    ASSERT_TRUE(lit(journey.LastScreen())) << "mode " << mode << " not reached" << journey.Tail();
    ASSERT_TRUE(journey.WaitForScreen(PageShown, 30)) << journey.Tail();
    ASSERT_TRUE(journey.WaitForStill(PageArea, 30)) << journey.Tail();
}

// The page's UNDO at its foot, then back to its head. The foot is seen
// when REDO has come beside UNDO, where the head has no text.
void UndoAtTheFoot(Journey& journey)
{
    const auto foot = [](const Picture& p) { return Text(p, RedoLabel, 15); };
    journey.X().Wheel(1000, 500, -12);
    ASSERT_TRUE(journey.WaitForScreen(foot, 30)) << "the page's foot never showed" << journey.Tail();
    // A loaded machine can hold a scrolling page's picture over one reading.
    ASSERT_TRUE(journey.WaitForStill(PageArea, 30, 3));
    journey.X().Click(799, 733);
    // The click lands where it was made, though the scroll's move follows at once.
    journey.X().Wheel(1000, 300, 12);
    ASSERT_TRUE(journey.WaitForScreen([&](const Picture& p) { return !foot(p); }, 30))
        << "the page's head never showed again" << journey.Tail();
}

}  // namespace

TEST(EditParts, AHingesJointAndObjectChangedThroughTheirPagesAndUndone)
{
    Journey journey("edit-parts");
    // What the screen showed when a step failed.
    struct ShotOnFailure
    {
        Journey& journey;
        ~ShotOnFailure()
        {
            if (::testing::Test::HasFailure() && journey.Running())
                journey.Shot("failed");
        }
    } shotOnFailure{journey};
    ASSERT_TRUE(journey.AcceptAgreement());
    ASSERT_NO_FATAL_FAILURE(StartDesigner(journey));
    ASSERT_NO_FATAL_FAILURE(OpenSceneLibrary(journey));

    // The Hinge from the blueprint library into the blueprint editor.
    const Rect libraryHead{0, 404, 380, 50};
    const Picture scenes = journey.LastScreen();
    const auto libraryShown = [&](const Picture& p) { return p.Changed(scenes, libraryHead) > 0.1; };
    for (int attempt = 0; attempt < 3 && !libraryShown(journey.LastScreen()); ++attempt)
    {
        journey.X().Click(BlueprintsX, PanelWindowsY);
        journey.WaitForScreen(libraryShown, 20);
    }
    ASSERT_TRUE(libraryShown(journey.LastScreen())) << "no blueprint library" << journey.Tail();
    ASSERT_TRUE(journey.WaitForStill({4, 404, 370, 270}, 30));
    const Rect hingeBackground{140, 489, 200, 14};
    const auto chosen = [&](const Picture& p) {
        return p.Count(hingeBackground, [](Rgb c) { return c.b > 80 && c.b > c.r + 25; }) > 1500;
    };
    for (int attempt = 0; attempt < 3 && !chosen(journey.LastScreen()); ++attempt)
    {
        journey.X().Click(31, 496);
        journey.WaitForScreen(chosen, 8);
    }
    ASSERT_TRUE(chosen(journey.LastScreen())) << "the Hinge was not chosen" << journey.Tail();
    ASSERT_NO_FATAL_FAILURE(OpenModePage(journey, 1));
    const Rect name{1112, 57, 150, 12};
    const auto named = [&](const Picture& p) { return Text(p, name); };
    for (int attempt = 0; attempt < 3 && !named(journey.LastScreen()); ++attempt)
    {
        journey.X().Click(196, 460);
        journey.WaitForScreen(named, 20);
    }
    ASSERT_TRUE(named(journey.LastScreen())) << "the Hinge is not the edited blueprint" << journey.Tail();
    ASSERT_TRUE(journey.WaitForStill(PageArea, 30));

    // Insert over the world places it; the ASSEMBLY page lists it.
    journey.X().Click(640, 300);
    journey.X().Tap("Insert", 150);
    ASSERT_NO_FATAL_FAILURE(OpenModePage(journey, 2));
    const Rect firstAssembly{778, 71, 200, 12};
    ASSERT_TRUE(journey.WaitForScreen([&](const Picture& p) { return Text(p, firstAssembly); }, 30))
        << "no assembly listed" << journey.Tail();
    journey.X().Click(1011, 76);
    const Rect objects{778, 229, 200, 28};  // "Left" and "Right"
    const Rect joints{778, 338, 200, 12};   // "Hinge"
    ASSERT_TRUE(journey.WaitForScreen(
        [&](const Picture& p) { return Text(p, objects, 40) && Text(p, joints); }, 30, "assembly"))
        << "the Hinge's members are not listed" << journey.Tail();

    // Hidden takes the placed Hinge, a plank resting on the planet, out of
    // the view (the editor leaves its outline); the page's UNDO brings it
    // back and the box reads it again.
    const auto ticked = [](const Picture& p) {
        return p.Count(HiddenBox, [](Rgb c) { return c.b > 150 && c.b > c.r + 60; }) > 20;
    };
    const auto hidden = [](const Picture& p) { return OutlinePixels(p) >= 10 && FilledPixels(p) < 3; };
    const auto shown = [](const Picture& p) { return OutlinePixels(p) < 6 && FilledPixels(p) >= 5; };
    ASSERT_TRUE(journey.WaitForScreen([&](const Picture& p) { return !ticked(p) && shown(p); }, 60, "assembly-shown"))
        << "the placed Hinge is not drawn on the planet" << journey.Tail();
    journey.X().Click(HiddenBox.x + 7, HiddenBox.y + 7);
    EXPECT_TRUE(journey.WaitForScreen([&](const Picture& p) { return ticked(p) && hidden(p); }, 30, "assembly-hidden"))
        << "Hidden left the Hinge in the view: " << OutlinePixels(journey.LastScreen()) << " outline, "
        << FilledPixels(journey.LastScreen()) << " filled" << journey.Tail();
    ASSERT_NO_FATAL_FAILURE(UndoAtTheFoot(journey));
    EXPECT_TRUE(journey.WaitForScreen([&](const Picture& p) { return !ticked(p) && shown(p); }, 30,
                                      "assembly-shown-again"))
        << "UNDO left the Hinge hidden: " << OutlinePixels(journey.LastScreen()) << " outline, "
        << FilledPixels(journey.LastScreen()) << " filled" << journey.Tail();

    // Its joint through EDIT THE JOINT: the world's joint on the JOINT page,
    // bent to 90 degrees.
    journey.X().Click(1011, 343);
    ASSERT_TRUE(journey.WaitForStill(PageArea, 30));
    ASSERT_NO_FATAL_FAILURE(GoToMode(journey, 945, 544, 4));
    const Picture worldJoint = journey.Shot("world-joint");
    ASSERT_TRUE(Text(worldJoint, Digits(SpringAngle), 5)) << "no spring angle shown";
    ASSERT_NO_FATAL_FAILURE(TypeInto(journey, SpringAngle, "90"));
    ASSERT_TRUE(journey.WaitForStill(Digits(SpringAngle), 30));
    const Picture bent = journey.Shot("world-joint-90");
    ASSERT_FALSE(Same(worldJoint, bent, Digits(SpringAngle)));
    // The page's UNDO straightens the world's joint again.
    ASSERT_NO_FATAL_FAILURE(UndoAtTheFoot(journey));
    EXPECT_TRUE(journey.WaitForScreen([&](const Picture& p) { return Same(p, worldJoint, Digits(SpringAngle)); }, 30,
                                      "world-joint-undone"))
        << "UNDO left the world joint's spring angle" << journey.Tail();

    // The blueprint's joint, from the BLUEPRINT page's JOINTS: its own angle.
    ASSERT_NO_FATAL_FAILURE(OpenModePage(journey, 1));
    ASSERT_NO_FATAL_FAILURE(GoToMode(journey, 868, 291, 4));
    EXPECT_TRUE(journey.WaitForScreen([&](const Picture& p) { return Same(p, worldJoint, Digits(SpringAngle)); }, 30,
                                      "blueprint-joint"))
        << "the JOINT page still shows the world's joint" << journey.Tail();
    const Picture blueprintJoint = journey.LastScreen();
    ASSERT_NO_FATAL_FAILURE(TypeInto(journey, SpringAngle, "45"));
    ASSERT_TRUE(journey.WaitForStill(Digits(SpringAngle), 30));
    EXPECT_FALSE(Same(journey.Shot("blueprint-joint-45"), blueprintJoint, Digits(SpringAngle)));
    ASSERT_NO_FATAL_FAILURE(UndoAtTheFoot(journey));
    EXPECT_TRUE(journey.WaitForScreen([&](const Picture& p) { return Same(p, blueprintJoint, Digits(SpringAngle)); },
                                      30, "joint-undone"))
        << "UNDO left the blueprint's spring angle" << journey.Tail();

    // The blueprint's object, from the BLUEPRINT page's OBJECTS: a higher
    // density weighs more in the blueprint editor's window.
    ASSERT_NO_FATAL_FAILURE(OpenModePage(journey, 1));
    ASSERT_NO_FATAL_FAILURE(GoToMode(journey, 807, 291, 3));
    ASSERT_TRUE(journey.WaitForStill(Mass, 30));
    const Picture object = journey.Shot("blueprint-object");
    ASSERT_TRUE(Text(object, Digits(Density), 5)) << "no density shown";
    ASSERT_NO_FATAL_FAILURE(TypeInto(journey, Density, "2.8"));
    EXPECT_TRUE(journey.WaitForScreen([&](const Picture& p) { return !Same(p, object, Mass); }, 30, "heavier"))
        << "the blueprint's mass did not change" << journey.Tail();
    ASSERT_NO_FATAL_FAILURE(UndoAtTheFoot(journey));
    EXPECT_TRUE(journey.WaitForScreen(
        [&](const Picture& p) { return Same(p, object, Mass) && Same(p, object, Digits(Density)); }, 30,
        "object-undone"))
        << "UNDO left the blueprint's density" << journey.Tail();
    const std::string errors = journey.LuaLog();
    EXPECT_EQ(errors.find("edit window script"), std::string::npos) << errors;
}
