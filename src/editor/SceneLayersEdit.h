// The edit pages' work on the scene's parallax layers, its lights and its
// object groups. Groups hold edit-IDs, never pointers, so an id whose object
// was deleted simply finds nothing. Made on demand for a scene, since
// it keeps nothing between calls; undo points are the caller's.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Color.h"
#include "foundation/DefaultMan.h"
#include "foundation/Vector.h"
#include "game/EditedScene.h"
#include "world/SceneLayersEditing.h"

namespace SLV {

class Light;
class SceneSelection;
struct SceneGroup;
struct SelectionInfo;

class SceneLayersEdit : public SceneLayersEditing
{
public:
    explicit SceneLayersEdit(const EditedScene& scene);

    // Layers: the selected one is the layer list's selected index.
    std::string GetLayersListArray() const override;
    void SelectLayer(int32_t index) override;
    void LayerSetParallaxFactor(float factor) override;
    void LayersAdd() override;
    // Refused for the main layer and for a layer holding terrain objects or
    // particle systems, whose layer numbers would go stale.
    void LayersDel() override;
    ColorRGB LayerGetEditColor() const override;
    void LayerSetNotes(const std::string& notes) override;
    std::string LayerGetNotes() const override;
    void LayersSelectTOs() override;
    void LayersMoveTOsIntoSelLayer() override;

    // Lights of the scene list; the blueprint editor's one is edited while
    // its light editing is on.
    void SelectLight(Light* light, bool exclusive);
    void SelectLightAtPoint(const VectorF& point) override;
    void DeselectAllLights() override;
    std::string GetAllLightsInArray() const override;
    bool SelectEditBlueprintLight() override;
    bool IsPointOnSelectedLight(const VectorF& point) const override;
    void LightsMoveXY(const VectorF& delta) override;
    void LightsScale(const VectorF& delta) override;
    void LightsAdd() override;
    Light* AddLightAt(const VectorF& point);
    void LightsClone() override;
    Light* CloneSelectedLightTo(const VectorF& point);
    void DeleteSelectedLight() override;
    void SLI_SetName(const std::string& name) override;

    // Object groups.
    void AddSelectionToGroup(SceneGroup* group);
    void GroupsAdd() override;
    void GroupsUpdateCurrent() override;
    void GroupsRename(const std::string& name) override;
    std::string GroupsGetName() const override;
    bool GroupsSelect(int32_t index, bool add) override;
    std::string GroupsGetInArray() const override;
    std::string GroupsGetColorsInArray() const override;
    bool IsGroupFullySelected(int32_t index) const override;
    int32_t FindGroupOfObject(int32_t editId, bool skipFullySelected) const override;
    bool GroupHasNoObjects(int32_t index) const override;
    void GroupsDel() override;
    bool GroupsCanAddNew() const override;
    int32_t GroupsGetSelectedIndex() const override;
    bool GroupsGetIncludeWhenSceneIsImported() const override;
    void GroupsSetIncludeWhenSceneIsImported(bool on) override;
    // Removes, from the last, every group none of whose ids names an object.
    void RemoveEmptyGroups();

private:
    Light* AddEditorLight(const VectorF& position);
    Light* CloneSelectedLight();
    SceneGroup* SelectedGroup() const;
    SceneSelection Selection() const;

    // The scene, and its selection summary and groups the edits use most.
    EditedScene mScene;
    SelectionInfo& mSelection;
    DefaultMan<SceneGroup>& mGroups;
};

// A group's id lists searched in the order TOs, PSs, activity entries, lights.
bool GroupContains(const SceneGroup& group, int32_t editId);

}  // namespace SLV
