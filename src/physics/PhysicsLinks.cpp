// The tables through which the physics asks the owners above it; each owner
// fills its own in.
#include "physics/AssemblyLinks.h"
#include "physics/ControllerLinks.h"
#include "physics/SceneLinks.h"
#include "physics/TerrainLinks.h"

namespace SLV {

SceneLinks gSceneLinks;
AssemblyLinks gAssemblyLinks;
LightLinks gLightLinks;
TerrainLinks gTerrainLinks;
ControllerLinks gControllerLinks;

const std::string& GetLightName(const Light* light)
{
    static const std::string none;
    return light ? gLightLinks.name(light) : none;
}

}  // namespace SLV
