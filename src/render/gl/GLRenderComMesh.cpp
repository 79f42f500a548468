// Mesh binding and drawing, and the vertex buffer pools behind the streams.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/Rect.h"
#include "render/gl/GLFunctions.h"
#include "render/gl/GLMesh.h"
#include "render/gl/GLRenderCom.h"
#include "render/gl/GLTexture.h"
#include "render/gl/GLTextureBytes.h"
#include "render/gl/MegaVertexBuffer.h"
#include "render/gl/VertexBuffer.h"

#include <cstring>

namespace SLV {

namespace {

// While a buffer is bound GL takes its pointer argument as a byte offset into that buffer.
const void* OffsetPointer(int32_t offset)
{
    return reinterpret_cast<const void*>(static_cast<intptr_t>(offset));
}

// An empty array counts as opaque, but callers ask only after an upload succeeded, which needs at
// least one colour.
bool AllOpaque(const BasicArray<ColorRGBA>& colors)
{
    for (int32_t i = 0; i < colors.count; ++i)
        if (colors.data[i].mAlpha != 255)
            return false;
    return true;
}

}  // namespace

// The location is given as a member of ShaderProgram, so the same call works for each program and
// build: it is looked up in the one in use. UseProgram has to come first. A program without the
// uniform (-1) is passed over, which lets callers set values without knowing which program was
// forced.
void GLRenderCom::SetUniform1f(int32_t ShaderProgram::*location, float x)
{
    if (mCurrentProgram < 0 || mCurrentProgram >= mPrograms.count)
        return;
    int32_t l = ActiveProgram().*location;
    if (l != -1)
        mGL->glUniform1f(l, x);
}

void GLRenderCom::SetUniform2f(int32_t ShaderProgram::*location, float x, float y)
{
    if (mCurrentProgram < 0 || mCurrentProgram >= mPrograms.count)
        return;
    int32_t l = ActiveProgram().*location;
    if (l != -1)
        mGL->glUniform2f(l, x, y);
}

void GLRenderCom::SetUniform4f(int32_t ShaderProgram::*location, float x, float y, float z, float w)
{
    if (mCurrentProgram < 0 || mCurrentProgram >= mPrograms.count)
        return;
    int32_t l = ActiveProgram().*location;
    if (l != -1)
        mGL->glUniform4f(l, x, y, z, w);
}

void GLRenderCom::PointAttribute(int index, const GLBufferSlot& slot, int32_t size, uint32_t type, bool normalized)
{
    // Without a buffer GL would read client memory at the offset.
    if (!slot.mBuffer || slot.mBuffer->mName == 0)
    {
        SetAttribute(index, false);
        return;
    }
    // glVertexAttribPointer records the buffer bound at that moment, so the bind must come before
    // it.
    BindVertexBuffer(slot.mBuffer);
    SetAttribute(index, true);
    // Stride 0 means tightly packed elements. The pointer starts at the slot's offset in the
    // shared buffer, so a mesh's indices count from its own first vertex. A normalized byte of 255
    // arrives in the shader as 1.0.
    mGL->glVertexAttribPointer(index, size, type, normalized ? GL_TRUE : GL_FALSE, 0, OffsetPointer(slot.mOffset));
}

void GLRenderCom::DrawElements(uint32_t primitive, GLRendererVertexBuffer* indexBuffer, int32_t count,
                               int32_t byteOffset)
{
    DrawIndexed(primitive, indexBuffer, count, byteOffset, true);
}

void GLRenderCom::DrawElementsWireframe(uint32_t primitive, GLRendererVertexBuffer* indexBuffer, int32_t count,
                                        int32_t byteOffset)
{
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    DrawIndexed(primitive, indexBuffer, count, byteOffset, false);
    // Filled is what the other draws expect; they do not set the polygon mode themselves.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

// All indexed draws end here. The order matters: the pending blend mode decides whether the draw
// is opaque, that decides whether blending is on, and NoteTargetWrite judges by the result. The
// offset is in bytes and the indices are 32 bits wide. An early return leaves the pending blend
// mode for the next draw.
void GLRenderCom::DrawIndexed(uint32_t primitive, GLRendererVertexBuffer* indexBuffer, int32_t count,
                              int32_t byteOffset, bool filled)
{
    if (!indexBuffer || indexBuffer->mName == 0 || count <= 0)
        return;
    BindVertexBuffer(indexBuffer);
    ApplyPendingBlendMode();
    // Smoothed lines carry their coverage in alpha: only filled draws may skip the blend.
    SetBlendEnabled(!(filled && DrawIsOpaque(primitive)));
    NoteTargetWrite();
    glDrawElements(primitive, count, GL_UNSIGNED_INT, OffsetPointer(byteOffset));
    ++mDrawCalls;
}

// Tells MapAllDiscovered that the target may have lost full texels. With blending on and a
// destination factor of one, a texel at 255 stays at 255 whatever is added, so the recorded full
// cells remain true.
void GLRenderCom::NoteTargetWrite()
{
    // Added onto the destination at one, a texel can only grow.
    if (mTarget && !(mBlendEnabled && mBlendDestination == GL_ONE))
        mTarget->mFullCellsKnown = 0;
}

// True means that blending would give the source colour unchanged, so it can be skipped. A wrong
// true would draw see-through parts solid, while a wrong false only costs time, so each uncertain
// case returns false, among them programs not listed here.
bool GLRenderCom::DrawIsOpaque(uint32_t primitive) const
{
    if (primitive != GL_TRIANGLES && primitive != GL_TRIANGLE_STRIP && primitive != GL_TRIANGLE_FAN)
        return false;
    // Both pairs give the source itself at source alpha 1.
    if (mBlendDestination != GL_ONE_MINUS_SRC_ALPHA || (mBlendSource != GL_SRC_ALPHA && mBlendSource != GL_ONE))
        return false;
    // The programs whose alpha is the texture's alpha times the colour's.
    switch (mCurrentProgram)
    {
    case ProgramStandardNoTexture: break;
    case ProgramStandard:
    case ProgramStandardParallaxed:
    case ProgramLightMap:
    case ProgramLightMapParallaxed:
        // The opaque name counts only while that texture is still the one bound.
        if (mOpaqueTexture == 0 || mOpaqueTexture != mBoundTexture)
            return false;
        break;
    default: return false;
    }
    if (mAttribEnabled[AttributeColor])
        return mColorArrayOpaque != 0;
    // Alpha is the top byte of the packed colour. Until a constant has been set its value is
    // unknown, and the draw counts as see-through.
    return mConstantColorSet && (mConstantColor >> 24) == 255;
}

// mBlendEnabled must match GL, as NoteTargetWrite reads it to judge a draw.
void GLRenderCom::SetBlendEnabled(bool on)
{
    if (uint8_t(on) == mBlendEnabled)
        return;
    if (on)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    mBlendEnabled = on ? 1 : 0;
}

// A triangle is three 32-bit indices, 12 bytes: 100 triangles make 1200 bytes and an index count
// of 300. With no triangles nothing is uploaded, the count becomes 0 and DrawIndexed then draws
// nothing.
void GLRenderCom::UploadChangedTriangles(GLMesh* mesh, GLMeshState& state, bool)
{
    if (!state.mChanged[StreamTriangles])
        return;
    UploadToSlot(mesh->mIndexSlot, state.mTriangles.count * 12, state.mTriangles.data, state.mUsage);
    mesh->mIndexCount = 3 * state.mTriangles.count;
    state.mChanged[StreamTriangles] = 0;
}

// A buffer write between two draws that read the same buffer makes the
// driver finish or copy what is queued (llvmpipe does both), once per mesh.
// The handed-over states do not change while the frame runs, so their new
// streams go up first, all at once. Only non-empty streams: an emptied one
// keeps its meaning for the bind (nothing to draw) as if uploaded there.
void GLRenderCom::UploadFrameMeshes()
{
    for (int32_t i = 0; i < mFrameMeshes.count; ++i)
    {
        GLMesh* mesh = mFrameMeshes.data[i];
        GLMeshState& s = mesh->GetDrawState(mInstant);
        if (s.mUsage == UsageNoBuffers)
            continue;
        const GLMeshStream stream = s.mIs3D ? StreamPositions3D : StreamPositions2D;
        const int32_t positionBytes = s.mIs3D ? s.mPositions3D.count * int32_t(sizeof(Vector3F))
                                              : s.mPositions2D.count * int32_t(sizeof(VectorF));
        if (s.mChanged[stream] && positionBytes > 0)
        {
            UploadToSlot(mesh->mPositionSlot, positionBytes,
                         s.mIs3D ? static_cast<const void*>(s.mPositions3D.data) : s.mPositions2D.data, s.mUsage);
            mesh->mVertexCount = s.GetVertexCount();
            // The cleared flag keeps BindPositions from uploading the same data again.
            s.mChanged[stream] = 0;
        }
        if (s.mChanged[StreamColors] && s.mColors.count > 0)
        {
            // The opaque mark describes the colours in the buffer, so it changes only when they
            // were really written; a slot that keeps its first contents keeps its mark too.
            if (UploadToSlot(mesh->mColorSlot, s.mColors.count * int32_t(sizeof(ColorRGBA)), s.mColors.data,
                             s.mUsage))
                mesh->mColorsOpaque = AllOpaque(s.mColors) ? 1 : 0;
            s.mChanged[StreamColors] = 0;
        }
        if (s.mChanged[StreamUVs] && s.mUVs.count > 0)
        {
            UploadToSlot(mesh->mUVSlot, s.mUVs.count * int32_t(sizeof(VectorF)), s.mUVs.data, s.mUsage);
            s.mChanged[StreamUVs] = 0;
        }
        if (s.mTriangles.count > 0)
            UploadChangedTriangles(mesh, s, true);
    }
}

// Draws with the attributes, program and texture that the last bind left, so a bind of the same
// mesh has to come first. A mesh without buffers is passed over unless wireframe is asked for.
int32_t GLRenderCom::DoDrawMesh(uint8_t* p)
{
    auto d = ReadPayload<DrawMeshPayload>(p);
    UploadMatrices();
    GLMesh* mesh = d.mMesh;
    if (!mesh)
        return sizeof(DrawMeshPayload);
    GLMeshState& s = mesh->GetDrawState(mInstant);
    if (s.mPrimitive < 0 || s.mPrimitive >= 6)
        return sizeof(DrawMeshPayload);
    uint32_t primitive = mPrimitiveTable[s.mPrimitive];
    if (d.mWireframe)
    {
        UseProgram(ProgramStandardNoTexture);
        // The program may have changed since the first call, and the new one has its own copy of
        // the matrices.
        UploadMatrices();
        UploadChangedTriangles(mesh, s, false);
        DrawElementsWireframe(primitive, mesh->mIndexSlot.mBuffer, mesh->mIndexCount, mesh->mIndexSlot.mOffset);
    }
    else if (s.mUsage != UsageNoBuffers)
    {
        UploadChangedTriangles(mesh, s, true);
        DrawElements(primitive, mesh->mIndexSlot.mBuffer, mesh->mIndexCount, mesh->mIndexSlot.mOffset);
    }
    return sizeof(DrawMeshPayload);
}

// Draws a part of the mesh's indices, with the primitive taken from the command and not from the
// mesh.
int32_t GLRenderCom::DoDrawMeshRange(uint8_t* p)
{
    auto d = ReadPayload<DrawMeshRangePayload>(p);
    UploadMatrices();
    GLMesh* mesh = d.mMesh;
    if (!mesh || d.mPrimitive < 0 || d.mPrimitive >= 6)
        return sizeof(DrawMeshRangePayload);
    GLMeshState& s = mesh->GetDrawState(mInstant);
    // The triangles go up before the range is checked, because the check needs the current index
    // count.
    UploadChangedTriangles(mesh, s, false);
    // A range past the uploaded indices would make GL read outside the mesh's range.
    if (d.mFirstIndex < 0 || d.mIndexCount < 0 || int64_t(d.mFirstIndex) + d.mIndexCount > mesh->mIndexCount)
        return sizeof(DrawMeshRangePayload);
    uint32_t primitive = mPrimitiveTable[d.mPrimitive];
    // An index has 4 bytes: a range starting at index 30 begins 120 bytes into the slot.
    int32_t offset = mesh->mIndexSlot.mOffset + 4 * d.mFirstIndex;
    if (d.mWireframe)
    {
        UseProgram(ProgramStandardNoTexture);
        UploadMatrices();
        DrawElementsWireframe(primitive, mesh->mIndexSlot.mBuffer, d.mIndexCount, offset);
    }
    else
    {
        DrawElements(primitive, mesh->mIndexSlot.mBuffer, d.mIndexCount, offset);
    }
    return sizeof(DrawMeshRangePayload);
}

namespace {

// The texels a sampler may read for coordinates from u0 to u1 over size
// texels: the nearest and linear neighbours of both ends, clamped to the edge.
// Past either end the whole span is taken, whatever the wrap mode.
bool TexelSpan(float u0, float u1, int32_t size, int32_t& first, int32_t& last)
{
    if (!std::isfinite(u0) || !std::isfinite(u1) || u0 > u1 || size <= 0)
        return false;
    if (u0 < 0.0f || u1 > 1.0f)
    {
        first = 0;
        last = size - 1;
        return true;
    }
    first = std::clamp(int32_t(std::floor(u0 * float(size))) - 1, 0, size - 1);
    last = std::clamp(int32_t(std::floor(u1 * float(size))) + 1, 0, size - 1);
    return true;
}

}  // namespace

namespace {

// A map is divided into at most 32 by 32 cells, one bit each, so the 1024 bits fill sixteen 64-bit
// words.
constexpr int32_t MapCellGrid = 32;

// Rounds up so that 32 cells always cover the side: 100 texels give cells of 4, of which 25 are
// used. A size of 0 gives 0, which MapAllDiscovered turns away before anything is divided by it.
int32_t CellSize(int32_t texels)
{
    return (texels + MapCellGrid - 1) / MapCellGrid;
}

bool CellFull(const RenderTexture& map, int32_t cx, int32_t cy)
{
    // Rows of 32 bits follow each other: cell (5, 2) is bit 69, that is bit 5 of word 1.
    const int32_t bit = cy * MapCellGrid + cx;
    return (map.mFullCells[bit >> 6] >> (bit & 63)) & 1u;
}

void SetCellFull(RenderTexture& map, int32_t cx, int32_t cy, bool full)
{
    const int32_t bit = cy * MapCellGrid + cx;
    const uint64_t mask = uint64_t(1) << (bit & 63);
    map.mFullCells[bit >> 6] = full ? map.mFullCells[bit >> 6] | mask : map.mFullCells[bit >> 6] & ~mask;
}

}  // namespace

// Widens an inclusive texel range to whole cells, reads those texels and renews the bit of each
// cell. The texels stay in mMapTexels, row by row from the returned cells' lower corner, for the
// caller to look at. With cells of 4 texels in a map 100 wide, x from 10 to 17 covers cells 2 to
// 4, so 12 texels are read from x = 8.
bool GLRenderCom::ReadMapCells(RenderTexture& map, int32_t x0, int32_t y0, int32_t x1, int32_t y1, RectI& cells)
{
    const int32_t cw = CellSize(map.mWidth);
    const int32_t ch = CellSize(map.mHeight);
    cells = RectI(x0 / cw, y0 / ch, x1 / cw, y1 / ch);
    const int32_t left = cells.mP1.mX * cw;
    const int32_t bottom = cells.mP1.mY * ch;
    // The last cell may reach past the map: at 98 texels, cell 24 holds only texels 96 and 97.
    const int32_t width = std::min((cells.mP2.mX + 1) * cw, map.mWidth) - left;
    const int32_t height = std::min((cells.mP2.mY + 1) * ch, map.mHeight) - bottom;
    const int32_t count = width * height;
    // The buffer only grows, so reads of the same size or smaller need no new memory.
    if (mMapTexels.capacity < count && !mMapTexels.SetSize(count, count))
        return false;
    ++mMapReadBacks;
    if (!mGL || !ReadTexelsRed(*mGL, map, left, bottom, width, height, mMapTexels.data))
        return false;
    for (int32_t cy = cells.mP1.mY; cy <= cells.mP2.mY; ++cy)
        for (int32_t cx = cells.mP1.mX; cx <= cells.mP2.mX; ++cx)
        {
            bool full = true;
            // These bounds are relative to the block just read, not to the map.
            const int32_t ys = cy * ch - bottom, ye = std::min((cy + 1) * ch - bottom, height);
            const int32_t xs = cx * cw - left, xe = std::min((cx + 1) * cw - left, width);
            for (int32_t y = ys; full && y < ye; ++y)
                for (int32_t x = xs; full && x < xe; ++x)
                    full = mMapTexels.data[y * width + x] == 255;
            SetCellFull(map, cx, cy, full);
        }
    return true;
}

// Known-full cells answer at once; the others are read back, and what they
// hold is kept for the next frames, until a write that may lower a texel.
bool GLRenderCom::MapAllDiscovered(RenderTexture& map, float u0, float v0, float u1, float v1)
{
    int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    // False means the mesh gets drawn, so it is the answer for anything that cannot be decided: no
    // framebuffers, more than one channel, an empty map or unusable coordinates.
    if (!FramebuffersReady() || map.mFramebuffer == 0 || map.mChannels != 1 || CellSize(map.mWidth) <= 0 ||
        CellSize(map.mHeight) <= 0 || !TexelSpan(u0, u1, map.mWidth, x0, x1) || !TexelSpan(v0, v1, map.mHeight, y0, y1))
        return false;
    RectI cells;
    if (!map.mFullCellsKnown)
    {
        // After a write that may lower texels no old bit can be trusted, so the whole map is read
        // once before the bits are used.
        std::memset(map.mFullCells, 0, sizeof(map.mFullCells));
        if (!ReadMapCells(map, 0, 0, map.mWidth - 1, map.mHeight - 1, cells))
            return false;
        map.mFullCellsKnown = 1;
    }
    const int32_t cw = CellSize(map.mWidth);
    const int32_t ch = CellSize(map.mHeight);
    // A set bit stays right under additive writes. A clear bit may be out of date, since the cell
    // can have filled up in the meantime, so it leads to a new reading and not to false.
    bool known = true;
    for (int32_t cy = y0 / ch; known && cy <= y1 / ch; ++cy)
        for (int32_t cx = x0 / cw; known && cx <= x1 / cw; ++cx)
            known = CellFull(map, cx, cy);
    if (known)
        return true;
    if (!ReadMapCells(map, x0, y0, x1, y1, cells))
        return false;
    const int32_t left = cells.mP1.mX * cw;
    const int32_t bottom = cells.mP1.mY * ch;
    const int32_t width = std::min((cells.mP2.mX + 1) * cw, map.mWidth) - left;
    // A cell can be partly below 255 while the texels the mesh samples are all full, so the exact
    // range is checked.
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x)
            if (mMapTexels.data[(y - bottom) * width + (x - left)] != 255)
                return false;
    return true;
}

// Leaves the mesh out when every texel its map coordinates can touch is 255. Otherwise it builds a
// plain draw command, with wireframe zeroed, and runs it through DoDrawMesh.
int32_t GLRenderCom::DoDrawMeshUnlessDiscovered(uint8_t* p)
{
    auto d = ReadPayload<DrawMeshUnlessDiscoveredPayload>(p);
    if (d.mMap && MapAllDiscovered(*d.mMap, d.mU0, d.mV0, d.mU1, d.mV1))
        return sizeof(DrawMeshUnlessDiscoveredPayload);
    DrawMeshPayload draw{};
    draw.mMesh = d.mMesh;
    DoDrawMesh(reinterpret_cast<uint8_t*>(&draw));
    return sizeof(DrawMeshUnlessDiscoveredPayload);
}

// Draws the mesh only where a view has painted: once for each rectangle the callback reports,
// under a scissor. A count of 0 draws nothing, while a missing callback, a negative count or an
// unusable size draws the whole mesh. The area's corners must be in rising order, or the boxes
// come out empty.
int32_t GLRenderCom::DoDrawMeshOverPainted(uint8_t* p)
{
    auto d = ReadPayload<DrawMeshOverPaintedPayload>(p);
    DrawMeshPayload draw{};
    draw.mMesh = d.mMesh;
    const RectI* rects = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    const int32_t count = d.mPainted && d.mView ? d.mPainted(d.mView, &rects, &width, &height) : -1;
    if (count < 0 || width <= 0 || height <= 0 || (count > 0 && !rects))
    {
        DoDrawMesh(reinterpret_cast<uint8_t*>(&draw));
        return sizeof(DrawMeshOverPaintedPayload);
    }
    // The scissor is not kept in the cache, so its state is asked of GL, to be narrowed below and
    // put back at the end.
    const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    if (!scissored)
        glEnable(GL_SCISSOR_TEST);
    // Scales from the view's own pixels to the target. With 200 pixels shown from x = 10 to 110
    // the factor is 0.5, and a rectangle from 3 to 8 becomes 11.5 to 14, rounded outward to 11 and
    // 14.
    const float sx = (d.mX1 - d.mX0) / float(width);
    const float sy = (d.mY1 - d.mY0) / float(height);
    for (int32_t i = 0; i < count; ++i)
    {
        const RectI& r = rects[i];
        // Outward to whole pixels; inside the scissor already set.
        int32_t x0 = int32_t(std::floor(d.mX0 + float(r.mP1.mX) * sx));
        int32_t y0 = int32_t(std::floor(d.mY0 + float(r.mP1.mY) * sy));
        int32_t x1 = int32_t(std::ceil(d.mX0 + float(r.mP2.mX) * sx));
        int32_t y1 = int32_t(std::ceil(d.mY0 + float(r.mP2.mY) * sy));
        if (scissored)
        {
            x0 = std::max(x0, box[0]);
            y0 = std::max(y0, box[1]);
            x1 = std::min(x1, box[0] + box[2]);
            y1 = std::min(y1, box[1] + box[3]);
        }
        // glScissor rejects a negative size, which the narrowing gives for rectangles outside the
        // earlier scissor.
        if (x1 <= x0 || y1 <= y0)
            continue;
        glScissor(x0, y0, x1 - x0, y1 - y0);
        DoDrawMesh(reinterpret_cast<uint8_t*>(&draw));
    }
    if (scissored)
        glScissor(box[0], box[1], box[2], box[3]);
    else
        glDisable(GL_SCISSOR_TEST);
    return sizeof(DrawMeshOverPaintedPayload);
}

int32_t GLRenderCom::DoDrawArraysWireframe(uint8_t* p)
{
    auto d = ReadPayload<DrawArraysWireframePayload>(p);
    UploadMatrices();
    if (d.mPrimitive >= 0 && d.mPrimitive < 6)
    {
        ApplyPendingBlendMode();
        // Smoothed lines need the blend for their edges.
        SetBlendEnabled(true);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        NoteTargetWrite();
        glDrawArrays(mPrimitiveTable[d.mPrimitive], d.mFirst, d.mCount);
        ++mDrawCalls;
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
    return sizeof(DrawArraysWireframePayload);
}

// Binding a mesh takes five steps: its positions, its colours (with the fog
// program when the colour fog is on), the program for textured drawing, the
// texture with its sampling, the UVs; then its blend mode. A forced program
// (>= 0) replaces every program choice of the steps.
int32_t GLRenderCom::DoBindMesh(GLMesh* mesh, int32_t program, RenderTexture* renderTexture)
{
    if (!mesh)
        return 0;
    GLMeshState& s = mesh->GetDrawState(mInstant);
    // Only the handed-over state: the recorded one belongs to the main thread.
    GLTexture* texture = s.mTexture;

    BindPositions(mesh, s);
    BindColors(mesh, s, program);

    // Read before the steps run, because BindUVs clears this flag.
    const bool uvsChanged = s.mChanged[StreamUVs] != 0;
    // New UVs count only if there are some; unchanged ones count if a buffer still holds them. UVs
    // that were emptied therefore make the mesh untextured although its old buffer is still there.
    const bool textured = (s.mUVs.count > 0 && uvsChanged) || (!uvsChanged && mesh->mUVSlot.mBuffer);
    const int32_t plain = texture ? (texture->mChannels == 1 ? ProgramStandardOneChannel : ProgramStandard)
                                  : ProgramStandardNoTexture;
    // A mesh with parallax takes the textured way even without UVs, and BindUVs then switches
    // their array off.
    if (textured || s.mParallax)
    {
        UseTexturedProgram(s, program, plain);
        // A render texture given with the command takes the place of the mesh's own texture.
        if (renderTexture)
            BindRenderTextureSampling(renderTexture);
        else if (texture)
            BindTextureSampling(texture, s);
        BindUVs(mesh, s, textured, uvsChanged);
    }
    else
    {
        SetAttribute(AttributeUV, false);
        UseProgram(program >= 0 ? program : plain);
    }
    // Only noted here and applied by the next draw, so a blend command in between can still
    // replace it.
    mPendingBlendMode = s.mBlendMode;
    return 0;
}

// Uploads positions that UploadFrameMeshes did not, then points the attribute at the slot. The
// pointing is needed on each bind, since the mesh bound before left its own offset there. A mesh
// that no longer uses buffers gives its range back.
void GLRenderCom::BindPositions(GLMesh* mesh, GLMeshState& s)
{
    if (s.mUsage == UsageNoBuffers)
    {
        FreeSlot(mesh->mPositionSlot);
        mesh->mVertexCount = 0;
        return;
    }
    const GLMeshStream stream = s.mIs3D ? StreamPositions3D : StreamPositions2D;
    if (s.mChanged[stream])
    {
        if (s.mIs3D)
            UploadToSlot(mesh->mPositionSlot, s.mPositions3D.count * int32_t(sizeof(Vector3F)), s.mPositions3D.data,
                         s.mUsage);
        else
            UploadToSlot(mesh->mPositionSlot, s.mPositions2D.count * int32_t(sizeof(VectorF)), s.mPositions2D.data,
                         s.mUsage);
        mesh->mVertexCount = s.GetVertexCount();
        s.mChanged[stream] = 0;
    }
    PointAttribute(AttributePosition, mesh->mPositionSlot, s.mIs3D ? 3 : 2, GL_FLOAT, false);
}

// Returns false when the stream has nothing to draw, and the caller then switches the array off.
// Colours that were emptied count as nothing, even if the slot still holds the old ones.
bool GLRenderCom::BindColorStream(GLMesh* mesh, GLMeshState& s, GLMeshStream stream, int attribute)
{
    BasicArray<ColorRGBA>& colors = stream == StreamColors ? s.mColors : s.mColors2;
    GLBufferSlot& slot = stream == StreamColors ? mesh->mColorSlot : mesh->mColor2Slot;
    const bool changed = s.mChanged[stream] != 0;
    // A stream is drawn when it has new colours or keeps its uploaded ones.
    if (!((colors.count > 0 && changed) || (!changed && slot.mBuffer)))
        return false;
    SetAttribute(attribute, true);
    if (s.mUsage != UsageNoBuffers)
    {
        if (changed)
        {
            // A slot that refuses the new data still holds the old colours, so their opaque mark
            // has to stay.
            if (UploadToSlot(slot, colors.count * int32_t(sizeof(ColorRGBA)), colors.data, s.mUsage) &&
                stream == StreamColors)
                mesh->mColorsOpaque = AllOpaque(colors) ? 1 : 0;
            s.mChanged[stream] = 0;
        }
        PointAttribute(attribute, slot, 4, GL_UNSIGNED_BYTE, true);
    }
    // DrawIsOpaque reads this for the array in use. Only the first colour stream carries an opaque
    // mark, so the second never passes for opaque here.
    if (attribute == AttributeColor)
        mColorArrayOpaque = s.mUsage != UsageNoBuffers && stream == StreamColors && mesh->mColorsOpaque;
    return true;
}

// Chooses between one constant colour and the vertex colours. The second colour array is used only
// with the colour fog, and is switched off otherwise so that an earlier mesh's array is not read.
void GLRenderCom::BindColors(GLMesh* mesh, GLMeshState& s, int32_t program)
{
    if (mTintEnabled && !mColorFogMode)
    {
        // The tint replaces the per-vertex colours with one constant colour.
        SetAttribute(AttributeColor, false);
        SetAttribute(AttributeSecondColor, false);
        // Integer product over 255: 200 with a tint of 128 gives 25600 / 255 = 100, and a tint of
        // 255 leaves the value as it is.
        SetConstantColor(uint8_t(s.mColor.mRed * mTintColor.mRed / 255),
                         uint8_t(s.mColor.mGreen * mTintColor.mGreen / 255),
                         uint8_t(s.mColor.mBlue * mTintColor.mBlue / 255),
                         uint8_t(s.mColor.mAlpha * mTintColor.mAlpha / 255));
        return;
    }
    if (!BindColorStream(mesh, s, StreamColors, AttributeColor))
    {
        SetAttribute(AttributeColor, false);
        SetAttribute(AttributeSecondColor, false);
        SetConstantColor(s.mColor.mRed, s.mColor.mGreen, s.mColor.mBlue, s.mColor.mAlpha);
        return;
    }
    if (!mColorFogMode || !BindColorStream(mesh, s, StreamColors2, AttributeSecondColor))
        SetAttribute(AttributeSecondColor, false);
    if (mColorFogMode)
        UseFogProgram(s, program);
}

// While the colour array is on, the constant colour has no effect, so the mesh's own colour and
// the tint go in as a uniform factor.
void GLRenderCom::UseFogProgram(const GLMeshState& s, int32_t program)
{
    float mul[4] = {s.mColor.mRed / 255.0f, s.mColor.mGreen / 255.0f, s.mColor.mBlue / 255.0f,
                    s.mColor.mAlpha / 255.0f};
    if (mTintEnabled)
    {
        mul[0] *= mTintColor.mRed / 255.0f;
        mul[1] *= mTintColor.mGreen / 255.0f;
        mul[2] *= mTintColor.mBlue / 255.0f;
        mul[3] *= mTintColor.mAlpha / 255.0f;
    }
    // The program must be in use before the uniform is set, as SetUniform4f writes to the active
    // one.
    UseProgram(program >= 0 ? program : (mLightMapMode ? ProgramLightMapColorFog : ProgramColorFog));
    if (s.mColorMultiplier != 1.0f)
    {
        // The multiplier changes brightness only; alpha is left out.
        mul[0] *= s.mColorMultiplier;
        mul[1] *= s.mColorMultiplier;
        mul[2] *= s.mColorMultiplier;
    }
    SetUniform4f(&ShaderProgram::mColorMul, mul[0], mul[1], mul[2], mul[3]);
}

// The first matching mode wins: colour fog, then discovery light without the light map, then
// parallax, then the light map, and last the plain program. A forced program beats them all, but
// the light map binding below still follows the mode.
void GLRenderCom::UseTexturedProgram(const GLMeshState& s, int32_t program, int32_t plain)
{
    int32_t chosen = plain;
    if (mColorFogMode)
        chosen = mLightMapMode ? ProgramLightMapColorFog : ProgramColorFog;
    else if (!mLightMapMode && mDiscoveryLightMode)
        chosen = ProgramDiscoveryMapLightRender;
    else if (s.mParallax)
        chosen = mLightMapMode ? ProgramLightMapParallaxed : ProgramStandardParallaxed;
    else if (mLightMapMode)
        chosen = ProgramLightMap;
    UseProgram(program >= 0 ? program : chosen);
    if (!mColorFogMode && (mLightMapMode || !mDiscoveryLightMode) && s.mParallax)
    {
        // A forced program without these uniforms has location -1 and is left alone.
        SetUniform2f(&ShaderProgram::mParallaxShift, s.mParallaxShift.mX, s.mParallaxShift.mY);
        SetUniform2f(&ShaderProgram::mParallaxScale, s.mParallaxScale.mX, s.mParallaxScale.mY);
    }

    // The light map sits on texture unit 1 while light-map programs draw.
    if (mLightMapMode && mLightMap && !mLightMapBound)
    {
        mGL->glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, mLightMap->mTexture);
        // Back to unit 0, or the next texture bind would replace the light map on unit 1.
        mGL->glActiveTexture(GL_TEXTURE0);
        mLightMapBound = 1;
    }
    else if (!mLightMapMode && mLightMapBound)
    {
        mGL->glActiveTexture(GL_TEXTURE1);
        mGL->glActiveTexture(GL_TEXTURE0);
        mLightMapBound = 0;
    }
}

// Sends only the parameters that differ from mSampler0State, which meshes sharing their settings
// mostly avoid. It may be called only when mSamplersReady is set. Both borders have alpha 0 and
// differ only in colour.
void GLRenderCom::SetSampler0(int32_t minFilter, int32_t magFilter, int32_t wrapS, int32_t wrapT, bool whiteBorder)
{
    SamplerState& now = mSampler0State;
    if (now.mWhiteBorder != uint8_t(whiteBorder))
    {
        const float white[4] = {1.0f, 1.0f, 1.0f, 0.0f};
        const float black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        mGL->glSamplerParameterfv(mSampler0, GL_TEXTURE_BORDER_COLOR, whiteBorder ? white : black);
        now.mWhiteBorder = uint8_t(whiteBorder);
    }
    if (now.mMinFilter != minFilter)
    {
        mGL->glSamplerParameteri(mSampler0, GL_TEXTURE_MIN_FILTER, minFilter);
        now.mMinFilter = minFilter;
    }
    if (now.mMagFilter != magFilter)
    {
        mGL->glSamplerParameteri(mSampler0, GL_TEXTURE_MAG_FILTER, magFilter);
        now.mMagFilter = magFilter;
    }
    if (now.mWrapS != wrapS)
    {
        mGL->glSamplerParameteri(mSampler0, GL_TEXTURE_WRAP_S, wrapS);
        now.mWrapS = wrapS;
    }
    if (now.mWrapT != wrapT)
    {
        mGL->glSamplerParameteri(mSampler0, GL_TEXTURE_WRAP_T, wrapT);
        now.mWrapT = wrapT;
    }
}

void GLRenderCom::SetConstantColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    // The four bytes are packed with red lowest: (0, 0, 0, 255) becomes 0xFF000000.
    const uint32_t packed = uint32_t(red) | uint32_t(green) << 8 | uint32_t(blue) << 16 | uint32_t(alpha) << 24;
    // The separate flag is needed because a packed value of 0 is a real colour, transparent black.
    if (mConstantColorSet && packed == mConstantColor)
        return;
    mGL->glVertexAttrib4Nub(AttributeColor, red, green, blue, alpha);
    mConstantColor = packed;
    mConstantColorSet = 1;
}

void GLRenderCom::BindRenderTextureSampling(RenderTexture* renderTexture)
{
    const float border[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    BindTextureWithBias(renderTexture->mTexture, 0.0f);
    // A render texture is never claimed to be opaque: outside it the border has alpha 0.
    mOpaqueTexture = 0;
    if (mSamplersReady)
    {
        SetSampler0(GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_BORDER, GL_CLAMP_TO_BORDER, true);
    }
    else
    {
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    }
}

// Any mode other than the two named ones clamps to the edge, and so does the border mode where GL
// lacks it.
int32_t GLRenderCom::WrapModeOf(int32_t mode) const
{
    if (mode == WrapRepeat)
        return GL_REPEAT;
    if (mode == WrapClampToBorder && mGL->mClampToBorder)
        return GL_CLAMP_TO_BORDER;
    return GL_CLAMP_TO_EDGE;
}

void GLRenderCom::BindTextureSampling(GLTexture* texture, const GLMeshState& s)
{
    const float border[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    BindTextureWithBias(texture->mName, s.mLodBias);
    // A transparent border blends into the edge texels.
    const bool bordered = WrapModeOf(s.mWrapS) == GL_CLAMP_TO_BORDER || WrapModeOf(s.mWrapT) == GL_CLAMP_TO_BORDER;
    // Zero means not known to be opaque, which makes DrawIsOpaque keep the blend on.
    mOpaqueTexture = texture->mOpaque && !bordered ? texture->mName : 0;
    if (mSamplersReady)
    {
        // The mipmap filter is only for textures that have the levels; without them the texture
        // would be incomplete and could not be sampled properly.
        SetSampler0(texture->mMipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR, GL_LINEAR, WrapModeOf(s.mWrapS),
                    WrapModeOf(s.mWrapT), false);
        return;
    }
    // Without samplers the wrap modes live on the texture: set only when they change.
    if (mGL->mClampToBorder)
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    if (texture->mWrapS != s.mWrapS)
    {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapModeOf(s.mWrapS));
        // The mesh's own mode value is stored here, not the GL constant, so that it compares
        // directly with the next mesh's.
        texture->mWrapS = s.mWrapS;
    }
    if (texture->mWrapT != s.mWrapT)
    {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapModeOf(s.mWrapT));
        texture->mWrapT = s.mWrapT;
    }
}

// Uses the flags DoBindMesh took beforehand. New UVs are uploaded first, because the upload may
// move the slot to another buffer or offset that the attribute must then point at.
void GLRenderCom::BindUVs(GLMesh* mesh, GLMeshState& s, bool textured, bool uvsChanged)
{
    if (!textured)
    {
        SetAttribute(AttributeUV, false);
        return;
    }
    SetAttribute(AttributeUV, true);
    if (s.mUsage == UsageNoBuffers)
        return;
    if (uvsChanged)
    {
        UploadToSlot(mesh->mUVSlot, s.mUVs.count * int32_t(sizeof(VectorF)), s.mUVs.data, s.mUsage);
        s.mChanged[StreamUVs] = 0;
    }
    PointAttribute(AttributeUV, mesh->mUVSlot, 2, GL_FLOAT, false);
}

void GLRenderCom::ApplyBlendMode(int32_t mode)
{
    // A mode outside the table leaves the blending as it is.
    if (mode < 0 || mode >= BlendModeCount)
        return;
    const uint32_t source = mBlendTable[mode][0];
    const uint32_t destination = mBlendTable[mode][1];
    if (source != mBlendSource || destination != mBlendDestination)
        glBlendFunc(source, destination);
    // DoSetBlendMode shares these two fields; they must hold what GL has, since both methods skip
    // the call when nothing differs.
    mBlendSource = source;
    mBlendDestination = destination;
}

void GLRenderCom::ApplyPendingBlendMode()
{
    if (mPendingBlendMode < 0)
        return;
    ApplyBlendMode(mPendingBlendMode);
    // Used up by this draw, so later draws do not bring the mesh's mode back over an explicit one.
    mPendingBlendMode = -1;
}

void GLRenderCom::BindVertexBuffer(GLRendererVertexBuffer* buffer)
{
    // One remembered name serves both the vertex and the index target. A match means this buffer
    // was the last one bound, so it is still bound at its own target.
    if (!buffer || buffer->mName == mBoundBuffer)
        return;
    mGL->glBindBuffer(buffer->GetTarget(), buffer->mName);
    mBoundBuffer = buffer->mName;
}

// Makes a buffer for a whole pool block, with space but no contents yet. It belongs to the block
// until DeleteVertexBuffer destroys it.
GLRendererVertexBuffer* GLRenderCom::CreateVertexBuffer(bool index, int32_t usage, uint32_t size)
{
    auto* buffer = new GLRendererVertexBuffer(size, index ? IndexBufferKind : VertexBufferKind);
    mGL->glGenBuffers(1, &buffer->mName);
    BindVertexBuffer(buffer);
    mGL->glBufferData(buffer->GetTarget(), size, nullptr, usage != 0 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    return buffer;
}

// Replaces bytes inside an existing buffer; offset and count together must stay within its size.
void GLRenderCom::WriteVertexBuffer(GLRendererVertexBuffer* buffer, const void* data, int32_t offset,
                                    int32_t byteCount)
{
    if (!buffer || buffer->mName == 0)
        return;
    BindVertexBuffer(buffer);
    mGL->glBufferSubData(buffer->GetTarget(), offset, byteCount, data);
}

// Deletes both the GL buffer and the object, and clears the caller's pointer.
void GLRenderCom::DeleteVertexBuffer(GLRendererVertexBuffer** buffer)
{
    if (!buffer || !*buffer)
        return;
    GLRendererVertexBuffer* b = *buffer;
    if (b->mName != 0)
    {
        mGL->glDeleteBuffers(1, &b->mName);
        b->mName = 0;
        // GL may give the deleted name to a new buffer. If it stayed in the cache,
        // BindVertexBuffer would take that buffer for bound and skip the call.
        if (mBoundBuffer != 0)
        {
            mGL->glBindBuffer(b->GetTarget(), 0);
            mBoundBuffer = 0;
        }
    }
    delete b;
    *buffer = nullptr;
}

// Puts a stream into its slot and returns true only if the data was written. A slot with room is
// written in place when its usage is 1; one that is too small is freed and allocated anew. An
// in-place write keeps mSize, so a 1200-byte slot that takes 600 bytes still has room for 1000
// later.
bool GLRenderCom::UploadToSlot(GLBufferSlot& slot, int32_t byteCount, const void* data, int32_t usage)
{
    if (byteCount <= 0)
        return false;
    if (slot.mBuffer)
    {
        if (byteCount <= slot.mSize)
        {
            // A static or write-once slot keeps what it was first given.
            if (slot.mUsage != 1)
                return false;
            WriteVertexBuffer(slot.mBuffer, data, slot.mOffset, byteCount);
            return slot.mBuffer->mName != 0;
        }
        // Outgrown, whatever its usage: the mesh's counts would make GL read past the range.
        FreeSlot(slot);
    }
    // Usage and index kind select the pool, and FreeSlot looks the pool up by the same two values,
    // so the slot must remember the usage it was allocated with.
    slot.mUsage = usage;
    MegaVertexBuffer& pool = MegaVertexBuffer::Pool(MegaVertexBuffer::PoolIndex(usage, slot.mIndex));
    MegaVertexAllocation a = pool.Allocate(uint32_t(byteCount));
    slot.mBlock = a.mBlock;
    slot.mRange = a.mRange;
    slot.mOffset = a.mOffset;
    slot.mSize = byteCount;
    // The pool hands out ranges only; the GL buffer of a new block is created here, at block size,
    // and later slots in the block share it.
    if (a.mNewBuffer)
    {
        a.mBlock->mBuffer = CreateVertexBuffer(slot.mIndex, usage, a.mBlockSize);
        slot.mBuffer = a.mBlock->mBuffer;
    }
    else
    {
        slot.mBuffer = a.mBlock->mBuffer;
    }
    WriteVertexBuffer(slot.mBuffer, data, slot.mOffset, byteCount);
    return slot.mBuffer && slot.mBuffer->mName != 0;
}

// Gives the range back to the pool it came from. A slot without a buffer is already free, so a
// second call does nothing.
void GLRenderCom::FreeSlot(GLBufferSlot& slot)
{
    if (!slot.mBuffer)
        return;
    MegaVertexBuffer& pool = MegaVertexBuffer::Pool(MegaVertexBuffer::PoolIndex(slot.mUsage, slot.mIndex));
    // A true result lets the GL buffer go; otherwise it is still shared and the slot only forgets
    // it. Either way the slot's buffer is null afterwards, which the bind methods read as nothing
    // uploaded.
    if (pool.Free(slot))
        DeleteVertexBuffer(&slot.mBuffer);
    else
        slot.mBuffer = nullptr;
}

}  // namespace SLV
