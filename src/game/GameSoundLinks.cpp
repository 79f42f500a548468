// The play guard's view of the game: its scene reset and its current scene.
#include "audio/SoundLinks.h"

#include "game/SLVGame.h"
#include "world/SceneSounds.h"
#include "world/scene/Scene.h"

namespace SLV {

bool IsSoundPlayBlocked()
{
    if (!gSLVGame)
        return false;
    if (gSLVGame->mResetting)
        return true;
    return gSLVGame->mCurrentScene && SceneSounds::BlocksSounds(*gSLVGame->mCurrentScene);
}

}  // namespace SLV
