#include "foundation/UndoHistory.h"

namespace SLV {

File* UndoHistory::PushNew()
{
    DefaultMan<File>& list = mSnapshots;
    for (int32_t i = list.count - 1; i > list.selected; --i)
        list.Delete(i);
    int32_t position;
    if (list.selected >= 0 && list.selected <= list.count && list.count > 0)
        position = list.selected + 1;
    else
    {
        position = list.count;
        list.selected = list.count;
    }
    File* snapshot = list.InsertNew(position);
    if (!snapshot)
        return nullptr;
    list.selected = position;
    return snapshot;
}

File* UndoHistory::GetCurrent() const
{
    const int32_t index = mSnapshots.selected;
    return index >= 0 && index < mSnapshots.count ? mSnapshots.data[index] : nullptr;
}

void UndoHistory::StepBackAfterUndo(bool pushedPresent)
{
    int32_t& index = mSnapshots.selected;
    if (pushedPresent)
    {
        --index;
        if (index < 0)
            index = mSnapshots.count - 1;
        else if (index >= mSnapshots.count)
            index = 0;
    }
    if (index <= 0)
        index = -1;
    else
    {
        --index;
        if (index >= mSnapshots.count)
            index = 0;
    }
}

bool UndoHistory::CanUndo() const
{
    return GetCurrent() != nullptr;
}

bool UndoHistory::CanRedo() const
{
    return mSnapshots.selected < mSnapshots.count - 2;
}

}  // namespace SLV
