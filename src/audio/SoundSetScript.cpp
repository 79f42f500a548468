// What scripts and the editor's sound-set panels do to sound sets.
#include <cmath>

#include "audio/SoundLib.h"
#include "audio/SoundSet.h"
#include "foundation/PathText.h"
#include "foundation/Strings.h"

namespace SLV {

void SoundSet::SetName(const std::string& name)
{
    mName = name;
    CleanName(mName);
}

// Names and volumes are parallel lists, so each append adds to both and drops the cached loop
// parts. The new entry becomes the selection, which is the one SetSoundVolume changes.
void SoundSet::AddSound(const std::string& fileName)
{
    if (fileName.empty())
        return;
    mSoundNames.Add(fileName);
    mSoundNames.selected = mSoundNames.count - 1;
    mSoundVolumes.Add(1.0f);
    mLoopPartsSplit = false;
}

// Goes through AddSound, so the last file added ends up selected.
void SoundSet::AssignFromAudioLib()
{
    if (gSoundLib)
        for (AudioFile* file = gSoundLib->GetFirstSelected(); file; file = gSoundLib->GetNextSelected())
            AddSound(WStringToString(file->mName));
    mLoopPartsSplit = false;
}

void SoundSet::RemoveSelectedSound()
{
    const int index = mSoundNames.selected;
    mLoopPartsSplit = false;
    if (index < 0 || index >= mSoundNames.count)
        return;
    mSoundNames.RemoveAt(index);
    if (index < mSoundVolumes.count)
    {
        // SetSize can only cut at the end, so the removed sound's volume is moved there first and
        // the others stay paired with their names.
        mSoundVolumes.MoveElement(index, mSoundVolumes.count - 1);
        mSoundVolumes.SetSize(mSoundVolumes.count - 1, mSoundVolumes.capacity);
    }
    // The next sound slides into the selection. Removing index 2 of three selects 1, and removing
    // the only sound gives -1.
    mSoundNames.selected = index < mSoundNames.count ? index : mSoundNames.count - 1;
}

void SoundSet::SelectSound(int index)
{
    mSoundNames.selected = index >= 0 && index < mSoundNames.count ? index : -1;
}

std::string SoundSet::GetSelectedSoundFileName() const
{
    const int index = mSoundNames.selected;
    return index >= 0 && index < mSoundNames.count ? mSoundNames.strings[size_t(index)] : std::string();
}

void SoundSet::SetSoundVolume(float volume)
{
    const int index = mSoundNames.selected;
    if (index >= 0 && index < mSoundVolumes.count)
        mSoundVolumes.data[index] = volume;
}

float SoundSet::GetSoundVolume() const
{
    const int index = mSoundNames.selected;
    return index >= 0 && index < mSoundVolumes.count ? mSoundVolumes.data[index] : 1.0f;
}

void SoundSet::SetVolume(float volume)
{
    // Not a number fails every comparison, so the negated test catches it; a plain volume < 0
    // would let it through.
    mVolume = !(volume >= 0.0f) ? 0.0f : volume >= 1.0f ? 1.0f : volume;
}

void SoundSet::SetPitchChange(int mode)
{
    mPitchChange = mode;
    if (mode == 0)
        mCustomPitch = IntervalF(1.0f, 1.0f);
}

void SoundSet::SetMinDelay(float seconds)
{
    // Here too the direction of the test matters: not a number fails it and takes the minimum.
    mMinDelay = seconds >= 0.033f ? seconds : 0.033f;
}

std::string SoundSet::GetSoundsListArray() const
{
    std::string list = "[";
    for (int i = 0; i < mSoundNames.count; ++i)
        AppendJsArrayItem(list, NameOrUnnamed(GetFileNamePart(mSoundNames.strings[size_t(i)])));
    CloseJsArray(list);
    return list;
}

std::string SoundSet::ToString() const
{
    return "SoundSet, name: " + mName + "sounds count: " + std::to_string(mSoundNames.count);
}

SoundSet* SoundSetMan::AddSelected()
{
    SoundSet* set = Add();
    if (count > 0)
        selected = count - 1;
    return set;
}

SoundSet* SoundSetMan::InsertAfterSelected()
{
    int index;
    if (count > 0 && selected >= 0 && selected <= count)
        index = selected + 1;
    else
    {
        selected = count;
        index = count;
    }
    SoundSet* set = InsertNew(index);
    // count is read after the insertion, so a set appended at the old end passes the check. With
    // three sets and 1 selected, the new set gets index 2.
    if (set && index < count)
        selected = index;
    return set;
}

SoundSet* SoundSetMan::InsertIfListIsEmpty()
{
    if (count > 0)
    {
        // A selection that points nowhere falls back to the first set before it is used as an
        // index.
        if (selected < 0 || selected >= count || !data[selected])
            selected = 0;
        return data[selected];
    }
    SoundSet* set = InsertNew(0);
    if (set)
        selected = 0;
    return set;
}

void SoundSetMan::Select(int index)
{
    if (index >= 0 && index < count)
        selected = index;
}

SoundSet* SoundSetMan::GetSelected() const
{
    return selected >= 0 && selected < count ? data[selected] : nullptr;
}

std::string SoundSetMan::GetSoundSetsListArray() const
{
    std::string list = "[";
    // Unnamed sets get an item as well, so positions in the array match the indices that Select
    // takes.
    for (int i = 0; i < count; ++i)
        AppendJsArrayItem(list, NameOrUnnamed(data[i]->mName));
    CloseJsArray(list);
    return list;
}

std::string SoundSetMan::ToString() const
{
    return "SoundSetMan, sound sets count: " + std::to_string(count);
}

}  // namespace SLV
