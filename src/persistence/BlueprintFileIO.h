// Blueprint files and the building of assemblies from blueprints: writing an
// assembly as a blueprint (or particle-system) file, reading one back into an
// assembly with its objects built, and the build itself, into the world
// lists or the blueprint editor's. Files come from other players: a refused
// record builds nothing. The scene holds it (scene.BlueprintFileIO()).
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Vector.h"
#include "world/SceneParts.h"

namespace SLV {

class Assembly;
class File;
class PS;
class RectF;
class SceneContent;
class SceneIdentity;
struct LibraryLoad;

// The edited blueprint's file lies in the folder "Blueprints\<scene name>\".
bool EditedBlueprintBelongsToScene(const SceneEditMode& mode, const SceneNames& names);

// Where and how an assembly is built from its blueprint.
struct BlueprintPlacement
{
    VectorF mPosition{};
    float mAngle = 0.0f;
    // Into the blueprint editor's lists instead of the world's.
    bool mIntoBlueprintEditor = false;
    bool mHologram = false;
    // Turns the object textures' hue on top of the blueprint's own variation.
    float mHueShift = 0.0f;
    // Scales the object textures' brightness.
    float mDarkening = 1.0f;
};

// A build of an assembly that has been built before.
struct BlueprintRebuild
{
    // The objects built before are updated in place; those whose entries are gone go.
    bool mRefresh = false;
    // On a refresh, the MOs built before only move to their entries' poses.
    bool mMoveOnly = false;
    // A first build into the blueprint editor registers the blueprint's script.
    bool mRegisterScript = false;
};

// An assembly record read back: what is built and how.
struct BlueprintRead
{
    BlueprintPlacement mPlacement{};
    // Only the blueprint is read; nothing is built.
    bool mBlueprintOnly = false;
    // "Fetal", else "Idle 1", else "Idle" is posed before the build.
    bool mChooseStartPose = false;
    // The saved state of the first PS goes here; no script is registered then.
    PS* mFirstPS = nullptr;
    // Mirrored across the placing point.
    bool mMirror = false;
};

// A blueprint (or particle-system) file to read into an assembly.
struct BlueprintFileLoad
{
    std::u16string mFolder{};
    std::u16string mFileName{};
    // Found through the blueprint libraries before the folder is tried.
    bool mLookUpInLibraries = false;
    // Read from this path instead, when it loads.
    std::u16string mExplicitPath{};
    // 2 keeps a script file that is already written.
    int32_t mScriptMode = 0;
    bool mReloadLinkedPSs = false;
    bool mRunBuildScript = false;
    BlueprintRead mRead{};
};

// The files a blueprint file carried, as stored and as written out.
struct CarriedFiles;

class BlueprintFileIO : SceneParts
{
public:
    BlueprintFileIO(SceneCore& core, SceneIdentity& identity, SceneContent& content);

    // Writes folder\name.png below "DATA:" with a dated backup of the old
    // file; false without an assembly or a name, or when the file cannot be
    // written.
    bool SaveBlueprintFile(const std::u16string& folder, Assembly* assembly, File& picture, bool keepStoredPicture,
                           const std::string& typeText, bool bookStatistics, bool gatherFlag, const RectF& pictureRect);
    // Reads a blueprint (or particle-system) file into the assembly and
    // builds it; false when no readable file was found or it was refused.
    bool LoadBlueprintFile(const BlueprintFileLoad& load, Assembly* assembly);
    // A library file as the content asks for it, built off the world lists with offWorld.
    bool LoadLibraryFile(const LibraryLoad& load, bool offWorld, Assembly* assembly);
    // The assembly record from file: the blueprint, the start pose, the
    // objects built, then their saved state. False for a null assembly or a
    // refused record. The carried files' names are mapped to those written out.
    bool ReadBlueprintAndBuild(File& file, Assembly* assembly, const BlueprintRead& read,
                               const CarriedFiles* carried = nullptr);
    void ReloadLinkedPSFiles(Assembly* assembly);
    // Builds the assembly's MOs, joints, PSs and lights from its blueprint and
    // writes each object's id back into its entry. False for a null assembly.
    bool BuildAssemblyFromBlueprint(Assembly* assembly, const BlueprintPlacement& placement,
                                    const BlueprintRebuild& rebuild = {});

    // Asks the game's frame to save the edited blueprint with a fresh
    // preview, and the scene too when the blueprint belongs to it; the
    // user's last edited blueprint becomes this one. False when none is
    // edited or it has no name.
    bool SaveEditedBlueprint();

    // One-shot requests the game's frame takes (reads and clears): a
    // blueprint save with its preview picture, and a scene save after it.
    Assembly* mBlueprintPhotoAssembly = nullptr;
    bool mBlueprintPhotoRequest = false;
    bool mBlueprintSavedFlag = false;

private:
    SceneIdentity& mIdentity;
    SceneContent& mContent;
};

}  // namespace SLV
