// World copies of particle-system trees.
#include "foundation/File.h"
#include "gameplay/SceneContent.h"
#include "particles/PS.h"
#include "world/LayerList.h"
#include "world/SceneFields.h"
#include "world/scene/Scene.h"

namespace SLV {

PS* SceneContent::AddPSCopy(PS* source, bool useStateFile, LayerList* sourceLayers)
{
    if (!source)
        return nullptr;
    PS* ps = mScene.mPSs.AddPS();
    if (!ps)
        return nullptr;
    ps->mScene = &mScene;
    ps->mSceneID = mScene.mNextEditId++;
    ps->SetTimeStep(mScene.mDt);
    ps->SetSceneGravity(mScene.Fields().mGravity);
    ps->mRandomGenerator.SetSeed(NextSeed());
    if (useStateFile)
    {
        File& state = source->GetCachedStream();
        state.Seek(0);
        ps->Load(state, false, true);
    }
    else
    {
        File record;
        source->Save(record);
        record.Seek(0);
        ps->Load(record, false, true);
    }
    ps->SetIncludeInScene(source->mIncludeInScene);
    if (sourceLayers)
        ps->RemapLayer(&mScene.mLayers, sourceLayers);
    mScene.mLayers.AddPSTree(ps);
    return ps;
}

}  // namespace SLV
