// Owns every Texture. File textures are shared by name and counted: callers
// pass the texture they held so far and store the result in its place, so
// one call takes the new reference and gives up the old one. A shared texture
// whose last reference goes keeps its record (reacquiring costs only the
// picture load); paintable copies and dynamic textures are deleted.
//
// GPU records that textures let go of wait in the pending list until the
// renderer takes them while recording its next frame; nothing here calls GL.
// No locks: the loading task uses the manager while the main thread only
// draws the loading screen.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/BasicArray.h"
#include "foundation/DefaultMan.h"
#include "foundation/DirectoryWatcher.h"
#include "foundation/FileList.h"
#include "foundation/RandomGenerator.h"
#include "foundation/StringArray.h"
#include "foundation/Vector.h"

namespace SLV {

class Texture;
struct DroppedFile;
struct GLTexture;

class TextureMan
{
public:
    TextureMan();
    ~TextureMan();
    TextureMan(const TextureMan&) = delete;
    TextureMan& operator=(const TextureMan&) = delete;

    // The texture of the full name with one more reference; held loses one.
    Texture* AcquireTexture(const std::u16string& name, Texture* held);
    // As AcquireTexture, but a name whose file could not be read is not tried
    // again until its file is reloaded. For what every frame asks for, the
    // loading screen's text too: a failed ask adds and removes a record, and
    // the loading task fills the same lists meanwhile. looked, when given,
    // tells whether this call tried the file.
    Texture* AcquireTextureOnce(const std::u16string& name, Texture* held, bool* looked = nullptr);
    // As AcquireTexture; the name is widened one byte per character.
    Texture* AcquireTextureUtf8(const std::string& name, Texture* held);
    // One more reference to an existing texture; held loses one.
    Texture* AddRef(Texture* texture, Texture* held);
    void ReleaseTexture(Texture* texture);
    // A new dynamic texture, with one reference when takeRef is set.
    Texture* CreateTexture(VectorI size, bool oneChannel, bool takeRef, uint8_t depthStencil);
    // The file texture of exactly this full name (case-sensitive).
    Texture* FindTexture(const std::u16string& name) const;
    // Appends an unloaded file texture; does not look for an existing one.
    Texture* AddTexture(const std::u16string& name);
    bool RemoveTexture(Texture* texture);
    void QueueGpuDeletion(GLTexture* record);
    // Removes and returns the last pending record; null when none is left.
    GLTexture* PopGpuDeletion();
    // The renderer's frame-end hand-over: exchanges the pending records with
    // list (which should be empty) and leaves this list empty.
    void TakeGpuDeletions(BasicArray<GLTexture*>& list);

    void Init();
    void ScanTextures();
    // Adds textures for new files of the texture folder and unloads vanished ones.
    void RescanTextures();
    void ProcessFileChanges();
    // fileName is relative to the texture folder.
    void ReloadTextureFile(const std::u16string& fileName);
    void UnloadTextureFile(const std::u16string& fileName);
    void LoadBlueprintPreviews();
    void LoadScenePreviews();
    void AddBlueprintPreviews(const WStringArray& fileNames);
    void AddScenePreviews(const WStringArray& fileNames);
    // Top level of "DATA:" + folder with the texture filters.
    void ScanPictureFolder(FileList& list, const std::u16string& folder);
    // Frees the pixels of every freeable picture no texture uses.
    void FreeUnusedPictures();
    std::string& GetStatsText(std::string& text) const;

    // The editor's texture library.

    // Selects a texture, flips its mark (toggle) or marks the run from the
    // selected texture to it (range); false for an unknown name.
    bool SelectTexture(const std::u16string& name, bool toggle, bool range);
    // Shows a folder; its first marked texture, else its first texture, is selected.
    void SetCurrentFolder(const std::u16string& folder);
    void DeselectFolder(const std::u16string& folder);
    // Clears the marks of the textures of the name; the current texture stays.
    void DeselectByName(const std::u16string& name);
    // Full name of the texture for the next placement: a marked texture of
    // the current folder, at random or in turn; the selected one without marks.
    std::u16string PickLibraryTexture();
    // Texture name of a full path inside the program's "Textures" folder; empty outside.
    std::u16string GetTextureNameFromPath(const std::u16string& path) const;
    // Copies a dropped picture into the library as PNG (below "!-Import-", or
    // the current folder when asked). An existing different file is backed up
    // first. False, with a message, for a bad picture or an unsafe name.
    bool ImportDroppedTexture(DroppedFile& file, bool intoCurrentFolder);
    // Assembles the numbered series that starts at the selected texture into
    // one sheet picture; message tells the outcome.
    void CreateMultiTexture(std::string& message);

    DefaultMan<Texture> mFileTextures;
    DefaultMan<Texture> mDynamicTextures;
    BasicArray<Texture*> mBuckets;
    std::u16string mTextureFolder;
    FileList mTextureList;
    WStringArray mTextureFilters;
    FileList mRescanList;
    WStringArray mPreviewFilters;
    // Changes in the texture folder, collected for ProcessFileChanges.
    DefaultMan<FileChange> mFileChanges;
    FileList mBlueprintList;
    FileList mSceneList;
    std::u16string mSelectedTexture;
    std::u16string mCurrentFolder;
    int32_t mLoadedCount = 0;
    int32_t mPaintableCounter = 0;
    // Counted by the loading thread too, read by the frame for the statistics.
    std::atomic<int32_t> mMemoryTotal = 0;
    BasicArray<GLTexture*> mPendingGpuDeletions;
    RandomGenerator mRandom;

private:
    // Names AcquireTextureOnce found unreadable; each frame's thread and the
    // loading task both ask.
    std::mutex mUnreadableLock;
    std::vector<std::u16string> mUnreadable;

    void AddPreviews(const std::u16string& prefix, const WStringArray& fileNames);
    void ListTextureFolder(FileList& list);
};

extern TextureMan* gTextureMan;

}  // namespace SLV
