// The drag overlay's four meshes, in main-window pixels with y upwards.
#include <cmath>

#include "editor/DropFiles.h"
#include "editor/DropOverlay.h"
#include "foundation/Color.h"
#include "render/Texture.h"
#include "render/TextureMan.h"

namespace SLV {

namespace {

// DrawDropTargetHighlight writes out the same 255, 175, 34 with its own alpha, so a new colour has
// to be changed in both places.
const ColorRGBA DropLabelOrange{255, 175, 34, 255};

}  // namespace

bool DropOverlay::IsDragOver() const
{
    return Files() && Files()->mOver;
}

void DropOverlay::LoadPictures()
{
    // The border picture stands for all three: once it is set, nothing is loaded again. While it
    // is null, each call tries again, so drawing before the texture manager exists does no lasting
    // harm.
    if (mBorderPicture || !gTextureMan)
        return;
    mBorderPicture = gTextureMan->AcquireTexture(u"Editor\\Drop Target Rect Border.png", nullptr);
    mWhitePicture = gTextureMan->AcquireTexture(u"Editor\\white.png", nullptr);
    mTargetPicture = gTextureMan->AcquireTexture(u"Editor\\Drop Target.png", nullptr);
}

Mesh& DropOverlay::DrawDropTargetBorders()
{
    LoadPictures();
    Mesh& mesh = mBorderMesh;
    // Five quads are the most a zone needs: one fill and four edges. Full-window zones skip the
    // fill and zones without a border add nothing, so fewer may be used by the time Compact is
    // called.
    mesh.BeginQuads(mBorderPicture, 5 * mDropTargets.count);
    for (int32_t i = mDropTargets.count - 1; i >= 0; --i)
    {
        const DropTargetRect& zone = *mDropTargets.data[i];
        if (!zone.mShowBorder)
            continue;
        const RectF& r = zone.mRect;
        // The faint fill marks the zone's area; over the whole window it would veil the game view.
        if (!IsFullWindow(zone))
            mesh.AddQuad(r, ColorRGBA(255, 255, 255, 30));
        // Each edge reaches 3 pixels beyond the zone on every side.
        mesh.AddQuadEdges(r.mP1.mX - 3, r.mP2.mX + 3, r.mP1.mY - 3, r.mP1.mY + 3, OpaqueWhite);
        // For a zone from x 100 to 300 the horizontal edges run from 97 to 303, and the upright
        // ones cover 97 to 103 and 297 to 303, so the corners are closed.
        mesh.AddQuadEdges(r.mP1.mX - 3, r.mP2.mX + 3, r.mP2.mY - 3, r.mP2.mY + 3, OpaqueWhite);
        mesh.AddQuadEdges(r.mP1.mX - 3, r.mP1.mX + 3, r.mP1.mY - 3, r.mP2.mY + 3, OpaqueWhite);
        mesh.AddQuadEdges(r.mP2.mX - 3, r.mP2.mX + 3, r.mP1.mY - 3, r.mP2.mY + 3, OpaqueWhite);
    }
    mesh.Compact();
    return mesh;
}

Mesh& DropOverlay::DrawDropTargetHighlight()
{
    LoadPictures();
    Mesh& mesh = mHighlightMesh;
    const bool valid = mHoveredDropTarget >= 0 && mHoveredDropTarget < mDropTargets.count &&
                       mDropTargets.data[mHoveredDropTarget]->mShowBorder;
    // An empty, fully transparent quad replaces the last frame's highlight, which would otherwise
    // stay in the mesh.
    if (!valid)
    {
        mesh.SetQuad(mWhitePicture, RectF(), ColorRGBA(0, 0, 0, 0), false, false);
        return mesh;
    }
    const DropTargetRect& zone = *mDropTargets.data[mHoveredDropTarget];
    // At full flash a smaller zone has alpha 40 + 80 = 120 and settles at 80, while a full-window
    // zone fades from 40 to nothing. The sum stays within a byte as long as the flash is between 0
    // and 1.
    const int32_t alpha = int32_t(std::lround(mDropTargetFlash * 40.0f)) + (IsFullWindow(zone) ? 0 : 80);
    mesh.SetQuad(mWhitePicture, zone.mRect, ColorRGBA(255, 175, 34, uint8_t(alpha)), false, false);
    return mesh;
}

Mesh& DropOverlay::DrawDropTargetIcon()
{
    LoadPictures();
    Mesh& mesh = mIconMesh;
    const bool valid = mHoveredDropTarget >= 0 && mHoveredDropTarget < mDropTargets.count &&
                       mDropTargets.data[mHoveredDropTarget]->mKind != 0;
    const VectorF size = mTargetPicture ? mTargetPicture->GetSizeF() : VectorF();
    // A picture that is not loaded has no usable size, so it is treated like a missing target and
    // the mesh is emptied.
    if (!valid || size.mX <= 0.0f)
    {
        mesh.BeginQuads(mTargetPicture, 0);
        return mesh;
    }
    const VectorF p = GetDropPointInWindowUp().GetVectorF();
    // The icon fades in as the flash fades out: a flash of 0.8 gives alpha 51, and 0 gives 255.
    const uint8_t alpha = uint8_t(std::lround((1.0f - mDropTargetFlash) * 255.0f));
    mesh.SetQuad(mTargetPicture,
                 RectF(p.mX - size.mX / 2, p.mY - size.mY / 2, p.mX + size.mX / 2, p.mY + size.mY / 2),
                 ColorRGBA(255, 255, 255, alpha), false, false);
    return mesh;
}

Mesh& DropOverlay::DrawDragInfo()
{
    Mesh& mesh = mInfoMesh;
    mesh.UseDefaultFont();
    const VectorF window = WindowSize();
    const VectorF middle(0.5f * window.mX, 0.9f * window.mY);
    const std::string title = "DRAG FILE";
    const std::string kind = GetDropKindLabel();
    const std::string item = GetDropItemName();
    // Centring takes each character to be as wide as the text size: the 9 characters of the title
    // at 16 pixels make 144, so the text starts 72 left of the middle. A new text size needs a new
    // factor here.
    mesh.AddOutlinedTextAt(title, VectorF(middle.mX - 8.0f * float(title.size()), middle.mY), 16, DropLabelOrange, OpaqueBlack);
    mesh.AddOutlinedTextAt(kind, VectorF(middle.mX - 6.0f * float(kind.size()), middle.mY - 16), 12, DropLabelOrange, OpaqueBlack);
    mesh.AddOutlinedTextAt(item, VectorF(middle.mX - 6.0f * float(item.size()), middle.mY - 36), 12, OpaqueWhite, OpaqueBlack);
    const VectorF p = GetDropPointInWindowUp().GetVectorF();
    // Over a zone its label is drawn beside the pointer and the method ends, so the notice below
    // appears only where no zone is chosen.
    if (mHoveredDropTarget >= 0 && mHoveredDropTarget < mDropTargets.count)
    {
        mesh.AddTextInRect(mDropTargets.data[mHoveredDropTarget]->mLabel, VectorF(p.mX + 28, p.mY), 8, DropLabelOrange,
                           false, false, OpaqueBlack, nullptr);
        return mesh;
    }
    const std::string none = "NO TARGET HERE (file(s) will be put in library)";
    VectorF at(p.mX + 28, p.mY - 4);
    const float width = 8.0f * float(none.size());
    // Moves the text left by as much as it would overshoot. The 47 characters take 376 pixels, so
    // from x 700 in a window 1000 wide the text moves by 76 to 624.
    if (at.mX + width > window.mX)
        at.mX -= at.mX + width - window.mX;
    // Clamped after the shift, so in a window narrower than the text the beginning stays visible
    // and the end is cut off.
    at.mX = std::max(at.mX, 0.0f);
    if (at.mY + 8 > window.mY)
        at.mY -= at.mY + 8 - window.mY;
    at.mY = std::max(at.mY, 0.0f);
    mesh.AddOutlinedTextAt(none, at, 8, OpaqueWhite, OpaqueBlack);
    return mesh;
}

}  // namespace SLV
