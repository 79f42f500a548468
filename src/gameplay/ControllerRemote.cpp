// Remote control: one player's input drives another controller. The link
// is kept on both sides (the driven one's mDirectRemoteController and the
// driver's mRemoteControlling), by controller id; ids of deleted
// controllers are skipped by every walk.
#include "assembly/Assembly.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerList.h"
#include "world/SceneRuntime.h"
#include "world/SceneWorldLinks.h"

namespace SLV {

namespace {

bool ContainsId(const BasicArray<int32_t>& ids, int32_t id)
{
    for (int32_t i = 0; i < ids.count; ++i)
        if (ids.data[i] == id)
            return true;
    return false;
}

void RemoveIdAt(BasicArray<int32_t>& ids, int32_t index)
{
    for (int32_t i = index; i + 1 < ids.count; ++i)
        ids.data[i] = ids.data[i + 1];
    --ids.count;
}

void RestartIdList(BasicArray<int32_t>& ids, int32_t first)
{
    ids.SetSize(0, ids.capacity);
    ids.Add(first);
}

}  // namespace

Controller* Controller::ControllerByID(int32_t id) const
{
    const SceneCore* core = GetSceneCore(mScene);
    return core && RuntimeOf(core)->mControllers ? RuntimeOf(core)->mControllers->GetByID(id) : nullptr;
}

Controller* Controller::GetRemoteController()
{
    if (!mScene || mDirectRemoteController < 0)
        return nullptr;
    RestartIdList(mRemoteChain, mID);
    Controller* r = ControllerByID(mDirectRemoteController);
    if (!r || r == this)
        return r;
    for (;;)
    {
        Controller* n = ControllerByID(r->mDirectRemoteController);
        if (!n || ContainsId(mRemoteChain, n->mID))
            break;
        mRemoteChain.Add(n->mID);
        r = n;
    }
    return r;
}

bool Controller::IsInRemoteTree(const Controller* other)
{
    if (!mScene || !other || other == this)
        return false;
    RestartIdList(mRemoteChain, mID);
    for (int32_t i = 0; i < mRemoteChain.count; ++i)
    {
        const Controller* c = ControllerByID(mRemoteChain.data[i]);
        if (!c)
            continue;
        for (int32_t k = 0; k < c->mRemoteControlling.count; ++k)
        {
            const int32_t id = c->mRemoteControlling.data[k];
            if (id == other->mID)
                return true;
            if (!ContainsId(mRemoteChain, id))
                mRemoteChain.Add(id);
        }
    }
    RestartIdList(mRemoteChain, mID);
    for (int32_t i = 0; i < mRemoteChain.count; ++i)
    {
        const Controller* c = ControllerByID(mRemoteChain.data[i]);
        if (!c)
            continue;
        const int32_t id = c->mDirectRemoteController;
        if (id == other->mID)
            return true;
        if (id >= 0 && !ContainsId(mRemoteChain, id))
            mRemoteChain.Add(id);
    }
    return false;
}

bool Controller::RemoteControlConnect(Controller* other)
{
    if (!other)
        return false;
    const Controller* current = ControllerByID(other->mDirectRemoteController);
    if (current && current != other)
        return false;
    if (other == this || IsInRemoteTree(other))
        return false;
    other->mDirectRemoteController = mID;
    if (!ContainsId(mRemoteControlling, other->mID))
        mRemoteControlling.Add(other->mID);
    return true;
}

bool Controller::RemoteControlDisconnect(Controller* other)
{
    if (!other || other == this)
        return false;
    for (int32_t i = 0; i < mRemoteControlling.count; ++i)
        if (mRemoteControlling.data[i] == other->mID)
        {
            other->mDirectRemoteController = -1;
            RemoveIdAt(mRemoteControlling, i);
            return true;
        }
    return false;
}

bool Controller::RemoteControlDisconnectAll()
{
    bool released = false;
    for (int32_t i = mRemoteControlling.count - 1; i >= 0; --i)
    {
        if (Controller* c = ControllerByID(mRemoteControlling.data[i]))
        {
            c->mDirectRemoteController = -1;
            released = true;
        }
        RemoveIdAt(mRemoteControlling, i);
    }
    return released;
}

void Controller::DetachFromRemoteControl()
{
    if (!mScene)
        return;
    if (Controller* driver = ControllerByID(mDirectRemoteController))
        driver->RemoteControlDisconnect(this);
    for (int32_t i = 0; i < mRemoteControlling.count; ++i)
        if (Controller* c = ControllerByID(mRemoteControlling.data[i]))
            c->mDirectRemoteController = -1;
    mRemoteControlling.SetSize(0, mRemoteControlling.capacity);
}

VectorF Controller::GetRemoteTreeFocusPoint()
{
    VectorF result = mAssemblyLinked ? mAssemblyLinked->GetApproxPos() : mFocusPoint;
    if (!mScene)
        return result;
    RestartIdList(mRemoteChain, mID);
    VectorF sum;
    int32_t leaves = 0;
    for (int32_t i = 0; i < mRemoteChain.count; ++i)
    {
        const Controller* c = ControllerByID(mRemoteChain.data[i]);
        if (!c)
            continue;
        for (int32_t k = 0; k < c->mRemoteControlling.count; ++k)
            if (!ContainsId(mRemoteChain, c->mRemoteControlling.data[k]))
                mRemoteChain.Add(c->mRemoteControlling.data[k]);
        if (c->mRemoteControlling.count == 0)
        {
            sum += c->GetFocusPoint();
            ++leaves;
        }
    }
    return leaves > 0 ? sum * (1.0f / float(leaves)) : result;
}

}  // namespace SLV
