/*
 * Gives each of the four cameras the scene pointer held in the core's names, which must be set by
 * then, and picks the view's camera afresh on each call from live state.
 */
#include "world/SceneCameras.h"

#include "world/SceneEditMode.h"
#include "world/SceneNames.h"
#include "world/SceneStep.h"

namespace SLV {

SceneCameras::SceneCameras(SceneCore& core) : mStep(StepOf(core)), mMode(EditModeOf(core))
{
    for (Camera* camera : {&mCamera, &mEditCamera, &mGameCamera, &mTransitionCamera})
        camera->mScene = NamesOf(core).mScene;
}

Camera& SceneCameras::GetFinalCamera()
{
    return mMode.mEditMode                                 ? mEditCamera
           : (mStep.mTransitionIn || mStep.mTransitionOut) ? mTransitionCamera
                                                           : mGameCamera;
}

}  // namespace SLV
