// Fills in the sound front's owner row of lights (audio/SoundLinks.h); the program
// does it once for the front it makes.
#pragma once

namespace SLV {

struct SoundOwnerTables;

void LinkLightsToSounds(SoundOwnerTables& tables);

}  // namespace SLV
