// Publishing the player's blueprints and scenes as workshop items: the files
// an upload needs (a content folder and a preview, both in temporary folders
// under "Editor\Temp"), the item data handed to the Steam service, the
// completions that clean up and report, the workshop marks of the main
// libraries' items that drive the edit pages, and the addresses the pages open.
//
// A path here is the packed file's drive path, "DATA:Blueprints\<file>" or
// "DATA:Scenes\<file>"; a type is 3 (blueprint) or 2 (scene). The author id is
// the game's user name + "-" + computer name: only the author's own files are
// published.
#pragma once

#include <cstdint>
#include <string>

#include "steam/WorkshopItemData.h"

namespace SLV {

class EditWindowMan;
class File;
class LibraryItem;
class SteamService;
struct SceneCore;

// The files of one pending upload, deleted by its completion.
struct WorkshopUploadFiles
{
    std::u16string mPreviewFile;
    std::u16string mPreviewFolder;
    std::u16string mContentFile;
    std::u16string mContentFolder;
    std::u16string mPackedPath;
    int32_t mType = 0;
};

class WorkshopPublisher
{
public:
    explicit WorkshopPublisher(SteamService& steam) : mSteam(steam) {}

    // True when the creation (update) was started.
    bool WorkshopCreateItem(const std::u16string& path, int32_t type, bool curated, int32_t visibility,
                            const std::string& authorId);
    bool WorkshopUpdateItem(const std::u16string& path, int32_t type, const std::string& authorId);
    void OnWorkshopItemCreated(const WorkshopUploadFiles& files, SteamRes res, WorkshopItem* item,
                               const WorkshopItemData& data, bool ioFailure, uint32_t result, const std::string& url);
    void OnWorkshopItemUpdated(const WorkshopUploadFiles& files, SteamRes res, WorkshopItem* item,
                               const WorkshopItemData& data, bool ioFailure, uint32_t result, const std::string& url);

    // What the edit pages offer for a file.
    bool WorkshopGetCanCreateItem(const std::u16string& path, int32_t type, const std::string& authorId);
    bool WorkshopGetCanUpdateItem(const std::u16string& path, int32_t type, const std::string& authorId);
    // own: the user's published item of the file's title, else its library holder.
    bool WorkshopGetCanShowItem(const std::string& fileName, int32_t type, bool own);
    bool WorkshopShowItemInOverlay(const std::string& fileName, int32_t type, bool own);
    // The page's status line; tickMs animates the dots of a pending operation.
    std::string WorkshopGetItemState(const std::u16string& path, int32_t type, const std::string& authorId,
                                     int64_t tickMs);

    // The main library's item of the path's file name; null for other types.
    static LibraryItem* FindEditLibraryItem(const std::u16string& path, int32_t type);
    static void SetLibraryItemWorkshopMarks(const std::u16string& path, int32_t type, bool creating, bool created,
                                            bool updating);
    static void SetLibraryItemWorkshopStatus(const std::u16string& path, int32_t type, const std::string& text);
    // "DATA:Blueprints\" (type 3) or "DATA:Scenes\" + the main library's selected file.
    static std::u16string SelectedFilePath(int32_t type);

    // Opens the library window on the edited blueprint (on the current
    // scene's file): the library's first tab, the file selected.
    static void UploadEditBlueprint(EditWindowMan& windows, const SceneCore* scene);
    static void UploadEditScene(EditWindowMan& windows, const SceneCore* scene);

    // Overlay pages (need Steam) and the browser's addresses (need none).
    void WorkshopGoToHub();
    void WorkshopGoToAgreementPage();
    void OpenVLMGKWeb();
    void OpenSteamGKWeb();

    // Publishing settings of the edit pages (0 public, 1 friends-only, 2 private).
    int32_t mBPCreateVisibility = 0;
    bool mBPCreateCurated = false;
    int32_t mSceneCreateVisibility = 0;
    bool mSceneCreateCurated = false;
    // Addresses the game ships with; empty opens nothing. The workshop hub and
    // the store page are the edit pages' (gEditPageAddresses).
    std::string mSubscriberAgreementAddress;
    std::string mWebSiteAddress;

private:
    // Reads the header and content of the file when it is a packed file of
    // the type made by this author; false otherwise.
    static bool ReadOwnFile(const std::u16string& path, int32_t type, const std::string& authorId, File& archive,
                            LibraryItem& header, std::string& sha1);
    // The two temporary folders with the preview and the content; false,
    // leaving nothing behind, when one cannot be made.
    static bool PrepareUploadFiles(const std::u16string& path, int32_t type, File& archive,
                                   WorkshopUploadFiles& files);
    static void DeleteUploadFiles(const WorkshopUploadFiles& files);
    static WorkshopItemData MakeItemData(const WorkshopUploadFiles& files, const LibraryItem& header, int32_t type,
                                         const std::string& sha1);
    WorkshopItem* FindShownItem(const std::string& fileName, int32_t type, bool own);

    SteamService& mSteam;
};

// Replaces a packed scene file in archive by its preview: the thumbnail drawn
// over the background picture (a name below "Textures"), as a PNG in file
// row order.
// Without a 256 x 256 four-channel thumbnail and background the archive keeps
// the packed file.
void ComposeScenePreview(File& archive, const std::u16string& background);

}  // namespace SLV
