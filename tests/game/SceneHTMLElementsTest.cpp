// The scene's HTML elements from real Lua scripts on the shared game: the
// statements queued for the text layer, the handler registry and the page
// calls that come back through the game's hooks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/SharedGame.h"
#include "common/SharedOwners.h"
#include "game/GameUpdate.h"
#include "gameplay/SceneUpdate.h"
#include "render/Mesh.h"
#include "render/Texture.h"
#include "script/LuaMan.h"
#include "ui/CoherentUIView.h"
#include "ui/EditWindow.h"
#include "ui/EditWindowMan.h"
#include "ui/SceneTextLayer.h"
#include "world/SceneHTMLElements.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"

namespace SLV {
namespace {

// Runs Lua scripts against the shared game's scene and checks what reaches the page and what comes
// back from it. Script calls queue statements and screen texts in SceneHTMLElements, a send moves
// them into a text layer window, and TakeQueuedScript hands them to the test as one string. In the
// other direction the tests play the page by calling gSceneHTMLUIHooks, which finds a registered
// Lua function by element, event and index. SetUp empties the statement queue and the screen texts
// but not the handlers, and the handler counter runs on, so tests compare indexes with each other
// and never with fixed numbers.
class SceneHTMLElementsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mGame = &test::SharedGame();
        mScene = &mGame->mGameScene;
        Elements().mUIHTMLCalls.clear();
        Elements().ClearScreenTexts();
        ASSERT_TRUE(mTextLayer.Init(VectorF(1280, 720), VectorF(0, 0), false, false, EditWindow::KindGameTextLayer,
                                    "", false));
    }

    SceneHTMLElements& Elements() { return Part<SceneHTMLElements>(); }
    // Must return void, as ASSERT_TRUE returns from the function it stands in. The script is
    // streamed into the message to show which one failed.
    void Run(const std::string& script) { ASSERT_TRUE(RuntimeOf(Core()).mLuaMan->RunString(script, true)) << script; }
    // Evaluates a Lua expression, not just a variable name, so a call passed here also has its
    // effects. std::stoi throws if the result is not a number.
    int Number(const std::string& name)
    {
        RuntimeOf(Core()).mLuaMan->RunString("return " + name, true);
        return int(std::stoi(Result()));
    }
    std::string Result()
    {
        std::string text;
        // RunString leaves the text of a returned value or of an error in the same place, and
        // GetError reads both. It has to be read before another script runs.
        RuntimeOf(Core()).mLuaMan->GetError(text);
        return text;
    }
    // What the next update sends to the text layer.
    std::string Sent()
    {
        // Uses the fixture's own layer, not one of the game's windows. Taking the script empties
        // the layer's queue, so each call returns only what was sent since the one before.
        SendSceneHTMLToTextLayer(Elements(), mTextLayer);
        return mTextLayer.TakeQueuedScript();
    }

    SLVGame* mGame = nullptr;
    Scene* mScene = nullptr;
    SceneCore& Core() const { return test::CoreOf(*mScene); }
    template <class Owner>
    Owner& Part() const { return test::OwnerOf<Owner>(*mScene); }
    // New for each test, so no earlier test's screen texts count as already sent.
    EditWindow mTextLayer;
};

// Statements leave in the order of the calls, with their arguments percent-encoded: a space
// becomes %20, an apostrophe %27 and a line break %0A. The clear statement joins the queue behind
// the earlier ones and does not drop them. The final slvui_clear is the layer's first set of
// screen texts, which is empty.
TEST_F(SceneHTMLElementsTest, ScriptStatementsReachTheTextLayerEncoded)
{
    Run("scene:AddUIHTMLElement('my id', 'x')");
    Run("scene:SetUIHTMLElementBounds(\"it's\", '1', '2', '3', '4')");
    Run("scene:ModifyUIHTMLElementInnerHTML('a', 'b', 'line\\nbreak')");
    Run("scene:ClearUIHTMLElements()");
    const std::string sent = Sent();
    EXPECT_EQ(sent,
              "slv_add_gui_html_element('my%20id','x', []);"
              "slv_gui_html_element_bounds('it%27s', ['1','2','3','4']);"
              "slv_modify_gui_html_element_inner_html('a','b','line%0Abreak');"
              "slv_clear_gui_html_elements();"
              "slvui_clear();");
    // The queue is empty afterwards: with nothing queued no debugger line is
    // written, and the same screen texts are not sent again.
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Sent(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr().find("UpdateUIHTMLElements"), std::string::npos);
}

// A still page paints nothing: the screen texts go to the layer when they
// change, and again to a page that loads anew.
TEST_F(SceneHTMLElementsTest, ScreenTextsAreSentOnlyWhenTheyChange)
{
    // One frame's texts, written anew each frame as the scene's scripts do.
    const auto frame = [&](const std::string& script) {
        // Clearing and writing again makes new text entries each time, so sameness has to be
        // judged by content.
        Elements().ClearScreenTexts();
        if (!script.empty())
            Run(script);
        return Sent();
    };
    // The layer is 720 high and counts from the top, so height 0 becomes row 719. The default size
    // of 18 comes out as 12.
    EXPECT_EQ(frame("scene:WriteToScreen('menu', VectorF(10, 0), false)"),
              "slvui_clear();slvui_add_label('menu',10,719,'left',12,'#FFFFFF');");
    EXPECT_EQ(frame("scene:WriteToScreen('menu', VectorF(10, 0), false)"), "") << "the same texts again";
    EXPECT_EQ(frame("scene:WriteToScreen('menu', VectorF(10, 0), false) scene:AddUIHTMLElement('e', 'x')"),
              "slv_add_gui_html_element('e','x', []);")
        << "statements go on their own";
    // The label must start right behind the 14 characters of the clear statement, so the old text
    // is wiped before the new one is added.
    EXPECT_EQ(frame("scene:WriteToScreen('play', VectorF(10, 0), false)").find("slvui_add_label('play'"),
              std::string("slvui_clear();").size())
        << "a changed text";
    // Going from one text to none is a change as well; without this clear the last text would stay
    // on the page.
    EXPECT_EQ(frame(""), "slvui_clear();") << "the texts gone";
    // A newly loaded page has none of the earlier texts, so the layer has to forget what it sent,
    // even though the texts themselves are unchanged.
    mTextLayer.OnStartLoading("file:///layer.html", true);
    EXPECT_EQ(Sent(), "slvui_clear();") << "a new page gets the texts again";
}

// Goes through the game's real update instead of Sent, with both the game and the menu text layer
// present. Only the game's layer may receive the statement, and the scene's queue must be empty
// afterwards.
TEST_F(SceneHTMLElementsTest, TheUpdateSendsToTheTextLayerOfTheCurrentScene)
{
    EditWindowMan& windows = mGame->mEditWindows;
    windows.CreateWindows(VectorI(1280, 720));
    EditWindow* game = windows.GetGameTextLayerWindow();
    EditWindow* menu = windows.GetMenuTextLayerWindow();
    ASSERT_TRUE(game && menu);
    // Empties both queues, so that what is found later was put there by the update.
    game->TakeQueuedScript();
    menu->TakeQueuedScript();
    Run("scene:AddUIHTMLElement('my id', 'x')");
    mGame->mUpdate->Update();
    // Only the start is compared, because the update may put screen texts behind the statement.
    EXPECT_EQ(game->TakeQueuedScript().find("slv_add_gui_html_element('my%20id','x', []);"), 0u);
    EXPECT_EQ(menu->TakeQueuedScript(), "");
    EXPECT_TRUE(Elements().mUIHTMLCalls.empty());
}

// Rows become 719 minus the height, so 100 gives 619, and sizes shrink by two thirds on this
// layer, so 18 gives 12 and 20 gives 13.33. The column 10.7 is cut to 10 only on sending, and the
// alpha of 128 does not appear in the colour.
TEST_F(SceneHTMLElementsTest, ScreenTextsAreScaledToTheLayerAndCountedFromTheTop)
{
    Run("scene:WriteToScreen('hi there', VectorF(10.7, 0), true, ColorRGBA(0, 255, 0, 128))");
    Run("scene:WriteToScreen('big', VectorF(5, 100), false, ColorRGBA(255, 255, 255, 255), 20)");
    EXPECT_EQ(Elements().mScreenTexts.data[0]->mPos, VectorF(10.7f, 0.0f)) << "a form with a colour keeps the position";
    EXPECT_EQ(Sent(), "slvui_clear();"
                      "slvui_add_label('hi%20there',10,719,'center',12,'#00FF00');"
                      "slvui_add_label('big',5,619,'left',13.33,'#FFFFFF');");
}

// A world point lands where the first layer's view shows it, in the view's
// pixels, plus the offset, truncated.
TEST_F(SceneHTMLElementsTest, WorldPointTextsAndLabelsStandWhereThePointShows)
{
    // The viewport and the first layer's view belong to the shared scene. They are saved here and
    // put back at the end, so later tests see their old values.
    const VectorI viewport = StepOf(Core()).mViewport;
    StepOf(Core()).mViewport = VectorI(1280, 720);
    // The first layer shows x -100 .. 100 and y -50 .. 50, unturned.
    ASSERT_TRUE(ListsOf(Core()).mLayers.GetLayer(0));
    Layer& layer = *ListsOf(Core()).mLayers.GetLayer(0);
    const RectF savedRect = layer.mViewRect;
    const VectorF savedPosition = layer.mViewPosition;
    const float savedAngle = layer.mViewAngle;
    // 200 by 100 world units on 1280 by 720 pixels, so x and y have different scales, 6.4 and 7.2,
    // and a mix-up of the two would show.
    layer.mViewRect = RectF(-100.0f, -50.0f, 100.0f, 50.0f);
    layer.mViewPosition = VectorF();
    layer.mViewAngle = 0.0f;
    const VectorF world(-50.0f, 0.0f);
    const std::string at = "VectorF(" + std::to_string(world.mX) + ", " + std::to_string(world.mY) + ")";
    const std::string offset = "VectorF(10.9, -3.5)";
    Run("scene:WriteToScreenByWorldPos('a', " + at + ")");
    Run("scene:WriteToScreenByWorldPos('b', " + at + ", " + offset + ", true)");
    Run("scene:WriteToScreenByWorldPos('c', " + at + ", " + offset + ", false, ColorRGBA(0, 255, 0, 255))");
    Run("scene:WriteToScreenByWorldPos('d', " + at + ", " + offset +
        ", false, ColorRGBA(0, 255, 0, 255), ColorRGBA(255, 0, 0, 255))");
    Run("scene:WriteToScreenByWorldPos('e', " + at + ", " + offset +
        ", true, ColorRGBA(0, 255, 0, 255), ColorRGBA(255, 0, 0, 255), 30)");
    struct Expected
    {
        VectorI mPos;
        const char* mAlign;
        ColorRGBA mColor;
        float mSize;
    };
    const ColorRGBA white(255, 255, 255, 255), green(0, 255, 0, 255);
    // x is (-50 + 100) / 200 * 1280 = 320 and y is 50 / 100 * 720 = 360. With the offset they are
    // 330.9 and 356.5, cut to 330 and 356. Cutting the offset first would give 357 for y, so the
    // order of adding and cutting matters. The second colour of the last two forms does not
    // replace the text colour.
    const Expected expected[] = {
        {{320, 360}, "left", white, 18.0f}, {{330, 356}, "center", white, 18.0f}, {{330, 356}, "left", green, 18.0f},
        {{330, 356}, "left", green, 18.0f}, {{330, 356}, "center", green, 30.0f},
    };
    ASSERT_EQ(Elements().mScreenTexts.count, 5);
    for (int i = 0; i < 5; ++i)
    {
        const ScreenText& t = *Elements().mScreenTexts.data[i];
        EXPECT_EQ(t.mPos, expected[i].mPos.GetVectorF()) << t.mText;
        EXPECT_EQ(t.mAlign, expected[i].mAlign) << t.mText;
        EXPECT_EQ(t.mColor, expected[i].mColor) << t.mText;
        EXPECT_EQ(t.mSize, expected[i].mSize) << t.mText;
    }

    // The label ends 9 pixels per character left of the point and 9 below it.
    // The frame gives the world-text mesh its font; any texture places the glyphs the same.
    Texture font;
    font.mSourceSize = VectorI(640, 240);
    Mesh label, expectedLabel;
    // Both meshes are prepared alike, so a difference in their vertices can only come from where
    // and how the text was placed.
    for (Mesh* mesh : {&label, &expectedLabel})
    {
        mesh->SetTexture(&font);
        ASSERT_TRUE(mesh->UseDefaultFont());
    }
    Elements().AddWorldLabel(label, "abc", world, VectorF(0, 30), white, ColorRGBA(0, 0, 0, 255));
    // Three characters at 9 pixels each put the start at 320 - 27 = 293. The offset raises the
    // height to 360 + 30 = 390, less 9 gives 381.
    VectorF pen(320.0f - 27.0f, 390.0f - 9.0f);
    expectedLabel.AddOutlinedText("abc", pen, 18.0f, white, ColorRGBA(0, 0, 0, 255));
    // Two empty meshes would also be equal, so the label must have drawn something.
    ASSERT_GT(label.mVertices.count, 0);
    ASSERT_EQ(label.mVertices.count, expectedLabel.mVertices.count);
    for (int32_t i = 0; i < label.mVertices.count; ++i)
        EXPECT_EQ(label.mVertices.data[i], expectedLabel.mVertices.data[i]) << i;
    StepOf(Core()).mViewport = viewport;
    layer.mViewRect = savedRect;
    layer.mViewPosition = savedPosition;
    layer.mViewAngle = savedAngle;
}

// Follows handler indexes from registration through calls, removal, a scene reset and a change of
// scene. The index is what the page sends back to name one handler among several on the same
// element and event, so it must not be given out twice.
TEST_F(SceneHTMLElementsTest, HandlersGetIndexesAndRunOneByOne)
{
    // Each handler appends its letter and the event it was given, so one string records who ran,
    // in what order and with what argument.
    Run("calls = '' function a(e) calls = calls .. 'a' .. e end function b(e) calls = calls .. 'b' .. e end");
    Run("ia = scene:AddUIHTMLEventHandler('btn', 'click', 'x', a) ib = scene:AddUIHTMLEventHandler('btn', 'click', "
        "'x', b) none = scene:AddUIHTMLEventHandler('btn', 'click', 'x', 5)");
    const int a = Number("ia");
    EXPECT_EQ(Number("ib"), a + 1);
    // A value that is no function gets 0 and uses up no index, which is why the next handler below
    // gets a + 2.
    EXPECT_EQ(Number("none"), 0);
    EXPECT_NE(Sent().find("slv_add_gui_html_event_handler('btn','click','x'," + std::to_string(a) + ");"),
              std::string::npos);

    // The page calls come through the game's hooks into the current scene.
    gSceneHTMLUIHooks.mCallEventHandler("btn", "click", a + 1);
    Run("scene:RemoveUIHTMLEventHandler('btn', 'click', " + std::to_string(a + 1) + ")");
    gSceneHTMLUIHooks.mCallEventHandler("btn", "click", a + 1);
    gSceneHTMLUIHooks.mCallEventHandler("btn", "click", a);
    gSceneHTMLUIHooks.mCallEventHandler("nobody", "click", a);
    RuntimeOf(Core()).mLuaMan->RunString("return calls", true);
    // Only two of the four calls leave a trace: b before its removal, then a. The removed index
    // and the unknown element are ignored.
    EXPECT_EQ(Result(), "bclickaclick");

    // Indexes go on across a reset.
    mGame->DoSceneReset(false);
    // The reset drops the handlers but not the counter, so a late call from the old page cannot
    // hit a new handler by its old number.
    EXPECT_FALSE(Elements().HasHandler("btn", "click", a));
    Run("function c() end ic = scene:AddUIHTMLRemoveHandler('btn', c)");
    const int c = Number("ic");
    EXPECT_EQ(c, a + 2) << "one counter for both kinds, kept through the reset";

    // And across scenes: the menu scene's next handler comes after them.
    LuaMan& menu = *RuntimeOf(test::CoreOf(mGame->mMenuScene)).mLuaMan;
    // The menu scene's Lua state may be closed. It is opened only if needed and left as it was
    // found.
    const bool wasOpen = menu.IsOpen();
    if (!wasOpen)
        menu.Open();
    // The menu scene has to be current while its script registers the handler. The switch back
    // below is needed because the scene is shared with the tests that follow.
    mGame->mCurrentScene = &mGame->mMenuScene;
    ASSERT_TRUE(menu.RunString("function d() end return scene:AddUIHTMLEventHandler('m', 'click', '', d)", true));
    std::string index;
    menu.GetError(index);
    // The menu scene has its own elements but draws from the same counter, so it goes on from c.
    EXPECT_EQ(std::stoi(index), c + 1);
    test::OwnerOf<SceneHTMLElements>(mGame->mMenuScene).ClearUIHTMLElements();
    mGame->mCurrentScene = mScene;
    if (!wasOpen)
        menu.Close();
}

// An error inside a handler must stay there: it is recorded once, with a source that names the
// element, the event and the index, and the Lua state can still run the next handler.
TEST_F(SceneHTMLElementsTest, AFailingHandlerAddsOneErrorAndTheNextRuns)
{
    Run("ran = 0 function bad() error('broken') end function good() ran = ran + 1 end "
        "ibad = scene:AddUIHTMLEventHandler('btn', 'click', '', bad) "
        "igood = scene:AddUIHTMLEventHandler('btn', 'click', '', good)");
    const int bad = Number("ibad");
    const int good = Number("igood");
    // Earlier scripts may have left errors in the shared state, and the count below has to be
    // exactly one.
    RuntimeOf(Core()).mLuaMan->ClearErrors();
    gSceneHTMLUIHooks.mCallEventHandler("btn", "click", bad);
    ASSERT_EQ(RuntimeOf(Core()).mLuaMan->GetErrorCount(), 1);
    EXPECT_EQ(RuntimeOf(Core()).mLuaMan->GetErrorEntry(0).mSource,
              "Lua GUI event callback failed for btn click (id " + std::to_string(bad) + ")");
    gSceneHTMLUIHooks.mCallEventHandler("btn", "click", good);
    EXPECT_EQ(Number("ran"), 1);
}

// Removing "btn" has to match the whole id. A search by prefix would also take the handler of
// "btn2". Both kinds of handler on the element go, the one for its removal and the one for the
// click.
TEST_F(SceneHTMLElementsTest, RemovingAnElementKeepsOthersWithTheSameStart)
{
    Run("function f() end i1 = scene:AddUIHTMLRemoveHandler('btn', f) "
        "i2 = scene:AddUIHTMLEventHandler('btn', 'click', '', f) i3 = scene:AddUIHTMLEventHandler('btn2', 'click', '', f)");
    gSceneHTMLUIHooks.mRemoveAllEventHandlers("btn");
    EXPECT_FALSE(Elements().HasHandler("btn", "", Number("i1")));
    EXPECT_FALSE(Elements().HasHandler("btn", "click", Number("i2")));
    EXPECT_TRUE(Elements().HasHandler("btn2", "click", Number("i3")));
}

// Each screen-text form stores what its row says: the form without a colour
// and the relative and world forms truncate, the others keep the position.
TEST_F(SceneHTMLElementsTest, ScreenTextFormsStoreTheirPositionsColoursAndSizes)
{
    const VectorI viewport = StepOf(Core()).mViewport;
    StepOf(Core()).mViewport = VectorI(1280, 720);
    const ColorRGBA white(255, 255, 255, 255), red(255, 0, 0, 255);
    struct Case
    {
        const char* mCall;
        VectorF mPos;
        const char* mAlign;
        ColorRGBA mColor;
        float mSize;
    };
    // p and q are in pixels, r is a fraction of the viewport and off is an added pixel offset.
    // Each has a negative part, where cutting towards zero differs from rounding down.
    const VectorF p(10.7f, -3.2f), q(-0.6f, 2.5f), r(0.1234f, -0.0567f), off(3.5f, -1.25f);
    const float W = 1280.0f, H = 720.0f;
    // Cuts towards zero: (10.7, -3.2) becomes (10, -3), while rounding down would give -4.
    auto trunc = [](VectorF v) { return VectorF(std::trunc(v.mX), std::trunc(v.mY)); };
    // For the relative forms 0.1234 * 1280 = 157.95 gives 157 and -0.0567 * 720 = -40.82 gives
    // -40. With the offset added before cutting, 161.45 gives 161 and -42.07 gives -42. The second
    // colour in a call is not the one stored in mColor.
    const Case cases[] = {
        {"WriteToScreen('a', VectorF(10.7, -3.2), true)", trunc(p), "center", white, 18.0f},
        {"WriteToScreen('b', VectorF(-0.6, 2.5), false)", trunc(q), "left", white, 18.0f},
        {"WriteToScreen('c', VectorF(10.7, -3.2), false, ColorRGBA(255, 0, 0, 255))", p, "left", red, 18.0f},
        {"WriteToScreen('d', VectorF(-0.6, 2.5), true, ColorRGBA(255, 0, 0, 255), 30)", q, "center", red, 30.0f},
        {"WriteToScreenRel('e', VectorF(0.1234, -0.0567))", trunc(VectorF(r.mX * W, r.mY * H)), "left", white, 18.0f},
        {"WriteToScreenRel('f', VectorF(0.1234, -0.0567), true, ColorRGBA(255, 0, 0, 255), ColorRGBA(0, 0, 9, 9), 25)",
         trunc(VectorF(r.mX * W, r.mY * H)), "center", red, 25.0f},
        {"WriteToScreenRel('g', VectorF(0.1234, -0.0567), VectorF(3.5, -1.25), false, ColorRGBA(255, 0, 0, 255), "
         "ColorRGBA(0, 0, 9, 9), 25)",
         trunc(VectorF(r.mX * W + off.mX, r.mY * H + off.mY)), "left", red, 25.0f},
    };
    for (const Case& c : cases)
    {
        // One text at a time, so index 0 is the text of the call under test.
        Elements().ClearScreenTexts();
        Run(std::string("scene:") + c.mCall);
        ASSERT_EQ(Elements().mScreenTexts.count, 1) << c.mCall;
        const ScreenText& t = *Elements().mScreenTexts.data[0];
        EXPECT_EQ(t.mPos, c.mPos) << c.mCall;
        EXPECT_EQ(t.mAlign, c.mAlign) << c.mCall;
        EXPECT_EQ(t.mColor, c.mColor) << c.mCall;
        EXPECT_EQ(t.mSize, c.mSize) << c.mCall;
    }
    // Written again each step, or gone after the next one.
    Part<SceneUpdate>().Update(nullptr, true);
    EXPECT_EQ(Elements().mScreenTexts.count, 0);

    // Wrong types match no form.
    EXPECT_FALSE(RuntimeOf(Core()).mLuaMan->RunString("scene:WriteToScreen('t', 1, true)", true));
    EXPECT_NE(Result().find("No matching overload"), std::string::npos);
    StepOf(Core()).mViewport = viewport;
}

// A coordinate that is no pixel position is reported once per call, naming
// it, and taken as 0 before any conversion to whole pixels.
TEST_F(SceneHTMLElementsTest, NonFiniteScreenPositionsAreReportedAndTakenAsZero)
{
    struct Case
    {
        const char* mCall;
        const char* mName;
        VectorF mPos;
    };
    // In Lua 0/0 is not a number and 1/0 is infinite, while 3e9 and 1e30 are finite but beyond a
    // 32-bit integer. Only the bad coordinate becomes 0: the first case keeps its 5.5, cut to 5.
    // The second has two bad coordinates and still reports once.
    const Case cases[] = {
        {"WriteToScreen('a', VectorF(0/0, 5.5), true)", "WriteToScreen", {0.0f, 5.0f}},
        {"WriteToScreen('b', VectorF(1/0, -1/0), true, ColorRGBA(1, 2, 3, 4))", "WriteToScreen", {0.0f, 0.0f}},
        {"WriteToScreen('c', VectorF(3e9, 7), false, ColorRGBA(1, 2, 3, 4), 20)", "WriteToScreen", {0.0f, 7.0f}},
        {"WriteToScreenRel('d', VectorF(1e30, 0.5))",
         "WriteToScreenRel",
         {0.0f, 0.5f * float(StepOf(Core()).mViewport.mY)}},
        {"WriteToScreenByWorldPos('e', VectorF(0/0, 0/0))", "WriteToScreenByWorldPos", {0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        Elements().ClearScreenTexts();
        // Cleared before every call, because the number of reports is part of what is checked.
        RuntimeOf(Core()).mLuaMan->ClearErrors();
        Run(std::string("scene:") + c.mCall);
        ASSERT_EQ(Elements().mScreenTexts.count, 1) << c.mCall;
        EXPECT_EQ(Elements().mScreenTexts.data[0]->mPos, c.mPos) << c.mCall;
        ASSERT_EQ(RuntimeOf(Core()).mLuaMan->GetErrorCount(), 1) << c.mCall;
        EXPECT_NE(RuntimeOf(Core()).mLuaMan->GetErrorEntry(0).mText.find(c.mName), std::string::npos) << c.mCall;
    }
    // The page gets whole pixels.
    EXPECT_NE(Sent().find("slvui_add_label('e',0,"), std::string::npos);
}

// Checks the queue itself, before any sending, so each text is exactly what one call adds. The
// second half covers registration and removal of handlers: refused values, removal by index and
// removal by event.
TEST_F(SceneHTMLElementsTest, ElementCallsQueueTheirExactTexts)
{
    // In the last case the Lua long brackets keep the backslash as it is, and the line break is
    // joined on behind. The encoded id and content hold no raw quote, backslash or line break that
    // could end the quoted string in the page's script.
    const std::pair<const char*, const char*> cases[] = {
        {"RemoveUIHTMLElement('x y')", "slv_remove_gui_html_element('x%20y');"},
        {"SetUIHTMLElementBounds('e', '1', '2', '3', '4')", "slv_gui_html_element_bounds('e', ['1','2','3','4']);"},
        {"ModifyUIHTMLElementStyleProperty('e', 'color', 'red', '')",
         "slv_modify_gui_html_element_style_property('e','color','red','');"},
        {"ModifyUIHTMLElementStyleEntire('e', 'a', 'b')", "slv_modify_gui_html_element_style_entire('e','a','b');"},
        {"ClearUIHTMLElements()", "slv_clear_gui_html_elements();"},
        // A quote, a backslash or a line break cannot end the string.
        {"AddUIHTMLElement([[q'b\\c]] .. '\\n', '<b>\"</b>')",
         "slv_add_gui_html_element('q%27b%5Cc%0A','%3Cb%3E%22%3C%2Fb%3E', []);"},
    };
    for (const auto& [call, queued] : cases)
    {
        Elements().mUIHTMLCalls.clear();
        Run(std::string("scene:") + call);
        ASSERT_EQ(Elements().mUIHTMLCalls.size(), 1u) << call;
        EXPECT_EQ(Elements().mUIHTMLCalls[0], queued) << call;
    }

    // A handler that is no function registers and queues nothing.
    Elements().mUIHTMLCalls.clear();
    // A string that names a function is refused like any other non-function, and so is a table.
    // Neither may leave a statement behind, or the page would hold a handler with index 0.
    EXPECT_EQ(Number("scene:AddUIHTMLEventHandler('e', 'click', '', 'f')"), 0);
    EXPECT_EQ(Number("scene:AddUIHTMLRemoveHandler('e', {})"), 0);
    EXPECT_TRUE(Elements().mUIHTMLCalls.empty());

    // Three arguments remove one handler, two every handler of the element for the event.
    Run("function f() end a = scene:AddUIHTMLEventHandler('e', 'click', '', f) "
        "b = scene:AddUIHTMLEventHandler('e', 'click', '', f) c = scene:AddUIHTMLEventHandler('e', 'hover', '', f)");
    const int a = Number("a"), b = Number("b"), c = Number("c");
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(c, a + 2);
    // Removing by index must spare b, which has the same element and event. The form without an
    // index then takes b but leaves c, which waits for another event.
    Run("scene:RemoveUIHTMLEventHandler('e', 'click', a)");
    EXPECT_FALSE(Elements().HasHandler("e", "click", a));
    EXPECT_TRUE(Elements().HasHandler("e", "click", b));
    Run("scene:RemoveUIHTMLEventHandler('e', 'click')");
    EXPECT_FALSE(Elements().HasHandler("e", "click", b));
    EXPECT_TRUE(Elements().HasHandler("e", "hover", c));
    // Removes the hover handler that is still registered, as SetUp does not clear handlers.
    Elements().ClearUIHTMLElements();
}

// A fragment or copy scene's state can register handlers while another scene
// is current: they run in their own state and go when it closes.
TEST_F(SceneHTMLElementsTest, AHandlerFromAnotherStateRunsThereAndGoesWithIt)
{
    // A state that belongs to no scene of the game. Its handler still registers with the elements
    // of the current scene, as the HasHandler check below shows.
    LuaMan other;
    other.Open();
    ASSERT_TRUE(other.RunString("hits = 0 return scene:AddUIHTMLEventHandler('m', 'click', '', "
                                "function(e) hits = hits + 1 end)",
                                true));
    std::string text;
    other.GetError(text);
    const int index = std::stoi(text);
    ASSERT_GT(index, 0);
    // The same global name in the game scene's own state. If the handler ran there, it would fail
    // on adding 1 to this string or change it.
    Run("hits = 'untouched'");
    EXPECT_TRUE(Elements().HasHandler("m", "click", index));
    gSceneHTMLUIHooks.mCallEventHandler("m", "click", index);
    ASSERT_TRUE(other.RunString("return hits", true));
    other.GetError(text);
    EXPECT_EQ(text, "1");
    RuntimeOf(Core()).mLuaMan->RunString("return hits", true);
    EXPECT_EQ(Result(), "untouched");

    // A coroutine of the other state registers in that state too.
    ASSERT_TRUE(other.RunString("co = coroutine.wrap(function() return scene:AddUIHTMLRemoveHandler('m', "
                                "function() hits = hits + 10 end) end) return co()",
                                true));
    other.GetError(text);
    const int removal = std::stoi(text);
    gSceneHTMLUIHooks.mCallEventHandler("m", "", removal);
    ASSERT_TRUE(other.RunString("return hits", true));
    other.GetError(text);
    // 1 from the click and 10 from the removal handler, so the sum shows that each ran once.
    EXPECT_EQ(text, "11");

    // Closing the state frees its functions, so its handlers must leave the registry at the same
    // time. A later call with the old index finds nothing and reports no error.
    other.Close();
    EXPECT_FALSE(Elements().HasHandler("m", "click", index));
    RuntimeOf(Core()).mLuaMan->ClearErrors();
    gSceneHTMLUIHooks.mCallEventHandler("m", "click", index);
    EXPECT_EQ(RuntimeOf(Core()).mLuaMan->GetErrorCount(), 0);
    Elements().ClearUIHTMLElements();
}

}  // namespace
}  // namespace SLV
