// The scene step's pass over its assemblies: the Build hooks of the ones
// built in the previous step (still in the world table), then, for every
// active assembly, a fresh position cache and the Assembled and Update hooks;
// last, every world assembly listed again in the world grid.
#pragma once

namespace SLV {

struct SceneCore;

void RunSceneAssemblySteps(SceneCore& scene);

}  // namespace SLV
