// The live instance of a blueprint, as far as the application shell needs
// it: the blueprint it was built from, its script object and the flags that
// the file watching and the editor read.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/BasicArray.h"
#include "foundation/StringArray.h"
#include "foundation/Vector.h"
#include "script/LuaObj.h"

namespace SLV {

class Controller;
class MO;
class PS;
class Scene;
class Sound;

// A hit of Assembly::RayCast: the scene and the id of the MO met (-1 for terrain).
struct AssemblyRayHit
{
    Scene* mScene = nullptr;
    int32_t mMOID = -1;
    VectorF mPoint;
};

class Assembly
{
public:
    Assembly() = default;
    ~Assembly();
    Assembly(const Assembly&) = delete;
    Assembly& operator=(const Assembly&) = delete;

    bool HasTag(const std::string& tag) const { return mTags.Contains(tag); }
    // Mean position of the assembly's MOs; the origin without MOs.
    VectorF GetApproxPos() const;
    // Sum of the masses of the assembly's MOs.
    float GetMass() const;
    // False when the assembly is a robot, an animal or a played character.
    bool IsUnoccupied() const;
    // The nearest hit of a ray through the scene's world grid, ignoring the
    // MOs of ignore; null for none. The record is the assembly's own and
    // holds until its next ray.
    static const AssemblyRayHit* RayCast(Assembly* assembly, VectorF from, VectorF to, bool hitMOs, bool hitTerrain,
                                         Assembly* ignore);
    // Appends the text and a line break to the report text.
    void AddReport(const std::string& text);
    // Folder prefix of the sound files named in old records.
    const std::string& GetLegacyPathPrefix() const { return mLegacyPathPrefix; }

    // Fly-out links (AssemblyFlyOut.cpp): linked assemblies ignore each other
    // while they keep touching; the scene drops a link the first step they do not.
    void AddFlyOutAssembly(int32_t id);
    void RemoveFlyOutLink(int32_t position);
    void UpdateFlyOutAssemblies();
    void ClearFlyOutPairs();

    std::string mName;
    int32_t mID = -1;
    StringArray mTags;
    Scene* mScene = nullptr;
    BasicArray<Sound*> mAttachedSounds;
    // Not owned here: the scene's MO list owns them.
    BasicArray<MO*> mMOs;
    // Root particle systems; the scene's PS list owns them.
    BasicArray<PS*> mPSs;
    std::string mReport;
    std::string mLegacyPathPrefix;
    int32_t mPairIndex = -1;
    // On the assembly list's active list.
    bool mActive = true;
    int32_t mPairShift = 0;
    // The scene's assembly pair tables (not owned) and their row count.
    uint8_t* mFlyOutPairs = nullptr;
    uint8_t* mFlyOutTouched = nullptr;
    BasicArray<int32_t> mFlyOutAssemblies;
    uint8_t* mBouncePairs = nullptr;
    int32_t mPairRowCount = 0;
    bool mDead = false;
    // Set while tools build or take it apart: out of play.
    bool mBeingConstructed = false;
    // The player that drives it; not owned.
    Controller* mController = nullptr;
    AssemblyRayHit mRayHit;
    // Written by the world grid: the listing and the block it is listed under.
    int32_t mWorldGridRef = -1;
    int32_t mWorldGridFragment = -1;
    // The blueprint's library file ("Blueprints\Kelvan.png").
    std::string mBlueprintFile;
    LuaObj mScript;
    // Set when the engine itself writes the script file, so that the write is
    // not taken for an outside change; the file-change routing clears it.
    uint8_t mOwnSave = 0;
    // Reported with the undo state by the assembly's Lua method GetChanged.
    uint8_t mChanged = 0;
};

}  // namespace SLV
