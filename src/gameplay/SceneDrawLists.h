// What the drawing and the editor ask of the scene once per frame: the
// assemblies near the view and their MOs in draw order, the textures in use,
// texture reload notices, the gravity grid overlay, the fade colour and the
// edit-mode switches. The view is the caller's camera.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/BasicArray.h"
#include "foundation/Color.h"
#include "foundation/Vector.h"

namespace SLV {

class Assembly;
class Camera;
class Mesh;
class MO;
class SceneDayLight;
class SceneFields;
class SceneTerrain;
class Texture;
struct SceneCore;
struct SceneEditMode;
struct SceneRuntime;
struct SceneLists;
struct BlueprintEditLists;

class SceneDrawLists
{
public:
    SceneDrawLists(SceneCore& core, SceneFields& fields, SceneDayLight& dayLight, SceneTerrain& terrain);
    SceneDrawLists(const SceneDrawLists&) = delete;
    SceneDrawLists& operator=(const SceneDrawLists&) = delete;

    // The assemblies near the camera's view, then their MOs in draw order.
    void ComputeVisibleMOs(const Camera& camera);
    void SortVisibleMOs();
    // The MOs near the camera's view take the pose of the scene's last step:
    // their drawing meshes are rebuilt once for each step the scene ran.
    void RefreshVisibleMOMeshes(const Camera& camera);
    void CollectUsedTextures(BasicArray<Texture*>& list);
    void OnTextureFileChanged(const std::u16string& fileName);
    void ReloadPSTextures();
    std::string GetLightSelectedInfo() const;
    // The grid around the camera's position, turned along the gravity there.
    void BuildGravityGridMesh(Mesh& mesh, const Camera& camera);
    ColorRGBA GetFadeColor() const;
    // Modes 0 (scene) to 10 (tests); 11 and anything else are ignored.
    void SetEditWhat(int32_t mode);
    // The sub-state of the edit mode, back to 0 with each new mode.
    int32_t mEditWhatState = 0;
    // Empties the editor's four active-set lists, keeping room for 64 each.
    void ClearEditLists();
    // Clears the lists when editing, then the edit flag.
    void LeaveEditMode();

    // The assemblies near the view and the MOs to draw, in draw order; rebuilt
    // each frame, sized by the scene's reset for every assembly and MO.
    BasicArray<Assembly*> mAssemblyScratch;
    BasicArray<MO*> mMOScratch;
    // What the renderer lays over the picture: an override from 0 on, else the progress.
    float mLoadingFadeOverride = -1.0f;
    float mLoadingFadeProgress = -1.0f;

private:
    SceneEditMode& mMode;
    SceneRuntime& mRuntime;
    SceneLists& mLists;
    BlueprintEditLists& mEditLists;
    SceneFields& mFields;
    SceneDayLight& mDayLight;
    SceneTerrain& mTerrain;
    // The circle's segments before they go into the mesh, kept between frames.
    BasicArray<VectorF> mCirclePoints;
    BasicArray<ColorRGBA> mCircleColors;
};

}  // namespace SLV
