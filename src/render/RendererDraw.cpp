// The renderer's recording operations for meshes, views and textures: the
// layer between the things drawn and the command set. A mesh is culled as a
// whole and then range by range; consecutive visible ranges are merged into
// one draw, so a large terrain mesh costs one draw per visible stretch.
#include <algorithm>
#include <cmath>

#include "render/Mesh.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/TextureMan.h"
#include "render/gl/ContentSerial.h"

namespace SLV {

namespace {

// mUse3D decides which vertex array counts; the other one is ignored even if it is filled.
int PositionCount(const Mesh& mesh)
{
    return mesh.mUse3D ? mesh.mVertices3D.count : mesh.mVertices.count;
}

}  // namespace

// Keeps a copy of the view here as well as recording it, because culling happens while recording.
// IsVisible reads only mCullRect, so a rotated view needs a cull rectangle that covers its turned
// area.
void Renderer::SetView(const RectF& view, float rotation, const RectF& cull)
{
    mViewRect = view;
    mViewRotation = rotation;
    mViewSin = std::sin(rotation);
    mViewCos = std::cos(rotation);
    mCullRect = cull;
    mCurrentCom->SetView(view, rotation, 0.0f, 0.0f);
}

// Without rotation the view is its own culling rectangle, and sine and cosine are set to their
// exact values for angle 0.
void Renderer::SetViewRect(const RectF& rect)
{
    mViewRect = rect;
    mCullRect = rect;
    mViewRotation = 0.0f;
    mViewSin = 0.0f;
    mViewCos = 1.0f;
    mCurrentCom->SetView(rect, 0.0f, 0.0f, 0.0f);
}

// The size is remembered for SetScreenView, which must therefore come after this call to cover the
// new viewport. mWidth and mHeight stay as they are.
void Renderer::SetViewport(const VectorI& size)
{
    mGivenSize = size;
    mGivenSizeF = size.GetVectorF();
    mGivenWidth = size.mX;
    mGivenHeight = size.mY;
    mCurrentCom->SetViewport(0, 0, size.mX, size.mY);
}

void Renderer::SetScreenView()
{
    const RectF screen(VectorF(), mGivenSizeF);
    SetView(screen, 0.0f, screen);
}

bool Renderer::IsVisible(const RectF& rect) const
{
    // Touching edges count as visible: with a cull range of 0 to 10, a rectangle starting at 10
    // passes. Both rectangles need mP1 at or below mP2 on each axis.
    return mCullRect.mP2.mX >= rect.mP1.mX && mCullRect.mP1.mX <= rect.mP2.mX && mCullRect.mP2.mY >= rect.mP1.mY &&
           mCullRect.mP1.mY <= rect.mP2.mY;
}

GLMesh* Renderer::GetGLMesh(Mesh* mesh)
{
    if (!mesh)
        return nullptr;
    // The mesh keeps the handle, so later draws find the same record again.
    if (!mesh->mGLMeshHandle)
        mesh->mGLMeshHandle = mRecords.CreateGLMesh();
    return mesh->mGLMeshHandle ? mesh->mGLMeshHandle->mMesh : nullptr;
}

// Copies the mesh into its GPU record so that a later draw command can refer to it. A full copy of
// an unchanged mesh keeps its content serial, while a changed one gets a new number.
bool Renderer::PrepareMesh(Mesh* mesh, bool positionsOnly)
{
    GLMesh* glMesh = GetGLMesh(mesh);
    if (!glMesh)
        return false;
    // Lines always count as new: their copy empties the triangles.
    if (positionsOnly || mesh->mVerticesChanged || mesh->mTrianglesChanged)
        glMesh->mContentSerial = NextContentSerial();
    if (positionsOnly)
    {
        // On failure the record has a new serial but is not touched, and the caller must not draw
        // it.
        if (!glMesh->mRecorded.CopyPositionsFromMesh(*mesh))
            return false;
    }
    else
        glMesh->mRecorded.CopyFromMesh(*mesh);
    mRecords.TouchMesh(glMesh);
    return true;
}

// Counterpart of PrepareMesh for streams filled by the caller: only the draw parameters are
// copied, and the serial changes on each call because the mesh's change flags say nothing about
// those streams.
void Renderer::PrepareGLMesh(GLMesh* glMesh, Mesh* mesh)
{
    if (!glMesh || !mesh)
        return;
    // The caller writes the streams itself.
    glMesh->mContentSerial = NextContentSerial();
    glMesh->mRecorded.CopyDrawParams(*mesh);
    mRecords.TouchMesh(glMesh);
}

// Checks the cheap reasons not to draw first, then records one draw or several. False means the
// mesh was turned down as a whole; true means it passed that test, even if none of its ranges was
// visible or preparing it failed.
bool Renderer::DrawMesh(Mesh* mesh, bool wireframe, const ColorRGBA& color, bool useColor, bool additiveFallback,
                        int blendMode)
{
    GLRenderCom& com = *mCurrentCom;
    if (com.mTintEnabled && com.GetTintColor().mAlpha == 0)
        return false;
    if (!mesh || PositionCount(*mesh) <= 0 || mesh->mTriangles.count <= 0)
        return false;
    GLMesh* glMesh = GetGLMesh(mesh);
    if (!glMesh || !IsVisible(mesh->mBounds))
        return false;

    // Shared by both paths below. The colour and blend mode are recorded after the bind and before
    // the draw, so they apply to this mesh. An explicit blendMode takes precedence over
    // additiveFallback.
    auto prepare = [&]() {
        if (!PrepareMesh(mesh, false))
            return false;
        com.BindMesh(glMesh);
        if (useColor)
            com.SetVertexColor(color);
        if (blendMode >= 0)
            com.SetBlendMode(blendMode);
        else if (additiveFallback)
            com.SetBlendMode(BlendModeAdditiveFallback);
        return true;
    };

    // One range needs no culling of its own, since the bounds of the whole mesh were tested above.
    if (mesh->mRanges.count == 1)
    {
        if (prepare())
            com.DrawMesh(glMesh, wireframe);
        return true;
    }

    // prepared says that preparing was tried, ready that it worked. Both wait for the first
    // visible run, so a mesh whose ranges are all hidden is never copied, and a failure is not
    // tried again for each run.
    bool prepared = false;
    bool ready = false;
    bool open = false;
    int32_t runFirst = 0;
    int32_t runCount = 0;
    // Ends the current run and records it as one draw. Calling it with no open run does nothing,
    // so several hidden ranges in a row are fine.
    auto close = [&]() {
        if (open && runCount > 0)
        {
            if (!prepared)
            {
                prepared = true;
                ready = prepare();
            }
            if (ready)
            {
                const GLMeshState& state = glMesh->mRecorded;
                DrawMeshRangePayload payload{};
                payload.mPrimitive = state.mPrimitive;
                payload.mVertexCount = state.GetVertexCount();
                // Ranges count triangles, the payload counts indices: a run of 4 triangles from
                // triangle 10 becomes 12 indices from index 30.
                payload.mFirstIndex = 3 * runFirst;
                payload.mIndexCount = 3 * runCount;
                payload.mWireframe = wireframe ? 1 : 0;
                payload.mMesh = glMesh;
                com.RecordPayload(RenderCommandType::DrawMeshRange, &payload, sizeof(payload));
            }
        }
        open = false;
        runCount = 0;
    };
    // Take ranges given as (first, count): (0,4), (4,6), (10,5), (15,2). If only the third is
    // hidden, the draws cover triangles 0 to 9 and 15 to 16. A run grows by adding counts alone,
    // so neighbours in the list must also be neighbours in the triangle data.
    for (int i = 0; i < mesh->mRanges.count; ++i)
    {
        const MeshRange& range = mesh->mRanges.data[i];
        if (!IsVisible(range.mBounds))
        {
            close();
            continue;
        }
        if (!open)
        {
            open = true;
            runFirst = range.mFirst;
            runCount = range.mCount;
        }
        else
            runCount += range.mCount;
    }
    // A run that reaches the last range has no hidden range after it to end it.
    close();
    return true;
}

bool Renderer::DrawMeshOverPainted(Mesh* mesh, const ColorRGBA& color, PaintedRectsCall painted, void* view)
{
    GLRenderCom& com = *mCurrentCom;
    if (com.mTintEnabled && com.GetTintColor().mAlpha == 0)
        return false;
    // The rectangle handed on below describes a single range, so other meshes take the ordinary
    // tinted draw, which also turns down a null or empty mesh.
    if (!mesh || PositionCount(*mesh) <= 0 || mesh->mTriangles.count <= 0 || mesh->mRanges.count != 1)
        return DrawMesh(mesh, false, color, true, false, -1);
    GLMesh* glMesh = GetGLMesh(mesh);
    if (!glMesh || !IsVisible(mesh->mBounds))
        return false;
    if (!PrepareMesh(mesh, false))
        return true;
    com.BindMesh(glMesh);
    com.SetVertexColor(color);
    // The view's rectangle covers the viewport.
    const VectorF span = mViewRect.GetSize();
    // An empty view would divide by zero below.
    if (span.mX == 0.0f || span.mY == 0.0f)
        return true;
    // Pixels per world unit. A view from x = 100 to 300 on a width of 800 gives kx = 4, so a mesh
    // edge at x = 150 lands on pixel 200.
    const float kx = float(mWidth) / span.mX;
    const float ky = float(mHeight) / span.mY;
    const RectF& b = mesh->mBounds;
    const RectF screen(VectorF((b.mP1.mX - mViewRect.mP1.mX) * kx, (b.mP1.mY - mViewRect.mP1.mY) * ky),
                       VectorF((b.mP2.mX - mViewRect.mP1.mX) * kx, (b.mP2.mY - mViewRect.mP1.mY) * ky));
    com.DrawMeshOverPainted(glMesh, screen, painted, view);
    return true;
}

bool Renderer::DrawMesh(Mesh* mesh)
{
    // The white is only a filler, since useColor is false and no colour is recorded.
    return DrawMesh(mesh, false, ColorRGBA(255, 255, 255, 255), false, false, -1);
}

bool Renderer::DrawMesh(Mesh* mesh, uint8_t alpha)
{
    // At 255 no colour is recorded and the mesh draws as it would without one; a lower alpha is
    // applied with white.
    return DrawMesh(mesh, false, ColorRGBA(255, 255, 255, alpha), alpha != 255, false, -1);
}

bool Renderer::DrawMesh(Mesh* mesh, const ColorRGBA& color)
{
    return DrawMesh(mesh, false, color, true, false, -1);
}

namespace {

// Draws the whole mesh with a fixed program that is also given the target. There is no visibility
// test, so the current culling rectangle has no say here.
bool DrawWithProgram(Renderer& renderer, RenderTexture* target, Mesh* mesh, int32_t program)
{
    if (!target || !mesh || PositionCount(*mesh) <= 0 || mesh->mTriangles.count <= 0)
        return false;
    if (!renderer.PrepareMesh(mesh, false))
        return false;
    // The handle can be followed directly because PrepareMesh succeeds only when the record
    // exists.
    GLMesh* glMesh = mesh->mGLMeshHandle->mMesh;
    renderer.mCurrentCom->BindMeshWithProgram(glMesh, program, target);
    renderer.mCurrentCom->DrawMesh(glMesh, false);
    return true;
}

// Draws the positions without indices. A null tint leaves the tint state alone; otherwise tinting
// is switched on for this draw.
bool DrawPositions(Renderer& renderer, Mesh* mesh, const ColorRGBA* tint)
{
    if (!mesh)
        return false;
    const int positions = PositionCount(*mesh);
    if (positions <= 0 || !renderer.IsVisible(mesh->mBounds) || !renderer.PrepareMesh(mesh, true))
        return false;
    GLMesh* glMesh = renderer.GetGLMesh(mesh);
    if (!glMesh)
        return false;
    GLRenderCom& com = *renderer.mCurrentCom;
    // Remembered before any change, so that a caller who already had tinting on keeps it on
    // afterwards.
    const bool tintWas = com.mTintEnabled != 0;
    if (tint)
    {
        if (!tintWas)
            com.SetTintEnabled(true);
        com.SetTintColor(*tint);
    }
    com.BindMesh(glMesh);
    DrawArraysWireframePayload payload{};
    payload.mPrimitive = mesh->mPrimitive;
    payload.mFirst = 0;
    // Counts positions, not triangle indices, because this draw uses no index list.
    payload.mCount = positions;
    payload.mColor = int32_t(mesh->mColor.GetUInt32());
    payload.mOne = 1;
    com.RecordPayload(RenderCommandType::DrawArraysWireframe, &payload, sizeof(payload));
    // Puts back only the enabled flag; the tint colour stays at the value set above.
    if (tint && (com.mTintEnabled != 0) != tintWas)
        com.SetTintEnabled(tintWas);
    return true;
}

}  // namespace

bool Renderer::DrawMeshLightMapRender(RenderTexture* target, Mesh* mesh)
{
    return DrawWithProgram(*this, target, mesh, ProgramLightMapRender);
}

// The fog is a window-sized draw that changes nothing where the world is
// discovered, which is most of a played scene: the map decides at execution,
// as it stands then, whether the draw is made.
bool Renderer::DrawMeshDiscoveryRender(RenderTexture* target, Mesh* mesh)
{
    // At least one texture coordinate is required, because the first one seeds the box below.
    if (!target || !mesh || PositionCount(*mesh) <= 0 || mesh->mTriangles.count <= 0 || mesh->mUVs.count <= 0)
        return false;
    if (!PrepareMesh(mesh, false))
        return false;
    RectF uvs(mesh->mUVs.data[0], mesh->mUVs.data[0]);
    // Grows the box around all coordinates: (0.2, 0.9) and (0.6, 0.1) give a box from (0.2, 0.1)
    // to (0.6, 0.9).
    for (int32_t i = 0; i < mesh->mUVs.count; ++i)
    {
        const VectorF& uv = mesh->mUVs.data[i];
        // A coordinate that is not a number leaves the draw to be made.
        if (!std::isfinite(uv.mX) || !std::isfinite(uv.mY))
        {
            // The minimum lies above the maximum, which no finite set of coordinates can produce,
            // so this value cannot be mistaken for a measured box.
            uvs = RectF(1.0f, 1.0f, 0.0f, 0.0f);
            break;
        }
        uvs.mP1 = VectorF(std::min(uvs.mP1.mX, uv.mX), std::min(uvs.mP1.mY, uv.mY));
        uvs.mP2 = VectorF(std::max(uvs.mP2.mX, uv.mX), std::max(uvs.mP2.mY, uv.mY));
    }
    GLMesh* glMesh = mesh->mGLMeshHandle->mMesh;
    mCurrentCom->BindMeshWithProgram(glMesh, ProgramDiscoveryMapRender, target);
    mCurrentCom->DrawMeshUnlessDiscovered(glMesh, target, uvs);
    return true;
}

bool Renderer::DrawMeshScreenshotRender(RenderTexture* target, Mesh* mesh)
{
    return DrawWithProgram(*this, target, mesh, ProgramScreenshotRender);
}

bool Renderer::DrawMeshVBO(Mesh* mesh)
{
    return DrawPositions(*this, mesh, nullptr);
}

bool Renderer::DrawMeshVBOTinted(Mesh* mesh, const ColorRGBA& color)
{
    return DrawPositions(*this, mesh, &color);
}

// Dynamic textures upload while mGPUStale is set, the others when mPixelsChanged is set or the
// record is new. True also covers the case where nothing had to be uploaded.
bool Renderer::UpdateTexture(Texture* texture)
{
    if (!texture)
        return false;
    // Links record and texture to each other and marks the texture stale, so a dynamic texture
    // gets its first upload in the same call.
    auto createRecord = [&]() {
        GLTexture* record = mRecords.mGLTextures.AddNew();
        if (!record)
            return false;
        record->mTexture = texture;
        record->mDepth = texture->mDepthStencil;
        texture->mGLTexture = record;
        texture->mGPUStale = 1;
        return true;
    };
    if (texture->mDynamic)
    {
        if (!texture->mGLTexture && !createRecord())
            return false;
        // One upload: a texture that cannot give its pixels stays stale for a later try.
        if (texture->mGPUStale)
        {
            // mGPUStale is not cleared here, so each call records another upload for as long as it
            // stays set.
            mCurrentCom->UploadTexture(texture->mGLTexture, texture->mGPUState == 3);
            ++texture->mUploadSerial;
        }
        return true;
    }
    const bool changed = texture->mPixelsChanged != 0;
    // Clearing the flag this early loses nothing: if creating the record fails, the next call
    // still finds none and uploads whatever the flag says.
    texture->mPixelsChanged = 0;
    if (!texture->mGLTexture)
    {
        if (!createRecord())
            return false;
        mCurrentCom->UploadTexture(texture->mGLTexture, true);
        ++texture->mUploadSerial;
    }
    else if (changed)
    {
        mCurrentCom->UploadTexture(texture->mGLTexture, true);
        ++texture->mUploadSerial;
    }
    return true;
}

void Renderer::DeleteReleasedTexturesNow()
{
    if (!gTextureMan)
        return;
    // Empties the queue; a null record ends the loop.
    while (GLTexture* record = gTextureMan->PopGpuDeletion())
    {
        // The names are read before the record goes away below. The depth texture is a second GL
        // object and exists only when its name is not 0.
        mCurrentCom->DeleteTexture(record->mName);
        if (record->mDepthName)
            mCurrentCom->DeleteTexture(record->mDepthName);
        // Records are deleted by index, so the popped pointer has to be looked up first. After the
        // deletion it must not be used, and the changed list is not searched further.
        for (int i = 0; i < mRecords.mGLTextures.count; ++i)
            if (mRecords.mGLTextures.data[i] == record)
            {
                mRecords.mGLTextures.Delete(i);
                break;
            }
    }
}

bool Renderer::ScissorOff()
{
    // An empty rectangle at the origin stands for no scissor.
    mCurrentCom->SetScissor(0, 0, 0, 0);
    return true;
}

}  // namespace SLV
