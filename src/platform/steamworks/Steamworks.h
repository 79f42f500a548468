// Our stand-in for the Steam client library, as far as the engine calls it:
// start and stop, the callback pump, the controller interface's start and
// stop, and remote storage (the cloud).
//
// There is no Steam client on this platform, so the library reports Steam as
// not running unless told otherwise: the environment variable
// SLV_STEAM_RUNNING set to "1", or SetClientPresentForTests. Its cloud is a
// local folder, "USER:SteamCloud" unless a test points it elsewhere. Writes
// reach the folder at once; their results are handed out by RunCallbacks, as
// the real client hands out finished calls.
#pragma once

#include <cstdint>
#include <string>

namespace SLV::steamworks {

// -1: ask the environment variable (the default); 0: absent; 1: present.
void SetClientPresentForTests(int present);
// Drive path of the cloud folder; empty restores the default.
void SetRemoteStorageFolderForTests(const std::u16string& drivePath);

// Starts the API; false when no Steam client is there.
bool Init();
void Shutdown();
bool IsRunning();

// Results of finished asynchronous calls go to this function on RunCallbacks.
using WriteResultFunction = void (*)(void* context, const std::string& fileName, bool ok);
void SetWriteResultFunction(WriteResultFunction function, void* context);
void RunCallbacks();

// The friends interface's overlay: shows a web page over the game. There is
// no overlay here; the last page asked for is kept for the tests.
void ActivateGameOverlayToWebPage(const std::string& url);
std::string GetLastOverlayWebPageForTests();

bool ControllerInit();
bool ControllerShutdown();
// The controller interface was started and the API still runs.
bool IsControllerRunning();

// Remote storage. File names are plain names (no folders); every call fails
// while the API is not running or for a name that is not plain.
bool RemoteFileExists(const std::string& name);
// -1 when the file is missing.
int64_t RemoteFileSize(const std::string& name);
// Reads up to size bytes; the number read, -1 on failure.
int64_t RemoteFileRead(const std::string& name, void* buffer, int64_t size);
// Queues the result for RunCallbacks; false when the write could not start.
bool RemoteFileWriteAsync(const std::string& name, const void* data, int64_t size);
bool RemoteFileDelete(const std::string& name);

}  // namespace SLV::steamworks
