// How an activity entry shows in the editor: its preview picture standing on
// the world surface, the frame and markers around it, its target links and
// labels, and the traced outline the scene tests free places with.
#include "assembly/ActivityBlueprint.h"

#include <cmath>

#include "assembly/Activity.h"
#include "assembly/AssemblySceneLinks.h"
#include "foundation/Drives.h"
#include "foundation/LibraryItem.h"
#include "foundation/PathText.h"
#include "foundation/Strings.h"
#include "geometry/BezierCurve.h"
#include "geometry/PictureShape.h"
#include "render/Texture.h"
#include "render/TextureMan.h"
#include "world/SceneDrawing.h"
#include "world/SceneEditMode.h"
#include "world/SceneFields.h"
#include "world/SceneWorldLinks.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"
#include "world/SceneWorldLinks.h"

namespace SLV {

namespace {

constexpr ColorRGBA HighlightOrange{255, 180, 0, 255};
constexpr ColorRGBA PaleYellow{255, 255, 128, 50};
// mEditWhat is compared with these only together with mEditMode, since 0 is itself a valid mode.
constexpr int EditModeScene = 0;
constexpr int EditModeActivity = 8;

// The tracing parameters of an entry's outline.
ShapeParams OutlineTemplate()
{
    ShapeParams p;
    p.mMinAlpha = 1;
    p.mCenter = 0;
    p.mScale = {1.0f, 1.0f};
    p.mCircle = 0;
    p.mSimplify = 1;
    p.mMinSegmentLength = 3.0f;
    p.mMaxSegmentLength = 32.0f;
    p.mTolerance = 1.0f;
    return p;
}

// A positive angle turns x towards y: (1, 0) by a quarter turn gives (0, 1). This is the opposite
// sense to RotateAround.
VectorF TurnedBy(const VectorF& v, float a)
{
    const float c = std::cos(a), s = std::sin(a);
    return {v.mX * c - v.mY * s, v.mX * s + v.mY * c};
}

// Mirrors p about the line through pivot at angle, as Mesh::Mirror does.
VectorF MirrorAbout(const VectorF& p, const VectorF& pivot, float angle)
{
    // The point is turned back into the picture's own axes so that the flip acts on its own x. At
    // angle 0 and pivot (5, 0), the point (7, 1) is (2, 1) locally, becomes (-2, 1) and lands on
    // (3, 1).
    VectorF local = TurnedBy(p - pivot, -angle);
    local.mX = -local.mX;
    return TurnedBy(local, angle) + pivot;
}

// Starts from a real point instead of zero, so the origin does not get into the box of a shape far
// from it. Points before first are skipped; with none left the default rectangle is returned.
RectF BoundsOf(const BasicArray<VectorF>& points, int32_t first)
{
    if (points.count <= first)
        return RectF();
    RectF r(points.data[first], points.data[first]);
    for (int32_t i = first + 1; i < points.count; ++i)
    {
        const VectorF& p = points.data[i];
        r.mP1.mX = std::min(r.mP1.mX, p.mX);
        r.mP1.mY = std::min(r.mP1.mY, p.mY);
        r.mP2.mX = std::max(r.mP2.mX, p.mX);
        r.mP2.mY = std::max(r.mP2.mY, p.mY);
    }
    return r;
}

void AddSegment(BasicArray<VectorF>& points, BasicArray<ColorRGBA>& colors, const VectorF& a, const VectorF& b,
                const ColorRGBA& color)
{
    points.AddAligned(a);
    points.AddAligned(b);
    colors.Add(color);
    colors.Add(color);
}

// The traced outline of the entry's preview texture mapped into the
// blueprint's own frame; false when the texture has no picture to trace.
bool MapTracedOutline(const Texture* texture, const RectF& previewRect, BasicArray<VectorF>& out)
{
    if (!texture || !texture->mPicture)
        return false;
    const ShapeParams params = OutlineTemplate();
    PictureShape* shape = const_cast<Texture*>(texture)->GetShape(&params);
    const VectorF pictureSize = texture->mSourceSize.GetVectorF();
    // Fewer than three points enclose nothing, and a zero picture size would divide by zero below.
    if (!shape || shape->mPoints.count < 3 || pictureSize.mX <= 0.0f || pictureSize.mY <= 0.0f)
        return false;
    const VectorF offset = -texture->mSourceRect.mP1.GetVectorF();
    const VectorF factor = previewRect.GetSize() / pictureSize;
    out.SetSize(0, shape->mPoints.count + 1);
    // Scales picture pixels to the preview rectangle: for a picture 200 wide shown on -1 to 1 with
    // no source offset, x = 50 gives 50 * 0.01 - 1 = -0.5. The list is left open, without a
    // repeated first point.
    for (int32_t i = 0; i < shape->mPoints.count; ++i)
        out.AddAligned((shape->mPoints.data[i] + offset) * factor + previewRect.mP1);
    return true;
}

// A link curve: tangents a third of the difference, raised off the ground.
BezierCurve LinkCurve(const AssemblySceneLinkCalls& calls, Scene* scene, const VectorF& from, const VectorF& to)
{
    BezierCurve curve;
    curve.mStart = from;
    curve.mEnd = to;
    // Handles are relative to their ends: from (0, 0) to (9, 3) they are (3, 1) and (-3, -1),
    // which alone give a straight line. Any bend comes from the raise, so without a scene the link
    // stays straight.
    curve.mStartHandle = (to - from) / 3.0f;
    curve.mEndHandle = (from - to) / 3.0f;
    if (scene)
        calls.GetSceneFields(scene).RaiseOffsetsFromGround(curve);
    return curve;
}

}  // namespace

// Returns the library item that UpdateMeshes needs, and on the way sets the mesh's texture and
// mPreviewRect. Null means no scene, a refused name or no item; in the last case the fallback
// picture is still requested.
LibraryItem* ActivityBlueprint::LoadPreviewTexture()
{
    Scene* scene = GetScene();
    if (!scene)
        return nullptr;
    const std::string name = ResolveBlueprintName();
    // Entry names come from scene files: only a plain name may become a path.
    if (!IsInsideRelativeName(name) || name.find('\\') != std::string::npos || name.find('/') != std::string::npos)
        return nullptr;
    const std::u16string fallback = u"..\\Blueprints\\" + StringToWString(name);
    std::u16string found;
    LibraryItem* item = nullptr;
    int32_t kind = -1;
    SceneCalls().FindBlueprintTexture(scene, RemoveExtension(name), found, kind, &item);
    std::u16string path = RemoveExtensionW(found) + u"\\Blueprint Preview Picture.png";
    Texture* held = mPictureMesh.mTexture;
    // A picture already taken from the blueprint's folder under the same path is kept without
    // asking the disk. After a fallback the folder is checked on each call, so a picture that
    // appears there later is picked up.
    const bool keep = mPreviewFromFolder && held && held->mFullName == path;
    if (!keep)
    {
        mPreviewFromFolder = item && FileExists(u"DATA:Textures\\" + path);
        if (!mPreviewFromFolder)
            path = fallback;
        if (gTextureMan)
        {
            // The mesh holds one reference; the texture manager swaps it.
            mPictureMesh.mTexture = gTextureMan->AcquireTexture(path, held);
        }
    }
    mPreviewRect = RectF(-1.0f, -1.0f, 1.0f, 1.0f);
    if (item)
    {
        const RectF& r = item->bounds;
        const bool none = r == RectF() || r == RectF(-10.0f, -10.0f, 10.0f, 10.0f);
        if (!none)
            mPreviewRect = r;
    }
    return item;
}

// Works in two stages with a flag each: the picture quad, then the marker lines. A flag of 0 or 1
// asks for a rebuild, -1 skips it, and firstPass forces both but stops before the circles and
// links. Link ends are read from the other entry's corners, so that entry has to be updated first
// for them to be right.
void ActivityBlueprint::UpdateMeshes(Scene* scene, bool firstPass)
{
    LibraryItem* item = LoadPreviewTexture();
    if (!item || !scene)
        return;
    // The orientation is relative to the local up, so the gravity angle is added to get the world
    // angle.
    const float a = SceneCalls().GetSceneFields(scene).GetGravityAngleAtPoint(mPosition) + mOrientation;

    if (firstPass || mPictureChanged >= 0)
    {
        mPictureChanged = -1;
        if (mPictureMesh.mTexture)
        {
            mPictureMesh.SetRotatedQuad(mPictureMesh.mTexture, mPreviewRect, mPosition, a, OpaqueWhite);
        }
        mPictureMesh.mWrapU = 2;
        mPictureMesh.mWrapV = 2;
        if (mMirror)
            mPictureMesh.Mirror(mPosition, a);
        mBounds = mPictureMesh.mBounds;
    }

    if (!firstPass && mMarkersChanged < 0)
        return;
    mMarkersChanged = -1;

    const SceneCore& core = *SceneCalls().GetSceneCore(scene);
    const bool inActivityEdit = EditModeOf(core).mEditMode && EditModeOf(core).mEditWhat == EditModeActivity;
    const bool inSceneEdit = EditModeOf(core).mEditMode && EditModeOf(core).mEditWhat == EditModeScene;
    const bool sceneShows = inSceneEdit && RuntimeOf(core).mDrawOptions.mSceneEditShowBPs;
    const bool isSelected = mActivity && mActivity->GetSelected() == this;
    const bool hovered = mActivity && mActivity->mLinkDragging && mActivity->GetAt(mActivity->mLinkTargetIndex) == this;
    bool highlight = false;
    bool drawSelected = false;
    if (inActivityEdit || sceneShows || mSelected)
    {
        highlight = inSceneEdit ? mSelected : isSelected;
        // Scene edit goes by the entry's own flag, otherwise the activity's selected entry counts.
        // While a link is dragged onto this entry, an empty connector lights the whole frame; a
        // named one lights only its circle further down.
        drawSelected = inSceneEdit ? highlight : (hovered ? mActivity->mLinkConnector.empty() : isSelected);
    }

    BasicArray<VectorF> outline;
    const bool traced = MapTracedOutline(mPictureMesh.mTexture, mPreviewRect, outline);
    if (traced)
    {
        const int32_t n = outline.count;
        // Taken before the points are turned, so the frame lines up with the blueprint's own axes
        // and not the world's.
        RectF r = BoundsOf(outline, 0);
        BasicArray<VectorF> points(2 * n + 64);
        BasicArray<ColorRGBA> colors(2 * n + 64);
        for (int32_t i = 0; i < n; ++i)
        {
            const VectorF p = TurnedBy(outline.data[i], a) + mPosition;
            outline.data[i] = p;
        }
        // The index wraps, so for i = 0 the last point joins the first and the open outline is
        // drawn closed.
        for (int32_t i = 0; i < n; ++i)
            AddSegment(points, colors, outline.data[(i + n - 1) % n], outline.data[i], OpaqueWhite);
        // Points before this index are already in the world; those added after it are in the
        // blueprint's frame and are turned together further down.
        const int32_t markersFrom = points.count;

        r.mP1 -= VectorF(0.2f, 0.2f);
        r.mP2 += VectorF(0.2f, 0.2f);
        // The order runs around the rectangle, so i + 1 and i + 3 are a corner's neighbours. An
        // outline from -1 to 1 gets a frame from -1.2 to 1.2, with strokes of 0.72 at both ends of
        // a side and a gap of 0.96.
        const VectorF c[4] = {r.mP1, {r.mP2.mX, r.mP1.mY}, r.mP2, {r.mP1.mX, r.mP2.mY}};
        for (int i = 0; i < 4; ++i)
        {
            const VectorF& corner = c[i];
            AddSegment(points, colors, corner, corner + (c[(i + 1) % 4] - corner) * 0.3f, OpaqueWhite);
            AddSegment(points, colors, corner, corner + (c[(i + 3) % 4] - corner) * 0.3f, OpaqueWhite);
        }
        if (mIsBroken)
        {
            // A crack across the frame: for -1.2 to 1.2 it runs through (0, -1.2), (-0.24,
            // -0.096), (0.24, 0.096) and (0, 1.2).
            const VectorF m1 = (c[0] + c[1]) * 0.5f;
            const VectorF m2 = (c[2] + c[3]) * 0.5f;
            const VectorF l = c[0] + (c[3] - c[0]) * 0.3f;
            const VectorF rr = c[2] + (c[1] - c[2]) * 0.3f;
            const VectorF l2 = l + (rr - l) * 0.4f;
            const VectorF r2 = rr + (l - rr) * 0.4f;
            AddSegment(points, colors, m1, l2, OpaqueWhite);
            AddSegment(points, colors, l2, r2, OpaqueWhite);
            AddSegment(points, colors, r2, m2, OpaqueWhite);
        }
        for (int32_t i = 0; i < item->records.count; ++i)
        {
            const VectorF p{item->records.data[i].x, item->records.data[i].y};
            AddSegment(points, colors, p - VectorF(0.1f, 0.0f), p + VectorF(0.1f, 0.0f), OpaqueWhite);
            AddSegment(points, colors, p - VectorF(0.0f, 0.1f), p + VectorF(0.0f, 0.1f), OpaqueWhite);
        }
        for (int32_t i = markersFrom; i < points.count; ++i)
            points.data[i] = TurnedBy(points.data[i], a) + mPosition;
        // The same turn and move as for the lines above. GetCenter and GetEdgePoint read these
        // corners, so target points agree with the frame drawn.
        for (int i = 0; i < 4; ++i)
            mCorners[i] = TurnedBy(c[i], a) + mPosition;
        mBounds = BoundsOf(points, markersFrom);
        mMarkerMesh.SetVertices(points, colors, PrimitiveLines);
    }
    // Recolours the lines the mesh holds, old ones too when nothing was traced. It has to come
    // before the extras, whose own colours it would overwrite.
    mMarkerMesh.SetAllVertexColors(drawSelected ? HighlightOrange : OpaqueWhite);

    // Only fresh lines are mirrored; kept ones would flip back and forth with each pass.
    if (traced && mMirror)
    {
        mMarkerMesh.Mirror(mPosition, a);
        const float x1 = 2.0f * mPosition.mX - mBounds.mP2.mX;
        const float x2 = 2.0f * mPosition.mX - mBounds.mP1.mX;
        mBounds.mP1.mX = x1;
        mBounds.mP2.mX = x2;
        for (VectorF& corner : mCorners)
            corner = MirrorAbout(corner, mPosition, a);
        // Mirroring reverses the order of the corners. At the origin with a = 0, corner 0 moves
        // from (-1.2, -1.2) to (1.2, -1.2) and corner 1 takes its old place; the swaps restore the
        // order.
        std::swap(mCorners[0], mCorners[1]);
        std::swap(mCorners[2], mCorners[3]);
    }

    // Extras are appended only onto freshly built lines, so they never pile up.
    if (firstPass || !traced)
        return;
    BasicArray<VectorF>& v = mMarkerMesh.mVertices;
    BasicArray<ColorRGBA>& col = mMarkerMesh.mColors;
    const int32_t before = v.count;
    // Comes before the circles, because the number of names sets where each slot lies. The slots
    // also use mCorners, which are final only after the mirroring above.
    LoadBlueprintInfo();
    if (mBlueprintInfoLoaded)
    {
        const int32_t selectedName = mTargetNames.selected;
        for (int32_t i = 0; i < mTargetNames.count; ++i)
        {
            ColorRGBA colour = OpaqueWhite;
            if (highlight || (hovered && mActivity->mLinkConnector == mTargetNames.strings[size_t(i)]))
                colour = i == selectedName ? OpaqueYellow : HighlightOrange;
            const VectorF p = GetTargetPoint(i);
            for (float radius : {0.23f, 0.24f, 0.072f, 0.0216f, 0.00648f})
                AppendCircleLines(p, radius, 12, colour, v, col);
        }
    }
    if (isSelected && mActivity->mLinkDragging)
        mMarkerMesh.AddCurve(LinkCurve(SceneCalls(), scene, mActivity->mLinkStart, mActivity->mLinkEnd), OpaqueYellow);
    const VectorF centre = GetCenter();
    for (int32_t i = 0; i < mTargetVectors.count; ++i)
    {
        const TargetVector& t = *mTargetVectors.data[i];
        const VectorF w = centre + SceneCalls().GetSceneFields(scene).RotateVectorForGravity(t.mOffset, centre);
        const ColorRGBA colour = highlight ? (i == mTargetVectors.selected ? OpaqueYellow : HighlightOrange) : OpaqueWhite;
        mMarkerMesh.AddArrow(centre, w, colour, 0.35f);
        mMarkerMesh.AddArrow(GetTargetPointByName(t.mName), w, PaleYellow, 0.25f);
    }
    const int32_t selectedLink = mTargetAssemblies.selected;
    for (int32_t pass = 0; pass < 2; ++pass)
        for (int32_t i = 0; i < mTargetAssemblies.count; ++i)
        {
            // The selected link is drawn last, over the others.
            if ((i == selectedLink) != (pass == 1))
                continue;
            const TargetAssembly& t = *mTargetAssemblies.data[i];
            const ActivityBlueprint* target = mActivity ? mActivity->GetAt(t.mTargetIndex) : nullptr;
            if (!target)
                continue;
            const ColorRGBA colour = highlight ? (pass == 1 ? OpaqueYellow : HighlightOrange) : OpaqueWhite;
            mMarkerMesh.AddCurve(
                LinkCurve(SceneCalls(), scene, GetTargetPointByName(t.mName), target->GetTargetPointByName(t.mConnector)),
                colour);
        }
    // v is the mesh's own array, so a changed count means extras were added. mBounds stays at the
    // frame and does not grow with the links.
    if (v.count != before)
        mMarkerMesh.ComputeBounds();
}

// A filled mOutline is kept as it is, in world coordinates for the position it was built at, until
// something empties it.
void ActivityBlueprint::BuildOutline()
{
    Scene* scene = GetScene();
    if (mOutline.count > 0 || !scene)
        return;
    if (!mPictureMesh.mTexture)
        LoadPreviewTexture();
    BasicArray<VectorF> points;
    if (!MapTracedOutline(mPictureMesh.mTexture, mPreviewRect, points))
        return;
    const float a = SceneCalls().GetSceneFields(scene).GetGravityAngleAtPoint(mPosition) + mOrientation;
    mOutline.SetSize(0, points.count + 1);
    for (int32_t i = 0; i < points.count; ++i)
        mOutline.Add(TurnedBy(points.data[i], a) + mPosition);
    // MapTracedOutline gives an open list; repeating the first point closes it, so 40 points
    // become 41.
    mOutline.Add(mOutline.data[0]);
}

void ActivityBlueprint::DrawLabels(bool highlighted, const std::string& hoveredName, Scene* scene)
{
    if (!scene)
        return;
    SceneCore& core = *SceneCalls().GetSceneCore(scene);
    Mesh& text = SceneCalls().GetSceneDrawing(scene).mWorldTextMesh;
    const VectorF pixels = StepOf(core).mViewport.GetVectorF();
    auto toScreen = [&](const VectorF& world) {
        // Cut to whole pixels, then moved by -6 in y, half the text size of 12.
        const VectorF r = ListsOf(core).mLayers.InvertLayerTransform(world, 0) * pixels;
        return VectorF(float(int32_t(r.mX)), float(int32_t(r.mY)) - 6.0f);
    };
    auto centred = [](VectorF at, const std::string& label) {
        // Moves the start left by 6 pixels per byte of the label, so five plain letters begin 30
        // pixels before the point.
        at.mX -= 6.0f * float(label.size());
        return at;
    };

    LoadBlueprintInfo();
    if (mBlueprintInfoLoaded)
        for (int32_t i = 0; i < mTargetNames.count; ++i)
        {
            const std::string& name = mTargetNames.strings[size_t(i)];
            ColorRGBA colour = highlighted ? HighlightOrange : OpaqueWhite;
            if (!hoveredName.empty())
                colour = name == hoveredName ? HighlightOrange : OpaqueWhite;
            text.AddOutlinedTextAt(name, toScreen(GetTargetPointShifted(i, {0.4f, 0.0f})), 12.0f, colour, OpaqueBlack);
        }

    const VectorF centre = GetCenter();
    for (int32_t i = 0; i < mTargetAssemblies.count; ++i)
    {
        const TargetAssembly& t = *mTargetAssemblies.data[i];
        const ActivityBlueprint* target = mActivity ? mActivity->GetAt(t.mTargetIndex) : nullptr;
        // A link from a listed target name gets no label here, as that name is already written
        // beside its circle.
        if (t.mName.empty() || !target || (mTargetNames.count > 0 && mTargetNames.Find(t.mName, mTargetNames.count) >= 0))
            continue;
        // Labels to one target entry stack 16 pixels apart about the midpoint.
        int32_t n = 0;
        int32_t h = 0;
        for (int32_t j = 0; j < mTargetAssemblies.count; ++j)
        {
            const TargetAssembly& o = *mTargetAssemblies.data[j];
            if (o.mTargetIndex != t.mTargetIndex || o.mName.empty() ||
                (mTargetNames.count > 0 && mTargetNames.Find(o.mName, mTargetNames.count) >= 0))
                continue;
            ++n;
            if (j < i)
                ++h;
        }
        VectorF at = toScreen(LinkCurve(SceneCalls(), scene, centre, target->GetCenter()).GetPoint(0.5f));
        // For three labels the shifts in x are 16, 0 and -16; a single one is not moved. The count
        // n uses the same test as the skip above, so it covers just the labels drawn.
        at.mX += float((n - 1) * 8 - h * 16);
        const ColorRGBA colour = highlighted && i == mTargetAssemblies.selected ? OpaqueYellow : OpaqueWhite;
        text.AddOutlinedTextAt(t.mName, centred(at, t.mName), 12.0f, colour, OpaqueBlack);
    }

    for (int32_t i = 0; i < mTargetVectors.count; ++i)
    {
        const TargetVector& t = *mTargetVectors.data[i];
        if (t.mName.empty())
            continue;
        const VectorF w = centre + SceneCalls().GetSceneFields(scene).RotateVectorForGravity(t.mOffset, centre);
        const ColorRGBA colour = highlighted ? (i == mTargetVectors.selected ? OpaqueYellow : HighlightOrange) : OpaqueWhite;
        text.AddOutlinedTextAt(t.mName, centred(toScreen((centre + w) * 0.5f), t.mName), 12.0f, colour, OpaqueBlack);
    }
}

}  // namespace SLV
