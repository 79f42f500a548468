// Scene and scene-fragment files and the scene body inside them, with the
// blueprints a scene carries in its file. Everything read from a file is
// bounded by the bytes it holds. The scene holds it (scene.FileIO()); it
// empties the scene through the holder's clear hook before a file is read in.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Color.h"
#include "foundation/Timer.h"
#include "foundation/Vector.h"
#include "world/EmbeddedBlueprints.h"
#include "world/SceneParts.h"

namespace SLV {

class File;
class SceneDayLight;
class SceneDrawing;
class SceneFields;
class SceneIdentity;
class SceneServices;
class SceneSetUp;
class SceneSounds;
class SceneTerrain;
class SceneUndo;
class WStringArray;
struct SceneGameLinks;
struct SceneEditorState;

// The owners whose fields the scene files write and read.
struct SceneFilePeers
{
    SceneIdentity& identity;
    SceneTerrain& terrain;
    SceneSounds& sounds;
    SceneFields& fields;
    SceneDayLight& dayLight;
    SceneDrawing& drawing;
    SceneEditorState& editorState;
    SceneSetUp& setUp;
    SceneServices& services;
    SceneUndo& undo;
};

// What only the scene holder can do: empty every owner before a file is read
// in (and again when a read fails part-way).
struct SceneFileHooks
{
    void* context = nullptr;
    void (*clear)(void* context) = nullptr;
};

// How a scene file is read.
struct SceneFileRead
{
    // Looked for in the scene libraries before "Scenes".
    bool mLookUp = false;
    // The activity's entries become live assemblies.
    bool mCreateActivityAssemblies = false;
    // One of "Scenes\Fragments".
    bool mFragment = false;
    // Only the data it carries is extracted.
    bool mExtractOnly = false;
};

class SceneFileIO : public SceneParts
{
public:
    SceneFileIO(SceneCore& core, const SceneFilePeers& peers, const SceneFileHooks& hooks);
    SceneFileIO(const SceneFileIO&) = delete;
    SceneFileIO& operator=(const SceneFileIO&) = delete;

    // Loads a scene file into the scene. False when the file cannot be read.
    bool LoadScene(const std::u16string& name, const SceneFileRead& read = {});
    // Writes the scene's file Scenes\<name>.png (kind 8: a fragment into
    // Scenes\Fragments) with the PNG preview in front; the old file is kept
    // as a backup. False when nothing was written. A scene loaded from a
    // downloaded item's folder goes to Scenes\ under FreeSceneFileName.
    bool SaveScene(File& preview, bool keepStoredPicture, int32_t kind);
    // plain, or "plain 2", "plain 3"...: the first no file of Scenes\ has; empty after 999.
    static std::string FreeSceneFileName(const std::string& plain);
    // The scene body: its settings and saved content, always at the current
    // version; the reader takes every older one. The name lists re-point
    // texture and sound names to extracted copies (all null: no remapping).
    void WriteScene(File& file);
    void ReadScene(File& file, const WStringArray* storedTextures, const WStringArray* newTextures,
                   const WStringArray* storedSounds, const WStringArray* newSounds, const std::u16string& textureFolder,
                   const std::u16string& soundFolder);
    // Terrain objects whose textures hold the same bytes share the first one.
    void MergeDuplicateTerrainTextures();
    // Copies every texture and sound of the scene into its own folders and
    // lists the copies' names.
    void GatherSceneFiles(WStringArray& textures, WStringArray& sounds, const std::u16string& folder);
    // Blueprints carried in the scene file: gathered from the activity's
    // entries, read from a scene file (false when damaged), written out to
    // the scene's blueprint folder.
    void GatherActivityBlueprintFiles();
    bool ReadEmbeddedBlueprints(File& file);
    void ExtractSceneBlueprints();
    // True when the scene carries its blueprints and one of them differs
    // from its file in the scene's blueprint folder (or has none).
    bool HaveEmbeddedBlueprintsChanged() const;
    VectorF GetPivot() const { return mPivot; }

    EmbeddedBlueprintList mEmbeddedBlueprints;
    // The scene carries its blueprints in its own folder ("Blueprints\Scenes\" + name).
    bool mIncludeBlueprints = true;
    // The colour of the day layers in the scene's preview pictures.
    ColorRGBA mColor{255, 255, 255, 100};
    // The rotation pivot of the world saved with the file: a fragment spawned
    // in its place turns back about it.
    VectorF mPivot;
    float mPivotAngle = 0.0f;
    // Restarted by a save: the editor shows that the scene was saved while it runs.
    Timer mSavedMessageTimer{.mTime = 2.0f, .mTimeLimit = 2.0f};

    // The game's calls, handed down by the game that made the scene; null: none.
    const SceneGameLinks* mGameLinks = nullptr;

private:
    void ClearScene() { mHooks.clear(mHooks.context); }
    // Puts a damaged main-folder scene aside and loads the newest of its
    // backups that loads in its place; false, said, when none does.
    bool RestoreSceneFromBackups(const std::u16string& name, const std::u16string& fileName, const SceneFileRead& read);

    SceneFilePeers mPeers;
    SceneFileHooks mHooks;
};

}  // namespace SLV
