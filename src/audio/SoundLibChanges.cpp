// Sound files changed on disk while the game runs, and the editor's selection.
#include "audio/SoundLib.h"

#include "foundation/PathText.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"

namespace SLV {

void SoundLib::ApplyChanges()
{
    for (int i = 0; i < mChanges.count; ++i)
    {
        const FileChange& change = *mChanges.data[i];
        if (change.action == FileAdded || change.action == FileChanged)
        {
            // Asked first because AddFile makes a new entry at each call; a file reported as added
            // and then as changed would otherwise be listed twice.
            if (!FindFile(change.path))
                AddFile(change.path);
            LogLine("Reloading sound " + WStringToString(change.path));
        }
        else if (change.action == FileRemoved)
        {
            RemoveFile(FindFile(change.path));
            LogLine("Sound file removed: " + WStringToString(change.path));
        }
    }
    mChanges.DeleteAll();
}

// Walks the list, as a range needs positions and the hash lookup gives only entries. The result is
// -1 for an unknown name, as when the anchor's file has been removed.
int SoundLib::IndexOfName(const std::u16string& name) const
{
    for (int i = 0; i < mFiles.count; ++i)
        if (mFiles.data[i]->mName == name)
            return i;
    return -1;
}

bool SoundLib::SelectFile(const std::u16string& name, bool toggle, bool range)
{
    AudioFile* entry = FindFile(name);
    if (!entry)
        return false;
    if (range)
    {
        int from = IndexOfName(mAnchor);
        int to = IndexOfName(name);
        if (from >= 0 && to >= 0)
        {
            // The anchor may lie behind the named file: anchor 7 and name 3 become 3 to 7. The
            // range adds to the selection and leaves the anchor alone, so the next range starts
            // from the same file.
            if (from > to)
                std::swap(from, to);
            for (int i = from; i <= to; ++i)
                mFiles.data[i]->mSelected = true;
        }
        return true;
    }
    if (toggle)
        entry->mSelected = !entry->mSelected;
    else
    {
        // A single selection clears only its own folder; marks in other folders stay, which is why
        // the walk below also compares folders.
        DeselectFolder(entry->mFolder);
        entry->mSelected = true;
        mAnchor = name;
    }
    return true;
}

void SoundLib::DeselectFolder(const std::u16string& folder)
{
    for (int i = 0; i < mFiles.count; ++i)
        if (mFiles.data[i]->mFolder == folder)
            mFiles.data[i]->mSelected = false;
}

void SoundLib::SelectFolder(const std::u16string& folder)
{
    // Entries store their folder without a trailing backslash, so the comparison below would miss
    // them if it stayed on.
    mCurrentFolder = RemoveTrailingBackslash(folder);
    AudioFile* first = nullptr;
    for (int i = 0; i < mFiles.count; ++i)
    {
        AudioFile* entry = mFiles.data[i];
        if (entry->mFolder != mCurrentFolder)
            continue;
        if (entry->mSelected)
        {
            mAnchor = entry->mName;
            return;
        }
        if (!first)
            first = entry;
    }
    if (first)
    {
        mAnchor = first->mName;
        first->mSelected = true;
    }
}

AudioFile* SoundLib::GetFirstSelected()
{
    // The folder alone cannot tell a walk is on: the audio folder's own is "".
    mIterationFolder = mCurrentFolder;
    mIterationIndex = -1;
    for (int i = 0; i < mFiles.count; ++i)
    {
        AudioFile* entry = mFiles.data[i];
        if (entry->mSelected && entry->mFolder == mCurrentFolder)
        {
            // Stores the position after the hit, thus at least 1; GetNextSelected takes 0 or less
            // to mean that no walk is on.
            mIterationIndex = i + 1;
            return entry;
        }
    }
    return nullptr;
}

AudioFile* SoundLib::GetNextSelected()
{
    if (mIterationIndex <= 0 || mIterationIndex >= mFiles.count)
        return nullptr;
    for (int i = mIterationIndex; i < mFiles.count; ++i)
    {
        AudioFile* entry = mFiles.data[i];
        if (entry->mSelected && entry->mFolder == mIterationFolder)
        {
            mIterationIndex = i + 1;
            return entry;
        }
    }
    mIterationIndex = -1;
    return nullptr;
}

}  // namespace SLV
