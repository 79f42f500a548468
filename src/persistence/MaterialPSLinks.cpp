// The material list's view of the "Material PSs" library and of the scene
// that loads its files (physics/materials/MaterialLinks.h).
#include "physics/materials/MaterialLinks.h"

#include "assembly/Assembly.h"
#include "gameplay/SceneContent.h"
#include "persistence/FileLibrary.h"
#include "world/SceneFields.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

int FileCount()
{
    return gMaterialPSLib ? gMaterialPSLib->mFiles.files.count : 0;
}

std::u16string FileName(int index)
{
    if (!gMaterialPSLib || index < 0 || index >= gMaterialPSLib->mFiles.files.count)
        return {};
    return gMaterialPSLib->mFiles.files.strings[size_t(index)];
}

Assembly* LoadAssembly(Scene* scene, const std::u16string& fileName)
{
    return scene->Content().LoadMaterialPSAssembly(fileName);
}

PS* FirstPS(Assembly* assembly)
{
    return assembly && assembly->mPSs.count > 0 ? assembly->mPSs.data[0] : nullptr;
}

void DeleteAssembly(Scene* scene, Assembly* assembly)
{
    scene->Content().DeleteAssembly(assembly);
}

float TimeStep(Scene* scene)
{
    return scene->mDt;
}

VectorF Gravity(Scene* scene)
{
    return scene->Fields().mGravity;
}

}  // namespace

void LinkMaterialPSLibrary()
{
    MaterialLinks& links = gMaterialLinks;
    links.fileCount = FileCount;
    links.fileName = FileName;
    links.loadAssembly = LoadAssembly;
    links.firstPS = FirstPS;
    links.deleteAssembly = DeleteAssembly;
    links.timeStep = TimeStep;
    links.gravity = Gravity;
}

}  // namespace SLV
