// A blueprint a player builds with the Assembler: the assembly that grows
// piece by piece in the world and the hologram that shows the finished shape.
// The scene's construct list owns the records.
#pragma once

#include <cstdint>
#include <string>

#include "assembly/AssemblySceneLinks.h"
#include "foundation/DefaultMan.h"
#include "foundation/ObjectSerial.h"
#include "foundation/Vector.h"

namespace SLV {

class Controller;
class Scene;

class Construct : public AssemblySceneLinkCalls
{
public:
    // "Construct, BP name: " and the blueprint name.
    std::string ToString() const { return "Construct, BP name: " + mBlueprintName; }
    // The file name ("Crate.png") and the name, up to its last dot ("Crate").
    void SetBlueprintFile(const std::string& file);
    // The hologram's MOs start their flicker over, and the particles other
    // assemblies hung on those MOs are cleared.
    void RestartHologramFlicker();
    VectorF GetPosition() const { return mPosition; }
    VectorF GetOffset() const { return mPlacementOffset; }

    int32_t mID = -1;
    ObjectSerial mSerial;  // what script handles check the id against
    std::string mBlueprintFile;
    std::string mBlueprintName;
    Scene* mScene = nullptr;
    int32_t mAssemblyID = -1;          // in the scene's world assembly list
    int32_t mHologramAssemblyID = -1;  // in the scene's blueprint-editor list
    VectorF mPosition;
    float mOrientation = 0.0f;
    VectorF mPlacementOffset;  // requested position minus the hologram's approximate one
    Controller* mController = nullptr;  // who added it; not owned
    // Seconds before an unstarted, placed construct expires; -1 and -2 mark cancelled holograms.
    float mLifetime = 20.0f;
    bool mExpired = false;
    bool mHologramInvalid = false;  // tinted as not placeable
};

class ConstructList : public DefaultMan<Construct>
{
public:
    // A new construct at the end, selected when it is the first; null when the list cannot grow.
    Construct* Add() { return AddNew(); }
    // Closes the gap; a negative selection of a non-empty list becomes 0.
    bool Delete(int32_t index) { return RemoveAt(index); }
};

}  // namespace SLV
