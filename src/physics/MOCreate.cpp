// Making an MO from a picture, its mass and inertia, its pose and the
// transforms between its frame and the world.
#include <cmath>
#include <numbers>
#include <string>

#include "foundation/Angle.h"
#include "foundation/Pi.h"
#include "foundation/VectorStream.h"
#include "geometry/PictureShape.h"
#include "geometry/ShapeParams.h"
#include "physics/MO.h"
#include "physics/SceneLinks.h"
#include "render/Picture.h"
#include "render/Texture.h"
#include "render/TextureMan.h"

namespace SLV {

namespace {

// World units per texture pixel.
constexpr float UnitsPerPixel = 1.0f / 120.0f;

// Appends the first point again so that edges can be walked as i, i + 1.
void CloseOutline(BasicArray<VectorF>& outline, int n)
{
    // An empty outline has no first point to copy, so it is left as it is.
    if (n <= 0)
        return;
    // The count is passed back unchanged: the closing point sits in slot n, past the count, so
    // loops up to count never meet it.
    if (outline.capacity < n + 1)
        outline.SetSizeAligned(outline.count, n + 1);
    outline.data[n] = outline.data[0];
}

// Outline n points long plus the closing point, capacity n + 1.
void SizeOutline(BasicArray<VectorF>& outline, int n)
{
    outline.SetSizeAligned(n, n + 1);
}

// Slot n is reserved but not set, so a list walked as i, i + 1 still needs CloseOutline
// afterwards.
void SizeZeroed(BasicArray<VectorF>& list, int n)
{
    list.SetSizeAligned(n, n + 1);
    for (int i = 0; i < n; ++i)
        list.data[i] = VectorF();
}

// Velocity of a point at arm r when turning at w: w = 2 and r = (1, 0) give (0, 2).
VectorF Cross(float w, VectorF r)
{
    return {-w * r.mY, w * r.mX};
}

// Takes the cosine and sine ready made, so a loop over an outline computes them once.
VectorF Rotate(VectorF p, float c, float s)
{
    return {c * p.mX - s * p.mY, s * p.mX + c * p.mY};
}

}  // namespace

// Works in a fixed order: texture, traced shape, outline, area, thickness, mass, inertia, pose. A
// false return can come after some fields have already been set, so a failed MO is not back in its
// former state.
bool MO::CreateFromTexture(const std::string& name, VectorF position, const bool* addCentreOffset, float angle,
                           VectorF sizePx, float density, bool hasRect, VectorF rectOrigin, float scale,
                           float tracing)
{
    mTextureSize = sizePx;
    float pixelArea = sizePx.mX * sizePx.mY;
    // A 240 by 60 pixel texture gives 1 / sqrt(14400) = 1/120. PaintDecal multiplies decal sizes
    // by this. An area that isn't positive gives 1, which avoids dividing by zero.
    mTextureInvSqrtArea = pixelArea > 0.0f ? 1.0f / std::sqrt(pixelArea) : 1.0f;
    mTextureHasRect = hasRect;
    mTextureRectOrigin = rectOrigin;
    mTextureScale = scale;
    mDensity = density;

    std::string fullName = name;
    // The counter makes the name differ from other private ones, so the texture is not shared by
    // name. A name that already holds a '|' is kept.
    if (mTextureIsPrivate && fullName.find('|') == std::string::npos && gTextureMan)
        fullName += "|" + std::to_string(++gTextureMan->mPaintableCounter);

    if (!gTextureMan)
        return false;
    mTexture = gTextureMan->AcquireTextureUtf8(fullName, mTexture);
    if (!mTexture)
        return false;
    mTextureName = fullName;
    mTexture->mUsedByMO = 1;
    Picture* picture = mTexture->mPicture;
    if (!picture)
        return false;

    const VectorF size = sizePx * UnitsPerPixel;
    const VectorF sourceSize = mTexture->GetSizeF();
    // Written as a negated test so that not-a-number fails too; the division for mScale below
    // needs both sides positive.
    if (!(sourceSize.mX > 0.0f && sourceSize.mY > 0.0f))
        return false;
    // The request: traced points scaled to world units and centred; the
    // tolerances are world units and the tracing value sizes the triangles.
    ShapeParams request;
    request.mMinAlpha = 1;
    request.mCenter = 1;
    // World units per source pixel: a requested 240 pixels is 2 units, and over a 480 pixel source
    // that makes 2 / 480 a pixel.
    request.mScale = size / sourceSize;
    request.mSimplify = 1;
    request.mMinSegmentLength = 0.094f;
    request.mMaxSegmentLength = 0.1875f;
    request.mTolerance = 0.03125f;
    request.mExtra = tracing;
    PictureShape* shape = picture->GetShape(&request, mTexture->mSourceRect, mTexture->mAnchor);
    if (!shape || shape->mPoints.count < 3)
        return false;

    // A polygon already stored with the picture's shape, such as the branch below leaves there,
    // saves building the outline and texture mapping again. The hull is still computed, as its
    // width and radius are members of this MO.
    if (shape->mPolygon && shape->mPolygon->mPoints.count > 0)
    {
        mShape = *shape->mPolygon;
        mShape.ComputeHull(mHullWidth, mHullRadius);
        mShape.ComputeHullPoints();
    }
    else
    {
        uint8_t error = 0;
        // The outline as simplified, its straight runs included: their points
        // keep the edges short enough for point contacts along them.
        if (!mShape.Create(shape->mPoints, tracing, error, true) || mShape.mOutlineCount < 3)
            return false;
        mShape.ComputeHull(mHullWidth, mHullRadius);
        mShape.ComputeHullPoints();
        // Texture coordinates: back from the centred shape to the picture's
        // stored block, then to the source rectangle, over its size. The GPU
        // copy is padded to powers of two, so the source spans only the
        // texture's UV size: the picture then covers the outline it made.
        const VectorF stored = shape->mCenter * request.mScale;
        VectorF offset = stored + (picture->mBounds.mP1 - mTexture->mSourceRect.mP1).GetVectorF() * request.mScale;
        // Texture coordinates per world unit: a UV width of 0.75 across 2 units gives 0.375.
        VectorF uvScale{mTexture->mUVSize.mX / size.mX, mTexture->mUVSize.mY / size.mY};
        if (hasRect && scale > 0.0f)
        {
            // The rectangle's origin is brought to world units before it shifts the offset, since
            // the offset is in world units as well. A scale of 2 halves the coordinates per unit.
            offset -= rectOrigin * request.mScale;
            uvScale *= 1.0f / scale;
        }
        mShape.SetTextureMapping(offset, uvScale);
        // The stored copy is taken after the hull and the mapping but before the pose is set
        // below, so a later creation that reuses it starts from a finished shape.
        delete shape->mPolygon;
        shape->mPolygon = new Polygon;
        *shape->mPolygon = mShape;
    }

    const int n = mShape.mOutlineCount;
    SizeOutline(mOutline, n);
    for (int i = 0; i < n; ++i)
        mOutline.data[i] = mShape.mPoints.data[i];
    CloseOutline(mOutline, n);
    // The loop runs to i <= n, so the closing point is copied along with the outline. From here
    // mLocalOutline keeps the MO's frame, while SetPositionAndOrientation turns mOutline into
    // world points.
    mLocalOutline.SetSizeAligned(n, n + 1);
    for (int i = 0; i <= n; ++i)
        mLocalOutline.data[i] = mOutline.data[i];

    mArea = mOriginalArea = mShape.ComputeOutlineArea();
    // A thickness set beforehand is kept. Otherwise an area of 4 gives 0.75 * 2 = 1.5, and an area
    // of 9 would give 2.25 and is held at 2. This must come before UpdateMass, which multiplies by
    // it.
    if (mThickness == UnsetThickness)
        mThickness = std::min(0.75f * std::sqrt(mArea), 2.0f);
    mCentreOffset = shape->mCenter * request.mScale;

    UpdateMass();
    UpdateInertia();
    // A null pointer counts as false: the position is then used as given.
    if (addCentreOffset && *addCentreOffset)
        position += mCentreOffset;
    SetPositionAndOrientation(position, angle, true);

    mShape.mEdgeStripBuilt = 0;
    mShape.BuildEdgeStrip();
    UpdateDrawMesh();
    mSleeping = false;
    mSleepCounter = 0;
    return true;
}

void MO::MakeTextureUnique()
{
    if (mTextureIsPrivate || !gTextureMan)
        return;
    std::string name = mTextureName;
    if (name.find('|') == std::string::npos)
        name += "|" + std::to_string(++gTextureMan->mPaintableCounter);
    Texture* held = mTexture ? gTextureMan->AddRef(mTexture, nullptr) : nullptr;
    Texture* texture = gTextureMan->AcquireTextureUtf8(name, held);
    // On failure the MO keeps its old texture, name and shared state. Its own reference is
    // released only once the new texture is in hand.
    if (!texture)
        return;
    if (mTexture)
        gTextureMan->ReleaseTexture(mTexture);
    mTextureIsPrivate = true;
    mTexture = texture;
    mTextureName = name;
    mTexture->mUsedByMO = 0;
}

// Thickness 0.75, area 1, density 0.5 and hollowness 0.2 give 0.75 * 1 * 0.5 * 1000 * 0.8 = 300.
// Call it after changing any of these, and follow it with UpdateInertia, which reads the mass.
void MO::UpdateMass()
{
    const float old = mMass;
    float m = mThickness * mArea * mDensity * 1000.0f * (1.0f - mHollowness);
    // Not-a-number fails the comparison and is held too.
    mMass = m >= 1e-8f ? m : 1e-8f;
    // The floor above keeps this finite, at most about 1e8.
    mInvMass = 1.0f / mMass;
    // A changed mass wakes the MO.
    if (mMass != old)
    {
        mSleeping = false;
        mSleepCounter = 0;
    }
    mSavedMass = mMass;
    const int triangles = mShape.mTriangles.count;
    // A mass of 300 over 60 triangles is 5 for each; without triangles the whole mass counts as
    // one element.
    mMassPerElement = triangles > 0 ? mMass / float(triangles) : mMass;
}

// Returns the inverse, not the inertia itself. The floor of 1e-6 also catches not-a-number and
// keeps the inverse at or below about 1e6.
float MO::UpdateInertia()
{
    float inertia = mShape.ComputeMomentOfInertia(mArea, mMass) * mInertiaMultiplier;
    mMomentOfInertia = inertia >= 1e-6f ? inertia : 1e-6f;
    mInvMomentOfInertia = 1.0f / mMomentOfInertia;
    return mInvMomentOfInertia;
}

// Places the MO afresh: velocities and accelerations become zero, contacts are dropped and the
// world outline is rebuilt from mLocalOutline. MoveTo keeps the velocities and carries the present
// outline along instead.
void MO::SetPositionAndOrientation(VectorF position, float angle, bool restoreShape)
{
    mPosition = mNewPosition = position;
    ClearPoseCarries();
    mOrientation = mNewOrientation = angle;
    mVelocity = mNewVelocity = mCommittedVelocity = mAcceleration = VectorF();
    mAngularVelocity = mNewAngularVelocity = mCommittedAngularVelocity = mAngularAcceleration = 0.0f;
    mShape.ResetDeformation(restoreShape);
    // The inertia is computed from the shape, so it has to follow the reset of the deformation.
    UpdateInertia();
    ResetOutlineBuffers(mLocalOutline);
    const int n = mOutline.count;
    // The points are still in the MO's frame here, so they turn about its origin first and are
    // moved second; the other order would swing them round the world's origin.
    ActiveVectorStream->Rotate(mOutline.data, n, Angle::FromRadians(mOrientation));
    ActiveVectorStream->AddVector(mPosition, mOutline.data, n);
    // The two passes above cover n points, not the closing one, which must be copied again.
    CloseOutline(mOutline, n);
    if (mScene)
        mGravityVector = GetSceneGravityAtPoint(mScene, mPosition);
    mSleepCounter = 0;
    mSleeping = false;
}

void MO::ResetOutlineBuffers(const BasicArray<VectorF>& outline)
{
    const int n = outline.count;
    // Passing mOutline itself is allowed: its points stay and just the buffers around it are
    // reset.
    if (&outline != &mOutline)
    {
        SizeOutline(mOutline, n);
        for (int i = 0; i < n; ++i)
            mOutline.data[i] = outline.data[i];
    }
    CloseOutline(mOutline, n);
    SizeZeroed(mPointDisplacements, n);
    SizeZeroed(mPredictedOutline, n);
    CloseOutline(mPredictedOutline, n);
    SizeZeroed(mPointCorrections, n);
    mPointGridRecords.SetSize(n, n + 1);
    for (int i = 0; i < n; ++i)
        mPointGridRecords.data[i] = PointGridRecord();
    // The contact lists start empty with room in proportion to the outline: 40 points reserve 41
    // point contacts and 80 line contacts.
    mPointContacts.SetSize(0, n + 1);
    mLineContacts.SetSize(0, 2 * n);
    mLineContacts.growStep = 2 * n;
    mHitByMOs.SetSize(0, 2 * n);
    mHitByMOs.growStep = 32;
    mIslandBackLinks.SetSize(0, 2 * n);
    mIslandBackLinks.growStep = 32;
    mBlastHits.SetSize(0, 2 * n);
    mBlastHits.growStep = 2 * n;
    mPenetrationRegions.SetSize(0, 32);
    mPenetrationRegions.growStep = 32;
    for (float& impulse : mDeferredImpulses)
        impulse = 0.0f;
}

// Undoes the position, then the turn. With the MO at (5, 0) turned by a quarter, world (5, 1)
// becomes (1, 0). GetWorldPointFromLocalPoint takes it back.
VectorF MO::GetLocalPointFromWorldPoint(VectorF p) const
{
    const float c = std::cos(mOrientation), s = std::sin(mOrientation);
    const VectorF d = p - mPosition;
    return {c * d.mX + s * d.mY, c * d.mY - s * d.mX};
}

VectorF MO::GetWorldPointFromLocalPoint(VectorF p) const
{
    const float c = std::cos(mOrientation), s = std::sin(mOrientation);
    return Rotate(p, c, s) + mPosition;
}

// Takes the step's new velocities but measures the arm from the current position, so p belongs to
// the current pose. GetPredictedVelocityOfWorldPoint is for points of the new pose.
VectorF MO::GetVelocityOfWorldPoint(VectorF p) const
{
    return mNewVelocity + Cross(mNewAngularVelocity, p - mPosition);
}

VectorF MO::GetVelocityOfOutlinePoint(int index) const
{
    // An index out of range, the closing point's included, gets the velocity of the centre.
    if (index < 0 || index >= mOutline.count)
        return mNewVelocity;
    return mNewVelocity + Cross(mNewAngularVelocity, mOutline.data[index] - mPosition);
}

// The arm starts at the centre, so the local point needs turning but no position added.
VectorF MO::GetVelocityOfLocalPoint(VectorF p) const
{
    return mNewVelocity + Cross(mNewAngularVelocity, Rotate(p, std::cos(mOrientation), std::sin(mOrientation)));
}

VectorF MO::GetCurrentVelocityOfLocalPoint(VectorF p) const
{
    return mVelocity + Cross(mAngularVelocity, Rotate(p, std::cos(mOrientation), std::sin(mOrientation)));
}

VectorF MO::GetPredictedVelocityOfWorldPoint(VectorF p) const
{
    return mNewVelocity + Cross(mNewAngularVelocity, p - mNewPosition);
}

VectorF MO::GetCommittedVelocityOfOutlinePoint(int index) const
{
    if (index < 0 || index >= mOutline.count)
        return mNewVelocity;
    return mCommittedVelocity + Cross(mCommittedAngularVelocity, mOutline.data[index] - mPosition);
}

bool MO::IsPointInside(VectorF worldPoint) const
{
    const VectorF d = worldPoint - mPosition;
    // The circle round the shape rejects distant points before any sine or cosine is computed.
    if (d.mX * d.mX + d.mY * d.mY > mShape.mRadiusSq)
        return false;
    return mShape.IsPointInside(GetLocalPointFromWorldPoint(worldPoint));
}

void MO::MoveTo(VectorF position, float angle)
{
    // The world grid's line index comes with the grid; an indexed MO is
    // taken out of it and entered again there.
    const int n = mOutline.count;
    if (n > 0)
    {
        // mPosition must still hold the old place here. After this shift the points turn about the
        // new position.
        ActiveVectorStream->AddVector(position - mPosition, mOutline.data, n);
        // Takes the shorter way round: from 6.2 to 0.1 the difference is -6.1, which ends as a
        // turn of about 0.18. fmod keeps the sign of its input, hence the correction below.
        float turn = std::fmod(angle - mOrientation + Pi, 2.0f * Pi) - Pi;
        if (turn < -Pi)
            turn += 2.0f * Pi;
        if (turn != 0.0f)
        {
            const float c = std::cos(turn), s = std::sin(turn);
            for (int i = 0; i < n; ++i)
                mOutline.data[i] = Rotate(mOutline.data[i] - position, c, s) + position;
        }
        CloseOutline(mOutline, n);
    }
    mPosition = mNewPosition = position;
    ClearPoseCarries();
    mOrientation = mNewOrientation = angle;
    for (int32_t& stamp : mMeshStamps)
        stamp = -1;
}

// The part along u is reversed and the part along v is kept, so the mirror line passes through
// axisPoint at right angles to axisAngle. With the axis at (10, 0) and angle 0, position (12, 3)
// goes to (8, 3). mShape and mLocalOutline are not changed here.
void MO::MirrorPose(VectorF axisPoint, float axisAngle)
{
    const VectorF u{std::cos(axisAngle), std::sin(axisAngle)};
    const VectorF v{-u.mY, u.mX};
    const VectorF d = mPosition - axisPoint;
    const float du = d.mX * u.mX + d.mY * u.mY;
    const float dv = d.mX * v.mX + d.mY * v.mY;
    mPosition = mNewPosition = axisPoint - u * du + v * dv;
    ClearPoseCarries();
    // Brought to the range from 0 to 2 * Pi: axis angle 0 and orientation 0.5 give -0.5, stored as
    // about 5.78.
    float a = std::fmod(2.0f * axisAngle - mOrientation, 2.0f * Pi);
    if (a < 0.0f)
        a += 2.0f * Pi;
    mOrientation = mNewOrientation = a;
    const int n = mOutline.count;
    // Points keep their indices, so the mirrored outline runs round in the opposite direction.
    for (int i = 0; i < n; ++i)
    {
        const VectorF p = mOutline.data[i] - axisPoint;
        const float pu = p.mX * u.mX + p.mY * u.mY;
        const float pv = p.mX * v.mX + p.mY * v.mY;
        mOutline.data[i] = axisPoint - u * pu + v * pv;
    }
    CloseOutline(mOutline, n);
}

}  // namespace SLV
