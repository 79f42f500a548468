// The blueprint menu: scanning into it, regrouping, the category column, the
// browsing input of its owner, opening, the screen clamp and the scan bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/ShippedData.h"
#include "foundation/SLVLogger.h"
#include "gameplay/BlueprintMenu.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerActions.h"
#include "render/PictureMan.h"
#include "render/Texture.h"
#include "render/TextureMan.h"

namespace SLV {
namespace {

// An index outside the list, such as a selection of -1, gives an empty name, so a failed lookup
// shows up as a mismatch and not as a read out of bounds.
std::string CategoryName(const BlueprintMenu& menu, int32_t index)
{
    return index >= 0 && index < menu.mCategoryNames.count ? menu.mCategoryNames.strings[size_t(index)] : "";
}

// Takes the selected index from mCategories but the text from mCategoryNames, so it is right only
// while both lists hold the same categories in the same order.
std::string SelectedCategory(const BlueprintMenu& menu) { return CategoryName(menu, menu.mCategories.selected); }

// One step of the owner's input with these bits pressed (held now, not before).
void Press(Controller& player, uint32_t bits)
{
    // Clearing the previous bits makes each call a fresh press, even of the bit pressed in the
    // call before. Tests of a release set both fields by hand.
    player.mActionsPrevious = 0;
    player.mActions = bits;
    player.mBlueprintMenu.Update();
}

// The action is a bit position, so it has to lie in 0 to 31 for the shift to be defined.
uint32_t Bit(int32_t action) { return 1u << action; }

TEST(BlueprintMenu, ScanningCompletesAnEntryOnceAndRegroupsIt)
{
    BlueprintMenu menu;
    // The third argument is the mass to scan. A positive one starts the entry as partial, while 0
    // makes it complete from the start.
    ASSERT_TRUE(menu.AddBlueprint("Rover Small", false, 100.0f));
    ASSERT_TRUE(menu.AddBlueprint("Lamp", false, 0.0f));
    EXPECT_EQ(CategoryName(menu, 0), "Partial");

    // Select the other entry first, so that a selection moved by the scan can be told from one
    // that was there already.
    menu.SelectByName("Lamp");
    EXPECT_FLOAT_EQ(menu.AddScannedMass("Rover Small", 50.0f), 0.5f);
    EXPECT_EQ(SelectedCategory(menu), "Lamp") << "a partial scan moves nothing";
    // 50 + 60 passes the mass of 100. The call that completes an entry returns 2, which sets it
    // apart from the 1 returned for an entry that was complete before.
    EXPECT_EQ(menu.AddScannedMass("Rover Small", 60.0f), 2.0f);
    // Completion also selects the entry in its new category and marks it new.
    const BlueprintMenuEntry* entry = menu.GetSelectedEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->mName, "Rover Small");
    EXPECT_TRUE(entry->mNew);
    EXPECT_EQ(SelectedCategory(menu), "Rover");
    // "Rover Small" was the only partial entry, so the regrouping leaves no empty "Partial"
    // category behind.
    EXPECT_EQ(menu.mCategoryNames.Find("Partial", menu.mCategoryNames.count), -1);
    EXPECT_EQ(menu.mCategories.count, menu.mCategoryNames.count);
    EXPECT_EQ(menu.AddScannedMass("Rover Small", 10.0f), 1.0f);
    EXPECT_EQ(menu.AddScannedFraction("Lamp", 0.5f), 1.0f) << "nothing to scan in a library blueprint";
    // An unknown name returns 1 as well, so a caller cannot tell it from a finished blueprint by
    // the result alone.
    EXPECT_EQ(menu.AddScannedMass("Unknown", 1.0f), 1.0f);
    EXPECT_TRUE(menu.HasBlueprintFullyScanned("Rover Small"));
}

TEST(BlueprintMenu, NamesGoIntoTheCategoryOfTheirFirstWord)
{
    BlueprintMenu menu;
    for (const char* name : {"Rover Small", "Lamp", "Rover Big Red", "Crate"})
        menu.AddBlueprint(name, false, 0.0f);
    // Four names give three categories: only the first word counts, so "Rover Big Red" joins
    // "Rover Small".
    ASSERT_EQ(menu.mCategories.count, 3);
    EXPECT_EQ(CategoryName(menu, 0), "Rover");
    EXPECT_EQ(menu.mCategories.data[0]->mEntries.count, 2);
    EXPECT_EQ(CategoryName(menu, 1), "Lamp");
    EXPECT_EQ(CategoryName(menu, 2), "Crate");
    EXPECT_FALSE(menu.AddBlueprint("Lamp", false, 5.0f)) << "a scanned blueprint does not replace a known one";
    // The prefix is compared with the entries' full names: "Rover B" fits "Rover Big Red", while
    // no entry begins with "Rover C".
    EXPECT_TRUE(menu.mCategories.data[0]->HasNamePrefix("Rover B"));
    EXPECT_FALSE(menu.mCategories.data[0]->HasNamePrefix("Rover C"));
}

TEST(BlueprintMenu, PartialEntriesGatherFirstAndLeaveWhenComplete)
{
    BlueprintMenu menu;
    menu.AddBlueprint("Crate", false, 0.0f);
    menu.AddBlueprint("Rover A", false, 10.0f);
    menu.AddBlueprint("Rover B", false, 10.0f);
    // Being partial outranks the first word: both rovers share "Partial", which stands at the
    // front although "Crate" was added earlier.
    ASSERT_EQ(menu.mCategories.count, 2);
    EXPECT_EQ(CategoryName(menu, 0), "Partial");
    EXPECT_EQ(menu.mCategories.data[0]->mEntries.count, 2);
    EXPECT_EQ(CategoryName(menu, 1), "Crate");

    // Reaching the mass exactly, 10 of 10, is enough to complete the entry.
    menu.AddScannedMass("Rover B", 10.0f);
    ASSERT_EQ(menu.mCategories.count, 3);
    EXPECT_EQ(CategoryName(menu, 0), "Partial");
    EXPECT_EQ(menu.mCategories.data[0]->mEntries.count, 1);
    EXPECT_EQ(CategoryName(menu, 1), "Rover") << "categories come in the order their first entry is met";
    EXPECT_EQ(CategoryName(menu, 2), "Crate");
    menu.AddScannedMass("Rover A", 10.0f);
    EXPECT_EQ(menu.mCategoryNames.Find("Partial", menu.mCategoryNames.count), -1);
    const int rover = menu.mCategoryNames.Find("Rover", menu.mCategoryNames.count);
    ASSERT_GE(rover, 0);
    EXPECT_EQ(menu.mCategories.data[rover]->mEntries.count, 2);
}

TEST(BlueprintMenu, TheCategoryColumnScrollsWithTheSelection)
{
    // The expected rows fit a window of 29 with the selection kept 14 rows down: 20 - 14 = 6. The
    // result stays between 0 and count - 29, so selection 30 of 40 gives 11 and not 16. A list
    // shorter than the window, or no selection, starts at 0.
    struct Case
    {
        int32_t count, selected, first;
    } cases[] = {{40, 20, 6}, {40, 30, 11}, {40, 10, 0}, {40, 14, 0}, {40, 25, 11}, {10, 9, 0}, {40, -1, 0}};
    for (const Case& c : cases)
    {
        BlueprintMenu menu;
        // Each name is a single different word, so each entry gets a category of its own and the
        // count of categories equals c.count.
        for (int32_t i = 0; i < c.count; ++i)
            menu.AddBlueprint("C" + std::to_string(i), false, 0.0f);
        ASSERT_EQ(menu.mCategories.count, c.count);
        menu.mCategories.selected = c.selected;
        EXPECT_EQ(menu.GetFirstVisibleCategory(), c.first) << c.count << " categories, selection " << c.selected;
    }
}

TEST(BlueprintMenu, OpeningJumpsOutOfPartialTheFirstTimeOnly)
{
    BlueprintMenu menu;
    menu.AddBlueprint("Rover A", false, 10.0f);
    menu.AddBlueprint("Empty", false, 0.0f);
    menu.AddBlueprint("Crate Big", false, 0.0f);
    // An empty category between "Partial" and the first filled one is passed over.
    menu.mCategories.data[1]->mEntries.Clear();
    menu.SelectByName("Rover A");
    ASSERT_EQ(SelectedCategory(menu), "Partial");
    // A time other than 0 makes it visible below that Open restarts the timer.
    menu.mOpenTimer.mTime = 0.1f;
    menu.Open();
    EXPECT_EQ(menu.GetSelectedEntryName(), "Crate Big");
    EXPECT_EQ(menu.mOpenTimer.mTime, 0.0f);

    menu.Close();
    // Go back to the partial entry: the second opening has to leave this selection alone.
    menu.SelectByName("Rover A");
    menu.Open();
    EXPECT_EQ(menu.GetSelectedEntryName(), "Rover A");
}

TEST(BlueprintMenu, OpenAtCentresTheFrameAboveThePoint)
{
    BlueprintMenu menu;
    // The frame is 1050 wide, so its middle lands at 476 + 525 = 1001. Y grows upwards and the
    // frame is 356 high, so its lower edge lands at 457 - 356 = 101, just at the point. Rounding
    // down instead of towards zero would give 475 and 456.
    menu.OpenAt(VectorF(1000.5f, 100.7f));
    EXPECT_TRUE(menu.mOpen);
    EXPECT_EQ(menu.mLeft, 476);  // 600 + trunc(-124.5), towards zero
    EXPECT_EQ(menu.mTop, 457);   // 600 + trunc(-143.3)
}

TEST(BlueprintMenu, TheFrameIsKeptOnTheScreen)
{
    // Left, right and bottom keep a margin of 2 pixels, the top none. The largest left is 1920 - 2
    // - 1050 = 868, and the lowest top is 2 + 356 = 358. When the frame is too wide for both
    // sides, the right edge wins: 800 - 2 - 1050 = -252.
    struct Case
    {
        const char* what;
        int32_t width, left, top, screenWidth, screenHeight;
        int32_t expectLeft, expectTop;
    } cases[] = {
        {"inside", 1050, 100, 600, 1920, 1080, 100, 600},
        {"past the left edge", 1050, -40, 600, 1920, 1080, 2, 600},
        {"past the right edge", 1050, 1000, 600, 1920, 1080, 868, 600},
        {"wider than the screen", 1050, 100, 600, 800, 600, -252, 600},
        {"below the bottom", 1050, 100, 300, 1920, 1080, 100, 358},
        {"above the top", 1050, 100, 1200, 1920, 1080, 100, 1080},
    };
    for (const Case& c : cases)
    {
        BlueprintMenu menu;
        menu.mWidth = c.width;
        menu.mLeft = c.left;
        menu.mTop = c.top;
        menu.ClampToScreen(c.screenWidth, c.screenHeight);
        EXPECT_EQ(menu.mLeft, c.expectLeft) << c.what;
        EXPECT_EQ(menu.mTop, c.expectTop) << c.what;
    }
    BlueprintMenu wide;
    wide.ClampToScreen(800, 600);
    EXPECT_EQ(wide.mLeft + wide.mWidth, 798) << "the right edge stays 2 pixels inside";
}

TEST(BlueprintMenu, TheScanBarNeverLooksFullOrEmptyWhilePartial)
{
    // The bar moves in steps of 1/36. A partial entry is held between 1 and 35 steps, so 99 of 100
    // shows 35 and 0 of 100 shows 1. A mass of 0 counts as full, which also avoids dividing by it.
    struct Case
    {
        float scanned, mass, fraction;
    } cases[] = {{99.0f, 100.0f, 35.0f / 36.0f}, {1.0f, 100.0f, 1.0f / 36.0f}, {0.0f, 100.0f, 1.0f / 36.0f},
                 {50.0f, 100.0f, 18.0f / 36.0f}, {100.0f, 100.0f, 1.0f},        {0.0f, 0.0f, 1.0f},
                 {150.0f, 100.0f, 1.0f}};
    for (const Case& c : cases)
    {
        BlueprintMenuEntry entry;
        entry.mScannedMass = c.scanned;
        entry.mMass = c.mass;
        EXPECT_FLOAT_EQ(entry.GetBarFraction(), c.fraction) << c.scanned << " of " << c.mass;
    }
}

TEST(BlueprintMenu, SlidesAndScrollsSettleStepByStep)
{
    BlueprintMenu menu;
    menu.AddBlueprint("A", false, 0.0f);
    menu.AddBlueprint("B 1", false, 0.0f);
    menu.AddBlueprint("B 2", false, 0.0f);
    menu.SelectByName("B 2");
    // Start in the middle of a change from category 0 to category 1, with the scroll still at
    // entry 0 while entry 1 is selected.
    menu.mSlide = 1.0f;
    menu.mPreviousCategory = 0;
    menu.mCategories.data[1]->mEntries.data[0]->mFlash = 0.25f;
    // One step of 0.1 moves each value by 0.1 towards its goal: the slide and the flash towards 0,
    // the scroll towards the selected entry's index.
    menu.AnimateCategories(0.1f);
    EXPECT_FLOAT_EQ(menu.mSlide, 0.9f);
    // The category being left is remembered until the slide has ended. Only then does it become
    // the selected one, as checked after the loop.
    EXPECT_EQ(menu.mPreviousCategory, 0);
    EXPECT_FLOAT_EQ(menu.mCategories.data[1]->mScroll, 0.1f);
    EXPECT_FLOAT_EQ(menu.mCategories.data[1]->mEntries.data[0]->mFlash, 0.15f);
    // Far more steps than needed. The exact comparisons below hold only if the values stop on
    // their goals and do not swing around them.
    for (int i = 0; i < 200; ++i)
        menu.AnimateCategories(0.1f);
    EXPECT_EQ(menu.mSlide, 0.0f);
    EXPECT_EQ(menu.mPreviousCategory, 1);
    EXPECT_EQ(menu.mCategories.data[1]->mScroll, 1.0f);
    EXPECT_EQ(menu.mCategories.data[1]->mEntries.data[0]->mFlash, 0.0f);
}

// An open menu at rest with three categories: "Crate" with three entries, then "Lamp" and "Rover"
// with one each. The menu belongs to a Controller because Update reads its owner's actions and
// mouse.
class BlueprintMenuInput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"Crate A", "Crate B", "Crate C", "Lamp", "Rover"})
            mMenu.AddBlueprint(name, false, 0.0f);
        mMenu.SelectByName("Crate A");
        mMenu.mOpen = true;
        // Both timers are put at their limits, since input is ignored while the menu animates.
        mMenu.mOpenTimer.mTime = mMenu.mOpenTimer.mTimeLimit;
        mMenu.mCloseTimer.mTime = mMenu.mCloseTimer.mTimeLimit;
        // The mouse far from the frame unless a case puts it there.
        mPlayer.mMousePixel[0] = 5000;
        mPlayer.mMousePixel[1] = 5000;
    }

    Controller mPlayer;
    // Refers into mPlayer, so it must be declared after it: members are constructed in the order
    // of declaration.
    BlueprintMenu& mMenu = mPlayer.mBlueprintMenu;
};

TEST_F(BlueprintMenuInput, StepsWrapAtBothEnds)
{
    Press(mPlayer, Bit(Action::MenuLeft));
    EXPECT_EQ(mMenu.GetSelectedEntryName(), "Crate C");
    Press(mPlayer, Bit(Action::MenuRight));
    EXPECT_EQ(mMenu.GetSelectedEntryName(), "Crate A");
    // Up from category 0 wraps to the last one. The slide starts at -1 for a step up, and at 1 for
    // a move down the column.
    Press(mPlayer, Bit(Action::MenuUp));
    EXPECT_EQ(SelectedCategory(mMenu), "Rover");
    EXPECT_EQ(mMenu.mSlide, -1.0f);
    EXPECT_EQ(mMenu.mPreviousCategory, 0);
    Press(mPlayer, Bit(Action::MenuDown));
    EXPECT_EQ(SelectedCategory(mMenu), "Crate");
    // The names carry a selection of their own, which has to follow that of the categories.
    EXPECT_EQ(mMenu.mCategoryNames.selected, mMenu.mCategories.selected);
}

TEST_F(BlueprintMenuInput, BackClosesAndNothingIsReadWhileAnimating)
{
    mMenu.mOpenTimer.mTime = 0.0f;
    // Back acts on the release: the bit was set in the previous step and is clear now.
    mPlayer.mActionsPrevious = Bit(Action::MenuBack);
    mPlayer.mActions = 0;
    mMenu.Update();
    EXPECT_TRUE(mMenu.mOpen) << "a closing click during the opening animation is ignored";

    mMenu.mOpenTimer.mTime = mMenu.mOpenTimer.mTimeLimit;
    // The action fields are unchanged since the first Update, so the same release is seen again,
    // this time with the opening animation over.
    mMenu.Update();
    EXPECT_FALSE(mMenu.mOpen);
    EXPECT_EQ(mMenu.mCloseTimer.mTime, 0.0f);
    EXPECT_TRUE(mMenu.IsAnimating());
}

TEST_F(BlueprintMenuInput, TheMouseClosesOutsideAndClicksTheFocusedFrame)
{
    mPlayer.mHasKeyboardMouse = true;
    const RectI carousel = mMenu.GetCarouselRect();
    // The middle of the carousel is where the focused entry lies. Mouse y grows upwards too, so
    // 100 below mTop is inside the frame.
    mPlayer.mMousePixel[0] = (carousel.mP1.mX + carousel.mP2.mX) / 2;
    mPlayer.mMousePixel[1] = mMenu.mTop - 100;
    // A click on the focused entry counts when the button is released, while stepping to a
    // neighbour below happens on the press.
    mPlayer.mActionsPrevious = Bit(Action::PointerPrimary);
    mPlayer.mActions = 0;
    mMenu.Update();
    EXPECT_TRUE(mMenu.mClicked);
    EXPECT_TRUE(mMenu.mOpen);

    // Far to the right of the focus a press steps on.
    mPlayer.mMousePixel[0] += 200;
    Press(mPlayer, Bit(Action::PointerPrimary));
    // mClicked lasts for one Update only; this one clears it.
    EXPECT_FALSE(mMenu.mClicked);
    EXPECT_EQ(mMenu.GetSelectedEntryName(), "Crate B");

    // The secondary button released inside keeps it open; outside closes it.
    mPlayer.mActionsPrevious = Bit(Action::PointerSecondary);
    mPlayer.mActions = 0;
    mMenu.Update();
    EXPECT_TRUE(mMenu.mOpen);
    mPlayer.mMousePixel[0] = 5000;
    mMenu.Update();
    EXPECT_FALSE(mMenu.mOpen);
}

TEST_F(BlueprintMenuInput, ClickingACategoryRowSelectsIt)
{
    mPlayer.mHasKeyboardMouse = true;
    // 20 pixels in from the left edge is over the category column, well before the carousel.
    mPlayer.mMousePixel[0] = mMenu.mLeft + 20;
    // Row 2 lies 2 + 12 * 2 pixels below the top, plus the selected row's 4.
    mPlayer.mMousePixel[1] = mMenu.mTop - (6 + 24 + 1);
    Press(mPlayer, Bit(Action::PointerPrimary));
    EXPECT_EQ(SelectedCategory(mMenu), "Rover");
    // The slide starts at 1 even though the selection jumped two rows, from 0 to 2.
    EXPECT_EQ(mMenu.mSlide, 1.0f);
    EXPECT_EQ(mMenu.mPreviousCategory, 0);
    // The wheel over the column steps the category, not the entries.
    Press(mPlayer, Bit(Action::MenuLeft));
    EXPECT_EQ(SelectedCategory(mMenu), "Lamp");
}

TEST(BlueprintMenuLayout, MeshesFollowTheFrameAndTheScanBarIsCut)
{
    test::InstallShippedData({"Textures/UI/Blueprint", "Textures/Fonts/FontWhite32.png"});
    // These come before the menu so that they outlive it: locals are destroyed in reverse order,
    // and the menu's meshes point to textures.
    SLVLogger logger;
    PictureMan pictures;
    TextureMan textures;
    BlueprintMenu menu;
    menu.AddBlueprint("Rover", true, 100.0f);
    // Half scanned is exactly 18 of 36 steps, so the bar's width below can be compared with 0.5
    // without a rounding error.
    menu.AddScannedMass("Rover", 50.0f);
    menu.mLeft = 100;
    menu.mTop = 500;
    menu.Layout();

    ASSERT_NE(menu.mFrameMesh.mTexture, nullptr);
    ASSERT_TRUE(menu.mFrameMesh.ComputeBounds());
    // The window spans 100 to 1150 across and 144 to 500 up. The drawn frame reaches 16 pixels
    // further on each side, which gives 84, 128, 1166 and 516.
    EXPECT_EQ(menu.mFrameMesh.mBounds.mP1, VectorF(84.0f, 128.0f));
    EXPECT_EQ(menu.mFrameMesh.mBounds.mP2, VectorF(1166.0f, 516.0f));
    // The shipped frame is drawn at about its own size: a small one stretched
    // over the window thickens its border into a band over the category names.
    const VectorF drawn = menu.mFrameMesh.mBounds.mP2 - menu.mFrameMesh.mBounds.mP1;
    const VectorF picture = menu.mFrameMesh.mTexture->GetSizeF();
    EXPECT_LT(drawn.mX / picture.mX, 1.1f);
    EXPECT_LT(drawn.mY / picture.mY, 1.1f);
    EXPECT_GT(menu.mTextMesh.mVertices.count, 0);

    const BlueprintMenuEntry& entry = *menu.GetSelectedEntry();
    // The focused entry: scale 1, centred on the carousel 20 pixels down.
    const VectorF centre(100.0f + (150.0f + 1050.0f) / 2.0f, 500.0f - 178.0f - 20.0f);
    // The entry is const here, so the bounds are computed on a copy.
    Mesh frame;
    frame.CopyFrom(entry.mFrameMesh);
    ASSERT_TRUE(frame.ComputeBounds());
    EXPECT_EQ((frame.mBounds.mP1 + frame.mBounds.mP2) * 0.5f, centre);
    ASSERT_NE(entry.mBarAllBitsMesh.mTexture, nullptr);
    const float full = entry.mBarAllBitsMesh.mTexture->GetSizeF().mX;
    Mesh bar;
    bar.CopyFrom(entry.mBarAllBitsMesh);
    ASSERT_TRUE(bar.ComputeBounds());
    EXPECT_FLOAT_EQ(bar.mBounds.mP2.mX - bar.mBounds.mP1.mX, full * 0.5f);
    // The left edge stays where that of a full bar would be: the bar is cut from the right, not
    // shrunk around its centre.
    EXPECT_FLOAT_EQ(bar.mBounds.mP1.mX, centre.mX - full * 0.5f);
    // The texture range is halved along with the width. Without that the whole picture would be
    // squeezed into half the space.
    EXPECT_FLOAT_EQ(bar.mUVs.data[1].mX - bar.mUVs.data[0].mX,
                    (entry.mBarMesh.mUVs.data[1].mX - entry.mBarMesh.mUVs.data[0].mX) * 0.5f);

    // Icons are drawn at half their picture's size.
    ASSERT_NE(menu.mArrowUpMesh.mTexture, nullptr);
    Mesh arrow;
    arrow.CopyFrom(menu.mArrowUpMesh);
    ASSERT_TRUE(arrow.ComputeBounds());
    EXPECT_FLOAT_EQ(arrow.mBounds.mP2.mX - arrow.mBounds.mP1.mX, menu.mArrowUpMesh.mTexture->GetSizeF().mX * 0.5f);
    // The arrow is centred over the carousel at x 700, 18 pixels above the top of the window at
    // 500.
    EXPECT_EQ((arrow.mBounds.mP1 + arrow.mBounds.mP2) * 0.5f, VectorF(700.0f, 518.0f));
}

}  // namespace
}  // namespace SLV
