// The scene's side of its activity: fills in the scene's table of activity
// calls (world/SceneActivityLinks.h); the scene does it when made.
#pragma once

#include <cstdint>

namespace SLV {

class Scene;

void LinkActivitiesToScenes();
// One of the reset's passes 1 to 7 over the scene's activity entries (see
// CreateActivityEntryAssemblies).
void RunActivityEntryPass(Scene& scene, int32_t pass, bool playersOnly);

}  // namespace SLV
