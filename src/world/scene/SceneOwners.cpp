#include "world/scene/SceneOwners.h"

#include "world/scene/Scene.h"
#include "world/scene/SceneOwnerList.h"

namespace SLV {

namespace {

// Each owner's accessor, chosen by the owner's type; a const scene reaches
// them through the same path.
#define SLV_PICK_OWNER(Key, Type, Word) \
    Type& PickOwner(Scene& s, Type*)    \
    {                                   \
        return s.Word();                \
    }
SLV_SCENE_OWNERS(SLV_PICK_OWNER)
#undef SLV_PICK_OWNER

}  // namespace

SceneCore* CoreOf(Scene* scene)
{
    return scene;
}
const SceneCore* CoreOf(const Scene* scene)
{
    return scene;
}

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

#define SLV_INSTANTIATE_OWNER(Key, Type, Word) \
    template Type* OwnerOf<Type>(Scene*);     \
    template const Type* OwnerOf<Type>(const Scene*);
SLV_SCENE_OWNERS(SLV_INSTANTIATE_OWNER)
#undef SLV_INSTANTIATE_OWNER

}  // namespace SLV
