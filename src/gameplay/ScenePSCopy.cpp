// World copies of particle-system trees.
#include "foundation/File.h"
#include "gameplay/SceneContent.h"
#include "particles/PS.h"
#include "world/LayerList.h"
#include "world/SceneCore.h"
#include "world/SceneFields.h"

namespace SLV {

PS* SceneContent::AddPSCopy(PS* source, bool useStateFile, LayerList* sourceLayers)
{
    if (!source)
        return nullptr;
    PS* ps = mCore.mPSs.AddPS();
    if (!ps)
        return nullptr;
    ps->mScene = mCore.mScene;
    ps->mSceneID = mCore.mNextEditId++;
    ps->SetTimeStep(mCore.mDt);
    ps->SetSceneGravity(mFields->mGravity);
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
        ps->RemapLayer(&mCore.mLayers, sourceLayers);
    mCore.mLayers.AddPSTree(ps);
    return ps;
}

}  // namespace SLV
