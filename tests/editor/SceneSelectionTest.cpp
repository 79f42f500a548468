/*
 * Exercises the editor's selection logic on a hand-built scene: the summary of what is selected,
 * picking by click or rectangle, dropping hidden or locked kinds, and turning a dropped file's
 * path into a texture name. Scene tests add objects through the base fixture's helpers, set flags
 * and options directly, then call a newly built SceneSelection and read the results back from the
 * scene's lists and its summary. Pointer positions go in as window fractions, which View works out
 * from world points. The derived picking fixture opens the drawable kinds to clicks and puts the
 * options back afterwards. The last test needs no scene but makes real files on disk.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <memory>

#include <sys/stat.h>

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "editor/SceneSelection.h"
#include "foundation/Drives.h"
#include "particles/PS.h"
#include "physics/Joint.h"
#include "platform/win/WinApi.h"
#include "world/Camera.h"
#include "world/EditInputState.h"
#include "world/Light.h"
#include "world/SceneCore.h"
#include "world/SceneEditMode.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"
#include "world/SceneTerrain.h"
#include "world/SelectionInfo.h"
#include "world/TO.h"

namespace SLV {
namespace {

// A small scene of its own in SCENE edit mode (no world grid, no Lua, no
// set-up) with layer 0 viewing (-50, -50) to (50, 50) unturned, so a world
// point and a window fraction map simply.
class SceneSelectionTest : public ::testing::Test
{
protected:
    // What the selection works with: the shared lists, the terrain, the edit
    // camera, this frame's input and the summary.
    struct SmallScene
    {
        // Declared first because the terrain is built from it. Members are destroyed in reverse
        // order, so the core also outlives the terrain.
        SceneCore core;
        SceneTerrain terrain{core};
        Activity activity;
        Camera editCamera;
        EditInputState input;
        SelectionInfo selection;
    };

    void SetUp() override
    {
        mScene = std::make_unique<SmallScene>();
        SmallScene& scene = *mScene;
        // The core only borrows this pointer from the same struct, which is why TearDown takes it
        // out again.
        RuntimeOf(scene.core).mActivity = &scene.activity;
        EditModeOf(scene.core).mEditMode = true;
        EditModeOf(scene.core).mEditWhat = 0;
        ListsOf(scene.core).mLayers.mLayers.AddNew();
        Layer* main = ListsOf(scene.core).mLayers.GetLayer(0);
        // A fatal failure here skips the test body, but TearDown still runs, so mScene must
        // already exist by this point.
        ASSERT_NE(main, nullptr);
        // The rectangle is 100 units wide and high; the factor 0.01 and the shift by 50 in View
        // depend on exactly these numbers.
        main->mViewRect = RectF(-50, -50, 50, 50);
        main->mViewPosition = VectorF();
        main->mViewAngle = 0.0f;
    }
    void TearDown() override
    {
        // The terrain deletes its objects before the core that lists them goes.
        SmallScene& scene = *mScene;
        // The count is read anew in each round because DeleteTO is what brings it down. Taking the
        // last object each time keeps the index valid.
        while (scene.terrain.mTOs.count > 0)
            scene.terrain.DeleteTO(scene.terrain.mTOs.count - 1);
        // The activity is declared after the core and so is destroyed before it; without this line
        // the core would hold a dangling pointer while it goes.
        RuntimeOf(scene.core).mActivity = nullptr;
        mScene.reset();
    }

    // The returned object can be a temporary: what it finds is written to the scene members handed
    // over here, so tests read the results from mScene after it is gone.
    SceneSelection Selection()
    {
        SmallScene& s = *mScene;
        return SceneSelection(s.core, s.terrain, s.editCamera, s.input, s.selection);
    }
    // Maps a world point to the window fraction at which layer 0 shows it: (-50, -50) gives (0, 0)
    // and (5.5, 5.5) gives (0.555, 0.555). It holds only while the layer keeps the view from
    // SetUp.
    static VectorF View(const VectorF& world) { return (world + VectorF(50, 50)) * 0.01f; }

    // A terrain object whose outline is the rectangle, on layer 0.
    TO* AddBox(const RectF& box, bool selected)
    {
        TO* to = mScene->terrain.AddTO();
        to->mLayer = 0;
        // The corners go round the rectangle, so neighbouring points form its edges: (0, 0) to (4,
        // 4) gives (0, 0), (4, 0), (4, 4), (0, 4).
        for (const VectorF& p : {box.mP1, box.GetX2Y1(), box.mP2, box.GetX1Y2()})
            to->mOutline.mPoints.Add(p);
        // Set by hand to agree with the points just added; a test that changes the outline has to
        // change both.
        to->mOutlineBounds = box;
        // This is the object's own flag. The list's current entry, mTOs.selected, is separate, and
        // tests that depend on it set it themselves.
        to->mSelected = selected;
        return to;
    }
    Joint* AddJoint()
    {
        return ListsOf(mScene->core).mJoints.Add();  // no MOs: its anchor A lies at (0, 0)
    }
    PS* AddPS(const VectorF& position)
    {
        // mIncludeInScene stays as AddPS left it; tests that need the system to take part in scene
        // editing set it themselves.
        PS* ps = ListsOf(mScene->core).mPSs.AddPS();
        ps->mPosition = position;
        ps->mStartSpeed = 0.0f;  // the start-move end stays on the position
        return ps;
    }

    std::unique_ptr<SmallScene> mScene;
};

// Checks the reach of both searches around a common origin. The joint search includes a distance
// of exactly 10, the particle system search does not, and -1 stands for nothing found.
TEST_F(SceneSelectionTest, JointsArePickedAtTenUnitsParticleSystemsBelowTen)
{
    AddJoint();
    AddJoint();
    AddPS(VectorF());
    // Both joints have their anchor at the same point, so the distance cannot decide between them
    // and the expected index is the last one.
    const int32_t later = ListsOf(mScene->core).mJoints.count - 1;
    const int32_t ps = ListsOf(mScene->core).mPSs.mPSs.count - 1;
    struct Case
    {
        VectorF point;
        int32_t joint;
        int32_t ps;
    };
    const Case cases[] = {
        {{10, 0}, later, -1},        // exactly 10: the joint, of two equal ones the later
        {{0, -9.99f}, later, ps},
        {{10.01f, 0}, -1, -1},
    };
    SceneSelection selection = Selection();
    for (const Case& c : cases)
    {
        // The sum of the coordinates is just a label; it differs for the three cases (10, -9.99
        // and 10.01).
        SCOPED_TRACE(c.point.mX + c.point.mY);
        EXPECT_EQ(selection.GetNearestJointIndex(c.point), c.joint);
        EXPECT_EQ(selection.GetNearestPSIndex(c.point), c.ps);
    }
    // The same limits hold for the selecting calls: at distance 10 the joint becomes the list's
    // current entry, while the particle system call reports false and leaves its list alone.
    EXPECT_EQ(selection.SelectJointAtPoint(VectorF(10, 0)), later);
    EXPECT_EQ(ListsOf(mScene->core).mJoints.selected, later);
    // Cleared first, so that the -1 expected below does not depend on what adding the system left
    // here.
    ListsOf(mScene->core).mPSs.mPSs.selected = -1;
    EXPECT_FALSE(selection.SelectPSAtPoint(VectorF(10, 0)));
    EXPECT_EQ(ListsOf(mScene->core).mPSs.mPSs.selected, -1);
}

TEST_F(SceneSelectionTest, NothingSelectedKeepsTheBoundsAndClearsTheCurrentObject)
{
    AddBox(RectF(0, 0, 2, 2), false);
    // The current entry points at an object that is not selected, a state the update has to clear.
    mScene->terrain.mTOs.selected = 0;
    const RectF before(1, 2, 3, 4);
    mScene->selection.mBounds = before;
    // A marker value: if the update wrote new corners for an empty selection, it would be lost.
    mScene->selection.mCorners[2] = VectorF(7, 7);
    // The pointer lies inside the box, yet the flag must stay false, because only selected objects
    // count for it.
    Selection().UpdateSelectionBounds(View(VectorF(1, 1)));
    EXPECT_EQ(mScene->selection.mBounds, before);
    EXPECT_EQ(mScene->selection.mCorners[2], VectorF(7, 7));
    EXPECT_EQ(mScene->selection.mTOCount, 0);
    EXPECT_EQ(mScene->terrain.mTOs.selected, -1);
    EXPECT_FALSE(mScene->selection.mPointerOverSelection);
}

TEST_F(SceneSelectionTest, TheSummaryCountsStackedObjectsAndFindsThePointer)
{
    // Three stacked boxes, the first not selected and current.
    const int32_t first = mScene->terrain.mTOs.count;
    AddBox(RectF(0, 0, 4, 4), false);
    AddBox(RectF(1, 1, 5, 5), true);
    AddBox(RectF(2, 2, 6, 6), true);
    mScene->terrain.mTOs.selected = first;
    Light* light = ListsOf(mScene->core).mLights.AddLight(true);
    light->mPosition = VectorF(20, 0);
    light->mSelected = true;
    // Placed farther left than the rest, so counting it by mistake would also show in the left
    // edge of the bounds.
    PS* outside = AddPS(VectorF(-20, 0));
    outside->mSelected = true;  // not in the scene's editing: not counted
    ActivityBlueprint* entry = RuntimeOf(mScene->core).mActivity->AddNewBlueprint();
    // The leftmost thing counted: its edge at -10 less the margin of 0.2 gives the -10.2 expected
    // below.
    entry->mBounds = RectF(-10, -10, -8, -8);
    entry->mSelected = true;

    // The point (5.5, 5.5) lies in the third box alone, since the second ends at 5 and the third
    // at 6.
    Selection().UpdateSelectionBounds(View(VectorF(5.5f, 5.5f)));
    const SelectionInfo& s = mScene->selection;
    EXPECT_EQ(s.mTOCount, 2);
    EXPECT_EQ(s.mLightCount, 1);
    EXPECT_EQ(s.mPSCount, 0);
    EXPECT_EQ(s.mActivityCount, 1);
    EXPECT_EQ(s.mFirstLayer, 0);
    EXPECT_EQ(s.mLastLayer, 0);
    EXPECT_TRUE(s.mPointerOverSelection);
    // The unselected current object gives way to the first selected one met (from the last).
    EXPECT_EQ(mScene->terrain.mTOs.selected, first + 2);
    const float r = light->GetRadius();
    // This relies on a light radius of at most 30; a larger one would reach from x = 20 past the
    // entry's left edge at -10.
    EXPECT_NEAR(s.mBounds.mP1.mX, -10.2f, 1e-4f);
    // The light sits at y = 0 and reaches down to -r, the entry to -10. The lower of the two sets
    // the edge, so this check does not depend on the radius.
    EXPECT_NEAR(s.mBounds.mP1.mY, std::min(-10.0f, -r) - 0.2f, 1e-4f);
    EXPECT_NEAR(s.mBounds.mP2.mX, 20.0f + r + 0.2f, 1e-4f);
    // Corner 1 follows corner 0 along x, so it takes its x from mP2 and its y from mP1.
    EXPECT_EQ(s.mCorners[1], VectorF(s.mBounds.mP2.mX, s.mBounds.mP1.mY));

    // Over the first, unselected box only.
    Selection().UpdateSelectionBounds(View(VectorF(0.5f, 0.5f)));
    EXPECT_FALSE(mScene->selection.mPointerOverSelection);
}

TEST_F(SceneSelectionTest, TheSelectionCornersFollowTheEditCamera)
{
    AddBox(RectF(0, 0, 2, 1), true);
    struct Case
    {
        float angle;
    };
    // Besides no turn and an eighth of a turn, 2 radians goes past a right angle, where the cosine
    // is negative and a mistaken sign would show.
    for (const Case c : {Case{0.0f}, Case{std::numbers::pi_v<float> / 4.0f}, Case{2.0f}})
    {
        SCOPED_TRACE(c.angle);
        mScene->editCamera.mOrientationAngle = Angle::FromRadians(c.angle);
        Selection().UpdateSelectionBounds(VectorF());
        const VectorF* corners = mScene->selection.mCorners;
        // The rectangle's bottom edge runs along the camera's x axis ...
        const VectorF edge = corners[1] - corners[0];
        const VectorF side = corners[3] - corners[0];
        // The camera's y axis is (-sin, cos). A zero dot product with it means that the bottom
        // edge has no part across the camera's x axis.
        EXPECT_NEAR(edge.mX * -std::sin(c.angle) + edge.mY * std::cos(c.angle), 0.0f, 1e-4f);
        EXPECT_NEAR(side.mX * std::cos(c.angle) + side.mY * std::sin(c.angle), 0.0f, 1e-4f);
        // The two checks above would also pass for an edge pointing backwards; the positive sign
        // fixes its direction.
        EXPECT_GT(edge.mX * std::cos(c.angle) + edge.mY * std::sin(c.angle), 0.0f);
        EXPECT_NEAR(corners[2].mX - corners[1].mX, side.mX, 1e-4f);
        // ... and holds every outline point.
        for (const VectorF& p : {VectorF(0, 0), VectorF(2, 0), VectorF(2, 1), VectorF(0, 1)})
        {
            // Projecting onto an edge and dividing by its squared length gives 0 at corner 0 and 1
            // at the far end. Unturned, the point (0, 0) is 0.2 from the left on an edge 2.4 long,
            // so along is about 0.083. The margin is what makes strict comparisons possible.
            const VectorF d = p - corners[0];
            const float along = (d.mX * edge.mX + d.mY * edge.mY) / (edge.mX * edge.mX + edge.mY * edge.mY);
            const float across = (d.mX * side.mX + d.mY * side.mY) / (side.mX * side.mX + side.mY * side.mY);
            EXPECT_GT(along, 0.0f);
            EXPECT_LT(along, 1.0f);
            EXPECT_GT(across, 0.0f);
            EXPECT_LT(across, 1.0f);
        }
    }
    // Unturned, the rectangle is the outline's bounds grown by 0.2.
    mScene->editCamera.mOrientationAngle = Angle();
    Selection().UpdateSelectionBounds(VectorF());
    EXPECT_EQ(mScene->selection.mBounds, RectF(-0.2f, -0.2f, 2.2f, 1.2f));
    EXPECT_EQ(mScene->selection.mCorners[3], VectorF(-0.2f, 1.2f));
}

TEST_F(SceneSelectionTest, HiddenOrLockedKindsLeaveTheSelection)
{
    Light* light = ListsOf(mScene->core).mLights.AddLight(true);
    PS* ps = AddPS(VectorF());
    ActivityBlueprint* entry = RuntimeOf(mScene->core).mActivity->AddNewBlueprint();
    struct Case
    {
        const char* what;
        bool lockLights, showLights, lockPSs, showPSs, lockBPs, showBPs;
        bool lightKept, psKept, entryKept;
    };
    // Each row after the first changes one option from it, so the kind that loses its selection
    // can be laid to that option.
    const Case cases[] = {
        {"all shown and free", false, true, false, true, false, true, true, true, true},
        {"lights locked", true, true, false, true, false, true, false, true, true},
        {"lights hidden", false, false, false, true, false, true, false, true, true},
        {"systems locked", false, true, true, true, false, true, true, false, true},
        {"systems hidden", false, true, false, false, false, true, true, false, true},
        {"entries locked", false, true, false, true, true, true, true, true, false},
        {"entries hidden", false, true, false, true, false, false, true, true, false},
    };
    DrawOptions& options = RuntimeOf(mScene->core).mDrawOptions;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        options.mSceneEditLockLights = c.lockLights;
        options.mSceneEditShowLights = c.showLights;
        options.mSceneEditLockPSs = c.lockPSs;
        options.mSceneEditShowPSs = c.showPSs;
        options.mSceneEditLockBPs = c.lockBPs;
        options.mSceneEditShowBPs = c.showBPs;
        // Selected again for each case, because the call clears flags and an earlier loss would
        // otherwise carry over.
        light->mSelected = ps->mSelected = true;
        entry->SetSelected(true);
        Selection().DropHiddenOrLockedSelection();
        EXPECT_EQ(light->mSelected, c.lightKept);
        EXPECT_EQ(ps->mSelected, c.psKept);
        EXPECT_EQ(entry->mSelected, c.entryKept);
    }
    // The last case leaves the entries hidden, so the defaults are put back.
    options = DrawOptions();
}

// Picking: every kind shown and unlocked unless a case says otherwise.
class PickTest : public SceneSelectionTest
{
protected:
    // The base set-up has to come first, since the options are reached through the scene it
    // creates.
    void SetUp() override
    {
        SceneSelectionTest::SetUp();
        DrawOptions& options = RuntimeOf(mScene->core).mDrawOptions;
        options.mSceneEditLockLights = options.mSceneEditLockPSs = options.mSceneEditLockBPs = false;
        options.mSceneEditShowLights = options.mSceneEditShowPSs = options.mSceneEditShowBPs = true;
    }
    void TearDown() override
    {
        // Done before the base tear-down, which destroys the scene that holds these options.
        RuntimeOf(mScene->core).mDrawOptions = DrawOptions();
        SceneSelectionTest::TearDown();
    }
    // Picks at a world point. The add and remove arguments stand for Shift and Ctrl in the tests
    // below, and the result is the one PickAtPointer gives.
    bool Click(const VectorF& world, bool add = false, bool remove = false)
    {
        return Selection().PickAtPointer(View(world), add, remove, false);
    }
    // Collects the indices in ascending order from the objects' own flags, so it can disagree with
    // the list's current entry, which tests check separately.
    std::vector<int32_t> SelectedTOs() const
    {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < mScene->terrain.mTOs.count; ++i)
            if (mScene->terrain.mTOs.data[i]->mSelected)
                out.push_back(i);
        return out;
    }
};

TEST_F(PickTest, PlainClicksStepThroughStackedObjectsFromTheFront)
{
    AddBox(RectF(0, 0, 4, 4), false);
    AddBox(RectF(1, 1, 5, 5), false);
    AddBox(RectF(2, 2, 6, 6), false);
    // Last in the list but away from the stack, so it has to be passed over by the clicks at (3,
    // 3).
    AddBox(RectF(20, 20, 22, 22), false);
    const VectorF stack(3, 3);
    // The last object in the list is the front one. Each click moves from the selected object to
    // the next one behind it, and after index 0 the walk starts again at 2.
    for (int32_t expected : {2, 1, 0, 2, 1})
    {
        SCOPED_TRACE(expected);
        EXPECT_TRUE(Click(stack));
        EXPECT_EQ(SelectedTOs(), std::vector<int32_t>{expected});
        EXPECT_EQ(mScene->terrain.mTOs.selected, expected);
    }
    // Where only the selected one lies, a plain click leaves none selected.
    Click(VectorF(21, 21));
    EXPECT_EQ(SelectedTOs(), std::vector<int32_t>{3});
    Click(VectorF(21, 21));
    EXPECT_TRUE(SelectedTOs().empty());
}

TEST_F(PickTest, ShiftAddsTheNextUnselectedAndCtrlRemoves)
{
    AddBox(RectF(0, 0, 4, 4), false);
    AddBox(RectF(1, 1, 5, 5), true);
    AddBox(RectF(2, 2, 6, 6), true);
    // Boxes 1 and 2 are already selected, so the click has to go past them to reach box 0.
    EXPECT_TRUE(Click(VectorF(3, 3), true, false));
    EXPECT_EQ(SelectedTOs(), (std::vector<int32_t>{0, 1, 2}));
    // Of the three selected boxes under the pointer the front one, index 2, is taken out and the
    // others stay.
    EXPECT_TRUE(Click(VectorF(3, 3), false, true));
    EXPECT_EQ(SelectedTOs(), (std::vector<int32_t>{0, 1}));
    EXPECT_FALSE(Click(VectorF(30, 30), true, false));  // nothing under the pointer
    EXPECT_EQ(SelectedTOs(), (std::vector<int32_t>{0, 1}));
}

TEST_F(PickTest, AHitLightTakesTheClickFromEveryOtherKind)
{
    AddBox(RectF(0, 0, 4, 4), true);
    PS* ps = AddPS(VectorF(-20, 0));
    ps->mIncludeInScene = true;
    ps->mSelected = true;
    ActivityBlueprint* entry = RuntimeOf(mScene->core).mActivity->AddNewBlueprint();
    entry->mBounds = RectF(-30, -30, -28, -28);
    entry->SetSelected(true);
    Light* light = ListsOf(mScene->core).mLights.AddLight(true);
    // Away from the other three, which were selected beforehand. Their flags must be cleared
    // although the click touches none of them.
    light->mPosition = VectorF(30, 30);

    EXPECT_TRUE(Click(VectorF(30, 30)));
    EXPECT_TRUE(light->mSelected);
    EXPECT_TRUE(SelectedTOs().empty());
    EXPECT_EQ(mScene->terrain.mTOs.selected, -1);
    EXPECT_FALSE(ps->mSelected);
    EXPECT_FALSE(entry->mSelected);
}

TEST_F(PickTest, AHiddenParticleSystemLetsTheClickThroughToTheObjectBeneath)
{
    AddBox(RectF(0, 0, 4, 4), false);
    PS* ps = AddPS(VectorF(2, 2));
    // Makes the system part of scene editing, so that between the two passes only the show option
    // differs.
    ps->mIncludeInScene = true;
    for (const bool shown : {false, true})
    {
        SCOPED_TRACE(shown);
        RuntimeOf(mScene->core).mDrawOptions.mSceneEditShowPSs = shown;
        // Both passes must start with nothing selected; the first one leaves the box selected.
        ps->mSelected = false;
        Selection().DeselectAllTOs();
        EXPECT_TRUE(Click(VectorF(2, 2)));
        // Exactly one of the two takes the click: the system when it is shown, otherwise the box.
        EXPECT_EQ(ps->mSelected, shown);
        EXPECT_EQ(SelectedTOs().empty(), shown);
    }
}

TEST_F(PickTest, ARectangleSelectsOnlyWholeOutlines)
{
    AddBox(RectF(0, 0, 4, 4), false);
    AddBox(RectF(10, 0, 14, 4), false);
    // The right edge at x = 12 cuts through the second box, which spans 10 to 14, so only the
    // first is enclosed.
    EXPECT_TRUE(Selection().SelectInRect(RectF(-1, -1, 12, 5), Angle(), false, false));
    EXPECT_EQ(SelectedTOs(), std::vector<int32_t>{0});
    // A new plain rectangle drops what lies outside it.
    EXPECT_TRUE(Selection().SelectInRect(RectF(9, -1, 15, 5), Angle(), false, false));
    EXPECT_EQ(SelectedTOs(), std::vector<int32_t>{1});
    // The first flag adds to the selection and the second, used below, removes from it; both leave
    // the other box as it was.
    EXPECT_TRUE(Selection().SelectInRect(RectF(-1, -1, 5, 5), Angle(), true, false));
    EXPECT_EQ(SelectedTOs(), (std::vector<int32_t>{0, 1}));
    EXPECT_TRUE(Selection().SelectInRect(RectF(-1, -1, 5, 5), Angle(), false, true));
    EXPECT_EQ(SelectedTOs(), std::vector<int32_t>{1});
}

TEST_F(PickTest, SelectionByTextureResolutionWithBothLimitsOffDeselectsEverything)
{
    AddBox(RectF(0, 0, 4, 4), true);
    Light* light = ListsOf(mScene->core).mLights.AddLight(true);
    light->mSelected = true;
    // Though the call is about terrain objects, the light must lose its selection too, and the
    // current entry is cleared.
    Selection().SelectTOsByPPM(0.0f, 0.0f);
    EXPECT_TRUE(SelectedTOs().empty());
    EXPECT_FALSE(light->mSelected);
    EXPECT_EQ(mScene->terrain.mTOs.selected, -1);
}

TEST(DroppedTextureName, OnlyFilesInsideTheTexturesFolderGiveAName)
{
    // File calls need the native form of the path; each case is turned back into the engine's form
    // before the function under test sees it.
    const std::string textures = win::NativePath(ResolvePath(u"DATA:Textures"));
    struct Case
    {
        const char* what;
        std::string path;
        std::u16string name;
    };
    // Dropped files exist: one made inside the folder, one outside it.
    const std::string folder = textures + "/DroppedTest";
    const std::string inside = folder + "/stone.png";
    const std::string outside = ::testing::TempDir() + "stone.png";
    // The result is not looked at, so a folder left by an earlier run does no harm.
    mkdir(folder.c_str(), 0755);
    for (const std::string& made : {inside, outside})
        std::fclose(std::fopen(made.c_str(), "wb"));
    // A name is given relative to the textures folder, with backslashes and the extension kept; an
    // empty name means the path was refused. The sibling case begins with the same text as the
    // folder's path, but the match ends in the middle of a folder name.
    const Case cases[] = {
        {"inside", inside, u"DroppedTest\\stone.png"},
        {"climbing back in through .. is refused", textures + "/../Textures/DroppedTest/stone.png", u""},
        {"out through ..", textures + "/../Textures/../Scenes", u""},
        {"missing inside", textures + "/none.png", u""},
        {"a sibling folder sharing the prefix", textures + "Extra/DroppedTest/stone.png", u""},
        {"elsewhere", outside, u""},
        {"the folder itself", textures, u""},
        {"empty", "", u""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SceneSelection::DroppedTextureName(win::EnginePath(c.path)), c.name);
    }
    // The folder comes last because a directory can be removed only once it is empty.
    for (const std::string& made : {inside, outside, folder})
        std::remove(made.c_str());
}

}  // namespace
}  // namespace SLV
