#include "gameplay/ControllerList.h"

#include "physics/PhysicsLinks.h"
#include "physics/SceneLinks.h"

#include "gameplay/Controller.h"
#include "gameplay/PlayerInput.h"

namespace SLV {

ControllerList::ControllerList(Scene* scene) : mScene(scene)
{
    mIDTable.SetSize(0, 64);
    mIDs.SetSize(0, 32);
}

ControllerList::~ControllerList()
{
    Clear();
    mControllers.DeleteAll();
}

Controller* ControllerList::AddController()
{
    if (!mIDTable.AppendSlot())
        return nullptr;
    if (!mIDs.AppendSlot())
    {
        --mIDTable.count;
        return nullptr;
    }
    Controller* c = mControllers.AddNew();
    if (!c)
    {
        --mIDTable.count;
        --mIDs.count;
        return nullptr;
    }
    c->mScene = mScene;
    c->mWorldLinks = mWorldLinks;
    c->mSceneLinks = mSceneLinks;
    c->mLibraryLinks = mLibraryLinks;
    c->mCamera.mScene = mScene;
    c->mCamera.mSceneLinks = mLinks ? &mLinks->scene : nullptr;
    c->mSceneOfList = mScene;
    c->mID = mIDTable.count - 1;
    mIDTable.data[c->mID] = c;
    mIDs.data[mIDs.count - 1] = c->mID;
    return c;
}

bool ControllerList::DeleteController(int32_t index)
{
    if (index < 0 || index >= mControllers.count || !mControllers.data[index])
        return false;
    Controller* c = mControllers.data[index];
    c->DetachFromRemoteControl();
    if (c->mID >= 0 && c->mID < mIDTable.count)
        mIDTable.data[c->mID] = nullptr;
    return mControllers.RemoveAt(index);
}

void ControllerList::Clear()
{
    for (int32_t i = mControllers.count - 1; i >= 0; --i)
    {
        Controller* c = mControllers.data[i];
        if (c->mID >= 0 && c->mID < mIDTable.count)
            mIDTable.data[c->mID] = nullptr;
    }
    mControllers.DeleteAll();
}

int32_t ControllerList::IndexOf(const Controller* controller) const
{
    for (int32_t i = 0; controller && i < mControllers.count; ++i)
        if (mControllers.data[i] == controller)
            return i;
    return -1;
}

Controller* ControllerList::GetByID(int32_t id) const
{
    return id >= 0 && id < mIDTable.count ? mIDTable.data[id] : nullptr;
}

int32_t ControllerList::FindActiveFreeDevice(const PlayerInput& input) const
{
    for (int pass = 0; pass < 2; ++pass)
        for (int p = 0; p < input.GetPadCount(); ++p)
        {
            const int32_t id = input.GetPadId(p);
            if (input.IsSteamPad(id) != (pass == 0))
                continue;
            bool taken = false;
            for (int32_t i = 0; i < mControllers.count && !taken; ++i)
            {
                const Controller* c = mControllers.data[i];
                taken = c->mIsPlayer && c->mIsOnThisComputer && c->mGameControllerID == id;
            }
            if (!taken && input.IsJoystickActive(id))
                return id;
        }
    return 0;
}

}  // namespace SLV
