// Fills in the sound front's owner table of particle systems
// (audio/SoundLinks.h); the first particle system made does it.
#pragma once

namespace SLV {

void LinkPSsToSounds();

}  // namespace SLV
