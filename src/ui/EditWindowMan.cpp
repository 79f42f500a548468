#include "ui/EditWindowMan.h"

namespace SLV {

void EditWindowMan::CreateWindows(const VectorI& windowSize)
{
    // The window table comes with the editor's pages; until then there are no windows.
    mWindowSize = windowSize;
}

EditWindow* EditWindowMan::FindWindowAt(const VectorI& point, int32_t margin)
{
    for (int32_t i = mWindows.count - 1; i >= 0; --i)
    {
        EditWindow* w = mWindows.data[i];
        if (!w->mVisible)
            continue;
        int32_t m = w->mResizable ? margin : 0;
        if (point.mX >= w->mLeft - m && point.mX <= w->mLeft + w->mWidth + m && point.mY >= w->mTop - m &&
            point.mY <= w->mTop + w->mHeight + m)
            return w;
    }
    return nullptr;
}

void EditWindowMan::MarkAllForRelayout()
{
    for (int32_t i = 0; i < mWindows.count; ++i)
        mWindows.data[i]->mRelayout = true;
}

void EditWindowMan::SetFocus(int32_t index)
{
    mFocusedWindow = index >= 0 && index < mWindows.count ? index : -1;
}

EditWindow* EditWindowMan::GetFocusedWindow()
{
    return mFocusedWindow >= 0 && mFocusedWindow < mWindows.count ? mWindows.data[mFocusedWindow] : nullptr;
}

void EditWindowMan::FocusWindowUnderPointer(const VectorI& pointer)
{
    EditWindow* window = FindWindowAt(pointer, 15);
    for (int32_t i = 0; window && i < mWindows.count; ++i)
        if (mWindows.data[i] == window)
            mFocusedWindow = i;
}

void EditWindowMan::HideWindow(int32_t index)
{
    if (index < 0 || index >= mWindows.count)
        return;
    mWindows.data[index]->mVisible = false;
    if (mFocusedWindow == index)
        mFocusedWindow = -1;
}

void EditWindowMan::HideEditWindows()
{
    mWindowsHidden = 1;
    for (int32_t i = 0; i < mWindows.count; ++i)
        HideWindow(i);
}

void EditWindowMan::HandlePageInput(const VectorI&, bool, float)
{
    // The windows have no pages to send input to yet.
}

void EditWindowMan::ShowVideoWindow(const std::u16string&)
{
    // No window plays video yet.
}

void EditWindowMan::UpdateTimers(float)
{
    // The windows keep no timers yet.
}

}  // namespace SLV
