// The editor's mouse input of one frame turned into edits of the world:
// picking, moving, scaling, rotating and mirroring the SCENE selection with
// the tool bar and handles, and the picks of the single-object modes. Every
// change leaves one undo point: one-shot changes their own, gestures over
// many frames one series from the first moving frame to the release.
#pragma once

#include <cstdint>

#include "editor/SceneSelection.h"
#include "editor/SceneTransforms.h"
#include "foundation/Vector.h"
#include "game/EditedScene.h"

namespace SLV {

struct EditInputState;
struct SelectionInfo;

class SceneEditInput
{
public:
    // The undo history and the terrain-changed handling need most of the scene.
    explicit SceneEditInput(const EditedScene& scene);

    void HandleSceneEditInput();

private:
    void HandleSceneMode();
    // The single-object modes (SceneEditInputModes.cpp).
    void HandleMOMode();
    void HandleJointMode();
    void HandlePSMode();
    void HandleBlueprintMode();
    void HandleAssemblyPress();
    void HandleWaterMode();
    void HandleLightMode();
    // Activity entries and their targets (SceneEditInputActivity.cpp).
    void HandleActivityMode();
    void DragActivityTarget(const VectorF& point);
    void ClickActivity(const VectorF& point);
    // Presses and clicks on the handles and the tool bar's buttons.
    void HandleToolPress();
    void HandleMove();
    void HandleScale();
    void HandleRotate();
    void HandleRequests();
    void SelectByRectangle();
    // The frame point under the pointer; the tool bar answers unless a
    // selection modifier is held.
    void PickFramePoint(const VectorF& pointerView, bool selectionMods);
    void DragFramePoint();
    void UpdateToolBarAndHover(const VectorF& pointerView);
    // The pointer's position one frame ago, in main-layer world units.
    VectorF PreviousPointerWorld() const;
    void EndGesture();

    EditedScene mScene;
    EditInputState& mInput;
    SelectionInfo& mSelection;
    SceneSelection mSelect;
    SceneTransforms mTransforms;
};

}  // namespace SLV
