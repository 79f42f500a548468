// The scene's cameras: the script camera, the editor's, the game's and the
// one a transition to or from the menu moves, and which one the view uses.
#pragma once

#include "world/Camera.h"

namespace SLV {

struct SceneCore;
struct SceneStep;
struct SceneEditMode;

class SceneCameras
{
public:
    explicit SceneCameras(SceneCore& core);
    SceneCameras(const SceneCameras&) = delete;
    SceneCameras& operator=(const SceneCameras&) = delete;

    // The camera in use: the edit camera in edit mode, else the transition
    // camera during a transition, else the game camera.
    Camera& GetFinalCamera();

    bool mUseCamera = false;  // the script camera frames the view
    Camera mCamera;           // the script camera
    Camera mEditCamera;
    Camera mGameCamera;
    Camera mTransitionCamera;

private:
    SceneStep& mStep;
    SceneEditMode& mMode;
};

}  // namespace SLV
