/*
 * Writes and reads the versioned layout archive: the main window's rectangle and screen mode, then
 * one record per edit window. Saving fixes the field order, and both readers must follow it, with
 * the version byte deciding which fields are there. Records name no window and are matched to the
 * window list by index, so that list's order is part of the format. Main-window changes pass
 * through pending fields: the rectangle waits until an SDL window exists, and the pending size
 * becomes the screen size before the callback hears of it.
 */
#include "editor/WindowLayout.h"

#include <SDL2/SDL_video.h>

#include <algorithm>

#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "game/WindowState.h"
#include "ui/EditWindowMan.h"

namespace SLV {

namespace {

// Places past this come from damaged files: they are held near the screen
// (the fitting brings the windows in); a main window larger than
// MaxWindowSide is refused.
constexpr int32_t FarPixels = 1 << 20;

// A stored 2000000 becomes 1048576, which keeps later differences such as x - w.mLeft well away
// from int32_t overflow for a window near the screen.
int32_t Near(int32_t value)
{
    return std::clamp(value, -FarPixels, FarPixels);
}

// Zero passes through, so a caller that needs a real window has to raise it to 1 itself.
int32_t Side(int32_t value)
{
    return std::clamp(value, 0, MaxWindowSide);
}

}  // namespace

// An underscore precedes a number and a dot precedes the user and computer name, so the two kinds
// of file cannot share a name. Negative numbers count as numbered layouts.
std::u16string WindowLayout::GetLayoutPath(int32_t n) const
{
    if (n != 0)
        return mFolder + u"\\win_layout_" + StringToWString(std::to_string(n)) + u".slv";
    return mFolder + u"\\win_layout." + StringToWString(mUserComputerName) + u".slv";
}

// Reads into locals and copies them out only after the last check, so no early return leaves the
// caller with half a rectangle.
bool WindowLayout::ReadWindowsLayoutHeader(VectorI& position, VectorI& size, bool& fullScreen,
                                           int32_t& fullScreenMode)
{
    File file;
    const std::u16string path = GetLayoutPath(0);
    if (!file.Load(path))
        return false;
    const std::string shown = WStringToString(path);
    const uint8_t version = file.ReadByte();
    if (version > Version)
    {
        SLVLogger::Error("Window layout " + shown + ": unknown version " + std::to_string(version) +
                         ", the main window takes its default place");
        return false;
    }
    // Before version 4 the window count follows the version byte directly; reading on would take
    // that count for a position.
    if (version < 4)
        return false;
    // A header cut short places no window: the caller's default stands.
    VectorI p, s;
    if (!file.LoadInt(p.mX) || !file.LoadInt(p.mY) || !file.LoadInt(s.mX) || !file.LoadInt(s.mY))
        return false;
    bool full = false;
    int32_t mode = 0;
    // Fields added by later versions: an older file keeps windowed and mode 0.
    if (version >= 6)
        file.LoadBool(full);
    if (version >= 7)
        file.LoadInt(mode);
    // Held as the edit windows are, so that a damaged file still opens a
    // window the fitting can bring onto a display.
    const VectorI near(Near(p.mX), Near(p.mY));
    // Side lets 0 through, but a main window needs at least one pixel: a stored width of 0 becomes
    // 1.
    const VectorI side(std::max(Side(s.mX), 1), std::max(Side(s.mY), 1));
    if (near != p || side != s)
        SLVLogger::Error("Window layout " + shown + ": main window " + std::to_string(s.mX) + " x " +
                         std::to_string(s.mY) + " at " + std::to_string(p.mX) + ", " + std::to_string(p.mY) +
                         " held to " + std::to_string(side.mX) + " x " + std::to_string(side.mY) + " at " +
                         std::to_string(near.mX) + ", " + std::to_string(near.mY));
    position = near;
    size = side;
    fullScreen = full;
    fullScreenMode = mode;
    return true;
}

// The order of these writes is the format. A new field needs a higher Version and a matching
// version test in the readers, or older files would be read out of step.
void WindowLayout::SaveWindowsLayout(int32_t n)
{
    File file;
    file.Clear();
    file.SaveUChar(Version);
    const VectorI position = GetMainWindowPosition();
    file.SaveInt(position.mX);
    file.SaveInt(position.mY);
    file.SaveInt(mMainWindow.mWindowSize.mX);
    file.SaveInt(mMainWindow.mWindowSize.mY);
    file.SaveBool(mMainWindow.mFullScreen != 0);
    file.SaveInt(mMainWindow.mBorderless);
    file.SaveInt(mWindows.mWindows.count);
    for (int32_t i = 0; i < mWindows.mWindows.count; ++i)
    {
        const EditWindow& w = *mWindows.mWindows.data[i];
        const EditWindowRect native = w.GetNativeRect();
        for (int32_t value : {w.mLeft, w.mTop, w.mWidth, w.mHeight, native.mX, native.mY, native.mWidth,
                              native.mHeight})
            file.SaveInt(value);
        file.SaveBool(w.mDetached);
    }
    file.Save(GetLayoutPath(n));
}

// When the file cannot be loaded, all windows stay as they are.
void WindowLayout::LoadWindowsLayout(int32_t n, bool keepMainWindow)
{
    File file;
    if (file.Load(GetLayoutPath(n)))
        ApplyWindowsLayout(file, keepMainWindow);
}

void WindowLayout::ApplyWindowsLayout(File& file, bool keepMainWindow)
{
    const uint8_t version = file.ReadByte();
    if (version > Version)
    {
        SLVLogger::Error("Window layout " + WStringToString(file.GetPath()) + ": unknown version " +
                         std::to_string(version) + ", not applied");
        return;
    }
    if (version >= 4)
    {
        VectorI position, size;
        bool fullScreen = false;
        int32_t mode = 0;
        // Read even when keepMainWindow is set, because the window records come after these
        // fields.
        file.LoadInt(position.mX);
        file.LoadInt(position.mY);
        file.LoadInt(size.mX);
        file.LoadInt(size.mY);
        if (version >= 6)
            file.LoadBool(fullScreen);
        if (version >= 7)
            file.LoadInt(mode);
        // The header reader holds a bad size to the limits; here it is refused together with its
        // position and screen mode, and the main window stays as it is.
        const bool sizeFits = size.mX >= 1 && size.mY >= 1 && size.mX <= MaxWindowSide && size.mY <= MaxWindowSide;
        if (!keepMainWindow && !sizeFits)
            SLVLogger::Error("Window layout: main window size " + std::to_string(size.mX) + " x " +
                             std::to_string(size.mY) + " refused");
        if (!keepMainWindow && sizeFits)
        {
            mPendingPosition = VectorI(Near(position.mX), Near(position.mY));
            mPendingSize = size;
            if (fullScreen != (mMainWindow.mFullScreen != 0) && mToggleFullScreen)
                mToggleFullScreen(mode);
            // Tested after the toggle, which may have changed it: the stored rectangle is applied
            // only to a main window that is not full screen.
            if (!mMainWindow.mFullScreen)
            {
                mPendingRect = true;
                ApplyPendingMainWindowRect();
                // ApplyPendingScreenSize takes the size from mMainWindow, not from this class's
                // mPendingSize, so the stored size is put there first. A resize already pending
                // keeps its own size.
                if (!mMainWindow.mResizePending)
                {
                    mMainWindow.mResizePending = true;
                    mMainWindow.mPendingSize = size;
                    mMainWindow.mResizeCountdown = ResizeCountdownPasses;
                }
                ApplyPendingScreenSize();
            }
        }
    }
    int32_t count = 0;
    if (!file.LoadInt(count))
        return;
    for (int32_t i = 0; i < count; ++i)
    {
        int32_t x = 0, y = 0, width = 0, height = 0;
        EditWindowRect native;
        file.LoadInt(x);
        file.LoadInt(y);
        file.LoadInt(width);
        file.LoadInt(height);
        // Before version 2 a record ends after the first four values, and native keeps its
        // defaults.
        if (version >= 2)
        {
            file.LoadInt(native.mX);
            file.LoadInt(native.mY);
            file.LoadInt(native.mWidth);
            file.LoadInt(native.mHeight);
        }
        // Read only to step past the flag, so that the next record starts at the right place.
        if (version >= 5)
        {
            bool detached = false;
            file.LoadBool(detached);
        }
        x = Near(x);
        y = Near(y);
        width = Side(width);
        height = Side(height);
        native = {Near(native.mX), Near(native.mY), Side(native.mWidth), Side(native.mHeight)};
        // With 5 records and 3 windows the last 2 records are read and dropped; with 3 records and
        // 5 windows the last 2 windows are left alone.
        if (i < mWindows.mWindows.count)
        {
            EditWindow& w = *mWindows.mWindows.data[i];
            if (w.mKind != EditWindow::KindHelp)
            {
                // Both calls take differences, not places: a window at left 100 with a stored 160
                // moves by 60. A window that cannot be resized takes only the stored place.
                if ((width == w.mWidth && height == w.mHeight) || !w.mResizable)
                    w.Move(VectorI(x - w.mLeft, y - w.mTop));
                else
                    w.MoveAndResize(width - w.mWidth, height - w.mHeight, x - w.mLeft, y - w.mTop, false);
            }
            w.SetNativeRect(VectorI(native.mX, native.mY), VectorI(native.mWidth, native.mHeight));
            if (w.mDetached)
                w.Attach();
        }
        // A damaged count would keep reading past the end: the entry where
        // the data ended is the last.
        if (file.ReadPastEnd())
            break;
    }
}

VectorI WindowLayout::GetMainWindowPosition() const
{
    VectorI position;
    if (mMainWindow.mWindow)
        SDL_GetWindowPosition(mMainWindow.mWindow, &position.mX, &position.mY);
    return position;
}

// Without an SDL window the request stays set for a later call; otherwise it is cleared first, so
// it is applied once.
void WindowLayout::ApplyPendingMainWindowRect()
{
    if (!mPendingRect || !mMainWindow.mWindow)
        return;
    mPendingRect = false;
    SDL_SetWindowPosition(mMainWindow.mWindow, mPendingPosition.mX, mPendingPosition.mY);
    SDL_SetWindowSize(mMainWindow.mWindow, mPendingSize.mX, mPendingSize.mY);
}

// The flag and size are settled before the callback runs, so the callback sees the new size and a
// resize it queues is not wiped out here.
void WindowLayout::ApplyPendingScreenSize()
{
    mMainWindow.mResizePending = false;
    mMainWindow.mWindowSize = mMainWindow.mPendingSize;
    if (mSetScreenSize)
        mSetScreenSize(mMainWindow.mWindowSize);
}

}  // namespace SLV
