// What SCENE editing does to its selection: cloning and deleting it, draw
// order, layer moves, textures and colours of terrain objects, the script
// selections of terrain objects (overlapping ones, by blur, the one whose
// polygon failed) and the moves of the particle system being edited. Made
// on demand for a scene; the undo points are the caller's.
#pragma once

#include <cstdint>

#include "foundation/Vector.h"
#include "game/EditedScene.h"
#include "world/SceneTOEditing.h"

namespace SLV {

class Joint;
class MO;
class PS;
class TO;
struct SelectionInfo;

class SceneTOEdit : public SceneTOEditing
{
public:
    explicit SceneTOEdit(const EditedScene& scene);

    // One unit to the right as the edit camera shows it.
    VectorF GetCloneOffset() const;
    // Terrain objects, then scene lights, PSs and activity entries; the
    // clones become the selection. True when anything was cloned.
    bool CloneSelected();
    // Deletes the selection; the terrain list's current entry moves to an
    // unselected object passed on the way, and groups left empty go.
    bool DeleteSelected() override;
    void ShowSelectedTOsAlphaInverted();
    // Only the first selected object met steps through the texture library;
    // one whose texture is not in the library stays as it is.
    void StepSelectedTOTexture(bool next);
    // Back to the texture's own size, centred where the object was.
    void ResetSelectedTOsDeformation();
    void BringSelectedToFront();
    void SendSelectedToBack();
    // A terrain object on the outermost layer stays where it is.
    bool MoveSelectedTOsLayerFarther() { return MoveSelectedTOsLayer(-1); }
    bool MoveSelectedTOsLayerCloser() { return MoveSelectedTOsLayer(1); }

    // Colours between the settings' two bounds, from the scene's generator.
    void RandomColorizeSelectedTOs() override;
    // The first object whose polygon could not be built becomes the only selection.
    void SelectTOWithErrorPolygon() override;
    void SelectOverlappingTOs() override;
    void SelectTOsByBlur() override;
    void SetSelectByBlur(float blur) override;
    float GetSelectByBlur() const override;

    // The objects being edited: the blueprint editor's while its editing of
    // that kind is on and it has a selection, else the scene's; null for none.
    MO* GetSelectedMO() override;
    Joint* GetSelectedJoint() override;

    // The particle system being edited, by a pointer offset (a fraction of
    // the window) mapped into its layer; one in no layer stays put.
    void MoveSelectedPS(const VectorF& offset);
    void DragSelectedPSEmitVector(const VectorF& offset);
    void DragSelectedPSLineEnd(const VectorF& offset);

    // Heating and zones follow a changed terrain object.
    void Upkeep(const TO& to);

private:
    bool MoveSelectedTOsLayer(int32_t step);
    // The pointer offset in the layer of the system being edited; false when
    // there is no such system or it lies in no layer.
    bool EditedPSOffset(const VectorF& offset, PS*& ps, VectorF& mapped);
    // With moves turning by gravity, the clones turn by the gravity's change
    // over the clone offset.
    void TurnClonesByGravity(const VectorF& offset);
    int32_t IndexOf(const TO* to) const;

    // The scene, and its selection summary the edits use most.
    EditedScene mScene;
    SelectionInfo& mSelection;
};

}  // namespace SLV
