/*
 * Turns file changes under the data folders into library change notes and restarted timers.
 * SetActive starts the watchers; ApplyChanges then empties them one at a time into the shared
 * mChanges, and RouteChanges picks the routine for that folder. The routines filter by file type,
 * note each accepted change with its owner, and restart that owner's timer, so the reload itself
 * happens later. Script changes differ: they are checked against the blueprint being edited and
 * may save it at once or leave requests with the scene.
 */
#include "game/EngineFileWatchers.h"

#include <chrono>
#include <iterator>
#include <thread>

#include "assembly/Assembly.h"
#include "audio/SoundLib.h"
#include "foundation/Drives.h"
#include "foundation/PathText.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "game/BlueprintScriptEditing.h"
#include "game/LibraryReloadScheduler.h"
#include "game/LibraryReloadTimers.h"
#include "game/SLVGame.h"
#include "persistence/BlueprintFileIO.h"
#include "persistence/FileLibrary.h"
#include "render/TextureMan.h"
#include "world/SceneEditMode.h"
#include "world/SceneIdentity.h"
#include "world/SceneRequests.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

// One row of the table below. SetActive reads the table with the same index as mWatchers, so the
// rows must stay in the order of the FileWatcher enumerators; otherwise a folder's changes would
// go to another folder's routine.
struct WatchedFolder
{
    const char16_t* folder;
    bool topLevelOnly;
};

// In the order they are started and stopped.
const WatchedFolder WatchedFolders[EngineFileWatchers::FileWatcherCount] = {
    {u"Textures", false},     {u"Blueprints", false}, {u"Scripts", false}, {u"Particle Systems", true},
    {u"Material PSs", true}, {u"Scenes", false},     {u"Audio", false},
};

// Appends the change unless the list's latest entry for that name already
// has its action; true when appended.
bool NoteUnlessLatestSame(DefaultMan<FileChange>& list, const FileChange& change)
{
    // Searches from the newest entry back, so only the latest action for a path counts. For one
    // path, actions A, A leave one entry, while A, B, A leave three, which keeps the real
    // sequence.
    for (int i = list.count - 1; i >= 0; --i)
        if (list.data[i]->path == change.path)
        {
            if (list.data[i]->action == change.action)
                return false;
            break;
        }
    FileChange* entry = list.AddNew();
    if (!entry)
        return false;
    *entry = change;
    return true;
}

bool IsPngFile(const std::u16string& path)
{
    return GetExtensionUpperW(path) == u"PNG";
}

// A library of a sub-folder: the folder part must be exactly the sub-folder.
struct LibraryRoute
{
    // The folder relative to the watched one, with its trailing backslash; empty stands for files
    // directly in the watched folder.
    const char16_t* folderPart;
    FileLibrary* library;
    ReloadLibrary timer;
    // Set once a change has reached the library, so the caller restarts the timers of just the
    // libraries concerned.
    bool noted;
};

// Notes the change in the route whose folder part matches; false when none does.
bool NoteInRoute(LibraryRoute* routes, int count, const FileChange& change)
{
    const std::u16string folder = GetFolderPartW(change.path);
    for (int i = 0; i < count; ++i)
    {
        LibraryRoute& route = routes[i];
        if (folder != route.folderPart)
            continue;
        if (route.library)
        {
            // The library gets the path relative to its own folder: "Workshop\a.png" matches the
            // "Workshop\" route and is noted as "a.png". "Workshop\Sub\a.png" has the folder part
            // "Workshop\Sub\" and matches no route.
            FileChange inLibrary{change.path.substr(folder.size()), change.action};
            route.library->AddFileChange(inLibrary, inLibrary.action);
            route.noted = true;
        }
        // The folder is claimed even when its library does not exist, so the caller does not try
        // the file elsewhere.
        return true;
    }
    return false;
}

}  // namespace

void EngineFileWatchers::SetActive(bool active)
{
    if (active == mActive)
        return;
    mActive = active;
    for (int i = 0; i < FileWatcherCount; ++i)
    {
        DirectoryWatcher& watcher = mWatchers[i];
        if (active && !watcher.IsWatching())
            watcher.Start(std::u16string(u"DATA:") + WatchedFolders[i].folder, WatchedFolders[i].topLevelOnly);
        else if (!active && watcher.IsWatching())
            watcher.Stop();
    }
}

void EngineFileWatchers::WaitUntilSettled(int limitMs)
{
    // A steady clock keeps the limit right when the system time is changed during the wait.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;)
    {
        bool settled = true;
        for (const DirectoryWatcher& watcher : mWatchers)
            settled = settled && (!mActive || watcher.IsSettled());
        // The watchers are checked before the time is, so a limit of 0 still makes one check and
        // returns without sleeping.
        if (settled || std::chrono::steady_clock::now() >= end)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void EngineFileWatchers::ApplyChanges()
{
    if (!mActive)
        return;
    // Handling order, which differs from the start order. Scripts come last, so a save or reset
    // they cause follows the routing of the other folders' changes.
    const FileWatcher order[] = {WatchTextures,    WatchScenes, WatchBlueprints, WatchPSs,
                                 WatchMaterialPSs, WatchAudio,  WatchScripts};
    for (FileWatcher index : order)
    {
        DirectoryWatcher& watcher = mWatchers[index];
        if (!watcher.IsWatching())
            continue;
        // Emptied for each watcher, because the routines take every entry as a path within the one
        // folder being routed.
        mChanges.Clear();
        watcher.TakeChanges(mChanges);
        RouteChanges(index);
    }
    mChanges.Clear();
}

void EngineFileWatchers::RouteChanges(FileWatcher watcher)
{
    if (mChanges.count == 0)
        return;
    switch (watcher)
    {
    case WatchTextures:
        RouteTextureChanges();
        break;
    case WatchScenes:
        RouteSceneChanges();
        break;
    case WatchBlueprints:
        RouteBlueprintChanges();
        break;
    case WatchPSs:
        RouteFirstPng(gPSLib, LibPSs);
        break;
    case WatchMaterialPSs:
        RouteFirstPng(gMaterialPSLib, LibMaterialPSs);
        break;
    case WatchAudio:
        RouteAudioChanges();
        break;
    case WatchScripts:
        RouteScriptChanges();
        break;
    default:
        break;
    }
}

void EngineFileWatchers::RouteTextureChanges()
{
    if (!gTextureMan)
        return;
    bool added = false;
    for (int i = 0; i < mChanges.count; ++i)
    {
        const FileChange& change = *mChanges.data[i];
        // The extension is tested first, so files that are not pictures never enter the manager's
        // list. A repeat of the latest action adds nothing and does not push the timer back.
        if (IsPictureExtension(GetExtensionW(change.path)) && NoteUnlessLatestSame(gTextureMan->mFileChanges, change))
            added = true;
    }
    if (added)
        mGame.mReloadScheduler->RestartChangesTimer(LibTextures);
}

void EngineFileWatchers::RouteSceneChanges()
{
    LibraryRoute routes[] = {
        {u"", gSceneLib, LibScenes, false},
        {u"Workshop\\", gWorkshopSceneLib, LibWorkshopScenes, false},
        {u"Downloaded\\", gDownloadedSceneLib, LibDownloadedScenes, false},
        {u"Fragments\\", gSceneFragmentLib, LibSceneFragments, false},
    };
    for (int i = 0; i < mChanges.count; ++i)
        if (IsPngFile(mChanges.data[i]->path))
            NoteInRoute(routes, int(std::size(routes)), *mChanges.data[i]);
    // Timers restart after the whole batch is noted, once per library however many of its files
    // changed.
    for (const LibraryRoute& route : routes)
        if (route.noted)
            mGame.mReloadScheduler->RestartChangesTimer(route.timer);
}

void EngineFileWatchers::RouteBlueprintChanges()
{
    LibraryRoute routes[] = {
        {u"", gBlueprintLib, LibBlueprints, false},
        {u"Workshop\\", gWorkshopBPLib, LibWorkshopBPs, false},
        {u"Downloaded\\", gDownloadedBPLib, LibDownloadedBPs, false},
    };
    bool sceneBPNoted = false;
    // Stays empty without a current scene, which switches off the scene folder test below.
    const std::u16string sceneFolder = mGame.mCurrentScene ? mGame.mCurrentScene->Identity().GetSceneBlueprintsFolder() : std::u16string();
    for (int i = 0; i < mChanges.count; ++i)
    {
        const FileChange& change = *mChanges.data[i];
        // The order of the tests matters: NoteInRoute records the change as it matches, so it must
        // run for PNG files only. A file it claims needs no further routing.
        if (!IsPngFile(change.path) || NoteInRoute(routes, int(std::size(routes)), change))
            continue;
        // A file of the current scene's own blueprint folder.
        const std::u16string folder = GetFolderPartW(change.path);
        // The scene's folder is named from the data root without a trailing backslash, while the
        // change is relative to Blueprints. A change to "Level1\a.png" is therefore compared as
        // "Blueprints\Level1" and noted as "a.png".
        if (gSceneBPLib && !sceneFolder.empty() && u"Blueprints\\" + RemoveTrailingBackslash(folder) == sceneFolder)
        {
            gSceneBPLib->AddFileChange(FileChange{change.path.substr(folder.size()), change.action}, change.action);
            sceneBPNoted = true;
        }
    }
    for (const LibraryRoute& route : routes)
        if (route.noted)
            mGame.mReloadScheduler->RestartChangesTimer(route.timer);
    if (sceneBPNoted)
        mGame.mReloadScheduler->RestartChangesTimer(LibSceneBPs);
}

void EngineFileWatchers::RouteFirstPng(FileLibrary* library, ReloadLibrary timer)
{
    // One file per frame: the rest of this frame's changes are dropped.
    for (int i = 0; i < mChanges.count; ++i)
        if (IsPngFile(mChanges.data[i]->path))
        {
            if (library)
            {
                // The path goes in whole, since both folders routed here are watched at their top
                // level only.
                library->AddFileChange(*mChanges.data[i], mChanges.data[i]->action);
                mGame.mReloadScheduler->RestartChangesTimer(timer);
            }
            return;
        }
}

void EngineFileWatchers::RouteAudioChanges()
{
    if (!gSoundLib)
        return;
    bool added = false;
    for (int i = 0; i < mChanges.count; ++i)
    {
        const FileChange& change = *mChanges.data[i];
        if (IsAudioExtension(GetExtensionW(change.path)) && NoteUnlessLatestSame(gSoundLib->mChanges, change))
            added = true;
    }
    if (added)
        mGame.mReloadScheduler->RestartChangesTimer(LibSounds);
}

void EngineFileWatchers::RouteScriptChanges()
{
    for (int i = 0; i < mChanges.count; ++i)
        LogLine("Script file changed: " + WStringToString(mChanges.data[i]->path));
    Scene* scene = mGame.mCurrentScene;
    // Without a current scene or an edited blueprint, script changes are logged and nothing more.
    Assembly* blueprint = scene ? scene->mMode->mEditAssembly : nullptr;
    if (!blueprint)
        return;
    // The changed paths are not compared with the blueprint's script; its script object decides
    // whether that script changed.
    const bool changed = blueprint->mScriptObject.CheckScriptChanged();
    // The engine's own writes of the script are not the user's edits.
    const bool ownSave = blueprint->mScriptFileWritten;
    // Cleared as soon as it is read, so one write by the engine excuses one batch of script
    // changes and a later edit by the user is acted on.
    blueprint->mScriptFileWritten = false;
    if (!changed || ownSave)
        return;
    LogLine("Blueprint script changed: " + WStringToString(blueprint->mScriptObject.mScriptPath));
    // The three choices are independent and may all apply. The save runs here at once, while the
    // reset and the extra script are left with the scene as requests.
    if (mGame.mScriptEditing->mSaveBlueprint)
    {
        scene->BlueprintFileIO().SaveEditedBlueprint();
        mGame.mReloadScheduler->RestartReloadTimer(LibTextures);
    }
    if (mGame.mScriptEditing->mResetScene)
        scene->Requests().mResetRequest = true;
    if (mGame.mScriptEditing->mRunScript)
        scene->Requests().SetPendingScript(mGame.mScriptEditing->mExtraScript);
}

}  // namespace SLV
