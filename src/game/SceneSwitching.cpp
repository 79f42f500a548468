// The frame's entry points of scene switching, restart and the fade to the
// menu; the owner carries them out.
#include "game/SLVGame.h"
#include "game/SceneSwitcher.h"

namespace SLV {

bool SLVGame::RestartIfRequested()
{
    return mSceneSwitcher->RestartIfRequested();
}

std::string SLVGame::GetPendingSceneName() const
{
    return mSceneSwitcher->GetPendingSceneName();
}

void SLVGame::UpdateSceneSwitch()
{
    mSceneSwitcher->UpdateSceneSwitch();
}

float SLVGame::GetFadeToMenuAmount() const
{
    return mSceneSwitcher->GetFadeToMenuAmount();
}

}  // namespace SLV
