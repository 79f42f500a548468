/*
 * Ties a player to the assembly it drives and turns the player's input into menu, camera,
 * construct and hologram changes. The link has two ends, mAssemblyLinked here and mController on
 * the assembly, and linking, unlinking and destruction have to keep them in agreement. Update
 * advances the state that depends on time; whether the linked assembly is alive decides if the
 * blueprint menu takes input or just finishes its animation and closes. Scanned blueprints enter
 * through the menu, which the query methods then read back by category. Work on constructs, tools
 * and player notes goes through mSceneLinks and is skipped while there is no scene.
 */
#include "gameplay/Controller.h"

#include <cmath>

#include "assembly/Assembly.h"
#include "assembly/Construct.h"
#include "foundation/LibraryItem.h"
#include "foundation/Pi.h"
#include "foundation/Rect.h"
#include "foundation/StringArray.h"
#include "gameplay/BlueprintLibraryLinks.h"
#include "gameplay/ControllerPhysicsLinks.h"
#include "gameplay/ControllerSceneLinks.h"
#include "gameplay/SceneConstructs.h"
#include "gameplay/ScenePlayers.h"
#include "gameplay/SceneTools.h"
#include "particles/PS.h"
#include "physics/ControllerLinks.h"
#include "physics/MO.h"
#include "render/Texture.h"
#include "world/BlueprintEditLists.h"
#include "world/SceneWorldLinks.h"
#include "world/SceneLists.h"
#include "world/SceneStep.h"
#include "world/SceneWorldLinks.h"

namespace SLV {

namespace {

// Into [-pi, pi).
float WrapPi(float a)
{
    // fmod keeps the sign of its dividend, so an angle below -Pi comes out one turn too low and is
    // lifted afterwards. For a = -4: fmod(-0.858) stays -0.858, minus Pi gives -4, plus TwoPi
    // gives 2.283.
    a = std::fmod(a + Pi, TwoPi) - Pi;
    if (a < -Pi)
        a += TwoPi;
    return a;
}

// The tables through which the physics and the assemblies ask the player
// that drives them.
float Aurium(const Controller* controller)
{
    return controller->mAurium;
}

float ConsumeAurium(Controller* controller, float amount)
{
    return controller->ConsumeAurium(amount);
}

void StartChargeBlink(Controller* controller)
{
    controller->StartChangeBlink(controller->mBlinkChangeOfCharge);
}

void StartChargeEmptyBlink(Controller* controller)
{
    controller->StartFullOrEmptyBlink(controller->mBlinkEmptyOfChargeSomeMO);
}

void SetTeamTag(Controller* controller, const std::string& tag)
{
    controller->SetTeamTag(tag);
}

// Clears only the player's end of the link, and only if it still points at this assembly, so a
// call about another assembly leaves the current link alone. The assembly's own mController is not
// touched here.
void UnlinkAssembly(Controller* controller, const Assembly* assembly)
{
    if (controller->mAssemblyLinked == assembly)
        controller->mAssemblyLinked = nullptr;
}

Camera* OwnCamera(Controller* controller)
{
    return &controller->mCamera;
}

}  // namespace

void LinkControllersToPhysics(ControllerLinks& links)
{
    links.aurium = Aurium;
    links.consumeAurium = ConsumeAurium;
    links.startChargeBlink = StartChargeBlink;
    links.startChargeEmptyBlink = StartChargeEmptyBlink;
    links.setTeamTag = SetTeamTag;
    links.unlinkAssembly = UnlinkAssembly;
    links.camera = OwnCamera;
}

// The camera or construct angle at which gravity points down: gravity (0, -1) gives -Pi/2 + Pi/2 =
// 0, gravity (1, 0) gives Pi/2. Zero gravity gives Pi/2 too, since atan2(0, 0) is 0, and that
// matches the answer without lists. The result is not wrapped and can reach 1.5 Pi.
float GetUpAngleAt(const SceneLists* lists, const VectorF& point)
{
    if (!lists)
        return Pi * 0.5f;
    const VectorF g = lists->mWorldGrid.GetGravityAt(point);
    return std::atan2(g.mY, g.mX) + Pi * 0.5f;
}

Controller::Controller()
{
    ResetInput();
    // The menu holds a raw pointer back to its player, so the controller must stay at the same
    // address for as long as the menu is used.
    mBlueprintMenu.mController = this;
}

Controller::~Controller()
{
    // Constructs outlive their player: they must not keep a dangling owner.
    if (mScene)
    {
        ConstructList& constructs = mSceneLinks->constructs(mScene).List();
        for (int32_t i = 0; i < constructs.count; ++i)
            if (constructs.data[i] && constructs.data[i]->mController == this)
                constructs.data[i]->mController = nullptr;
    }
    // Also clears the assembly's pointer back to this player, which would otherwise outlive it.
    UnlinkAssembly();
}

void Controller::Update(float dt)
{
    // Copied each step while linked, so the last known position remains available after the
    // assembly is unlinked.
    if (mAssemblyLinked)
        mAssemblyPosition = mAssemblyLinked->GetApproxPos();
    mUIBars.UpdateBlinks(dt);
    if (!mAssemblyLinked || mAssemblyLinked->mDead)
    {
        // Counts time without any assembly as well as time with a dead one; a living assembly sets
        // it back to zero.
        mHowLongIsDead += dt;
        BlueprintMenu& menu = mBlueprintMenu;
        if (menu.mCloseTimer.mTime < menu.mCloseTimer.mTimeLimit)
            menu.mCloseTimer.Update(dt);
        if (menu.mOpenTimer.mTime < menu.mOpenTimer.mTimeLimit)
            menu.mOpenTimer.Update(dt);
        auto done = [](const Timer& t) { return t.mTime >= t.mTimeLimit || t.mPaused; };
        // Close waits until neither animation is running, so an opening menu finishes opening
        // before it closes. No browsing input is read in this branch.
        if (menu.mOpen && done(menu.mCloseTimer) && done(menu.mOpenTimer))
            menu.Close();
    }
    else
    {
        mHowLongIsDead = 0.0f;
        UpdateBlueprintMenu(dt);
    }
    mHologramTimer = std::fmax(mHologramTimer - dt, 0.0f);
    mAssembleTimer = std::fmax(mAssembleTimer - dt, 0.0f);
    ChargeLinkedMOsAurium();
}

void Controller::UpdateBlueprintMenu(float dt)
{
    BlueprintMenu& menu = mBlueprintMenu;
    // The animation step has to come before the input step, which works on the menu as placed and
    // clamped for this frame.
    menu.UpdateAnimation(dt, int32_t(mCamera.mViewportSize.mX), int32_t(mCamera.mViewportSize.mY));
    menu.Update();
    if (!menu.mOpen)
        return;
    if (!GetInputController()->BtnRelease(Action::MenuAccept) && !menu.mClicked)
        return;
    BlueprintMenuEntry* entry = menu.GetSelectedEntry();
    if (!entry)
        return;
    // Library blueprints have mMass 0, so they never count as partial here. A partial entry only
    // flashes and leaves the menu open for another choice.
    if (entry->mScannedMass < entry->mMass)
    {
        if (mAssemblyLinked)
            mAssemblyLinked->PlaySound("Hologram Partial");
        entry->mFlash = 0.25f;
        return;
    }
    if (mAssemblyLinked)
        mAssemblyLinked->PlaySound("Hologram Chosen");
    mChosenBlueprint = menu.GetSelectedEntryName();
    menu.Close();
}

// A remote controller, when there is one, supplies the input in place of this one. The result is
// never null, so callers use it unchecked.
Controller* Controller::GetInputController()
{
    Controller* remote = GetRemoteController();
    return remote ? remote : this;
}

const Controller* Controller::GetInputController() const
{
    return const_cast<Controller*>(this)->GetInputController();
}

// Succeeds at once if this assembly is already linked, but refuses to replace a different one:
// call UnlinkAssembly first. An assembly driven by another controller is refused too, so no
// assembly is taken from its player.
bool Controller::LinkAssembly(Assembly* assembly)
{
    if (!assembly)
        return false;
    if (mAssemblyLinked == assembly)
        return true;
    if (mAssemblyLinked)
        return false;
    if (assembly->mController && assembly->mController != this)
        return false;
    mAssemblyLinked = assembly;
    assembly->mController = this;
    // The assembly's tag overrides the player's; an empty one leaves the player's tag as it was.
    if (!assembly->mTeamTag.empty())
        mTeamTag = assembly->mTeamTag;
    // Only the first link places the camera; later links, such as after a respawn, leave it where
    // it is.
    if (!mCameraPlaced)
    {
        mCameraPlaced = true;
        const VectorF p = assembly->GetApproxPos();
        mFocusPoint = p;
        mCamera.mPosition = mCamera.mPositionStart = mCamera.mPositionTarget = p;
        mCamera.ComputeViewRect();
        if (mScene)
        {
            const VectorF g = ListsOf(GetSceneCore(mScene))->mWorldGrid.GetGravityAt(p);
            // Brings the angle into [0, TwoPi). Gravity (-1, -1) gives -3/4 Pi + Pi/2 = -Pi/4,
            // which becomes 7/4 Pi.
            float up = std::fmod(std::atan2(g.mY, g.mX) + Pi * 0.5f, TwoPi);
            if (up < 0.0f)
                up += TwoPi;
            mCamera.SetOrientation(up);
        }
    }
    return true;
}

bool Controller::UnlinkAssembly()
{
    if (!mAssemblyLinked)
        return false;
    // The back pointer is cleared only if it names this controller, so another player's claim on
    // the assembly survives.
    if (mAssemblyLinked->mController == this)
        mAssemblyLinked->mController = nullptr;
    mAssemblyLinked = nullptr;
    return true;
}

void Controller::SetCameraPosition(const VectorF& point, float angle)
{
    mCamera.mPosition = mCamera.mPositionStart = mCamera.mPositionTarget = point;
    mCamera.ComputeViewRect();
    mCamera.SetOrientation(angle);
}

// Returns whether the blueprint was new to the menu, so scanning more of a known one returns false
// even when that completes it. Notes are sent only with notify set, a linked assembly and a scene.
bool Controller::AddBlueprintToMenu(const std::string& name, const VectorF& point, bool select, float fraction,
                                    bool notify)
{
    // Written so that NaN, like a negative fraction, becomes 0 and adds no scan.
    float f = fraction > 0.0f ? fraction : 0.0f;
    if (f > 1.0f)
        f = 1.0f;
    bool added = false;
    if (!mBlueprintMenu.HasBlueprint(name))
        added = mBlueprintMenu.AddBlueprint(name, select, GetLibraryBlueprintMass(mLibraryLinks, name));
    float answer = 0.0f;
    bool completed = false;
    if (f > 0.0f)
    {
        // Needs the entry to exist, hence after AddBlueprint. An answer of 2 marks the scan that
        // completed it; the note below caps that at 1, as it reports a fraction.
        answer = mBlueprintMenu.AddScannedFraction(name, f);
        completed = answer == 2.0f;
    }
    const int32_t assemblyId = mAssemblyLinked ? mAssemblyLinked->mID : -1;
    if (added && notify && mAssemblyLinked && mScene)
        mSceneLinks->players(mScene).NoteBPAddedToController(name, point, assemblyId,
                                                             f == 0.0f ? 0.0f : std::fmin(answer, 1.0f));
    if (completed && notify && mAssemblyLinked && mScene)
        mSceneLinks->players(mScene).NoteBPFullyScanned(name, point, assemblyId);
    return added;
}

// Like AddBlueprintToMenu but takes a mass and never selects the entry. One kind of note covers
// both cases: it goes out when the blueprint is new or has just been completed, with fraction 1
// for the latter.
bool Controller::AddMassScannedToBPInMenu(const std::string& name, const VectorF& point, float mass, bool notify)
{
    bool added = false;
    if (!mBlueprintMenu.HasBlueprint(name))
        added = mBlueprintMenu.AddBlueprint(name, false, GetLibraryBlueprintMass(mLibraryLinks, name));
    float answer = 0.0f;
    bool completed = false;
    if (mass > 0.0f)
    {
        answer = mBlueprintMenu.AddScannedMass(name, mass);
        completed = answer == 2.0f;
    }
    const int32_t assemblyId = mAssemblyLinked ? mAssemblyLinked->mID : -1;
    if ((added || completed) && notify && mAssemblyLinked && mScene)
        mSceneLinks->players(mScene).NoteBPAddedToController(name, point, assemblyId,
                                                             completed ? 1.0f : std::fmin(answer, 1.0f));
    return added;
}

// Appends to names without clearing them, and leaves out partly scanned blueprints.
void Controller::GetBlueprints(StringArray& names) const
{
    const DefaultMan<BlueprintMenuCategory>& categories = mBlueprintMenu.mCategories;
    for (int32_t c = 0; c < categories.count; ++c)
    {
        const DefaultMan<BlueprintMenuEntry>& entries = categories.data[c]->mEntries;
        for (int32_t e = 0; e < entries.count; ++e)
            if (!entries.data[e]->IsPartial())
                names.Add(entries.data[e]->mName);
    }
}

// Adds to both lists together, so a name and its fraction share an index if the lists start
// equally long.
void Controller::GetPartialBlueprints(StringArray& names, BasicArray<float>& fractions) const
{
    const DefaultMan<BlueprintMenuCategory>& categories = mBlueprintMenu.mCategories;
    for (int32_t c = 0; c < categories.count; ++c)
    {
        const DefaultMan<BlueprintMenuEntry>& entries = categories.data[c]->mEntries;
        for (int32_t e = 0; e < entries.count; ++e)
        {
            const BlueprintMenuEntry& entry = *entries.data[e];
            // Library blueprints have mass 0; skipping them also avoids dividing by zero. A
            // scanned mass of 30 out of 120 gives 0.25.
            if (!(entry.mMass > 0.0f))
                continue;
            const float f = std::fmin(std::fmax(entry.mScannedMass / entry.mMass, 0.0f), 1.0f);
            if (f < 1.0f)
            {
                names.Add(entry.mName);
                fractions.Add(f);
            }
        }
    }
}

void Controller::GetBlueprintsWithTag(const std::string& tag, StringArray& names) const
{
    const DefaultMan<BlueprintMenuCategory>& categories = mBlueprintMenu.mCategories;
    for (int32_t c = 0; c < categories.count; ++c)
    {
        const DefaultMan<BlueprintMenuEntry>& entries = categories.data[c]->mEntries;
        for (int32_t e = 0; e < entries.count; ++e)
        {
            const BlueprintMenuEntry& entry = *entries.data[e];
            if (entry.IsPartial())
                continue;
            std::u16string path;
            int32_t kind = -1;
            LibraryItem* item = nullptr;
            // Tags live on the library item, so a blueprint whose item isn't found is left out.
            // The lookup is repeated for each complete entry.
            if (FindBlueprintTexture(mScene, entry.mName, path, kind, &item) && item && item->listV7.Contains(tag))
                names.Add(entry.mName);
        }
    }
}

bool Controller::HasAnyBlueprint(const std::string& prefix) const
{
    const DefaultMan<BlueprintMenuCategory>& categories = mBlueprintMenu.mCategories;
    for (int32_t c = categories.count - 1; c >= 0; --c)
        if (categories.data[c]->HasNamePrefix(prefix))
            return true;
    return false;
}

// Returns the new construct's ID, or -1 without a scene, for a name that isn't plain, or when no
// construct was made.
int32_t Controller::AddConstruct(const VectorF& point, const std::string& name)
{
    // Script names reach the libraries' lookup only as plain names.
    if (!mScene || !IsPlainBlueprintName(name))
        return -1;
    const Construct* construct = mSceneLinks->constructs(mScene).AddConstruct(
        name + ".png", point, GetUpAngleAt(ListsOf(GetSceneCore(mScene)), point), this, false);
    return construct ? construct->mID : -1;
}

bool Controller::Assemble(Construct* construct)
{
    if (!mScene || !mAssemblyLinked)
        return false;
    // The lookup also checks that the construct is still in the scene's list; a stranger is
    // dropped before it is stored or used.
    const int32_t index = mSceneLinks->constructs(mScene).GetConstructIndex(construct);
    if (index < 0)
        return false;
    mAimingAtConstruct = construct;
    // The aim is recorded on every call, but assembling waits until the assembler's tick timer has
    // run out.
    if (!(mAssemblyLinked->mAssemblerTickTimer > 0.0f))
        mSceneLinks->tools(mScene).AssembleConstruct(index, mAssemblyLinked, false, 0.0f);
    return false;
}

// Calls must alternate between true and false: the hue turn adds to the texture's current state
// and the red and blue swap undoes itself, so repeating the same value does not keep the same
// tint.
void Controller::TintHologram(bool invalid)
{
    if (!mPlacingConstruct || !mScene)
        return;
    Assembly* hologram = BlueprintEditListsOf(GetSceneCore(mScene))
                             ->mBlueprintEditAssemblies.GetByID(mPlacingConstruct->mHologramAssemblyID);
    if (!hologram)
        return;
    // 0.3 then 0.7 of a turn: a tint and its undo make one whole turn.
    const float turn = invalid ? 0.3f : 0.7f;
    for (int32_t i = 0; i < hologram->mMOs.count; ++i)
    {
        MO* mo = hologram->mMOs.data[i];
        if (mo->mTexture)
            mo->mTexture->RotateHue(turn);
        for (int32_t p = 0; p < mo->mLinkedPSs.count; ++p)
            if (mo->mLinkedPSs.data[p]->mName == "Blueprint Hologram Mesh")
                mo->mLinkedPSs.data[p]->SwapRedBlue();
    }
}

float Controller::RotateHologram(float turn)
{
    const float dt = mScene ? StepOf(GetSceneCore(mScene))->mDt : 1.0f / 210.0f;
    if (turn != 0.0f)
        mHologramAngularSpeed += dt * turn * 0.07f;
    else
        mHologramAngularSpeed = 0.0f;
    mHologramAngularSpeed *= 1.01f;
    mHologramAngularSpeed = std::fmin(std::fmax(mHologramAngularSpeed, -0.02f), 0.02f);
    mHologramAngle = WrapPi(mHologramAngle + mHologramAngularSpeed);
    return mHologramAngle;
}

void Controller::UpdateCrosshairMesh(const Camera* camera)
{
    const Camera& c = camera ? *camera : mCamera;
    if (!mCrosshairMesh.mTexture)
        mCrosshairMesh.SetTextureByName("UI\\Crosshair.png");
    const Texture* texture = mCrosshairMesh.mTexture;
    const float w = texture ? float(texture->mSourceSize.mX) : 0.0f;
    const float h = texture ? float(texture->mSourceSize.mY) : 0.0f;
    const VectorF r = c.GetRelativePointFromWorldPoint(mAimPoint);
    // The relative point is a fraction of the viewport. Edges are cut to whole pixels: at 0.5 of
    // 800 pixels cx is 401, and a texture 33 wide spans 384 to 417, keeping its width.
    const float cx = r.mX * c.mViewportSize.mX + 1.0f;
    const float cy = r.mY * c.mViewportSize.mY + 1.0f;
    mCrosshairMesh.SetQuad(mCrosshairMesh.mTexture,
                           RectF(std::trunc(cx - w * 0.5f), std::trunc(cy - h * 0.5f), std::trunc(cx + w * 0.5f),
                                 std::trunc(cy + h * 0.5f)),
                           ColorRGBA(255, 255, 255, 255), false, false);
}

// Id 0 means no game controller: type is then ignored and stick aiming is not selected.
void Controller::SetGameController(int32_t id, int32_t type)
{
    mGameControllerID = id;
    if (id != 0)
    {
        mGameControllerType = type;
        SelectStickAim();
    }
    else
        mGameControllerType = mHasKeyboardMouse ? 3 : 0;
}

std::string Controller::ToString() const
{
    if (!mAssemblyLinked)
        return "Player, assembly linked: nil";
    return "Player, assembly linked: \"" + mAssemblyLinked->GetName() + "\"";
}

void Controller::ResetOnRespawn()
{
    mCanAtomize = mCanAssemble = true;
    mChosenBlueprint.clear();
    // Only the pointers are dropped; the constructs themselves stay in the scene.
    mPlacingConstruct = mAimingAtConstruct = nullptr;
}

// Keyboard and mouse take precedence and answer 0 even if a game controller ID is stored; -1 means
// neither.
int32_t Controller::GetGameControllerID() const
{
    if (mHasKeyboardMouse)
        return 0;
    return mGameControllerID > 0 ? mGameControllerID : -1;
}

bool Controller::GetAssemblyIsAlive() const { return mAssemblyLinked && !mAssemblyLinked->mDead; }

// The exact opposite of GetAssemblyIsAlive, so it is also true before any assembly has been
// linked.
bool Controller::GetWannaRespawn() const { return !mAssemblyLinked || mAssemblyLinked->mDead; }

UIBar* Controller::AddUIBar() { return mUIBars.AddNew(); }

}  // namespace SLV
