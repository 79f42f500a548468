// One library folder of packed files: the folder below "DATA:", its file
// patterns, the scanned listing, one library item per packed file (its header
// fields), a selected file, and the folder changes waiting to be applied.
#pragma once

#include <string>

#include "foundation/DefaultMan.h"
#include "foundation/DirectoryWatcher.h"
#include "foundation/FileList.h"
#include "foundation/LibraryItem.h"
#include "foundation/StringArray.h"
#include "world/SceneWorldLinks.h"

namespace SLV {

struct BlueprintLibraryLinks;
struct MaterialLinks;
struct SceneGameLinks;
class File;
class Scene;
class SceneFileIO;
class SceneIdentity;
struct SceneNames;

class FileLibrary
{
public:
    // The first library made links the layers below to the libraries.
    FileLibrary();
    ~FileLibrary();
    FileLibrary(const FileLibrary&) = delete;
    FileLibrary& operator=(const FileLibrary&) = delete;

    // Sets the folder (below "DATA:") and the pattern, then reloads; the
    // game's loading screen, when given, shows the stages.
    void Load(const std::u16string& folder, const std::u16string& pattern, const SceneGameLinks* texts = nullptr);
    // Rebuilds the listing and the items from the folder's top level; a file
    // whose header names it otherwise is moved to that name.
    void Reload();
    // Files one folder change for the items and one for the library window,
    // unless the newest entry of the same path has the same action.
    void AddFileChange(const FileChange& change, uint8_t action);
    // Applies the item changes to the listing and the items, then empties them.
    void ApplyFileChanges();
    // The item of a listed file, read from its header when it has none yet;
    // null when the file is not listed or is no packed file.
    LibraryItem* FindItem(const std::u16string& fileName);
    LibraryItem* FindItemUtf8(const std::string& fileName);
    bool SelectByName(const std::string& name);
    bool SelectByNameW(const std::u16string& name);
    std::string GetSelectedName() const;
    // Backs the file up, then deletes it; the listing follows through the
    // folder watcher.
    void DeleteSelectedFile();
    void DeleteFile(const std::u16string& fileName);
    bool FileExists(const std::u16string& fileName) const;
    // True when the full path lies in this library's folder and is listed.
    bool ContainsPath(const std::u16string& fullPath) const;
    // Writes a dropped packed file as name.png; an existing one is replaced
    // (after a backup) only with overwrite.
    bool AddDroppedFile(const std::string& name, File& content, bool overwrite);

    std::u16string mFolder;
    FileList mFiles;
    DefaultMan<FileChange> mItemChanges;
    DefaultMan<FileChange> mWindowChanges;
    WStringArray mFilters;
    std::u16string mSelectedName;
    DefaultMan<LibraryItem> mItems;
    WStringArray mRenamedFrom;
    WStringArray mRenamedTo;
    const SceneGameLinks* mLoadingTexts = nullptr;  // only while Load runs
};

// The eight scene and blueprint libraries; null while they do not exist.
extern FileLibrary* gBlueprintLib;
extern FileLibrary* gWorkshopBPLib;
extern FileLibrary* gDownloadedBPLib;
extern FileLibrary* gSceneBPLib;
extern FileLibrary* gSceneLib;
extern FileLibrary* gWorkshopSceneLib;
extern FileLibrary* gDownloadedSceneLib;
extern FileLibrary* gSceneFragmentLib;
// The particle-system and material particle-system libraries.
extern FileLibrary* gPSLib;
extern FileLibrary* gMaterialPSLib;

// A scene file by title in the workshop, main and downloaded scene libraries.
bool FindSceneTexture(const std::string& name, std::u16string& path, LibraryItem** item);
std::u16string GetSceneTexturePath(const std::string& name);
// FindBlueprintTexture (world/SceneWorldLinks.h) reaches the libraries
// through this, with the scene's identity and files.
bool FindLibraryBlueprint(const SceneIdentity& identity, const SceneFileIO& files, const std::string& name,
                          std::u16string& path, int32_t& kind, LibraryItem** item);
// Empty without names (no scene) or a file.
std::u16string GetBlueprintTexturePath(const SceneNames* names, const std::string& name);
// Blueprint titles whose items carry every non-empty tag: the scene's own
// library (when its files carry their blueprints), the workshop, then the main one.
void GetBlueprintsWithTags(const SceneFileIO& files, const std::string (&tags)[4], StringArray& names);
void GetWorkshopBlueprintsWithTags(const std::string (&tags)[4], StringArray& names);
// True when the scene has a name and its own blueprint folder
// ("Blueprints\Scenes\" + name) lies in the data folder; false when it has none.
bool CheckSceneBlueprintFolder(const SceneIdentity& identity);
// Deletes the files the scene blueprint library lists; the library keeps its
// listing until its next reload.
void DeleteAllSceneBlueprintFiles();

// The scene-item part of a scene's library table (persistence/SceneLibraryLinks.cpp).
void LinkSceneLibraries(SceneLibraryLinks& links);
// The blueprint part of a scene's tables (persistence/BlueprintLibraryLinks.cpp).
void LinkBlueprintLibraries(BlueprintLibraryLinks& links);
// The library part of the material list's table (persistence/MaterialPSLinks.cpp).
void LinkMaterialPSLibrary(MaterialLinks& links);

}  // namespace SLV
