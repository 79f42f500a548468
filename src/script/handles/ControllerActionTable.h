// The one list of the actions scripts read, press and schedule on a player:
// each row names the action, the bit its readers read, which reader forms it
// has, and the bits its simulated and scheduled buttons write (-1 for none).
// The handle operations take their bits from here and the registration its
// names and order, so a name and its bit cannot drift apart.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gameplay/ControllerActions.h"

namespace SLV::ctlcall {

// What one reader reads of an action's bit.
enum class Reader : uint8_t
{
    Held,
    Press,
    Tap,
    Repeat,
    Release,
    Hold,
    HoldTime
};

// The reader forms of an action, each a list of suffixes in registration order.
enum class ReaderSet : uint8_t
{
    All,       // with _Repeat (the four directions)
    NoRepeat,  // the six forms without _Repeat
    Edges,     // held, _Press and _Release
    ZoomEdges  // _Press, held and _Release
};

struct ActionRow
{
    const char* mName;
    int32_t mReadBit;
    ReaderSet mReaders;
    int32_t mSimBit;    // SimBtn_<name>_…; -1 for none
    int32_t mSchedBit;  // SchedBtn_<name>_…; -1 for none
    int32_t mSimRank;   // place among the simulated and scheduled buttons
};

// Readers in this order; simulated and scheduled buttons in mSimRank order.
// Pickup and Jetpack read as Mount and Inventory; EnterExit's simulated
// button presses Mount (12) and its scheduled one the first menu action
// (16); Shield's buttons press Shield and Jetpack's schedule Inventory.
inline constexpr ActionRow kActions[] = {
    {"Up", Action::Up, ReaderSet::All, Action::Up, Action::Up, 0},
    {"Down", Action::Down, ReaderSet::All, Action::Down, Action::Down, 1},
    {"Left", Action::Left, ReaderSet::All, Action::Left, Action::Left, 2},
    {"Right", Action::Right, ReaderSet::All, Action::Right, Action::Right, 3},
    {"AimUp", Action::AimUp, ReaderSet::NoRepeat, Action::AimUp, Action::AimUp, 4},
    {"AimDown", Action::AimDown, ReaderSet::NoRepeat, Action::AimDown, Action::AimDown, 5},
    {"AimLeft", Action::AimLeft, ReaderSet::NoRepeat, Action::AimLeft, Action::AimLeft, 6},
    {"AimRight", Action::AimRight, ReaderSet::NoRepeat, Action::AimRight, Action::AimRight, 7},
    {"Jump", Action::Jump, ReaderSet::NoRepeat, Action::Jump, Action::Jump, 8},
    {"Prone", Action::Prone, ReaderSet::NoRepeat, Action::Prone, Action::Prone, 9},
    {"Tool1", Action::Tool1, ReaderSet::NoRepeat, Action::Tool1, Action::Tool1, 10},
    {"Tool2", Action::Tool2, ReaderSet::NoRepeat, Action::Tool2, Action::Tool2, 11},
    {"Pickup", Action::Pickup, ReaderSet::Edges, Action::Pickup, Action::Pickup, 12},
    {"Jetpack", Action::Jetpack, ReaderSet::Edges, Action::Jetpack, Action::Jetpack, 13},
    {"Inventory", Action::Jetpack, ReaderSet::NoRepeat, Action::Jetpack, Action::Jetpack, 16},
    {"EnterExit", Action::EnterExit, ReaderSet::NoRepeat, Action::Pickup, Action::MenuUp, 14},
    {"Mount", Action::Pickup, ReaderSet::NoRepeat, Action::Pickup, Action::Pickup, 15},
    {"Shield", Action::Shield, ReaderSet::NoRepeat, Action::Shield, Action::Shield, 17},
    {"Help", Action::Help, ReaderSet::NoRepeat, Action::Help, Action::Help, 18},
    {"Reset", Action::Reset, ReaderSet::NoRepeat, -1, -1, 19},
    {"Pause", Action::Pause, ReaderSet::NoRepeat, -1, -1, 20},
    {"ZoomIn", Action::ZoomIn, ReaderSet::ZoomEdges, -1, -1, 21},
    {"ZoomOut", Action::ZoomOut, ReaderSet::ZoomEdges, -1, -1, 22},
};
inline constexpr size_t kActionCount = sizeof(kActions) / sizeof(kActions[0]);

// The reader forms of a set, in registration order, and their suffixes.
inline constexpr size_t kMaxReaderForms = 7;
constexpr size_t ReaderCount(ReaderSet set)
{
    switch (set)
    {
    case ReaderSet::All:
        return 7;
    case ReaderSet::NoRepeat:
        return 6;
    default:
        return 3;
    }
}
constexpr Reader ReaderAt(ReaderSet set, size_t i)
{
    constexpr Reader all[] = {Reader::Held, Reader::Press, Reader::Tap, Reader::Repeat,
                              Reader::Release, Reader::Hold, Reader::HoldTime};
    constexpr Reader six[] = {Reader::Held, Reader::Press, Reader::Tap, Reader::Release, Reader::Hold, Reader::HoldTime};
    constexpr Reader edges[] = {Reader::Held, Reader::Press, Reader::Release};
    constexpr Reader zoom[] = {Reader::Press, Reader::Held, Reader::Release};
    switch (set)
    {
    case ReaderSet::All:
        return all[i];
    case ReaderSet::NoRepeat:
        return six[i];
    case ReaderSet::Edges:
        return edges[i];
    default:
        return zoom[i];
    }
}
constexpr const char* ReaderSuffix(Reader reader)
{
    constexpr const char* suffixes[] = {"", "_Press", "_Tap", "_Repeat", "_Release", "_Hold", "_HoldTime"};
    return suffixes[static_cast<size_t>(reader)];
}

// The row of the simulated and scheduled buttons' place rank (rows without
// them come last and are skipped by the registration).
constexpr size_t RowOfSimRank(int32_t rank)
{
    for (size_t i = 0; i < kActionCount; ++i)
        if (kActions[i].mSimRank == rank)
            return i;
    return kActionCount;
}

// Schedule entry kinds.
enum class Sched : int32_t
{
    Wait = 0,
    Press = 1,
    Release = 2,
    Click = 3
};

}  // namespace SLV::ctlcall
