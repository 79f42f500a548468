#include "game/SLVGame.h"

namespace SLV {

void SLVGame::RunStartupLoading()
{
    // Libraries, the editor and the start-up scenes come with their subsystems;
    // what is left is the end of the loading.
    SetLoadingText("Preloading Textures");
    mClock.mSettleFrames = 2;
    mStartupLoadingDone = true;
}

void SLVGame::SetLoadingText(std::string text)
{
    std::lock_guard<std::mutex> lock(mLoadingTextMutex);
    mLoadingText = std::move(text);
}

std::string SLVGame::GetLoadingText()
{
    std::lock_guard<std::mutex> lock(mLoadingTextMutex);
    return mLoadingText;
}

void SLVGame::SetLoadingStageText(std::string text)
{
    std::lock_guard<std::mutex> lock(mLoadingStageMutex);
    mLoadingStageText = std::move(text);
}

std::string SLVGame::GetLoadingStageText()
{
    std::lock_guard<std::mutex> lock(mLoadingStageMutex);
    return mLoadingStageText;
}

void SLVGame::SetLoadingNoticeText(std::string text)
{
    std::lock_guard<std::mutex> lock(mLoadingNoticeMutex);
    mLoadingNoticeText = std::move(text);
}

std::string SLVGame::GetLoadingNoticeText()
{
    std::lock_guard<std::mutex> lock(mLoadingNoticeMutex);
    return mLoadingNoticeText;
}

void SLVGame::TerminateExternalEditors()
{
    // No external script editor is started yet.
}

}  // namespace SLV
