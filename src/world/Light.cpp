/*
 * Holds a light's state and carries it through edits, time steps and links to an MO. Changes are
 * reported in two ways: mChanged flags the light itself as out of date, while MarkChanged enters
 * it once in its scene's list of changed lights, which the destructor must take it out of again.
 * Update writes the blink colour to mColorF and the flash strength to mFlashIntensity, and
 * UpdateQuadMesh joins the two. A light that follows an MO is moved by GetPosition, so that call
 * can change the light. The functions at the end fill the tables through which physics and sounds
 * reach a light.
 */
#include "world/Light.h"
#include "world/LightPhysicsLinks.h"
#include "world/LightSoundLinks.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "audio/Sound.h"
#include "audio/SoundLinks.h"
#include "foundation/Angle.h"
#include "foundation/File.h"
#include "foundation/Pi.h"
#include "foundation/Strings.h"
#include "physics/AssemblyLinks.h"
#include "physics/MO.h"
#include "physics/SceneLinks.h"
#include "render/Texture.h"
#include "render/TextureMan.h"
#include "world/SceneEditMode.h"
#include "world/SceneLists.h"
#include "world/SceneWorldLinks.h"

namespace SLV {

namespace {

ColorRGBAF ToFloat(const ColorRGBA& c)
{
    return {float(c.mRed) / 255.0f, float(c.mGreen) / 255.0f, float(c.mBlue) / 255.0f, float(c.mAlpha) / 255.0f};
}

// A t of 0 gives a and 1 gives b, alpha included. t is not clamped, so callers keep it within 0 to
// 1.
ColorRGBAF Blend(const ColorRGBAF& a, const ColorRGBAF& b, float t)
{
    return {a.mRed + (b.mRed - a.mRed) * t, a.mGreen + (b.mGreen - a.mGreen) * t,
            a.mBlue + (b.mBlue - a.mBlue) * t, a.mAlpha + (b.mAlpha - a.mAlpha) * t};
}

// p turned by (sin, cos) of an angle: counter-clockwise for positive angles.
VectorF Turned(const VectorF& p, float s, float c)
{
    // With s = 1 and c = 0, (1, 0) becomes (0, 1). Callers negate the sine to turn clockwise.
    return {p.mX * c - p.mY * s, p.mX * s + p.mY * c};
}

VectorF FromAngle(float a, float length)
{
    return {std::cos(a) * length, std::sin(a) * length};
}

}  // namespace

Light::Light()
{
    // The fixed seed starts each new light on the same random sequence.
    mRandom.SetSeed(1);
    SetTextureFN("Lights\\light1.png");
    mChanged = true;
}

// The scene's changed list and the MO's list hold plain pointers to the light, so it has to leave
// both before its memory goes.
Light::~Light()
{
    ReleaseOwnerSounds(mPlayingSounds, true);
    if (SceneCore* core = mInChangedList ? GetSceneCore(mScene) : nullptr)
    {
        BasicArray<Light*>& changed = ListsOf(core)->mChangedLights;
        for (int32_t i = changed.count - 1; i >= 0; --i)
            if (changed.data[i] == this)
            {
                // The entry is moved to the end and cut off, with the capacity kept. One removal
                // is enough, since MarkChanged never adds a light that is already listed.
                changed.MoveElement(i, changed.count - 1);
                changed.SetSize(changed.count - 1, changed.capacity);
                break;
            }
        mInChangedList = false;
    }
    if (mLinkedMO)
    {
        BasicArray<Light*>& linked = mLinkedMO->mLinkedLights;
        // Walks backwards and does not stop at the first match, so repeated entries go too and no
        // index is skipped after a removal.
        for (int32_t i = linked.count - 1; i >= 0; --i)
            if (linked.data[i] == this)
            {
                linked.MoveElement(i, linked.count - 1);
                linked.SetSize(linked.count - 1, linked.capacity);
            }
        mLinkedMO = nullptr;
    }
    if (gTextureMan && mTexture)
        gTextureMan->ReleaseTexture(mTexture);
    mTexture = nullptr;
}

void Light::SetName(const std::string& name)
{
    mName = name;
    CleanName(mName);
}

// Takes the radius as given, without the limits of SetRadius. A new colour alone does not queue
// the light.
void Light::SetLight(float x, float y, float radius, const ColorRGBA& color, bool doBlink)
{
    // The rays and the light tree entry follow a move or a new radius.
    const bool moved = !(mPosition == VectorF(x, y)) || radius != mRadius;
    mPosition = VectorF(x, y);
    mRadius = radius;
    mRadiusSq = radius * radius;
    mColor = color;
    mColorF = ToFloat(color);
    mDoBlink = doBlink;
    // A running blink now heads for the new colour, and the next period starts from it.
    mBlinkTo = mColorF;
    if (moved)
    {
        mChanged = true;
        MarkChanged();
    }
}

// Not a plain getter: it pulls the light to its MO and queues it if that moved it. The exact
// comparison keeps a light on a resting MO from being queued at each call.
VectorF Light::GetPosition()
{
    if (mLinkedMO && mFollowMOPosition)
    {
        const VectorF p = mLinkedMO->GetWorldPointFromLocalPoint(mLinkLocalPoint);
        if (!(p == mPosition))
        {
            mPosition = p;
            mChanged = true;
            MarkChanged();
        }
    }
    return mPosition;
}

// On a light that follows an MO this lasts only until the next GetPosition.
void Light::SetPosition(const VectorF& position)
{
    if (position == mPosition)
        return;
    mPosition = position;
    mChanged = true;
    MarkChanged();
}

void Light::MoveXY(const VectorF& offset)
{
    mPosition += offset;
    mChanged = true;
    MarkChanged();
}

// Limits come before the comparison: asking 80 of a ray light already at 50 gives 50 again and
// marks nothing. mRadiusSq must change together with mRadius, because IsPointLit tests against it.
void Light::SetRadius(float radius)
{
    radius = std::max(radius, 0.1f);
    if (mRayLight)
        radius = std::min(radius, 50.0f);
    if (radius == mRadius)
        return;
    mRadius = radius;
    mRadiusSq = radius * radius;
    mChanged = true;
    MarkChanged();
}

// Sets mChanged without MarkChanged, as a colour does not alter the place or size that the light
// tree files by.
void Light::SetColor(const ColorRGBA& color)
{
    if (color == mColor)
        return;
    mColor = color;
    mColorF = ToFloat(color);
    mChanged = true;
}

// The held texture is handed over with the new name and replaced by the result. Without a texture
// manager only the name is kept.
void Light::SetTextureFN(const std::string& name)
{
    mTextureFN = name;
    if (gTextureMan)
        mTexture = gTextureMan->AcquireTextureUtf8(name, mTexture);
    mChanged = true;
}

// Update leaves mColorF somewhere between the blink colours, so switching off has to restore the
// base colour.
void Light::SetDoBlink(bool blink)
{
    mDoBlink = blink;
    if (!blink)
        mColorF = ToFloat(mColor);
}

// A spot light is always a ray light too: turning the spot on turns rays on, and
// SetRayLight(false) drops the spot. Turning the spot off leaves the rays on.
void Light::SetSpotLight(bool spot)
{
    if (spot)
        SetRayLight(true);
    mSpotLight = spot;
    mChanged = true;
}

void Light::SetSpotLightAngle(float angle)
{
    if (angle != mSpotLightAngle)
        mChanged = true;
    mSpotLightAngle = angle;
}

// The full width of the cone in radians; half of it lies on each side of mSpotLightAngle.
void Light::SetSpotLightConeAngle(float angle)
{
    if (angle != mSpotLightConeAngle)
        mChanged = true;
    mSpotLightConeAngle = angle;
}

void Light::SetRayLight(bool ray)
{
    if (ray)
    {
        if (!mRayLight)
            mChanged = true;
        mRayLight = true;
        return;
    }
    mRayLight = false;
    mSpotLight = false;
    mChanged = true;
}

// Each ray stores its direction times the falloff, so the rays are prepared again, after the new
// value is in place.
void Light::SetRayLightTOFalloff(float falloff)
{
    mRayLightTOFalloff = falloff;
    mChanged = true;
    mMeshChanged = true;
    PrepareRays();
}

// The cell count is the disc's area over a cell's area: radius 7 with cells of 0.25 gives 153.94 /
// 0.0625, cut to 2463. A cell size of 0 or less reports 0 instead of dividing.
std::string Light::GetRaysInfo() const
{
    int64_t cells = 0;
    if (mCellSize > 0.0f)
        cells = int64_t(Pi * mRadius * mRadius / (mCellSize * mCellSize));
    return "fragsc: " + std::to_string(cells) + ", searched: " + std::to_string(mCellsSearched);
}

bool Light::MakeFlash(float fadeIn, float hold, float fadeOut, bool deleteAfter)
{
    mFlashFadeIn = fadeIn;
    mFlashHold = hold;
    mFlashFadeOut = fadeOut;
    mDeleteAfterFlash = deleteAfter;
    mFlashOn = true;
    if (deleteAfter)
        mToDelete = false;  // the light goes only once the flash is over
    const float total = fadeIn + hold + fadeOut;
    // Replaces the timer whole, so a flash begun during another starts again from time 0.
    mFlashTimer = Timer{.mTimeLimit = total, .mHasLimit = total > 0.0f};
    mFlashIntensity = 0.0f;
    return total > 0.0f;
}

// The MO itself can be returned because it is a PhysicsLinkCalls; it is passed over when its
// mLinks is null.
const PhysicsLinkCalls* Light::AssemblyCalls() const
{
    if (mLinkedMO && mLinkedMO->mLinks)
        return mLinkedMO;
    const SceneCore* core = GetSceneCore(mScene);
    return core && ListsOf(core)->mAssemblies.mLinks ? &ListsOf(core)->mAssemblies : nullptr;
}

// A linked assembly whose name cannot be asked for, because AssemblyCalls gives null, reads as
// "No".
std::string Light::ToString() const
{
    const PhysicsLinkCalls* calls = AssemblyCalls();
    const std::string* assemblyName = mLinkedAssembly && calls ? &calls->GetAssemblyName(mLinkedAssembly) : nullptr;
    return "Light, name: " + mName + "; linked to MO: " + (mLinkedMO ? "\"" + mLinkedMO->mName + "\"" : "No") +
           "; linked to assembly: " + (assemblyName ? "\"" + *assemblyName + "\"" : "No");
}

// One random number blends all channels, so the target lies on the straight line between the two
// blink colours. Equal blink times take no second number, which affects what later draws return.
void Light::DrawBlinkPeriod()
{
    const float r = mRandom.GetRandom();
    mBlinkTo = Blend(ToFloat(mBlinkColor1), ToFloat(mBlinkColor2), r);
    float period = mBlinkTime.mX;
    if (mBlinkTime.mX != mBlinkTime.mY)
        period = mRandom.GetRandomF(mBlinkTime.mX, mBlinkTime.mY);
    mBlinkTimer = Timer{.mTimeLimit = period, .mHasLimit = period > 0.0f};
}

void Light::Update(float dt)
{
    if (mDoBlink)
    {
        mMeshChanged = true;
        mBlinkTimer.Update(dt);
        if (mBlinkTimer.mTime >= mBlinkTimer.mTimeLimit)
        {
            // The next blend starts at the colour the last one aimed for, so the light does not
            // jump. The new timer starts at 0, and time past the old limit is dropped.
            mBlinkFrom = mBlinkTo;
            DrawBlinkPeriod();
        }
        // With a period of 0.4 and 0.1 gone, f is 0.25. A period of 0 keeps f at 0, showing
        // mBlinkFrom, and draws a new target at each step.
        float f = 0.0f;
        if (mBlinkTimer.mTimeLimit > 0.0f)
            f = mBlinkTimer.mTime >= mBlinkTimer.mTimeLimit ? 1.0f : mBlinkTimer.mTime / mBlinkTimer.mTimeLimit;
        mColorF = Blend(mBlinkFrom, mBlinkTo, f);
    }
    if (mFlashOn)
    {
        mMeshChanged = true;
        if (mFlashTimer.mTimeLimit <= 0.0f)
        {
            mFlashOn = false;
            return;
        }
        mFlashTimer.Update(dt);
        const float t = mFlashTimer.mTime;
        // With 0.5 in, 1 hold and 0.5 out, time 0.25 gives 0.5, time 1 gives 1 and time 1.75 gives
        // 0.5. A fade-in of 0 never reaches the first division, and the maximum stops a step past
        // the end from going negative.
        if (t < mFlashFadeIn)
            mFlashIntensity = t / mFlashFadeIn;
        else if (t < mFlashFadeIn + mFlashHold)
            mFlashIntensity = 1.0f;
        else
            mFlashIntensity = std::max(0.0f, 1.0f - (t - mFlashFadeIn - mFlashHold) / mFlashFadeOut);
        if (t >= mFlashTimer.mTimeLimit)
        {
            mFlashOn = false;
            // The check keeps a light that is already marked from entering the deletion list
            // twice.
            if (mDeleteAfterFlash && !mToDelete)
                QueueForDeletion();
        }
    }
}

// Queues the id, not the pointer. A blueprint editor light is only flagged. Callers check
// mToDelete first, as nothing here stops a second entry.
void Light::QueueForDeletion()
{
    mToDelete = true;
    if (SceneCore* core = mBlueprintEditorLight ? nullptr : GetSceneCore(mScene))
        ListsOf(core)->mLightsToDelete.Add(mID);
}

// The blink start must be set before the draw, which supplies only the target and the timer. The
// random generator is not seeded again, so the blinking differs from one reset to the next.
void Light::Reset()
{
    mSwitchedOn = !mStartsSwitchedOff;
    mColorF = ToFloat(mColor);
    mBlinkFrom = mColorF;
    DrawBlinkPeriod();
    mChanged = true;
    MarkChanged();
}

// mInChangedList limits the light to one entry. Whoever empties the list must clear the flag too,
// or later changes of this light are not queued.
void Light::MarkChanged()
{
    SceneCore* core = mBlueprintEditorLight || mInChangedList ? nullptr : GetSceneCore(mScene);
    if (!core)
        return;
    mInChangedList = true;
    ListsOf(core)->mChangedLights.Add(this);
}

void Light::MirrorLinkHorizontally()
{
    mLinkLocalPoint.mX = -mLinkLocalPoint.mX;
    // Mirroring across the vertical axis turns an angle a into Pi - a. fmod keeps the sign, hence
    // the added turn: 270 degrees gives -90, then 270 again, so a light pointing down still points
    // down.
    float a = std::fmod(Pi - mLinkLocalAngle, TwoPi);
    mLinkLocalAngle = a < 0.0f ? a + TwoPi : a;
    // Called for its side effect: a following light moves to the mirrored point at once.
    GetPosition();
}

void Light::SetIncludeInScene(bool include)
{
    const bool wasIncluded = mIncludeInScene;
    mIncludeInScene = include;
    // The edit id is looked at only when the light goes from left out to included. It is kept if
    // it is valid and no other has it; otherwise the scene's next one is taken.
    SceneCore* core = include && !wasIncluded ? GetSceneCore(mScene) : nullptr;
    if (core && (mSceneID < 0 || !IsEditIdUniqueInScene(mScene, mSceneID, this)))
        mSceneID = EditModeOf(core)->mNextEditId++;
}

// The light does not outlive its assembly link: it is queued for deletion as well.
void Light::DetachFromAssembly()
{
    mLinkedAssembly = nullptr;
    if (!mToDelete)
        QueueForDeletion();
}

void Light::RemoveSound(Sound* sound)
{
    for (int32_t i = mPlayingSounds.count - 1; i >= 0; --i)
        if (mPlayingSounds.data[i] == sound)
        {
            mPlayingSounds.MoveElement(i, mPlayingSounds.count - 1);
            mPlayingSounds.SetSize(mPlayingSounds.count - 1, mPlayingSounds.capacity);
        }
}

// t runs from -1 to 1 across the arc: 0 is the middle, 1 the clockwise edge and -1 the
// counter-clockwise edge.
VectorF Light::GetConePoint(float t) const
{
    return mPosition + FromAngle(mSpotLightAngle - mSpotLightConeAngle / 2.0f * t, mRadius);
}

RectF Light::GetRotatedBounds(const Angle& angle) const
{
    // Clockwise by the angle.
    auto turn = [&](const VectorF& p) { return Turned(p, -angle.mSinAngle, angle.mCosAngle); };
    const VectorF p = turn(mPosition);
    // A circle looks the same at any angle, so only its centre is turned.
    if (!mSpotLight)
    {
        const VectorF r(mRadius, mRadius);
        return {p - r, p + r};
    }
    RectF bounds(p, p);
    // Nine arc points, from t = -1 to 1 in steps of 0.25, widen a box that starts at the light
    // itself.
    for (int32_t i = 0; i <= 8; ++i)
    {
        const VectorF q = turn(GetConePoint(-1.0f + 0.25f * float(i)));
        bounds.mP1 = VectorF(std::min(bounds.mP1.mX, q.mX), std::min(bounds.mP1.mY, q.mY));
        bounds.mP2 = VectorF(std::max(bounds.mP2.mX, q.mX), std::max(bounds.mP2.mY, q.mY));
    }
    return bounds;
}

RectF Light::ComputeBounds()
{
    mBounds = GetRotatedBounds(Angle());
    return mBounds;
}

// A fixed box of 2 by 2 units about the turned centre, whatever the radius.
RectF Light::GetSelectionBounds(const Angle& angle) const
{
    const VectorF p = Turned(mPosition, -angle.mSinAngle, angle.mCosAngle);
    return {p - VectorF(1.0f, 1.0f), p + VectorF(1.0f, 1.0f)};
}

// A point exactly at the radius counts as within reach. For a spot, the point's side of each cone
// edge is then tested by the sign of a cross product.
bool Light::IsPointLit(const VectorF& point) const
{
    const VectorF d = point - mPosition;
    if (d.mX * d.mX + d.mY * d.mY > mRadiusSq)
        return false;
    if (!mSpotLight)
        return true;
    const VectorF a = FromAngle(mSpotLightAngle + mSpotLightConeAngle / 2.0f, mRadius);
    const VectorF b = FromAngle(mSpotLightAngle - mSpotLightConeAngle / 2.0f, mRadius);
    auto cross = [](const VectorF& p, const VectorF& q) { return p.mX * q.mY - p.mY * q.mX; };
    const bool s = cross(d, a) > 0.0f;
    const bool u = cross(d, b) < 0.0f;
    // Up to half a turn the point must be inside both edges; in a wider cone one is enough. At 60
    // degrees cross(a, b) is negative, so both are needed; at 270 degrees it is positive.
    return cross(a, b) > 0.0f ? (s || u) : (s && u);
}

// Turns clockwise for a positive angle: a light at (1, 0) from the centre goes to (0, -1) after a
// quarter turn. The spot angle therefore loses the same amount.
void Light::RotateAround(const VectorF& center, float angle)
{
    mPosition = center + Turned(mPosition - center, -std::sin(angle), std::cos(angle));
    if (angle != 0.0f)
        mChanged = true;
    mSpotLightAngle -= angle;
    MarkChanged();
}

namespace {

// Offset from the pivot turned by -theta, one component negated, turned back.
VectorF Reflect(const VectorF& offset, const Angle& axis, bool negateX)
{
    VectorF local = Turned(offset, -axis.mSinAngle, axis.mCosAngle);
    if (negateX)
        local.mX = -local.mX;
    else
        local.mY = -local.mY;
    return Turned(local, axis.mSinAngle, axis.mCosAngle);
}

}  // namespace

void Light::MirrorXAround(const VectorF& point, const Angle& axis)
{
    mPosition = point + Reflect(mPosition - point, axis, true);
    // The spot direction is mirrored as a unit vector without the pivot, and atan2 brings it back
    // as an angle from -Pi to Pi. With an unturned axis, 60 degrees becomes 120.
    const VectorF d = Reflect(FromAngle(mSpotLightAngle, 1.0f), axis, true);
    const float angle = std::atan2(d.mY, d.mX);
    if (angle != mSpotLightAngle)
        mChanged = true;
    mSpotLightAngle = angle;
    MarkChanged();
}

void Light::MirrorYAround(const VectorF& point, const Angle& axis)
{
    mPosition = point + Reflect(mPosition - point, axis, false);
    // Here the other component is negated: with an unturned axis, 60 degrees becomes -60.
    const VectorF d = Reflect(FromAngle(mSpotLightAngle, 1.0f), axis, false);
    const float angle = std::atan2(d.mY, d.mX);
    if (angle != mSpotLightAngle)
        mChanged = true;
    mSpotLightAngle = angle;
    MarkChanged();
}

void Light::MirrorX(const Angle& axis)
{
    MirrorXAround(VectorF(), axis);
}

void Light::MirrorY(const Angle& axis)
{
    MirrorYAround(VectorF(), axis);
}

// The flash scales only the alpha, and on a copy, so mColorF stays intact for the next frame.
void Light::UpdateQuadMesh()
{
    ColorRGBAF c = mColorF;
    c.mAlpha *= mFlashIntensity;
    const VectorF r(mRadius, mRadius);
    mQuadMesh.SetQuad(mTexture, RectF(mPosition - r, mPosition + r), c.GetColorRGBA(), false, false);
}

// Copies by writing the other light to a File in memory and reading it back; without the seek,
// Load would start behind the data. The assignments come after Load so that their values are the
// ones that remain.
void Light::CopyFrom(const Light& other)
{
    File file;
    other.Save(file);
    file.Seek(0);
    Load(file, false);
    mColorF = other.mColorF;
    mTextureFN = other.mTextureFN;
    if (gTextureMan)
        mTexture = gTextureMan->AddRef(other.mTexture, mTexture);
    mBlinkFrom = other.mBlinkFrom;
    mBlinkTo = other.mBlinkTo;
    mBlinkTimer = other.mBlinkTimer;
    mLinkLocalPoint = other.mLinkLocalPoint;
    mLinkLocalAngle = other.mLinkLocalAngle;
    mFollowMOPosition = other.mFollowMOPosition;
    mFollowMORotation = other.mFollowMORotation;
}

}  // namespace SLV

namespace SLV {

namespace {

// The physics' table of what an MO asks of its linked lights.
void ClearMOLink(Light* light)
{
    // Clears only the light's side. From then on the destructor no longer searches the MO's list.
    light->mLinkedMO = nullptr;
}

void SetLightHidden(Light* light, bool hidden)
{
    light->mHidden = hidden;
}

VectorF LinkLocalPoint(const Light* light)
{
    return light->mLinkLocalPoint;
}

void SetMOLink(Light* light, MO* mo, VectorF localPoint)
{
    // The caller has to enter the light in the MO's mLinkedLights; that is not done here.
    light->mLinkedMO = mo;
    light->mLinkLocalPoint = localPoint;
}

void UpdateFromMO(Light* light, float moAngle)
{
    // Called to move the light; the result is not needed.
    light->GetPosition();
    if (light->mSpotLight && light->mFollowMORotation)
    {
        // mLinkLocalAngle is the offset from the MO: 0.5 and 0.2 give 0.7. An unchanged angle
        // leaves the light unmarked.
        const float angle = moAngle + light->mLinkLocalAngle;
        if (angle != light->mSpotLightAngle)
        {
            light->mSpotLightAngle = angle;
            light->mChanged = true;
            light->MarkChanged();
        }
    }
}

void MirrorLink(Light* light)
{
    light->MirrorLinkHorizontally();
}

const std::string& LightName(const Light* light)
{
    return light->mName;
}

}  // namespace

void LinkLightsToPhysics(LightLinks& links)
{
    links.setHidden = SetLightHidden;
    links.clearMOLink = ClearMOLink;
    links.linkLocalPoint = LinkLocalPoint;
    links.setMOLink = SetMOLink;
    links.updateFromMO = UpdateFromMO;
    links.name = LightName;
    links.mirrorLink = MirrorLink;
}

// The sound front's view of a light as the owner of sounds.
void LinkLightsToSounds(SoundOwnerTables& tables)
{
    // The casts are valid only if the owner was passed as a Light pointer, as PlaySound and
    // PlaySoundLoop do with this.
    tables.rows[SoundOwnerLight] = {
        [](void* owner) { return static_cast<Light*>(owner)->GetPosition(); },
        [](void* owner) { return static_cast<Light*>(owner)->mScene; },
        [](void* owner, Sound* sound) { static_cast<Light*>(owner)->mPlayingSounds.Add(sound); },
        [](void* owner, Sound* sound) { RemoveSoundFromList(static_cast<Light*>(owner)->mPlayingSounds, sound); },
        nullptr};
}

}  // namespace SLV
