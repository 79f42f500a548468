/*
 * Creates the program's long-lived objects at start-up and takes them down at exit.
 * CreateAppObjects builds them one after another, keeps the owning pointers in this unit and wires
 * some objects to each other once both sides exist. DestroyAppObjects undoes those links before it
 * deletes what they point to. An object that could not be allocated stays null, so the wiring and
 * shut-down calls that use one are mostly guarded by a null test. The two functions form a pair:
 * creation comes first, and destruction must wait until no task is running.
 */
#include "app/AppObjects.h"

#include "app/GameShell.h"
#include "app/InputMan.h"
#include "audio/AudioLib.h"
#include "audio/SoundLib.h"
#include "audio/SoundMan.h"
#include "audio/VideoMan.h"
#include "editor/DropFiles.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/ThreadPool.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "game/EngineFileWatchers.h"
#include "game/SLVGame.h"
#include "persistence/FileLibrary.h"
#include "physics/materials/MaterialMan.h"
#include "render/PictureMan.h"
#include "render/Renderer.h"
#include "render/TextureMan.h"
#include "render/draw/WorldDraw.h"
#include "script/LuaClassMan.h"
#include "script/LuaMan.h"
#include "script/LuaPresetMan.h"
#include "script/PSWrap.h"
#include "script/bind/LuaBindings.h"
#include "steam/SteamService.h"
#include "ui/CoherentUI.h"
#include "world/scene/SceneLinkTables.h"
#include "world/scene/SceneSoundLinks.h"

#include <SDL2/SDL.h>

#include <new>

namespace SLV {

namespace {

// The renderer owns it; kept to hand it the game's lists once the game is made.
WorldDraw* gWorldDraw = nullptr;

// An object that cannot be allocated stays null and creation goes on.
template <typename T>
T* CreateAppObject(const char* name)
{
    // Logged before the constructor runs, so when a start-up stops halfway the last such line
    // names the object being built.
    LogLine(std::string("Creating ") + name);
    // The nothrow form covers only the allocation of the object itself; an exception thrown by the
    // constructor still reaches the caller.
    return new (std::nothrow) T();
}

// Takes the pointer by reference so that the owner's variable is null afterwards. A null object is
// announced too, and deleting it does nothing. The variable is cleared only after the destructor
// has run.
template <typename T>
void Destroy(const char* name, T*& object)
{
    LogLine(std::string("Deleting ") + name);
    delete object;
    object = nullptr;
}

// The libraries' instance pointers are set by the shell, not by the library.
void CreateLibrary(const char* name, FileLibrary*& global)
{
    global = CreateAppObject<FileLibrary>(name);
}

// Clears the global before the library is deleted, the opposite order to Destroy, so code that
// looks at the global while the destructor runs finds null and not a half-destroyed library.
void DestroyLibrary(const char* name, FileLibrary*& global)
{
    FileLibrary* library = global;
    global = nullptr;
    Destroy(name, library);
}

// These pointers own the objects, and DestroyAppObjects deletes through them. The file libraries
// and the Lua manager have no entry here: their global pointer is also the owning one.
SLVLogger* gOwnedLogger = nullptr;
SLVConfig* gOwnedOptions = nullptr;
UserConfig* gOwnedUserConfig = nullptr;
ThreadPoolPair* gOwnedPools = nullptr;
DropFiles* gOwnedDropFiles = nullptr;
InputMan* gOwnedInput = nullptr;
LuaPresetMan* gOwnedPresets = nullptr;
LuaClassMan* gOwnedClasses = nullptr;
PictureMan* gOwnedPictures = nullptr;
TextureMan* gOwnedTextures = nullptr;
MaterialMan* gOwnedMaterials = nullptr;
Renderer* gOwnedRenderer = nullptr;
AudioLib* gOwnedAudioLib = nullptr;
SoundLib* gOwnedSoundLib = nullptr;
SoundMan* gOwnedSoundMan = nullptr;
VideoMan* gOwnedVideo = nullptr;
SteamService* gOwnedSteam = nullptr;
CoherentUI* gOwnedUI = nullptr;
SLVGame* gOwnedGame = nullptr;
GameShell* gOwnedShell = nullptr;

}  // namespace

void CreateAppObjects()
{
    // Its own announcement is logged before this object exists, and the thread pools' deletion is
    // logged after it is gone.
    gOwnedLogger = CreateAppObject<SLVLogger>("SLVLogger");
    gOwnedOptions = CreateAppObject<SLVConfig>("SLVOptions");
    gOwnedUserConfig = CreateAppObject<UserConfig>("UserConfig");
    gOwnedPools = CreateAppObject<ThreadPoolPair>("ThreadPool");
    gOwnedDropFiles = CreateAppObject<DropFiles>("DropFiles");
    gOwnedInput = CreateAppObject<InputMan>("InputMan");
    gOwnedPresets = CreateAppObject<LuaPresetMan>("LuaPresetMan");
    gOwnedClasses = CreateAppObject<LuaClassMan>("LuaClassMan");
    // Every Lua state opened from here on gets the engine's classes.
    InstallLuaBindings();
    // A scene's own Lua manager must not take the global pointer.
    gLuaMan = CreateAppObject<LuaMan>("LuaMan");
    gOwnedPictures = CreateAppObject<PictureMan>("PictureMan");
    gOwnedTextures = CreateAppObject<TextureMan>("TextureMan");
    gOwnedMaterials = CreateAppObject<MaterialMan>("MaterialMan");
    if (gOwnedMaterials)
        LinkMaterialList(gOwnedMaterials->mLinks);
    CreateLibrary("BlueprintLib", gBlueprintLib);
    CreateLibrary("WorkshopBPLib", gWorkshopBPLib);
    CreateLibrary("DownloadedBPLib", gDownloadedBPLib);
    CreateLibrary("SceneBPLib", gSceneBPLib);
    CreateLibrary("SceneLib", gSceneLib);
    CreateLibrary("WorkshopSceneLib", gWorkshopSceneLib);
    CreateLibrary("DownloadedSceneLib", gDownloadedSceneLib);
    CreateLibrary("SceneFragmentLib", gSceneFragmentLib);
    gOwnedRenderer = CreateAppObject<Renderer>("Renderer");
    if (gOwnedRenderer)
    {
        auto drawer = std::make_unique<WorldDraw>(*gOwnedRenderer);
        // Taken before the move, because drawer is empty once the renderer has it.
        gWorldDraw = drawer.get();
        gOwnedRenderer->SetDrawer(std::move(drawer));
    }
    gOwnedAudioLib = CreateAppObject<AudioLib>("AudioLib");
    gOwnedSoundLib = CreateAppObject<SoundLib>("SoundLib");
    gOwnedSoundMan = CreateAppObject<SoundMan>("SoundMan");
    if (gOwnedSoundMan)
        LinkOwnersToSounds(gOwnedSoundMan->mOwnerLinks);
    gOwnedVideo = CreateAppObject<VideoMan>("VideoMan");
    gOwnedSteam = CreateAppObject<SteamService>("Steam");
    CreateLibrary("PSLib", gPSLib);
    CreateLibrary("MaterialPSLib", gMaterialPSLib);
    gOwnedUI = CreateAppObject<CoherentUI>("Coherent UI");
    // AppMain tests this global before it launches the browser, so a failed allocation leaves the
    // program running without that step.
    gCoherentUI = gOwnedUI;
    gOwnedGame = CreateAppObject<SLVGame>("SLVGame");
    // The drawer was made long before the game, so the list can be handed over only here, and only
    // when both exist. The drawer keeps a pointer into the game object, which DestroyAppObjects
    // has to take back.
    if (gWorldDraw && gOwnedGame)
        gWorldDraw->Layers().SetBlueprintsToResave(&gOwnedGame->mBlueprintsToResave);
    // Not announced: a part of the game object.
    gOwnedShell = new GameShell(*gOwnedGame);
}

void DestroyAppObjects()
{
    // No watcher thread may report into objects being destroyed.
    LogLine("Stopping engine files watchers");
    // The game owns the watchers, so they are switched off while it is still whole.
    if (gOwnedGame)
        gOwnedGame->mFileWatchers->SetActive(false);
    // The shell was built on a reference to the game and therefore goes first.
    delete gOwnedShell;
    gOwnedShell = nullptr;
    // The renderer and its drawer outlive the game. Without this reset the drawer would keep a
    // pointer to a list that is deleted with the game in the next step.
    if (gWorldDraw)
        gWorldDraw->Layers().SetBlueprintsToResave(nullptr);
    Destroy("SLVGame", gOwnedGame);
    if (gOwnedSteam)
        gOwnedSteam->Shutdown();
    Destroy("Steam", gOwnedSteam);
    Destroy("VideoMan", gOwnedVideo);
    DestroyLibrary("MaterialPSLib", gMaterialPSLib);
    DestroyLibrary("PSLib", gPSLib);
    Destroy("SoundMan", gOwnedSoundMan);
    Destroy("SoundLib", gOwnedSoundLib);
    Destroy("AudioLib", gOwnedAudioLib);
    if (gOwnedUI)
        ShutdownCoherentUI(*gOwnedUI);
    // Cleared between the shutdown and the delete, so the global does not point to a deleted
    // object.
    gCoherentUI = nullptr;
    Destroy("Coherent UI", gOwnedUI);
    // The context is torn down explicitly while the renderer object still exists; the delete
    // follows.
    if (gOwnedRenderer)
        gOwnedRenderer->Context().Destroy();
    Destroy("Renderer", gOwnedRenderer);
    // The drawer was deleted together with the renderer that owned it, so this pointer would
    // otherwise dangle.
    gWorldDraw = nullptr;
    DestroyLibrary("SceneLib", gSceneLib);
    DestroyLibrary("WorkshopSceneLib", gWorkshopSceneLib);
    DestroyLibrary("SceneFragmentLib", gSceneFragmentLib);
    DestroyLibrary("BlueprintLib", gBlueprintLib);
    DestroyLibrary("WorkshopBPLib", gWorkshopBPLib);
    DestroyLibrary("DownloadedBPLib", gDownloadedBPLib);
    DestroyLibrary("SceneBPLib", gSceneBPLib);
    DestroyLibrary("DownloadedSceneLib", gDownloadedSceneLib);
    // Same order as in DestroyLibrary: the global is null before the manager's destructor starts.
    LuaMan* luaMan = gLuaMan;
    gLuaMan = nullptr;
    Destroy("LuaMan", luaMan);
    Destroy("LuaClassMan", gOwnedClasses);
    Destroy("LuaPresetMan", gOwnedPresets);
    Destroy("InputMan", gOwnedInput);
    Destroy("MaterialMan", gOwnedMaterials);
    Destroy("TextureMan", gOwnedTextures);
    if (gOwnedPictures)
        gOwnedPictures->DeleteAll();
    Destroy("PictureMan", gOwnedPictures);
    Destroy("DropFiles", gOwnedDropFiles);
    Destroy("SLVOptions", gOwnedOptions);
    Destroy("UserConfig", gOwnedUserConfig);
    // Counted after the game, the Lua managers and the particle libraries are gone, so handles
    // released by their destructors are not reported as leaks.
    ReportLeakedScriptHandles();
    Destroy("SLVLogger", gOwnedLogger);
    // Last: every object that could queue a task is gone. The render pool
    // stops before the main pool, as the pair declares them.
    Destroy("ThreadPool", gOwnedPools);
    // Comes after the pools have been deleted, so no pool thread can still be calling SDL when it
    // shuts down.
    SDL_Quit();
}

// Only reports and frees nothing. With 3 live handles out of 120 ever counted it logs "Error! 3
// PSWrap objects not deallocated (120 total)" and returns true; a live count of zero or less logs
// nothing.
bool ReportLeakedScriptHandles()
{
    int32_t live = PSWrap::GetLiveCount();
    if (live <= 0)
        return false;
    LogLine("Error! " + IntToString(live) + " PSWrap objects not deallocated (" +
            IntToString(PSWrap::GetTotalCount()) + " total)");
    return true;
}

}  // namespace SLV
