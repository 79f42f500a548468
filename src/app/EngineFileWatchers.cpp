// The engine's folder watchers and the external script editors, as far as
// start-up and shut-down use them.
#include "game/SLVGame.h"

namespace SLV {

void SLVGame::SetFileWatchersActive(bool active)
{
    // No folder is watched yet; the flag keeps start and stop in step.
    mFileWatchersActive = active;
}

void SLVGame::ApplyFileChanges()
{
    // Nothing is watched, so no change is collected.
}

void SLVGame::TerminateExternalEditors()
{
    // No external script editor is started yet.
}

}  // namespace SLV
