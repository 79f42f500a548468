// The material list's view of the "Material PSs" library and of the scene
// that loads its files (physics/materials/MaterialLinks.h).
#include "physics/materials/MaterialLinks.h"

#include "assembly/Assembly.h"
#include "persistence/FileLibrary.h"
#include "world/SceneFields.h"
#include "world/scene/Scene.h"

namespace SLV {

int GetMaterialPSFileCount()
{
    return gMaterialPSLib ? gMaterialPSLib->mFiles.files.count : 0;
}

std::u16string GetMaterialPSFileName(int index)
{
    if (!gMaterialPSLib || index < 0 || index >= gMaterialPSLib->mFiles.files.count)
        return {};
    return gMaterialPSLib->mFiles.files.strings[size_t(index)];
}

Assembly* LoadMaterialPSAssembly(Scene* scene, const std::u16string& fileName)
{
    return scene ? scene->LoadMaterialPSAssembly(fileName) : nullptr;
}

PS* GetAssemblyFirstPS(Assembly* assembly)
{
    return assembly && assembly->mPSs.count > 0 ? assembly->mPSs.data[0] : nullptr;
}

void DeleteSceneAssembly(Scene* scene, Assembly* assembly)
{
    if (scene)
        scene->DeleteAssembly(assembly);
}

float GetSceneTimeStep(Scene* scene)
{
    return scene ? scene->mDt : 0.0f;
}

VectorF GetSceneGravity(Scene* scene)
{
    return scene ? scene->Fields().mGravity : VectorF();
}

}  // namespace SLV
