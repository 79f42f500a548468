#include "world/Light.h"

namespace SLV {

void Light::PrepareRays() {}
void Light::CastRays(WorldGrid*, const RayGridTableView&, const RayGridTableView&) {}
void Light::BuildRayMesh() {}
void Light::BuildRayDebugMesh() {}

}  // namespace SLV
