#include "audio/SoundLib.h"

#include "foundation/PathText.h"

namespace SLV {

SoundLib* gSoundLib = nullptr;

SoundLib::SoundLib()
{
    gSoundLib = this;
    if (mBuckets.SetSize(BucketCount, BucketCount))
        for (int32_t i = 0; i < BucketCount; ++i)
            mBuckets.data[i] = nullptr;
}

SoundLib::~SoundLib()
{
    mChangedFiles.DeleteAll();
    mFiles.DeleteAll();
    if (gSoundLib == this)
        gSoundLib = nullptr;
}

void SoundLib::AddEntries(const FileList& list)
{
    for (int i = 0; i < list.files.count; ++i)
    {
        AudioFile* file = mFiles.AddNew();
        if (!file)
            return;
        // Listed as folder + "\" + name below the base folder, or the bare name.
        const std::u16string& path = list.files.strings[size_t(i)];
        std::u16string folder = GetFolderPartW(path);
        if (!folder.empty())
            folder.pop_back();
        file->mFolder = folder.empty() ? mBaseFolder : mBaseFolder + u"\\" + folder;
        file->mFileName = GetFileNamePartW(path);
    }
}

void SoundLib::Init()
{
    const std::vector<std::u16string> patterns = {u"*.wav", u"*.ogg", u"*.oga"};
    mFiles.DeleteAll();
    // A scan lists either the folder itself or the folders below it.
    mFileList.Scan(u"DATA:", mBaseFolder, patterns, true);
    AddEntries(mFileList);
    FileList below;
    below.Scan(u"DATA:", mBaseFolder, patterns, false);
    AddEntries(below);
}

}  // namespace SLV
