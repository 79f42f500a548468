/*
 * Copies layers, terrain objects, lights and particle systems out of another scene's lists, and
 * turns a particle-system tree into a pending library save. A clone is first added to this scene's
 * list and given an edit id, then loaded from the record its source wrote into a temporary File.
 * Layers have to be copied before terrain objects, because CopyLayersFrom refuses once there are
 * some. The PS saves all meet in SavePSTree, which wraps a copy of the whole tree in an assembly
 * and leaves it in the one pending request.
 */
#include "gameplay/SceneCopies.h"

#include <memory>

#include "assembly/Assembly.h"
#include "foundation/File.h"
#include "foundation/PathText.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "gameplay/SceneContent.h"
#include "particles/PS.h"
#include "particles/PSList.h"
#include "world/BlueprintEditLists.h"
#include "world/LayerList.h"
#include "world/Light.h"
#include "world/LightList.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorHooks.h"
#include "world/SceneEditorState.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneStep.h"
#include "world/SceneTerrain.h"
#include "world/SceneWorldCalls.h"
#include "world/TO.h"

namespace SLV {

namespace {

// Compares addresses only, so a pointer to an assembly that is already deleted can be asked about
// without being read.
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
    // Cuts at the last separator or drive colon: "a/b\fire.txt" becomes "fire.txt".
    const size_t cut = decoded.find_last_of("\\/:");
    std::string name = cut == std::string::npos ? decoded : decoded.substr(cut + 1);
    // A name of nothing but dots, and the empty rest of "fx/", come back empty, which SavePSTree
    // treats as refused.
    if (name.find_first_not_of('.') == std::string::npos)
        return {};
    return name;
}

}  // namespace

SceneCopies::SceneCopies(SceneCore& core, SceneContent& content, SceneTerrain& terrain, SceneFields& fields,
                         SceneEditorState& editorState)
    : SceneParts(PartsOf(core)),
      mContent(content),
      mTerrain(terrain),
      mFields(fields),
      mEditorState(editorState)
{
}

bool SceneCopies::CopyLayersFrom(const LayerList& source)
{
    // With terrain objects present the layer list is left as it was, and the caller gets false.
    if (mTerrain.mTOs.count > 0)
        return false;
    File file;
    source.Save(file);
    // Writing leaves the position behind the record, so it is rewound before the load.
    file.Seek(0);
    mLists.mLayers.Load(file);
    return true;
}

bool SceneCopies::CloneSelectedTOsFrom(const DefaultMan<TO>& source)
{
    for (int32_t i = 0; i < source.count; ++i)
    {
        const TO& from = *source.data[i];
        if (!from.mSelected)
            continue;
        TO* to = mTerrain.AddTO();
        // When no more can be added the loop stops, the clones made so far stay, and the result is
        // still true.
        if (!to)
            break;
        to->mSceneId = mMode.mNextEditId++;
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
    for (int32_t i = 0; i < source.GetCount(); ++i)
    {
        const Light& from = *source.GetAt(i);
        // A selected light that is not included in the scene is passed over as well.
        if (!from.mSelected || !from.mIncludeInScene)
            continue;
        Light* light = mLists.mLights.AddLight(true);
        if (!light)
            break;
        PutInScene(*light, mNames);
        light->SetName("");
        light->SetIncludeInScene(true);
        light->mSceneID = mMode.mNextEditId++;
        File file;
        from.Save(file);
        file.Seek(0);
        light->Load(file, false);
        // An id the record brings that another object holds is replaced.
        light->SetIncludeInScene(true);
    }
    return true;
}

bool SceneCopies::CloneSelectedPSsFrom(const PSList& source)
{
    for (int32_t i = 0; i < source.mPSs.count; ++i)
    {
        PS& from = *source.mPSs.data[i];
        if (!from.mSelected || !from.mIncludeInScene)
            continue;
        PS* ps = mLists.mPSs.AddPS();
        if (!ps)
            break;
        ps->mScene = mNames.mScene;
        ps->mSceneID = mMode.mNextEditId++;
        ps->mName.clear();
        ps->SetTimeStep(mStep.mDt);
        ps->SetSceneGravity(mFields.mGravity);
        // The seed comes from this scene's generator, one step for each copy, so the copies do not
        // all start from the source's sequence.
        ps->mRandomGenerator.SetSeed(mContent.NextSeed());
        ps->mLayer = 0;
        mLists.mLayers.AddPSTree(ps);
        File file;
        from.Save(file);
        file.Seek(0);
        ps->Load(file, false, true);
        ps->SetIncludeInScene(true);
    }
    return true;
}

void SceneCopies::SavePSTree(const std::string& encodedFileName, PS* ps, const char16_t* folder)
{
    if (!ps)
        return;
    // Whichever node of the tree is given, the save starts from the root.
    PS* root = ps->GetRoot();
    const std::string fileName = PlainFileName(PercentDecode(encodedFileName));
    if (fileName.empty())
    {
        // Only a name that was reduced to nothing is logged; one that was empty from the start
        // ends quietly.
        if (!encodedFileName.empty())
            SLVLogger::Error("SavePSToPSLib - refused file name: " + encodedFileName);
        return;
    }
    LibraryLoad load;
    load.mPosition = root->ComputePosition();
    Assembly* assembly = mContent.LoadAssemblyFromLibrary(load);
    if (!assembly)
        return;
    assembly->mFilePath = StringToWString(fileName);
    const std::string title = MakeCleanName(GetFileTitle(fileName));
    assembly->mBlueprint.SetName(title);
    PS* copy = mContent.AddPSCopy(root, false, nullptr);
    if (!copy)
    {
        // The assembly is already in the scene by now, so a failed copy has to take it out again.
        mContent.DeleteAssembly(assembly);
        return;
    }
    assembly->AddPS(copy);
    // The blueprint needs an entry to match the PS just added. The setters below take no index, so
    // they follow AddPS directly.
    assembly->mBlueprint.AddPS();
    assembly->mBlueprint.PSSetName(title);
    assembly->mBlueprint.PSSetLayer(root->mLayer);
    RequestBlueprintSave(assembly, root, folder);
}

PS* SceneCopies::GetSelectedPS() const
{
    return mNames.mScene ? GetSceneEditorHooks().SelectedPS(*mNames.mScene, mMode.mEditedPS) : mMode.mEditedPS;
}

void SceneCopies::SelectParentPS()
{
    // At the root there is no parent, and the selection stays where it is.
    if (mEditorState.mEditChildPS && mEditorState.mEditChildPS->mParentPS)
        mEditorState.mEditChildPS = mEditorState.mEditChildPS->mParentPS;
}

void SceneCopies::SavePSToPSLib(const std::string& fileName)
{
    SavePSTree(fileName, GetSelectedPS(), u"Particle Systems");
}

void SceneCopies::SavePSToMaterialPSLib(const std::string& fileName, PS* ps)
{
    SavePSTree(fileName, ps, u"Material PSs");
}

void SceneCopies::RequestBlueprintSave(Assembly* assembly, PS* ps, const std::u16string& path)
{
    // There is a single slot: a new request replaces one not yet taken, and a null assembly
    // withdraws the request.
    mSaveBPRequested = assembly != nullptr;
    mEditorState.mSaveBPAssembly = assembly;
    mSaveBPPS = ps;
    mSaveBPPath = path;
}

void SceneCopies::SaveSelectedPSToPSLib()
{
    PS* ps = GetSelectedPS();
    if (!ps)
        return;
    PS* root = ps->GetRoot();
    // SavePSTree decodes its name, so a plain one is encoded first; otherwise a system named
    // "a%20b" would be saved as "a b". An unnamed root is not saved.
    if (!root->mName.empty())
        SavePSTree(PercentEncode(root->mName), root, u"Particle Systems");
}

Assembly* SceneCopies::GetPSSaveAssembly()
{
    // The assembly may have been deleted since the request, so it is looked up by address before
    // it is handed out.
    Assembly* a = mEditorState.mSaveBPAssembly;
    if (a &&
        (a == mMode.mEditAssembly || InList(mLists.mAssemblies, a) || InList(mEditLists.mBlueprintEditAssemblies, a)))
        return a;
    mEditorState.mSaveBPAssembly = nullptr;
    return nullptr;
}

}  // namespace SLV
