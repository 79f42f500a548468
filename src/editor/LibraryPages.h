// The library windows' pages: the engine sends each its library's folder
// tree and files, then only the changes, the selection and the decal
// pictures that mark files. Every name and path goes percent-encoded, since
// library files come from downloads and drops; names coming back from a
// page are decoded and looked up only in the library's own listing.
#pragma once

#include <string>

#include "game/LibraryPageCalls.h"

namespace SLV {

class EditWindow;
class FileLibrary;
class FileList;
class EditWindowMan;
class LibraryReloadScheduler;
class Scene;
struct FileChange;
template <typename T>
struct DefaultMan;

class LibraryPages : public LibraryPageCalls
{
public:
    // currentScene: the game's current scene, whose blueprint folder marks
    // the blueprints it overrides.
    LibraryPages(EditWindowMan& windows, LibraryReloadScheduler& reloads, Scene* const& currentScene)
        : mWindows(windows), mReloads(reloads), mCurrentScene(currentScene)
    {
    }
    LibraryPages(const LibraryPages&) = delete;
    LibraryPages& operator=(const LibraryPages&) = delete;

    void UpdateLibraryPage(ReloadLibrary library, bool* flag) override;
    void SendLibraryChanges(ReloadLibrary library) override;
    void SelectInLibrary(ReloadLibrary library, const std::string& name) override;
    void DeleteSelected(ReloadLibrary library) override;
    void UpdateLibraryPages() override;
    void ShowBlueprintLibraryTab(int32_t tab) override;
    void EdyUpdateTextureLib() override;
    void EdySelectTexture(const std::string& name, bool toggle, bool range) override;
    void EdySelectTextureDir(const std::string& folder) override;
    void EdyUpdateAudioLib() override;
    void EdySelectSound(const std::string& name, bool toggle, bool range) override;
    void EdySelectSoundDir(const std::string& folder) override;
    bool AutoShowAudioLib() override;
    // A picture saved below "Textures" (path without the drive) becomes a
    // texture of the library at once; the page lists it when next shown.
    void AddRenderedTexture(const std::u16string& path);

    // One decal call per file of the library, to its window's page.
    void SendSceneLibDecals();
    void SendWorkshopSceneLibDecals();
    void SendDownloadedSceneLibDecals();
    void SendBlueprintLibDecals();
    void SendWorkshopBPLibDecals();
    void SendDownloadedBPLibDecals();

    // The page texts, on a window of any kind; nothing without one.
    static void SendLibraryTreeToPage(EditWindow* window, const FileList& list, const std::string& object);
    static void SendFileTreeToPage(EditWindow* window, const FileList& list);
    static void SendLibraryChangesToPage(EditWindow* window, DefaultMan<FileChange>& changes,
                                         const std::string& object);
    static void SelectLibraryFileInPage(EditWindow* window, const std::string& name, const std::string& object);
    static void SetLibraryPathInPage(EditWindow* window, const std::u16string& path, const std::string& object);
    static void ShowLibraryTab(EditWindow* window, int32_t tab);

private:
    EditWindow* WindowOf(ReloadLibrary library);
    EditWindow* ShownWindowOf(ReloadLibrary library);
    void SendDecalsOf(ReloadLibrary library);
    void SendSceneItemDecals(FileLibrary* library, const char* object, bool clearUnpublished);
    void SendBlueprintItemDecals(FileLibrary* library, const char* object);

    EditWindowMan& mWindows;
    LibraryReloadScheduler& mReloads;
    Scene* const& mCurrentScene;
};

}  // namespace SLV
