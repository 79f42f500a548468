/*
 * Once per step each controller goes through a fixed sequence: its own update, its camera, the
 * aimed construct, placing, the blueprint menu, the tool requests, the scan effect and last the
 * hologram under its aim. The steps pass their results on in Controller fields: the chosen
 * blueprint, the construct being placed, the construct aimed at, and the flags that mark a Tool1
 * or Tool2 press as used up. The order matters, because the menu and tool steps read the aim and
 * flags set just before them.
 */
#include "gameplay/SceneHolograms.h"

#include <cmath>
#include <numbers>

#include "assembly/Assembly.h"
#include "assembly/Construct.h"
#include "assembly/SceneAssemblyMoves.h"
#include "foundation/Geometry.h"
#include "foundation/Pi.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerList.h"
#include "gameplay/SceneConstructs.h"
#include "gameplay/ScenePlayers.h"
#include "particles/PS.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "script/RadarSignal.h"
#include "world/BlueprintEditLists.h"
#include "world/SceneCameras.h"
#include "world/SceneEditMode.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"

namespace SLV {

namespace {

float WrapToPi(float x)
{
    // fmod keeps the sign of its first argument, so an x below -Pi comes out too low and needs one
    // more turn. For x = -4 the line gives -4 again, and adding 2 Pi makes it 2.283.
    float r = std::fmod(x + Pi, 2.0f * Pi) - Pi;
    if (r < -Pi)
        r += 2.0f * Pi;
    return r;
}

bool Inside(const RectF& r, const VectorF& p)
{
    return p.mX >= r.mP1.mX && p.mX <= r.mP2.mX && p.mY >= r.mP1.mY && p.mY <= r.mP2.mY;
}

}  // namespace

// The five scene objects are held by reference, so they have to outlive this one.
SceneHolograms::SceneHolograms(SceneCore& core, ScenePlayers& players, SceneFields& fields, SceneConstructs& constructs,
                               SceneCameras& cameras, SceneAssemblyMoves& moves)
    : SceneParts(PartsOf(core)),
      mPlayers(players),
      mFields(fields),
      mConstructs(constructs),
      mCameras(cameras),
      mMoves(moves)
{
}

void SceneHolograms::UpdateHolograms()
{
    for (int32_t i = 0; i < mRuntime.mControllers->Count(); ++i)
    {
        Controller& p = *mRuntime.mControllers->At(i);
        Assembly* a = p.mAssemblyLinked;
        if (mPlayers.mCheatFullResources)
        {
            p.mResMetals = p.mResCarbon = p.mResWater = p.mResSilicon = p.mAurium = 1000.0f;
            p.mHasCheatedResources = true;
        }
        p.Update(mStep.mDt);
        UpdateCamera(p, a);
        const BlueprintMenu& menu = p.mBlueprintMenu;
        // While the menu is open or animating, aiming, placing and the tools stand still, but the
        // camera, the scan effect, the blinks and FollowAim go on with the last aimed construct.
        const bool idle = !menu.mOpen && !menu.IsAnimating();
        if (a && idle)
        {
            // Placing a hologram sets this timer to 0.5 and aims at the new construct. Until it
            // runs out there is no new search, so the aim stays on that construct even if the
            // mouse has moved on.
            if (p.mHologramTimer <= 0.0f)
                UpdateAimedConstruct(p, *a);
            if (UpdatePlacing(p, *a))
                OpenMenuOnClick(p, *a);
            UpdateToolRequests(p, *a);
        }
        if (a)
            FireScanEffect(p, *a);
        p.UpdateBlinks(mStep.mDt);
        FollowAim(p);
    }
}

void SceneHolograms::UpdateCamera(Controller& p, Assembly* a)
{
    Camera& camera = p.mCamera;
    if (!mMode.mEditMode)
    {
        camera.mPositionTarget = p.GetFocusPoint();
        const VectorF g = mFields.mRadialGravity ? mLists.mWorldGrid.GetGravityAt(camera.mPosition) : mFields.mGravity;
        // Gravity along negative y gives 0, the upright view. The sum can drop to -Pi / 2, so
        // negative angles gain a full turn: gravity (-1, -1) gives -3 Pi / 4 + Pi / 2 = -Pi / 4,
        // stored as 7 Pi / 4.
        float angle = std::fmod(std::atan2(g.mY, g.mX) + Pi * 0.5f, 2.0f * Pi);
        if (angle < 0.0f)
            angle += 2.0f * Pi;
        camera.mOrientationTarget = angle;
    }
    camera.mTargetVelocity = a ? a->GetApproxVelocity() : VectorF();
    camera.Update(mStep.mDt, 0.05f, 0, nullptr);
}

void SceneHolograms::UpdateAimedConstruct(Controller& p, Assembly& a)
{
    // The construct being placed comes first, then the one already aimed at while assembling is
    // under way, so sweeping the aim away doesn't switch targets in mid-work. A search is made
    // only when neither applies.
    Construct* found = p.mPlacingConstruct;
    if (!found && a.mAssemblingTime > 0.0f)
        found = p.mAimingAtConstruct;
    if (!found)
    {
        const VectorF from = a.GetApproxPos();
        const VectorF d = p.AimPoint() - from;
        const float length = d.GetLength();
        // The search reaches 10 units whatever the distance of the aim point: an offset of (3, 4)
        // has length 5 and is doubled to (6, 8). With no offset there is no direction to scale, so
        // it looks along positive x.
        const VectorF to = length > 0.0f ? from + d * (10.0f / length) : from + VectorF(10.0f, 0.0f);
        found = FindConstructOnSegment(from, to);
    }
    if (found)
    {
        if (found != p.mAimingAtConstruct)
            found->RestartHologramFlicker();
        p.mAimingAtConstruct = found;
        return;
    }
    p.mAimingAtConstruct = nullptr;
    // A Tool2 press with nothing aimed at is a fresh click, so its release may open the menu in
    // OpenMenuOnClick.
    if (p.BtnPress(Action::Tool2))
        p.mTool2Consumed = false;
}

bool SceneHolograms::UpdatePlacing(Controller& p, Assembly& a)
{
    if (!p.mCanAssemble)
    {
        if (p.mPlacingConstruct)
            mConstructs.InterruptConstruct(mConstructs.GetConstructIndex(p.mPlacingConstruct), false);
        p.mPlacingConstruct = nullptr;
        p.mChosenBlueprint.clear();
        return false;
    }
    Construct* k = p.mPlacingConstruct;
    if (!k)
        return true;
    // Set on every step with a hologram in hand, so that the release of a Tool2 press that cancels
    // it doesn't open the menu as well.
    p.mTool2Consumed = true;
    const bool valid = IsHologramPlacementValid(&p, k);
    // The two flags have opposite meanings, so equal values mean the stored one is out of date.
    // The tint is changed only on such a switch.
    if (valid == k->mHologramInvalid)
    {
        p.TintHologram(!valid);
        k->mHologramInvalid = !valid;
    }
    const bool place = p.BtnPress(Action::Tool1);
    const bool cancel = p.BtnPress(Action::Tool2) || p.BtnPress(Action::Prone) || p.BtnPress(Action::Pickup);
    if (cancel)
    {
        if (p.BtnPress(Action::Prone) || p.BtnPress(Action::Tool1))
            p.mTool2Consumed = false;
        // Cancelling wins over placing when both are pressed in one step. The construct is not
        // removed here; being expired with a negative lifetime, it is passed over by
        // FindConstructOnSegment and can't be revived by aiming at it.
        k->mExpired = true;
        k->mLifetime = -2.0f;
        p.mChosenBlueprint.clear();
        p.mPlacingConstruct = nullptr;
        p.mAimingAtConstruct = nullptr;
        a.PlaySound("Hologram Placed Cancel");
    }
    else if (place && valid)
    {
        if (p.BtnPress(Action::Jump))
            p.mTool2Consumed = true;
        // Tool1 also drives the atomizer, and UpdateToolRequests runs later in this same step, so
        // the press has to be marked as used here.
        p.mTool1Consumed = true;
        p.mBlueprintMenu.SetNew(k->mBlueprintName, false);
        p.mAimingAtConstruct = k;
        p.mHologramTimer = 0.5f;
        p.mChosenBlueprint.clear();
        p.mPlacingConstruct = nullptr;
        a.mAssemblerActive = true;
        a.PlaySound("Hologram Placed");
    }
    else if (place)
        a.PlaySound("Hologram Placed Wrong");
    return true;
}

void SceneHolograms::OpenMenuOnClick(Controller& p, Assembly& a)
{
    BlueprintMenu& menu = p.mBlueprintMenu;
    bool hasEntry = false;
    for (int32_t c = 0; c < menu.mCategories.count && !hasEntry; ++c)
        hasEntry = menu.mCategories.data[c]->mEntries.count > 0;
    // A click is a release of Tool2 after less than 0.5 of hold time, with nothing aimed at or in
    // hand. An assembly that is dead or a menu without a single entry opens nothing.
    if (!p.BtnRelease(Action::Tool2) || p.mAimingAtConstruct || p.mTool2HoldTime >= 0.5f || !hasEntry ||
        p.mPlacingConstruct || a.mDead)
        return;
    if (p.mTool2Consumed)
    {
        p.mTool2Consumed = false;
        return;
    }
    // Local players take turns between the top and the middle of the screen.
    int32_t n = 0;
    // The count includes this player, so the first local player has n = 1 and the second n = 2.
    // With a viewport 720 high, the first menu opens at y = 460 and the second at y = 100.
    for (int32_t i = 0; i < mRuntime.mControllers->Count(); ++i)
    {
        const Controller* c = mRuntime.mControllers->At(i);
        if (c->mIsPlayer && c->mIsOnThisComputer)
            ++n;
        if (c == &p)
            break;
    }
    const VectorF size = mCameras.mEditCamera.mViewportSize;
    const float x = mLists.mLayers.InvertLayerTransform(a.GetApproxPos(), 0).mX * size.mX;
    const float y = n % 2 == 0 ? 100.0f : size.mY * 0.5f + 100.0f;
    menu.OpenAt(VectorF(x, y));
    a.PlaySound("Show BP Menu");
}

void SceneHolograms::UpdateToolRequests(Controller& p, Assembly& a)
{
    const float dt = mStep.mDt;
    if (p.mCanAtomize)
    {
        if (p.mTool1Consumed)
        {
            // The press that placed a hologram fires nothing until it is let go.
            if (p.BtnRelease(Action::Tool1))
                p.mTool1Consumed = false;
        }
        else
        {
            if (p.BtnPress(Action::Tool1) || p.BtnRelease(Action::Tool1))
                a.mAtomizerWarmup = 0.0f;
            if (p.Btn(Action::Tool1))
            {
                a.mAtomizerWarmup += dt;
                // Adding the interval back, instead of setting the timer to it, carries the
                // remainder over and keeps the mean rate at 60 requests per unit of time. With a
                // dt of 1/120 a request falls on every second step.
                a.mAtomizerTickTimer -= dt;
                if (a.mAtomizerTickTimer < 0.0f)
                {
                    a.mAtomizeRequest = true;
                    a.mAtomizerTickTimer += 1.0f / 60.0f;
                }
            }
        }
    }
    // The refill comes before the countdown, so a value below zero is still there when this method
    // ends and is only raised on the next call.
    if (a.mAssemblerTickTimer < 0.0f)
        a.mAssemblerTickTimer += 1.0f / 60.0f;
    a.mAssemblerTickTimer -= dt;
    if (!p.mCanAssemble)
        a.mAssemblerActive = false;
    else if (p.BtnPress(Action::Tool2))
    {
        // A Tool2 press during assembling just stops the work; the construct is interrupted only
        // by a press made when no assembling is going on. Tool1 works as a toggle in the same way,
        // starting the Assembler only from rest.
        if (a.mAssemblingTime > 0.0f)
            a.mAssemblerActive = false;
        else if (p.mAimingAtConstruct)
        {
            mConstructs.InterruptConstruct(mConstructs.GetConstructIndex(p.mAimingAtConstruct), true);
            a.mAssemblerActive = false;
        }
    }
    else if (p.BtnPress(Action::Tool1))
        a.mAssemblerActive = a.mAssemblingTime <= 0.0f;
    if (a.mAssemblerActive)
        a.mAssemblerHoldTime += dt;
    if (!p.mAimingAtConstruct)
        a.mAssemblerActive = false;
    // The warm-up starts again with each run of the Assembler.
    if (!a.mAssemblerActive)
        a.mAssemblerHoldTime = 0.0f;
}

void SceneHolograms::FireScanEffect(Controller& p, Assembly& a)
{
    Construct* k = p.mAimingAtConstruct;
    if (!p.mCanAssemble || !k)
        return;
    PS* ps = nullptr;
    // Searching from the end picks the last effect of that name if there are several.
    for (int32_t i = a.mPSs.count - 1; i >= 0 && !ps; --i)
        if (a.mPSs.data[i]->mName == "Tool Assembler Scan")
            ps = a.mPSs.data[i];
    Assembly* hologram = mEditLists.mBlueprintEditAssemblies.GetByID(k->mHologramAssemblyID);
    if (!ps || !hologram)
        return;
    VectorF target = hologram->GetApproxPos();
    // A random index needs at least one MO; a hologram without any is scanned at its approximate
    // position.
    if (hologram->mMOs.count > 0)
    {
        MO* mo = hologram->mMOs.data[mStep.mRandom.GetRandomIndex(hologram->mMOs.count)];
        target = mo->GetWorldPointFromLocalPoint(mo->GetRandomOutlinePoint());
    }
    ps->mLine = target - ps->ComputePosition();
    ps->EmitBoom(false);
}

void SceneHolograms::MoveHologram(Construct& k, float turn, const VectorF& offset, float angle)
{
    Assembly* hologram = mEditLists.mBlueprintEditAssemblies.GetByID(k.mHologramAssemblyID);
    if (!hologram)
        return;
    // The turn is about the construct's old position, so this must come before mPosition is moved.
    // The caller passes turn as the difference between angle and the current orientation, or the
    // construct and its hologram would drift apart.
    mMoves.MoveAssemblyBy(hologram, turn, k.mPosition, offset, true);
    k.mPlacementOffset = k.mPlacementOffset.GetRotatedLeft(turn);
    k.mPosition += offset;
    k.mOrientation = angle;
    hologram->UpdateDrawMeshes();
}

void SceneHolograms::FollowAim(Controller& p)
{
    const std::string& chosen = p.mChosenBlueprint;
    Construct* k = p.mPlacingConstruct;
    if (chosen.empty())
    {
        // A hologram left behind runs out its lifetime.
        p.mPlacingConstruct = nullptr;
        return;
    }
    if (k && k->mBlueprintName != chosen)
    {
        p.mPlacingConstruct = nullptr;
        k = nullptr;
    }
    const VectorF aim = p.AimPoint();
    if (k)
    {
        const VectorF d = aim - k->mPosition;
        const float held = WrapToPi(p.mHologramAngle + GetUpAngleAt(&mLists, k->mPosition));
        // The distance is squared, so the hologram stays put within 0.01 units of the aim. The
        // angle is compared after wrapping, so orientations a full turn apart count as equal.
        if (d.GetLengthSquared() > 0.0001f || std::fabs(WrapToPi(k->mOrientation - held)) > 0.0001f)
        {
            // The up direction is taken again at the new place, as it may differ there. Wrapping
            // picks the shorter way round: from 6.2 to 0.1 the turn is 0.183, not -6.1.
            const float angle = p.mHologramAngle + GetUpAngleAt(&mLists, aim);
            MoveHologram(*k, WrapToPi(angle - k->mOrientation), d, angle);
        }
        return;
    }
    // If no construct is made, the choice remains set and the next step tries again.
    k = mConstructs.AddConstruct(chosen + ".png", aim, 0.0f, &p, true);
    if (!k)
        return;
    p.mPlacingConstruct = k;
    const float angle = GetUpAngleAt(&mLists, aim);
    MoveHologram(*k, angle - k->mOrientation, aim - k->mPosition, angle);
}

Construct* SceneHolograms::FindConstructOnSegment(const VectorF& a, const VectorF& b)
{
    Construct* best = nullptr;
    float bestDistance = 0.0f;
    for (int32_t i = 0; i < mConstructs.List().count; ++i)
    {
        Construct* c = mConstructs.List().data[i];
        const Assembly* hologram = mEditLists.mBlueprintEditAssemblies.GetByID(c->mHologramAssemblyID);
        // Left out are constructs without a hologram, those still in their controller's hand, and
        // expired ones whose lifetime has gone below zero.
        if (!hologram || (c->mController && c->mController->mPlacingConstruct == c) ||
            (c->mExpired && c->mLifetime < 0.0f))
            continue;
        RectF r = hologram->ComputeBounds(false);
        r.mP1 -= VectorF(0.3f, 0.3f);
        r.mP2 += VectorF(0.3f, 0.3f);
        const VectorF corners[4] = {r.mP1, VectorF(r.mP2.mX, r.mP1.mY), r.mP2, VectorF(r.mP1.mX, r.mP2.mY)};
        // A segment wholly within the box crosses none of its edges, so the end points are tested
        // first. The corners run round the box, and the modulo closes the last edge back to the
        // first corner.
        bool hit = Inside(r, a) || Inside(r, b);
        for (int e = 0; e < 4 && !hit; ++e)
            hit = SegmentCrossesSegment(RectF(corners[e], corners[(e + 1) % 4]), a, b);
        if (!hit)
            continue;
        // Nearest means the distance from a to the centre of the widened box, not to the point
        // where the segment enters it. On a tie the earlier construct stays.
        const float distance = (r.GetCenter() - a).GetLengthSquared();
        if (!best || distance < bestDistance)
        {
            best = c;
            bestDistance = distance;
        }
    }
    // The search has a side effect: an expired construct that wins it is brought back with a
    // lifetime of 20. Those that were hit but lost to a nearer one are left as they are.
    if (best && best->mExpired)
    {
        best->mExpired = false;
        best->mLifetime = 20.0f;
    }
    return best;
}

bool SceneHolograms::IsHologramPlacementValid(Controller* p, Construct* k)
{
    Assembly* hologram = k ? mEditLists.mBlueprintEditAssemblies.GetByID(k->mHologramAssemblyID) : nullptr;
    if (!hologram)
        return false;
    // One joint that mounts to the world, to terrain or to objects is enough to replace the
    // terrain and line tests below with a test of sight. Without a linked assembly there is no
    // viewpoint, so those tests are used after all.
    bool needsSight = false;
    for (int32_t i = 0; i < hologram->mJoints.count && !needsSight; ++i)
    {
        const Joint* j = hologram->mJoints.data[i];
        needsSight = j->mWorldJoint || j->mAutoMountToTerrain || (j->mIsMountJoint && j->mAutoMountToObjects);
    }
    Assembly* a = p ? p->mAssemblyLinked : nullptr;
    if (needsSight && a)
    {
        // Something mounted to the ground needs only to be seen.
        const VectorF from = a->GetApproxPos();
        RadarSignal hit;
        for (int32_t i = 0; i < hologram->mMOs.count; ++i)
            if (!a->CastRay(from, hologram->mMOs.data[i]->mPosition, true, true, a, hit))
                return true;
        for (int32_t i = 0; i < hologram->mMOs.count; ++i)
        {
            const MO& mo = *hologram->mMOs.data[i];
            for (int32_t q = 0; q < mo.mOutline.count; ++q)
                if (!a->CastRay(from, mo.mOutline.data[q], true, true, a, hit))
                    return true;
        }
        return false;
    }
    if (hologram->mMOs.count == 0)
        return true;
    // The terrain test looks at the position of each MO and is left out while a rebuild is pending
    // or the terrain has changed during a pause. The test against world lines still runs then.
    if (!mMode.mTerrainRebuildPending && !mMode.mTerrainChangedWhilePaused)
        for (int32_t i = 0; i < hologram->mMOs.count; ++i)
            if (mLists.mWorldGrid.IsPointInsideTerrain(hologram->mMOs.data[i]->mPosition))
                return false;
    for (int32_t i = 0; i < hologram->mMOs.count; ++i)
        if (hologram->mMOs.data[i]->TouchesWorldLines(&mLists.mWorldGrid))
            return false;
    return true;
}

}  // namespace SLV
