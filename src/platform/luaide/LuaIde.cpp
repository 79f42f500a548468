/*
 * Starts an editor program on one file, remembers it only as a process id in the caller's record,
 * and later reaps or kills it. StartEditor takes the command from the override or the environment
 * and spawns it in a new process group. The two functions that finish editors share Collect, which
 * reaps a child and so frees its id for reuse. A record is therefore zeroed as soon as its process
 * is collected, and later calls skip it.
 */
#include "platform/luaide/LuaIde.h"

#include "platform/win/WinApi.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace SLV::luaide {

namespace {

struct Settings
{
    std::mutex lock;
    // Kept apart from the command, so an empty override still wins over the environment and means
    // that no editor starts.
    bool overridden = false;
    std::string command;
};

Settings& GetSettings()
{
    static Settings settings;
    return settings;
}

// Collects an editor that has ended; true when it has (or is not ours).
bool Collect(pid_t pid, bool wait)
{
    for (;;)
    {
        int status = 0;
        pid_t result = waitpid(pid, &status, wait ? 0 : WNOHANG);
        if (result == pid)
            return true;
        if (result == 0)
            return false;
        // An interrupted wait is retried. Other errors, such as ECHILD for a process that is not
        // our child, count as ended so that the caller drops the record.
        if (errno != EINTR)
            return true;
    }
}

}  // namespace

void SetEditorCommandForTests(const std::string& command)
{
    std::lock_guard<std::mutex> guard(GetSettings().lock);
    GetSettings().overridden = true;
    GetSettings().command = command;
}

void UnsetEditorCommandForTests()
{
    std::lock_guard<std::mutex> guard(GetSettings().lock);
    GetSettings().overridden = false;
    GetSettings().command.clear();
}

std::string GetEditorCommand()
{
    std::lock_guard<std::mutex> guard(GetSettings().lock);
    if (GetSettings().overridden)
        return GetSettings().command;
    const char* value = std::getenv("SLV_LUA_IDE");
    return value ? value : "";
}

bool StartEditor(const std::u16string& fullPath, ProcessInfo& info)
{
    info = ProcessInfo();
    std::string command = GetEditorCommand();
    if (command.empty() || fullPath.empty())
        return false;
    std::string file = win::NativePath(fullPath);
    if (file.empty())
        return false;

    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
    if (posix_spawnattr_init(&attributes) != 0)
        return false;
    if (posix_spawn_file_actions_init(&actions) != 0)
    {
        posix_spawnattr_destroy(&attributes);
        return false;
    }
    // A group of its own, so ending the editor ends its helpers too; default
    // signal handling and no descriptors of ours beyond the standard three.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // Group 0 makes the child's own process id its group id, which is why EndEditors can signal
    // the whole group as -pid.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    // The spawn call wants writable char pointers, so argv points into the two local strings,
    // which outlive the call.
    char* argv[] = {command.data(), file.data(), nullptr};
    pid_t pid = 0;
    int error = posix_spawnp(&pid, command.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        return false;
    info.mProcessId = int32_t(pid);
    return true;
}

void CollectEndedEditors(ProcessInfo* infos, int count)
{
    for (int i = 0; infos && i < count; ++i)
        if (infos[i].mProcessId > 0 && Collect(infos[i].mProcessId, false))
            infos[i].mProcessId = 0;
}

void EndEditors(ProcessInfo* infos, int count, int graceMs)
{
    if (!infos || count <= 0)
        return;
    // An editor that already ended is collected here and never signalled:
    // its process id may belong to someone else by now.
    int running = 0;
    for (int i = 0; i < count; ++i)
    {
        pid_t pid = infos[i].mProcessId;
        if (pid <= 0)
            continue;
        if (Collect(pid, false))
            infos[i].mProcessId = 0;
        else
        {
            kill(-pid, SIGTERM);
            ++running;
        }
    }

    // A grace of zero or less skips the polling loop and goes straight to SIGKILL. The loop may
    // overrun by about one sleep: with 25 ms it polls near 10, 20 and 30 ms.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs > 0 ? graceMs : 0);
    while (running > 0 && std::chrono::steady_clock::now() < end)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        for (int i = 0; i < count; ++i)
            if (infos[i].mProcessId > 0 && Collect(infos[i].mProcessId, false))
            {
                infos[i].mProcessId = 0;
                --running;
            }
    }

    for (int i = 0; i < count; ++i)
    {
        pid_t pid = infos[i].mProcessId;
        if (pid <= 0)
            continue;
        // The child is not reaped yet, so its id cannot have been reused. The blocking Collect
        // after the kill leaves no zombie.
        kill(-pid, SIGKILL);
        Collect(pid, true);
        infos[i].mProcessId = 0;
    }
}

}  // namespace SLV::luaide
