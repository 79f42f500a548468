// Scene switching, restarts and the fade to the menu, as the frame asks for
// them: no switch, restart or fade is carried out yet.
#include "game/SLVGame.h"

namespace SLV {

bool SLVGame::RestartIfRequested()
{
    return false;
}

std::string SLVGame::GetPendingSceneName() const
{
    return std::string();
}

void SLVGame::UpdateSceneSwitch() {}

float SLVGame::GetFadeToMenuAmount() const
{
    return 0.0f;
}

}  // namespace SLV
