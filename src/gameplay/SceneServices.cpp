/*
 * Scene-wide helpers that act on state owned by other scene parts: switching assemblies on and
 * off, editor selection, the compass, zoom fade, sound loading, random numbers and radar updates.
 * Switching keeps each object's mActive flag in step with the active lists, which the per-step
 * work such as UpdateRadars walks. The selection methods start from the selected assembly and
 * carry its chosen member over into the scene or blueprint lists. The compass shares mCompass
 * between UpdateCompass, which changes it and the edit camera, and DrawCompass, which only reads
 * them.
 */
#include "gameplay/SceneServices.h"

#include <cmath>
#include <numbers>

#include "assembly/Assembly.h"
#include "assembly/SceneAssemblyMoves.h"
#include "audio/SoundMan.h"
#include "foundation/Pi.h"
#include "gameplay/Controller.h"
#include "gameplay/ScenePlayers.h"
#include "particles/PS.h"
#include "physics/AssemblyList.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "render/Texture.h"
#include "world/BlueprintEditLists.h"
#include "world/Light.h"
#include "world/SceneCameras.h"
#include "world/SceneDrawing.h"
#include "world/SceneEditMode.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneSounds.h"
#include "world/SceneStep.h"
#include "world/TO.h"

namespace SLV {

namespace {

// Brings an angle into the range from -Pi up to, but not including, Pi. std::fmod keeps the sign
// of its input, hence the correction for negative values. For 3.5 the steps give 6.64, 0.36 and
// finally -2.78.
float WrapToPi(float a)
{
    a = std::fmod(a + Pi, 2.0f * Pi);
    if (a < 0.0f)
        a += 2.0f * Pi;
    return a - Pi;
}

// Only ps itself is switched; its children are not visited. The early return for an unchanged
// state keeps a root from being added to the active list twice.
void SetPSTreeActive(PSList& list, PS* ps, bool on)
{
    if (!ps || ps->mActive == on)
        return;
    ps->mActive = on;
    if (ps->mParentPS)
        return;  // only roots stand in the active list
    if (on)
        list.mActivePSs.Add(ps);
    else
        list.RemoveFromActive(ps);
}

void LoadAll(SoundSetMan& sets)
{
    for (int32_t i = 0; i < sets.count; ++i)
        sets.data[i]->LoadSounds();
}

}  // namespace

// The flag and the active list must change together. Returning early when the state is unchanged
// prevents duplicate entries. The list passed in must be the one the assembly was activated in, or
// its entry would stay behind in the other one.
void SetAssemblyListActive(AssemblyList& list, Assembly* assembly, bool on)
{
    if (!assembly || assembly->mActive == on)
        return;
    assembly->mActive = on;
    BasicArray<Assembly*>& active = list.mActiveList;
    if (on)
    {
        active.Add(assembly);
        return;
    }
    for (int32_t i = 0; i < active.count; ++i)
        if (active.data[i] == assembly)
        {
            // The last entry takes the freed slot, so the order of the active list changes on
            // removal.
            active.data[i] = active.data[active.count - 1];
            active.SetSize(active.count - 1, active.capacity);
            return;
        }
}

// The parts are held by reference and must outlive this object.
SceneServices::SceneServices(SceneCore& core, SceneFields& fields, SceneCameras& cameras, SceneDrawing& drawing,
                             SceneSounds& sounds, ScenePlayers& players, SceneAssemblyMoves& moves)
    : SceneParts(PartsOf(core)),
      mFields(fields),
      mCameras(cameras),
      mDrawing(drawing),
      mSounds(sounds),
      mPlayers(players),
      mMoves(moves)
{
}

// Members are switched even when the assembly already had the wanted state, because only
// SetAssemblyListActive returns early for that. Its lights are not touched.
void SceneServices::SetAssemblyActive(Assembly* assembly, bool on)
{
    if (!assembly)
        return;
    SetAssemblyListActive(assembly->mSecondaryList ? mEditLists.mBlueprintEditAssemblies : mLists.mAssemblies, assembly,
                          on);
    for (int32_t i = assembly->mMOs.count - 1; i >= 0; --i)
        mLists.mMOs.SetActive(assembly->mMOs.data[i], on);
    for (int32_t i = assembly->mPSs.count - 1; i >= 0; --i)
        SetPSTreeActive(mLists.mPSs, assembly->mPSs.data[i], on);
    for (int32_t i = assembly->mJoints.count - 1; i >= 0; --i)
        mLists.mJoints.SetActive(assembly->mJoints.data[i], on);
}

// True when a zone at the point has mActiveZone set and also stands in mActiveFragments. The
// callback cannot end the walk, so once found is set the remaining calls return at once.
bool SceneServices::IsPointInActiveFragment(const VectorF& point) const
{
    bool found = false;
    mFields.ForEachZoneTOAt(point, [this, &found](TO* to) {
        if (found || !to->mActiveZone)
            return;
        for (int32_t i = 0; i < mLists.mActiveFragments.count; ++i)
            if (mLists.mActiveFragments.data[i] == to)
                found = true;
    });
    return found;
}

// The stored index may be negative or left over from a longer list, so it is checked on each call;
// callers must expect null.
Assembly* SceneServices::GetSelectedAssembly() const
{
    const AssemblyList& list = mLists.mAssemblies;
    return list.selected >= 0 && list.selected < list.count ? list.data[list.selected] : nullptr;
}

// Each assembly remembers one index per kind: 0 for MOs, 1 for joints, 2 for PSs, 3 for lights. An
// index out of range keeps the remembered one, so passing -1 selects the same member again. The
// result is then carried into the matching list's own selection.
void SceneServices::SelectAssemblyPart(int32_t kind, int32_t index)
{
    Assembly* a = GetSelectedAssembly();
    if (!a)
        return;
    // The order here, in counts and in the switch below must agree, since kind indexes all of
    // them.
    int32_t* kept[] = {&a->mSelectedMO, &a->mSelectedJoint, &a->mSelectedPS, &a->mSelectedLight};
    const int32_t counts[] = {a->mMOs.count, a->mJoints.count, a->mPSs.count, a->mLights.count};
    if (kind < 0 || kind > 3)
        return;
    int32_t& selected = *kept[kind];
    const int32_t count = counts[kind];
    if (index >= 0 && index < count)
        selected = index;
    // The remembered index can be stale: with 2 remembered and only two members left, it falls
    // back to 0.
    if (selected < 0 || selected >= count)
        selected = 0;
    // The index has been reset to 0 by now, but there is no member to look up.
    if (count == 0)
        return;
    switch (kind)
    {
    case 0:
    {
        // A member built in the blueprint editor is selected there.
        MO* mo = a->mMOs.data[selected];
        // The scene list is tried first. An MO in neither list leaves both selections and the mode
        // flag as they were.
        const int32_t at = mLists.mMOs.IndexOf(mo);
        if (at >= 0)
        {
            mLists.mMOs.selected = at;
            mMode.mBlueprintEditMOsOn = false;
        }
        else if (const int32_t twin = mEditLists.mBlueprintEditMOs.IndexOf(mo); twin >= 0)
        {
            mEditLists.mBlueprintEditMOs.selected = twin;
            mMode.mBlueprintEditMOsOn = true;
        }
        break;
    }
    case 1:
    {
        Joint* joint = a->mJoints.data[selected];
        // The joint's own flag picks the list, so unlike for MOs only one list is searched.
        const bool twin = joint->mInBlueprintEditorList;
        JointList& joints = twin ? mEditLists.mBlueprintEditJoints : mLists.mJoints;
        joints.selected = joints.IndexOf(joint);
        mMode.mBlueprintEditJointsOn = twin;
        break;
    }
    case 2:
        // If the PS is not in this list, the earlier selection stays.
        for (int32_t i = 0; i < mLists.mPSs.mPSs.count; ++i)
            if (mLists.mPSs.mPSs.data[i] == a->mPSs.data[selected])
                mLists.mPSs.mPSs.selected = i;
        break;
    // Only kind 3 gets here, as other values were turned away above.
    default:
        for (int32_t i = 0; i < mLists.mLights.GetCount(); ++i)
            if (mLists.mLights.GetAt(i) == a->mLights.data[selected])
                mLists.mLights.mLights.selected = i;
        break;
    }
}

// The first match wins and is made to blink. Without a match entry 0 is selected with no blink,
// and an empty list leaves the selection alone.
void SceneServices::SelectKelvanAssembly()
{
    AssemblyList& list = mLists.mAssemblies;
    if (list.count == 0)
        return;
    for (int32_t i = 0; i < list.count; ++i)
        if (list.data[i]->HasTag("Kelvan"))
        {
            list.selected = i;
            list.data[i]->mSelectionBlink = 1;
            return;
        }
    list.selected = 0;
}

// The nearest vehicle is chosen before its seats are looked at. If that one has no free mount
// joint, nothing happens and the next nearest is not tried.
void SceneServices::PutKelvanInsideVehicle()
{
    Controller* player = mPlayers.GetFirstLocalHumanController();
    if (!player || !player->mAssemblyLinked)
        return;
    Assembly* body = player->mAssemblyLinked;
    const VectorF p = body->GetApproxPos();
    Assembly* vehicle = nullptr;
    float best = 1000000.0f;
    for (int32_t i = mLists.mAssemblies.count - 1; i >= 0; --i)
    {
        Assembly* a = mLists.mAssemblies.data[i];
        if (!a->HasTag("Vehicle"))
            continue;
        const VectorF d = a->GetApproxPos() - p;
        const float distance = std::sqrt(d.mX * d.mX + d.mY * d.mY);
        // Starting at 1000000 also sets a limit: a vehicle that far away or farther is never
        // chosen. Of equal distances the higher index wins, as the loop runs downwards.
        if (distance < best)
        {
            best = distance;
            vehicle = a;
        }
    }
    if (!vehicle)
        return;
    // Only a seat the player may leave again.
    Joint* joint = vehicle->GetNearestFreeMountJoint(p, true);
    MO* torso = body->GetMOByName("Torso");
    // Both are checked before the move, so the body is never shifted without being mounted
    // afterwards.
    if (!joint || !torso)
        return;
    // The offset carries p onto the seat: from (100, 50) to a joint at (130, 40) the body moves by
    // (30, -10). Mounting follows once the body is there.
    mMoves.MoveAssemblyBy(body, 0.0f, p, joint->GetWorldPositionA() - p, false);
    body->MountToJoint(joint, torso, VectorF(), true);
}

void SceneServices::DrawCompass()
{
    const CompassState& c = mCompass;
    // The face turns with the edit camera; the ring and the hand stay still.
    static const char* const pictures[3] = {"Editor\\compass.png", "Editor\\compass_bg.png",
                                            "Editor\\compass_fg.png"};
    for (int32_t k = 0; k < 3; ++k)
    {
        Mesh& mesh = mHUDMeshes[k];
        // The lookup by name runs only while the mesh has no texture. The picture is drawn at its
        // own size and mSize is just the fallback, whereas UpdateCompass always tests the mouse
        // against a circle of diameter mSize.
        Texture* texture = mesh.mTexture ? mesh.mTexture : mesh.SetTextureByName(pictures[k]);
        const VectorF size = texture ? texture->GetSizeF() : VectorF(c.mSize, c.mSize);
        const RectF rect(c.mCenterX - size.mX * 0.5f, c.mCenterY - size.mY * 0.5f, c.mCenterX + size.mX * 0.5f,
                         c.mCenterY + size.mY * 0.5f);
        // The last picture turns blue while the camera follows gravity.
        const ColorRGBA color =
            k == 2 && c.mFollowGravity ? ColorRGBA(0, 190, 255, 255) : ColorRGBA(255, 255, 255, 255);
        mesh.SetRotatedRect(texture, rect, color, k == 0 ? -mCameras.mEditCamera.mOrientation : 0.0f);
    }
}

// A click inside the circle toggles gravity following, and a long enough drag turns the edit
// camera by hand. Hovering is decided first because clicks and drags count only while mHovered is
// set.
void SceneServices::UpdateCompass(const CompassMouse& input)
{
    const VectorF& mouse = input.mPosition;
    const bool leftHeld = input.mLeftHeld, leftPressed = input.mLeftPressed, leftReleased = input.mLeftReleased;
    const bool anyHeld = input.mAnyHeld, dragging = input.mDragging;
    const VectorF& mouseMove = input.mMove;
    CompassState& c = mCompass;
    const VectorF centre(c.mCenterX, c.mCenterY);
    const VectorF d = mouse - centre;
    const float r = c.mSize * 0.5f;
    const float distance = std::sqrt(d.mX * d.mX + d.mY * d.mY);
    // Hovering survives leaving the circle while a button is held, so a drag can go on outside it.
    if (distance > r && !anyHeld && !leftPressed)
        c.mHovered = false;
    // A drag that began elsewhere does not take hold of the compass when it crosses the circle:
    // either the press happens inside or no button is held.
    if (distance <= r && !leftReleased && (leftPressed || !anyHeld))
        c.mHovered = true;
    if (c.mHovered)
    {
        if (leftReleased && !dragging && distance <= r)
            c.mFollowGravity = !c.mFollowGravity;
        if (leftPressed)
            c.mDragBudget = 60.0f;
        const float moved = std::sqrt(mouseMove.mX * mouseMove.mX + mouseMove.mY * mouseMove.mY);
        if (leftHeld && dragging && moved > 0.0f)
        {
            // The first stretch of a drag is spent without turning, so a shaky click does not
            // rotate the view. With moves of 25 the budget goes 60, 35, 10, -15, and the fourth
            // move is the first to turn.
            if (c.mDragBudget > 0.0f)
                c.mDragBudget -= moved;
            else
            {
                // Must be cleared here, or the block at the end would overwrite the new target in
                // the same call.
                c.mFollowGravity = false;
                const VectorF before = d - mouseMove;
                // The angle from std::atan2 jumps at Pi, so the difference has to be wrapped:
                // going from 3.1 to -3.1 gives -6.2, which becomes a small turn of about 0.08.
                const float turn = WrapToPi(std::atan2(d.mY, d.mX) - std::atan2(before.mY, before.mX));
                // Subtracted because DrawCompass draws the face at the negative orientation; this
                // way the face follows the mouse.
                mCameras.mEditCamera.SetOrientationTarget(mCameras.mEditCamera.mOrientationTarget - turn);
            }
        }
    }
    // Runs whether or not the compass is hovered. Orientation, start and target are all set to the
    // same angle so that no earlier turn is left to pull the camera away.
    if (c.mFollowGravity)
    {
        const float g = WrapAngle(mFields.GetGravityAngleAtPoint(mCameras.mEditCamera.mPosition));
        mCameras.mEditCamera.SetOrientation(g);
        mCameras.mEditCamera.mOrientationStart = g;
        mCameras.mEditCamera.mOrientationTarget = g;
    }
}

// Gives 0 up to the inner limit, 1 from the outer limit on, and a straight line between. With
// limits 2 and 6, a zoom of 3 gives 0.25.
float SceneServices::GetZoomFade() const
{
    const float z = mCameras.GetFinalCamera().mZoom;
    if (z <= mZoomFadeInnerLimit)
        return 0.0f;
    const float span = mZoomFadeOuterLimit - mZoomFadeInnerLimit;
    // Written as a negated test so that a span that is not a number also ends here.
    if (!(span > 0.0f))
        return 1.0f;  // limits that meet would divide by zero
    const float f = (z - mZoomFadeInnerLimit) / span;
    return f < 1.0f ? f : 1.0f;
}

// Does nothing while there is no sound manager. Position, angle and gain come from the same final
// camera, so the sound matches the view.
void SceneServices::UpdateSoundListener()
{
    const Camera& camera = mCameras.GetFinalCamera();
    if (gSoundMan)
        gSoundMan->Update(camera.mPosition, camera.mOrientationAngle, GetSoundZoomGain(camera.mZoom), mStep.mDt);
}

void SceneServices::PreloadSounds()
{
    LoadAll(mSounds.mSoundSets);
    for (int32_t i = 0; i < mLists.mMOs.count; ++i)
        LoadAll(mLists.mMOs.data[i]->mSoundSets);
    for (int32_t i = 0; i < mLists.mLights.GetCount(); ++i)
        LoadAll(mLists.mLights.GetAt(i)->mSoundSets);
    // The table can have empty slots, so each entry is tested before use.
    for (int32_t i = 0; i < mLists.mPSs.mPSTable.count; ++i)
        if (PS* ps = mLists.mPSs.mPSTable.data[i])
            LoadAll(ps->mSoundSets);
}

void SceneServices::PreloadUITextures()
{
    // The UI folders' pictures load with the texture library's scan; the
    // HUD takes the logo once.
    Mesh& hud = mDrawing.mHUDMesh;
    if (!hud.mTexture)
        hud.SetTextureByName("SLV Logo\\GK Powered by Solvane.png");
}

// These four draw from the one generator in mStep, so an extra draw here can change what later
// draws return.
float SceneServices::GetRandom()
{
    return mStep.mRandom.GetRandom();
}
float SceneServices::GetRandomF(float max)
{
    return mStep.mRandom.GetRandomF(max);
}
float SceneServices::GetRandomF(float min, float max)
{
    return mStep.mRandom.GetRandomF(min, max);
}
float SceneServices::GetRandomFS(float min, float max)
{
    return mStep.mRandom.GetRandomFS(min, max);
}

// Radars are reached through the active assemblies, so those of inactive assemblies are not
// updated here.
void SceneServices::UpdateRadars()
{
    const BasicArray<Assembly*>& active = mLists.mAssemblies.mActiveList;
    for (int32_t i = active.count - 1; i >= 0; --i)
    {
        const RadarMan& radars = active.data[i]->mRadarMan;
        // Radar IDs are looked up in this scene's list, so a radar manager that belongs to another
        // scene is skipped.
        if (radars.GetScene() != mNames.mScene)
            continue;
        for (int32_t r = radars.mIDs.count - 1; r >= 0; --r)
            if (Radar* radar = mLists.mRadars.GetByID(radars.mIDs.data[r]))
                radar->Update(mStep.mDt);
    }
}

}  // namespace SLV
