// The SCENE editor's transforms of the whole selection (terrain objects,
// scene PSs, lights and activity entries as one body), the transform tool
// bar beside it and the hover test that finds the handle or button under the
// pointer. Like the selection it keeps nothing between calls: the state is
// the scene's selection summary, input record and tool bar.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Angle.h"
#include "foundation/Rect.h"
#include "foundation/Vector.h"
#include "geometry/TOQuad.h"
#include "world/SceneParts.h"

namespace SLV {

class Camera;
class LayerList;
class SceneFields;
class SceneTerrain;
class ScreenButtonList;
class TO;
struct BezierFrame;
struct EditInputState;
struct EditedScene;
struct SelectionInfo;

// Hover codes of the handles and buttons.
enum TransformTool : int32_t
{
    ToolNone = 0,
    ToolOverSelection = 3,
    ToolMove = 4,
    ToolMoveGravity = 5,
    ToolScale = 6,
    ToolEdgeY2 = 7,
    ToolEdgeY1 = 8,
    ToolEdgeX1 = 9,
    ToolEdgeX2 = 10,
    ToolCornerX1Y2 = 11,
    ToolCornerX2Y2 = 12,
    ToolCornerX1Y1 = 13,
    ToolCornerX2Y1 = 14,
    ToolRotate = 15,
    ToolFlipX = 16,
    ToolFlipY = 17,
    ToolBezier = 18,
    ToolClone = 19,
    ToolDelete = 20,
    ToolResetDeform = 21,
    ToolLayerDown = 22,
    ToolLayerUp = 23,
    ToolSendToBack = 24,
    ToolBringToFront = 25,
    ToolAlphaInv = 26,
};

class SceneTransforms : public SceneParts
{
public:
    SceneTransforms(SceneCore& core, SceneTerrain& terrain, SceneFields& fields, const Camera& editCamera,
                    const EditInputState& input, SelectionInfo& selection, ScreenButtonList& toolBar,
                    int32_t& cursorKind);
    static SceneTransforms Of(const EditedScene& scene);

    // The mean of the selected objects' positions; (0, 0) for none.
    VectorF GetSelectionCentroid() const;
    // With perLayer the offset is a fraction of the window, converted for
    // each layer; without it a world offset. Returns the main layer's offset.
    VectorF MoveSelected(const VectorF& offset, bool perLayer, bool turnByGravity);
    void ScaleSelected(const VectorF& scale, bool aboutCentroid);
    // Maps the selection between two rectangles of the camera-turned frame.
    void ScaleSelectedRect(const RectF& from, const RectF& to, const Angle& camera);
    // Turns by angle (positions x' = x cos a + y sin a, y' = y cos a - x sin a).
    void RotateSelected(float angle, bool aboutCentroid);
    // Without turnByGravity activity entries keep their orientation.
    void RotateSelectedAround(const VectorF& pivot, float angle, bool turnByGravity);
    // Mirrors about the camera's vertical (X) or horizontal (Y) axis.
    void FlipSelectedX(bool aboutCentroid, float cameraAngle);
    void FlipSelectedY(bool aboutCentroid, float cameraAngle);

    // Frame editing. The common frame is set up as the rectangle with
    // straight edges, and every selected object remembers its placement:
    // deformations always start from it.
    static void BeginFrameEdit(SceneLists& lists, SceneRuntime& runtime, SceneTerrain& terrain,
                               SelectionInfo& selection, const RectF& rect);
    // False, changing nothing, when a selected terrain object cannot take the frame.
    bool ApplyFrameDeformation();
    // The common frame's control point within radius of the world point; -1 for none.
    int32_t PickFramePoint(const VectorF& world, float radius) const;
    // Drags a control point of the common frame by a world offset and
    // deforms the selection; a refused deformation keeps the frame as it was.
    bool MoveFramePoint(int32_t point, const VectorF& offset);
    // The single-object form: each selected object's own frame point under
    // the pointer (a fraction of the window); the last one tested is returned.
    int32_t PickSelectedTOFramePoint(const VectorF& pointerView);
    // Drags the current object's picked point by the pointer's movement.
    void MoveSelectedTOFramePoint(const VectorF& offsetView);
    // The frame record as a quad of four cubic edges, and back.
    static TOQuad FrameQuad(const BezierFrame& frame);
    static void StoreFrame(BezierFrame& frame, const TOQuad& quad);

    // Terrain objects made by the editor. NewTO appends one with the next
    // edit-ID and its physics material looked up.
    TO* NewTO();
    // A new object of the texture library's texture at the pointer (a world
    // point of the main layer), sized and turned by the placing settings,
    // becomes the only selected one; false without a library texture.
    bool AddNewTOAtPointer(const VectorF& pointerWorld);
    // A copy of source under a name, on the layer nearest in parallax to its
    // own in sourceLayers (null: the same index, clamped); null for no source.
    TO* AddTOCopy(const TO* source, const std::string& name, const LayerList* sourceLayers);
    // Meta-map objects: placed by scripts, never saved. The delete takes the
    // last object of that texture.
    void CreateMetaMapTO(const std::u16string& texture, const VectorF& point);
    void DeleteMetaMapTO(const std::u16string& texture);

    // Anchors the tool bar right of the selection.
    void PlaceTransformToolBar();
    // Sets the hover code and the pointer shape for the pointer (a fraction
    // of the window).
    void UpdateTransformHover(const VectorF& pointerView);
    bool IsPointerAtHandle(const VectorF& world, const VectorF& pointerView) const;
    bool IsPointerNearEdge(const VectorF& a, const VectorF& b, const VectorF& pointerView) const;
    // The pointer shape of a hover code with the modifiers held.
    static int32_t CursorFor(int32_t hover, bool shift, bool ctrl, bool alt);
    // The scale gesture's rectangle from the start rectangle, the grabbed
    // handle and the movement d in the camera-turned frame.
    static RectF ScaledRect(const RectF& start, int32_t tool, const VectorF& d, bool keepProportions);

    // A changed terrain object's heating and zones are recomputed, deferred
    // while editing.
    void AfterTOChange(const TO& to);

private:
    // Mirrors the selection across (vertical) or along the edit camera axis.
    void FlipSelected(bool vertical, bool aboutCentroid, float cameraAngle);
    template <typename F>
    void ForSelectedTOs(F&& f);
    VectorF MainView(const VectorF& world) const;

    SceneTerrain& mTerrain;
    SceneFields& mFields;
    const Camera& mEditCamera;
    const EditInputState& mInput;
    SelectionInfo& mSelection;
    ScreenButtonList& mToolBar;
    int32_t& mCursorKind;
};

}  // namespace SLV
