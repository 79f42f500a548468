/*
 * Reads a particle-system file into a new PS of the scene's list and puts that PS into a new
 * assembly. The material route only adds its folder to the name. Every failure returns null.
 */
#include "world/SceneMaterialPSs.h"

#include "foundation/File.h"
#include "particles/PS.h"
#include "physics/AssemblyLinks.h"
#include "world/Scene.h"

namespace SLV {

namespace {

// The list deletes by index, so the pointer is searched for first; one that is not found changes
// nothing.
void DeleteScenePS(PSList& list, PS* ps)
{
    for (int i = list.mPSs.count - 1; i >= 0; --i)
        if (list.mPSs.data[i] == ps)
        {
            list.DeletePS(i);
            return;
        }
}

}  // namespace

Assembly* LoadSceneMaterialPSAssembly(Scene& scene, const std::u16string& fileName)
{
    if (fileName.empty())
        return nullptr;
    return LoadScenePSAssembly(scene, u"Material PSs\\" + fileName);
}

Assembly* LoadScenePSAssembly(Scene& scene, const std::u16string& path)
{
    File file;
    if (!file.Load(path) || file.GetSize() <= 0)
        return nullptr;
    PS* ps = scene.mPSs.AddPS();
    if (!ps)
        return nullptr;
    ps->SetTimeStep(scene.mDt);
    ps->SetSceneGravity(scene.mGravity);
    ps->Load(file, false, true);
    Assembly* assembly = CreateAssemblyObject();
    if (!assembly)
    {
        // Without this the PS would stay in the scene's list with no assembly holding it.
        DeleteScenePS(scene.mPSs, ps);
        return nullptr;
    }
    AssemblyPSs(assembly).Add(ps);
    return assembly;
}

}  // namespace SLV
