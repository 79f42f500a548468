#include "world/SceneCameras.h"

#include "world/SceneCore.h"

namespace SLV {

SceneCameras::SceneCameras(SceneCore& core) : mCore(core)
{
    for (Camera* camera : {&mCamera, &mEditCamera, &mGameCamera, &mTransitionCamera})
        camera->mScene = core.mScene;
}

Camera& SceneCameras::GetFinalCamera()
{
    return mCore.mEditMode                                 ? mEditCamera
           : (mCore.mTransitionIn || mCore.mTransitionOut) ? mTransitionCamera
                                                           : mGameCamera;
}

}  // namespace SLV
