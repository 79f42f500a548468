// The start-up loading, owned by the game: the task body that loads the
// sound manager, the libraries, the editor and the start-up scenes on a
// worker of the main pool, and the three loading texts it writes while the
// main loop draws them.
#pragma once

#include <memory>
#include <mutex>
#include <string>

namespace SLV {

class SLVGame;
class WorkshopLibrarySync;

class StartupLoading
{
public:
    explicit StartupLoading(SLVGame& game);
    ~StartupLoading();
    StartupLoading(const StartupLoading&) = delete;
    StartupLoading& operator=(const StartupLoading&) = delete;

    // The loading task's body.
    void Run();
    // Its last step: the menu scene, the game scene (or a bake run) and the
    // blueprint for the editor.
    void LoadStartupScenes();

    // Each text under its own mutex: the loading task writes them while the
    // main loop draws them.
    void SetText(std::string text);
    std::string GetText();
    void SetStageText(std::string text);
    std::string GetStageText();
    void SetNoticeText(std::string text);
    std::string GetNoticeText();

private:
    SLVGame& mGame;
    std::mutex mTextMutex;
    std::mutex mStageMutex;
    std::mutex mNoticeMutex;
    std::string mText;
    std::string mStageText;
    std::string mNoticeText;
    // The workshop library mirror, the slot of the Steam service's item
    // state changes; made by the loading while Steam runs.
    std::unique_ptr<WorkshopLibrarySync> mWorkshopSync;
};

}  // namespace SLV
