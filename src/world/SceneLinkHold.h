// Where a scene keeps its hook tables. They are made above this folder and
// handed to the lists of the core; held in the core ahead of those lists,
// they are destroyed after every list and object that was handed them.
#pragma once

namespace SLV {

struct SceneLinkTables;

struct SceneLinkHold
{
    SceneLinkHold() = default;
    SceneLinkHold(const SceneLinkHold&) = delete;
    SceneLinkHold& operator=(const SceneLinkHold&) = delete;
    ~SceneLinkHold()
    {
        if (mLinkTables)
            mDropLinkTables(mLinkTables);
    }

    SceneLinkTables* mLinkTables = nullptr;
    // Given by whoever made the tables, the only one that knows their type.
    void (*mDropLinkTables)(SceneLinkTables* tables) = nullptr;
};

}  // namespace SLV
