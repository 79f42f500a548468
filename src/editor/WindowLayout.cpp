#include "foundation/File.h"
#include "foundation/Strings.h"
#include "game/SLVGame.h"
#include "game/FrameClock.h"
#include "game/WindowState.h"
#include "world/scene/Scene.h"

#include <SDL2/SDL_video.h>

namespace SLV {

bool SLVGame::ReadMainWindowPlacement(VectorI& position, VectorI& size, bool& fullScreen, int32_t& borderless)
{
    File file;
    if (!file.Load(u"DATA:Editor\\win_layout." + StringToWString(mMachineKey) + u".slv"))
        return false;
    uint8_t version = file.ReadByte();
    if (version < 4)
        return false;
    VectorI p, s;
    if (!file.LoadInt(p.mX) || !file.LoadInt(p.mY) || !file.LoadInt(s.mX) || !file.LoadInt(s.mY))
        return false;
    bool full = false;
    int32_t mode = 0;
    if (version >= 6)
        file.LoadBool(full);
    if (version >= 7)
        file.LoadInt(mode);
    position = p;
    size = s;
    fullScreen = full;
    borderless = mode;
    return true;
}

void SLVGame::LoadWindowsLayout(int32_t, bool)
{
    // The editor's window table has no windows to place yet.
}

void SLVGame::ApplyPendingWindowPlacement()
{
    if (!mPlacementRequested)
        return;
    mPlacementRequested = false;
    if (!mWindow.mWindow)
        return;
    SDL_SetWindowPosition(mWindow.mWindow, mRequestedPosition.mX, mRequestedPosition.mY);
    SDL_SetWindowSize(mWindow.mWindow, mRequestedSize.mX, mRequestedSize.mY);
}

void SLVGame::ApplyWindowSize()
{
    mWindow.mResizePending = false;
    mWindow.mWindowSize = mWindow.mPendingSize;
    for (Scene* scene : {&mGameScene, &mMenuScene, &mSceneForLoadingEngine})
        scene->mViewport = mWindow.mWindowSize;
}

}  // namespace SLV
