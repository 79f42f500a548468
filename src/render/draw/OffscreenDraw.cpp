// Off-screen pictures. Everything runs in instant mode so the pixels can be
// read back in the same call; the frame drawing returns to the wished mode.
#include "render/draw/OffscreenDraw.h"

#include <algorithm>
#include <cmath>

#include "assembly/Assembly.h"
#include "foundation/File.h"
#include "foundation/Pi.h"
#include "gameplay/SceneCopies.h"
#include "gameplay/SceneServices.h"
#include "gameplay/SceneUpdate.h"
#include "particles/PS.h"
#include "physics/MO.h"
#include "render/FrameRequest.h"
#include "render/Mesh.h"
#include "render/Picture.h"
#include "render/Renderer.h"
#include "render/draw/EditWindowDraw.h"
#include "render/draw/LayerDraw.h"
#include "render/draw/LightDraw.h"
#include "render/draw/PSDraw.h"
#include "world/SceneDayLight.h"
#include "world/SceneDrawing.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"
#include "world/SceneTerrain.h"
#include "world/SceneWorldLinks.h"
#include "world/TO.h"

namespace SLV {

namespace {

const ColorRGBA ThumbnailBackground(12, 45, 64, 255);
constexpr float PreviewPixelsPerUnit = 120.0f;
constexpr float PreviewMargin = 0.26666668f;
constexpr float PreviewMinSide = 2.1333334f;
constexpr float PreviewMaxPixels = 2048.0f;
constexpr float LayerPixelsPerUnit = 45.0f;
constexpr float LayerMaxPixels = 4096.0f;

// A square around the rectangle's centre with a tenth to spare; never
// smaller than 2.2 so an empty scene still shows its origin.
RectF SquareFraming(const RectF& rect)
{
    const VectorF size = rect.GetSize();
    // The longer side decides: a rectangle of 10 by 4 gives a half side of 10 * 0.5 * 1.1 = 5.5,
    // so a square of 11 units.
    const float half = std::max({size.mX, size.mY, 2.0f}) * 0.5f * 1.1f;
    const VectorF c = rect.GetCenter();
    return RectF(c.mX - half, c.mY - half, c.mX + half, c.mY + half);
}

// The flag marks whether the rectangle holds anything yet. Without it the starting rectangle would
// be joined in and could stretch the result towards a place where nothing lies.
void Unite(RectF& rect, bool& any, const RectF& other)
{
    if (!any)
    {
        rect = other;
        any = true;
        return;
    }
    rect.mP1 = VectorF(std::min(rect.mP1.mX, other.mP1.mX), std::min(rect.mP1.mY, other.mP1.mY));
    rect.mP2 = VectorF(std::max(rect.mP2.mX, other.mP2.mX), std::max(rect.mP2.mY, other.mP2.mY));
}

// The outlines of the assembly's visible objects; its particle systems too when asked.
RectF AssemblyRect(Assembly& assembly, bool withPSs)
{
    RectF rect;
    bool any = false;
    for (int32_t i = 0; i < assembly.mMOs.count; ++i)
    {
        const MO* mo = assembly.mMOs.data[i];
        if (!mo)
            continue;
        // Each outline point joins as a rectangle of no size, so the result encloses the points
        // exactly.
        for (int32_t p = 0; p < mo->mOutline.count; ++p)
            Unite(rect, any, RectF(mo->mOutline.data[p], mo->mOutline.data[p]));
    }
    // Without any outline point the particle systems are used even when not asked for, so an
    // assembly made only of them still gets a frame.
    if (withPSs || !any)
        for (int32_t i = 0; i < assembly.mPSs.count; ++i)
            if (PS* ps = assembly.mPSs.data[i])
                Unite(rect, any, ps->GetBounds());
    return rect;
}

// An assembly without a scene has no option to ask and is drawn with its particles.
bool DrawsParticles(const Assembly& assembly)
{
    const SceneCore* core = assembly.GetSceneCore(assembly.mScene);
    return !core || RuntimeOf(core)->mDrawOptions.mBlueprintBuilderParticles;
}

// Caps the larger side at limit keeping the proportions, width first.
VectorF CapSize(VectorF size, float limit)
{
    // The height test sees the size already reduced for its width. With a limit of 4096, 5000 by
    // 8000 first becomes 4096 by 6553.6 and then 2560 by 4096.
    if (size.mX > limit)
        size = VectorF(limit, size.mY * (limit / size.mX));
    if (size.mY > limit)
        size = VectorF(size.mX * (limit / size.mY), limit);
    return size;
}

// Turns a rectangle by a half or a quarter turn about the pivot, keeping its sides parallel to the
// axes. With the pivot at the origin, the rectangle from (1, 0) to (5, 2) has its centre at (3,
// 1). The half turn gives (-5, -2) to (-1, 0); the quarter turn moves the centre to (-1, 3) and
// swaps the sides, giving (-2, 1) to (0, 5).
RectF RotateRectAround(const RectF& rect, const VectorF& pivot, bool halfTurn)
{
    const VectorF c = rect.GetCenter() - pivot;
    const VectorF half = rect.GetSize() * 0.5f;
    if (halfTurn)
        return RectF(pivot - c - half, pivot - c + half);
    const VectorF turned(-c.mY, c.mX);
    const VectorF swapped(half.mY, half.mX);
    return RectF(pivot + turned - swapped, pivot + turned + swapped);
}

// Turns the scene's own objects, not copies, so the caller has to turn them back.
void TurnAll(BasicArray<TO*>& tos, const VectorF& pivot, float angle)
{
    for (int32_t i = 0; i < tos.count; ++i)
        tos.data[i]->RotateAround(pivot, angle);
}

RectF BoundsOfAll(const BasicArray<TO*>& tos)
{
    RectF rect;
    bool any = false;
    for (int32_t i = 0; i < tos.count; ++i)
        Unite(rect, any, tos.data[i]->GetQuadBounds());
    return rect;
}

float Area(const RectF& rect)
{
    const VectorF size = rect.GetSize();
    return size.mX * size.mY;
}

}  // namespace

OffscreenDraw::OffscreenDraw(Renderer& renderer, LayerDraw& layers, LightDraw& lights, PSDraw& ps,
                             EditWindowDraw& editWindows)
    : mRenderer(renderer), mLayers(layers), mLights(lights), mPS(ps), mEditWindows(editWindows)
{
}

OffscreenDraw::~OffscreenDraw() = default;

// Fills only the empty places, so it can be called before each use and keeps the pictures that
// exist.
void OffscreenDraw::CreatePictures()
{
    for (std::unique_ptr<Picture>& picture : mPictures)
        if (!picture)
            picture = std::make_unique<Picture>();
}

Picture& OffscreenDraw::BlackPicture()
{
    CreatePictures();
    return *mPictures[0];
}

Picture& OffscreenDraw::WhitePicture()
{
    CreatePictures();
    return *mPictures[1];
}

// Opens an off-screen drawing that Close ends. The viewport has to be saved before StartTarget,
// which replaces it with the picture's size. Emptying the buffer drops commands still waiting
// there, so that they do not run into the picture.
void OffscreenDraw::Begin()
{
    mRenderer.Frames().SetInstantMode(true);
    mRenderer.mCurrentCom->Empty();
    mSavedViewport = mRenderer.mGivenSize;
}

// The previous target is deleted first, so at most one is held at a time.
void OffscreenDraw::RecreateOffscreenTexture(const VectorI& size)
{
    if (mTarget)
        mRenderer.Records().DeleteRenderTexture(mTarget);
    mTarget = mRenderer.Records().CreateRenderTexture(size, 3, false);
}

// Makes a new target of the given size and prepares it for drawing. The target is bound before the
// viewport and the clear, so that both apply to the picture and not to the window.
void OffscreenDraw::StartTarget(const VectorI& size, const ColorRGBA& clear)
{
    GLRenderCom& com = *mRenderer.mCurrentCom;
    RecreateOffscreenTexture(size);
    com.SetRenderTarget(1, mTarget);
    com.ResetState();
    mRenderer.SetViewport(size);
    com.Clear(clear);
    com.SetGamma(1.0f);
}

// Runs the recorded commands before reading, as the pixels would otherwise lack what is still
// waiting in the buffer. The size read is the current viewport, so this must come before Close
// restores the window's.
void OffscreenDraw::ReadBackViewport()
{
    GLRenderCom& com = *mRenderer.mCurrentCom;
    com.ProcessBuffer();
    com.Empty();
    mReadSize = mRenderer.mGivenSize;
    const int32_t bytes = mReadSize.mX * mReadSize.mY * 4;
    // Four bytes a pixel: 256 by 256 needs 262144. The capacity never shrinks, so a smaller
    // picture after a large one reuses the memory.
    mReadBack.SetSize(bytes, std::max(bytes, mReadBack.capacity));
    mRenderer.Records().ReadPixels(mReadBack.data, mReadSize);
}

void OffscreenDraw::Close()
{
    GLRenderCom& com = *mRenderer.mCurrentCom;
    if (mTarget)
        mRenderer.Records().DeleteRenderTexture(mTarget);
    // Set to null so that the next StartTarget does not delete the same texture again.
    mTarget = nullptr;
    com.SetRenderTargetDefault();
    mRenderer.SetViewport(mSavedViewport);
}

bool OffscreenDraw::EncodeBlack(File* file, bool* hasTransparency)
{
    Picture& black = BlackPicture();
    // No file means the caller only wants the picture itself, which counts as success; the
    // transparency flag is then left untouched.
    if (!file)
        return true;
    return EncodePNG(black.mPixels.data, black.mFullSize, true, VectorI(), file, hasTransparency);
}

// Draws the scene once over the given background and reads it into the target picture. For this it
// borrows the live scene's layer views, lighting option and time of day, and puts them back before
// returning. It opens and closes its own target, so it can be called twice in a row for two
// backgrounds.
void OffscreenDraw::RenderSceneToPicture(const FrameScene* scene, const RectF& view, const ColorRGBA& clear,
                                         Picture& target, const VectorI& size, bool discoveryOverlay,
                                         bool activityEntries)
{
    if (!scene)
        return;
    GLRenderCom& com = *mRenderer.mCurrentCom;
    mSavedViewport = mRenderer.mGivenSize;
    StartTarget(size, clear);
    mRenderer.SetViewRect(view);
    com.SetLightMapMode(true);

    // The layers follow their own views: frame them all on the picture.
    const FrameScene& s = *scene;
    // The view's width is divided by 25 units scaled for the picture's shape. For 512 by 512 the
    // divisor is 25, so a view 50 units wide gives a zoom of 2; for 400 by 100 it is 400 * 25 /
    // 200 = 50.
    const float zoom =
        view.GetSize().mX / (float(size.mX) * 25.0f / std::sqrt(std::fabs(float(size.mX) * float(size.mY))));
    s.mLists.mLayers.UpdateViews(size.GetVectorF(), view.GetCenter(), zoom, 0.0f, 0.0f, s.mFields.mGravityCenter,
                                 s.mServices.mZoomFadeInnerLimit, s.mServices.mZoomFadeOuterLimit);

    // Unlit and at dawn, so every picture of a scene looks alike.
    const bool lighting = s.mRuntime.mDrawOptions.mLightingEnabled;
    s.mRuntime.mDrawOptions.mLightingEnabled = false;
    DayLightAnim& day = s.mDayLight.mDayLight;
    const float dayTime = day.mDayTimer.mTime;
    day.SetTime(0.0f);
    mLayers.DrawLayers(
        scene,
        {.mViewOverride = true, .mActivityEntries = activityEntries, .mUnlitLayers = false, .mUseFixedTint = true});
    s.mRuntime.mDrawOptions.mLightingEnabled = lighting;
    day.SetTime(dayTime);

    if (discoveryOverlay)
    {
        com.SetLightMapMode(false);
        mRenderer.SetViewRect(view);
        mLights.DrawDiscoveryOverlay(scene);
    }
    ReadBackViewport();
    target.SetPixels(mReadBack.data, mReadSize, size);
    Close();
    // Gives the layers back the views of the scene's camera, which the picture's framing replaced
    // above.
    s.mUpdate.UpdateLayersForCamera();
    com.Clear(ColorRGBA(0, 0, 0, 0));
    com.ProcessBuffer();
    // The clear has run by now, so no command of the picture is left for the next frame to repeat.
    com.Empty();
}

// Draws the scene over black and over white to find its transparency: a fully covered pixel looks
// the same in both, an empty one is black in the first and white in the second. The merged result
// is in the first picture, which EncodeBlack writes out.
bool OffscreenDraw::RenderSceneThumbnail(const FrameScene* scene, const VectorI& size, File* file,
                                         bool discoveryOverlay, bool* hasTransparency, bool wholeScene)
{
    if (!scene || size.mX <= 0 || size.mY <= 0)
        return false;
    RectF rect = wholeScene ? scene->mTerrain.GetSceneRect() : scene->mTerrain.GetTerrainRect();
    // The terrain of the layers lit as type 1 joins the frame.
    scene->mTerrain.GetLayerType1TerrainRect(rect);
    const RectF view = SquareFraming(rect);
    // Leaves the world square shown by the picture in the scene, where it stays after the call.
    scene->mDrawing.mMapRect = view;

    mRenderer.Frames().SetInstantMode(true);
    mRenderer.mCurrentCom->Empty();
    CreatePictures();
    mRenderer.mCurrentCom->SetGamma(1.0f);
    RenderSceneToPicture(scene, view, OpaqueBlack, *mPictures[0], size, discoveryOverlay, wholeScene);
    RenderSceneToPicture(scene, view, OpaqueWhite, *mPictures[1], size, discoveryOverlay, wholeScene);
    Renderer::AlphaFromTwoBackgrounds(*mPictures[0], *mPictures[1], size);
    return EncodeBlack(file, hasTransparency);
}

// Draws the selected objects of one layer into the target that is already open, so StartTarget
// must have run with the same size. It clears by itself, because RenderLayerTexture uses one
// target for both backgrounds. The layer views stay changed until the caller restores them.
void OffscreenDraw::RenderLayerSelectionToPicture(const FrameScene* scene, int32_t layer, const RectF& view,
                                                  const ColorRGBA& clear, Picture& target, const VectorI& size)
{
    GLRenderCom& com = *mRenderer.mCurrentCom;
    com.ResetState();
    com.Clear(clear);
    const FrameScene& s = *scene;
    const float zoom =
        view.GetSize().mX / (float(size.mX) * 25.0f / std::sqrt(std::fabs(float(size.mX) * float(size.mY))));
    s.mLists.mLayers.UpdateViews(size.GetVectorF(), view.GetCenter(), zoom, 0.0f, 0.0f, s.mFields.mGravityCenter,
                                 s.mServices.mZoomFadeInnerLimit, s.mServices.mZoomFadeOuterLimit);
    // Must follow UpdateViews, as the scene view is taken from layer 0. Objects of another layer
    // are drawn with it too, without their parallax shift.
    mLayers.SetSceneView(scene);
    com.SetLightMapMode(false);
    if (Layer* l = s.mLists.mLayers.GetLayer(layer))
    {
        for (int32_t i = 0; i < l->mTOs.count; ++i)
        {
            TO* to = l->mTOs.data[i];
            if (!to || !to->mSelected)
                continue;
            // The parallax mesh is used only when it has a texture; otherwise the main mesh is
            // drawn.
            Mesh& mesh = to->mParalTex && to->mParalMesh.mTexture ? to->mParalMesh : to->mMainMesh;
            mRenderer.UpdateTexture(mesh.mTexture);
            mRenderer.DrawMesh(&mesh);
        }
        ReadBackViewport();
        target.SetPixels(mReadBack.data, mReadSize, size);
    }
}

// Turns the selected objects of a layer to their tightest landscape framing, draws them and turns
// them back. The objects are the scene's own, so each path after the first TurnAll has to reach
// the last one. Returns false when the layer is missing, nothing is selected or the picture would
// have no pixels.
bool OffscreenDraw::RenderLayerTexture(const FrameScene* scene, File& file, int32_t layer, float scale)
{
    Layer* l = scene ? scene->mLists.mLayers.GetLayer(layer) : nullptr;
    if (!l)
        return false;
    // Room for 128 to start with; Add grows the list beyond.
    if (mLayerTOs.capacity < 128)
        mLayerTOs.SetSize(0, 128);
    mLayerTOs.count = 0;
    for (int32_t i = 0; i < l->mTOs.count; ++i)
        if (TO* to = l->mTOs.data[i]; to && to->mSelected)
            mLayerTOs.Add(to);
    if (mLayerTOs.count == 0)
        return false;

    // Turn the selection about its centre to find its tightest framing.
    RectF best = BoundsOfAll(mLayerTOs);
    const VectorF pivot = best.GetCenter();
    float bestArea = Area(best);
    bool landscape = best.GetSize().mX >= best.GetSize().mY;
    float bestTurn = 0.0f;
    // The turn the objects stand at now, while bestTurn is the best one found. TurnAll with a
    // negative angle raises it, so turning by (turn - bestTurn) brings them to the best.
    float turn = 0.0f;
    const auto search = [&](int32_t steps, float step) {
        for (int32_t i = 0; i < steps; ++i)
        {
            TurnAll(mLayerTOs, pivot, -step);
            turn += step;
            const RectF rect = BoundsOfAll(mLayerTOs);
            if (Area(rect) < bestArea)
            {
                best = rect;
                bestArea = Area(rect);
                landscape = rect.GetSize().mX >= rect.GetSize().mY;
                bestTurn = turn;
            }
        }
    };
    // Ten steps of 9 degrees cover a quarter turn. That is enough, as a further quarter turn only
    // swaps width and height and leaves the area the same.
    search(10, Pi / 20.0f);
    // Goes back to one coarse step before the best. With the best at 27 degrees and the objects at
    // 90, this turns them by 72 to stand at 18.
    TurnAll(mLayerTOs, pivot, turn - bestTurn + Pi / 20.0f);
    turn = bestTurn - Pi / 20.0f;
    // Twenty steps of 0.9 degrees cover 18 degrees, so the search runs one coarse step to either
    // side of the best: from 18 to 36 in that example.
    search(20, Pi / 200.0f);
    if (!landscape)
    {
        best = RotateRectAround(best, pivot, false);
        bestTurn -= Pi / 2.0f;
    }
    // Upright for the gravity where the selection stands.
    const VectorF g = scene->mLists.mWorldGrid.GetGravityAt(pivot);
    float a = std::fmod(std::atan2(g.mY, g.mX) + Pi / 2.0f + bestTurn + Pi, 2.0f * Pi) - Pi;
    // The remainder keeps the sign of its dividend, so a negative angle can still lie below minus
    // half a turn. In degrees, -200 gives a remainder of -20, then -200 again, and is lifted to
    // 160 here.
    if (a < -Pi)
        a += 2.0f * Pi;
    if (a < -Pi / 2.0f || a > Pi / 2.0f)
    {
        // A half turn keeps width and height, so the framing stays landscape and just as tight.
        best = RotateRectAround(best, pivot, true);
        bestTurn -= Pi;
    }
    TurnAll(mLayerTOs, pivot, turn - bestTurn);

    // At scale 1 a selection of 20 by 10 units becomes 900 by 450 pixels. Fractions are cut off
    // below, so a very thin selection can end with a side of 0, and then nothing is drawn.
    const VectorF pixels = CapSize(best.GetSize() * (LayerPixelsPerUnit * scale), LayerMaxPixels);
    const VectorI size(int32_t(pixels.mX), int32_t(pixels.mY));
    bool result = false;
    if (size.mX > 0 && size.mY > 0)
    {
        Begin();
        CreatePictures();
        StartTarget(size, OpaqueBlack);
        RenderLayerSelectionToPicture(scene, layer, best, OpaqueBlack, *mPictures[0], size);
        RenderLayerSelectionToPicture(scene, layer, best, OpaqueWhite, *mPictures[1], size);
        Renderer::AlphaFromTwoBackgrounds(*mPictures[0], *mPictures[1], size);
        result = mPictures[0]->mFullSize == size && EncodeBlack(&file, nullptr);
        Close();
        scene->mUpdate.UpdateLayersForCamera();
    }
    // Runs whether or not a picture was made: the objects stand at bestTurn, and this brings their
    // turn back to 0.
    TurnAll(mLayerTOs, pivot, bestTurn);
    return result;
}

void OffscreenDraw::DrawBlueprintOf(Assembly& assembly)
{
    BlueprintDrawFlags flags;
    flags.mParticles = DrawsParticles(assembly);
    mEditWindows.DrawBlueprint(&assembly, flags);
}

bool OffscreenDraw::RenderBlueprintThumbnail(Assembly* assembly, File& file, bool* hasTransparency)
{
    if (!assembly)
        return false;
    const RectF view = SquareFraming(AssemblyRect(*assembly, true));
    const VectorI size(BlueprintThumbnailSide, BlueprintThumbnailSide);
    Begin();
    StartTarget(size, ThumbnailBackground);
    mRenderer.SetViewRect(view);
    Mesh background;
    background.SetQuadFromFile("Editor\\Blueprint BG.png", view, OpaqueWhite);
    mRenderer.UpdateTexture(background.mTexture);
    mRenderer.DrawMesh(&background);
    DrawBlueprintOf(*assembly);
    // The marks are placed in the picture's pixels and not in the assembly's units, so the view
    // changes between the two drawings.
    mRenderer.SetScreenView();
    DrawBlueprintThumbnailMarks(*assembly);
    ReadBackViewport();
    // The alpha is every fourth byte from index 3. Blending may have left any value there, and the
    // thumbnail has to be opaque.
    for (int32_t i = 3; i < mReadBack.count; i += 4)
        mReadBack.data[i] = 255;
    const bool result = mReadSize == size && EncodePNG(mReadBack.data, size, true, VectorI(), &file, hasTransparency);
    Close();
    return result;
}

// Expects the screen view to be set already. The assembly prepares its mass texts and resource
// bars first, and the meshes that hold them are drawn after that.
void OffscreenDraw::DrawBlueprintThumbnailMarks(Assembly& assembly)
{
    assembly.DrawMassTexts();
    assembly.DrawResourceBars();
    mRenderer.UpdateTexture(assembly.mMassTextMesh.mTexture);
    mRenderer.DrawMesh(&assembly.mMassTextMesh);
    for (Mesh& bar : assembly.mResourceBarMeshes)
    {
        mRenderer.UpdateTexture(bar.mTexture);
        mRenderer.DrawMesh(&bar);
    }
}

// Draws an assembly over one background at a size that follows its own. The framing depends only
// on the assembly, so two calls with different backgrounds give pictures that match pixel by
// pixel.
bool OffscreenDraw::RenderAssemblyToPicture(Assembly* assembly, const ColorRGBA& clear, Picture& target, RectF* framed)
{
    if (!assembly)
        return false;
    RectF rect = AssemblyRect(*assembly, false);
    rect.mP1 -= VectorF(PreviewMargin, PreviewMargin);
    rect.mP2 += VectorF(PreviewMargin, PreviewMargin);
    for (int axis = 0; axis < 2; ++axis)
    {
        float& low = axis == 0 ? rect.mP1.mX : rect.mP1.mY;
        float& high = axis == 0 ? rect.mP2.mX : rect.mP2.mY;
        // A side that is too short grows equally at both ends: a height of 1 gets about 0.567
        // below and above, reaching 2.1333. A negative value means the side is long enough
        // already.
        const float grow = (PreviewMinSide - (high - low)) * 0.5f;
        if (grow > 0.0f)
        {
            low -= grow;
            high += grow;
        }
    }
    if (framed)
        *framed = rect;
    // 3 by 2.5 units give 360 by 300 pixels. Beyond about 17 units the longer side is held at 2048
    // pixels and the detail drops instead.
    const VectorF pixels = CapSize(rect.GetSize() * PreviewPixelsPerUnit, PreviewMaxPixels);
    const VectorI size(int32_t(std::lround(pixels.mX)), int32_t(std::lround(pixels.mY)));
    if (size.mX <= 0 || size.mY <= 0)
        return false;
    Begin();
    StartTarget(size, clear);
    mRenderer.SetViewRect(rect);
    DrawBlueprintOf(*assembly);
    ReadBackViewport();
    // The target's own alpha is not used: RenderBlueprintPreview works the transparency out from
    // the black and the white picture.
    for (int32_t i = 3; i < mReadBack.count; i += 4)
        mReadBack.data[i] = 255;
    target.SetPixels(mReadBack.data, mReadSize, VectorI());
    Close();
    return true;
}

bool OffscreenDraw::RenderBlueprintPreview(Assembly* assembly, File* file, bool* hasTransparency, RectF* framed)
{
    if (!assembly)
        return false;
    CreatePictures();
    // The second drawing has the same framing as the first, so the rectangle is handed out only
    // once.
    if (!RenderAssemblyToPicture(assembly, OpaqueBlack, *mPictures[0], framed) ||
        !RenderAssemblyToPicture(assembly, OpaqueWhite, *mPictures[1], nullptr))
        return false;
    if (!Renderer::AlphaFromTwoBackgrounds(*mPictures[0], *mPictures[1], mPictures[0]->mFullSize))
        return false;
    return EncodeBlack(file, hasTransparency);
}

// Draws the first particle system of the scene's save assembly over a background picture. When the
// caller asks for the uniform flag, the particles are first drawn over a plain colour, since the
// background picture would hide whether they left any mark.
bool OffscreenDraw::RenderPSThumbnail(const FrameScene* scene, File& file, bool* uniform)
{
    Assembly* assembly = scene ? scene->mCopies.GetPSSaveAssembly() : nullptr;
    PS* ps = assembly && assembly->mPSs.count > 0 ? assembly->mPSs.data[0] : nullptr;
    if (!ps)
        return false;
    RectF bounds = ps->GetBounds();
    // A unit on each side is added before the framing, on top of the tenth that SquareFraming
    // leaves.
    bounds.mP1 -= VectorF(1.0f, 1.0f);
    bounds.mP2 += VectorF(1.0f, 1.0f);
    const RectF view = SquareFraming(bounds);
    const VectorI size(BlueprintThumbnailSide, BlueprintThumbnailSide);
    // Two passes, the second for what is drawn on top. The mini map flag is taken from the root,
    // so a linked system follows the tree it belongs to.
    const auto drawTree = [&] {
        const bool miniMap = ps->GetRoot()->mMiniMapPS;
        mPS.DrawPS(ps, {.mMiniMap = miniMap});
        mPS.DrawPS(ps, {.mOnTop = true, .mMiniMap = miniMap});
    };
    Begin();
    if (uniform)
    {
        StartTarget(size, ThumbnailBackground);
        mRenderer.SetViewRect(view);
        drawTree();
        ReadBackViewport();
        *uniform = mReadSize.mX * mReadSize.mY > 1;
        // Read as one 32-bit value a pixel, so a single comparison covers all four channels. The
        // loop ends at the first pixel that differs from the first one.
        const uint32_t* pixels = reinterpret_cast<const uint32_t*>(mReadBack.data);
        for (int32_t i = 1; *uniform && i < mReadSize.mX * mReadSize.mY; ++i)
            *uniform = pixels[i] == pixels[0];
        Close();
        // Close has restored the window's viewport, so this saves the right one again for the
        // second drawing.
        Begin();
    }
    StartTarget(size, ThumbnailBackground);
    mRenderer.SetViewRect(view);
    Mesh background;
    background.SetQuadFromFile("Editor\\Blueprint PS.png", view, OpaqueWhite);
    mRenderer.UpdateTexture(background.mTexture);
    mRenderer.DrawMesh(&background);
    drawTree();
    ReadBackViewport();
    for (int32_t i = 3; i < mReadBack.count; i += 4)
        mReadBack.data[i] = 255;
    const bool result = EncodePNG(mReadBack.data, mReadSize, true, size, &file, nullptr);
    Close();
    return result;
}

}  // namespace SLV
