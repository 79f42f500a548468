// Fills in the physics' table of assembly calls (physics/AssemblyLinks.h);
// the scene does it when made, and so does the first assembly.
#pragma once

namespace SLV {

void LinkAssembliesToPhysics();

}  // namespace SLV
