// The scene's own sounds: effect sounds of particles and contacts, sounds
// that scripts ask for by the name of one of the scene's sound sets,
// ambience (by set, or by a file of the audio folder's "Ambience" folder),
// voice lines and the editor's previews. Each call turns a set name into a
// call of the sound front; the scene's sound sets, delay list, sound list
// and random generator stay members of the scene itself.
#pragma once

#include <string>

#include "foundation/Angle.h"
#include "foundation/Vector.h"

namespace SLV {

class Scene;
class Sound;
class SoundSet;

// Loudness from the camera zoom: full up to 1.6, silent from about 70.
float GetSoundZoomGain(float zoom);

class SceneSounds
{
public:
    explicit SceneSounds(Scene& scene) : mScene(scene) {}
    SceneSounds(const SceneSounds&) = delete;
    SceneSounds& operator=(const SceneSounds&) = delete;

    // Played unless the scene played the set within its min delay.
    Sound* PlayEffectSound(SoundSet* set, const VectorF& position);
    // A pitch of 0 or below uses the set's pitch mode.
    Sound* PlaySoundAt(const std::string& name, const VectorF& position, float pitch);
    // Non-positional at the set's volume; type world (UI) or preview.
    Sound* PlaySoundUI(const std::string& name, int32_t type);
    Sound* PlayAmbientSound(const std::string& name);
    Sound* PlaySoundLoopAt(const std::string& name, const VectorF& position);
    Sound* PlayAmbientSoundLoop(const std::string& name, float fadeInSeconds, float fadeOutSeconds);
    // A voice cuts every other voice; a background voice only the scene's other background voices.
    Sound* PlayVoiceSound(const std::string& name, bool background);
    void RemoveSound(Sound* sound);
    // Loops stopped (their end parts play), every Sound detached, the list emptied.
    void StopAllSounds();

    // True while the scene warms up or has not run a step yet.
    static bool BlocksSounds(const Scene& scene);
    // "Ambience\<name>.ogg".
    static std::u16string GetAmbienceFileName(const std::string& name);

private:
    SoundSet* FindSet(const std::string& name) const;

    Scene& mScene;
};

}  // namespace SLV
