#include "editor/WindowLayout.h"

#include "foundation/File.h"
#include "foundation/Strings.h"
#include "game/SLVGame.h"
#include "game/WindowState.h"
#include "world/scene/Scene.h"

#include <SDL2/SDL_video.h>

namespace SLV {

bool WindowLayout::ReadMainWindowPlacement(VectorI& position, VectorI& size, bool& fullScreen, int32_t& borderless)
{
    File file;
    if (!file.Load(u"DATA:Editor\\win_layout." + StringToWString(mGame.mMachineKey) + u".slv"))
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

void WindowLayout::LoadWindowsLayout(int32_t, bool)
{
    // The editor's window table has no windows to place yet.
}

void WindowLayout::ApplyPendingWindowPlacement()
{
    if (!mPlacementRequested)
        return;
    mPlacementRequested = false;
    SDL_Window* window = mGame.mWindow.mWindow;
    if (!window)
        return;
    SDL_SetWindowPosition(window, mRequestedPosition.mX, mRequestedPosition.mY);
    SDL_SetWindowSize(window, mRequestedSize.mX, mRequestedSize.mY);
}

void WindowLayout::ApplyWindowSize()
{
    MainWindowState& w = mGame.mWindow;
    w.mResizePending = false;
    w.mWindowSize = w.mPendingSize;
    for (Scene* scene : {&mGame.mGameScene, &mGame.mMenuScene, &mGame.mSceneForLoadingEngine})
        scene->mViewport = w.mWindowSize;
}

}  // namespace SLV
