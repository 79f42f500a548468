// The game's materials file, "Scenes\slv_default_materials.xml" on the data
// drive, in the archive's XML form.
#pragma once

#include <string>

namespace SLV {

class MaterialMan;
class Scene;

extern const char16_t* const MaterialsFileName;

// Reads the file into the list, builds the material PSs through scene and
// loads the decal pictures; the list counts as unchanged afterwards. A file
// that cannot be read or parsed is reported with its name and changes
// nothing: the list keeps the materials it has. False then.
bool LoadMaterialsFile(MaterialMan& materials, Scene* scene, const std::u16string& fileName = MaterialsFileName);

}  // namespace SLV
