#include "steam/SteamService.h"

#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/settings/UserConfigHooks.h"
#include "persistence/FileLibrary.h"
#include "platform/steamworks/Steamworks.h"

#include <climits>
#include <cstdint>

namespace SLV {

SteamService* gSteamService = nullptr;

namespace {

// The cloud's own per-file limit; a larger size is not a file we wrote.
constexpr int64_t MaxCloudFileSize = int64_t(100) << 20;

}  // namespace

// Receives the results of the Steam calls the service started.
class SteamService::Callbacks
{
public:
    Callbacks() { steamworks::SetWriteResultFunction(&Callbacks::OnWriteResult, this); }
    ~Callbacks() { steamworks::SetWriteResultFunction(nullptr, nullptr); }
    Callbacks(const Callbacks&) = delete;
    Callbacks& operator=(const Callbacks&) = delete;

private:
    static void OnWriteResult(void*, const std::string& fileName, bool ok)
    {
        if (!ok)
            SLVLogger::ErrorF("file %s failed save on cloud", fileName.c_str());
    }
};

namespace {

SteamService& Service(void* cloud)
{
    return *static_cast<SteamService*>(cloud);
}

}  // namespace

SteamService::SteamService()
{
    gSteamService = this;
    // The user configuration keeps its copy in this service's cloud.
    UserConfigHooks& hooks = GetUserConfigHooks();
    hooks.mCloud = this;
    hooks.mCloudRunning = [](void* cloud) { return Service(cloud).mStarted; };
    hooks.mCloudRead = [](void* cloud, const std::string& fileName, File& archive) {
        return Service(cloud).CloudRead(fileName, archive);
    };
    hooks.mCloudWrite = [](void* cloud, const std::string& fileName, File& archive) {
        return Service(cloud).CloudWriteAsync(fileName, archive);
    };
    hooks.mCloudDelete = [](void* cloud, const std::string& fileName) { return Service(cloud).CloudDelete(fileName); };
}

SteamService::~SteamService()
{
    Shutdown();
    if (gSteamService == this)
        gSteamService = nullptr;
    UserConfigHooks& hooks = GetUserConfigHooks();
    if (hooks.mCloud == this)
        hooks = UserConfigHooks{.mListSceneFiles = hooks.mListSceneFiles};
}

bool SteamService::Init()
{
    if (mStarted)
        return true;
    if (!steamworks::Init())
    {
        LogLine("Steam not running.");
        return false;
    }
    mCallbacks = std::make_unique<Callbacks>();
    steamworks::ControllerInit();
    mStarted = true;
    return true;
}

void SteamService::Shutdown()
{
    if (!mStarted)
        return;
    steamworks::ControllerShutdown();
    mCallbacks.reset();
    steamworks::Shutdown();
    mStarted = false;
}

void SteamService::Update()
{
    if (mStarted)
        steamworks::RunCallbacks();
}

bool SteamService::CloudRead(const std::string& fileName, File& archive)
{
    archive.Clear();
    if (!mStarted || !steamworks::RemoteFileExists(fileName))
        return false;
    int64_t size = steamworks::RemoteFileSize(fileName);
    if (size < 0 || size > MaxCloudFileSize)
        return false;
    if (size == 0)
        return steamworks::RemoteFileRead(fileName, nullptr, 0) == 0;
    archive.Reserve(int(size));
    std::string bytes(size_t(size), '\0');
    int64_t got = steamworks::RemoteFileRead(fileName, bytes.data(), size);
    if (got != size)
        return false;
    archive.SaveBytes(bytes.data(), int(size));
    archive.Seek(0);
    return true;
}

bool SteamService::CloudWriteAsync(const std::string& fileName, File& archive)
{
    // A write that cannot even start is reported at once, as a late failure would be.
    if (mStarted && !steamworks::RemoteFileWriteAsync(fileName, archive.GetData(), archive.GetSize()))
        SLVLogger::ErrorF("file %s failed save on cloud", fileName.c_str());
    return true;
}

bool SteamService::CloudDelete(const std::string& fileName)
{
    return mStarted && steamworks::RemoteFileDelete(fileName);
}

bool IsSteamRunning() { return gSteamService && gSteamService->mStarted; }

namespace {

void ClearLibraryFiles(FileLibrary* library)
{
    if (!library)
        return;
    std::u16string folder = library->mFolder.empty() ? std::u16string() : AddTrailingBackslash(library->mFolder);
    for (int i = 0; i < library->mFiles.files.count; ++i)
        DeleteFilePath(u"DATA:" + folder + library->mFiles.files.strings[size_t(i)]);
    library->Reload();
}

}  // namespace

void ClearWorkshopBlueprintFiles()
{
    ClearLibraryFiles(gWorkshopBPLib);
    ClearLibraryFiles(gDownloadedBPLib);
}

void ClearWorkshopSceneFiles()
{
    ClearLibraryFiles(gWorkshopSceneLib);
    ClearLibraryFiles(gDownloadedSceneLib);
}

}  // namespace SLV
