// Fills in the physics' table of assembly calls (physics/AssemblyLinks.h);
// the scene holder does it for each scene.
#pragma once

#include <cstdint>

namespace SLV {

class Assembly;
struct AssemblyLinks;

void LinkAssembliesToPhysics(AssemblyLinks& links);

// The entry of two assemblies in their pair matrices, or null when either
// index lies outside them. Kinds: 0 bounce, 1 overlap, 2 touched.
uint8_t* AssemblyPairEntry(const Assembly* a, const Assembly* b, int kind);

}  // namespace SLV
