#include "gameplay/SceneConstructs.h"

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "assembly/Assembly.h"
#include "assembly/Construct.h"
#include "foundation/PathText.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerList.h"
#include "gameplay/SceneQueries.h"
#include "world/Light.h"
#include "particles/PS.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/MOContacts.h"
#include "world/SceneFields.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

// Blueprint names reach here from scripts and scene files: only a plain name
// inside the blueprint libraries is loaded.
bool IsPlainBlueprintName(const std::string& name)
{
    return IsInsideRelativeName(name) && name.find('\\') == std::string::npos &&
           name.find('/') == std::string::npos;
}

Assembly* HologramOf(Scene& s, const Construct& c)
{
    return s.mBlueprintEditAssemblies.GetByID(c.mHologramAssemblyID);
}

}  // namespace

SceneConstructs::SceneConstructs(Scene& scene) : mScene(scene), mList(new ConstructList)
{
    mScene.mConstructs = mList;
}

SceneConstructs::~SceneConstructs()
{
    mScene.mConstructs = nullptr;
    delete mList;
}

Construct* SceneConstructs::AddConstruct(const std::string& file, const VectorF& point, float angle,
                                         Controller* owner, bool fitToHologram)
{
    Scene& s = mScene;
    Construct* c = mList->Add();
    if (!c)
        return nullptr;
    s.mConstructIds.Add(c);
    c->mID = s.mConstructIds.count - 1;
    c->mScene = &s;
    c->mPosition = point;
    c->mOrientation = angle;
    c->SetBlueprintFile(file);
    Assembly* hologram =
        IsPlainBlueprintName(file) ? s.LoadBlueprintAssembly(true, file, point, angle, true, false, false, false)
                                   : nullptr;
    if (!hologram)
    {
        DeleteConstruct(mList->count - 1);
        return nullptr;
    }
    if (fitToHologram)
    {
        const VectorF approx = hologram->GetApproxPos();
        c->mPlacementOffset = point - approx;
        c->mPosition = approx;
    }
    c->mHologramAssemblyID = hologram->mID;
    for (int32_t i = 0; i < hologram->mMOs.count; ++i)
    {
        hologram->mMOs.data[i]->mHologram = true;
        hologram->mMOs.data[i]->UpdateDrawMesh();
    }
    if (owner)
        c->mController = owner;
    return c;
}

int32_t SceneConstructs::GetConstructIndex(const Construct* construct) const
{
    for (int32_t i = 0; construct && i < mList->count; ++i)
        if (mList->data[i] == construct)
            return i;
    return -1;
}

void SceneConstructs::InterruptConstruct(int32_t index, bool deleteForeignPSs)
{
    Scene& s = mScene;
    if (index < 0 || index >= mList->count)
        return;
    Construct& c = *mList->data[index];
    if (Assembly* built = s.mAssemblies.GetByID(c.mAssemblyID))
    {
        // What was never started goes with everything hung on it.
        for (int32_t i = built->mMOs.count - 1; i >= 0; --i)
        {
            MO* mo = built->mMOs.data[i];
            if (!mo->mHidden)
                continue;
            while (mo->mJoints.count > 0)
                s.DeleteJoint(mo->mJoints.data[mo->mJoints.count - 1]);
            while (mo->mLinkedPSs.count > 0)
                s.DeletePS(mo->mLinkedPSs.data[mo->mLinkedPSs.count - 1]);
            while (mo->mLinkedLights.count > 0)
                s.DeleteLight(mo->mLinkedLights.data[mo->mLinkedLights.count - 1]);
            s.DeleteMO(mo);
        }
        for (int32_t i = 0; i < built->mJoints.count; ++i)
        {
            Joint* j = built->mJoints.data[i];
            if (j->mMOA)
                j->mPointA -= j->mMOA->GetConstructionOffset().GetRotatedLeft(j->mMOA->mOrientation);
            if (j->mMOB)
                j->mPointB -= j->mMOB->GetConstructionOffset().GetRotatedLeft(j->mMOB->mOrientation);
            j->mHidden = false;
        }
        for (int32_t i = 0; i < built->mPSs.count; ++i)
            built->mPSs.data[i]->mHidden = false;
        for (int32_t i = 0; i < built->mLights.count; ++i)
            built->mLights.data[i]->mHidden = false;
        built->AbortConstruction(s.mFrame);
        s.ConnectAssemblyJoints(built);
    }
    if (deleteForeignPSs)
        DeleteForeignHologramPSs(index);
    DeleteConstruct(index);
}

void SceneConstructs::DeleteConstruct(int32_t index)
{
    Scene& s = mScene;
    if (index < 0 || index >= mList->count)
        return;
    Construct* c = mList->data[index];
    for (int32_t i = 0; i < s.mControllers->Count(); ++i)
    {
        Controller* player = s.mControllers->At(i);
        if (player->mAimingAtConstruct == c)
            player->mAimingAtConstruct = nullptr;
        if (player->mPlacingConstruct == c)
            player->mPlacingConstruct = nullptr;
    }
    if (Assembly* hologram = HologramOf(s, *c))
    {
        hologram->SwitchOffAllPSs();
        s.DeleteAssembly(hologram);
    }
    if (s.mConstructIds.IsValidIndex(c->mID) && s.mConstructIds.data[c->mID] == c)
        s.mConstructIds.data[c->mID] = nullptr;
    mList->Delete(index);
}

void SceneConstructs::DeleteForeignHologramPSs(int32_t index)
{
    Scene& s = mScene;
    if (index < 0 || index >= mList->count)
        return;
    Assembly* hologram = HologramOf(s, *mList->data[index]);
    if (!hologram)
        return;
    for (int32_t i = 0; i < hologram->mMOs.count; ++i)
    {
        MO* mo = hologram->mMOs.data[i];
        for (int32_t k = mo->mLinkedPSs.count - 1; k >= 0; --k)
        {
            PS* ps = mo->mLinkedPSs.data[k];
            if (ps && ps->mAssemblyLinked != hologram)
                s.DeletePS(ps);
        }
    }
}

void SceneConstructs::DeleteAll()
{
    for (int32_t i = mList->count - 1; i >= 0; --i)
        DeleteConstruct(i);
    mScene.mConstructIds.SetSize(0, mScene.mConstructIds.capacity);
}

void SceneConstructs::UpdateConstructs()
{
    Scene& s = mScene;
    for (int32_t k = mList->count - 1; k >= 0; --k)
    {
        if (k >= mList->count)
            continue;
        Construct& c = *mList->data[k];
        Assembly* built = s.mAssemblies.GetByID(c.mAssemblyID);
        Assembly* hologram = HologramOf(s, c);
        const MO* first = built ? built->GetNextMOToBuild() : nullptr;
        const bool started = built && (built->mBuildIndex > 0 || built->mBuildOrder.count == 0 || !first ||
                                       first->mShape.mTriangles.count > 0);
        // Cancelled holograms (-1, -2) keep their mark; only a live lifetime runs out.
        if (!started && c.mController && c.mController->mPlacingConstruct != &c && c.mLifetime > 0.0f)
        {
            c.mLifetime -= s.mDt;
            if (c.mLifetime <= 0.0f)
            {
                c.mLifetime = 0.0f;
                c.mExpired = true;
            }
        }
        bool breaking = false;
        for (int32_t i = 0; built && i < built->mMOs.count && !breaking; ++i)
            breaking = built->mMOs.data[i]->mBreakRequested;
        if (breaking)
        {
            InterruptConstruct(k, false);
            continue;
        }
        if (!hologram)
            continue;
        if (c.mLifetime <= 0.0f)
        {
            bool faded = true;
            for (int32_t i = 0; i < hologram->mMOs.count; ++i)
            {
                MO* mo = hologram->mMOs.data[i];
                const float step = mo->mDeltaTime > 0.0f ? mo->mDeltaTime : s.mDt;
                mo->mFlickerValue = mo->mFlickerValue - step > 0.0f ? mo->mFlickerValue - step : 0.0f;
                faded = faded && mo->mFlickerValue <= 0.0f;
            }
            if (faded || c.mLifetime == -2.0f)
            {
                InterruptConstruct(k, c.mLifetime == -2.0f);
                continue;
            }
        }
        else
            for (int32_t i = 0; i < hologram->mMOs.count; ++i)
                hologram->mMOs.data[i]->UpdateHologramFlicker();
        if (!c.mController || c.mController->mPlacingConstruct != &c)
            continue;
        // A hologram being placed marks what it overlaps.
        s.Queries().GetAssembliesInRange(hologram->GetApproxPos(), 10.0f, "", mNearby);
        for (int32_t a = 0; a < mNearby.count; ++a)
        {
            Assembly* other = mNearby.data[a];
            bool touches = false;
            for (int32_t i = 0; i < hologram->mMOs.count && !touches; ++i)
                for (int32_t j = 0; j < other->mMOs.count && !touches; ++j)
                {
                    const MO* mo = other->mMOs.data[j];
                    touches = !mo->mAllCollisionsOFF && hologram->mMOs.data[i]->OverlapsMO(mo);
                }
            if (touches)
                for (int32_t j = 0; j < other->mMOs.count; ++j)
                    other->mMOs.data[j]->mHologramTouch = true;
        }
    }
}

bool SceneConstructs::IsConstructAtPoint(const VectorF& point) const
{
    for (int32_t i = 0; i < mList->count; ++i)
    {
        const Assembly* hologram = HologramOf(mScene, *mList->data[i]);
        if (hologram && (hologram->mCreationPosition - point).GetLengthSquared() <= 0.25f)
            return true;
    }
    return false;
}

void SceneConstructs::UpdateConstructRecreation()
{
    Scene& s = mScene;
    for (int32_t i = 0; i < s.mActivity->GetCount(); ++i)
    {
        ActivityBlueprint* entry = s.mActivity->GetAt(i);
        if (!entry || !entry->mConstructAutoRecreate)
            continue;
        if (IsConstructAtPoint(entry->mPosition) || IsActivityEntryBlocked(entry))
            continue;
        entry->mRecreateCountdown -= s.mDt;
        if (entry->mRecreateCountdown > 0.0f)
            continue;
        entry->mRecreateCountdown = 1.0f;
        if (IsActivityEntryBlocked(entry))
            continue;
        const std::string name = entry->ResolveBlueprintName();
        const float angle = s.Fields().GetGravityAngleAtPoint(entry->mPosition) + entry->mOrientation;
        AddConstruct(name, entry->mPosition, angle, nullptr, false);
    }
}

bool SceneConstructs::IsActivityEntryBlocked(ActivityBlueprint* entry)
{
    if (!entry)
        return false;
    entry->BuildOutline();
    const BasicArray<VectorF>& outline = entry->mOutline;
    for (int32_t i = 0; i + 1 < outline.count; ++i)
    {
        MOContact hits[3] = {};
        if (mScene.mWorldGrid.CollectSegmentCrossings(outline.data[i], outline.data[i + 1], hits, 2, i, false, true,
                                                      nullptr, nullptr, nullptr) > 0)
            return true;
    }
    return false;
}

Construct* Scene::AddConstruct(const std::string& file, const VectorF& point, float angle, int32_t,
                               Controller* owner, bool fitToHologram)
{
    return mConstructOwner->AddConstruct(file, point, angle, owner, fitToHologram);
}
int32_t Scene::GetConstructIndex(const Construct* construct) const
{
    return mConstructOwner->GetConstructIndex(construct);
}
void Scene::InterruptConstruct(int32_t index, bool deleteForeignPSs)
{
    mConstructOwner->InterruptConstruct(index, deleteForeignPSs);
}
void Scene::DeleteConstruct(int32_t index) { mConstructOwner->DeleteConstruct(index); }
void Scene::DeleteForeignHologramPSs(int32_t index) { mConstructOwner->DeleteForeignHologramPSs(index); }
void Scene::DeleteAllConstructs() { mConstructOwner->DeleteAll(); }
void Scene::UpdateConstructs() { mConstructOwner->UpdateConstructs(); }
void Scene::UpdateConstructRecreation() { mConstructOwner->UpdateConstructRecreation(); }
bool Scene::IsActivityEntryBlocked(ActivityBlueprint* entry) { return mConstructOwner->IsActivityEntryBlocked(entry); }

}  // namespace SLV
