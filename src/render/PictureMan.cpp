/*
 * Keeps one Picture per name and finds it through a hash table whose buckets are chains linked
 * through the pictures' own mPrev and mNext. mPictures owns the objects; the buckets only point at
 * them. GetPicture loads on first request and reloads freed pixels into the same object, so its
 * frames stay usable. FreeMarkedPictures releases pixels but leaves the entries listed.
 */
#include "render/PictureMan.h"

#include <cstring>

#include "foundation/Drives.h"
#include "foundation/FileList.h"
#include "foundation/PathText.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "render/Picture.h"
#include "render/TextureMan.h"

namespace SLV {

PictureMan* gPictureMan = nullptr;

namespace {

constexpr int BucketCount = 65536;

int HashOf(const std::u16string& name)
{
    return NameHash16(WStringToString(name));
}

}  // namespace

PictureMan::PictureMan()
{
    gPictureMan = this;
    mBuckets.SetSize(BucketCount, BucketCount);
    // A null head marks an empty bucket, so the table must be zeroed before the first lookup.
    std::memset(static_cast<void*>(mBuckets.data), 0, sizeof(Picture*) * BucketCount);
}

PictureMan::~PictureMan()
{
    DeleteAll();
    if (gPictureMan == this)
        gPictureMan = nullptr;
}

void PictureMan::DeleteAll()
{
    mPictures.DeleteAll();
    // The heads still point at the deleted pictures and must be cleared before another lookup.
    if (mBuckets.data)
        std::memset(static_cast<void*>(mBuckets.data), 0, sizeof(Picture*) * size_t(mBuckets.count));
}

Picture* PictureMan::FindPicture(const std::u16string& name) const
{
    if (name.empty() || mBuckets.count != BucketCount)
        return nullptr;
    for (Picture* p = mBuckets.data[HashOf(name)]; p; p = p->mNext)
        if (p->mName == name)
            return p;
    return nullptr;
}

// Returns a loaded picture or null. A listed picture whose last load failed is refused here
// without another attempt.
Picture* PictureMan::GetPicture(const std::u16string& name)
{
    if (name.empty() || mBuckets.count != BucketCount)
        return nullptr;
    if (Picture* listed = FindPicture(name))
    {
        if (listed->mLoaded)
            return listed;
        if (listed->mLoadFailed)
            return nullptr;
        // Passing false keeps the cached frames, which textures and shapes may still refer to.
        return listed->Load(name, false) ? listed : nullptr;
    }
    Picture* picture = mPictures.AddNew();
    if (!picture)
        return nullptr;
    // The picture joins a bucket only after loading, so a failed one can be deleted without
    // unlinking it.
    if (!picture->Load(name, true))
    {
        // A missing file leaves no entry, so the next request tries again.
        DeletePicture(mPictures.count - 1);
        return nullptr;
    }
    picture->mHash = HashOf(name);
    // A reference to the bucket itself, so assigning head below makes the picture the new start of
    // the chain.
    Picture*& head = mBuckets.data[picture->mHash];
    picture->mPrev = nullptr;
    picture->mNext = head;
    if (head)
        head->mPrev = picture;
    head = picture;
    return picture;
}

void PictureMan::FreeMarkedPictures()
{
    for (int i = 0; i < mPictures.count; ++i)
    {
        Picture* p = mPictures.data[i];
        // Both flags must be set; a picture with mFreeable 0 keeps its pixels even when marked.
        if (p->mSweepMark && p->mFreeable)
            p->FreePixels();
    }
}

void PictureMan::PreloadFolder(const std::u16string& folder)
{
    FileList list;
    if (gTextureMan)
        gTextureMan->ScanPictureFolder(list, folder);
    std::u16string prefix = AddTrailingBackslash(folder);
    for (int i = 0; i < list.files.count; ++i)
    {
        Picture* picture = GetPicture(prefix + list.files.strings[i]);
        // Exempts preloaded pictures from FreeMarkedPictures.
        if (picture)
            picture->mFreeable = 0;
    }
}

std::string& PictureMan::GetStatsText(std::string& text) const
{
    int loaded = 0;
    int64_t pixels = 0;
    int64_t cache = 0;
    for (int i = 0; i < mPictures.count; ++i)
    {
        const Picture* p = mPictures.data[i];
        loaded += p->mLoaded ? 1 : 0;
        pixels += p->mPixels.capacity;
        cache += p->GetFrameCacheMemory();
    }
    text = "PICTURES: \r\n\r\n";
    text += " loaded " + IntToString(loaded) + " of " + IntToString(mPictures.count) + "\r\n";
    text += " pixels: " + IntToStringGrouped(int(pixels)) + "\r\n";
    text += " cache: " + IntToStringGrouped(int(cache)) + "\r\n";
    text += " parameters: " + IntToStringGrouped(int(mPictures.count * sizeof(Picture))) + "\r\n";
    return text;
}

bool PictureMan::DeletePicture(int index)
{
    return mPictures.Delete(index);
}

}  // namespace SLV
