// Fills in the physics' table of terrain-object calls (physics/TerrainLinks.h);
// the scene holder does it for each scene.
#pragma once

namespace SLV {

struct TerrainLinks;

void LinkTerrainToGrid(TerrainLinks& links);

}  // namespace SLV
