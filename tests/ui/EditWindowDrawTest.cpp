// The buttons the edit windows draw themselves, and the windows drawn into
// a real window (run under Xvfb) and read back: a browser page inside its
// frame, the fades, the blueprint editor's background and save question.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "assembly/Assembly.h"
#include "common/DrawnScene.h"
#include "common/HiddenGLWindow.h"
#include "common/ScratchFolder.h"
#include "common/SharedBrowser.h"
#include "common/ShippedData.h"
#include "editor/BlueprintEditor.h"
#include "foundation/SLVLogger.h"
#include "foundation/ThreadPool.h"
#include "foundation/settings/UserConfig.h"
#include "persistence/BlueprintEditLoads.h"
#include "physics/MO.h"
#include "render/Picture.h"
#include "render/PictureMan.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/TextureMan.h"
#include "render/draw/WorldDraw.h"
#include "render/gl/GLContext.h"
#include "render/gl/GLFrames.h"
#include "render/gl/GLRenderCom.h"
#include "render/gl/GLTexture.h"
#include "ui/CoherentUI.h"
#include "ui/CoherentUIView.h"
#include "ui/EditWindow.h"
#include "ui/EditWindowMan.h"
#include "world/SceneEditMode.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"

namespace SLV {
namespace {

// The shipped editor pictures, loaded as the program loads them.
class EditWindowButtonsTest : public ::testing::Test
{
protected:
    // No GL window or renderer is opened for this fixture, so its tests can look only at button
    // lists, pictures and meshes held in memory, not at drawn pixels.
    void SetUp() override
    {
        test::InstallShippedData({"Textures/Editor"});
        mPictures = std::make_unique<PictureMan>();
        mTextures = std::make_unique<TextureMan>();
    }
    void TearDown() override
    {
        // Reverse order of creation. The window's buttons hold textures and a texture holds its
        // picture, so the holders go before what they point to.
        mWindow.reset();
        mTextures.reset();
        mPictures.reset();
    }
    // Replaces the fixture's window, so a reference returned by an earlier call dangles once this
    // is called again.
    EditWindow& Make(int32_t kind, bool navigationBar)
    {
        mWindow = std::make_unique<EditWindow>();
        // Has to be set before Init, so that Init already knows the blueprint editor has no
        // browser page. For the other kinds it is false.
        mWindow->mNoPage = kind == EditWindow::KindBlueprintEditor;
        EXPECT_TRUE(mWindow->Init(VectorF(1400, 600), VectorF(0, 600), true, true, kind, "w", navigationBar));
        return *mWindow;
    }

    std::unique_ptr<PictureMan> mPictures;
    std::unique_ptr<TextureMan> mTextures;
    std::unique_ptr<EditWindow> mWindow;
};

TEST_F(EditWindowButtonsTest, TheBlueprintEditorHasItsBarAndItsSaveRow)
{
    // The reference stays good until the last line of the test, where a second Make destroys this
    // window. Checks on w belong above that line.
    EditWindow& w = Make(EditWindow::KindBlueprintEditor, false);
    ASSERT_EQ(w.mButtons.count, 18);
    ASSERT_EQ(w.mSaveButtons.count, 3);
    struct Row
    {
        const char* name;
        VectorF position;
        VectorF size;
        int32_t labelPlacement;
    };
    const Row rows[] = {
        {"edit objects", {0, 0}, {40, 40}, 0},       {"edit poses", {168, 0}, {40, 40}, 0},
        {"x grid", {0, -262}, {24, 24}, 1},          {"bg color", {0, -290}, {24, 24}, 1},
        {"save blueprint", {0, -48}, {96, 40}, 0},   {"rotate_view", {310, -100}, {48, 40}, 0},
    };
    // The name is the key, so the test does not depend on the buttons' order in the list. A
    // missing button stops the test here, before its pointer is used.
    for (const Row& row : rows)
    {
        const ScreenButton* b = w.mButtons.FindButton(row.name);
        ASSERT_TRUE(b) << row.name;
        EXPECT_EQ(b->mPosition, row.position) << row.name;
        EXPECT_EQ(b->mSize, row.size) << row.name << ": the picture's size when none is given";
        EXPECT_EQ(b->mLabelPlacement, row.labelPlacement) << row.name;
        EXPECT_TRUE(b->mPictureTexture && b->mSecondPictureTexture) << row.name << ": its pictures are shipped";
    }
    EXPECT_EQ(w.mButtons.FindButton("undo")->mLabel, "UNDO (CTRL+Z)");
    EXPECT_EQ(w.mSaveButtons.FindButton("dont save")->mPosition, VectorF(100, 0));
    EXPECT_EQ(Make(0, false).mButtons.count, 0) << "a page window has no engine buttons";
}

// White ink on a plate: the words, or a glyph where words do not fit.
int InkPixels(Texture* texture)
{
    // A missing texture, a missing picture or a failed load counts as 0 ink. The caller's
    // comparison then fails with the picture's name instead of crashing on a null pointer.
    Picture* picture = texture ? texture->mPicture : nullptr;
    if (!picture || !picture->EnsureLoaded())
        return 0;
    int ink = 0;
    for (int y = 0; y < picture->mStoredSize.mY; ++y)
        for (int x = 0; x < picture->mStoredSize.mX; ++x)
        {
            const ColorRGBA c = picture->GetPixel(x, y);
            // The condition adds 1 or 0. Taking the smallest of the three channels demands near
            // white, not just brightness: (230, 240, 250) with alpha 255 counts, while a strong
            // yellow such as (255, 255, 200) does not.
            ink += c.mAlpha > 200 && std::min({c.mRed, c.mGreen, c.mBlue}) > 225;
        }
    return ink;
}

TEST_F(EditWindowButtonsTest, EveryBlueprintEditorButtonSaysWhatItDoes)
{
    // The view switches name themselves only while the pointer is over them;
    // the rest have no label at all: their pictures must say it.
    EditWindow& w = Make(EditWindow::KindBlueprintEditor, false);
    // Both lists are walked, because the save row is kept apart from the main bar. Each button is
    // checked in both of its pictures, so a glyph missing from one state is found too.
    for (const ScreenButtonList* list : {&w.mButtons, &w.mSaveButtons})
        for (int32_t i = 0; i < list->count; ++i)
        {
            const ScreenButton& b = *list->data[i];
            EXPECT_GT(InkPixels(b.mPictureTexture), 12) << b.mPicture;
            EXPECT_GT(InkPixels(b.mSecondPictureTexture), 12) << b.mSecondPicture;
        }
}

TEST_F(EditWindowButtonsTest, TheNavigationBarLinesItsButtonsUpByWidth)
{
    EditWindow& w = Make(EditWindow::KindHelp, true);
    ASSERT_EQ(w.mButtons.count, 16);
    // Each row left to right without overlap, inside the 63-pixel bar.
    for (int32_t i = 1; i < w.mButtons.count; ++i)
    {
        const ScreenButton& b = *w.mButtons.data[i];
        EXPECT_LE(b.mPosition.mY + b.mSize.mY, 63.0f) << b.mName;
        EXPECT_TRUE(b.mPictureTexture) << b.mName;
    }
    // This button lies exactly on "reset user config" and starts hidden. The two must keep the
    // same position, or the bar would jump when one takes the other's place.
    const ScreenButton* second = w.mButtons.FindButton("reset user config 2");
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->mVisible);
    EXPECT_EQ(second->mPosition, w.mButtons.FindButton("reset user config")->mPosition);
    EXPECT_TRUE(w.mButtons.FindButton("sfx volume")->mSlider);
    EXPECT_TRUE(w.mButtons.FindButton("lab music")->mAlwaysLit);

    // Pictures 20 pixels wide.
    for (int32_t i = 0; i < w.mButtons.count; ++i)
        w.mButtons.data[i]->mSize.mX = 20.0f;
    // The layout is computed again from the widths just set, so the numbers below do not depend on
    // the shipped pictures' sizes. With 20-pixel buttons "navi fwd" lands at 5 + 20 + 14 = 39 and
    // "navi welcome" at 39 + 20 + 28 = 87, the wider gap parting two groups.
    w.PlaceNavigationBar();
    const std::pair<const char*, float> xs[] = {{"navi back", 5},      {"navi fwd", 39},  {"navi welcome", 87},
                                                {"navi help", 121},    {"lab fx", 5},     {"sfx volume", 30},
                                                {"lab music", 78},     {"music volume", 103},
                                                {"reset user config", 257}, {"navi quit game", 369}};
    // Both rows start 5 pixels from the left, which is why "navi back" and "lab fx" share an x. A
    // change to a gap in PlaceNavigationBar moves the buttons after it in that row, and their
    // numbers here with them.
    for (const auto& [name, x] : xs)
        EXPECT_EQ(w.mButtons.FindButton(name)->mPosition.mX, x) << name;
    EXPECT_EQ(w.mButtons.FindButton("navi fwd")->mOffset, VectorF()) << "placed in the bar's own space";
}

TEST_F(EditWindowButtonsTest, TheTimelineIsAThinStripWithTwoMarkers)
{
    EditWindow& w = Make(EditWindow::KindBlueprintEditor, false);
    // The strip keeps the given left and right, 30 and 570, but is only 2 units high: of the range
    // 40 to 90 it takes 60 to 62. Its four vertices are a single quad, and alpha 128 leaves it
    // half transparent.
    w.BuildTimelineBar(RectF(30, 40, 570, 90));
    ASSERT_EQ(w.mTimelineMesh.mVertices.count, 4);
    EXPECT_EQ(w.mTimelineMesh.mBounds, RectF(30, 60, 570, 62));
    EXPECT_EQ(w.mTimelineMesh.mColors.data[0], ColorRGBA(255, 255, 255, 128));
    // The markers' bounds begin at (0, 0), not on the strip: they are built in their own space and
    // have to be moved to their place when drawn.
    for (const Mesh& marker : w.mTimelineMarkers)
    {
        EXPECT_EQ(marker.mBounds, RectF(0, 0, 6, 19));
        EXPECT_TRUE(marker.mTexture);
    }
}

TEST(EditWindowFades, AlphaAndZoomFollowTheFades)
{
    constexpr float Pi = std::numbers::pi_v<float>;
    struct Case
    {
        int32_t kind;
        bool visible;
        int32_t showElapsed;
        int32_t hideElapsed;
        bool drawn;
        uint8_t alpha;
        float zoom;
    };
    // The numbers rest on fades that last 150. Halfway through hiding, at 75, alpha is 255 x 0.5 =
    // 127.5, cut to 127, and zoom is 1 + 0.2 x (1 - 0.707), about 1.059. At 150 the window is no
    // longer drawn. Showing runs the other way, from alpha 0 and zoom 1.2 to 255 and 1. The last
    // case has no fade out: hidden means not drawn, even at 75.
    const Case cases[] = {
        {0, false, 150, 75, true, 127, 1.0f + 0.2f * (1.0f - std::cos(Pi / 4.0f))},
        {0, false, 150, 150, false, 255, 1.0f},
        {0, true, 0, 150, true, 0, 1.2f},
        {0, true, 150, 150, true, 255, 1.0f},
        {EditWindow::KindPage1080, false, 0, 75, false, 255, 1.0f},
    };
    for (const Case& c : cases)
    {
        // A bare window without Init is enough, because the fade is worked out from the fields set
        // here and the default durations.
        EditWindow w;
        w.mKind = c.kind;
        w.mVisible = c.visible;
        w.mShowElapsed = c.showElapsed;
        w.mHideElapsed = c.hideElapsed;
        const EditWindowFade fade = GetEditWindowFade(w);
        EXPECT_EQ(fade.mDrawn, c.drawn) << c.kind << " " << c.showElapsed << " " << c.hideElapsed;
        // Alpha and zoom mean nothing for a window that is not drawn, so the table's values for
        // such cases are mere fillers.
        if (!c.drawn)
            continue;
        EXPECT_EQ(fade.mAlpha, c.alpha) << c.showElapsed << " " << c.hideElapsed;
        EXPECT_NEAR(fade.mZoom, c.zoom, 1e-5f);
    }
    EditWindow panel;
    panel.mKind = EditWindow::KindMasterEditPanel;
    // The page alpha passed in, 40, is overridden for this kind, and the frame alpha derived from
    // it is full as well.
    EXPECT_EQ(GetPageAlpha(panel, 40), 255) << "the master edit panel keeps its page";
    EXPECT_EQ(GetFrameAlpha(GetPageAlpha(panel, 40)), 255);
    // The two calls pin the threshold: above 170 the frame is drawn fully opaque, while at 170 and
    // below it takes the page's alpha unchanged.
    EXPECT_EQ(GetFrameAlpha(171), 255);
    EXPECT_EQ(GetFrameAlpha(170), 170);
}

TEST(EditWindowFades, PoseLabelsStaggerWhenTheyCrowd)
{
    // 21 frames in a 600-pixel panel lie 30 pixels apart.
    const float step = 600.0f / 20.0f;
    // At 30 pixels a step the labels cycle through three heights, so labels of equal height are 3
    // x 30 = 90 pixels apart.
    const float staggered[] = {0, -10, -20, 0, -10, -20};
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(GetPoseLabelStagger(i, step), staggered[i]) << i;
    // At 50 pixels two heights are enough, putting labels of equal height 100 apart: index 1 drops
    // by 10 and index 2 is back at 0. At 80 the labels stay on one line.
    EXPECT_EQ(GetPoseLabelStagger(1, 50.0f), -10.0f);
    EXPECT_EQ(GetPoseLabelStagger(2, 50.0f), 0.0f);
    EXPECT_EQ(GetPoseLabelStagger(1, 80.0f), 0.0f);
}

constexpr int Width = 320;
constexpr int Height = 240;

bool IsGreen(const ColorRGBA& c)
{
    // The wide margins let a page pass after filtering and blending have shifted it a little.
    // Alpha plays no part.
    return c.mGreen > 200 && c.mRed < 40 && c.mBlue < 40;
}

// A real renderer in instant mode on a hidden window.
class EditWindowDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mLogger = std::make_unique<SLVLogger>();
        mPools = std::make_unique<ThreadPoolPair>();
        test::InstallShippedData({"Shaders", "Textures/Editor", "Textures/Fonts/FontWhite32.png"});
        // A failed assertion leaves SetUp early with the later members still null. TearDown runs
        // all the same and has to cope with that.
        ASSERT_TRUE(mGLWindow.Open("edit window draw test", Width, Height));
        mPictures = std::make_unique<PictureMan>();
        mTextures = std::make_unique<TextureMan>();
        mUser = std::make_unique<UserConfig>();
        mRenderer = std::make_unique<Renderer>();
        // WorldDraw is built on a reference to the renderer, so the renderer is made first and
        // must outlive it.
        mDraw = std::make_unique<WorldDraw>(*mRenderer);
        // Has to be set before Create, which is where the context is set up. The tests draw many
        // frames while they wait for pages, and waiting for the display on each would slow them.
        mRenderer->Context().mVerticalSync = 0;
        ASSERT_TRUE(mRenderer->Context().Create(mGLWindow.Window(), VectorI(Width, Height)));
        // DrawWindows reads the pixels back straight after its draw call, so the drawing must have
        // been issued by then and not be left for a later frame.
        mRenderer->Frames().SetInstantMode(true);
        mRenderer->SetViewport(VectorI(Width, Height));
        mScene = std::make_unique<test::DrawnScene>();
    }
    void TearDown() override
    {
        // The scene's edit mode holds a plain pointer to mAssembly, so it is cleared before the
        // assembly is freed. The scene is null when SetUp stopped early.
        if (mScene)
            EditModeOf(mScene->Core()).mEditAssembly = nullptr;
        mAssembly.reset();
        mScene.reset();
        mWindows.reset();
        mDraw.reset();
        // The renderer's GL context was created on the hidden window, so the renderer goes while
        // that window is still open.
        mRenderer.reset();
        mUser.reset();
        mTextures.reset();
        mPictures.reset();
        mGLWindow.Close();
        mPools.reset();
        mLogger.reset();
    }

    // The edit windows on black, read back with y up.
    std::vector<ColorRGBA> DrawWindows()
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        mRenderer->SetScreenView();
        mDraw->EditWindows().DrawEditWindows(&mScene->Frame(), mWindows.get(), false);
        std::vector<ColorRGBA> pixels(size_t(Width) * Height);
        glFinish();
        // GL writes the bottom row first, which is where the y-up coordinates come from. The
        // pixels land directly in the vector, so a ColorRGBA must be four bytes in the order red,
        // green, blue, alpha. A row is 320 x 4 = 1280 bytes, a multiple of GL's default pack
        // alignment of 4, so no padding is inserted.
        glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    static ColorRGBA At(const std::vector<ColorRGBA>& frame, int x, int y)
    {
        // Rows are Width pixels long, so (160, 130) is element 130 x 320 + 160 = 41760. Nothing
        // checks the range: x must lie in 0 to 319 and y in 0 to 239. Alpha is forced to 255 so
        // that comparisons look at the colour alone, whatever blending left in the framebuffer's
        // alpha.
        ColorRGBA c = frame[size_t(y) * Width + size_t(x)];
        c.mAlpha = 255;
        return c;
    }
    // A shown window of the list, its fade over: 160 x 100, from (80, 80) to (240, 180).
    EditWindow& AddWindow(int32_t kind, const std::string& page)
    {
        // The list is made on the first call and shared by later ones, so a test that needs none
        // never creates it. Its hidden flag is cleared, since hidden windows are not drawn.
        if (!mWindows)
        {
            mWindows = std::make_unique<EditWindowMan>();
            mWindows->mWindowsHidden = 0;
        }
        // The position is the window's top left with y up, so a height of 100 from y = 180 reaches
        // down to y = 80.
        EditWindow* w = mWindows->AddWindow(VectorF(160, 100), VectorF(80, 180), true, true, kind, "SHOWN", page,
                                            "", false);
        EXPECT_TRUE(w);
        w->Show();
        // Comes after Show, so that the fade counts as finished whatever Show itself leaves in the
        // counter. Otherwise the first drawing could be transparent and zoomed.
        w->mShowElapsed = w->mShowDuration;
        return *w;
    }
    // The page texture painted green on the processor's side.
    static void PaintGreen(EditWindow& w)
    {
        w.EnsureTexture();
        // A failure here leaves only this helper. The calling test goes on and fails at its own
        // colour checks.
        ASSERT_TRUE(w.mTexture && w.mTexture->mRGBAPixels.count > 0);
        // The value has full alpha and full green with red and blue both 0, so it reads as opaque
        // green whichever of red and blue is stored in the lowest byte.
        for (int32_t i = 0; i < w.mTexture->mRGBAPixels.count; ++i)
            w.mTexture->mRGBAPixels.data[i] = int(0xFF00FF00u);
        // The pixels were changed behind the texture's back. The flags make the next drawing send
        // them to the GPU, without which the old contents would be shown.
        w.mTexture->mPixelsChanged = 1;
        w.mTexture->mGPUStale = 1;
    }

    std::unique_ptr<SLVLogger> mLogger;
    std::unique_ptr<ThreadPoolPair> mPools;
    test::HiddenGLWindow mGLWindow;
    std::unique_ptr<PictureMan> mPictures;
    std::unique_ptr<TextureMan> mTextures;
    std::unique_ptr<UserConfig> mUser;
    std::unique_ptr<Renderer> mRenderer;
    std::unique_ptr<WorldDraw> mDraw;
    std::unique_ptr<test::DrawnScene> mScene;
    std::unique_ptr<Assembly> mAssembly;
    std::unique_ptr<EditWindowMan> mWindows;
};

TEST_F(EditWindowDrawTest, ABrowserPageShowsInItsRectangleInsideItsFrame)
{
    test::SharedHtmlUI();
    // Without a running browser no page could ever load, so the test stops here instead of waiting
    // for one.
    ASSERT_TRUE(gCoherentUI && gCoherentUI->mStarted);
    test::TempDataFolder folder;
    folder.WriteFile("green.html", "<!DOCTYPE html><html><body style='margin:0;background:#00ff00'></body></html>");
    EditWindow& w = AddWindow(0, test::FileUrl(folder.NativePath() + "/green.html"));
    // The first drawing gives the page texture its GL name, which the view draws into.
    DrawWindows();
    ASSERT_TRUE(w.mTexture && w.mTexture->mGLTexture && w.mTexture->mGLTexture->mName != 0);
    // The view is expected to exist after this first Update, which is why the drawing that names
    // the texture has to come before it.
    w.Update(0.0f);
    ASSERT_TRUE(w.mView);
    std::vector<ColorRGBA> frame;
    // The page loads in its own time, so each pass updates, paints, draws and reads back until the
    // colours fit. The three points are the window's middle and two opposite corners, each 4
    // pixels inside the edges at 80 and 80 and at 240 and 176 + 4, so a page that is too small or
    // shifted does not pass.
    EXPECT_TRUE(test::UpdateUntil(*w.mView, [&] {
        w.Update(0.01f);
        if (!w.mFinishedLoading)
            return false;
        w.PreparePaint();
        w.mView->Paint();
        frame = DrawWindows();
        return IsGreen(At(frame, 160, 130)) && IsGreen(At(frame, 84, 84)) && IsGreen(At(frame, 236, 176));
    })) << "the page does not fill its rectangle";
    // This point is 14 pixels above the window's top edge at y = 180, in the frame and not in the
    // page.
    const ColorRGBA title = At(frame, 200, 194);
    EXPECT_FALSE(IsGreen(title));
    EXPECT_GT(int(title.mRed) + title.mGreen + title.mBlue, 300) << "the title bar is drawn above the page";
    EXPECT_EQ(At(frame, 30, 130), ColorRGBA(0, 0, 0, 255)) << "nothing outside the window";
    // The view is dropped while the texture it draws into, the GL context and the temporary folder
    // still exist. The folder is a local and goes at the end of the test, before TearDown runs.
    w.mView.reset();
}

// A page with a distinct top and bottom, drawn under the frame's usual gamma:
// upright, in the page's own colours, and a click where the top is drawn
// reaches the top's button.
TEST_F(EditWindowDrawTest, APageIsDrawnUprightInItsOwnColoursAndClickedWhereDrawn)
{
    test::SharedHtmlUI();
    ASSERT_TRUE(gCoherentUI && gCoherentUI->mStarted);
    test::TempDataFolder folder;
    folder.WriteFile("halves.html",
                     "<!DOCTYPE html><html><body style='margin:0'>"
                     "<div id='top' style='height:50px;background:#2a2b31'"
                     " onclick=\"this.style.background='#00ff00'\"></div>"
                     "<div style='height:50px;background:#808080'></div></body></html>");
    EditWindow& w = AddWindow(0, test::FileUrl(folder.NativePath() + "/halves.html"));
    DrawWindows();
    w.Update(0.0f);
    ASSERT_TRUE(w.mView);
    // A gamma left uncorrected would be plain to see: raised to 1 / 1.25 or to 1.25, the page's
    // grey 128 would come out near 147 or 108, far beyond the tolerance of 1 used below.
    mRenderer->mCurrentCom->SetGamma(1.25f);
    // The window spans y 80 to 180 (y up): its top half is the page's top.
    const VectorI top(160, 160), bottom(160, 100);
    std::vector<ColorRGBA> frame;
    // One step either way allows for rounding in the colour conversion. The subtraction is done in
    // int, so a channel below its target does not wrap around.
    auto near = [](const ColorRGBA& c, int r, int g, int b) {
        return std::abs(c.mRed - r) <= 1 && std::abs(c.mGreen - g) <= 1 && std::abs(c.mBlue - b) <= 1;
    };
    // The captured frame keeps the last picture drawn, so the checks after a wait look at the very
    // frame that ended it, or at the last one before it gave up.
    auto drawnUntil = [&](const std::function<bool()>& done) {
        return test::UpdateUntil(*w.mView, [&] {
            w.Update(0.01f);
            w.PreparePaint();
            w.mView->Paint();
            frame = DrawWindows();
            return w.mFinishedLoading && done();
        });
    };
    // Loading, the window shows other things first: wait for the page's own.
    EXPECT_TRUE(drawnUntil([&] {
        return near(At(frame, top.mX, top.mY), 0x2a, 0x2b, 0x31) && near(At(frame, bottom.mX, bottom.mY), 0x80, 0x80, 0x80);
    }));
    // Compared again after the wait, which is an EXPECT and lets the test go on: when the colours
    // never fit, these lines print what was drawn instead.
    const ColorRGBA up = At(frame, top.mX, top.mY), down = At(frame, bottom.mX, bottom.mY);
    EXPECT_TRUE(near(up, 0x2a, 0x2b, 0x31)) << int(up.mRed) << "," << int(up.mGreen) << "," << int(up.mBlue);
    EXPECT_TRUE(near(down, 0x80, 0x80, 0x80)) << int(down.mRed) << "," << int(down.mGreen) << "," << int(down.mBlue);

    ASSERT_TRUE(mWindows->FocusWindow(0));
    // Press and release go in as two input frames, since the page's onclick needs both. The press
    // also reports a mouse move, so that the page learns where the pointer is. The point is given
    // in the same y-up window coordinates as the pixels read back.
    auto click = [&](const VectorI& at) {
        WindowInputFrame press;
        press.mMouseMoved = true;
        press.mPressed[1] = true;
        mWindows->RouteInputToFocusedWindow(press, at, false, 0.01f);
        WindowInputFrame release;
        release.mReleased[1] = true;
        mWindows->RouteInputToFocusedWindow(release, at, false, 0.01f);
    };
    click(bottom);
    click(top);
    EXPECT_TRUE(drawnUntil([&] { return IsGreen(At(frame, top.mX, top.mY)); })) << "the click missed the button";
    EXPECT_TRUE(near(At(frame, bottom.mX, bottom.mY), 0x80, 0x80, 0x80));

    // A still page painted over (a move lays the loading picture in) shows again.
    w.SetPlaceholderPicture(nullptr);
    // The page itself has not changed and has no reason to send a picture on its own, so green can
    // return only if laying the placeholder makes the window ask for one.
    EXPECT_TRUE(drawnUntil([&] { return IsGreen(At(frame, top.mX, top.mY)); })) << "the page never came back";
    w.mView.reset();
}

// A mode page shown again lays its placeholder into its texture and asks its
// still page for one picture. Taken by a frame that ran before the
// placeholder went up (the render thread runs a frame behind), that picture
// must still end on top: the page sends no other.
TEST_F(EditWindowDrawTest, AStillPageTakenBeforeItsPlaceholderWentUpShowsOverIt)
{
    test::SharedHtmlUI();
    ASSERT_TRUE(gCoherentUI && gCoherentUI->mStarted);
    test::TempDataFolder folder;
    folder.WriteFile("green.html", "<!DOCTYPE html><html><body style='margin:0;background:#00ff00'></body></html>");
    EditWindow& w = AddWindow(0, test::FileUrl(folder.NativePath() + "/green.html"));
    DrawWindows();
    w.Update(0.0f);
    ASSERT_TRUE(w.mView);
    // As the frame draws it: the page painted, then the windows.
    auto drawFrame = [&] {
        mDraw->EditWindows().PaintPage(w);
        return DrawWindows();
    };
    std::vector<ColorRGBA> frame;
    ASSERT_TRUE(test::UpdateUntil(*w.mView, [&] {
        w.Update(0.01f);
        if (!w.mFinishedLoading)
            return false;
        w.PreparePaint();
        frame = drawFrame();
        return IsGreen(At(frame, 160, 130));
    })) << "the page never showed";

    w.SetPlaceholderPicture(nullptr);
    // The serial is noted after the placeholder is laid. The wait below deliberately does not
    // paint: it ends once the page has delivered a newer picture that nobody has taken yet, which
    // is the state the next step needs.
    const uint64_t laid = w.mView->FrameSerial();
    ASSERT_TRUE(test::UpdateUntil(*w.mView, [&] { return w.mView->FrameSerial() > laid; })) << "no picture asked for";
    // The frame before, still running, takes it.
    w.mView->Paint();
    // Several frames are drawn and the last is judged, so a placeholder that reaches the texture
    // one frame late would still be caught covering the page.
    for (int i = 0; i < 3; ++i)
        frame = drawFrame();
    const ColorRGBA c = At(frame, 160, 130);
    EXPECT_TRUE(IsGreen(c)) << "the placeholder covers the page: " << int(c.mRed) << "," << int(c.mGreen) << ","
                            << int(c.mBlue);
    w.mView.reset();
}

// A text layer is a page of a few texts over nothing: it shows each text
// where the page has it now, and where a text was before, neither the window
// nor the texture keeps anything of it.
TEST_F(EditWindowDrawTest, ATextLayerShowsItsTextWhereItIsNowAndNothingWhereItWas)
{
    test::SharedHtmlUI();
    ASSERT_TRUE(gCoherentUI && gCoherentUI->mStarted);
    test::TempDataFolder folder;
    folder.WriteFile("layer.html",
                     "<!DOCTYPE html><html><body style='margin:0'><div id='b' style='position:absolute;"
                     "left:20px;top:20px;width:30px;height:30px;background:#00ff00'></div></body></html>");
    EditWindow& w = AddWindow(EditWindow::KindMenuTextLayer, test::FileUrl(folder.NativePath() + "/layer.html"));
    StepOf(mScene->Core()).mIsMenuScene = true;
    // Takes the place of DrawWindows, because the text layer has a drawing call of its own. The
    // page is painted into the texture first and the texture drawn after. The clear to black makes
    // transparent parts of the page read as (0, 0, 0).
    auto drawLayer = [&] {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        mDraw->EditWindows().PaintPage(w);
        mRenderer->SetScreenView();
        mDraw->EditWindows().DrawTextLayerWindow(&mScene->Frame(), mWindows.get());
        std::vector<ColorRGBA> pixels(size_t(Width) * Height);
        glFinish();
        glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    // The texture's alpha at a page pixel (y down; the page's top is the texture's last row).
    auto textureAlpha = [&](int x, int y) {
        // glGetTexImage writes the whole level, so the buffer must match the texture's real size.
        // The row is flipped, so page row 35 is texture row height - 1 - 35. Each texel is 4 bytes
        // and the alpha is the one at offset 3.
        const VectorI size = w.mTexture->mSourceSize;
        std::vector<uint8_t> texels(size_t(size.mX) * size_t(size.mY) * 4);
        glBindTexture(GL_TEXTURE_2D, w.mTexture->mGLTexture->mName);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        return int(texels[(size_t(size.mY - 1 - y) * size_t(size.mX) + size_t(x)) * 4 + 3]);
    };
    // The layer's page starts at the window's top left, a pixel for a pixel.
    auto shown = [&](const std::vector<ColorRGBA>& frame, int x, int y) { return At(frame, x, Height - 1 - y); };
    drawLayer();
    w.Update(0.0f);
    ASSERT_TRUE(w.mView);
    std::vector<ColorRGBA> frame;
    // The box covers pixels 20 to 49 both ways (20 + 30 - 1 = 49), so the points are its centre
    // and its first and last pixel. All three must be green before the box counts as whole.
    ASSERT_TRUE(test::UpdateUntil(*w.mView, [&] {
        w.Update(0.01f);
        if (!w.mFinishedLoading)
            return false;
        w.PreparePaint();
        frame = drawLayer();
        return IsGreen(shown(frame, 35, 35)) && IsGreen(shown(frame, 20, 20)) && IsGreen(shown(frame, 49, 49));
    })) << "the box never showed whole";
    // This spot is where the box's top left corner will be after the move, so it has to be empty
    // now for the later check to mean anything.
    EXPECT_EQ(shown(frame, 100, 60), ColorRGBA(0, 0, 0, 255)) << "the page's nothing covers the window";
    EXPECT_EQ(shown(frame, 52, 35), ColorRGBA(0, 0, 0, 255));

    // The box will cover x 100 to 129 and y 60 to 89, with its centre at (115, 75). That does not
    // overlap the old place, so what is found there can only be a leftover.
    w.mView->ExecuteScript("var b = document.getElementById('b'); b.style.left = '100px'; b.style.top = '60px';");
    ASSERT_TRUE(test::UpdateUntil(*w.mView, [&] {
        w.Update(0.01f);
        w.PreparePaint();
        frame = drawLayer();
        return IsGreen(shown(frame, 115, 75)) && !IsGreen(shown(frame, 35, 35));
    })) << "the box never moved";
    EXPECT_TRUE(IsGreen(shown(frame, 100, 60)) && IsGreen(shown(frame, 129, 89))) << "shown whole";
    EXPECT_EQ(shown(frame, 35, 35), ColorRGBA(0, 0, 0, 255));
    // The screen alone cannot settle this, as opaque black left in the texture would look the same
    // on a black ground. Alpha 0 shows that the old place was really emptied.
    EXPECT_EQ(textureAlpha(35, 35), 0) << "the texture kept the box where it was";
    EXPECT_EQ(textureAlpha(20, 20), 0);
    EXPECT_EQ(textureAlpha(115, 75), 255);
    w.mView.reset();
}

TEST_F(EditWindowDrawTest, AHidingWindowFadesOut)
{
    EditWindow& w = AddWindow(0, "about:blank");
    // The green comes from pixels written by the test, so no browser page has to load for the fade
    // to be seen.
    PaintGreen(w);
    const ColorRGBA shown = At(DrawWindows(), 160, 130);
    EXPECT_EQ(shown.mGreen, 255);

    w.Hide(false);
    // Set by hand, since this test never calls Update to advance the fade. 75 is half of the 150
    // the fade lasts, so the green should be clearly dimmed yet not gone; the bounds are wide
    // because the exact alpha is tested elsewhere.
    w.mHideElapsed = 75;
    const ColorRGBA half = At(DrawWindows(), 160, 130);
    EXPECT_TRUE(half.mGreen > 20 && half.mGreen < 200) << int(half.mGreen);
    EXPECT_LT(half.mRed + half.mBlue, 20);

    w.mHideElapsed = w.mHideDuration;
    EXPECT_EQ(At(DrawWindows(), 160, 130), ColorRGBA(0, 0, 0, 255)) << "gone when the fade is over";
    mWindows->mWindowsHidden = 1;
    w.Show();
    EXPECT_EQ(At(DrawWindows(), 160, 130), ColorRGBA(0, 0, 0, 255)) << "nothing while the windows are put away";
}

TEST_F(EditWindowDrawTest, TheBlueprintEditorShowsItsGreyAndItsSaveQuestion)
{
    EditWindow& w = AddWindow(EditWindow::KindBlueprintEditor, "");
    DrawWindows();
    mAssembly = std::make_unique<Assembly>();
    mAssembly->mBlueprint.mName = "Cart";
    // The edit mode keeps only the pointer. The fixture owns the assembly, and TearDown clears the
    // pointer before freeing it.
    EditModeOf(mScene->Core()).mEditAssembly = mAssembly.get();
    // The grid would draw lines over the background, and the exact colour checks below could then
    // hit one.
    RuntimeOf(mScene->Core()).mDrawOptions.mBlueprintBuilderGrid = false;
    // The one stored number becomes all three channels, so 127 is expected on screen as (127, 127,
    // 127).
    mUser->SetInt("BP Edit Window BG", 127);
    // The editor places its bar at the window's top left.
    BlueprintEditor(EditedSceneOf(*NamesOf(mScene->Core()).mScene)).UpdateButtons(w, VectorI(), 0.016f);
    std::vector<ColorRGBA> frame = DrawWindows();
    for (const VectorI& p : {VectorI(234, 84), VectorI(160, 170)})
        EXPECT_EQ(At(frame, p.mX, p.mY), ColorRGBA(127, 127, 127, 255)) << p.mX << ", " << p.mY;
    EXPECT_EQ(At(frame, 30, 130), ColorRGBA(0, 0, 0, 255));

    // The pending flag is what brings the question up. It names two blueprints: the open one,
    // "Cart", and the one waiting to be loaded, whose path is shown as it is.
    mScene->Frame().mBlueprintEditLoads.mPendingBlueprintLoad = true;
    mScene->Frame().mBlueprintEditLoads.mPendingBlueprintName = "Blueprints\\Wagon.png";
    frame = DrawWindows();
    EXPECT_EQ(At(frame, 234, 84), ColorRGBA(0, 0, 0, 255)) << "black behind the question";
    // Five lines 16 units apart from the window's middle + 70 up, centred.
    const std::pair<std::string, ColorRGBA> lines[5] = {{"Save blueprint", ColorRGBA(255, 128, 0, 255)},
                                                         {"Cart", ColorRGBA(255, 255, 255, 255)},
                                                         {"before loading", ColorRGBA(255, 128, 0, 255)},
                                                         {"Blueprints\\Wagon.png", ColorRGBA(255, 255, 255, 255)},
                                                         {"?", ColorRGBA(255, 128, 0, 255)}};
    const Mesh& text = w.mTextMesh;
    for (int32_t k = 0; k < 5; ++k)
    {
        const VectorF corner(80.0f - 6.0f * float(lines[k].first.size()), 120.0f - 16.0f * float(k) - 6.0f);
        bool found = false;
        // Searches for a vertex with exactly this corner and colour, so other text in the mesh and
        // the order of the lines do not matter. Exact comparison works because the coordinates are
        // whole numbers.
        for (int32_t i = 0; i < text.mVertices.count && !found; ++i)
            found = text.mVertices.data[i] == corner && text.mColors.data[i] == lines[k].second;
        EXPECT_TRUE(found) << lines[k].first;
    }
}

TEST_F(EditWindowDrawTest, TheBlueprintEditorShowsItsBlueprintThroughItsCameraInsideItsRectangle)
{
    EditWindow& w = AddWindow(EditWindow::KindBlueprintEditor, "");
    mAssembly = std::make_unique<Assembly>();
    EditModeOf(mScene->Core()).mEditAssembly = mAssembly.get();
    RuntimeOf(mScene->Core()).mDrawOptions.mBlueprintBuilderGrid = false;
    // A green object 2 units wide at (5, 0), and a far one, both cut to the window.
    MO near;
    MO far;
    ASSERT_TRUE(near.mMeshes[0].SetQuadFromFile("Editor\\white.png", RectF(4, -1, 6, 1), ColorRGBA(0, 255, 0, 255)));
    ASSERT_TRUE(far.mMeshes[0].SetQuadFromFile("Editor\\white.png", RectF(-40, 5, 40, 40), ColorRGBA(0, 255, 0, 255)));
    mAssembly->mMOs.Add(&near);
    mAssembly->mMOs.Add(&far);
    // Zoom 0.15 shows 100 x 0.15 units across the mean of 160 and 100 pixels: 8.43 pixels a unit.
    Camera& camera = w.mCamera;
    camera.mPosition = VectorF();
    camera.mZoom = 0.15f;
    // The formula reduces to sqrt(160 x 100) / 15 = 126.5 / 15, about 8.43. Five units are then
    // about 42 pixels, which puts the near object's centre at x = 160 + 42 = 202.
    const float pixels = 160.0f / (100.0f * 0.15f * 160.0f / std::sqrt(160.0f * 100.0f));
    std::vector<ColorRGBA> frame = DrawWindows();
    const int x = 160 + int(std::lround(5.0f * pixels));
    EXPECT_TRUE(IsGreen(At(frame, x, 130))) << "the near object right of the window's middle";
    EXPECT_FALSE(IsGreen(At(frame, 160, 130))) << "the camera's centre lies in the window's middle";
    // y = 175 is 45 pixels above the middle, or about 5.3 units, just inside the far object, which
    // starts at 5. The two points after it lie over that object too, but outside the window at 180
    // and at 80.
    EXPECT_TRUE(IsGreen(At(frame, 160, 175))) << "the far object reaches the window's top";
    EXPECT_FALSE(IsGreen(At(frame, 160, 185))) << "and is cut at it";
    EXPECT_FALSE(IsGreen(At(frame, 60, 175))) << "and at its left edge";

    camera.mPosition = VectorF(5.0f, 0.0f);
    frame = DrawWindows();
    EXPECT_TRUE(IsGreen(At(frame, 160, 130))) << "moved with the camera";
    // With the camera at 5, the same pixel now looks at x = 10, beyond the near object's right
    // edge at 6.
    EXPECT_FALSE(IsGreen(At(frame, x, 130)));
    // The list holds pointers to the two local objects, so it is emptied before they go out of
    // scope and before TearDown frees the assembly.
    mAssembly->mMOs.count = 0;
}

TEST_F(EditWindowDrawTest, TheNavigationBarLiesAtTheWindowsTopOverThePage)
{
    // Built here and not through the fixture's AddWindow, which does not ask for a navigation bar.
    mWindows = std::make_unique<EditWindowMan>();
    mWindows->mWindowsHidden = 0;
    EditWindow* w = mWindows->AddWindow(VectorF(160, 100), VectorF(80, 180), true, true, EditWindow::KindHelp, "HELP",
                                        "about:blank", "", true);
    ASSERT_TRUE(w && w->mHasNavigationBar);
    w->Show();
    w->mShowElapsed = w->mShowDuration;
    PaintGreen(*w);
    const ScreenButton* back = w->mButtons.FindButton("navi back");
    // A button without a proper size would make the middle computed below meaningless, so the test
    // stops first.
    ASSERT_TRUE(back && back->GetSize().mX > 4.0f);
    const std::vector<ColorRGBA> frame = DrawWindows();
    // The button's middle, in the 63 pixels below the window's top edge.
    const VectorF middle = back->mPosition + back->GetSize() * 0.5f;
    // Button positions are relative to the bar's lower left corner, which lies on screen at x = 80
    // and y = 180 - 63 = 117.
    const ColorRGBA button = At(frame, 80 + int(middle.mX), 180 - 63 + int(middle.mY));
    EXPECT_FALSE(IsGreen(button));
    EXPECT_GT(int(button.mRed) + button.mGreen + button.mBlue, 3 * 40) << "the button, not the dark strip";
    EXPECT_FALSE(IsGreen(At(frame, 80 + 150, 180 - 3))) << "the strip covers the page's top";
    // 17 pixels below the bar's lower edge at 117, where the page must show again.
    EXPECT_TRUE(IsGreen(At(frame, 160, 100))) << "the page below it";
}

TEST_F(EditWindowDrawTest, AVideoWindowShowsTheFrameNearestItsClockFittedIn)
{
    test::InstallShippedData({"Video"});
    // 160 x 90 pictures in a 160 x 100 window: white bands of 5 above and below.
    EditWindow& w = AddWindow(EditWindow::KindPage1080, "");
    // The video is loaded before it is started; a failure in either ends the test, as there would
    // be no frames to wait for.
    ASSERT_TRUE(w.LoadVideo(u"Intro.avi"));
    ASSERT_TRUE(w.StartVideo());
    // The queue fills while this thread sleeps. The wait ends with the first frame, or gives up
    // after 500 x 10 ms = 5 seconds, and the assertion after it then reports the empty queue.
    for (int i = 0; i < 500 && w.CountQueuedVideoFrames() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_GT(w.CountQueuedVideoFrames(), 0);
    const std::vector<ColorRGBA> frame = DrawWindows();
    EXPECT_EQ(w.mShownVideoFrame, 0) << "the clock stands at 0 before the music";
    // The picture takes y 85 to 175, so y = 82 falls in the lower white band between 80 and 85.
    EXPECT_EQ(At(frame, 160, 82), ColorRGBA(255, 255, 255, 255)) << "the band below the picture";
    int dark = 0;
    // One point in each quarter of the picture, whose middle is at (160, 130). None may be white,
    // or the picture would not cover its area, and exactly one may be dark, which tells this frame
    // from a plain or uniformly dark picture.
    for (const VectorI& p : {VectorI(100, 100), VectorI(220, 100), VectorI(100, 160), VectorI(220, 160)})
    {
        const ColorRGBA c = At(frame, p.mX, p.mY);
        EXPECT_NE(c, ColorRGBA(255, 255, 255, 255)) << p.mX << ", " << p.mY;
        dark += c.mRed < 70 && c.mGreen < 70 && c.mBlue < 70;
    }
    EXPECT_EQ(dark, 1) << "the first picture's dark grey quarter";
    w.StopVideo();
    EXPECT_EQ(At(DrawWindows(), 160, 130), ColorRGBA(255, 255, 255, 255)) << "only the white ground once stopped";
}

}  // namespace
}  // namespace SLV
