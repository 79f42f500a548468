// A small world built in code for the world-drawing tests: layers of chosen
// lighting types over one 64 x 64 view (one unit per pixel), a white terrain
// object on each, a white sprite light, a movable object and a particle
// system, all drawn through a scene that is not set up (no world grid).
#pragma once

#include <memory>
#include <vector>

#include "particles/PS.h"
#include "physics/MO.h"
#include "render/Renderer.h"
#include "world/Light.h"
#include "world/scene/Scene.h"
#include "world/TO.h"

namespace SLV {
class TextureMan;
}

namespace SLV::test {

constexpr float WorldViewSize = 64.0f;

class WorldFixture
{
public:
    WorldFixture() = default;
    ~WorldFixture();
    WorldFixture(const WorldFixture&) = delete;
    WorldFixture& operator=(const WorldFixture&) = delete;

    // types[i] is the lighting type of the layer of index -i.
    void Build(TextureMan& textures, const std::vector<int32_t>& types);
    // A switched-on sprite light of the white texture, included in the scene.
    Light* AddLight(const VectorF& position, float radius);
    // A movable object of the scene, not in its list.
    MO* AddMO();
    // A particle system with one particle at the position, filed in the layer.
    PS* AddPS(const VectorF& position, int32_t layer);
    Layer& LayerAt(int32_t index) { return *mScene->mLayers.GetLayer(index); }
    // The terrain object of a layer index (the first ones made are the layers' own).
    TO& TOAt(int32_t index) { return *mTOs[size_t(int32_t(mScene->mLayers.GetCount()) - 1 + index)]; }

    std::unique_ptr<Scene> mScene;
    std::vector<std::unique_ptr<TO>> mTOs;
    std::vector<std::unique_ptr<PS>> mPSs;
    std::unique_ptr<MO> mMO;
    Texture* mWhite = nullptr;
    TextureMan* mTextures = nullptr;
};

// GLMesh of a mesh as the renderer made it; null before its first draw.
inline GLMesh* GLMeshOf(const Mesh& mesh)
{
    return mesh.mGLMeshHandle ? mesh.mGLMeshHandle->mMesh : nullptr;
}

}  // namespace SLV::test
