// Which lines pass through which cell, in pools linked by int32 indices so
// that registering and moving objects allocates nothing once the pools grew.
// The geometry of a line lives with the owner, under the line's index.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"

namespace SLV {

class GridLineIndex
{
public:
    struct CellEntry
    {
        int32_t mLine;
        int32_t mPrev;
        int32_t mNext;        // also the free chain
        int32_t mNextOfLine;
        int32_t mCell;
    };
    struct LineRecord
    {
        int32_t mPrev;
        int32_t mNext;        // also the free chain
        int32_t mFirstEntry;  // -1 when not indexed
        int32_t mLineStamp;
    };
    struct ObjectRecord
    {
        void* mObject;
        int32_t mFirstLine;
        int32_t mLineCount;
        int32_t mPrev;
        int32_t mNext;        // also the free chain
    };

    bool Init(int32_t cells, int32_t initialObjects, int32_t cellEntryStep, int32_t lineStep, int32_t objectStep);
    bool GrowCellEntries(int32_t n);
    bool GrowLines(int32_t n);
    bool GrowObjects(int32_t n);

    int32_t AddObject(void* pointer);
    // n fresh lines put in front of the object's chain; the first of them, or -1.
    int32_t AllocLines(int32_t object, int32_t n);
    int32_t AddCellEntry(int32_t line, int32_t cell);
    bool RemoveCellEntries(int32_t object);
    bool FreeLines(int32_t object);
    bool RemoveObject(int32_t object);
    int32_t NextStamp();

    bool IsObject(int32_t object) const { return object >= 0 && object < mObjects.count; }

    int32_t mStamp = 0;
    BasicArray<int32_t> mCellHeads;
    BasicArray<CellEntry> mCellEntries;
    int32_t mFreeCellEntry = -1;
    int32_t mUsedCellEntries = 0;
    BasicArray<LineRecord> mLines;
    int32_t mFreeLine = -1;
    int32_t mUsedLines = 0;
    BasicArray<ObjectRecord> mObjects;
    int32_t mFirstObject = -1;
    int32_t mFreeObject = -1;
    int32_t mUsedObjects = 0;
    int32_t mCellEntryStep = 0;
    int32_t mLineStep = 0;
    int32_t mObjectStep = 0;
};

}  // namespace SLV
