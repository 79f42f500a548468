/*
 * Serves the queued requests that need a rendered picture or a message frame on screen. A group
 * tests its conditions from the top, takes the first that holds, runs its action to the end and
 * returns. The savers show a message, render a thumbnail into a File and pass it to a scene's file
 * writer; without a renderer or a picture, nothing is saved. Library blueprints go through the
 * current scene's drop assembly, while renamed scenes, fragments and material particle systems go
 * through scenes kept apart from the one being played. Some actions raise a save request
 * themselves and take it at once.
 */
#include "game/PendingActions.h"

#include <SDL2/SDL_keycode.h>

#include "assembly/Assembly.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/PackedFile.h"
#include "foundation/PathText.h"
#include "foundation/Rect.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "game/FrameDrawing.h"
#include "game/FrameDriver.h"
#include "game/GameHooks.h"
#include "game/GameInput.h"
#include "game/GameSceneFiles.h"
#include "game/LibraryReloadScheduler.h"
#include "game/SLVGame.h"
#include "game/SceneSwitcher.h"
#include "gameplay/SceneContent.h"
#include "gameplay/SceneCopies.h"
#include "particles/PS.h"
#include "persistence/BlueprintEditLoads.h"
#include "persistence/BlueprintFileIO.h"
#include "persistence/BlueprintUndo.h"
#include "persistence/FileLibrary.h"
#include "persistence/SceneFileIO.h"
#include "persistence/SceneUndo.h"
#include "physics/materials/MaterialMan.h"
#include "render/Renderer.h"
#include "world/BlueprintEditLists.h"
#include "world/SceneDayLight.h"
#include "world/SceneDrawing.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorState.h"
#include "world/SceneIdentity.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRequests.h"
#include "world/SceneStep.h"
#include "world/SceneTerrain.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

// Reads a request and clears it in one step.
bool Take(bool& request)
{
    // The flag is down before the action starts, so a request raised again while the action works
    // survives for a later frame.
    const bool taken = request;
    request = false;
    return taken;
}

std::string Take(std::string& request)
{
    // Swapping with an empty string clears the request, and the caller's text stays valid even if
    // the action writes the request again.
    std::string taken;
    taken.swap(request);
    return taken;
}

}  // namespace

int PendingActions::RunGroupA()
{
    SLVGame& game = mGame;
    // Each return leaves the flags below unread: with this photo and a particle system save both
    // pending, one run returns 1 and the next returns 2.
    if (Take(game.mCurrentScene->BlueprintFileIO().mBlueprintPhotoRequest))
    {
        SaveEditedBlueprint(*game.mCurrentScene);
        return 1;
    }
    // The game scene and the menu scene are both asked, whichever is current; the photo request
    // above is read from the current scene alone.
    if (Take(game.mGameScene.Copies().mSaveBPRequested))
    {
        SaveEditedPS(&game.mGameScene);
        return 2;
    }
    if (Take(game.mMenuScene.Copies().mSaveBPRequested))
    {
        SaveEditedPS(&game.mMenuScene);
        return 3;
    }
    if (gMaterialMan && Take(gMaterialMan->mPSResavePending))
    {
        SaveMaterialPSs();
        return 4;
    }
    return 0;
}

int PendingActions::RunGroupB()
{
    SLVGame& game = mGame;
    // A saved blueprint that belongs to the scene asks for the scene's save
    // as well; both requests are taken, so the scene is saved once.
    const bool saveRequested = Take(game.mCurrentScene->Requests().mSaveRequested);
    // Both are taken into variables before the test: inside one || the second Take would be
    // skipped when the first holds, and its flag would save the scene again in the next frame.
    const bool blueprintSaved = Take(game.mCurrentScene->BlueprintFileIO().mBlueprintSavedFlag);
    if (saveRequested || blueprintSaved)
    {
        SaveSceneToMainLibrary(*game.mCurrentScene);
        return 1;
    }
    if (!game.mSaveLibrarySceneAsRequest.empty())
    {
        SaveLibrarySceneAs(Take(game.mSaveLibrarySceneAsRequest));
        return 2;
    }
    if (!game.mSaveLibraryBlueprintAsRequest.empty())
    {
        SaveLibraryBlueprintAs(Take(game.mSaveLibraryBlueprintAsRequest));
        return 3;
    }
    // The count is only read here; ResaveQueuedBlueprints empties the list itself once it has gone
    // through it.
    if (game.mBlueprintsToResave.count > 0)
    {
        ResaveQueuedBlueprints();
        return 4;
    }
    if (!game.mSceneFiles->mSaveSelectedPSAsRequest.empty())
    {
        SaveSelectedPSAs(Take(game.mSceneFiles->mSaveSelectedPSAsRequest));
        return 5;
    }
    return 0;
}

int PendingActions::RunGroupC()
{
    SLVGame& game = mGame;
    if (!game.mSaveSceneFragmentRequest.empty())
    {
        SaveSceneFragment(Take(game.mSaveSceneFragmentRequest));
        return 1;
    }
    if (!game.mCreateTextureRequest.empty())
    {
        CreateTextureFromLayer(Take(game.mCreateTextureRequest));
        // Reset after the call, because CreateTextureFromLayer reads the layer from the game and
        // not from an argument.
        game.mCreateTextureLayer = 0;
        return 2;
    }
    if (Take(game.mExportAllBlueprintsRequested))
    {
        ExportAllBlueprints();
        return 3;
    }
    if (Take(game.mResaveAllBlueprintsRequested))
    {
        ResaveAllBlueprints();
        return 4;
    }
    // This is a state and not a request: it stays set through the bake, so one step runs per call
    // and the scene load message below has to wait until the bake ends.
    if (game.mCurrentScene->mStep->mDayLightBaking)
    {
        BakeDayLightStep(*game.mCurrentScene);
        return 5;
    }
    // The pending file is read but not taken: this action only announces the load and leaves it
    // pending.
    if (!game.mSceneSwitcher->PendingSceneLoad().mFile.empty())
    {
        ShowSceneLoadMessage();
        return 6;
    }
    return 0;
}

namespace {

const RectF PreviewRect(-1.0f, -1.0f, 1.0f, 1.0f);
const VectorI FragmentThumbnail(256, 256);

// Null without a renderer. Callers test it before they render, and a save then ends without
// writing a file.
FrameDrawer* Drawer()
{
    return gRenderer ? &gRenderer->Draw() : nullptr;
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// The preview pose: "Fetal", else "Idle 1", else "Idle", else the first.
int32_t PreviewPose(const Blueprint& blueprint)
{
    // The names form the outer loop, so their order beats the order of the poses: a blueprint with
    // the poses "Idle" and "Fetal" gives 1, not 0.
    for (const char* name : {"Fetal", "Idle 1", "Idle"})
        for (int32_t i = 0; i < blueprint.GetPosesCount(); ++i)
            if (blueprint.GetPoseName(i) == name)
                return i;
    // Also the answer for a blueprint without poses, so callers must not take 0 as proof that pose
    // 0 exists.
    return 0;
}

// Names that come from files and scripts become file names: plain ones only.
bool RefusedName(const std::string& what, const std::u16string& name)
{
    // True means refused and already logged, so a caller only has to return.
    if (IsPlainFileName(name))
        return false;
    SLVLogger::Error(what + " - refused name: " + WStringToString(name));
    return true;
}

std::u16string PreviewPicturePath(const std::u16string& folder, const std::u16string& name)
{
    // Relative to the data drive, since SavePicture puts "DATA:" in front. Folder "Blueprints" and
    // name "Racer" give "Textures\Blueprints\Racer\Blueprint Preview Picture.png".
    return u"Textures\\" + folder + u"\\" + name + u"\\Blueprint Preview Picture.png";
}

// Writes a picture below the data drive, making its folders first.
bool SavePicture(File& picture, const std::u16string& relative)
{
    // Everything before the last backslash is the folder path to create; a bare file name needs no
    // folder.
    const size_t slash = relative.find_last_of(u'\\');
    if (slash != std::u16string::npos)
        CreateFolders(u"DATA:", relative.substr(0, slash));
    return picture.Save(u"DATA:" + relative);
}

}  // namespace

bool PendingActions::Rendering() const
{
    return Drawer() != nullptr;
}

void PendingActions::Message(const std::string& title, const std::string& subtitle, uint8_t alpha)
{
    // Only the message is dropped while a video plays; the action that asked for it still runs.
    if (!mGame.mVideoPlaying && mGame.mFrameDriver)
        mGame.mFrameDriver->DrawMessageFrame(title, subtitle, alpha);
}

void PendingActions::SaveBlueprintWithPreview(Scene& scene, Assembly& assembly, const std::u16string& folder,
                                              bool bookStatistics)
{
    FrameDrawer* drawer = Drawer();
    File thumbnail;
    // The thumbnail comes first because the blueprint file cannot be written without it; a failure
    // here leaves the old preview picture untouched too.
    if (!drawer || !drawer->RenderBlueprintThumbnail(&assembly, thumbnail, nullptr))
        return;
    // The name is read from the blueprint itself, so a caller that renames it must do so before
    // this call.
    const std::u16string name = StringToWString(assembly.mBlueprint.mName);
    if (RefusedName("Blueprint preview", name))
        return;
    File preview;
    // The preview picture is optional: if it does not render or cannot be written, the blueprint
    // file is saved all the same.
    if (drawer->RenderBlueprintPreview(&assembly, &preview, nullptr, nullptr))
        SavePicture(preview, PreviewPicturePath(folder, name));
    scene.BlueprintFileIO().SaveBlueprintFile(folder, &assembly, thumbnail, false, PackedTextBlueprint, bookStatistics,
                                          true, PreviewRect);
}

void PendingActions::SaveEditedBlueprint(Scene& scene)
{
    Assembly* assembly = scene.BlueprintFileIO().mBlueprintPhotoAssembly;
    // Cleared whatever happens next, so the request keeps no old pointer. Below, the address is
    // only compared with those the scene still holds and is not followed until one matches.
    scene.BlueprintFileIO().mBlueprintPhotoAssembly = nullptr;
    // The assembly may have been deleted since the request was made.
    if (assembly && (assembly == scene.mMode->mEditAssembly || scene.mLists->mAssemblies.Contains(assembly) ||
                     scene.mEditLists->mBlueprintEditAssemblies.Contains(assembly)))
    {
        Message("Saving Blueprint " + assembly->mBlueprint.mName, "", 150);
        Blueprint& blueprint = assembly->mBlueprint;
        const int32_t pose = PreviewPose(blueprint);
        // The pose and the rebuild request must be set before RefreshEditedAssembly, and the
        // refresh must come before the thumbnail, or the picture could show the earlier state.
        blueprint.SetAnimPoses(pose, pose);
        scene.BlueprintUndo().mBlueprintEdit.mRebuildRequested = true;
        mGame.EditorFrame().RefreshEditedAssembly(scene);
        std::u16string folder = assembly->GetFileDirW();
        // PreviewPicturePath adds its own separators, so trailing ones are removed: "Blueprints\"
        // becomes "Blueprints". An empty path, or one of backslashes alone, falls back to the main
        // folder.
        while (!folder.empty() && folder.back() == u'\\')
            folder.pop_back();
        if (folder.empty())
            folder = u"Blueprints";
        SaveBlueprintWithPreview(scene, *assembly, folder, true);
    }
    // A load that waited for this save goes ahead now (the pending mark lets it past the unsaved check).
    if (scene.BlueprintEditLoads().mPendingBlueprintLoad && !scene.BlueprintEditLoads().mPendingBlueprintName.empty())
    {
        // This part runs even if the assembly was gone and nothing was saved. The name is copied
        // so that it stays intact whatever the load does to the pending fields.
        const std::string name = scene.BlueprintEditLoads().mPendingBlueprintName;
        scene.BlueprintEditLoads().LoadBlueprintForEditing(name);
    }
}

// Serves group A and also the methods here that have just put a particle system into a library. It
// ends the save in every case, so a failed one is not tried again by itself.
void PendingActions::SaveEditedPS(Scene* scene)
{
    if (!scene)
        return;
    SceneCopies& copies = scene->Copies();
    Assembly* assembly = copies.GetPSSaveAssembly();
    const std::u16string folder = copies.GetPSSaveFolder();
    if (assembly && !folder.empty())
    {
        Message("saving particle system " + assembly->mBlueprint.mName, "", 150);
        // Pose 0 is set and the scene refreshed before the frame description is made, so the
        // thumbnail is rendered from the refreshed assembly.
        assembly->mBlueprint.SetAnimPoses(0, 0);
        mGame.EditorFrame().RefreshEditedAssembly(*scene);
        File picture;
        FrameDrawer* drawer = Drawer();
        const FrameScene frame = MakeFrameScene(*scene);
        // The folder alone decides the text kind: exactly "Material PSs" gives the material kind,
        // any other spelling or folder the ordinary one.
        if (drawer && drawer->RenderPSThumbnail(&frame, picture, nullptr))
            scene->BlueprintFileIO().SaveBlueprintFile(
                folder, assembly, picture, false,
                folder == u"Material PSs" ? PackedTextMaterialPS : PackedTextParticleSystem, false, false, RectF());
    }
    // The assembly exists only for the save and is deleted even when the folder was empty or the
    // picture failed. The pointer is nulled after that, so the editor state does not keep the
    // address of a deleted object.
    if (assembly)
        scene->Content().DeleteAssembly(assembly);
    scene->EditorState().mSaveBPAssembly = nullptr;
}

void PendingActions::SaveMaterialPS(PS* ps)
{
    if (!ps)
        return;
    Scene& preloading = mGame.mSceneForPreloading;
    // The library name comes from the root system, so passing a child saves under its root's name.
    preloading.Copies().SavePSToMaterialPSLib(PercentEncode(ps->GetRoot()->mName), ps);
    // No group reads the preloading scene's flag, so a save requested by the call above has to be
    // served here or it would stay pending.
    if (Take(preloading.Copies().mSaveBPRequested))
        SaveEditedPS(&preloading);
}

void PendingActions::SaveMaterialPSs()
{
    // Material editing marks no single system yet: the flag asks for them all.
    PSList& list = gMaterialMan->mMaterialPSs;
    // Children are passed over because SaveMaterialPS uses the root's name, and each would repeat
    // its root's save. Systems without a name have nothing to be filed under.
    for (int32_t i = list.mPSs.count - 1; i >= 0; --i)
        if (PS* ps = list.mPSs.data[i]; ps && !ps->mParentPS && !ps->mName.empty())
            SaveMaterialPS(ps);
}

void PendingActions::SaveSceneToMainLibrary(Scene& scene)
{
    Message("Saving scene to main library", scene.mNames->mName + ".png", 150);
    FrameDrawer* drawer = Drawer();
    File picture;
    const FrameScene frame = MakeFrameScene(scene);
    // Without a picture the scene is not written, and as RunGroupB has already taken the request,
    // a new one is needed to try again.
    if (!drawer || !drawer->RenderSceneThumbnail(&frame, VectorI(mLibraryThumbnailSide, mLibraryThumbnailSide),
                                                 &picture, mGame.mSceneThumbnailWithDiscovery, nullptr, false))
        return;
    scene.FileIO().SaveScene(picture, false, 2);
    drawer->PreloadSceneTextures(&frame);
}

void PendingActions::SaveLibrarySceneAs(const std::string& newName)
{
    // Both checks come before the message and the load, so a refused name or a missing selection
    // leaves the copy scene alone.
    const std::string selected = gSceneLib ? gSceneLib->GetSelectedName() : std::string();
    if (selected.empty() || RefusedName("SaveSelSceneAs", StringToWString(newName)))
        return;
    Message("Saving Scene " + Quoted(selected), "as " + Quoted(newName), 150);
    Scene& copy = mGame.mCopyScene;
    SceneFragmentHooks& fragments = mGame.mSceneFiles->Fragments();
    FrameDrawer* drawer = Drawer();
    File picture;
    if (fragments.LoadSceneIntoCopyScene(selected + ".png"))
    {
        copy.mNames->mName = newName;
        // The file name that came with the load is dropped along with the old name, so the copy no
        // longer refers to the file it was read from.
        copy.mNames->mFileName.clear();
        const FrameScene frame = MakeFrameScene(copy);
        if (drawer && drawer->RenderSceneThumbnail(&frame, VectorI(mLibraryThumbnailSide, mLibraryThumbnailSide),
                                                   &picture, false, nullptr, false))
            copy.FileIO().SaveScene(picture, false, 2);
    }
    // Runs whether or not the load and the render worked, so no outcome skips the clean-up.
    fragments.ClearFragmentScene();
}

void PendingActions::SaveLibraryBlueprintAs(const std::string& newName)
{
    const std::string selected = gBlueprintLib ? gBlueprintLib->GetSelectedName() : std::string();
    if (selected.empty() || RefusedName("SaveSelBPAs", StringToWString(newName)))
        return;
    Message("Saving Blueprint " + Quoted(selected), "as " + Quoted(newName), 150);
    // The selected name goes in without its extension, since ResaveLibraryBlueprint appends ".png"
    // itself.
    ResaveLibraryBlueprint(u"Blueprints", StringToWString(selected), &newName, false);
}

void PendingActions::SaveSelectedPSAs(const std::string& newName)
{
    Scene& scene = *mGame.mCurrentScene;
    SceneCopies& copies = scene.Copies();
    // A material effect's system goes to the material library, any other to the main one.
    if (PS* material = scene.Undo().GetSelectedMaterialPS())
        copies.SavePSToMaterialPSLib(PercentEncode(newName), material);
    else if (copies.GetSelectedPS())
        copies.SavePSToPSLib(PercentEncode(newName));
    else
        return;
    Message("Saving particle system as " + Quoted(newName), "", 150);
    // Taken at once, so the save happens under the message just shown and group A does not find
    // the same request in a later frame.
    if (Take(copies.mSaveBPRequested))
        SaveEditedPS(&scene);
}

void PendingActions::ResaveLibraryBlueprint(const std::u16string& folder, const std::u16string& fileName,
                                            const std::string* newName, bool bookStatistics)
{
    Scene& scene = *mGame.mCurrentScene;
    // The drop assembly holds a library blueprint off the world for as long as it is needed.
    if (!scene.BlueprintEditLoads().LoadIntoDropAssembly(folder, fileName + u".png") || !scene.mMode->mDropAssembly)
        return;
    Assembly& assembly = *scene.mMode->mDropAssembly;
    // Renamed before the save, because SaveBlueprintWithPreview takes the name from the blueprint.
    if (newName)
        assembly.mBlueprint.SetName(*newName);
    SaveBlueprintWithPreview(scene, assembly, folder, bookStatistics);
    // Reached even if the save wrote nothing. The assembly reference must not be used after this.
    scene.BlueprintEditLoads().ResetDropAssembly();
}

void PendingActions::ResaveQueuedBlueprints()
{
    WStringArray& list = mGame.mBlueprintsToResave;
    for (int32_t i = list.count - 1; i >= 0; --i)
    {
        const std::u16string entry = list.strings[size_t(i)];
        if (entry.empty())
            continue;
        Message("Resaving Blueprint " + Quoted(WStringToString(entry)), "", 255);
        // "Cars\Racer.png" splits into folder "Cars" and name "Racer"; a plain "Racer.png" gets
        // the folder "Blueprints".
        const size_t slash = entry.find_last_of(u'\\');
        std::u16string folder = slash == std::u16string::npos ? std::u16string() : entry.substr(0, slash);
        const std::u16string name = slash == std::u16string::npos ? entry : entry.substr(slash + 1);
        if (folder.empty())
            folder = u"Blueprints";
        ResaveLibraryBlueprint(folder, RemoveExtensionW(name), nullptr, false);
    }
    // Emptied after the loop, failed entries included: RunGroupB tests only the count, so anything
    // left would start the whole resave again in the next frame.
    list.Clear();
}

void PendingActions::SaveSceneFragment(const std::string& name)
{
    if (RefusedName("SaveSceneFragment", StringToWString(name)))
        return;
    Message("Saving selected objects to scene fragment file \"" + name, "", 150);
    Scene& fragment = mGame.mSFScene;
    SceneFragmentHooks& fragments = mGame.mSceneFiles->Fragments();
    // Has to run before the frame description is made, since the thumbnail and the saved file are
    // both taken from the fragment scene.
    fragments.PrepareFragmentScene(name);
    FrameDrawer* drawer = Drawer();
    File picture;
    const FrameScene frame = MakeFrameScene(fragment);
    if (drawer && drawer->RenderSceneThumbnail(&frame, FragmentThumbnail, &picture, false, nullptr, false))
        fragment.FileIO().SaveScene(picture, false, 8);
    fragments.ClearFragmentScene();
}

// The file name is worked out here and not taken from the request; the layer and the scale come
// from the game's members.
void PendingActions::CreateTextureFromLayer(const std::string&)
{
    Scene& scene = *mGame.mCurrentScene;
    FrameDrawer* drawer = Drawer();
    File picture;
    const FrameScene frame = MakeFrameScene(scene);
    if (!drawer || !drawer->RenderLayerTexture(&frame, picture, mGame.mCreateTextureLayer, mGame.mCreateTextureScale))
        return;
    const std::u16string sceneName = StringToWString(scene.Identity().GetSceneFileName());
    if (RefusedName("CreateTextureFromLayer", sceneName))
        return;
    const std::u16string folder = u"Textures\\" + sceneName + u"\\";
    std::u16string fileName = u"RenderedTexture";
    // Counts the name up until no such file exists, so earlier renders are kept. After 10000 tries
    // the search stops and the name reached by then is used.
    for (int32_t i = 0; i < 10000 && FileExists(u"DATA:" + folder + fileName + u".png"); ++i)
        fileName = IncrementNameNumberW(fileName);
    const std::u16string path = folder + fileName + u".png";
    // The editor is told only once the file is written, and gets the path without the drive.
    if (SavePicture(picture, path))
        mGame.EditorFrame().AddRenderedTexture(path);
}

void PendingActions::ExportAllBlueprints()
{
    FileLibrary* library = gBlueprintLib;
    if (!library)
        return;
    // The whole library goes through in one call: each blueprint is loaded into the current scene
    // for editing and refreshed before its message frame is drawn.
    const WStringArray& files = library->mFiles.files;
    for (int32_t i = 0; i < files.count; ++i)
    {
        const std::u16string name = RemoveExtensionW(files.strings[size_t(i)]);
        const std::string path = WStringToString(library->mFolder) + "\\" + PercentEncode(WStringToString(name));
        mGame.mCurrentScene->BlueprintEditLoads().LoadBlueprintForEditing(path, 1, std::string(), false);
        mGame.EditorFrame().RefreshEditedAssembly(*mGame.mCurrentScene);
        Message("RESAVING BLUEPRINT " + WStringToString(name), "", 255);
    }
}

void PendingActions::ResaveAllBlueprints()
{
    FileLibrary* library = gBlueprintLib;
    if (!library)
        return;
    // This refers to the library's own list, so the list must not change while the loop runs; the
    // reload timers are restarted only after it.
    const WStringArray& files = library->mFiles.files;
    for (int32_t i = 0; i < files.count; ++i)
    {
        // Entries of sub-folders carry their folder; the blueprint is saved back into it.
        const std::u16string entry = RemoveExtensionW(files.strings[size_t(i)]);
        const size_t slash = entry.find_last_of(u'\\');
        // Unlike the queued entries, these are relative to the library's folder: with
        // "Blueprints", the entry "Cars\Racer" gives the folder "Blueprints\Cars" and the name
        // "Racer".
        const std::u16string folder =
            slash == std::u16string::npos ? library->mFolder : library->mFolder + u"\\" + entry.substr(0, slash);
        const std::u16string name = slash == std::u16string::npos ? entry : entry.substr(slash + 1);
        Message("RESAVING BLUEPRINT " + WStringToString(library->mFolder + u"\\" + entry), "", 255);
        ResaveLibraryBlueprint(folder, name, nullptr, false);
    }
    for (ReloadLibrary resaved : {LibBlueprints, LibWorkshopBPs, LibPSs, LibMaterialPSs})
        mGame.mReloadScheduler->RestartReloadTimer(resaved);
}

void PendingActions::BakeDayLightStep(Scene& scene)
{
    const char* const cancel = "Press Esc to cancel.";
    // Esc going down or up cancels; the first frame of a bake resets the scene.
    GameInput* input = gGameInput;
    // Tested before any work, so a cancelled frame neither resets the scene nor bakes a step.
    if (input && (input->IsKeyPressed(0, SDLK_ESCAPE) || input->IsKeyReleased(0, SDLK_ESCAPE)))
    {
        scene.DayLight().CancelDayLightBake();
        EndInputFrame();
        return;
    }
    SceneDayLight& day = scene.DayLight();
    if (day.mDayLightBakeFlag)
    {
        Message("Rendering day light animation. Resetting scene.", cancel, 255);
        // Lowered before the reset, so the set-up runs once per bake. The save data is deleted
        // before DoSceneReset so that the reset finds none, and the scene settles only after it.
        day.mDayLightBakeFlag = false;
        if (mGame.mSceneSwitcher)
            mGame.mSceneSwitcher->DeleteSceneSaveData(scene);
        mGame.DoSceneReset(false);
        Message("Rendering day light animation. Settle things.", cancel, 255);
        if (mGame.mSceneSwitcher)
            mGame.mSceneSwitcher->SettleScene();
    }
    // Drawn before the step, so the figure counts the work finished in earlier frames.
    Message(DayLightProgressText(day.mDayLightBakeState[0], day.mDayLightBakeFrames), cancel, 255);
    day.BakeDayLightStep();
    // RunGroupC comes here only while the bake is on, so a cleared flag means that this step has
    // ended it.
    if (!scene.mStep->mDayLightBaking)
        scene.Drawing().mDiscoveryMapReset = true;
    EndInputFrame();
}

std::string PendingActions::DayLightProgressText(int32_t done, int32_t all)
{
    // Rounded down: 7 of 24 gives 700 / 24 = 29 %. The product is 64 bits wide because done * 100
    // would overflow 32 bits from 21474837 on; a total of zero or less shows 0 %.
    const int64_t percent = all > 0 ? int64_t(done) * 100 / all : 0;
    return "Rendering day light animation... " + std::to_string(percent) + " %";
}

void PendingActions::EndInputFrame()
{
    // Keys pressed during a long bake step are not seen twice.
    if (gGameInput)
        gGameInput->EndFrame(VectorF());
}

void PendingActions::ShowSceneLoadMessage()
{
    // The message shows the name with "png" whatever extension the pending file has.
    const std::u16string name = SetExtensionW(mGame.mSceneSwitcher->PendingSceneLoad().mFile, u"png");
    Message("Loading scene " + WStringToString(name), "", 150);
}

}  // namespace SLV
