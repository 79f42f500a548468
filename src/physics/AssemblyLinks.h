// What the world grid reads and writes of an assembly. Assemblies live in
// assembly/; it defines these, the grid calls them.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/BasicArray.h"
#include "foundation/Vector.h"

namespace SLV {

class Assembly;
class Controller;
class MO;
class PS;
class Scene;

VectorF GetAssemblyApproxPos(const Assembly* assembly);
// The assembly's node in the grid's block lists and the block it is listed under.
int32_t& AssemblyWorldGridRef(Assembly* assembly);
int32_t& AssemblyWorldGridFragment(Assembly* assembly);

// The assembly list makes and destroys assemblies and keeps their ids here.
Assembly* CreateAssemblyObject();
void DestroyAssemblyObject(Assembly* assembly);
int32_t& AssemblyIDRef(Assembly* assembly);
// The handle index scripts name the assembly by.
int32_t GetAssemblyIDForScript(const Assembly* assembly);
int32_t& AssemblyPairIndexRef(Assembly* assembly);
bool& AssemblyActiveRef(Assembly* assembly);

// The report text of an assembly (joint break reports); nothing for null.
void AddAssemblyReport(Assembly* assembly, const std::string& text);
// The mount flags a blueprint's joint entry shares with its joint's record.
struct JointMountFlags
{
    bool mMountJoint = false;
    bool mAutoMountToObjects = false;
    bool mAutoMountToTerrain = false;
    bool mInvoluntary = false;
};
// Finds the joint entry of the assembly's blueprint built as that joint id and
// writes the flags into it (toEntry) or reads them from it; false without one.
bool ExchangeBlueprintJointMountFlags(Assembly* assembly, int32_t jointID, JointMountFlags& flags, bool toEntry);
// Old records name sound files under this prefix; "" for null.
std::string GetAssemblyLegacyPathPrefix(const Assembly* assembly);
// Tests whether an MO of that assembly may block a query: no robot, animal or played character.
bool IsAssemblyUnoccupied(Assembly* assembly);
// Structures never fade in or out.
bool AssemblyHasTag(const Assembly* assembly, const char* tag);
const std::string& GetAssemblyName(const Assembly* assembly);
// The MO's place among the assembly's MOs; 0 without an assembly or when it is not listed.
int32_t GetAssemblyMOIndex(const Assembly* assembly, const MO* mo);
float GetAssemblyMass(const Assembly* assembly);
Controller* GetAssemblyController(Assembly* assembly);
// The assembly pair matrices: the entry of two assemblies, or null when either
// index lies outside them. Kinds: 0 bounce, 1 overlap, 2 touched.
uint8_t* GetAssemblyPairEntry(const Assembly* a, const Assembly* b, int kind);
// The MO met first by a ray through the world grid that ignores the assembly's own MOs; null for none.
MO* AssemblyRayCastMO(Assembly* assembly, VectorF from, VectorF to);
// The fly-out link upkeep after each step (see Assembly::UpdateFlyOutAssemblies).
void UpdateAssemblyFlyOutAssemblies(Assembly* assembly);
void ClearAssemblyFlyOutPairs(Assembly* assembly);
// The assembly's root particle systems.
BasicArray<PS*>& AssemblyPSs(Assembly* assembly);
// The scene's step: the Build hook of an assembly built in the previous
// step, the Assembled and Update hooks of an active one, and the position
// cache that is renewed once per step.
void RunAssemblyBuildScript(Assembly* assembly, int32_t frame);
void RunAssemblyUpdateScripts(Assembly* assembly, int32_t frame);
bool IsAssemblyAtomizing(const Assembly* assembly);
void InvalidateAssemblyApproxPos(Assembly* assembly);
// The pieces of a broken MO take its place in the assembly.
void ReplaceAssemblyMO(Assembly* assembly, MO* broken, MO* first, MO* second);
MO* GetAssemblyMasterMO(const Assembly* assembly);
// The assembly's first MO, which its own rays pass through; null for none.
MO* GetAssemblyFirstMO(const Assembly* assembly);
bool IsAssemblyDead(const Assembly* assembly);

}  // namespace SLV
