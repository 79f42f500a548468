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

}  // namespace SLV
