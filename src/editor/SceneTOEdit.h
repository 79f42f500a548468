// What SCENE editing does to its selection: cloning and deleting it, draw
// order and layer moves of terrain objects, and the script selections of
// terrain objects (overlapping ones, by blur). Made
// on demand for a scene (Of); the undo points are the caller's.
#pragma once

#include <cstdint>

#include "foundation/Vector.h"
#include "world/SceneTOEditing.h"

namespace SLV {

class Camera;
class Joint;
class MO;
class Scene;
class SceneFields;
class SceneTerrain;
class TO;
struct SceneCore;
struct SceneGroup;
struct SelectionInfo;
template <typename T>
struct DefaultMan;

class SceneTOEdit : public SceneTOEditing
{
public:
    SceneTOEdit(SceneCore& core, SceneTerrain& terrain, SceneFields& fields, SelectionInfo& selection,
                DefaultMan<SceneGroup>& groups, const Camera& editCamera);
    static SceneTOEdit Of(Scene& scene);

    // One unit to the right as the edit camera shows it.
    VectorF GetCloneOffset() const;
    // Terrain objects, then scene lights, PSs and activity entries; the
    // clones become the selection. True when anything was cloned.
    bool CloneSelected();
    // Deletes the selection; the terrain list's current entry moves to an
    // unselected object passed on the way, and groups left empty go.
    bool DeleteSelected();
    bool DeleteTOAt(int32_t index, bool upkeep);
    void ShowSelectedTOsAlphaInverted();
    void BringSelectedToFront();
    void SendSelectedToBack();
    // A terrain object on the outermost layer stays where it is.
    bool MoveSelectedTOsLayerFarther() { return MoveSelectedTOsLayer(-1); }
    bool MoveSelectedTOsLayerCloser() { return MoveSelectedTOsLayer(1); }

    void SelectOverlappingTOs() override;
    void SelectTOsByBlur() override;
    void SetSelectByBlur(float blur) override;

    // The objects being edited: the blueprint editor's while its editing of
    // that kind is on and it has a selection, else the scene's; null for none.
    MO* GetSelectedMO() override;
    Joint* GetSelectedJoint() override;

private:
    bool MoveSelectedTOsLayer(int32_t step);
    // Heating and zones follow a changed terrain object.
    void Upkeep(const TO& to);
    int32_t IndexOf(const TO* to) const;

    SceneCore& mCore;
    SceneTerrain& mTerrain;
    SceneFields& mFields;
    SelectionInfo& mSelection;
    DefaultMan<SceneGroup>& mGroups;
    const Camera& mEditCamera;
};

}  // namespace SLV
