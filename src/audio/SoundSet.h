// Sound sets: named lists of sound files with the rules by which one of them
// is picked and played. Every world object owns a SoundSetMan and plays a set
// by its name; a SoundDelayList keeps an owner from replaying a set too soon.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/ObjectSerial.h"
#include "foundation/BasicArray.h"
#include "foundation/DefaultMan.h"
#include "foundation/Interval.h"
#include "foundation/StringArray.h"

namespace SLV {

class File;
class RandomGenerator;

class SoundSet
{
public:
    static constexpr int32_t RecordVersion = 10;

    SoundSet();

    void Save(File& file);
    void Load(File& file, const std::string& removal);
    void CopyFrom(const SoundSet& other);
    int PickSoundIndex(RandomGenerator& random);
    void SplitLoopParts();
    float GetVolumeByWeight(float weight);
    float GetPitchByWeight(float weight);
    void SetSoundName(int index, const std::string& name);
    void SetSoundName(int index, const std::u16string& name);
    void LoadSounds();

    // The script surface ("SoundSet"); getters of plain fields are bound to the fields.
    void SetName(const std::string& name);
    // Appends a sound (selected, volume 1); an empty name is ignored.
    void AddSound(const std::string& fileName);
    // Adds the sound library's selected files of its current folder.
    void AssignFromAudioLib();
    void RemoveSelectedSound();
    // index when valid, else -1.
    void SelectSound(int index);
    int GetSelectedSound() const { return mSoundNames.selected; }
    std::string GetSelectedSoundFileName() const;
    void SetSoundVolume(float volume);
    float GetSoundVolume() const;
    // Clamped to 0..1; not a number gives 0.
    void SetVolume(float volume);
    // Mode 0 also resets the custom pitch to 1..1.
    void SetPitchChange(int mode);
    // At least 0.033 s; not a number gives 0.033.
    void SetMinDelay(float seconds);
    int GetSoundsCount() const { return mSoundNames.count; }
    // A JavaScript array of the sounds' file names ("! UNNAMED !" for an empty one).
    std::string GetSoundsListArray() const;
    std::string ToString() const;

    ObjectSerial mSerial;  // what script references check the object against
    std::string mName;
    StringArray mSoundNames;
    BasicArray<float> mSoundVolumes;
    float mVolume = 0.5f;
    float mVolumeByWeightMin = 1.0f;
    float mVolumeByWeightMinWeight = 50.0f;
    float mVolumeByWeightMaxWeight = 500.0f;
    float mPitchByWeightMax = 1.0f;
    float mPitchByWeightMinWeight = 50.0f;
    float mPitchByWeightMaxWeight = 500.0f;
    int32_t mPitchChange = 0;
    IntervalF mCustomPitch{1.0f, 1.0f};
    float mMinDelay = 0.125f;
    float mDelayTimer = 0.0f;
    bool mReady = true;
    bool mOverlapLoopStart = false;
    bool mOverlapLoopEnd = false;
    bool mBypassReverb = false;
    int32_t mLastPick = -1;
    bool mLoopPartsSplit = false;
    BasicArray<int32_t> mStartIndices;
    BasicArray<int32_t> mLoopIndices;
    BasicArray<int32_t> mEndIndices;
};

// True when text ends with word, or with word (any case) followed by spaces and digits.
bool EndsWithWord(const std::string& text, const std::string& word);

class SoundSetMan : public DefaultMan<SoundSet>
{
public:
    static constexpr int32_t RecordVersion = 1;

    SoundSet* Add();
    SoundSet* InsertNew(int index);
    bool DeleteAt(int index);
    SoundSet* GetByName(const std::string& name) const;
    void Save(File& file);
    void Load(File& file, const std::string& removal);
    void CopyFrom(const SoundSetMan* other);
    void UpdateDelays(float seconds);
    void ResetDelays();
    // Copies each set's sound files from sourceFolder (an engine path) into
    // its subfolder targetFolder (with its trailing backslash); a name that is
    // absolute, has a drive or climbs out with ".." is left as it is and
    // reported in the log.
    void CopySoundFiles(WStringArray& copiedNames, const std::u16string& targetFolder,
                        const std::u16string& sourceFolder);
    void RemapFileNames(const StringArray& oldNames, const StringArray& newNames, const std::string& prefix);

    // The script surface ("SoundSetMan").
    // Appends a set and selects it.
    SoundSet* AddSelected();
    // A new set right after the selected one (at the end without a valid selection), selected.
    SoundSet* InsertAfterSelected();
    // The selected set, made when the list is empty.
    SoundSet* InsertIfListIsEmpty();
    bool DeleteSelected() { return DeleteAt(selected); }
    // index when valid; otherwise unchanged.
    void Select(int index);
    SoundSet* GetSelected() const;
    int GetSelectedIndex() const { return selected; }
    int GetCount() const { return count; }
    std::string GetSoundSetsListArray() const;
    std::string ToString() const;
};

// A key (a sound set, or a material for an MO's hit effects) and its time left.
struct SoundDelay
{
    const void* mKey = nullptr;
    float mRemaining = 0.0f;
};

class SoundDelayList
{
public:
    bool Add(const void* key, float seconds);
    void Update(float seconds);

    BasicArray<SoundDelay> mEntries;
};

}  // namespace SLV
