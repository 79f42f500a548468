/*
 * Carries text both ways between the edit windows' pages and the engine. A timed poll first
 * gathers Lua from the shown pages into their windows, then runs it window by window in the
 * current scene's Lua state, and last sends out the JavaScript queued for the pages. Because
 * delivery comes last, console output made by a script leaves in the same poll that ran it. Each
 * pass marks the window it works on as current in the window manager and resets that mark to -1 at
 * its end. Text layers bypass the timer and get a delivery pass of their own.
 */
#include "editor/EditPagePoll.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "game/EditedScene.h"
#include "game/FrameClock.h"
#include "game/GameUpdate.h"
#include "game/SLVGame.h"
#include "game/WindowState.h"
#include "gameplay/SceneServices.h"
#include "persistence/BlueprintUndo.h"
#include "script/LuaMan.h"
#include "ui/EditWindow.h"
#include "ui/EditWindowMan.h"
#include "world/SceneEditMode.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"

namespace SLV {

namespace {

// The mode pages come first in the window table, each at its mode's index.
constexpr int32_t BlueprintModePage = 1;
// Splits a page's answer: the text before the first marker is what the console lists and what is
// kept as the last Lua edit. The marker is itself a Lua block comment, so the whole answer can be
// run with it left in place.
const char* const ListenMarker = " --[[ SLV lua script update: --]] ";
const ColorRGBA NoticeColor(255, 0, 0, 255);

bool IsPageLive(const EditWindow& w)
{
    return w.mView && w.mView->IsPageReady();
}

// A page's answer; empty for none or "undefined". Line feeds stay: they may
// end Lua statements, and every text we send back is encoded.
std::string TakeAnswer(EditWindow& w, const char* script)
{
    std::string answer;
    if (!w.ExecuteScriptGetResult(script, answer) || answer == "undefined")
        return std::string();
    return answer;
}

SceneCore* CurrentSceneCore(SLVGame& game)
{
    Scene* scene = game.mCurrentScene;
    return scene ? &EditedSceneOf(*scene).core : nullptr;
}

// Null without a current scene, or when that scene's runtime holds no Lua state, so callers test
// the pointer before they use it.
LuaMan* CurrentLua(SLVGame& game)
{
    SceneCore* core = CurrentSceneCore(game);
    return core ? RuntimeOf(core)->mLuaMan : nullptr;
}

// Lua comes only from the editor's own pages: the text layers hold the
// scenes' elements (whose HTML a scene or a downloaded title may write), and
// the help window shows whatever page it was led to.
bool GivesLua(const EditWindow& w)
{
    return w.mKind != EditWindow::KindGameTextLayer && w.mKind != EditWindow::KindMenuTextLayer &&
           w.mKind != EditWindow::KindHelp;
}

}  // namespace

// The timer guards only the full poll: a call with textLayersOnly leaves mPollTime alone and
// delivers at once. In the full poll an early return also holds back delivery, so queued
// JavaScript waits for the next interval.
void EditPagePoll::PollEditWindows(bool textLayersOnly, bool gameTextLayer)
{
    if (!textLayersOnly)
    {
        mPollTime += mGame.mClock.mFrameTime;
        if (mPollTime < PollInterval)
            return;
        // The remainder carries over, which keeps the average rate: 0.25 s leaves 0.05 s. After a
        // long frame it is capped, so 1.0 s leaves 0.2 s rather than 0.8 s, and only the next
        // frame polls again straight away.
        mPollTime = std::min(mPollTime - PollInterval, PollInterval);
        AskPagesForScripts();
        RunPageScripts();
    }
    DeliverQueuedScripts(textLayersOnly, gameTextLayer);
}

void EditPagePoll::DeliverQueuedScripts(bool textLayersOnly, bool gameTextLayer)
{
    EditWindowMan& windows = mGame.mEditWindows;
    const int32_t layer = gameTextLayer ? EditWindow::KindGameTextLayer : EditWindow::KindMenuTextLayer;
    for (int32_t i = 0; i < windows.mWindows.count; ++i)
    {
        EditWindow* w = windows.mWindows.data[i];
        if (!w || w->mNoPage || !IsPageLive(*w))
            continue;
        // The two kinds of pass never overlap: the full pass leaves out both text layers, and a
        // layer pass takes only windows of the one kind asked for.
        const bool isLayer = w->mKind == EditWindow::KindGameTextLayer || w->mKind == EditWindow::KindMenuTextLayer;
        if (textLayersOnly ? w->mKind != layer : isLayer)
            continue;
        windows.SetCurrentWindow(i);
        // Must come before the queue is taken below, so that the tab's script goes out in this
        // same delivery.
        if (i == BlueprintModePage && w->mKind == EditWindow::KindEditModePage)
            QueueBlueprintTab(*w);
        const std::string script = w->TakeQueuedScript();
        if (!script.empty())
            w->ExecuteScript(script);
    }
    // The last index must not linger as the calling window once the loop is done; -1 is no index
    // of the table.
    windows.SetCurrentWindow(-1);
}

void EditPagePoll::QueueBlueprintTab(EditWindow& page)
{
    // Indexed by the blueprint editor's mEditWhat, so the order matters: tab 1 sends
    // restore_block('blueprint_def_joints', true);.
    static const char* const blocks[] = {"blueprint_def_obj", "blueprint_def_joints", "blueprint_def_particles",
                                         "blueprint_def_lights", "blueprint_def_poses"};
    Scene* scene = mGame.mCurrentScene;
    if (!scene)
        return;
    const int32_t tab = EditedSceneOf(*scene).blueprintUndo.mBlueprintEdit.mEditWhat;
    // An unchanged tab sends nothing, so a block is not reopened at every poll. A value outside 0
    // to 4 has no block and leaves mBlueprintTabSent as it was.
    if (tab == mBlueprintTabSent || tab < 0 || tab >= int32_t(std::size(blocks)))
        return;
    mBlueprintTabSent = tab;
    page.QueueScript(std::string("restore_block('") + blocks[tab] + "', true);");
}

// Only pages the data folder served answer: the view runs nothing with a
// result on any other page, so an online page never hands us Lua.
void EditPagePoll::AskPagesForScripts()
{
    EditWindowMan& windows = mGame.mEditWindows;
    for (int32_t i = 0; i < windows.mWindows.count; ++i)
    {
        windows.SetCurrentWindow(i);
        EditWindow* w = windows.mWindows.data[i];
        // Hidden pages are not asked, but RunPageScripts has no such test: Lua already waiting in
        // a window still runs after it is hidden.
        if (!w || !IsPageLive(*w) || !w->mVisible || w->mNoPage || !GivesLua(*w))
            continue;
        // The agreement window is asked for its decision alone; the continue below skips the Lua
        // questions and also keeps w from being used after AnswerAgreement has toggled the window.
        if (w->mKind == EditWindow::KindAgreement)
        {
            std::string answer;
            w->ExecuteScriptGetResult("if(typeof slv_eula_accept_state == 'function') return slv_eula_accept_state()",
                                      answer);
            // Any other answer counts as undecided, and the page is asked again at the next poll.
            if (answer == "declined" || answer == "accepted")
                AnswerAgreement(*w, answer == "accepted");
            continue;
        }
        const std::string lua = TakeAnswer(*w, "if(typeof get_lua_script == 'function') return get_lua_script()");
        if (!lua.empty())
        {
            // Appended, so Lua still waiting in the window stays ahead of the new text.
            w->mPendingLuaScript += lua;
            const size_t marker = lua.find(ListenMarker);
            // A marker at position 0 has no command before it, and the master panel's scripts are
            // not listed. For "a = 1", the marker and further text, the command is "a = 1", while
            // the whole answer still waits to be run.
            if (w->mKind != EditWindow::KindMasterEditPanel && marker != std::string::npos && marker > 0)
            {
                const std::string command = lua.substr(0, marker);
                // With 500 commands waiting, newer ones are left out of the list, yet each still
                // becomes the last edit string.
                if (mListenedCommands.size() < MaxListenedCommands)
                    mListenedCommands.push_back(command);
                if (gSLVOptions)
                    gSLVOptions->mLastLuaEditString = command;
            }
        }
        if (w->mKind == EditWindow::KindLuaConsole)
            w->mPendingConsoleScript +=
                TakeAnswer(*w, "if(typeof get_lua_script_console == 'function') return get_lua_script_console()");
    }
    windows.SetCurrentWindow(-1);
}

void EditPagePoll::AnswerAgreement(EditWindow& window, bool accepted)
{
    EditWindowMan& windows = mGame.mEditWindows;
    if (gUserConfig)
        gUserConfig->mEulaAccepted = accepted;
    // Declining only closes the matter here: the configuration is not saved and edit mode is not
    // switched on.
    if (!accepted)
    {
        windows.ToggleAgreementWindow(VectorI());
        return;
    }
    mGame.SaveUserConfig(true);
    std::string ignored;
    window.ExecuteScriptGetResult("if(typeof slv_decline_eula == 'function') return slv_decline_eula()", ignored);
    windows.ToggleAgreementWindow(VectorI());
    SceneCore* core = CurrentSceneCore(mGame);
    // Set before the windows are shown and the page for the current mEditWhat is selected. Without
    // a scene both scene-dependent steps are skipped and the windows still appear.
    if (core)
        EditModeOf(core)->mEditMode = true;
    windows.ShowWindows();
    if (core)
        windows.SelectEditPage(EditModeOf(core)->mEditWhat);
    windows.ToggleHelpWindow(mGame.mWindow.mWindowSize);
}

void EditPagePoll::RunPageScripts()
{
    EditWindowMan& windows = mGame.mEditWindows;
    windows.SetCurrentWindow(-1);
    // Looked up once, so all scripts of this pass go to the same Lua state, even if one of them
    // changes the current scene.
    SceneCore* core = CurrentSceneCore(mGame);
    LuaMan* lua = CurrentLua(mGame);
    for (int32_t i = 0; i < windows.mWindows.count; ++i)
    {
        windows.SetCurrentWindow(i);
        EditWindow* w = windows.mWindows.data[i];
        if (!w || w->mNoPage || !IsPageLive(*w))
            continue;
        // Taken before the Lua test, so a script met without an open state is not run in this
        // pass.
        const std::string script = w->TakePendingLuaScript();
        if (!script.empty() && lua && lua->IsOpen())
        {
            lua->RunString(script, true);
            // A non-null lua came from the same scene as core, so core needs no test of its own.
            // The window title tells the reader of the error report which page sent the script.
            lua->CollectErrors("edit window script; window: " + w->mTitle, StepOf(core)->mFrame, false);
        }
        if (w->mKind != EditWindow::KindLuaConsole)
            continue;
        const std::string command = w->TakePendingConsoleScript();
        if (!command.empty() && lua && lua->IsOpen())
        {
            // Lua prints into this local vector only between the two CapturePrints calls; the
            // capture must end before the vector goes out of scope.
            std::vector<std::string> printed;
            lua->CapturePrints(&printed);
            lua->RunString(command, true);
            lua->CapturePrints(nullptr);
            for (const std::string& line : printed)
                w->QueueScript("write_lua_result_console('" + PercentEncode(line) + "');");
            std::string message;
            // Errors are drained one by one and follow the printed lines, so the console shows
            // output first and then what went wrong.
            while (lua->GetError(message))
                w->QueueScript("write_lua_result_console('" + PercentEncode(message) + "');");
        }
        // The first live console in the table gets the whole list, since it is cleared right
        // after. While there is no live console the commands stay and pile up to their limit.
        for (const std::string& listened : mListenedCommands)
            w->QueueScript("add_listened_command('" + PercentEncode(listened + "\n") + "');");
        mListenedCommands.clear();
    }
    windows.SetCurrentWindow(-1);
}

void EditPagePoll::DrawLuaErrorNotice()
{
    Scene* scene = mGame.mCurrentScene;
    if (!scene)
        return;
    const EditedScene s = EditedSceneOf(*scene);
    // Both notices share this mesh at different heights, 30 and 18, so they can show together.
    Mesh& mesh = s.services.HUDMesh(SceneServices::LuaErrorSlot);
    mesh.UseDefaultFont();
    const LuaMan* lua = RuntimeOf(s.core).mLuaMan;
    if (lua && lua->HasUnseenErrors())
        mesh.AddTextAt("LUA ERROR(S) DETECTED (Ctrl + F8 to show report)", VectorF(100, 30), 8.0f, NoticeColor);
    const std::string last = SLVLogger::GetLastError();
    if (!last.empty())
        mesh.AddTextAt("ERROR:" + last, VectorF(100, 18), 8.0f, NoticeColor);
}

// The text is only queued here and appears at a later delivery; without a console window it is
// dropped.
void EditPagePoll::AddLuaResultStringToConsole(const std::string& text)
{
    if (EditWindow* console = mGame.mEditWindows.GetWindowOfKind(EditWindow::KindLuaConsole))
        console->QueueScript("write_lua_result_console('" + PercentEncode(text) + "');");
}

void EditPagePoll::ShowLuaConsole()
{
    mGame.mEditWindows.ToggleWindowsOfKind(EditWindow::KindLuaConsole, true);
}

void EditPagePoll::CleanUpLuaResults()
{
    if (LuaMan* lua = CurrentLua(mGame))
    {
        lua->ClearErrors();
        // Done after ClearErrors, so that a change it may count is marked as seen too and raises
        // no notice.
        lua->mErrorsSeen = lua->mErrorsChanged;
    }
    mGame.mUpdate->mLuaErrorsRevisionSent = -1;
}

std::string EditPagePoll::GetLastActionString()
{
    return gSLVOptions ? gSLVOptions->mLastActionString : std::string();
}

std::string EditPagePoll::GetLastLuaEditString()
{
    return gSLVOptions ? gSLVOptions->mLastLuaEditString : std::string();
}

// The newest text read is kept in mLastError, so it is still returned after the error list was
// cleared or when the scene has no Lua state. Before any error it is empty.
std::string EditPagePoll::GetLastErrorString()
{
    const LuaMan* lua = CurrentLua(mGame);
    if (lua && lua->GetErrorCount() > 0)
        mLastError = lua->GetErrorEntry(0).mText;
    return mLastError;
}

}  // namespace SLV
