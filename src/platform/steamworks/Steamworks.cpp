#include "platform/steamworks/Steamworks.h"

#include "foundation/Drives.h"
#include "foundation/Strings.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace SLV::steamworks {

namespace {

// Steam itself refuses cloud files above 100 MiB.
constexpr int64_t MaxRemoteFileSize = int64_t(100) << 20;
constexpr size_t MaxRemoteNameLength = 260;

struct WriteResult
{
    std::string name;
    bool ok;
};

struct ClientState
{
    std::mutex lock;
    int presentOverride = -1;
    std::u16string folder;
    bool running = false;
    bool controllerRunning = false;
    WriteResultFunction resultFunction = nullptr;
    void* resultContext = nullptr;
    std::vector<WriteResult> finished;
    std::string overlayPage;
};

ClientState& State()
{
    static ClientState state;
    return state;
}

bool ClientPresent(const ClientState& state)
{
    if (state.presentOverride >= 0)
        return state.presentOverride == 1;
    const char* value = std::getenv("SLV_STEAM_RUNNING");
    return value && std::strcmp(value, "1") == 0;
}

// Cloud names are plain file names: no folders, no way out of the cloud folder.
bool IsPlainName(const std::string& name)
{
    if (name.empty() || name.size() > MaxRemoteNameLength || name == "." || name == "..")
        return false;
    for (char c : name)
        if (c == '\\' || c == '/' || c == ':' || static_cast<unsigned char>(c) < 32)
            return false;
    return true;
}

// Full engine path of a cloud file, empty when the call must fail.
std::u16string RemoteFullPath(const std::string& name, bool createFolder)
{
    ClientState& state = State();
    std::u16string folder;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        if (!state.running || !IsPlainName(name))
            return {};
        folder = state.folder.empty() ? u"USER:SteamCloud" : state.folder;
    }
    std::u16string full = ResolvePath(AddTrailingBackslash(folder) + StringToWString(name));
    if (!full.empty() && createFolder)
    {
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(win::NativePath(full)).parent_path(), error);
    }
    return full;
}

// Native path of a cloud file, empty when the call must fail.
std::string RemotePath(const std::string& name, bool createFolder)
{
    std::u16string full = RemoteFullPath(name, createFolder);
    return full.empty() ? std::string() : win::NativePath(full);
}

}  // namespace

void SetClientPresentForTests(int present)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().presentOverride = present;
}

void SetRemoteStorageFolderForTests(const std::u16string& drivePath)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().folder = drivePath;
}

bool Init()
{
    ClientState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.running = ClientPresent(state);
    return state.running;
}

void Shutdown()
{
    ClientState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.running = false;
    state.controllerRunning = false;
    state.finished.clear();
}

bool IsRunning()
{
    std::lock_guard<std::mutex> guard(State().lock);
    return State().running;
}

void ActivateGameOverlayToWebPage(const std::string& url)
{
    std::lock_guard<std::mutex> guard(State().lock);
    if (State().running)
        State().overlayPage = url;
}

std::string GetLastOverlayWebPageForTests()
{
    std::lock_guard<std::mutex> guard(State().lock);
    return State().overlayPage;
}

void SetWriteResultFunction(WriteResultFunction function, void* context)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().resultFunction = function;
    State().resultContext = context;
}

void RunCallbacks()
{
    ClientState& state = State();
    std::vector<WriteResult> finished;
    WriteResultFunction function;
    void* context;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        if (!state.running)
            return;
        finished.swap(state.finished);
        function = state.resultFunction;
        context = state.resultContext;
    }
    // Outside the lock: a receiver may start new calls.
    if (function)
        for (const WriteResult& result : finished)
            function(context, result.name, result.ok);
}

bool ControllerInit()
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().controllerRunning = State().running;
    return State().controllerRunning;
}

bool ControllerShutdown()
{
    std::lock_guard<std::mutex> guard(State().lock);
    bool wasRunning = State().controllerRunning;
    State().controllerRunning = false;
    return wasRunning;
}

bool IsControllerRunning()
{
    std::lock_guard<std::mutex> guard(State().lock);
    return State().running && State().controllerRunning;
}

bool RemoteFileExists(const std::string& name)
{
    std::string path = RemotePath(name, false);
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

int64_t RemoteFileSize(const std::string& name)
{
    std::string path = RemotePath(name, false);
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return -1;
    uintmax_t size = std::filesystem::file_size(path, error);
    return error ? -1 : int64_t(size);
}

int64_t RemoteFileRead(const std::string& name, void* buffer, int64_t size)
{
    std::u16string path = RemoteFullPath(name, false);
    if (path.empty() || size < 0 || (size > 0 && !buffer))
        return -1;
    FILE* stream = win::OpenFile(path, "rb");
    if (!stream)
        return -1;
    size_t got = size > 0 ? std::fread(buffer, 1, size_t(size), stream) : 0;
    bool failed = std::ferror(stream) != 0;
    std::fclose(stream);
    return failed ? -1 : int64_t(got);
}

bool RemoteFileWriteAsync(const std::string& name, const void* data, int64_t size)
{
    std::u16string path = RemoteFullPath(name, true);
    if (path.empty() || size < 0 || size > MaxRemoteFileSize || (size > 0 && !data))
        return false;
    // As the real cloud: the previous file stays whole unless the new one is complete.
    bool ok = win::WriteFileAtomic(path, data, size_t(size)) == 0;
    std::lock_guard<std::mutex> guard(State().lock);
    State().finished.push_back({name, ok});
    return true;
}

bool RemoteFileDelete(const std::string& name)
{
    std::string path = RemotePath(name, false);
    std::error_code error;
    return !path.empty() && std::filesystem::remove(path, error);
}

}  // namespace SLV::steamworks
