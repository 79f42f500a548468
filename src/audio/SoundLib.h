// The audio file library: every sound and music file below the "Audio"
// folder, listed once at engine start. One instance, made and destroyed only
// by the application shell.
#pragma once

#include <string>

#include "foundation/BasicArray.h"
#include "foundation/DefaultMan.h"
#include "foundation/DirectoryWatcher.h"
#include "foundation/FileList.h"
#include "foundation/RandomGenerator.h"

namespace SLV {

// One audio file of the library.
struct AudioFile
{
    std::u16string mFolder;    // below "DATA:", without trailing "\"
    std::u16string mFileName;  // name with extension
};

class SoundLib
{
public:
    static constexpr int32_t BucketCount = 65536;

    SoundLib();
    ~SoundLib();
    SoundLib(const SoundLib&) = delete;
    SoundLib& operator=(const SoundLib&) = delete;

    // Lists the ".wav", ".ogg" and ".oga" files of the base folder and its
    // sub-folders as the entry list; a missing folder gives an empty library.
    void Init();
    // Takes in the changed files: new ones become entries; the list empties.
    void ProcessFileChanges();

    DefaultMan<AudioFile> mFiles;
    // Audio files by the 16-bit hash of their names; all null until looked up.
    BasicArray<AudioFile*> mBuckets;
    std::u16string mBaseFolder = u"Audio";
    FileList mFileList;
    // Audio files changed on disk, reloaded on the library's timer.
    DefaultMan<FileChange> mChangedFiles;
    // Picks among the variants of a sound.
    RandomGenerator mRandom;

private:
    void AddEntries(const FileList& list);
};

extern SoundLib* gSoundLib;

}  // namespace SLV
