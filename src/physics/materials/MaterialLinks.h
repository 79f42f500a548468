// What the material list asks of the higher layers when it builds its
// particle systems: the material PS library's files and the scene that loads
// them. The libraries fill in their part when the first one is made
// (persistence/MaterialPSLinks.cpp), the scene its own when the first scene
// is made; replaceable in a test. Without libraries there are no files, so
// the scene hooks are never asked.
#pragma once

#include <string>

#include "foundation/Vector.h"

namespace SLV {

class Assembly;
class PS;
class Scene;

struct MaterialLinks
{
    // The files of the "Material PSs" library, in library order.
    int (*fileCount)() = nullptr;
    std::u16string (*fileName)(int index) = nullptr;
    // A library file loaded as a temporary assembly of the scene; null when it fails.
    Assembly* (*loadAssembly)(Scene* scene, const std::u16string& fileName) = nullptr;
    // The assembly's first particle system; null when it has none.
    PS* (*firstPS)(Assembly* assembly) = nullptr;
    void (*deleteAssembly)(Scene* scene, Assembly* assembly) = nullptr;
    float (*timeStep)(Scene* scene) = nullptr;
    VectorF (*gravity)(Scene* scene) = nullptr;
};

extern MaterialLinks gMaterialLinks;

}  // namespace SLV
