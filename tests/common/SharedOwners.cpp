#include "common/SharedOwners.h"

#include "common/SharedScene.h"

// Every owner the holder hands out, with its accessor.
#define SLV_SHARED_OWNERS(X) \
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

namespace SLV::test {

SceneCore& SharedCore() { return SharedScene(); }

namespace {

// The scene as it stands: cases call SharedCore() first, which resets it.
Scene& Current()
{
    return SharedSceneAsItStands();
}

// Each owner's accessor, chosen by the owner's type.
#define SLV_PICK(Type, Accessor) \
    Type& Pick(Scene& s, Type*)  \
    {                            \
        return s.Accessor();     \
    }
SLV_SHARED_OWNERS(SLV_PICK)
#undef SLV_PICK

}  // namespace

template <class Owner>
Owner& Shared()
{
    return Pick(Current(), static_cast<Owner*>(nullptr));
}

template <class Owner>
Owner& OwnerOf(Scene& scene)
{
    return Pick(scene, static_cast<Owner*>(nullptr));
}

SceneCore& CoreOf(Scene& scene)
{
    return scene;
}

void SceneDeleter::operator()(Scene* scene) const
{
    delete scene;
}

OwnScene MakeScene()
{
    return OwnScene(new Scene);
}

void ClearShared() { Current().Clear(); }

#define SLV_INSTANTIATE(Type, Accessor) \
    template Type& Shared<Type>();      \
    template Type& OwnerOf<Type>(Scene&);
SLV_SHARED_OWNERS(SLV_INSTANTIATE)
#undef SLV_INSTANTIATE

}  // namespace SLV::test
