// The light map (screen space: ambient, baked day light, construct
// holograms, lights and light-emitting particles, added up) and the discovery map (world space,
// one channel, painted by the discovering lights and kept across frames).
#include "render/draw/LightDraw.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "assembly/Assembly.h"
#include "assembly/Construct.h"
#include "foundation/Angle.h"
#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "gameplay/SceneConstructs.h"
#include "particles/PS.h"
#include "physics/MO.h"
#include "render/FrameRequest.h"
#include "render/Mesh.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/detail/Fold64.h"
#include "render/draw/LayerDraw.h"
#include "render/draw/PSDraw.h"
#include "world/Light.h"
#include "world/SceneCameras.h"
#include "world/SceneDayLight.h"
#include "world/SceneDrawing.h"
#include "world/SceneEditMode.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"

namespace SLV {

namespace {

// The map's side in texels and also in world units, since DrawDiscoveryMap views the world from 0
// to 1024: one texel covers one unit.
constexpr int32_t DiscoveryMapSize = 1024;
constexpr int AdditiveBlend = 1;
constexpr int RayLightBlend = 2;

// Chooses between the scene's visible lights and its full list. LightCount and LightAt both ask
// here, so an index below the count belongs to the list it is read from. Both options have to be
// on for the shorter list.
bool VisibleLightsOnly()
{
    return gSLVOptions && gSLVOptions->mIncrementalLightUpdate && gSLVOptions->mLightsQuadTreeEnabled;
}

int32_t LightCount(const FrameScene& scene)
{
    return VisibleLightsOnly() ? scene.mDrawing.mVisibleLights.count : scene.mLists.mLights.GetCount();
}

Light* LightAt(const FrameScene& scene, int32_t i)
{
    return VisibleLightsOnly() ? scene.mDrawing.mVisibleLights.data[i] : scene.mLists.mLights.GetAt(i);
}

bool GivesLight(const Light& light)
{
    return light.mSwitchedOn && !light.mHidden && light.mFlashIntensity > 0.0f;
}

// Writes the light's bounds as well as returning them, so testing a light's visibility also
// refreshes them. A light at (10, 5) with radius 3 gets the square from (7, 2) to (13, 8).
RectF StoreBounds(Light& light)
{
    const VectorF r(light.mRadius, light.mRadius);
    light.mBounds = RectF(light.mPosition - r, light.mPosition + r);
    return light.mBounds;
}

bool MeshReady(const Mesh& mesh)
{
    return mesh.mTexture && mesh.mVertices.count > 0 && mesh.mTriangles.count > 0;
}

// One white quad over the view rectangle turned by the view's rotation about
// its centre, UVs 0..1.
void SetViewQuad(Mesh& mesh, const RectF& view, float rotation)
{
    mesh.SetQuad(nullptr, view, OpaqueWhite, false, false);
    const VectorF c = view.GetCenter();
    const float sn = std::sin(rotation);
    const float cs = std::cos(rotation);
    // Each corner is turned as an offset from the centre. At a quarter turn the sine is 1 and the
    // cosine 0, so the offset (1, 0) becomes (0, 1).
    for (int32_t i = 0; i < mesh.mVertices.count; ++i)
    {
        const VectorF d = mesh.mVertices.data[i] - c;
        mesh.mVertices.data[i] = VectorF(c.mX + d.mX * cs - d.mY * sn, c.mY + d.mX * sn + d.mY * cs);
    }
    // The corners have moved, so the bounds SetQuad was given no longer fit them.
    mesh.ComputeBounds();
    mesh.SetSingleRange();
}

// Collects a frame's white cells into the batch and draws the other cells at once, each with its
// own texture and the frame's tint. The caller draws the batch afterwards with the same tint.
// Nothing happens for a null frame or one whose state is not 0. The cell range includes both ends,
// so equal corners mean one cell.
void AppendBakedCells(Renderer& renderer, DayLightAnim& day, DayLightAnimFrame* frame, const RectI& cells,
                      const ColorRGBA& color, Mesh& batch)
{
    if (!frame || frame->mState != 0)
        return;
    for (int32_t y = cells.mP1.mY; y <= cells.mP2.mY; ++y)
        for (int32_t x = cells.mP1.mX; x <= cells.mP2.mX; ++x)
        {
            bool white = false;
            Mesh* mesh = day.GetFragmentMesh(frame, VectorI(x, y), &white);
            if (!mesh)
                continue;
            if (white)
            {
                // The batch starts without a texture and takes that of the first white cell; the
                // later ones are drawn with it too.
                batch.Append(*mesh);
                if (!batch.mTexture)
                    batch.SetTexture(mesh->mTexture);
                continue;
            }
            renderer.UpdateTexture(mesh->mTexture);
            renderer.DrawMesh(mesh, color);
        }
}

void DrawBatch(Renderer& renderer, Mesh& batch, const ColorRGBA& color)
{
    if (batch.mVertices.count <= 0)
        return;
    // The bounds are not measured from the vertices: the cells were chosen from the cull
    // rectangle, so that rectangle stands in for them.
    batch.mBounds = renderer.mCullRect;
    batch.SetSingleRange();
    renderer.UpdateTexture(batch.mTexture);
    renderer.DrawMesh(&batch, color);
}

// What a light map was drawn from, folded into 64 bits.
class MapKey : public detail::Fold64
{
public:
    // The count goes in ahead of the raw bytes, so that neighbouring arrays cannot be confused:
    // {1, 2} then {3} would otherwise give the same bytes as {1} then {2, 3}.
    template <typename T>
    void Array(const BasicArray<T>& array)
    {
        Add(array.count);
        if (array.count > 0)
            Bytes(array.data, sizeof(T) * size_t(array.count));
    }
    // The pointer alone would miss new pixels in the same texture, so its upload serial and change
    // flags are folded in too. A null texture adds just its pointer.
    void Picture(const Texture* texture)
    {
        Add(texture);
        if (texture)
        {
            Add(texture->mUploadSerial);
            Add(texture->mPixelsChanged);
            Add(texture->mGPUStale);
        }
    }
    void Shape(const Mesh& mesh)
    {
        Array(mesh.mVertices);
        Array(mesh.mColors);
        Array(mesh.mUVs);
        Array(mesh.mTriangles);
        Picture(mesh.mTexture);
    }
};

}  // namespace

// Builds a key of what DrawLightMap would draw and compares it with the key of the call before. On
// false the caller must draw the map, because the new key is stored already and has to describe
// what the texture holds. It also sets the scene view and refreshes the bounds and quads of the
// lights it visits.
bool LightDraw::LightMapAsLastDrawn(const FrameScene& s, float t, const RectI& drawn)
{
    // A map drawn without a key is never taken again.
    const bool kept = mLightMapKeyKept;
    // Cleared ahead of the checks, so that each early return below also makes the next call return
    // false.
    mLightMapKeyKept = false;
    // What moves by itself between two frames of the same key.
    const ConstructList& constructs = s.mConstructs.List();
    for (int32_t i = 0; i < constructs.count; ++i)
        if (s.mConstructs.GetHologram(*constructs.data[i]))
            return false;
    for (int32_t i = 0; i < s.mLists.mLayers.mLayers.count; ++i)
    {
        const Layer* layer = s.mLists.mLayers.mLayers.data[i];
        if (layer && layer->mVisiblePSs.count > 0)
            return false;
    }
    RenderTexture* target = mRenderer.Records().mMainRenderTexture;
    if (!target)
        return false;
    // The view, cull rectangle and rotation folded in below are read from the renderer, so the
    // view used for drawing must be in place first.
    mLayers.SetSceneView(&s);

    MapKey key;
    key.Add(&s.mLists);
    key.Add(target);
    key.Add(target->mWidth);
    key.Add(target->mHeight);
    key.Add(mRenderer.mWidth);
    key.Add(mRenderer.mHeight);
    key.Add(drawn);
    key.Add(mRenderer.mViewRect);
    key.Add(mRenderer.mCullRect);
    key.Add(mRenderer.mViewRotation);
    key.Add(s.mDrawing.GetAmbientLightColor());
    // A colour counts only where something is drawn with it: the day's
    // colours turn all the time, also over a scene without baked day light.
    DayLightAnim& day = s.mDayLight.mDayLight;
    key.Shape(day.mSurfaceAmbientMesh);
    if (day.mSurfaceAmbientMesh.mTriangles.count > 0)
        key.Add(day.GetSurfaceAmbientColor(t));
    const RectI cells = day.GetFragmentRange(mRenderer.mCullRect);
    key.Add(cells);
    const std::pair<DayLightAnimFrame*, ColorRGBA> frames[2] = {{day.GetCurrentFrame(), day.GetCurrentFrameColor(t)},
                                                                {day.GetNextFrame(), day.GetNextFrameColor(t)}};
    for (const auto& [frame, color] : frames)
    {
        key.Add(frame);
        if (!frame)
            continue;
        key.Add(frame->mState);
        // The same test as in AppendBakedCells: in another state the frame draws nothing, so its
        // cells and colour do not count.
        if (frame->mState != 0)
            continue;
        // Hides the parameter of the same name within this loop: here it tells whether the frame
        // has a cell to draw, and so whether its colour matters.
        bool drawn = false;
        for (int32_t y = cells.mP1.mY; y <= cells.mP2.mY; ++y)
            for (int32_t x = cells.mP1.mX; x <= cells.mP2.mX; ++x)
            {
                bool white = false;
                const Mesh* mesh = day.GetFragmentMesh(frame, VectorI(x, y), &white);
                // Folded in even when null, so a cell that gains or loses its mesh changes the
                // key.
                key.Add(mesh);
                if (!mesh)
                    continue;
                key.Shape(*mesh);
                drawn = true;
            }
        if (drawn)
            key.Add(color);
    }
    for (int32_t i = 0, n = LightCount(s); i < n; ++i)
    {
        Light* light = LightAt(s, i);
        // The pointer counts for dark and distant lights too, so adding, removing or reordering
        // lights changes the key.
        key.Add(light);
        if (!light || !GivesLight(*light) || !mRenderer.IsVisible(StoreBounds(*light)))
            continue;
        // Rays follow the terrain they meet.
        if (light->mRayLight)
            return false;
        // Brought up to date before it is hashed; otherwise the key would describe the quad of an
        // earlier frame.
        light->UpdateQuadMesh();
        key.Shape(light->mQuadMesh);
        MO* mo = light->mLinkedMO;
        key.Add(mo ? mo->GetFadeAlpha() : 1.0f);
    }
    // Equal keys are not enough: the previous call must also have reached its end, or the stored
    // key belongs to an older map.
    const bool same = kept && key.Value() == mLightMapKey;
    mLightMapKey = key.Value();
    mLightMapKeyKept = true;
    return same;
}

// Clears the map to the ambient colour and adds the surface light, baked cells, holograms, lights
// and particles to it in turn. The early returns leave the texture as it was, which is how a still
// scene reuses its map. Gamma and scissor are changed on the way and put back at the end, so a
// return added in between would have to restore both.
void LightDraw::DrawLightMap(const FrameScene* scene, float lightGamma)
{
    (void)lightGamma;
    if (!scene || !scene->mRuntime.mDrawOptions.mLightingEnabled || !scene->mLists.mLayers.GetLayer(0))
        return;
    const FrameScene& s = *scene;
    GLRenderCom& com = *mRenderer.mCurrentCom;
    const float t = s.mDayLight.GetTimeShiftAtPoint(s.mCameras.GetFinalCamera().mPosition);

    // Only what the layers read of it is drawn; nothing when they read none.
    RectI area;
    const bool bounded = mLayers.LitWindowArea(s, VectorI(mRenderer.mWidth, mRenderer.mHeight), area);
    if (bounded && (area.mP2.mX <= area.mP1.mX || area.mP2.mY <= area.mP1.mY))
        return;
    // A map kept from a smaller part of the window would leave the rest unlit.
    if (LightMapAsLastDrawn(s, t, bounded ? area : RectI(0, 0, mRenderer.mWidth, mRenderer.mHeight)))
        return;
    com.SetRenderTarget(1, mRenderer.Records().mMainRenderTexture);
    com.ResetState();
    // Set after the state reset and before the clear, so that the clear is limited to the area as
    // well. An area from (100, 50) to (400, 250) gives a scissor at (100, 50), 300 wide and 200
    // high.
    if (bounded)
        com.SetScissor(area.mP1.mX, area.mP1.mY, area.mP2.mX - area.mP1.mX, area.mP2.mY - area.mP1.mY);
    com.Clear(s.mDrawing.GetAmbientLightColor());
    mRenderer.SetViewport(VectorI(mRenderer.mWidth, mRenderer.mHeight));
    mLayers.SetSceneView(scene);
    // The light map is drawn at gamma 1; the frame sets its own gamma again.
    const float frameGamma = com.mGamma;
    if (frameGamma != 1.0f)
        com.SetGamma(1.0f);

    com.SetTintEnabled(true);
    DayLightAnim& day = s.mDayLight.mDayLight;
    Mesh& ambient = day.mSurfaceAmbientMesh;
    mRenderer.UpdateTexture(ambient.mTexture);
    ColorRGBA ambientColor = day.GetSurfaceAmbientColor(t);
    // The day's colour tints the light but its alpha is not used; the mesh is added at full
    // strength.
    ambientColor.mAlpha = 255;
    mRenderer.DrawMesh(&ambient, false, ambientColor, true, false, AdditiveBlend);

    DayLightAnimFrame* current = day.GetCurrentFrame();
    DayLightAnimFrame* next = day.GetNextFrame();
    const ColorRGBA currentColor = day.GetCurrentFrameColor(t);
    const ColorRGBA nextColor = day.GetNextFrameColor(t);
    // The batches live in the day light object and are emptied here for each map. The null texture
    // lets the first white cell bring its own.
    day.mWhiteBatchCurrent.BeginQuads(nullptr, 0);
    day.mWhiteBatchNext.BeginQuads(nullptr, 0);
    const RectI cells = day.GetFragmentRange(mRenderer.mCullRect);
    // Both ends belong to the range, so it is empty only when the second corner lies below the
    // first.
    if (cells.mP2.mX >= cells.mP1.mX && cells.mP2.mY >= cells.mP1.mY)
    {
        AppendBakedCells(mRenderer, day, current, cells, currentColor, day.mWhiteBatchCurrent);
        AppendBakedCells(mRenderer, day, next, cells, nextColor, day.mWhiteBatchNext);
        // There are two batches because the current and the next frame each have their own tint,
        // and a batch is drawn with a single colour.
        DrawBatch(mRenderer, day.mWhiteBatchCurrent, currentColor);
        DrawBatch(mRenderer, day.mWhiteBatchNext, nextColor);
    }
    com.SetTintEnabled(false);

    // Holograms glow: each MO added twice at its flicker.
    const ConstructList& constructs = s.mConstructs.List();
    for (int32_t i = 0; i < constructs.count; ++i)
    {
        const Assembly* hologram = s.mConstructs.GetHologram(*constructs.data[i]);
        // A construct without a hologram gives null, which ends the loop before its first step.
        for (int32_t m = 0; hologram && m < hologram->mMOs.count; ++m)
        {
            Mesh& mesh = hologram->mMOs.data[m]->mMeshes[0];
            mRenderer.UpdateTexture(mesh.mTexture);
            // The flicker is clamped before it becomes a byte, since a value outside 0 to 1 would
            // not fit: 0.5 gives 127.5, rounded to 128, and 1.7 gives 255.
            const float a = std::round(std::clamp(hologram->mMOs.data[m]->mFlickerValue, 0.0f, 1.0f) * 255.0f);
            const ColorRGBA color(255, 255, 255, uint8_t(a));
            for (int k = 0; k < 2; ++k)
                mRenderer.DrawMesh(&mesh, false, color, true, false, AdditiveBlend);
        }
    }

    for (int32_t i = 0, n = LightCount(s); i < n; ++i)
    {
        Light* light = LightAt(s, i);
        if (!light)
            continue;
        // A consistency check only: when the light's ID leads to another light or to none, that is
        // logged and the light is still drawn.
        if (s.mLists.mLights.GetLightByID(light->mID) != light)
            SLVLogger::Error("light");
        // Comes before the flag is read again below, as the call may change it: a light that is no
        // longer a ray light afterwards is drawn as a sprite in this same frame.
        if (light->mRayLight)
            light->PrepareRays();
        if (!GivesLight(*light) || !mRenderer.IsVisible(StoreBounds(*light)))
            continue;
        if (light->mRayLight)
        {
            // The rays must be cast before the mesh is built from them, and both are done anew for
            // each map, as terrain in their way may have changed.
            light->CastRays(&s.mLists.mWorldGrid, s.mDrawing.mRayTable1024, s.mDrawing.mRayTable256);
            light->BuildRayMesh();
            Mesh& rays = light->mRayMesh;
            mRenderer.UpdateTexture(rays.mTexture);
            if (MeshReady(rays))
                mRenderer.DrawMesh(&rays, false, OpaqueWhite, false, false, AdditiveBlend);
            continue;
        }
        light->UpdateQuadMesh();
        Mesh& sprite = light->mQuadMesh;
        mRenderer.UpdateTexture(sprite.mTexture);
        uint8_t alpha = 255;
        if (MO* mo = light->mLinkedMO)
        {
            const float a = mo->GetFadeAlpha();
            // Written as a negated comparison so that a fade that is not a number is skipped along
            // with zero and below.
            if (!(a > 0.0f))
                continue;
            if (a < 1.0f)
            {
                // A fade of 0.5 becomes 128. One of 0.001 rounds to 0 and the light is skipped,
                // while 0.999 rounds to 255 and is drawn like a light without a fade.
                alpha = uint8_t(std::lround(a * 255.0f));
                if (alpha == 0)
                    continue;
            }
        }
        mRenderer.DrawMesh(&sprite, false, ColorRGBA(255, 255, 255, alpha), alpha != 255, false, AdditiveBlend);
    }

    const bool wires = s.mMode.mEditMode || s.mDrawing.mDrawCollidingPSsWires;

    for (int32_t i = 0; i < s.mLists.mLayers.mLayers.count; ++i)
    {
        Layer* layer = s.mLists.mLayers.mLayers.data[i];
        if (!layer || layer->mVisiblePSs.count == 0)
            continue;
        // Particles of every layer are drawn with the view of layer 0, the one the rest of the
        // light map uses.
        mLayers.SetSceneView(scene);
        for (int32_t j = 0; j < layer->mVisiblePSs.count; ++j)
            mPS.DrawPSPass(layer->mVisiblePSs.data[j], {.mAllowWires = wires, .mLightMap = true});
    }
    if (frameGamma != 1.0f)
        com.SetGamma(frameGamma);
    if (bounded)
        mRenderer.ScissorOff();
}

void LightDraw::DrawLightMapView(const FrameScene* scene)
{
    if (!scene || !scene->mRuntime.mDrawOptions.mShowLightMap || !scene->mMode.mEditMode ||
        !mRenderer.Records().mMainRenderTexture)
        return;
    // The quad below is built from the renderer's view, so the scene view has to be set first.
    mLayers.SetSceneView(scene);
    Mesh& quad = scene->mDrawing.mOverlayMeshes[1];
    SetViewQuad(quad, mRenderer.mViewRect, mRenderer.mViewRotation);
    mRenderer.DrawMeshLightMapRender(mRenderer.Records().mMainRenderTexture, &quad);
}

// Adds this frame's discovering lights to a map that is cleared only on a reset, so ground once
// lit stays discovered. It changes the render target, viewport and view and leaves them changed;
// only the discovery mode is switched off again at the end.
void LightDraw::DrawDiscoveryMap(const FrameScene* scene)
{
    if (!scene)
        return;
    const FrameScene& s = *scene;
    GLRenderCom& com = *mRenderer.mCurrentCom;
    RenderTexture* map = mRenderer.Records().FindRenderTexture(s.mDayLight.mDiscoveryMapFile);
    if (!map)
    {
        map = mRenderer.Records().CreateRenderTexture(VectorI(DiscoveryMapSize, DiscoveryMapSize), 1, false);
        if (!map)
            return;
        // The field holds the render texture's id, by which later frames and DrawDiscoveryOverlay
        // find the same map.
        s.mDayLight.mDiscoveryMapFile = map->mId;
    }
    com.SetRenderTarget(1, map);
    com.SetViewport(0, 0, DiscoveryMapSize, DiscoveryMapSize);
    com.ResetState();
    const RectF world(0.0f, 0.0f, float(DiscoveryMapSize), float(DiscoveryMapSize));
    // View and cull rectangle are the whole map, not the window, so the visibility test below
    // keeps lights that touch the map. A light at (300, 200) with radius 20 paints the texels from
    // 280 to 320 across and from 180 to 220 up.
    mRenderer.SetView(world, 0.0f, world);
    com.SetDiscoveryLightMode(true);
    if (s.mDrawing.mDiscoveryMapReset)
    {
        // The surface that day light reaches starts discovered.
        s.mDrawing.mDiscoveryMapReset = false;
        com.Clear(ColorRGBA(0, 0, 0, 0));
        Mesh& ambient = s.mDayLight.mDayLight.mSurfaceAmbientMesh;
        mRenderer.UpdateTexture(ambient.mTexture);
        mRenderer.DrawMesh(&ambient, OpaqueWhite);
    }
    for (int32_t i = 0, n = LightCount(s); i < n; ++i)
    {
        Light* light = LightAt(s, i);
        if (!light || !light->mDiscovery || !GivesLight(*light) || !mRenderer.IsVisible(StoreBounds(*light)))
            continue;
        // A count of 0 means the light has finished, a positive one is used up frame by frame and
        // a negative one never runs out. With 2 the light paints in two frames and is skipped from
        // the third on. The visibility test comes earlier, so a light outside the map keeps its
        // count.
        if (light->mDiscoverForNumOfFrames == 0)
            continue;
        if (light->mDiscoverForNumOfFrames > 0)
            --light->mDiscoverForNumOfFrames;
        if (light->mRayLight)
        {
            light->PrepareRays();
            // Unlike in DrawLightMap, a light that stops being a ray light here paints nothing in
            // this frame; its sprite can follow in the next one if its count allows.
            if (!light->mRayLight)
                continue;
            light->CastRays(&s.mLists.mWorldGrid, s.mDrawing.mRayTable1024, s.mDrawing.mRayTable256);
            light->BuildRayMesh();
            Mesh& rays = light->mRayMesh;
            mRenderer.UpdateTexture(rays.mTexture);
            if (MeshReady(rays))
                mRenderer.DrawMesh(&rays, false, OpaqueWhite, false, false, RayLightBlend);
            continue;
        }
        light->UpdateQuadMesh();
        mRenderer.UpdateTexture(light->mQuadMesh.mTexture);
        mRenderer.DrawMesh(&light->mQuadMesh, false, OpaqueWhite, false, false, AdditiveBlend);
    }
    com.SetDiscoveryLightMode(false);
}

void LightDraw::DrawDiscoveryOverlay(const FrameScene* scene)
{
    if (!scene)
        return;
    // Until DrawDiscoveryMap has created the map there is nothing to find, and the scene stays
    // uncovered.
    RenderTexture* map = mRenderer.Records().FindRenderTexture(scene->mDayLight.mDiscoveryMapFile);
    if (!map)
        return;
    mLayers.SetSceneView(scene);
    // Fixed to the world (UV = position / 1024) and drawn with the blend that
    // keeps the scene by the map's value: undiscovered ground goes dark.
    Mesh& quad = scene->mDrawing.mDiscoveryMapMeshes[0];
    quad.SetWorldTexturedQuad(mRenderer.mViewRect, Angle(mRenderer.mViewSin, mRenderer.mViewCos));
    mRenderer.DrawMeshDiscoveryRender(map, &quad);
}

}  // namespace SLV
