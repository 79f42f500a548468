// Fills in the sound front's owner table of scenes and its menu-scene test
// (audio/SoundLinks.h); the scene does it when made.
#pragma once

namespace SLV {

void LinkScenesToSounds();

}  // namespace SLV
