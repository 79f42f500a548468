/*
 * Keeps a list of state snapshots and moves a current index through it for undo and redo. Push
 * drops the snapshots after the current one, adds the pending snapshot or a freshly written one,
 * then trims the oldest while over the byte limit. Undo from the newest snapshot pushes the
 * present state before stepping the index back; Redo reads two places ahead of the index and moves
 * it on by one. Returned snapshots stay owned by the history.
 */
#include "foundation/UndoHistory.h"

#include <algorithm>
#include <new>

namespace SLV {

UndoHistory::~UndoHistory()
{
    DropPending();
    DropReleased();
}

File* UndoHistory::InsertAfterCurrent()
{
    DefaultMan<File>& list = mSnapshots;
    // Without a valid current index the snapshot goes to the end. Both callers have dropped
    // everything after the current one, so the new snapshot becomes the last.
    const int32_t position = list.selected >= 0 && list.selected < list.count ? list.selected + 1 : list.count;
    File* snapshot = list.InsertNew(position);
    if (snapshot)
        list.selected = position;
    return snapshot;
}

File* UndoHistory::PushNew()
{
    DefaultMan<File>& list = mSnapshots;
    for (int32_t i = list.count - 1; i > list.selected; --i)
        list.Delete(i);
    return InsertAfterCurrent();
}

File* UndoHistory::GetCurrent() const
{
    const int32_t index = mSnapshots.selected;
    return index >= 0 && index < mSnapshots.count ? mSnapshots.data[index] : nullptr;
}

// With snapshots 0 and 1 and index 1, an undo pushes the present as 2, and the index goes 2, 1, 0:
// snapshot 1 is shown and 0 is next. A further undo pushes nothing and leaves -1.
void UndoHistory::StepBackAfterUndo(bool pushedPresent)
{
    int32_t& index = mSnapshots.selected;
    if (pushedPresent && mSnapshots.count > 0)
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
    // A redo needs a snapshot two places ahead: with three snapshots, index 0 can redo to snapshot
    // 2, index 1 cannot.
    return mSnapshots.selected < mSnapshots.count - 2;
}

void UndoHistory::DropPending()
{
    delete mPendingSnapshot;
    mPendingSnapshot = nullptr;
}

void UndoHistory::DropReleased()
{
    delete mReleased;
    mReleased = nullptr;
}

void UndoHistory::TrimOldest(int64_t total, const File* keep)
{
    // Summed wide: one huge snapshot must not wrap the counter before the
    // trimming brings it back under the limit.
    while (total > mMaxSize && mSnapshots.count > 0)
    {
        File* oldest = mSnapshots.data[0];
        total -= oldest->GetSize();
        // The caller of Undo still has to read this snapshot, so it is parked in mReleased instead
        // of deleted.
        if (oldest == keep)
        {
            DropReleased();
            mReleased = mSnapshots.Release(0);
        }
        else
            mSnapshots.Delete(0);
    }
    mTotalSize = int32_t(total);
}

bool UndoHistory::Push(Writer write, void* context, const File* keep)
{
    // Tested before anything is dropped, so a refused push leaves the redo snapshots and the
    // pending one in place.
    if (mTotalSize >= mMaxSize)
        return false;
    DefaultMan<File>& list = mSnapshots;
    for (int32_t i = list.count - 1; i > list.selected; --i)
    {
        mTotalSize -= list.data[i]->GetSize();
        list.Delete(i);
    }
    // A pending snapshot left empty (written while the limit was 0) would
    // restore nothing: the present state is written instead.
    if (mPendingSnapshot && mPendingSnapshot->GetSize() == 0)
        DropPending();
    // mTotalSize no longer counts the dropped snapshots, so the failure returns below leave it
    // matching the list.
    int64_t total = mTotalSize;
    if (mPendingSnapshot)
    {
        if (!list.Append(mPendingSnapshot))
            return false;
        // The list owns it now; keeping the pointer would delete it twice.
        mPendingSnapshot = nullptr;
        list.selected = list.count - 1;
        total += list.data[list.selected]->GetSize();
    }
    else
    {
        File* snapshot = InsertAfterCurrent();
        if (!snapshot)
            return false;
        write(*snapshot, context);
        total += snapshot->GetSize();
    }
    TrimOldest(total, keep);
    return true;
}

File* UndoHistory::Undo(Writer write, void* context)
{
    DropPending();
    DropReleased();
    File* snapshot = GetCurrent();
    if (!snapshot)
        return nullptr;
    // Step back for the push only when it recorded something: at the limit
    // it records nothing, and stepping anyway would skip a state.
    const bool pushed = IsCurrentLast() && Push(write, context, snapshot);
    StepBackAfterUndo(pushed);
    return snapshot;
}

File* UndoHistory::Redo()
{
    DropPending();
    DropReleased();
    DefaultMan<File>& list = mSnapshots;
    if (list.selected >= list.count - 2)
        return nullptr;
    File* snapshot = list.data[list.selected + 2];
    if (list.selected + 1 >= 0 && list.selected + 1 < list.count)
        ++list.selected;
    return snapshot;
}

void UndoHistory::WritePending(Writer write, void* context)
{
    // Reusing the pending file means that only the latest state written is kept.
    if (mPendingSnapshot)
        mPendingSnapshot->Clear();
    else
        mPendingSnapshot = new (std::nothrow) File;
    if (mPendingSnapshot && mMaxSize > 0)
        write(*mPendingSnapshot, context);
}

void UndoHistory::Empty()
{
    DropPending();
    DropReleased();
    mSnapshots.DeleteAll();
    mTotalSize = 0;
}

void UndoHistory::SetMaxSize(int32_t bytes)
{
    mMaxSize = std::max(0, bytes);
    TrimOldest(mTotalSize, nullptr);
}

}  // namespace SLV
