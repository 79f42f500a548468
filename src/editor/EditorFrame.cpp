#include "editor/EditorFrame.h"
#include "editor/MemoryLog.h"

#include <algorithm>

#include "assembly/Assembly.h"
#include "editor/BlueprintEditor.h"
#include "editor/SceneEditHUD.h"
#include "editor/SceneDebugPanels.h"
#include "editor/SceneEditInput.h"
#include "editor/SceneOverlays.h"
#include "editor/SceneSelection.h"
#include "editor/SceneTransforms.h"
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "game/FrameClock.h"
#include "game/GameInput.h"
#include "game/SLVGame.h"
#include "game/WindowState.h"
#include "gameplay/SceneMeasureLines.h"
#include "gameplay/SceneServices.h"
#include "script/LuaMan.h"
#include "ui/EditWindowMan.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

constexpr float PollInterval = 0.2f;
constexpr int32_t KindLuaConsole = 1;
constexpr size_t MaxListenedCommands = 500;
const char* const ListenMarker = " --[[ SLV lua script update: --]] ";

bool IsPageLive(const EditWindow& w)
{
    return w.mView && w.mView->IsPageReady();
}

// A page's answer; empty for none or "undefined". Line feeds stay: they
// may end Lua statements, and every text we send back is encoded.
std::string TakeAnswer(EditWindow& w, const char* script)
{
    std::string answer;
    if (!w.ExecuteScriptGetResult(script, answer) || answer == "undefined")
        return std::string();
    return answer;
}

}  // namespace

EditorFrame::EditorFrame(SLVGame& game) : mGame(game), mLayout(game.mEditWindows, game.mWindow, game.mMachineKey)
{
    mLayout.mSetScreenSize = [&game](const VectorI& size) {
        for (Scene* scene : {&game.mGameScene, &game.mMenuScene, &game.mSceneForLoadingEngine})
            scene->mViewport = size;
    };
}

void EditorFrame::PollEditWindows(bool textLayersOnly, bool gameTextLayer)
{
    EditWindowMan& windows = mGame.mEditWindows;
    if (!textLayersOnly)
    {
        mPollTime += mGame.mClock.mFrameTime;
        if (mPollTime < PollInterval)
            return;
        mPollTime = std::min(mPollTime - PollInterval, PollInterval);
        AskPagesForScripts();
        RunPageScripts();
    }
    const int32_t layer = gameTextLayer ? EditWindow::KindGameTextLayer : EditWindow::KindMenuTextLayer;
    for (int32_t i = 0; i < windows.mWindows.count; ++i)
    {
        EditWindow* w = windows.mWindows.data[i];
        const bool isLayer = w->mKind == EditWindow::KindGameTextLayer || w->mKind == EditWindow::KindMenuTextLayer;
        if (textLayersOnly ? w->mKind != layer : isLayer)
            continue;
        if (w->mNoPage || !IsPageLive(*w))
            continue;
        windows.SetCurrentWindow(i);
        const std::string script = w->TakeQueuedScript();
        if (!script.empty())
            w->ExecuteScript(script);
    }
    windows.SetCurrentWindow(-1);
}

// Only pages the data folder served answer: the view runs nothing with a
// result on any other page, so an online page never hands us Lua.
void EditorFrame::AskPagesForScripts()
{
    EditWindowMan& windows = mGame.mEditWindows;
    for (int32_t i = 0; i < windows.mWindows.count; ++i)
    {
        windows.SetCurrentWindow(i);
        EditWindow* w = windows.mWindows.data[i];
        if (!w || !IsPageLive(*w) || !w->mVisible || w->mNoPage)
            continue;
        if (w->mKind == EditWindow::KindAgreement)
        {
            std::string answer;
            w->ExecuteScriptGetResult("if(typeof slv_eula_accept_state == 'function') return slv_eula_accept_state()",
                                      answer);
            if (answer == "declined" || answer == "accepted")
                AnswerAgreement(*w, answer == "accepted");
            continue;
        }
        const std::string lua = TakeAnswer(*w, "if(typeof get_lua_script == 'function') return get_lua_script()");
        if (!lua.empty())
        {
            w->mPendingLuaScript += lua;
            const size_t marker = lua.find(ListenMarker);
            if (w->mKind != EditWindow::KindMasterEditPanel && marker != std::string::npos && marker > 0)
            {
                const std::string command = lua.substr(0, marker);
                if (mListenedCommands.size() < MaxListenedCommands)
                    mListenedCommands.push_back(command);
                if (gSLVOptions)
                    gSLVOptions->mLastLuaEditString = command;
            }
        }
        if (w->mKind == KindLuaConsole)
            w->mPendingConsoleScript +=
                TakeAnswer(*w, "if(typeof get_lua_script_console == 'function') return get_lua_script_console()");
    }
    windows.SetCurrentWindow(-1);
}

void EditorFrame::AnswerAgreement(EditWindow& window, bool accepted)
{
    EditWindowMan& windows = mGame.mEditWindows;
    if (gUserConfig)
        gUserConfig->mEulaAccepted = accepted;
    if (!accepted)
    {
        windows.ToggleAgreementWindow(VectorI());
        return;
    }
    mGame.SaveUserConfig(true);
    std::string ignored;
    window.ExecuteScriptGetResult("if(typeof slv_decline_eula == 'function') return slv_decline_eula()", ignored);
    windows.ToggleAgreementWindow(VectorI());
    Scene* scene = mGame.mCurrentScene;
    if (scene)
        scene->mEditMode = true;
    windows.ShowWindows();
    if (scene)
        windows.SelectEditPage(scene->mEditWhat);
    windows.ToggleHelpWindow(mGame.mWindow.mWindowSize);
}

void EditorFrame::RunPageScripts()
{
    EditWindowMan& windows = mGame.mEditWindows;
    windows.SetCurrentWindow(-1);
    Scene* scene = mGame.mCurrentScene;
    LuaMan* lua = scene ? scene->mLuaMan : nullptr;
    for (int32_t i = 0; i < windows.mWindows.count; ++i)
    {
        windows.SetCurrentWindow(i);
        EditWindow* w = windows.mWindows.data[i];
        if (!w || w->mNoPage || !IsPageLive(*w))
            continue;
        const std::string script = w->TakePendingLuaScript();
        if (!script.empty() && lua && lua->IsOpen())
        {
            lua->RunString(script, true);
            lua->CollectErrors("edit window script; window: " + w->mTitle, scene->mFrame, false);
        }
        if (w->mKind != KindLuaConsole)
            continue;
        const std::string command = w->TakePendingConsoleScript();
        if (!command.empty() && lua && lua->IsOpen())
        {
            lua->RunString(command, true);
            std::string message;
            while (lua->GetError(message))
                w->QueueScript("write_lua_result_console('" + PercentEncode(message) + "');");
        }
        for (const std::string& listened : mListenedCommands)
            w->QueueScript("add_listened_command('" + PercentEncode(listened + "\n") + "');");
        mListenedCommands.clear();
    }
    windows.SetCurrentWindow(-1);
}

void EditorFrame::UpdateLuaErrorNotice() {}
void EditorFrame::RefreshLuaErrorWindow(int32_t) {}

void EditorFrame::DrawEditHUD(Scene& scene)
{
    SceneEditHUD hud(scene, mGame.mEditWindows);
    hud.DrawEditHUD();
    hud.DrawEditMessages(mGame.mEditWindows.mWindowsHidden);
}

std::string EditorFrame::GetLibraryReloadText()
{
    return std::string();
}

void EditorFrame::FinishLibraryReloads() {}

void EditorFrame::LoadWindowsLayout(int32_t index, bool keepMainWindow)
{
    mLayout.LoadWindowsLayout(index, keepMainWindow);
}

void EditorFrame::SaveWindowsLayout(int32_t index)
{
    mLayout.SaveWindowsLayout(index);
}

VectorI EditorFrame::GetMainWindowPosition()
{
    return mLayout.GetMainWindowPosition();
}

void EditorFrame::ShowHelpPage(const std::string&) {}
void EditorFrame::OpenHelpPage(const std::string&) {}
void EditorFrame::CloseHelpWindow() {}
void EditorFrame::HandleDroppedFiles() {}
void EditorFrame::UpdateDropTargets(float) {}

void EditorFrame::ClearAllDragItems()
{
    mDrag.ClearAllDragItems();
}

void EditorFrame::UpdateSceneEditing(Scene& scene)
{
    SceneTransforms transforms = SceneTransforms::Of(scene);
    // Keys typed into an edit window are not edits of the world; with the
    // windows put away only the text layer holds the focus.
    if (mGame.mEditWindows.mWindowsHidden || !mGame.mEditWindows.GetFocusedWindow())
        SceneEditInput(scene).HandleSceneEditInput();
    SceneSelection selection = SceneSelection::Of(scene);
    selection.DropHiddenOrLockedSelection();
    const EditInputState& input = scene.mEditInput;
    scene.mToolBar.Update(mGame.mClock.mFrameTime, VectorF(float(input.mPointerPixels.mX),
                                                          float(input.mPointerPixels.mY)));
    // SCENE mode with no gesture running.
    if (scene.mEditWhat == 0 && input.mSubMode == 0)
    {
        selection.UpdateSelectionBounds(input.mPointerView);
        transforms.PlaceTransformToolBar();
    }
}

void EditorFrame::RefreshEditedAssembly(Scene& scene)
{
    BlueprintEditor(scene).RefreshEditedAssembly(0, nullptr);
}

void EditorFrame::UpdateBlueprintEditor(Scene& scene, const VectorI& pointer, int32_t ms, float seconds)
{
    if (Assembly* edited = scene.mEditAssembly)
    {
        float& since = edited->mBlueprint.mSecondsSinceLastEdit;
        since = std::clamp(since + seconds, 0.0f, 10.0f);
    }
    // The view keys set it again while they pan.
    scene.mBlueprintEdit.mPanning = false;
    EditWindowMan& windows = mGame.mEditWindows;
    EditWindow* window = windows.GetWindowOfKind(EditWindow::KindBlueprintEditor);
    BlueprintEditor editor(scene);
    editor.RefreshEditedAssembly(ms, window);
    if (!window || !window->mVisible || !gGameInput)
        return;
    const GameInput& input = *gGameInput;
    if (scene.mPendingBlueprintLoad)
    {
        const std::string answer = editor.UpdateSaveDialog(*window, pointer, seconds, input);
        if (answer == "dont save")
            scene.LoadBlueprintForEditing(scene.mPendingBlueprintName);
        else if (answer == "save")
            scene.SaveEditedBlueprint();
        return;
    }
    editor.UpdateButtons(*window, pointer, seconds);
    // A window dragged or resized keeps the pointer to itself.
    if (!windows.IsDraggingOrResizing())
        editor.UpdateMouse(*window, pointer);
    if (windows.GetFocusedWindow() != window)
        return;
    mGame.HandleBlueprintEditorViewKeys();
    editor.Update(window, input);
}

void EditorFrame::BuildOverlayTexts(Scene& scene, float seconds)
{
    SceneServices& services = scene.Services();
    services.mRealTime += seconds;
    SceneMeasureLines& measure = scene.MeasureLines();
    measure.BuildMeasureLineMesh();
    measure.BuildMeasureLineTexts(scene.mViewport.GetVectorF());
    SceneDebugPanels panels = SceneDebugPanels::Of(scene);
    panels.DrawPhysicsSettingsPanel();
    panels.DrawPhysicsDebugView(services.mPhysicsDebugView);
}

void EditorFrame::UpdateEditHighlights(Scene& scene, float seconds)
{
    SceneOverlays::Of(scene).UpdateEditHighlights(seconds);
}

void EditorFrame::WriteMemoryLog() { SLV::WriteMemoryLog(mGame); }

}  // namespace SLV
