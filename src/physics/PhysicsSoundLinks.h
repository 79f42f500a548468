// Fills in the sound front's owner rows of MOs and joints (audio/SoundLinks.h); the program
// does it once for the front it makes.
#pragma once

namespace SLV {

struct SoundOwnerTables;

void LinkMOsAndJointsToSounds(SoundOwnerTables& tables);

}  // namespace SLV
