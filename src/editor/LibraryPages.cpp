/*
 * Keeps the library pages of the editor in step with the file libraries by queuing JavaScript on
 * their windows. UpdateLibraryPages drives the regular work: a raised page flag leads to a full
 * tree, collected file changes lead to single updates, and both are followed by the decals that
 * mark overridden or published files. Flags and changes stay in place while a page is hidden, so
 * it catches up once shown. Selections go to the library first, and the page hears of them only
 * when the library accepts the name. Textures and sounds have no FileLibrary entry here and follow
 * their own path through the texture manager and the sound library.
 */
#include "editor/LibraryPages.h"

#include "audio/SoundLib.h"
#include "foundation/DefaultMan.h"
#include "foundation/Drives.h"
#include "foundation/FileList.h"
#include "foundation/PathText.h"
#include "foundation/Strings.h"
#include "game/EditedScene.h"
#include "game/LibraryReloadScheduler.h"
#include "persistence/FileLibrary.h"
#include "render/TextureMan.h"
#include "script/WorkshopItem.h"
#include "steam/SteamService.h"
#include "ui/EditWindow.h"
#include "ui/EditWindowMan.h"
#include "world/SceneEditMode.h"
#include "world/SceneIdentity.h"
#include "world/SceneNames.h"

namespace SLV {

namespace {

// Ties a library to its page. files points at the global pointer, not at the library, so the
// library is looked up on each use and may still be null. object is the script object that
// receives the calls; it is what tells libraries apart when several share one window kind.
struct PageOf
{
    FileLibrary** files;
    const char* object;
    int32_t kind;
    // A full update drops the changes collected meanwhile: the list just sent holds them.
    bool clearsChanges;
};

PageOf PageOfLibrary(ReloadLibrary library)
{
    switch (library)
    {
    case LibScenes: return {&gSceneLib, "scenelib", EditWindow::KindSceneLibrary, true};
    case LibWorkshopScenes: return {&gWorkshopSceneLib, "ws_scenelib", EditWindow::KindSceneLibrary, true};
    case LibDownloadedScenes: return {&gDownloadedSceneLib, "dl_scenelib", EditWindow::KindSceneLibrary, false};
    case LibSceneFragments: return {&gSceneFragmentLib, "scenefraglib", EditWindow::KindSceneLibrary, true};
    case LibBlueprints: return {&gBlueprintLib, "bplib", EditWindow::KindBlueprintLibrary, false};
    case LibWorkshopBPs: return {&gWorkshopBPLib, "workshopbplib", EditWindow::KindBlueprintLibrary, false};
    case LibDownloadedBPs: return {&gDownloadedBPLib, "downloadedbplib", EditWindow::KindBlueprintLibrary, false};
    case LibSceneBPs: return {&gSceneBPLib, "scenebplib", EditWindow::KindBlueprintLibrary, false};
    case LibPSs: return {&gPSLib, "pslib", EditWindow::KindPSLibrary, false};
    case LibMaterialPSs: return {&gMaterialPSLib, "matpslib", EditWindow::KindPSLibrary, false};
    // Null files make the generic update, change and selection methods return early for textures
    // and sounds, while the kind still lets WindowOf find their windows.
    case LibTextures: return {nullptr, "", EditWindow::KindTextureLibrary, false};
    case LibSounds: return {nullptr, "", EditWindow::KindAudioLibrary, false};
    // Kind -1 makes WindowOf return null, so an unlisted library has no page.
    default: return {nullptr, "", -1, false};
    }
}

// Encodes as well as quotes, so callers pass plain text; text that is already encoded would be
// encoded twice.
std::string Quoted(const std::string& text)
{
    return "'" + PercentEncode(text) + "'";
}

std::string Narrow(const std::u16string& text)
{
    return WStringToString(text);
}

void Queue(EditWindow* window, const std::string& text)
{
    if (window)
        window->QueueScript(text);
}

// The tree with function names prefixed by prefix ("scenelib." or "lib_").
void SendTree(EditWindow* window, const FileList& list, const std::string& prefix)
{
    if (!window)
        return;
    // The whole tree is built as one script from cleanup to update_finish, so it is queued in one
    // piece and other queued calls cannot land in the middle of it.
    std::string text = prefix + "cleanup();";
    for (int32_t i = 0; i < list.folders.count; ++i)
    {
        const std::string folder = Quoted(Narrow(list.folders.strings[size_t(i)]));
        // A folder without a range is sent as empty. The end is exclusive: a range of 3 to 7 goes
        // out as first file 3 and count 4.
        const FolderRange range = i < list.folderRanges.count ? list.folderRanges.data[i] : FolderRange{0, 0};
        text += prefix + "add_dir(" + folder + "," + folder + "," + IntToString(range.first) + "," +
                IntToString(range.end - range.first) + ");";
    }
    for (int32_t j = 0; j < list.folderRanges.count; ++j)
    {
        const FolderRange range = list.folderRanges.data[j];
        // Files refer to their folder by its index j, which matches the order of the add_dir calls
        // above. The second bound stops a range that reaches past the file list.
        for (int32_t i = range.first; i < range.end && i < list.files.count; ++i)
        {
            const std::u16string& path = list.files.strings[size_t(i)];
            text += prefix + "add_file(" + Quoted(Narrow(GetFileNamePartW(path))) + "," + Quoted(Narrow(path)) +
                    ",'" + IntToString(j) + "');";
        }
    }
    text += prefix + "update_finish();";
    window->QueueScript(text);
}

// Whether the workshop copy of a scene stands in for it: the file on disk
// counts, so the mark goes with the next refresh after the copy is gone.
bool WorkshopSceneExists(const std::u16string& file)
{
    const std::u16string folder = gWorkshopSceneLib ? gWorkshopSceneLib->mFolder : u"Scenes\\Workshop";
    return FileExists(u"DATA:" + folder + u"\\" + file);
}

// The workshop item that stands for a library file, if any.
WorkshopItem* ItemOf(const std::u16string& file, int32_t type)
{
    if (!gSteamService)
        return nullptr;
    // Items are looked up by bare name, so folder and extension are taken off first.
    return gSteamService->FindHolderByName(Narrow(RemoveExtensionW(GetFileNamePartW(file))), type);
}

// rest is pasted in as finished argument text: two picture names and a flag, already quoted by the
// caller. The file is named without its folder, so the page has to find it by name alone.
std::string DecalCall(const char* object, const std::u16string& file, const std::string& rest)
{
    return std::string(object) + ".update_file_decal(" + Quoted(Narrow(GetFileNamePartW(file))) + ", " + rest +
           ");";
}

}  // namespace

// ---- Page texts

void LibraryPages::SendLibraryTreeToPage(EditWindow* window, const FileList& list, const std::string& object)
{
    SendTree(window, list, object + ".");
}

void LibraryPages::SendFileTreeToPage(EditWindow* window, const FileList& list)
{
    SendTree(window, list, "lib_");
}

void LibraryPages::SendLibraryChangesToPage(EditWindow* window, DefaultMan<FileChange>& changes,
                                            const std::string& object)
{
    std::string text;
    for (int32_t i = 0; i < changes.count; ++i)
    {
        const FileChange& change = *changes.data[i];
        // Added and changed files share update_file, so the page must accept a file it already
        // has. Other actions yield null and are skipped.
        const char* function = change.action == FileAdded || change.action == FileChanged ? ".update_file("
                               : change.action == FileRemoved                            ? ".delete_file("
                                                                                          : nullptr;
        if (function)
            text += object + function + Quoted(Narrow(GetFileNamePartW(change.path))) + "," +
                    Quoted(Narrow(change.path)) + ",'0');";
    }
    // The script text already holds copies of the names, so the changes can be freed before
    // queuing. They are gone even if the window is null, which is why SendLibraryChanges checks
    // for a shown window first.
    changes.DeleteAll();
    Queue(window, text + object + ".update_finish();");
}

void LibraryPages::SelectLibraryFileInPage(EditWindow* window, const std::string& name, const std::string& object)
{
    Queue(window, object + ".select_file(" + Quoted(name) + ");");
}

void LibraryPages::SetLibraryPathInPage(EditWindow* window, const std::u16string& path, const std::string& object)
{
    Queue(window, object + ".set_path(" + Quoted(Narrow(path)) + ");");
}

void LibraryPages::ShowLibraryTab(EditWindow* window, int32_t tab)
{
    Queue(window, "tab_show_lib(" + IntToString(tab) + ");");
}

// ---- Per library

EditWindow* LibraryPages::WindowOf(ReloadLibrary library)
{
    const int32_t kind = PageOfLibrary(library).kind;
    return kind < 0 ? nullptr : mWindows.GetWindowOfKind(kind);
}

EditWindow* LibraryPages::ShownWindowOf(ReloadLibrary library)
{
    EditWindow* window = WindowOf(library);
    return window && window->mVisible ? window : nullptr;
}

// Sends the full list once the flag is raised. The flag is lowered only after a shown window is
// found, so a refresh asked for while the page is hidden waits for it.
void LibraryPages::UpdateLibraryPage(ReloadLibrary library, bool* flag)
{
    const PageOf page = PageOfLibrary(library);
    FileLibrary* files = page.files ? *page.files : nullptr;
    if (!flag || !*flag || !files)
        return;
    EditWindow* window = ShownWindowOf(library);
    if (!window)
        return;
    *flag = false;
    if (library == LibSceneBPs)
        SetLibraryPathInPage(window, files->mFolder, page.object);
    // The tree has to come first: it begins with cleanup, and the selection and decals that follow
    // refer to files it has just added.
    SendLibraryTreeToPage(window, files->mFiles, page.object);
    // Selecting the stored name again checks it against the new listing; if the file is gone, the
    // page gets no selection.
    if (files->SelectByNameW(files->mSelectedName))
        SelectLibraryFileInPage(window, files->GetSelectedName(), page.object);
    SendDecalsOf(library);
    // Where clearsChanges is false the changes survive, and the SendLibraryChanges call that
    // follows in UpdateLibraryPages sends them on top of the tree.
    if (page.clearsChanges)
        files->mWindowChanges.DeleteAll();
}

void LibraryPages::SendLibraryChanges(ReloadLibrary library)
{
    const PageOf page = PageOfLibrary(library);
    FileLibrary* files = page.files ? *page.files : nullptr;
    if (!files || files->mWindowChanges.count == 0)
        return;
    // The page follows the library: its changes go once the library has taken them in.
    if (mReloads.IsChangesPending(library))
        return;
    // The changes stay collected while the page is hidden; they are removed only when sent.
    EditWindow* window = ShownWindowOf(library);
    if (!window)
        return;
    SendLibraryChangesToPage(window, files->mWindowChanges, page.object);
    SendDecalsOf(library);
}

void LibraryPages::SelectInLibrary(ReloadLibrary library, const std::string& name)
{
    const PageOf page = PageOfLibrary(library);
    FileLibrary* files = page.files ? *page.files : nullptr;
    const std::string decoded = PercentDecode(name);
    // The library looks the name up in its own listing only, so a name
    // with a path in it finds nothing.
    if (!files || decoded.empty() || !files->SelectByName(decoded))
        return;
    // Takes the window whether or not it is visible, so a hidden page gets the selection too. The
    // name sent is the library's own, not the caller's text.
    SelectLibraryFileInPage(WindowOf(library), files->GetSelectedName(), page.object);
}

// Acts on the library's own selection, so SelectInLibrary has to come first. Nothing is sent to
// the page here.
void LibraryPages::DeleteSelected(ReloadLibrary library)
{
    const PageOf page = PageOfLibrary(library);
    if (FileLibrary* files = page.files ? *page.files : nullptr)
        files->DeleteSelectedFile();
}

void LibraryPages::UpdateLibraryPages()
{
    Scene* scene = mCurrentScene;
    // Leaving early touches no flag and no collected change, so the work waits until edit mode is
    // on and the windows are back.
    if (!scene || !EditModeOf(EditedSceneOf(*scene).core).mEditMode || mWindows.mWindowsHidden)
        return;
    LibraryReloadScheduler& reloads = mReloads;
    // The full update runs before the changes: where it clears them, the second call finds nothing
    // left to send.
    auto both = [&](ReloadLibrary library) {
        UpdateLibraryPage(library, reloads.PageFlag(library));
        SendLibraryChanges(library);
    };
    for (ReloadLibrary library : {LibScenes, LibWorkshopScenes, LibDownloadedScenes, LibSceneFragments})
        both(library);
    bool* textures = reloads.PageFlag(LibTextures);
    // The shown window is checked here because EdyUpdateTextureLib returns nothing; without the
    // check the flag would be lowered although a hidden page had received no list.
    if (*textures && ShownWindowOf(LibTextures))
    {
        EdyUpdateTextureLib();
        *textures = false;
    }
    bool* sounds = reloads.PageFlag(LibSounds);
    if (*sounds && ShownWindowOf(LibSounds))
    {
        EdyUpdateAudioLib();
        *sounds = false;
    }
    for (ReloadLibrary library : {LibBlueprints, LibWorkshopBPs, LibDownloadedBPs, LibSceneBPs, LibPSs, LibMaterialPSs})
        both(library);
}

void LibraryPages::ShowBlueprintLibraryTab(int32_t tab)
{
    ShowLibraryTab(WindowOf(LibBlueprints), tab);
}

// ---- Texture and audio pages

void LibraryPages::EdyUpdateTextureLib()
{
    EditWindow* window = WindowOf(LibTextures);
    // Only an existing hidden window stops the work. With no window at all the rescan still runs,
    // and the scripts are dropped further down.
    if ((window && !window->mVisible) || !gTextureMan)
        return;
    gTextureMan->RescanTextures();
    SendFileTreeToPage(window, gTextureMan->mTextureList);
    const std::string selected = Narrow(gTextureMan->mSelectedTexture);
    // The select methods expect encoded names and decode them, so the plain names are encoded
    // here. The folder is selected before the file inside it.
    EdySelectTextureDir(PercentEncode(RemoveTrailingBackslashA(GetFolderPart(selected))));
    EdySelectTexture(PercentEncode(selected), false, false);
}

// Takes a path such as "Textures\Renders\a.png" and registers it as "Renders\a.png". Paths outside
// the texture folder, or the bare prefix with no name after it, are ignored.
void LibraryPages::AddRenderedTexture(const std::u16string& path)
{
    const std::u16string prefix = u"Textures\\";
    if (!gTextureMan || path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0)
        return;
    // Texture names are relative to the texture folder.
    const std::u16string name = path.substr(prefix.size());
    if (!gTextureMan->FindTexture(name))
        gTextureMan->AddTexture(name);
    // The reload runs for known names too, so a picture written over an old file replaces the
    // loaded one. The raised flag makes the page list it on the next update.
    gTextureMan->ReloadTextureFile(name);
    *mReloads.PageFlag(LibTextures) = true;
}

void LibraryPages::EdySelectTexture(const std::string& name, bool toggle, bool range)
{
    const std::string decoded = PercentDecode(name);
    // The texture manager decides: a name it refuses never reaches the page, so both keep the same
    // selection. toggle and range are passed on unchanged for the page to apply in the same way.
    if (!gTextureMan || decoded.empty() || !gTextureMan->SelectTexture(StringToWString(decoded), toggle, range))
        return;
    Queue(WindowOf(LibTextures), "lib_select_file(" + Quoted(decoded) + "," + (toggle ? "true" : "false") + "," +
                                     (range ? "true" : "false") + ");");
}

void LibraryPages::EdySelectTextureDir(const std::string& folder)
{
    Queue(WindowOf(LibTextures), "lib_select_dir_by_name(" + Quoted(PercentDecode(folder)) + ");");
}

void LibraryPages::EdyUpdateAudioLib()
{
    EditWindow* window = WindowOf(LibSounds);
    if ((window && !window->mVisible) || !gSoundLib)
        return;
    gSoundLib->Refresh();
    // Unlike the texture page, no selection is sent after the tree.
    SendFileTreeToPage(window, gSoundLib->mFileList);
}

void LibraryPages::EdySelectSound(const std::string& name, bool toggle, bool range)
{
    const std::string decoded = PercentDecode(name);
    if (!gSoundLib || decoded.empty() || !gSoundLib->SelectFile(StringToWString(decoded), toggle, range))
        return;
    Queue(WindowOf(LibSounds), "lib_select_file(" + Quoted(decoded) + "," + (toggle ? "true" : "false") + "," +
                                   (range ? "true" : "false") + ");");
}

void LibraryPages::EdySelectSoundDir(const std::string& folder)
{
    Queue(WindowOf(LibSounds), "lib_select_dir_by_name(" + Quoted(PercentDecode(folder)) + ");");
}

// Returns true only when this call had to open the window, so a caller can tell that from one that
// was already open.
bool LibraryPages::AutoShowAudioLib()
{
    EditWindow* window = WindowOf(LibSounds);
    if (window && window->mVisible)
        return false;
    mWindows.ToggleWindowsOfKind(EditWindow::KindAudioLibrary, true);
    return true;
}

// ---- Decals

void LibraryPages::SendDecalsOf(ReloadLibrary library)
{
    // A change in a workshop, downloaded or scene library can also change which files of the base
    // library are overridden, so the base decals are sent again after its own. Fragments and
    // particle systems have no decals.
    switch (library)
    {
    case LibScenes: SendSceneLibDecals(); break;
    case LibWorkshopScenes:
        SendWorkshopSceneLibDecals();
        SendSceneLibDecals();
        break;
    case LibDownloadedScenes:
        SendDownloadedSceneLibDecals();
        SendSceneLibDecals();
        break;
    case LibBlueprints: SendBlueprintLibDecals(); break;
    case LibWorkshopBPs:
    case LibSceneBPs:
        SendWorkshopBPLibDecals();
        SendBlueprintLibDecals();
        break;
    case LibDownloadedBPs:
        SendDownloadedBPLibDecals();
        SendBlueprintLibDecals();
        break;
    default: break;
    }
}

void LibraryPages::SendSceneLibDecals()
{
    EditWindow* window = WindowOf(LibScenes);
    if (!window || !gSceneLib)
        return;
    std::string text;
    const FileList& list = gSceneLib->mFiles;
    for (int32_t i = 0; i < list.files.count; ++i)
    {
        const std::u16string& file = list.files.strings[size_t(i)];
        const bool workshop = WorkshopSceneExists(RemoveExtensionW(GetFileNamePartW(file)) + u".png");
        // Files without a workshop copy get empty names and false, which takes away a mark left by
        // an earlier update.
        text += DecalCall("scenelib", file, workshop ? "'decal_overriden_by_workshop.png', '', true" : "'', '', false");
    }
    window->QueueScript(text);
}

// Shared by the workshop and downloaded scenes, which both live in the window of LibScenes; object
// picks the right list there. With clearUnpublished false, files not published by the user get no
// call and keep the mark they have.
void LibraryPages::SendSceneItemDecals(FileLibrary* library, const char* object, bool clearUnpublished)
{
    EditWindow* window = WindowOf(LibScenes);
    if (!window || !library)
        return;
    std::string text;
    const FileList& list = library->mFiles;
    for (int32_t i = 0; i < list.files.count; ++i)
    {
        const std::u16string& file = list.files.strings[size_t(i)];
        // Type 2 is used for scene files and 3 for blueprints, so a scene and a blueprint with the
        // same name do not get each other's item.
        const WorkshopItem* item = ItemOf(file, 2);
        if (item && item->mPublishedByUser)
            text += DecalCall(object, file,
                              item->mCurated ? "'decal_curated.png', '', false" : "'decal_published.png', '', false");
        else if (clearUnpublished)
            text += DecalCall(object, file, "'', '', false");
    }
    window->QueueScript(text);
}

void LibraryPages::SendWorkshopSceneLibDecals()
{
    SendSceneItemDecals(gWorkshopSceneLib, "ws_scenelib", true);
}

void LibraryPages::SendDownloadedSceneLibDecals()
{
    SendSceneItemDecals(gDownloadedSceneLib, "dl_scenelib", false);
}

namespace {

// Where the current scene finds a library's blueprints: the folder of the
// file it would load for each, beside the scene's own blueprint folder.
struct BlueprintFolders
{
    std::u16string mScene;
    const SceneNames* mNames = nullptr;

    std::u16string Of(const std::u16string& file) const
    {
        // Asks where the blueprint of this name would be loaded from and keeps only the folder.
        // Comparing that folder shows which copy wins, whichever library the file was listed in.
        return GetFolderPartW(GetBlueprintTexturePath(mNames, Narrow(RemoveExtensionW(GetFileNamePartW(file)))));
    }
};

BlueprintFolders BlueprintFoldersOf(Scene* scene)
{
    if (!scene)
        return {};
    const EditedScene edited = EditedSceneOf(*scene);
    // The added backslash makes the text comparable with GetFolderPartW results, which keep
    // theirs, as in "Blueprints\Workshop\".
    return {edited.identity.GetSceneBlueprintsFolder() + u"\\", &NamesOf(edited.core)};
}

}  // namespace

void LibraryPages::SendBlueprintLibDecals()
{
    EditWindow* window = WindowOf(LibBlueprints);
    if (!window || !gBlueprintLib)
        return;
    const BlueprintFolders folders = BlueprintFoldersOf(mCurrentScene);
    std::string text;
    const FileList& list = gBlueprintLib->mFiles;
    for (int32_t i = 0; i < list.files.count; ++i)
    {
        const std::u16string& file = list.files.strings[size_t(i)];
        const std::u16string folder = folders.Of(file);
        if (folder == u"Blueprints\\Workshop\\")
            text += DecalCall("bplib", file, "'decal_overriden_by_workshop.png', '', true");
        else if (!folder.empty() && folder == folders.mScene)
            text += DecalCall("bplib", file, "'decal_overriden_by_scene.png', '', true");
        else
            text += DecalCall("bplib", file, "'', '', false");
    }
    window->QueueScript(text);
}

void LibraryPages::SendBlueprintItemDecals(FileLibrary* library, const char* object)
{
    EditWindow* window = WindowOf(LibBlueprints);
    if (!window || !library)
        return;
    const BlueprintFolders folders = BlueprintFoldersOf(mCurrentScene);
    std::string text;
    const FileList& list = library->mFiles;
    for (int32_t i = 0; i < list.files.count; ++i)
    {
        const std::u16string& file = list.files.strings[size_t(i)];
        const std::u16string folder = folders.Of(file);
        // The tail holds the second picture and the flag, while the publishing mark fills the
        // first place. A curated item that the scene overrides gets 'decal_curated.png',
        // 'decal_overriden_by_scene.png', true, so both marks can show at once.
        const std::string tail =
            !folder.empty() && folder == folders.mScene ? "'decal_overriden_by_scene.png', true" : "'', false";
        const WorkshopItem* item = ItemOf(file, 3);
        if (item && item->mPublishedByUser)
            text += DecalCall(object, file, (item->mCurated ? "'decal_curated.png', " : "'decal_published.png', ") + tail);
        else
            text += DecalCall(object, file, "'', " + tail);
    }
    window->QueueScript(text);
}

void LibraryPages::SendWorkshopBPLibDecals()
{
    SendBlueprintItemDecals(gWorkshopBPLib, "workshopbplib");
}

void LibraryPages::SendDownloadedBPLibDecals()
{
    SendBlueprintItemDecals(gDownloadedBPLib, "downloadedbplib");
}

}  // namespace SLV
