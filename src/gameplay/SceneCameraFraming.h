// Framing the scene's cameras on the players: the game camera centred on the
// local players' cameras and pulled towards the centre of a round world when
// zoomed far out, the script camera's blend, the transition camera, and the
// view that shows a set of assemblies. The scene holds it by pointer and
// forwards its names.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "foundation/Vector.h"

namespace SLV {

class Assembly;
class Camera;
class Scene;

class SceneCameraFraming
{
public:
    explicit SceneCameraFraming(Scene& scene) : mScene(scene) {}

    void UpdateCameraFromControllers();
    void UpdateTransitionCamera(int32_t steps);
    void SetUseCamera(bool use, bool smoothly);
    // angleZoom: x the angle, y the zoom. Handles are assembly ids; negative ones are unused.
    void GetCameraPositionByAssemblies(VectorF& position, VectorF& angleZoom, const int32_t (&handles)[8]);

    BasicArray<VectorF> mCameraWork{16};

private:
    Camera& CameraInUse();

    Scene& mScene;
    BasicArray<Assembly*> mAssemblies{16};
    BasicArray<Assembly*> mGroup{16};
};

}  // namespace SLV
