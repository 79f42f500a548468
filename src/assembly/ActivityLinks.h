// The scene's side of its activity: fills in the scene's table of activity
// calls (world/SceneActivityLinks.h); the scene does it when made.
#pragma once

namespace SLV {

void LinkActivitiesToScenes();

}  // namespace SLV
