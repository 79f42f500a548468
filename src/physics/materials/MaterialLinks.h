// What the material list asks of the higher layers when it builds its
// particle systems: the material PS library's files and the scene that loads
// them. The list holds its table; the program fills it once where it makes
// the list (world/scene/SceneLinkTables.h: LinkMaterialList, which calls the
// libraries' part in persistence/MaterialPSLinks.cpp), and a test fills its
// own. Without libraries there are no files, so the scene hooks are never
// asked.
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

}  // namespace SLV
