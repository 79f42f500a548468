// The records of the scene file that are the scene's own: the terrain-edit
// tool state, the group list, the embedded-files section, the name remapping
// of extracted files, and the bounded count check of the readers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/DefaultMan.h"
#include "foundation/File.h"
#include "foundation/StringArray.h"

namespace SLV {

struct SceneGroup;
struct SceneLists;
struct SceneRuntime;
struct SelectionInfo;

// True when count items of bytesEach bytes can still be in a binary archive.
bool CountFits(File& file, int32_t count, int32_t bytesEach);
// The name re-pointed into folder (with its trailing backslash): a stored
// file name takes its extracted name, any other keeps its file name; a name
// without extension becomes empty.
std::u16string RemapTextureName(const std::u16string& name, const WStringArray& stored,
                                const WStringArray& renamed, const std::u16string& folder);
void SaveTerrainEditState(File& file, const SelectionInfo& state);
void LoadTerrainEditState(File& file, SelectionInfo& state);
void SaveSceneGroups(File& file, const DefaultMan<SceneGroup>& groups);
// False when the list is damaged; the groups read so far stay.
bool LoadSceneGroups(File& file, DefaultMan<SceneGroup>& groups);
// The activity's place in the body: the presence byte and its record.
void WriteSceneActivity(SceneRuntime& runtime, File& file);
void ReadSceneActivity(SceneRuntime& runtime, File& file);
// The blueprint names the activity's entries place, in entry order.
void GetSceneActivityBlueprintNames(SceneRuntime& runtime, StringArray& names);
bool SceneActivityHasEntry(SceneRuntime& runtime, const std::string& blueprintName);
// The selected world assembly gets the selection mark.
void MarkSelectedAssembly(SceneLists& lists);

// The embedded-files section: textures below "Textures\<folder>", sounds
// below "Audio\<folder>".
void WriteEmbeddedFiles(File& file, const WStringArray& textures, const std::u16string& textureFolder,
                        const WStringArray& sounds, const std::u16string& soundFolder);
// The embedded-files section as read, before anything of it is written.
struct EmbeddedFileList
{
    WStringArray stored[2];  // textures, sounds
    std::vector<File> contents[2];
    int64_t totalBytes = 0;
};
// Reads the section; false when it is damaged (its counts or sizes run past
// the end) or above the settings' limits, which refusal then names.
bool ReadEmbeddedFileList(File& file, EmbeddedFileList& list, std::string* refusal);
// False, with the reason in refusal, when files of that many bytes in all are
// more than a scene file may extract.
bool EmbeddedSizeFits(int64_t bytes, std::string* refusal);
// Writes the files; the stored names and the names the files now have on
// disk go to the lists, index by index.
void ExtractEmbeddedFiles(EmbeddedFileList& list, WStringArray& storedTextures, WStringArray& newTextures,
                          const std::u16string& textureFolder, WStringArray& storedSounds, WStringArray& newSounds,
                          const std::u16string& soundFolder);
// Both of the above.
bool ReadEmbeddedFiles(File& file, WStringArray& storedTextures, WStringArray& newTextures,
                       const std::u16string& textureFolder, WStringArray& storedSounds, WStringArray& newSounds,
                       const std::u16string& soundFolder, std::string* refusal = nullptr);
// Writes the file as File::Save does but without flushing it: extraction
// writes many and flushes them at once (win::SyncFolderFiles).
bool SaveUnsynced(File& file, const std::u16string& drivePath);
// A name from a file as a plain file name: everything up to its last slash
// or backslash dropped; empty when what is left is empty or only dots.
std::string PlainFileName(const std::string& name);
std::u16string PlainFileNameW(const std::u16string& name);

}  // namespace SLV
