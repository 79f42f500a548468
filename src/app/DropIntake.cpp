#include "app/DropIntake.h"

#include <SDL.h>

#include "platform/win/WinApi.h"

namespace SLV {

DropIntake::~DropIntake()
{
    if (mEntered)
        mEntered->Release();
}

void DropIntake::BeginDrain(SDL_Window* window, bool zonesBuilt)
{
    if (!mEntered)
        return;
    // A pass may draw a loading frame or no frame at all: without its zones
    // the drop would miss the zone the player sees under the pointer.
    if (!zonesBuilt && ++mWaitedDrains < MaxWaitDrains)
        return;
    mWaitedDrains = 0;
    win::IDataObject* data = mEntered;
    mEntered = nullptr;
    if (win::IDropTarget* target = win::GetRegisteredDropTarget(window))
    {
        uint32_t effect = win::DROPEFFECT_COPY;
        target->Drop(data, 0, mPoint, &effect);
    }
    data->Release();
}

bool DropIntake::HandleEvent(const SDL_Event& event, SDL_Window* window)
{
    switch (event.type)
    {
    case SDL_DROPBEGIN:
        mCollecting = true;
        mPaths.clear();
        mText.clear();
        return true;
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
        // Some systems send no begin: the first item starts the drag.
        if (!mCollecting)
        {
            mCollecting = true;
            mPaths.clear();
            mText.clear();
        }
        if (event.drop.file)
        {
            if (event.type == SDL_DROPFILE)
                mPaths += win::EnginePath(event.drop.file) + char16_t(0);
            else if (mText.empty())
                mText = event.drop.file;
            SDL_free(event.drop.file);
        }
        return true;
    case SDL_DROPCOMPLETE:
        if (mCollecting)
            Enter(window);
        mCollecting = false;
        return true;
    default: return false;
    }
}

void DropIntake::Enter(SDL_Window* window)
{
    win::IDropTarget* target = win::GetRegisteredDropTarget(window);
    if (!target || (mPaths.empty() && mText.empty()))
        return;
    auto* data = new win::SLV_DataObject;
    if (!mPaths.empty())
    {
        const std::string block = win::MakeDropFilesBlock(mPaths);
        data->SetBytes(win::CF_HDROP, block.data(), block.size());
    }
    if (!mText.empty())
        data->SetBytes(win::CF_TEXT, mText.c_str(), mText.size() + 1);
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    mPoint = win::POINTL{x, y};
    // A drag that entered and was never dropped gives way to this one.
    if (mEntered)
        mEntered->Release();
    mWaitedDrains = 0;
    uint32_t effect = win::DROPEFFECT_COPY;
    target->DragEnter(data, 0, mPoint, &effect);
    mEntered = data;
}

}  // namespace SLV
