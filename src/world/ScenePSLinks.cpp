// The scene calls of particles/PSLinks.h and the scene's PS refresh list.

#include "foundation/Strings.h"
#include "particles/PSLinks.h"
#include "physics/MOList.h"
#include "world/SceneFields.h"
#include "world/SceneIdentity.h"
#include "world/SceneSounds.h"
#include "world/scene/Scene.h"

namespace SLV {

// Nothing here checks whether the PS is already queued, so it can stand in the list several times;
// UnqueuePSReindex allows for that.
void Scene::QueuePSReindex(PS* ps)
{
    mPSsToReindex.Add(ps);
}

void Scene::UnqueuePSReindex(PS* ps)
{
    // Every occurrence goes: a PS queued twice must not outlive itself in the queue.
    int32_t kept = 0;
    // Compacts in place and keeps the order: removing A from A, B, A, C writes B and C to the
    // first two slots and sets the count to 2. The write index never passes the read index, so no
    // entry is lost.
    for (int32_t i = 0; i < mPSsToReindex.count; ++i)
        if (mPSsToReindex.data[i] != ps)
            mPSsToReindex.data[kept++] = mPSsToReindex.data[i];
    mPSsToReindex.count = kept;
}

WorldGrid* GetSceneWorldGridForPS(Scene* scene)
{
    // A scene that was never set up has no grid to collide with.
    return scene && scene->mWorldGrid.mInitialised ? &scene->mWorldGrid : nullptr;
}

// The scene must not be null here, nor in the other calls below that use it without a test.
int32_t GetSceneFrameForPS(Scene* scene)
{
    return scene->mFrame;
}

bool IsSceneInEditModeForPS(Scene* scene)
{
    return scene->mEditMode;
}

VectorF GetSceneCameraPointForPS(Scene* scene)
{
    return scene->GetFinalCamera().mPosition;
}

VectorF RotateSceneVectorForGravityForPS(Scene* scene, const VectorF& vector, const VectorF& point)
{
    return scene->Fields().RotateVectorForGravity(vector, point);
}

VectorF GetSceneCentreForPS(Scene* scene)
{
    return scene->Fields().mGravityCenter;
}

// This is the scene's one gravity vector, the same for every point, unlike the rotation above,
// which is given a point.
VectorF GetSceneConstantGravityForPS(Scene* scene)
{
    return scene->Fields().mGravity;
}

void MakeSceneExplosionWaveForPS(Scene* scene, const VectorF& position, float radius, float power,
                                 float breakRadius, float breakPower, float delay)
{
    scene->MakeExplosionWave(position, radius, power, breakRadius, breakPower, delay);
}

void QueuePSReindexForPS(Scene* scene, PS* ps)
{
    scene->QueuePSReindex(ps);
}

void UnqueuePSReindexForPS(Scene* scene, PS* ps)
{
    scene->UnqueuePSReindex(ps);
}

// While the scene has no layers, index 0 stands for the main one. Otherwise the layer's own flag
// decides, and an index without a layer gives false.
bool IsSceneMainLayerForPS(Scene* scene, int32_t layer)
{
    const LayerList& layers = scene->mLayers;
    if (layers.mLayers.count == 0)
        return layer == 0;
    const Layer* found = layers.GetLayer(layer);
    return found && found->mIsMainLayer;
}

// The trailing backslash is part of the result, so it can be put directly in front of a file name.
// Without a scene or an author the result is empty and adds no folder.
std::string GetSceneAuthorFolderForPS(Scene* scene)
{
    return scene && !scene->Identity().mAuthor.empty() ? EscapeFileName(scene->Identity().mAuthor) + "\\" : std::string();
}

void AddPSToSceneLayersForPS(Scene* scene, PS* ps)
{
    scene->mLayers.AddPS(ps);
}

void RemovePSFromSceneLayersForPS(Scene* scene, PS* ps)
{
    scene->mLayers.RemovePS(ps);
}

// Carries a layer index from one layer list to another by looking in the target for the source
// layer's parallax factor. If the source has no layer at that index, the index comes back
// unchanged.
int32_t FindLayerByParallaxForPS(LayerList* target, LayerList* source, int32_t index)
{
    const Layer* layer = source->GetLayer(index);
    return layer ? target->FindLayerByParallax(index, layer->mParallaxFactor) : index;
}

bool IsSceneEditIdUniqueForPS(Scene* scene, int32_t id, const void* object)
{
    return scene->IsEditIdUnique(id, object);
}

// Returns the current value and moves the counter on: at 41 the caller gets 41 and the next one
// 42. Whether the id is already in use is not tested here.
int32_t TakeSceneEditIdForPS(Scene* scene)
{
    return scene->mNextEditId++;
}

PS* GetSceneSelectedPSForPS(Scene* scene)
{
    return scene->GetSelectedPS();
}

MO* FindSceneMOForPS(Scene* scene, int32_t id)
{
    return scene->mMOs.GetMOByID(id);
}

// Deletion goes by index, so the PS is looked up first. The loop ends right after it, since the
// indices it was walking no longer hold. A PS that is not in the list is ignored.
void DeleteScenePSForPS(Scene* scene, PS* ps)
{
    PSList& list = scene->mPSs;
    for (int32_t i = 0; i < list.mPSs.count; ++i)
        if (list.mPSs.data[i] == ps)
        {
            list.DeletePS(i);
            return;
        }
}

void PlaySceneEffectSoundForPS(Scene* scene, SoundSet* set, const VectorF& point)
{
    scene->Sounds().PlayEffectSound(set, point);
}

// From here on the calls do nothing when the scene is null.
void DentTOForPS(Scene* scene, TO* to, const VectorF& point, const VectorF& velocity, const VectorF& normal)
{
    if (scene)
        scene->DentTO(to, point, velocity, normal);
}

void DentMOForPS(Scene* scene, MO* mo, const VectorF& point, const VectorF& velocity, const VectorF& normal,
                 float decalSize, int32_t edge)
{
    if (scene)
        scene->DentMO(mo, point, velocity, normal, decalSize, edge);
}

// The velocity is a non-const reference, here and in the exit wound, so the scene can change the
// caller's value; the dent calls only read it.
void EntryWoundMOForPS(Scene* scene, MO* mo, int32_t triangle, const VectorF& point, VectorF& velocity,
                       float weight, float decalSize, int32_t edge)
{
    if (scene)
        scene->EntryWoundMO(mo, triangle, point, velocity, weight, decalSize, edge);
}

void ExitWoundMOForPS(Scene* scene, MO* mo, int32_t triangle, const VectorF& point, VectorF& velocity,
                      float decalSize, int32_t edge)
{
    if (scene)
        scene->ExitWoundMO(mo, triangle, point, velocity, decalSize, edge);
}

void HeatMOByParticleForPS(Scene* scene, MO* mo, int32_t edge, float heat)
{
    if (scene)
        scene->HeatMOByParticle(mo, edge, heat);
}

void EtchMOByParticleForPS(Scene* scene, MO* mo, int32_t edge, float power, float meltSpeed)
{
    if (scene)
        scene->EtchMOByParticle(mo, edge, power, meltSpeed);
}

}  // namespace SLV
