// World copies of particle-system trees.
#include "foundation/File.h"
#include "gameplay/SceneContent.h"
#include "particles/PS.h"
#include "world/LayerList.h"
#include "world/SceneEditMode.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneStep.h"

namespace SLV {

// Returns null for a null source or when the list gives no new system. The copy gets its content
// through a save and load round trip and its identity, time step, gravity and seed from this
// scene.
PS* SceneContent::AddPSCopy(PS* source, bool useStateFile, LayerList* sourceLayers)
{
    if (!source)
        return nullptr;
    PS* ps = mLists.mPSs.AddPS();
    if (!ps)
        return nullptr;
    ps->mScene = mNames.mScene;
    ps->mSceneID = mMode.mNextEditId++;
    ps->SetTimeStep(mStep.mDt);
    ps->SetSceneGravity(mFields->mGravity);
    ps->mRandomGenerator.SetSeed(NextSeed());
    if (useStateFile)
    {
        File& state = source->GetCachedStream();
        // An earlier read may have left the stream at another position.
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
    // Layers are remapped from the source's list before the tree is filed under this scene's
    // layers.
    if (sourceLayers)
        ps->RemapLayer(&mLists.mLayers, sourceLayers);
    mLists.mLayers.AddPSTree(ps);
    return ps;
}

}  // namespace SLV
