// The edit pages' traffic with the engine. The pages never call the engine
// for their work: every 0.2 s the poll asks each shown page for the Lua its
// controls left (the console also for its command line, the agreement for
// the user's answer), runs it in the current scene's Lua state with that
// page's window as the calling window, then delivers the JavaScript queued
// for each page. Also the console's output, the commands it shows, and the
// on-screen notice of Lua errors.
#pragma once

#include <string>
#include <vector>

#include "game/EditPageCalls.h"

namespace SLV {

class EditWindow;
class SLVGame;

class EditPagePoll : public LuaConsoleCalls
{
public:
    explicit EditPagePoll(SLVGame& game) : mGame(game) {}

    // Once per frame (false, false); textLayersOnly delivers only the queued
    // JavaScript of the game's (gameTextLayer) or the menu's text layer.
    void PollEditWindows(bool textLayersOnly, bool gameTextLayer);
    // The current scene's notice mesh: the unseen-errors line and the
    // logger's newest error.
    void DrawLuaErrorNotice();

    void AddLuaResultStringToConsole(const std::string& text) override;
    void ShowLuaConsole() override;
    void CleanUpLuaResults() override;
    std::string GetLastActionString() override;
    std::string GetLastLuaEditString() override;
    std::string GetLastErrorString() override;

    static constexpr float PollInterval = 0.2f;
    static constexpr size_t MaxListenedCommands = 500;

    // Seconds since the pages were last polled; at most one poll's backlog.
    float mPollTime = 0.0f;
    // Lua the pages ran, for the console to show.
    std::vector<std::string> mListenedCommands;
    std::string mLastError;
    // The blueprint editor tab whose block the BLUEPRINT page was last told
    // to open; -1 before the first.
    int32_t mBlueprintTabSent = -1;

private:
    void AskPagesForScripts();
    // The agreement page's decision.
    void AnswerAgreement(EditWindow& window, bool accepted);
    void RunPageScripts();
    void DeliverQueuedScripts(bool textLayersOnly, bool gameTextLayer);
    // Queues the opening of the current tab's block when the tab changed.
    void QueueBlueprintTab(EditWindow& page);

    SLVGame& mGame;
};

}  // namespace SLV
