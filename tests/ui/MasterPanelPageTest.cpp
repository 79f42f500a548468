// The shipped master edit panel and colour picker pages on the real headless
// browser: their clicks leave Lua that the poll runs in the current scene's
// state, and what that Lua queues comes back into the same page.
#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/BrowserPages.h"
#include "common/ScratchFolder.h"
#include "common/SharedBrowser.h"
#include "common/ShippedData.h"
#include "editor/EditorFrame.h"
#include "foundation/Drives.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "game/FrameClock.h"
#include "game/SLVGame.h"
#include "platform/win/WinApi.h"
#include "render/Texture.h"
#include "render/TextureMan.h"
#include "render/gl/GLTexture.h"
#include "script/LuaMan.h"
#include "ui/CoherentUI.h"
#include "ui/CoherentUIView.h"
#include "ui/EditWindow.h"
#include "ui/EditWindowMan.h"
#include "world/SceneEditMode.h"
#include "world/SceneRuntime.h"

namespace SLV {
namespace {

class MasterPanelPage : public test::GamePageTest
{
protected:
    void SetUp() override
    {
        GamePageTest::SetUp();
        if (HasFatalFailure())
            return;
        mSavedConfig = gUserConfig;
        mConfig.mEulaAccepted = true;
        gUserConfig = &mConfig;
        // The mode pages stand first in the table, as the game builds it.
        for (int32_t mode = 0; mode <= 10; ++mode)
            mGame.mEditWindows.AddWindow(VectorF(64, 48), VectorF(0, 48), true, true, EditWindow::KindEditModePage,
                                         "mode", "", "", false);
        mFrame.mMaterials.mColorTableFile = mFolder.DrivePath() + u"\\ColorPickerTable.slv";
    }
    void TearDown() override
    {
        if (gUserConfig == &mConfig)
            gUserConfig = mSavedConfig;
        GamePageTest::TearDown();
    }

    // A shipped page in a shown window of the kind, loaded and answering.
    EditWindow* Shipped(int32_t kind, const std::string& file)
    {
        const std::string url = test::FileUrl(win::NativePath(ResolvePath(u"DATA:Editor")) + "/" + file);
        return ShownPage(kind, file, url, VectorF(640, 200));
    }
    // Two polls: the first takes the page's Lua and queues the answer, the
    // frame delivers it; the wait lets the page run what it was sent.
    void Poll(EditWindow& w)
    {
        mFrame.mPoll.mPollTime = 1.0f;
        mFrame.PollEditWindows(false, false);
        Read(w, "0");
    }

    UserConfig mConfig;
    UserConfig* mSavedConfig = nullptr;
};

TEST_F(MasterPanelPage, ButtonsShowWhichWindowsAreOpenAndClicksToggleThem)
{
    EditWindowMan& windows = mGame.mEditWindows;
    EditWindow* library = windows.AddWindow(VectorF(64, 48), VectorF(0, 48), true, true,
                                            EditWindow::KindTextureLibrary, "textures", "", "", false);
    ASSERT_TRUE(library);
    windows.mWindows.data[4]->mVisible = true;
    EditModeOf(Current()).mEditWhat = 4;
    EditWindow* panel = Shipped(EditWindow::KindMasterEditPanel, "slv_master_panel.html");
    ASSERT_TRUE(panel && panel->mView);

    // The page asks on load; the mode pages' button and the mode light up.
    Poll(*panel);
    EXPECT_EQ(Read(*panel, "document.getElementById('win1').className"), "lit");
    EXPECT_EQ(Read(*panel, "document.getElementById('win3').className"), "");
    EXPECT_EQ(Read(*panel, "document.getElementById('mode4').className"), "lit");

    // A click on the texture library's button opens it and lights the button.
    ASSERT_TRUE(panel->ExecuteScript("document.getElementById('win3').click();"));
    Poll(*panel);
    EXPECT_TRUE(library->mVisible);
    EXPECT_EQ(Read(*panel, "document.getElementById('win3').className"), "lit");

    // A mode button switches the mode and the panel follows.
    ASSERT_TRUE(panel->ExecuteScript("document.getElementById('mode7').click();"));
    Poll(*panel);
    EXPECT_EQ(EditModeOf(Current()).mEditWhat, 7);
    EXPECT_EQ(Read(*panel, "document.getElementById('mode7').className"), "lit");
    EXPECT_EQ(Read(*panel, "document.getElementById('mode4').className"), "");
    EXPECT_EQ(RuntimeOf(Current()).mLuaMan->GetErrorCount(), 0);
}

TEST_F(MasterPanelPage, TheColourPickerShowsAndStoresItsTable)
{
    EditWindow* picker = Shipped(EditWindow::KindColorPicker, "slv_color_picker.html");
    ASSERT_TRUE(picker && picker->mView);
    Poll(*picker);
    EXPECT_EQ(Read(*picker, "pick_table.length"), "576");

    // A right click stores the current colour at its place in the table.
    ASSERT_TRUE(picker->ExecuteScript("refresh_color('10','20','30','40');"
                                      "document.getElementById('cell27').dispatchEvent("
                                      "new MouseEvent('contextmenu', {bubbles: true}));"));
    Poll(*picker);
    EXPECT_EQ(mFrame.mMaterials.mColorTable[2 * 12 + 3], ColorRGBA(10, 20, 30, 40));
    EXPECT_TRUE(std::filesystem::exists(mFolder.NativePath() + "/ColorPickerTable.slv"));
    EXPECT_EQ(RuntimeOf(Current()).mLuaMan->GetErrorCount(), 0);
}

}  // namespace
}  // namespace SLV
