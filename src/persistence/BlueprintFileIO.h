// Blueprint files and the building of assemblies from blueprints: writing an
// assembly as a blueprint (or particle-system) file, reading one back into an
// assembly with its objects built, and the build itself, into the world
// lists or the blueprint editor's. Files come from other players: a refused
// record builds nothing. The scene holds it (scene.BlueprintIO()).
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Vector.h"

namespace SLV {

class Assembly;
class File;
class PS;
class RectF;
class SceneContent;
class SceneIdentity;
class WStringArray;
struct SceneCore;

// The edited blueprint's file lies in the folder "Blueprints\<scene name>\".
bool EditedBlueprintBelongsToScene(const SceneCore& scene);

class BlueprintFileIO
{
public:
    BlueprintFileIO(SceneCore& core, SceneIdentity& identity, SceneContent& content)
        : mCore(core), mIdentity(identity), mContent(content)
    {
    }

    // Writes folder\name.png below "DATA:" with a dated backup of the old
    // file; false without an assembly or a name, or when the file cannot be
    // written.
    bool SaveBlueprintFile(const std::u16string& folder, Assembly* assembly, File& picture, bool keepStoredPicture,
                           const std::string& typeText, bool bookStatistics, bool gatherFlag, const RectF& pictureRect);
    // Reads a blueprint (or particle-system) file into the assembly and
    // builds it; false when no readable file was found or it was refused.
    bool LoadBlueprintFile(const std::u16string& folder, const std::u16string& fileName, bool lookUpInLibraries,
                           Assembly* assembly, VectorF position, float angle, bool intoBlueprintEditor, bool hologram,
                           int32_t scriptMode, bool blueprintOnly, bool chooseStartPose,
                           const std::u16string& explicitPath, bool reloadLinkedPSs, PS* firstPS, float hueShift,
                           float darkening, bool runBuildScript, bool mirror);
    // The assembly record from file: the blueprint, the start pose, the
    // objects built, then their saved state. False for a null assembly or a
    // refused record.
    bool ReadBlueprintAndBuild(File& file, Assembly* assembly, VectorF position, float angle, bool intoBlueprintEditor,
                               bool hologram, const WStringArray& storedTextures, const WStringArray& newTextures,
                               const WStringArray& storedSounds, const WStringArray& newSounds,
                               const std::u16string& textureFolder, const std::u16string& soundFolder,
                               bool blueprintOnly, bool chooseStartPose, PS* firstPS, float hueShift, float darkening,
                               bool mirror);
    void ReloadLinkedPSFiles(Assembly* assembly);
    // Builds the assembly's MOs, joints, PSs and lights from its blueprint and
    // writes each object's id back into its entry. False for a null assembly.
    bool BuildAssemblyFromBlueprint(bool intoBlueprintEditor, VectorF position, float angle, Assembly* assembly,
                                    bool refresh, bool moveOnly, bool hologram, float hueShift, float darkening,
                                    bool registerScript);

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
    SceneCore& mCore;
    SceneIdentity& mIdentity;
    SceneContent& mContent;
};

}  // namespace SLV
