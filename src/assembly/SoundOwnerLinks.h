// Fills in the sound front's owner row of assemblies (audio/SoundLinks.h); the program
// does it once for the front it makes.
#pragma once

namespace SLV {

struct SoundOwnerTables;

void LinkAssembliesToSounds(SoundOwnerTables& tables);

}  // namespace SLV
