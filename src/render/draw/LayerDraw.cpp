// The scene's parallax layers from the farthest to the nearest, each in its
// own view and lighting, with the terrain objects of every layer and the
// movable objects, constructs and particle systems of the main layer; then
// the constructs' joint marks, the scene map of zoomed-out frames, the radars' and
// the debug wires.
#include "render/draw/LayerDraw.h"

#include <algorithm>
#include <cmath>

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "assembly/Assembly.h"
#include "assembly/Construct.h"
#include "foundation/Geometry.h"
#include "foundation/PathText.h"
#include "foundation/StringArray.h"
#include "foundation/settings/SLVConfig.h"
#include "gameplay/SceneConstructs.h"
#include "gameplay/SceneServices.h"
#include "gameplay/SceneUpdate.h"
#include "particles/PS.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "render/FrameRequest.h"
#include "render/Mesh.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/draw/PSDraw.h"
#include "world/Light.h"
#include "world/SceneCameras.h"
#include "world/SceneDayLight.h"
#include "world/SceneDrawing.h"
#include "world/SceneEditMode.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"
#include "world/SceneWorldCalls.h"
#include "world/SceneWorldLinks.h"
#include "world/TO.h"

namespace SLV {

namespace {

constexpr float SceneMapZoomStart = 7.0f;
// The two values of mEditWhat that DrawActivityEntries tells apart.
constexpr int32_t EditModeScene = 0;
constexpr int32_t EditModeActivity = 8;

// Only the first three values are ever tested for. The switch in DrawLayers and DrawsLit treat any
// other value as lit, so a new kind of layer is lit until both of them know it.
enum LightingType : int32_t
{
    Unlit = 0,
    DayLayer = 1,
    SkyLayer = 2,
    Lit = 3,
};

bool Overlaps(const RectF& a, const RectF& b)
{
    // Rectangles that merely touch count as overlapping: 0 to 10 meets 10 to 20. The first corner
    // must hold the smaller coordinates, or the answer is wrong.
    return a.mP2.mX >= b.mP1.mX && a.mP1.mX <= b.mP2.mX && a.mP2.mY >= b.mP1.mY && a.mP1.mY <= b.mP2.mY;
}

void SetLayerView(Renderer& renderer, const Layer& layer)
{
    renderer.SetView(layer.mViewRect, layer.mViewAngle, layer.mCullRect);
}

void SetTint(GLRenderCom& com, bool on)
{
    // The renderer's state is compared first, so a run of layers of the same kind does not set it
    // again.
    if (bool(com.mTintEnabled) != on)
        com.SetTintEnabled(on);
}

void SetLayerTint(GLRenderCom& com, const ColorRGBA& color)
{
    if (com.GetTintColor() != color)
        com.SetTintColor(color);
}

uint8_t FadeTowardsWhite(uint8_t c, float k)
{
    // With k from 0 to 1 the result cannot pass 255. A value of 100 at k 0.5 gains 77 of the
    // missing 155 and becomes 177; at k 1 it becomes 255.
    return uint8_t(int32_t(c) + int32_t(float(255 - c) * k));
}

// Day layers fade to white while the camera zooms out.
ColorRGBA DayLayerColor(const FrameScene& scene, float angleFraction)
{
    // The alpha is faded as well, so a translucent day layer ends up opaque white at the outer
    // limit.
    ColorRGBA color = scene.mDayLight.mDayLight.GetLayerTintColorAlpha(angleFraction);
    const float zoom = scene.mCameras.GetFinalCamera().mZoom;
    const float start = scene.mServices.mZoomFadeInnerLimit;
    const float end = scene.mServices.mZoomFadeOuterLimit;
    // Stays 0 when the limits are equal or reversed, which also avoids a division by zero. With
    // limits 2 and 6, a zoom of 3 gives 0.25.
    float k = 0.0f;
    if (zoom > start && end > start)
        k = std::clamp((zoom - start) / (end - start), 0.0f, 1.0f);
    return ColorRGBA(FadeTowardsWhite(color.mRed, k), FadeTowardsWhite(color.mGreen, k),
                     FadeTowardsWhite(color.mBlue, k), FadeTowardsWhite(color.mAlpha, k));
}

bool DrawsLit(int32_t type, bool lighting)
{
    // With lighting off no layer counts as lit, whatever its type.
    return lighting && type != Unlit && type != DayLayer && type != SkyLayer;
}

// World points to window pixels (GL's, bottom row first) under a layer's
// view: the view rectangle fills the window, turned by the view's angle about
// its centre.
class WindowMap
{
public:
    WindowMap(const Layer& layer, const VectorI& window) : mWindow(window)
    {
        const RectF& v = layer.mViewRect;
        mCentre = v.GetCenter();
        const float height = std::fabs(v.mP2.mY - v.mP1.mY);
        const float width = std::fabs(v.mP2.mX - v.mP1.mX);
        // An empty view has no scale. The scales then stay 0 and points would collapse to the
        // window's centre, so users ask Valid() before they map anything.
        mValid = height > 0.0f && width > 0.0f;
        if (!mValid)
            return;
        mSin = std::sin(layer.mViewAngle);
        mCos = std::cos(layer.mViewAngle);
        // Window pixels per world unit on each side: a view 40 units wide in a window of 800
        // pixels gives 20.
        mScaleX = float(window.mX) / width;
        mScaleY = float(window.mY) / height;
    }

    bool Valid() const { return mValid; }
    const VectorI& Window() const { return mWindow; }
    // Window pixels per world unit, the smaller of the two sides.
    float LeastScale() const { return std::min(mScaleX, mScaleY); }

    VectorF operator()(const VectorF& p) const
    {
        // The offset from the centre is turned back by the view's angle, scaled, and moved to the
        // middle of the window. Unturned, at 20 pixels per unit in a window 800 wide, a point 10
        // units right of the centre lands at x 600.
        const VectorF d = p - mCentre;
        return VectorF((mCos * d.mX + mSin * d.mY) * mScaleX + float(mWindow.mX) * 0.5f,
                       (mCos * d.mY - mSin * d.mX) * mScaleY + float(mWindow.mY) * 0.5f);
    }

    // The window box of a world rectangle.
    RectF Box(const RectF& r) const
    {
        // All four corners are mapped, because under a turned view any of them can be the
        // outermost. The limits start reversed so that the first corner replaces them.
        VectorF lo(1e30f, 1e30f);
        VectorF hi(-1e30f, -1e30f);
        for (const VectorF& p : {r.mP1, VectorF(r.mP2.mX, r.mP1.mY), r.mP2, VectorF(r.mP1.mX, r.mP2.mY)})
        {
            const VectorF w = (*this)(p);
            lo = VectorF(std::min(lo.mX, w.mX), std::min(lo.mY, w.mY));
            hi = VectorF(std::max(hi.mX, w.mX), std::max(hi.mY, w.mY));
        }
        return RectF(lo, hi);
    }

private:
    VectorI mWindow;
    VectorF mCentre;
    float mSin = 0.0f;
    float mCos = 1.0f;
    float mScaleX = 0.0f;
    float mScaleY = 0.0f;
    bool mValid = false;
};

// The window boxes of world rectangles under a layer's view, joined. Each box
// is grown by a margin and cut to the window before it joins.
class WindowBox
{
public:
    // The area and the flag belong to the caller. LitWindowArea makes a new WindowBox for each
    // layer, and the join carries on through these two references.
    WindowBox(const Layer& layer, const VectorI& window, RectI& area, bool& any)
        : mMap(layer, window), mArea(area), mAny(any)
    {
    }

    bool Valid() const { return mMap.Valid(); }

    void Add(const RectF& r)
    {
        // Turns away reversed rectangles, which is how VertexBounds reports a mesh without
        // vertices. Written as a negation so that NaN coordinates fail as well.
        if (!(r.mP2.mX >= r.mP1.mX && r.mP2.mY >= r.mP1.mY))
            return;
        const RectF w = mMap.Box(r);
        const VectorI& window = mMap.Window();
        constexpr float Margin = 2.0f;
        // Clamped as a float first: a box far outside the window could otherwise exceed the range
        // of int32_t in the cast.
        const auto cut = [](float v, int32_t size) { return int32_t(std::clamp(v, 0.0f, float(size))); };
        // Rounded outwards, so a partly touched pixel is inside. A side from 10.4 to 20.2 becomes
        // 8 to 23 with the margin.
        const RectI box(cut(std::floor(w.mP1.mX - Margin), window.mX), cut(std::floor(w.mP1.mY - Margin), window.mY),
                        cut(std::ceil(w.mP2.mX + Margin), window.mX), cut(std::ceil(w.mP2.mY + Margin), window.mY));
        // A box wholly outside the window has been cut to no width or no height, and must not
        // stretch the join to the window's edge.
        if (box.mP2.mX <= box.mP1.mX || box.mP2.mY <= box.mP1.mY)
            return;
        // The first box replaces the area. Joining it with the zeroed rectangle would pull in the
        // corner at 0, 0.
        if (!mAny)
            mArea = box;
        else
            mArea = RectI(std::min(mArea.mP1.mX, box.mP1.mX), std::min(mArea.mP1.mY, box.mP1.mY),
                          std::max(mArea.mP2.mX, box.mP2.mX), std::max(mArea.mP2.mY, box.mP2.mY));
        mAny = true;
    }

private:
    WindowMap mMap;
    RectI& mArea;
    bool& mAny;
};

// Whether the pass draws the layer, and the tint it draws it with (white for
// a lit layer, which has none).
bool LayerShown(const FrameScene& s, const Layer& layer, const LayersPass& pass, bool onlyFarLayers,
                float angleFraction, ColorRGBA& tint)
{
    // Set ahead of the tests, so the caller gets a defined tint on each way out.
    tint = OpaqueWhite;
    // The layer's own visible flag counts in edit mode only; in the game it is not read.
    if (s.mMode.mEditMode && !layer.mVisible)
        return false;
    const int32_t type = layer.mLightingType;
    // Zoomed far out, the sky and lit layers drop out, and the scene map drawn at the end of
    // DrawLayers covers for them.
    if (onlyFarLayers && type != Unlit && type != DayLayer)
        return false;
    if (type == Unlit && !pass.mUnlitLayers)
        return false;
    if (type == DayLayer)
    {
        // The pass can force one tint on the day layers in place of the time of day. A tint with
        // zero alpha would draw nothing, so the layer is skipped altogether.
        tint = pass.mUseFixedTint ? pass.mFixedTint : DayLayerColor(s, angleFraction);
        return tint.mAlpha != 0;
    }
    if (type == SkyLayer)
    {
        // The sky takes its colour from the time of day but stays opaque, whatever alpha came with
        // it.
        tint = s.mDayLight.mDayLight.GetLayerTintColor(angleFraction);
        tint.mAlpha = 255;
    }
    return true;
}

// The mesh the layer pass draws for a terrain object, or null.
Mesh* ShownMesh(TO* to, bool edit, bool viewOverride, bool culledByTree, const RectF& cull, const RectF& parallaxCull)
{
    // An object flagged for a parallax texture falls back to its main mesh until that texture is
    // there.
    const bool parallaxTextured = to->mParalTex && to->mParalMesh.mTexture;
    Mesh& mesh = parallaxTextured ? to->mParalMesh : to->mMainMesh;
    // Parallax meshes are drawn in the main layer's view and are tested against that. The tree
    // query has already culled the main meshes, so only the plain list needs the test here.
    if (parallaxTextured ? !Overlaps(mesh.mBounds, parallaxCull) : !culledByTree && !Overlaps(mesh.mBounds, cull))
        return nullptr;
    // An invisible object is shown in edit mode alone, and not when the pass overrides the view.
    if (!to->mVisible && !(edit && !viewOverride))
        return nullptr;
    return &mesh;
}

// The mesh's own vertices: an MO's bounds field is not kept up to date.
RectF VertexBounds(const Mesh& mesh)
{
    // A reversed rectangle stands for "no vertices"; WindowBox::Add drops it.
    if (mesh.mVertices.count <= 0)
        return RectF(1.0f, 1.0f, 0.0f, 0.0f);
    VectorF lo = mesh.mVertices.data[0];
    VectorF hi = lo;
    for (int32_t i = 1; i < mesh.mVertices.count; ++i)
    {
        const VectorF& v = mesh.mVertices.data[i];
        lo = VectorF(std::min(lo.mX, v.mX), std::min(lo.mY, v.mY));
        hi = VectorF(std::max(hi.mX, v.mX), std::max(hi.mY, v.mY));
    }
    return RectF(lo, hi);
}

// The square its motion-blur copies, turned about its position, stay within.
RectF TurnedBounds(const RectF& r, const VectorF& about)
{
    // The distance to the farthest corner bounds any turn about the point. If that corner lies 3
    // and 4 units away, the square reaches 5 to each side.
    float reach = 0.0f;
    for (const VectorF& p : {r.mP1, VectorF(r.mP2.mX, r.mP1.mY), r.mP2, VectorF(r.mP1.mX, r.mP2.mY)})
        reach = std::max(reach, (p - about).GetLength());
    return RectF(about - VectorF(reach, reach), about + VectorF(reach, reach));
}

void AddPS(WindowBox& box, PS* ps)
{
    if (!ps)
        return;
    const RectF r = ps->GetBounds();
    // Either side is enough, so particles lined up in a row still count while bounds with no size
    // at all do not.
    if (r.mP2.mX > r.mP1.mX || r.mP2.mY > r.mP1.mY)
        box.Add(r);
}

void AddMO(WindowBox& box, MO& mo)
{
    // Added before the invisible test, since DrawLayers draws the linked particle systems of an
    // invisible MO too.
    for (int32_t j = 0; j < mo.mLinkedPSs.count; ++j)
        AddPS(box, mo.mLinkedPSs.data[j]);
    if (mo.mInvisible)
        return;
    const RectF r = VertexBounds(mo.mMeshes[0]);
    // DrawMO draws turned copies only with a blur intensity. Without one the plain bounds do,
    // which keeps the area smaller.
    box.Add(mo.mMotionBlurIntensity != 0.0f ? TurnedBounds(r, mo.mPosition) : r);
}

uint8_t RoundToByte(float value)
{
    // Rounds to the nearest, unlike a plain cast: 127.5 gives 128. Values outside 0 to 255 end at
    // the limits.
    const float v = std::round(value);
    return uint8_t(v < 0.0f ? 0.0f : v > 255.0f ? 255.0f : v);
}

}  // namespace

// Paints back to front, so each layer covers the ones before it. For each layer it sets tint or
// light map, then the view, then draws the terrain objects, on layer 0 the MOs and constructs, and
// last the particle systems. The view must come first because the culling reads the rectangle it
// sets. Afterwards the tint and light map are off and the view is layer 0's, if there is one.
void LayerDraw::DrawLayers(const FrameScene* scene, const LayersPass& pass)
{
    if (!scene)
        return;
    const bool viewOverride = pass.mViewOverride;
    GLRenderCom& com = *mRenderer.mCurrentCom;
    const FrameScene& s = *scene;
    const float angleFraction = s.mDayLight.GetTimeShiftAtPoint(s.mCameras.GetFinalCamera().mPosition);
    const Layer* mainLayer = s.mLists.mLayers.GetLayer(0);
    // Parallax meshes are culled against the main layer's whole view; a scene without layer 0
    // falls back to the renderer's current rectangle.
    const RectF parallaxCull = mainLayer ? mainLayer->mViewRect : mRenderer.mCullRect;
    com.SetLightMapMode(false);
    const bool lighting = s.mRuntime.mDrawOptions.mLightingEnabled;
    const bool onlyFarLayers = !viewOverride && !s.mStep.mIsMenuScene && !s.mMode.mEditMode && s.mDrawing.IsZoomedOut();
    const bool wires = s.mMode.mEditMode || s.mDrawing.mDrawCollidingPSsWires;

    const bool toTree = gSLVOptions && gSLVOptions->mTOQuadTreeEnabled;
    // Emptied even when no covers are looked for, since a count of 0 is what makes the loop below
    // draw objects whole.
    mCovers.count = mCoverPoints.count = 0;
    // Edit mode is left out because it also draws hidden objects half transparent, which the
    // search for covers does not allow for.
    if (pass.mSkipCovered && !viewOverride && !s.mMode.mEditMode)
        FindCovers(s, pass, onlyFarLayers, angleFraction);
    // Indexes may have gaps, for which GetLayer returns null.
    for (int32_t index = s.mLists.mLayers.mLowest; index <= s.mLists.mLayers.mHighest; ++index)
    {
        Layer* layer = s.mLists.mLayers.GetLayer(index);
        if (!layer)
            continue;
        ColorRGBA tint;
        if (!LayerShown(s, *layer, pass, onlyFarLayers, angleFraction, tint))
            continue;
        switch (layer->mLightingType)
        {
        // These three share one path: no light map, and the tint from LayerShown, which is plain
        // white for an unlit layer.
        case Unlit:
        case DayLayer:
        case SkyLayer:
            com.SetLightMapMode(false);
            SetTint(com, true);
            SetLayerTint(com, tint);
            break;
        default:
            SetTint(com, false);
            com.SetLightMapMode(lighting);
            break;
        }
        SetLayerView(mRenderer, *layer);
        // Drawn in layer 1's view before its objects, so the glows lie over layer 0 and behind
        // what layer 1 itself holds.
        if (index == 1)
            DrawLightGlows(scene);

        // Terrain objects: those in the culling rectangle, in drawing order.
        mTOQuery.count = 0;
        if (toTree)
            layer->QueryTOs(mTOQuery, mRenderer.mCullRect);
        // The query buffer is a member, emptied per layer and reused. The reference stays valid
        // through the loop because nothing in it runs another query.
        const BasicArray<TO*>& tos = toTree ? mTOQuery : layer->mTOs;
        // Remembers which view is set, so that the view changes only where parallax and plain
        // objects meet in the list and not for each object.
        bool inMainView = false;
        for (int32_t i = 0; i < tos.count; ++i)
        {
            TO* to = tos.data[i];
            Mesh* shown =
                ShownMesh(to, s.mMode.mEditMode, viewOverride, toTree, mRenderer.mCullRect, parallaxCull);
            if (!shown)
                continue;
            Mesh& mesh = *shown;
            const bool parallaxTextured = &mesh == &to->mParalMesh;
            // On layer 0 the main view is already the current one, so no switch is needed there.
            if (parallaxTextured && index != 0 && !inMainView && mainLayer)
            {
                SetLayerView(mRenderer, *mainLayer);
                inMainView = true;
            }
            else if (!parallaxTextured && inMainView)
            {
                SetLayerView(mRenderer, *layer);
                inMainView = false;
            }
            // A parallax texture moves with its layer.
            if (parallaxTextured)
                com.SetTransform(VectorF(), 0.0f, s.mLists.mLayers.GetParallaxOffset(index));
            mRenderer.UpdateTexture(mesh.mTexture);
            if (s.mMode.mEditMode)
            {
                // Edit mode shows hidden objects at half strength so that they can still be found
                // and selected.
                const bool hidden = !to->mVisible;
                const int blend = to->mChangeFrames < to->mChangeFramesLimit ? 10 : -1;
                mRenderer.DrawMesh(&mesh, false, ColorRGBA(255, 255, 255, hidden ? 128 : 255), hidden, false, blend);
            }
            else
            {
                // Kept as a callable because DrawUncovered may have to repeat the same draw once
                // for each rectangle left showing.
                auto draw = [&] {
                    if (to->mAlpha == 1.0f)
                        mRenderer.DrawMesh(&mesh);
                    else
                        mRenderer.DrawMesh(&mesh, RoundToByte(to->mAlpha * 255.0f));  // a zone fade
                };
                // DrawUncovered returns false without having drawn, and the object is then drawn
                // whole. Parallax meshes stay out, as they are drawn in another view than the
                // layer's own, which the cover test maps with.
                if (parallaxTextured || mCovers.count == 0 || !DrawUncovered(mesh, *layer, index, draw))
                    draw();
            }
            // The shift must be taken back at once, or the next object would be drawn with this
            // layer's offset.
            if (parallaxTextured)
                com.SetTransform(VectorF(), 0.0f, VectorF());
        }
        // The list may have ended on a parallax mesh; the particle systems below need the layer's
        // own view.
        if (inMainView)
            SetLayerView(mRenderer, *layer);

        if (index == 0)
        {
            // A construct whose hologram has an MO in the list draws in its place.
            const ConstructList& constructs = s.mConstructs.List();
            // A working copy of the list. A construct is struck off as it draws, and what remains
            // after the MOs had no place among them.
            mConstructsLeft.count = 0;
            for (int32_t i = 0; i < constructs.count; ++i)
                mConstructsLeft.Add(constructs.data[i]);
            const MOList& mos = s.mLists.mMOs;
            for (int32_t i = 0; i < mos.count; ++i)
            {
                MO* mo = mos.data[i];
                if (!mo || mo->mHidden)
                    continue;
                // The first listed MO of a hologram draws the whole construct, and striking it off
                // keeps the hologram's further MOs from drawing it again.
                if (mConstructsLeft.count > 0 && mo->mAssemblyLinked)
                    for (int32_t k = 0; k < mConstructsLeft.count; ++k)
                        if (s.mConstructs.GetHologram(*mConstructsLeft.data[k]) == mo->mAssemblyLinked)
                        {
                            // The MO before this one may have left the fog mode on, as DrawMO sets
                            // it to suit its own mesh and does not reset it.
                            com.SetColorFogMode(false);
                            DrawConstruct(mConstructsLeft.data[k], s);
                            // Moves the rest down by one instead of swapping in the last, so the
                            // remaining constructs keep their order.
                            for (int32_t m = k + 1; m < mConstructsLeft.count; ++m)
                                mConstructsLeft.data[m - 1] = mConstructsLeft.data[m];
                            --mConstructsLeft.count;
                            break;
                        }
                // The linked systems are gone through twice, once for the parts behind the MO and
                // once after it for the others, so that particles can enclose it.
                if (!viewOverride)
                    for (int32_t j = 0; j < mo->mLinkedPSs.count; ++j)
                        mPS.DrawPS(
                            mo->mLinkedPSs.data[j],
                            {.mLayerFilter = 0, .mAllowWires = s.mMode.mEditMode, .mLinked = true, .mBehind = true});
                // mInvisible leaves out the body only, while mHidden above drops the MO together
                // with its particles.
                if (!mo->mInvisible)
                    DrawMO(mo);
                if (!viewOverride)
                    for (int32_t j = 0; j < mo->mLinkedPSs.count; ++j)
                        mPS.DrawPS(mo->mLinkedPSs.data[j],
                                   {.mLayerFilter = 0, .mAllowWires = s.mMode.mEditMode, .mLinked = true});
            }
            // Clears the mode the last MO may have left, before the constructs and activity
            // pictures are drawn.
            com.SetColorFogMode(false);
            for (int32_t k = 0; k < mConstructsLeft.count; ++k)
                DrawConstruct(mConstructsLeft.data[k], s);
            DrawActivityEntries(s, viewOverride, pass.mActivityEntries);
        }

        if (!viewOverride)
            for (int32_t i = 0; i < layer->mVisiblePSs.count; ++i)
            {
                PS* ps = layer->mVisiblePSs.data[i];
                // On layer 0 a system that hangs on an MO was left to the MO loop above; drawing
                // it here as well would double it.
                if (index == 0 && ps->GetRootMO())
                    continue;
                mPS.DrawPSInScene(ps, wires);
            }
    }

    // The last layer may have been tinted or lit; what follows is drawn in plain colours.
    SetTint(com, false);
    com.SetLightMapMode(false);
    // The loop ends in the view of the nearest layer, but joints, map and wires lie in the main
    // layer's world.
    SetSceneView(scene);
    DrawConstructJoints(s);

    // The scene map stands in for the layers left out when zoomed far out.
    const float zoom = s.mCameras.GetFinalCamera().mZoom;
    if (!viewOverride && !s.mStep.mIsMenuScene && !s.mMode.mEditMode && zoom > SceneMapZoomStart)
    {
        // Fades in over 4 units of zoom: at 7 nothing, at 9 half (127), from 11 on the full 255.
        const uint8_t alpha = uint8_t(std::min((zoom - SceneMapZoomStart) * 0.25f, 1.0f) * 255.0f);
        mRenderer.UpdateTexture(s.mDrawing.mPreviewMesh.mTexture);
        mRenderer.DrawMesh(&s.mDrawing.mPreviewMesh, alpha);
    }

    const bool allRadars = gSLVOptions && gSLVOptions->mShowAllRadars;
    if (allRadars)
    {
        const AssemblyList& assemblies = s.mLists.mAssemblies;
        for (int32_t i = 0; i < assemblies.count; ++i)
            if (Assembly* assembly = assemblies.data[i])
                assembly->DrawWiresAllRadars();
    }
    const bool debugWires = s.mMode.mEditMode || allRadars || (gSLVOptions && gSLVOptions->mShowBPDebugWiresInGameMode);
    if (debugWires && s.mDrawing.mDebugWireMesh.mVertices.count > 0)
    {
        s.mDrawing.mDebugWireMesh.ComputeBounds();
        mRenderer.DrawMeshVBO(&s.mDrawing.mDebugWireMesh);
    }
}

// Collects what hides the layers behind it: the opaque cores of terrain objects as polygons in
// window pixels. The corners of all covers share mCoverPoints, and each Cover keeps its layer, its
// range there and its box. CutIntoBands reads them for each object drawn later, so they must be
// complete before the first layer is painted.
void LayerDraw::FindCovers(const FrameScene& s, const LayersPass& pass, bool onlyFarLayers, float angleFraction)
{
    const VectorI window(mRenderer.mWidth, mRenderer.mHeight);
    if (window.mX <= 0 || window.mY <= 0)
        return;
    const LayerList& layers = s.mLists.mLayers;
    const bool toTree = gSLVOptions && gSLVOptions->mTOQuadTreeEnabled;
    const RectF windowRect(VectorF(), window.GetVectorF());
    // Only the nearer layers cover: the farthest one has nothing under it to spare.
    for (int32_t index = layers.mLowest + 1; index <= layers.mHighest; ++index)
    {
        Layer* layer = layers.GetLayer(index);
        ColorRGBA tint;
        // A layer whose tint is not fully opaque lets the ones behind it through and can hide
        // nothing.
        if (!layer || !LayerShown(s, *layer, pass, onlyFarLayers, angleFraction, tint) || tint.mAlpha != 255)
            continue;
        const WindowMap map(*layer, window);
        if (!map.Valid())
            continue;
        mTOQuery.count = 0;
        // Takes the layer's own culling rectangle, because no view has been set for it yet.
        if (toTree)
            layer->QueryTOs(mTOQuery, layer->mCullRect);
        const BasicArray<TO*>& tos = toTree ? mTOQuery : layer->mTOs;
        for (int32_t i = 0; i < tos.count; ++i)
        {
            TO* to = tos.data[i];
            // Asks with edit mode off, as covers are not used there, and so gets null for
            // invisible objects.
            const Mesh* mesh = ShownMesh(to, false, false, toTree, layer->mCullRect, RectF());
            // The first test drops null and parallax meshes alike. The rest keep only pictures
            // that replace what lies behind them: no zone fade, blend mode 0, full alpha and at
            // least one triangle.
            if (mesh != &to->mMainMesh || to->mAlpha != 1.0f || mesh->mBlendMode != 0 || mesh->mColor.mAlpha != 255 ||
                mesh->mTriangles.count <= 0)
                continue;
            // Gets the scale because the core's polygon is in world units while the covers are
            // used in pixels. The smaller side's scale is the cautious choice when the two differ.
            if (!to->GetOpaqueCore(mCore, map.LeastScale()))
                continue;
            // One translucent vertex is enough to refuse the mesh; a mesh without vertex colours
            // passes.
            bool opaque = true;
            for (int32_t k = 0; k < mesh->mColors.count && opaque; ++k)
                opaque = mesh->mColors.data[k].mAlpha == 255;
            if (!opaque)
                continue;
            Cover cover;
            cover.mLayer = index;
            // The polygon is stored as a start and a length, not as a pointer, since the shared
            // array can move as it grows.
            cover.mFirst = mCoverPoints.count;
            cover.mCount = mCore.count;
            VectorF lo(1e30f, 1e30f), hi(-1e30f, -1e30f);
            for (int32_t k = 0; k < mCore.count; ++k)
            {
                const VectorF w = map(mCore.data[k]);
                mCoverPoints.Add(w);
                lo = VectorF(std::min(lo.mX, w.mX), std::min(lo.mY, w.mY));
                hi = VectorF(std::max(hi.mX, w.mX), std::max(hi.mY, w.mY));
            }
            cover.mBox = RectF(lo, hi);
            // A cover outside the window is dropped and its corners with it: if it began at 12 and
            // added 4, the count goes back from 16 to 12.
            if (Overlaps(cover.mBox, windowRect))
                mCovers.Add(cover);
            else
                mCoverPoints.count = cover.mFirst;
        }
    }
}

// Slices the box into rows of the given height and leaves out of each the widest run of columns
// that one nearer cover hides. The pieces still showing go to mShownRects; the result is the
// number of pixels left out. Covers are not joined: two that hide a row only between them hide no
// more than the wider one.
int64_t LayerDraw::CutIntoBands(const RectI& box, int32_t index, int32_t band)
{
    const int32_t x0 = box.mP1.mX, x1 = box.mP2.mX;
    constexpr int32_t LeastHidden = 8;
    // One pixel of margin on every side keeps GL's rounding of the cover's edge.
    constexpr float Margin = 1.0f;
    // Each call starts over, so mShownRects holds the result of the latest band height alone.
    mShownRects.count = 0;
    int64_t hidden = 0;
    for (int32_t y = box.mP1.mY; y < box.mP2.mY; y += band)
    {
        // The last band may be shorter: a box 20 high cut by 8 gives rows of 8, 8 and 4.
        const int32_t yEnd = std::min(y + band, box.mP2.mY);
        // The widest run of columns some cover hides in every row of the band:
        // a convex polygon's span over the rows is the overlap of its end rows'.
        int32_t bestLo = 0, bestHi = -1;
        for (int32_t c = 0; c < mCovers.count; ++c)
        {
            const Cover& cover = mCovers.data[c];
            // Only a cover on a higher layer is painted later and can hide this one. Its box must
            // reach over the whole band, a cheap test before the polygon is looked at.
            if (cover.mLayer <= index || cover.mBox.mP1.mY > float(y) || cover.mBox.mP2.mY < float(yEnd))
                continue;
            const VectorF* points = mCoverPoints.data + cover.mFirst;
            float a0, a1, c0, c1;
            // Measured at the outermost pixel centres, moved out by the margin: for rows 100 to
            // 107 at y 99.5 and 108.5. If the polygon misses either of them it does not span the
            // band.
            if (!ConvexPolygonSpanAtY(points, cover.mCount, float(y) + 0.5f - Margin, a0, a1) ||
                !ConvexPolygonSpanAtY(points, cover.mCount, float(yEnd) - 0.5f + Margin, c0, c1))
                continue;
            // The columns covered at both ends, drawn in by the margin on either side. If the two
            // spans do not meet, lo exceeds hi and the run comes out empty.
            const float lo = std::max(a0, c0) + Margin, hi = std::min(a1, c1) - Margin;
            // Counts a column only when its centre lies inside. From 10.2 to 50.2 the run is
            // columns 10 to 49, whose centres are 10.5 and 49.5.
            const int32_t first = std::max(x0, int32_t(std::ceil(lo - 0.5f)));
            const int32_t last = std::min(x1 - 1, int32_t(std::floor(hi - 0.5f)));
            // The starting values 0 and -1 stand for an empty run, so even a single column beats
            // them.
            if (last - first > bestHi - bestLo)
            {
                bestLo = first;
                bestHi = last;
            }
        }
        // A gap of fewer than 8 columns is not worth splitting the band into two draws.
        if (bestHi - bestLo + 1 < LeastHidden)
        {
            // A band shown whole joins the one before when that one was too.
            RectI* last = mShownRects.count > 0 ? &mShownRects.data[mShownRects.count - 1] : nullptr;
            // Only a full-width rectangle that ends on this row can be extended. This keeps a
            // stretch without covers at one draw instead of one for each band.
            if (last && last->mP2.mY == y && last->mP1.mX == x0 && last->mP2.mX == x1)
                last->mP2.mY = yEnd;
            else
                mShownRects.Add(RectI(x0, y, x1, yEnd));
            continue;
        }
        // Widened before the multiplication and summed in 64 bits, to match the 64-bit costs in
        // DrawUncovered.
        hidden += int64_t(bestHi - bestLo + 1) * (yEnd - y);
        // A side piece is left out when the run reaches that edge of the box, so a band gives two,
        // one or no rectangles.
        if (bestLo > x0)
            mShownRects.Add(RectI(x0, y, bestLo, yEnd));
        if (bestHi + 1 < x1)
            mShownRects.Add(RectI(bestHi + 1, y, x1, yEnd));
    }
    return hidden;
}

// Draws only the parts of an object that no nearer cover hides, by running the draw under one
// scissor rectangle after another. On false nothing has been drawn and the caller must do it; on
// true it is done, even if the object was wholly hidden and the draw never ran. The draw must be
// repeatable with the same result.
template <typename Draw>
bool LayerDraw::DrawUncovered(const Mesh& mesh, const Layer& layer, int32_t index, Draw draw)
{
    const VectorI window(mRenderer.mWidth, mRenderer.mHeight);
    const WindowMap map(layer, window);
    if (!map.Valid())
        return false;
    const RectF b = map.Box(mesh.mBounds);
    // The same outward rounding as in WindowBox, but with no margin: the scissor only has to
    // contain the picture.
    const int32_t x0 = int32_t(std::clamp(std::floor(b.mP1.mX), 0.0f, float(window.mX)));
    const int32_t y0 = int32_t(std::clamp(std::floor(b.mP1.mY), 0.0f, float(window.mY)));
    const int32_t x1 = int32_t(std::clamp(std::ceil(b.mP2.mX), 0.0f, float(window.mX)));
    const int32_t y1 = int32_t(std::clamp(std::ceil(b.mP2.mY), 0.0f, float(window.mY)));
    // Cutting costs a draw per rectangle: only worth it for a picture over much of the window.
    if (int64_t(x1 - x0) * (y1 - y0) * 4 < int64_t(window.mX) * window.mY)
        return false;
    // Each draw costs the software rasteriser its set-up, about what this many
    // blended fragments do: the band height that costs least wins, and the
    // picture is drawn whole when none beats that.
    constexpr int64_t DrawCost = 4096;
    const int64_t area = int64_t(x1 - x0) * (y1 - y0);
    // The cost of one uncut draw, the figure to beat. For 480000 pixels that is 484096. Bands that
    // hide 100000 pixels with 20 rectangles cost 380000 + 81920 = 461920 and win; with 60
    // rectangles they cost 625760 and lose.
    int64_t best = area + DrawCost;
    int32_t bestBand = 0;
    // Thin bands follow a slanted or round cover closely but need more draws, and tall ones the
    // reverse, so each height is tried and priced.
    for (const int32_t band : {8, 12, 16, 24, 32, 48, 64, 96})
    {
        const int64_t hidden = CutIntoBands(RectI(x0, y0, x1, y1), index, band);
        const int64_t cost = area - hidden + DrawCost * mShownRects.count;
        // On equal cost the earlier, thinner band stays, and an uncut draw wins over a cut that
        // saves nothing.
        if (cost < best)
        {
            best = cost;
            bestBand = band;
        }
    }
    if (bestBand == 0)
        return false;
    // Cut once more, because mShownRects now holds the pieces of the last height tried and not
    // those of the best.
    CutIntoBands(RectI(x0, y0, x1, y1), index, bestBand);
    GLRenderCom& com = *mRenderer.mCurrentCom;
    for (int32_t i = 0; i < mShownRects.count; ++i)
    {
        const RectI& r = mShownRects.data[i];
        // Scissor boxes take an origin and a size, not two corners. WindowMap already counts rows
        // from the bottom, as GL does, so nothing is flipped.
        com.SetScissor(r.mP1.mX, r.mP1.mY, r.mP2.mX - r.mP1.mX, r.mP2.mY - r.mP1.mY);
        draw();
    }
    // Otherwise the next object would be cut to the last rectangle.
    mRenderer.ScissorOff();
    return true;
}

// Finds the part of the window that lit layers draw into, going through the same lists as
// DrawLayers without drawing. False means no such box can be given, and area may then hold a join
// of only some layers. True with an empty area means that nothing found touches the window.
bool LayerDraw::LitWindowArea(const FrameScene& s, const VectorI& window, RectI& area)
{
    area.SetZero();
    const bool lighting = s.mRuntime.mDrawOptions.mLightingEnabled;
    if (s.mMode.mEditMode || s.mRuntime.mDrawOptions.mShowLightMap || window.mX <= 0 || window.mY <= 0)
        return false;
    // Matches the choice in DrawLayers, where edit mode also counts; here it has already returned.
    // When it holds, lit layers are not drawn and the area stays empty.
    const bool onlyFarLayers = !s.mStep.mIsMenuScene && s.mDrawing.IsZoomedOut();
    const bool toTree = gSLVOptions && gSLVOptions->mTOQuadTreeEnabled;
    bool any = false;
    for (int32_t index = s.mLists.mLayers.mLowest; index <= s.mLists.mLayers.mHighest; ++index)
    {
        Layer* layer = s.mLists.mLayers.GetLayer(index);
        if (!layer || onlyFarLayers || !DrawsLit(layer->mLightingType, lighting))
            continue;
        WindowBox box(*layer, window, area, any);
        // Without a usable view the layer's objects cannot be placed, so no answer is given rather
        // than one that is too small.
        if (!box.Valid())
            return false;
        // The cull rectangle is the layer's own, as the drawing sets it.
        const RectF& cull = layer->mCullRect;
        // The glows DrawLayers paints with layer 1. Lights that are off or hidden add their square
        // as well, which can only widen the area.
        if (index == 1)
        {
            const bool visibleOnly =
                gSLVOptions && gSLVOptions->mIncrementalLightUpdate && gSLVOptions->mLightsQuadTreeEnabled;
            const int32_t count = visibleOnly ? s.mDrawing.mVisibleLights.count : s.mLists.mLights.GetCount();
            for (int32_t i = 0; i < count; ++i)
            {
                const Light* light = visibleOnly ? s.mDrawing.mVisibleLights.data[i] : s.mLists.mLights.GetAt(i);
                if (light && light->mLightGlow != 0)
                    box.Add(RectF(light->mPosition - VectorF(light->mRadius, light->mRadius),
                                  light->mPosition + VectorF(light->mRadius, light->mRadius)));
            }
        }
        mTOQuery.count = 0;
        if (toTree)
            layer->QueryTOs(mTOQuery, cull);
        const BasicArray<TO*>& tos = toTree ? mTOQuery : layer->mTOs;
        for (int32_t i = 0; i < tos.count; ++i)
        {
            TO* to = tos.data[i];
            if (!to->mVisible)
                continue;
            // A parallax mesh is drawn in the main layer's view with a shift, not in the view this
            // box maps with, so its place is not worked out.
            if (to->mParalTex && to->mParalMesh.mTexture)
                return false;
            const RectF& r = to->mMainMesh.mBounds;
            // The culling test is repeated after a tree query too; an object the query returned
            // but whose mesh lies outside adds nothing.
            if (to->mMainMesh.mTriangles.count > 0 && Overlaps(r, cull))
                box.Add(r);
        }
        if (index == 0)
        {
            for (int32_t i = 0; i < s.mLists.mMOs.count; ++i)
                if (MO* mo = s.mLists.mMOs.data[i]; mo && !mo->mHidden)
                    AddMO(box, *mo);
            // Holograms draw even when none of their MOs is in the scene's list. Those that are in
            // it get added twice, which leaves the join unchanged.
            const ConstructList& constructs = s.mConstructs.List();
            for (int32_t i = 0; i < constructs.count; ++i)
                if (Assembly* hologram = s.mConstructs.GetHologram(*constructs.data[i]))
                    for (int32_t j = 0; j < hologram->mMOs.count; ++j)
                        if (MO* mo = hologram->mMOs.data[j])
                            AddMO(box, *mo);
        }
        // Systems linked to an MO may come up again here; a repeated box does not change the join
        // either.
        for (int32_t i = 0; i < layer->mVisiblePSs.count; ++i)
            AddPS(box, layer->mVisiblePSs.data[i]);
    }
    return true;
}

// Draws the body once and, for a fast-turning MO with a blur intensity, adds ever fainter copies
// turned further and further about its position. The fog mode is left as this mesh needs it, and
// DrawLayers switches it off where that matters.
void LayerDraw::DrawMO(MO* mo)
{
    if (!mo)
        return;
    const float alpha = mo->GetFadeAlpha();
    if (!(alpha > 0.0f))
        return;
    GLRenderCom& com = *mRenderer.mCurrentCom;
    Mesh& mesh = mo->mMeshes[0];
    mRenderer.UpdateTexture(mesh.mTexture);
    // The fog mode goes with the second set of vertex colours, so it is set anew for each MO, on
    // or off.
    com.SetColorFogMode(mesh.mColors2.count > 0);
    mRenderer.DrawMesh(&mesh);

    float s = mo->GetAvgAngularVelocity5frames() * mo->mMotionBlurIntensity;
    // Three copies' worth of turning is taken off, so slow rotation shows no blur. At s 50 the
    // product is 15, which leaves 12 copies; at s 10 it is 3 and the method ends here.
    int32_t n = int32_t(std::lround(std::fabs(s * 0.3f)));
    if (n <= 3)
        return;
    n -= 3;
    // Brings the speed 10 nearer to zero without letting it change sign, so the blur starts small
    // once it sets in: 50 becomes 40.
    s = s > 0.0f ? std::max(s - 10.0f, 0.0f) : std::min(s + 10.0f, 0.0f);
    const int32_t alphaByte = int32_t(RoundToByte(alpha * 255.0f));
    const ColorRGBA color = mo->GetColor();
    for (int32_t i = 1; i <= n; ++i)
    {
        // Spreads the copies evenly up to a turn of 0.03 s. With s 40 and 12 copies each lies 0.1
        // radians beyond the last and the final one at 1.2.
        com.SetTransform(mo->mPosition, float(i) * s * 0.03f / float(n), VectorF());
        // Falls from 100 for the first copy towards 0: the last of 12 gets 100 - 91 = 9. Scaled by
        // the MO's own alpha of 255, these give alphas of 99 and 8.
        const int32_t factor = (100 + int32_t(-100.0f * float(i - 1) / float(n))) % 256;
        const ColorRGBA copy(color.mRed, color.mGreen, color.mBlue, uint8_t(factor * alphaByte / 256));
        com.SetVertexColor(copy);
        com.SetTintColor(copy);
        com.SetTintEnabled(true);
        mRenderer.DrawMesh(&mesh);
        // Tint and transform are both put back within the loop, so whatever draws after the last
        // copy starts from neutral settings.
        com.SetTintEnabled(false);
        com.SetTransform(VectorF(), 0.0f, VectorF());
    }
}

void LayerDraw::DrawConstruct(const Construct* construct, const FrameScene& scene)
{
    // A construct without a hologram, or a null one, draws nothing.
    Assembly* hologram = construct ? scene.mConstructs.GetHologram(*construct) : nullptr;
    if (!hologram)
        return;
    const bool wires = scene.mMode.mEditMode;
    for (int32_t i = 0; i < hologram->mMOs.count; ++i)
    {
        MO* mo = hologram->mMOs.data[i];
        if (!mo)
            continue;
        for (int32_t j = 0; j < mo->mLinkedPSs.count; ++j)
            mPS.DrawPS(mo->mLinkedPSs.data[j],
                       {.mLayerFilter = 0, .mAllowWires = wires, .mLinked = true, .mBehind = true});
        Mesh& mesh = mo->mMeshes[0];
        mRenderer.UpdateTexture(mesh.mTexture);
        // The flicker value is the alpha of all four draws of this MO, so body and glow waver
        // together.
        const ColorRGBA color(255, 255, 255, RoundToByte(mo->mFlickerValue * 255.0f));
        // Once as it is, then brightened: the hologram glows.
        mesh.mBlendMode = 0;
        mRenderer.DrawMesh(&mesh, false, color, true, false, -1);
        // The mesh keeps this blend mode afterwards. The next call sets it to 0 again before the
        // first draw, which is why that assignment cannot be dropped.
        mesh.mBlendMode = 1;
        for (int k = 0; k < 3; ++k)
            mRenderer.DrawMesh(&mesh, false, color, true, false, -1);
        for (int32_t j = 0; j < mo->mLinkedPSs.count; ++j)
            mPS.DrawPS(mo->mLinkedPSs.data[j], {.mLayerFilter = 0, .mAllowWires = wires, .mLinked = true});
    }
}

void LayerDraw::DrawConstructJoints(const FrameScene& s)
{
    const ConstructList& constructs = s.mConstructs.List();
    const float time = s.mStep.mTime;
    // On for 0.35 of each 0.5 seconds: at time 1.2 the remainder is 0.2 and the marks show, at 1.4
    // it is 0.4 and they do not. Only unconnected joints follow it.
    const bool blinkOn = std::fmod(time, 0.5f) < 0.35f;
    for (int32_t i = 0; i < constructs.count; ++i)
    {
        const Construct* construct = constructs.data[i];
        const Assembly* hologram = construct ? s.mConstructs.GetHologram(*construct) : nullptr;
        // The null test sits in the loop's condition, so a construct without a hologram simply has
        // no joints to go through.
        for (int32_t j = 0; hologram && j < hologram->mJoints.count; ++j)
        {
            Joint* joint = hologram->mJoints.data[j];
            if (!joint || !joint->mMOA)
                continue;
            // True when the joint already has its second MO. It sets the speed of the turning
            // alone; colour and blinking depend on the connection.
            const bool always = joint->mMOB != nullptr;
            const bool connected = s.mConstructs.IsJointConnected(*joint, *construct);
            if (!connected && !blinkOn)
                continue;
            // The joined ones turn twice as fast.
            joint->DrawIconTurned(always ? -2.0f * time : -time);
            // Looked at after DrawIconTurned, so a texture that call may set is taken into
            // account.
            Mesh& mesh = joint->mMeshes[0];
            if (!mesh.mTexture)
                continue;
            mRenderer.UpdateTexture(mesh.mTexture);
            // Green for a connected joint, red for one still open.
            mRenderer.DrawMesh(&mesh, connected ? ColorRGBA(55, 255, 55, 255) : ColorRGBA(255, 55, 55, 255));
        }
    }
}

void LayerDraw::DrawLightGlows(const FrameScene* scene)
{
    if (!scene || !scene->mRuntime.mDrawOptions.mLightingEnabled)
        return;
    // The list of visible lights is used only with both options on; otherwise all lights are gone
    // through. LitWindowArea makes the same choice and must stay in step with it.
    const bool visibleOnly =
        gSLVOptions && gSLVOptions->mIncrementalLightUpdate && gSLVOptions->mLightsQuadTreeEnabled;
    const int32_t count = visibleOnly ? scene->mDrawing.mVisibleLights.count : scene->mLists.mLights.GetCount();
    for (int32_t i = 0; i < count; ++i)
    {
        Light* light = visibleOnly ? scene->mDrawing.mVisibleLights.data[i] : scene->mLists.mLights.GetAt(i);
        if (!light || light->mLightGlow == 0 || !light->mSwitchedOn || light->mHidden || !(light->mFlashIntensity > 0.0f))
            continue;
        const VectorF r(light->mRadius, light->mRadius);
        // Tests against the view in force, which DrawLayers has set to layer 1's before the call.
        if (!mRenderer.IsVisible(RectF(light->mPosition - r, light->mPosition + r)))
            continue;
        if (light->mRayLight)
        {
            light->CastRays(&scene->mLists.mWorldGrid, scene->mDrawing.mRayTable1024, scene->mDrawing.mRayTable256);
            Mesh& glow = light->mRayGlowMesh;
            mRenderer.UpdateTexture(glow.mTexture);
            if (glow.mTexture && glow.mVertices.count > 0 && glow.mTriangles.count > 0)
                mRenderer.DrawMesh(&glow);
            // A ray light is done here and does not reach the code below, so the fade of a linked
            // MO affects only the plain quad glows.
            continue;
        }
        light->UpdateQuadMesh();
        mRenderer.UpdateTexture(light->mQuadMesh.mTexture);
        // Kept wider than a byte while the fade is worked in. A glow of 200 on an MO faded to 0.25
        // is drawn at 50.
        int32_t alpha = light->mLightGlow;
        if (MO* mo = light->mLinkedMO)
        {
            const float a = mo->GetFadeAlpha();
            // The glow goes out together with the MO it is linked to.
            if (!(a > 0.0f))
                continue;
            if (a < 1.0f)
                alpha = int32_t(std::lround(float(alpha) * a));
        }
        if (alpha != 0)
            mRenderer.DrawMesh(&light->mQuadMesh, uint8_t(alpha));
    }
}

void LayerDraw::DrawPSsOnTop(const FrameScene* scene)
{
    if (!scene)
        return;
    const bool wires = scene->mMode.mEditMode || scene->mDrawing.mDrawCollidingPSsWires;
    for (int32_t i = 0; i < scene->mLists.mLayers.mLayers.count; ++i)
        if (Layer* layer = scene->mLists.mLayers.mLayers.data[i])
            for (int32_t j = 0; j < layer->mVisiblePSs.count; ++j)
            {
                PS* ps = layer->mVisiblePSs.data[j];
                // Systems whose root is marked for the mini map are left to DrawMiniMap, which
                // takes exactly these, so none is drawn by both. Neither method sets a view; the
                // one in force applies.
                if (!ps->GetRoot()->mMiniMapPS)
                    mPS.DrawPSPass(ps, {.mAllowWires = wires, .mOnTop = true});
            }
}

void LayerDraw::DrawMiniMap(const FrameScene* scene)
{
    // Written as a negation so that a NaN opacity also draws nothing.
    if (!scene || !(scene->mDrawing.mMiniMapOpacity > 0.0f))
        return;
    const bool wires = scene->mMode.mEditMode || scene->mDrawing.mDrawCollidingPSsWires;
    for (int32_t i = 0; i < scene->mLists.mLayers.mLayers.count; ++i)
        if (Layer* layer = scene->mLists.mLayers.mLayers.data[i])
            for (int32_t j = 0; j < layer->mVisiblePSs.count; ++j)
            {
                PS* ps = layer->mVisiblePSs.data[j];
                if (ps->GetRoot()->mMiniMapPS)
                    mPS.DrawPSPass(ps,
                                   {.mAllowWires = wires, .mMiniMap = true, .mAlpha = scene->mDrawing.mMiniMapOpacity});
            }
}

// Draws the pictures of the blueprints placed in the activity. Editing the activity shows all of
// them; editing the scene shows all or, without the option, the selected ones; otherwise the
// pass's flag alone decides.
void LayerDraw::DrawActivityEntries(const FrameScene& s, bool viewOverride, bool drawActivityEntries)
{
    Activity* activity = s.mRuntime.mActivity;
    if (!activity)
        return;
    const bool editing = s.mMode.mEditMode;
    const bool activityEdit = !viewOverride && editing && s.mMode.mEditWhat == EditModeActivity;
    const bool sceneEdit = editing && s.mMode.mEditWhat == EditModeScene;
    bool all = drawActivityEntries;
    bool selectedOnly = false;
    // An overridden view never gets here or to the next case, so such a pass sees the entries only
    // when it asks for them.
    if (activityEdit)
        all = true;
    else if (!viewOverride && sceneEdit)
    {
        all = drawActivityEntries || s.mRuntime.mDrawOptions.mSceneEditShowBPs;
        selectedOnly = !all;
    }
    if (!all && !selectedOnly)
        return;
    for (int32_t i = 0; i < activity->GetCount(); ++i)
    {
        ActivityBlueprint* entry = activity->GetAt(i);
        if (!entry || (selectedOnly && !entry->mSelected))
            continue;
        entry->UpdateMeshes(s.mNames.mScene, false);
        // A blueprint saved before previews had their own picture gets one by a resave.
        if (!entry->mPreviewFromFolder && mBlueprintsToResave)
        {
            std::u16string path;
            int32_t kind = -1;
            const SceneNames& names = s.mNames;
            // Noted only if the texture is found, is of kind 0 or 3 and is not on the list yet.
            // This runs for each entry on each draw, so without the last test the list would keep
            // growing.
            if (CallsOf(names).FindBlueprintTexture(names.mScene, RemoveExtension(entry->ResolveBlueprintName()), path,
                                                    kind, nullptr) &&
                (kind == 0 || kind == 3) && mBlueprintsToResave->Find(path, 0, mBlueprintsToResave->count) < 0)
                mBlueprintsToResave->Add(path);
        }
        Mesh& mesh = entry->mPictureMesh;
        mRenderer.UpdateTexture(mesh.mTexture);
        if (entry->mIsConstruct)
        {
            // A construct's picture is tinted blue and translucent, then drawn again in pure blue
            // with blend mode 1, which sets it apart from finished blueprints.
            mRenderer.DrawMesh(&mesh, false, ColorRGBA(50, 50, 255, 155), true, false, -1);
            mRenderer.DrawMesh(&mesh, false, ColorRGBA(0, 0, 255, 255), true, false, 1);
        }
        else
            mRenderer.DrawMesh(&mesh);
    }
}

void LayerDraw::DrawQuadTrees(const FrameScene* scene)
{
    if (!scene)
        return;
    const DrawOptions& o = scene->mRuntime.mDrawOptions;
    const DefaultMan<Layer>& layers = scene->mLists.mLayers.mLayers;
    // The selection can be out of range when no layer is selected; that becomes null, and the two
    // trees of the selected layer are left out.
    Layer* selected = layers.selected >= 0 && layers.selected < layers.count ? layers.data[layers.selected] : nullptr;
    auto draw = [this](const Layer& layer, const QuadTreeBase& tree, Mesh& mesh) {
        layer.DrawTreeView(tree, mesh);
        mesh.ComputeBounds();
        mRenderer.DrawMeshVBO(&mesh);
    };
    if (selected && (o.mSceneEditShowPSTree || o.mSceneEditShowTOTree))
    {
        // A layer's trees are in its own coordinates, so its view is needed before they are drawn.
        SetLayerView(mRenderer, *selected);
        if (o.mSceneEditShowPSTree)
            draw(*selected, selected->mPSTree, selected->mPSTreeMesh);
        if (o.mSceneEditShowTOTree)
            draw(*selected, selected->mTOTree, selected->mTOTreeMesh);
    }
    Layer* main = scene->mLists.mLayers.GetLayer(0);
    // The lights' tree is taken from layer 0, whichever layer is selected.
    if (o.mSceneEditShowLightsTree && main)
    {
        SetLayerView(mRenderer, *main);
        draw(*main, main->mLightTree, main->mLightTreeMesh);
    }
}

void LayerDraw::SetViewFromLayer(const SceneCore& core)
{
    const LayerList& layers = ListsOf(core).mLayers;
    // In these cases, as with a missing layer below, the view stays as the caller left it.
    if (layers.mCurrent > 0 || layers.mSecond < 0 || layers.GetCount() <= 0)
        return;
    const Layer* layer = layers.GetLayer(layers.mCurrent);
    if (!layer)
        return;
    mRenderer.SetView(layer->mViewRect, layer->mViewAngle, layer->mCullRect);
}

bool LayerDraw::SetSceneView(const FrameScene* scene)
{
    const Layer* layer = scene ? scene->mLists.mLayers.GetLayer(0) : nullptr;
    // On false the view is unchanged, so a caller that needs the scene's view has to check the
    // result.
    if (!layer)
        return false;
    mRenderer.SetView(layer->mViewRect, layer->mViewAngle, layer->mCullRect);
    return true;
}

}  // namespace SLV
