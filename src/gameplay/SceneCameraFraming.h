// Framing the scene's cameras on the players: the game camera centred on the
// local players' cameras and pulled towards the centre of a round world when
// zoomed far out, the script camera's blend, the transition camera, and the
// view that shows a set of assemblies.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "foundation/Vector.h"

namespace SLV {

class Assembly;
class Camera;
class SceneCameras;
class SceneFields;
struct SceneCore;
struct SceneEditMode;
struct SceneLists;
struct SceneRuntime;
struct SceneStep;

class SceneCameraFraming
{
public:
    SceneCameraFraming(SceneCore& core, SceneCameras& cameras, SceneFields& fields);

    void UpdateCameraFromControllers();
    void UpdateTransitionCamera(int32_t steps);
    // In edit mode the edit camera follows its targets (the keys, the wheel
    // and a load only move those) by the frame's unscaled seconds.
    void UpdateEditCamera(float seconds);
    void SetUseCamera(bool use, bool smoothly);
    // angleZoom: x the angle, y the zoom. Handles are assembly ids; negative ones are unused.
    void GetCameraPositionByAssemblies(VectorF& position, VectorF& angleZoom, const int32_t (&handles)[8]);

    BasicArray<VectorF> mCameraWork{16};

private:
    Camera& CameraInUse();

    SceneStep& mStep;
    SceneEditMode& mMode;
    SceneRuntime& mRuntime;
    SceneLists& mLists;
    SceneCameras& mCameras;
    SceneFields& mFields;
    BasicArray<Assembly*> mAssemblies{16};
    BasicArray<Assembly*> mGroup{16};
};

}  // namespace SLV
