// Creating and deleting the scene's objects. Every object goes into the
// world list or the blueprint editor's twin, gets its ids and a generator
// seeded by one step of the scene's generator, and leaves through the scene
// so that its assembly, links, grid entry and pair-table entries go first.
// Lives above assemblies and players, which it links and unlinks; the scene
// holds it (scene.Content()).
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "foundation/Vector.h"
#include "world/SceneParts.h"

namespace SLV {

class Assembly;
class Joint;
class LayerList;
class Light;
class MO;
class PS;
class SceneDrawing;
struct SceneEditorState;
class SceneFields;
class SceneGrouping;
class ScenePlayers;
class SceneTerrain;

// The inputs of the one library loader.
struct LibraryLoad
{
    const char16_t* mFolder = u"Blueprints";
    bool mOffWorld = false;
    std::string mFileName{};
    bool mBlueprint = true;
    VectorF mPosition{};
    float mAngle = 0.0f;
    bool mHologram = false;
    bool mAddController = false;
    PS* mTargetPS = nullptr;
    float mHueShift = 0.0f;
    float mBrightness = 1.0f;
    bool mRunBuildScript = false;
    bool mMirror = false;
};

// What the content asks of the owners above it: the scene sets these. The
// load reads load's file into the assembly (built off the world lists with
// offWorld), false when it cannot.
struct SceneContentHooks
{
    void* context = nullptr;
    bool (*loadBlueprintFile)(void* context, const LibraryLoad& load, bool offWorld, Assembly* assembly) = nullptr;
};

class SceneContent : SceneParts
{
public:
    SceneContent(SceneCore& core, SceneEditorState& editorState);
    // The peers made after the content, and the blueprint files' hook; the
    // scene sets them once all its owners are made.
    void Connect(SceneTerrain& terrain, SceneFields& fields, SceneGrouping& grouping, ScenePlayers& players,
                 SceneDrawing& drawing, const SceneContentHooks& hooks)
    {
        mTerrain = &terrain;
        mFields = &fields;
        mGrouping = &grouping;
        mPlayers = &players;
        mDrawing = &drawing;
        mHooks = hooks;
    }

    // The edit ids: one number space over the terrain objects, scene PSs,
    // activity entries and scene lights. The next one is one above the
    // highest carried; an id is unique when no object but the given one carries it.
    void UpdateEditIds();
    bool IsEditIdUnique(int32_t id, const void* object) const;

    // One step of the scene's generator as a new object's seed; never 0.
    int32_t NextSeed();

    MO* AddMO(bool twin);
    MO* AddMOAfter(int32_t index, bool twin);
    Joint* AddBlueprintJoint(const std::string& entryName, Assembly* assembly, const std::string& moA,
                             const std::string& moB, const VectorF& anchorA, const VectorF& anchorB,
                             bool autoMountToWorld, bool gear, bool twin);
    Joint* CreateMountJoint(const std::string& name, Assembly* assembly, MO* mo, const VectorF& anchor,
                            const VectorF& secondAnchor);
    void LinkJoint(Joint* joint, MO* moA, MO* moB, const VectorF& anchorA, const VectorF& anchorB, bool world,
                   bool noBounce, bool twin);
    void UnlinkJoint(Joint* joint);
    bool LinkPSToMO(PS* ps, MO* mo, const VectorF& localPoint, float orientation);
    Light* AddBlueprintLight(const std::string& name, Assembly* assembly, bool twin, bool includeInScene);
    PS* AddBlueprintPS(const std::string& name, Assembly* assembly, const std::string& textureFile, int32_t layer,
                       bool twin);
    Light* AddLight(const VectorF& position, float radius);
    bool LinkLightToMO(Light* light, MO* mo, const VectorF& localPoint, float orientation);

    // An assembly from a library file; an empty name gives an empty assembly.
    Assembly* LoadAssemblyFromLibrary(const LibraryLoad& load);
    // A "Material PSs" or "Particle Systems" library file loaded as a
    // temporary assembly of the scene; null when it cannot be read.
    Assembly* LoadMaterialPSAssembly(const std::u16string& fileName);
    Assembly* LoadPSAssembly(const std::u16string& fileName, const VectorF& position = VectorF());
    // The object textures turn in hue by the blueprint's variation plus
    // hueShift and take the brightness.
    Assembly* AddAssembly(const std::string& name, const VectorF& position, float angle, bool alignToGravity,
                          const VectorF& velocity, float angularVelocity, MO* noBounceMO, float hueShift = 0.0f,
                          float brightness = 1.0f);
    // The first PS of a "Particle Systems" file, kept in the world list; null when it cannot be read.
    PS* LoadPSFromLibrary(const std::string& name, const VectorF& position);
    PS* AddPS(const std::string& name, const VectorF& position);
    PS* AddPS(const std::string& name, MO* mo, const VectorF& localPoint, float orientation);
    PS* BoomPS(const std::string& name, const VectorF& position);
    // A world copy of a PS tree (ScenePSCopy.cpp): from the source's cached
    // record or a fresh one; with source layers, the copy's layers are mapped
    // from them onto this scene's.
    PS* AddPSCopy(PS* source, bool useStateFile, LayerList* sourceLayers);

    void DeleteMO(MO* mo);
    void DeleteAllMOs(bool includeTwin);
    // Removes an assembly and its particle systems from the scene and
    // deletes it with everything it owns; false only for null.
    bool DeleteAssembly(Assembly* assembly);
    void DeleteAssemblyContents(Assembly* assembly);
    void DeletePS(PS* ps);
    void DeletePSAt(int32_t index, bool twin);
    void DeleteLight(Light* light);
    void DeleteLightAt(int32_t index, bool twin);
    void DeleteBrokenLights();
    void DeleteJoint(Joint* joint);
    void DeleteJointAt(int32_t index, bool twin);
    // Every joint of the scene's list, from the last; used when the scene is cleared.
    void DeleteAllJoints();

    // Splits (SceneAssemblySplit.cpp). Every MO no longer joined to the
    // assembly's first MO takes what is joined to it into a new assembly:
    // dead, broken off, with its settings.
    void SplitDisconnectedAssembly(Assembly* assembly);
    // Breaks the joint at index of mJoints; false for a freed mount, a
    // two-sided joint missing an MO, or a bad index.
    bool BreakJointNow(int32_t index);
    // The MO and what is joined to it leave the parent for a new dead,
    // broken-off assembly; false when none could be made.
    bool SplitOffPiece(Assembly* parent, MO* piece);

private:
    MO* SetUpNewMO(MO* mo, bool twin, int32_t after);

    SceneEditorState& mEditorState;
    SceneTerrain* mTerrain = nullptr;
    SceneFields* mFields = nullptr;
    SceneGrouping* mGrouping = nullptr;
    ScenePlayers* mPlayers = nullptr;
    SceneDrawing* mDrawing = nullptr;
    SceneContentHooks mHooks;
    // Library names refused for leaving their folder, each reported once.
    std::set<std::string> mRefusedNames;
};

}  // namespace SLV
