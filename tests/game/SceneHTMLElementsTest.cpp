// The scene's HTML elements from real Lua scripts on the shared game: the
// statements queued for the text layer, the handler registry and the page
// calls that come back through the game's hooks.
#include <gtest/gtest.h>

#include <string>

#include "common/SharedGame.h"
#include "ui/CoherentUIView.h"
#include "game/GameUpdate.h"
#include "ui/EditWindow.h"
#include "ui/EditWindowMan.h"
#include "ui/SceneTextLayer.h"
#include "render/Mesh.h"
#include "script/LuaMan.h"
#include "render/Texture.h"
#include "world/SceneHTMLElements.h"
#include "world/scene/Scene.h"

namespace SLV {
namespace {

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

    SceneHTMLElements& Elements() { return mScene->HTMLElements(); }
    void Run(const std::string& script) { ASSERT_TRUE(mScene->mLuaMan->RunString(script, true)) << script; }
    int Number(const std::string& name)
    {
        mScene->mLuaMan->RunString("return " + name, true);
        return int(std::stoi(Result()));
    }
    std::string Result()
    {
        std::string text;
        mScene->mLuaMan->GetError(text);
        return text;
    }
    // What the next update sends to the text layer.
    std::string Sent()
    {
        SendSceneHTMLToTextLayer(Elements(), mTextLayer);
        return mTextLayer.TakeQueuedScript();
    }

    SLVGame* mGame = nullptr;
    Scene* mScene = nullptr;
    EditWindow mTextLayer;
};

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
    // The queue is empty afterwards: with nothing queued no debugger line is written.
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Sent(), "slvui_clear();");
    EXPECT_EQ(::testing::internal::GetCapturedStderr().find("UpdateUIHTMLElements"), std::string::npos);
}

TEST_F(SceneHTMLElementsTest, TheUpdateSendsToTheTextLayerOfTheCurrentScene)
{
    EditWindowMan& windows = mGame->mEditWindows;
    windows.CreateWindows(VectorI(1280, 720));
    EditWindow* game = windows.GetGameTextLayerWindow();
    EditWindow* menu = windows.GetMenuTextLayerWindow();
    ASSERT_TRUE(game && menu);
    game->TakeQueuedScript();
    menu->TakeQueuedScript();
    Run("scene:AddUIHTMLElement('my id', 'x')");
    mGame->mUpdate->Update();
    EXPECT_EQ(game->TakeQueuedScript().find("slv_add_gui_html_element('my%20id','x', []);slvui_clear();"), 0u);
    EXPECT_EQ(menu->TakeQueuedScript(), "");
    EXPECT_TRUE(Elements().mUIHTMLCalls.empty());
}

TEST_F(SceneHTMLElementsTest, ScreenTextsAreScaledToTheLayerAndCountedFromTheTop)
{
    Run("scene:WriteToScreen('hi there', VectorF(10.7, 0), true, ColorRGBA(0, 255, 0, 128))");
    Run("scene:WriteToScreen('big', VectorF(5, 100), false, ColorRGBA(255, 255, 255, 255), 20)");
    EXPECT_EQ(Elements().mScreenTexts.data[0]->mPos, VectorI(10, 0));
    EXPECT_EQ(Sent(), "slvui_clear();"
                      "slvui_add_label('hi%20there',10,719,'center',12,'#00FF00');"
                      "slvui_add_label('big',5,619,'left',13.33,'#FFFFFF');");
}

// A world point lands where the first layer's view shows it, in the view's
// pixels, plus the offset, truncated.
TEST_F(SceneHTMLElementsTest, WorldPointTextsAndLabelsStandWhereThePointShows)
{
    const VectorI viewport = mScene->mViewport;
    mScene->mViewport = VectorI(1280, 720);
    // The first layer shows x -100 .. 100 and y -50 .. 50, unturned.
    ASSERT_TRUE(mScene->mLayers.GetLayer(0));
    Layer& layer = *mScene->mLayers.GetLayer(0);
    const RectF savedRect = layer.mViewRect;
    const VectorF savedPosition = layer.mViewPosition;
    const float savedAngle = layer.mViewAngle;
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
    const Expected expected[] = {
        {{320, 360}, "left", white, 18.0f}, {{330, 356}, "center", white, 18.0f}, {{330, 356}, "left", green, 18.0f},
        {{330, 356}, "left", green, 18.0f}, {{330, 356}, "center", green, 30.0f},
    };
    ASSERT_EQ(Elements().mScreenTexts.count, 5);
    for (int i = 0; i < 5; ++i)
    {
        const ScreenText& t = *Elements().mScreenTexts.data[i];
        EXPECT_EQ(t.mPos, expected[i].mPos) << t.mText;
        EXPECT_EQ(t.mAlign, expected[i].mAlign) << t.mText;
        EXPECT_EQ(t.mColor, expected[i].mColor) << t.mText;
        EXPECT_EQ(t.mSize, expected[i].mSize) << t.mText;
    }

    // The label ends 9 pixels per character left of the point and 9 below it.
    // The frame gives the world-text mesh its font; any texture places the glyphs the same.
    Texture font;
    font.mSourceSize = VectorI(640, 240);
    Mesh label, expectedLabel;
    for (Mesh* mesh : {&label, &expectedLabel})
    {
        mesh->SetTexture(&font);
        ASSERT_TRUE(mesh->UseDefaultFont());
    }
    Elements().AddWorldLabel(label, "abc", world, VectorF(0, 30), white, ColorRGBA(0, 0, 0, 255));
    VectorF pen(320.0f - 27.0f, 390.0f - 9.0f);
    expectedLabel.AddOutlinedText("abc", pen, 18.0f, white, ColorRGBA(0, 0, 0, 255));
    ASSERT_GT(label.mVertices.count, 0);
    ASSERT_EQ(label.mVertices.count, expectedLabel.mVertices.count);
    for (int32_t i = 0; i < label.mVertices.count; ++i)
        EXPECT_EQ(label.mVertices.data[i], expectedLabel.mVertices.data[i]) << i;
    mScene->mViewport = viewport;
    layer.mViewRect = savedRect;
    layer.mViewPosition = savedPosition;
    layer.mViewAngle = savedAngle;
}

TEST_F(SceneHTMLElementsTest, HandlersGetIndexesAndRunOneByOne)
{
    Run("calls = '' function a(e) calls = calls .. 'a' .. e end function b(e) calls = calls .. 'b' .. e end");
    Run("ia = scene:AddUIHTMLEventHandler('btn', 'click', 'x', a) ib = scene:AddUIHTMLEventHandler('btn', 'click', "
        "'x', b) none = scene:AddUIHTMLEventHandler('btn', 'click', 'x', 5)");
    const int a = Number("ia");
    EXPECT_EQ(Number("ib"), a + 1);
    EXPECT_EQ(Number("none"), 0);
    EXPECT_NE(Sent().find("slv_add_gui_html_event_handler('btn','click','x'," + std::to_string(a) + ");"),
              std::string::npos);

    // The page calls come through the game's hooks into the current scene.
    gSceneHTMLUIHooks.mCallEventHandler("btn", "click", a + 1);
    Run("scene:RemoveUIHTMLEventHandler('btn', 'click', " + std::to_string(a + 1) + ")");
    gSceneHTMLUIHooks.mCallEventHandler("btn", "click", a + 1);
    gSceneHTMLUIHooks.mCallEventHandler("btn", "click", a);
    gSceneHTMLUIHooks.mCallEventHandler("nobody", "click", a);
    mScene->mLuaMan->RunString("return calls", true);
    EXPECT_EQ(Result(), "bclickaclick");

    // Indexes go on across a reset.
    mGame->DoSceneReset(false);
    EXPECT_FALSE(Elements().HasHandler("btn", "click", a));
    Run("function c() end ic = scene:AddUIHTMLRemoveHandler('btn', c)");
    const int c = Number("ic");
    EXPECT_GT(c, a + 1);

    // And across scenes: the menu scene's next handler comes after them.
    LuaMan& menu = *mGame->mMenuScene.mLuaMan;
    const bool wasOpen = menu.IsOpen();
    if (!wasOpen)
        menu.Open();
    mGame->mCurrentScene = &mGame->mMenuScene;
    ASSERT_TRUE(menu.RunString("function d() end return scene:AddUIHTMLEventHandler('m', 'click', '', d)", true));
    std::string index;
    menu.GetError(index);
    EXPECT_GT(std::stoi(index), c);
    mGame->mMenuScene.HTMLElements().ClearUIHTMLElements();
    mGame->mCurrentScene = mScene;
    if (!wasOpen)
        menu.Close();
}

TEST_F(SceneHTMLElementsTest, AFailingHandlerAddsOneErrorAndTheNextRuns)
{
    Run("ran = 0 function bad() error('broken') end function good() ran = ran + 1 end "
        "ibad = scene:AddUIHTMLEventHandler('btn', 'click', '', bad) "
        "igood = scene:AddUIHTMLEventHandler('btn', 'click', '', good)");
    const int bad = Number("ibad");
    const int good = Number("igood");
    mScene->mLuaMan->ClearErrors();
    gSceneHTMLUIHooks.mCallEventHandler("btn", "click", bad);
    ASSERT_EQ(mScene->mLuaMan->GetErrorCount(), 1);
    EXPECT_EQ(mScene->mLuaMan->GetErrorEntry(0).mSource,
              "Lua GUI event callback failed for btn click (id " + std::to_string(bad) + ")");
    gSceneHTMLUIHooks.mCallEventHandler("btn", "click", good);
    EXPECT_EQ(Number("ran"), 1);
}

TEST_F(SceneHTMLElementsTest, RemovingAnElementKeepsOthersWithTheSameStart)
{
    Run("function f() end i1 = scene:AddUIHTMLRemoveHandler('btn', f) "
        "i2 = scene:AddUIHTMLEventHandler('btn', 'click', '', f) i3 = scene:AddUIHTMLEventHandler('btn2', 'click', '', f)");
    gSceneHTMLUIHooks.mRemoveAllEventHandlers("btn");
    EXPECT_FALSE(Elements().HasHandler("btn", "", Number("i1")));
    EXPECT_FALSE(Elements().HasHandler("btn", "click", Number("i2")));
    EXPECT_TRUE(Elements().HasHandler("btn2", "click", Number("i3")));
}

}  // namespace
}  // namespace SLV
