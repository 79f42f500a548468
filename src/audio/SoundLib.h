// The sound file library: the single index of every sound file below the
// "Audio" folder of the data drive. A play names a file by its path relative
// to that folder; the library finds the entry in constant time through a
// 16-bit hash of the name (65536 bucket chains, never rehashed), and the
// entry loads its decoded sound on first use and keeps it. The editor's
// audio library page selects files through it and drops files into it.
// One instance, made and destroyed only by the application shell.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/DefaultMan.h"
#include "foundation/DirectoryWatcher.h"
#include "foundation/FileList.h"

namespace SLV {

class File;
struct SoundBuffer;

// 16-bit hash of a library name (the upper half of its narrowed bytes).
int32_t SoundNameHash(const std::u16string& name);

class AudioFile
{
public:
    AudioFile() = default;
    ~AudioFile();
    AudioFile(const AudioFile&) = delete;
    AudioFile& operator=(const AudioFile&) = delete;

    // True when the sound is in memory; a failed load is tried again next time.
    bool Load();

    std::u16string mName;    // relative to the audio folder, "\" between folders
    std::u16string mFolder;  // the name's folder without trailing "\"; empty at the top
    bool mSelected = false;
    SoundBuffer* mSound = nullptr;  // one reference; none until loaded
    int32_t mNameHash = 0;
    AudioFile* mPrevious = nullptr;  // bucket chain
    AudioFile* mNext = nullptr;
};

class SoundLib
{
public:
    static constexpr int32_t BucketCount = 65536;

    SoundLib();
    ~SoundLib();
    SoundLib(const SoundLib&) = delete;
    SoundLib& operator=(const SoundLib&) = delete;

    // Sets the filters, forgets every entry and lists the audio folder afresh.
    void Init();
    // Scans the audio folder tree and adds the files not yet known.
    void Refresh();
    // Takes in the watcher's changes (added and changed files join, removed
    // files leave), then forgets them.
    void ApplyChanges();
    // A new entry at the head of its bucket chain.
    AudioFile* AddFile(const std::u16string& name);
    // The entry of exactly this name (case-sensitive); none when unknown.
    AudioFile* FindFile(const std::u16string& name) const;
    // Unlinks and deletes the entry; false for none or a stranger.
    bool RemoveFile(AudioFile* entry);

    // Editor selection: singly (anchor), toggled or as a range from the anchor.
    bool SelectFile(const std::u16string& name, bool toggle, bool range);
    void DeselectFolder(const std::u16string& folder);
    void SelectFolder(const std::u16string& folder);
    AudioFile* GetFirstSelected();
    AudioFile* GetNextSelected();

    // The name below the audio folder of a full path; empty for any other path.
    std::u16string GetRelativePath(const std::u16string& fullPath) const;
    // Writes a dropped sound into the audio folder under name ("!-Import-\"
    // and the file name part of path when empty, stored back into name). An
    // identical file is left untouched; the library is not refreshed here.
    // False for an unsafe name or a failed write.
    bool ImportFile(const std::u16string& path, std::u16string& name, File& content);

    DefaultMan<AudioFile> mFiles{1};
    AudioFile** mBuckets = nullptr;  // BucketCount heads
    std::u16string mAudioFolder = u"Audio";
    FileList mFileList;
    std::vector<std::u16string> mFilters;
    // Changes of the audio folder handed over by its watcher.
    DefaultMan<FileChange> mChanges;
    std::u16string mAnchor;
    std::u16string mCurrentFolder;
    std::u16string mIterationFolder;
    int32_t mIterationIndex = -1;  // the next file to look at; -1 when no walk is on

private:
    int IndexOfName(const std::u16string& name) const;
    void AddUnknown(const FileList& list);
};

extern SoundLib* gSoundLib;

}  // namespace SLV
