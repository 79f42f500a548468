// A small world built in code for the world-drawing tests: layers of chosen
// lighting types over one 64 x 64 view (one unit per pixel), a white terrain
// object on each, a white sprite light, a movable object and a particle
// system, all drawn through a scene that is not set up (no world grid),
// handed to the drawing as its core and owners (Frame()).
#pragma once

#include <memory>
#include <vector>

#include "common/DrawnScene.h"
#include "particles/PS.h"
#include "physics/MO.h"
#include "render/FrameRequest.h"
#include "render/Renderer.h"
#include "world/Light.h"
#include "world/SceneLists.h"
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

    // The scene alone, without layers or textures.
    void MakeScene();
    // types[i] is the lighting type of the layer of index -i.
    void Build(TextureMan& textures, const std::vector<int32_t>& types);
    // A switched-on sprite light of the white texture, included in the scene.
    Light* AddLight(const VectorF& position, float radius);
    // A movable object of the scene, not in its list.
    MO* AddMO();
    // A particle system with one particle at the position, filed in the layer.
    PS* AddPS(const VectorF& position, int32_t layer);
    Layer& LayerAt(int32_t index) { return *ListsOf(Core()).mLayers.GetLayer(index); }
    // The terrain object of a layer index (the first ones made are the layers' own).
    TO& TOAt(int32_t index) { return *mTOs[size_t(int32_t(ListsOf(Core()).mLayers.GetCount()) - 1 + index)]; }

    // The scene as the drawing takes it; valid once the scene is made.
    const FrameScene& Frame() const { return mScene->Frame(); }
    SceneCore& Core() const { return mScene->Core(); }
    SceneContent& Content() { return mScene->Content(); }

    std::unique_ptr<DrawnScene> mScene;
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
