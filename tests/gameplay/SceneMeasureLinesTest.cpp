// The editor's measuring lines, laid through the per-frame input step from
// SDL events pushed into the real input manager.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/InputMan.h"
#include "common/ShippedData.h"
#include "gameplay/SceneMeasureLines.h"
#include "render/PictureMan.h"
#include "render/TextureMan.h"
#include "world/SceneCore.h"
#include "world/SceneEditorState.h"
#include "world/SceneLists.h"

namespace SLV::test {
namespace {

// Feeds hand-made SDL events to a real InputMan and checks what SceneMeasureLines makes of them.
// Key and Left only queue events; nothing happens until Frame drains the queue, places the mouse
// in the world, runs the input step and closes the frame. Draw joins two such frames into one
// click from point to point. The mesh fixture derived from this one goes round the input, fills
// the line list directly and compares the built line and text meshes with expected vertices.
class SceneMeasureLinesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Events that SDL queued during its own start-up would otherwise be handled by the first
        // Frame along with the test's.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        mInput = std::make_unique<InputMan>();
        mInput->AddKeyboard();
        mInput->AddMouse();
    }
    void TearDown() override
    {
        // The input manager is destroyed first, while SDL is still running.
        mInput.reset();
        SDL_Quit();
    }

    // Only the key code and state are filled in; scancode and modifier bits stay zero. A chord is
    // therefore made by pushing the modifier as a key of its own.
    void Key(bool down, SDL_Keycode key)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    // The event carries no position. Where the click lands is decided by the world point given to
    // the next Frame.
    void Left(bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    // One frame with the mouse over a world point: the events pushed so far,
    // the scene's input step, the end of the frame.
    void Frame(const VectorF& mouse)
    {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            mInput->HandleEvent(event);
        // The world point is written straight into the editor state, so no screen-to-world
        // conversion takes part. It has to be set before the input step that reads it.
        mEditorState.mMouseWorldPoint = mouse;
        mLines.UpdateMeasureLineInput(*mInput);
        mInput->EndFrame(VectorF());
    }
    // Tab held, a left click from one point to another.
    void Draw(const VectorF& from, const VectorF& to)
    {
        // Press and release fall into separate frames, so the line starts at the first point and
        // ends at the second. Tab and the button come up together, so a line must also finish when
        // its key is no longer held.
        Key(true, SDLK_TAB);
        Left(true);
        Frame(from);
        Left(false);
        Key(false, SDLK_TAB);
        Frame(to);
    }
    int32_t Count() const { return mLines.mMeasureLines.count; }
    // Needs at least one line, as an empty list would give index -1; the tests assert Count first.
    const MeasureLine& Last() const { return mLines.mMeasureLines.data[Count() - 1]; }

    std::unique_ptr<InputMan> mInput;
    // The lines need the mouse's world point and the layers' views alone.
    SceneCore mCore;
    SceneEditorState mEditorState;
    // Built from the two members above, so it must stay declared after them.
    SceneMeasureLines mLines{mCore, mEditorState};
};

// The reach is 0.2, with the limit included: a start at 0.2 or -0.1 snaps to the last end at 0,
// while 0.21 stays where it was clicked.
TEST_F(SceneMeasureLinesTest, ANewLineJoinsTheLastEndWithinReach)
{
    struct Case
    {
        float x;
        float startX;
    };
    for (const Case c : {Case{0.2f, 0.0f}, Case{0.21f, 0.21f}, Case{-0.1f, 0.0f}})
    {
        // Each case begins without lines, so the first line has no earlier end to snap to. Passing
        // the present capacity keeps the storage.
        mLines.mMeasureLines.SetSize(0, mLines.mMeasureLines.capacity);
        Draw(VectorF(-3.0f, 0.0f), VectorF(0.0f, 0.0f));
        ASSERT_EQ(Count(), 1);
        Draw(VectorF(c.x, 0.0f), VectorF(2.0f, 1.0f));
        ASSERT_EQ(Count(), 2) << c.x;
        // Compared exactly, because a snapped start must equal the last end bit for bit; the angle
        // between two lines is drawn only for such a match.
        EXPECT_EQ(Last().mStart.mX, c.startX) << c.x;
        EXPECT_EQ(Last().mStart.mY, 0.0f);
        EXPECT_EQ(Last().mEnd.mX, 2.0f);
        EXPECT_FALSE(mLines.mMeasureLineDrawing);
    }
    EXPECT_EQ(mLines.mMeasureLines.growStep, 16);
    EXPECT_GE(mLines.mMeasureLines.capacity, 16);
}

// Backquote starts a line just as Tab does. The key matters for the press alone: it is up again in
// the second frame, yet the end still moves to (4, 5).
TEST_F(SceneMeasureLinesTest, TheEndFollowsTheMouseWhileTheButtonIsHeld)
{
    Key(true, SDLK_BACKQUOTE);
    Left(true);
    Frame(VectorF(1.0f, 1.0f));
    Key(false, SDLK_BACKQUOTE);
    Frame(VectorF(4.0f, 5.0f));
    ASSERT_EQ(Count(), 1);
    EXPECT_TRUE(mLines.mMeasureLineDrawing);
    EXPECT_EQ(Last().mEnd.mX, 4.0f);
    EXPECT_EQ(Last().mEnd.mY, 5.0f);
    Left(false);
    // The frame of the release moves the end once more, from x = 4 to 6, before the drawing stops.
    Frame(VectorF(6.0f, 5.0f));
    EXPECT_EQ(Last().mEnd.mX, 6.0f);
    EXPECT_FALSE(mLines.mMeasureLineDrawing);
}

TEST_F(SceneMeasureLinesTest, AClickInPlaceLeavesALineOnlyWhenSnapped)
{
    const VectorF p(3.0f, 3.0f);
    // Start and end are the same point, so the line has no length and is dropped on release.
    Draw(p, p);
    EXPECT_EQ(Count(), 0);
    EXPECT_FALSE(mLines.mMeasureLineDrawing);

    // This line ends 0.1 short of p, within reach. The next click in place therefore starts at 2.9
    // and ends at 3, which gives it a length, and it stays.
    Draw(VectorF(0.0f, 3.0f), VectorF(2.9f, 3.0f));
    Draw(p, p);
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(Last().mStart.mX, 2.9f);
    EXPECT_EQ(Last().mEnd.mX, 3.0f);
}

TEST_F(SceneMeasureLinesTest, ReleasesWithoutALineBeingDrawnChangeNothing)
{
    // A press without Tab or backquote starts nothing.
    Left(true);
    Frame(VectorF(1.0f, 1.0f));
    Left(false);
    Frame(VectorF(2.0f, 1.0f));
    EXPECT_EQ(Count(), 0);

    Draw(VectorF(0.0f, 0.0f), VectorF(1.0f, 0.0f));
    // A press without the key must leave the finished line alone: its end stays at 1 although the
    // mouse goes on to 5 and 6.
    Left(true);
    Frame(VectorF(5.0f, 5.0f));
    Left(false);
    Frame(VectorF(6.0f, 6.0f));
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(Last().mEnd.mX, 1.0f);
}

TEST_F(SceneMeasureLinesTest, AChordEmptiesTheListWhileTheDrawingGoesOn)
{
    for (SDL_Keycode ctrl : {SDLK_LCTRL, SDLK_RCTRL})
    {
        Draw(VectorF(0.0f, 0.0f), VectorF(1.0f, 0.0f));
        Key(true, SDLK_TAB);
        Left(true);
        Frame(VectorF(1.0f, 0.0f));
        ASSERT_TRUE(mLines.mMeasureLineDrawing);
        // Control joins the Tab that is still held, and the list is emptied in the middle of a
        // line. The drawing flag stays set with no line behind it, so the input step has to cope
        // with an empty list in that state.
        Key(true, ctrl);
        Frame(VectorF(2.0f, 0.0f));
        EXPECT_EQ(Count(), 0) << ctrl;
        EXPECT_TRUE(mLines.mMeasureLineDrawing);
        EXPECT_EQ(mLines.mMeasureLines.growStep, 16);
        Key(false, ctrl);
        Key(false, SDLK_TAB);
        // With no line left, the release does not clear the flag either.
        Left(false);
        Frame(VectorF(3.0f, 0.0f));
        EXPECT_EQ(Count(), 0);
        EXPECT_TRUE(mLines.mMeasureLineDrawing);
        // The new line starts 0.1 from the old end at x = 1. It keeps its own 1.1 because emptied
        // lines no longer attract a start.
        Draw(VectorF(1.1f, 0.0f), VectorF(4.0f, 0.0f));
        ASSERT_EQ(Count(), 1);
        EXPECT_EQ(Last().mStart.mX, 1.1f);
        mLines.mMeasureLines.SetSize(0, mLines.mMeasureLines.capacity);
    }
}

// The meshes and texts built from lines laid directly.
class MeasureLineMeshTest : public SceneMeasureLinesTest
{
protected:
    void SetUp() override
    {
        SceneMeasureLinesTest::SetUp();
        // The default layers, viewed as a window of ViewSize at zoom 1.28.
        mCore.mLists->mLayers.ResetToDefaults();
        mCore.mLists->mLayers.UpdateViews(ViewSize, VectorF(2.0f, 1.0f), 1.28f, 0.0f, 0.0f, VectorF(), 0.0f, 0.0f);
        InstallShippedData({"Textures/Fonts/FontWhite32.png"});
        // A texture manager that already exists is used as it is; the test owns a pair only when
        // there was none.
        if (!gTextureMan)
        {
            mPictures = std::make_unique<PictureMan>();
            mTextures = std::make_unique<TextureMan>();
        }
    }
    void TearDown() override
    {
        // The lines' owner outlives this case's texture manager.
        mLines.mTextMesh.Reset();
        SceneMeasureLinesTest::TearDown();
    }
    // Replaces the list without the input step, so no snapping alters the given points, and
    // rebuilds both meshes.
    void Lay(const std::vector<MeasureLine>& lines)
    {
        BasicArray<MeasureLine>& list = mLines.mMeasureLines;
        list.SetSize(0, list.capacity);
        for (const MeasureLine& line : lines)
            list.Add(line);
        mLines.BuildMeasureLineMesh();
        mLines.BuildMeasureLineTexts(ViewSize);
    }
    // Where a text of a world point goes: 2 right, 4 down, and 8 more down or up by the slope.
    VectorF TextPoint(const VectorF& world, bool sameSign) const
    {
        // The layer transform gives a fraction of the view, which ViewSize turns into pixels
        // before rounding. A point at y = 100.3 goes to 104, or to 88 with sameSign.
        const VectorF f = mCore.mLists->mLayers.InvertLayerTransform(world, 0);
        return VectorF(std::round(f.mX * ViewSize.mX + 2.0f), std::round(f.mY * ViewSize.mY + (sameSign ? -12.0f : 4.0f)));
    }
    // Lays the same texts into a fresh mesh and compares vertex by vertex, so the order of the
    // texts counts as well. The list must not be empty, since the messages use its first entry.
    void ExpectTexts(const std::vector<std::pair<std::string, VectorF>>& texts)
    {
        Mesh expected;
        ASSERT_TRUE(expected.UseDefaultFont());
        for (const auto& [text, at] : texts)
            expected.AddTextAt(text, at, 8.0f, ColorRGBA(255, 255, 255, 255));
        const Mesh& mesh = mLines.mTextMesh;
        ASSERT_EQ(mesh.mVertices.count, expected.mVertices.count) << texts.front().first;
        for (int32_t i = 0; i < mesh.mVertices.count; ++i)
            ASSERT_EQ(mesh.mVertices.data[i], expected.mVertices.data[i]) << texts.front().first << " " << i;
    }
    const Mesh& LineMesh() const { return mLines.mLineMesh; }

    const VectorF ViewSize{1920.0f, 1080.0f};
    std::unique_ptr<PictureMan> mPictures;
    // Declared after mPictures, so the texture manager is destroyed before the picture manager.
    std::unique_ptr<TextureMan> mTextures;
};

// At most two decimals are shown and trailing zeros go: 1.234 gives "1.23 m" and 1 gives "1 m". A
// direction with a zero part, such as (1, 0), does not count as having equal signs.
TEST_F(MeasureLineMeshTest, LengthsInMetresFromOneUpAndInCentimetresBelow)
{
    struct Case
    {
        VectorF mEnd;
        const char* mText;
        bool mSameSign;
    };
    const Case cases[] = {
        {VectorF(1.0f, 0.0f), "1 m", false},
        {VectorF(0.5f, 0.0f), "50 cm", false},
        {VectorF(1.234f, 0.0f), "1.23 m", false},
        {VectorF(3.0f, 4.0f), "5 m", true},
        {VectorF(-3.0f, -4.0f), "5 m", true},
        {VectorF(-0.3f, 0.4f), "50 cm", false},
    };
    const VectorF start(2.0f, 1.0f);
    for (const Case& c : cases)
    {
        Lay({MeasureLine{start, start + c.mEnd}});
        ExpectTexts({{c.mText, TextPoint(start + c.mEnd * 0.5f, c.mSameSign)}});
        // The line and an arrow head of two strokes at each end, 5 % of its length.
        ASSERT_EQ(LineMesh().mVertices.count, 10) << c.mText;
        // Vertices come in pairs, one pair a stroke: 0 and 1 are the line, 2 and 3 the first arrow
        // stroke. For the 5 m line that stroke is 0.25 long.
        EXPECT_EQ(LineMesh().mVertices.data[0], start);
        EXPECT_EQ(LineMesh().mVertices.data[2], start);
        const float stroke = (LineMesh().mVertices.data[3] - start).GetLength();
        EXPECT_NEAR(stroke, 0.05f * c.mEnd.GetLength(), 1e-5f) << c.mText;
    }
}

TEST_F(MeasureLineMeshTest, ChainedLinesGetAnArcAndAnAngleOnlyWhenTheyMeetExactly)
{
    // A right angle: 2 along x, then 1 up; the arc runs from the shorter leg at 0.4 of it.
    const VectorF a(0.0f, 0.0f), k(2.0f, 0.0f), b(2.0f, 1.0f);
    Lay({MeasureLine{a, k}, MeasureLine{k, b}});
    // Ten vertices for each line, then 32 for the arc, which follows the lines in the mesh.
    ASSERT_EQ(LineMesh().mVertices.count, 20 + 32);
    const VectorF* arc = LineMesh().mVertices.data + 20;
    for (int32_t i = 0; i < 32; ++i)
        EXPECT_NEAR((arc[i] - k).GetLength(), 0.4f, 1e-5f) << i;
    EXPECT_NEAR(arc[0].mX, 2.0f, 1e-5f);
    EXPECT_NEAR(arc[0].mY, 0.4f, 1e-5f);
    EXPECT_NEAR(arc[31].mX, 1.6f, 1e-5f);
    EXPECT_NEAR(arc[31].mY, 0.0f, 1e-5f);
    // Half the right angle in radians. The direction (-sin, cos) points between the two legs,
    // which puts the arc's middle near (1.717, 0.283).
    const float half = 0.7853982f;
    const VectorF middle = k + VectorF(-std::sin(half), std::cos(half)) * 0.4f;
    const VectorF mf = mCore.mLists->mLayers.InvertLayerTransform(middle, 0);
    const VectorF ms(mf.mX * ViewSize.mX, mf.mY * ViewSize.mY);
    // For the angle the text's offset follows the signs of its place on the screen, not of a
    // direction, and two values of zero or less count as equal.
    const bool same = (ms.mX > 0.0f && ms.mY > 0.0f) || (ms.mX <= 0.0f && ms.mY <= 0.0f);
    ExpectTexts({{"2 m", TextPoint((a + k) * 0.5f, false)},
                 {"1 m", TextPoint((k + b) * 0.5f, false)},
                 {"90 deg", TextPoint(middle, same)}});

    // Off by the last bit: two separate lines.
    const VectorF near(std::nextafter(2.0f, 3.0f), 0.0f);
    // The snapping reach plays no part here: the tiny gap leaves 20 vertices instead of 52 and no
    // angle text.
    Lay({MeasureLine{a, k}, MeasureLine{near, b}});
    EXPECT_EQ(LineMesh().mVertices.count, 20);
    ExpectTexts({{"2 m", TextPoint((a + k) * 0.5f, false)}, {"1 m", TextPoint((near + b) * 0.5f, false)}});

    // No lines: both meshes empty.
    Lay({});
    EXPECT_EQ(LineMesh().mVertices.count, 0);
    EXPECT_EQ(mLines.mTextMesh.mVertices.count, 0);
}

}  // namespace
}  // namespace SLV::test
