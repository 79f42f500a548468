#include "common/SharedOwners.h"

#include "common/SharedScene.h"
#include "world/scene/SceneOwnerList.h"
#include "world/scene/SceneOwners.h"

namespace SLV::test {

SceneCore& SharedCore() { return SharedScene(); }

Scene& SharedHolder() { return SharedScene(); }

namespace {

// The scene as it stands: cases call SharedCore() first, which resets it.
Scene& Current()
{
    return SharedSceneAsItStands();
}

}  // namespace

template <class Owner>
Owner& Shared()
{
    return *SLV::OwnerOf<Owner>(&Current());
}

template <class Owner>
Owner& OwnerOf(Scene& scene)
{
    return *SLV::OwnerOf<Owner>(&scene);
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

void ClearShared()
{
    Current().Clear();
}

#define SLV_INSTANTIATE(Type, Accessor) \
    template Type& Shared<Type>();      \
    template Type& OwnerOf<Type>(Scene&);
SLV_SCENE_OWNERS(SLV_INSTANTIATE)
#undef SLV_INSTANTIATE

}  // namespace SLV::test
