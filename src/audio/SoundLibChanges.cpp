// Sound files changed on disk while the game runs.
#include "audio/SoundLib.h"

#include "foundation/PathText.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"

namespace SLV {

void SoundLib::ProcessFileChanges()
{
    for (int i = 0; i < mChangedFiles.count; ++i)
    {
        const FileChange& change = *mChangedFiles.data[i];
        const std::string name = WStringToString(change.path);
        if (change.action == FileRemoved)
        {
            // The entry stays: its sound fails to load until the file is back.
            LogLine("Sound file removed: " + name);
            continue;
        }
        if (change.action != FileAdded && change.action != FileChanged)
            continue;
        std::u16string folder = GetFolderPartW(change.path);
        if (!folder.empty())
            folder.pop_back();
        folder = folder.empty() ? mBaseFolder : mBaseFolder + u"\\" + folder;
        const std::u16string fileName = GetFileNamePartW(change.path);
        bool known = false;
        for (int f = 0; f < mFiles.count && !known; ++f)
            known = mFiles.data[f]->mFolder == folder && mFiles.data[f]->mFileName == fileName;
        if (!known)
            if (AudioFile* entry = mFiles.AddNew())
            {
                entry->mFolder = folder;
                entry->mFileName = fileName;
            }
        LogLine("Reloading sound " + name);
    }
    mChangedFiles.DeleteAll();
}

}  // namespace SLV
