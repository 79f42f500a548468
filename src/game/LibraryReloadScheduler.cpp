/*
 * Turns requests for rescans and collected file changes into delayed work on the libraries. Once
 * per call, ProcessLibraryReloads walks them in enum order, advances their armed timers and hands
 * those that ran out to RunReload for a full rescan or to RunChanges for the collected changes.
 * Both then bring what depends on the library up to date, such as previews, particle textures,
 * blueprint references, the configuration's scene list and material particles. A reload also
 * raises the library's page flag, which stays set until the page update takes it.
 */
#include "game/LibraryReloadScheduler.h"

#include <algorithm>
#include <vector>

#include "audio/SoundLib.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/settings/UserConfig.h"
#include "game/SLVGame.h"
#include "gameplay/ScenePlayers.h"
#include "persistence/FileLibrary.h"
#include "persistence/SceneFileIO.h"
#include "physics/materials/MaterialMan.h"
#include "render/Picture.h"
#include "render/PictureMan.h"
#include "render/TextureMan.h"
#include "ui/EditWindowMan.h"
#include "world/BlueprintEditLists.h"
#include "world/SceneIdentity.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

// Null for textures and sounds, which gTextureMan and gSoundLib hold and which RunReload and
// RunChanges treat in branches of their own. A file library that does not exist gives null too, so
// callers check the result.
FileLibrary* LibraryOf(ReloadLibrary library)
{
    switch (library)
    {
    case LibScenes: return gSceneLib;
    case LibWorkshopScenes: return gWorkshopSceneLib;
    case LibDownloadedScenes: return gDownloadedSceneLib;
    case LibSceneFragments: return gSceneFragmentLib;
    case LibBlueprints: return gBlueprintLib;
    case LibWorkshopBPs: return gWorkshopBPLib;
    case LibDownloadedBPs: return gDownloadedBPLib;
    case LibSceneBPs: return gSceneBPLib;
    case LibPSs: return gPSLib;
    case LibMaterialPSs: return gMaterialPSLib;
    default: return nullptr;
    }
}

// The texts in the order they are looked at; textures and sounds have none.
const char* ReloadingTextOf(ReloadLibrary library)
{
    switch (library)
    {
    case LibScenes: return "RELOADING SCENE LIBRARY";
    case LibWorkshopScenes: return "RELOADING WORKSHOP SCENE LIBRARY";
    case LibDownloadedScenes: return "RELOADING DOWNLOADED SCENE LIBRARY";
    case LibSceneFragments: return "RELOADING SCENE FRAGMENT LIBRARY";
    case LibBlueprints: return "RELOADING BLUEPRINT LIBRARY";
    case LibWorkshopBPs: return "RELOADING WORKSHOP BLUEPRINT LIBRARY";
    case LibDownloadedBPs: return "RELOADING DOWNLOADED BLUEPRINT LIBRARY";
    case LibSceneBPs: return "RELOADING SCENE BLUEPRINT LIBRARY";
    case LibPSs: return "RELOADING PARTICLES LIBRARY";
    case LibMaterialPSs: return "RELOADING MATERIAL PARTICLES LIBRARY";
    default: return nullptr;
    }
}

// Scene fragments are left out on purpose of the branches below: their reloads touch neither the
// scene previews nor the configuration's scene list.
bool IsSceneLibrary(ReloadLibrary library)
{
    return library == LibScenes || library == LibWorkshopScenes || library == LibDownloadedScenes;
}

bool IsBlueprintLibrary(ReloadLibrary library)
{
    return library == LibBlueprints || library == LibWorkshopBPs || library == LibDownloadedBPs ||
           library == LibSceneBPs;
}

// The previews of the files a library is about to apply, named below the
// preview folder ("Scenes" or "Blueprints") as the texture manager keeps them.
WStringArray ChangedPreviewNames(const FileLibrary& library, const std::u16string& top)
{
    WStringArray names;
    // The folder is expected to begin with top, as only the lengths are compared. For top
    // "Blueprints" and folder "Blueprints\Cars", substr(11) gives "Cars", so a change to "red.png"
    // is named "Cars\red.png". A folder equal to top gives an empty prefix.
    std::u16string prefix = library.mFolder.size() > top.size() ? library.mFolder.substr(top.size() + 1) + u"\\"
                                                                : std::u16string();
    // Removed files are skipped, as there is no picture left to load for them.
    for (int i = 0; i < library.mItemChanges.count; ++i)
        if (library.mItemChanges.data[i]->action != FileRemoved)
            names.Add(prefix + library.mItemChanges.data[i]->path);
    return names;
}

// Reloads the changed texture files and logs what the program now holds of
// each: a picture in use shows its new size.
void ApplyTextureChanges()
{
    if (!gTextureMan || gTextureMan->mFileChanges.count == 0)
        return;
    // The names are copied before ProcessFileChanges runs, so the report at the end does not
    // depend on what that call leaves in the change list.
    std::vector<std::u16string> names;
    for (int i = 0; i < gTextureMan->mFileChanges.count; ++i)
    {
        const FileChange& change = *gTextureMan->mFileChanges.data[i];
        // A file that changed twice is kept once here and so reported once as reloaded, although
        // each of its changes is logged below.
        if (change.action != FileRemoved && std::find(names.begin(), names.end(), change.path) == names.end())
            names.push_back(change.path);
        LogLine(std::string(change.action == FileRemoved ? "Texture file removed: " : "Reloading texture ") +
                WStringToString(change.path));
    }
    gTextureMan->ProcessFileChanges();
    if (!gPictureMan)
        return;
    for (const std::u16string& name : names)
    {
        // Change paths are relative to the texture folder, while the picture manager is asked with
        // the folder in front.
        const Picture* picture = gPictureMan->FindPicture(u"Textures\\" + name);
        if (picture && picture->mLoaded)
            LogLine("Texture reloaded: " + WStringToString(name) + " (" + IntToString(picture->mFullSize.mX) +
                    " x " + IntToString(picture->mFullSize.mY) + ")");
    }
}

// Particle systems hold their textures by pointer: after a rescan they take
// them again by name.
void RefreshParticleTextures(Scene* scene)
{
    if (!scene)
        return;
    scene->mLists->mPSs.RefreshParticleTextures();
    scene->mEditLists->mBlueprintEditPSs.RefreshParticleTextures();
}

// The scene's players and activity entries after a blueprint library changed;
// the scene's own library also marks the scene as carrying its blueprints.
void RefreshBlueprintReferences(Scene* scene, ReloadLibrary library)
{
    if (!scene)
        return;
    scene->Players().RefreshBlueprintReferences();
    // The mark is only ever set here; a scene blueprint folder that fails the check leaves an
    // earlier mark standing.
    if (library == LibSceneBPs && CheckSceneBlueprintFolder(scene->Identity()))
        scene->FileIO().mIncludeBlueprints = true;
}

}  // namespace

// Only arms the timers; one that is already running keeps its elapsed time, so repeated calls do
// not postpone its rescan.
void LibraryReloadScheduler::ScheduleRescans()
{
    for (ReloadLibrary library : {LibBlueprints, LibSceneBPs, LibPSs, LibMaterialPSs, LibScenes})
        RestartReloadTimer(library);
}

// The page flags stay as they are, so a full page update that is already due still takes place.
void LibraryReloadScheduler::ClearLibraryReloadTimers()
{
    for (LibraryReloadTimers& timers : mLibraries)
        for (Timer* timer : {&timers.mReload, &timers.mChanges})
        {
            timer->SetTime(0.0f);
            timer->Pause();
        }
}

void LibraryReloadScheduler::ProcessLibraryReloads(float frameSeconds, bool force)
{
    for (int i = 0; i < ReloadLibraryCount; ++i)
    {
        const ReloadLibrary library = ReloadLibrary(i);
        LibraryReloadTimers& timers = mLibraries[i];
        if (!timers.mReload.GetPaused())
        {
            timers.mReload.Update(frameSeconds);
            if (timers.mReload.TimeIsUp() || force)
            {
                // The timer is stopped before the action because arming ignores a running timer. A
                // request made during the reload therefore starts a new delay instead of being
                // lost.
                timers.mReload.SetTime(0.0f);
                timers.mReload.Pause();
                RunReload(library);
                timers.mPageFlag = true;
            }
        }
        if (!timers.mChanges.GetPaused())
        {
            timers.mChanges.Update(frameSeconds);
            if (timers.mChanges.TimeIsUp())
            {
                // Stopped before the action for the same reason as the reload timer.
                timers.mChanges.SetTime(0.0f);
                timers.mChanges.Pause();
                RunChanges(library);
            }
        }
    }
}

std::string LibraryReloadScheduler::GetLibraryReloadingText() const
{
    if (mGame.mVideoPlaying)
        return std::string();
    std::string text;
    for (int i = 0; i < ReloadLibraryCount; ++i)
        if (const char* name = ReloadingTextOf(ReloadLibrary(i)); name && IsReloadPending(ReloadLibrary(i)))
            text = name;
    return text;
}

void LibraryReloadScheduler::RunReload(ReloadLibrary library)
{
    Scene* scene = mGame.mCurrentScene;
    FileLibrary* files = LibraryOf(library);
    if (library == LibTextures)
    {
        mGame.mEditWindows.RefreshAllTexturePictures();
        if (gTextureMan)
        {
            LogLine("Rescanning textures");
            gTextureMan->RescanTextures();
        }
        RefreshParticleTextures(scene);
        return;
    }
    if (library == LibSounds)
    {
        if (gSoundLib)
        {
            gSoundLib->Refresh();
            // The full refresh makes the collected changes redundant, so they are dropped and
            // their timer is stopped. ProcessLibraryReloads then finds that timer paused and does
            // not call RunChanges in the same pass.
            gSoundLib->mChanges.DeleteAll();
        }
        mLibraries[LibSounds].mChanges.SetTime(0.0f);
        mLibraries[LibSounds].mChanges.Pause();
        return;
    }
    // The caller raises the page flag even after this early return.
    if (!files)
        return;
    // Without a scene there is no folder to load, so the library keeps its contents, but the
    // blueprint previews below are still loaded.
    if (library == LibSceneBPs)
    {
        // The scene's own folder may have changed with the scene.
        if (scene)
            files->Load(scene->Identity().GetSceneBlueprintsFolder(), u"*.png", &mGame.mSceneGameLinks);
    }
    else
        files->Reload();
    // The dependents follow once the files are read. Scene fragments and LibPSs match no branch
    // and need only the rescan.
    if (IsSceneLibrary(library))
    {
        if (gTextureMan)
            gTextureMan->LoadScenePreviews();
        if (gUserConfig)
            gUserConfig->UpdateSceneList(mGame.mMenuScene.mNames->mName);
    }
    else if (IsBlueprintLibrary(library))
    {
        if (gTextureMan)
            gTextureMan->LoadBlueprintPreviews();
        RefreshBlueprintReferences(scene, library);
    }
    else if (library == LibMaterialPSs && gMaterialMan)
        gMaterialMan->LoadMaterialPSs(scene);
}

// Raises the page flag for textures and sounds only; changes to the file libraries do not ask for
// a full page update here.
void LibraryReloadScheduler::RunChanges(ReloadLibrary library)
{
    if (library == LibTextures)
    {
        mGame.mEditWindows.RefreshAllTexturePictures();
        ApplyTextureChanges();
        RefreshParticleTextures(mGame.mCurrentScene);
        mLibraries[library].mPageFlag = true;
        return;
    }
    if (library == LibSounds)
    {
        if (gSoundLib)
            gSoundLib->ApplyChanges();
        mLibraries[library].mPageFlag = true;
        return;
    }
    FileLibrary* files = LibraryOf(library);
    if (!files)
        return;
    // The preview names are read from the changes still waiting in the library, so this has to
    // come before ApplyFileChanges.
    if (IsSceneLibrary(library) && gTextureMan)
        gTextureMan->AddScenePreviews(ChangedPreviewNames(*files, u"Scenes"));
    else if (IsBlueprintLibrary(library) && gTextureMan)
        gTextureMan->AddBlueprintPreviews(ChangedPreviewNames(*files, u"Blueprints"));
    files->ApplyFileChanges();
    // Scene list, blueprint references and material particles are refreshed after the changes are
    // applied, as they would otherwise be built from the library's former contents.
    if (IsSceneLibrary(library) && gUserConfig)
        gUserConfig->UpdateSceneList(mGame.mMenuScene.mNames->mName);
    else if (IsBlueprintLibrary(library))
        RefreshBlueprintReferences(mGame.mCurrentScene, library);
    else if (library == LibMaterialPSs && gMaterialMan)
        gMaterialMan->LoadMaterialPSs(mGame.mCurrentScene);
}

}  // namespace SLV
