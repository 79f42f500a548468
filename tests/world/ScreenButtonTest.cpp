/*
 * Drives a ScreenButtonList through Update, which stores the pointer and moves the highlight
 * fades, and then asks about buttons by name. IsMouseOver and UpdateSlider work from the stored
 * pointer, so an Update has to come before the question. Most position checks pass a frame time of
 * 0, which moves the pointer and leaves the fades alone. The last test builds its own list to see
 * what a button is without its picture.
 */
#include <gtest/gtest.h>

#include "world/ScreenButton.h"

namespace SLV {
namespace {

// A bar of two 40 x 20 buttons: "a" with its corner at (100, 50) and "b"
// centred on (200, 60) (so spanning 180..220 x 50..70). No pictures.
class ScreenButtonListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mList.mAnchor = VectorF(100, 50);
        mA = mList.AddButton("a", "", "", VectorF(0, 0), VectorF(40, 20), false, "");
        // Positions are relative to the anchor. With true the sum (100, 50) + (100, 10) = (200,
        // 60) is the centre; with false, as for "a", the sum is the lower left corner.
        mB = mList.AddButton("b", "", "", VectorF(100, 10), VectorF(40, 20), true, "");
        ASSERT_TRUE(mA && mB);
    }

    ScreenButtonList mList;
    // Held while further buttons are added, so the list must keep its buttons at fixed addresses.
    ScreenButton* mA = nullptr;
    ScreenButton* mB = nullptr;
};

TEST_F(ScreenButtonListTest, HitsIncludeTheEdgesAndSkipHiddenButtons)
{
    struct Case
    {
        const char* what;
        const char* name;
        VectorF point;
        bool inside;
    };
    // The edges belong to the box: x 140 hits "a" and 140.01 misses. The last point lies over "a"
    // but asks for "c", so the name decides there.
    const Case cases[] = {
        {"corner", "a", {100, 50}, true},
        {"right edge", "a", {140, 60}, true},
        {"top edge", "a", {120, 70}, true},
        {"top-right corner", "a", {140, 70}, true},
        {"past the right edge", "a", {140.01f, 60}, false},
        {"below", "a", {120, 49.99f}, false},
        {"centred: left edge", "b", {180, 60}, true},
        {"centred: top-right corner", "b", {220, 70}, true},
        {"centred: past the right edge", "b", {221, 60}, false},
        {"no such name", "c", {120, 60}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mList.Update(0.0f, c.point);
        EXPECT_EQ(mList.IsMouseOver(c.name), c.inside);
    }
    // The next pointer is at the middle of "a", so only the hidden state can make it miss.
    mA->mVisible = false;
    mList.Update(0.0f, VectorF(120, 60));
    EXPECT_FALSE(mList.IsMouseOver("a"));
}

TEST_F(ScreenButtonListTest, FadesMoveAtTwentyPerSecond)
{
    const VectorF overA(120, 60);
    const VectorF away(0, 0);
    // In 0.05 s a fade goes fully in, whatever the number of frames.
    mList.Update(0.025f, overA);
    // 0.025 s at 20 per second is a step of 0.5.
    EXPECT_FLOAT_EQ(mA->mHighlightFade, 0.5f);
    EXPECT_TRUE(mA->mHovered);
    mList.Update(0.025f, overA);
    EXPECT_FLOAT_EQ(mA->mHighlightFade, 1.0f);
    mList.Update(1.0f, overA);
    EXPECT_FLOAT_EQ(mA->mHighlightFade, 1.0f);  // capped
    EXPECT_FLOAT_EQ(mB->mHighlightFade, 0.0f);  // never below 0
    EXPECT_FALSE(mB->mHovered);

    // A frame time of 0 stores the pointer and nothing else.
    mList.Update(0.0f, away);
    EXPECT_EQ(mList.mPointer, away);
    EXPECT_FLOAT_EQ(mA->mHighlightFade, 1.0f);
    // mHovered is refreshed only by a frame with time in it, while IsMouseOver tests the stored
    // pointer at once. After a zero-time Update the two can disagree, as here.
    EXPECT_TRUE(mA->mHovered);
    EXPECT_FALSE(mList.IsMouseOver("a"));

    mList.Update(0.01f, away);
    // 1 - 0.01 * 20 = 0.8.
    EXPECT_FLOAT_EQ(mA->mHighlightFade, 0.8f);
    EXPECT_FALSE(mA->mHovered);
    mList.Update(0.04f, away);
    // The step 0.04 * 20 may not cancel the stored 0.8 exactly in floats, hence the tolerance.
    EXPECT_NEAR(mA->mHighlightFade, 0.0f, 1e-6f);
}

TEST_F(ScreenButtonListTest, AnAlwaysLitButtonFadesFromOneEachFrame)
{
    mB->mAlwaysLit = true;
    mList.Update(0.01f, VectorF(0, 0));
    // The frame sets the fade to 1 first and then takes its own step off: 1 - 0.2 = 0.8.
    EXPECT_FLOAT_EQ(mB->mHighlightFade, 0.8f);
    mList.Update(0.01f, VectorF(0, 0));
    EXPECT_FLOAT_EQ(mB->mHighlightFade, 0.8f);  // from 1 again, not from 0.8
    mList.Update(0.1f, VectorF(0, 0));
    // The step is 2 here, more than the whole fade, so the result is held at 0.
    EXPECT_FLOAT_EQ(mB->mHighlightFade, 0.0f);
    mList.Update(0.01f, VectorF(200, 60));
    // With the pointer over "b" the step goes up instead, and 1 + 0.2 is capped at 1.
    EXPECT_FLOAT_EQ(mB->mHighlightFade, 1.0f);
    // Cleared, the fade goes on from the stored value.
    mB->mAlwaysLit = false;
    mList.Update(0.01f, VectorF(0, 0));
    EXPECT_FLOAT_EQ(mB->mHighlightFade, 0.8f);
}

TEST_F(ScreenButtonListTest, SlidersDragWithinFivePixelsOfTheBar)
{
    const float w = 40.0f;
    struct Case
    {
        const char* what;
        float x;  // pointer x; the bar of "a" spans 100..140 at y 60
        bool pressed;
        bool held;
        bool set;
        float value;
        bool dragging;
    };
    // The rows run in order on one button, so value and dragging carry over from row to row. The
    // value is (x - 95) / 50, limited to 0..1: the bar's 40 pixels plus 5 on either side. So x 97
    // gives 0.04 and x 120 gives 0.5. A drag starts only with a press within 95..145, then follows
    // the pointer anywhere until it is released. Rows that set nothing keep the 0.5.
    const Case cases[] = {
        {"pressed 3 pixels left of the bar", 97, true, true, true, 2.0f / (w + 10.0f), true},
        {"held far to the left", 10, false, true, true, 0.0f, true},
        {"held far to the right", 300, false, true, true, 1.0f, true},
        {"held over the middle", 120, false, true, true, 25.0f / (w + 10.0f), true},
        {"released", 120, false, false, false, 25.0f / (w + 10.0f), false},
        {"held without a press", 110, false, true, false, 25.0f / (w + 10.0f), false},
        {"pressed 6 pixels left of the bar", 94, true, true, false, 25.0f / (w + 10.0f), false},
    };
    mA->mSlider = true;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mList.Update(0.0f, VectorF(c.x, 60));
        EXPECT_EQ(mList.UpdateSlider("a", c.pressed, c.held), c.set);
        EXPECT_FLOAT_EQ(mA->mSliderValue, c.value);
        EXPECT_EQ(mA->mSliderDragging, c.dragging);
    }
    mA->mVisible = false;
    // The pointer is over the middle of the bar and the button is pressed, so only the hidden
    // state refuses the drag.
    mList.Update(0.0f, VectorF(120, 60));
    EXPECT_FALSE(mList.UpdateSlider("a", true, true));
    EXPECT_FALSE(mList.UpdateSlider("none", true, true));
}

TEST_F(ScreenButtonListTest, LookUpsReachTheFirstButtonOfAName)
{
    ScreenButton* second = mList.AddButton("a", "", "", VectorF(200, 0), VectorF(40, 20), false, "");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(mList.FindButton("a"), mA);
    EXPECT_EQ(mList.FindButton("none"), nullptr);

    // The second "a" spans 300..340 x 50..70. The look-up stops at the first one, which this
    // pointer misses.
    mList.Update(0.0f, VectorF(320, 60));  // over the second "a" only
    EXPECT_FALSE(mList.IsMouseOver("a"));

    // The flags go to mHighlight, mAlwaysLit and mVisible in that order. They are the opposite of
    // what a new button has, as the untouched second one shows, so a flag that is not stored would
    // be noticed.
    EXPECT_EQ(mList.SetButtonState("a", false, true, false), mA);
    EXPECT_FALSE(mA->mHighlight);
    EXPECT_TRUE(mA->mAlwaysLit);
    EXPECT_FALSE(mA->mVisible);
    EXPECT_TRUE(second->mHighlight);
    EXPECT_FALSE(second->mAlwaysLit);
    EXPECT_TRUE(second->mVisible);
    EXPECT_EQ(mList.SetButtonState("none", true, true, true), nullptr);
}

// A size of (0, 0) leaves the size to the picture. Without one the box shrinks to the point (10,
// 10) + (5, 5) = (15, 15), which still hits because edges count as inside.
TEST(ScreenButton, AMissingPictureLeavesTheSizeZeroAndOnlyTheCornerHits)
{
    ScreenButtonList list;
    list.mAnchor = VectorF(10, 10);
    ScreenButton* button = list.AddButton("x", "Editor\\no such picture.png", "", VectorF(5, 5), VectorF(0, 0),
                                          false, "label");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetSize(), VectorF(0, 0));
    EXPECT_EQ(button->mPictureTexture, nullptr);
    EXPECT_EQ(button->mPictureMesh.mVertices.count, 0);
    EXPECT_TRUE(button->IsPointInside(VectorF(15, 15)));
    EXPECT_FALSE(button->IsPointInside(VectorF(15.5f, 15)));
}

}  // namespace
}  // namespace SLV
