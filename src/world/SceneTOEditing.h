// What the scene's script methods ask of the editor's work on the selection
// (editor/SceneTOEdit.h); the hooks of SceneEditorHooks.h hand one out.
#pragma once

namespace SLV {

class Joint;
class MO;

class SceneTOEditing
{
public:
    virtual ~SceneTOEditing() = default;

    virtual void RandomColorizeSelectedTOs() = 0;
    virtual void SelectTOWithErrorPolygon() = 0;
    virtual void SelectOverlappingTOs() = 0;
    // Deletes the selection; true when anything went.
    virtual bool DeleteSelected() = 0;
    virtual void SelectTOsByBlur() = 0;
    virtual void SetSelectByBlur(float blur) = 0;
    virtual float GetSelectByBlur() const = 0;
    virtual MO* GetSelectedMO() = 0;
    virtual Joint* GetSelectedJoint() = 0;
};

}  // namespace SLV
