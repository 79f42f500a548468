// The Steam service: starts and stops the Steam client library, pumps its
// callbacks each frame and offers its cloud files to the rest of the engine.
// Everything else of the engine asks mStarted before it touches Steam, so a
// machine without a Steam client runs the game with only local files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/Signals.h"

namespace SLV {

class File;

class SteamService
{
public:
    SteamService();
    ~SteamService();
    SteamService(const SteamService&) = delete;
    SteamService& operator=(const SteamService&) = delete;

    // Starts the Steam API, the callbacks object and the Steam Controller;
    // logs "Steam not running." and returns false when Steam is not there.
    bool Init();
    // Stops the Steam Controller and the callbacks object; safe when not started.
    void Shutdown();
    // The per-frame pump: delivers finished calls (cloud write results).
    void Update();

    // Reads the whole cloud file into the archive's binary buffer; false with
    // the archive cleared when the file does not exist or cannot be read whole.
    bool CloudRead(const std::string& fileName, File& archive);
    // Starts writing the archive's binary buffer to the cloud file; a failed
    // write is reported by a later Update as "file <name> failed save on cloud".
    bool CloudWriteAsync(const std::string& fileName, File& archive);
    bool CloudDelete(const std::string& fileName);

    // True once the Steam API started (Lua GetSteamIsRunning).
    bool mStarted = false;
    // A workshop item changed its install state (the item's id).
    signal<uint64_t> mItemStateChanged;

private:
    class Callbacks;
    std::unique_ptr<Callbacks> mCallbacks;
};

// The one Steam service, set by its constructor and cleared by its destructor.
extern SteamService* gSteamService;

// gSteamService exists and has started.
bool IsSteamRunning();

// Delete every file of the workshop and downloaded blueprint (scene)
// libraries, then reload both libraries.
void ClearWorkshopBlueprintFiles();
void ClearWorkshopSceneFiles();

}  // namespace SLV
