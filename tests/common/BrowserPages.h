// The set-up of the tests that show pages on the one shared headless browser:
// the shipped editor pages, a hidden GL window whose context the page
// textures are made in, and one texture record every page draws into.
// GamePageTest adds a game object whose hooks are the editor's frame, with
// the current scene's Lua state open, and shown windows of any kind.
// Test programs using these take the "browser" resource lock.
#pragma once

#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/HiddenGLWindow.h"
#include "common/ScratchFolder.h"
#include "common/SharedBrowser.h"
#include "common/SharedOwners.h"
#include "common/ShippedData.h"
#include "editor/EditorFrame.h"
#include "foundation/Vector.h"
#include "foundation/settings/SLVConfig.h"
#include "game/FrameClock.h"
#include "game/SLVGame.h"
#include "render/Texture.h"
#include "render/TextureMan.h"
#include "render/gl/GLTexture.h"
#include "script/LuaMan.h"
#include "ui/CoherentUI.h"
#include "ui/CoherentUIView.h"
#include "ui/EditWindow.h"
#include "ui/EditWindowMan.h"
#include "world/SceneRuntime.h"

namespace SLV::test {

class BrowserPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallShippedData({"Editor"});
        SharedHtmlUI();
        ASSERT_TRUE(gCoherentUI && gCoherentUI->mStarted);
        ASSERT_TRUE(mMain.Open("pages", 64, 64));
        mContext = SDL_GL_CreateContext(mMain.Window());
        ASSERT_TRUE(mContext) << SDL_GetError();
        glGenTextures(1, &mRecord.mName);
    }
    void TearDown() override
    {
        if (mRecord.mName)
            glDeleteTextures(1, &mRecord.mName);
        if (mContext)
            SDL_GL_DeleteContext(mContext);
        mContext = nullptr;
    }

    // Draws the window's page into the shared record, loads it and waits
    // until it is ready and, for a local page, answers the engine.
    static ::testing::AssertionResult WaitForPage(EditWindow& window, GLTexture& record, bool local)
    {
        window.EnsureTexture();
        if (!window.mTexture)
            return ::testing::AssertionFailure() << "no page texture for " << window.mTitle;
        window.mTexture->mGLTexture = &record;
        window.Update(0.0f);
        if (!window.mView)
            return ::testing::AssertionFailure() << "no view for " << window.mTitle;
        if (!UpdateUntil(*window.mView, [&] {
                window.Update(0.01f);
                return window.mView->IsPageReady() && (!local || window.mView->AreBindingsReady());
            }))
            return ::testing::AssertionFailure() << window.mTitle << " did not load";
        return ::testing::AssertionSuccess();
    }
    // The page's value of a JavaScript expression, as text.
    static std::string Read(EditWindow& window, const std::string& expression)
    {
        std::string answer;
        EXPECT_TRUE(window.ExecuteScriptGetResult("return String(" + expression + ")", answer)) << expression;
        return answer;
    }

    // The windows' page textures are made in it.
    TextureMan mTextures;
    HiddenGLWindow mMain;
    SDL_GLContext mContext = nullptr;
    GLTexture mRecord;
};

class GamePageTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        if (HasFatalFailure())
            return;
        mGame.SetShellHooks(&mFrame, nullptr, nullptr);
        Lua().Open();
        mGame.mClock.mFrameTime = 0.25f;
        if (!gSLVOptions)
            mOptions = std::make_unique<SLVConfig>();
    }
    void TearDown() override
    {
        // The views go before the record they draw into and the context.
        for (int32_t i = 0; i < mGame.mEditWindows.mWindows.count; ++i)
        {
            EditWindow* w = mGame.mEditWindows.mWindows.data[i];
            w->mView.reset();
            if (w->mTexture)
                w->mTexture->mGLTexture = nullptr;
        }
        Lua().Close();
        mGame.SetShellHooks(nullptr, nullptr, nullptr);
        BrowserPageTest::TearDown();
    }

    LuaMan& Lua() { return *RuntimeOf(Current()).mLuaMan; }
    // The current scene's core and owners.
    SceneCore& Current() { return CoreOf(*mGame.mCurrentScene); }
    template <class Owner>
    Owner& CurrentOwner()
    {
        return OwnerOf<Owner>(*mGame.mCurrentScene);
    }
    // A shown window of the kind with the page at url, loaded (null when it
    // did not load), its script queued before it was ready dropped.
    EditWindow* ShownPage(int32_t kind, const std::string& title, const std::string& url,
                          VectorF size = VectorF(64, 48), bool local = true)
    {
        EditWindow* w =
            mGame.mEditWindows.AddWindow(size, VectorF(0, size.mY), true, true, kind, title, url, "", false);
        EXPECT_TRUE(w) << title;
        if (!w)
            return nullptr;
        const ::testing::AssertionResult loaded = WaitForPage(*w, mRecord, local);
        EXPECT_TRUE(loaded);
        if (!loaded)
            return nullptr;
        w->mVisible = true;
        w->TakeQueuedScript();
        return w;
    }

    TempDataFolder mFolder;
    std::unique_ptr<SLVConfig> mOptions;
    SLVGame mGame;
    EditorFrame mFrame{mGame};
};

}  // namespace SLV::test
