// The scene's side of its activity: fills in the activity's part of the
// scene's hook tables (world/SceneActivityLinks.h).
#pragma once

namespace SLV {

struct SceneActivityLinks;

void LinkActivitiesToScenes(SceneActivityLinks& links);

}  // namespace SLV
