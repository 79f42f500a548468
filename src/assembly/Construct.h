// A blueprint a player builds with the Assembler: the assembly that grows
// piece by piece in the world and the hologram that shows the finished shape.
// The scene's construct list owns the records.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/DefaultMan.h"
#include "foundation/Vector.h"

namespace SLV {

class Controller;
class Scene;

class Construct
{
public:
    // "Construct, BP name: " and the blueprint name.
    std::string ToString() const { return "Construct, BP name: " + mBlueprintName; }

    int32_t mID = -1;
    std::string mBlueprintFile;
    std::string mBlueprintName;
    Scene* mScene = nullptr;
    int32_t mAssemblyIndex = -1;  // in the scene's world assembly table
    int32_t mHologramIndex = -1;  // in the scene's second assembly table
    VectorF mPosition;
    float mOrientation = 0.0f;
    VectorF mOffset;  // requested position minus the approximate one
    Controller* mController = nullptr;  // who added it; not owned
    float mUnattendedTime = 20.0f;
    bool mUnattended = false;
    bool mIsRed = false;  // the hologram cannot be placed where it stands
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
