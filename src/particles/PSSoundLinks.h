// Fills in the sound front's owner row of particle systems (audio/SoundLinks.h); the program
// does it once for the front it makes.
#pragma once

namespace SLV {

struct SoundOwnerTables;

void LinkPSsToSounds(SoundOwnerTables& tables);

}  // namespace SLV
