// The tables through which the physics asks the owners above it; each owner
// fills its own in.
#include "physics/AssemblyLinks.h"
#include "physics/ControllerLinks.h"
#include "physics/SceneLinks.h"
#include "physics/TerrainLinks.h"

namespace SLV {

AssemblyLinks gAssemblyLinks;
TerrainLinks gTerrainLinks;
ControllerLinks gControllerLinks;

}  // namespace SLV
