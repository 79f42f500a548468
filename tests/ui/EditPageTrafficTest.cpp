// The edit pages' traffic on the real headless browser: the poll takes each
// local page's Lua and runs it in a real scene's Lua state, the control
// updates that Lua queues reach the same page, the console answers, the
// error notice and the errors page follow the scene's error ring, and the
// colour picker gets its start. Pages are our shipped scripts or small ones
// written into a temporary data folder.
#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "assembly/Assembly.h"
#include "common/BrowserPages.h"
#include "common/ScratchFolder.h"
#include "common/SharedBrowser.h"
#include "common/ShippedData.h"
#include "editor/EditorFrame.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "game/FrameClock.h"
#include "game/GameUpdate.h"
#include "game/SLVGame.h"
#include "gameplay/SceneContent.h"
#include "gameplay/SceneServices.h"
#include "persistence/BlueprintFileIO.h"
#include "persistence/BlueprintUndo.h"
#include "platform/win/WinApi.h"
#include "render/PictureMan.h"
#include "render/Texture.h"
#include "render/TextureMan.h"
#include "render/gl/GLTexture.h"
#include "script/LuaClassMan.h"
#include "script/LuaMan.h"
#include "script/LuaPresetMan.h"
#include "ui/CoherentUI.h"
#include "ui/CoherentUIView.h"
#include "ui/EditWindow.h"
#include "ui/EditWindowMan.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneWorldCalls.h"

namespace SLV {
namespace {

namespace fs = std::filesystem;

// An answer that ends in this text is run, and the part before it is kept as a listened command:
// 'last = 1' plus the marker is listed as 'last = 1'. The tests rely on it matching what the poll
// looks for, spaces included. It holds no quote character, so it can be set between quotes in
// JavaScript as it is.
const char* const Marker = " --[[ SLV lua script update: --]] ";

// One page served over HTTP on loopback, standing in for an online page.
class LoopbackServer
{
public:
    // Binds to port 0, so the system picks a free port and test runs side by side do not collide.
    // If any step fails, the constructor returns early with mPort still 0 and no thread started,
    // which is what a test has to check before it uses URL().
    explicit LoopbackServer(const std::string& html) : mHtml(html)
    {
        mSocket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // getsockname both reads and writes this length, so it must hold the size of the address
        // beforehand.
        socklen_t length = sizeof(address);
        // The chain stops at the first call that fails. getsockname has to come after bind, since
        // only then does the address hold the port that was chosen.
        if (mSocket < 0 || bind(mSocket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            listen(mSocket, 8) != 0 || getsockname(mSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        mPort = ntohs(address.sin_port);
        // Started last, so that Serve() finds the listening socket and the page text already in
        // place.
        mThread = std::thread([this] { Serve(); });
    }
    // The order matters: set the flag, wake the thread, join it, and only then close the socket.
    // Closing before the join would free the descriptor number while Serve() might still pass it
    // to accept.
    ~LoopbackServer()
    {
        mStop = true;
        // On Linux this makes an accept that is blocked on the listening socket return with an
        // error. Without it the join below could wait for ever for a client that never comes.
        if (mSocket >= 0)
            shutdown(mSocket, SHUT_RDWR);
        if (mThread.joinable())
            mThread.join();
        if (mSocket >= 0)
            close(mSocket);
    }
    std::string URL() const { return "http://127.0.0.1:" + std::to_string(mPort) + "/page.html"; }
    int mPort = 0;

private:
    // Handles one connection at a time and gives the same page to each request, whatever its path,
    // because the request is never parsed.
    void Serve()
    {
        while (!mStop)
        {
            // A failed accept ends the thread. That is also how the destructor's shutdown gets it
            // out of the loop.
            const int client = accept(mSocket, nullptr, nullptr);
            if (client < 0)
                return;
            // The request is read once and its content dropped. The (void)! form silences the
            // compiler's warning about an unused result, which a plain cast to void does not do in
            // GCC.
            char request[4096];
            (void)!read(client, request, sizeof(request));
            // Content-Length counts bytes, which is what size() gives, so the browser knows where
            // the page ends. The Connection header agrees with the close() after the reply.
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                                      std::to_string(mHtml.size()) + "\r\nConnection: close\r\n\r\n" + mHtml;
            (void)!write(client, reply.data(), reply.size());
            close(client);
        }
    }
    std::string mHtml;
    int mSocket = -1;
    // Written by the thread that destroys the server and read by the serving thread, hence atomic.
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

// A real game object with the editor's frame as its hooks, the current
// scene's Lua state open, and pages on the one shared browser.
class EditPageTrafficTest : public test::GamePageTest
{
protected:
    // A shown window whose page has loaded and (local pages) answers the engine.
    EditWindow* Page(int32_t kind, const std::string& title, const std::string& url, bool local = true)
    {
        return ShownPage(kind, title, url, VectorF(64, 48), local);
    }
    // A page of the temporary folder with the shipped page scripts; body
    // holds its own elements and script.
    EditWindow* LocalPage(int32_t kind, const std::string& title, const std::string& body)
    {
        // The title is also the file name, so two pages with the same title in one test share a
        // file and the later call overwrites the earlier text.
        const std::string file = title + ".html";
        // The script paths are relative, so the temporary folder has to sit beside the Editor
        // folder. The body comes after both scripts, which lets a test replace or wrap what they
        // define, such as get_lua_script or restore_block.
        mFolder.WriteFile(file, "<!DOCTYPE html><html><head><meta charset='utf-8'>"
                                "<script src='../Editor/slv_page.js'></script>"
                                "<script src='../Editor/slv_edy_page.js'></script></head><body>" +
                                    body + "</body></html>");
        return Page(kind, title, test::FileUrl(mFolder.NativePath() + "/" + file));
    }
    // A page whose get_lua_script answers the JavaScript expression answer.
    EditWindow* Answering(int32_t kind, const std::string& title, const std::string& answer)
    {
        // The answer is placed in the page as JavaScript source, so Lua text needs its own quotes:
        // "'last = 1'" makes the page return last = 1, while "'a' + 'b'" would be joined in the
        // page first.
        return LocalPage(kind, title, "<script>function get_lua_script() { return " + answer + "; }</script>");
    }
    // Runs a return statement in the scene's Lua state and fetches the returned text through
    // GetError, which hands out results as well as errors. A global that was never set reads as
    // "nil", and a number as its text, such as "1".
    std::string Global(const std::string& name)
    {
        Lua().RunString("return tostring(" + name + ")", true);
        std::string value;
        Lua().GetError(value);
        return value;
    }
    // Both flags are off for an ordinary poll. The blueprint page test turns them on to ask for
    // the text layers' delivery instead.
    void Poll() { mFrame.PollEditWindows(false, false); }
};

// ---- Polling

TEST_F(EditPageTrafficTest, APagesLuaUpdatesItsOwnControlInTheSamePoll)
{
    // The page queues Lua while it loads. A single poll must fetch that Lua, run it with this
    // window as the caller, and bring the resulting checkbox call back to the page before the
    // value is read.
    EditWindow* panel = LocalPage(0, "panel",
                                  "<input type='checkbox' id='grid'>"
                                  "<script>edy_lua(\"slv:EdyUpdateCheckbox('grid', true)\");</script>");
    ASSERT_TRUE(panel && panel->mView);
    Poll();
    EXPECT_EQ(Read(*panel, "document.getElementById('grid').checked"), "true");
    EXPECT_EQ(Lua().GetErrorCount(), 0) << Lua().GetErrorEntry(0).mText;

    // Any other script has no calling window: nothing is queued anywhere.
    ASSERT_TRUE(Lua().RunString("slv:EdyUpdateCheckbox('grid', false)", true));
    EXPECT_EQ(panel->mQueuedScript, "");
}

TEST_F(EditPageTrafficTest, ThePollRunsAtMostOncePerFrame)
{
    // The counter goes up each time the page is asked, so it shows how often the poll reached the
    // page. The empty answer keeps Lua out of the test.
    EditWindow* page = LocalPage(0, "counting", "<script>var asked = 0;"
                                                "function get_lua_script() { ++asked; return ''; }</script>");
    ASSERT_TRUE(page && page->mView);
    // Half a second is longer than the poll interval bracketed at the end of this test, yet each
    // call may ask only once: the counter must read 1, 2, 3.
    mGame.mClock.mFrameTime = 0.5f;
    for (int frame = 1; frame <= 3; ++frame)
    {
        Poll();
        EXPECT_EQ(Read(*page, "asked"), std::to_string(frame));
    }
    // From zero, one frame of 0.15 is too short for a poll, but the second brings the sum to 0.30
    // and the page is asked again. The interval thus lies above 0.15 and at or below 0.30.
    mFrame.mPoll.mPollTime = 0.0f;
    mGame.mClock.mFrameTime = 0.15f;
    Poll();
    EXPECT_EQ(Read(*page, "asked"), "3");
    Poll();
    EXPECT_EQ(Read(*page, "asked"), "4");
}

// Pages show names and pictures of downloaded files: whatever they answer,
// the windows after them are still polled and errors go to the ring.
TEST_F(EditPageTrafficTest, NoAnswerStopsThePoll)
{
    const std::string marker = std::string("'") + Marker + "'";
    // Each page gives a different awkward answer: the word undefined, a marker with nothing before
    // it, a Lua error, no function at all, an empty text, and one of more than 3 million
    // characters. The page named "last" comes at the end, so its global being set proves that none
    // of the others ended the loop.
    EditWindow* pages[] = {
        Answering(0, "undefined", "'undefined'"),
        Answering(0, "marker", marker),
        Answering(EditWindow::KindMasterEditPanel, "master", "'master = 1' + " + marker),
        Answering(0, "broken", "'error(\"boom\")'"),
        LocalPage(0, "lacking", "<p>no function</p>"),
        Answering(0, "empty", "''"),
        Answering(0, "huge", "'junk ' + 'x'.repeat(3 << 20)"),
        Answering(0, "last", "'last = 1' + " + marker),
    };
    for (EditWindow* w : pages)
        ASSERT_TRUE(w && w->mView);
    // A page that never loaded.
    EditWindow* unloaded =
        mGame.mEditWindows.AddWindow(VectorF(64, 48), VectorF(0, 48), true, true, 0, "unloaded",
                                     test::FileUrl(mFolder.NativePath() + "/last.html"), "", false);
    ASSERT_TRUE(unloaded);
    // Made visible by hand, so that being hidden is not the reason why the poll gets nothing from
    // it. It has the same URL as the "last" page, but that page has not been loaded into this
    // window.
    unloaded->mVisible = true;

    Poll();
    EXPECT_EQ(Global("master"), "1");
    EXPECT_EQ(Global("last"), "1");
    // Just one entry is expected. The master panel's Lua did run, as its global shows, but it is
    // not listed; the bare marker leaves no empty entry; and the marker itself is cut off.
    EXPECT_EQ(mFrame.mPoll.mListenedCommands, std::vector<std::string>{"last = 1"});
    EXPECT_EQ(gSLVOptions->mLastLuaEditString, "last = 1");
    // The broken page's error, and the huge answer's unless the view cut it to nothing.
    ASSERT_GE(Lua().GetErrorCount(), 1);
    ASSERT_LE(Lua().GetErrorCount(), 2);
    // Entry 0 is the newest. The broken page is polled before the huge one, so its error is always
    // the oldest: index 0 when it is alone, index 1 when the huge answer failed too.
    const LuaError& broken = Lua().GetErrorEntry(Lua().GetErrorCount() - 1);
    EXPECT_EQ(broken.mSource, "edit window script; window: broken");
    EXPECT_NE(broken.mText.find("boom"), std::string::npos);
    if (Lua().GetErrorCount() == 2)
    {
        EXPECT_EQ(Lua().GetErrorEntry(0).mSource, "edit window script; window: huge");
        // The answer was about 3 MB, so a limit of 1 MB shows that the stored error does not carry
        // the whole script along.
        EXPECT_LT(Lua().GetErrorEntry(0).mText.size(), size_t(1) << 20);
    }
}

// Only local pages give Lua: a page from the network answers nothing.
// The BLUEPRINT mode page opens the block of the blueprint editor's tab, told
// once each time the tab changes.
TEST_F(EditPageTrafficTest, TheBlueprintPageOpensTheCurrentTabsBlockOnce)
{
    // The window list must start empty so that the two mode pages below are the first and second
    // windows in it.
    ASSERT_EQ(mGame.mEditWindows.mWindows.count, 0);
    ASSERT_TRUE(LocalPage(EditWindow::KindEditModePage, "scene", ""));
    // The wrapper notes each id and then calls the shipped restore_block, so the test sees how
    // often the page was told and the block still really opens. The id is noted first, so it
    // counts even if the page has no such element.
    EditWindow* page = LocalPage(EditWindow::KindEditModePage, "blueprint",
                                 "<div id='blueprint_def_poses' style='display:none'></div>"
                                 "<script>var opened = [];"
                                 "var restore = restore_block;"
                                 "restore_block = function(id, open) { opened.push(id); restore(id, open); };</script>");
    ASSERT_TRUE(page && page->mView);
    // Tab 4 belongs to the poses block. Two polls follow, and the single id in the list shows that
    // the second one did not tell the page again.
    CurrentOwner<BlueprintUndo>().mBlueprintEdit.mEditWhat = 4;
    Poll();
    Poll();
    EXPECT_EQ(Read(*page, "opened.join()"), "blueprint_def_poses");
    EXPECT_EQ(Read(*page, "document.getElementById('blueprint_def_poses').style.display"), "");

    CurrentOwner<BlueprintUndo>().mBlueprintEdit.mEditWhat = 1;
    Poll();
    // The page has no joints element, so only the recorded id can be checked here.
    EXPECT_EQ(Read(*page, "opened.join()"), "blueprint_def_poses,blueprint_def_joints");
    // The text layers' delivery never reaches the mode pages.
    CurrentOwner<BlueprintUndo>().mBlueprintEdit.mEditWhat = 0;
    // The tab has changed once more, so an ordinary poll would have a reason to tell the page. The
    // count staying at 2 shows that this form of the poll leaves it alone.
    mFrame.PollEditWindows(true, true);
    EXPECT_EQ(Read(*page, "opened.length"), "2");
}

TEST_F(EditPageTrafficTest, AnOnlinePageGivesNoLua)
{
    // This page does not load the shipped scripts, so it brings its own handler that evaluates a
    // request and sends back the result with its id. It would therefore answer if it were asked,
    // and a missing "remote" global means that it was not run.
    LoopbackServer server("<html><body><script>"
                          "engine.on('ExeScriptGetResult', function (s, id) { engine.call('GetResultString',"
                          " String((new Function(s))()), id); });"
                          "function get_lua_script() { return 'remote = 1'; }</script></body></html>");
    // Port 0 means that the socket could not be set up. Stopping here keeps that apart from a
    // failure of the poll.
    ASSERT_GT(server.mPort, 0);
    EditWindow* online = Page(0, "online", server.URL(), false);
    ASSERT_TRUE(online && online->mView);
    // The control case: its global proves that the poll took place, so the missing "remote" is not
    // just the result of a poll that never ran.
    EditWindow* local = Answering(0, "local", "'local_ran = 1'");
    ASSERT_TRUE(local && local->mView);
    Poll();
    EXPECT_EQ(Global("remote"), "nil");
    EXPECT_EQ(Global("local_ran"), "1");
    EXPECT_EQ(Lua().GetErrorCount(), 0);
}

// The text layers hold the scenes' elements, and the help window any page it
// was led to: their pages are never asked for Lua, whatever they define.
TEST_F(EditPageTrafficTest, OnlyTheEditorsOwnPagesGiveLua)
{
    // Each page sets a global of its own, so one poll tells which of them were run. The mode page
    // is the one that must answer, which shows that the poll was working.
    EditWindow* pages[] = {
        Answering(EditWindow::KindGameTextLayer, "game layer", "'game_layer = 1'"),
        Answering(EditWindow::KindMenuTextLayer, "menu layer", "'menu_layer = 1'"),
        Answering(EditWindow::KindHelp, "help", "'help = 1'"),
        Answering(EditWindow::KindEditModePage, "mode page", "'mode_page = 1'"),
    };
    for (EditWindow* w : pages)
        ASSERT_TRUE(w && w->mView);
    // An element's error handler answering unasked, as scene HTML could.
    pages[0]->ExecuteScript("engine.call('GetResultString', 'unasked = 1', 1)");
    Poll();
    EXPECT_EQ(Global("game_layer"), "nil");
    EXPECT_EQ(Global("menu_layer"), "nil");
    EXPECT_EQ(Global("help"), "nil");
    EXPECT_EQ(Global("unasked"), "nil");
    EXPECT_EQ(Global("mode_page"), "1");
}

// ---- Console and notice

TEST_F(EditPageTrafficTest, TheConsoleShowsResultsAndTheListenedCommandsOnce)
{
    EditWindow* console = Page(1, "LUA CONSOLE (F8)", GetEditorPageBaseURL() + "slv_lua_console.html");
    ASSERT_TRUE(console && console->mView);
    EditWindow* edits = Answering(0, "edits", "'edited = 1' + '" + std::string(Marker) + "'");
    ASSERT_TRUE(edits && edits->mView);
    // This leaves a command pending in the shipped console page, which hands it over at the next
    // poll. Lua works out 6*7, and the result is written back to the page as 42.
    console->ExecuteScript("console_pending = 'return 6*7';");
    Poll();
    EXPECT_EQ(Read(*console, "document.getElementById('results').textContent"), "42");
    EXPECT_EQ(Read(*console, "document.getElementById('listened').textContent"), "edited = 1");
    // Delivery empties the list, so the same command is not sent to the console a second time.
    EXPECT_TRUE(mFrame.mPoll.mListenedCommands.empty());
    // The other page now answers nothing. If the next poll still added a line to the console, it
    // could only be a repeat of the old command.
    edits->ExecuteScript("get_lua_script = function () { return ''; };");
    Poll();
    EXPECT_EQ(Read(*console, "document.getElementById('listened').childNodes.length"), "1");

    // Without a live console the list keeps the first 500.
    console->mView.reset();
    // One below the limit: the first poll adds entry 500 and the second finds the list full, so
    // its command is dropped rather than pushing out an older one.
    mFrame.mPoll.mListenedCommands.assign(499, "older");
    edits->ExecuteScript("get_lua_script = function () { return 'x = 1' + '" + std::string(Marker) + "'; };");
    Poll();
    Poll();
    ASSERT_EQ(mFrame.mPoll.mListenedCommands.size(), 500u);
    EXPECT_EQ(mFrame.mPoll.mListenedCommands.back(), "x = 1");
}

TEST_F(EditPageTrafficTest, TheNoticeShowsUnseenErrorsAndTheLoggersNewestError)
{
    test::InstallShippedData({"Textures/Fonts/FontWhite32.png"});
    PictureMan pictures;
    // The logger is a global object. One is made only if none exists yet, and it then lasts until
    // the end of this test.
    std::unique_ptr<SLVLogger> logger;
    if (!gSLVLogger)
        logger = std::make_unique<SLVLogger>();
    Mesh& mesh = CurrentOwner<SceneServices>().HUDMesh(SceneServices::LuaErrorSlot);
    const ColorRGBA red(255, 0, 0, 255);
    const std::string line = "LUA ERROR(S) DETECTED (Ctrl + F8 to show report)";
    // Spaces take room in the line but get no vertices, so only the other characters are counted.
    // Each of them adds four vertices to the mesh.
    auto glyphs = [](const std::string& text) {
        return int32_t(std::count_if(text.begin(), text.end(), [](char c) { return c != ' '; }));
    };
    // The first glyph's lower-left corner, its size and colour.
    auto expectLineAt = [&](int32_t firstVertex, VectorF at) {
        // An ASSERT inside a lambda leaves only the lambda, not the test. It is needed here to
        // keep the reads below within the vertex array.
        ASSERT_GT(mesh.mVertices.count, firstVertex + 2);
        EXPECT_EQ(mesh.mVertices.data[firstVertex], at);
        // The vertex two places on is the opposite corner of the glyph, so a glyph at (100, 30)
        // must reach (108, 38).
        EXPECT_EQ(mesh.mVertices.data[firstVertex + 2], at + VectorF(8, 8));
        EXPECT_EQ(mesh.mColors.data[firstVertex], red);
    };

    // A cleared ring is a change, but there is nothing to report.
    Lua().ClearErrors();
    // Makes the seen count differ from the change count, so the notice is worked out again
    // although the ring is empty.
    Lua().mErrorsSeen = Lua().mErrorsChanged - 1;
    mFrame.DrawLuaErrorNotice();
    // The check goes by height and not by an empty mesh, because a logger error from earlier may
    // still be shown. That line starts at y 18 and its glyphs are 8 high, so it ends at 26, below
    // the notice line at 30.
    for (int32_t i = 0; i < mesh.mVertices.count; ++i)
        EXPECT_LT(mesh.mVertices.data[i].mY, 30.0f) << "the notice line was drawn";

    EditWindow* broken = Answering(0, "broken", "'error(\"boom\")'");
    ASSERT_TRUE(broken && broken->mView);
    Poll();
    mFrame.DrawLuaErrorNotice();
    ASSERT_TRUE(mesh.mTexture) << "the shipped font did not load";
    expectLineAt(0, VectorF(100, 30));
    // The line has 40 characters other than spaces, which makes 160 vertices. The logger's line
    // "ERROR:disk full" adds 14 glyphs, or 56 vertices, and starts right behind them.
    const int32_t noticeVertices = glyphs(line) * 4;

    SLVLogger::Error("disk full");
    mFrame.DrawLuaErrorNotice();
    ASSERT_EQ(mesh.mVertices.count, noticeVertices + glyphs("ERROR:disk full") * 4);
    expectLineAt(noticeVertices, VectorF(100, 18));

    // Cleaned up: only the logger's line stays, until the next page error.
    ASSERT_TRUE(Lua().RunString("slv:CleanUpLuaResults()", true));
    EXPECT_EQ(Lua().GetErrorCount(), 0);
    // Cleaning up also resets the revision last sent to the errors page. No longer matching the
    // ring's count, it gets the page filled again.
    EXPECT_EQ(mGame.mUpdate->mLuaErrorsRevisionSent, -1);
    mFrame.DrawLuaErrorNotice();
    EXPECT_EQ(mesh.mVertices.count, glyphs("ERROR:disk full") * 4);
    expectLineAt(0, VectorF(100, 18));
    // The broken page still answers with the same failing script, so this poll puts a new error in
    // the ring and the notice line comes back above the logger's.
    Poll();
    mFrame.DrawLuaErrorNotice();
    expectLineAt(0, VectorF(100, 30));
}

// ---- Control updates

// A window with a page, for the texts the updates queue; no browser needed.
class ControlUpdatesTest : public ::testing::Test
{
protected:
    // Hooks the editor's frame into the game and adds one window as the target of the updates.
    // Nothing is loaded, so the queued texts stay in the window until Sent() takes them.
    void SetUp() override
    {
        mGame.SetShellHooks(&mFrame, nullptr, nullptr);
        mWindow = mGame.mEditWindows.AddWindow(VectorF(64, 48), VectorF(0, 48), true, true, 0, "panel", "", "",
                                               false);
        ASSERT_TRUE(mWindow);
        // The window was added with an empty URL. The flag is cleared by hand so that updates are
        // queued for it as for a window with a page.
        mWindow->mNoPage = false;
        // Updates go to the calling window, which is the one set here. With -1 there is no caller,
        // and the tests use that to check that nothing is sent.
        mGame.mEditWindows.SetCurrentWindow(0);
    }
    // The members are destroyed in reverse order, so mFrame goes before mGame. Taking the hooks
    // out first keeps the game from holding a pointer to a frame that is gone.
    void TearDown() override { mGame.SetShellHooks(nullptr, nullptr, nullptr); }
    // Taking the text also empties the queue, so each call returns only what was sent since the
    // one before.
    std::string Sent() { return mWindow->TakeQueuedScript(); }

    // The order of these members counts: mFrame is built from mGame, and mUpdates refers to a part
    // of mFrame. Each must be declared after what it uses.
    TextureMan mTextures;
    SLVGame mGame;
    EditorFrame mFrame{mGame};
    EdyControlUpdates& mUpdates = mFrame.mControls;
    EditWindow* mWindow = nullptr;
};

TEST_F(ControlUpdatesTest, CallTextsQuoteIdsAsTheyAreAndEncodeTextValues)
{
    struct Case
    {
        std::function<void()> mCall;
        const char* mSent;
    };
    // Ids keep their quotes as they are ("my id's"), while text values are percent-encoded. Floats
    // are cut to four decimals, so 0.123456 is sent as 0.1235, and whole values lose the point, so
    // -3.0 is sent as -3. A colour without alpha has 256 in the fourth place.
    const Case cases[] = {
        {[&] { mUpdates.EdyUpdateTextbox("my id's", "a b'c"); }, "update_textbox('my id's','a%20b%27c');"},
        {[&] { mUpdates.EdyUpdateButton("b", "line\nend"); }, "update_button('b','line%0Aend');"},
        {[&] { mUpdates.EdyUpdateCheckbox("grid", true); }, "update_checkbox('grid','true');"},
        {[&] { mUpdates.EdyUpdateSlider("s", 0.123456f); }, "update_slider('s','0.1235');"},
        {[&] { mUpdates.EdyUpdateNumber("n", -3.0f); }, "update_number('n','-3');"},
        {[&] { mUpdates.EdyUpdateRadio("r", -2); }, "update_radio('r','-2');"},
        {[&] { mUpdates.EdyUpdateLuaBoxReadOnly("l", true); }, "update_luabox_readonly('l','nocursor');"},
        {[&] { mUpdates.EdyUpdateListBox("list", "['a%20b']", 4); }, "update_listbox('list',['a%20b'],4);"},
        {[&] { mUpdates.EdyUpdateColor("c", ColorRGB(1, 2, 3)); }, "update_color('c','1','2','3','256');"},
        {[&] { mUpdates.EdyUpdateColor("c", ColorRGBA(1, 2, 3, 4)); }, "update_color('c','1','2','3','4');"},
        {[&] { mUpdates.EdyUpdateLabel("l", false); }, "update_label('l','No');"},
        {[&] { mUpdates.EdyUpdateLabel("l", IntervalI(2, 5)); }, "update_label('l','2..5');"},
        {[&] { mUpdates.EdyUpdateLabel("l", RectI(1, 2, 3, 4)); }, "update_label('l','1,2..3,4');"},
        {[&] { mUpdates.EdyUpdateLabel("l", VectorF(0.5f, 2.0f)); }, "update_label('l','0.5,2');"},
        {[&] { mUpdates.EdyUpdateEnabled("listbox", "x", false); }, "disable_listbox('x');"},
    };
    for (const Case& c : cases)
    {
        c.mCall();
        EXPECT_EQ(Sent(), c.mSent);
    }
    // Without a calling window nothing goes anywhere.
    mGame.mEditWindows.SetCurrentWindow(-1);
    mUpdates.EdyUpdateCheckbox("grid", true);
    EXPECT_EQ(Sent(), "");
}

// Lua picks the overload by the value's type.
TEST_F(ControlUpdatesTest, LuaReachesEachFormByTheValuesType)
{
    // This is the Lua state of the game's current scene. The fixture does not open it, so the test
    // opens it here and closes it at the end.
    LuaMan& lua = *RuntimeOf(test::CoreOf(*mGame.mCurrentScene)).mLuaMan;
    lua.Open();
    struct Case
    {
        const char* mLua;
        const char* mSent;
    };
    // Expected texts show which overload was chosen: true becomes Yes, 2.25 stays a number, and 'a
    // b' is encoded as text. EdyUpdateStringBox and EdyUpdateTextbox end in the same page call.
    const Case cases[] = {
        {"slv:EdyUpdateLabel('l', true)", "update_label('l','Yes');"},
        {"slv:EdyUpdateLabel('l', 2.25)", "update_label('l','2.25');"},
        {"slv:EdyUpdateLabel('l', 'a b')", "update_label('l','a%20b');"},
        {"slv:EdyUpdateLabel('l', VectorI(3, -4))", "update_label('l','3,-4');"},
        {"slv:EdyUpdateLabel('l', ColorRGB(1, 2, 3))", "update_label('l','1,2,3');"},
        {"slv:EdyUpdateLabel('l', ColorRGBA(1, 2, 3, 4))", "update_label('l','1,2,3,4');"},
        {"slv:EdyUpdateLabel('l', IntervalF(0.5, 1))", "update_label('l','0.5..1');"},
        {"slv:EdyUpdateColor('c', ColorRGB(1, 2, 3))", "update_color('c','1','2','3','256');"},
        {"slv:EdyUpdateTexture('t', 'x')", "update_texture('t','x',1,1,0,0,0,0);"},
        {"slv:EdyUpdateStringBoxEnabled('s', true)", "enable_stringbox('s');"},
        {"slv:EdyUpdateStringBox('s', 'q')", "update_textbox('s','q');"},
        {"slv:EdyUpdateTextbox('s', 'q')", "update_textbox('s','q');"},
        {"slv:EdyUpdateLabel('l', false)", "update_label('l','No');"},
        {"slv:EdyUpdateLabel('l', VectorF(0.5, 2))", "update_label('l','0.5,2');"},
        {"slv:EdyUpdateLabel('l', IntervalI(2, 5))", "update_label('l','2..5');"},
        {"slv:EdyUpdateLabel('l', RectI(1, 2, 3, 4))", "update_label('l','1,2..3,4');"},
        {"slv:EdyUpdateLabel('l', RectF(0.5, 1, 2, 3))", "update_label('l','0.5,1..2,3');"},
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(lua.RunString(c.mLua, true)) << c.mLua;
        EXPECT_EQ(Sent(), c.mSent) << c.mLua;
    }
    // A value of no listed class, or a value where a sound set is expected,
    // matches no form: luabind's error, nothing sent.
    for (const char* call : {"slv:EdyUpdateLabel('l', {})", "slv:EdyUpdateLabel('l', slv)",
                             "slv:EdyUpdateColor('c', {})", "slv:EdyCopySoundSet(1)", "slv:EdyPasteSoundSetList(1)",
                             "slv:PlaySong({}, 1)", "slv:SaveColorPickerTableColor(1, 2)"})
    {
        // A failed match must make the whole script fail, not pass quietly. The error text is
        // taken out after each call, so every round looks at its own message.
        EXPECT_FALSE(lua.RunString(call, true)) << call;
        std::string error;
        lua.GetError(error);
        EXPECT_NE(error.find("No matching overload found, candidates:"), std::string::npos) << call << ": " << error;
        EXPECT_EQ(Sent(), "") << call;
    }
    lua.Close();
}

TEST_F(ControlUpdatesTest, OnlyFrameGridTextureNamesSendTheirCell)
{
    test::InstallShippedData({"Textures/Editor"});
    PictureMan pictures;
    // The picture is there, yet a plain name sends no rectangle.
    Texture* plain = mTextures.AcquireTextureUtf8("Editor\\white.png", nullptr);
    // The size check shows that the picture really loaded. The zeros in the message below
    // therefore come from the plain name and not from a missing picture.
    ASSERT_TRUE(plain && plain->mSourceRect.mP2.mX > 0);
    mUpdates.EdyUpdateTexture("t", "Editor\\white.png");
    EXPECT_EQ(Sent(), "update_texture('t','Editor%5Cwhite%2Epng',1,1,0,0,0,0);");
    // The part after '>' names the cell, here 2,1. The update itself loads this texture, which is
    // why FindTexture can find it under the full name afterwards.
    const std::string grid = "Editor\\white.png>2,1";
    mUpdates.EdyUpdateTexture("t", grid, VectorI(2, 1));
    const Texture* cell = mTextures.FindTexture(StringToWString(grid));
    ASSERT_TRUE(cell);
    // The rectangle is stored as two corners, but the page gets the first corner followed by width
    // and height, hence the subtractions in the expected text.
    const RectI r = cell->mSourceRect;
    EXPECT_GT(r.mP2.mX - r.mP1.mX, 0);
    EXPECT_EQ(Sent(), "update_texture('t','" + PercentEncode(grid) + "',2,1," + std::to_string(r.mP1.mX) + "," +
                          std::to_string(r.mP1.mY) + "," + std::to_string(r.mP2.mX - r.mP1.mX) + "," +
                          std::to_string(r.mP2.mY - r.mP1.mY) + ");");
    // Gives back the reference taken by AcquireTextureUtf8 above. The cell was only looked up, so
    // it is not released here.
    mTextures.ReleaseTexture(plain);
}

TEST_F(ControlUpdatesTest, DropZonesAreStoredOnTheCallingWindow)
{
    // The numbers are width, height, x and y, in that order, while the stored rectangle starts
    // with the position: 100, 50, 10, 5 becomes RectF(10, 5, 100, 50).
    mUpdates.EdyUpdateDropTargetsAdd("Blueprint", "Drop here", "spawn()", 100, 50, 10, 5);
    mUpdates.EdyUpdateDropTargetsAdd("blueprint", "", "", 0, 0, 1, 1);
    ASSERT_EQ(mWindow->mDropTargets.count, 2);
    const DropTargetRect& zone = *mWindow->mDropTargets.data[0];
    EXPECT_EQ(zone.mKind, 3);
    EXPECT_EQ(zone.mRect, RectF(10, 5, 100, 50));
    EXPECT_EQ(zone.mLabel, "Drop here");
    EXPECT_EQ(zone.mScript, "spawn()");
    EXPECT_FALSE(zone.mShowBorder);
    EXPECT_TRUE(zone.mPageHandlesDrop);
    // Kind names are matched with their case: "Blueprint" gives 3, but "blueprint" is not
    // recognised and gives 0. The zone is stored all the same.
    EXPECT_EQ(mWindow->mDropTargets.data[1]->mKind, 0);
    mUpdates.EdyUpdateDropTargetsClear();
    EXPECT_EQ(mWindow->mDropTargets.count, 0);
}

TEST_F(ControlUpdatesTest, TheBuilderSelectionGoesToItsPageOnly)
{
    // No control selected: nothing is sent.
    mUpdates.EdySelectControlByZurOzududa();
    EXPECT_EQ(Sent(), "");
    ZurOzududa& builder = mGame.mEditModePages;
    builder.SelectPageOfMode(0);
    ASSERT_TRUE(builder.AddNewControl("label"));
    // The quotes are part of the parameter's value. The call that is sent contains 'lbl' just as
    // it stands here.
    builder.SetControlParam(0, "'lbl'");
    // With no calling window the script still arrives in the panel's queue, so the target does not
    // depend on who called.
    mGame.mEditWindows.SetCurrentWindow(-1);
    mUpdates.EdySelectControlByZurOzududa();
    // The typeof test lets a page that does not define the function ignore the script instead of
    // raising an error.
    EXPECT_EQ(Sent(), "if (typeof edy_select_control == 'function') {edy_select_control('lbl');}");
}

// ---- Picker and errors page

TEST_F(ControlUpdatesTest, ThePickerGetsItsStartAndTheFocus)
{
    EditWindow* picker = mGame.mEditWindows.AddWindow(VectorF(64, 48), VectorF(0, 48), true, true, 2,
                                                      "COLOR PICKER", "", "", false);
    ASSERT_TRUE(picker);
    picker->mNoPage = false;
    ColorPickerPage& page = mFrame.mPicker;
    // The last argument is a percent-encoded label, decoded for the window title: "Sky%20colour"
    // becomes "Sky colour". The "%20" before it goes on to the page unchanged, as does the quote
    // in the id.
    page.ColorPickStart("c'1", ColorRGBA(1, 2, 3, 4), "slv:Set(", ")", "%20", "Sky%20colour");
    EXPECT_EQ(picker->TakeQueuedScript().find("pick_color_start_rgba('c'1','1','2','3','4','slv:Set(',')','%20');"),
              0u);
    EXPECT_TRUE(picker->mVisible);
    EXPECT_EQ(mGame.mEditWindows.GetFocusedWindow(), picker);
    EXPECT_EQ(picker->mTitle, "COLOR PICKER - Sky colour");
    // A colour without alpha uses the rgb form of the call, with three numbers. The empty label
    // must bring back the plain title and not leave the earlier one behind.
    page.ColorPickStart("c", ColorRGB(9, 8, 7), "a", "b", "c", "");
    EXPECT_NE(picker->TakeQueuedScript().find("pick_color_start_rgb('c','9','8','7','a','b','c');"),
              std::string::npos);
    EXPECT_EQ(picker->mTitle, "COLOR PICKER");
}

TEST_F(EditPageTrafficTest, TheErrorsPageShowsTheNewestErrorsWhenTheRingChanged)
{
    EditWindow* errors = Page(8, "LUA ERRORS (Ctrl + F8)", GetEditorPageBaseURL() + "slv_lua_res.html");
    ASSERT_TRUE(errors && errors->mView);
    for (const char* message : {"first", "second", "third"})
        Lua().AddError(message, "test", 7);
    // A reference to the game's own value, not a copy, because the Lua call further down changes
    // that value and refresh() has to see it.
    int32_t& sent = mGame.mUpdate->mLuaErrorsRevisionSent;
    // As the game's update does each frame while the page shows.
    auto refresh = [&] {
        // The page is filled only if the ring's count differs from the value passed in. Storing
        // the count afterwards is what makes the next refresh do nothing while no error is added.
        mFrame.UpdateLuaErrorsPage(sent);
        sent = Lua().mErrorsChanged;
    };
    refresh();
    // Copied before the poll, which delivers the queue to the page and empties it. The last check
    // compares a forced second sending with this text.
    const std::string queued = errors->mQueuedScript;
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // revision is set before anything else in the script.
    EXPECT_EQ(queued.rfind("lua_res_window_revision = " + std::to_string(Lua().mErrorsChanged) + ";", 0), 0u);
    Poll();
    EXPECT_EQ(Read(*errors, "document.getElementById('lres_box0_1').textContent"),
              "ERROR: third \nINFO: test (Frame: 7, Occurrence: 1)");
    // The newest error is in box 0, so the first of the three is in box 2. The 13 characters
    // compared are "ERROR: first " with its closing space.
    EXPECT_EQ(Read(*errors, "document.getElementById('lres_box2_1').textContent").substr(0, 13), "ERROR: first ");
    EXPECT_EQ(Read(*errors, "document.getElementById('lres_box3_1').textContent"), "");
    EXPECT_EQ(Read(*errors, "lua_res_window_revision"), std::to_string(Lua().mErrorsChanged));

    refresh();
    EXPECT_EQ(errors->mQueuedScript, "");
    // Sets the sent revision to -1, which never equals the ring's count here. The ring itself is
    // unchanged, so the next refresh must queue exactly the same text again.
    ASSERT_TRUE(Lua().RunString("slv:EdyUpdateLuaResWindow(-1)", true));
    refresh();
    EXPECT_EQ(errors->mQueuedScript, queued);
}

// ---- Scripts of downloaded items

TEST_F(EditPageTrafficTest, ADownloadedBlueprintsHookMayNotReachOutsideTheGame)
{
    std::unique_ptr<SLVLogger> logger;
    if (!gSLVLogger)
        logger = std::make_unique<SLVLogger>();
    // Blueprints register their scripts as objects of the class "Blueprint".
    std::unique_ptr<LuaClassMan> classes;
    std::unique_ptr<LuaPresetMan> presets;
    if (!gLuaClassMan)
        classes = std::make_unique<LuaClassMan>();
    if (!gLuaPresetMan)
        presets = std::make_unique<LuaPresetMan>();
    // The state was open before the class and preset managers above may have been made. Opening it
    // again lets it start with them in place.
    Lua().Close();
    Lua().Open();
    SceneCore& scene = Current();
    // The process id keeps runs that happen at the same time out of each other's folders. The item
    // is loaded from under Downloaded, and the test checks below that its script object is marked
    // so.
    const std::u16string folder = u"Blueprints\\Downloaded\\tmp_traffic_" + IntToWString(getpid());
    std::vector<std::string> made;
    // Collects the item's folder under the data root and under the script, texture and audio
    // roots, so that all four can be removed at the end.
    for (const char16_t* root : {u"", u"Scripts\\", u"Textures\\", u"Audio\\"})
        made.push_back(win::NativePath(ResolvePath(u"DATA:" + std::u16string(root) + folder)));
    Assembly* saved = ListsOf(scene).mAssemblies.Add();
    PutInScene(*saved, NamesOf(scene));
    saved->mBlueprint.mName = "reacher";
    // The global is set before the forbidden call. Finding it true later shows that the hook ran
    // and that only the call was refused.
    saved->mBlueprint.mScript = "function Blueprint.Build(a) built = true slv:BlueprintEditExternalScript() end";
    File picture;
    picture.SaveBytes("pic", 3);
    ASSERT_TRUE(CurrentOwner<BlueprintFileIO>().SaveBlueprintFile(folder, saved, picture, false, "Solvane Blueprint",
                                                                  false, false, RectF()));
    // The saved assembly is no longer needed once its file exists. Removing it leaves the loaded
    // one as the only assembly that carries this script.
    CurrentOwner<SceneContent>().DeleteAssembly(saved);

    Assembly* loaded = ListsOf(scene).mAssemblies.Add();
    PutInScene(*loaded, NamesOf(scene));
    ASSERT_TRUE(CurrentOwner<BlueprintFileIO>().LoadBlueprintFile(
        {.mFolder = folder, .mFileName = u"reacher.png", .mRead = {.mPlacement = {.mPosition = {5.0f, 5.0f}}}},
        loaded));
    EXPECT_TRUE(loaded->mScriptObject.mDownloaded);
    // Emptied first, so that any text found after the hook must have come from the editor call.
    gSLVOptions->mLastActionString.clear();
    loaded->RunBuildScript(1);
    EXPECT_EQ(Global("built"), "true");
    EXPECT_EQ(gSLVOptions->mLastActionString, "") << "the downloaded hook started the editor";
    const std::string message = "BlueprintEditExternalScript is not available to downloaded scripts";
    ASSERT_GE(Lua().GetErrorCount(), 1);
    EXPECT_EQ(Lua().GetErrorEntry(0).mText, message);
    EXPECT_EQ(SLVLogger::GetLastError(), message);
    // The mark must be gone once the hook has returned. Otherwise later scripts would be treated
    // as part of the downloaded run.
    EXPECT_FALSE(Lua().mDownloadedRun);

    // The player's page shares the state the downloaded code was loaded
    // into, which may have replaced its globals: refused until the next open.
    CurrentOwner<SceneContent>().DeleteAssembly(loaded);
    // Deleting the assembly does not lift the refusal, because its code has already run in this
    // Lua state. The page's own call is therefore turned down with the same message.
    EditWindow* page = Answering(0, "page", "'slv:BlueprintEditExternalScript()'");
    ASSERT_TRUE(page && page->mView);
    Poll();
    EXPECT_EQ(gSLVOptions->mLastActionString, "");
    EXPECT_EQ(Lua().GetErrorEntry(0).mText, message);
    Lua().Open();
    Poll();
    Answering(0, "page", "'slv:BlueprintEditExternalScript()'");
    Poll();
    EXPECT_EQ(gSLVOptions->mLastActionString, "Editing Blueprint Script");
    Lua().Close();
    // Not every one of the four folders need exist. With an error code, remove_all reports a
    // problem there instead of throwing.
    std::error_code ignored;
    for (const std::string& path : made)
        fs::remove_all(path, ignored);
}

}  // namespace
}  // namespace SLV
