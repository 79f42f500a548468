// The scene editor's selection: picks by pointer and identity, the per-frame
// selection summary and the dropping of selections the draw options hide or
// lock. The marks live on the objects and the list indexes; the summary and
// this frame's input are the scene's records. Made on demand for a scene
// (Of), since it keeps nothing between calls.
#pragma once

#include <cstdint>

#include <string>

#include "foundation/Angle.h"
#include "foundation/Rect.h"
#include "foundation/Vector.h"

namespace SLV {

class ActivityBlueprint;
class Camera;
class Joint;
class MO;
class PS;
class SceneLayersEditing;
class SceneTerrain;
class TO;
struct BlueprintEditLists;
struct EditInputState;
struct EditedScene;
struct SceneCore;
struct SceneEditMode;
struct SceneLists;
struct SceneRuntime;
struct SelectionInfo;

class SceneSelection
{
public:
    SceneSelection(SceneCore& core, SceneTerrain& terrain, const Camera& editCamera, const EditInputState& input,
                   SelectionInfo& selection);
    static SceneSelection Of(const EditedScene& scene);

    // Picks by a world point of the main layer; -1 or false when nothing is there.
    // The last MO in the list whose shape holds the point.
    int32_t GetMOIndexAtPoint(const VectorF& point) const;
    bool SelectMOAtPoint(const VectorF& point);
    // Anchor A within 10 units (inclusive); of equal distances the later joint.
    int32_t GetNearestJointIndex(const VectorF& point) const;
    int32_t SelectJointAtPoint(const VectorF& point);
    // Position, line end or start-move end closer than 10 units; of equal
    // distances the later system.
    int32_t GetNearestPSIndex(const VectorF& point) const;
    bool SelectPSAtPoint(const VectorF& point);

    // Selection by identity. An MO or joint of the blueprint editor is
    // selected in its list and switches that kind's editing to the blueprint;
    // one of the scene switches it back. False when in neither list.
    bool SelectMO(MO* mo);
    bool SelectJoint(Joint* joint);

    bool SelectPS(PS* ps);
    bool SetPSSelected(PS* ps, bool exclusive);
    void DeselectAllPSs();
    void DeselectAllActivityBlueprints();
    // Deselects every terrain object, activity entry, scene PS and light first.
    void SelectOnlyActivityBlueprint(ActivityBlueprint* entry);
    // Marks a terrain object selected and restarts its flash.
    void SelectTO(int32_t index, bool selected);
    void DeselectAllTOs();
    void DeselectAllLights();

    // The names of every MO, joint or PS of the scene as a JavaScript array
    // text, "(no name)" for an empty one.
    std::string GetAllMOsInArray() const;
    std::string GetAllJointsInArray() const;
    std::string GetAllPSsInArray() const;

    // The summary of the frame for the pointer (a fraction of the window):
    // counts, the bounds in the edit camera's frame and their world corners,
    // whether the pointer is over the selection, the terrain list's current
    // entry. With nothing selected the bounds stay as they were.
    void UpdateSelectionBounds(const VectorF& pointerView);
    // Deselects lights, PSs and activity entries the draw options hide or lock.
    void DropHiddenOrLockedSelection();

    // A click at the pointer (a fraction of the window) over activity entries,
    // scene PSs, lights and terrain objects, in that order, each kind while
    // shown and unlocked. Plain clicks cycle through stacked terrain objects
    // from the front; true when the selection changed.
    bool PickAtPointer(const VectorF& pointerView, bool add, bool remove, bool alt);
    // The first object under the pointer (entries, PSs and lights from the
    // last, then terrain objects from the lowest layer) that lies in a group
    // selects the first such group; with alt, groups already wholly selected
    // are passed over and the group adds to the selection. True when a group
    // was selected.
    bool SelectGroupAtPointer(const VectorF& pointerView, bool alt, SceneLayersEditing& groups);
    // A rectangle in the frame turned by the camera angle; objects must lie
    // wholly inside. True when the selection changed.
    bool SelectInRect(const RectF& rect, const Angle& cameraAngle, bool add, bool remove);
    // Deselects everything, then selects the terrain objects of that texture
    // (relative to "Textures"); the first becomes current.
    void SelectTOsByTexture(const std::u16string& path);
    // The texture of the first dropped file, when it lies inside "Textures".
    void SelectTOsByDroppedTexture();
    // Deselects everything, then selects the terrain objects whose texel
    // density is at most lower or at least upper (0 turns a limit off).
    void SelectTOsByPPM(float lower, float upper);
    // The name relative to the "Textures" folder of a dropped file's path,
    // both resolved first; empty when the file lies outside that folder.
    static std::u16string DroppedTextureName(const std::u16string& droppedPath);

private:
    // Layers that take picks: visible, and not locked unless alt.
    bool LayerTakesPicks(int32_t layer, bool alt) const;
    bool IsTOUnder(const TO& to, const VectorF& pointerView) const;
    bool PickTOs(const VectorF& pointerView, bool add, bool remove, bool alt);
    void DeselectAll();
    // A point of a layer carried into the main layer.
    VectorF ToMainLayer(const VectorF& point, int32_t layer) const;

    SceneEditMode& mMode;
    SceneRuntime& mRuntime;
    SceneLists& mLists;
    BlueprintEditLists& mEditLists;
    SceneTerrain& mTerrain;
    const Camera& mEditCamera;
    const EditInputState& mInput;
    SelectionInfo& mSelection;
};

}  // namespace SLV
