#include "gameplay/SceneCopies.h"

#include "assembly/Assembly.h"
#include "foundation/File.h"
#include "foundation/PathText.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "gameplay/SceneContent.h"
#include "particles/PS.h"
#include "particles/PSList.h"
#include "world/LayerList.h"
#include "world/Light.h"
#include "world/LightList.h"
#include "world/SceneFields.h"
#include "world/scene/Scene.h"
#include "world/SceneTerrain.h"
#include "world/TO.h"

namespace SLV {

namespace {

bool InList(const AssemblyList& list, const Assembly* assembly)
{
    for (int32_t i = 0; i < list.count; ++i)
        if (list.data[i] == assembly)
            return true;
    return false;
}

// A decoded name from the pages, reduced to a plain file name: the pending
// save writes it below the library folder and nowhere else.
std::string PlainFileName(const std::string& decoded)
{
    const size_t cut = decoded.find_last_of("\\/:");
    std::string name = cut == std::string::npos ? decoded : decoded.substr(cut + 1);
    if (name.find_first_not_of('.') == std::string::npos)
        return {};
    return name;
}

}  // namespace

bool SceneCopies::CopyLayersFrom(const LayerList& source)
{
    if (mScene.Terrain().mTOs.count > 0)
        return false;
    File file;
    source.Save(file);
    file.Seek(0);
    mScene.mLayers.Load(file);
    return true;
}

bool SceneCopies::CloneSelectedTOsFrom(const DefaultMan<TO>& source)
{
    Scene& s = mScene;
    for (int32_t i = 0; i < source.count; ++i)
    {
        const TO& from = *source.data[i];
        if (!from.mSelected)
            continue;
        TO* to = s.Terrain().AddTO();
        if (!to)
            break;
        to->mSceneId = s.mNextEditId++;
        File file;
        from.Save(file);
        file.Seek(0);
        to->Load(file);
        to->ReloadTexture();
    }
    return true;
}

bool SceneCopies::CloneSelectedLightsFrom(const LightList& source)
{
    Scene& s = mScene;
    for (int32_t i = 0; i < source.GetCount(); ++i)
    {
        const Light& from = *source.GetAt(i);
        if (!from.mSelected || !from.mIncludeInScene)
            continue;
        Light* light = s.mLights.AddLight(true);
        if (!light)
            break;
        light->mScene = &s;
        light->SetName("");
        light->SetIncludeInScene(true);
        light->mSceneID = s.mNextEditId++;
        File file;
        from.Save(file);
        file.Seek(0);
        light->Load(file, false);
        if (!light->mIncludeInScene && (light->mSceneID < 0 || !s.IsEditIdUnique(light->mSceneID, light)))
            light->mSceneID = s.mNextEditId++;
        light->mIncludeInScene = true;
    }
    return true;
}

bool SceneCopies::CloneSelectedPSsFrom(const PSList& source)
{
    Scene& s = mScene;
    for (int32_t i = 0; i < source.mPSs.count; ++i)
    {
        PS& from = *source.mPSs.data[i];
        if (!from.mSelected || !from.mIncludeInScene)
            continue;
        PS* ps = s.mPSs.AddPS();
        if (!ps)
            break;
        ps->mScene = &s;
        ps->mSceneID = s.mNextEditId++;
        ps->mName.clear();
        ps->SetTimeStep(s.mDt);
        ps->SetSceneGravity(s.Fields().mGravity);
        ps->mRandomGenerator.SetSeed(s.mContent->NextSeed());
        ps->mLayer = 0;
        s.mLayers.AddPSTree(ps);
        File file;
        from.Save(file);
        file.Seek(0);
        ps->Load(file, false, true);
        if (!ps->mIncludeInScene && (ps->mSceneID < 0 || !s.IsEditIdUnique(ps->mSceneID, ps)))
            ps->mSceneID = s.mNextEditId++;
        ps->mIncludeInScene = true;
    }
    return true;
}

void SceneCopies::SavePSTree(const std::string& encodedFileName, PS* ps, const char16_t* folder)
{
    Scene& s = mScene;
    if (!ps)
        return;
    PS* root = ps->GetRoot();
    const std::string fileName = PlainFileName(PercentDecode(encodedFileName));
    if (fileName.empty())
    {
        if (!encodedFileName.empty())
            SLVLogger::Error("SavePSToPSLib - refused file name: " + encodedFileName);
        return;
    }
    Assembly* assembly =
        s.LoadBlueprintAssembly(false, std::string(), root->ComputePosition(), 0.0f, false, false, false, false);
    if (!assembly)
        return;
    assembly->mFilePath = StringToWString(fileName);
    const std::string title = MakeCleanName(GetFileTitle(fileName));
    assembly->mBlueprint.SetName(title);
    PS* copy = mScene.AddPSCopy(root, false, nullptr);
    if (!copy)
    {
        s.DeleteAssembly(assembly);
        return;
    }
    assembly->AddPS(copy);
    assembly->mBlueprint.AddPS();
    assembly->mBlueprint.PSSetName(title);
    assembly->mBlueprint.PSSetLayer(root->mLayer);
    s.RequestBlueprintSave(assembly, root, folder);
}

void SceneCopies::SaveSelectedPSToPSLib()
{
    PS* ps = mScene.GetSelectedPS();
    if (!ps)
        return;
    PS* root = ps->GetRoot();
    if (!root->mName.empty())
        SavePSTree(PercentEncode(root->mName), root, u"Particle Systems");
}

Assembly* SceneCopies::GetPSSaveAssembly()
{
    Scene& s = mScene;
    Assembly* a = s.mSaveBPAssembly;
    if (a && (a == s.mEditAssembly || InList(s.mAssemblies, a) || InList(s.mBlueprintEditAssemblies, a)))
        return a;
    s.mSaveBPAssembly = nullptr;
    return nullptr;
}

}  // namespace SLV
