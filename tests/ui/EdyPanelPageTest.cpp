// A generated panel in the shipped panel page on the real headless browser:
// the page text becomes controls, and the controls' Lua waits for the poll.
#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "common/BrowserPages.h"
#include "common/SharedBrowser.h"
#include "common/ShippedData.h"
#include "foundation/Strings.h"
#include "render/Texture.h"
#include "render/TextureMan.h"
#include "render/gl/GLTexture.h"
#include "ui/CoherentUI.h"
#include "ui/CoherentUIView.h"
#include "ui/EditModePages.h"
#include "ui/EditWindow.h"

namespace SLV {
namespace {

class EdyPanelPageTest : public test::BrowserPageTest
{
protected:
    void TearDown() override
    {
        // The window is a member and is destroyed only after TearDown has returned, when the base
        // class has finished its own. So the view is released and the texture's link to its GL
        // texture is cut while the base class still has everything up.
        mWindow.mView.reset();
        if (mWindow.mTexture)
            mWindow.mTexture->mGLTexture = nullptr;
        BrowserPageTest::TearDown();
    }

    // The shipped page of an edit mode, loaded and answering scripts.
    void OpenPanel(int mode) { OpenPage(WStringToString(GetEditModePageName(mode)) + ".html"); }
    void OpenPage(const std::string& name)
    {
        EditWindow& w = mWindow;
        ASSERT_TRUE(w.Init(VectorF(320, 480), VectorF(0, 480), true, true, 0, "panel", false));
        // The address is handed over through the pending fields, and the load starts in the
        // updates that WaitForPage runs.
        w.mPendingURL = GetEditorPageBaseURL() + name;
        w.mPendingLoad = true;
        ASSERT_TRUE(WaitForPage(w, mRecord, true));
        // The panel can be used only once its script has defined reload_edy_page. Asking with
        // typeof is possible at any moment, since an undefined name gives "undefined" and no
        // error.
        ASSERT_TRUE(test::UpdateUntil(*w.mView, [&] {
            w.Update(0.01f);
            std::string answer;
            return w.ExecuteScriptGetResult("typeof reload_edy_page", answer) && answer == "function";
        }));
    }
    // An ASSERT can't stand in a function that returns a value, so a failed script is recorded and
    // the test goes on with the answer it has.
    std::string Ask(const std::string& script)
    {
        std::string answer;
        EXPECT_TRUE(mWindow.ExecuteScriptGetResult(script, answer)) << script;
        return answer;
    }

    EditWindow mWindow;
};

TEST_F(EdyPanelPageTest, AGeneratedPageBuildsItsControls)
{
    OpenPanel(0);
    ZurOzududa builder;
    EdyPage& page = *builder.mPages.data[0];
    // Adding a control also selects it, which is why the SetControlParam calls that follow reach
    // it without an index.
    builder.AddNewControl("slider");
    builder.SetControlParam(0, "\"speed\"");
    builder.SetControlParam(1, "25");
    builder.SetControlParam(5, "\"slv:SetTimeSpeed(edy_value)\"");
    builder.AddNewControl("button");
    builder.SetControlParam(0, "\"ok\"");
    // The value is script source with its own quotes and escapes. The single quote is the risky
    // part, because each item stands in single quotes on the page text.
    builder.SetControlParam(1, "\"O'K \\\"now\\\"\"");
    builder.SetControlParam(4, "\"slv:Quit()\"");
    ASSERT_EQ(page.mControls.count, 2);

    // The first call throws away any Lua queued while the page was loading, so that the later read
    // holds just what the test caused.
    ASSERT_TRUE(mWindow.ExecuteScript("get_lua_script(); reload_edy_page(" + builder.GetPageScript(0) + ");"));
    EXPECT_EQ(Ask("document.getElementById('speed').type"), "range");
    EXPECT_EQ(Ask("document.getElementById('speed').value"), "25");
    EXPECT_EQ(Ask("document.getElementById('ok').textContent"), "O'K \"now\"");

    // The controls' Lua waits for the poll, one statement after another.
    ASSERT_TRUE(mWindow.ExecuteScript("document.getElementById('ok').click();"
                                      "var s = document.getElementById('speed'); s.value = 40;"
                                      "s.dispatchEvent(new Event('input'));"));
    // The button's Lua comes out as it was given, while the slider's gets edy_value set to the new
    // 40 in front. Lua needs no separator between statements, so blanks are enough.
    EXPECT_EQ(Ask("get_lua_script()"), "slv:Quit() edy_value = 40 slv:SetTimeSpeed(edy_value)");
    // Reading empties the queue, so a poll never runs the same Lua twice. The brackets make an
    // empty answer visible.
    EXPECT_EQ(Ask("'[' + get_lua_script() + ']'"), "[]");

    // A reload replaces the panel.
    builder.DeleteSelectedControl();
    // The button was added last and was still selected, so it is the one deleted.
    ASSERT_TRUE(mWindow.ExecuteScript("reload_edy_page(" + builder.GetPageScript(0) + ");"));
    EXPECT_EQ(Ask("String(document.getElementById('ok'))"), "null");
    EXPECT_EQ(Ask("String(!!document.getElementById('speed'))"), "true");
}

TEST_F(EdyPanelPageTest, AlignedControlsSitInTheirCells)
{
    OpenPanel(6);
    ZurOzududa builder;
    // The builder adds to its selected page, so this has to match the page whose text is sent
    // below.
    builder.mPages.selected = 6;
    builder.AddNewControl("align");
    builder.SetControlParam(0, "\"line\"");
    builder.SetControlParam(4, "1");
    builder.SetControlParam(5, "60");
    // Three labels for two cells, so that the last one falls back to the panel's root.
    for (const char* id : {"\"a\"", "\"b\"", "\"c\""})
    {
        builder.AddNewControl("label");
        builder.SetControlParam(0, id);
        builder.SetControlParam(1, "\"text\"");
    }
    builder.AddNewControl("javascript");
    builder.SetControlParam(0, "window.ranScript = 'yes';");
    ASSERT_TRUE(mWindow.ExecuteScript("reload_edy_page(" + builder.GetPageScript(6) + ");"));
    EXPECT_EQ(Ask("document.getElementById('a').parentNode.id"), "line_td0");
    EXPECT_EQ(Ask("document.getElementById('b').parentNode.id"), "line_td1");
    EXPECT_EQ(Ask("document.getElementById('c').parentNode.id"), "edy_root");
    // The bare number 60 of cell 1 arrives as a width in pixels.
    EXPECT_EQ(Ask("document.getElementById('line_td1').style.width"), "60px");
    EXPECT_EQ(Ask("window.ranScript"), "yes");

    ASSERT_TRUE(mWindow.ExecuteScript("edy_select_control('b');"));
    // The count proves that no other element is marked, the second part that the right one is.
    EXPECT_EQ(Ask("document.querySelectorAll('.edy_selected').length + ' ' + "
                  "document.getElementById('b').classList.contains('edy_selected')"),
              "1 true");
}

// The builder page asks for its state in Lua and shows the engine's answers.
TEST_F(EdyPanelPageTest, TheBuilderPageSendsLuaAndShowsTheControlsList)
{
    // OpenPage waits for reload_edy_page here too, so the builder page has to define it like the
    // panels do.
    OpenPage("slv_edy_builder.html");
    // Empties the queue, as the check below expects the new Lua at position 0.
    Ask("get_lua_script()");
    ASSERT_TRUE(mWindow.ExecuteScript("document.getElementById('kind').value = 'slider'; builder_add();"));
    const std::string lua = Ask("get_lua_script()");
    EXPECT_EQ(lua.find("slv:GetZurOzududa():AddNewControl('slider')"), 0u) << lua;
    EXPECT_NE(lua.find("z:GetControlsList()"), std::string::npos) << lua;

    // No Lua runs in this test. A local builder stands in for the engine, and its answers are
    // passed to the page by hand.
    ZurOzududa builder;
    builder.AddNewControl("button");
    builder.SetControlParam(0, "\"ok\"");
    builder.AddNewControl("javascript");
    // The list goes first, since an entry can be selected only once it exists. Index 1 is the
    // second control.
    ASSERT_TRUE(mWindow.ExecuteScript("update_listbox('controls','" + PercentEncode(builder.GetControlsList()) +
                                      "'); update_listbox('selected','" + PercentEncode("[1]") + "');"));
    // The entries show the controls' names: the quoted value 0 for the button and the fixed
    // "script" for the javascript control.
    EXPECT_EQ(Ask("var o = document.getElementById('controls').options; o.length + ' ' + o[0].text + ' ' + "
                  "o[1].text + ' ' + document.getElementById('controls').selectedIndex"),
              "2 \"ok\" script 1");
}

}  // namespace
}  // namespace SLV
