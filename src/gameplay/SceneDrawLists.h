// What the drawing and the editor ask of the scene once per frame: the
// assemblies near the view and their MOs in draw order, the textures in use,
// texture reload notices, the gravity grid overlay, the fade colour and the
// edit-mode switches.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/BasicArray.h"
#include "foundation/Color.h"
#include "foundation/Vector.h"

namespace SLV {

class Mesh;
class Scene;
class Texture;

class SceneDrawLists
{
public:
    explicit SceneDrawLists(Scene& scene) : mScene(scene) {}

    void ComputeVisibleMOs();
    void SortVisibleMOs();
    void CollectUsedTextures(BasicArray<Texture*>& list);
    void OnTextureFileChanged(const std::u16string& fileName);
    void ReloadPSTextures();
    std::string GetLightSelectedInfo() const;
    void BuildGravityGridMesh(Mesh& mesh);
    ColorRGBA GetFadeColor() const;
    // Modes 0 (scene) to 10 (tests); 11 and anything else are ignored.
    void SetEditWhat(int32_t mode);
    void LeaveEditMode();

private:
    Scene& mScene;
    // The circle's segments before they go into the mesh, kept between frames.
    BasicArray<VectorF> mCirclePoints;
    BasicArray<ColorRGBA> mCircleColors;
};

}  // namespace SLV
