/*
 * Keeps a list of the sound files below the audio folder and finds them by name through hash
 * buckets. Init empties the list and scans the disk; Refresh adds new names later without touching
 * known ones. The list owns the entries while the buckets only chain them, so both must change
 * together. Sound data is loaded when an entry's Load is called, not during the scan.
 */
#include "audio/SoundLib.h"

#include "audio/AudioLib.h"
#include "audio/mixer/SoundBuffer.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/PathText.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"

namespace SLV {

SoundLib* gSoundLib = nullptr;

// Sums characters times their index from the end back to just before the middle, so names that
// differ only early on share a bucket and need the full comparison in FindFile. For "ab" the sum
// is 98 * 1 + 97 * 0 = 98, and times the length 2 the hash is 196.
int32_t SoundNameHash(const std::u16string& name)
{
    // Each character counts by its low byte, as the name narrowed; no copy is made.
    const int length = int(name.size());
    if (length == 0)
        return 0;
    int64_t sum = 0;
    const int last = std::max(length / 2 - 1, 0);
    for (int i = length - 1; i >= last; --i)
        sum += int64_t(static_cast<signed char>(name[size_t(i)] & 0xFF)) * i;
    const int64_t hash = (int64_t(length) * sum) % 65536;
    // Low bytes from 128 up count as negative and can make the remainder negative; adding 65536
    // brings it back to 0..65535, as it is used directly as a bucket index.
    return int32_t(hash < 0 ? hash + 65536 : hash);
}

AudioFile::~AudioFile()
{
    // The buffer is released only while the audio front is ready; otherwise just the pointer is
    // dropped.
    if (mSound && IsAudioReady())
        mSound->Release();
    mSound = nullptr;
}

bool AudioFile::Load()
{
    if (mSound)
        return true;
    // A failed load leaves mSound null, so the next call tries the file again.
    mSound = gAudioLib ? gAudioLib->LoadSound(mName) : nullptr;
    return mSound != nullptr;
}

SoundLib::SoundLib()
{
    gSoundLib = this;
    mBuckets = new AudioFile*[BucketCount]();
}

SoundLib::~SoundLib()
{
    mChanges.DeleteAll();
    mFiles.DeleteAll();
    delete[] mBuckets;
    if (gSoundLib == this)
        gSoundLib = nullptr;
}

void SoundLib::Init()
{
    mFilters = {u"*.wav", u"*.ogg", u"*.oga"};
    mFiles.DeleteAll();
    // The bucket heads point into the list just emptied, so they are cleared before any lookup can
    // follow them.
    std::fill(mBuckets, mBuckets + BucketCount, nullptr);
    if (mFiles.capacity < 1024)
        mFiles.SetSize(mFiles.count, 1024);
    Refresh();
}

void SoundLib::AddUnknown(const FileList& list)
{
    for (int f = 0; f < list.folderRanges.count; ++f)
    {
        const FolderRange& range = list.folderRanges.data[f];
        for (int i = range.first; i < range.end; ++i)
        {
            const std::u16string& name = list.files.strings[size_t(i)];
            // Only unknown names are added, which lets Refresh run repeatedly without duplicates.
            // Entries whose files have vanished are not removed.
            if (!FindFile(name))
                AddFile(name);
        }
    }
}

void SoundLib::Refresh()
{
    // A scan lists either the folder itself or the folders below it.
    FileList top;
    top.Scan(u"DATA:", mAudioFolder, mFilters, true);
    AddUnknown(top);
    mFileList.Scan(u"DATA:", mAudioFolder, mFilters, false);
    AddUnknown(mFileList);
}

// Does not look for an existing entry, so callers check with FindFile first. The new entry becomes
// the head of its bucket; null when the list cannot give one.
AudioFile* SoundLib::AddFile(const std::u16string& name)
{
    AudioFile* entry = mFiles.AddNew();
    if (!entry)
        return nullptr;
    entry->mName = name;
    entry->mFolder = RemoveTrailingBackslash(GetFolderPartW(name));
    entry->mNameHash = SoundNameHash(name);
    AudioFile*& head = mBuckets[entry->mNameHash];
    if (head)
        head->mPrevious = entry;
    entry->mNext = head;
    head = entry;
    return entry;
}

AudioFile* SoundLib::FindFile(const std::u16string& name) const
{
    for (AudioFile* entry = mBuckets[SoundNameHash(name)]; entry; entry = entry->mNext)
        if (entry->mName == name)
            return entry;
    return nullptr;
}

bool SoundLib::RemoveFile(AudioFile* entry)
{
    if (!entry)
        return false;
    // The entry is looked up by address first, so one that is not in this list is refused before
    // any link is changed.
    int index = -1;
    for (int i = 0; i < mFiles.count && index < 0; ++i)
        if (mFiles.data[i] == entry)
            index = i;
    if (index < 0)
        return false;
    if (entry->mPrevious)
        entry->mPrevious->mNext = entry->mNext;
    if (entry->mNext)
        entry->mNext->mPrevious = entry->mPrevious;
    if (mBuckets[entry->mNameHash] == entry)
        mBuckets[entry->mNameHash] = entry->mNext;
    // Deleted last, since the unlinking above still reads the entry's neighbours and hash.
    mFiles.Delete(index);
    return true;
}

// The prefix must match exactly, including case. With the audio folder "Audio", a path ending in
// "\Audio\Guns\a.wav" gives "Guns\a.wav"; a path outside the folder gives an empty string.
std::u16string SoundLib::GetRelativePath(const std::u16string& fullPath) const
{
    const std::u16string prefix = GetExecutableFolder() + u"\\" + mAudioFolder + u"\\";
    if (fullPath.size() < prefix.size() || fullPath.compare(0, prefix.size(), prefix) != 0)
        return std::u16string();
    return fullPath.substr(prefix.size());
}

// Saves content below the audio folder. An empty name is replaced by one in the import folder and
// handed back through name. No library entry is made here; a later Refresh or AddFile does that.
bool SoundLib::ImportFile(const std::u16string& path, std::u16string& name, File& content)
{
    if (name.empty())
        name = u"!-Import-\\" + GetFileNamePartW(path);
    if (!IsInsideRelativeName(name))
    {
        SLVLogger::Error("Sound file outside the sound folder not imported: " + WStringToString(name));
        return false;
    }
    const std::u16string target = u"DATA:" + mAudioFolder + u"\\" + name;
    const std::u16string folder = GetFolderPartW(mAudioFolder + u"\\" + name);
    CreateFolders(u"DATA:", RemoveTrailingBackslash(folder));
    if (FileExists(target))
    {
        // An identical file already in place counts as success without being written again.
        if (FileEqualsArchive(target, &content))
            return true;
        DeleteFilePath(target);
    }
    return content.Save(target);
}

}  // namespace SLV
