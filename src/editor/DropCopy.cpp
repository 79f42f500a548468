/*
 * Takes dropped files into the libraries and then puts the selected item into the scene or the
 * blueprint editor. CopyDroppedFilesToLibraries comes first: it stores and selects the files and
 * notes in mDroppedBlueprintSource and mDroppedSceneSource which library they were dragged from.
 * The Spawn methods and DropFileToBPEditor are given no file; they go by what is selected in the
 * libraries, so a selection changed in between changes what appears. GetDropPlace supplies
 * position and angle for blueprints and particle systems. The drag calls at the end pass through
 * to DragItems.
 */
#include "editor/DropCopy.h"

#include <cmath>
#include <vector>

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "assembly/Assembly.h"
#include "audio/SoundLib.h"
#include "editor/BlueprintEditor.h"
#include "editor/DragItems.h"
#include "editor/DropFiles.h"
#include "editor/DropOverlay.h"
#include "editor/SceneSelection.h"
#include "foundation/PackedFile.h"
#include "foundation/PathText.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "game/EditPageCalls.h"
#include "game/EditedScene.h"
#include "game/GameHooks.h"
#include "game/GameSceneFiles.h"
#include "game/GameUserChoices.h"
#include "game/LibraryPageCalls.h"
#include "game/SLVGame.h"
#include "game/WindowState.h"
#include "gameplay/Controller.h"
#include "gameplay/SceneContent.h"
#include "gameplay/SceneGrouping.h"
#include "gameplay/ScenePlayers.h"
#include "gameplay/SceneUpdate.h"
#include "particles/PS.h"
#include "persistence/BlueprintEditLoads.h"
#include "persistence/BlueprintUndo.h"
#include "persistence/FileLibrary.h"
#include "persistence/SceneUndo.h"
#include "render/TextureMan.h"
#include "ui/EditWindow.h"
#include "ui/EditWindowMan.h"
#include "world/SceneEditMode.h"
#include "world/SceneFields.h"
#include "world/SceneIdentity.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"

namespace SLV {

namespace {

// The mode is one text that can hold several option phrases, so each is searched for as a part,
// final full stop included.
bool ModeHas(const std::string& mode, const char* text)
{
    return mode.find(text) != std::string::npos;
}

// A library that was written to, and the first name kept for its selection.
struct LibraryOutcome
{
    // Tells whether a reload is needed; a file that already lay in the library leaves it false and
    // is merely selected.
    bool mWritten = false;
    std::u16string mSelect;

    void Keep(const std::u16string& name)
    {
        if (mSelect.empty())
            mSelect = name;
    }
};

// A file held in memory has no place on disk to compare, so it counts as outside, as does a
// missing library.
bool InLibrary(FileLibrary* library, const DroppedFile& file)
{
    return library && !file.mInMemory && library->ContainsPath(file.mFullPath);
}

// Stores the file's bytes under its item name; a name from the header that is
// not a plain file name is refused, so nothing lands outside the library.
bool StoreInLibrary(FileLibrary* library, DroppedFile& file, bool overwrite)
{
    if (!library)
        return false;
    if (!IsPlainFileName(file.mItemName))
    {
        SLVLogger::Error("Dropped file not copied: its item name \"" + WStringToString(file.mItemName) +
                         "\" is not a plain file name (" + WStringToString(GetFileNamePartW(file.mFullPath)) + ")");
        return false;
    }
    file.mContent.Seek(0);
    return library->AddDroppedFile(WStringToString(file.mItemName), file.mContent, overwrite);
}

// Selected as the library browser selects: in the library, then on its page.
void SelectDroppedFile(LibraryPageCalls* pages, FileLibrary* library, ReloadLibrary page, const LibraryOutcome& outcome)
{
    if (outcome.mSelect.empty())
        return;
    // With the editor pages present the page call does the selecting, and takes the name
    // percent-encoded; without them the library is set directly.
    if (pages)
        pages->SelectInLibrary(page, PercentEncode(WStringToString(outcome.mSelect)));
    else if (library)
        library->SelectByNameW(outcome.mSelect);
}

void ReloadIfWritten(FileLibrary* library, const LibraryOutcome& outcome)
{
    if (library && outcome.mWritten)
        library->Reload();
}

// A blueprint library that was written to: its previews, and the current
// scene's players and activity entries that name its blueprints.
void BlueprintLibraryChanged(FileLibrary* library, const LibraryOutcome& outcome, ScenePlayers* players)
{
    if (!library || !outcome.mWritten)
        return;
    library->Reload();
    if (gTextureMan)
        gTextureMan->LoadBlueprintPreviews();
    if (players)
        players->RefreshBlueprintReferences();
}

std::string Encoded(const std::u16string& name)
{
    return PercentEncode(WStringToString(name));
}

// Metal\Rust\a.png gives Metal\Rust, and a name without a backslash gives the empty folder.
std::u16string FolderOfName(const std::u16string& name)
{
    const size_t slash = name.rfind(u'\\');
    return slash == std::u16string::npos ? std::u16string() : name.substr(0, slash);
}

}  // namespace

// Runs in two passes: the loop stores the supported files by kind and gathers their names, then
// each library written to is reloaded once and the selections are made. Blueprints, scenes,
// fragments and particle systems select the first name kept, while textures and sounds select all
// of theirs.
void DropCopy::CopyDroppedFilesToLibraries(const std::string& mode)
{
    DropFiles* files = gDropFiles;
    if (!files || files->mCopied)
        return;
    // Marks the drop as handled before the work starts, so a second call keeps the sources and
    // selections of the first.
    files->mCopied = true;
    mDroppedBlueprintSource = -1;
    mDroppedSceneSource = -1;

    LibraryOutcome blueprints, workshopBPs, sceneBPs, scenes, workshopScenes, fragments, pss, materialPSs;
    std::vector<std::u16string> textures, sounds;
    bool textureImported = false, soundImported = false;

    for (int32_t i = 0; i < files->mFiles.count; ++i)
    {
        DroppedFile& file = *files->mFiles.data[i];
        if (!file.mSupported)
            continue;
        const std::u16string name = file.mItemName + u".png";
        switch (file.mKind)
        {
        case FileTypeOldPack:
        case FileTypeBlueprint:
            if (ModeHas(mode, "BPs to current scene BP lib.") || ModeHas(mode, "BPs to workshop BP lib."))
            {
                const bool toScene = ModeHas(mode, "BPs to current scene BP lib.");
                // If the mode holds both phrases, the scene's library wins.
                FileLibrary* library = toScene ? gSceneBPLib : gWorkshopBPLib;
                LibraryOutcome& outcome = toScene ? sceneBPs : workshopBPs;
                // A file already in the target is not written over itself. The |= keeps an earlier
                // success when a later file fails.
                if (!InLibrary(library, file))
                    outcome.mWritten |= StoreInLibrary(library, file, true);
                outcome.Keep(name);
            }
            else if (InLibrary(gBlueprintLib, file))
                blueprints.Keep(name);
            else
            {
                // 1 is the workshop library, 2 the scene's, -1 everything else, including files in
                // memory.
                const int32_t source = file.mInMemory              ? -1
                                       : InLibrary(gWorkshopBPLib, file) ? 1
                                       : InLibrary(gSceneBPLib, file)    ? 2
                                                                         : -1;
                // The first blueprint from a known library decides, since -1 leaves the slot open:
                // sources -1, 2, 1 end as 2.
                if (mDroppedBlueprintSource == -1)
                    mDroppedBlueprintSource = source;
                // The no-overwrite phrase takes effect for blueprints dragged from the workshop or
                // scene library; a file from elsewhere is still stored with overwriting on.
                const bool overwrite = !(ModeHas(mode, "BPs no overwrite if present.") && source != -1);
                if (StoreInLibrary(gBlueprintLib, file, overwrite))
                {
                    blueprints.mWritten = true;
                    blueprints.Keep(name);
                }
                // The name is also selected in the library it came from, because
                // SpawnDraggedBlueprint loads from there.
                if (source == 2)
                    sceneBPs.Keep(name);
                else if (source == 1)
                    workshopBPs.Keep(name);
                else
                    blueprints.Keep(name);
            }
            break;
        case FileTypeScene:
            if (InLibrary(gSceneLib, file))
                scenes.Keep(name);
            else
            {
                const int32_t source = !file.mInMemory && InLibrary(gWorkshopSceneLib, file) ? 1 : -1;
                // Scenes have one other source, the workshop library, so the value is 1 or -1; a
                // scene already in the main library leaves it untouched.
                if (mDroppedSceneSource == -1)
                    mDroppedSceneSource = source;
                const bool overwrite = !(ModeHas(mode, "Scenes no overwrite if present.") && source != -1);
                if (StoreInLibrary(gSceneLib, file, overwrite))
                {
                    scenes.mWritten = true;
                    scenes.Keep(name);
                }
                if (source == 1)
                    workshopScenes.Keep(name);
                else
                    scenes.Keep(name);
            }
            break;
        case FileTypeParticleSystem:
        case FileTypeMaterialPS:
        case FileTypeSceneFragment:
        {
            FileLibrary* library = file.mKind == FileTypeParticleSystem ? gPSLib
                                   : file.mKind == FileTypeMaterialPS   ? gMaterialPSLib
                                                                        : gSceneFragmentLib;
            LibraryOutcome& outcome = file.mKind == FileTypeParticleSystem ? pss
                                      : file.mKind == FileTypeMaterialPS   ? materialPSs
                                                                           : fragments;
            if (!InLibrary(library, file))
                outcome.mWritten |= StoreInLibrary(library, file, true);
            outcome.Keep(name);
            break;
        }
        case FileTypeTexture:
        {
            if (!gTextureMan)
                break;
            const bool intoFolder = ModeHas(mode, "Dropped into Texture library.");
            const std::u16string listed = file.mInMemory ? std::u16string() : gTextureMan->GetTextureNameFromPath(file.mFullPath);
            // A listed texture is used where it lies, under its listed name, unless the mode asks
            // for it to be put into the library.
            if (file.mInMemory || listed.empty() || intoFolder)
            {
                // A failed import leaves the switch here, so the name never reaches the selection.
                if (!gTextureMan->ImportDroppedTexture(file, intoFolder))
                    break;
                textureImported = true;
            }
            else
                file.mItemName = listed;
            textures.push_back(file.mItemName);
            break;
        }
        case FileTypeAudio:
        {
            if (!gSoundLib)
                break;
            const std::u16string relative = file.mInMemory ? std::u16string() : gSoundLib->GetRelativePath(file.mFullPath);
            // Lying under the audio folder is not enough: a file the library does not know yet is
            // imported too.
            if (file.mInMemory || relative.empty() || !gSoundLib->FindFile(relative))
            {
                std::u16string target = file.mItemName;
                file.mContent.Seek(0);
                if (!gSoundLib->ImportFile(file.mFullPath, target, file.mContent))
                    break;
                file.mItemName = target;
                soundImported = true;
            }
            else
                file.mItemName = relative;
            sounds.push_back(file.mItemName);
            break;
        }
        default: break;
        }
    }

    // The selections, each library reloaded first when it was written to.
    Scene* scene = mGame.GetCurrentScene();
    // Without a scene the pointer is null; libraries and previews are still renewed, just no
    // references.
    ScenePlayers* players = scene ? &EditedSceneOf(*scene).players : nullptr;
    LibraryPageCalls* pages = mGame.EditorFrame().LibraryCalls();
    // Each reload comes before its selection so that a new file is in the list when it is picked.
    BlueprintLibraryChanged(gBlueprintLib, blueprints, players);
    SelectDroppedFile(pages, gBlueprintLib, LibBlueprints, blueprints);
    BlueprintLibraryChanged(gWorkshopBPLib, workshopBPs, players);
    SelectDroppedFile(pages, gWorkshopBPLib, LibWorkshopBPs, workshopBPs);
    BlueprintLibraryChanged(gSceneBPLib, sceneBPs, players);
    SelectDroppedFile(pages, gSceneBPLib, LibSceneBPs, sceneBPs);
    if (gSceneLib && scenes.mWritten)
    {
        gSceneLib->Reload();
        if (gTextureMan)
            gTextureMan->LoadScenePreviews();
        if (gUserConfig)
            gUserConfig->UpdateSceneList(NamesOf(EditedSceneOf(mGame.mMenuScene).core).mName);
    }
    SelectDroppedFile(pages, gSceneLib, LibScenes, scenes);
    SelectDroppedFile(pages, gWorkshopSceneLib, LibWorkshopScenes, workshopScenes);
    ReloadIfWritten(gSceneFragmentLib, fragments);
    SelectDroppedFile(pages, gSceneFragmentLib, LibSceneFragments, fragments);
    ReloadIfWritten(gPSLib, pss);
    SelectDroppedFile(pages, gPSLib, LibPSs, pss);
    ReloadIfWritten(gMaterialPSLib, materialPSs);
    SelectDroppedFile(pages, gMaterialPSLib, LibMaterialPSs, materialPSs);
    EditWindow* psLibrary = mGame.mEditWindows.GetPSLibraryWindow();
    if (psLibrary && !pss.mSelect.empty())
        psLibrary->QueueScript("tab_show_ps_lib();");
    if (psLibrary && !materialPSs.mSelect.empty())
        psLibrary->QueueScript("tab_show_matps_lib();");

    // Textures and sounds: the first one's folder, then each added to the
    // selection, in the libraries and on their pages.
    if (gTextureMan && !textures.empty())
    {
        if (textureImported)
            gTextureMan->RescanTextures();
        // For A\x.png and B\y.png the folder becomes A, x is selected with the add flag false, and
        // y follows with it true, so it joins instead of replacing.
        for (size_t j = 0; j < textures.size(); ++j)
        {
            const std::u16string& name = textures[j];
            const std::u16string folder = FolderOfName(name);
            if (j == 0)
                gTextureMan->SetCurrentFolder(folder);
            // Unmarked first, so that adding it to the selection marks it.
            if (gTextureMan->FindTexture(name))
            {
                if (gSLVOptions)
                    gSLVOptions->mTOsPlacingNextIndex = 0;
                gTextureMan->DeselectByName(name);
            }
            if (!pages)
            {
                gTextureMan->SelectTexture(name, j > 0, false);
                continue;
            }
            // The page needs the new files in its list before the folder and the texture can be
            // picked on it.
            if (j == 0 && textureImported)
                pages->EdyUpdateTextureLib();
            if (j == 0)
                pages->EdySelectTextureDir(Encoded(folder));
            pages->EdySelectTexture(Encoded(name), j > 0, false);
        }
    }
    if (gSoundLib && !sounds.empty())
    {
        if (soundImported)
            gSoundLib->Refresh();
        for (size_t j = 0; j < sounds.size(); ++j)
        {
            const std::u16string& name = sounds[j];
            const std::u16string folder = FolderOfName(name);
            if (j == 0)
                gSoundLib->SelectFolder(folder);
            if (!pages)
            {
                gSoundLib->SelectFile(name, j > 0, false);
                continue;
            }
            if (j == 0 && soundImported)
                pages->EdyUpdateAudioLib();
            if (j == 0)
                pages->EdySelectSoundDir(Encoded(folder));
            pages->EdySelectSound(Encoded(name), j > 0, false);
        }
    }
}

// Gives the world point under the drop and the angle at which an object stands upright there. Both
// are zeroed first, so a caller without a scene or overlay gets the origin and angle 0.
void DropCopy::GetDropPlace(VectorF& world, float& angle) const
{
    world = VectorF();
    angle = 0.0f;
    Scene* scene = mGame.GetCurrentScene();
    if (!scene || !mOverlay)
        return;
    const EditedScene s = EditedSceneOf(*scene);
    const VectorI point = mOverlay->GetDropPointInWindowUp();
    const VectorI size = mGame.mWindow.mWindowSize;
    // Scales pixels to a fraction of the window: 640,180 in 1280 by 720 gives 0.5,0.25. The floor
    // of 1 prevents a division by zero while the window has no size.
    const VectorF view(float(point.mX) / float(std::max(size.mX, 1)), float(point.mY) / float(std::max(size.mY, 1)));
    world = ListsOf(s.core).mLayers.ApplyLayerTransform(view, 0);
    const VectorF gravity = s.fields.GetGravityAtPoint(world);
    // Gravity straight down, (0,-10), gives -pi/2 and so angle 0; gravity to the right, (10,0),
    // gives pi/2, a quarter turn, so that the object's down side follows the pull.
    angle = std::atan2(gravity.mY, gravity.mX) + float(M_PI / 2);
}

// Loads from the library the blueprint was dragged from, not from the main copy, and puts it at
// the drop place. In activity editing an entry is added as well; the assembly is loaded in either
// case.
void DropCopy::SpawnDraggedBlueprint()
{
    Scene* scene = mGame.GetCurrentScene();
    if (!scene)
        return;
    const EditedScene s = EditedSceneOf(*scene);
    VectorF world;
    float angle;
    GetDropPlace(world, angle);
    FileLibrary* library = mDroppedBlueprintSource == 2   ? gSceneBPLib
                           : mDroppedBlueprintSource == 1 ? gWorkshopBPLib
                                                          : gBlueprintLib;
    if (!library)
        return;
    const std::string name = library->GetSelectedName();
    // Into the activity while it is edited, or shown in the scene's editing.
    const bool intoActivity =
        EditModeOf(s.core).mEditMode && RuntimeOf(s.core).mActivity &&
        (EditModeOf(s.core).mEditWhat == EditWhatActivity ||
         (EditModeOf(s.core).mEditWhat == EditWhatScene && RuntimeOf(s.core).mDrawOptions.mSceneEditShowBPs));
    if (intoActivity)
    {
        // The start and end bracket both changes, so adding the entry and placing it undo as one
        // step.
        s.undo.SceneUndoAutoSaveStartSerie("ACTIVITY - add blueprint", "activity");
        ActivityBlueprint* entry = RuntimeOf(s.core).mActivity->AddBlueprint(name, -1);
        // Works on the activity's selected blueprint, not on entry, so nothing may change that
        // selection after AddBlueprint.
        RuntimeOf(s.core).mActivity->SetSelectedBlueprintPosition(world);
        s.undo.SceneUndoAutoSaveEndSerie();
        if (entry)
            SceneSelection::Of(s).SelectOnlyActivityBlueprint(entry);
    }
    // The source library's own folder ("Blueprints", its workshop folder or
    // the scene's), which its selected name lies in.
    const std::u16string folder = library->mFolder;
    LibraryLoad load;
    load.mFolder = folder.c_str();
    load.mFileName = name;
    load.mPosition = world;
    load.mAngle = angle;
    Assembly* assembly = s.content.LoadAssemblyFromLibrary(load);
    if (!assembly)
        return;
    s.grouping.ConnectAssemblyJoints(assembly);
    if (assembly->mBlueprint.GetStartDead() && assembly->mDead)
        s.content.SplitDisconnectedAssembly(assembly);
    if (assembly->HasTag("Kelvan"))
    {
        mGame.mUserChoices->SetStandardKelvanByDrop();
        // The player comes back as the new character, unless one is between bodies.
        BasicArray<Controller*> humans;
        s.players.GetHumanControllers(humans);
        bool allEmbodied = true;
        // One controller without a linked assembly blocks the kill below. With no human
        // controllers the flag stays true and the call is still made.
        for (int32_t i = 0; i < humans.count; ++i)
            allEmbodied = allEmbodied && humans.data[i]->mAssemblyLinked;
        if (allEmbodied)
            s.update.KillFirstLocalPlayer();
    }
}

// Uses an assembly as a carrier: it loads the file into one, selects the first system, takes the
// systems out and deletes the shell. False means that the scene, library or assembly was missing,
// or that the deletion returned it.
bool DropCopy::SpawnPS(bool material)
{
    Scene* scene = mGame.GetCurrentScene();
    FileLibrary* library = material ? gMaterialPSLib : gPSLib;
    if (!scene || !library)
        return false;
    const EditedScene s = EditedSceneOf(*scene);
    VectorF world;
    float angle;
    GetDropPlace(world, angle);
    // Saved before the load, so that the undo step holds the scene without the new system.
    if (EditModeOf(s.core).mEditMode && EditModeOf(s.core).mEditWhat == EditWhatScene)
        s.undo.SceneUndoAutoSave("added PS to scene", "PS");
    LibraryLoad load;
    load.mFolder = material ? u"Material PSs" : u"Particle Systems";
    load.mFileName = library->GetSelectedName();
    load.mBlueprint = false;
    load.mPosition = world;
    load.mAngle = angle;
    Assembly* assembly = s.content.LoadAssemblyFromLibrary(load);
    if (!assembly)
        return false;
    if (assembly->mPSs.count > 0)
    {
        PS* first = assembly->mPSs.data[0];
        // A file can bring several systems; the first one is selected and, in scene editing,
        // marked for the scene.
        SceneSelection::Of(s).SelectPS(first);
        if (EditModeOf(s.core).mEditWhat != EditWhatScene)
        {
            if (EditModeCalls* modes = mGame.EditorFrame().ModeCalls())
                modes->GoEdit(EditModeCalls::GoPS);
        }
        else
            first->SetIncludeInScene(true);
    }
    // The systems stay in the world as free systems.
    while (assembly->mPSs.count > 0)
        if (!assembly->RemovePS(assembly->mPSs.data[assembly->mPSs.count - 1]))
            break;
    // The loop above takes systems from the end and stops at the first refusal, which would
    // otherwise repeat forever. Deleting comes last so that the freed systems do not go with the
    // shell.
    return s.content.DeleteAssembly(assembly);
}

// Requests the load by name: a workshop scene called Arena is asked for as Workshop\Arena. If the
// source is 1 but there is no workshop library, the main library's selection is used.
void DropCopy::SpawnDraggedScene()
{
    // As the scripts' LoadScene asks for it.
    if (mDroppedSceneSource == 1 && gWorkshopSceneLib)
        mGame.mSceneFiles->RequestLoad("Workshop\\" + gWorkshopSceneLib->GetSelectedName());
    else if (gSceneLib)
        mGame.mSceneFiles->RequestLoad(gSceneLib->GetSelectedName());
}

// Hides the blueprint editor's windows and inserts the fragment as one undo series. It passes
// false as the second argument where SpawnSelectedSceneFragment passes true.
void DropCopy::SpawnDraggedSceneFragment()
{
    Scene* scene = mGame.GetCurrentScene();
    if (!scene || !gSceneFragmentLib)
        return;
    const EditedScene s = EditedSceneOf(*scene);
    mGame.mEditWindows.HideWindowsOfKind(EditWindow::KindBlueprintEditor);
    s.undo.SceneUndoAutoSaveStartSerie("Scene - insert scene fragment", "terrain");
    mGame.mSceneFiles->Fragments().SpawnSceneFragment(u"Scenes\\Fragments\\" + StringToWString(gSceneFragmentLib->GetSelectedName()), false,
                             false, false);
    s.undo.SceneUndoAutoSaveEndSerie();
}

void DropCopy::SpawnSelectedSceneFragment()
{
    Scene* scene = mGame.GetCurrentScene();
    if (!scene || !gSceneFragmentLib)
        return;
    const EditedScene s = EditedSceneOf(*scene);
    s.undo.SceneUndoAutoSaveStartSerie("Scene - insert scene fragment", "terrain");
    mGame.mSceneFiles->Fragments().SpawnSceneFragment(u"Scenes\\Fragments\\" + StringToWString(gSceneFragmentLib->GetSelectedName()), true,
                             false, false);
    s.undo.SceneUndoAutoSaveEndSerie();
}

// The first dropped file's kind decides for the whole drop, and the item itself comes from the
// library selection that the copying made.
void DropCopy::DropFileToBPEditor()
{
    Scene* scene = mGame.GetCurrentScene();
    if (!scene || !gDropFiles)
        return;
    const EditedScene s = EditedSceneOf(*scene);
    const int32_t kind = gDropFiles->GetFirstKind();
    if (kind == FileTypeBlueprint)
    {
        // Read from the main library whatever mDroppedBlueprintSource holds, unlike in
        // SpawnDraggedBlueprint.
        if (gBlueprintLib)
            s.blueprintEditLoads.LoadBlueprintForEditing("Blueprints\\" + gBlueprintLib->GetSelectedName());
        return;
    }
    // A picture becomes an object, a particle system a system of the edited
    // blueprint, where the drop fell in the editor's window; kind 1 and the
    // rest do nothing.
    const bool texture = kind == FileTypeTexture;
    const bool particles = kind == FileTypeParticleSystem || kind == FileTypeMaterialPS;
    // Leaves before the undo series opens; past this point there is no return, so an opened series
    // reaches its end below.
    if (!(texture || particles) || !EditModeOf(s.core).mEditAssembly)
        return;
    s.blueprintUndo.BlueprintUndoAutoSaveStartSerie(texture ? "BLUEPRINT - add object" : "BLUEPRINT - add particle system",
                                                texture ? "bp2" : "bp4");
    EditWindow* window = mGame.mEditWindows.GetWindowOfKind(EditWindow::KindBlueprintEditor);
    if (window && mOverlay)
    {
        // UpdateMouse turns the window point into mPointer. The temporary editor can go at once
        // because that state belongs to the scene, and the next line keeps the point for what is
        // added below.
        BlueprintEditor(s).UpdateMouse(*window, mOverlay->GetDropPointInWindowUp());
        s.blueprintUndo.mBlueprintEditMousePoint = s.blueprintUndo.mBlueprintEdit.mPointer;
    }
    s.blueprintUndo.mBlueprintEdit.mEditWhat = texture ? BlueprintEditState::Objects : BlueprintEditState::Particles;
    if (texture)
        s.blueprintUndo.AddBlueprintMOFromTextureLib();
    else
    {
        // The library's own folder ("Particle Systems" or "Material PSs").
        FileLibrary* library = kind == FileTypeMaterialPS ? gMaterialPSLib : gPSLib;
        if (library)
            s.blueprintUndo.AddDroppedPSToBlueprint(library->mFolder, StringToWString(library->GetSelectedName()));
    }
    // Reached also when no library was there, so the series is closed even if nothing was added.
    EditModeOf(s.core).mEditAssembly->EndUndoSerie();
}

void DropCopy::StartDragItem(const std::string& kind, const std::string& name)
{
    Scene* scene = mGame.GetCurrentScene();
    mDrag.StartDragItem(kind, name, scene ? &EditedSceneOf(*scene).identity : nullptr);
}

void DropCopy::StopDragItem(const std::string& kind)
{
    mDrag.StopDragItem(kind);
}

std::string DropCopy::GetSelectedSoundsListForDragAndDrop()
{
    return mDrag.GetSelectedSoundsListForDragAndDrop();
}

}  // namespace SLV
