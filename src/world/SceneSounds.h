// The scene's own sounds: effect sounds of particles and contacts, sounds
// that scripts ask for by the name of one of the scene's sound sets,
// ambience (by set, or by a file of the audio folder's "Ambience" folder),
// voice lines and the editor's previews. The owner keeps the scene's sound
// sets, their delay list and the sounds attached to the scene; the sound
// front files those sounds under the scene's pointer, handed in at
// construction, so that it finds the scene they play in.
#pragma once

#include <string>

#include "audio/SoundSet.h"
#include "foundation/BasicArray.h"
#include "foundation/ObjectSerial.h"
#include "foundation/Vector.h"

namespace SLV {

class Sound;
struct SceneCore;
struct SceneStep;

// Loudness from the camera zoom: full up to 1.6, silent from about 70.
float GetSoundZoomGain(float zoom);

class SceneSounds
{
public:
    // soundOwner: the scene, as the sound front knows the owner of these sounds.
    SceneSounds(SceneCore& core, void* soundOwner);
    SceneSounds(const SceneSounds&) = delete;
    SceneSounds& operator=(const SceneSounds&) = delete;

    // Played unless the scene played the set within its min delay.
    Sound* PlayEffectSound(SoundSet* set, const VectorF& position);
    // A pitch of 0 or below uses the set's pitch mode.
    Sound* PlaySoundAt(const std::string& name, const VectorF& position, float pitch = 0.0f);
    // Non-positional at the set's volume: a world (UI) sound, or an editor preview.
    Sound* PlaySoundUI(const std::string& name);
    Sound* PlaySoundPreview(const std::string& name);
    Sound* PlayAmbientSound(const std::string& name);
    Sound* PlaySoundLoopAt(const std::string& name, const VectorF& position);
    Sound* PlayAmbientSoundLoop(const std::string& name, float fadeInSeconds, float fadeOutSeconds);
    // A voice cuts every other voice; a background voice only the scene's other background voices.
    Sound* PlayVoiceSound(const std::string& name);
    Sound* PlayVoiceSoundBG(const std::string& name);
    void RemoveSound(Sound* sound);
    // Loops stopped (their end parts play), every Sound detached, the list emptied.
    void StopAllSounds();

    // The step's countdown of the sets' and the effect sounds' delays.
    void UpdateDelays(float seconds);
    // No delay left running, for a scene set up anew.
    void ResetDelays();
    // Every sound set deleted and the delays emptied, for a scene cleared before a load.
    void ClearSoundSets();

    // True while the scene warms up or has not run a step yet.
    static bool BlocksSounds(const SceneCore& core);
    // "Ambience\<name>.ogg".
    static std::u16string GetAmbienceFileName(const std::string& name);

    SoundSetMan mSoundSets;
    // Scripts' references to the sound sets live as long as this serial.
    ObjectSerial mSerial;
    SoundDelayList mSoundDelayList;
    BasicArray<Sound*> mSounds{16};  // the Sounds attached to the scene, in attach order

private:
    SoundSet* FindSet(const std::string& name) const;
    Sound* PlayNonPositional(const std::string& name, int32_t type);
    Sound* PlayVoice(const std::string& name, bool background);

    SceneStep& mStep;
    void* mSoundOwner;
};

}  // namespace SLV
