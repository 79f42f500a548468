// The scene calls of particles/PSLinks.h and the scene's PS refresh list.
#include "world/scene/ScenePSLinks.h"

#include "world/SceneCameras.h"

#include "foundation/Strings.h"
#include "gameplay/SceneContent.h"
#include "gameplay/SceneCopies.h"
#include "particles/PSLinks.h"
#include "physics/MOList.h"
#include "world/SceneDrawing.h"
#include "world/SceneEditMode.h"
#include "world/SceneFields.h"
#include "world/SceneIdentity.h"
#include "world/SceneLists.h"
#include "world/ScenePhysics.h"
#include "world/SceneSounds.h"
#include "world/SceneStep.h"
#include "world/SceneWorldCalls.h"
#include "world/SceneWorldLinks.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

// Null means there is nothing to collide with, both for a missing scene and for one whose grid is
// not initialised, so callers must check the result.
WorldGrid* SceneWorldGrid(Scene* scene)
{
    // A scene that was never set up has no grid to collide with.
    return scene && scene->mLists->mWorldGrid.mInitialised ? &scene->mLists->mWorldGrid : nullptr;
}

// Like most hooks here, this needs a scene that is not null. The ones that accept null test for it
// themselves.
int32_t SceneFrame(Scene* scene)
{
    return scene->mStep->mFrame;
}

bool IsSceneInEditMode(Scene* scene)
{
    return scene->mMode->mEditMode;
}

VectorF SceneCameraPoint(Scene* scene)
{
    return scene->Cameras().GetFinalCamera().mPosition;
}

VectorF RotateSceneVectorForGravity(Scene* scene, const VectorF& vector, const VectorF& point)
{
    return scene->Fields().RotateVectorForGravity(vector, point);
}

// This is the gravity centre, returned whether or not gravity is radial at the moment.
VectorF SceneCentre(Scene* scene)
{
    return scene->Fields().mGravityCenter;
}

// Returns the uniform gravity vector as stored, without looking at the radial setting.
VectorF SceneConstantGravity(Scene* scene)
{
    return scene->Fields().mGravity;
}

void MakeSceneExplosionWave(Scene* scene, const VectorF& position, float radius, float power, float breakRadius,
                            float breakPower, float delay)
{
    scene->Physics().MakeExplosionWave(position, radius, power, breakRadius, breakPower, delay);
}

void QueuePSReindex(Scene* scene, PS* ps)
{
    scene->Drawing().QueuePSReindex(ps);
}

void UnqueuePSReindex(Scene* scene, PS* ps)
{
    scene->Drawing().UnqueuePSReindex(ps);
}

// A scene without layers treats index 0 as its main layer. Once there are layers the flag decides,
// and an index that finds no layer gives false.
bool IsSceneMainLayer(Scene* scene, int32_t layer)
{
    const LayerList& layers = scene->mLists->mLayers;
    if (layers.mLayers.count == 0)
        return layer == 0;
    const Layer* found = layers.GetLayer(layer);
    return found && found->mIsMainLayer;
}

// The name is escaped for use in a path and ends in a backslash, so a file name can be put
// straight after it: abc becomes abc\. Without a scene or an author the result is empty and adds
// no folder.
std::string SceneAuthorFolder(Scene* scene)
{
    return scene && !scene->Identity().mAuthor.empty() ? EscapeFileName(scene->Identity().mAuthor) + "\\" : std::string();
}

// The path stays empty when there is no scene or the lookup writes nothing. The kind is needed for
// the call but not passed on, and no library item is asked for.
std::u16string BlueprintTexturePath(Scene* scene, const std::string& name)
{
    std::u16string path;
    int32_t kind = -1;
    if (scene)
        CallsOf(*scene->mNames).FindBlueprintTexture(scene, name, path, kind, nullptr);
    return path;
}

void AddPSToSceneLayers(Scene* scene, PS* ps)
{
    scene->mLists->mLayers.AddPS(ps);
}

// Takes out this PS alone and ignores whether it was found. Its child PSs are left to the caller.
void RemovePSFromSceneLayers(Scene* scene, PS* ps)
{
    scene->mLists->mLayers.RemovePS(ps);
}

// Translates a layer index from one list to another by the layer's parallax factor, with the old
// index as a further hint. If the source list has no such layer, the index comes back unchanged.
int32_t FindLayerByParallax(LayerList* target, LayerList* source, int32_t index)
{
    const Layer* layer = source->GetLayer(index);
    return layer ? target->FindLayerByParallax(index, layer->mParallaxFactor) : index;
}

bool IsSceneEditIdUnique(Scene* scene, int32_t id, const void* object)
{
    return scene->Content().IsEditIdUnique(id, object);
}

// Hands out the present number and then moves on, so with 8 stored the caller gets 8 and the next
// one 9. Each call uses up an id.
int32_t TakeSceneEditId(Scene* scene)
{
    return scene->mMode->mNextEditId++;
}

PS* SceneSelectedPS(Scene* scene)
{
    return scene->Copies().GetSelectedPS();
}

MO* FindSceneMO(Scene* scene, int32_t id)
{
    return scene->mLists->mMOs.GetMOByID(id);
}

// The list deletes by index, so the pointer is searched for first. The search ends at the match,
// because the deletion changes the list, and a PS that is not in it is left alone.
void DeleteScenePS(Scene* scene, PS* ps)
{
    PSList& list = scene->mLists->mPSs;
    for (int32_t i = 0; i < list.mPSs.count; ++i)
        if (list.mPSs.data[i] == ps)
        {
            list.DeletePS(i);
            return;
        }
}

void PlaySceneEffectSound(Scene* scene, SoundSet* set, const VectorF& point)
{
    scene->Sounds().PlayEffectSound(set, point);
}

}  // namespace

// Sets only the hooks answered in this source. The dent, wound, heat and etch entries of the same
// table are filled separately by LinkEffectsToParticles, so the table is complete only after both
// have run.
void LinkScenesToParticles(PSSceneLinks& links)
{
    links.sceneWorldGrid = SceneWorldGrid;
    links.sceneFrame = SceneFrame;
    links.isSceneInEditMode = IsSceneInEditMode;
    links.sceneCameraPoint = SceneCameraPoint;
    links.rotateSceneVectorForGravity = RotateSceneVectorForGravity;
    links.sceneCentre = SceneCentre;
    links.sceneConstantGravity = SceneConstantGravity;
    links.makeSceneExplosionWave = MakeSceneExplosionWave;
    links.queuePSReindex = QueuePSReindex;
    links.unqueuePSReindex = UnqueuePSReindex;
    links.isSceneMainLayer = IsSceneMainLayer;
    links.sceneAuthorFolder = SceneAuthorFolder;
    links.blueprintTexturePath = BlueprintTexturePath;
    links.addPSToSceneLayers = AddPSToSceneLayers;
    links.removePSFromSceneLayers = RemovePSFromSceneLayers;
    links.findLayerByParallax = FindLayerByParallax;
    links.isSceneEditIdUnique = IsSceneEditIdUnique;
    links.takeSceneEditId = TakeSceneEditId;
    links.sceneSelectedPS = SceneSelectedPS;
    links.findSceneMO = FindSceneMO;
    links.deleteScenePS = DeleteScenePS;
    links.playSceneEffectSound = PlaySceneEffectSound;
}

}  // namespace SLV
