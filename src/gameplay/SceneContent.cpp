/*
 * Makes and takes apart what a scene holds: MOs, joints, PSs, lights and assemblies, kept either
 * in the world lists or in the twin lists for blueprint editing. LoadAssemblyFromLibrary makes an
 * empty assembly, has the loadBlueprintFile hook load into it and enters it in the world grid
 * afterwards; AddAssembly and the PS loaders build on it. Most new objects draw their seed from
 * one shared generator, so the order of creation decides their random numbers. Deleting cuts the
 * links from assemblies, MOs, layers and editor state before the owning list drops the object,
 * because those links are plain pointers.
 */
#include "gameplay/SceneContent.h"

#include <cmath>
#include <cstdlib>

#include "assembly/Assembly.h"
#include "foundation/PathText.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "gameplay/Controller.h"
#include "gameplay/SceneGrouping.h"
#include "gameplay/ScenePlayers.h"
#include "particles/PS.h"
#include "physics/AssemblyLinks.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "world/BlueprintEditLists.h"
#include "world/Light.h"
#include "world/SceneDrawing.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorState.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"
#include "world/SceneWorldCalls.h"

namespace SLV {

namespace {

// Takes out each occurrence of the pointer and keeps the order of the rest; the object itself is
// not freed. Going from the end keeps the index right after a shift: removing a from {a, b, a}
// gives {a, b} and then {b}.
template <typename T>
void RemoveFrom(BasicArray<T*>& list, const T* item)
{
    for (int32_t i = list.count - 1; i >= 0; --i)
        if (list.data[i] == item)
        {
            for (int32_t j = i; j + 1 < list.count; ++j)
                list.data[j] = list.data[j + 1];
            list.SetSize(list.count - 1, list.capacity);
        }
}

// Searches from the end and answers -1 when the item is absent, which DeletePS and DeleteLightAt
// take as nothing to do.
template <typename List, typename T>
int32_t FindIndex(const List& list, const T* item)
{
    for (int32_t i = list.count - 1; i >= 0; --i)
        if (list.data[i] == item)
            return i;
    return -1;
}

// A seed of 0 would hold the generator at its modulus: every draw would answer 1.
int32_t NonZeroSeed(int32_t seed)
{
    return seed == 0 ? 1 : seed;
}

// Sleeping particles count as well as live ones, and the child PSs are searched to their full
// depth.
bool PSTreeHasParticles(const PS& ps)
{
    if (ps.mLiveCount + ps.mSleepingCount > 0)
        return true;
    for (int32_t i = 0; i < ps.mChildPSs.count; ++i)
        if (ps.mChildPSs.data[i] && PSTreeHasParticles(*ps.mChildPSs.data[i]))
            return true;
    return false;
}

}  // namespace

// Joints and lights are not matter: an assembly that has only those left counts as empty, as does
// one whose PSs have run out of particles.
bool IsAssemblyEmptyOfMatter(const Assembly& assembly)
{
    if (assembly.mMOs.count > 0)
        return false;
    for (int32_t i = 0; i < assembly.mPSs.count; ++i)
        if (assembly.mPSs.data[i] && PSTreeHasParticles(*assembly.mPSs.data[i]))
            return false;
    return true;
}

SceneContent::SceneContent(SceneCore& core, SceneEditorState& editorState)
    : SceneParts(PartsOf(core)), mEditorState(editorState)
{
}

int32_t SceneContent::NextSeed()
{
    // The drawn number is not used; the draw moves the generator on, so that each call hands out a
    // new state as the seed.
    mStep.mRandom.GetRandom();
    return NonZeroSeed(mStep.mRandom.GetState());
}

// Chooses the place in the list and leaves the rest to SetUpNewMO. A twin MO goes to the end of
// its list, where no front group is kept.
MO* SceneContent::AddMO(bool twin)
{
    MOList& list = twin ? mEditLists.mBlueprintEditMOs : mLists.mMOs;
    int32_t after = list.count - 1;
    // Front MOs stay together at the end of the world list.
    if (!twin && list.count > 0 && list.data[list.count - 1]->mZOrderFront)
    {
        int32_t u = list.count - 1;
        while (u >= 0 && list.data[u]->mZOrderFront)
            --u;
        after = u < 0 ? -1 : u - 1;
    }
    return SetUpNewMO(list.Add(after), twin, after);
}

// The caller chooses the place. The group of front MOs is not looked at here, so keeping it
// together is up to the caller.
MO* SceneContent::AddMOAfter(int32_t index, bool twin)
{
    MOList& list = twin ? mEditLists.mBlueprintEditMOs : mLists.mMOs;
    return SetUpNewMO(list.Add(index), twin, index);
}

// Accepts null, so both callers can pass on what the list gave them without a test.
MO* SceneContent::SetUpNewMO(MO* mo, bool twin, int32_t after)
{
    if (!mo)
        return nullptr;
    mo->mScene = mNames.mScene;
    mo->SetTimeStep(mStep.mDt);
    if (twin)
    {
        // A twin's seed comes from its place in the list and leaves the scene's generator
        // untouched. The values -1, 0 and 1 for after all give seed 1, and 5 gives 5.
        const int32_t seed = NonZeroSeed(after < 0 ? 1 : std::abs(after));
        mo->mRandom.SetSeed(seed);
        mo->mInBlueprintEditorList = true;
        return mo;
    }
    mo->mRandom.SetSeed(NextSeed());
    // World MOs share one pair table and one grid. Twins have already returned above and are given
    // neither.
    mo->mPairs = &mLists.mMOPairs;
    mo->mPairRowCount = mLists.mMaxMOs;
    mo->mGrid = &mLists.mWorldGrid;
    return mo;
}

// Connects a joint to its MOs in one of two ways: MO to fixed world point, or MO to MO. In the
// second, moB may be null, which leaves end B free. Without moA the joint is left as it was.
void SceneContent::LinkJoint(Joint* joint, MO* moA, MO* moB, const VectorF& anchorA, const VectorF& anchorB,
                             bool world, bool noBounce, bool twin)
{
    if (!joint || !moA)
        return;
    if (world)
    {
        joint->mWorldJoint = true;
        // For a world joint the second anchor is a point in the world, so it goes into mWorldPoint
        // and mPointB is not touched.
        joint->mWorldPoint = anchorB;
        // An MO that held end B before must drop the joint from its list, since the pointer to it
        // is cleared below.
        if (joint->mMOB)
            joint->mMOB->RemoveJoint(joint);
        joint->mMOA = moA;
        joint->mMOB = nullptr;
        joint->mPointA = anchorA;
        joint->UpdateEffectiveMass();
        moA->AddJoint(joint);
        return;
    }
    joint->mWorldJoint = false;
    joint->mMOA = moA;
    joint->mMOB = moB;
    joint->mPointA = anchorA;
    joint->mPointB = anchorB;
    // Worked out after both ends and anchors are set.
    joint->UpdateEffectiveMass();
    // One frozen MO is enough to freeze the joint.
    joint->mFrozen = moA->mFrozen || (moB && moB->mFrozen);
    moA->AddJoint(joint);
    if (moB)
    {
        moB->AddJoint(joint);
        // Two MOs held together by a joint would otherwise push each other apart at the place
        // where they meet. Twins are left out, as SetUpNewMO gives them no pair table.
        if (noBounce && !twin)
            moA->SetBouncesOffMO(moB, false);
    }
}

// Cuts the joint from its assembly and both MOs but leaves it in its list; DeleteJointAt removes
// it from there afterwards.
void SceneContent::UnlinkJoint(Joint* joint)
{
    if (!joint)
        return;
    if (joint->mAssemblyLinked)
        RemoveFrom(joint->mAssemblyLinked->mJoints, joint);
    joint->mAssemblyLinked = nullptr;
    if (joint->mMOA)
        joint->mMOA->RemoveJoint(joint);
    if (joint->mMOB)
        joint->mMOB->RemoveJoint(joint);
    joint->mMOA = joint->mMOB = nullptr;
}

// The MOs are looked up by name in the assembly. If moA is not found, LinkJoint does nothing, yet
// the joint is still listed, added to the assembly and returned.
Joint* SceneContent::AddBlueprintJoint(const std::string& entryName, Assembly* assembly, const std::string& moA,
                                       const std::string& moB, const VectorF& anchorA, const VectorF& anchorB,
                                       bool autoMountToWorld, bool gear, bool twin)
{
    JointList& list = twin ? mEditLists.mBlueprintEditJoints : mLists.mJoints;
    Joint* joint = list.Add();
    if (!joint)
        return nullptr;
    // DeleteJoint chooses the list to search by this flag, so it has to match the list the joint
    // came from.
    joint->mInBlueprintEditorList = twin;
    joint->mName = entryName;
    MO* a = assembly ? assembly->GetMOByName(moA) : nullptr;
    MO* b = assembly ? assembly->GetMOByName(moB) : nullptr;
    LinkJoint(joint, a, b, anchorA, anchorB,
              autoMountToWorld, true, twin);
    if (assembly)
    {
        joint->mAssemblyLinked = assembly;
        assembly->mJoints.Add(joint);
    }
    joint->mDeltaTime = mStep.mDt;
    // A step of 0.02 gives an inverse of 50; a step of 0 gives 0 instead of a division by zero.
    joint->mInvDeltaTime = mStep.mDt > 0.0f ? 1.0f / mStep.mDt : 0.0f;
    // Marks the joint as changed only if a value really differs, so a joint that already has these
    // settings stays unmarked.
    auto set = [joint](auto& field, auto value) {
        if (field != value)
        {
            field = value;
            joint->mChanged = true;
        }
    };
    set(joint->mMotorEnabled, false);
    set(joint->mMotorPower, 1000.0f);
    set(joint->mMotorMaxSpeed, 0.0f);
    set(joint->mAngularFriction, 0.0f);
    set(joint->mAngularSpringPower, 0.0f);
    set(joint->mAngularSpringAngle, 0.0f);
    // This must stand before mGearJoint is set, because it tests the old value: the gear angle is
    // reset only when the joint becomes a gear.
    if (gear && !joint->mGearJoint)
        joint->ResetGearAngle();
    set(joint->mGearJoint, gear);
    set(joint->mGearRatio, 1.0f);
    joint->mRandom.SetSeed(NextSeed());
    return joint;
}

// Makes a world joint with end B still free, for something to be mounted later. The second anchor
// is stored all the same, and the MO's bouncing is left unchanged.
Joint* SceneContent::CreateMountJoint(const std::string& name, Assembly* assembly, MO* mo, const VectorF& anchor,
                                      const VectorF& secondAnchor)
{
    if (!mo)
        return nullptr;
    Joint* joint = mLists.mJoints.Add();
    if (!joint)
        return nullptr;
    joint->mName = name;
    joint->mIsMountJoint = true;
    LinkJoint(joint, mo, nullptr, anchor, secondAnchor, false, false, false);
    if (assembly)
    {
        joint->mAssemblyLinked = assembly;
        assembly->mJoints.Add(joint);
    }
    joint->mDeltaTime = mStep.mDt;
    joint->mInvDeltaTime = mStep.mDt > 0.0f ? 1.0f / mStep.mDt : 0.0f;
    joint->mRandom.SetSeed(NextSeed());
    return joint;
}

bool SceneContent::LinkPSToMO(PS* ps, MO* mo, const VectorF& localPoint, float orientation)
{
    if (!ps || !mo)
        return false;
    ps->mMOLinked = mo;
    ps->mMOLinkLocalPoint = localPoint;
    ps->mMOLinkDirection = orientation;
    // A PS that is emitting with no delay left is switched on again once its link is set. One
    // still waiting keeps its delay.
    if (ps->mParticleEmitting && ps->mEmittingDelayTimer <= 0.0f)
        ps->SwitchOnEmitting();
    // Linking the same PS to this MO again updates the point and the angle without listing it
    // twice.
    if (!mo->mLinkedPSs.Contains(ps))
        mo->mLinkedPSs.Add(ps);
    return true;
}

Light* SceneContent::AddBlueprintLight(const std::string& name, Assembly* assembly, bool twin, bool includeInScene)
{
    LightList& list = twin ? mEditLists.mBlueprintEditLights : mLists.mLights;
    // A twin light is not included in the scene, whatever the caller asks for.
    const bool include = includeInScene && !twin;
    Light* light = list.AddLight(include);
    if (!light)
        return nullptr;
    PutInScene(*light, mNames);
    light->mBlueprintEditorLight = twin;
    // At most 32 bytes of the cleaned name are kept.
    light->mName = MakeCleanName(name).substr(0, 32);
    // Edit ids are spent on included lights only. They share their counter with the PSs made in
    // AddBlueprintPS.
    if (include)
        light->mSceneID = mMode.mNextEditId++;
    if (!twin)
        mLists.mLayers.AddLight(light);
    if (assembly)
    {
        light->mLinkedAssembly = assembly;
        assembly->mLights.Add(light);
    }
    return light;
}

// Makes a PS with the scene's time step, gravity and a fresh seed. With an empty texture name
// SetTexture is not called and the PS keeps the texture it was made with.
PS* SceneContent::AddBlueprintPS(const std::string& name, Assembly* assembly, const std::string& textureFile,
                                 int32_t layer, bool twin)
{
    PSList& list = twin ? mEditLists.mBlueprintEditPSs : mLists.mPSs;
    PS* ps = list.AddPS();
    if (!ps)
        return nullptr;
    ps->mScene = mNames.mScene;
    // Twins take no edit id, so loading one does not move the scene's counter.
    if (!twin)
        ps->mSceneID = mMode.mNextEditId++;
    ps->mName = name;
    ps->SetTimeStep(mStep.mDt);
    ps->SetSceneGravity(mFields->mGravity);
    ps->mRandomGenerator.SetSeed(NextSeed());
    ps->mInBlueprintEditorList = twin;
    if (!textureFile.empty())
        ps->SetTexture(textureFile);
    // The layer number is set before the PS is handed to the layers below.
    ps->mLayer = layer;
    if (assembly)
    {
        ps->mAssemblyLinked = assembly;
        assembly->mPSs.Add(ps);
    }
    if (!twin)
        mLists.mLayers.AddPSTree(ps);
    return ps;
}

Light* SceneContent::AddLight(const VectorF& position, float radius)
{
    Light* light = mLists.mLights.AddLight(false);
    if (!light)
        return nullptr;
    PutInScene(*light, mNames);
    mLists.mLayers.AddLight(light);
    light->SetPosition(position);
    // A radius that is NaN or infinite becomes 0.1, and so does 0.05. A ray light stops at 50:
    // asked for 80 it gets 50, while another light keeps 80.
    float r = std::isfinite(radius) ? radius : 0.1f;
    r = r < 0.1f ? 0.1f : r;
    if (light->mRayLight && r > 50.0f)
        r = 50.0f;
    // An unchanged radius does not mark the light as changed.
    if (light->mRadius != r)
    {
        light->mRadius = r;
        light->MarkChanged();
    }
    // Kept in step with mRadius; code that changes one has to change the other.
    light->mRadiusSq = r * r;
    return light;
}

bool SceneContent::LinkLightToMO(Light* light, MO* mo, const VectorF& localPoint, float orientation)
{
    if (!light || !mo)
        return false;
    light->mLinkedMO = mo;
    light->mLinkLocalPoint = localPoint;
    light->mLinkLocalAngle = orientation;
    // Both flags are set, so the light follows the MO when it moves and when it turns.
    light->mFollowMOPosition = true;
    light->mFollowMORotation = true;
    if (!mo->mLinkedLights.Contains(light))
        mo->mLinkedLights.Add(light);
    return true;
}

// Creates the assembly first and loads the file into it, so a failed load has to remove it again.
// An empty file name skips the hook and gives an empty assembly that is ready for use. Returns
// null for a refused name, a full list or a failed load.
Assembly* SceneContent::LoadAssemblyFromLibrary(const LibraryLoad& load)
{
    // Names come from scripts too: one that would leave its library folder
    // loads nothing.
    if (!load.mFileName.empty() && !IsInsideRelativeName(load.mFileName))
    {
        // The set remembers names already refused, so a script that asks again and again writes
        // one log line for each name.
        if (mRefusedNames.insert(load.mFileName).second)
            LogLine("LoadAssemblyFromLibrary - refused " + load.mFileName + ": the name leaves its library folder");
        return nullptr;
    }
    // A load aimed at a PS stays off the world even if the caller did not ask for that.
    const bool offWorld = load.mOffWorld || load.mTargetPS;
    AssemblyList& list = offWorld ? mEditLists.mBlueprintEditAssemblies : mLists.mAssemblies;
    Assembly* assembly = list.Add();
    if (!assembly)
        return nullptr;
    PutInScene(*assembly, mNames);
    assembly->mCreationFrame = mStep.mFrame;
    assembly->mRandom.SetSeed(NextSeed());
    assembly->mCreationPosition = load.mPosition;
    assembly->mLoading = true;
    // DeleteAssembly reads this flag to find the owning list.
    assembly->mSecondaryList = offWorld;
    if (!offWorld)
    {
        assembly->mFlyOutPairs = mLists.mAssemblyPairTables[1].data;
        assembly->mFlyOutTouched = mLists.mAssemblyPairTables[2].data;
        assembly->mBouncePairs = mLists.mAssemblyPairTables[0].data;
        assembly->mPairRowCount = mLists.mMaxAssemblies;
        assembly->mPairShift = mLists.mMaxAssembliesLog2;
        // The new assembly is already in the list, so the loop also sets the cell it shares with
        // itself.
        const int32_t row = assembly->mPairIndex;
        for (int32_t i = 0; i < mLists.mAssemblies.count; ++i)
        {
            const int32_t other = mLists.mAssemblies.data[i]->mPairIndex;
            // The smaller index comes first, so a pair has one cell whichever of the two is asked
            // about.
            const int32_t a = row < other ? row : other, b = row < other ? other : row;
            // The row is shifted up by the table's log2 size and the column added. With a log2 of
            // 8, indices 5 and 3 give a = 3 and b = 5, and the cell is 3 * 256 + 5 = 773.
            const size_t at = (size_t(a) << mLists.mMaxAssembliesLog2) + size_t(b);
            // The new assembly starts out bouncing off each other one, with both fly-out tables
            // cleared, whatever the cells held before.
            mLists.mAssemblyPairTables[0].data[at] = 1;
            mLists.mAssemblyPairTables[1].data[at] = 0;
            mLists.mAssemblyPairTables[2].data[at] = 0;
        }
        // Players join assemblies with the scene's controllers (a later step).
    }
    assembly->mInitPosition = load.mPosition;
    assembly->mInitOrientation = load.mAngle;
    if (!load.mFileName.empty() && !mHooks.loadBlueprintFile(mHooks.context, load, offWorld, assembly))
    {
        LogLine("LoadAssemblyFromLibrary - cannot load " + load.mFileName);
        // The hook may have added some parts before it failed; DeleteAssembly removes those along
        // with the assembly.
        DeleteAssembly(assembly);
        return nullptr;
    }
    // The assembly enters the world grid only when its content is complete.
    assembly->mLoading = false;
    if (!offWorld)
        mLists.mWorldGrid.AddAssembly(assembly);
    // Given once the load stands, so a refused file leaves no controller behind.
    if (!offWorld && load.mAddController)
        mPlayers->AddController(assembly, true, true);
    assembly->mReady = true;
    return assembly;
}

// Loads a blueprint by name without its extension and sets it moving: "Crate" is looked up as
// "Crate.png". An empty name returns null here, because the loader would take an empty file name
// as a request for an empty assembly.
Assembly* SceneContent::AddAssembly(const std::string& name, const VectorF& position, float angle,
                                    bool alignToGravity, const VectorF& velocity, float angularVelocity,
                                    MO* noBounceMO, float hueShift, float brightness)
{
    if (name.empty())
        return nullptr;
    LibraryLoad load;
    load.mFileName = name + ".png";
    load.mPosition = position;
    // With alignToGravity the angle is measured from the direction of gravity at the position;
    // otherwise it is used as given.
    load.mAngle = angle + (alignToGravity ? mFields->GetGravityAngleAtPoint(position) : 0.0f);
    load.mRunBuildScript = true;
    load.mHueShift = hueShift;
    load.mBrightness = brightness;
    Assembly* assembly = LoadAssemblyFromLibrary(load);
    if (!assembly)
        return nullptr;
    for (int32_t i = 0; i < assembly->mMOs.count; ++i)
    {
        MO* mo = assembly->mMOs.data[i];
        // A copy is clamped, as the caller's velocity is const. The previous velocity gets the
        // same value, so the MO does not start with a jump between the two.
        VectorF v = velocity;
        ClampVelocity(v);
        mo->mVelocity = mo->mPreviousVelocity = v;
        mo->ValidateVelocity();
        mo->SetAngularVelocity(angularVelocity);
        // Set for each MO, so noBounceMO passes through the whole new assembly.
        if (noBounceMO)
            noBounceMO->SetBouncesOffMO(mo, false);
    }
    mGrouping->ConnectAssemblyJoints(assembly);
    if (assembly->mBlueprint.GetStartDead() && assembly->mDead)
        SplitDisconnectedAssembly(assembly);
    return assembly;
}

// The library gives an assembly, so it serves as a carrier: its first PS is taken out and the rest
// is deleted. The PS stays in the world's PS list without an assembly. A file that holds no PS
// gives null.
PS* SceneContent::LoadPSFromLibrary(const std::string& name, const VectorF& position)
{
    LibraryLoad load;
    load.mFolder = u"Particle Systems";
    load.mFileName = name + ".png";
    load.mBlueprint = false;
    load.mPosition = position;
    Assembly* assembly = LoadAssemblyFromLibrary(load);
    if (!assembly)
        return nullptr;
    PS* ps = assembly->mPSs.count > 0 ? assembly->mPSs.data[0] : nullptr;
    if (ps)
    {
        // Both directions are cut before the carrier is deleted. If the PS were still in its list,
        // DeleteAssemblyContents would delete it too.
        ps->mAssemblyLinked = nullptr;
        RemoveFrom(assembly->mPSs, ps);
    }
    DeleteAssembly(assembly);
    return ps;
}

PS* SceneContent::AddPS(const std::string& name, const VectorF& position)
{
    return name.empty() ? nullptr : LoadPSFromLibrary(name, position);
}

// Loads a PS and hangs it on the MO at a local point. An empty name or a null MO gives null before
// anything is loaded.
PS* SceneContent::AddPS(const std::string& name, MO* mo, const VectorF& localPoint, float orientation)
{
    if (name.empty() || !mo)
        return nullptr;
    PS* ps = LoadPSFromLibrary(name, VectorF(1.0f, 1.0f));
    if (!ps)
        return nullptr;
    LinkPSToMO(ps, mo, localPoint, orientation);
    if (mo->mAssemblyLinked)
    {
        // The PS joins the MO's assembly, so deleting that assembly deletes the PS as well.
        ps->mAssemblyLinked = mo->mAssemblyLinked;
        mo->mAssemblyLinked->mPSs.Add(ps);
    }
    return ps;
}

// Nothing is emitted here: the burst is only requested, and the PS is marked to be deleted once it
// is empty. The pointer returned may therefore not stay valid for long.
PS* SceneContent::BoomPS(const std::string& name, const VectorF& position)
{
    PS* ps = AddPS(name, position);
    if (ps)
    {
        ps->mEmitBoomRequested = true;
        ps->mDeleteWhenEmpty = true;
    }
    return ps;
}

void SceneContent::DeleteMO(MO* mo)
{
    if (!mo)
        return;
    // The assembly also finds a new master MO: the range queries read its position.
    if (Assembly* assembly = mo->mAssemblyLinked; assembly && !assembly->RemoveMO(mo))
        mo->mAssemblyLinked = nullptr;
    // Joints keep their other MO; the break pass removes those left with none.
    for (int32_t i = 0; i < mo->mJoints.count; ++i)
    {
        // The two ends are tested separately, so a joint with this MO on both sides loses both.
        Joint* joint = mo->mJoints.data[i];
        if (joint->mMOA == mo)
            joint->mMOA = nullptr;
        if (joint->mMOB == mo)
            joint->mMOB = nullptr;
    }
    // The loop above reads the MO's joint list, so unlinking has to wait until it is done.
    mo->UnlinkAll();
    // A twin was given no grid and no pair table, so it needs only to leave its own list.
    if (mo->mInBlueprintEditorList)
    {
        mEditLists.mBlueprintEditMOs.Delete(mEditLists.mBlueprintEditMOs.IndexOf(mo));
        return;
    }
    // A negative index means the MO is not in the grid.
    if (mo->mGridIndex >= 0)
        mLists.mWorldGrid.DelMOObject(mo->mGridIndex);
    // The id goes back to the pool: a new MO that takes it starts with the default pairs.
    mLists.mMOPairs.Forget(mo->mPairIndex);
    // Last, because the steps above still read the MO.
    mLists.mMOs.Delete(mLists.mMOs.IndexOf(mo));
}

void SceneContent::DeleteAllMOs(bool includeTwin)
{
    for (int32_t i = mLists.mMOs.count - 1; i >= 0; --i)
        DeleteMO(mLists.mMOs.data[i]);
    if (includeTwin)
        for (int32_t i = mEditLists.mBlueprintEditMOs.count - 1; i >= 0; --i)
            DeleteMO(mEditLists.mBlueprintEditMOs.data[i]);
}

// Removes an assembly with all its contents, from whichever list holds it. False is returned for
// null only.
bool SceneContent::DeleteAssembly(Assembly* assembly)
{
    if (!assembly)
        return false;
    if (mEditorState.mSaveBPAssembly == assembly)
        mEditorState.mSaveBPAssembly = nullptr;
    // The entries are set to null and not removed, so the other places in the build list do not
    // move and its readers have to skip null.
    for (int32_t i = mLists.mAssembliesToBuild.count - 1; i >= 0; --i)
        if (mLists.mAssembliesToBuild.data[i] == assembly)
            mLists.mAssembliesToBuild.data[i] = nullptr;
    // The contents go first, while the assembly can still take part in removing them.
    DeleteAssemblyContents(assembly);
    if (!assembly->mSecondaryList && assembly->mWorldGridRef >= 0)
        mLists.mWorldGrid.DelAssembly(assembly->mWorldGridRef);
    AssemblyList& list = assembly->mSecondaryList ? mEditLists.mBlueprintEditAssemblies : mLists.mAssemblies;
    if (!list.Delete(assembly))
        delete assembly;  // a temporary assembly made outside the lists
    return true;
}

// Empties the assembly but leaves the object itself. The loops run from the end because the
// deletes shorten the lists they walk.
void SceneContent::DeleteAssemblyContents(Assembly* assembly)
{
    if (!assembly)
        return;
    if (Controller* controller = assembly->mController)
    {
        controller->UnlinkAssembly();
        // A player's controller outlives its assembly and is only unlinked; other controllers are
        // deleted with it.
        if (!controller->mIsPlayer)
            mPlayers->DeleteController(controller);
    }
    for (int32_t i = assembly->mMOs.count - 1; i >= 0; --i)
        DeleteMO(assembly->mMOs.data[i]);
    for (int32_t i = assembly->mJoints.count - 1; i >= 0; --i)
        DeleteJoint(assembly->mJoints.data[i]);
    for (int32_t i = assembly->mPSs.count - 1; i >= 0; --i)
        DeletePS(assembly->mPSs.data[i]);
    for (int32_t i = assembly->mLights.count - 1; i >= 0; --i)
        DeleteLight(assembly->mLights.data[i]);
    // The delete functions do nothing for an object missing from its owning list, so its pointer
    // could still be here. Emptying the lists drops such leftovers.
    assembly->mMOs.SetSize(0, assembly->mMOs.capacity);
    assembly->mJoints.SetSize(0, assembly->mJoints.capacity);
    assembly->mPSs.SetSize(0, assembly->mPSs.capacity);
    assembly->mLights.SetSize(0, assembly->mLights.capacity);
}

// A PS that is not in its list is ignored.
void SceneContent::DeletePS(PS* ps)
{
    if (!ps)
        return;
    const bool twin = ps->mInBlueprintEditorList;
    const PSList& list = twin ? mEditLists.mBlueprintEditPSs : mLists.mPSs;
    const int32_t index = FindIndex(list.mPSs, ps);
    if (index >= 0)
        DeletePSAt(index, twin);
}

// Cuts the links to the PS one after another: MO, assembly, layers, reindex queue, editor. The
// list lets go of it last, since each step before reads the PS.
void SceneContent::DeletePSAt(int32_t index, bool twin)
{
    PSList& list = twin ? mEditLists.mBlueprintEditPSs : mLists.mPSs;
    if (index < 0 || index >= list.mPSs.count)
        return;
    PS* ps = list.mPSs.data[index];
    if (ps->mMOLinked)
    {
        // The MO's list is cleaned first, while mMOLinked still says which MO it is.
        RemoveFrom(ps->mMOLinked->mLinkedPSs, ps);
        ps->UnlinkMO(true);
    }
    if (ps->mAssemblyLinked)
        RemoveFrom(ps->mAssemblyLinked->mPSs, ps);
    ps->mAssemblyLinked = nullptr;
    // Twins are not put in the layers. The children are removed only when the PS itself was found
    // there.
    if (!twin && mLists.mLayers.RemovePS(ps))
        mLists.mLayers.RemoveChildPSs(ps);
    mDrawing->UnqueuePSReindex(ps);
    // The edited child may sit at any depth of this PS, so its root is compared.
    if (mEditorState.mEditChildPS && mEditorState.mEditChildPS->GetRoot() == ps)
        mEditorState.mEditChildPS = nullptr;
    if (mMode.mEditedPS == ps)
        mMode.mEditedPS = nullptr;
    list.DeletePS(index);
}

void SceneContent::DeleteLight(Light* light)
{
    if (!light)
        return;
    const bool twin = light->mBlueprintEditorLight;
    const LightList& list = twin ? mEditLists.mBlueprintEditLights : mLists.mLights;
    // FindIndex answers -1 for a light that is not listed, and DeleteLightAt ignores that index.
    DeleteLightAt(FindIndex(list.mLights, light), twin);
}

void SceneContent::DeleteLightAt(int32_t index, bool twin)
{
    LightList& list = twin ? mEditLists.mBlueprintEditLights : mLists.mLights;
    if (index < 0 || index >= list.mLights.count)
        return;
    Light* light = list.mLights.data[index];
    if (light->mLinkedAssembly)
        RemoveFrom(light->mLinkedAssembly->mLights, light);
    light->mLinkedAssembly = nullptr;
    if (light->mLinkedMO)
        RemoveFrom(light->mLinkedMO->mLinkedLights, light);
    light->mLinkedMO = nullptr;
    if (!twin)
        if (Layer* layer = mLists.mLayers.GetLayer(0))
            layer->RemoveLight(light);
    // These two lists hold plain pointers from earlier work on the lights; an entry left behind
    // would point to a deleted light.
    RemoveFrom(mLists.mChangedLights, light);
    RemoveFrom(mDrawing->mVisibleLights, light);
    // The id slot is emptied in place so that other lights keep their ids, and only if it still
    // belongs to this light.
    if (light->mID >= 0 && light->mID < list.mIds.count && list.mIds.data[light->mID] == light)
        list.mIds.data[light->mID] = nullptr;
    list.DeleteAt(index);
}

// The queue holds ids, not pointers, so each light is looked up again. One that is included in the
// scene or no longer marked for deletion is kept, and the queue is emptied in either case.
void SceneContent::DeleteBrokenLights()
{
    BasicArray<int32_t>& queue = mLists.mLightsToDelete;
    for (int32_t i = queue.count - 1; i >= 0; --i)
    {
        Light* light = mLists.mLights.GetLightByID(queue.data[i]);
        if (light && !light->mIncludeInScene && light->mToDelete)
            DeleteLight(light);
    }
    queue.SetSize(0, queue.capacity);
}

void SceneContent::DeleteJoint(Joint* joint)
{
    if (!joint)
        return;
    const bool twin = joint->mInBlueprintEditorList;
    DeleteJointAt((twin ? mEditLists.mBlueprintEditJoints : mLists.mJoints).IndexOf(joint), twin);
}

void SceneContent::DeleteJointAt(int32_t index, bool twin)
{
    JointList& list = twin ? mEditLists.mBlueprintEditJoints : mLists.mJoints;
    if (index < 0 || index >= list.count)
        return;
    Joint* joint = list.data[index];
    // The joint must leave its assembly and MOs before the list drops it, or they would keep a
    // pointer to it.
    UnlinkJoint(joint);
    list.Delete(index);
}

// Empties the world's joint list only; joints of the blueprint editor stay.
void SceneContent::DeleteAllJoints()
{
    for (int32_t i = mLists.mJoints.count - 1; i >= 0; --i)
        DeleteJointAt(i, false);
}

// The file name must carry its extension, since none is added here as it is in LoadPSFromLibrary.
// The caller gets the whole assembly, listed in the world, and removes it with DeleteAssembly.
Assembly* SceneContent::LoadMaterialPSAssembly(const std::u16string& fileName)
{
    LibraryLoad load;
    load.mFolder = u"Material PSs";
    load.mFileName = WStringToString(fileName);
    load.mBlueprint = false;
    return LoadAssemblyFromLibrary(load);
}

// Unlike LoadPSFromLibrary this keeps the assembly around its PSs, so a file with several PSs
// arrives complete. The name is used as given, extension included.
Assembly* SceneContent::LoadPSAssembly(const std::u16string& fileName, const VectorF& position)
{
    LibraryLoad load;
    load.mPosition = position;
    load.mFolder = u"Particle Systems";
    load.mFileName = WStringToString(fileName);
    load.mBlueprint = false;
    return LoadAssemblyFromLibrary(load);
}

}  // namespace SLV
