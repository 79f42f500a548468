// The texture manager's side that faces the disk: the listing of the texture
// folder, preview textures of blueprint and scene files, and reloads when
// files change while the program runs.
#include <algorithm>
#include <vector>

#include "foundation/SLVLogger.h"
#include "render/Picture.h"
#include "render/PictureMan.h"
#include "render/Texture.h"
#include "render/TextureFileLinks.h"
#include "render/TextureMan.h"

#include <algorithm>

namespace SLV {

// Callbacks told of a file after its textures were reloaded or unloaded. Each may be unset and is
// tested before the call.
TextureFileLinks gTextureFileLinks;

namespace {

// The array's count, not the size of its vector, tells how many entries are in use.
std::vector<std::u16string> Patterns(const WStringArray& filters)
{
    return std::vector<std::u16string>(filters.strings.begin(), filters.strings.begin() + filters.count);
}

// The folder ranges are indexes into files, so the parts are only valid when copied together.
void CopyFileList(FileList& to, const FileList& from)
{
    to.rootFolder = from.rootFolder;
    to.subPath = from.subPath;
    to.folders = from.folders;
    to.files = from.files;
    to.folderRanges.Assign(from.folderRanges);
}

// Whether folder k of list holds exactly path.
bool FolderHolds(const FileList& list, int k, const std::u16string& path)
{
    // k comes from a folder search, so -1 means the other listing lacks the folder and therefore
    // all of its files.
    if (k < 0 || !list.folderRanges.IsValidIndex(k))
        return false;
    const FolderRange& range = list.folderRanges.data[k];
    return range.end > range.first && list.files.Find(path, range.first, range.end - range.first) >= 0;
}

}  // namespace

void TextureMan::Init()
{
    mTextureFolder = u"Textures";
    mTextureFilters.Clear();
    mTextureFilters.Add(u"*.png");
    mTextureFilters.Add(u"*.jpg");
    mTextureFilters.Add(u"*.jpeg");
    mPreviewFilters.Clear();
    mPreviewFilters.Add(u"*.png");

    // Taken out one at a time because RemoveTexture also clears the hash chains; deleting the list
    // as a whole would leave buckets pointing at freed textures.
    while (mFileTextures.count > 0)
        RemoveTexture(mFileTextures.data[mFileTextures.count - 1]);
    while (mDynamicTextures.count > 0)
        RemoveTexture(mDynamicTextures.data[mDynamicTextures.count - 1]);
    // Only room is reserved here: the first argument keeps the count, the second is the capacity.
    if (mFileTextures.capacity < 1024)
        mFileTextures.SetSize(mFileTextures.count, 1024);
    if (mDynamicTextures.capacity < 256)
        mDynamicTextures.SetSize(mDynamicTextures.count, 256);
    // RemoveTexture does not adjust these totals, so they are set to zero once both lists are
    // empty.
    mLoadedCount = 0;
    mMemoryTotal = 0;

    mPendingGpuDeletions.growStep = 256;
    mPendingGpuDeletions.SetSize(0, 256);
    ScanTextures();
}

void TextureMan::ListTextureFolder(FileList& list)
{
    list.Scan(u"DATA:", mTextureFolder, Patterns(mTextureFilters), false);
}

// AddTexture does not look for duplicates, so this relies on the empty list that Init leaves. The
// textures start unloaded, and their pictures are read when first acquired.
void TextureMan::ScanTextures()
{
    ListTextureFolder(mTextureList);
    for (int k = 0; k < mTextureList.folderRanges.count; ++k)
    {
        const FolderRange& range = mTextureList.folderRanges.data[k];
        for (int i = range.first; i < range.end; ++i)
            AddTexture(mTextureList.files.strings[size_t(i)]);
    }
    LoadBlueprintPreviews();
    LoadScenePreviews();
}

// Compares a fresh listing with the previous one, folder by folder: files only in the new one are
// added or reloaded, files only in the old one unloaded. A file in both is skipped even if its
// content changed; such changes arrive through ProcessFileChanges.
void TextureMan::RescanTextures()
{
    ListTextureFolder(mRescanList);
    for (int k = 0; k < mRescanList.folderRanges.count; ++k)
    {
        // For a new folder this is -1, and FolderHolds then reports each of its files as new.
        int old = mTextureList.folders.Find(mRescanList.folders.strings[size_t(k)], 0, mTextureList.folders.count);
        const FolderRange& range = mRescanList.folderRanges.data[k];
        for (int i = range.first; i < range.end; ++i)
        {
            const std::u16string& file = mRescanList.files.strings[size_t(i)];
            if (FolderHolds(mTextureList, old, file))
                continue;
            if (!FindTexture(file))
                AddTexture(file);
            // Needed for a known name as well: a file that vanished and came back still has its
            // texture record, but its pixels were dropped.
            ReloadTextureFile(file);
        }
    }
    for (int k = 0; k < mTextureList.folderRanges.count; ++k)
    {
        int now = mRescanList.folders.Find(mTextureList.folders.strings[size_t(k)], 0, mRescanList.folders.count);
        const FolderRange& range = mTextureList.folderRanges.data[k];
        for (int i = range.first; i < range.end; ++i)
        {
            const std::u16string& file = mTextureList.files.strings[size_t(i)];
            if (!FolderHolds(mRescanList, now, file))
                UnloadTextureFile(file);
        }
    }
    // Comes last, since both loops need the old listing to compare with.
    CopyFileList(mTextureList, mRescanList);
}

void TextureMan::ProcessFileChanges()
{
    // Changes are applied in the order they were collected, so a file added and then removed ends
    // up unloaded. The entries are freed only after the loop, as change refers into the list.
    for (int i = 0; i < mFileChanges.count; ++i)
    {
        const FileChange& change = *mFileChanges.data[i];
        if (change.action == FileAdded || change.action == FileChanged)
        {
            if (!FindTexture(change.path))
                AddTexture(change.path);
            ReloadTextureFile(change.path);
        }
        else if (change.action == FileRemoved)
            UnloadTextureFile(change.path);
    }
    mFileChanges.DeleteAll();
}

void TextureMan::ReloadTextureFile(const std::u16string& fileName)
{
    {
        // Done before the early returns below, so a name that failed earlier can be tried again
        // even when no picture of it exists.
        std::lock_guard<std::mutex> lock(mUnreadableLock);
        mUnreadable.erase(std::remove(mUnreadable.begin(), mUnreadable.end(), fileName), mUnreadable.end());
    }
    if (!gPictureMan)
        return;
    Picture* picture = gPictureMan->FindPicture(u"Textures\\" + fileName);
    // Never loaded: nothing to refresh.
    if (!picture)
        return;
    // The picture is read once, ahead of the loop, so that the textures sharing it reload from the
    // new pixels.
    picture->Load(picture->mName, true);

    for (int i = mFileTextures.count - 1; i >= 0; --i)
    {
        Texture* texture = mFileTextures.data[i];
        // Compared by file name, not full name, so several textures made from one file are all
        // refreshed.
        if (texture->mFileName != fileName)
            continue;
        bool wasLoaded = texture->mLoaded != 0;
        // The old size goes off the total before the reload and the new size is added after it, as
        // the changed file may have other dimensions.
        mMemoryTotal -= texture->GetMemoryBytes();
        QueueGpuDeletion(texture->mGLTexture);
        texture->mGLTexture = nullptr;
        texture->mGPUStale = 1;
        // The masks were built from the old alpha, and the cache would go on returning them for
        // the same grid.
        texture->mMaskCache.DeleteAll();
        texture->mFileHash.clear();
        texture->Load();
        texture->ReplayEditOps();
        mMemoryTotal += texture->GetMemoryBytes();
        // Keeps the loaded count true for textures that were not loaded before.
        mLoadedCount += int(texture->mLoaded != 0) - int(wasLoaded);
    }
    if (gTextureFileLinks.reloaded)
        gTextureFileLinks.reloaded(fileName);
}

void TextureMan::UnloadTextureFile(const std::u16string& fileName)
{
    if (gPictureMan)
        if (Picture* picture = gPictureMan->FindPicture(u"Textures\\" + fileName))
        {
            picture->FreePixels();
            picture->mLoaded = 0;
            // With the failure mark cleared, the next use tries the file again instead of giving
            // up at once.
            picture->mLoadFailed = 0;
            picture->mFullSize = {};
            picture->mBounds.SetZero();
            picture->mStoredSize = {};
            picture->mFullSizeF.SetZero();
            picture->mBoundsF.SetZero();
            picture->mStoredSizeF.SetZero();
            picture->mInvRootArea = 1.0f;
        }
    for (int i = mFileTextures.count - 1; i >= 0; --i)
    {
        Texture* texture = mFileTextures.data[i];
        if (texture->mFileName != fileName)
            continue;
        // Counted as unloaded now, so a later acquire that loads it again adds it back once.
        if (texture->mLoaded)
            --mLoadedCount;
        // Taken off before the pixels are freed. The texture stays in the list and the hash table,
        // so holders keep a valid pointer.
        mMemoryTotal -= texture->GetMemoryBytes();
        texture->ResetForReload();
        texture->mRGBAPixels.Free();
        texture->mBytePixels.Free();
    }
    if (gTextureFileLinks.unloaded)
        gTextureFileLinks.unloaded(fileName);
}

// The prefix climbs out of the texture folder: "a.png" becomes "..\Blueprints\a.png", and
// ReloadTextureFile looks for the picture "Textures\..\Blueprints\a.png". A preview that has no
// picture yet is only registered; one that has been read before is refreshed.
void TextureMan::AddPreviews(const std::u16string& prefix, const WStringArray& fileNames)
{
    for (int i = 0; i < fileNames.count; ++i)
    {
        std::u16string name = prefix + fileNames.strings[size_t(i)];
        if (!FindTexture(name))
            AddTexture(name);
        ReloadTextureFile(name);
    }
}

void TextureMan::LoadBlueprintPreviews()
{
    mBlueprintList.Scan(u"DATA:", u"Blueprints", Patterns(mPreviewFilters), true);
    AddPreviews(u"..\\Blueprints\\", mBlueprintList.files);
}

void TextureMan::LoadScenePreviews()
{
    mSceneList.Scan(u"DATA:", u"Scenes", Patterns(mPreviewFilters), true);
    AddPreviews(u"..\\Scenes\\", mSceneList.files);
}

void TextureMan::AddBlueprintPreviews(const WStringArray& fileNames)
{
    AddPreviews(u"..\\Blueprints\\", fileNames);
}

void TextureMan::AddScenePreviews(const WStringArray& fileNames)
{
    AddPreviews(u"..\\Scenes\\", fileNames);
}

void TextureMan::ScanPictureFolder(FileList& list, const std::u16string& folder)
{
    std::vector<std::u16string> patterns = Patterns(mTextureFilters);
    // Covers a call before Init has filled the filters.
    if (patterns.empty())
        patterns = {u"*.png", u"*.jpg", u"*.jpeg"};
    list.Scan(u"DATA:", folder, patterns, true);
}

void TextureMan::FreeUnusedPictures()
{
    if (!gPictureMan)
        return;
    // Mark and sweep: each picture is marked, those a file texture points to are unmarked, and the
    // rest are handed over for freeing. Dynamic textures are not consulted.
    for (int i = 0; i < gPictureMan->mPictures.count; ++i)
        gPictureMan->mPictures.data[i]->mSweepMark = 1;
    for (int i = 0; i < mFileTextures.count; ++i)
        if (mFileTextures.data[i]->mPicture)
            mFileTextures.data[i]->mPicture->mSweepMark = 0;
    gPictureMan->FreeMarkedPictures();
}

}  // namespace SLV
