// Fills in the sound front's owner tables: each kind's row by its own
// folder, the scene's row and its menu-scene test here. The program does it
// once for the front it makes; a test for its own.
#pragma once

namespace SLV {

struct SoundOwnerTables;

void LinkOwnersToSounds(SoundOwnerTables& tables);

}  // namespace SLV
