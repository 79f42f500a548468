/*
 * Finds file textures by name through a table of hash chains, while two lists own the texture
 * objects. The acquiring calls load a texture when needed, count the new reference and then
 * release the one the caller held, so callers must store the result even when it is null. Loading
 * and releasing keep mLoadedCount and mMemoryTotal in step, whereas RemoveTexture leaves both to
 * its caller. GPU records of released textures go into a pending list, which the renderer empties.
 */
#include "render/TextureMan.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "render/Texture.h"

namespace SLV {

TextureMan* gTextureMan = nullptr;

namespace {

// Hashes index the table directly, without a modulo, so the table has to cover their whole range.
constexpr int BucketCount = 65536;

}  // namespace

TextureMan::TextureMan() : mPendingGpuDeletions(256)
{
    gTextureMan = this;
    mBuckets.SetSize(BucketCount, BucketCount);
    // Empty buckets must read as null: FindTexture follows a chain until null, and AddTexture
    // links the old head behind the new texture.
    std::memset(static_cast<void*>(mBuckets.data), 0, sizeof(Texture*) * BucketCount);
    mPendingGpuDeletions.SetSize(0, 1024);
    mRandom.SetSeed(1);
}

TextureMan::~TextureMan()
{
    mFileTextures.DeleteAll();
    mDynamicTextures.DeleteAll();
    // A manager created later has taken over the global pointer, and destroying this one must not
    // clear it.
    if (gTextureMan == this)
        gTextureMan = nullptr;
}

Texture* TextureMan::AcquireTexture(const std::u16string& name, Texture* held)
{
    if (name.empty())
    {
        ReleaseTexture(held);
        return nullptr;
    }
    // The caller's own reference simply goes on, so the count does not change.
    if (held && held->mLoaded && held->mFullName == name)
        return held;

    Texture* texture = FindTexture(name);
    bool created = false;
    if (!texture)
    {
        texture = AddTexture(name);
        created = true;
        if (!texture)
        {
            ReleaseTexture(held);
            return nullptr;
        }
    }
    if (texture->mLoaded)
    {
        ++texture->mRefCount;
        ReleaseTexture(held);
        return texture;
    }
    // held can be this same texture, no longer loaded. Its count then goes up before it goes down,
    // so it cannot reach zero and be thrown away in between.
    if (texture->Load())
    {
        ++texture->mRefCount;
        ++mLoadedCount;
        mMemoryTotal += texture->GetMemoryBytes();
        ReleaseTexture(held);
        return texture;
    }
    // Only a record made by this call is taken out again. One that was there before may be listed
    // in the library or held by others.
    if (created)
        RemoveTexture(texture);
    ReleaseTexture(held);
    return nullptr;
}

Texture* TextureMan::AcquireTextureOnce(const std::u16string& name, Texture* held, bool* looked)
{
    if (looked)
        *looked = false;
    {
        std::lock_guard<std::mutex> lock(mUnreadableLock);
        if (std::find(mUnreadable.begin(), mUnreadable.end(), name) != mUnreadable.end())
        {
            ReleaseTexture(held);
            return nullptr;
        }
    }
    // Runs without the lock, so another thread's look-up does not wait for a file to load.
    Texture* texture = AcquireTexture(name, held);
    if (looked)
        *looked = true;
    if (!texture)
    {
        // Two threads failing on one name may both list it; ReloadTextureFile erases all equal
        // entries.
        std::lock_guard<std::mutex> lock(mUnreadableLock);
        mUnreadable.push_back(name);
    }
    return texture;
}

Texture* TextureMan::AcquireTextureUtf8(const std::string& name, Texture* held)
{
    return AcquireTexture(StringToWString(name), held);
}

Texture* TextureMan::AddRef(Texture* texture, Texture* held)
{
    if (!texture)
    {
        ReleaseTexture(held);
        return nullptr;
    }
    if (texture == held && texture->mLoaded)
        return texture;
    Texture* result = texture;
    // A dynamic texture has no file to load from, so it is counted without a look at mLoaded.
    if (texture->mDynamic || texture->mLoaded)
        ++texture->mRefCount;
    else if (texture->Load())
    {
        ++texture->mRefCount;
        ++mLoadedCount;
        mMemoryTotal += texture->GetMemoryBytes();
    }
    else
        result = nullptr;
    ReleaseTexture(held);
    return result;
}

void TextureMan::ReleaseTexture(Texture* texture)
{
    if (!texture)
        return;
    texture->DecRef();
    if (texture->mRefCount > 0)
        return;
    if (texture->mDynamic)
    {
        // The size has to be read before RemoveTexture deletes the object.
        mMemoryTotal -= texture->GetMemoryBytes();
        RemoveTexture(texture);
        return;
    }
    // An unloaded texture has already been taken off the totals, by UnloadTextureFile for example,
    // and must not be subtracted twice.
    if (!texture->mLoaded)
        return;
    // A texture that is neither paintable nor has a '|' in its name keeps its record and place in
    // the table. The others fall through and are deleted.
    if (!texture->mPaintable && texture->mFullName.find(u'|') == std::u16string::npos)
    {
        QueueGpuDeletion(texture->mGLTexture);
        texture->mGLTexture = nullptr;
        // Subtracted while the pixels are still there, so the amount matches what loading added.
        mMemoryTotal -= texture->GetMemoryBytes();
        texture->mRGBAPixels.Free();
        texture->mBytePixels.Free();
        texture->mLoaded = 0;
        texture->mGPUStale = 1;
        --mLoadedCount;
        return;
    }
    mMemoryTotal -= texture->GetMemoryBytes();
    --mLoadedCount;
    RemoveTexture(texture);
}

Texture* TextureMan::CreateTexture(VectorI size, bool oneChannel, bool takeRef, uint8_t depthStencil)
{
    Texture* texture = mDynamicTextures.AddNew();
    if (!texture)
        return nullptr;
    if (takeRef)
        texture->mRefCount = 1;
    texture->Create(size, oneChannel, depthStencil);
    mMemoryTotal += texture->GetMemoryBytes();
    return texture;
}

Texture* TextureMan::FindTexture(const std::u16string& name) const
{
    if (mBuckets.count != BucketCount)
        return nullptr;
    // Different names can share a bucket, so the full name decides, not the hash.
    for (Texture* t = mBuckets.data[NameHash16(WStringToString(name))]; t; t = t->mNext)
        if (t->mFullName == name)
            return t;
    return nullptr;
}

Texture* TextureMan::AddTexture(const std::u16string& name)
{
    if (mBuckets.count != BucketCount)
        return nullptr;
    Texture* texture = mFileTextures.AddNew();
    if (!texture)
        return nullptr;
    // The name comes first because mHash, read on the next line, picks the bucket. It must match
    // the hash FindTexture computes, or the texture is never found.
    texture->SetName(name);
    // A reference to the bucket itself, so assigning head below changes the table.
    Texture*& head = mBuckets.data[texture->mHash];
    texture->mPrev = nullptr;
    texture->mNext = head;
    if (head)
        head->mPrev = texture;
    head = texture;
    return texture;
}

bool TextureMan::RemoveTexture(Texture* texture)
{
    if (!texture)
        return false;
    if (texture->mGLTexture)
    {
        QueueGpuDeletion(texture->mGLTexture);
        texture->mGLTexture = nullptr;
        texture->mGPUStale = 1;
    }
    DefaultMan<Texture>& list = texture->mDynamic ? mDynamicTextures : mFileTextures;
    int index = -1;
    for (int i = 0; i < list.count; ++i)
        if (list.data[i] == texture)
        {
            index = i;
            break;
        }
    if (index < 0)
        return false;
    // Unlinking must precede the deletion, or neighbours and the bucket would point at a freed
    // texture. Dynamic textures are in no chain.
    if (!texture->mDynamic)
    {
        if (texture->mPrev)
            texture->mPrev->mNext = texture->mNext;
        if (texture->mNext)
            texture->mNext->mPrev = texture->mPrev;
        if (mBuckets.data[texture->mHash] == texture)
            mBuckets.data[texture->mHash] = texture->mNext;
    }
    return list.Delete(index);
}

void TextureMan::QueueGpuDeletion(GLTexture* record)
{
    if (record)
        mPendingGpuDeletions.Add(record);
}

GLTexture* TextureMan::PopGpuDeletion()
{
    if (mPendingGpuDeletions.count <= 0)
        return nullptr;
    return mPendingGpuDeletions.data[--mPendingGpuDeletions.count];
}

void TextureMan::TakeGpuDeletions(BasicArray<GLTexture*>& list)
{
    // Swapping the fields hands over the buffer without a copy, and the list's old buffer collects
    // the next records. Records still in the list on entry would be forgotten when count is reset.
    std::swap(list.data, mPendingGpuDeletions.data);
    std::swap(list.count, mPendingGpuDeletions.count);
    std::swap(list.capacity, mPendingGpuDeletions.capacity);
    mPendingGpuDeletions.count = 0;
}

// The figures are summed afresh from both lists and do not use mLoadedCount or mMemoryTotal.
std::string& TextureMan::GetStatsText(std::string& text) const
{
    int loaded = 0;
    int paintable = 0;
    int64_t allBytes = 0;
    int64_t paintableBytes = 0;
    int64_t cache = 0;
    for (int i = 0; i < mFileTextures.count; ++i)
    {
        const Texture* t = mFileTextures.data[i];
        loaded += t->mLoaded ? 1 : 0;
        paintable += t->mPaintable ? 1 : 0;
        allBytes += t->GetMemoryBytes();
        if (t->mPaintable)
            paintableBytes += t->GetMemoryBytes();
        cache += t->mMaskCache.GetMemoryUse();
    }
    int64_t dynamicBytes = 0;
    int64_t dynamicCache = 0;
    for (int i = 0; i < mDynamicTextures.count; ++i)
    {
        dynamicBytes += mDynamicTextures.data[i]->GetMemoryBytes();
        dynamicCache += mDynamicTextures.data[i]->mMaskCache.GetMemoryUse();
    }
    const char* nl = "\r\n";
    text = std::string("TEXTURES: ") + nl + nl;
    text += " total count: " + IntToString(mFileTextures.count) + nl;
    text += " loaded count: " + IntToString(loaded) + nl;
    text += " paintable count: " + IntToString(paintable) + nl;
    text += nl;
    text += " all pixels data: " + IntToStringGrouped(int(allBytes)) + nl;
    text += " paintable pixels data: " + IntToStringGrouped(int(paintableBytes)) + nl;
    text += " cache: " + IntToStringGrouped(int(cache)) + nl;
    text += " parameters: " + IntToStringGrouped(int(mFileTextures.count * sizeof(Texture))) + nl;
    text += std::string(nl) + nl;
    text += std::string("Dynamic textures: ") + nl + nl;
    text += " total count: " + IntToString(mDynamicTextures.count) + nl;
    text += nl;
    text += " all pixels data: " + IntToStringGrouped(int(dynamicBytes)) + nl;
    text += " cache: " + IntToStringGrouped(int(dynamicCache)) + nl;
    text += " parameters: " + IntToStringGrouped(int(mDynamicTextures.count * sizeof(Texture))) + nl;
    text += std::string(nl) + nl;
    return text;
}

}  // namespace SLV
