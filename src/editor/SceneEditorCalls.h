// The scene editor's answers to the scene's script methods (world's hook
// table), each on a selection made for the scene of the call.
#pragma once

#include "world/SceneEditorHooks.h"

namespace SLV {

class SceneEditorCalls : public SceneEditorHooks
{
public:
    void SelectTOsByTexture(Scene& scene, const std::u16string& path) override;
    void SelectTOsByDroppedTexture(Scene& scene) override;
    void SelectTOsByPPM(Scene& scene, float lower, float upper) override;
    void MoveSelectedXY(Scene& scene, const VectorF& offset) override;
    void ScaleSelected(Scene& scene, float percent, bool aboutCentroid) override;
    void RotateSelected(Scene& scene, float degrees, bool aboutCentroid) override;
    void FlipSelected(Scene& scene, bool vertical, bool aboutCentroid) override;
    std::string GetAllNamesInArray(Scene& scene, int32_t kind) override;
    void CreateMetaMapTO(Scene& scene, const std::u16string& texture, const VectorF& point) override;
    void DeleteMetaMapTO(Scene& scene, const std::u16string& texture) override;
    std::unique_ptr<SceneLayersEditing> LayersEditing(Scene& scene) override;
    std::unique_ptr<SceneTOEditing> TOEditing(Scene& scene) override;
    std::unique_ptr<SelectedObjectEditing> SelectedEditing(Scene& scene) override;
    PS* SelectedPS(Scene& scene, PS* fallback) override;
};

}  // namespace SLV
