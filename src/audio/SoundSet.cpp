/*
 * Stores, loads and applies the rules by which a named group of sound files is played: which file
 * comes next, which files are the start, loop and end parts, how loud and how high a given weight
 * sounds, and how soon a replay may follow. Save and Load must agree field by field, and both
 * CopyFrom methods rely on that, since they copy by writing a record and reading it back. The loop
 * part indices are a cache guarded by mLoopPartsSplit, so code that changes the names must clear
 * that flag.
 */
#include "audio/SoundSet.h"

#include <cctype>
#include <utility>

#include "audio/SoundLib.h"
#include "foundation/File.h"
#include "foundation/LibraryFiles.h"
#include "foundation/NamedDefaultMan.h"
#include "foundation/PathText.h"
#include "foundation/RandomGenerator.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"

namespace SLV {

bool EndsWithWord(const std::string& text, const std::string& word)
{
    if (text.size() >= word.size() && text.compare(text.size() - word.size(), word.size(), word) == 0)
        return true;
    // The exact ending above is case sensitive; this fallback ignores case but needs at least one
    // trailing space or digit. For "Engine start 02" and "Start" it steps over 2, 0 and the space,
    // then finds "start" and returns true, while "Engine start" stops at its last t and gives
    // false.
    for (size_t p = text.size(); p > 0; --p)
    {
        const char c = text[p - 1];
        if (c != ' ' && !std::isdigit(static_cast<unsigned char>(c)))
            return false;
        // The word right before position p - 1, ignoring case.
        const size_t end = p - 1;
        if (end < word.size())
            continue;
        bool same = true;
        for (size_t i = 0; i < word.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(text[end - word.size() + i])) ==
                   std::tolower(static_cast<unsigned char>(word[i]));
        if (same)
            return true;
    }
    return false;
}

SoundSet::SoundSet() = default;

void SoundSet::Save(File& file)
{
    file.SaveChar(RecordVersion);
    // The name is cleaned in the object itself, not in a copy, so Save is not const and CopyFrom
    // needs a cast.
    CleanName(mName);
    file.SaveName(mName);
    mSoundNames.Save(file);
    // The volumes carry no count of their own: Load reads one per name, so a missing one is
    // written as 1 to keep the later fields in place.
    for (int i = 0; i < mSoundNames.count; ++i)
        file.SaveFloat(i < mSoundVolumes.count ? mSoundVolumes.data[i] : 1.0f);
    file.SaveFloat(mVolume);
    file.SaveInt(mPitchChange);
    file.SaveFloat(mCustomPitch.mMinValue);
    file.SaveFloat(mCustomPitch.mMaxValue);
    file.SaveBool(mOverlapLoopStart);
    file.SaveBool(mOverlapLoopEnd);
    file.SaveBool(mBypassReverb);
    file.SaveFloat(mVolumeByWeightMin);
    file.SaveFloat(mVolumeByWeightMinWeight);
    file.SaveFloat(mVolumeByWeightMaxWeight);
    file.SaveFloat(mPitchByWeightMax);
    file.SaveFloat(mPitchByWeightMinWeight);
    file.SaveFloat(mPitchByWeightMaxWeight);
    file.SaveFloat(mMinDelay);
}

namespace {

void SetAllVolumes(BasicArray<float>& volumes, int count)
{
    volumes.SetSize(count, count);
    for (int i = 0; i < count; ++i)
        volumes.data[i] = 1.0f;
}

}  // namespace

void SoundSet::Load(File& file, const std::string& removal)
{
    const int version = file.ReadByte();
    if (version >= 2)
    {
        std::string name;
        if (file.LoadName(name))
            mName = MakeCleanName(name);
    }
    else
        mName.clear();
    mSoundNames.Load(file);
    // An empty text would be found at every step and erase nothing, so the inner loop would never
    // end. The search goes on from the cut, not from the start of the name.
    if (!removal.empty())
        for (int i = 0; i < mSoundNames.count; ++i)
        {
            std::string& name = mSoundNames.strings[size_t(i)];
            for (size_t at = name.find(removal); at != std::string::npos; at = name.find(removal, at))
                name.erase(at, removal.size());
        }
    const int names = mSoundNames.count;
    SetAllVolumes(mSoundVolumes, names);
    if (version == 7)
    {
        int32_t count = 0;
        file.LoadInt(count);
        // Checked against the bytes left before anything is sized; a count
        // that cannot be there ends the record, keeping what was read.
        if (count < 0 || int64_t(count) * 4 > file.GetSize() - file.GetPosition())
        {
            SLVLogger::Error("File - load value");
            return;
        }
        // The block is read even when its count disagrees with the names, because mVolume follows
        // right after it; only then are the volumes reset to 1.
        mSoundVolumes.SetSize(count, count);
        file.LoadBytes(mSoundVolumes.data, count * 4);
        if (count != names)
            SetAllVolumes(mSoundVolumes, names);
    }
    else if (version >= 8)
        for (int i = 0; i < names; ++i)
            file.LoadFloat(mSoundVolumes.data[i]);
    if (version < 5)
        mVolume = 0.5f;
    else
        file.LoadFloat(mVolume);
    // Every older record stored 1.0 for "not set"; the set's own default is 0.5.
    if (version < 10 && mVolume == 1.0f)
        mVolume = 0.5f;
    file.LoadInt(mPitchChange);
    file.LoadFloat(mCustomPitch.mMinValue);
    file.LoadFloat(mCustomPitch.mMaxValue);
    mLoopPartsSplit = false;
    if (version < 3)
        mOverlapLoopStart = mOverlapLoopEnd = false;
    else
    {
        file.LoadBool(mOverlapLoopStart);
        file.LoadBool(mOverlapLoopEnd);
    }
    if (version < 4)
        mBypassReverb = false;
    else
        file.LoadBool(mBypassReverb);
    if (version >= 7)
    {
        file.LoadFloat(mVolumeByWeightMin);
        file.LoadFloat(mVolumeByWeightMinWeight);
        file.LoadFloat(mVolumeByWeightMaxWeight);
        file.LoadFloat(mPitchByWeightMax);
        file.LoadFloat(mPitchByWeightMinWeight);
        file.LoadFloat(mPitchByWeightMaxWeight);
    }
    if (version < 10)
        mMinDelay = 0.05f;
    else
        file.LoadFloat(mMinDelay);
}

// Copies just what the record holds: mLastPick, mDelayTimer and mReady stay those of this set.
void SoundSet::CopyFrom(const SoundSet& other)
{
    File file;
    const_cast<SoundSet&>(other).Save(file);
    file.Seek(0);
    Load(file, {});
    mLoopPartsSplit = false;
}

// Returns -1 for an empty set and, with two or more sounds, avoids playing the same one twice
// running. A repeated draw moves one down, wrapping at 0: with three sounds, 2 after 2 becomes 1
// and 0 after 0 becomes 2. Two sounds therefore alternate.
int SoundSet::PickSoundIndex(RandomGenerator& random)
{
    const int n = mSoundNames.count;
    if (n <= 0)
        return -1;
    if (n == 1)
    {
        mLastPick = 0;
        return 0;
    }
    int r = random.GetRandomIndex(n);
    if (r == mLastPick)
        r = r == 0 ? n - 1 : r - 1;
    mLastPick = r;
    return r;
}

void SoundSet::SplitLoopParts()
{
    if (mLoopPartsSplit)
        return;
    mStartIndices.SetSize(0, mStartIndices.capacity);
    mLoopIndices.SetSize(0, mLoopIndices.capacity);
    mEndIndices.SetSize(0, mEndIndices.capacity);
    for (int i = 0; i < mSoundNames.count; ++i)
    {
        // Folder and extension are dropped first so that the word can be found at the end: "Engine
        // Start 02.wav" is a start part. A name with neither word is a loop part.
        const std::string part = RemoveExtension(GetFileNamePart(mSoundNames.strings[size_t(i)]));
        if (EndsWithWord(part, "Start"))
            mStartIndices.Add(i);
        else if (EndsWithWord(part, "End"))
            mEndIndices.Add(i);
        else
            mLoopIndices.Add(i);
    }
    mLoopPartsSplit = true;
}

float SoundSet::GetVolumeByWeight(float weight)
{
    // The limits may come in either order; the swap is kept in the fields, so a later Save writes
    // them sorted.
    if (mVolumeByWeightMaxWeight < mVolumeByWeightMinWeight)
        std::swap(mVolumeByWeightMinWeight, mVolumeByWeightMaxWeight);
    const float v = mVolumeByWeightMin, a = mVolumeByWeightMinWeight, b = mVolumeByWeightMaxWeight;
    if (b - a != 0.0f)
    {
        if (weight <= a)
            return v;
        if (weight >= b)
            return 1.0f;
        // With v 0.2, a 50 and b 500, a weight of 275 is halfway and gives 0.2 + 0.5 * 0.8 = 0.6.
        return v + (weight - a) / (b - a) * (1.0f - v);
    }
    // Equal limits would divide by zero above, so they act as a step, and the limit itself already
    // counts as heavy.
    return weight >= a ? 1.0f : v;
}

float SoundSet::GetPitchByWeight(float weight)
{
    if (mPitchByWeightMaxWeight < mPitchByWeightMinWeight)
        std::swap(mPitchByWeightMinWeight, mPitchByWeightMaxWeight);
    const float p = mPitchByWeightMax, a = mPitchByWeightMinWeight, b = mPitchByWeightMaxWeight;
    if (b - a != 0.0f)
    {
        if (weight <= a)
            return 1.0f;
        if (weight >= b)
            return p;
        return 1.0f + (weight - a) / (b - a) * (p - 1.0f);
    }
    // Unlike the volume step, a weight equal to the limit still gets the unchanged pitch.
    return weight <= b ? 1.0f : p;
}

void SoundSet::SetSoundName(int index, const std::string& name)
{
    if (index < 0 || index >= mSoundNames.count || mSoundNames.strings[size_t(index)] == name)
        return;
    mSoundNames.strings[size_t(index)] = name;
    mLoopPartsSplit = false;
}

void SoundSet::SetSoundName(int index, const std::u16string& name)
{
    SetSoundName(index, WStringToString(name));
}

void SoundSet::LoadSounds()
{
    if (!gSoundLib)
        return;
    for (int i = 0; i < mSoundNames.count; ++i)
        if (AudioFile* file = gSoundLib->FindFile(StringToWString(mSoundNames.strings[size_t(i)])))
            file->Load();
}

SoundSet* SoundSetMan::Add()
{
    return AddNew();
}

SoundSet* SoundSetMan::InsertNew(int index)
{
    return DefaultMan<SoundSet>::InsertNew(index);
}

bool SoundSetMan::DeleteAt(int index)
{
    return Delete(index);
}

SoundSet* SoundSetMan::GetByName(const std::string& name) const
{
    return FindByName(*this, name);
}

void SoundSetMan::Save(File& file)
{
    file.SaveChar(RecordVersion);
    SaveListRecord(*this, file);
}

void SoundSetMan::Load(File& file, const std::string& removal)
{
    DeleteAll();
    // The version byte is not used, but it has to be read to reach the list.
    file.ReadByte();
    LoadListRecord(*this, file, [&](SoundSet& set) { set.Load(file, removal); });
}

void SoundSetMan::CopyFrom(const SoundSetMan* other)
{
    if (!other)
        return;
    File file;
    const_cast<SoundSetMan*>(other)->Save(file);
    file.Seek(0);
    Load(file, {});
}

void SoundSetMan::UpdateDelays(float seconds)
{
    for (int i = 0; i < count; ++i)
    {
        SoundSet* set = data[i];
        if (set->mReady)
            continue;
        if (set->mDelayTimer > 0.0f)
        {
            // A wait of 0.125 with steps of 0.05 ends on the third call, at about -0.025.
            set->mDelayTimer -= seconds;
            if (set->mDelayTimer <= 0.0f)
                set->mReady = true;
        }
        else
            set->mReady = true;
    }
}

void SoundSetMan::ResetDelays()
{
    for (int i = 0; i < count; ++i)
    {
        data[i]->mReady = true;
        // The timer only runs while mReady is false, so a full delay is waiting here for the
        // moment the flag is cleared.
        data[i]->mDelayTimer = data[i]->mMinDelay;
    }
}

void SoundSetMan::CopySoundFiles(WStringArray& copiedNames, const std::u16string& targetFolder,
                                 const std::u16string& sourceFolder)
{
    for (int s = 0; s < count; ++s)
    {
        SoundSet* set = data[s];
        for (int i = set->mSoundNames.count - 1; i >= 0; --i)
        {
            const std::string name = set->mSoundNames.strings[size_t(i)];
            if (name.empty())
                continue;
            if (!IsInsideRelativeName(name))
            {
                SLVLogger::Error("Sound file outside the sound folder not copied: " + name);
                continue;
            }
            std::u16string result;
            if (CopyFileUnique(StringToWString(name), result, copiedNames, targetFolder, sourceFolder) &&
                !result.empty())
                set->SetSoundName(i, result);
        }
    }
}

void SoundSetMan::RemapFileNames(const StringArray& oldNames, const StringArray& newNames, const std::string& prefix)
{
    for (int s = 0; s < count; ++s)
    {
        SoundSet* set = data[s];
        for (int i = 0; i < set->mSoundNames.count; ++i)
        {
            const std::string name = set->mSoundNames.strings[size_t(i)];
            if (name.empty())
                continue;
            // Only the part after the last backslash is looked up. With prefix "new\" and step.wav
            // renamed to step1.wav, "old\step.wav" becomes "new\step1.wav", and an unlisted
            // "old\hit.wav" still moves to "new\hit.wav".
            const size_t slash = name.rfind('\\');
            const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
            const std::string folder = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
            int a = -1;
            for (int k = 0; k < oldNames.count && a < 0; ++k)
                if (oldNames.strings[size_t(k)] == file)
                    a = k;
            if (a < 0)
            {
                set->SetSoundName(i, prefix + file);
                continue;
            }
            // A match beyond the end of newNames keeps its file name and changes only the folder.
            const std::string& renamed = a < newNames.count ? newNames.strings[size_t(a)] : file;
            if (folder == prefix && renamed == oldNames.strings[size_t(a)])
                continue;
            set->SetSoundName(i, prefix + renamed);
        }
    }
}

// A key that is still waiting is refused and its remaining time is not extended; keys are compared
// as addresses.
bool SoundDelayList::Add(const void* key, float seconds)
{
    for (int i = mEntries.count - 1; i >= 0; --i)
        if (mEntries.data[i].mKey == key)
            return false;
    mEntries.Add({key, seconds});
    return true;
}

void SoundDelayList::Update(float seconds)
{
    // Runs backwards because the last entry fills the gap: that one has already been counted down
    // in this pass and must not be again. The order of entries is not kept.
    for (int i = mEntries.count - 1; i >= 0; --i)
    {
        mEntries.data[i].mRemaining -= seconds;
        if (mEntries.data[i].mRemaining < 0.0f)
        {
            mEntries.data[i] = mEntries.data[mEntries.count - 1];
            mEntries.SetSize(mEntries.count - 1, mEntries.capacity);
        }
    }
}

}  // namespace SLV
