// Fills in the sound front's owner table of assemblies (audio/SoundLinks.h);
// the first assembly made does it.
#pragma once

namespace SLV {

void LinkAssembliesToSounds();

}  // namespace SLV
