// Our stand-in for the external Lua IDE: the editor a blueprint's script is
// opened in. The IDE's own program does not exist on this platform, so the
// editor is whatever program the environment variable SLV_LUA_IDE names (a
// program name looked up on the PATH, or a path); without one nothing starts.
//
// The editor gets the script's path as its one argument and is started
// without a shell, so no character of the path is ever interpreted. Each
// editor runs in a process group of its own, so ending it also ends what it
// started.
#pragma once

#include <cstdint>
#include <string>

namespace SLV::luaide {

// One started editor; a zeroed record is one that did not start.
struct ProcessInfo
{
    int32_t mProcessId = 0;
};

// A command that replaces the environment variable; unset restores it.
void SetEditorCommandForTests(const std::string& command);
void UnsetEditorCommandForTests();
// The editor command in use; empty when none is set.
std::string GetEditorCommand();

// Starts the editor on a file (a full engine path, as ResolvePath gives);
// false, with info zeroed, when no editor is set or it could not be started.
bool StartEditor(const std::u16string& fullPath, ProcessInfo& info);
// Ends the editors of the records: first asks them politely (SIGTERM), then
// kills (SIGKILL) those still running after the grace period, and collects
// them. Zeroed records are skipped; ended records are zeroed.
void EndEditors(ProcessInfo* infos, int count, int graceMs);
// Collects the editors of the records that ended by themselves, without
// waiting, and zeroes their records; a closed editor leaves no zombie behind.
void CollectEndedEditors(ProcessInfo* infos, int count);

}  // namespace SLV::luaide
