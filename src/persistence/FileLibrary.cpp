/*
 * Keeps folders of packed picture files listed in memory and answers lookups by name over several
 * such folders. Load sets the folder and filter and runs Reload, which scans the disk, reads PNG
 * headers into items and moves files whose header carries another name. Later disk changes queue
 * up through AddFileChange and take effect in ApplyFileChanges, while deleting or dropping a file
 * touches only the disk and leaves the listing alone. FindItem joins listing and items and reads
 * missing headers on demand, so the searches by title and by tag go through it. A title search
 * tries the global libraries in a fixed order and stops at the first hit.
 */
#include "persistence/FileLibrary.h"

#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/LibraryFiles.h"
#include "foundation/PackedFile.h"
#include "foundation/PathText.h"
#include "foundation/Strings.h"
#include "foundation/settings/UserConfigHooks.h"
#include "persistence/SceneFileIO.h"
#include "persistence/SceneRecords.h"
#include "world/SceneGameLinks.h"
#include "world/SceneIdentity.h"
#include "world/SceneWorldCalls.h"

namespace SLV {

FileLibrary* gBlueprintLib = nullptr;
FileLibrary* gWorkshopBPLib = nullptr;
FileLibrary* gDownloadedBPLib = nullptr;
FileLibrary* gSceneBPLib = nullptr;
FileLibrary* gSceneLib = nullptr;
FileLibrary* gWorkshopSceneLib = nullptr;
FileLibrary* gDownloadedSceneLib = nullptr;
FileLibrary* gSceneFragmentLib = nullptr;
FileLibrary* gPSLib = nullptr;
FileLibrary* gMaterialPSLib = nullptr;

namespace {

// The user configuration lists the scenes of the workshop scene library, then of the scene library.
void ListSceneFiles(std::vector<SceneLibraryFile>& out)
{
    for (FileLibrary* library : {gWorkshopSceneLib, gSceneLib})
    {
        if (!library)
            continue;
        for (int f = 0; f < library->mFiles.files.count; ++f)
        {
            std::u16string fileName = GetFileNamePartW(library->mFiles.files.strings[size_t(f)]);
            // The item is looked up before the name is moved into the output below. It can be null
            // when the header can't be read, and the scene is still reported.
            LibraryItem* item = library->FindItem(fileName);
            out.push_back(SceneLibraryFile{std::move(fileName), item});
        }
    }
}

// Set before main runs: whatever program links the libraries lists their scenes.
const bool SceneFilesListed = [] {
    GetUserConfigHooks().mListSceneFiles = &ListSceneFiles;
    return true;
}();

// Folds case for ASCII letters only; characters above 0x7f must match exactly. "Tank.PNG" equals
// "tank.png", but two names that differ in an accented letter's case do not.
bool EqualIgnoringCase(const std::u16string& a, const std::u16string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && (a[i] > 0x7f || b[i] > 0x7f || ToUpperByte(a[i]) != ToUpperByte(b[i])))
            return false;
    return true;
}

int32_t FindListed(const FileList& list, const std::u16string& name)
{
    for (int32_t i = 0; i < list.files.count; ++i)
        if (list.files.strings[size_t(i)] == name)
            return i;
    return -1;
}

// Goes from the newest item back and deletes at most one. A name without an item is no error.
void DeleteLastItemNamed(DefaultMan<LibraryItem>& items, const std::u16string& name)
{
    for (int32_t i = items.count - 1; i >= 0; --i)
        if (items.data[i]->fileName == name)
        {
            items.Delete(i);
            return;
        }
}

// Only the newest entry of the same path decides. With Added then Changed waiting, a further
// Changed is dropped, but a further Added is appended, since the order of different actions
// matters when they are replayed.
void AddChange(DefaultMan<FileChange>& list, const FileChange& change, uint8_t action)
{
    for (int32_t i = list.count - 1; i >= 0; --i)
        if (list.data[i]->path == change.path)
        {
            if (list.data[i]->action == action)
                return;
            break;
        }
    if (FileChange* entry = list.AddNew())
        *entry = FileChange{change.path, action};
}

// Reload makes new items from the file headers, so these fields are carried over by hand. A new
// workshop field that must outlive a reload belongs here too.
void CopyWorkshopState(LibraryItem& to, const LibraryItem& from)
{
    to.workshopCreating = from.workshopCreating;
    to.workshopCreated = from.workshopCreated;
    to.workshopUpdating = from.workshopUpdating;
    to.workshopStatus = from.workshopStatus;
}

}  // namespace

FileLibrary::FileLibrary() = default;

// The global library pointers are not reset here. Code in this file tests them for null, so
// whoever destroys a library has to clear its pointer as well.
FileLibrary::~FileLibrary()
{
    mItems.DeleteAll();
    mWindowChanges.DeleteAll();
    mItemChanges.DeleteAll();
}

void FileLibrary::Load(const std::u16string& folder, const std::u16string& pattern, const SceneGameLinks* texts)
{
    mFolder = folder;
    mFilters.SetSize(0, 0);
    // An empty pattern adds no filter, so the scan then gets an empty pattern list.
    if (!pattern.empty())
        mFilters.Add(pattern);
    mLoadingTexts = texts;
    Reload();
    // Cleared again so that a later Reload called on its own does not use a loading screen that
    // may be gone.
    mLoadingTexts = nullptr;
}

void FileLibrary::Reload()
{
    auto stage = [this](const std::string& text) {
        ShowLoadingStage(mLoadingTexts, text);
    };
    mRenamedFrom.SetSize(0, 0);
    mRenamedTo.SetSize(0, 0);
    mItemChanges.DeleteAll();
    mWindowChanges.DeleteAll();
    // The old items only lend their workshop state to the new ones.
    DefaultMan<LibraryItem> previous;
    // Swapping the three fields hands the whole old list over without copying items, and leaves
    // mItems empty for the new ones.
    std::swap(previous.data, mItems.data);
    std::swap(previous.count, mItems.count);
    std::swap(previous.capacity, mItems.capacity);
    mItems.selected = -1;

    stage("Loading file tree");
    std::vector<std::u16string> patterns;
    for (int32_t i = 0; i < mFilters.count; ++i)
        patterns.push_back(mFilters.strings[size_t(i)]);
    mFiles.Scan(u"DATA:", mFolder, patterns, true);
    stage("Checking files");
    const std::u16string folder = u"DATA:" + (mFolder.empty() ? std::u16string() : mFolder + u"\\");
    int32_t walked = 0;
    // Backwards, because the body removes entries: taking out entry i shifts only those already
    // visited.
    for (int32_t i = mFiles.files.count - 1; i >= 0; --i)
    {
        stage("Checking files (" + IntToString(++walked) + ")");
        if (i >= mFiles.files.count)
            continue;
        const std::u16string entry = mFiles.files.strings[size_t(i)];
        // Other extensions stay in the listing but get no item in this pass.
        if (GetExtensionUpperW(entry) != u"PNG")
            continue;
        LibraryItem* item = mItems.AddNew();
        if (!item)
            break;
        // A PNG without a readable packed header leaves both the listing and the items. The item
        // to drop is the last one, as it was added just above.
        if (ReadLibraryItemHeader(folder + entry, item, false) == FileTypeNone)
        {
            mFiles.RemoveFileAt(i);
            mItems.Delete(mItems.count - 1);
            continue;
        }
        item->fileName = entry;
        // Header names name the file byte for byte.
        const std::u16string title = PlainFileNameW(StringToWString(item->name));
        // The file keeps its name when the header has none, when nothing is left of it as a file
        // name, or when both already agree. Otherwise "tank.png" with the header name "Tank 2"
        // goes on to become "Tank 2.png".
        if (item->name.empty() || title.empty() || title == RemoveExtensionW(entry))
            continue;
        const std::u16string renamed = title + u".png";
        // When only the case differs, as in "tank.png" and "Tank.png", a file system that ignores
        // case reports the target as existing although it is this very file. Backing up and
        // deleting it here would lose the file before the move.
        if (!EqualIgnoringCase(renamed, entry))
        {
            if (SLV::FileExists(folder + renamed))
            {
                BackupLibraryFile(folder + renamed);
                DeleteFilePath(folder + renamed);
            }
            // The replaced file's entry and item go with it.
            const int32_t stale = FindListed(mFiles, renamed);
            if (stale >= 0)
            {
                mFiles.RemoveFileAt(stale);
                // Removing an earlier entry moves the current one down by one. With i = 5 and
                // stale = 2, the current file is now entry 4, and SetFile below must write there.
                if (stale < i)
                    --i;
                DeleteLastItemNamed(mItems, renamed);
                // The list has just lost an item, so the pointer is taken again; the current
                // file's item is still the last.
                item = mItems.data[mItems.count - 1];
            }
        }
        MoveFilePath(folder + entry, folder + renamed);
        // Listing, item and rename pair change together with the file. FindItem needs the first
        // two to agree, and SelectByNameW uses the pair to follow an old name.
        mFiles.SetFile(i, renamed);
        item->fileName = renamed;
        mRenamedFrom.Add(entry);
        mRenamedTo.Add(renamed);
    }
    stage("Getting files info");
    for (int32_t i = 0; i < previous.count; ++i)
        if (LibraryItem* item = FindItem(previous.data[i]->fileName))
            CopyWorkshopState(*item, *previous.data[i]);
    // This runs after the renames, so a selection whose file was moved in this pass follows it to
    // the new name. If the file is gone, the first listed file is selected, or nothing in an empty
    // folder.
    if (!SelectByNameW(mSelectedName))
        mSelectedName = mFiles.files.count > 0 ? mFiles.files.strings[0] : std::u16string();
    stage("");
}

void FileLibrary::AddFileChange(const FileChange& change, uint8_t action)
{
    // The two lists are filtered separately because they are emptied at different times:
    // ApplyFileChanges clears only the item changes, so the window may still hold an entry that
    // the items have already used.
    AddChange(mItemChanges, change, action);
    AddChange(mWindowChanges, change, action);
}

void FileLibrary::ApplyFileChanges()
{
    for (int32_t i = 0; i < mItemChanges.count; ++i)
    {
        const FileChange change = *mItemChanges.data[i];
        if (change.action == FileAdded || change.action == FileChanged)
        {
            if (!mFiles.Contains(change.path))
                mFiles.AddFile(change.path);
            // The old item goes first, or FindItem would return it instead of reading the changed
            // header. If the new header can't be read, the file stays listed without an item.
            DeleteLastItemNamed(mItems, change.path);
            FindItem(change.path);
        }
        else if (change.action == FileRemoved)
        {
            mFiles.RemoveFile(change.path);
            DeleteLastItemNamed(mItems, change.path);
        }
    }
    mItemChanges.DeleteAll();
}

LibraryItem* FileLibrary::FindItem(const std::u16string& fileName)
{
    // The name must match exactly, including case. A listed file whose header can't be read keeps
    // no item, so each further call for it reads the disk again.
    for (int32_t i = mItems.count - 1; i >= 0; --i)
        if (mItems.data[i]->fileName == fileName)
            return mItems.data[i];
    if (!mFiles.Contains(fileName))
        return nullptr;
    LibraryItem* item = mItems.AddNew();
    if (!item)
        return nullptr;
    const std::u16string path = mFolder.empty() ? fileName : mFolder + u"\\" + fileName;
    if (ReadLibraryItemHeader(u"DATA:" + path, item, false) == FileTypeNone)
    {
        mItems.Delete(mItems.count - 1);
        return nullptr;
    }
    item->fileName = fileName;
    return item;
}

LibraryItem* FileLibrary::FindItemUtf8(const std::string& fileName) { return FindItem(StringToWString(fileName)); }

bool FileLibrary::SelectByName(const std::string& name) { return SelectByNameW(StringToWString(name)); }

bool FileLibrary::SelectByNameW(const std::u16string& name)
{
    // The name as given wins over a rename, so a new file that took over an old name is selected
    // itself. On failure the selection stays as it was.
    if (mFiles.Contains(name))
    {
        mSelectedName = name;
        return true;
    }
    const int32_t renamed = mRenamedFrom.Find(name, 0, mRenamedFrom.count);
    if (renamed >= 0 && renamed < mRenamedTo.count && mFiles.Contains(mRenamedTo.strings[size_t(renamed)]))
    {
        mSelectedName = mRenamedTo.strings[size_t(renamed)];
        return true;
    }
    return false;
}

std::string FileLibrary::GetSelectedName() const { return WStringToString(mSelectedName); }

void FileLibrary::DeleteSelectedFile()
{
    if (!mSelectedName.empty())
        DeleteFile(mSelectedName);
}

void FileLibrary::DeleteFile(const std::u16string& fileName)
{
    const std::u16string plain = PlainFileNameW(fileName);
    // With an empty name the path below would be the library folder itself.
    if (plain.empty())
        return;
    const std::u16string path = u"DATA:" + (mFolder.empty() ? plain : mFolder + u"\\" + plain);
    BackupLibraryFile(path);
    DeleteFilePath(path);
}

bool FileLibrary::FileExists(const std::u16string& fileName) const
{
    // Asks the disk and not the listing. The namespace prefix is needed, since the plain name
    // would call this member again.
    return SLV::FileExists(u"DATA:" + (mFolder.empty() ? fileName : mFolder + u"\\" + fileName));
}

bool FileLibrary::ContainsPath(const std::u16string& fullPath) const
{
    const std::u16string prefix = GetExecutableFolder() + u"\\" + mFolder + u"\\";
    // The path must be longer than the prefix, so the folder itself does not count. The comparison
    // is case-sensitive.
    return fullPath.size() > prefix.size() && fullPath.compare(0, prefix.size(), prefix) == 0 &&
           mFiles.Contains(fullPath.substr(prefix.size()));
}

bool FileLibrary::AddDroppedFile(const std::string& name, File& content, bool overwrite)
{
    const std::u16string title = PlainFileNameW(StringToWString(name));
    if (title.empty())
        return false;
    const std::u16string relative = (mFolder.empty() ? std::u16string() : mFolder + u"\\") + title + u".png";
    const std::u16string target = u"DATA:" + relative;
    if (SLV::FileExists(target))
    {
        if (!overwrite)
            return false;
        BackupLibraryFile(target);
        DeleteFilePath(target);
    }
    // The folder may not exist yet, so it is made before saving. The new file is not entered in
    // the listing here.
    CreateFolders(u"DATA:", mFolder);
    return content.Save(target);
}

bool FindSceneTexture(const std::string& name, std::u16string& path, LibraryItem** item)
{
    const std::u16string file = StringToWString(name) + u".png";
    const std::pair<FileLibrary*, const char16_t*> libraries[] = {
        {gWorkshopSceneLib, u"Scenes\\Workshop\\"}, {gSceneLib, u"Scenes\\"}, {gDownloadedSceneLib, u"Scenes\\Downloaded\\"}};
    // A title in several libraries resolves to the workshop first, then the main library, then the
    // downloads. The path comes back without "DATA:", and on a miss both outputs are cleared.
    for (const auto& [library, folder] : libraries)
        if (LibraryItem* found = library ? library->FindItem(file) : nullptr)
        {
            path = folder + file;
            if (item)
                *item = found;
            return true;
        }
    path.clear();
    if (item)
        *item = nullptr;
    return false;
}

std::u16string GetSceneTexturePath(const std::string& name)
{
    std::u16string path;
    FindSceneTexture(name, path, nullptr);
    return path;
}

bool CheckSceneBlueprintFolder(const SceneIdentity& identity)
{
    // Without a name the folder would be the one that holds every scene's.
    if (identity.GetSceneFileName().empty())
        return false;
    return FolderExists(u"DATA:" + identity.GetSceneBlueprintsFolder());
}

void DeleteAllSceneBlueprintFiles()
{
    if (!gSceneBPLib)
        return;
    const std::u16string& libraryFolder = gSceneBPLib->mFolder;
    const std::u16string folder = u"DATA:" + (libraryFolder.empty() ? libraryFolder : AddTrailingBackslash(libraryFolder));
    const WStringArray& files = gSceneBPLib->mFiles.files;
    // Only listed files are deleted, and unlike DeleteFile this makes no backup.
    for (int i = files.count - 1; i >= 0; --i)
        DeleteFilePath(folder + files.strings[size_t(i)]);
}

bool FindLibraryBlueprint(const SceneIdentity& identity, const SceneFileIO& files, const std::string& name,
                          std::u16string& path, int32_t& kind, LibraryItem** item)
{
    path.clear();
    kind = -1;
    if (item)
        *item = nullptr;
    const std::u16string file = StringToWString(name) + u".png";
    struct Place
    {
        FileLibrary* library;
        std::u16string folder;
        int32_t kind;
    };
    // The order of the rows is the search order, while the last column is the kind handed to the
    // caller, so the two must not be mixed up: the scene's own blueprint (3) hides a workshop one
    // (1) of the same title. The scene row counts only when the scene's files include their
    // blueprints.
    const Place places[] = {
        {files.mIncludeBlueprints ? gSceneBPLib : nullptr, identity.GetSceneBlueprintsFolder() + u"\\", 3},
        {gWorkshopBPLib, u"Blueprints\\Workshop\\", 1},
        {gBlueprintLib, u"Blueprints\\", 0},
        {gDownloadedBPLib, u"Blueprints\\Downloaded\\", 2}};
    for (const Place& place : places)
        if (LibraryItem* found = place.library ? place.library->FindItem(file) : nullptr)
        {
            path = place.folder + file;
            kind = place.kind;
            if (item)
                *item = found;
            return true;
        }
    return false;
}

std::u16string GetBlueprintTexturePath(const SceneNames* names, const std::string& name)
{
    std::u16string path;
    int32_t kind = -1;
    // Goes through the scene's call table, which supplies the identity and files that the search
    // needs.
    if (names)
        CallsOf(*names).FindBlueprintTexture(names->mScene, name, path, kind, nullptr);
    return path;
}

namespace {

// Each name once, at its first appearance.
void CollectTagged(FileLibrary* library, const std::string (&tags)[4], StringArray& names)
{
    if (!library)
        return;
    for (int32_t i = 0; i < library->mFiles.files.count; ++i)
    {
        const std::u16string file = library->mFiles.files.strings[size_t(i)];
        LibraryItem* item = library->FindItem(file);
        if (!item)
            continue;
        bool qualifies = true;
        // An empty tag sets no condition, so four empty tags accept every file with a readable
        // header.
        for (const std::string& tag : tags)
            qualifies = qualifies && (tag.empty() || item->listV7.Find(tag, item->listV7.count) >= 0);
        const std::string name = WStringToString(RemoveExtensionW(file));
        // The callers pass the same list for several libraries, so a title found in an earlier one
        // is not added twice.
        if (qualifies && names.Find(name, names.count) < 0)
            names.Add(name);
    }
}

}  // namespace

void GetBlueprintsWithTags(const SceneFileIO& files, const std::string (&tags)[4], StringArray& names)
{
    names.SetSize(0, 0);
    if (files.mIncludeBlueprints)
        CollectTagged(gSceneBPLib, tags, names);
    CollectTagged(gWorkshopBPLib, tags, names);
    CollectTagged(gBlueprintLib, tags, names);
}

void GetWorkshopBlueprintsWithTags(const std::string (&tags)[4], StringArray& names)
{
    names.SetSize(0, 0);
    CollectTagged(gWorkshopBPLib, tags, names);
}

}  // namespace SLV
