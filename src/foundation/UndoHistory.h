// An undo history: in-memory File snapshots, oldest first, with a current
// index (the list's selection, -1 for none). Every snapshot is taken before
// a change, so the current index names the snapshot the next undo restores.
// The owners write their own records into it: the edited assembly's
// operations are defined with the assembly, the materials' with the
// material manager.
#pragma once

#include <cstdint>

#include "foundation/DefaultMan.h"
#include "foundation/File.h"

namespace SLV {

class Assembly;

class UndoHistory
{
public:
    // A new empty snapshot at index; the current index stays on its snapshot.
    File* InsertNew(int32_t index) { return mSnapshots.InsertNew(index); }
    // Deletes the snapshot at index; the current index stays on its snapshot
    // (count - 1 when that one went last, -1 when the list is now empty).
    bool Delete(int32_t index) { return mSnapshots.Delete(index); }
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

    // The edited assembly's history: its record, with no size limit.
    void PushAssembly(Assembly& assembly);
    // The snapshot to restore for one undo, or null.
    File* UndoAssembly(Assembly& assembly);

    DefaultMan<File> mSnapshots;
};

}  // namespace SLV
