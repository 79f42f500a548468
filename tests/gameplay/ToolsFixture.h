// The tools' fixture on the program's shared scene: a ground block of
// atomizable terrain, a player standing on it whose assembly carries the
// tool particle systems, and two blueprints in the library: "Crate", two
// boxes that may be copied when atomized, and "Post", one box held to the
// ground by a terrain mount. Steps run the whole scene update, and the
// player is driven by its simulated buttons.
#pragma once

#include <string>
#include <vector>

#include "foundation/Vector.h"
#include "physics/materials/Material.h"
#include "render/PictureFixtures.h"
#include "world/TO.h"

namespace SLV {

class Assembly;
class Construct;
class Controller;
class MO;
class SceneConstructs;
class SceneContent;
class ScenePlayers;
class SceneTools;
class SceneUpdate;
struct SceneCore;

namespace test {

class ToolsTest : public TextureFolderTest
{
public:
    static constexpr float GroundY = 100.0f;
    static constexpr float PlayerX = 512.0f;

protected:
    void SetUp() override;
    void TearDown() override;

    // A library blueprint of boxes of side 0.5 at the offsets; its file name.
    std::string SaveBlueprint(const std::string& base, const std::vector<VectorF>& boxes, bool terrainMount = false,
                              const std::string& tag = "");
    // A box MO of side at a point, in the scene's grid, joined to assembly when given.
    MO* Box(VectorF centre, float side, Assembly* assembly = nullptr);
    // An assembly of the library blueprint, built in the world.
    Assembly* Spawn(const std::string& file, VectorF at);
    // Fires the Atomizer once at the aim point, past its warm-up.
    void Shoot(VectorF aim);
    void Steps(int32_t n);
    void Press(int32_t bit);
    void Release(int32_t bit);
    void Click(int32_t bit);
    // The player aims at a point.
    void Aim(VectorF point);
    // The player chooses the blueprint and the next step shows its hologram.
    Construct* Choose(const std::string& file, VectorF aim);
    int32_t ConstructCount() const;
    Construct* ConstructAt(int32_t index) const;

    // The shared scene's core and the owners the cases work with.
    SceneCore* mCore = nullptr;
    SceneContent* mContent = nullptr;
    SceneConstructs* mConstructs = nullptr;
    SceneTools* mTools = nullptr;
    SceneUpdate* mUpdate = nullptr;
    ScenePlayers* mPlayers = nullptr;
    Controller* mPlayer = nullptr;
    Assembly* mBody = nullptr;
    TO mGround;
    Material mGroundMaterial;
    std::string mCrate;  // file names
    std::string mPost;
    std::vector<std::string> mWritten;
};

}  // namespace test
}  // namespace SLV
