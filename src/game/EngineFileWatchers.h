// The engine's folder watchers, owned by the game: one watcher per data
// folder records changes on its own thread; once per frame the main thread
// takes them and hands every file to the library or manager that owns it.
// Those reload on the scheduler's timers (game/LibraryReloadScheduler.cpp),
// so nothing heavy happens here.
#pragma once

#include "foundation/DefaultMan.h"
#include "foundation/DirectoryWatcher.h"

namespace SLV {

class FileLibrary;
class SLVGame;
enum ReloadLibrary : int;

class EngineFileWatchers
{
public:
    // The data folders watched, in the order their watchers start and stop.
    enum FileWatcher : int
    {
        WatchTextures,
        WatchBlueprints,
        WatchScripts,
        WatchPSs,
        WatchMaterialPSs,
        WatchScenes,
        WatchAudio,
        FileWatcherCount
    };

    // The game whose current scene, reload timers and script-change choices
    // the routing uses.
    explicit EngineFileWatchers(SLVGame& game) : mGame(game) {}
    EngineFileWatchers(const EngineFileWatchers&) = delete;
    EngineFileWatchers& operator=(const EngineFileWatchers&) = delete;

    // Starts or stops every watcher.
    void SetActive(bool active);
    // Waits until every watcher has recorded the changes made before the call,
    // at most limitMs milliseconds; at once while the watchers are stopped.
    void WaitUntilSettled(int limitMs);
    // Hands the changes the watchers collected to the libraries that own the files.
    void ApplyChanges();
    // Routes the changes in mChanges as changes of that watcher's folder.
    void RouteChanges(FileWatcher watcher);

    bool mActive = false;
    DirectoryWatcher mWatchers[FileWatcherCount];
    // Reused for each watcher's changes in turn.
    DefaultMan<FileChange> mChanges;

private:
    void RouteTextureChanges();
    void RouteSceneChanges();
    void RouteBlueprintChanges();
    // Only the first picture file of the frame's changes reaches the library.
    void RouteFirstPng(FileLibrary* library, ReloadLibrary timer);
    void RouteAudioChanges();
    void RouteScriptChanges();

    SLVGame& mGame;
};

}  // namespace SLV
