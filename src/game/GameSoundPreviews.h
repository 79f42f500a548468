// The sound previews of the editor's sound pages: one sound of a set played
// the way the game picks it, the set's selected sound, or a file of the sound
// library by its page-given path. Owned by the game; draws from the game's
// generator, never a scene's, so a scene's replay stays the same.
#pragma once

#include <cstdint>
#include <string>

namespace SLV {

class AudioFile;
class RandomGenerator;
class Sound;
class SoundSet;

class GameSoundPreviews
{
public:
    explicit GameSoundPreviews(RandomGenerator& random) : mRandom(random) {}
    GameSoundPreviews(const GameSoundPreviews&) = delete;
    GameSoundPreviews& operator=(const GameSoundPreviews&) = delete;

    // Picks as the game does (never the last pick twice in a row) and plays it.
    Sound* PlaySoundPreview(SoundSet* set);
    // The set's selected sound, the first when the selection is out of range.
    Sound* PlaySoundPreviewSel(SoundSet* set);
    // Stops the file preview in progress; then plays the library file of the
    // percent-encoded path, when the library knows it.
    Sound* PlaySoundFilePreview(const std::string& path);

    Sound* mPreviewSound = nullptr;
    uint64_t mPreviewSerial = 0;  // the Sound may be deleted by the sound front meanwhile

private:
    Sound* PlaySetSound(SoundSet& set, int32_t index);

    RandomGenerator& mRandom;
};

// The library file of a page-given sound path: percent-decoded, "/" turned
// into "\"; null for a malformed escape or a file the library does not know.
AudioFile* FindPreviewFile(const std::string& path);

}  // namespace SLV
