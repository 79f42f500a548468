#include "world/scene/SceneOwners.h"

#include "world/scene/Scene.h"

// Every owner the holder hands out, with its accessor.
#define SLV_SCENE_OWNERS(X) \
    X(SceneFields, Fields) \
    X(SceneDayLight, DayLight) \
    X(SceneDrawLists, DrawLists) \
    X(SceneSounds, Sounds) \
    X(ScenePlayers, Players) \
    X(SceneQueries, Queries) \
    X(SceneHTMLElements, HTMLElements) \
    X(SceneRequests, Requests) \
    X(SceneIdentity, Identity) \
    X(SceneTerrain, Terrain) \
    X(SceneMeasureLines, MeasureLines) \
    X(ScenePhysics, Physics) \
    X(SceneCameras, Cameras) \
    X(SceneDrawing, Drawing) \
    X(SceneEditorState, EditorState) \
    X(SceneCameraFraming, CameraFraming) \
    X(SceneTimers, Timers) \
    X(SceneConstructs, Constructs) \
    X(SceneTools, Tools) \
    X(SceneCopies, Copies) \
    X(SceneAssemblyMoves, AssemblyMoves) \
    X(SceneServices, Services) \
    X(MaterialEffects, Effects) \
    X(SceneContent, Content) \
    X(SceneUpdate, Stepping) \
    X(SceneHolograms, Holograms) \
    X(SceneSetUp, Lifecycle) \
    X(SceneGrouping, Grouping) \
    X(SceneStatusLine, StatusLine) \
    X(BlueprintEditLoads, BlueprintLoads) \
    X(BlueprintUndo, EditedBlueprint) \
    X(SceneUndo, Undo) \
    X(SceneFileIO, FileIO) \
    X(BlueprintFileIO, BlueprintIO) \
    X(SceneActivityAssemblies, ActivityAssemblies)

namespace SLV {

namespace {

// Each owner's accessor, chosen by the owner's type. The holder hands some
// owners out only for change, so a const scene reaches them the same way.
#define SLV_PICK_OWNER(Type, Accessor) \
    Type& PickOwner(Scene& s, Type*) { return s.Accessor(); }
SLV_SCENE_OWNERS(SLV_PICK_OWNER)
#undef SLV_PICK_OWNER

}  // namespace

SceneCore* CoreOf(Scene* scene) { return scene; }
const SceneCore* CoreOf(const Scene* scene) { return scene; }

template <class Owner>
Owner* OwnerOf(Scene* scene)
{
    return scene ? &PickOwner(*scene, static_cast<Owner*>(nullptr)) : nullptr;
}

template <class Owner>
const Owner* OwnerOf(const Scene* scene)
{
    return OwnerOf<Owner>(const_cast<Scene*>(scene));
}

#define SLV_INSTANTIATE_OWNER(Type, Accessor) \
    template Type* OwnerOf<Type>(Scene*);     \
    template const Type* OwnerOf<Type>(const Scene*);
SLV_SCENE_OWNERS(SLV_INSTANTIATE_OWNER)
#undef SLV_INSTANTIATE_OWNER

}  // namespace SLV
