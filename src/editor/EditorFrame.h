// The editor's part of the game frame: the edit windows' page scripts, the
// Lua error notice and window, the library reload status, the window layout,
// the help window, dropped files, dragged library items and the scene edit
// input. The game holds it through its frame hooks; the application builds
// it. Every 0.2 s the poll takes the Lua each shown page has stored, runs it
// with the page's window as the calling window, then delivers the JavaScript
// queued for each page.
#pragma once

#include <string>
#include <vector>

#include "editor/DragItems.h"
#include "editor/WindowLayout.h"
#include "game/GameHooks.h"

namespace SLV {

class EditWindow;
class SLVGame;

class EditorFrame : public EditorFrameHooks
{
public:
    explicit EditorFrame(SLVGame& game);

    void PollEditWindows(bool pageScripts, bool notMenuScene) override;
    void UpdateLuaErrorNotice() override;
    void RefreshLuaErrorWindow(int32_t count) override;
    void DrawEditHUD(Scene& scene) override;
    std::string GetLibraryReloadText() override;
    void FinishLibraryReloads() override;
    void LoadWindowsLayout(int32_t index, bool keepMainWindow) override;
    void SaveWindowsLayout(int32_t index) override;
    VectorI GetMainWindowPosition() override;
    void ShowHelpPage(const std::string& page) override;
    void OpenHelpPage(const std::string& page) override;
    void CloseHelpWindow();
    void HandleDroppedFiles() override;
    void UpdateDropTargets(float seconds) override;
    void ClearAllDragItems() override;
    void UpdateSceneEditing(Scene& scene) override;
    void UpdateBlueprintEditor(Scene& scene, const VectorI& pointer, int32_t ms, float seconds) override;
    void RefreshEditedAssembly(Scene& scene) override;
    void BuildOverlayTexts(Scene& scene, float seconds) override;
    void UpdateEditHighlights(Scene& scene, float seconds) override;
    void WriteMemoryLog() override;

    SLVGame& mGame;
    WindowLayout mLayout;
    DragItems mDrag;
    // Seconds since the windows' pages were last polled.
    float mPollTime = 0.0f;
    // Lua the pages ran, for the console to show; at most 500 wait for it.
    std::vector<std::string> mListenedCommands;

private:
    void AskPagesForScripts();
    // The agreement page's decision.
    void AnswerAgreement(EditWindow& window, bool accepted);
    void RunPageScripts();
};

}  // namespace SLV
