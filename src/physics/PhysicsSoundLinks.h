// Fills in the sound front's owner tables of MOs and joints
// (audio/SoundLinks.h); the first MO or joint made does it.
#pragma once

namespace SLV {

void LinkMOsAndJointsToSounds();

}  // namespace SLV
