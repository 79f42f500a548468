// An undo history: in-memory File snapshots, oldest first, with a current
// index (the list's selection, -1 for none). Every snapshot is taken before
// a change, so the current index names the snapshot the next undo restores,
// the one after it is the state shown after an undo and the one after that
// the state a redo brings back.
//
// The scene's history also keeps a pending snapshot (written when an undo
// series ends, appended by the next push) and counts the bytes it holds
// against a limit. The edited assembly's and the materials' histories have
// no limit; their owners write their own records into them.
#pragma once

#include <cstdint>

#include "foundation/DefaultMan.h"
#include "foundation/File.h"

namespace SLV {

class UndoHistory
{
public:
    static constexpr int32_t DefaultMaxSize = 0x8000000;  // 128 MiB

    // Writes one snapshot's record; context is the caller's.
    using Writer = void (*)(File& file, void* context);

    UndoHistory() = default;
    ~UndoHistory();
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    // A new empty snapshot at index; the current index stays on its snapshot.
    File* InsertNew(int32_t index) { return mSnapshots.InsertNew(index); }
    // Deletes the snapshot at index; the current index stays on its snapshot
    // (count - 1 when that one went last, -1 when the list is now empty).
    bool Delete(int32_t index) { return mSnapshots.Delete(index); }
    bool Append(File* snapshot) { return mSnapshots.Append(snapshot); }
    // Drops every snapshot after the current one and inserts a new empty
    // snapshot after it, made current; null when it cannot be made.
    File* PushNew();
    // The snapshot at the current index; null when there is none.
    File* GetCurrent() const;
    bool IsCurrentLast() const { return mSnapshots.selected == mSnapshots.count - 1; }
    // The index moves after an undo took the current snapshot: back once
    // more when the present state was pushed after it, then back once.
    void StepBackAfterUndo(bool pushedPresent);
    int32_t GetCount() const { return mSnapshots.count; }
    int32_t GetCurrentIndex() const { return mSnapshots.selected; }
    bool CanUndo() const;
    bool CanRedo() const;

    // The limited history. Push records the state that write gives (or the
    // pending snapshot) unless the bytes held already reach the limit, and
    // then drops the oldest snapshots while over it. True when a snapshot
    // was added. keep, when the trimming reaches it, is taken out of the
    // list but stays readable until the next operation on the history.
    bool Push(Writer write, void* context, const File* keep = nullptr);
    // The snapshot to restore for one undo, or null; from the newest one the
    // present state is pushed first so that a redo can bring it back. The
    // snapshot stays readable until the next operation on the history.
    File* Undo(Writer write, void* context);
    // The snapshot to restore for one redo, or null.
    File* Redo();
    // The state at the end of an undo series, appended by the next push;
    // nothing is written while the limit is 0.
    void WritePending(Writer write, void* context);
    // Forgets the pending snapshot: the next push writes the present state.
    void ForgetPending() { DropPending(); }
    // No snapshots, no pending one, no bytes; the limit stays.
    void Empty();
    // Negative sizes count as 0; the oldest snapshots go while over it.
    void SetMaxSize(int32_t bytes);

    DefaultMan<File> mSnapshots;
    File* mPendingSnapshot = nullptr;  // owned
    int32_t mTotalSize = 0;
    int32_t mMaxSize = DefaultMaxSize;

private:
    // A new empty snapshot after the current one, made current; null (the
    // index left as it was) when it cannot be made.
    File* InsertAfterCurrent();
    void DropPending();
    void DropReleased();
    void TrimOldest(int64_t total, const File* keep);

    // A snapshot the trimming took out while an undo still restores it.
    File* mReleased = nullptr;  // owned
};

}  // namespace SLV
