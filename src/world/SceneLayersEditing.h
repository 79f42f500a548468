// What the scene's script methods ask of the editor's layer, light and group
// work, which lives above the scripts (editor/SceneLayersEdit.h); the hooks
// of SceneEditorHooks.h hand one out for a scene.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Color.h"
#include "foundation/Vector.h"

namespace SLV {

// A pure interface without data: an implementer has to define every method below the destructor
// before it can be created. Many calls, such as LayerSetNotes and LightsMoveXY, name no target, so
// what they act on is state the implementer keeps, and callers have to set that up first.
class SceneLayersEditing
{
public:
    // Virtual, so that deleting through this type runs the implementer's own destructor.
    virtual ~SceneLayersEditing() = default;

    // Lists come back as one string by value, here and in the light and group calls, which keeps
    // editor types out of this header.
    virtual std::string GetLayersListArray() const = 0;
    virtual void SelectLayer(int32_t index) = 0;
    virtual void LayerSetParallaxFactor(float factor) = 0;
    virtual void LayersAdd() = 0;
    virtual void LayersDel() = 0;
    virtual ColorRGB LayerGetEditColor() const = 0;
    virtual void LayerSetNotes(const std::string& notes) = 0;
    virtual std::string LayerGetNotes() const = 0;
    virtual void LayersSelectTOs() = 0;
    virtual void LayersMoveTOsIntoSelLayer() = 0;

    virtual void SelectLightAtPoint(const VectorF& point) = 0;
    virtual void DeselectAllLights() = 0;
    virtual std::string GetAllLightsInArray() const = 0;
    virtual bool SelectEditBlueprintLight() = 0;
    virtual bool IsPointOnSelectedLight(const VectorF& point) const = 0;
    virtual void LightsMoveXY(const VectorF& delta) = 0;
    virtual void LightsScale(const VectorF& delta) = 0;
    virtual void LightsAdd() = 0;
    virtual void LightsClone() = 0;
    virtual void DeleteSelectedLight() = 0;
    virtual void SLI_SetName(const std::string& name) = 0;

    virtual void GroupsAdd() = 0;
    virtual void GroupsUpdateCurrent() = 0;
    virtual void GroupsRename(const std::string& name) = 0;
    virtual std::string GroupsGetName() const = 0;
    virtual bool GroupsSelect(int32_t index, bool add) = 0;
    virtual std::string GroupsGetInArray() const = 0;
    virtual std::string GroupsGetColorsInArray() const = 0;
    // Takes the group's index, unlike GroupsDel and GroupsRename, so a caller can ask about a
    // group without selecting it first.
    virtual bool IsGroupFullySelected(int32_t index) const = 0;
    virtual int32_t FindGroupOfObject(int32_t editId, bool skipFullySelected) const = 0;
    virtual bool GroupHasNoObjects(int32_t index) const = 0;
    virtual void GroupsDel() = 0;
    virtual bool GroupsCanAddNew() const = 0;
    virtual int32_t GroupsGetSelectedIndex() const = 0;
    virtual bool GroupsGetIncludeWhenSceneIsImported() const = 0;
    virtual void GroupsSetIncludeWhenSceneIsImported(bool on) = 0;
};

}  // namespace SLV
