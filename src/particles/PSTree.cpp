// The tree of child PSs, activation and scene membership, the scaling weights,
// sounds, and the setters that create or drop particle columns.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "audio/Sound.h"
#include "audio/SoundMan.h"
#include "foundation/LibraryFiles.h"
#include "foundation/PathText.h"
#include "foundation/SLVLogger.h"
#include "foundation/StringArray.h"
#include "foundation/Strings.h"
#include "particles/PS.h"
#include "particles/PSLinks.h"
#include "particles/PSList.h"
#include "render/TextureMan.h"

namespace SLV {

// ---- Tree

void PS::SwapRedBlue()
{
    // Swaps the six single colours, then every entry in the two colour columns, then does the same
    // in each child. A second call restores the original order.
    auto swap = [](ColorRGBA& c) { std::swap(c.mRed, c.mBlue); };
    for (ColorRGBA* c : {&mColor1, &mColor2, &mGlowColor1, &mGlowColor2, &mTrailColor1, &mTrailColor2})
        swap(*c);
    for (BasicArray<ColorRGBA>* column : {&mColors, &mGlowColors})
        for (int32_t i = 0; i < column->count; ++i)
            swap(column->data[i]);
    for (int32_t i = 0; i < mChildPSs.count; ++i)
        mChildPSs.data[i]->SwapRedBlue();
}

// Removes one direct child together with its whole subtree; a pointer that is not in mChildPSs
// leaves everything unchanged. The subtree goes first, while the child is still attached to this
// PS, and the child's scene layer and table entries are cleared before it leaves mChildPSs.
void PS::DeleteChildPS(PS* child)
{
    int32_t index = -1;
    for (int32_t i = 0; i < mChildPSs.count; ++i)
        if (mChildPSs.data[i] == child)
            index = i;
    if (index < 0)
        return;
    child->DeleteAllChildPSs();
    const PS* root = GetRoot();
    // A layer index of 0xFFFF skips the layer removal, as does a root that is off scene or has no
    // scene.
    if (child->mLayerIndex != 0xFFFF && !root->mOffScene && root->mScene)
        RemovePSFromSceneLayersForPS(root->mScene, child);
    // The slot is cleared only if it still points at this child, so an ID that is out of range or
    // now belongs to another PS does no harm to the table.
    if (child->mPSList && child->mID >= 0 && child->mID < child->mPSList->mPSTable.count &&
        child->mPSList->mPSTable.data[child->mID] == child)
        child->mPSList->mPSTable.data[child->mID] = nullptr;
    mChildPSs.Delete(index);
    // Later children move down one place, so the selection moves with them. With four children,
    // index 3 selected and index 1 deleted, the selection becomes 2 and still means the same
    // child.
    if (mSelectedChildPS > index)
        --mSelectedChildPS;
    // Handles deletion of the selected last child: with three children and index 2 selected and
    // deleted, the selection becomes 1. Deleting a selected child further forward leaves the
    // number alone, which then means the child that followed it. While children remain, a
    // selection of -1 turns into 0.
    mSelectedChildPS = std::min(mSelectedChildPS, mChildPSs.count - 1);
    if (mChildPSs.count == 0)
        mSelectedChildPS = -1;
    else if (mSelectedChildPS < 0)
        mSelectedChildPS = 0;
}

void PS::DeleteSelectedChildPS()
{
    if (mSelectedChildPS >= 0 && mSelectedChildPS < mChildPSs.count)
        DeleteChildPS(mChildPSs.data[mSelectedChildPS]);
}

void PS::DeleteAllChildPSs()
{
    // Runs from the end because DeleteChildPS shortens mChildPSs on every call; going backwards,
    // the entries still to be visited keep their indexes.
    for (int32_t i = mChildPSs.count - 1; i >= 0; --i)
        DeleteChildPS(mChildPSs.data[i]);
    mSelectedChildPS = -1;
}

PS* PS::GetPSInTree(int index)
{
    return GetPSInTree(GetRoot(), index);
}

namespace {

// Numbers the tree in preorder, raising index before each comparison. If the root has children A
// and B, and A has a child A1, then A is 1, A1 is 2 and B is 3. After a failed search index holds
// the count of all PSs passed, so the next sibling continues from there.
bool IndexBelow(const PS* ps, const PS* target, int32_t& index)
{
    for (int32_t i = 0; i < ps->mChildPSs.count; ++i)
    {
        ++index;
        const PS* child = ps->mChildPSs.data[i];
        if (child == target || IndexBelow(child, target, index))
            return true;
    }
    return false;
}

}  // namespace

// The root is 0 and every other PS has its preorder number. The result is -1 if the walk down from
// the root does not reach this PS.
int32_t PS::GetIndexInTree() const
{
    const PS* root = GetRoot();
    if (root == this)
        return 0;
    int32_t index = 0;
    return IndexBelow(root, this, index) ? index : -1;
}

// Searches depth first and returns the first match, never this PS itself. A non-empty parentName
// must equal the name of the direct parent; since the search recurses through each child, every
// level gets its turn as that parent.
PS* PS::FindChildPSByName(const std::string& name, const std::string& parentName)
{
    for (int32_t i = 0; i < mChildPSs.count; ++i)
    {
        PS* child = mChildPSs.data[i];
        if (child->mName == name && (parentName.empty() || mName == parentName))
            return child;
        if (PS* found = child->FindChildPSByName(name, parentName))
            return found;
    }
    return nullptr;
}

bool PS::IsDescendant(const PS* ps) const
{
    // A PS does not count as its own descendant, so passing this gives false.
    for (int32_t i = 0; i < mChildPSs.count; ++i)
        if (mChildPSs.data[i] == ps || mChildPSs.data[i]->IsDescendant(ps))
            return true;
    return false;
}

std::string PS::GetSelectedChildPSName() const
{
    if (mSelectedChildPS < 0 || mSelectedChildPS >= mChildPSs.count)
        return std::string();
    return mChildPSs.data[mSelectedChildPS]->mName;
}

void PS::SetSelectedChildPSName(const std::string& name)
{
    if (mSelectedChildPS >= 0 && mSelectedChildPS < mChildPSs.count)
        mChildPSs.data[mSelectedChildPS]->SetName(name);
}

std::string PS::GetChildPSsListArray() const
{
    std::string list = "[";
    for (int32_t i = 0; i < mChildPSs.count; ++i)
        AppendJsArrayItem(list, mChildPSs.data[i]->mName);
    list += "]";
    return list;
}

namespace {

// Adds the PS before its children, with three dots per level in front of the name, so a grandchild
// of the starting PS gets six. The list built from it starts at the root, whichever PS was asked.
void AppendTreeItems(const PS* ps, int32_t depth, std::string& list)
{
    std::string item;
    for (int32_t i = 0; i < depth; ++i)
        item += "...";
    AppendJsArrayItem(list, item + ps->mName);
    for (int32_t i = 0; i < ps->mChildPSs.count; ++i)
        AppendTreeItems(ps->mChildPSs.data[i], depth + 1, list);
}

}  // namespace

std::string PS::GetChildPSsTreeArray() const
{
    std::string list = "[";
    AppendTreeItems(GetRoot(), 0, list);
    CloseJsArray(list);
    return list;
}

void PS::SetPositionTree(const VectorF& point)
{
    // Every PS in the subtree gets the same point; offsets between parent and child are not kept.
    mPosition = point;
    for (int32_t i = 0; i < mChildPSs.count; ++i)
        mChildPSs.data[i]->SetPositionTree(point);
}

void PS::TransformParticles(const VectorF& rotation, const VectorF& origin, const VectorF& offset, bool recursive)
{
    // The rotation arrives as a sine and cosine pair, not as an angle, and must have unit length
    // or distances from origin will scale. With (1, 0), a particle at (2, 0) from origin ends at
    // (0, 2) from it, before offset is added.
    const float s = rotation.mX;
    const float c = rotation.mY;
    // Live and sleeping particles sit in two separate linked lists that share mSlots and
    // mPositions; a negative slot ends either list.
    for (int32_t head : {mLiveHead, mSleepingHead})
        for (int32_t slot = head; slot >= 0; slot = mSlots.data[slot].mNext)
        {
            const VectorF d = mPositions.data[slot] - origin;
            mPositions.data[slot] = VectorF(d.mX * c - d.mY * s, d.mX * s + d.mY * c) + origin + offset;
        }
    // The positions have moved, so GetCachedBounds has to compute the box again on its next call.
    mBoundsValid = 0;
    if (recursive)
        for (int32_t i = 0; i < mChildPSs.count; ++i)
            mChildPSs.data[i]->TransformParticles(rotation, origin, offset, true);
}

void PS::RemapLayer(LayerList* target, LayerList* source)
{
    if (target && source)
        mLayer = FindLayerByParallaxForPS(target, source, mLayer);
    for (int32_t i = 0; i < mChildPSs.count; ++i)
        mChildPSs.data[i]->RemapLayer(target, source);
}

bool PS::GetRootReportCollidedMOs() const
{
    return GetRoot()->mReportCollidedMOs;
}

std::vector<int32_t> PS::GetCollidedMOs()
{
    std::vector<int32_t> ids;
    if (!mScene)
        return ids;
    // The collided IDs are kept on the root, whichever PS is asked. IDs whose MO can no longer be
    // found in the scene are left out of the result but stay in the list.
    const BasicArray<int32_t>& collided = GetRoot()->mCollidedMOs;
    for (int32_t i = 0; i < collided.count; ++i)
        if (FindSceneMOForPS(mScene, collided.data[i]))
            ids.push_back(collided.data[i]);
    return ids;
}

void PS::UpdateCollidedAssemblies()
{
    PS* root = GetRoot();
    // Emptied before the scene check, so that without a scene no old assembly IDs remain.
    root->mCollidedAssemblies.count = 0;
    if (!mScene)
        return;
    for (int32_t i = root->mCollidedMOs.count - 1; i >= 0; --i)
        if (const MO* mo = FindSceneMOForPS(mScene, root->mCollidedMOs.data[i]))
        {
            const int32_t id = GetMOAssemblyIDForPS(mo);
            if (id >= 0)
                root->mCollidedAssemblies.AddUnique(id);
        }
}

std::vector<int32_t> PS::GetCollidedAssemblies()
{
    if (!mScene)
        return {};
    // Rebuilt from the MOs that still exist, so each of these assemblies does.
    UpdateCollidedAssemblies();
    const BasicArray<int32_t>& ids = GetRoot()->mCollidedAssemblies;
    return std::vector<int32_t>(ids.data, ids.data + ids.count);
}

// ---- Activation and scene membership

void PS::SetActive(bool on)
{
    // A PS with mAlwaysActive set treats a request to switch off as one to switch on. The
    // comparison after it ends calls that change nothing, which also keeps a root from being added
    // to mActivePSs a second time.
    on = on || mAlwaysActive;
    if (on == mActive)
        return;
    if (!on)
        ClearCollidedLists();
    mActive = on;
    if (mScene)
    {
        const bool structure = AssemblyHasTagForPS(mAssemblyLinked, "Structure");
        // PSs linked to an assembly tagged "Structure" record -1 in place of the scene frame.
        // Whichever way the switch goes, the frame for the opposite state is reset to -1, so at
        // most one of the two holds a real frame.
        const int32_t frame = structure ? -1 : GetSceneFrameForPS(mScene);
        if (on)
        {
            mDeactivationFrame = -1;
            mActivationFrame = frame;
        }
        else
        {
            mActivationFrame = -1;
            mDeactivationFrame = frame;
        }
    }
    // Child PSs stop here: only a root in a scene handles the loop sounds and the list of active
    // PSs.
    if (mParentPS || !mScene)
        return;
    if (!on)
    {
        StopSoundLoop(mEmitLoopSound);
        StopSoundLoop(mBoomsLoopSound);
        if (mPSList)
            mPSList->RemoveFromActive(this);
        return;
    }
    // The loop starts only if none is already held in mEmitLoopSound, so an existing one is not
    // replaced.
    if (mParticleEmitting && !mSoundEventEmitLoop.empty() && !mEmitLoopSound)
        PlaySoundLoop(mSoundEventEmitLoop, mEmitLoopSound);
    if (mPSList)
        mPSList->mActivePSs.Add(this);
}

void PS::SetIncludeInScene(bool on)
{
    // An ID is taken only on the change from excluded to included, and only if the present one is
    // negative or already used in the scene. Excluding a PS leaves its ID in place, so it can be
    // kept on return if it is still unique.
    if (on && !mIncludeInScene && mScene && (mSceneID < 0 || !IsSceneEditIdUniqueForPS(mScene, mSceneID, this)))
        mSceneID = TakeSceneEditIdForPS(mScene);
    mIncludeInScene = on;
}

// ---- Scaling weights

namespace {

void StoreWeight(float& weight, float value)
{
    // NaN and infinity become 0, which keeps them out of the scaling that uses these weights.
    weight = std::isfinite(value) ? value : 0.0f;
}

}  // namespace

// Each of these setters stores its weight first and then passes the unchanged ratio through
// SetScalingRatio again, so the order of the two calls matters.
void PS::SetScalingRatioSize(float w) { StoreWeight(mScalingRatioSize, w); SetScalingRatio(mScalingRatio); }
void PS::SetScalingRatioStartSpeed(float w) { StoreWeight(mScalingRatioStartSpeed, w); SetScalingRatio(mScalingRatio); }
void PS::SetScalingRatioEmitByTime(float w) { StoreWeight(mScalingRatioEmitByTime, w); SetScalingRatio(mScalingRatio); }
void PS::SetScalingRatioBoomCount(float w) { StoreWeight(mScalingRatioBoomCount, w); SetScalingRatio(mScalingRatio); }
void PS::SetScalingRatioSizing(float w) { StoreWeight(mScalingRatioSizing, w); SetScalingRatio(mScalingRatio); }
void PS::SetScalingRatioFadeAlpha(float w) { StoreWeight(mScalingRatioFadeAlpha, w); SetScalingRatio(mScalingRatio); }
void PS::SetScalingRatioAirFriction(float w) { StoreWeight(mScalingRatioAirFriction, w); SetScalingRatio(mScalingRatio); }
void PS::SetScalingRatioWeight(float w) { StoreWeight(mScalingRatioWeight, w); SetScalingRatio(mScalingRatio); }
void PS::SetScalingRatioRecoil(float w) { StoreWeight(mScalingRatioRecoil, w); SetScalingRatio(mScalingRatio); }
void PS::SetScalingRatioStretch(float w) { StoreWeight(mScalingRatioStretch, w); SetScalingRatio(mScalingRatio); }

float PS::GetEffectiveParticleWeight() const
{
    return mScalingUsed[ScaleWeight] ? mParticleWeight * mScaling[ScaleWeight] : mParticleWeight;
}

// ---- Sounds

Sound* PS::PlaySoundWithVolume(const std::string& name, float volume)
{
    // The sound name is looked up in this PS's own mSoundSets. The result is null for an empty
    // name, a missing sound manager or an unknown set, so callers must check it. This variant
    // passes the PS as the owner; the UI and preview variants pass none.
    if (name.empty() || !gSoundMan)
        return nullptr;
    SoundSet* set = mSoundSets.GetByName(name);
    return set ? gSoundMan->PlaySound(set, mRandomGenerator, this, SoundOwnerPS, mPosition, false, volume, -1.0f,
                                      SoundTypeWorld)
               : nullptr;
}

Sound* PS::PlaySoundUI(const std::string& name)
{
    if (name.empty() || !gSoundMan)
        return nullptr;
    SoundSet* set = mSoundSets.GetByName(name);
    return set ? gSoundMan->PlaySound(set, mRandomGenerator, nullptr, 0, mPosition, false, 0.0f, -1.0f,
                                      SoundTypeWorld)
               : nullptr;
}

Sound* PS::PlaySoundPreview(const std::string& name)
{
    if (name.empty() || !gSoundMan)
        return nullptr;
    SoundSet* set = mSoundSets.GetByName(name);
    return set ? gSoundMan->PlaySound(set, mRandomGenerator, nullptr, 0, mPosition, false, 0.0f, -1.0f,
                                      SoundTypePreview)
               : nullptr;
}

void PS::SetSoundEventBoom(const std::string& name) { mSoundEventBoom = MakeCleanName(name); }
void PS::SetSoundEventBoomFail(const std::string& name) { mSoundEventBoomFail = MakeCleanName(name); }
void PS::SetSoundEventStartEmit(const std::string& name) { mSoundEventStartEmit = MakeCleanName(name); }
void PS::SetSoundEventStopEmit(const std::string& name) { mSoundEventStopEmit = MakeCleanName(name); }
void PS::SetSoundEventEmitOne(const std::string& name) { mSoundEventEmitOne = MakeCleanName(name); }
void PS::SetSoundEventBounce(const std::string& name) { mSoundEventBounce = MakeCleanName(name); }
void PS::SetSoundEventEmitLoop(const std::string& name) { mSoundEventEmitLoop = MakeCleanName(name); }
void PS::SetSoundEventBoomsEmitLoop(const std::string& name) { mSoundEventBoomsEmitLoop = name; }

// ---- Textures and optional features

bool PS::SetGlowTexture(const std::string& name)
{
    // The name is kept even when there is no texture manager and the call returns false. Otherwise
    // the mesh is given the same result as mGlowTexture, null included, so the two stay in step.
    mGlowTextureName = name;
    if (!gTextureMan)
        return false;
    mGlowTexture = gTextureMan->AcquireTextureUtf8(name, mGlowTexture);
    mGlowMesh.SetTexture(mGlowTexture);
    return mGlowTexture != nullptr;
}

bool PS::SetGlowTextureFromLib(const std::u16string& name)
{
    return SetGlowTexture(NarrowName(name));
}

void PS::ClearGlowTexture()
{
    SetGlowTexture(std::string());
}

bool PS::SetTrailTexture(const std::string& name)
{
    mTrailTextureName = name;
    if (!gTextureMan)
        return false;
    mTrailTexture = gTextureMan->AcquireTextureUtf8(name, mTrailTexture);
    mTrailMesh.SetTexture(mTrailTexture);
    return mTrailTexture != nullptr;
}

bool PS::SetTrailTextureFromLib(const std::u16string& name)
{
    return SetTrailTexture(NarrowName(name));
}

bool PS::SetTextureFromLib(const std::u16string& name)
{
    return SetTexture(NarrowName(name));
}

std::string PS::NarrowName(const std::u16string& name)
{
    // Keeps only the low byte of each unit, so only names with units up to 0xFF survive the trip
    // to narrow and back through WidenName.
    std::string narrow(name.size(), '\0');
    for (size_t i = 0; i < name.size(); ++i)
        narrow[i] = char(name[i]);
    return narrow;
}

std::u16string PS::WidenName(const std::string& name)
{
    std::u16string wide(name.size(), u'\0');
    // The cast through uint8_t prevents sign extension where char is signed: byte 0xE9 becomes
    // 0x00E9, not 0xFFE9.
    for (size_t i = 0; i < name.size(); ++i)
        wide[i] = char16_t(uint8_t(name[i]));
    return wide;
}

void PS::SetDentOnHit(bool on)
{
    mAllowEffectDent = on;
    for (int32_t i = 0; i < mChildPSs.count; ++i)
        mChildPSs.data[i]->SetDentOnHit(on);
}

void PS::SetSecondContactSwitch(bool on)
{
    mAllowEffectHoles = on;
    for (int32_t i = 0; i < mChildPSs.count; ++i)
        mChildPSs.data[i]->SetSecondContactSwitch(on);
}

// ---- Resources

bool PS::CheckAndConsumeResources(bool checkOnly)
{
    // Resources are sought from the MO linked to the root. Without one the answer is false, even
    // for a PS whose particles cost nothing.
    MO* start = GetRoot()->mMOLinked;
    if (!start)
        return false;
    const float amounts[4] = {mMetalsPerParticle, mCarbonPerParticle, mWaterPerParticle, mSiliconPerParticle};
    const bool needMaterials = amounts[0] > 0.0f || amounts[1] > 0.0f || amounts[2] > 0.0f || amounts[3] > 0.0f;
    const bool needAurium = mAuriumPerParticle > 0.0f;
    if (!needMaterials && !needAurium)
        return true;

    // Breadth first through the joints, each MO once.
    BasicArray<MO*>& walk = mResourceWalk;
    // The array is both the queue and the record of visited MOs: AddUnique keeps loops in the
    // joints from running forever, and the loop bound grows as neighbours are added. Being a
    // member, it keeps its capacity between calls.
    walk.SetSize(0, std::max(walk.capacity, 16));
    walk.Add(start);
    MO* auriumSource = nullptr;
    Controller* materialSource = nullptr;
    Controller* lastController = nullptr;
    MO* stoppedAt = start;
    for (int32_t i = 0; i < walk.count; ++i)
    {
        MO* mo = walk.data[i];
        stoppedAt = mo;
        // One MO must hold the whole aurium amount, and below one controller must cover all four
        // materials; amounts are not added up across several sources. The two sources may differ.
        if (needAurium && !auriumSource && GetMOAuriumForPS(mo) >= mAuriumPerParticle)
            auriumSource = mo;
        if (Controller* controller = GetMOControllerForPS(mo))
        {
            lastController = controller;
            float stocks[4];
            GetControllerStocksForPS(controller, stocks);
            // All four stocks are compared, including those with a zero amount, so a negative
            // stock rules a controller out.
            if (needMaterials && !materialSource && stocks[0] >= amounts[0] && stocks[1] >= amounts[1] &&
                stocks[2] >= amounts[2] && stocks[3] >= amounts[3])
                materialSource = controller;
        }
        // Stops before adding more neighbours once everything needed has been found, leaving
        // stoppedAt at the MO that completed the search.
        if ((!needAurium || auriumSource) && (!needMaterials || materialSource))
            break;
        for (int32_t j = 0; j < GetMOJointCountForPS(mo); ++j)
            if (MO* next = GetMOJointNeighbourForPS(mo, j))
                walk.AddUnique(next);
    }

    if (needMaterials && !materialSource)
    {
        // With no material source the walk has covered every MO it could reach, so the warnings go
        // to the last controller met. For amounts 2, 0, 0, 0 and stocks 1, 5, 5, 5 only warning 0
        // restarts. This also happens when checkOnly is set.
        if (lastController)
        {
            float stocks[4];
            GetControllerStocksForPS(lastController, stocks);
            for (int32_t k = 0; k < 4; ++k)
            {
                bool otherNegative = false;
                for (int32_t j = 0; j < 4; ++j)
                    otherNegative = otherNegative || (j != k && stocks[j] < 0.0f);
                if ((amounts[k] > 0.0f && amounts[k] > stocks[k]) || otherNegative)
                    RestartControllerShortWarningForPS(lastController, k);
            }
        }
        return false;
    }
    Controller* stoppedController = GetMOControllerForPS(stoppedAt);
    if (needAurium && !auriumSource)
    {
        // Warnings 0 to 3 follow the order of amounts; 4 is the one for aurium.
        if (stoppedController)
            RestartControllerShortWarningForPS(stoppedController, 4);
        return false;
    }
    // Nothing has been taken up to this point, and both sources are known to suffice, so a call
    // either consumes the full cost or none of it.
    if (checkOnly)
        return true;
    if (auriumSource)
    {
        ConsumeMOAuriumForPS(auriumSource, mAuriumPerParticle);
        if (stoppedController)
            StartControllerAuriumBlinkForPS(stoppedController);
    }
    if (materialSource)
        ConsumeControllerStocksForPS(materialSource, amounts);
    return true;
}

RectF PS::GetCachedBounds()
{
    if (!mBoundsValid)
        ComputeBounds();
    return mBounds;
}

namespace {

// The copy's name, or empty when nothing was copied; names that leave the
// texture folder are not copied.
std::u16string CopyTexture(const std::string& name, WStringArray& copiedNames, const std::u16string& subfolder,
                           const std::u16string& base)
{
    if (name.empty())
        return {};
    if (!IsInsideRelativeName(name))
    {
        SLVLogger::Error("PS texture outside the texture folder not copied: " + name);
        return {};
    }
    std::u16string copy;
    // A failed copy gives an empty name, which tells CopyTexturesToFolder to leave the PS with its
    // present texture.
    if (!CopyFileUnique(PS::WidenName(name), copy, copiedNames, subfolder, base))
        return {};
    return copy;
}

}  // namespace

void PS::CopyTexturesToFolder(WStringArray& copiedNames, const std::u16string& subfolder, const std::u16string& base)
{
    int32_t descendants = 0;
    CountDescendants(descendants);
    // The bound is inclusive because this PS is counted as well as its descendants: three
    // descendants give indexes 0 to 3.
    for (int32_t i = 0; i <= descendants; ++i)
    {
        PS* ps = GetPSInTree(this, i);
        if (!ps)
            continue;
        const std::u16string texture = CopyTexture(ps->mTextureName, copiedNames, subfolder, base);
        if (!texture.empty())
            ps->SetTextureFromLib(texture);
        const std::u16string trail = CopyTexture(ps->mTrailTextureName, copiedNames, subfolder, base);
        if (!trail.empty())
            ps->SetTrailTextureFromLib(trail);
        const std::u16string glow = CopyTexture(ps->mGlowTextureName, copiedNames, subfolder, base);
        if (!glow.empty())
            ps->SetGlowTexture(NarrowName(glow));
    }
}

}  // namespace SLV
