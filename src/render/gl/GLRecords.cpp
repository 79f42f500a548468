// GPU records, their deferred deletion and the renderer's statistics text.
//
// Deletion runs in two generations. A record released while frame N is
// recorded is collected at the end of frame N and deleted at the end of frame
// N + 1: by then the buffer of frame N has executed, and the delete commands
// go into the buffer of frame N + 1, after anything it draws. Deleting at the
// end of frame N instead would free records that frame N's buffer, about to
// run, still points to. A collected handle or render texture is marked (2),
// so a later scan never collects it twice.
#include "render/gl/GLRecords.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "render/Renderer.h"
#include "render/TextureMan.h"
#include "render/gl/ContentSerial.h"
#include "render/gl/GLFunctions.h"

namespace SLV {

// The first call returns 1, so 0, the starting value of a mesh's serial, is never handed out as a
// fresh one.
uint64_t NextContentSerial()
{
    static std::atomic<uint64_t> last{0};
    // Relaxed order is enough: the numbers must only differ between callers and do not guard other
    // data.
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

namespace {

template <typename T>
int FindIn(const DefaultMan<T>& list, const T* item)
{
    for (int i = 0; i < list.count; ++i)
        if (list.data[i] == item)
            return i;
    return -1;
}

// Removes the first match only and closes the gap, so the order of the rest is kept. Does nothing
// when the item is absent.
template <typename T>
void RemoveFrom(BasicArray<T*>& list, const T* item)
{
    for (int i = 0; i < list.count; ++i)
        if (list.data[i] == item)
        {
            for (int j = i + 1; j < list.count; ++j)
                list.data[j - 1] = list.data[j];
            --list.count;
            return;
        }
}

// The mark for a record already on a release list; 1 means released but not yet collected, 0 in
// use.
constexpr int32_t Collected = 2;

}  // namespace

// Makes room up front for the usual load; the counts stay 0.
GLRecords::GLRecords(Renderer& renderer) : mRenderer(renderer)
{
    mGLMeshes.SetSize(0, 16384);
    mTouchedMeshes.growStep = 16384;
    mTouchedMeshes.SetSize(0, 16384);
    mMeshHandles.SetSize(0, 16384);
    mReleasedTextures[0].SetSize(0, 1024);
    mReleasedRenderTextures[0].SetSize(0, 1024);
    mReleasedHandles[0].SetSize(0, 4096);
}

// Adds the mesh and its handle as a pair, which normally keeps both lists in step by index;
// DeleteCollected uses that as a shortcut.
GLMeshHandle* GLRecords::CreateGLMesh()
{
    GLMesh* mesh = mGLMeshes.AddNew();
    if (!mesh)
        return nullptr;
    GLMeshHandle* handle = mMeshHandles.AddNew();
    if (!handle)
    {
        // Without a handle nothing could release the mesh, so the entry just added is taken back.
        mGLMeshes.Delete(mGLMeshes.count - 1);
        return nullptr;
    }
    handle->mMesh = mesh;
    return handle;
}

// Only marks the records. To free them all, CollectReleased must follow and then DeleteCollected
// twice: the first pass handles the older generation, the second the one just collected.
void GLRecords::ReleaseAll()
{
    CollectTextureManDeletions();
    for (int i = 0; i < mRenderTextures.count; ++i)
        if (!mRenderTextures.data[i]->mReleased)
            mRenderTextures.data[i]->mReleased = 1;
    for (int i = 0; i < mMeshHandles.count; ++i)
        if (!mMeshHandles.data[i]->mReleased)
            mMeshHandles.data[i]->mReleased = 1;
}

// Fills the newest generation, index 0. Nothing is deleted here.
void GLRecords::CollectReleased()
{
    CollectTextureManDeletions();
    for (int i = mRenderTextures.count - 1; i >= 0; --i)
    {
        RenderTexture* target = mRenderTextures.data[i];
        if (target->mReleased == 1)
        {
            target->mReleased = Collected;
            mReleasedRenderTextures[0].Add(target);
        }
    }
    // Runs from the end so that the stored indices descend, as DeleteCollected needs.
    for (int i = mMeshHandles.count - 1; i >= 0; --i)
    {
        GLMeshHandle* handle = mMeshHandles.data[i];
        if (handle->mReleased == 1)
        {
            handle->mReleased = Collected;
            mReleasedHandles[0].Add(i);
        }
    }
}

// Deletes generation 1, then ages generation 0 into its place. Call it after CollectReleased and
// before the command buffers are swapped.
void GLRecords::DeleteCollected()
{
    GLRenderCom* com = mRenderer.mCurrentCom;

    BasicArray<GLTexture*>& textures = mReleasedTextures[1];
    for (int i = 0; i < textures.count; ++i)
    {
        GLTexture* texture = textures.data[i];
        if (!texture)
            continue;
        // The GL name is passed on rather than the record, which leaves the list a few lines
        // below.
        com->DeleteTexture(texture->mName);
        if (texture->mDepthName)
            com->DeleteTexture(texture->mDepthName);
        int index = FindIn(mGLTextures, texture);
        if (index >= 0)
            mGLTextures.Delete(index);
    }
    textures.count = 0;

    BasicArray<RenderTexture*>& targets = mReleasedRenderTextures[1];
    for (int i = 0; i < targets.count; ++i)
    {
        // A target no longer in the list is skipped by comparing pointers, without reading through
        // the old one.
        int index = FindIn(mRenderTextures, targets.data[i]);
        if (index < 0)
            continue;
        com->DeleteRenderTexture(targets.data[i]);
        // Cleared so that the renderer does not keep pointing at the deleted target.
        if (mMainRenderTexture == targets.data[i])
            mMainRenderTexture = nullptr;
        mRenderTextures.Delete(index);
    }
    targets.count = 0;

    // Collected from the last entry to the first, so the indices descend and
    // each removal leaves the lower ones valid.
    BasicArray<int32_t>& handles = mReleasedHandles[1];
    bool removed = false;
    for (int i = 0; i < handles.count; ++i)
    {
        int32_t index = handles.data[i];
        // An index is only trusted when it is in range and its handle is still marked released.
        if (index < 0 || index >= mMeshHandles.count || !mMeshHandles.data[index]->mReleased)
            continue;
        GLMesh* mesh = mMeshHandles.data[index]->mMesh;
        // Tries the same index first, since handles and meshes are added in pairs, and searches
        // the list only when they have drifted apart.
        int meshIndex = (index < mGLMeshes.count && mGLMeshes.data[index] == mesh) ? index : FindIn(mGLMeshes, mesh);
        if (meshIndex >= 0)
        {
            com->DeleteMeshBuffers(mesh);
            // A stamp of this frame means the mesh is on the touched list. It must come off,
            // because HandOverMeshes runs later in the same frame end and would follow the
            // pointer.
            if (mesh->mFrameStamp == mFrameCounter)
                RemoveFrom(mTouchedMeshes, mesh);
            mGLMeshes.Delete(meshIndex);
        }
        mMeshHandles.Delete(index);
        removed = true;
    }
    handles.count = 0;

    // Removals shifted the handles collected at this frame end: find them again.
    if (removed)
    {
        BasicArray<int32_t>& newest = mReleasedHandles[0];
        // The older generation is gone from the list by now, so handles still marked belong to the
        // newest. Scanning downwards keeps their indices descending.
        newest.count = 0;
        for (int i = mMeshHandles.count - 1; i >= 0; --i)
            if (mMeshHandles.data[i]->mReleased == Collected)
                newest.Add(i);
    }

    // Generation 1 was just emptied, so the exchange also leaves generation 0 empty for the next
    // frame end.
    mReleasedTextures[0].Swap(mReleasedTextures[1]);
    mReleasedRenderTextures[0].Swap(mReleasedRenderTextures[1]);
    mReleasedHandles[0].Swap(mReleasedHandles[1]);
}

// Returns the record at once, while the GL objects come into being when the command runs. Until
// then size and channels exist only in the payload; this method does not set them on the record.
RenderTexture* GLRecords::CreateRenderTexture(const VectorI& size, int32_t channels, bool followsWindow)
{
    RenderTexture* target = mRenderTextures.AddNew();
    if (!target)
        return nullptr;
    target->mId = mNextRenderTextureId++;
    target->mFollowsWindow = followsWindow ? 1 : 0;
    target->mContentSerial = NextContentSerial();
    RenderTexturePayload payload{};
    payload.mTarget = target;
    payload.mWidth = size.mX;
    payload.mHeight = size.mY;
    payload.mChannels = channels;
    mRenderer.mCurrentCom->RecordPayload(RenderCommandType::CreateRenderTexture, &payload, sizeof(payload));
    return target;
}

void GLRecords::DeleteRenderTexture(RenderTexture* target)
{
    // Null or unknown pointers are ignored; the search compares addresses and does not read the
    // target.
    if (!target || FindIn(mRenderTextures, target) < 0)
        return;
    mRenderer.mCurrentCom->DeleteRenderTexture(target);
    // Taken off both generations so that DeleteCollected does not record a second delete for it.
    RemoveFrom(mReleasedRenderTextures[0], target);
    RemoveFrom(mReleasedRenderTextures[1], target);
}

// Recreates the targets that follow the window. Those released, of fixed size or already of this
// size are left alone.
void GLRecords::ResizeRenderTextures(const VectorI& size)
{
    for (int i = 0; i < mRenderTextures.count; ++i)
    {
        RenderTexture* target = mRenderTextures.data[i];
        if (target->mReleased || !target->mFollowsWindow ||
            (target->mWidth == size.mX && target->mHeight == size.mY))
            continue;
        // Recreation loses the old picture, so anything that remembers the former serial must see
        // a different one.
        target->mContentSerial = NextContentSerial();
        RenderTexturePayload payload{};
        payload.mTarget = target;
        payload.mWidth = size.mX;
        payload.mHeight = size.mY;
        payload.mChannels = target->mChannels;
        mRenderer.mCurrentCom->RecordPayload(RenderCommandType::RecreateRenderTexture, &payload, sizeof(payload));
    }
}

// Fills the caller's string and returns that same string. The renderer is left in instant mode.
std::string& GLRecords::GetStatsText(std::string& text)
{
    // Waits for a running job, so the records and buffers counted below are not in use by the
    // render thread.
    mRenderer.Frames().SetInstantMode(true);
    const char* nl = "\r\n";
    auto n = [](int64_t v) { return std::to_string(v); };

    int64_t pixels = 0;
    for (int i = 0; i < mGLTextures.count; ++i)
    {
        const GLTexture* t = mGLTextures.data[i];
        // Name 0 means no GL texture exists yet; the record still counts in the number of textures
        // below.
        if (t->mName == 0)
            continue;
        int64_t v = int64_t(t->mWidth) * t->mHeight * t->mChannels;
        // A full mipmap chain adds a quarter per level, 1 + 1/4 + 1/16 and so on, which nears 4/3.
        // For 256 x 256 with 4 channels, 262144 becomes 349525, and 87381 if also compressed.
        if (t->mMipmapped)
            v = v * 4 / 3;
        if (t->mCompressed)
            v /= 4;
        pixels += v;
    }

    int64_t system = 0;
    int64_t video = 0;
    for (int i = 0; i < mGLMeshes.count; ++i)
    {
        const GLMesh* m = mGLMeshes.data[i];
        for (const GLMeshState* s : {&m->mRecorded, &m->mRender})
        {
            // Capacity, not count, since reserved room takes memory too. An element is 8 bytes for
            // two floats, 12 for three floats or three indices, 4 for a colour.
            system += int64_t(s->mPositions2D.capacity) * 8 + int64_t(s->mUVs.capacity) * 8;
            system += int64_t(s->mPositions3D.capacity) * 12 + int64_t(s->mTriangles.capacity) * 12;
            system += int64_t(s->mColors.capacity) * 4 + int64_t(s->mColors2.capacity) * 4;
        }
        // The GPU side is estimated from counts, and a stream is added only when its slot has a
        // buffer.
        const int64_t vertices = m->mVertexCount;
        if (m->mPositionSlot.mBuffer)
            video += vertices * 8;
        if (m->mColorSlot.mBuffer)
            video += vertices * 4;
        if (m->mColor2Slot.mBuffer)
            video += vertices * 4;
        if (m->mUVSlot.mBuffer)
            video += vertices * 8;
        if (m->mIndexSlot.mBuffer)
            video += int64_t(m->mIndexCount) * 4;
    }

    text = std::string("RENDERER: ") + nl + nl;
    text += " command buffer 1: " + n(mRenderer.mCurrentCom->mBuffer.capacity) + nl;
    text += " command buffer 2: " + n(mRenderer.mOtherCom->mBuffer.capacity) + nl + nl;
    text += std::string(" Textures:") + nl;
    text += "  count: " + n(mGLTextures.count) + nl;
    text += "  pixels: (gpu mem) " + n(pixels) + nl + nl;
    text += std::string(" Textures with draw buffer:") + nl;
    text += "  count: " + n(mRenderTextures.count) + nl + nl;
    text += std::string(" Meshes:") + nl;
    text += "  count: " + n(mGLMeshes.count) + nl;
    text += "  buffers sys: " + n(system) + nl;
    text += "  buffers VBO (gpu mem): " + n(video) + nl;
    return text;
}

}  // namespace SLV
namespace SLV {

// Brings the texture records released through the texture manager into the newest generation;
// without a manager there are none.
void GLRecords::CollectTextureManDeletions()
{
    if (!gTextureMan)
        return;
    BasicArray<GLTexture*>& newest = mReleasedTextures[0];
    if (newest.count == 0)
    {
        // With an empty list the manager's whole list can be taken over in one exchange.
        gTextureMan->TakeGpuDeletions(newest);
        return;
    }
    // The newest generation already holds records (a second take within one
    // frame end, as at teardown): an exchange would hand them back and lose them.
    const int32_t first = newest.count;
    // A null record ends the loop, when the manager has no more to give.
    while (GLTexture* record = gTextureMan->PopGpuDeletion())
        newest.Add(record);
    // Popping yields the records in reverse. With two records present and C, B, A popped, only the
    // part from index 2 is turned round, giving A, B, C.
    std::reverse(newest.data + first, newest.data + newest.count);
}

// Touches every mesh, not just those of this frame, so no render job may be running. Callers track
// whether the copies are swapped, as repeating a call would exchange them back.
void GLRecords::SwapMeshCopies(bool forInstant)
{
    for (int i = 0; i < mGLMeshes.count; ++i)
    {
        GLMesh* mesh = mGLMeshes.data[i];
        if (forInstant)
            mesh->mRender.SwapForInstant(mesh->mRecorded);
        else
            mesh->mRender.SwapBack(mesh->mRecorded);
    }
}

// Puts a mesh on the list for the next hand-over, once per frame however often it is recorded. In
// instant mode there is no hand-over, so nothing is listed.
void GLRecords::TouchMesh(GLMesh* mesh)
{
    if (mRenderer.Frames().mInstant || !mesh || mesh->mFrameStamp == mFrameCounter)
        return;
    mesh->mFrameStamp = mFrameCounter;
    mTouchedMeshes.Add(mesh);
}

// Call only while no render job runs, since it replaces the arrays a job reads.
void GLRecords::HandOverMeshes()
{
    for (int i = mTouchedMeshes.count - 1; i >= 0; --i)
    {
        GLMesh* mesh = mTouchedMeshes.data[i];
        mesh->mRender.HandOver(mesh->mRecorded);
    }
    // Makes the stamps of this frame stale: a mesh stamped 7 can be listed again once the counter
    // is 8.
    ++mFrameCounter;
    mTouchedMeshes.count = 0;
    // The render states hold the latest data now, so the next entry to instant mode has to swap
    // the copies again.
    mRenderer.Frames().mCopiesSwappedForInstant = 0;
}

// The position is a fraction of the target's size. An unknown id, a target without a frame buffer
// or a point outside gives opaque white.
uint32_t GLRecords::ReadRenderTexturePixel(uint32_t& out, int32_t id, const VectorF& position)
{
    out = 0xFFFFFFFFu;
    RenderTexture* target = FindRenderTexture(id);
    if (!target)
        return out;
    // Makes the context current on this thread and lets SetRenderTarget take effect at once, so
    // that glReadPixels below reads from this target.
    mRenderer.Frames().SetInstantMode(true);
    mRenderer.mCurrentCom->SetRenderTarget(1, target);
    // Truncated to whole pixels: at width 256, 0.5 gives 128, while 1.0 gives 256, which the range
    // check below turns away.
    const int32_t x = int32_t(float(target->mWidth) * position.mX);
    const int32_t y = int32_t(float(target->mHeight) * position.mY);
    if (target->mFramebuffer && x >= 0 && y >= 0 && x < target->mWidth && y < target->mHeight)
    {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        uint8_t pixel[4] = {255, 255, 255, 255};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        // Red ends up in the lowest byte and alpha in the highest: opaque red reads as 0xFF0000FF.
        out = uint32_t(pixel[0]) | uint32_t(pixel[1]) << 8 | uint32_t(pixel[2]) << 16 | uint32_t(pixel[3]) << 24;
    }
    mRenderer.Frames().ApplyPreferredMode();
    return out;
}

// Reads from whatever frame buffer is bound, so the caller must have the context current on its
// thread. The output needs width x height x 4 bytes, 1228800 for 640 x 480; on bad arguments it is
// left unwritten.
void GLRecords::ReadPixels(uint8_t* out, const VectorI& size)
{
    if (!out || size.mX <= 0 || size.mY <= 0 || !mRenderer.Context().mContextOk)
        return;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.mX, size.mY, GL_RGBA, GL_UNSIGNED_BYTE, out);
}

// Released targets are passed over whether or not they are collected yet, so an id stops working
// as soon as its target is let go.
RenderTexture* GLRecords::FindRenderTexture(int32_t id) const
{
    for (int32_t i = 0; i < mRenderTextures.count; ++i)
    {
        RenderTexture* target = mRenderTextures.data[i];
        if (target && target->mId == id && !target->mReleased)
            return target;
    }
    return nullptr;
}

}  // namespace SLV
