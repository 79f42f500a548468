/*
 * Loads the materials list from its XML file and then builds what depends on it, stopping before
 * the list is touched when the file fails.
 */
#include "game/MaterialsFile.h"

#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "physics/materials/MaterialMan.h"

namespace SLV {

const char16_t* const MaterialsFileName = u"Scenes\\slv_default_materials.xml";

bool LoadMaterialsFile(MaterialMan& materials, Scene* scene, const std::u16string& fileName)
{
    File file;
    file.ClearXml();
    if (!file.Load(fileName))
    {
        SLVLogger::Error("Materials file could not be read: " + WStringToString(fileName) +
                         "; the materials stay as they were");
        return false;
    }
    materials.Load(file);
    materials.LoadMaterialPSs(scene);
    materials.LoadDecalPictures();
    // Comes last, so a change mark that a load above may set is dropped.
    materials.mChanged = false;
    return true;
}

}  // namespace SLV
